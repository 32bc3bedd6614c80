#pragma once

// The constant tables of the human rig: the body bones with their parents, muscles and default
// masses, the hand bones and muscles, the default limit frames, the goals and the mirror signs.
// Every lookup that checks its range compares unsigned, so negative indexes fail as well.
#include "Motivo/Human/HumanNames.h"
#include "Motivo/Math/xform.h"

#include <cstdint>

namespace motivo
{
namespace memory
{
class Allocator;
}
struct Hand;

constexpr int32_t kHumanHandBoneCount = 15;
constexpr int32_t kHumanHandMuscleCount = 20;
constexpr int32_t kHumanPhalangeCount = 3;
constexpr int32_t kHumanRequiredBoneCount = 15;
// Bones and muscles of the combined space: body, then left hand, then right hand.
constexpr int32_t kHumanTraitBoneCount = int32_t(kHumanBoneCount) + 2 * kHumanHandBoneCount;
constexpr int32_t kHumanTraitMuscleCount = int32_t(kHumanMuscleCount) + 2 * kHumanHandMuscleCount;

// One row of the default limit frames: angles in degrees; forced axis 0 none, 1 +X, 2 +Y,
// 3 +Z, -1 -X, -2 -Y, any other value -Z.
struct DefaultAxesInfo
{
    float m_PreQ[4];
    float m_MainAxis[3];
    float m_Min[3];
    float m_Max[3];
    float m_Sgn[3];
    uint32_t m_Type;
    int32_t m_ForceAxis;
};

// The three body bones of a goal's limb, top to end.
struct HumanGoalChain
{
    int32_t m_Top;
    int32_t m_Middle;
    int32_t m_End;
};

// Name parts of the hand bones and muscles (unchecked: callers keep them in range).
inline const char* HandFingerName(int finger) { return HumanFingerName(finger); }
inline const char* HandFingerDoFName(int dof) { return HumanFingerDoFName(dof); }
// "Proximal", "Intermediate", "Distal".
const char* HandPhalangeName(int phalange);

// The body muscle moved about axis (0 X twist, 1 Y, 2 Z) of the body bone, -1 when none.
int32_t BodyMuscleFromBone(int32_t bone, int32_t axis);
// The body bone of the muscle, -1 when none.
int32_t BodyBoneFromMuscle(int32_t muscle);
// The axis about which the body muscle turns its bone, -1 when none.
int32_t BodyAxisFromMuscle(int32_t muscle);
// The hand muscle (0-19) moved about the axis of the hand bone (0-14), -1 when none.
int32_t HandMuscleFromBone(int32_t handBone, int32_t axis);
// The hand bone of the hand muscle, -1 outside 0-19.
int32_t HandBoneFromMuscle(int32_t handMuscle);
// Whether a human avatar must map the body bone (false beyond the body bones).
bool IsRequiredHumanBone(int32_t bone);
// The parent of a bone of the combined space (0-53), -1 for the hips and outside the range.
int32_t HumanBoneParent(int32_t bone);
// The default mass of a body bone (the 24 sum to 82.5), 0 outside the body bones.
float HumanBoneDefaultMass(int32_t bone);

// The default limit frame of a body bone (0-23) and of a finger bone (0-14, both hands).
const DefaultAxesInfo& DefaultBodyAxesInfo(int32_t bone);
const DefaultAxesInfo& DefaultHandAxesInfo(int32_t handBone);

// The fixed rotation of a goal's frame and its limb (goal 0-3).
math::float4 GoalAxisRotation(int32_t goal);
HumanGoalChain GoalChain(int32_t goal);

// The sign that mirroring multiplies a centre-line muscle (0-17) by; 1 for the limb muscles,
// which mirroring swaps left for right instead.
float BodyMuscleMirrorSign(int32_t muscle);

// Every bone of the hand unmapped (-1); a new hand from the allocator, null when it fails.
void HandConstruct(Hand& hand);
Hand* HandCreate(memory::Allocator& allocator);
} // namespace motivo
