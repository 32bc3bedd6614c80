// A 60,000-vertex mesh (positions, normals, uv and colours on a 300 x 200 grid, 357,006 indices)
// decompressed from its level-1 stored form with CompressedMesh::ToMesh, beside copying the same
// uncompressed arrays into buffers of their size.
#include "Meshes/CompressedMesh.h"
#include "Meshes/Mesh.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/CurrentThread.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const int kWidth = 300;
const int kHeight = 200;

// Serves both as the source of the mesh and, in the copy benchmark, as the set of destination
// buffers.
struct Arrays
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<int32_t> indices;
};

struct CompressionData
{
    Arrays source;
    CompressedMesh compressed;
    Mesh* target = nullptr;

    // Start-up comes first and in this order: the main thread and its memory, the object runtime,
    // class registration, then the manager context. Only after that are meshes created.
    // Compression also happens here, outside any timing.
    CompressionData()
    {
        SetCurrentThreadAsMainThread();
        MemoryThreadInitialize();
        InitObjectRuntime();
        RegisterClass_Mesh();
        RunClassRegistrations();
        InitManagerContext();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                // Heights repeat in steps of 0.25 from 0 to 1.5: at x = 3, y = 4, 12 % 7 = 5 gives
                // 1.25.
                source.positions.push_back(Vector3f{float(x), float(y), float((x * y) % 7) * 0.25f});
                // The middle component is 1 throughout, so the vector is never zero and can be
                // normalized.
                const Vector3f n{float(x % 3) - 1.0f, 1.0f, float(y % 5) - 2.0f};
                source.normals.push_back(Normalize(n));
                source.uvs.push_back(Vector2f{x / float(kWidth), y / float(kHeight)});
                // The red channel wraps, as x reaches 299: column 256 starts again at 0.
                source.colors.push_back(ColorRGBA32{uint8_t(x), uint8_t(y), 128, 255});
            }
        for (int y = 0; y + 1 < kHeight; ++y)
            for (int x = 0; x + 1 < kWidth; ++x)
            {
                // For the first cell a = 0, b = 1, c = 300 and d = 301, so the triangles are 0, 1,
                // 301 and 0, 301, 300, sharing the diagonal from a to d.
                const int32_t a = y * kWidth + x, b = a + 1, c = a + kWidth, d = c + 1;
                source.indices.insert(source.indices.end(), {a, b, d, a, d, c});
            }
        Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const uint32_t count = uint32_t(source.positions.size());
        mesh->SetVertices(source.positions.data(), count);
        mesh->SetNormals(source.normals.data(), count);
        mesh->SetUv(0, source.uvs.data(), count);
        mesh->SetColors32(source.colors.data(), count);
        mesh->SetIndicesFromScript(source.indices.data(), uint32_t(source.indices.size()), 0, kTopologyTriangles);
        compressed.FromMesh(*mesh, 1);
        // A second mesh receives the decompressed data, so the vertex count checked later cannot
        // be left over from the source mesh.
        target = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    }
};

CompressionData& Data()
{
    // Built on first use, so the runtime start-up in the constructor runs once for both
    // benchmarks.
    static CompressionData data;
    return data;
}

void BM_CompressedMeshToMesh60k(benchmark::State& state)
{
    CompressionData& d = Data();
    // ToMesh returns null on success and a message on failure. This trial run checks the data
    // before timing, and it also means that the timed calls refill a mesh that has been filled
    // before.
    if (const char* problem = d.compressed.ToMesh(*d.target))
    {
        state.SkipWithError(problem);
        return;
    }
    if (d.target->GetVertexCount() != d.source.positions.size())
    {
        state.SkipWithError("the decompressed mesh lost vertices");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(d.compressed.ToMesh(*d.target));
    // Items are vertices here and in the copy benchmark, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * int64_t(d.source.positions.size()));
}

// The baseline: the same arrays, uncompressed, copied into buffers of their size.
void BM_CopyUncompressedArrays60k(benchmark::State& state)
{
    CompressionData& d = Data();
    // Copying the struct allocates every destination at its full size before the timer starts; the
    // loop then only moves bytes.
    Arrays copy = d.source;
    for (auto _ : state)
    {
        std::memcpy(copy.positions.data(), d.source.positions.data(), d.source.positions.size() * sizeof(Vector3f));
        std::memcpy(copy.normals.data(), d.source.normals.data(), d.source.normals.size() * sizeof(Vector3f));
        std::memcpy(copy.uvs.data(), d.source.uvs.data(), d.source.uvs.size() * sizeof(Vector2f));
        std::memcpy(copy.colors.data(), d.source.colors.data(), d.source.colors.size() * sizeof(ColorRGBA32));
        std::memcpy(copy.indices.data(), d.source.indices.data(), d.source.indices.size() * sizeof(int32_t));
        benchmark::DoNotOptimize(copy.positions.data());
        // Together with the escaped pointer above, this makes the compiler assume the memory is
        // read, so it cannot drop the copy as a dead store.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(d.source.positions.size()));
}
} // namespace

BENCHMARK(BM_CompressedMeshToMesh60k);
BENCHMARK(BM_CopyUncompressedArrays60k);
