/*
 * Turns sampled human clips into poses and root motion, then into the avatar's next placement.
 * Slots are evaluated first, blended into a layer pose, and the layers folded into the output
 * poses; the pivot step comes last. Blending raises the feet speeds in the workspace to the
 * largest found, and the pivot step weighs the feet by them. The pivot and its weight stay in the
 * avatar memory for the next step.
 */
#include "Motivo/Controller/ControllerHuman.h"

#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipHuman.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipRootMotion.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/Math/Vector3.h"
#include "Motivo/RootMotion/RootMotionRecord.h"

#include <algorithm>
#include <cmath>

namespace motivo
{
using namespace math;

namespace
{
constexpr float kSingleSlotTolerance = 1e-6f;

// Twice the arctangent of each axis over w gives radians per axis, and their length is the
// measure. A quarter turn about y has y equal to w, so it gives 2 * atan(1), about 1.57. Only
// ratios count, so q and -q measure the same.
float RotationMeasure(const float4& r)
{
    // At a half turn w is 0, and an axis that is also 0 would give 0 / 0, a NaN.
    const float w = r.w == 0.0f ? 0.000001f : r.w;
    const float4 v{2.0f * std::atan(r.x / w), 2.0f * std::atan(r.y / w), 2.0f * std::atan(r.z / w), 0.0f};
    return length3(v);
}

// How fast a foot moved from its previous goal to its goal after the step's motion.
void FootSpeed(const xform& previous, const xform& dx, const xform& goal, float dt, float& speed, float& angularSpeed)
{
    const xform r = xformInvMul(previous, xformMul(dx, goal));
    // The old value takes part in the maximum, so calls for several slots leave the largest speed;
    // dt must not be 0.
    speed = std::max(speed, length3(r.t) / dt);
    angularSpeed = std::max(angularSpeed, RotationMeasure(quatNormalizeSafe(r.q)) / dt);
}
} // namespace

void EvaluateHumanClipSlot(const ClipMuscleConstant& clip, const ClipSampleInput& leafInput, const AvatarInput& input, const float* curves,
                           uint32_t curveCount, bool additive, RootMotionRecord& slotMotion, HumanPose& slotPose, HumanPose& scratch,
                           ClipMemory& memory)
{
    ClipSampleInput humanInput = leafInput;
    humanInput.m_TargetIndex = std::clamp(input.m_TargetIndex, 0, 5);
    humanInput.m_TargetTime = input.m_TargetNormalizedTime;
    EvaluatePreviousRootAndFeet(clip, humanInput, slotMotion, memory);
    EvaluateHumanClip(clip, humanInput, curves, curveCount, slotMotion, slotPose, memory);
    if (!additive)
        return;
    // Additive clips move the pose relative to their own first frame.
    HumanPoseInit(scratch);
    HumanPoseFromValueDeltas(clip, clip.m_ValueArrayDelta.Get(), clip.m_ValueArrayDeltaCount, scratch);
    if (clip.m_Mirror)
        HumanPoseMirror(scratch);
    // Needs the clip's motion before the record is reset below: the movement goes into the root,
    // so the additive pose carries it.
    slotPose.m_RootX = xformMul(slotMotion.m_MotionX, slotPose.m_RootX);
    HumanPoseSub(slotPose, slotPose, scratch);
    for (HumanGoal& goal : slotPose.m_GoalArray)
        goal.m_X = xformIdentity();
    ResetRootMotionRecord(slotMotion);
}

void BlendLayerHumanPoses(const BlendSlots& slots, uint32_t count, HumanPose& layerPose, HumanPose* saved, const AvatarInput& input,
                          AvatarWorkspace& workspace)
{
    if (!slots.m_SlotHumanPoses)
        return;
    // A lone slot of weight 0.5 still goes through the blend; with no slots the layer pose stays
    // as it came in.
    if (count == 1 && std::fabs(slots.m_SlotWeights[0] - 1.0f) <= kSingleSlotTolerance)
        HumanPoseCopy(layerPose, *slots.m_SlotHumanPoses[0], false);
    else if (count > 0)
        HumanPoseBlend(layerPose, slots.m_SlotHumanPoses, slots.m_SlotWeights, count);
    if (saved)
        HumanPoseCopy(*saved, layerPose, false);

    const float dt = input.m_DeltaTime;
    // Also keeps FootSpeed from dividing by zero.
    if (dt == 0.0f || count == 0 || !slots.m_SlotMotions)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const RootMotionRecord& motion = *slots.m_SlotMotions[i];
        const HumanPose& pose = *slots.m_SlotHumanPoses[i];
        FootSpeed(motion.m_PrevLeftFootX, motion.m_DX, pose.m_GoalArray[0].m_X, dt, workspace.m_LeftFootSpeed, workspace.m_LeftFootAngularSpeed);
        FootSpeed(motion.m_PrevRightFootX, motion.m_DX, pose.m_GoalArray[1].m_X, dt, workspace.m_RightFootSpeed, workspace.m_RightFootAngularSpeed);
    }
}

void ApplyLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& bodyMask, uint32_t layerIndex, float weight,
                         bool additive, HumanPose& blendedPose, HumanPose& massCenterPose)
{
    // The base layer ignores weight and additive, as there is nothing beneath it to blend with.
    if (layerIndex == 0)
    {
        HumanPoseMaskedCopy(massCenterPose, layerPose, bodyMask);
        HumanPoseMaskedCopy(blendedPose, layerPose, bodyMask);
        return;
    }
    // Written as a negation so that a NaN weight is skipped too.
    if (!(weight > 0.0f))
        return;
    HumanPoseMask mask = bodyMask;
    HumanPoseMaskSetBit(mask, kMaskLeftHand, HumanPoseMaskBit(mask, kMaskLeftHand) && human.m_HasLeftHand);
    HumanPoseMaskSetBit(mask, kMaskRightHand, HumanPoseMaskBit(mask, kMaskRightHand) && human.m_HasRightHand);
    auto layer = additive ? &HumanPoseAdditive : &HumanPoseOverride;
    layer(blendedPose, layerPose, weight, mask);
    if (HumanPoseMaskBit(mask, kMaskRootIndex))
        layer(massCenterPose, layerPose, weight, mask);
}

void EvaluateHumanPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                        AvatarWorkspace& workspace)
{
    if (!output.m_RootMotion || !output.m_BlendedPose)
        return;
    RootMotionRecord& motion = *output.m_RootMotion;
    // On the first evaluation there is no earlier pivot to hold on to. Later, the root shifts
    // horizontally by the gap between the stored pivot and the same point on the previous feet, so
    // both must be read before they are replaced below.
    if (!memory.m_FirstEval)
    {
        const float4 p = lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, memory.m_PivotWeight);
        float4 h = memory.m_Pivot - p;
        h.y = 0.0f;
        h.w = 0.0f;
        motion.m_DX.t = motion.m_DX.t + quatMulVec(motion.m_DX.q, motion.m_DX.s * (input.m_FeetPivotActive * h));
        motion.m_DX.t.w = 0.0f;
    }
    const float l = workspace.m_LeftFootSpeed, r = workspace.m_RightFootSpeed;
    // The slower foot gets more of the pivot: speeds of 2 left and 0 right give 2.25 / 2.5 = 0.9,
    // near the right foot. Two still feet give 0.5, and the constants keep the divisor above 0.
    memory.m_PivotWeight = std::clamp((l + 0.25f) / (l + r + 0.5f), 0.0f, 1.0f);
    const HumanPose& pose = *output.m_BlendedPose;
    memory.m_Pivot = lerp(pose.m_GoalArray[0].m_X.t, pose.m_GoalArray[1].m_X.t, memory.m_PivotWeight);
    memory.m_Pivot.w = 0.0f;
    // Scaled on a copy, so the output's root motion stays in unscaled units.
    xform delta = motion.m_DX;
    delta.t = delta.t * avatar.m_Human->m_Scale;
    workspace.m_NewAvatarX = xformCompose(memory.m_AvatarX, delta);
}
} // namespace motivo
