// Welding a 65,535-vertex grid whose quads, 127 to a row, each carry their own four corners,
// beside a plain weld over std::unordered_map keyed by the coordinates' bits. The
// first run checks that both keep the same positions and rewrite the indices alike.
#include "VertexData/WeldVertices.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kGridPoints = 128;
// The largest index is 65534, so every vertex can be addressed by a uint16_t.
constexpr size_t kVertexCount = 65535;

struct Grid
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;

    Grid()
    {
        const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // 16,383 whole quads fill 129 rows and give 65,532 vertices; the next quad gets only three
        // corners before the count is reached.
        for (int quad = 0; positions.size() < kVertexCount; ++quad)
        {
            const int x = quad % (kGridPoints - 1), z = quad / (kGridPoints - 1);
            const size_t first = positions.size();
            for (int c = 0; c < 4 && positions.size() < kVertexCount; ++c)
                positions.push_back(Vector3f{float(x + corners[c][0]) * 0.5F, 0.0F, float(z + corners[c][1]) * 0.5F});
            // A quad cut short by the vertex count gets no triangles, so no index points past the
            // end of positions.
            if (positions.size() - first == 4)
                for (int corner : {0, 1, 2, 0, 2, 3})
                    indices.push_back(uint16_t(first + size_t(corner)));
        }
    }
};

struct BitsKey
{
    uint32_t x, y, z;
    bool operator==(const BitsKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct BitsKeyHash
{
    size_t operator()(const BitsKey& k) const { return (size_t(k.x) * 73856093u) ^ (size_t(k.y) * 19349663u) ^ (size_t(k.z) * 83492791u); }
};

// Comparing bits keeps 0.0 and -0.0 apart; the grid's coordinates are non-negative multiples of
// 0.5, so here equal bits and equal values coincide.
BitsKey KeyOf(const Vector3f& p)
{
    BitsKey key;
    std::memcpy(&key.x, &p.x, 4);
    std::memcpy(&key.y, &p.y, 4);
    std::memcpy(&key.z, &p.z, 4);
    return key;
}

bool MapWeld(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    std::unordered_map<BitsKey, uint16_t, BitsKeyHash> kept;
    kept.reserve(positions.size());
    remap.resize(positions.size());
    size_t count = 0;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // emplace leaves an existing entry alone, so the first vertex at a position supplies the
        // index for all later ones. The second quad's vertices 4, 5, 6, 7 map to 1, 4, 5, 2.
        auto [at, added] = kept.emplace(KeyOf(positions[i]), uint16_t(count));
        // Compacting in place works because count never exceeds i, so no position is overwritten
        // before it has been read.
        if (added)
            positions[count++] = positions[i];
        remap[i] = at->second;
    }
    // Without duplicates the remap is the identity, so positions and indices already stand as they
    // should.
    if (count == positions.size())
        return false;
    positions.resize(count);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}

template <bool (*Weld)(std::vector<Vector3f>&, std::vector<uint16_t>&, std::vector<uint16_t>&)>
void BM_Weld(benchmark::State& state)
{
    const Grid grid;
    {
        Grid a = grid, b = grid;
        std::vector<uint16_t> ra, rb;
        WeldVertices(a.positions, a.indices, ra);
        MapWeld(b.positions, b.indices, rb);
        const bool same = a.positions.size() == b.positions.size() &&
                          std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(Vector3f)) == 0 &&
                          a.indices == b.indices && ra == rb;
        // The size bound catches two welds that agree but merge too little: the grid has 16,641
        // distinct points, under the limit of 21,845.
        if (!same || a.positions.size() >= kVertexCount / 3)
        {
            state.SkipWithError("the two welds disagree");
            return;
        }
    }
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, remap;
    for (auto _ : state)
    {
        // A weld shrinks its inputs, so each iteration needs the unwelded grid again, copied
        // outside the timed part.
        state.PauseTiming();
        positions = grid.positions;
        indices = grid.indices;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Weld(positions, indices, remap));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kVertexCount));
}
} // namespace

BENCHMARK(BM_Weld<&WeldVertices>)->Name("WeldVertices/65535")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Weld<&MapWeld>)->Name("RawUnorderedMapWeld/65535")->Unit(benchmark::kMicrosecond);
