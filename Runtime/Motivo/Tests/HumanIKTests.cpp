/*
 * Poses a test figure by muscles and checks the solvers that then adjust it: look-at, foot and
 * hand goals, and twist. Muscles become a local pose, globals are computed from it, and a test
 * takes its targets from those globals before solving. The solvers change the local pose in place,
 * so the globals are stale until computed again; Solve does both, while tests that call a solver
 * directly have to do it themselves before reading globals.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanIK.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Human/HumanPoseToSkeleton.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include "TestSupport/MotivoTestHuman.h"
#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;
using motivo_test::HumanFigure;

namespace
{
// Makes a component-wise comparison valid: q and -q are one rotation, so q is negated when its dot
// product with the reference is below zero.
float4 SameHemisphere(const float4& q, const float4& reference) { return motivo::math::dot(q, reference) < 0.0f ? -q : q; }

// The figure posed by the muscles (local pose 0, its global pose in 1), root at the origin.
struct PosedFigure
{
    HumanFigure figure;
    HumanPose pose;

    explicit PosedFigure(const std::vector<std::pair<int, float>>& muscles = {})
    {
        HumanPoseInit(pose);
        for (const auto& [m, v] : muscles)
            pose.m_DoFArray[m] = v;
        // The conversion needs a place for its adjusted copy of the pose; that copy is dropped
        // here, and the member pose keeps the muscles as given.
        HumanPose out;
        HumanPoseInit(out);
        HumanPoseToSkeleton(*figure.human, pose, nullptr, xform(), out, Local(), Global());
        SkeletonPoseComputeGlobal(*figure.skeleton, Local(), Global());
    }
    SkeletonPose& Local() { return *figure.poses[0]; }
    SkeletonPose& Global() { return *figure.poses[1]; }
    SkeletonPose& Scratch() { return *figure.poses[2]; }
    // A reference into the live pose, which shows new values after Solve; copy what has to be kept
    // from before.
    const xform& GlobalOf(int32_t bone) { return Global().m_X[uint32_t(figure.Node(bone))]; }
    void Solve()
    {
        HumanSolveIK(*figure.human, pose, Local(), Global(), Scratch());
        SkeletonPoseComputeGlobal(*figure.skeleton, Local(), Global());
    }
};

// Muscle and value pairs that bend both legs and the right arm, which leaves the limbs room to
// stretch as well as fold.
const std::vector<std::pair<int, float>> kBentLimbs = {{21, 0.3f}, {22, 0.2f}, {24, 0.5f}, {45, 0.3f}, {47, 0.4f},
                                                       {48, 0.4f}, {49, 0.3f}, {50, 0.2f}, {26, 0.2f}, {28, 0.3f}};
} // namespace

TEST(HumanIK, LookAtRotationTurnsByWeightAndNotForDegenerateTargets)
{
    const float4 origin{};
    const float4 identity{0, 0, 0, 1};
    const float4 axis{0, 1, 0, 0};
    // The forward point lies along -y; a target along +x is a quarter turn away.
    const float4 full = HumanLookAtRotation(origin, origin, identity, axis, float4{2, 0, 0, 0}, 1.0f);
    ExpectNear4(motivo::math::quatMulVec(full, float4{0, -1, 0, 0}), float4{1, 0, 0, 0}, 1e-5f);
    ExpectNear4(HumanLookAtRotation(origin, origin, identity, axis, float4{2, 0, 0, 0}, 0.0f), identity);
    // Neither case defines a turn: the first has a zero direction, the second points along +y
    // against a forward of -y, a half turn with no single axis. Both have to give the identity.
    struct Case
    {
        const char* name;
        float4 pivot, target;
    } degenerate[] = {
        {"target at the pivot", {0, 1, 0, 0}, {0, 1, 0, 0}},
        {"target straight behind", {0, 0, 0, 0}, {0, 3, 0, 0}},
    };
    for (const Case& c : degenerate)
    {
        const float4 r = HumanLookAtRotation(c.pivot, origin, identity, axis, c.target, 1.0f);
        ExpectNear4(r, identity);
        EXPECT_TRUE(motivo_test::Finite4(r)) << c.name;
    }
}

TEST(HumanIK, NoWeightsLeaveThePoseAlone)
{
    PosedFigure posed(kBentLimbs);
    const uint32_t n = posed.Local().m_Count;
    std::vector<xform> before(posed.Local().m_X.Get(), posed.Local().m_X.Get() + n);
    // Targets away from the figure with the weights left at zero, so a weight that leaked in would
    // move a bone.
    posed.pose.m_LookAtPosition = {0, 1.6f, 2, 0};
    posed.pose.m_GoalArray[1].m_X.t = {1, 1, 1, 0};
    HumanSolveIK(*posed.figure.human, posed.pose, posed.Local(), posed.Global(), posed.Scratch());
    for (uint32_t i = 0; i < n; ++i)
    {
        // Tolerance 0: with no weight the solver may not even write back a recomputed, slightly
        // rounded rotation.
        ExpectNear4(posed.Local().m_X[i].q, before[i].q, 0.0f);
        ExpectNear4(posed.Local().m_X[i].t, before[i].t, 0.0f);
    }
}

TEST(HumanIK, FootAndHandGoalsOfFullWeightEndOnTheirTargets)
{
    struct Case
    {
        int goal;
        int endBone;
        float4 offset;
    } cases[] = {{0, 5, {0.05f, 0.12f, 0.08f, 0}}, {1, 6, {-0.04f, 0.2f, -0.05f, 0}}, {3, 18, {0.05f, -0.1f, 0.1f, 0}}};
    for (const Case& c : cases)
    {
        PosedFigure posed(kBentLimbs);
        // Taken before Solve and in the skeleton's global space, which is the space the solver
        // reads goals in; there is no retargeting here.
        const float4 target = posed.GlobalOf(c.endBone).t + c.offset;
        HumanGoal& goal = posed.pose.m_GoalArray[c.goal];
        goal.m_X.t = target;
        goal.m_WeightT = 1.0f;
        posed.Solve();
        ExpectNear4(posed.GlobalOf(c.endBone).t, target, 2e-3f);
    }

    // Rotation of full weight: the foot's global rotation is the goal's frame made a bone
    // rotation; the lower leg has taken the foot's twist.
    PosedFigure posed(kBentLimbs);
    // HumanFrameToBoneRotation takes a node index, GlobalOf a body bone number; for the foot these
    // are Node(5) and 5.
    const int32_t foot = posed.figure.Node(5);
    const float4 frame = motivo::math::normalize(float4{0.1f, 0.3f, -0.2f, 1.0f});
    posed.pose.m_GoalArray[0].m_X.q = frame;
    posed.pose.m_GoalArray[0].m_WeightR = 1.0f;
    posed.Solve();
    const float4 expected = HumanFrameToBoneRotation(*posed.figure.human, foot, frame);
    ExpectNear4(SameHemisphere(posed.GlobalOf(5).q, expected), expected, 1e-4f);
}

TEST(HumanIK, HeadWeightTurnsTheFaceTowardTheTarget)
{
    PosedFigure posed;
    const Human& human = *posed.figure.human;
    const int32_t head = posed.figure.Node(10);
    auto misalignment = [&](const float4& target) {
        // Brings the bone's rotation into the human frame first, where the face looks along -y
        // whatever axes the rig gave the bone.
        const float4 forward = motivo::math::quatMulVec(HumanBoneFrameRotation(human, head, posed.GlobalOf(10).q), float4{0, -1, 0, 0});
        float4 to;
        motivo::math::normalize3(target - posed.GlobalOf(10).t, to);
        // Rounding can push the dot product just past 1, where acos gives NaN.
        return std::acos(std::clamp(motivo::math::dot3(forward, to), -1.0f, 1.0f));
    };
    const float4 target = posed.GlobalOf(10).t + float4{1.0f, 0.3f, 0.4f, 0};
    const float before = misalignment(target);
    posed.pose.m_LookAtPosition = target;
    posed.pose.m_LookAtWeight = {0.0f, 0.5f, 1.0f, 1.0f};
    posed.Solve();
    EXPECT_LT(misalignment(target), 0.5f * before);
    for (uint32_t i = 0; i < posed.Local().m_Count; ++i)
        EXPECT_TRUE(motivo_test::Finite4(posed.Local().m_X[i].q)) << i;
}

TEST(HumanIK, TwistKeepsHandsAndFeetAndSharesTheArmsTwist)
{
    PosedFigure posed({{47, 0.4f}, {49, 0.3f}, {50, 0.2f}, {26, 0.3f}, {28, 0.2f}, {23, -0.3f}, {38, 0.25f}});
    Human& human = *posed.figure.human;
    const uint32_t n = posed.Local().m_Count;
    std::vector<xform> local(posed.Local().m_X.Get(), posed.Local().m_X.Get() + n);
    const int ends[] = {5, 6, 17, 18};
    std::vector<float4> endRotations;
    for (int b : ends)
        endRotations.push_back(posed.GlobalOf(b).q);

    // Factor 1 leaves the whole twist on the upper bone, so the pose has to come out unchanged.
    human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 1.0f;
    HumanApplyTwist(human, posed.Local(), posed.Scratch());
    for (uint32_t i = 0; i < n; ++i)
        ExpectNear4(SameHemisphere(posed.Local().m_X[i].q, local[i].q), local[i].q, 1e-5f);

    // Factor 0.5 halves the upper arm's twist, 0.4 to 0.2. The rest goes further down the limb,
    // and the hands and feet keep their global rotation.
    human.m_ArmTwist = human.m_ForeArmTwist = human.m_UpperLegTwist = human.m_LegTwist = 0.5f;
    float4 upperArm;
    SkeletonGetDoF(upperArm, *posed.figure.skeleton, posed.Local(), posed.figure.Node(14));
    ASSERT_NEAR(upperArm.x, 0.4f, 2e-3f);
    HumanApplyTwist(human, posed.Local(), posed.Scratch());
    SkeletonGetDoF(upperArm, *posed.figure.skeleton, posed.Local(), posed.figure.Node(14));
    EXPECT_NEAR(upperArm.x, 0.2f, 2e-3f);
    SkeletonPoseComputeGlobal(*posed.figure.skeleton, posed.Local(), posed.Global());
    for (size_t i = 0; i < endRotations.size(); ++i)
        ExpectNear4(SameHemisphere(posed.GlobalOf(ends[i]).q, endRotations[i]), endRotations[i], 1e-4f);
}
