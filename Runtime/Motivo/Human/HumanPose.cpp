/*
 * Works on a pose as two flat lists, the root plus goal transforms and the body plus finger
 * muscles, which the helpers Transform and Muscle map onto the record's fields. TransformBit and
 * MuscleBit give the mask bit for the same indices, so masked operations are loops over both lists
 * with one test per entry. Look-at, goal weights and the extra hand fields are outside these
 * lists, and the arithmetic leaves them untouched. Rotations are blended as sign-aligned
 * quaternions and normalised afterwards, while scales combine by powers and products.
 */
#include "Motivo/Human/HumanPose.h"

#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Human/HumanTables.h"
#include "Motivo/Math/Kernels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace motivo
{
using namespace math;

namespace
{
constexpr uint32_t kFullWord0 = 0xFFFFFFFFu;
// The low 27 bits, which end the mask at bit 32 + 26 = 58, kMaskRightHand. HumanPoseMaskIsFull
// compares for equality, so a mask with a bit above 58 set does not count as full.
constexpr uint32_t kFullWord1 = 0x07FFFFFFu;

// b, or -b when it lies in the other hemisphere from a.
float4 SignAligned(const float4& a, const float4& b) { return dot(a, b) >= 0.0f ? b : -b; }

// The root and the four goal transforms, in mask order.
template<class Pose> auto Transform(Pose& pose, uint32_t i) -> decltype((pose.m_RootX))
{
    // The doubled parentheses in the decltype make the result a reference that keeps the pose's
    // constness, so one template serves both reading and writing.
    return i == 0 ? pose.m_RootX : pose.m_GoalArray[i - 1].m_X;
}

uint32_t TransformBit(uint32_t i) { return i == 0 ? uint32_t(kMaskRootIndex) : uint32_t(kMaskGoalStartIndex) + i - 1; }

constexpr uint32_t kTransformCount = 1 + kHumanGoalCount;

// Body muscles 0-51, then the left hand's 20, then the right hand's 20.
constexpr uint32_t kMuscleTotal = kHumanDoFCount + 2 * kHandDoFCount;

template<class Pose> auto Muscle(Pose& pose, uint32_t k) -> decltype(pose.m_DoFArray[0])&
{
    if (k < kHumanDoFCount)
        return pose.m_DoFArray[k];
    k -= kHumanDoFCount;
    // For k = 75 the remainder is 23, past the left hand's 20, so this picks muscle 3 of the right
    // hand.
    return (k < kHandDoFCount ? pose.m_LeftHandPose : pose.m_RightHandPose).m_DoFArray[k % kHandDoFCount];
}

// The mask bit over muscle k.
uint32_t MuscleBit(uint32_t k)
{
    if (k < kHumanDoFCount)
        return kMaskDoFStartIndex + k;
    // One bit covers a whole hand, so fingers cannot be masked singly: k = 51 gives bit 52, k = 52
    // to 71 give 57, and the rest give 58.
    return k < kHumanDoFCount + kHandDoFCount ? kMaskLeftHand : kMaskRightHand;
}

// Scales the tangent of the half angle, not the angle itself: a 90 degree turn at w = 0.5 becomes
// about 53 degrees.
float4 WeightedRotation(const float4& q, float w) { return normalize(float4{w * q.x, w * q.y, w * q.z, q.w}); }

// Reflection across the plane x = 0: a rotation axis keeps its x part and flips y and z, matching
// the negated x of the positions.
void MirrorRotation(float4& q) { q = {q.x, -q.y, -q.z, q.w}; }
} // namespace

bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit)
{
    const uint32_t word = bit < 32 ? mask.word0 : mask.word1;
    // The & binds tighter than the &&, so this is the range test and then the bit. Bits from 64 up
    // read as clear.
    return bit < 64 && (word >> (bit % 32)) & 1u;
}

void HumanPoseMaskSetBit(HumanPoseMask& mask, uint32_t bit, bool value)
{
    // Without this, bit 64 would wrap round to bit 0 of word1.
    if (bit >= 64)
        return;
    uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    const uint32_t b = 1u << (bit % 32);
    word = value ? (word | b) : (word & ~b);
}

void HumanPoseMaskFull(HumanPoseMask& mask)
{
    mask.word0 = kFullWord0;
    mask.word1 = kFullWord1;
}

bool HumanPoseMaskIsFull(const HumanPoseMask& mask) { return mask.word0 == kFullWord0 && mask.word1 == kFullWord1; }

void HandPoseInit(HandPose& hand)
{
    hand.m_GrabX = xformIdentity();
    std::fill(std::begin(hand.m_DoFArray), std::end(hand.m_DoFArray), 0.0f);
    hand.m_Override = hand.m_CloseOpen = hand.m_InOut = hand.m_Grab = 0.0f;
}

void HumanPoseInit(HumanPose& pose)
{
    pose.m_RootX = xformIdentity();
    pose.m_LookAtPosition = float4{};
    pose.m_LookAtWeight = float4{};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X = xformIdentity();
        goal.m_WeightT = goal.m_WeightR = 0.0f;
    }
    HandPoseInit(pose.m_LeftHandPose);
    HandPoseInit(pose.m_RightHandPose);
    std::fill(std::begin(pose.m_DoFArray), std::end(pose.m_DoFArray), 0.0f);
}

void HumanPoseClear(HumanPose& pose)
{
    for (uint32_t i = 0; i < kTransformCount; ++i)
        Transform(pose, i) = xformIdentity();
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(pose, k) = 0.0f;
}

void HandPoseCopyDoF(HandPose& dst, const HandPose& src) { std::copy(std::begin(src.m_DoFArray), std::end(src.m_DoFArray), dst.m_DoFArray); }

void HumanPoseCopy(HumanPose& dst, const HumanPose& src, bool skipTransforms)
{
    // HumanPoseToSkeleton skips the transforms to take a second pose's muscles while keeping the
    // root and goals it has already placed.
    if (!skipTransforms)
        for (uint32_t i = 0; i < kTransformCount; ++i)
            Transform(dst, i) = Transform(src, i);
    std::copy(std::begin(src.m_DoFArray), std::end(src.m_DoFArray), dst.m_DoFArray);
    HandPoseCopyDoF(dst.m_LeftHandPose, src.m_LeftHandPose);
    HandPoseCopyDoF(dst.m_RightHandPose, src.m_RightHandPose);
}

void HumanPoseMaskedCopy(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask)
{
    // A shortcut with the same result as the loops below, since a full mask selects every part.
    if (HumanPoseMaskIsFull(mask))
    {
        HumanPoseCopy(dst, src, false);
        return;
    }
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(dst, k) = HumanPoseMaskBit(mask, MuscleBit(k)) ? Muscle(src, k) : 0.0f;
    for (uint32_t i = 0; i < kTransformCount; ++i)
        Transform(dst, i) = HumanPoseMaskBit(mask, TransformBit(i)) ? Transform(src, i) : xformIdentity();
}

// The output is cleared before the inputs are read, so out must not be one of the poses. Muscles
// and positions are not divided by the weight sum: weights 0.5 and 0.25 leave them at three
// quarters strength.
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(out, k) = 0.0f;
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        xform& x = Transform(out, j);
        x.t = float4{};
        // Zero rather than identity, because rotations are summed here; scale starts at one
        // because it is multiplied.
        x.q = float4{};
        x.s = float4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const HumanPose& pose = *poses[i];
        for (uint32_t k = 0; k < kMuscleTotal; ++k)
            Muscle(out, k) += w * Muscle(pose, k);
        for (uint32_t j = 0; j < kTransformCount; ++j)
        {
            xform& x = Transform(out, j);
            const xform& p = Transform(pose, j);
            x.t = x.t + w * p.t;
            // The first pose meets a zero sum, whose dot product is 0, and is taken as it is;
            // later ones are flipped to the sum's hemisphere so that q and -q do not cancel.
            x.q = x.q + w * SignAligned(x.q, p.q);
            x.s = x.s * scalePow(p.s, w);
        }
        sum += w;
    }
    // Weights summing to 0.75 add 0.25 of identity, and sums of 1 or more add none. With count 0
    // the rest is 1, which leaves every rotation at identity.
    const float rest = std::clamp(1.0f - sum, 0.0f, 1.0f);
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        xform& x = Transform(out, j);
        x.q = normalize(x.q + float4{0.0f, 0.0f, 0.0f, rest});
    }
}

void HumanPoseOverride(HumanPose& dst, const HumanPose& src, float w, const HumanPoseMask& mask)
{
    // Written as a negation so that a NaN weight also returns here.
    if (!(w > 0.0f))
        return;
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        if (HumanPoseMaskBit(mask, MuscleBit(k)))
            Muscle(dst, k) = w >= 1.0f ? Muscle(src, k) : (1.0f - w) * Muscle(dst, k) + w * Muscle(src, k);
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        if (!HumanPoseMaskBit(mask, TransformBit(j)))
            continue;
        xform& d = Transform(dst, j);
        const xform& s = Transform(src, j);
        // A weight of 1 or more copies exactly, so an override never extrapolates.
        if (w >= 1.0f)
        {
            d = s;
            continue;
        }
        d.t = lerp(d.t, s.t, w);
        d.q = normalize(d.q + w * (SignAligned(d.q, s.q) - d.q));
        // The power is taken of magnitudes, since a negative base would give NaN, and the sign
        // comes from the heavier side. Scales 1 and 4 at w = 0.5 give 2.
        const float4 sign = w > 0.5f ? sgn(s.s) : sgn(d.s);
        d.s = sign * (pow(abs(d.s), 1.0f - w) * pow(abs(s.s), w));
    }
}

void HumanPoseAdditive(HumanPose& dst, const HumanPose& src, float w, const HumanPoseMask& mask)
{
    if (!(w > 0.0f))
        return;
    // Unlike the override, a weight above 1 is not capped and amplifies the layer.
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        if (HumanPoseMaskBit(mask, MuscleBit(k)))
            Muscle(dst, k) += w * Muscle(src, k);
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        if (!HumanPoseMaskBit(mask, TransformBit(j)))
            continue;
        const xform& s = Transform(src, j);
        xform delta;
        delta.t = w * s.t;
        delta.q = WeightedRotation(s.q, w);
        delta.s = scalePow(s.s, w);
        // The delta multiplies on the right, so it acts in the destination's own frame, the same
        // order as HumanPoseAdd and the counterpart of HumanPoseSub's b^-1 a.
        Transform(dst, j) = xformMul(Transform(dst, j), delta);
    }
}

void HumanPoseAdd(HumanPose& dst, const HumanPose& a, const HumanPose& b)
{
    for (uint32_t j = 0; j < kTransformCount; ++j)
        Transform(dst, j) = xformMul(Transform(a, j), Transform(b, j));
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(dst, k) = Muscle(a, k) + Muscle(b, k);
}

void HumanPoseSub(HumanPose& dst, const HumanPose& a, const HumanPose& b)
{
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        // Copies, so dst may be the same pose as a or b.
        const xform xa = Transform(a, j);
        const xform xb = Transform(b, j);
        const float4 inverse = quatConj(xb.q);
        xform& d = Transform(dst, j);
        d.q = normalize(quatMul(inverse, xa.q));
        d.t = quatMulVec(inverse, xa.t - xb.t);
        // Scale takes no part in the difference, which always carries a scale of one.
        d.s = float4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(dst, k) = Muscle(a, k) - Muscle(b, k);
}

void HumanPoseWeight(HumanPose& dst, const HumanPose& src, float w)
{
    for (uint32_t j = 0; j < kTransformCount; ++j)
    {
        const xform s = Transform(src, j);
        xform& d = Transform(dst, j);
        d.t = w * s.t;
        d.q = WeightedRotation(s.q, w);
        d.s = scalePow(s.s, w);
    }
    for (uint32_t k = 0; k < kMuscleTotal; ++k)
        Muscle(dst, k) = w * Muscle(src, k);
}

void HumanPoseMirror(HumanPose& pose)
{
    float* dof = pose.m_DoFArray;
    for (int32_t i = 0; i < 18; ++i)
        dof[i] *= BodyMuscleMirrorSign(i);
    // Limb muscles change sides without a sign change; the offsets follow the muscle order, legs
    // at 18 and 26, arms at 34 and 43.
    for (int32_t i = 0; i < 8; ++i)
        std::swap(dof[18 + i], dof[26 + i]);
    for (int32_t i = 0; i < 9; ++i)
        std::swap(dof[34 + i], dof[43 + i]);
    // The goal weights are not swapped and stay with their index.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int32_t g = 0; g < kHumanGoalCount; ++g)
    {
        xform& x = pose.m_GoalArray[g].m_X;
        x.t.x = -x.t.x;
        MirrorRotation(x.q);
        // Feet turn half about their own y axis, hands about their own z axis.
        const float4 half = g < 2 ? float4{0.0f, 1.0f, 0.0f, 0.0f} : float4{0.0f, 0.0f, 1.0f, 0.0f};
        // Multiplying on the right turns about the goal's own axis. The reflection negates this
        // half turn, so mirroring twice cancels it and restores the rotation.
        x.q = normalize(quatMul(x.q, half));
    }
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    MirrorRotation(pose.m_RootX.q);
    // Swaps the finger muscles element by element; each hand keeps its grab transform and other
    // fields.
    std::swap(pose.m_LeftHandPose.m_DoFArray, pose.m_RightHandPose.m_DoFArray);
}
} // namespace motivo
