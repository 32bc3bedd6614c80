/*
 * Checks how a Gradient stores, repairs and evaluates its keys, and how it flattens them into an
 * OptimizedGradient. Colour and alpha keys share the bytes of m_Keys but have separate counts and
 * time arrays, so setting one kind leaves the other in place. Times are held as 16-bit fractions
 * where 65535 stands for 1.0. The tests set keys through the setters or write the fields directly,
 * then compare the stored bytes, single evaluations and the built table.
 */
#include "Foundation/Animation/Gradient.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
const ColorRGBA32 kWhite = {255, 255, 255, 255};
const ColorRGBA32 kRed = {255, 0, 0, 255};

Gradient::ColorKey Key(float r, float g, float b, float time)
{
    return {{r, g, b, 1.0F}, time};
}
}

TEST(Gradient, DefaultIsOpaqueWhiteAtEveryTime)
{
    Gradient g;
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(2, g.GetNumAlphaKeys());
    EXPECT_EQ(65535, g.m_ColorTimes[1]);
    EXPECT_EQ(0, g.m_Keys[2].GetUInt32());
    // Times outside 0 to 1 take the colour of the nearest end.
    for (float t : {-1.0F, 0.0F, 0.3F, 1.0F, 2.0F})
        EXPECT_EQ(kWhite, g.Evaluate(t));
}

TEST(Gradient, KeyConversionAndSorting)
{
    Gradient g;
    // Channels are clamped and then rounded: -0.5 gives 0, 1.7 gives 255, and 0.5 * 255 + 0.5
    // gives 128. The time 0.5 becomes 32768 in the same way.
    const Gradient::ColorKey bytes[] = {Key(-0.5F, 0.5F, 1.7F, 0.5F), Key(0, 0, 0, 1.0F)};
    g.SetColorKeys(bytes, 2);
    EXPECT_EQ(0, g.m_Keys[0].r);
    EXPECT_EQ(128, g.m_Keys[0].g);
    EXPECT_EQ(255, g.m_Keys[0].b);
    EXPECT_EQ(32768, g.m_ColorTimes[0]);

    const Gradient::ColorKey reversed[] = {Key(1, 0, 0, 0.8F), Key(0, 0, 1, 0.2F)};
    g.SetColorKeys(reversed, 2);
    EXPECT_EQ(uint16_t(0.2F * 65535 + 0.5F), g.m_ColorTimes[0]);
    EXPECT_EQ(255, g.m_Keys[0].b);
    EXPECT_EQ(255, g.m_Keys[1].r);
    EXPECT_EQ(255, g.m_Keys[0].a) << "colour keys leave the alpha bytes alone";

    // Nine keys, descending: the ninth (time 0.1) is dropped before sorting.
    Gradient::ColorKey nine[9];
    // Times run from 0.9 down to 0.1, so the eighth key, at 0.2, is the earliest one kept and must
    // end up first.
    for (int i = 0; i < 9; ++i)
        nine[i] = Key(float(i) / 8.0F, 0, 0, 0.9F - 0.1F * float(i));
    g.SetColorKeys(nine, 9);
    EXPECT_EQ(8, g.GetNumColorKeys());
    EXPECT_EQ(uint16_t(0.2F * 65535 + 0.5F), g.m_ColorTimes[0]);
    for (int i = 1; i < 8; ++i)
        EXPECT_LT(g.m_ColorTimes[i - 1], g.m_ColorTimes[i]);

    // Each entry is alpha, then time. The two keys at 0.4 sort ahead of the one at 0.6, giving
    // 255, 128, 0.
    const Gradient::AlphaKey alphas[] = {{0.0F, 0.6F}, {1.0F, 0.4F}, {0.5F, 0.4F}};
    g.SetAlphaKeys(alphas, 3);
    EXPECT_EQ(255, g.m_Keys[0].a);  // equal times keep their given order
    EXPECT_EQ(128, g.m_Keys[1].a);
    EXPECT_EQ(0, g.m_Keys[2].a);
}

TEST(Gradient, SingleKeyBecomesTwo)
{
    Gradient g;
    // The key's own time of 0.3 is lost: its colour is stored at both 0 and 65535, so evaluation
    // has two ends to blend between.
    const Gradient::ColorKey red = Key(1, 0, 0, 0.3F);
    g.SetColorKeys(&red, 1);
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(0, g.m_ColorTimes[0]);
    EXPECT_EQ(65535, g.m_ColorTimes[1]);
    for (float t : {0.0F, 0.7F, 1.0F})
        EXPECT_EQ(kRed, g.Evaluate(t));

    const Gradient::AlphaKey half = {0.5F, 0.9F};
    g.SetAlphaKeys(&half, 1);
    EXPECT_EQ(128, g.Evaluate(0.1F).a);
}

TEST(Gradient, EvaluationRounding)
{
    Gradient g;
    const Gradient::ColorKey keys[] = {Key(1, 1, 1, 0), Key(0, 0, 0, 1)};
    g.SetColorKeys(keys, 2);
    ColorRGBA32 mid = g.Evaluate(0.5F);  // q = 32768, w = 128
    EXPECT_EQ(127, mid.r);
    EXPECT_EQ(127, mid.b);
    EXPECT_EQ(255, mid.a);
    EXPECT_EQ(g.Evaluate(0.0F), g.Evaluate(-1.0F));
    EXPECT_EQ(g.Evaluate(1.0F), g.Evaluate(2.0F));
    // A NaN time must resolve to the start of the gradient.
    EXPECT_EQ(g.Evaluate(0.0F), g.Evaluate(std::nanf("")));

    // Rising values round down too: 0 -> 255 at w = 128 gives 127.
    const Gradient::ColorKey up[] = {Key(0, 0, 0, 0), Key(1, 1, 1, 1)};
    g.SetColorKeys(up, 2);
    EXPECT_EQ(127, g.Evaluate(0.5F).r);

    // Two keys at one time: divisor 1, the earlier key's colour at that time.
    const Gradient::ColorKey same[] = {Key(1, 0, 0, 0.5F), Key(0, 0, 1, 0.5F)};
    g.SetColorKeys(same, 2);
    EXPECT_EQ(255, g.Evaluate(0.5F).r);
    EXPECT_EQ(255, g.Evaluate(0.0F).r);
    EXPECT_EQ(255, g.Evaluate(1.0F).r);  // clamped to that one time
}

TEST(Gradient, StoredKeyCountsAreRepaired)
{
    Gradient g;
    // With no alpha keys stored, the first slot's alpha of 40 is copied to the second and both
    // times are reset, which overwrites the 100 set below.
    g.m_Keys[0].a = 40;
    g.m_NumAlphaKeys = 0;
    g.m_AlphaTimes[1] = 100;
    g.m_NumColorKeys = 200;  // beyond the table
    g.FixKeyCountsAfterRead();
    EXPECT_EQ(2, g.GetNumAlphaKeys());
    EXPECT_EQ(40, g.m_Keys[1].a);
    EXPECT_EQ(0, g.m_AlphaTimes[0]);
    EXPECT_EQ(65535, g.m_AlphaTimes[1]);
    EXPECT_EQ(8, g.GetNumColorKeys());

    Gradient unrepaired;
    unrepaired.m_NumColorKeys = 255;
    unrepaired.m_NumAlphaKeys = 255;
    unrepaired.Evaluate(0.5F);  // never reads past the key tables
    OptimizedGradient table;
    unrepaired.BuildOptimized(table);
    // Eight colour times plus eight alpha times give at most 16 entries.
    EXPECT_LE(table.count, 16u);
}

TEST(Gradient, OptimizedTable)
{
    Gradient g;
    OptimizedGradient table;
    g.BuildOptimized(table);
    ASSERT_EQ(2u, table.count);
    EXPECT_EQ(0u, table.times[0]);
    EXPECT_EQ(65535u, table.times[1]);
    EXPECT_EQ(kWhite, table.colors[0]);
    EXPECT_EQ(kWhite, table.colors[1]);
    // The span of 65535 gives 16777216 / 65535 = 256, plus 1.
    EXPECT_EQ(257u, table.inverseSpans[1]);

    const Gradient::ColorKey keys[] = {Key(1, 0, 0, 0), Key(0, 1, 0, 0.5F), Key(0, 0, 1, 1)};
    const Gradient::AlphaKey alphas[] = {{1, 0.25F}, {0, 1}};
    g.SetKeys(keys, 3, alphas, 2);
    g.BuildOptimized(table);
    ASSERT_EQ(4u, table.count);  // 0, 0.25, 0.5, 1 with the duplicate 1 removed
    const uint32_t times[] = {0, 16384, 32768, 65535};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(times[i], table.times[i]) << i;
        // Dividing by 65535 lets Evaluate round back to the same 16-bit time, so the colours must
        // match exactly.
        EXPECT_EQ(g.Evaluate(float(times[i]) / 65535.0F), table.colors[i]) << i;
    }
    // Entry i describes the span that ends at times[i]: 16384 wide gives 1025, and 65535 - 32768 =
    // 32767 gives 513.
    EXPECT_EQ((1u << 24) / 16384u + 1u, table.inverseSpans[1]);
    EXPECT_EQ((1u << 24) / 32767u + 1u, table.inverseSpans[3]);
}
