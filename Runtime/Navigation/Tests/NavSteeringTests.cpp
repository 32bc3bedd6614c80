#include "NavTestQuery.h"
#include "NavTestTiles.h"

#include "Navigation/Tiles/NavSteering.h"

#include <gtest/gtest.h>

#include <cfloat>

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
