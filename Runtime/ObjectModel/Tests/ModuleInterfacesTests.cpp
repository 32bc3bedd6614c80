/*
 * Covers the global callback lists, the installable module interfaces and two geometry helpers for
 * line segments. The callback lists are shared by the whole process, so a fixture empties them
 * before and after each of its tests, and the callbacks log a number each to show order and count.
 * The geometry tests pass flat float arrays with a record count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"

namespace
{
std::vector<int> s_Calls;
void CallA() { s_Calls.push_back(1); }
void CallB() { s_Calls.push_back(2); }

struct GlobalCallbackFixture : ::testing::Test
{
    void SetUp() override
    {
        ClearGlobalCallbackLists();
        s_Calls.clear();
    }
    void TearDown() override { ClearGlobalCallbackLists(); }
};

struct ClosedGate : ITimeUpdateGate
{
    bool ShouldUpdateTime() override { return false; }
};
} // namespace

TEST_F(GlobalCallbackFixture, FullListIgnoresASeventhFunction)
{
    for (int i = 0; i < 6; ++i)
        AddGlobalCallback(kGlobalCallbackLevelLoaded, &CallA);
    AddGlobalCallback(kGlobalCallbackLevelLoaded, &CallB);
    InvokeGlobalCallbacks(kGlobalCallbackLevelLoaded);
    EXPECT_EQ(std::vector<int>(6, 1), s_Calls);
    // Lists are separate: list n starts at entry n * 6.
    EXPECT_EQ(nullptr, GetGlobalCallbackLists()[kGlobalCallbacksPerList]);
    // List numbers outside the range are ignored when adding and when invoking, so the count stays
    // at six.
    AddGlobalCallback(9, &CallA);
    AddGlobalCallback(-1, &CallA);
    InvokeGlobalCallbacks(9);
    EXPECT_EQ(6u, s_Calls.size());
}

TEST_F(GlobalCallbackFixture, RemoveEmptiesEverySlotHoldingTheFunction)
{
    AddGlobalCallback(kGlobalCallbackLevelUnloaded, &CallA);
    AddGlobalCallback(kGlobalCallbackLevelUnloaded, &CallB);
    AddGlobalCallback(kGlobalCallbackLevelUnloaded, &CallA);
    RemoveGlobalCallback(kGlobalCallbackLevelUnloaded, &CallA);
    InvokeGlobalCallbacks(kGlobalCallbackLevelUnloaded);
    EXPECT_EQ(std::vector<int>{2}, s_Calls);

    // A freed slot is reused first, so order follows slots, not insertion.
    AddGlobalCallback(kGlobalCallbackLevelUnloaded, &CallA);
    s_Calls.clear();
    InvokeGlobalCallbacks(kGlobalCallbackLevelUnloaded);
    EXPECT_EQ((std::vector<int>{1, 2}), s_Calls);
}

TEST(ModuleInterfaces, SlotsHoldWhatWasInstalled)
{
    EXPECT_EQ(nullptr, GetPhysicsInterface());
    EXPECT_TRUE(ShouldRunTimeManagerUpdate());
    EXPECT_FALSE(IsGfxDeviceCreated());

    ClosedGate gate;
    SetTimeUpdateGate(&gate);
    EXPECT_FALSE(ShouldRunTimeManagerUpdate());
    // The gate is a local object, so it must be taken out before the test returns. With none
    // installed, updates are allowed.
    SetTimeUpdateGate(nullptr);
    EXPECT_TRUE(ShouldRunTimeManagerUpdate());
}

TEST(ModuleInterfaces, SegmentBatchBounds)
{
    const float records[] = {0, 1, 2, 3, -1, 5, 0,
                             0, 4, -2, 1, 0, 0, 9};
    // A record is seven floats, and the first plays no part in the bounds. The other six are two
    // points, so the lowest x is the smallest of 1, -1, 4 and 0.
    SegmentBatchBounds b = ComputeSegmentBatchBounds(records, 2);
    EXPECT_EQ(-1, b.min[0]);
    EXPECT_EQ(-2, b.min[1]);
    EXPECT_EQ(0, b.min[2]);
    EXPECT_EQ(4, b.max[0]);
    EXPECT_EQ(5, b.max[1]);
    EXPECT_EQ(9, b.max[2]);

    SegmentBatchBounds empty = ComputeSegmentBatchBounds(records, 0);
    // With no records the box is inside out, with a minimum of plus infinity and a maximum of
    // minus infinity.
    EXPECT_TRUE(std::isinf(empty.min[0]) && empty.min[0] > 0);
    EXPECT_TRUE(std::isinf(empty.max[2]) && empty.max[2] < 0);
}

TEST(ModuleInterfaces, SegmentBoxOverlap)
{
    // Segment from (0,0,0) to (2,2,2): centre 1, extents 1.
    const float segment[] = {0, 0, 0, 0, 2, 2, 2};
    // A box is a centre followed by its extents. The centres are 2 apart in x and the extents add
    // up to 2, so touching counts as overlap, while 2.5 in the next box does not.
    const float touching[] = {3, 1, 1, 1, 1, 1};
    const float apart[] = {3.5f, 1, 1, 1, 1, 1};
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, touching, 0));
    EXPECT_TRUE(SegmentBoxOverlapsAny(segment, touching, 1));
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, apart, 1));

    // Reversed segment gives the same box.
    const float reversed[] = {0, 2, 2, 2, 0, 0, 0};
    const float boxes[] = {10, 10, 10, 1, 1, 1, 3, 1, 1, 1, 1, 1};
    EXPECT_TRUE(SegmentBoxOverlapsAny(reversed, boxes, 2));
    EXPECT_FALSE(SegmentBoxOverlapsAny(reversed, boxes, 1));
}
