#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanSetup.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/Skeleton/Skeleton.h"

#include "TestSupport/MotivoTestMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace motivo;
using motivo::math::float4;
using motivo_test::ExpectNear4;

namespace
{
struct RigNode
{
    int32_t parent;
    int32_t bone; // body bone, -1 for the root
    float4 position;
};

// A figure standing in a T-pose facing +z, its left side at +x, hips 1 high, feet 0.08 above
// the ground; node 0 is the hierarchy's root at the origin. Every node has a limit frame.
const std::vector<RigNode> kTPose = {
    {-1, -1, {0, 0, 0, 0}},        {0, 0, {0, 1, 0, 0}},            // 1 hips
    {1, 1, {0.1f, 0.95f, 0, 0}},   {2, 3, {0.1f, 0.5f, 0, 0}},      // 2, 3 left leg
    {3, 5, {0.1f, 0.08f, 0, 0}},   {4, 19, {0.1f, 0.02f, 0.1f, 0}}, // 4, 5 left foot, toes
    {1, 2, {-0.1f, 0.95f, 0, 0}},  {6, 4, {-0.1f, 0.5f, 0, 0}},     // 6, 7 right leg
    {7, 6, {-0.1f, 0.08f, 0, 0}},  {8, 20, {-0.1f, 0.02f, 0.1f, 0}},
    {1, 7, {0, 1.1f, 0, 0}},       {10, 8, {0, 1.3f, 0, 0}},        // 10 spine, 11 chest
    {11, 9, {0, 1.5f, 0, 0}},      {12, 10, {0, 1.6f, 0, 0}},       // 12 neck, 13 head
    {11, 11, {0.05f, 1.45f, 0, 0}}, {14, 13, {0.2f, 1.45f, 0, 0}},  // 14 left shoulder, 15 upper arm
    {15, 15, {0.5f, 1.45f, 0, 0}}, {16, 17, {0.75f, 1.45f, 0, 0}},  // 16 forearm, 17 hand
    {11, 12, {-0.05f, 1.45f, 0, 0}}, {18, 14, {-0.2f, 1.45f, 0, 0}},
    {19, 16, {-0.5f, 1.45f, 0, 0}}, {20, 18, {-0.75f, 1.45f, 0, 0}},
    {13, 21, {0.03f, 1.65f, 0.05f, 0}}, {13, 22, {-0.03f, 1.65f, 0.05f, 0}}, {13, 23, {0, 1.58f, 0.05f, 0}},
};

struct Figure
{
    memory::ChainedAllocator allocator{1 << 16};
    Skeleton* skeleton = nullptr;
    SkeletonPose* global = nullptr;
    Human* human = nullptr;

    // The figure with every body bone mapped but those listed.
    explicit Figure(const std::vector<int32_t>& unmapped = {}, const std::vector<RigNode>& nodes = kTPose)
    {
        const uint32_t n = uint32_t(nodes.size());
        skeleton = CreateSkeleton(n, n, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
        for (uint32_t i = 0; i < n; ++i)
        {
            skeleton->m_Node[i].m_ParentId = nodes[i].parent;
            skeleton->m_Node[i].m_AxesId = int32_t(i);
            global->m_X[i].t = nodes[i].position;
        }
        human = HumanCreate(skeleton, CreateSkeletonPose(*skeleton, allocator), 0, n, allocator);
        for (uint32_t i = 0; i < n; ++i)
            if (nodes[i].bone >= 0)
            {
                bool skip = false;
                for (int32_t b : unmapped)
                    skip = skip || b == nodes[i].bone;
                if (!skip)
                    human->m_HumanBoneIndex[nodes[i].bone] = int32_t(i);
            }
    }

    void SetUp()
    {
        HumanAdjustMass(*human);
        HumanSetupAxes(*human, *global);
        HumanSetupCollider(*human, *global);
    }

    const Axes& AxesOfBone(int32_t bone) const
    {
        return skeleton->m_AxesArray[uint32_t(skeleton->m_Node[uint32_t(human->m_HumanBoneIndex[bone])].m_AxesId)];
    }
};
} // namespace

TEST(HumanSetup, CreateGivesTheDefaultHuman)
{
    memory::ChainedAllocator allocator(4096);
    Skeleton* skeleton = CreateSkeleton(2, 2, allocator);
    SkeletonPose* pose = CreateSkeletonPose(*skeleton, allocator);
    Human* human = HumanCreate(skeleton, pose, 2, 3, allocator);
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(human) % 16, 0u);
    EXPECT_EQ(human->m_Skeleton.Get(), skeleton);
    EXPECT_EQ(human->m_SkeletonPose.Get(), pose);
    EXPECT_EQ(human->m_HandlesCount, 2u);
    EXPECT_EQ(human->m_Handles[1].m_ID, 0xFFFFFFFFu);
    ASSERT_EQ(human->m_ColliderCount, 3u);
    EXPECT_EQ(human->m_ColliderArray[2].m_Type, 1u);
    EXPECT_EQ(human->m_HumanBoneIndex[5], -1);
    EXPECT_EQ(human->m_ColliderIndex[5], -1);
    EXPECT_EQ(human->m_Scale, 1.0f);
    EXPECT_EQ(human->m_ArmTwist, 0.5f);
    EXPECT_EQ(human->m_LegStretch, 0.05f);
    EXPECT_FALSE(human->m_HasLeftHand);
    EXPECT_TRUE(human->m_LeftHand.IsNull());
}

TEST(HumanSetup, MissingOptionalBonesHandTheirMassOn)
{
    Figure figure({8, 9, 11, 12, 19});
    HumanAdjustMass(*figure.human);
    const float* mass = figure.human->m_HumanBoneMass;
    EXPECT_NEAR(mass[7], (2.5f + 24.0f + 1.0f + 0.5f + 0.5f) / 82.5f, 1e-6f);
    for (int32_t b : {8, 9, 11, 12, 19})
        EXPECT_EQ(mass[b], 0.0f) << b;
    EXPECT_NEAR(mass[5], (0.8f + 0.2f) / 82.5f, 1e-6f);
    EXPECT_NEAR(mass[6], 0.8f / 82.5f, 1e-6f); // the right toes are mapped
    EXPECT_NEAR(mass[20], 0.2f / 82.5f, 1e-6f);
}

TEST(HumanSetup, TPoseRootScaleFeetAndSmallBones)
{
    Figure figure;
    figure.SetUp();
    const Human& human = *figure.human;
    // Left at +x and facing +z: the body's x points to -x, so the root is a half turn about y.
    ExpectNear4(float4{0, std::fabs(human.m_RootX.q.y), 0, 0}, float4{0, 1, 0, 0}, 1e-5f);
    EXPECT_NEAR(human.m_RootX.q.w, 0.0f, 1e-5f);
    EXPECT_EQ(human.m_Scale, human.m_RootX.t.y);
    EXPECT_GT(human.m_Scale, 1.0f);
    EXPECT_LT(human.m_Scale, 1.45f);
    // The figure is symmetric but for the left forearm's centre, taken from the upper arm
    // (0.475) where the right one's comes from the forearm (-0.625), at 1.5 / 82.5 of the mass.
    EXPECT_NEAR(human.m_RootX.t.x, (0.475f - 0.625f) * 1.5f / 82.5f, 1e-6f);

    EXPECT_NEAR(HumanGetFootHeight(human, true), 0.08f, 1e-6f);
    EXPECT_NEAR(HumanGetFootHeight(human, false), 0.08f, 1e-6f);
    for (int32_t b : {21, 22, 23})
        EXPECT_EQ(figure.AxesOfBone(b).m_Length, 0.1f) << b;
    EXPECT_NEAR(figure.AxesOfBone(3).m_Length, 0.42f, 1e-5f);  // knee to ankle
    EXPECT_NEAR(figure.AxesOfBone(10).m_Length, 0.1f, 1e-5f);  // head back to neck
    EXPECT_NEAR(figure.AxesOfBone(17).m_Length, 0.125f, 1e-5f); // hand back half its forearm
    // The local default pose is the global one made local.
    ExpectNear4(human.m_SkeletonPose->m_X[3].t, {0, -0.45f, 0, 0}, 1e-5f);
}

TEST(HumanSetup, WithoutChestTheSpineReachesUpToTheArms)
{
    Figure figure({8});
    figure.SetUp();
    float4 center;
    HumanBoneMassCenter(center, *figure.human, *figure.global, 7);
    ExpectNear4(center, {0, 0.1f * 1.1f + 0.45f * 2.9f, 0, 0}, 1e-5f);
    EXPECT_NEAR(figure.AxesOfBone(7).m_Length, 0.4f, 1e-5f); // spine to neck

    Figure full;
    HumanBoneMassCenter(center, *full.human, *full.global, 7);
    ExpectNear4(center, {0, 1.2f, 0, 0}, 1e-5f);
    // Left and right forearms differ on purpose: the left one from the upper arm.
    HumanBoneMassCenter(center, *full.human, *full.global, 15);
    ExpectNear4(center, {0.475f, 1.45f, 0, 0}, 1e-5f);
    HumanBoneMassCenter(center, *full.human, *full.global, 16);
    ExpectNear4(center, {-0.625f, 1.45f, 0, 0}, 1e-5f);
}

TEST(HumanSetup, CollidersForTheMappedBonesInBoneOrder)
{
    Figure figure({9, 11, 12, 19, 20, 21, 22, 23}); // the 15 required bones and the chest
    figure.SetUp();
    const Human& human = *figure.human;
    int32_t next = 0;
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
    {
        if (human.m_HumanBoneIndex[b] >= 0)
            EXPECT_EQ(human.m_ColliderIndex[b], next++) << b;
        else
            EXPECT_EQ(human.m_ColliderIndex[b], -1) << b;
    }
    EXPECT_EQ(next, 16);
    EXPECT_EQ(human.m_ColliderIndex[8], 8);
    EXPECT_EQ(human.m_ColliderIndex[10], 9);
    const Collider& hips = human.m_ColliderArray[0];
    EXPECT_EQ(hips.m_X.t.x, 0.0f);
    EXPECT_NEAR(hips.m_X.s.y, 0.2f, 1e-6f);
    EXPECT_NEAR(hips.m_X.s.z, 0.3f, 1e-6f);
    const Collider& leftLowerLeg = human.m_ColliderArray[3];
    EXPECT_NEAR(leftLowerLeg.m_X.s.x, 0.42f, 1e-5f);
    EXPECT_NEAR(leftLowerLeg.m_X.t.x, 0.21f, 1e-5f);
    EXPECT_NEAR(leftLowerLeg.m_X.s.y, 0.175f * 0.42f, 1e-6f);
    EXPECT_EQ(leftLowerLeg.m_Type, 4u);
    EXPECT_EQ(leftLowerLeg.m_YMotionType, 1u);
    EXPECT_EQ(leftLowerLeg.m_MaxLimitX, 130.0f);
    const Collider& head = human.m_ColliderArray[9];
    EXPECT_NEAR(head.m_X.s.x, 0.6f * 0.4f, 1e-6f); // shoulder width 0.4
    EXPECT_EQ(head.m_MaxLimitY, 20.0f);
}

TEST(HumanSetup, CoincidingLegsAndArmsAndZeroBonesStayFinite)
{
    std::vector<RigNode> collapsed = kTPose;
    for (RigNode& node : collapsed)
        node.position = {0, 1, 0, 0}; // every bone on one point
    Figure figure({}, collapsed);
    figure.SetUp();
    const Human& human = *figure.human;
    EXPECT_TRUE(motivo_test::Finite4(human.m_RootX.q));
    EXPECT_TRUE(motivo_test::Finite4(human.m_RootX.t));
    for (uint32_t i = 0; i < figure.skeleton->m_AxesCount; ++i)
    {
        const Axes& axes = figure.skeleton->m_AxesArray[i];
        EXPECT_TRUE(motivo_test::Finite4(axes.m_PreQ)) << i;
        EXPECT_TRUE(motivo_test::Finite4(axes.m_PostQ)) << i;
        EXPECT_TRUE(std::isfinite(axes.m_Length)) << i;
    }
    for (uint32_t i = 0; i < human.m_ColliderCount; ++i)
        EXPECT_TRUE(motivo_test::Finite4(human.m_ColliderArray[i].m_X.s)) << i;
}

TEST(HumanSetup, FingersPointAlongTheirPhalanges)
{
    // A left hand's index finger: proximal, intermediate, distal 0.04 apart along +x.
    std::vector<RigNode> nodes = kTPose;
    nodes.push_back({17, -1, {0.79f, 1.45f, 0, 0}});
    nodes.push_back({25, -1, {0.83f, 1.45f, 0, 0}});
    nodes.push_back({26, -1, {0.87f, 1.45f, 0, 0}});
    Figure figure({}, nodes);
    Hand hand;
    hand.m_HandBoneIndex[3] = 25;
    hand.m_HandBoneIndex[4] = 26;
    hand.m_HandBoneIndex[5] = 27;
    HandSetupAxes(hand, *figure.global, *figure.skeleton, true);
    EXPECT_NEAR(figure.skeleton->m_AxesArray[25].m_Length, 0.04f, 1e-5f);
    EXPECT_NEAR(figure.skeleton->m_AxesArray[27].m_Length, 0.03f, 1e-5f); // 0.75 of the one before
    ExpectNear4(figure.skeleton->m_AxesArray[25].m_Sgn, {-1, -1, -1, 1}, 0.0f);
    // The distal frame's x points on along the finger (the way back to the phalange before,
    // turned over by the negative factor).
    ExpectNear4(math::quatMulVec(figure.skeleton->m_AxesArray[27].m_PostQ, {1, 0, 0, 0}), {1, 0, 0, 0}, 1e-5f);
    // The right hand turns the x and z signs over.
    HandSetupAxes(hand, *figure.global, *figure.skeleton, false);
    ExpectNear4(figure.skeleton->m_AxesArray[25].m_Sgn, {1, -1, 1, -1}, 0.0f);
}
