/*
 * Tests the queue that runs path searches for several callers under a node budget. Request takes
 * one of 8 slots and returns a handle, or 0 when it refuses; Update spends its budget on the
 * waiting searches in order; GetPathResult copies a result out and frees the slot. A handle can
 * outlive its request, so an old one must fail and not reach the request that took over the slot.
 */
#include "NavTestQuery.h"
#include "NavTestTiles.h"

#include "Navigation/Tiles/NavPathQueue.h"

#include <gtest/gtest.h>

namespace
{
// Three cells in a row, one polygon each.
struct RowMesh
{
    dtNavMesh mesh;
    NavPolyRef refs[3] = {0, 0, 0};
    RowMesh()
    {
        NavMeshWriter writer(TestParams());
        EXPECT_EQ(mesh.Init(TestParams(), 4), NavSuccess);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(AddTileBytes(mesh, writer.WriteTile(CellTile(i, 0)), 0, &refs[i]), NavSuccess);
    }
};
// The two points lie in the first and the third cell, so a path has to run through the middle one.
const float kFrom[3] = {2, 0, 5};
const float kTo[3] = {25, 0, 5};
} // namespace

TEST(NavPathQueue, SlotsHandlesAndResults)
{
    RowMesh row;
    NavPathQueue queue;
    ASSERT_EQ(queue.Init(16, 64, &row.mesh), 1);
    dtQueryFilter all;
    uint32_t handles[8];
    for (uint32_t& h : handles)
    {
        h = queue.Request(row.refs[0], row.refs[2], kFrom, kTo, &all);
        EXPECT_NE(h, 0u);
    }
    EXPECT_EQ(queue.Request(row.refs[0], row.refs[2], kFrom, kTo, &all), 0u) << "8 busy slots refuse";
    EXPECT_EQ(queue.GetRequestStatus(handles[3]), 0u) << "not started";

    // Reading a result frees its slot at once, even before the search ran.
    NavPolyRef path[4];
    int count = -1;
    uint32_t stamp = 0;
    // Success with a count of 0 here means the search has not run, so a caller should look at the
    // status first: reading gives the request up.
    EXPECT_EQ(queue.GetPathResult(handles[3], path, &count, &stamp, 4), NavSuccess);
    EXPECT_EQ(count, 0);
    // The other seven slots are busy, so this takes the one just freed, yet gets a different
    // handle.
    const uint32_t again = queue.Request(row.refs[0], row.refs[2], kFrom, kTo, &all);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, handles[3]);
    EXPECT_EQ(queue.GetPathResult(handles[3], path, &count, &stamp, 4), NavFailure) << "an old handle";
    EXPECT_EQ(queue.GetRequestStatus(0), NavFailure);

    queue.Update(1000);
    EXPECT_EQ(queue.GetRequestStatus(handles[0]), NavSuccess);
    ASSERT_EQ(queue.GetPathResult(handles[0], path, &count, &stamp, 4), NavSuccess);
    EXPECT_EQ(std::vector<NavPolyRef>(path, path + count), (std::vector<NavPolyRef>{row.refs[0], row.refs[1], row.refs[2]}));
    EXPECT_EQ(stamp, row.mesh.GetChangeStamp());
    // A result longer than the reader's buffer is cut to it.
    ASSERT_EQ(queue.GetPathResult(handles[1], path, &count, &stamp, 2), NavSuccess);
    EXPECT_EQ(count, 2);
}

TEST(NavPathQueue, UnreadResultsExpireOnTheThirdUpdateAfterFinishing)
{
    RowMesh row;
    NavPathQueue queue;
    ASSERT_EQ(queue.Init(16, 64, &row.mesh), 1);
    dtQueryFilter all;
    const uint32_t good = queue.Request(row.refs[0], row.refs[2], kFrom, kTo, &all);
    // The start reference 0 is accepted into the queue; the error shows in the status after the
    // update.
    const uint32_t bad = queue.Request(0, row.refs[2], kFrom, kTo, &all);
    queue.Update(1000);
    EXPECT_EQ(queue.GetRequestStatus(good), NavSuccess);
    EXPECT_EQ(queue.GetRequestStatus(bad), NavFailure | NavInvalidParam);
    // Both results finished in the first update and outlast the next two; the fourth frees them.
    // Asking for the status in between does not put that off.
    queue.Update(1000);
    queue.Update(1000);
    EXPECT_EQ(queue.GetRequestStatus(good), NavSuccess);
    EXPECT_EQ(queue.GetRequestStatus(bad), NavFailure | NavInvalidParam);
    queue.Update(1000);
    // A freed handle answers plain NavFailure, so a late reader can no longer tell the good search
    // from the bad one.
    EXPECT_EQ(queue.GetRequestStatus(good), NavFailure) << "gone";
    EXPECT_EQ(queue.GetRequestStatus(bad), NavFailure);
}

TEST(NavPathQueue, BudgetSpreadsASearchOverUpdates)
{
    RowMesh row;
    NavPathQueue queue;
    ASSERT_EQ(queue.Init(16, 64, &row.mesh), 1);
    dtQueryFilter all;
    const uint32_t first = queue.Request(row.refs[0], row.refs[2], kFrom, kTo, &all);
    const uint32_t second = queue.Request(row.refs[0], row.refs[1], kFrom, kTo, &all);
    // One node per update: the first search holds the head until it is done.
    queue.Update(1);
    EXPECT_EQ(queue.GetRequestStatus(first), NavInProgress);
    // The single node went to the first search, so the second still reads 0, not started.
    EXPECT_EQ(queue.GetRequestStatus(second), 0u);
    queue.MarkStale(first);
    // Counts the update already made above; the limit of 20 ends the loop if the search never
    // finishes.
    int updates = 1;
    while (queue.GetRequestStatus(first) == NavInProgress && updates < 20)
    {
        queue.Update(1);
        ++updates;
    }
    EXPECT_EQ(updates, 3) << "three polygons popped, one per update";
    NavPolyRef path[4];
    int count = 0;
    // Not 0, so the 0 expected below has to be written by GetPathResult.
    uint32_t stamp = 99;
    ASSERT_EQ(queue.GetPathResult(first, path, &count, &stamp, 4), NavSuccess);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(stamp, 0u) << "marked stale while searching";

    NavPathQueue unusable;
    // After a failed Init the queue must still take calls: Request refuses with 0, and Update
    // merely has to return.
    EXPECT_EQ(unusable.Init(0, 64, &row.mesh), 0);
    EXPECT_EQ(unusable.Request(row.refs[0], row.refs[2], kFrom, kTo, &all), 0u);
    unusable.Update(10);
}
