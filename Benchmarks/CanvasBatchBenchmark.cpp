// 1,000 UI quads of 10 materials, 40 x 25 on a grid where each quad overlaps its right-hand
// neighbour: BuildCanvasBatches (draw layers, sort by layer, material and texture, split, the
// tinted, transformed vertices and the indices of one mesh with a sub-mesh per batch) beside the
// baseline that only copies the same vertices, transformed, into one mesh with one index run in
// list order.
#include "UI/CanvasBatching.h"

#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/MessageHandler.h"
#include "Textures/Texture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int kQuads = 1000;
const int kMaterials = 10;

struct CanvasQuads
{
    std::vector<UIVertex> vertices;
    std::vector<CanvasElement> elements;

    CanvasQuads()
    {
        static bool s_Runtime = false;
        if (!s_Runtime)
        {
            InitObjectRuntime();
            RegisterClass_EditorExtension();
            RegisterClass_NamedObject();
            RegisterClass_Mesh();
            RegisterClass_Texture();
            RunClassRegistrations();
            CreateMessageHandler();
            RunClassInitCallbacks();
            RunClassPostInitCallbacks();
            BuildMessageTable();
            s_Runtime = true;
        }
        vertices.resize(size_t(kQuads) * 4);
        elements.resize(size_t(kQuads));
        for (int i = 0; i < kQuads; ++i)
        {
            // 12 wide on a 10-pixel grid: each quad overlaps the next one in its row.
            const float x = float(i % 40) * 10.0f, y = float(i / 40) * 14.0f, w = 12.0f, h = 12.0f;
            const Vector3f corners[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
            for (int c = 0; c < 4; ++c)
                vertices[size_t(4 * i + c)] = UIVertex{corners[c], ColorRGBA32{200, 180, 160, 255}, Vector2f{float(c & 1), float(c >> 1)}};
            CanvasElement& e = elements[size_t(i)];
            e = CanvasElement{};
            e.material = 1000 + (i * 7) % kMaterials;
            e.matrix.SetIdentity();
            e.boundsMin = corners[0];
            e.boundsMax = corners[2];
            e.rect = Rectf{x, y, w, h};
            e.color = ColorRGBA32{255, 255, 255, 255};
            e.vertices = &vertices[size_t(4 * i)];
            e.vertexCount = 4;
        }
    }
};

CanvasQuads& Quads()
{
    static CanvasQuads quads;
    return quads;
}

void BM_BuildCanvasBatches(benchmark::State& state)
{
    CanvasQuads& quads = Quads();
    CanvasBatchOutput output;
    for (auto _ : state)
    {
        BuildCanvasBatches(quads.elements.data(), int(quads.elements.size()), 1.0f, false, false, output);
        benchmark::DoNotOptimize(output.GetBatchCount());
    }
    state.counters["batches"] = double(output.GetBatchCount());
    ReleaseCanvasBatchOutput(output);
}
BENCHMARK(BM_BuildCanvasBatches);

// The baseline: the same vertices through each element's matrix into one new mesh, one sub-mesh
// of all quads in list order, no layers, sort, split or tint.
void BM_CopyVerticesIntoMeshUnsorted(benchmark::State& state)
{
    CanvasQuads& quads = Quads();
    std::vector<Vector3f> positions(quads.vertices.size());
    std::vector<ColorRGBA32> colors(quads.vertices.size());
    std::vector<Vector2f> uvs(quads.vertices.size());
    std::vector<uint16_t> indices(size_t(kQuads) * 6);
    for (auto _ : state)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        size_t at = 0;
        for (const CanvasElement& e : quads.elements)
            for (int v = 0; v < e.vertexCount; ++v, ++at)
            {
                positions[at] = e.matrix.MultiplyPoint3(e.vertices[v].position);
                colors[at] = e.vertices[v].color;
                uvs[at] = e.vertices[v].uv;
            }
        for (int q = 0; q < kQuads; ++q)
        {
            const uint16_t b = uint16_t(4 * q);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 3), b};
            std::copy(quad, quad + 6, &indices[size_t(6 * q)]);
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        mesh->SetUv(0, uvs.data(), uint32_t(uvs.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kTopologyTriangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        benchmark::DoNotOptimize(mesh->GetVertexCount());
        DeleteObjectNow(mesh);
    }
}
BENCHMARK(BM_CopyVerticesIntoMeshUnsorted);
} // namespace
