/*
 * Checks the operations on whole human poses without a skeleton: masks, clearing, copying,
 * blending, layering, subtracting and mirroring. SamplePose(k) supplies poses with known values,
 * so expected results can be worked out by hand, and two helpers compare transforms up to
 * quaternion sign and the muscles of body and hands. The helpers leave goal weights out, because
 * several operations keep the destination's weights; tests check those directly.
 */
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;

namespace
{
// Scales to length 1. A zero input would divide by zero, so callers keep at least one component
// away from it.
float4 Unit(float x, float y, float z, float w)
{
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    return {x / n, y / n, z / n, w / n};
}

// A pose with every part filled with distinct values.
HumanPose SamplePose(float k)
{
    HumanPose pose;
    HumanPoseInit(pose);
    // k changes some values and not others: the x here follows it, y and z do not, and the right
    // hand's muscles are the same for any k.
    pose.m_RootX.t = {0.1f * k, 1.0f, -0.2f, 0.0f};
    pose.m_RootX.q = Unit(0.1f * k, 0.3f, -0.2f, 1.0f);
    for (int g = 0; g < 4; ++g)
    {
        pose.m_GoalArray[g].m_X.t = {0.3f * g - k, 0.05f * g, 0.2f, 0.0f};
        pose.m_GoalArray[g].m_X.q = Unit(0.2f, -0.1f * g, 0.4f * k, 1.0f);
        // Goals 0 to 3 get weights 0, 0.25, 0.5 and 0.75, which helps tell a kept weight from a
        // swapped or cleared one.
        pose.m_GoalArray[g].m_WeightT = 0.25f * g;
    }
    for (int i = 0; i < 52; ++i)
        pose.m_DoFArray[i] = 0.01f * i * k - 0.2f;
    for (int i = 0; i < 20; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.02f * i * k;
        pose.m_RightHandPose.m_DoFArray[i] = -0.03f * i;
    }
    return pose;
}

void ExpectSameXform(const xform& a, const xform& b, float tolerance = 1e-5f)
{
    ExpectNear4(a.t, b.t, tolerance);
    // A rotation and its negation are the same rotation.
    const float sign = motivo::math::dot(a.q, b.q) < 0.0f ? -1.0f : 1.0f;
    ExpectNear4(a.q * sign, b.q, tolerance);
    ExpectNear4(a.s, b.s, tolerance);
}

void ExpectSameMuscles(const HumanPose& a, const HumanPose& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 52; ++i)
        EXPECT_NEAR(a.m_DoFArray[i], b.m_DoFArray[i], tolerance) << i;
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], tolerance) << i;
        EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i], tolerance) << i;
    }
}
} // namespace

TEST(HumanPose, MaskLayoutFullAndLegs)
{
    HumanPoseMask mask;
    HumanPoseMaskFull(mask);
    EXPECT_EQ(mask.word0, 0xFFFFFFFFu);
    // 59 bits: 32 in word0 and 27 here, as many as one root, 52 body muscles, four goals and two
    // hands need.
    EXPECT_EQ(mask.word1, 0x07FFFFFFu);
    EXPECT_TRUE(HumanPoseMaskHasLegs(mask));
    // Bits 19-34 are the 16 leg muscles; any one of them missing fails the test.
    for (uint32_t bit : {19u, 26u, 31u, 32u, 34u})
    {
        // Bits 31 and 32 lie on either side of the word boundary, so the leg test has to look at
        // both words.
        HumanPoseMask without = mask;
        HumanPoseMaskSetBit(without, bit, false);
        EXPECT_FALSE(HumanPoseMaskHasLegs(without)) << bit;
    }
    HumanPoseMask legsOnly;
    for (uint32_t bit = 19; bit <= 34; ++bit)
        HumanPoseMaskSetBit(legsOnly, bit, true);
    EXPECT_TRUE(HumanPoseMaskHasLegs(legsOnly));
    EXPECT_TRUE(HumanPoseMaskBit(mask, 58));
    // Bit 59 is the first past the layout and reads as clear even in a full mask.
    EXPECT_FALSE(HumanPoseMaskBit(mask, 59));
}

TEST(HumanPose, InitClearAndCopyKeepWhatTheyDoNotOwn)
{
    HumanPose pose = SamplePose(1.0f);
    pose.m_LookAtWeight = {0.1f, 0.2f, 0.3f, 0.4f};
    pose.m_LeftHandPose.m_Grab = 0.5f;
    HumanPoseClear(pose);
    ExpectSameXform(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_DoFArray[7], 0.0f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(pose.m_GoalArray[3].m_WeightT, 0.75f); // weights stay
    EXPECT_EQ(pose.m_LookAtWeight.z, 0.3f);
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.5f);

    HumanPose copy;
    HumanPoseInit(copy);
    const HumanPose source = SamplePose(2.0f);
    // With true, the muscles are copied and the transforms are left as HumanPoseInit set them; the
    // later call with false brings the transforms over.
    HumanPoseCopy(copy, source, true);
    ExpectSameXform(copy.m_RootX, xform()); // transforms skipped
    ExpectSameMuscles(copy, source);
    EXPECT_EQ(copy.m_GoalArray[2].m_WeightT, 0.0f); // weights never copied
    HumanPoseCopy(copy, source, false);
    ExpectSameXform(copy.m_GoalArray[1].m_X, source.m_GoalArray[1].m_X);
}

TEST(HumanPose, MaskedCopyResetsWhatTheMaskLacks)
{
    const HumanPose source = SamplePose(1.0f);
    HumanPose dst = SamplePose(3.0f);
    HumanPoseMask mask;
    HumanPoseMaskFull(mask);
    HumanPoseMaskSetBit(mask, kMaskRootIndex, false);
    // A body muscle's bit is its index plus 1: muscle 10 is bit 11, and leg muscles 18 to 33 are
    // bits 19 to 34.
    HumanPoseMaskSetBit(mask, 1 + 10, false);
    HumanPoseMaskSetBit(mask, kMaskGoalStartIndex + 2, false);
    HumanPoseMaskSetBit(mask, kMaskRightHand, false);
    HumanPoseMaskedCopy(dst, source, mask);
    ExpectSameXform(dst.m_RootX, xform());
    ExpectSameXform(dst.m_GoalArray[2].m_X, xform());
    ExpectSameXform(dst.m_GoalArray[3].m_X, source.m_GoalArray[3].m_X);
    // Muscle 10 was 0.3 - 0.2 = 0.1 in dst, so 0 shows that a part missing from the mask is reset,
    // not left alone.
    EXPECT_EQ(dst.m_DoFArray[10], 0.0f);
    EXPECT_EQ(dst.m_DoFArray[11], source.m_DoFArray[11]);
    EXPECT_EQ(dst.m_RightHandPose.m_DoFArray[5], 0.0f);
    EXPECT_EQ(dst.m_LeftHandPose.m_DoFArray[5], source.m_LeftHandPose.m_DoFArray[5]);
}

TEST(HumanPose, BlendPullsMissingWeightTowardIdentityAndAlignsSigns)
{
    HumanPose a = SamplePose(1.0f);
    HumanPose out;
    HumanPoseInit(out);
    const HumanPose* one[] = {&a};
    const float half[] = {0.5f};
    HumanPoseBlend(out, one, half, 1);
    EXPECT_NEAR(out.m_DoFArray[30], 0.5f * a.m_DoFArray[30], 1e-6f);
    EXPECT_NEAR(out.m_LeftHandPose.m_DoFArray[9], 0.5f * a.m_LeftHandPose.m_DoFArray[9], 1e-6f);
    const float4 q = a.m_RootX.q;
    // The missing half of the weight goes to the identity rotation, which adds 0.5 to w before
    // normalising; translation and muscles are just halved.
    ExpectNear4(out.m_RootX.q, Unit(0.5f * q.x, 0.5f * q.y, 0.5f * q.z, 0.5f * q.w + 0.5f));
    ExpectNear4(out.m_RootX.t, a.m_RootX.t * 0.5f);

    // q and -q at half weight each: q, not a zero rotation.
    HumanPose b = a;
    b.m_RootX.q = -a.m_RootX.q;
    const HumanPose* two[] = {&a, &b};
    const float halves[] = {0.5f, 0.5f};
    HumanPoseBlend(out, two, halves, 2);
    ExpectNear4(out.m_RootX.q, q);
}

TEST(HumanPose, OverrideAndAdditiveByWeight)
{
    HumanPoseMask full;
    HumanPoseMaskFull(full);
    const HumanPose src = SamplePose(2.0f);
    HumanPose dst = SamplePose(1.0f);
    dst.m_RootX.q = -src.m_RootX.q; // opposite hemisphere
    const HumanPose before = dst;

    HumanPoseOverride(dst, src, 0.0f, full);
    ExpectSameMuscles(dst, before);
    EXPECT_EQ(dst.m_RootX.q.x, before.m_RootX.q.x);
    HumanPoseOverride(dst, src, 1.0f, full);
    // Weight 1 copies: no sign alignment.
    EXPECT_EQ(dst.m_RootX.q.x, src.m_RootX.q.x);
    ExpectSameMuscles(dst, src);

    HumanPose mid = before;
    HumanPoseOverride(mid, src, 0.25f, full);
    // -0.15 and -0.1 at weight 0.25 give -0.1125 - 0.025 = -0.1375.
    EXPECT_NEAR(mid.m_DoFArray[5], 0.75f * before.m_DoFArray[5] + 0.25f * src.m_DoFArray[5], 1e-6f);
    ExpectNear4(mid.m_GoalArray[1].m_X.t, 0.75f * before.m_GoalArray[1].m_X.t + 0.25f * src.m_GoalArray[1].m_X.t);

    // Additive at weight 1 composes the transform and adds the muscles.
    HumanPose add = before;
    HumanPoseAdditive(add, src, 1.0f, full);
    // The layer's transform goes on the right, applied inside the base pose's; swapping the
    // factors gives another result.
    ExpectSameXform(add.m_GoalArray[2].m_X, motivo::math::xformMul(before.m_GoalArray[2].m_X, src.m_GoalArray[2].m_X));
    EXPECT_NEAR(add.m_DoFArray[40], before.m_DoFArray[40] + src.m_DoFArray[40], 1e-6f);
    HumanPose none = before;
    // A negative weight leaves the muscles alone instead of subtracting the layer.
    HumanPoseAdditive(none, src, -1.0f, full);
    ExpectSameMuscles(none, before);
}

TEST(HumanPose, SubtractionUndoesAddition)
{
    const HumanPose a = SamplePose(1.0f);
    const HumanPose b = SamplePose(-2.0f);
    HumanPose d;
    HumanPoseInit(d);
    HumanPoseSub(d, a, a);
    for (int j = 0; j < 4; ++j)
        ExpectSameXform(d.m_GoalArray[j].m_X, xform());
    ExpectSameXform(d.m_RootX, xform());
    EXPECT_NEAR(d.m_DoFArray[20], 0.0f, 1e-7f);
    // b (b^-1 a) = a for unit scales; dst may be an input.
    HumanPoseSub(d, a, b);
    // b has to be on the left, since composing transforms depends on order. Muscle 10: -0.1 minus
    // -0.4 is 0.3, and -0.4 plus 0.3 is -0.1 again.
    HumanPoseAdd(d, b, d);
    ExpectSameXform(d.m_RootX, a.m_RootX);
    ExpectSameXform(d.m_GoalArray[3].m_X, a.m_GoalArray[3].m_X);
    ExpectSameMuscles(d, a);

    HumanPoseWeight(d, a, 0.0f);
    ExpectSameXform(d.m_RootX, xform());
    HumanPoseWeight(d, a, 1.0f);
    ExpectSameXform(d.m_GoalArray[0].m_X, a.m_GoalArray[0].m_X);
}

TEST(HumanPose, MirrorSwapsSidesAndTwiceRestores)
{
    const HumanPose a = SamplePose(1.0f);
    HumanPose m = a;
    HumanPoseMirror(m);
    EXPECT_FLOAT_EQ(m.m_DoFArray[1], -a.m_DoFArray[1]);
    EXPECT_FLOAT_EQ(m.m_DoFArray[3], a.m_DoFArray[3]);
    EXPECT_FLOAT_EQ(m.m_DoFArray[13], -a.m_DoFArray[13]); // eye in-out changes sign only
    // Sided muscles change places: left leg 18 pairs with right leg 26, left arm 42 with right arm
    // 51. Muscle 18 becomes 0.26 - 0.2 = 0.06.
    EXPECT_FLOAT_EQ(m.m_DoFArray[18], a.m_DoFArray[26]);
    EXPECT_FLOAT_EQ(m.m_DoFArray[51], a.m_DoFArray[42]);
    EXPECT_FLOAT_EQ(m.m_LeftHandPose.m_DoFArray[4], a.m_RightHandPose.m_DoFArray[4]);
    // Goals swap and x flips: goal 1's x of 0.3 - 1 = -0.7 arrives in goal 0 as 0.7.
    EXPECT_FLOAT_EQ(m.m_GoalArray[0].m_X.t.x, -a.m_GoalArray[1].m_X.t.x);
    EXPECT_EQ(m.m_GoalArray[0].m_WeightT, a.m_GoalArray[0].m_WeightT); // weights stay
    EXPECT_FLOAT_EQ(m.m_RootX.t.x, -a.m_RootX.t.x);
    HumanPoseMirror(m);
    ExpectSameMuscles(m, a);
    ExpectSameXform(m.m_RootX, a.m_RootX);
    for (int g = 0; g < 4; ++g)
        ExpectSameXform(m.m_GoalArray[g].m_X, a.m_GoalArray[g].m_X);
}
