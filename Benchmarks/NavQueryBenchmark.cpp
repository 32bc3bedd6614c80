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
    // Each polygon's tile and its record in the tile, by polygon index.
    std::vector<const dtMeshTile*> tiles;
    std::vector<const NavPoly*> polys;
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
        tiles.resize(refs.size());
        polys.resize(refs.size());
        for (size_t i = 0; i < refs.size(); ++i)
        {
            const dtMeshTile* tile = nullptr;
            const NavPoly* poly = nullptr;
            mesh.GetTileAndPolyByRef(refs[i], &tile, &poly);
            tiles[i] = tile;
            polys[i] = poly;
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

// The goal's closest point on polygon i, read plainly from its tile's arrays: the goal itself
// when inside the polygon, else the nearest point of its edges; then the surface height there.
// A level polygon in a tile without detail vertices has its vertices' one height everywhere;
// any other takes the height of the first detail triangle (or, without detail data, the first
// triangle of the polygon's fan) found under the point.
void PolygonClosestPoint(const BenchMesh& m, int i, float* closest)
{
    const dtMeshTile& tile = *m.tiles[size_t(i)];
    const NavPoly& poly = *m.polys[size_t(i)];
    const float* p = m.endPos;
    const int nv = poly.vertCount;
    auto vert = [&](int k) { return &tile.verts[poly.verts[k] * 3]; };
    const float y0 = vert(0)[1];
    bool inside = false, level = true;
    float best = 0;
    for (int j = 0; j < nv; ++j)
    {
        const float* a = vert(j);
        const float* b = vert(j + 1 < nv ? j + 1 : 0);
        if (((b[2] > p[2]) != (a[2] > p[2])) && (p[0] < (a[0] - b[0]) * (p[2] - b[2]) / (a[2] - b[2]) + b[0]))
            inside = !inside;
        level = level && a[1] == y0;
        const float ex = b[0] - a[0], ez = b[2] - a[2];
        const float ee = ex * ex + ez * ez;
        float t = ex * (p[0] - a[0]) + ez * (p[2] - a[2]);
        if (ee > 0)
            t /= ee;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = a[0] + t * ex - p[0], dz = a[2] + t * ez - p[2];
        const float d = dx * dx + dz * dz;
        if (j == 0 || d < best)
        {
            best = d;
            for (int k = 0; k < 3; ++k)
                closest[k] = a[k] + (b[k] - a[k]) * t;
        }
    }
    if (inside)
        std::copy(p, p + 3, closest);
    else if (level && tile.header->detailVertCount == 0)
        return;
    const NavPolyDetail* dm = (tile.header->flags & kNavTileNoDetail) ? nullptr : &tile.detailMeshes[&poly - tile.polys];
    const int tris = dm ? dm->triCount : nv - 2;
    for (int j = 0; j < tris; ++j)
    {
        const float* v[3];
        if (dm)
            NavDetailTriangle(&tile, &poly, *dm, j, v);
        else
            v[0] = vert(0), v[1] = vert(j + 1), v[2] = vert(j + 2);
        float h;
        if (NavClosestHeightPointTriangle(closest, v[0], v[1], v[2], h))
        {
            closest[1] = h;
            return;
        }
    }
}

// The goal's distance from polygon i's closest point, times 0.999: the mesh query's heuristic.
float PolygonHeuristic(const BenchMesh& m, int i)
{
    float c[3];
    PolygonClosestPoint(m, i, c);
    return Dist(c, m.endPos) * 0.999f;
}

// The floor: the goal clamped to the square's bounds at height 0. Exact for these level squares
// and far less work than the polygon's closest point.
float SquareHeuristic(const BenchMesh& m, int i)
{
    const auto& b = m.bounds[size_t(i)];
    const float c[3] = {std::clamp(m.endPos[0], b[0], b[2]), 0.0f, std::clamp(m.endPos[2], b[1], b[3])};
    return Dist(c, m.endPos) * 0.999f;
}

// A plain A* over the polygon graph: nodes placed on portals as the mesh query places them,
// distance costs at 1 per unit, a polygon's heuristic worked out on its first visit and kept
// with its node (as the mesh query keeps it).
// Its arrays and its heap are kept between searches, as the mesh query keeps its node pool and
// open list; a search stamp marks which entries the current search has touched.
struct PlainSearch
{
    std::vector<float> cost, total, heuristic;
    std::vector<int> parent;
    std::vector<std::array<float, 3>> pos;
    std::vector<uint32_t> seenIn, closedIn;
    uint32_t stamp = 0;
    // Polygons taken off the heap and expanded by the last search.
    int expanded = 0;
    typedef std::pair<float, int> Item;
    std::vector<Item> heap;

    explicit PlainSearch(size_t n) : cost(n), total(n), heuristic(n), parent(n), pos(n), seenIn(n, 0), closedIn(n, 0) {}

    // The path from start to goal, by polygon index; returns its length.
    template<float (*Heuristic)(const BenchMesh&, int)>
    int Run(const BenchMesh& m, int start, int goal, std::vector<int>& path);
};

template<float (*Heuristic)(const BenchMesh&, int)>
int PlainSearch::Run(const BenchMesh& m, int start, int goal, std::vector<int>& path)
{
    ++stamp;
    heap.clear();
    expanded = 0;
    const auto later = std::greater<Item>();
    pos[size_t(start)] = {m.startPos[0], m.startPos[1], m.startPos[2]};
    cost[size_t(start)] = 0;
    total[size_t(start)] = Heuristic(m, start);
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
                if (int(r) != goal)
                    heuristic[r] = Heuristic(m, int(r));
            }
            float g = cost[size_t(c)] + Dist(pos[size_t(c)].data(), pos[r].data());
            float h;
            if (int(r) == goal)
            {
                g += Dist(pos[r].data(), m.endPos);
                h = 0;
            }
            else
                h = heuristic[r];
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

namespace
{
// The cost of walking a path of polygon indices from the start to the goal, each step placed on
// the portal as both searches place a node (the point of the portal nearest the step before,
// kept off its ends), or -1 when two polygons of it are not neighbours. Paths that mirror each
// other across the diagonal cost the same.
float PathCost(const BenchMesh& m, const std::vector<int>& path)
{
    float at[3] = {m.startPos[0], m.startPos[1], m.startPos[2]};
    float cost = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const auto& edges = m.edges[size_t(path[i - 1])];
        const auto e = std::find_if(edges.begin(), edges.end(), [&](const BenchMesh::Edge& x) { return x.to == path[i]; });
        if (e == edges.end())
            return -1;
        const float d[3] = {e->right[0] - e->left[0], e->right[1] - e->left[1], e->right[2] - e->left[2]};
        const float t = std::clamp(
            ((at[0] - e->left[0]) * d[0] + (at[1] - e->left[1]) * d[1] + (at[2] - e->left[2]) * d[2]) /
                (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]),
            0.05f, 0.95f);
        const float next[3] = {e->left[0] + d[0] * t, e->left[1] + d[1] * t, e->left[2] + d[2] * t};
        cost += Dist(at, next);
        std::copy(next, next + 3, at);
    }
    return cost + Dist(at, m.endPos);
}

// The mesh query's sliced search run whole, and the plain search over the same graph with the
// given heuristic, in turn. Before timing, both searches run once and must agree: paths of the
// same length and cost (they may differ by mirror images, where the two open lists break ties
// differently), the same number of polygons expanded, and each polygon's closest point to the
// goal and its heuristic the same as the mesh query's.
template<float (*Heuristic)(const BenchMesh&, int)>
void FindPathInTurn(benchmark::State& state)
{
    BenchMesh& m = Mesh();
    dtQueryFilter filter;
    std::vector<NavPolyRef> path(4096);
    PlainSearch plain(m.refs.size());
    std::vector<int> plainPath;
    plainPath.reserve(4096);
    int count = 0, plainCount = 0, expanded = 0;
    auto engine = [&]() {
        m.query->InitSlicedFindPath(m.startRef, m.endRef, m.startPos, m.endPos, &filter);
        m.query->UpdateSlicedFindPath(1 << 30, &expanded);
        m.query->FinalizeSlicedFindPath(path.data(), &count, int(path.size()));
        benchmark::DoNotOptimize(count);
    };
    auto raw = [&]() {
        plainCount = plain.Run<Heuristic>(m, 0, int(m.refs.size()) - 1, plainPath);
        benchmark::DoNotOptimize(plainCount);
    };
    engine();
    raw();
    std::vector<int> enginePath(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        enginePath[size_t(i)] = int(std::find(m.refs.begin(), m.refs.end(), path[size_t(i)]) - m.refs.begin());
    const float engineCost = PathCost(m, enginePath), plainCost = PathCost(m, plainPath);
    bool same = count == plainCount && expanded == plain.expanded && engineCost > 0 &&
                std::abs(engineCost - plainCost) <= engineCost * 1e-6f;
    for (size_t i = 0; same && i < m.refs.size(); ++i)
    {
        float mine[3], theirs[3];
        PolygonClosestPoint(m, int(i), mine);
        m.query->ClosestPointOnPoly(m.refs[i], m.endPos, theirs);
        same = std::equal(mine, mine + 3, theirs) && PolygonHeuristic(m, int(i)) == Heuristic(m, int(i));
    }
    if (!same)
    {
        state.SkipWithError("the two searches disagree on the path, the expansions or a heuristic");
        return;
    }
    InTurnTimes times(&ThreadCpuMilliseconds);
    for (auto _ : state)
        times.Run(engine, raw);
    if (count != plainCount)
        state.SkipWithError("the two searches found paths of different lengths");
    times.Report(state);
    state.counters["path"] = count;
    state.counters["path_cost"] = plainCost;
    state.counters["expanded"] = expanded;
    state.counters["plain_expanded"] = plain.expanded;
}
} // namespace

// The plain search works out each polygon's heuristic as the mesh query does: the same work.
static void BM_FindPathEngineAndPlainAStar(benchmark::State& state)
{
    FindPathInTurn<PolygonHeuristic>(state);
}
BENCHMARK(BM_FindPathEngineAndPlainAStar)->Unit(benchmark::kMillisecond);

// The plain search's heuristic clamps the goal to the square's bounds: a floor.
static void BM_FindPathEngineAndPlainAStarFloor(benchmark::State& state)
{
    FindPathInTurn<SquareHeuristic>(state);
}
BENCHMARK(BM_FindPathEngineAndPlainAStarFloor)->Unit(benchmark::kMillisecond);
