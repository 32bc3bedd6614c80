#pragma once

// The human branches of a controller evaluation: each human clip into its slot's pose and root
// motion (additive layers relative to the clip's start pose), the slots' poses blended into the
// layer's with the feet speeds measured, the layers' poses folded into the output's blended and
// mass-centre poses, and the feet pivot with the avatar's new root placement.
#include "Motivo/Human/HumanPoseMask.h"

#include <cstdint>

namespace motivo
{
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct BlendSlots;
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipSampleInput;
struct Human;
struct HumanPose;
struct RootMotionRecord;

// The clip's human pose and root motion into a slot; input carries the state's times and the
// leaf's flags, the avatar input the match target.
void EvaluateHumanClipSlot(const ClipMuscleConstant& clip, const ClipSampleInput& leafInput, const AvatarInput& input, const float* curves,
                           uint32_t curveCount, bool additive, RootMotionRecord& slotMotion, HumanPose& slotPose, HumanPose& scratch,
                           ClipMemory& memory);
// The slots' poses into the layer's (saved too while a transition runs); then, for a step of
// time, the largest feet speeds into the workspace.
void BlendLayerHumanPoses(const BlendSlots& slots, uint32_t count, HumanPose& layerPose, HumanPose* saved, const AvatarInput& input,
                          AvatarWorkspace& workspace);
// Layer 0 copied through the mask, later layers of weight above 0 layered on.
void ApplyLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask, uint32_t layerIndex, float weight,
                         bool additive, HumanPose& blendedPose, HumanPose& massCenterPose);
// The feet pivot correction of the root motion, the next pivot and the avatar's new placement.
void EvaluateHumanPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                        AvatarWorkspace& workspace);
} // namespace motivo
