/*
 * Checks tick conversion, the per-channel vertex defaults and the expansion of quad indices into
 * triangles. The tick tests swap in a timebase source through process-wide state, so each test
 * sets the source it needs. The index tests fill the output with a marker and vary the byte size
 * to find where writing stops.
 */
#include "Foundation/Math/Ticks.h"
#include "Foundation/Math/VertexChannels.h"

#include <gtest/gtest.h>

namespace
{
// Counts calls of the fake source, to show that the timebase is cached.
int g_TimebaseFetches = 0;
// 125 / 3 nanoseconds per tick: 24000000 * 125 / 3 is exactly one second.
TickTimebase TwentyFourMegahertz()
{
    ++g_TimebaseFetches;
    return {125, 3};
}

// Restores the default source on every way out of a test, so the fake one can't leak into later
// tests.
struct TimebaseScope
{
    explicit TimebaseScope(TickTimebaseSource source) { SetTickTimebaseSource(source); }
    ~TimebaseScope() { SetTickTimebaseSource(nullptr); }
};
}

TEST(MathTicks, ConvertsWithTheTimebaseFetchedOnce)
{
    TimebaseScope scope(TwentyFourMegahertz);
    // Reset after the source is installed, so only fetches made by the two conversions count.
    g_TimebaseFetches = 0;
    EXPECT_EQ(1000000000ULL, TicksToNanoseconds(24000000ULL));
    EXPECT_EQ(41ULL, TicksToNanoseconds(1));  // 125 / 3, truncated
    EXPECT_EQ(1, g_TimebaseFetches);
}

TEST(MathTicks, MonotonicClockTicksAreNanoseconds)
{
    SetTickTimebaseSource(nullptr);
    EXPECT_EQ(123456789ULL, TicksToNanoseconds(123456789ULL));
    uint64_t a = GetTicks();
    uint64_t b = GetTicks();
    // Two reads may fall in the same tick, so equality is allowed.
    EXPECT_LE(a, b);
}

TEST(MathVertexChannels, DefaultsTable)
{
    // Size is dimension times element size: 3 * 4 = 12 for channel 0.
    const int sizes[] = {12, 12, 4, 8, 8, 16};
    const int formats[] = {0, 0, 2, 0, 0, 0};
    const int dimensions[] = {3, 3, 1, 2, 2, 4};
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        EXPECT_EQ(sizes[c], VertexChannelDefaultSize(c)) << c;
        EXPECT_EQ(formats[c], VertexChannelDefaultFormat(c)) << c;
        EXPECT_EQ(dimensions[c], VertexChannelDefaultDimension(c)) << c;
    }
    EXPECT_EQ(0, VertexChannelDefaultSize(6));
    EXPECT_EQ(0, VertexChannelDefaultSize(-1));
}

TEST(MathVertexChannels, QuadsToTrianglesStopsAtTheDestinationSize)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t out[14];
    for (uint16_t& i : out)
        i = 0xFFFF;
    // The return value points past the last index written: 2 quads * 6 indices = 12.
    EXPECT_EQ(out + 12, QuadsToTriangles(out, sizeof(out), quads, 2));
    const uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], out[i]) << i;

    for (uint16_t& i : out)
        i = 0xFFFF;
    EXPECT_EQ(out + 6, QuadsToTriangles(out, 20, quads, 2));  // room for one quad only
    EXPECT_EQ(0xFFFF, out[6]);
    // A quad needs 6 * 2 = 12 bytes, so 11 leaves no room for even one.
    EXPECT_EQ(out, QuadsToTriangles(out, 11, quads, 2));
    EXPECT_EQ(out, QuadsToTriangles(out, sizeof(out), quads, 0));
}
