#include "NavTestTiles.h"

#include "NavTestQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// One tile: a strip A | B | C along x (z 0..4) and an island D (z 6..10) touching none of them.
struct StripMesh
{
    dtNavMesh mesh;
    NavPolyRef base = 0;
    NavPolyRef A() const { return base | 0; }
    NavPolyRef B() const { return base | 1; }
    NavPolyRef C() const { return base | 2; }
    NavPolyRef D() const { return base | 3; }

    explicit StripMesh(uint32_t flagsOfB = 0xFFFFFFFFu)
    {
        NavMeshWriter writer(TestParams());
        NavWriterTile tile;
        tile.polygons = {Rect(0, 0, 3, 4), Rect(3, 0, 6, 4), Rect(6, 0, 10, 4), Rect(0, 6, 10, 10)};
        tile.polygons[1].flags = flagsOfB;
        EXPECT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
        EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    }
};

struct SearchResult
{
    NavStatus init, update, final;
    std::vector<NavPolyRef> path;
};

SearchResult Search(dtNavMeshQuery& q, NavPolyRef from, NavPolyRef to, const float* a, const float* b,
                    const dtQueryFilter& filter, int maxPath = 16)
{
    SearchResult r{};
    r.init = q.InitSlicedFindPath(from, to, a, b, &filter);
    r.update = r.init;
    // Each update expands at least one node; a bounded number of calls must finish.
    for (int i = 0; i < 1000 && NavStatusInProgress(r.update); ++i)
        r.update = q.UpdateSlicedFindPath(4, nullptr);
    EXPECT_FALSE(NavStatusInProgress(r.update));
    std::vector<NavPolyRef> path(size_t(maxPath) + 1, 0xDEADBEEF);
    int count = -1;
    r.final = q.FinalizeSlicedFindPath(path.data(), &count, maxPath);
    EXPECT_EQ(path[size_t(maxPath)], 0xDEADBEEF) << "written past the buffer";
    path.resize(size_t(count < 0 ? 0 : count));
    r.path = path;
    return r;
}

const float kStart[3] = {1, 0, 2};
} // namespace

TEST(NavQuery, SearchOutcomes)
{
    StripMesh strip;
    StripMesh blocked(0x2); // B cannot be entered by a filter of mask 1
    QueryPtr q(dtNavMeshQuery::Create(&strip.mesh, 64));
    QueryPtr qb(dtNavMeshQuery::Create(&blocked.mesh, 64));
    ASSERT_TRUE(q && qb);
    dtQueryFilter all;
    dtQueryFilter maskOne;
    maskOne.areaMask = 1;
    const float inA[3] = {2, 0, 1}, inC[3] = {8, 0, 2}, inD[3] = {5, 0, 8};

    // Same polygon: success at once, a one-element path.
    SearchResult same = Search(*q, strip.A(), strip.A(), kStart, inA, all);
    EXPECT_EQ(same.init, NavSuccess);
    EXPECT_EQ(same.final, NavSuccess);
    EXPECT_EQ(same.path, std::vector<NavPolyRef>{strip.A()});

    // Through the strip.
    SearchResult through = Search(*q, strip.A(), strip.C(), kStart, inC, all);
    EXPECT_EQ(through.init, NavInProgress);
    EXPECT_EQ(through.final, NavSuccess);
    EXPECT_EQ(through.path, (std::vector<NavPolyRef>{strip.A(), strip.B(), strip.C()}));

    // Exactly the maximum: whole, flagged; one less: cut.
    SearchResult exact = Search(*q, strip.A(), strip.C(), kStart, inC, all, 3);
    EXPECT_EQ(exact.final, NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(exact.path.size(), 3u);
    SearchResult cut = Search(*q, strip.A(), strip.C(), kStart, inC, all, 2);
    EXPECT_EQ(cut.final, NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(cut.path, (std::vector<NavPolyRef>{strip.A(), strip.B()}));
    SearchResult none = Search(*q, strip.A(), strip.C(), kStart, inC, all, 0);
    EXPECT_TRUE(none.path.empty());

    // Unreachable island: the closest polygons to (5, 0, 8) are B (4 away, at (5, 0, 4)), C (4.12),
    // A (4.47); the path runs to B with a partial result.
    SearchResult island = Search(*q, strip.A(), strip.D(), kStart, inD, all);
    EXPECT_EQ(island.update, NavSuccess);
    EXPECT_EQ(island.final, NavSuccess | NavPartialResult);
    EXPECT_EQ(island.path, (std::vector<NavPolyRef>{strip.A(), strip.B()}));

    // A filtered start fails without the parameter bit; a filtered middle cuts the way.
    EXPECT_EQ(qb->InitSlicedFindPath(blocked.B(), blocked.C(), kStart, inC, &maskOne), NavFailure);
    SearchResult around = Search(*qb, blocked.A(), blocked.C(), kStart, inC, maskOne);
    EXPECT_EQ(around.final, NavSuccess | NavPartialResult);
    EXPECT_EQ(around.path, std::vector<NavPolyRef>{blocked.A()});
}

TEST(NavQuery, HostileSearchInputs)
{
    StripMesh strip;
    QueryPtr q(dtNavMeshQuery::Create(&strip.mesh, 64));
    QueryPtr workers(dtNavMeshQuery::Create(&strip.mesh, 0));
    QueryPtr tiny(dtNavMeshQuery::Create(&strip.mesh, 1));
    ASSERT_TRUE(q && workers && tiny);
    dtQueryFilter all;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bad[3] = {nan, 0, 0}, inC[3] = {8, 0, 2};
    const NavPolyRef stale = strip.A() + (1u << 20); // another salt

    EXPECT_EQ(q->InitSlicedFindPath(strip.A(), strip.C(), bad, inC, &all), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->InitSlicedFindPath(0, strip.C(), kStart, inC, &all), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->InitSlicedFindPath(strip.A(), stale, kStart, inC, &all), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->InitSlicedFindPath(strip.A(), strip.base | 40, kStart, inC, &all), NavFailure | NavInvalidParam);
    NavPolyRef out[4];
    int count = -1;
    EXPECT_EQ(q->FinalizeSlicedFindPath(out, &count, 4), NavFailure);
    EXPECT_EQ(count, 0);
    // A worker query has no main pool to search with.
    EXPECT_EQ(workers->InitSlicedFindPath(strip.A(), strip.C(), kStart, inC, &all), NavFailure | NavInvalidParam);
    // One node: the start fills the pool, its neighbours are skipped, the search ends partial.
    SearchResult starved = Search(*tiny, strip.A(), strip.C(), kStart, inC, all);
    EXPECT_EQ(starved.update, NavSuccess | NavOutOfNodes);
    EXPECT_EQ(starved.final, NavSuccess | NavOutOfNodes | NavPartialResult);
    EXPECT_EQ(starved.path, std::vector<NavPolyRef>{strip.A()});
}

TEST(NavQuery, GoalTileRemovedBetweenUpdatesFailsTheSearch)
{
    NavMeshWriter writer(TestParams());
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 4), NavSuccess);
    NavPolyRef left = 0, right = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &left), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(1, 0)), 0, &right), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 64));
    dtQueryFilter all;
    const float a[3] = {2, 0, 5}, b[3] = {18, 0, 5};
    SearchResult joined = Search(*q, left, right, a, b, all);
    EXPECT_EQ(joined.final, NavSuccess);
    EXPECT_EQ(joined.path, (std::vector<NavPolyRef>{left, right}));

    ASSERT_EQ(q->InitSlicedFindPath(left, right, a, b, &all), NavInProgress);
    ASSERT_EQ(mesh.RemoveTile(right, nullptr, nullptr), NavSuccess);
    EXPECT_EQ(q->UpdateSlicedFindPath(10, nullptr), NavFailure);
    int count = -1;
    NavPolyRef out[4];
    EXPECT_EQ(q->FinalizeSlicedFindPath(out, &count, 4), NavFailure);
    EXPECT_EQ(count, 0);
}

TEST(NavQuery, AnOpenPolygonIsFilteredAgainInTheNextUpdate)
{
    // S (x 0..5, costly area 1) has Y (x 5..6, z 0..2) and X (x 5..6, z 2..10) on its right;
    // X also borders Y and the goal G (x 6..10, z 2..10). From (4, 0, 0.5) the first update
    // expands S and opens Y (cost 1 x 10, at (5, 0.5)) and X (cost 2.147 x 10, at (5, 2.4));
    // the next expands Y, from which X costs 10 + 1.9 = 11.9: X then runs through Y.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    NavWriterPolygon s = Rect(0, 0, 5, 10, 0.0f, 1);
    s.verts.insert(s.verts.begin() + 3, NavWriterPoint{5, 0, 2});
    tile.polygons = {s, Rect(5, 0, 6, 2), Rect(5, 2, 6, 10), Rect(6, 2, 10, 10)};
    tile.polygons[2].flags = 0x2;
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    const NavPolyRef S = base | 0, Y = base | 1, X = base | 2, G = base | 3;
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 64));
    const float from[3] = {4, 0, 0.5f}, to[3] = {8, 0, 6};
    struct Case
    {
        const char* name;
        uint32_t maskAfterFirstUpdate;
        std::vector<NavPolyRef> path;
    };
    // With X shut out after the first update, Y's expansion must not reach X again: X keeps
    // the way it was opened by.
    const Case cases[] = {{"X still open to the filter", 0xFFFFFFFFu, {S, Y, X, G}},
                          {"X shut out between the updates", ~0x2u, {S, X, G}}};
    for (const Case& c : cases)
    {
        dtQueryFilter filter;
        filter.areaCosts[1] = 10.0f;
        ASSERT_EQ(q->InitSlicedFindPath(S, G, from, to, &filter), NavInProgress) << c.name;
        int done = 0;
        EXPECT_EQ(q->UpdateSlicedFindPath(1, &done), NavInProgress) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        filter.areaMask = c.maskAfterFirstUpdate;
        EXPECT_EQ(q->UpdateSlicedFindPath(100, nullptr), NavSuccess) << c.name;
        NavPolyRef out[8];
        int count = 0;
        EXPECT_EQ(q->FinalizeSlicedFindPath(out, &count, 8), NavSuccess) << c.name;
        EXPECT_EQ(std::vector<NavPolyRef>(out, out + count), c.path) << c.name;
    }
}

TEST(NavQuery, AnUnreachableGoalIsApproachedByTheDistanceOfRaisedPolygonsIn3D)
{
    // S (x 0..4, z 0..4) at height 0 has C (x 4..6) level beside it and a ramp R (z 4..6)
    // up to A (z 6..8), level at height 6. The goal (9, 0, 9) lies on an island. The closest
    // points: C (6, 0, 4) 5.83 away, S (4, 0, 4) 7.07, A (4, 6, 8) 7.87, R (4, 6, 6) 8.37;
    // A would be nearest (5.10) were its height taken as the goal's.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    NavWriterPolygon ramp;
    ramp.verts = {{0, 0, 4}, {0, 6, 6}, {4, 6, 6}, {4, 0, 4}};
    tile.polygons = {Rect(0, 0, 4, 4), Rect(4, 0, 6, 4), ramp, Rect(0, 6, 4, 8, 6.0f), Rect(8, 8, 10, 10)};
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 64));
    dtQueryFilter all;
    const float from[3] = {2, 0, 2}, goal[3] = {9, 0, 9};
    SearchResult toward = Search(*q, base | 0, base | 4, from, goal, all);
    EXPECT_EQ(toward.final, NavSuccess | NavPartialResult);
    EXPECT_EQ(toward.path, (std::vector<NavPolyRef>{base | 0, base | 1}));
}

TEST(NavQuery, CostsOfConnectionsAndAreas)
{
    // Two ground polygons a gap apart and a connection across the gap.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    tile.polygons = {Rect(0, 0, 3, 10), Rect(7, 0, 10, 10, 0.0f, 2)};
    NavWriterConnection con;
    con.start = {2, 0, 5};
    con.end = {8, 0, 5};
    con.area = 3;
    con.costOverride = 5.0f;
    NavWriterConnection plain = con;
    plain.start = {2, 0, 8};
    plain.end = {8, 0, 8};
    plain.costOverride = -1.0f;
    tile.connections = {con, plain};
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 64));
    dtQueryFilter filter;
    filter.areaCosts[2] = 4.0f;
    filter.areaCosts[3] = 7.0f;
    EXPECT_EQ(q->GetCost(&filter, base | 0), 1.0f);
    EXPECT_EQ(q->GetCost(&filter, base | 1), 4.0f);
    EXPECT_EQ(q->GetCost(&filter, base | 2), 5.0f); // the override, whatever the area costs
    EXPECT_EQ(q->GetCost(&filter, base | 3), 7.0f); // no override: the area's cost
    EXPECT_EQ(q->GetCost(&filter, base | 30), std::numeric_limits<float>::max());

    // The connection's portal is its start vertex on the way out.
    float l[3], r[3];
    unsigned char ft = 9, tt = 9;
    ASSERT_EQ(q->GetPortalPoints(base | 0, base | 2, l, r, &ft, &tt), NavSuccess);
    EXPECT_EQ(ft, 0);
    EXPECT_EQ(tt, 1);
    EXPECT_FLOAT_EQ(l[0], 2.0f);
    EXPECT_FLOAT_EQ(r[2], 5.0f);
    EXPECT_EQ(q->GetPortalPoints(base | 0, base | 1, l, r, nullptr, nullptr), NavFailure | NavInvalidParam);

    // The search crosses the gap through a connection.
    const float a[3] = {1, 0, 5}, b[3] = {9, 0, 5};
    SearchResult across = Search(*q, base | 0, base | 1, a, b, filter);
    EXPECT_EQ(across.final, NavSuccess);
    ASSERT_EQ(across.path.size(), 3u);
    EXPECT_EQ(across.path[1] & 0xFFu, 2u) << "the cheaper of the two connections is crossed";
}

TEST(NavQuery, PortalCutToTheSharedPartOfAnEdge)
{
    NavMeshWriter writer(TestParams());
    NavWriterTile narrow;
    narrow.x = 1;
    narrow.polygons = {Rect(10, 3, 20, 7)};
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
    NavPolyRef wide = 0, thin = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &wide), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(narrow), 0, &thin), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 16));
    float l[3], r[3];
    ASSERT_EQ(q->GetPortalPoints(wide, thin, l, r, nullptr, nullptr), NavSuccess);
    // The wide cell's edge runs from (10, 10) to (10, 0); the shared part is z 7 down to 3
    // (the stored bytes hold it to 1/255 of the edge).
    EXPECT_FLOAT_EQ(l[0], 10.0f);
    EXPECT_NEAR(l[2], 7.0f, 0.04f);
    EXPECT_NEAR(r[2], 3.0f, 0.04f);
}

TEST(NavQuery, PositionQueries)
{
    // A ramp rising 1 per unit of x over x 0..3, then flat ground at height 3 beside it; and a
    // tile without detail meshes.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    NavWriterPolygon ramp;
    ramp.verts = {{0, 0, 0}, {0, 0, 4}, {3, 3, 4}, {3, 3, 0}};
    tile.polygons = {ramp, Rect(3, 0, 6, 4, 3.0f)};
    NavWriterTile flat = CellTile(1, 0, 2.0f);
    flat.detail = false;
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
    NavPolyRef base = 0, flatRef = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(flat), 0, &flatRef), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 0));
    dtQueryFilter all;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct NearestCase
    {
        float centre[3];
        float extents[3];
        NavPolyRef expected;
        float point[3];
    };
    const NearestCase nearest[] = {
        {{1.5f, 5, 2}, {1, 4, 1}, base | 0, {1.5f, 1.5f, 2}},     // above the ramp
        {{4.5f, 3.5f, 2}, {2, 2, 2}, base | 1, {4.5f, 3, 2}},     // nearer the flat part
        {{50, 0, 50}, {1, 1, 1}, 0, {0, 0, 0}},                   // a box touching nothing
        {{nan, 0, 2}, {1, 1, 1}, 0, {0, 0, 0}},                   // non-finite centre
        {{1.5f, 1, 2}, {inf, 1, 1}, 0, {0, 0, 0}},                // non-finite extents
        {{1.5f, 1, 2}, {-1, 1, 1}, 0, {0, 0, 0}},                 // negative extents
    };
    for (const NearestCase& c : nearest)
    {
        NavPolyRef ref = 77;
        float pt[3] = {9, 9, 9};
        EXPECT_EQ(q->findNearestPoly(c.centre, c.extents, &all, &ref, pt), NavSuccess);
        EXPECT_EQ(ref, c.expected) << c.centre[0];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pt[k], c.point[k], 1e-5f) << c.centre[0] << " axis " << k;
    }

    float pt[3], h = -1;
    // Outside in x: the nearest edge point, at the ramp's height there.
    const float west[3] = {-2, 7, 2};
    ASSERT_EQ(q->ClosestPointOnPoly(base | 0, west, pt), NavSuccess);
    EXPECT_NEAR(pt[0], 0.0f, 1e-6f);
    EXPECT_NEAR(pt[1], 0.0f, 1e-6f);
    EXPECT_NEAR(pt[2], 2.0f, 1e-6f);
    // Inside, the boundary query hands the position back unchanged (no height step).
    const float above[3] = {1.5f, 7, 2};
    ASSERT_EQ(q->ClosestPointOnPolyBoundary(base | 0, above, pt), NavSuccess);
    EXPECT_EQ(pt[1], 7.0f);
    const float mid[3] = {2, 10, 2};
    ASSERT_EQ(q->GetPolyHeight(base | 0, mid, &h), NavSuccess);
    EXPECT_NEAR(h, 2.0f, 1e-5f);
    // Without detail there is no height query, yet the closest point takes the fan's height.
    const float overFlat[3] = {15, 9, 5};
    EXPECT_EQ(q->GetPolyHeight(flatRef, overFlat, &h), NavFailure);
    ASSERT_EQ(q->ClosestPointOnPoly(flatRef, overFlat, pt), NavSuccess);
    EXPECT_NEAR(pt[1], 2.0f, 1e-6f);

    // Bad references and points.
    const NavPolyRef stale = base + (1u << 20);
    EXPECT_EQ(q->ClosestPointOnPoly(stale, mid, pt), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->ClosestPointOnPolyBoundary(0, mid, pt), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->GetPolyHeight(base | 9, mid, &h), NavFailure | NavInvalidParam);
    const float bad[3] = {nan, 0, 0};
    EXPECT_EQ(q->ClosestPointOnPoly(base | 0, bad, pt), NavFailure | NavInvalidParam);
    EXPECT_EQ(q->GetPolyFlags(stale), 0xFFFFu);
    EXPECT_EQ(q->GetPolyFlags(base | 1), 1u);
    float s[3], e[3];
    EXPECT_EQ(q->GetPolyEdge(base | 0, 4, s, e), 0);
    EXPECT_EQ(q->GetPolyEdge(stale, 0, s, e), 0);
    ASSERT_EQ(q->GetPolyEdge(base | 0, 1, s, e), 1);
    EXPECT_FLOAT_EQ(s[2], 4.0f);
    EXPECT_FLOAT_EQ(e[0], 3.0f);
}
