/*
 * Checks the humanoid lookup tables by spot values and by round trips between lookups that must
 * undo each other. Bones and muscles are plain integers: body bones 0 to 23, body muscles 0 to 51,
 * and for each hand 15 bones and 20 muscles. Axes 0, 1 and 2 are x, y and z, and an index lookup
 * with no match answers -1. The tests share no state and can run in any order, but they lean on
 * one numbering, so moving a bone or muscle breaks several at once.
 */
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Memory/ChainedAllocator.h"

#include <gtest/gtest.h>

#include <string>

using namespace motivo;

// The upper leg's muscles are numbered from axis 2 down to axis 0: bone 1 has 18 on z, 19 on y and
// 20 on x. A muscle therefore cannot be found by adding the axis to a base number.
TEST(HumanTables, BodyMuscleFromBoneChecksBoneAxisAndMissingMuscles)
{
    struct Case
    {
        int32_t bone, axis, muscle;
    };
    // Some rows probe the bounds: bone 24 is one past the last body bone, and axes 3 and -1 lie
    // outside the three axes. Each must give -1.
    const Case cases[] = {
        {0, 0, -1}, {0, 1, -1}, {0, 2, -1},   // the hips have no muscle
        {3, 1, -1}, {15, 1, -1},              // lower legs and forearms have no side swing
        {5, 0, -1}, {19, 1, -1}, {19, 2, 25}, // feet and toes have no twist; toes only bend
        {24, 0, -1}, {0, 3, -1}, {-1, 0, -1}, {1, -1, -1},
        {1, 0, 20}, {1, 1, 19}, {1, 2, 18}, {7, 2, 0}, {23, 1, 17}, {18, 1, 51}, {13, 0, 38},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BodyMuscleFromBone(c.bone, c.axis), c.muscle) << c.bone << " " << c.axis;
}

// Going from a muscle to its bone and axis and back to the same number proves that no two muscles
// share a pair, since a shared pair could return only one of them.
TEST(HumanTables, MusclesAndBonesAgreeBothWays)
{
    // 52 is one past the last body muscle. In the combined numbering it is the left hand's first,
    // but the body lookups must still reject it.
    EXPECT_EQ(BodyBoneFromMuscle(52), -1);
    EXPECT_EQ(BodyBoneFromMuscle(-1), -1);
    EXPECT_EQ(BodyAxisFromMuscle(52), -1);
    // Every muscle is found again from its bone and axis, and every bone but the hips bends.
    for (int32_t m = 0; m < kHumanMuscleCount; ++m)
        EXPECT_EQ(BodyMuscleFromBone(BodyBoneFromMuscle(m), BodyAxisFromMuscle(m)), m) << m;
    for (int32_t b = 1; b < kHumanBoneCount; ++b)
        EXPECT_NE(BodyMuscleFromBone(b, 2), -1) << b;
    // The name says which bone it moves.
    EXPECT_EQ(std::string(HumanMuscleName(21)), "Left Lower Leg Stretch");
    EXPECT_EQ(BodyBoneFromMuscle(21), 3);
    EXPECT_EQ(std::string(HumanMuscleName(44)), "Right Shoulder Front-Back");
    EXPECT_EQ(BodyBoneFromMuscle(44), 12);
    EXPECT_EQ(BodyAxisFromMuscle(44), 1);
}

// A hand bone is finger * 3 + phalanx, thumb first, and a finger's four muscles start at finger *
// 4: proximal z, proximal y, intermediate z, distal z. Bone 4 is finger 1, phalanx 1, so on axis 2
// its muscle is 1 * 4 + 2 = 6.
TEST(HumanTables, HandMusclesAndBones)
{
    struct Case
    {
        int32_t bone, axis, muscle;
    };
    const Case cases[] = {
        {1, 1, -1}, {4, 2, 6}, {0, 2, 0}, {0, 1, 1}, {0, 0, -1}, {1, 2, 2}, {2, 2, 3}, {2, 1, -1},
        {12, 1, 17}, {14, 2, 19}, {15, 2, -1}, {-1, 2, -1}, {3, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HandMuscleFromBone(c.bone, c.axis), c.muscle) << c.bone << " " << c.axis;
    // Proximal bones appear twice, for stretch and spread, which is how twenty muscles fold onto
    // fifteen bones.
    const int32_t boneOfMuscle[kHumanHandMuscleCount] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12, 13, 14};
    for (int32_t m = 0; m < kHumanHandMuscleCount; ++m)
        EXPECT_EQ(HandBoneFromMuscle(m), boneOfMuscle[m]) << m;
    EXPECT_EQ(HandBoneFromMuscle(20), -1);
    EXPECT_EQ(std::string(HandFingerName(1)) + " " + HandPhalangeName(2), "Index Distal");
    EXPECT_EQ(std::string(HandFingerName(0)) + " " + HandFingerDoFName(0), "Thumb 1 Stretched");
}

TEST(HumanTables, FifteenRequiredBones)
{
    // The list and the count work together: nine optional bones out of 24, with 15 required in
    // total, leave every bone outside this list required. The count alone would let two bones swap
    // roles.
    const int32_t optional[] = {8, 9, 11, 12, 19, 20, 21, 22, 23};
    int required = 0;
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
        required += IsRequiredHumanBone(b) ? 1 : 0;
    EXPECT_EQ(required, 15);
    for (int32_t b : optional)
        EXPECT_FALSE(IsRequiredHumanBone(b)) << HumanBoneName(b);
    EXPECT_TRUE(IsRequiredHumanBone(0));
    EXPECT_TRUE(IsRequiredHumanBone(18));
    EXPECT_FALSE(IsRequiredHumanBone(24));
    EXPECT_FALSE(IsRequiredHumanBone(-1));
}

// A proximal finger bone hangs from its hand, 17 or 18, and the other phalanges from the bone
// before them. Bone 27 starts the left index finger, so its parent is 17 and not 26.
TEST(HumanTables, ParentsOfTheCombinedSpace)
{
    struct Case
    {
        int32_t bone, parent;
    };
    const Case cases[] = {
        {0, -1}, {1, 0}, {3, 1}, {9, 8}, {10, 9}, {13, 11}, {18, 16}, {21, 10},
        {24, 17}, {25, 24}, {26, 25}, {27, 17}, {38, 37}, {39, 18}, {40, 39}, {42, 18}, {53, 52},
        {54, -1}, {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HumanBoneParent(c.bone), c.parent) << c.bone;
}

TEST(HumanTables, DefaultMassesAndTheirFractions)
{
    float total = 0.0f;
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
        total += HumanBoneDefaultMass(b);
    EXPECT_NEAR(total, 82.5f, 1e-4f);
    EXPECT_EQ(HumanBoneDefaultMass(24), 0.0f);

    // A new Human holds masses as fractions of the total: bone 8 has 24 of 82.5, about 0.291.
    // Changing one default mass shifts the total and with it the other nonzero fractions.
    Human human;
    EXPECT_NEAR(human.m_HumanBoneMass[8], 24.0f / 82.5f, 1e-6f);
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
        EXPECT_LE(human.m_HumanBoneMass[b], human.m_HumanBoneMass[8]) << b;
    for (int32_t b : {21, 22, 23})
        EXPECT_EQ(human.m_HumanBoneMass[b], 0.0f);
}

TEST(HumanTables, DefaultLimitFramesHoldTheTablesInSinglePrecision)
{
    const DefaultAxesInfo& leftUpperArm = DefaultBodyAxesInfo(13);
    EXPECT_EQ(leftUpperArm.m_PreQ[1], 0.268f);
    EXPECT_EQ(leftUpperArm.m_PreQ[2], 0.364f);
    // The four values are not of unit length: w stays 1 beside 0.268 and 0.364, so the squares sum
    // to at least 1.20.
    EXPECT_EQ(leftUpperArm.m_PreQ[3], 1.0f);
    EXPECT_EQ(leftUpperArm.m_Min[1], -100.0f);
    EXPECT_EQ(leftUpperArm.m_Max[2], 100.0f);
    EXPECT_EQ(leftUpperArm.m_Sgn[2], -1.0f);
    EXPECT_EQ(DefaultBodyAxesInfo(14).m_PreQ[2], -0.364f);
    EXPECT_EQ(DefaultBodyAxesInfo(5).m_ForceAxis, -2);
    EXPECT_EQ(DefaultBodyAxesInfo(10).m_ForceAxis, 2);
    EXPECT_EQ(DefaultBodyAxesInfo(23).m_PreQ[0], 0.09f);
    EXPECT_EQ(DefaultBodyAxesInfo(0).m_MainAxis[0], -1.0f);
    EXPECT_EQ(DefaultHandAxesInfo(6).m_Min[1], -7.5f);
    EXPECT_EQ(DefaultHandAxesInfo(9).m_Sgn[1], 1.0f);
    EXPECT_EQ(DefaultHandAxesInfo(1).m_PreQ[1], -0.2f);
    for (int32_t b = 0; b < kHumanBoneCount; ++b)
        EXPECT_EQ(DefaultBodyAxesInfo(b).m_Type, 1u);
    for (int32_t h = 0; h < kHumanHandBoneCount; ++h)
        EXPECT_EQ(DefaultHandAxesInfo(h).m_Type, 1u);
    // A lane with no muscle has no range: the hips aside, every bone without an axis's muscle
    // has min = max = 0 on it.
    for (int32_t b = 1; b < kHumanBoneCount; ++b)
        for (int32_t axis = 0; axis < 3; ++axis)
            if (BodyMuscleFromBone(b, axis) == -1)
            {
                EXPECT_EQ(DefaultBodyAxesInfo(b).m_Min[axis], 0.0f) << b << " " << axis;
                EXPECT_EQ(DefaultBodyAxesInfo(b).m_Max[axis], 0.0f) << b << " " << axis;
            }
}

TEST(HumanTables, GoalsAndMirrorSigns)
{
    const int32_t bones[kHumanGoalCount] = {5, 6, 17, 18};
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        // The chain is checked against the parent table so that the two cannot drift apart: goal 3
        // ends at bone 18, whose parent 16 must be the chain's middle bone.
        const HumanGoalChain chain = GoalChain(g);
        EXPECT_EQ(chain.m_End, bones[g]);
        EXPECT_EQ(HumanGoalBone(g), bones[g]);
        EXPECT_EQ(HumanBoneParent(chain.m_End), chain.m_Middle);
        EXPECT_EQ(HumanBoneParent(chain.m_Middle), chain.m_Top);
        const math::float4 q = GoalAxisRotation(g);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    }
    EXPECT_EQ(GoalAxisRotation(2).x, 0.7071068f);
    EXPECT_EQ(GoalAxisRotation(2).w, 0.0f);
    EXPECT_EQ(GoalAxisRotation(0).y, -0.5f);

    // Front-back and down-up muscles keep their sign in a mirror; left-right, twists and in-out
    // turn over.
    const float signs[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int32_t m = 0; m < 18; ++m)
        EXPECT_EQ(BodyMuscleMirrorSign(m), signs[m]) << HumanMuscleName(m);
    EXPECT_EQ(BodyMuscleMirrorSign(18), 1.0f);
}

TEST(HumanTables, HandsStartUnmapped)
{
    memory::ChainedAllocator chain(1024);
    Hand* hand = HandCreate(chain);
    ASSERT_NE(hand, nullptr);
    for (int32_t index : hand->m_HandBoneIndex)
        EXPECT_EQ(index, -1);
    // Dirties one entry first. Without the 7, a HandConstruct that did nothing would pass, because
    // HandCreate already left -1 there.
    hand->m_HandBoneIndex[4] = 7;
    HandConstruct(*hand);
    EXPECT_EQ(hand->m_HandBoneIndex[4], -1);
}
