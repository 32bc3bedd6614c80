#pragma once

// Names of the human rig: body bones, body muscles, fingers and finger degrees of freedom.
namespace motivo
{
enum
{
    kHumanBoneCount = 24,
    kHumanMuscleCount = 52,
    kHumanFingerCount = 5,
    kHumanFingerDoFCount = 4,
};

// The body bone b (0 ... 23).
const char* HumanBoneName(int bone);
// The body muscle m (0 ... 51).
const char* HumanMuscleName(int muscle);
// "Thumb" ... "Little".
const char* HumanFingerName(int finger);
// "1 Stretched", "Spread", "2 Stretched", "3 Stretched".
const char* HumanFingerDoFName(int dof);
// The body bones of the four goals: left foot, right foot, left hand, right hand.
int HumanGoalBone(int goal);
} // namespace motivo
