#pragma once

// Arithmetic on whole human poses (the records are those of the muscle clip): initialise, clear,
// copy, masked copy, N-way blend, override and additive layering, composition and difference,
// weighting and mirroring. Nothing allocates; every operation works in place on the caller's
// records, and an output may be one of the inputs where noted.
#include "Motivo/Human/HumanPoseMask.h"

#include <cstdint>

namespace motivo
{
struct HandPose;
struct HumanPose;

// Mask bits: 0 the body root, 1-52 body muscle n - 1, 53-56 the transform of goal n - 53,
// 57 and 58 all finger muscles of the left and right hand.
enum
{
    kMaskRootIndex = 0,
    kMaskDoFStartIndex = 1,
    kMaskGoalStartIndex = 53,
    kMaskLeftHand = 57,
    kMaskRightHand = 58,
};

bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit);
void HumanPoseMaskSetBit(HumanPoseMask& mask, uint32_t bit, bool value);
// Bits 0-58 set.
void HumanPoseMaskFull(HumanPoseMask& mask);
bool HumanPoseMaskIsFull(const HumanPoseMask& mask);

// Identity transforms, zero look-at, weights and muscles, default hands.
void HumanPoseInit(HumanPose& pose);
void HandPoseInit(HandPose& hand);
// Root and goal transforms to identity, body and finger muscles to 0; the rest stays.
void HumanPoseClear(HumanPose& pose);
// The 20 finger muscles only.
void HandPoseCopyDoF(HandPose& dst, const HandPose& src);
// Root and goal transforms (unless skipped) and every muscle; look-at, weights, grab
// transforms and hand extras never.
void HumanPoseCopy(HumanPose& dst, const HumanPose& src, bool skipTransforms);
// Parts under a set bit copied, parts under a clear bit reset (muscles 0, transforms identity).
void HumanPoseMaskedCopy(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask);
// Weighted sum of muscles, positions and sign-aligned rotations; the weight missing to 1 pulls
// rotations toward the identity.
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count);
// Layering by weight over the masked parts; both do nothing for a weight <= 0.
void HumanPoseOverride(HumanPose& dst, const HumanPose& src, float weight, const HumanPoseMask& mask);
void HumanPoseAdditive(HumanPose& dst, const HumanPose& src, float weight, const HumanPoseMask& mask);
// dst = a b (transforms composed, muscles added), dst = b^-1 a (muscles a - b), dst = w src.
void HumanPoseAdd(HumanPose& dst, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& dst, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& dst, const HumanPose& src, float weight);
// Left for right: centre muscles by their mirror signs, limbs, goals and fingers swapped.
void HumanPoseMirror(HumanPose& pose);
} // namespace motivo
