/*
 * Tests the corridor, the list of polygons an agent follows from its position to its target, and
 * the merge functions that splice visited polygons into such a list. The merges run on bare arrays
 * of made-up references, the corridor on small one-tile meshes where base | i names the entry with
 * index i. Reset comes first and sets a single polygon and a position, then SetCorridor supplies
 * the target and the path. Moves, shortcuts and validity checks change that state, so the order of
 * steps within a test matters.
 */
#include "NavTestQuery.h"
#include "NavTestTiles.h"

#include "Navigation/Tiles/NavPathCorridor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NavPathCorridor, Merges)
{
    // All three take the path, its length, the capacity, the visited list and its length, and
    // return the new length.
    typedef int (*Merge)(NavPolyRef*, int, int, const NavPolyRef*, int);
    struct Case
    {
        const char* name;
        Merge merge;
        std::vector<NavPolyRef> path;
        // Capacity of the path buffer; a merged path that would be longer is cut to it.
        int max;
        std::vector<NavPolyRef> visited;
        std::vector<NavPolyRef> expected;
    };
    // Each merge joins at a polygon both lists share and leaves the path alone if there is none.
    // Start moved puts the visited polygons in front, backwards: with {1, 9, 8} the agent went
    // from 1 to 8, so the whole would be 8, 9, 1, 2, 3, 4, and a capacity of 4 drops 3 and 4. End
    // moved appends what was visited after the shared polygon. A shortcut replaces the path's
    // head: {1, 6, 4} joins at 4 and keeps 5.
    const Case cases[] = {
        {"start moved", NavMergeCorridorStartMoved, {1, 2, 3, 4}, 8, {1, 2}, {2, 3, 4}},
        {"start moved, disjoint", NavMergeCorridorStartMoved, {1, 2, 3, 4}, 8, {7, 8}, {1, 2, 3, 4}},
        {"start moved, full: the tail goes", NavMergeCorridorStartMoved, {1, 2, 3, 4}, 4, {1, 9, 8}, {8, 9, 1, 2}},
        {"end moved", NavMergeCorridorEndMoved, {1, 2, 3}, 8, {3, 4, 5}, {1, 2, 3, 4, 5}},
        {"end moved, cut to the maximum", NavMergeCorridorEndMoved, {1, 2, 3}, 4, {3, 4, 5}, {1, 2, 3, 4}},
        {"end moved, disjoint", NavMergeCorridorEndMoved, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
        {"shortcut", NavMergeCorridorStartShortcut, {1, 2, 3, 4, 5}, 8, {1, 6, 4}, {1, 6, 4, 5}},
        {"shortcut from the shared polygon itself", NavMergeCorridorStartShortcut, {1, 2, 3, 4, 5}, 8, {4, 7}, {1, 2, 3, 4, 5}},
        {"shortcut, disjoint", NavMergeCorridorStartShortcut, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        // One element more than the capacity, holding a marker that shows a write past the end.
        std::vector<NavPolyRef> path(size_t(c.max) + 1, 0xDEADBEEF);
        std::copy(c.path.begin(), c.path.end(), path.begin());
        const int n = c.merge(path.data(), int(c.path.size()), c.max, c.visited.data(), int(c.visited.size()));
        // The test must stop here on a negative count, which would make the range below invalid.
        ASSERT_GE(n, 0) << c.name;
        EXPECT_EQ(std::vector<NavPolyRef>(path.begin(), path.begin() + n), c.expected) << c.name;
        EXPECT_EQ(path[size_t(c.max)], 0xDEADBEEF) << c.name;
    }
}

namespace
{
// One tile of the given polygons; by default A | B | C along x (z 0..4), E over B (z 4..10).
struct CorridorMesh
{
    // Declared before q, so it is destroyed after the query that points to it.
    dtNavMesh mesh;
    NavPolyRef base = 0;
    QueryPtr q;
    explicit CorridorMesh(std::vector<NavWriterPolygon> polygons = {Rect(0, 0, 3, 4), Rect(3, 0, 6, 4), Rect(6, 0, 10, 4),
                                                                     Rect(3, 4, 6, 10)})
    {
        NavMeshWriter writer(TestParams());
        NavWriterTile tile;
        tile.polygons = std::move(polygons);
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(mesh.Init(TestParams(), 2), NavSuccess);
        EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
        q.reset(dtNavMeshQuery::Create(&mesh, 64));
    }
};
} // namespace

TEST(NavPathCorridor, MovesCornersAndValidity)
{
    CorridorMesh m;
    const NavPolyRef A = m.base | 0, B = m.base | 1, C = m.base | 2;
    dtQueryFilter all;
    NavPathCorridor corridor;
    ASSERT_EQ(corridor.Init(&m.mesh, 8), 1);
    // The target starts at height 5 over ground at 0, to show SetCorridor pulling it down to the
    // surface.
    const float start[3] = {1, 0, 2}, target[3] = {8, 5, 2};
    corridor.Reset(A, start);
    const NavPolyRef path[] = {A, B, C};
    corridor.SetCorridor(target, m.q.get(), path, 3, false);
    EXPECT_FLOAT_EQ(corridor.GetTarget()[1], 0.0f) << "the target takes the surface height";
    EXPECT_TRUE(corridor.IsValid());

    // No move in x and z: nothing changes, not even the height.
    const float up[3] = {1, 3, 2};
    corridor.MovePosition(up, m.q.get(), &all);
    EXPECT_EQ(corridor.GetPathCount(), 3);
    EXPECT_FLOAT_EQ(corridor.GetPos()[1], 0.0f);

    // x = 4 lies in B (3..6), so A is dropped from the front of the path.
    const float inB[3] = {4, 0, 2};
    corridor.MovePosition(inB, m.q.get(), &all);
    EXPECT_EQ(std::vector<NavPolyRef>(corridor.GetPath(), corridor.GetPath() + corridor.GetPathCount()),
              (std::vector<NavPolyRef>{B, C}));
    EXPECT_FLOAT_EQ(corridor.GetPos()[0], 4.0f);

    float corners[3 * 4];
    unsigned char flags[4];
    NavPolyRef refs[4];
    int count = 0;
    EXPECT_EQ(corridor.FindCorners(corners, flags, refs, &count, 4, m.q.get()), NavSuccess);
    ASSERT_EQ(count, 1) << "the start point the agent stands on is dropped";
    // The one corner left is the target, marked 2; a connection's start is marked 4, as the
    // off-mesh test below shows.
    EXPECT_EQ(flags[0], 2);
    EXPECT_FLOAT_EQ(corners[0], 8.0f);

    // A filter refusing C makes the corridor invalid.
    dtQueryFilter noneButGround;
    // A mask of 0 shares no bit with a polygon's flags, so this filter refuses them all, C
    // included.
    noneButGround.areaMask = 0;
    corridor.CheckValidity(m.q.get(), &noneButGround, C);
    EXPECT_FALSE(corridor.IsValid());
    // The flag is raised by hand first, so the next check shows that a passing filter leaves it
    // up, not that the check can raise it.
    corridor.SetValid(true);
    corridor.CheckValidity(m.q.get(), &all, C);
    EXPECT_TRUE(corridor.IsValid());

    // A failed move changes nothing but the valid flag.
    const float nowhere[3] = {NAN, 0, 0};
    // The path stays {B, C} and the target stays at x = 8, so the old state is still usable once
    // the flag has been seen.
    corridor.MoveTargetPosition(nowhere, m.q.get(), &all);
    EXPECT_FALSE(corridor.IsValid());
    EXPECT_EQ(corridor.GetPathCount(), 2);
    EXPECT_FLOAT_EQ(corridor.GetTarget()[0], 8.0f);

    EXPECT_FALSE(corridor.IsStale());
    corridor.SetStale(true);
    EXPECT_TRUE(corridor.IsStale());
    corridor.SetStale(false);
    EXPECT_FALSE(corridor.IsStale());

    // Keeps the last polygon alone and moves the position to the target, giving up whatever lay
    // between.
    corridor.CollapseToTarget();
    EXPECT_EQ(corridor.GetPathCount(), 1);
    EXPECT_EQ(corridor.GetFirstPoly(), C);
    EXPECT_FLOAT_EQ(corridor.GetPos()[0], 8.0f);
}

TEST(NavPathCorridor, OffMeshConnectionMoves)
{
    NavMeshWriter writer(TestParams());
    const NavWriterTile tile = GapTileWithConnection();
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 16));
    NavPathCorridor corridor;
    ASSERT_EQ(corridor.Init(&mesh, 8), 1);
    const float at[3] = {1, 0, 5}, far[3] = {9, 0, 5};
    corridor.Reset(base | 0, at);
    float s[3], e[3];
    // A path that ends on the connection has no polygon to land on, so moving over it must fail.
    const NavPolyRef ending[] = {base | 0, base | 2};
    corridor.SetCorridor(far, q.get(), ending, 2, false);
    EXPECT_FALSE(corridor.MoveOverOffmeshConnection(base | 2, s, e, q.get())) << "the last polygon";

    // Index 2 is the connection, stored after the two ground polygons, so the way across reads 0,
    // 2, 1.
    const NavPolyRef across[] = {base | 0, base | 2, base | 1};
    corridor.SetCorridor(far, q.get(), across, 3, false);
    // Corners stop at the connection's start.
    float corners[12];
    unsigned char flags[4];
    NavPolyRef refs[4];
    int count = 0;
    EXPECT_EQ(corridor.FindCorners(corners, flags, refs, &count, 4, q.get()), NavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0], 4);
    // Success drops the start polygon and the connection, keeps the landing polygon and sets the
    // position to the connection's far end, x = 8.
    ASSERT_TRUE(corridor.MoveOverOffmeshConnection(base | 2, s, e, q.get()));
    EXPECT_FLOAT_EQ(s[0], 2.0f);
    EXPECT_FLOAT_EQ(e[0], 8.0f);
    EXPECT_EQ(corridor.GetPathCount(), 1);
    EXPECT_EQ(corridor.GetFirstPoly(), base | 1);
    EXPECT_FLOAT_EQ(corridor.GetPos()[0], 8.0f);
}

namespace
{
std::vector<NavPolyRef> PathOf(const NavPathCorridor& corridor)
{
    return std::vector<NavPolyRef>(corridor.GetPath(), corridor.GetPath() + corridor.GetPathCount());
}
} // namespace

// The corridor from A to C goes round by B; from (1, 2) in A the straight way to C crosses D.
TEST(NavPathCorridor, ShortcutsByVisibilityAndTopology)
{
    // A 2 x 2 grid: A (x 0..3, z 0..3), B (x 3..6, z 0..3), C (x 3..6, z 3..6), D (x 0..3, z 3..6).
    CorridorMesh m({Rect(0, 0, 3, 3), Rect(3, 0, 6, 3), Rect(3, 3, 6, 6), Rect(0, 3, 3, 6)});
    const NavPolyRef A = m.base | 0, B = m.base | 1, C = m.base | 2, D = m.base | 3;
    dtQueryFilter all;
    const float start[3] = {1, 0, 2}, target[3] = {5, 0, 5};
    const NavPolyRef detour[] = {A, B, C};
    NavPathCorridor corridor;
    ASSERT_EQ(corridor.Init(&m.mesh, 8), 1);
    // A shortcut rewrites the path, so the detour is restored before the next kind is tried. With
    // n = 2 the path is just A, B.
    const auto setUp = [&](int n) {
        corridor.Reset(A, start);
        corridor.SetCorridor(target, m.q.get(), detour, n, false);
    };

    // Visibility: a point in sight takes the polygons the ray crossed; one past the mesh's edge
    // (the ray stops short of it) changes nothing.
    setUp(3);
    // The ray from (1, 2) to (5, 8) crosses D and C but leaves the mesh at about (3.67, 6).
    // Touching C is not enough; the point itself must be reached.
    const float past[3] = {5, 0, 8};
    corridor.OptimizePathVisibility(past, m.q.get(), &all);
    EXPECT_EQ(PathOf(corridor), (std::vector<NavPolyRef>{A, B, C})) << "out of sight";
    // This ray passes z = 3 at x = 2.33 and x = 3 at z = 3.5, hence A, D, C.
    corridor.OptimizePathVisibility(target, m.q.get(), &all);
    EXPECT_EQ(PathOf(corridor), (std::vector<NavPolyRef>{A, D, C})) << "in sight";

    // Topology: a short search from the first to the last polygon finds the cheaper way by D
    // (portal midpoints 1.1 + 2.1 + 2.1 against 2.1 + 2.1 + 2.1 by B).
    setUp(3);
    EXPECT_TRUE(corridor.OptimizePathTopology(m.q.get(), &all));
    EXPECT_EQ(PathOf(corridor), (std::vector<NavPolyRef>{A, D, C}));
    // Fewer than three polygons: nothing to shorten.
    setUp(2);
    EXPECT_FALSE(corridor.OptimizePathTopology(m.q.get(), &all));
    EXPECT_EQ(PathOf(corridor), (std::vector<NavPolyRef>{A, B}));
}
