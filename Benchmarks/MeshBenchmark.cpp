// A 10,000-vertex mesh (positions, normals, colours, uv on a 100 x 100 grid, 58,806 indices) set
// through the mesh's setters and uploaded through its shared vertex buffer on the ES 3.0 device,
// beside the same vertex and index bytes handed to glBufferData directly.
#include "HeadlessGfxDevice.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int kSide = 100;

struct Grid
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<int32_t> indices;

    Grid()
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                positions.push_back(Vector3f{float(x), float(y), float((x * y) % 5)});
                normals.push_back(Vector3f{0, 0, -1});
                uvs.push_back(Vector2f{x / float(kSide), y / float(kSide)});
                colors.push_back(ColorRGBA32{uint8_t(x), uint8_t(y), 128, 255});
            }
        for (int y = 0; y + 1 < kSide; ++y)
            for (int x = 0; x + 1 < kSide; ++x)
            {
                const int32_t a = y * kSide + x, b = a + 1, c = a + kSide, d = c + 1;
                indices.insert(indices.end(), {a, b, d, a, d, c});
            }
    }
};

const Grid& TheGrid()
{
    static const Grid grid;
    return grid;
}

void RegisterMeshClasses() { RegisterClass_Mesh(); }

bool Prepare(benchmark::State& state) { return EnsureHeadlessObjectRuntime(state, &RegisterMeshClasses); }

const uint32_t kAllChannels = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;

void BM_MeshSetAndUpload(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const Grid& grid = TheGrid();
    const uint32_t count = uint32_t(grid.positions.size());
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    for (auto _ : state)
    {
        mesh->SetVertices(grid.positions.data(), count);
        mesh->SetNormals(grid.normals.data(), count);
        mesh->SetUv(0, grid.uvs.data(), count);
        mesh->SetColors32(grid.colors.data(), count);
        mesh->SetIndicesFromScript(grid.indices.data(), uint32_t(grid.indices.size()), 0, kTopologyTriangles);
        benchmark::DoNotOptimize(mesh->GetSharedVBO(kAllChannels));
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(mesh->GetVertexData().GetDataSize() + grid.indices.size() * 2));
    DeleteObjectNow(mesh);
}
BENCHMARK(BM_MeshSetAndUpload)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawGLBufferData(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    // The bytes the mesh hands over: its interleaved vertex block and its 16-bit indices.
    const Grid& grid = TheGrid();
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    const uint32_t count = uint32_t(grid.positions.size());
    mesh->SetVertices(grid.positions.data(), count);
    mesh->SetNormals(grid.normals.data(), count);
    mesh->SetUv(0, grid.uvs.data(), count);
    mesh->SetColors32(grid.colors.data(), count);
    mesh->SetIndicesFromScript(grid.indices.data(), uint32_t(grid.indices.size()), 0, kTopologyTriangles);
    const std::vector<uint8_t> vertices(mesh->GetVertexData().GetDataPtr(), mesh->GetVertexData().GetDataPtr() + mesh->GetVertexData().GetDataSize());
    const std::vector<uint8_t> indices(mesh->GetIndexBuffer().begin(), mesh->GetIndexBuffer().end());
    DeleteObjectNow(mesh);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    for (auto _ : state)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(vertices.size() + indices.size()));
    glDeleteBuffers(2, buffers);
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_RawGLBufferData)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
