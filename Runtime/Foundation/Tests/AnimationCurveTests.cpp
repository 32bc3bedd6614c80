/*
 * Checks curve evaluation against values worked out by hand, and cached evaluation against curves
 * that have no history. Small helpers build curves with flat slopes, whose segments follow 3u² -
 * 2u³ scaled between the two key values. The tests cover wrapping outside the keys, key editing,
 * stepped segments and segment search, then repeat the stepping rules for vectors and quaternions.
 * Evaluate follows the wrap modes while EvaluateClamped holds the end keys, so many tests call
 * both on the same curve.
 */
#include "Foundation/Animation/AnimationCurve.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

// Keys (0, 0) and (1, 1), slopes 0.
AnimationCurve EaseCurve()
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0F, 0.0F));
    curve.AddKey(Keyframe(1.0F, 1.0F));
    return curve;
}

// Keys at 0, 1, 2 and so on with squared values, so each segment spans one second and has its own
// pair of end values.
AnimationCurve EvenKeys(int count)
{
    AnimationCurve curve;
    for (int i = 0; i < count; ++i)
        curve.AddKey(Keyframe(float(i), float(i * i)));
    return curve;
}
}

TEST(AnimationCurve, WrapModes)
{
    struct Case
    {
        int preScriptMode, postScriptMode;
        float t, expected;
    };
    // Mode 8 clamps, 2 repeats and 4 ping-pongs. Repeating maps 1.25, 3.25 and -0.75 to 0.25,
    // where the curve is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Ping-pong mirrors 1.25 to 0.75,
    // giving 0.84375, while 2.25 and -0.25 land on 0.25.
    const Case cases[] = {
        {8, 8, 0.5F, 0.5F},      {8, 8, 5.0F, 1.0F},       {8, 8, -3.0F, 0.0F},
        {8, 2, 1.25F, 0.15625F}, {8, 2, 3.25F, 0.15625F},  {2, 8, -0.75F, 0.15625F},
        {8, 4, 1.25F, 0.84375F}, {4, 8, -0.25F, 0.15625F}, {8, 4, 2.25F, 0.15625F},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = EaseCurve();
        curve.SetPreInfinity(c.preScriptMode);
        curve.SetPostInfinity(c.postScriptMode);
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5F);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5F) << "second call through the cache";
    }
}

TEST(AnimationCurve, ScriptWrapModeNumbers)
{
    // Pairs of number set and number read back: 0 and 1 both come back as 8, the others unchanged.
    const int stored[][2] = {{1, 8}, {2, 2}, {4, 4}, {0, 8}, {8, 8}};
    for (const auto& s : stored)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(s[0]);
        curve.SetPostInfinity(s[0]);
        EXPECT_EQ(s[1], curve.GetPreInfinity());
        EXPECT_EQ(s[1], curve.GetPostInfinity());
    }
    AnimationCurve curve;
    curve.SetPostInfinity(1);
    EXPECT_EQ(kCurveWrapClamp, curve.GetPostInfinityInternal());
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(0.0F, empty.Evaluate(3.0F));
    EXPECT_EQ(0.0F, empty.EvaluateClamped(3.0F));
    // The range of an empty curve is inverted, so taking the minimum and maximum with another
    // range leaves that one unchanged.
    auto range = empty.GetRange();
    EXPECT_EQ(kInf, range.first);
    EXPECT_EQ(-kInf, range.second);
    EXPECT_EQ(-1, empty.FindSegment(0.0F));

    AnimationCurve one;
    one.AddKey(Keyframe(2.0F, 7.0F));
    for (float t : {-100.0F, 2.0F, 3.0F})
    {
        EXPECT_EQ(7.0F, one.Evaluate(t));
        EXPECT_EQ(7.0F, one.EvaluateClamped(t));
    }
}

TEST(AnimationCurve, KeyEditing)
{
    AnimationCurve curve = EaseCurve();
    EXPECT_NEAR(0.5F, curve.Evaluate(0.5F), 1e-6F);
    // A key at an occupied time is refused with -1, and the existing key keeps its value.
    EXPECT_EQ(-1, curve.AddKey(Keyframe(1.0F, 9.0F)));
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1.0F, curve.GetKey(1).value);

    // A new key invalidates the cached segment.
    EXPECT_EQ(1, curve.AddKey(Keyframe(0.5F, 3.0F)));
    EXPECT_EQ(3.0F, curve.Evaluate(0.5F));
    EXPECT_EQ(3.0F, curve.EvaluateClamped(0.5F));

    // The end index is exclusive: only key 1 goes, and the midpoint returns from 3 to 0.5.
    curve.RemoveKeys(1, 2);
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_NEAR(0.5F, curve.Evaluate(0.5F), 1e-6F);

    Keyframe a(0.0F, 0.0F), b(1.0F, 1.0F);
    a.outSlope = 1.0F;
    b.inSlope = 1.0F;
    AnimationCurve linear;
    linear.AddKey(a);
    linear.AddKey(b);
    // Doubling the times must halve the slopes to keep the shape: slope 1 becomes 0.5, and the old
    // midpoint value now lies at time 1.
    linear.ScaleTime(2.0F);
    EXPECT_EQ(2.0F, linear.GetRange().second);
    EXPECT_EQ(0.5F, linear.GetKey(0).outSlope);
    EXPECT_NEAR(0.5F, linear.Evaluate(1.0F), 1e-6F);
}

TEST(AnimationCurve, SteppedAndDegenerateSegments)
{
    Keyframe left(0.0F, 2.0F), right(1.0F, 5.0F);
    // An infinite slope makes the segment hold the left value until the right key's own time.
    left.outSlope = kInf;
    AnimationCurve stepped;
    stepped.AddKey(left);
    stepped.AddKey(right);
    for (float t : {0.0F, 0.5F, 0.999F})
    {
        EXPECT_EQ(2.0F, stepped.Evaluate(t));
        EXPECT_EQ(2.0F, stepped.EvaluateClamped(t));
    }
    EXPECT_EQ(5.0F, stepped.Evaluate(1.0F));
    stepped.SetPostInfinity(4);  // ping-pong evaluates without the cache
    // Time 1.5 mirrors to 0.5, inside the held segment.
    EXPECT_EQ(2.0F, stepped.Evaluate(1.5F));

    // Two keys at one time: the span is taken as 0.0001, so no NaN.
    const Keyframe same[2] = {Keyframe(1.0F, 0.0F), Keyframe(1.0F, 5.0F)};
    AnimationCurve degenerate;
    // Assign takes both keys as given, whereas AddKey would refuse the second one for its equal
    // time.
    degenerate.Assign(same, same + 2);
    float v = degenerate.EvaluateClamped(1.0F);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(0.0F, v);
}

TEST(AnimationCurve, SegmentSearch)
{
    AnimationCurve curve = EvenKeys(6);
    // The result is the index of the key left of the time. Times on the first or last key give -1,
    // as no inner segment is needed there.
    EXPECT_EQ(2, curve.FindSegment(2.5F));
    EXPECT_EQ(-1, curve.FindSegment(0.0F));
    EXPECT_EQ(-1, curve.FindSegment(5.0F));
    EXPECT_EQ(2, curve.FindSegmentFromHint(0, 2.5F));
    EXPECT_EQ(4, curve.FindSegmentFromHint(0, 4.5F));  // beyond three keys: binary search
    // A hint may lie on either side of the answer, even on the last key, and -1 stands for no
    // hint.
    EXPECT_EQ(0, curve.FindSegmentFromHint(5, 0.5F));
    EXPECT_EQ(3, curve.FindSegmentFromHint(4, 3.5F));
    EXPECT_EQ(2, curve.FindSegmentFromHint(-1, 2.5F));

    // Walking forwards and backwards through the cache gives the plain values.
    AnimationCurve walked = EvenKeys(6);
    // The order covers a step to the next segment, jumps of three both ways, a step back and a
    // repeat within segment 2.
    for (float t : {0.2F, 1.2F, 4.7F, 3.3F, 0.1F, 2.9F, 2.95F})
    {
        AnimationCurve fresh = EvenKeys(6);
        EXPECT_EQ(fresh.Evaluate(t), walked.Evaluate(t)) << t;
        EXPECT_EQ(fresh.EvaluateClamped(t), walked.EvaluateClamped(t)) << t;
    }
}

TEST(AnimationCurve, CachesAreIndependent)
{
    AnimationCurve curve = EaseCurve();
    curve.SetPostInfinity(2);
    EXPECT_NEAR(0.15625F, curve.Evaluate(1.25F), 1e-5F);
    // The same time gives 1 here because clamping ignores the repeat mode. Alternating the calls
    // would expose a segment or value shared between the two caches.
    EXPECT_EQ(1.0F, curve.EvaluateClamped(1.25F));
    EXPECT_NEAR(0.15625F, curve.Evaluate(1.25F), 1e-5F);
    EXPECT_EQ(1.0F, curve.EvaluateClamped(1.25F));
}

// A cache only saves work: after any earlier time, infinite ones included, every time gets the
// answer a fresh curve gives it.
TEST(AnimationCurve, CachedAnswersEqualFreshOnesAfterInfiniteTimes)
{
    // 3.0e38 is finite but near the largest float, so adding or subtracting two such times can
    // overflow. Exact comparison also rejects NaN, which never equals itself.
    const float earlier[] = {-kInf, kInf, -3.0e38F, 3.0e38F, -5.0F, 0.5F, 7.0F};
    const float later[] = {-kInf, -3.0e38F, -1000.5F, -5.0F, -0.0F, 0.25F, 1.0F, 2.0F, 3.0e38F, kInf};
    for (float first : earlier)
        for (float t : later)
        {
            SCOPED_TRACE(testing::Message() << "after " << first << ", t = " << t);
            AnimationCurve used = EaseCurve(), fresh = EaseCurve();
            used.Evaluate(first);
            used.EvaluateClamped(first);
            EXPECT_EQ(fresh.Evaluate(t), used.Evaluate(t));
            EXPECT_EQ(fresh.EvaluateClamped(t), used.EvaluateClamped(t));

            AnimationCurveVec3 vec, freshVec;
            for (AnimationCurveVec3* c : {&vec, &freshVec})
            {
                c->AddKey(KeyframeTpl<Vector3f>(0.0F, Vector3f{1, 2, 3}));
                c->AddKey(KeyframeTpl<Vector3f>(1.0F, Vector3f{4, 5, 6}));
            }
            vec.EvaluateClamped(first);
            EXPECT_EQ(freshVec.EvaluateClamped(t), vec.EvaluateClamped(t));
        }
}

TEST(AnimationCurve, VectorAndQuaternionCurvesStep)
{
    KeyframeTpl<Vector3f> a(0.0F, Vector3f{1, 1, 1}), b(1.0F, Vector3f{3, 3, 3});
    // Vectors step per component: x holds 1 while y moves halfway from 1 to 3.
    a.outSlope = {kInf, 0, 0};
    AnimationCurveVec3 vec;
    vec.AddKey(a);
    vec.AddKey(b);
    Vector3f v = vec.EvaluateClamped(0.5F);
    EXPECT_EQ(1.0F, v.x);             // stepped component
    EXPECT_NEAR(2.0F, v.y, 1e-6F);    // smooth components
    EXPECT_EQ((Vector3f{3, 3, 3}), vec.EvaluateClamped(4.0F));

    Vector3f value = {9, 9, 9}, slope = {1, 1, 1};
    // Only the stepped x is overwritten, with the left key's value or with infinity; the other
    // components keep what the caller passed in.
    HandleSteppedValue(a, b, value);
    HandleSteppedTangent(a, b, slope);
    EXPECT_EQ((Vector3f{1, 9, 9}), value);
    EXPECT_EQ((Vector3f{kInf, 1, 1}), slope);

    KeyframeTpl<Quaternionf> qa(0.0F, Quaternionf{0, 0, 0, 1}), qb(1.0F, Quaternionf{1, 0, 0, 0});
    // The infinite slope sits on the right key this time, as either end of a segment can make it
    // step.
    qb.inSlope = {0, 0, kInf, 0};
    AnimationCurveQuat quat;
    quat.AddKey(qa);
    quat.AddKey(qb);
    EXPECT_EQ((Quaternionf{0, 0, 0, 1}), quat.EvaluateClamped(0.5F));  // one component steps them all
    Quaternionf q = {5, 5, 5, 5}, qs = {1, 1, 1, 1};
    HandleSteppedValue(qa, qb, q);
    HandleSteppedTangent(qa, qb, qs);
    // The value is replaced as a whole, but the tangent turns infinite only in z.
    EXPECT_EQ((Quaternionf{0, 0, 0, 1}), q);
    EXPECT_EQ((Quaternionf{1, 1, kInf, 1}), qs);
    // An empty quaternion curve yields all zeros, not the identity rotation.
    EXPECT_EQ((Quaternionf{0, 0, 0, 0}), AnimationCurveQuat().EvaluateClamped(1.0F));
}
