/*
 * Keeps the display names of the human rig and the goal-to-bone mapping in constant tables, read
 * through one accessor per table. The accessors index directly without a range check, so the
 * caller keeps the index from 0 to the table's count minus one. The returned strings are literals
 * that live as long as the program and must not be freed.
 */
#include "Motivo/Human/HumanNames.h"

namespace motivo
{
namespace
{
// The position is the bone number, so reordering a name also breaks kHumanBoneNames' agreement
// with kHumanGoalBones.
const char* const kHumanBoneNames[kHumanBoneCount] = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",      "RightFoot",    "Spine",
    "Chest",         "Neck",         "Head",          "LeftShoulder", "RightShoulder", "LeftUpperArm",  "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand",     "RightHand",     "LeftToes",     "RightToes",     "LeftEye",       "RightEye",     "Jaw",
};

// Grouped as 0-17 centre, 18-25 left leg, 26-33 right leg, 34-42 left arm and 43-51 right arm.
// HumanPoseMirror and HumanFixMissingDoF use these offsets as plain numbers, so the order must not
// change on its own.
const char* const kHumanMuscleNames[kHumanMuscleCount] = {
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};

const char* const kHumanFingerNames[kHumanFingerCount] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kHumanFingerDoFNames[kHumanFingerDoFCount] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
// Indexes into kHumanBoneNames: goal 2 gives 17, which is "LeftHand".
const int kHumanGoalBones[4] = {5, 6, 17, 18};
} // namespace

const char* HumanBoneName(int bone)
{
    return kHumanBoneNames[bone];
}

const char* HumanMuscleName(int muscle)
{
    return kHumanMuscleNames[muscle];
}

const char* HumanFingerName(int finger)
{
    return kHumanFingerNames[finger];
}

const char* HumanFingerDoFName(int dof)
{
    return kHumanFingerDoFNames[dof];
}

int HumanGoalBone(int goal)
{
    return kHumanGoalBones[goal];
}
} // namespace motivo
