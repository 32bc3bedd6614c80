// A 10,000-vertex mesh (positions, normals, colours, uv on a 100 x 100 grid, 58,806 indices) set
// through the mesh's setters and uploaded through its shared vertex buffer on the ES 3.0 device,
// beside, in turn, the same work done plainly: the four arrays interleaved into one vertex block, the
// indices checked against the vertex count and narrowed to 16 bits, the bounds found, both
// blocks handed to glBufferData. (The bytes alone handed to glBufferData are the floor.)
#include "BenchmarkInTurn.h"
#include "HeadlessGfxDevice.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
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

// The plain side: the four arrays interleaved into one vertex block, the indices checked and
// narrowed, the bounds found, both blocks handed to glBufferData.
struct PlainUpload
{
    static const size_t kStride = sizeof(Vector3f) * 2 + sizeof(ColorRGBA32) + sizeof(Vector2f);
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    GLuint buffers[2] = {};

    explicit PlainUpload(const Grid& grid) : vertices(grid.positions.size() * kStride), indices(grid.indices.size())
    {
        glGenBuffers(2, buffers);
    }
    ~PlainUpload()
    {
        glDeleteBuffers(2, buffers);
        GetGfxDevice().InvalidateState();
    }

    bool Run(const Grid& grid)
    {
        const size_t count = grid.positions.size();
        for (size_t i = 0; i < count; ++i)
        {
            uint8_t* v = vertices.data() + i * kStride;
            std::memcpy(v, &grid.positions[i], sizeof(Vector3f));
            std::memcpy(v + 12, &grid.normals[i], sizeof(Vector3f));
            std::memcpy(v + 24, &grid.colors[i], sizeof(ColorRGBA32));
            std::memcpy(v + 28, &grid.uvs[i], sizeof(Vector2f));
        }
        bool inRange = true;
        for (size_t i = 0; i < grid.indices.size(); ++i)
        {
            inRange = inRange && uint32_t(grid.indices[i]) < count;
            indices[i] = uint16_t(grid.indices[i]);
        }
        if (!inRange)
            return false;
        Vector3f lowest = grid.positions[0], highest = grid.positions[0];
        for (const Vector3f& p : grid.positions)
        {
            lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y), std::min(lowest.z, p.z)};
            highest = {std::max(highest.x, p.x), std::max(highest.y, p.y), std::max(highest.z, p.z)};
        }
        benchmark::DoNotOptimize(lowest);
        benchmark::DoNotOptimize(highest);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size()), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
        return true;
    }
};

// In turn, the calling thread's CPU time of each side with its glFinish (buffer uploads are copied
// on this thread; nothing is drawn): one frame of the engine (the mesh's setters and its shared
// buffer's upload) beside the plain side above.
void BM_MeshSetAndUploadEngineAndPlain(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const Grid& grid = TheGrid();
    const uint32_t count = uint32_t(grid.positions.size());
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    bool plainInRange = true;
    {
        PlainUpload plain(grid);
        InTurnTimes times(&ThreadCpuMilliseconds);
        for (auto _ : state)
            times.Run(
                [&] {
                    // One change per frame, as a game makes it: the frame's end lets the device's
                    // buffer pool take back the buffers the last upload replaced.
                    GetGfxDevice().BeginFrame();
                    mesh->SetVertices(grid.positions.data(), count);
                    mesh->SetNormals(grid.normals.data(), count);
                    mesh->SetUv(0, grid.uvs.data(), count);
                    mesh->SetColors32(grid.colors.data(), count);
                    mesh->SetIndicesFromScript(grid.indices.data(), uint32_t(grid.indices.size()), 0, kTopologyTriangles);
                    benchmark::DoNotOptimize(mesh->GetSharedVBO(kAllChannels));
                    GetGfxDevice().EndFrame();
                    glFinish();
                },
                [&] { plainInRange = plain.Run(grid) && plainInRange; });
        times.Report(state);
    }
    if (!plainInRange)
        state.SkipWithError("an index lies past the vertices");
    state.SetBytesProcessed(state.iterations() * int64_t(mesh->GetVertexData().GetDataSize() + grid.indices.size() * 2) * 2);
    DeleteObjectNow(mesh);
}
BENCHMARK(BM_MeshSetAndUploadEngineAndPlain)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
