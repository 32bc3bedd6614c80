/*
 * Turns a skeleton's default global pose into a rig that muscle values can drive. HumanCreate
 * allocates the rig. HumanAdjustMass should then run before HumanSetupAxes, which weighs the bones
 * to find the root and scale and writes limit frames into the shared skeleton. HumanSetupCollider
 * and HumanGetFootHeight read lengths back from those frames, so they come last. Body bones reach
 * their nodes through m_HumanBoneIndex, where a negative entry means unmapped, and optional bones
 * have fallbacks.
 */
#include "Motivo/Human/HumanSetup.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/Skeleton/SkeletonDoF.h"

#include <cmath>
#include <initializer_list>
#include <new>

namespace motivo
{
using math::float4;

namespace
{
// The values index m_HumanBoneIndex, m_HumanBoneMass and the rows of the default tables, so the
// order is fixed. Left and right alternate, which the arithmetic below relies on: bone + 2 is the
// next bone down the same limb (upper leg 1, lower leg 3, foot 5), and toes 19 - 14 gives foot 5.
enum Bone
{
    kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kChest, kNeck, kHead,
    kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand,
    kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw,
};

// Returns null when the allocation fails; otherwise every element has been constructed in place,
// so no caller sees raw memory.
template<class T> T* NewArray(memory::Allocator& allocator, uint32_t count)
{
    T* elements = memory::AllocateArray<T>(allocator, count, 16);
    if (elements)
        for (uint32_t i = 0; i < count; ++i)
            new (&elements[i]) T();
    return elements;
}

bool Mapped(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// The bone must be mapped: an index of -1 would be cast to 4294967295 and used as a node number.
float4 P(const Human& human, const SkeletonPose& global, int bone)
{
    return global.m_X[uint32_t(human.m_HumanBoneIndex[bone])].t;
}




// Adding before clearing keeps the total mass unchanged. A second call adds nothing, because the
// source then holds zero.
void MoveMass(Human& human, int from, int to)
{
    if (Mapped(human, from))
        return;
    human.m_HumanBoneMass[to] += human.m_HumanBoneMass[from];
    human.m_HumanBoneMass[from] = 0.0f;
}

// The node the limit frame of a body bone points at and the length factor.
struct Reference
{
    int32_t node;
    float factor;
};

// The list is in order of preference. When nothing in it is mapped, node -1 still carries the
// factor.
Reference FirstMapped(const Human& human, std::initializer_list<int> bones, float factor = 1.0f)
{
    for (int bone : bones)
        if (Mapped(human, bone))
            return {human.m_HumanBoneIndex[bone], factor};
    return {-1, factor};
}

// Limb bones point at the next bone down, and trunk bones at the nearest mapped bone above them.
// End bones have nothing further along, so they use an earlier bone or no node at all.
Reference BodyReference(const Human& human, const SkeletonPose& global, int bone)
{
    switch (bone)
    {
    case kHips: return FirstMapped(human, {kSpine});
    case kLeftUpperLeg: case kRightUpperLeg: case kLeftLowerLeg: case kRightLowerLeg:
    case kLeftShoulder: case kRightShoulder: case kLeftUpperArm: case kRightUpperArm: case kLeftLowerArm: case kRightLowerArm:
        return FirstMapped(human, {bone + 2});
    // The foot has no reference node; its height above y = 0 goes in the factor instead. A foot at
    // y = 0.1 gives {-1, -0.1}.
    case kLeftFoot: case kRightFoot: return {-1, -P(human, global, bone).y};
    case kSpine: return FirstMapped(human, {kChest, kNeck, kHead});
    case kChest: return FirstMapped(human, {kNeck, kHead});
    case kNeck: return FirstMapped(human, {kHead});
    // The head looks back down the trunk, hence the negative factors. They shrink as the reference
    // gets further away: neck -1, chest -0.5, spine -0.25.
    case kHead:
        if (Mapped(human, kNeck))
            return {human.m_HumanBoneIndex[kNeck], -1.0f};
        if (Mapped(human, kChest))
            return {human.m_HumanBoneIndex[kChest], -0.5f};
        return FirstMapped(human, {kSpine}, -0.25f);
    case kLeftHand: case kRightHand: return FirstMapped(human, {bone - 2}, -0.5f);
    case kLeftToes: case kRightToes: return FirstMapped(human, {bone - 14}, 0.5f);
    default: return {-1, 0.1f}; // eyes and jaw
    }
}

// The list must not be empty, since the sum is divided by its size.
float4 Average(std::initializer_list<float4> points)
{
    float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (const float4& p : points)
        sum = sum + p;
    return sum * (1.0f / float(points.size()));
}

void SetMotion(Collider& c, uint32_t type, uint32_t x, uint32_t y, uint32_t z)
{
    c.m_Type = type;
    c.m_XMotionType = x;
    c.m_YMotionType = y;
    c.m_ZMotionType = z;
}

void SetLimits(Collider& c, float minX, float maxX, float maxY, float maxZ)
{
    c.m_MinLimitX = minX;
    c.m_MaxLimitX = maxX;
    c.m_MaxLimitY = maxY;
    c.m_MaxLimitZ = maxZ;
}

// Leaves s.x alone, because HumanSetupCollider has already put the bone length there.
void SetSize(Collider& c, float y, float z)
{
    c.m_X.s.y = y;
    c.m_X.s.z = z;
}

// Limbs take their thickness from their own length, while trunk, head, feet and toes take it from
// the hip or shoulder width. Hips 0.2 apart give a hip collider of 0.2 by 0.3 in y and z. The
// caller must set s.x and t.x first, as the hips and head replace one of them.
void ShapeCollider(Collider& c, int bone, float length, float hips, float shoulders)
{
    const float L = length, H = hips, S = shoulders;
    switch (bone)
    {
    case kHips: c.m_X.t.x = 0.0f; SetSize(c, H, 1.5f * H); SetMotion(c, 1, 0, 0, 0); break;
    case kLeftUpperLeg: case kRightUpperLeg: SetSize(c, 0.175f * L, 0.175f * L); SetMotion(c, 4, 2, 2, 2); SetLimits(c, -70, 10, 45, 60); break;
    case kLeftLowerLeg: case kRightLowerLeg: SetSize(c, 0.175f * L, 0.175f * L); SetMotion(c, 4, 2, 1, 2); SetLimits(c, 0, 130, 0, 10); break;
    case kLeftFoot: case kRightFoot:
        c.m_X.t.y = -0.2125f * S; SetSize(c, 0.85f * S, 0.4f * S); SetMotion(c, 1, 2, 2, 2); SetLimits(c, -45, 20, 30, 50); break;
    case kSpine: SetSize(c, 0.8f * H, 1.2f * H); SetMotion(c, 2, 2, 2, 2); SetLimits(c, -7, 7, 7, 7); break;
    case kChest: SetSize(c, 0.6f * S, S); SetMotion(c, 1, 2, 2, 2); SetLimits(c, -11, 11, 11, 11); break;
    case kNeck: c.m_X.t.y = 0.1f * L; SetSize(c, 0.33f * L, 0.33f * L); SetMotion(c, 2, 2, 2, 2); SetLimits(c, -10, 10, 20, 5); break;
    case kHead:
        c.m_X.t.y = 0.12f * S; c.m_X.s.x = 0.6f * S; SetSize(c, 0.45f * S, 0.4f * S); SetMotion(c, 2, 2, 2, 2); SetLimits(c, -5, 8, 20, 10); break;
    case kLeftShoulder: case kRightShoulder: SetSize(c, 0.2f * S, 0.1f * S); SetMotion(c, 0, 0, 0, 0); break;
    case kLeftUpperArm: case kRightUpperArm: SetSize(c, 0.25f * L, 0.25f * L); SetMotion(c, 4, 2, 2, 2); SetLimits(c, -100, 100, 20, 45); break;
    // The forearms bend in opposite directions about X, so the range is -130 to 0 here and 0 to
    // 130 on the right.
    case kLeftLowerArm: SetSize(c, 0.25f * L, 0.25f * L); SetMotion(c, 4, 2, 1, 2); SetLimits(c, -130, 0, 5, 20); break;
    case kRightLowerArm: SetSize(c, 0.25f * L, 0.25f * L); SetMotion(c, 4, 2, 1, 2); SetLimits(c, 0, 130, 5, 20); break;
    case kLeftHand: case kRightHand: SetSize(c, 0.2f * L, 0.5f * L); SetMotion(c, 1, 2, 2, 2); SetLimits(c, -30, 30, 40, 25); break;
    case kLeftToes: case kRightToes: c.m_X.t.y = -0.1f * S; SetSize(c, 0.2f * S, 0.4f * S); SetMotion(c, 0, 0, 0, 0); break;
    default: SetMotion(c, 0, 0, 0, 0); break; // eyes and jaw
    }
}
} // namespace

Human* HumanCreate(Skeleton* skeleton, SkeletonPose* pose, uint32_t handleCount, uint32_t colliderCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(Human), 16);
    if (!memory)
        return nullptr;
    Human* human = new (memory) Human();
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(pose);
    human->m_HandlesCount = handleCount;
    human->m_ColliderCount = colliderCount;
    // A count of zero skips the allocation and leaves the array pointer as the constructor made
    // it.
    if (handleCount > 0)
    {
        human->m_Handles.Set(NewArray<Handle>(allocator, handleCount));
        if (human->m_Handles.IsNull())
            return nullptr;
    }
    if (colliderCount > 0)
    {
        human->m_ColliderArray.Set(NewArray<Collider>(allocator, colliderCount));
        if (human->m_ColliderArray.IsNull())
            return nullptr;
    }
    return human;
}

// Order matters: neck and shoulders must reach the chest before the chest is passed on. With all
// four unmapped and default masses, the chest collects 24 + 1 + 0.5 + 0.5 = 26 and the spine ends
// at 28.5. Moving the chest first would strand the other 2 on an unmapped bone, which
// HumanComputeMassCenter skips.
void HumanAdjustMass(Human& human)
{
    MoveMass(human, kNeck, kChest);
    MoveMass(human, kLeftShoulder, kChest);
    MoveMass(human, kRightShoulder, kChest);
    MoveMass(human, kChest, kSpine);
    MoveMass(human, kLeftToes, kLeftFoot);
    MoveMass(human, kRightToes, kRightFoot);
}

// Most cases average the bone's joint with its neighbours; bones without a case of their own, such
// as feet and hands, use their own position. The bone and the required bones it reads must be
// mapped.
void HumanBoneMassCenter(float4& center, const Human& human, const SkeletonPose& global, int32_t bone)
{
    auto p = [&](int b) { return P(human, global, b); };
    switch (bone)
    {
    case kHips: center = Average({p(kLeftUpperLeg), p(kRightUpperLeg), p(kSpine)}); break;
    case kLeftUpperLeg: case kRightUpperLeg: case kLeftLowerLeg: case kRightLowerLeg:
    case kLeftShoulder: case kRightShoulder: case kLeftUpperArm: case kRightUpperArm:
        center = Average({p(bone), p(bone + 2)});
        break;
    case kSpine:
        // Without a chest the spine stands for the whole upper trunk, so the upper arms dominate.
        // The weights sum to 1: with the spine at height 1 and both arms at 1.5, the centre is at
        // 0.1 + 0.45 * 3 = 1.45.
        center = Mapped(human, kChest) ? Average({p(kSpine), p(kChest)}) : 0.1f * p(kSpine) + 0.45f * (p(kLeftUpperArm) + p(kRightUpperArm));
        break;
    case kChest:
        if (Mapped(human, kNeck) && Mapped(human, kLeftShoulder) && Mapped(human, kRightShoulder))
            center = Average({p(kChest), p(kNeck), p(kLeftShoulder), p(kRightShoulder)});
        else
            center = Average({p(kChest), p(kLeftUpperArm), p(kRightUpperArm)});
        break;
    case kNeck: center = Average({p(kNeck), p(kHead)}); break;
    // The left forearm's centre takes the upper arm, the right one's the forearm.
    case kLeftLowerArm: center = Average({p(kLeftUpperArm), p(kLeftHand)}); break;
    case kRightLowerArm: center = Average({p(kRightLowerArm), p(kRightHand)}); break;
    default: center = p(bone); break;
    }
}

// Divides by the mass actually summed, so the result stays a weighted mean when bones are
// unmapped. Their own mass counts only if HumanAdjustMass has moved it first.
void HumanComputeMassCenter(float4& center, const Human& human, const SkeletonPose& global)
{
    float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    float mass = 0.0f;
    for (int b = 0; b < kHumanBoneCount; ++b)
    {
        if (!Mapped(human, b))
            continue;
        float4 c;
        HumanBoneMassCenter(c, human, global, b);
        sum = sum + human.m_HumanBoneMass[b] * c;
        mass += human.m_HumanBoneMass[b];
    }
    center = sum * math::rcpClamped(float4{mass, mass, mass, mass}).x;
    center.w = 0.0f;
}

// Builds a frame from four joints: x sums the left-to-right vectors of hips and shoulders, y runs
// from the middle of the hips to the middle of the shoulders. If either has no usable direction,
// the result falls back to the inverse root rotation.
void HumanComputeOrientation(float4& rotation, const Human& human, const SkeletonPose& global)
{
    auto p = [&](int b) { return P(human, global, b); };
    float4 x, y;
    if (!math::normalize3((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)), x) ||
        !math::normalize3(Average({p(kLeftUpperArm), p(kRightUpperArm)}) - Average({p(kLeftUpperLeg), p(kRightUpperLeg)}), y))
    {
        rotation = math::normalize(math::quatConj(human.m_RootX.q));
        return;
    }
    const float4 z = math::cross3(x, y);
    // Hips and shoulders seldom give an x exactly square to y, so x is rebuilt from y and z. The
    // trunk direction is kept as measured.
    const float4 xp = math::cross3(y, z);
    const float m00 = xp.x, m10 = xp.y, m20 = xp.z, m01 = y.x, m11 = y.y, m21 = y.z, m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    // Matrix to quaternion, branching on the diagonal so that the component built from it stays
    // large. No square root is needed because the result is normalized later: the identity gives
    // (0, 0, 0, 4), and a half turn about X gives (4, 0, 0, 0).
    if (m00 >= 0.0f && m11 + m22 >= 0.0f)
        q = {m21 - m12, m02 - m20, m10 - m01, 1.0f + m00 + m11 + m22};
    else if (m00 >= 0.0f)
        q = {1.0f + m00 - m11 - m22, m01 + m10, m20 + m02, m21 - m12};
    else if (m11 - m22 >= 0.0f)
        q = {m01 + m10, 1.0f - m00 + m11 - m22, m12 + m21, m02 - m20};
    else
        q = {m20 + m02, m12 + m21, 1.0f - m00 - m11 + m22, m10 - m01};
    // x and y at right angles to nothing (parallel) leave no frame: keep the root's.
    q = math::quatNormalizeSafe(q);
    rotation = math::normalize(math::quatMul(q, math::quatConj(human.m_RootX.q)));
}

void HumanSetupAxes(Human& human, const SkeletonPose& globalDefault)
{
    // Must come first: HumanComputeOrientation multiplies by the inverse of this rotation, so a
    // root left from an earlier set-up would skew the new one.
    human.m_RootX = math::xform();
    float4 center, orientation;
    HumanComputeMassCenter(center, human, globalDefault);
    HumanComputeOrientation(orientation, human, globalDefault);
    human.m_RootX.t = center;
    human.m_RootX.q = orientation;
    // The scale is the height of the centre of mass above y = 0, so the default pose must stand on
    // that plane.
    human.m_Scale = center.y;
    Skeleton& skeleton = *human.m_Skeleton;
    SkeletonPoseComputeLocal(skeleton, globalDefault, *human.m_SkeletonPose);
    for (int b = 0; b < kHumanBoneCount; ++b)
    {
        if (!Mapped(human, b))
            continue;
        const Reference reference = BodyReference(human, globalDefault, b);
        // The flag is true for right-side bones too, because the body table has separate right
        // rows with their own signs.
        SkeletonSetupAxes(skeleton, globalDefault, DefaultBodyAxesInfo(b), human.m_HumanBoneIndex[b], reference.node, true, reference.factor);
    }
}

// One table serves both hands, so the side is passed on to the frame set-up. A phalange points at
// the next one; the distal, or an intermediate without a distal, looks back with factor -0.75.
// Finger 1, phalange 2 uses row 5.
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalDefault, Skeleton& skeleton, bool left)
{
    for (int f = 0; f < kHumanFingerCount; ++f)
    {
        const int32_t* phalanges = &hand.m_HandBoneIndex[3 * f];
        for (int p = 0; p < kHumanPhalangeCount; ++p)
        {
            const int32_t node = phalanges[p];
            if (node < 0)
                continue;
            Reference reference{-1, 1.0f};
            if (p == 0 && phalanges[1] >= 0)
                reference = {phalanges[1], 1.0f};
            else if (p == 1)
                reference = phalanges[2] >= 0 ? Reference{phalanges[2], 1.0f} : phalanges[0] >= 0 ? Reference{phalanges[0], -0.75f} : reference;
            else if (p == 2 && phalanges[1] >= 0)
                reference = {phalanges[1], -0.75f};
            SkeletonSetupAxes(skeleton, globalDefault, DefaultHandAxesInfo(3 * f + p), node, reference.node, left, reference.factor);
        }
    }
}

void HumanGetBoneAxes(Axes& axes, const Human& human, int32_t bone)
{
    // Reset first, so that each early exit leaves a default record rather than the caller's old
    // values.
    axes = Axes();
    const int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0 || human.m_Skeleton.IsNull())
        return;
    const int32_t id = human.m_Skeleton->m_Node[uint32_t(node)].m_AxesId;
    if (id >= 0)
        axes = human.m_Skeleton->m_AxesArray[uint32_t(id)];
}

// Needs the limit frames in place, since m_Length sizes the shapes. Colliders are packed without
// gaps: with only the chest unmapped, the spine has collider 7 and the neck 8. When the colliders
// run out, the remaining bones keep their old m_ColliderIndex.
void HumanSetupCollider(Human& human, const SkeletonPose& globalDefault)
{
    auto p = [&](int b) { return P(human, globalDefault, b); };
    const float hips = math::length3(p(kLeftUpperLeg) - p(kRightUpperLeg));
    const float shoulders = math::length3(p(kLeftUpperArm) - p(kRightUpperArm));
    uint32_t k = 0;
    for (int b = 0; b < kHumanBoneCount && k < human.m_ColliderCount; ++b)
    {
        if (!Mapped(human, b))
            continue;
        human.m_ColliderIndex[b] = int32_t(k);
        Axes axes;
        HumanGetBoneAxes(axes, human, b);
        Collider& c = human.m_ColliderArray[k];
        c.m_X.s.x = axes.m_Length;
        // Puts the centre halfway along the bone, so the shape spans from this joint to the far
        // end.
        c.m_X.t.x = 0.5f * axes.m_Length;
        ShapeCollider(c, b, axes.m_Length, hips, shoulders);
        ++k;
    }
}

float HumanGetFootHeight(const Human& human, bool left)
{
    Axes axes;
    HumanGetBoneAxes(axes, human, left ? kLeftFoot : kRightFoot);
    return axes.m_Length;
}
} // namespace motivo
