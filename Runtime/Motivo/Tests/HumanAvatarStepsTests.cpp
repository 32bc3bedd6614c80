/*
 * Runs the human steps of an avatar update over a test figure: stabilising a foot goal by itself,
 * and the chain of retargeting, goals and writing the skeleton pose. The steps pass data through
 * shared input, memory, workspace and output records, so a test sets fields, calls the steps in
 * order and reads the same records back. A goal given in world space goes in between
 * EvaluateAvatarIK and ApplyHumanGoals. The memory record carries the feet from one update to the
 * next.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Controller/HumanAvatarSteps.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestHuman.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;
using motivo_test::Finite4;
using motivo_test::HumanFigure;

namespace
{
// The runtime records of one human avatar over the test figure.
struct HumanAvatar
{
    // Members are initialised in declaration order, and those below use the figure, its allocator
    // or the avatar, so this order has to stay.
    HumanFigure figure;
    AvatarConstant* avatar = figure.MakeAvatar();
    memory::Allocator& allocator = *figure.allocator;
    AvatarInput* input = BuildAvatarInput(allocator);
    AvatarMemory* memory = BuildAvatarMemory(allocator);
    AvatarWorkspace* workspace = BuildAvatarWorkspace(*avatar, allocator);
    AvatarOutput* output = BuildAvatarOutput(*avatar, true, allocator);
    ControllerConstant controller; // one layer, nothing else read

    HumanAvatar()
    {
        controller.m_LayerCount = 1;
        HumanPoseInit(*output->m_BlendedPose);
        HumanPoseInit(*output->m_MassCenterPose);
    }
    HumanPose& Pose() { return *output->m_BlendedPose; }

    // The avatar's written pose as global transforms.
    float4 WrittenPosition(int32_t bone)
    {
        // Takes a new pose from the figure's allocator at each call and recomputes it from the
        // output's local pose, so the result follows the last WriteHumanSkeletonPose.
        SkeletonPose* global = CreateSkeletonPose(*avatar->m_AvatarSkeleton, allocator);
        SkeletonPoseComputeGlobal(*avatar->m_AvatarSkeleton, *output->m_SkeletonPoseOutput, *global);
        // The avatar skeleton has one node ahead of the human's, so a human node index moves up by
        // one here.
        return global->m_X[uint32_t(figure.Node(bone) + 1)].t;
    }
};
} // namespace

TEST(HumanAvatarSteps, FootStabilisationMovesNoFasterThanAllowed)
{
    struct Case
    {
        const char* name;
        bool stabilize;
        float dt;
        // Sets both the linear and the angular speed. 0.5 over 0.1 s allows a step of 0.05; 2.0 is
        // above 1 and doubles to 4, which allows 0.4.
        float footSpeed;
        float goalX;      // the goal's x; the stored foot is at the origin
        float expectedX;  // the foot's x afterwards
        float feetSpacing;
    } cases[] = {
        {"stabilisation off: the goal as it is, spaced", false, 0.1f, 0.0f, 1.0f, 1.0f, 0.1f},
        {"allowed speed at most 0.1: the foot stays", true, 0.1f, 0.05f, 1.0f, 0.0f, 0.0f},
        {"allowed 0.5: 0.05 in a tenth of a second", true, 0.1f, 0.5f, 1.0f, 0.05f, 0.0f},
        {"allowed above 1 doubles: 0.4", true, 0.1f, 2.0f, 1.0f, 0.4f, 0.0f},
        {"zero time: the foot keeps its transform", true, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f},
        {"zero time, already there: takes the goal", true, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new avatar for each case keeps the stored foot and the goal weights of one case out of
        // the next.
        HumanAvatar a;
        a.avatar->m_Human->m_FeetSpacing = c.feetSpacing;
        a.input->m_StabilizeFeet = c.stabilize;
        a.input->m_DeltaTime = c.dt;
        a.memory->m_FirstEval = false;
        a.memory->m_LeftFootX = xform();
        // The avatar does not move in this update, so a change of the foot comes from the goal
        // alone.
        a.workspace->m_NewAvatarX = a.memory->m_AvatarX;
        a.workspace->m_LeftFootSpeed = c.footSpeed;
        a.workspace->m_LeftFootAngularSpeed = c.footSpeed;
        HumanGoal& goal = a.Pose().m_GoalArray[0];
        goal.m_X.t = {c.goalX, 0.0f, 0.0f, 0.0f};
        // A turned goal where the foot has to turn too; spacing is along the goal's own sideways axis.
        goal.m_X.q = c.goalX == 0.0f || !c.stabilize ? float4{0, 0, 0, 1} : motivo::math::normalize(float4{0, 0.2f, 0, 1});
        StabilizeFootGoal(true, *a.avatar, *a.input, *a.memory, *a.workspace, *a.output);
        EXPECT_EQ(goal.m_WeightT, 1.0f) << c.name;
        EXPECT_EQ(goal.m_WeightR, 1.0f) << c.name;
        // The left foot is spaced toward negative z. The case with spacing has an unturned goal,
        // so its sideways axis is the world's z.
        const float spacing = -a.avatar->m_Human->m_Scale * c.feetSpacing;
        ExpectNear4(goal.m_X.t, {c.expectedX, 0, spacing, 0}, 1e-5f);
        EXPECT_TRUE(Finite4(a.memory->m_LeftFootX.t) && Finite4(a.memory->m_LeftFootX.q)) << c.name;
        EXPECT_TRUE(Finite4(goal.m_X.q)) << c.name;
        if (c.stabilize)
            ExpectNear4(a.memory->m_LeftFootX.t, {c.expectedX, 0, 0, 0}, 1e-5f);
    }
}

TEST(HumanAvatarSteps, RetargetThenGoalsThenWriteBringsTheHandToItsGoal)
{
    HumanAvatar a;
    a.memory->m_AvatarX.t = {2.0f, 0.0f, 1.0f, 0.0f};
    a.Pose().m_RootX.t = {0.0f, 1.0f, 0.0f, 0.0f};
    a.Pose().m_DoFArray[48] = 0.4f; // forearm bent
    *a.output->m_MassCenterPose = a.Pose();
    EvaluateAvatarIK(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
    ApplyHumanGoals(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
    WriteHumanSkeletonPose(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace);
    const float4 before = a.WrittenPosition(18);
    EXPECT_GT(before.x, 1.0f); // under the avatar placed at x 2

    // The script's goal, in the world, after the retargeting.
    EvaluateAvatarIK(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
    // The offset is 0.15 long (the root of 0.0225), far above the 2e-3 tolerance, so a hand left
    // where it was fails.
    const float4 target = before + float4{0.05f, -0.1f, 0.1f, 0.0f};
    a.Pose().m_GoalArray[3].m_X.t = target;
    a.Pose().m_GoalArray[3].m_WeightT = 1.0f;
    ApplyHumanGoals(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
    WriteHumanSkeletonPose(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace);
    ExpectNear4(a.WrittenPosition(18), target, 2e-3f);
    // The weights are spent.
    EXPECT_EQ(a.Pose().m_GoalArray[3].m_WeightT, 0.0f);
}

TEST(HumanAvatarSteps, ZeroTimeUpdatesKeepTheFeetFinite)
{
    // One avatar serves all four updates: a value that is not finite, once stored for a foot,
    // would carry over into the next update.
    HumanAvatar a;
    a.input->m_StabilizeFeet = true;
    a.workspace->m_FootIKRequested = true;
    a.memory->m_FirstEval = false;
    a.Pose().m_RootX.t = {0.0f, 1.0f, 0.0f, 0.0f};
    *a.output->m_MassCenterPose = a.Pose();
    // Zero time comes twice in a row between normal steps, which covers entering, repeating and
    // leaving it.
    for (float dt : {0.1f, 0.0f, 0.0f, 0.05f})
    {
        a.input->m_DeltaTime = dt;
        a.workspace->m_NewAvatarX = a.memory->m_AvatarX;
        EvaluateAvatarIK(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
        ApplyHumanGoals(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace, &a.controller);
        for (const xform* foot : {&a.memory->m_LeftFootX, &a.memory->m_RightFootX})
            EXPECT_TRUE(Finite4(foot->t) && Finite4(foot->q)) << dt;
    }
    WriteHumanSkeletonPose(*a.avatar, *a.input, *a.output, *a.memory, *a.workspace);
    EXPECT_TRUE(Finite4(a.WrittenPosition(5)));
}
