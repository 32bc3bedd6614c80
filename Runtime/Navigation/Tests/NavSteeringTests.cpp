#include "NavTestQuery.h"
#include "NavTestTiles.h"

#include "Navigation/Tiles/NavSteering.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(NavProximityGrid, CellsOrderAndBounds)
{
    NavProximityGrid grid;
    ASSERT_EQ(grid.Init(16), 1);
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(1, 0.2f, 0.2f, 1.5f, 0.5f); // cells (0, 0) and (1, 0)
    grid.AddItem(2, 1.2f, 0.2f, 1.4f, 0.4f); // cell (1, 0)
    uint16_t ids[8];
    struct Case
    {
        float box[4];
        int directions;
        std::vector<uint16_t> expected;
    };
    const Case cases[] = {
        {{5, 5, 6, 6}, 0, {}},                // outside every used cell
        {{-3, -3, -2, -2}, 0, {}},            // likewise below
        {{1.1f, 0.1f, 1.9f, 0.9f}, 0, {2, 1}}, // one cell: its chain, the latest first
        {{0.1f, 0.1f, 1.9f, 0.9f}, 0, {1, 2}}, // from x = 0 up, each id once
        {{0.1f, 0.1f, 1.9f, 0.9f}, 1, {2, 1}}, // from x = 1 down
        {{-9, -9, 9, 9}, 0, {1, 2}},          // clamped to the used cells
    };
    for (const Case& c : cases)
    {
        const int n = grid.QueryItems(c.box[0], c.box[1], c.box[2], c.box[3], ids, 8, c.directions);
        EXPECT_EQ(std::vector<uint16_t>(ids, ids + n), c.expected) << c.box[0] << " " << c.directions;
    }
    EXPECT_EQ(grid.QueryItems(0.1f, 0.1f, 1.9f, 0.9f, ids, 1, 0), 1);

    // A full pool stops adding; a cleared grid holds nothing.
    NavProximityGrid small;
    ASSERT_EQ(small.Init(2), 1);
    small.Clear(1.0f, 1.0f);
    small.AddItem(7, 0.5f, 0.5f, 4.5f, 0.5f);
    EXPECT_EQ(small.QueryItems(3.1f, 0.1f, 3.9f, 0.9f, ids, 8, 0), 0);
    EXPECT_EQ(small.QueryItems(1.1f, 0.1f, 1.9f, 0.9f, ids, 8, 0), 1);
    small.Clear(1.0f, 1.0f);
    EXPECT_EQ(small.QueryItems(-9, -9, 9, 9, ids, 8, 0), 0);
    EXPECT_EQ(NavProximityGrid().Init(0), 0);
}

TEST(NavLocalBoundary, SortedSegmentsNearestFirst)
{
    NavLocalBoundary boundary;
    const float seg[6] = {0, 0, 0, 1, 0, 0};
    for (float d : {5.0f, 3.0f, 7.0f, 1.0f})
        boundary.AddSegment(d, seg);
    ASSERT_EQ(boundary.GetSegmentCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(boundary.GetSegmentDistanceSqr(i), float(2 * i + 1));
    for (float d : {9.0f, 10.0f, 11.0f, 12.0f, 13.0f}) // fills 8; the 13 finds no room
        boundary.AddSegment(d, seg);
    EXPECT_EQ(boundary.GetSegmentCount(), 8);
    EXPECT_EQ(boundary.GetSegmentDistanceSqr(7), 12.0f);
    boundary.AddSegment(2.0f, seg); // pushes 12 out
    EXPECT_EQ(boundary.GetSegmentDistanceSqr(1), 2.0f);
    EXPECT_EQ(boundary.GetSegmentDistanceSqr(7), 11.0f);

    // The walls around B of the strip A | B | C with E above B, seen from B's middle.
    NavMeshWriter writer(TestParams());
    NavWriterTile tile;
    tile.polygons = {Rect(0, 0, 3, 4), Rect(3, 0, 6, 4), Rect(6, 0, 10, 4), Rect(3, 4, 6, 10)};
    dtNavMesh mesh;
    ASSERT_EQ(mesh.Init(TestParams(), 1), NavSuccess);
    NavPolyRef base = 0;
    ASSERT_EQ(AddTileBytes(mesh, writer.WriteTile(tile), 0, &base), NavSuccess);
    QueryPtr q(dtNavMeshQuery::Create(&mesh, 0));
    dtQueryFilter all;
    const float mid[3] = {4.5f, 0, 2};
    boundary.Update(base | 1, mid, 2.0f, q.get(), &all);
    ASSERT_EQ(boundary.GetSegmentCount(), 1) << "only B's own floor edge is within 2";
    EXPECT_EQ(boundary.GetSegmentDistanceSqr(0), 4.0f);
    EXPECT_EQ(boundary.GetSegment(0)[2], 0.0f);
    // Within 3: six more walls at 1.5 x 2 (squared 6.25): A's and C's near edges and E's sides.
    boundary.Update(base | 1, mid, 3.0f, q.get(), &all);
    ASSERT_EQ(boundary.GetSegmentCount(), 7);
    EXPECT_EQ(boundary.GetSegmentDistanceSqr(0), 4.0f);
    for (int i = 1; i < 7; ++i)
        EXPECT_FLOAT_EQ(boundary.GetSegmentDistanceSqr(i), 6.25f);
    boundary.Update(0, mid, 3.0f, q.get(), &all);
    EXPECT_EQ(boundary.GetSegmentCount(), 0);
    EXPECT_EQ(boundary.GetCenter()[0], FLT_MAX);
}

TEST(NavSteering, NeighbourTimes)
{
    struct Case
    {
        float pos[3], vel[3], radius;
        float otherPos[3], otherVel[3], otherRadius;
        bool kept;
        float time;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.5f, {0, 7, 0}, {0, 0, 0}, 0.5f, true, 0.0f},  // same x-z position
        {{0, 0, 0}, {2, 0, 0}, 0.5f, {3, 0, 0}, {0, 0, 0}, 0.5f, true, 1.0f},  // 3 x 2 / 6
        {{0, 0, 0}, {-1, 0, 0}, 0.5f, {3, 0, 0}, {0, 0, 0}, 0.5f, false, 0},   // moving away
        {{0, 0, 0}, {1, 0, 0}, 0.5f, {5, 0, 0}, {0, 0, 0}, 0.5f, false, 0},    // 5 x 4 / 5 = 4 s: later than 2
        {{0, 0, 0}, {1, 0, 0}, 0.5f, {3, 0, 0}, {1, 0, 0}, 0.5f, false, 0},    // same velocity: never
        {{0, 0, 0}, {0, 0, 0}, 1.0f, {1.5f, 0, 0}, {0, 0, 0}, 1.0f, true, 0.0f}, // overlapping
    };
    for (const Case& c : cases)
    {
        float t = -1;
        EXPECT_EQ(NavNeighbourTime(c.pos, c.vel, c.radius, c.otherPos, c.otherVel, c.otherRadius, &t), c.kept)
            << c.otherPos[0] << " " << c.vel[0];
        if (c.kept)
            EXPECT_FLOAT_EQ(t, c.time);
    }
}

TEST(NavSteering, SampledAvoidance)
{
    NavObstacleAvoidanceQuery avoid;
    NavAvoidanceParams params;
    const float pos[3] = {0, 0, 0}, vel[3] = {0, 0, 0}, dvel[3] = {0, 0, 1};
    float out[3] = {9, 9, 9};
    // Nothing around: the desired velocity, no samples.
    EXPECT_EQ(avoid.SampleVelocityAdaptive(pos, 0.5f, 2.0f, vel, dvel, out, params), 0);
    EXPECT_EQ(out[2], 1.0f);

    // Standing on a wall along x: candidates into it or along it are stopped at once, so with
    // samples all round (no bias toward the desired velocity) the one chosen leads away from it.
    const float a[3] = {-1, 0, 0}, b[3] = {1, 0, 0};
    avoid.AddSegment(a, b);
    NavAvoidanceParams round = params;
    round.velBias = 0.0f;
    EXPECT_EQ(avoid.SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, out, round), 3 * (1 + 7 * 3));
    EXPECT_LT(out[2], 0.0f);
    // The same wall 5 away does not turn the agent round.
    avoid.Reset();
    const float fa[3] = {-1, 0, 5}, fb[3] = {1, 0, 5};
    avoid.AddSegment(fa, fb);
    avoid.SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, out, round);
    EXPECT_GT(out[2], 0.0f);

    // Depth 0 and a speed limit of 0 give the zero velocity.
    NavAvoidanceParams flat = params;
    flat.adaptiveDepth = 0;
    EXPECT_EQ(avoid.SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, out, flat), 0);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    out[2] = 9;
    EXPECT_EQ(avoid.SampleVelocityAdaptive(pos, 0.5f, 0.0f, vel, dvel, out, params), 0);
    EXPECT_EQ(out[2], 0.0f);

    // A circle straight ahead is passed by one side; full lists take no more.
    avoid.Reset();
    const float ahead[3] = {0, 0, 1.5f};
    avoid.AddCircle(ahead, 0.5f, 0.5f, vel, vel);
    avoid.SampleVelocityAdaptive(pos, 0.5f, 1.0f, vel, dvel, out, params);
    EXPECT_GT(std::fabs(out[0]), 0.05f);
    for (int i = 0; i < 10; ++i)
    {
        avoid.AddCircle(ahead, 0.5f, 0.5f, vel, vel);
        avoid.AddSegment(a, b);
    }
    EXPECT_EQ(avoid.GetCircleCount(), 8);
    EXPECT_EQ(avoid.GetSegmentCount(), 8);
}
