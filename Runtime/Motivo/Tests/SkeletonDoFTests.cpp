#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace motivo;
using motivo::math::float4;
using motivo::math::xform;
using motivo_test::ExpectNear4;

namespace
{
constexpr float kPi = 3.14159265f;

float4 AxisAngle(float ax, float ay, float az, float angle)
{
    const float n = std::sqrt(ax * ax + ay * ay + az * az);
    const float s = std::sin(angle / 2.0f) / n;
    return {ax * s, ay * s, az * s, std::cos(angle / 2.0f)};
}

// The same rotation: q and -q both count.
void ExpectSameRotation(const float4& actual, const float4& expected, float tolerance = 2e-4f)
{
    const float d = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    ExpectNear4(d < 0.0f ? -actual : actual, expected, tolerance);
}

float Distance(const float4& a, const float4& b)
{
    const float4 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A chain of nodes, each the child of the one before, every node with its own limit frame.
struct Chain
{
    memory::ChainedAllocator allocator{8192};
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;

    explicit Chain(const std::vector<float4>& translations)
    {
        const uint32_t n = uint32_t(translations.size());
        skeleton = CreateSkeleton(n, n, allocator);
        for (uint32_t i = 0; i < n; ++i)
        {
            skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
            skeleton->m_Node[i].m_AxesId = int32_t(i);
        }
        local = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
        for (uint32_t i = 0; i < n; ++i)
            local->m_X[i].t = translations[i];
        Update();
    }
    Axes& AxesOf(uint32_t node) { return skeleton->m_AxesArray[node]; }
    void Update() { SkeletonPoseComputeGlobal(*skeleton, *local, *global); }
};

void SetLimits(Axes& axes, float4 min, float4 max, uint32_t type, float4 sign = {1, 1, 1, 1})
{
    axes.m_Limit.m_Min = min;
    axes.m_Limit.m_Max = max;
    axes.m_Type = type;
    axes.m_Sgn = sign;
}
} // namespace

TEST(SkeletonDoF, AnglesThroughIdentityFramesAgainstHandValues)
{
    const float q = kPi / 2.0f;
    struct Case
    {
        uint32_t type;
        float4 rotation;
        float4 sign;
        float4 dof;
    };
    const Case cases[] = {
        // The identity is the zero of every type.
        {0, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {1, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {2, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {3, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
        // A single turn about one axis: the angle over the limit of 90 degrees.
        {1, AxisAngle(1, 0, 0, kPi / 4), {1, 1, 1, 1}, {0.5f, 0, 0, 0}},
        {1, AxisAngle(0, 0, 1, kPi / 6), {1, 1, 1, 1}, {0, 0, 1.0f / 3.0f, 0}},
        {2, AxisAngle(0, 1, 0, -kPi / 3), {1, 1, 1, 1}, {0, -2.0f / 3.0f, 0, 0}},
        {0, AxisAngle(0, 0, 1, kPi / 3), {1, 1, 1, 1}, {0, 0, 2.0f / 3.0f, 0}},
        {3, AxisAngle(0, 1, 0, kPi / 3), {1, 1, 1, 1}, {0, 2.0f / 3.0f, 0, 0}},
        {3, AxisAngle(0, 0, 1, -kPi / 4), {-1, -1, -1, 1}, {0, 0, -0.5f, 0}}, // Euler angles ignore the signs
        // A negative sign turns the value over.
        {1, AxisAngle(1, 0, 0, kPi / 4), {-1, 1, 1, 1}, {-0.5f, 0, 0, 0}},
        {1, AxisAngle(0, 0, 1, kPi / 6), {1, 1, -1, 1}, {0, 0, -1.0f / 3.0f, 0}},
        // Past a limit the value passes 1.
        {1, AxisAngle(0, 0, 1, 2 * kPi / 3), {1, 1, 1, 1}, {0, 0, 4.0f / 3.0f, 0}},
        // Twist then swing: a quarter twist followed by a swing about the twisted frame's z.
        {1, math::quatMul(AxisAngle(0, 0, 1, kPi / 6), AxisAngle(1, 0, 0, kPi / 4)), {1, 1, 1, 1}, {0.5f, 0, 1.0f / 3.0f, 0}},
        {2, math::quatMul(AxisAngle(1, 0, 0, kPi / 4), AxisAngle(0, 0, 1, kPi / 6)), {1, 1, 1, 1}, {0.5f, 0, 1.0f / 3.0f, 0}},
    };
    for (const Case& c : cases)
    {
        Chain chain({{0, 0, 0, 0}});
        SetLimits(chain.AxesOf(0), {-q, -q, -q, 0}, {q, q, q, 0}, c.type, c.sign);
        chain.local->m_X[0].q = c.rotation;
        float4 dof;
        SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
        ExpectNear4(dof, c.dof, 1e-5f);

        // Back to the rotation (the quaternion may come back negated).
        chain.local->m_X[0].q = {0, 0, 0, 1};
        SkeletonSetDoF(*chain.skeleton, *chain.local, dof, 0);
        ExpectSameRotation(chain.local->m_X[0].q, c.rotation);
    }
}

TEST(SkeletonDoF, ZeroLimitsAndNodesWithoutFrames)
{
    Chain chain({{0, 0, 0, 0}});
    // min 0 on z: every bend backward reads 0; max 0 on y: every side turn to + reads 0; a
    // positive min or negative max passes the raw angle.
    SetLimits(chain.AxesOf(0), {-1, 0.5f, 0, 0}, {1, 0, 1, 0}, 1);
    chain.local->m_X[0].q = AxisAngle(0, 0, 1, -0.4f);
    float4 dof;
    SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
    ExpectNear4(dof, {0, 0, 0, 0});
    chain.local->m_X[0].q = AxisAngle(0, 1, 0, 0.4f);
    SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
    ExpectNear4(dof, {0, 0, 0, 0});
    chain.local->m_X[0].q = AxisAngle(0, 1, 0, -0.4f);
    SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
    ExpectNear4(dof, {0, -0.4f, 0, 0});

    // No frame: the half-angle tangents, and back; the translation stays.
    chain.skeleton->m_Node[0].m_AxesId = -1;
    chain.local->m_X[0].t = {1, 2, 3, 0};
    chain.local->m_X[0].q = AxisAngle(0, 0, 1, kPi / 2);
    SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
    ExpectNear4(dof, {0, 0, 1, 0});
    SkeletonSetDoF(*chain.skeleton, *chain.local, {0, 1, 0, 0}, 0);
    ExpectSameRotation(chain.local->m_X[0].q, AxisAngle(0, 1, 0, kPi / 2), 1e-6f);
    ExpectNear4(chain.local->m_X[0].t, {1, 2, 3, 0}, 0.0f);
    // A half turn (w exactly 0) stays finite.
    chain.local->m_X[0].q = {0, 0, 1, 0};
    SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
    EXPECT_TRUE(motivo_test::Finite4(dof));
}

TEST(SkeletonDoF, SetupAxesFramesForForcedAxes)
{
    struct Case
    {
        int32_t force;
        float4 frame;
    };
    const Case cases[] = {
        {2, {0.5f, 0.5f, 0.5f, 0.5f}},
        {-2, {-0.5f, 0.5f, -0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        Chain chain({{0, 0, 0, 0}, {0, 1, 0, 0}});
        DefaultAxesInfo row = DefaultBodyAxesInfo(1); // main axis +X
        row.m_PreQ[0] = 0.0f;
        row.m_ForceAxis = c.force;
        SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 0, 1, true, 1.0f);
        ExpectNear4(chain.AxesOf(0).m_PostQ, c.frame, 1e-6f);
        ExpectNear4(chain.AxesOf(0).m_PreQ, c.frame, 1e-6f);
    }
}

TEST(SkeletonDoF, SetupAxesLimitsSignsAndLength)
{
    Chain chain({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, -2, 0}});
    chain.local->m_X[1].q = AxisAngle(0, 1, 0, 0.3f);
    chain.Update();
    const DefaultAxesInfo& row = DefaultBodyAxesInfo(3); // LeftLowerLeg
    SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 1, 2, true, 1.0f);
    const Axes& axes = chain.AxesOf(1);
    const float rad = kPi / 180.0f;
    ExpectNear4(axes.m_Limit.m_Min, {-90 * rad, 0, -80 * rad, 0}, 1e-6f);
    ExpectNear4(axes.m_Limit.m_Max, {90 * rad, 0, 80 * rad, 0}, 1e-6f);
    ExpectNear4(axes.m_Sgn, {1, 1, -1, 1}, 0.0f);
    EXPECT_NEAR(axes.m_Length, 2.0f, 1e-6f);
    EXPECT_EQ(axes.m_Type, 1u);
    // The post-rotation carries the frame's x axis onto the bone in the node's space.
    const float4 boneInNode = math::quatMulVec(math::quatConj(chain.global->m_X[1].q), chain.global->m_X[2].t - chain.global->m_X[1].t);
    ExpectNear4(math::quatMulVec(axes.m_PostQ, {1, 0, 0, 0}), boneInNode * 0.5f, 1e-5f);

    // Unmirrored: x and z signs turned over; a negative factor keeps the length positive.
    SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 1, 2, false, -0.75f);
    ExpectNear4(axes.m_Sgn, {-1, 1, 1, -1}, 0.0f);
    EXPECT_NEAR(axes.m_Length, 1.5f, 1e-6f);
    // No second node: the factor is the length.
    SkeletonSetupAxes(*chain.skeleton, *chain.global, DefaultBodyAxesInfo(5), 1, -1, true, 0.25f);
    EXPECT_EQ(axes.m_Length, 0.25f);
    // A node without a frame is left alone.
    chain.skeleton->m_Node[2].m_AxesId = -1;
    const Axes before = chain.AxesOf(2);
    SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 2, 1, true, 1.0f);
    EXPECT_EQ(chain.AxesOf(2).m_Length, before.m_Length);
    EXPECT_EQ(chain.AxesOf(2).m_Type, before.m_Type);
}

TEST(SkeletonDoF, DegenerateDirectionsGiveIdentityFramesNotNaN)
{
    struct Case
    {
        const char* what;
        std::vector<float4> translations;
        int32_t second;
        int32_t force;
    };
    const Case cases[] = {
        {"zero-length bone", {{0, 0, 0, 0}, {0, 0, 0, 0}}, 1, 0},
        {"no second node, no forced axis", {{0, 0, 0, 0}, {0, 1, 0, 0}}, -1, 0},
        {"bone along the main axis", {{0, 0, 0, 0}, {3, 0, 0, 0}}, 1, 0},
        {"forced axis along the main axis", {{0, 0, 0, 0}, {0, 1, 0, 0}}, 1, 1},
    };
    for (const Case& c : cases)
    {
        Chain chain(c.translations);
        DefaultAxesInfo row = DefaultBodyAxesInfo(1); // main axis +X
        row.m_PreQ[0] = 0.0f;
        row.m_ForceAxis = c.force;
        SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 0, c.second, true, 1.0f);
        ExpectNear4(chain.AxesOf(0).m_PostQ, {0, 0, 0, 1}, 0.0f);
        ExpectNear4(chain.AxesOf(0).m_PreQ, {0, 0, 0, 1}, 0.0f);
        // And the frame still converts rotations both ways.
        chain.local->m_X[0].q = AxisAngle(1, 2, 3, 0.5f);
        float4 dof;
        SkeletonGetDoF(dof, *chain.skeleton, *chain.local, 0);
        EXPECT_TRUE(motivo_test::Finite4(dof)) << c.what;
    }
}

// Every human bone's default frame, set up on a bent pose, converts degrees of freedom to a
// rotation and back over a sweep of values within and past the limits.
TEST(SkeletonDoF, HumanFramesReturnWhatWasSetOverASweep)
{
    const float values[] = {-1.2f, -1.0f, -0.55f, 0.0f, 0.3f, 0.8f, 1.0f};
    for (int hand = 0; hand < 2; ++hand)
    {
        const int32_t rows = hand ? kHumanHandBoneCount : kHumanBoneCount;
        for (int32_t bone = 0; bone < rows; ++bone)
        {
            const DefaultAxesInfo& row = hand ? DefaultHandAxesInfo(bone) : DefaultBodyAxesInfo(bone);
            Chain chain({{0, 0, 0, 0}, {0.1f, 0.9f, 0.2f, 0}, {0.3f, 0.2f, 0.7f, 0}});
            chain.local->m_X[0].q = AxisAngle(0.3f, 1, 0.2f, 0.7f);
            chain.local->m_X[1].q = AxisAngle(1, 0.1f, 0.4f, -0.5f);
            chain.Update();
            SkeletonSetupAxes(*chain.skeleton, *chain.global, row, 1, 2, hand == 0, 1.0f);
            for (float x : values)
                for (float y : values)
                    for (float z : values)
                    {
                        // A lane without range holds no value.
                        const float4 dof{row.m_Max[0] != 0 ? x : 0.0f, row.m_Max[1] != 0 ? y : 0.0f, row.m_Max[2] != 0 ? z : 0.0f, 0.0f};
                        SkeletonSetDoF(*chain.skeleton, *chain.local, dof, 1);
                        const float4 rotation = chain.local->m_X[1].q;
                        float4 back;
                        SkeletonGetDoF(back, *chain.skeleton, *chain.local, 1);
                        ExpectNear4(back, dof, 2e-3f);
                        SkeletonSetDoF(*chain.skeleton, *chain.local, back, 1);
                        ExpectSameRotation(chain.local->m_X[1].q, rotation, 2e-4f);
                        if (HasFailure())
                        {
                            ADD_FAILURE() << "hand " << hand << " bone " << bone << " dof " << dof.x << " " << dof.y << " " << dof.z;
                            return;
                        }
                    }
        }
    }
}

TEST(SkeletonDoF, AlignTurnsTheMainAxisOntoTheReference)
{
    Chain chain({{0, 0, 0, 0}});
    chain.AxesOf(0).m_PostQ = AxisAngle(0, 0, 1, kPi / 2); // the frame's x is the node's +Y
    const float4 reference = AxisAngle(1, 0, 0, kPi / 2);   // +Y under it is +Z
    float4 rotation = AxisAngle(0, 1, 0, 0.3f);             // +Y under it is still +Y
    SkeletonAlign(*chain.skeleton, reference, rotation, 0);
    ExpectNear4(math::quatMulVec(rotation, {0, 1, 0, 0}), {0, 0, 1, 0});

    // Opposite axes have no shortest turn: the rotation stays.
    float4 opposite = AxisAngle(1, 0, 0, -kPi / 2);
    const float4 kept = opposite;
    SkeletonAlign(*chain.skeleton, reference, opposite, 0);
    ExpectNear4(opposite, kept, 0.0f);
    // No frame: nothing happens.
    chain.skeleton->m_Node[0].m_AxesId = -1;
    float4 untouched = AxisAngle(0, 1, 0, 0.3f);
    SkeletonAlign(*chain.skeleton, reference, untouched, 0);
    ExpectNear4(untouched, AxisAngle(0, 1, 0, 0.3f), 0.0f);
}

TEST(SkeletonDoF, LimbStretchIsSoftAndBounded)
{
    // A limb 1 + 1 long from the origin along +X.
    struct Case
    {
        float distance;
        float scale;
    };
    const float p = 0.2f;
    const Case cases[] = {
        {1.0f, 1.0f},            // r 0.5
        {1.6f, 1.0f},            // r = 1 - p exactly
        {2.0f, 1.0f + p * 0.25f}, // r 1: halfway, f 0.5
        {2.4f, 1.0f + p},        // r = 1 + p
        {5.0f, 1.0f + p},        // far beyond
    };
    for (const Case& c : cases)
    {
        Chain chain({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
        SkeletonLimbStretch(*chain.skeleton, 0, 1, 2, {0, c.distance, 0, 0}, {p, p, p, p}, *chain.local, *chain.global);
        EXPECT_NEAR(chain.local->m_X[1].t.x, c.scale, 1e-6f) << c.distance;
        EXPECT_NEAR(chain.local->m_X[2].t.x, c.scale, 1e-6f) << c.distance;
        EXPECT_EQ(chain.local->m_X[0].t.x, 0.0f);
    }
}

namespace
{
// Top, middle and end along a bent arm: upper 1 long along +X, lower 1 long along +X bent by a
// little about z; no limit frames, so the pre-bend keeps 90 % of the raw tangent.
struct Arm : Chain
{
    Arm() : Chain({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}})
    {
        for (uint32_t i = 0; i < 3; ++i)
            skeleton->m_Node[i].m_AxesId = -1;
        local->m_X[1].q = AxisAngle(0, 0, 1, 0.4f);
        Update();
    }
};
} // namespace

TEST(SkeletonDoF, TwoBoneIKReachesTargetsWithinReach)
{
    const float4 targets[] = {{1.2f, 0.8f, 0, 0}, {0.5f, -1.0f, 0.6f, 0}, {0, 0, 1.5f, 0}, {-0.4f, 0.3f, -0.2f, 0}, {1.9f, 0.1f, 0, 0}};
    for (const float4& target : targets)
    {
        Arm arm;
        xform goal;
        goal.t = target;
        SkeletonTwoBoneIK(*arm.skeleton, 0, 1, 2, goal, 1.0f, *arm.local, *arm.global);
        arm.Update();
        EXPECT_LT(Distance(arm.global->m_X[2].t, target), 1e-4f) << target.x << " " << target.y << " " << target.z;
        // The bones keep their lengths.
        EXPECT_NEAR(Distance(arm.global->m_X[1].t, arm.global->m_X[0].t), 1.0f, 1e-5f);
        EXPECT_NEAR(Distance(arm.global->m_X[2].t, arm.global->m_X[1].t), 1.0f, 1e-5f);
    }
}

TEST(SkeletonDoF, TwoBoneIKPointsAtTargetsBeyondReachAndWeightZeroKeepsThePose)
{
    Arm arm;
    xform goal;
    goal.t = {0, 3, 4, 0}; // 5 away, the arm reaches 2
    SkeletonTwoBoneIK(*arm.skeleton, 0, 1, 2, goal, 1.0f, *arm.local, *arm.global);
    arm.Update();
    ExpectNear4(arm.global->m_X[2].t, {0, 1.2f, 1.6f, 0}, 1e-3f);

    Arm still;
    const float4 top = still.local->m_X[0].q, middle = still.local->m_X[1].q;
    SkeletonTwoBoneIK(*still.skeleton, 0, 1, 2, goal, 0.0f, *still.local, *still.global);
    ExpectSameRotation(still.local->m_X[0].q, top, 1e-6f);
    ExpectSameRotation(still.local->m_X[1].q, middle, 1e-6f);
}

TEST(SkeletonDoF, TwoBoneIKOnDegenerateLimbsStaysFinite)
{
    struct Case
    {
        const char* what;
        std::vector<float4> translations;
        float4 target;
    };
    const Case cases[] = {
        {"straight limb", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, {1, 1, 0, 0}},
        {"zero-length upper bone", {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}, {0, 1, 0, 0}},
        {"zero-length limb", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 1, 0, 0}},
        {"target on the top node", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, {0, 0, 0, 0}},
        {"target straight behind", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, {-3, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Chain chain(c.translations);
        for (uint32_t i = 0; i < 3; ++i)
            chain.skeleton->m_Node[i].m_AxesId = -1;
        xform goal;
        goal.t = c.target;
        SkeletonTwoBoneIK(*chain.skeleton, 0, 1, 2, goal, 1.0f, *chain.local, *chain.global);
        for (uint32_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(motivo_test::Finite4(chain.local->m_X[i].q)) << c.what << " node " << i;
            EXPECT_TRUE(motivo_test::Finite4(chain.local->m_X[i].t)) << c.what << " node " << i;
        }
    }
    // A straight limb is not bent but still turned to point at the target.
    Chain straight({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    for (uint32_t i = 0; i < 3; ++i)
        straight.skeleton->m_Node[i].m_AxesId = -1;
    xform goal;
    goal.t = {0, 5, 0, 0};
    SkeletonTwoBoneIK(*straight.skeleton, 0, 1, 2, goal, 1.0f, *straight.local, *straight.global);
    straight.Update();
    ExpectNear4(straight.global->m_X[2].t, {0, 2, 0, 0}, 1e-4f);
}
