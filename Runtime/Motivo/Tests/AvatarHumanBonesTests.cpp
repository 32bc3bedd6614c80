/*
 * Checks the functions that read and change one human bone of an avatar: its node, limit frame and
 * collider, the avatar's settings, the muscle ranges, and the rotations made from muscle values.
 * Each test builds its own avatar, so a frame changed in one does not reach another. SetFrame
 * gives the head a frame with known, symmetric limits, from which the expected results can be
 * worked out by hand. Missing constants, unmapped bones and bad numbers have to give defaults or
 * leave the avatar as it was.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Avatar/AvatarHumanBones.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"

#include "TestSupport/MotivoTestAvatar.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace motivo;
using motivo::math::float4;
using motivo_test::ExpectNear4;

namespace
{
// The test avatar: human bones 0 (hips), 7 (spine) and 10 (head) on human nodes 0, 1, 2; the
// head's node has the limit frame; the left hand's thumb proximal (bone 24) is node 2 as well.
struct TestAvatar
{
    // Has to stay ahead of constant: members are initialised in the order of declaration, and the
    // avatar is built from this allocator.
    memory::ChainedAllocator allocator{8192};
    AvatarConstant* constant = motivo_test::BuildTestAvatarConstant(allocator);

    Axes& HeadAxes() { return constant->m_Human->m_Skeleton->m_AxesArray[0]; }
    void SetFrame(uint32_t type, float limit)
    {
        Axes& axes = HeadAxes();
        // Resets the whole frame first, so its rotations, signs and length go back to their
        // defaults as well and nothing of the built frame affects the result.
        axes = Axes();
        axes.m_Type = type;
        axes.m_Limit.m_Min = {-limit, -limit, -limit, 0};
        axes.m_Limit.m_Max = {limit, limit, limit, 0};
    }
};

// The axis must have unit length for the result to be a unit quaternion. An angle of 0.4 about y
// gives (0, sin 0.2, 0, cos 0.2), about (0, 0.199, 0, 0.980).
float4 AxisAngle(float ax, float ay, float az, float angle)
{
    const float s = std::sin(angle / 2.0f);
    return {ax * s, ay * s, az * s, std::cos(angle / 2.0f)};
}

void ExpectSameRotation(const float4& actual, const float4& expected, float tolerance = 1e-5f)
{
    // q and -q are the same rotation, so the actual value is negated when it lies in the opposite
    // half before the lanes are compared.
    const float d = math::dot(actual, expected);
    ExpectNear4(d < 0.0f ? -actual : actual, expected, tolerance);
}
} // namespace

TEST(AvatarHumanBones, WithoutConstantOrFrameTheDefaults)
{
    TestAvatar avatar;
    const AvatarConstant* none = nullptr;
    // Body bones end at 23, the left hand has 24 to 38 and the right hand 39 to 53, so 54 and -1
    // are the first indices outside at either end.
    for (const AvatarConstant* constant : {none, static_cast<const AvatarConstant*>(avatar.constant)})
        for (int32_t bone : {0, 7, 39, 54, -1}) // no frame on hips or spine, no right hand, outside
        {
            EXPECT_EQ(AvatarGetAxisLength(constant, bone), 0.0f) << bone;
            ExpectNear4(AvatarGetPreRotation(constant, bone), {0, 0, 0, 1}, 0.0f);
            ExpectNear4(AvatarGetPostRotation(constant, bone), {0, 0, 0, 1}, 0.0f);
            ExpectNear4(AvatarGetLimitSign(constant, bone), {1, 1, 1, 0}, 0.0f);
            ExpectNear4(AvatarGetZYRoll(constant, bone, {0.5f, 0.5f, 0.5f, 0}), {0, 0, 0, 1}, 0.0f);
        }
    EXPECT_EQ(AvatarHumanSkeletonIndex(none, 0), -1);
    EXPECT_FALSE(AvatarHasCollider(none, 0));
    // Setters given no constant have to return without doing anything; there is no result to
    // check.
    AvatarSetParameter(nullptr, 4, 0.2f);
    AvatarSetMuscleMinMax(nullptr, 21, -90, 0);

    EXPECT_EQ(AvatarHumanSkeletonIndex(avatar.constant, 10), 2);
    EXPECT_EQ(AvatarHumanSkeletonIndex(avatar.constant, 24), 2);
    EXPECT_EQ(AvatarHumanSkeletonIndex(avatar.constant, 25), -1);
    EXPECT_EQ(AvatarHumanSkeletonIndex(avatar.constant, 40), -1); // only a left hand
    EXPECT_EQ(AvatarGetAxisLength(avatar.constant, 10), 0.125f);
    EXPECT_TRUE(AvatarHasCollider(avatar.constant, 0));
    EXPECT_FALSE(AvatarHasCollider(avatar.constant, 7));
    EXPECT_FALSE(AvatarHasCollider(avatar.constant, 24));
}

TEST(AvatarHumanBones, SettingsAndMuscleRanges)
{
    TestAvatar avatar;
    Human& human = *avatar.constant->m_Human;
    AvatarSetParameter(avatar.constant, 4, 0.2f);
    EXPECT_EQ(human.m_ArmStretch, 0.2f);
    AvatarSetParameter(avatar.constant, 6, 0.1f);
    EXPECT_EQ(human.m_FeetSpacing, 0.1f);
    const Human before = human;
    AvatarSetParameter(avatar.constant, 7, 3.0f);
    AvatarSetParameter(avatar.constant, -1, 3.0f);
    // Had the NaN been stored, the comparison of its field below would fail, since NaN equals
    // nothing.
    AvatarSetParameter(avatar.constant, 0, NAN);
    EXPECT_EQ(human.m_ArmTwist, before.m_ArmTwist);
    EXPECT_EQ(human.m_LegTwist, before.m_LegTwist);
    EXPECT_EQ(human.m_FeetSpacing, before.m_FeetSpacing);

    // Muscle 11, "Head Turn Left-Right", is the head's x lane: only that lane changes.
    avatar.SetFrame(1, 1.0f);
    AvatarSetMuscleMinMax(avatar.constant, 11, -90, 45);
    ExpectNear4(avatar.HeadAxes().m_Limit.m_Min, {-1.5707963f, -1, -1, 0}, 1e-6f);
    ExpectNear4(avatar.HeadAxes().m_Limit.m_Max, {0.7853982f, 1, 1, 0}, 1e-6f);
    AvatarSetMuscleMinMax(avatar.constant, 9, -10, 20); // head nod: z
    EXPECT_NEAR(avatar.HeadAxes().m_Limit.m_Max.z, 20 * 0.017453292f, 1e-7f);
    EXPECT_EQ(avatar.HeadAxes().m_Limit.m_Max.x, 0.7853982f);
    // Unmapped bones, muscles outside the range and non-finite degrees do nothing.
    const Axes kept = avatar.HeadAxes();
    AvatarSetMuscleMinMax(avatar.constant, 21, -90, 0);
    AvatarSetMuscleMinMax(avatar.constant, 92, -90, 0);
    // One bound is NaN and the other finite: the call is dropped as a whole, so the finite 0 must
    // not reach the maximum either.
    AvatarSetMuscleMinMax(avatar.constant, 10, NAN, 0);
    ExpectNear4(avatar.HeadAxes().m_Limit.m_Min, kept.m_Limit.m_Min, 0.0f);
    ExpectNear4(avatar.HeadAxes().m_Limit.m_Max, kept.m_Limit.m_Max, 0.0f);
}

TEST(AvatarHumanBones, ZYRollAndPostQ)
{
    TestAvatar avatar;
    avatar.SetFrame(1, 1.0f);
    // At a limit of 1 the muscle values are the angles. The expected value is the swing (0, tan
    // 0.125, tan -0.25, 1), normalised, times a roll of 0.5 about x: its w is 0.9618 x 0.9689 =
    // 0.9319.
    ExpectNear4(AvatarGetZYRoll(avatar.constant, 10, {0.5f, 0.25f, -0.5f, 0}), {0.23796f, 0.05634f, -0.26786f, 0.93191f}, 1e-4f);

    const float4 identity{0, 0, 0, 1};
    // A swing alone is kept, a roll alone removed.
    for (const float4& swing : {AxisAngle(0, 1, 0, 0.4f), AxisAngle(0, 0, 1, -0.6f)})
        ExpectSameRotation(AvatarGetZYPostQ(avatar.constant, 10, identity, swing), swing, 1e-4f);
    ExpectSameRotation(AvatarGetZYPostQ(avatar.constant, 10, identity, AxisAngle(1, 0, 0, 0.7f)), identity);

    // Euler frames use the muscle values as angles: 0.3 about y over a limit of 3 gives 0.1.
    avatar.SetFrame(3, 3.0f);
    ExpectSameRotation(AvatarGetZYPostQ(avatar.constant, 10, identity, AxisAngle(0, 1, 0, 0.3f)), AxisAngle(0, 1, 0, 0.1f), 1e-5f);
}
