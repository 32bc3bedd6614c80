/*
 * Checks the names and lookups that put the body and both hands into one numbering of 54 bones and
 * 92 muscles. The body comes first, then the left hand, then the right: bones start at 0, 24 and
 * 39, muscles at 0, 52 and 72. Many cases sit at these seams, where a wrong offset shows first.
 */
#include "Motivo/Human/HumanTrait.h"

#include <gtest/gtest.h>

using namespace motivo;

TEST(HumanTrait, NameListsOfTheCombinedSpace)
{
    // Held by reference so that the address check at the end compares the function's own list and
    // not a copy.
    const std::vector<std::string>& muscles = HumanTraitMuscleNames();
    const std::vector<std::string>& bones = HumanTraitBoneNames();
    ASSERT_EQ(muscles.size(), 92u);
    ASSERT_EQ(bones.size(), 54u);
    EXPECT_EQ(muscles[0], "Spine Front-Back");
    EXPECT_EQ(muscles[51], "Right Hand In-Out");
    EXPECT_EQ(muscles[52], "Left Thumb 1 Stretched");
    // 57 is 52 + 1 * 4 + 1: left hand, finger 1, second muscle.
    EXPECT_EQ(muscles[57], "Left Index Spread");
    EXPECT_EQ(muscles[72], "Right Thumb 1 Stretched");
    EXPECT_EQ(muscles[91], "Right Little 3 Stretched");
    EXPECT_EQ(bones[23], "Jaw");
    EXPECT_EQ(bones[24], "Left Thumb Proximal");
    EXPECT_EQ(bones[28], "Left Index Intermediate");
    EXPECT_EQ(bones[53], "Right Little Distal");
    EXPECT_EQ(HumanTraitHandBoneName(false, 0), "Right Thumb Proximal");
    EXPECT_EQ(HumanTraitHandBoneName(true, 14), "Left Little Distal");
    EXPECT_EQ(HumanTraitHandBoneName(true, 15), "");
    // Built once: the same list every time.
    EXPECT_EQ(&HumanTraitMuscleNames(), &muscles);
}

TEST(HumanTrait, ConversionsBetweenBonesAndMuscles)
{
    struct Case
    {
        int32_t bone, dof, muscle;
    };
    // Bones 38 and 39 lie on either side of the seam between the hands: 38 takes the last left
    // muscle, 52 + 19 = 71, and 39 the first right one, 72. Bone 3 with axis 5 is a real bone with
    // an axis out of range.
    const Case cases[] = {
        {0, 0, -1}, {24, 2, 52}, {24, 0, -1}, {24, 1, 53}, {3, 5, -1}, {3, 2, 21}, {-1, 0, -1}, {54, 2, -1},
        {38, 2, 71}, {39, 2, 72}, {53, 2, 91}, {40, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HumanTraitMuscleFromBone(c.bone, c.dof), c.muscle) << c.bone << " " << c.dof;
    EXPECT_EQ(HumanTraitBoneFromMuscle(92), -1);
    EXPECT_EQ(HumanTraitBoneFromMuscle(-1), -1);
    EXPECT_EQ(HumanTraitBoneFromMuscle(52), 24);
    EXPECT_EQ(HumanTraitBoneFromMuscle(55), 26);
    EXPECT_EQ(HumanTraitBoneFromMuscle(91), 53);
    // Every muscle is found again through its bone.
    for (int32_t m = 0; m < 92; ++m)
        EXPECT_EQ(HumanTraitMuscleFromBone(HumanTraitBoneFromMuscle(m), HumanTraitDoFFromMuscle(m)), m) << m;
}

TEST(HumanTrait, RequiredBonesAndDefaultRanges)
{
    EXPECT_EQ(HumanTraitRequiredBoneCount(), 15);
    EXPECT_FALSE(HumanTraitRequiredBone(30));
    EXPECT_TRUE(HumanTraitRequiredBone(10));
    struct Case
    {
        int32_t muscle;
        float min, max;
    };
    // The last two muscles are out of range and must give a range of 0 to 0.
    const Case cases[] = {
        {18, -90, 50},  // left upper leg, z
        {21, -80, 80},  // left lower leg stretch
        {24, -30, 30},  // left foot twist in-out: the foot's y
        {52, -20, 20},  // left thumb 1 stretched: proximal z
        {53, -25, 25},  // left thumb spread: proximal y
        {81, -7.5f, 7.5f}, // right middle spread: 72 + 4 * 2 + 1
        {78, -45, 45},     // right index 2 stretched: intermediate z
        {92, 0, 0}, {-5, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HumanTraitMuscleDefaultMin(c.muscle), c.min) << c.muscle;
        EXPECT_EQ(HumanTraitMuscleDefaultMax(c.muscle), c.max) << c.muscle;
    }
}
