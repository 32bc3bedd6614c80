/*
 * Checks the ray, path, wall and surface queries of dtNavMeshQuery on tiny meshes whose answers
 * can be worked out by hand. A mesh is made by writing a tile with NavMeshWriter, adding its bytes
 * to a dtNavMesh and creating a query on that mesh, which therefore has to outlive the query. A
 * polygon reference is the tile's base reference with the polygon's index or-ed in, so the order
 * in which a tile lists its polygons fixes what each reference means. Many outputs are prefilled
 * with odd values, and several arrays have a spare element past the capacity passed in, so a
 * skipped or overlong write shows.
 */
#include "NavTestTiles.h"

#include "NavTestQuery.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Polygons of one tile in cell (0, 0): A = x 0..3, B = x 3..6 (both z 0..4), C = x 6..10 (z 0..4),
// E = x 3..6 over z 4..10.
struct CornerMesh
{
    // Declared before q, so it is destroyed after q, which was created from this mesh's address.
    dtNavMesh mesh;
    NavPolyRef base = 0;
    QueryPtr q;
    NavPolyRef A() const { return base | 0; }
    NavPolyRef B() const { return base | 1; }
    NavPolyRef C() const { return base | 2; }
    NavPolyRef E() const { return base | 3; }

    // Only B varies. A filter takes a polygon when its areaMask and the polygon's flags share a
    // bit: flags 0x2 are refused by mask 1 and taken by mask 2. The default flags, all bits set,
    // stand for 1 << area, so area 2 gives B the flags 4.
    explicit CornerMesh(uint32_t flagsOfB = 0xFFFFFFFFu, uint8_t areaOfB = 0)
    {
        NavMeshWriter writer(TestParams());
        NavWriterTile tile;
        tile.polygons = {Rect(0, 0, 3, 4), Rect(3, 0, 6, 4, 0.0f, areaOfB), Rect(6, 0, 10, 4), Rect(3, 4, 6, 10)};
        tile.polygons[1].flags = flagsOfB;
        // EXPECT and not ASSERT, because GoogleTest's fatal macros return from the function and
        // cannot be used in a constructor. A failed step is recorded and the test runs on.
        EXPECT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
        EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
        q.reset(dtNavMeshQuery::Create(&mesh, 0));
    }
};

// One FindStraightPath result, cut to the number of points the query reported. Entry i of the
// three vectors describes the same point.
struct Straight
{
    NavStatus status;
    std::vector<std::array<float, 3>> points;
    std::vector<unsigned char> flags;
    std::vector<NavPolyRef> refs;
};

// Runs the query with room for max points and copies out what it reports. The path is taken by
// value, so callers can write it as a braced list.
Straight StraightPath(const dtNavMeshQuery& q, const float* a, const float* b, std::vector<NavPolyRef> path, int max = 8)
{
    // One element more than the query is told about. It also keeps the arrays non-empty when max
    // is 0.
    std::vector<float> pts(size_t(max + 1) * 3, -99.0f);
    std::vector<unsigned char> flags(size_t(max + 1), 0xEE);
    std::vector<NavPolyRef> refs(size_t(max + 1), 0xDEADBEEF);
    // If the query leaves the count alone, -1 makes the copy loop run zero times and the result
    // comes back empty.
    int count = -1;
    Straight s;
    s.status = q.FindStraightPath(a, b, path.data(), int(path.size()), pts.data(), flags.data(), refs.data(), &count, max);
    EXPECT_EQ(flags[size_t(max)], 0xEE) << "written past the buffer";
    EXPECT_EQ(refs[size_t(max)], 0xDEADBEEF) << "written past the buffer";
    for (int i = 0; i < count; ++i)
    {
        s.points.push_back({pts[size_t(i) * 3], pts[size_t(i) * 3 + 1], pts[size_t(i) * 3 + 2]});
        s.flags.push_back(flags[size_t(i)]);
        s.refs.push_back(refs[size_t(i)]);
    }
    return s;
}

// Compares with a small tolerance, since corners and clamped points come out of float arithmetic.
void ExpectPoint(const std::array<float, 3>& p, float x, float y, float z)
{
    EXPECT_NEAR(p[0], x, 1e-5f);
    EXPECT_NEAR(p[1], y, 1e-5f);
    EXPECT_NEAR(p[2], z, 1e-5f);
}
} // namespace

// Point flags as these checks use them: 1 is the start, 2 the end and 0 a plain corner between
// them. The end point carries the reference 0, as no polygon is entered there.
TEST(NavStraightPath, FunnelCornersAndFlags)
{
    CornerMesh m;
    const float start[3] = {1, 0, 1}, inA[3] = {2, 0, 3}, inC[3] = {8, 0, 2}, inE[3] = {4.5f, 0, 8};

    Straight one = StraightPath(*m.q, start, inA, {m.A()});
    EXPECT_EQ(one.status, NavSuccess);
    ASSERT_EQ(one.points.size(), 2u);
    EXPECT_EQ(one.flags, (std::vector<unsigned char>{1, 2}));
    EXPECT_EQ(one.refs, (std::vector<NavPolyRef>{m.A(), 0}));

    // Round the corner (3, 0, 4): the line to (4.5, 0, 8) crosses x = 3 at z = 5.
    Straight turn = StraightPath(*m.q, start, inE, {m.A(), m.B(), m.E()});
    EXPECT_EQ(turn.status, NavSuccess);
    ASSERT_EQ(turn.points.size(), 3u);
    ExpectPoint(turn.points[1], 3, 0, 4);
    EXPECT_EQ(turn.flags, (std::vector<unsigned char>{1, 0, 2}));
    // The corner lies on both portals, A to B at x = 3 and B to E at z = 4. Its reference is
    // therefore E, the polygon behind the second portal, and not B.
    EXPECT_EQ(turn.refs[1], m.E());
    // Three points are needed and two fit. The call still succeeds, fills what there is and sets
    // the extra bit, so a caller that tests for plain equality with NavSuccess would take this for
    // an error.
    Straight full = StraightPath(*m.q, start, inE, {m.A(), m.B(), m.E()}, 2);
    EXPECT_EQ(full.status, NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(full.points.size(), 2u);

    // A start on the first portal makes no corner at the start.
    const float onPortal[3] = {3, 0, 2};
    // From (3, 0, 2) to (8, 0, 2) the line passes the portal x = 6 at z = 2, well inside it, so
    // just the two ends remain.
    Straight straight = StraightPath(*m.q, onPortal, inC, {m.A(), m.B(), m.C()});
    EXPECT_EQ(straight.status, NavSuccess);
    EXPECT_EQ(straight.flags, (std::vector<unsigned char>{1, 2}));

    // A stale second polygon: the first polygon's boundary point toward the end.
    const NavPolyRef stale = m.B() + (1u << 20);
    Straight broken = StraightPath(*m.q, start, inC, {m.A(), stale});
    EXPECT_EQ(broken.status, NavSuccess | NavPartialResult);
    ASSERT_EQ(broken.points.size(), 2u);
    // This is the point of A nearest to the end (8, 0, 2), not the place where the line from the
    // start leaves A: that line crosses x = 3 at z = 1 + 2/7. The flag is 0 because the real end
    // was not reached.
    ExpectPoint(broken.points[1], 3, 0, 2);
    EXPECT_EQ(broken.flags[1], 0);
    EXPECT_EQ(broken.refs[1], m.A());

    // Hostile inputs.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bad[3] = {nan, 0, 0};
    EXPECT_EQ(StraightPath(*m.q, bad, inC, {m.A()}).status, NavFailure | NavInvalidParam);
    EXPECT_EQ(StraightPath(*m.q, start, inC, {0, m.B()}).status, NavFailure | NavInvalidParam);
    // No room at all is a failure here, while GetPolyWallSegments and FindLocalNeighbourhood
    // answer the same request with success and the extra bit.
    EXPECT_EQ(StraightPath(*m.q, start, inC, {m.A()}, 0).status, NavFailure | NavBufferTooSmall);
}

// A path over an off-mesh connection must report the point where the connection is entered,
// flagged 4 and carrying the connection's own reference, so that a follower knows where to leave
// the ground.
TEST(NavStraightPath, ConnectionStartIsFlagged)
{
    NavMeshWriter writer(TestParams());
    const NavWriterTile tile = GapTileWithConnection();
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 0));
    const float a[3] = {1, 0, 5}, b[3] = {9, 0, 5};
    // The connection is polygon 2, numbered after the ground polygons 0 and 1, yet it stands
    // between them in the path.
    Straight s = StraightPath(*q, a, b, {base | 0, base | 2, base | 1});
    EXPECT_EQ(s.status, NavSuccess);
    // A lower bound only: the start, the connection's entry and the end must be there, and how
    // many points follow the entry is left open.
    ASSERT_GE(s.points.size(), 3u);
    ExpectPoint(s.points[1], 2, 0, 5);
    EXPECT_EQ(s.flags[1], 4);
    EXPECT_EQ(s.refs[1], base | 2);
    EXPECT_EQ(s.flags.back(), 2);
}

// Raycast reports the wall as a fraction t of the way from start to end, or FLT_MAX when the end
// is reached. Both wall cases are 7 units long and stop after 2, hence 2/7, and the normal points
// back to the side the ray came from.
TEST(NavRaycast, CorridorRay)
{
    CornerMesh m;
    CornerMesh blocked(0x2);
    dtQueryFilter all, maskOne;
    maskOne.areaMask = 1;
    const float start[3] = {1, 0, 2};
    struct Case
    {
        CornerMesh* mesh;
        const dtQueryFilter* filter;
        float end[3];
        float t;
        float normal[3];
        int visited;
    };
    Case cases[] = {
        {&m, &all, {8, 0, 2}, FLT_MAX, {0, 0, 0}, 3},          // ends inside C
        {&m, &all, {1, 0, -5}, 2.0f / 7.0f, {0, 0, 1}, 1},     // the wall z = 0 of A
        {&blocked, &maskOne, {8, 0, 2}, 2.0f / 7.0f, {-1, 0, 0}, 1}, // B excluded: a wall at x = 3
    };
    for (const Case& c : cases)
    {
        // Prefilled with 7 so that the zero normal of the unobstructed ray has to be written by
        // the query.
        float t = -1, hit[3] = {7, 7, 7}, normal[3] = {7, 7, 7};
        NavPolyRef visited[4] = {0, 0, 0, 0};
        int count = -1;
        EXPECT_EQ(c.mesh->q->Raycast(c.mesh->A(), start, c.end, c.filter, &t, hit, normal, visited, &count, 4), NavSuccess);
        EXPECT_FLOAT_EQ(t, c.t) << c.end[0] << " " << c.end[2];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(normal[k], c.normal[k], 1e-6f) << c.end[2];
        EXPECT_EQ(count, c.visited);
        EXPECT_EQ(visited[0], c.mesh->A());
        // The hit point is compared only for a wall, since t = FLT_MAX gives no point on the ray.
        // For the wall at z = 0 the sum is 2 + (-5 - 2) * 2/7 = 0.
        if (c.t < 1.0f)
        {
            EXPECT_NEAR(hit[0], start[0] + (c.end[0] - start[0]) * c.t, 1e-5f);
            EXPECT_NEAR(hit[2], start[2] + (c.end[2] - start[2]) * c.t, 1e-5f);
        }
    }
    // A visited list of one: the walk goes on, the list says it was cut.
    float t, hit[3], normal[3];
    // The second element lies beyond the capacity of 1 passed below and must keep its value.
    NavPolyRef one[2] = {0, 0xDEADBEEF};
    int count = -1;
    const float inC[3] = {8, 0, 2};
    EXPECT_EQ(m.q->Raycast(m.A(), start, inC, &all, &t, hit, normal, one, &count, 1), NavSuccess | NavBufferTooSmall);
    // FLT_MAX shows that the walk got to C although the list had room for A alone.
    EXPECT_EQ(t, FLT_MAX);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(one[1], 0xDEADBEEF);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bad[3] = {1, nan, 2};
    EXPECT_EQ(m.q->Raycast(m.A(), bad, inC, &all, &t, hit, normal, one, &count, 1), NavFailure | NavInvalidParam);
    EXPECT_EQ(m.q->Raycast(m.A() + (1u << 20), start, inC, &all, &t, hit, normal, one, &count, 1),
              NavFailure | NavInvalidParam);
    // The good call above left FLT_MAX in t, so 0 proves that a refused call resets it.
    EXPECT_EQ(t, 0.0f);
}

// Unlike Raycast, RaycastWithCost reports a reached end as t = 1. The cost is the length inside
// each polygon times the cost of its area, summed up to where the ray stops.
TEST(NavRaycast, ScriptedRayWithCostFlagsAndHeight)
{
    CornerMesh m(0xFFFFFFFFu, 2); // B of area 2, flags 1 << 2
    CornerMesh blocked(0x2);
    dtQueryFilter filter;
    // A, C and E are of area 0 and B is of area 2, so the ray through A, B and C costs 4 + 9 + 4 =
    // 17.
    filter.areaCosts[0] = 2.0f;
    filter.areaCosts[2] = 3.0f;
    dtQueryFilter maskOne;
    maskOne.areaMask = 1;
    const float start[3] = {1, 0, 2};
    struct Case
    {
        CornerMesh* mesh;
        const dtQueryFilter* filter;
        float end[3];
        float t;
        // Tells the two kinds of obstacle apart: 0 at the mesh's border, the refused polygon's
        // flags at an excluded one. A ray that reaches C gives 1, which is 1 << 0 for area 0.
        uint32_t flags;
        float cost;
        float normal[3];
    };
    Case cases[] = {
        // Through A (2 units at 2), B (3 units at 3), C (2 units at 2).
        {&m, &filter, {8, 0, 2}, 1.0f, 1u, 2 * 2 + 3 * 3 + 2 * 2, {0, 0, 0}},
        // Off the mesh's border after 2 units of 7.
        {&m, &filter, {1, 0, -5}, 2.0f / 7.0f, 0u, 2 * 2, {0, 0, 1}},
        // Into an excluded polygon: its flags, the largest cost.
        {&blocked, &maskOne, {8, 0, 2}, 2.0f / 7.0f, 0x2u, FLT_MAX, {-1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        float t = -1, normal[3] = {7, 7, 7}, cost = -1, height = -7;
        uint32_t flags = 99;
        EXPECT_EQ(c.mesh->q->RaycastWithCost(c.mesh->A(), start, c.end, c.filter, &t, normal, &flags, &cost, &height),
                  NavSuccess);
        EXPECT_NEAR(t, c.t, 1e-6f) << c.end[2];
        EXPECT_EQ(flags, c.flags) << c.end[2];
        // The tolerance grows with the expected cost, because the table ranges from 4 up to
        // FLT_MAX and no fixed bound suits both.
        EXPECT_NEAR(cost, c.cost, c.cost * 1e-6f) << c.end[2];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(normal[k], c.normal[k], 1e-6f) << c.end[2];
        EXPECT_NEAR(height, 0.0f, 1e-6f);
    }
    float t = 5;
    uint32_t flags = 0;
    const float inf = std::numeric_limits<float>::infinity();
    const float far[3] = {inf, 0, 2};
    EXPECT_EQ(m.q->RaycastWithCost(m.A(), start, far, &filter, &t, nullptr, &flags, nullptr, nullptr),
              NavFailure | NavInvalidParam);
    // Start and end are the same valid point, so the zero reference is the only reason left to
    // refuse the call.
    EXPECT_EQ(m.q->RaycastWithCost(0, start, start, &filter, &t, nullptr, &flags, nullptr, nullptr),
              NavFailure | NavInvalidParam);
}

// At the shared vertex a ray meets edges of several triangles at once, and rounding decides which
// one comes next. The test therefore asks that the walk ends with results in range, not which
// triangles it visits.
TEST(NavRaycast, RaysThroughAVertexSharedByThinPolygonsEnd)
{
    // Eight triangles fanned round the cell's middle; rays aimed exactly through it.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    // One turn round the cell's border, side middles included. Triangle i takes points i and i +
    // 1, and % 8 joins the last one back to the first, so all eight wind the same way.
    const float ring[8][2] = {{0, 0}, {0, 5}, {0, 10}, {5, 10}, {10, 10}, {10, 5}, {10, 0}, {5, 0}};
    for (int i = 0; i < 8; ++i)
    {
        NavWriterPolygon tri;
        const float* a = ring[i];
        const float* b = ring[(i + 1) % 8];
        tri.verts = {{5, 0, 5}, {a[0], 0, a[1]}, {b[0], 0, b[1]}};
        tile.polygons.push_back(tri);
    }
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 0));
    dtQueryFilter all;
    // Each start lies on an edge between two triangles, for instance (1, 0, 1) on the one from (0,
    // 0) to the middle. The ray thus runs along an edge before it meets the vertex, and the start
    // polygon is looked up rather than assumed.
    const float starts[][3] = {{1, 0, 1}, {1, 0, 5}, {5, 0, 1}, {9, 0, 9}};
    for (const auto& s : starts)
    {
        // The start mirrored through (5, 0, 5): (1, 0, 5) gives (9, 0, 5), whose halfway point is
        // the shared vertex.
        const float end[3] = {10 - s[0], 0, 10 - s[2]};
        NavPolyRef startRef = 0;
        float p[3];
        const float ext[3] = {0.1f, 1, 0.1f};
        ASSERT_EQ(q->findNearestPoly(s, ext, &all, &startRef, p), NavSuccess);
        ASSERT_NE(startRef, 0u);
        float t = -1, hit[3], normal[3], cost = 0;
        uint32_t flags;
        NavPolyRef visited[16];
        int count = 0;
        EXPECT_TRUE(NavStatusSucceeded(q->Raycast(startRef, s, end, &all, &t, hit, normal, visited, &count, 16)));
        EXPECT_LE(count, 16);
        EXPECT_EQ(q->RaycastWithCost(startRef, s, end, &all, &t, normal, &flags, &cost, nullptr), NavSuccess);
        // t now holds the value from RaycastWithCost, which stays within 0..1. Raycast's FLT_MAX
        // for a reached end would not pass here.
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }
}

// The neighbour across the cell border covers only the middle third of the wide polygon's edge, so
// that one edge has to be split into a portal and two walls.
TEST(NavWalls, SegmentsAroundAMiddleThirdPortal)
{
    NavMeshWriter writer(TestParams());
    NavWriterTile narrow;
    narrow.x = 1;
    narrow.polygons = {Rect(10, 10.0f / 3.0f, 20, 20.0f / 3.0f)};
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
    NavPolyRef wide = 0, thin = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(0, 0)), 0, &wide), NavSuccess);
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(narrow), 0, &thin), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 0));
    dtQueryFilter all;
    // Six floats a segment, the start point and then the end point, so segment n has its z values
    // at n * 6 + 2 and n * 6 + 5.
    float segs[8 * 6];
    NavPolyRef refs[9];
    refs[8] = 0xDEADBEEF;
    int count = -1;
    ASSERT_EQ(q->GetPolyWallSegments(wide, &all, segs, refs, &count, 8), NavSuccess);
    // Edges 0, 1 and 3 are border walls; edge 2 runs (10, 10) to (10, 0): the portal z 6.67..3.33,
    // a wall 10..6.67 and a wall 3.33..0.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(refs[2], thin);
    EXPECT_NEAR(segs[2 * 6 + 2], 20.0f / 3.0f, 0.03f);
    EXPECT_NEAR(segs[2 * 6 + 5], 10.0f / 3.0f, 0.03f);
    EXPECT_EQ(refs[3], 0u);
    EXPECT_FLOAT_EQ(segs[3 * 6 + 2], 10.0f);
    EXPECT_NEAR(segs[3 * 6 + 5], 20.0f / 3.0f, 0.03f);
    EXPECT_EQ(refs[4], 0u);
    EXPECT_NEAR(segs[4 * 6 + 2], 10.0f / 3.0f, 0.03f);
    EXPECT_FLOAT_EQ(segs[4 * 6 + 5], 0.0f);
    EXPECT_EQ(refs[8], 0xDEADBEEF);

    // Without references the portal piece is left out; with no room nothing is written.
    ASSERT_EQ(q->GetPolyWallSegments(wide, &all, segs, nullptr, &count, 8), NavSuccess);
    // The six segments less the portal.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(q->GetPolyWallSegments(wide, &all, segs, refs, &count, 2), NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(q->GetPolyWallSegments(wide, &all, nullptr, nullptr, &count, 0), NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(count, 0);
    // An excluded neighbour makes the whole edge a wall.
    dtQueryFilter none;
    // Mask 0 refuses the wide polygon too, yet its walls are still reported: the filter is applied
    // to the neighbours and not to the polygon asked about.
    none.areaMask = 0;
    ASSERT_EQ(q->GetPolyWallSegments(wide, &none, segs, refs, &count, 8), NavSuccess);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(q->GetPolyWallSegments(wide + (1u << 20), &all, segs, refs, &count, 8), NavFailure | NavInvalidParam);
}

// The result and the visited list are separate: a list that is too short leaves the position right
// and only adds NavBufferTooSmall. The bit is also set when the list is filled exactly, so three
// polygons need room for four to give a plain NavSuccess.
TEST(NavLocalQueries, MoveAlongSurface)
{
    CornerMesh m;
    dtQueryFilter all;
    const float start[3] = {1, 0, 2};
    struct Case
    {
        float target[3];
        int max;
        float result[3];
        std::vector<int> visited; // polygon indices
        NavStatus status;
    };
    const Case cases[] = {
        {{8, 0, 2}, 8, {8, 0, 2}, {0, 1, 2}, NavSuccess},                       // reaches the target in C
        {{8, 0, -3}, 8, {8, 0, 0}, {0, 1, 2}, NavSuccess},                      // outside: C's nearest edge point
        {{8, 0, -3}, 2, {8, 0, 0}, {0, 1}, NavSuccess | NavBufferTooSmall},     // the list cut
        {{8, 0, -3}, 3, {8, 0, 0}, {0, 1, 2}, NavSuccess | NavBufferTooSmall},  // exactly full
    };
    for (const Case& c : cases)
    {
        float result[3] = {-9, -9, -9};
        // The largest capacity in the table plus one, so that visited[c.max] exists in every case.
        NavPolyRef visited[9];
        std::fill(visited, visited + 9, 0xDEADBEEF);
        int count = -1;
        EXPECT_EQ(m.q->MoveAlongSurface(m.A(), start, c.target, &all, result, visited, &count, c.max), c.status);
        ExpectPoint({result[0], result[1], result[2]}, c.result[0], c.result[1], c.result[2]);
        ASSERT_EQ(count, int(c.visited.size())) << c.target[2] << " " << c.max;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(visited[i], m.base | NavPolyRef(c.visited[size_t(i)]));
        EXPECT_EQ(visited[c.max], 0xDEADBEEF);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bad[3] = {nan, 0, 0};
    float result[3];
    NavPolyRef visited[4];
    int count = -1;
    EXPECT_EQ(m.q->MoveAlongSurface(m.A(), start, bad, &all, result, visited, &count, 4), NavFailure | NavInvalidParam);
    EXPECT_EQ(m.q->MoveAlongSurface(m.A() + (1u << 20), start, start, &all, result, visited, &count, 4),
              NavFailure | NavInvalidParam);
    // With every polygon refused even a move to the spot itself fails, and without
    // NavInvalidParam, as the arguments are well formed.
    dtQueryFilter none;
    none.areaMask = 0;
    EXPECT_EQ(m.q->MoveAlongSurface(m.A(), start, start, &none, result, visited, &count, 4), NavFailure);
}

// FindLocalNeighbourhood lists the start polygon first, with parent 0, then those reached through
// portals within the radius. A portal at exactly the radius counts: E, 2 away, is in at 2.0 and
// out at 1.9.
TEST(NavLocalQueries, NeighbourhoodAndClosestEdge)
{
    CornerMesh m;
    dtQueryFilter all;
    const float mid[3] = {4.5f, 0, 2};
    NavPolyRef refs[8], parents[8];
    int count = -1;
    // B's portals: A at x = 3 and C at x = 6 are 1.5 away, E at z = 4 is 2 away.
    ASSERT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, 2.0f, &all, refs, parents, &count, 8), NavSuccess);
    ASSERT_EQ(count, 4);
    // The order is not by distance, since E at 2 comes before C at 1.5.
    EXPECT_EQ(std::vector<NavPolyRef>(refs, refs + 4), (std::vector<NavPolyRef>{m.B(), m.A(), m.E(), m.C()}));
    EXPECT_EQ(std::vector<NavPolyRef>(parents, parents + 4), (std::vector<NavPolyRef>{0, m.B(), m.B(), m.B()}));
    ASSERT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, 1.9f, &all, refs, parents, &count, 8), NavSuccess);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, 2.0f, &all, refs, nullptr, &count, 2), NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, 2.0f, &all, nullptr, nullptr, &count, 0),
              NavSuccess | NavBufferTooSmall);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, -1.0f, &all, refs, parents, &count, 8), NavFailure | NavInvalidParam);
    EXPECT_EQ(m.q->FindLocalNeighbourhood(m.B(), mid, NAN, &all, refs, parents, &count, 8), NavFailure | NavInvalidParam);

    // The closest edge needs the main pool.
    QueryPtr main(dtNavMeshQuery::Create(&m.mesh, 32));
    uint32_t flags = 99;
    float normal[3], at[3];
    const float low[3] = {4.5f, 0, 1};
    // The query created with 0 nodes serves the neighbourhood search above but cannot run this
    // one.
    EXPECT_EQ(m.q->FindClosestEdge(m.B(), low, &all, &flags, normal, at), NavFailure);
    ASSERT_EQ(main->FindClosestEdge(m.B(), low, &all, &flags, normal, at), NavSuccess);
    EXPECT_EQ(flags, 0u) << "the mesh border";
    // The portals to A and C are 1.5 away and open to the filter, so they do not count as edges.
    // The border z = 0, 1 away, is the answer, and the normal points from it to the position.
    ExpectPoint({at[0], at[1], at[2]}, 4.5f, 0, 0);
    ExpectPoint({normal[0], normal[1], normal[2]}, 0, 0, 1);
    EXPECT_EQ(main->FindClosestEdge(m.B() + (1u << 20), low, &all, &flags, normal, at), NavFailure);

    // Surrounded by polygons the filter refuses: the nearest of them (A, 1.5 away) and its flags.
    CornerMesh island(0x2);
    QueryPtr islandQuery(dtNavMeshQuery::Create(&island.mesh, 32));
    dtQueryFilter onlyB;
    onlyB.areaMask = 0x2;
    ASSERT_EQ(islandQuery->FindClosestEdge(island.B(), mid, &onlyB, &flags, normal, at), NavSuccess);
    // A's flags, which tell a refused neighbour from the mesh border's 0. C is also 1.5 away, and
    // of the two it is A that is reported.
    EXPECT_EQ(flags, 1u);
    ExpectPoint({at[0], at[1], at[2]}, 3, 0, 2);
    ExpectPoint({normal[0], normal[1], normal[2]}, 1, 0, 0);
}
