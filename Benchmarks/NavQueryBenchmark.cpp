#include "BenchmarkInTurn.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <cmath>
#include <cstring>
#include <queue>
#include <vector>

#include "NavMeshWriter/NavMeshWriter.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/Tiles/NavMeshQuery.h"

namespace
{
const int kSide = 64;
const float kCell = 10.0f;

NavWriterPolygon Square(float x0, float z0, float x1, float z1)
{
    NavWriterPolygon poly;
    poly.verts = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    return poly;
}

// The mesh, its query, and the polygon graph read from the mesh's links for the plain search.
struct BenchMesh
{
    dtNavMesh mesh;
    dtNavMeshQuery* query = nullptr;
    std::vector<NavPolyRef> refs;
    struct Edge
    {
        int to;
        float left[3], right[3];
    };
    std::vector<std::vector<Edge>> edges;
    std::vector<std::array<float, 4>> bounds; // x0, z0, x1, z1
    NavPolyRef startRef = 0, endRef = 0;
    float startPos[3] = {1, 0, 1};
    float endPos[3] = {kSide * kCell - 1, 0, kSide * kCell - 1};

    BenchMesh()
    {
        NavMeshParams params{};
        params.tileWidth = kCell;
        params.tileHeight = kCell;
        params.maxTiles = kSide * kSide;
        params.maxPolys = 4;
        mesh.Init(params, kSide * kSide);
        NavMeshWriter writer(params);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                NavWriterTile tile;
                tile.x = x;
                tile.y = y;
                const float x0 = x * kCell, z0 = y * kCell, h = kCell / 2;
                tile.polygons = {Square(x0, z0, x0 + h, z0 + h), Square(x0 + h, z0, x0 + kCell, z0 + h),
                                 Square(x0, z0 + h, x0 + h, z0 + kCell), Square(x0 + h, z0 + h, x0 + kCell, z0 + kCell)};
                const std::vector<uint8_t> bytes = writer.WriteTile(tile);
                unsigned char* block = static_cast<unsigned char*>(NavAlloc(bytes.size()));
                std::memcpy(block, bytes.data(), bytes.size());
                NavPolyRef base = 0;
                mesh.AddTile(block, int(bytes.size()), NavTileFlagFreeData, 0, &base);
                for (int p = 0; p < 4; ++p)
                {
                    refs.push_back(base | NavPolyRef(p));
                    const auto& v = tile.polygons[size_t(p)].verts;
                    bounds.push_back({v[0][0], v[0][2], v[2][0], v[2][2]});
                }
            }
        query = dtNavMeshQuery::Create(&mesh, 65000);
        std::vector<NavPolyRef> sorted = refs;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> order(sorted.size());
        for (size_t i = 0; i < refs.size(); ++i)
            order[size_t(std::lower_bound(sorted.begin(), sorted.end(), refs[i]) - sorted.begin())] = int(i);
        edges.resize(refs.size());
        for (size_t i = 0; i < refs.size(); ++i)
        {
            const dtMeshTile* tile = nullptr;
            const NavPoly* poly = nullptr;
            mesh.GetTileAndPolyByRef(refs[i], &tile, &poly);
            for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
            {
                Edge e;
                const NavPolyRef to = tile->links[l].ref;
                e.to = order[size_t(std::lower_bound(sorted.begin(), sorted.end(), to) - sorted.begin())];
                query->GetPortalPoints(refs[i], to, e.left, e.right, nullptr, nullptr);
                edges[i].push_back(e);
            }
        }
        startRef = refs.front();
        endRef = refs.back();
    }
    ~BenchMesh() { dtNavMeshQuery::Destroy(query); }
};

BenchMesh& Mesh()
{
    static BenchMesh mesh;
    return mesh;
}

float Dist(const float* a, const float* b)
{
    return std::sqrt(NavDistSqr3D(a, b));
}

// A plain A* over the polygon graph: nodes placed on portals as the mesh query places them,
// distance costs at 1 per unit, the goal's closest point distance times 0.999 as the heuristic.
// That closest point is the goal clamped to the square's bounds at height 0, which is exact for
// these level squares but less work than the mesh query's closest point (nearest edge of the
// polygon's vertices, then the surface height there): the heuristic's side is a floor.
// Its arrays and its heap are kept between searches, as the mesh query keeps its node pool and
// open list; a search stamp marks which entries the current search has touched.
struct PlainSearch
{
    std::vector<float> cost, total;
    std::vector<int> parent;
    std::vector<std::array<float, 3>> pos;
    std::vector<uint32_t> seenIn, closedIn;
    uint32_t stamp = 0;
    // Polygons taken off the heap and expanded by the last search.
    int expanded = 0;
    typedef std::pair<float, int> Item;
    std::vector<Item> heap;

    explicit PlainSearch(size_t n) : cost(n), total(n), parent(n), pos(n), seenIn(n, 0), closedIn(n, 0) {}

    int Run(const BenchMesh& m, int start, int goal, std::vector<int>& path);
};

int PlainSearch::Run(const BenchMesh& m, int start, int goal, std::vector<int>& path)
{
    ++stamp;
    heap.clear();
    expanded = 0;
    auto heuristic = [&](int i) {
        const auto& b = m.bounds[size_t(i)];
        const float c[3] = {std::clamp(m.endPos[0], b[0], b[2]), 0.0f, std::clamp(m.endPos[2], b[1], b[3])};
        return Dist(c, m.endPos) * 0.999f;
    };
    const auto later = std::greater<Item>();
    pos[size_t(start)] = {m.startPos[0], m.startPos[1], m.startPos[2]};
    cost[size_t(start)] = 0;
    total[size_t(start)] = heuristic(start);
    parent[size_t(start)] = -1;
    seenIn[size_t(start)] = stamp;
    heap.push_back({total[size_t(start)], start});
    while (!heap.empty())
    {
        std::pop_heap(heap.begin(), heap.end(), later);
        const Item top = heap.back();
        heap.pop_back();
        const int c = top.second;
        if (closedIn[size_t(c)] == stamp || top.first > total[size_t(c)])
            continue;
        closedIn[size_t(c)] = stamp;
        ++expanded;
        if (c == goal)
            break;
        for (const BenchMesh::Edge& e : m.edges[size_t(c)])
        {
            const size_t r = size_t(e.to);
            if (int(r) == parent[size_t(c)])
                continue;
            const bool fresh = seenIn[r] != stamp;
            if (fresh)
            {
                const float d[3] = {e.right[0] - e.left[0], e.right[1] - e.left[1], e.right[2] - e.left[2]};
                const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                float t = ((pos[size_t(c)][0] - e.left[0]) * d[0] + (pos[size_t(c)][1] - e.left[1]) * d[1] +
                           (pos[size_t(c)][2] - e.left[2]) * d[2]) /
                          dd;
                t = std::clamp(t, 0.05f, 0.95f);
                pos[r] = {e.left[0] + d[0] * t, e.left[1] + d[1] * t, e.left[2] + d[2] * t};
                seenIn[r] = stamp;
            }
            float g = cost[size_t(c)] + Dist(pos[size_t(c)].data(), pos[r].data());
            float h;
            if (int(r) == goal)
            {
                g += Dist(pos[r].data(), m.endPos);
                h = 0;
            }
            else
                h = heuristic(int(r));
            if (!fresh && g + h >= total[r])
                continue;
            cost[r] = g;
            total[r] = g + h;
            parent[r] = c;
            closedIn[r] = 0;
            heap.push_back({total[r], int(r)});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    path.clear();
    for (int i = goal; i >= 0; i = parent[size_t(i)])
        path.push_back(i);
    std::reverse(path.begin(), path.end());
    return int(path.size());
}
} // namespace

// The mesh query's sliced search run whole, and the plain search over the same graph, in turn.
static void BM_FindPathEngineAndPlainAStar(benchmark::State& state)
{
    BenchMesh& m = Mesh();
    dtQueryFilter filter;
    std::vector<NavPolyRef> path(4096);
    PlainSearch plain(m.refs.size());
    std::vector<int> plainPath;
    plainPath.reserve(4096);
    int count = 0, plainCount = 0, expanded = 0;
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run(
            [&]() {
                m.query->InitSlicedFindPath(m.startRef, m.endRef, m.startPos, m.endPos, &filter);
                m.query->UpdateSlicedFindPath(1 << 30, &expanded);
                m.query->FinalizeSlicedFindPath(path.data(), &count, int(path.size()));
                benchmark::DoNotOptimize(count);
            },
            [&]() {
                plainCount = plain.Run(m, 0, int(m.refs.size()) - 1, plainPath);
                benchmark::DoNotOptimize(plainCount);
            });
    if (count != plainCount)
        state.SkipWithError("the two searches found paths of different lengths");
    times.Report(state);
    state.counters["path"] = count;
    state.counters["expanded"] = expanded;
    state.counters["plain_expanded"] = plain.expanded;
}
BENCHMARK(BM_FindPathEngineAndPlainAStar)->Unit(benchmark::kMillisecond);
