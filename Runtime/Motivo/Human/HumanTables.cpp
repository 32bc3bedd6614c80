/*
 * Answers questions about the human rig from constant tables indexed by bone, muscle, finger or
 * goal number. Body lookups go from bone to muscle through one table and back through a second,
 * while hand lookups compute the mapping from a regular layout of four muscles per finger. The two
 * directions must stay exact inverses, and rows must keep the shared bone order, since other
 * tables and the rig set-up use the same numbers. Nothing here changes at run time; only the hand
 * functions at the end write to memory, and that belongs to a Hand.
 */
#include "Motivo/Human/HumanTables.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Memory/Allocator.h"

#include <new>

namespace motivo
{
namespace
{
constexpr int32_t kGoalCount = 4;

// Rows are found by position, and parent holds another row's index, whether or not that bone is
// mapped in a given avatar. A muscle of -1 marks an axis that no muscle drives.
struct BodyBoneRow
{
    int32_t parent;
    bool required;
    int32_t muscle[3]; // about X (twist), Y, Z
    float mass;
};

// clang-format off
constexpr BodyBoneRow kBodyBones[kHumanBoneCount] = {
    {-1, true,  {-1, -1, -1}, 12.0f}, // Hips
    { 0, true,  {20, 19, 18}, 10.0f}, // LeftUpperLeg
    { 0, true,  {28, 27, 26}, 10.0f}, // RightUpperLeg
    { 1, true,  {22, -1, 21},  4.0f}, // LeftLowerLeg
    { 2, true,  {30, -1, 29},  4.0f}, // RightLowerLeg
    { 3, true,  {-1, 24, 23},  0.8f}, // LeftFoot
    { 4, true,  {-1, 32, 31},  0.8f}, // RightFoot
    { 0, true,  { 2,  1,  0},  2.5f}, // Spine
    { 7, false, { 5,  4,  3}, 24.0f}, // Chest
    { 8, false, { 8,  7,  6},  1.0f}, // Neck
    { 9, true,  {11, 10,  9},  4.0f}, // Head
    { 8, false, {-1, 35, 34},  0.5f}, // LeftShoulder
    { 8, false, {-1, 44, 43},  0.5f}, // RightShoulder
    {11, true,  {38, 37, 36},  2.0f}, // LeftUpperArm
    {12, true,  {47, 46, 45},  2.0f}, // RightUpperArm
    {13, true,  {40, -1, 39},  1.5f}, // LeftLowerArm
    {14, true,  {49, -1, 48},  1.5f}, // RightLowerArm
    {15, true,  {-1, 42, 41},  0.5f}, // LeftHand
    {16, true,  {-1, 51, 50},  0.5f}, // RightHand
    { 5, false, {-1, -1, 25},  0.2f}, // LeftToes
    { 6, false, {-1, -1, 33},  0.2f}, // RightToes
    {10, false, {-1, 13, 12},  0.0f}, // LeftEye
    {10, false, {-1, 15, 14},  0.0f}, // RightEye
    {10, false, {-1, 17, 16},  0.0f}, // Jaw
};

// Bone and axis of each body muscle.
constexpr int32_t kMuscleBone[kHumanMuscleCount][2] = {
    {7, 2}, {7, 1}, {7, 0}, {8, 2}, {8, 1}, {8, 0}, {9, 2}, {9, 1}, {9, 0}, {10, 2}, {10, 1}, {10, 0},
    {21, 2}, {21, 1}, {22, 2}, {22, 1}, {23, 2}, {23, 1},
    {1, 2}, {1, 1}, {1, 0}, {3, 2}, {3, 0}, {5, 2}, {5, 1}, {19, 2},
    {2, 2}, {2, 1}, {2, 0}, {4, 2}, {4, 0}, {6, 2}, {6, 1}, {20, 2},
    {11, 2}, {11, 1}, {13, 2}, {13, 1}, {13, 0}, {15, 2}, {15, 0}, {17, 2}, {17, 1},
    {12, 2}, {12, 1}, {14, 2}, {14, 1}, {14, 0}, {16, 2}, {16, 0}, {18, 2}, {18, 1},
};

// Fixes the fourth component of m_PreQ at 1, so the rows are not unit quaternions. The other three
// are then tangents of half angles: -0.268 in x is a turn of about -30 degrees about X.
#define ROW(px, py, pz, mx, my, mz, nx, ny, nz, ax, ay, az, sx, sy, sz, force) \
    {{px, py, pz, 1.0f}, {mx, my, mz}, {nx, ny, nz}, {ax, ay, az}, {sx, sy, sz}, 1u, force}

// Same row order as kBodyBones. Apart from the hips, an axis without a muscle has a zero range
// here, as with Y of the lower legs, so giving it a muscle also needs limits. Right-side rows
// carry their mirroring in the sign columns.
constexpr DefaultAxesInfo kBodyAxes[kHumanBoneCount] = {
    ROW(0.0f, 0.0f, 0.0f,         -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),        // Hips
    ROW(-0.268f, 0.0f, 0.0f,       1, 0, 0, -60, -60, -90, 60, 60, 50, 1, 1, 1, 0),        // LeftUpperLeg
    ROW(-0.268f, 0.0f, 0.0f,       1, 0, 0, -60, -60, -90, 60, 60, 50, -1, -1, 1, 0),      // RightUpperLeg
    ROW(0.839f, 0.0f, 0.0f,        1, 0, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 0),          // LeftLowerLeg
    ROW(0.839f, 0.0f, 0.0f,        1, 0, 0, -90, 0, -80, 90, 0, 80, -1, 1, -1, 0),         // RightLowerLeg
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, -30, -50, 0, 30, 50, 1, 1, 1, -2),          // LeftFoot
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, -30, -50, 0, 30, 50, 1, -1, 1, -2),         // RightFoot
    ROW(0.0f, 0.0f, 0.0f,         -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),        // Spine
    ROW(0.0f, 0.0f, 0.0f,         -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),        // Chest
    ROW(0.0f, 0.0f, 0.0f,         -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),        // Neck
    ROW(0.0f, 0.0f, 0.0f,         -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 2),        // Head
    ROW(0.0f, 0.0f, 0.0f,          0, 0, 1, 0, -15, -15, 0, 15, 30, 1, 1, -1, 0),          // LeftShoulder
    ROW(0.0f, 0.0f, 0.0f,          0, 0, 1, 0, -15, -15, 0, 15, 30, 1, 1, 1, 0),           // RightShoulder
    ROW(0.0f, 0.268f, 0.364f,      0, 0, 1, -90, -100, -60, 90, 100, 100, 1, 1, -1, 0),    // LeftUpperArm
    ROW(0.0f, -0.268f, -0.364f,    0, 0, 1, -90, -100, -60, 90, 100, 100, -1, 1, 1, 0),    // RightUpperArm
    ROW(0.0f, 0.839f, 0.0f,        0, 1, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 0),          // LeftLowerArm
    ROW(0.0f, -0.839f, 0.0f,       0, 1, 0, -90, 0, -80, 90, 0, 80, -1, 1, 1, 0),          // RightLowerArm
    ROW(0.0f, 0.0f, 0.0f,          0, 0, 1, 0, -40, -80, 0, 40, 80, 1, 1, -1, 0),          // LeftHand
    ROW(0.0f, 0.0f, 0.0f,          0, 0, 1, 0, -40, -80, 0, 40, 80, 1, 1, 1, 0),           // RightHand
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 3),              // LeftToes
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 3),              // RightToes
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, -20, -10, 0, 20, 15, 1, 1, -1, 3),          // LeftEye
    ROW(0.0f, 0.0f, 0.0f,          1, 0, 0, 0, -20, -10, 0, 20, 15, 1, -1, -1, 3),         // RightEye
    ROW(0.09f, 0.0f, 0.0f,         1, 0, 0, 0, -10, -10, 0, 10, 10, 1, 1, -1, 3),          // Jaw
};

// Row is finger * 3 + phalange, shared by both hands. The non-zero ranges match
// HandMuscleFromBone: Z for every phalange, Y for the proximal ones only.
constexpr DefaultAxesInfo kHandAxes[kHumanHandBoneCount] = {
    ROW(0.0f, 0.125f, 0.125f,      0, 1, 0, 0, -25, -20, 0, 25, 20, -1, -1, 1, 0),         // Thumb Proximal
    ROW(0.0f, -0.2f, 0.0f,         0, 1, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, 0),             // Thumb Intermediate
    ROW(0.0f, -0.2f, 0.0f,         0, 1, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, 0),             // Thumb Distal
    ROW(0.0f, 0.08f, 0.3f,         0, 0, 1, 0, -20, -50, 0, 20, 50, -1, -1, -1, 0),        // Index Proximal
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Index Intermediate
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Index Distal
    ROW(0.0f, 0.04f, 0.3f,         0, 0, 1, 0, -7.5f, -50, 0, 7.5f, 50, -1, -1, -1, 0),    // Middle Proximal
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Middle Intermediate
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Middle Distal
    ROW(0.0f, -0.04f, 0.3f,        0, 0, 1, 0, -7.5f, -50, 0, 7.5f, 50, -1, 1, -1, 0),     // Ring Proximal
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Ring Intermediate
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Ring Distal
    ROW(0.0f, -0.08f, 0.3f,        0, 0, 1, 0, -20, -50, 0, 20, 50, -1, 1, -1, 0),         // Little Proximal
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Little Intermediate
    ROW(0.0f, 0.0f, 0.33f,         0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),            // Little Distal
};
#undef ROW

// Unit quaternions, unlike the rows above. The two feet share one rotation, while the hands have
// different ones.
constexpr float kGoalRotation[kGoalCount][4] = {
    {0.5f, -0.5f, 0.5f, 0.5f},
    {0.5f, -0.5f, 0.5f, 0.5f},
    {0.7071068f, 0.0f, 0.7071068f, 0.0f},
    {0.0f, 0.7071068f, 0.0f, 0.7071068f},
};
// Goals run left foot, right foot, left hand, right hand; kGoalRotation uses the same order.
constexpr HumanGoalChain kGoalChain[kGoalCount] = {{1, 3, 5}, {2, 4, 6}, {13, 15, 17}, {14, 16, 18}};

// Muscles 0 to 17 cover spine, chest, neck, head, eyes and jaw, stored as Z, Y and, where present,
// X. Mirroring keeps the Z bend and flips the other two, hence the pattern 1, -1, -1, shortened to
// 1, -1 for eyes and jaw.
constexpr float kCentreMirrorSign[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
// clang-format on

const char* const kPhalangeNames[kHumanPhalangeCount] = {"Proximal", "Intermediate", "Distal"};
// The phalange (0, 1, 2) that each finger degree of freedom moves.
constexpr int32_t kFingerDoFPhalange[kHumanFingerDoFCount] = {0, 0, 1, 2};

// An index of -1 becomes 4294967295 and fails the same single comparison as one that is too large.
bool InRange(int32_t index, uint32_t count)
{
    return uint32_t(index) < count;
}
} // namespace

const char* HandPhalangeName(int phalange)
{
    return kPhalangeNames[phalange];
}

// A result of -1 covers both bad arguments and an axis without a muscle. Bone 3 has muscle 21
// about axis 2 but none about axis 1.
int32_t BodyMuscleFromBone(int32_t bone, int32_t axis)
{
    if (!InRange(bone, kHumanBoneCount) || !InRange(axis, 3))
        return -1;
    return kBodyBones[bone].muscle[axis];
}

// Reads kMuscleBone, the inverse of the muscle columns in kBodyBones: muscle 21 leads back to bone
// 3, axis 2. A change to one table must be made in the other.
int32_t BodyBoneFromMuscle(int32_t muscle)
{
    return InRange(muscle, kHumanMuscleCount) ? kMuscleBone[muscle][0] : -1;
}

int32_t BodyAxisFromMuscle(int32_t muscle)
{
    return InRange(muscle, kHumanMuscleCount) ? kMuscleBone[muscle][1] : -1;
}

// A finger's four muscles are proximal bend, proximal spread, intermediate bend and distal bend.
// The spread takes slot 1, so later phalanges shift up by one: hand bone 5 is finger 1, phalange
// 2, and its Z muscle is 1 * 4 + 3 = 7.
int32_t HandMuscleFromBone(int32_t handBone, int32_t axis)
{
    if (!InRange(handBone, kHumanHandBoneCount) || !InRange(axis, 3))
        return -1;
    const int32_t finger = handBone / kHumanPhalangeCount;
    const int32_t phalange = handBone % kHumanPhalangeCount;
    // The proximal phalange bends (Z) and spreads (Y); the others only bend.
    if (axis == 2)
        return finger * kHumanFingerDoFCount + (phalange == 0 ? 0 : phalange + 1);
    if (axis == 1 && phalange == 0)
        return finger * kHumanFingerDoFCount + 1;
    return -1;
}

// Undoes HandMuscleFromBone: muscle 7 is finger 1, slot 3, so bone 1 * 3 + 2 = 5. Muscles 4 and 5
// both give bone 3, because the proximal phalange has two.
int32_t HandBoneFromMuscle(int32_t handMuscle)
{
    if (!InRange(handMuscle, kHumanHandMuscleCount))
        return -1;
    return (handMuscle / kHumanFingerDoFCount) * kHumanPhalangeCount + kFingerDoFPhalange[handMuscle % kHumanFingerDoFCount];
}

bool IsRequiredHumanBone(int32_t bone)
{
    return InRange(bone, kHumanBoneCount) && kBodyBones[bone].required;
}

// Body bones take 0 to 23, the left hand 24 to 38 and the right hand 39 to 53. Bone 39 becomes
// hand bone 0 and hangs from 18, the right hand; bone 41 has parent 40.
int32_t HumanBoneParent(int32_t bone)
{
    if (!InRange(bone, kHumanTraitBoneCount))
        return -1;
    if (bone < kHumanBoneCount)
        return kBodyBones[bone].parent;
    const bool left = bone < kHumanBoneCount + kHumanHandBoneCount;
    const int32_t handBone = bone - (left ? kHumanBoneCount : kHumanBoneCount + kHumanHandBoneCount);
    // A proximal phalange hangs from its hand, the others from the phalange before them.
    if (handBone % kHumanPhalangeCount == 0)
        return left ? 17 : 18;
    // Consecutive phalanges of a finger are neighbours in the combined numbering, so this never
    // crosses into another finger.
    return bone - 1;
}

float HumanBoneDefaultMass(int32_t bone)
{
    return InRange(bone, kHumanBoneCount) ? kBodyBones[bone].mass : 0.0f;
}

// The index is not checked, so callers must pass 0 to 23. The reference points into a constant
// table and stays valid for the whole run.
const DefaultAxesInfo& DefaultBodyAxesInfo(int32_t bone)
{
    return kBodyAxes[bone];
}

const DefaultAxesInfo& DefaultHandAxesInfo(int32_t handBone)
{
    return kHandAxes[handBone];
}

// The goal must be 0 to 3, as neither this nor GoalChain checks it.
math::float4 GoalAxisRotation(int32_t goal)
{
    const float* q = kGoalRotation[goal];
    return {q[0], q[1], q[2], q[3]};
}

HumanGoalChain GoalChain(int32_t goal)
{
    return kGoalChain[goal];
}

// Negative and out-of-range muscles also get 1, so the result can be multiplied in without a test.
float BodyMuscleMirrorSign(int32_t muscle)
{
    return InRange(muscle, 18) ? kCentreMirrorSign[muscle] : 1.0f;
}

// Needed before reusing a hand, since any index of 0 or more counts as mapped and 0 is a real
// node.
void HandConstruct(Hand& hand)
{
    for (int32_t& index : hand.m_HandBoneIndex)
        index = -1;
}

Hand* HandCreate(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Hand), 4);
    if (!memory)
        return nullptr;
    // The constructor leaves every bone unmapped.
    return new (memory) Hand();
}
} // namespace motivo
