/*
 * Checks the arithmetic of the frame statistics: primitives derived from index counts, totals over
 * several draws, the screen memory estimate, and the copy into a GfxFrameRecord. Draws add to a
 * GfxDeviceStats, a record is taken from its totals, and ResetFrameCounters clears the per-frame
 * part while screen size and frame time stay.
 */
#include "GfxDevice/GfxDeviceTypes.h"

#include <gtest/gtest.h>

namespace
{
TEST(GfxDeviceStats, PrimitivesPerTopology)
{
    struct Case { int topology; int count; int primitives; };
    // Incomplete primitives are dropped: 10 quad indices make two quads, so four triangles, and 9
    // line indices make four lines. Strips lose their first indices, 9 - 2 = 7 triangles or 9 - 1
    // = 8 lines. Topology 6 is unknown and gives 0.
    const Case cases[] = {{kPrimitiveTriangles, 9, 3}, {kPrimitiveTriangleStrip, 9, 7}, {kPrimitiveQuads, 10, 4},
                          {kPrimitiveLines, 9, 4}, {kPrimitiveLineStrip, 9, 8}, {kPrimitivePoints, 9, 9}, {6, 9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c.topology, c.count), c.primitives) << c.topology;

    GfxDeviceStats stats;
    // 1 - 2 must not become -1 in the totals. The call, its vertices and its time still count,
    // hence 2 calls, 3 + 4 vertices and 40 + 2 time below.
    stats.AddDraw(kPrimitiveTriangleStrip, 1, 3, 40);   // fewer indices than a strip needs: none
    stats.AddDraw(kPrimitiveTriangles, 6, 4, 2);
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 2);
    EXPECT_EQ(stats.primitives, 2);
    EXPECT_EQ(stats.vertices, 7);
    EXPECT_EQ(stats.drawTime, 42u);
    stats.screenWidth = 320;
    stats.frameTime = 1.5;
    stats.ResetFrameCounters();
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.drawTime, 0u);
    EXPECT_EQ(stats.screenWidth, 320);   // not a frame counter
    EXPECT_EQ(stats.frameTime, 1.5);
}

// A frame of huge draws sums past 32 bits without wrapping, and the record carries the sums.
TEST(GfxDeviceStats, HugeDrawsSumWithoutOverflow)
{
    GfxDeviceStats stats;
    // Three times 2147483647 is 6442450941, and three times 4294967295 is 12884901885.
    for (int i = 0; i < 3; ++i)
        stats.AddDrawPrimitives(0x7fffffff, 0xffffffffu, 0);
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.triangles, 6442450941ll);
    EXPECT_EQ(stats.primitives, 6442450941ll);
    EXPECT_EQ(stats.vertices, 12884901885ll);
    const GfxFrameRecord record = GfxFrameRecord::FromStats(stats);
    EXPECT_EQ(record.triangles, 6442450941ll);
    EXPECT_EQ(record.vertices, 12884901885ll);
}

TEST(GfxDeviceStats, ScreenParamsEstimateTheScreenMemory)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenWidth, 64);
    stats.SetScreenParams(100, 50, 4, 4, 4, 4);
    // Bytes per pixel are front + samples * (back + depth) = 4 + 4 * (4 + 4) = 36.
    EXPECT_EQ(stats.screenBytes, 100 * 50 * 36);
    // The back buffer argument comes before the front one, so the 2 changes the front buffer.
    stats.SetScreenParams(10, 10, -1, 2, -1, -1);   // negative values keep the old ones
    EXPECT_EQ(stats.frontBufferBytes, 2);
    EXPECT_EQ(stats.backBufferBytes, 4);
    EXPECT_EQ(stats.screenBytes, 10 * 10 * (2 + 4 * 8));
    // With the samples raised to one this is 4 + 1 * (4 + 4) = 12 per pixel.
    stats.SetScreenParams(10, 10, 4, 4, 4, 0);
    EXPECT_EQ(stats.screenBytes, 10 * 10 * 12);   // no samples count as one
}

TEST(GfxDeviceStats, FrameRecordCopiesWhatTheFrameReportShows)
{
    GfxDeviceStats stats;
    // Eight indices are two quads, which count as four triangles.
    stats.AddDraw(kPrimitiveQuads, 8, 8, 5);
    stats.batchedDrawCalls = 3;
    stats.batchedTriangles = 30;
    stats.batchedVertices = 60;
    stats.batchTime = 7;
    stats.clearTime = 9;
    const GfxFrameRecord record = GfxFrameRecord::FromStats(stats);
    EXPECT_EQ(record.drawCalls, 1);
    EXPECT_EQ(record.triangles, 4);
    EXPECT_EQ(record.vertices, 8);
    EXPECT_EQ(record.drawTime, 5u);
    EXPECT_EQ(record.batchedDrawCalls, 3);
    EXPECT_EQ(record.batchedTriangles, 30);
    EXPECT_EQ(record.batchedVertices, 60);
    EXPECT_EQ(record.batchTime, 7u);
    EXPECT_EQ(record.clearTime, 9u);
}
}
