/*
 * Checks how particle curves and gradients evaluate, which values they can reach and what survives
 * storage. The curve tests build keys with small helpers and often run the same expectation twice,
 * once through the keys and once after BuildCurves has made the fast form, since both paths have
 * to agree. Others cover which key layouts each polynomial form accepts, single and double
 * integrals, and the cubic root solver. Expected numbers are worked out by hand from simple shapes
 * such as constants, straight lines and parabolas.
 */
#include "Particles/MinMaxCurve.h"

#include "TestSupport/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Slopes default to 0, so two such keys of different value are joined by an ease, not a straight
// line.
Keyframe CurveKey(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

void SetKeys(AnimationCurve& curve, std::vector<Keyframe> keys)
{
    curve.Assign(keys.data(), keys.data() + keys.size());
}

// Does not call BuildCurves, so the result evaluates through its keys until the test builds the
// fast form.
MinMaxCurve ConstantCurves(float low, float high, float scalar, int16_t state)
{
    MinMaxCurve curve;
    SetKeys(curve.minCurve, {CurveKey(0, low), CurveKey(1, low)});
    SetKeys(curve.maxCurve, {CurveKey(0, high), CurveKey(1, high)});
    curve.scalar = scalar;
    curve.minMaxState = state;
    return curve;
}
} // namespace

TEST(MinMaxCurve, DefaultIsTheConstantOne)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.isOptimized);
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(1.0f, curve.Evaluate(t, 0.7f));
    EXPECT_EQ(std::make_pair(1.0f, 1.0f), curve.GetRange());
}

// Two constant curves 1 and 5 by 2, with the fast form and through the keys.
TEST(MinMaxCurve, TwoCurvesBlendByTheRandomValue)
{
    for (bool optimized : {false, true})
    {
        // The random value picks a point between the curves before scaling: at 0.25 it is (1 +
        // 0.25 * 4) * 2 = 4. The range is the two curves times 2, so (2, 10).
        MinMaxCurve curve = ConstantCurves(1.0f, 5.0f, 2.0f, kMinMaxTwoCurves);
        if (optimized)
            curve.BuildCurves();
        EXPECT_EQ(optimized, curve.isOptimized);
        EXPECT_FLOAT_EQ(2.0f, curve.Evaluate(0.3f, 0.0f)) << optimized;
        EXPECT_FLOAT_EQ(10.0f, curve.Evaluate(0.3f, 1.0f)) << optimized;
        EXPECT_FLOAT_EQ(4.0f, curve.Evaluate(0.3f, 0.25f)) << optimized;
        EXPECT_EQ(std::make_pair(2.0f, 10.0f), curve.GetRange());
    }
}

TEST(MinMaxCurve, CurveOfTwoKeysIsTheMaxCurveWhateverTheRandomValue)
{
    // Slope 0 gives an ease and slope 2 the straight line from 0 to 2. Both pass through 1 at the
    // middle, so times 3 each gives 3.
    for (float slope : {0.0f, 2.0f})
    {
        MinMaxCurve curve;
        SetKeys(curve.maxCurve, {CurveKey(0, 0, slope, slope), CurveKey(1, 2, slope, slope)});
        curve.scalar = 3.0f;
        curve.minMaxState = kMinMaxCurve;
        EXPECT_FLOAT_EQ(3.0f, curve.Evaluate(0.5f, 0.2f)) << "keys, slope " << slope;
        curve.BuildCurves();
        EXPECT_TRUE(curve.isOptimized);
        for (float r : {0.0f, 0.6f, 1.0f})
            EXPECT_FLOAT_EQ(3.0f, curve.Evaluate(0.5f, r)) << "fast form, slope " << slope;
    }
}

TEST(MinMaxCurve, TwoScalarsUseTheFirstKeysOnly)
{
    MinMaxCurve curve = ConstantCurves(2.0f, 8.0f, 1.0f, kMinMaxTwoScalars);
    // Halfway between the first keys 2 and 8 is 5. The later values 100 and -40 would show up in
    // the result if time 0.9 were used.
    SetKeys(curve.maxCurve, {CurveKey(0, 8), CurveKey(0.5f, 100), CurveKey(1, -40)});
    curve.BuildCurves();
    EXPECT_FLOAT_EQ(5.0f, curve.Evaluate(0.9f, 0.5f));
}

TEST(MinMaxCurve, FastFormCoversUpToThreeKeysFromZeroToOne)
{
    // An empty curve and a lone key away from 0 both fit. The rejected ones have a fourth key, a
    // last key short of 1, or a stepped slope.
    const struct
    {
        std::vector<Keyframe> keys;
        bool fits;
    } cases[] = {
        {{}, true},
        {{CurveKey(0.3f, 4)}, true},
        {{CurveKey(0, 0), CurveKey(0.5f, 1), CurveKey(1, 0)}, true},
        {{CurveKey(0, 0), CurveKey(0.3f, 1), CurveKey(0.6f, 0), CurveKey(1, 1)}, false},
        {{CurveKey(0, 0), CurveKey(0.5f, 1), CurveKey(0.9f, 0)}, false},
        // A stepped key has an infinite slope, which no cubic follows.
        {{CurveKey(0, 0, 0, std::numeric_limits<float>::infinity()), CurveKey(1, 1)}, false},
    };
    for (const auto& c : cases)
    {
        AnimationCurve curve;
        SetKeys(curve, c.keys);
        EXPECT_EQ(c.fits, OptimizedPolynomialCurve::IsCompatible(curve)) << c.keys.size() << " keys";
    }
    // Not optimized: evaluated through the keys, with the curve's clamping past its last key.
    MinMaxCurve curve;
    SetKeys(curve.maxCurve, {CurveKey(0, 0), CurveKey(0.5f, 1), CurveKey(0.9f, 3)});
    curve.minMaxState = kMinMaxCurve;
    curve.BuildCurves();
    EXPECT_FALSE(curve.isOptimized);
    EXPECT_FLOAT_EQ(3.0f, curve.Evaluate(1.0f, 0.0f));
}

TEST(MinMaxCurve, PolynomialFormFitsEightSegments)
{
    std::vector<Keyframe> eight, nine;
    // Eight keys from 0 to 1 make seven segments. The nine keys run from 0.1 to 0.9: eight
    // segments between them, with further stretches before the first key and after the last.
    for (int i = 0; i < 8; ++i)
        eight.push_back(CurveKey(i / 7.0f, float(i)));
    eight.back().time = 1.0f;
    for (int i = 0; i < 9; ++i)
        nine.push_back(CurveKey(0.1f + 0.1f * i, float(i)));
    AnimationCurve a, b;
    SetKeys(a, eight);
    SetKeys(b, nine);
    EXPECT_TRUE(PolynomialCurve::IsCompatible(a));
    EXPECT_FALSE(PolynomialCurve::IsCompatible(b));
    AnimationCurve none;
    EXPECT_TRUE(PolynomialCurve::IsCompatible(none));
}

// The constant 2 integrates to 2t (range (0, 2)) and twice to t^2 (range (0, 1)); the line from 1
// down to -1 integrates to t - t^2, whose largest value is 1/4 at t = 1/2 and which ends at 0.
// The polynomial form runs its last segment on to 1.01, so its ranges reach that far.
TEST(MinMaxCurve, IntegralRanges)
{
    for (bool optimized : {true, false})
    {
        const float end = optimized ? 1.0f : 1.01f;
        MinMaxCurve two = ConstantCurves(2.0f, 2.0f, 1.0f, kMinMaxCurve);
        if (optimized)
            two.BuildCurves();
        const auto single = two.GetIntegralRange();
        EXPECT_FLOAT_EQ(0.0f, single.first);
        EXPECT_NEAR(2.0f * end, single.second, 1e-5f) << optimized;
        const auto twice = two.GetDoubleIntegralRange();
        EXPECT_FLOAT_EQ(0.0f, twice.first);
        // Unlike the single integral, which reaches 2.02 in the polynomial form, the double one is
        // expected to end at 1 in both forms.
        EXPECT_NEAR(1.0f, twice.second, 1e-5f) << optimized;

        MinMaxCurve line;
        SetKeys(line.maxCurve, {CurveKey(0, 1, -2, -2), CurveKey(1, -1, -2, -2)});
        line.minMaxState = kMinMaxCurve;
        if (optimized)
            line.BuildCurves();
        const auto range = line.GetIntegralRange();
        // At 1.01 the integral t - t^2 has fallen to 1.01 - 1.0201 = -0.0101, so the polynomial
        // form's minimum is just below 0; the fast form stops at 0.
        EXPECT_NEAR(std::min(0.0f, end - end * end), range.first, 1e-5f) << optimized;
        EXPECT_NEAR(0.25f, range.second, 1e-5f) << optimized;
    }
}

TEST(MinMaxCurve, PolynomialIntegralsFollowTheSegments)
{
    // 1 until 0.5, then 3: the integral is t, then 0.5 + 3 (t - 0.5).
    AnimationCurve curve;
    // The jump is made of two keys 0.0001 apart, which keeps every slope finite. Its tiny ramp is
    // why the checks past 0.5 allow 1e-3.
    SetKeys(curve, {CurveKey(0, 1), CurveKey(0.5f, 1), CurveKey(0.5f + 1e-4f, 3), CurveKey(1, 3)});
    PolynomialCurve poly;
    poly.BuildFromCurve(curve, 1.0f);
    // Copied before Integrate is called, so that DoubleIntegrate starts from the plain curve.
    PolynomialCurve twice = poly;
    poly.Integrate();
    EXPECT_NEAR(0.25f, poly.EvaluateIntegral(0.25f), 1e-4f);
    EXPECT_NEAR(0.5f + 3.0f * 0.25f, poly.EvaluateIntegral(0.75f), 1e-3f);
    // Time 2 lies past the last segment, where a plain 1 is expected, not the integral's end value
    // 0.5 + 1.5 = 2.
    EXPECT_EQ(1.0f, poly.EvaluateIntegral(2.0f));
    twice.DoubleIntegrate();
    // t^2 / 2 up to 0.5, then 0.125 + 0.5 (t - 0.5) + 1.5 (t - 0.5)^2.
    EXPECT_NEAR(0.125f, twice.EvaluateDoubleIntegral(0.5f), 1e-3f);
    EXPECT_NEAR(0.125f + 0.125f + 1.5f * 0.0625f, twice.EvaluateDoubleIntegral(0.75f), 1e-3f);
}

TEST(MinMaxCurve, ValueRangeFindsThePeakBetweenKeys)
{
    // -4u^2 + 4u between (0, 0) and (1, 0): peak 1 at u = 1/2.
    MinMaxCurve curve;
    // Both keys are 0, so a range taken from key values alone would be (0, 0). The peak of 1 times
    // the scalar 2 gives the expected maximum.
    SetKeys(curve.maxCurve, {CurveKey(0, 0, 4, 4), CurveKey(1, 0, -4, -4)});
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 2.0f;
    const auto range = curve.GetRange();
    EXPECT_FLOAT_EQ(0.0f, range.first);
    EXPECT_FLOAT_EQ(2.0f, range.second);
}

TEST(SolveCubic, Roots)
{
    // Leading zeros lower the degree: the second case is a quadratic, the fourth a line and the
    // third a bare constant without roots. x^3 - 8 has one real root, x^2 + 1 none.
    const struct
    {
        float a, b, c, d;
        std::vector<float> roots;
    } cases[] = {
        {1, -6, 11, -6, {1, 2, 3}},
        {0, 1, -3, 2, {1, 2}},
        {0, 0, 0, 5, {}},
        {0, 0, 2, -1, {0.5f}},
        {1, 0, 0, -8, {2}},
        {0, 1, 0, 1, {}},
    };
    for (const auto& c : cases)
    {
        float roots[3];
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by count.
        ASSERT_EQ(int(c.roots.size()), count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        std::vector<float> found(roots, roots + count);
        // Sorted so that the order in which the solver finds its roots does not matter.
        std::sort(found.begin(), found.end());
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(c.roots[i], found[i], 1e-4f);
    }
}

TEST(MinMaxGradient, TwoColorsBlendByTheRandomByte)
{
    MinMaxGradient gradient;
    EXPECT_EQ(0xFFFFFFFFu, gradient.Evaluate(0.5f, 17).GetUInt32());
    gradient.minColor = {0, 0, 0, 255};
    gradient.maxColor = {255, 255, 255, 255};
    gradient.minMaxState = kMinMaxGradientTwoColors;
    const struct
    {
        uint32_t byte;
        uint8_t grey;
    } cases[] = {{0, 0}, {128, 127}, {255, 254}};
    // The expected greys equal 255 * byte / 256 rounded down: byte 128 gives 127 and byte 255
    // gives 254, so full white is not reached. Two times are tried because this mode must ignore
    // time.
    for (const auto& c : cases)
    {
        for (float t : {0.0f, 0.9f})
        {
            const ColorRGBA32 color = gradient.Evaluate(t, c.byte);
            EXPECT_EQ(c.grey, color.r) << c.byte;
            EXPECT_EQ(c.grey, color.b) << c.byte;
            EXPECT_EQ(255, color.a);
        }
    }
}

TEST(MinMaxCurve, StoredFormRoundTripsAndRepairsNonNumbers)
{
    // The written curve was never built, so the fast form found after reading must come from the
    // read itself.
    MinMaxCurve curve = ConstantCurves(1.0f, 5.0f, 2.0f, kMinMaxTwoCurves);
    MinMaxCurve read;
    ReadTransferBytes(WriteTransferBytes(curve), read);
    EXPECT_EQ(kMinMaxTwoCurves, read.minMaxState);
    EXPECT_TRUE(read.isOptimized);
    EXPECT_FLOAT_EQ(4.0f, read.Evaluate(0.5f, 0.25f));

    // A NaN scalar and an infinite key value must both come back as 0, which keeps later
    // evaluation finite.
    curve.scalar = std::numeric_limits<float>::quiet_NaN();
    SetKeys(curve.maxCurve, {CurveKey(0, std::numeric_limits<float>::infinity()), CurveKey(1, 1)});
    ReadTransferBytes(WriteTransferBytes(curve), read);
    EXPECT_EQ(0.0f, read.scalar);
    EXPECT_EQ(0.0f, read.maxCurve.GetKey(0).value);
    EXPECT_TRUE(std::isfinite(read.Evaluate(0.3f, 0.5f)));
}
