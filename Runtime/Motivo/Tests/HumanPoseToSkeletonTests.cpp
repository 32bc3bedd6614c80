/*
 * Turns muscle poses into skeleton poses on test figures and reads the result back. Each
 * conversion writes the local pose into the figure's pose 0, and the muscle helpers decode from
 * there, so they report on the latest Convert. Pose 1 is handed to the conversion too, and is
 * filled with globals computed from pose 0 where positions are needed. The adjusted human pose,
 * with root and goals scaled and placed and muscles handed on, comes back in out while the input
 * stays as it was.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Human/HumanPoseToSkeleton.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include "TestSupport/MotivoTestHuman.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;
using motivo_test::HumanFigure;

namespace
{
// A cheer: right arm raised and forward, forearm bent, hand shaking out, the chest turned a
// little and the knees soft.
HumanPose CheerPose()
{
    HumanPose pose;
    HumanPoseInit(pose);
    const std::pair<int, float> muscles[] = {{1, 0.2f},  {3, 0.1f},  {5, -0.15f}, {9, 0.3f},  {21, 0.2f}, {22, 0.3f}, {29, 0.25f},
                                             {43, 0.4f}, {44, 0.2f}, {45, 0.9f},  {46, 0.3f}, {47, -0.2f}, {48, 0.5f}, {49, 0.35f},
                                             {50, 0.6f}, {51, -0.3f}, {37, -0.4f}, {39, 0.2f}};
    for (const auto& [muscle, value] : muscles)
        pose.m_DoFArray[muscle] = value;
    return pose;
}

void Convert(const HumanFigure& figure, const HumanPose& pose, const HumanPose* second, const xform& x, HumanPose& out)
{
    HumanPoseToSkeleton(*figure.human, pose, second, x, out, *figure.poses[0], *figure.poses[1]);
}

// The muscle value a bone's local rotation gives back about one axis.
float MuscleOnBone(const HumanFigure& figure, int32_t bone, int32_t axis)
{
    // Decodes the bone's stored local rotation into one value per axis, undoing what Convert did,
    // so figures of different build can be compared by muscle value.
    float4 dof;
    SkeletonGetDoF(dof, *figure.skeleton, *figure.poses[0], figure.Node(bone));
    return axis == 0 ? dof.x : axis == 1 ? dof.y : dof.z;
}

// The value the local pose gives back for a body muscle.
float MuscleValue(const HumanFigure& figure, int32_t muscle)
{
    return MuscleOnBone(figure, BodyBoneFromMuscle(muscle), BodyAxisFromMuscle(muscle));
}

float4 HandPosition(HumanFigure& figure)
{
    SkeletonPoseComputeGlobal(*figure.skeleton, *figure.poses[0], *figure.poses[1]);
    return figure.poses[1]->m_X[uint32_t(figure.Node(18))].t;
}
} // namespace

TEST(HumanPoseToSkeleton, TheSameMusclesOnTwoFiguresOfDifferentProportions)
{
    HumanFigure small;
    HumanFigure tall({1.15f, 1.25f, 0.85f});
    // With equal scales the comparison below would show little, so the test stops here if the
    // proportions had no effect.
    ASSERT_NE(small.human->m_Scale, tall.human->m_Scale);
    const HumanPose cheer = CheerPose();
    HumanPose out;
    HumanPoseInit(out);
    for (HumanFigure* figure : {&small, &tall})
    {
        Convert(*figure, cheer, nullptr, xform(), out);
        // Starts at 1: bone 0 is the hips, placed from the body's root and not read back as a
        // muscle.
        for (int32_t bone = 1; bone < kHumanBoneCount; ++bone)
            for (int32_t axis = 0; axis < 3; ++axis)
            {
                const int32_t muscle = BodyMuscleFromBone(bone, axis);
                // A negative index means the bone has no muscle about that axis.
                if (muscle >= 0)
                    EXPECT_NEAR(MuscleOnBone(*figure, bone, axis), cheer.m_DoFArray[muscle], 2e-3f) << "bone " << bone << " axis " << axis;
            }
    }
    // The arm really moved: the right hand is far from where all muscles 0 put it.
    HumanPose rest;
    HumanPoseInit(rest);
    for (HumanFigure* figure : {&small, &tall})
    {
        Convert(*figure, rest, nullptr, xform(), out);
        // Kept by value, since the next Convert overwrites the pose it came from.
        const float4 atRest = HandPosition(*figure);
        Convert(*figure, cheer, nullptr, xform(), out);
        EXPECT_GT(motivo::math::length3(HandPosition(*figure) - atRest), 0.3f);
    }
}

TEST(HumanPoseToSkeleton, TheBodyFrameLandsOnTheRoot)
{
    HumanFigure figure;
    const Human& human = *figure.human;
    HumanPose pose;
    HumanPoseInit(pose);
    HumanPose out;
    HumanPoseInit(out);
    Convert(figure, pose, nullptr, xform(), out);
    ExpectNear4(figure.poses[0]->m_X[0].t, float4{});
    ExpectNear4(figure.poses[0]->m_X[0].q, float4{0, 0, 0, 1});
    // With an identity root it is the centre of mass and the body's orientation that have to land
    // on the origin, not the hips, so both are measured from the globals.
    SkeletonPoseComputeGlobal(*figure.skeleton, *figure.poses[0], *figure.poses[1]);
    float4 center, orientation;
    HumanComputeMassCenter(center, human, *figure.poses[1]);
    HumanComputeOrientation(orientation, human, *figure.poses[1]);
    ExpectNear4(center, float4{}, 1e-5f);
    ExpectNear4(orientation * (orientation.w < 0 ? -1.0f : 1.0f), float4{0, 0, 0, 1}, 1e-5f);

    // The root scaled by the rig's size before the avatar frame applies.
    pose.m_RootX.t = {0.5f, 1.2f, 0.3f, 0.0f};
    Convert(figure, pose, nullptr, xform(), out);
    const float k = human.m_Scale;
    // Node 0 carries the root in rig units: a height of 1.2 becomes 1.2 times m_Scale.
    ExpectNear4(figure.poses[0]->m_X[0].t, float4{0.5f * k, 1.2f * k, 0.3f * k, 0}, 1e-5f);
    xform avatar;
    avatar.t = {1, 0, -2, 0};
    Convert(figure, pose, nullptr, avatar, out);
    // The avatar's own translation is added after that scaling and is not scaled itself.
    ExpectNear4(out.m_RootX.t, float4{0.5f * k + 1, 1.2f * k, 0.3f * k - 2, 0}, 1e-5f);
}

TEST(HumanPoseToSkeleton, FootGoalsMoveToTheAnkleInTheAvatarsScale)
{
    HumanFigure figure;
    const float h = HumanGetFootHeight(*figure.human, true);
    ASSERT_GT(h, 0.0f);
    const float k = figure.human->m_Scale;
    HumanPose pose;
    HumanPoseInit(pose);
    pose.m_GoalArray[0].m_X.t = {0.2f, 0.0f, 0.1f, 0.0f};
    pose.m_GoalArray[2].m_X.t = {0.2f, 0.0f, 0.1f, 0.0f};
    HumanPose out;
    HumanPoseInit(out);
    struct Case
    {
        float scale;
    } cases[] = {{1.0f}, {2.0f}};
    for (const Case& c : cases)
    {
        xform avatar;
        avatar.s = {c.scale, c.scale, c.scale, 1.0f};
        Convert(figure, pose, nullptr, avatar, out);
        // The order matters: the goal is scaled to the rig, moved by the foot height along its own
        // negative x, then scaled by the avatar. At avatar scale 2 that is 2 * (0.2k - h), so the
        // foot height doubles too.
        ExpectNear4(out.m_GoalArray[0].m_X.t, float4{c.scale * (0.2f * k - h), 0, c.scale * 0.1f * k, 0}, 1e-5f);
        // Hands are not moved.
        ExpectNear4(out.m_GoalArray[2].m_X.t, float4{c.scale * 0.2f * k, 0, c.scale * 0.1f * k, 0}, 1e-5f);
    }
}

TEST(HumanPoseToSkeleton, MissingBonesHandTheirMusclesOn)
{
    HumanFigure figure({}, {9, 11}); // no neck, no left shoulder
    HumanPose pose;
    HumanPoseInit(pose);
    pose.m_DoFArray[6] = 0.2f;  // neck
    pose.m_DoFArray[9] = 0.1f;  // head
    pose.m_DoFArray[34] = 0.4f; // left shoulder down-up
    pose.m_DoFArray[35] = 0.8f; // left shoulder front-back
    pose.m_DoFArray[36] = 0.1f;
    HumanPose out;
    HumanPoseInit(out);
    Convert(figure, pose, nullptr, xform(), out);
    // The neck's 0.2 goes whole to the head's 0.1, giving 0.3.
    EXPECT_NEAR(out.m_DoFArray[9], 0.3f, 1e-6f);
    EXPECT_EQ(out.m_DoFArray[6], 0.0f);
    // The shoulder is passed on by fixed shares: 0.15 of 0.4 adds 0.06 to muscle 36, and 0.28125
    // of 0.8 puts 0.225 on muscle 37.
    EXPECT_NEAR(out.m_DoFArray[36], 0.1f + 0.15f * 0.4f, 1e-6f);
    EXPECT_NEAR(out.m_DoFArray[37], 0.28125f * 0.8f, 1e-6f);
    // Cleared once handed on, so the same motion does not count twice.
    EXPECT_EQ(out.m_DoFArray[34], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[6], 0.2f); // the caller's pose is unchanged
    EXPECT_NEAR(MuscleValue(figure, 9), 0.3f, 2e-3f);
}

TEST(HumanPoseToSkeleton, ASecondPoseGivesTheBonesButNotTheHips)
{
    HumanFigure figure;
    HumanPose first;
    HumanPoseInit(first);
    first.m_DoFArray[21] = 0.8f; // a leg forward moves the centre of mass
    HumanPose second = CheerPose();
    HumanPose out;
    HumanPoseInit(out);
    Convert(figure, first, nullptr, xform(), out);
    const xform hipsFromFirst = figure.poses[0]->m_X[uint32_t(figure.Node(0))];
    Convert(figure, first, &second, xform(), out);
    const xform hips = figure.poses[0]->m_X[uint32_t(figure.Node(0))];
    ExpectNear4(hips.t, hipsFromFirst.t, 1e-6f);
    ExpectNear4(hips.q, hipsFromFirst.q, 1e-6f);
    // Muscle 21 is 0.8 in the first pose and 0.2 in the second, muscle 48 is 0 and 0.5, so the
    // values read back tell which pose drove the bones.
    for (int32_t muscle : {21, 48})
        EXPECT_NEAR(MuscleValue(figure, muscle), second.m_DoFArray[muscle], 2e-3f) << muscle;
}
