#include "Motivo/Controller/ControllerEvaluation.h"

#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/Avatar/AvatarConstant.h"
#include "Motivo/Clip/ClipEvaluation.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Clip/ClipRootMotion.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Controller/ControllerHuman.h"
#include "Motivo/Controller/ControllerRuntime.h"
#include "Motivo/Human/HumanPose.h"
#include "Motivo/Math/Kernels.h"
#include "Motivo/RootMotion/RootMotionRecord.h"
#include "Motivo/Skeleton/Skeleton.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace motivo
{
using namespace math;

namespace
{
constexpr float kSingleWeightTolerance = 1e-6f;

bool IsFullWeight(float weight) { return std::fabs(weight - 1.0f) <= kSingleWeightTolerance; }

const MotionSetLeaves* StateLeaves(const StateMachineOutput& output, const StateOutput& state, uint32_t motionSet)
{
    if (motionSet >= output.m_MotionSetCount || !state.m_MotionSets)
        return nullptr;
    const MotionSetLeaves& leaves = state.m_MotionSets[motionSet];
    return leaves.m_LeafCount ? &leaves : nullptr;
}

// The curve index of slot i of one kind, or -1 when unbound or when the clip's sampled
// curves cannot hold `width` values from it.
int32_t BoundCurve(const int16_t* map, uint32_t i, uint32_t width, uint32_t curveCount)
{
    if (!map || map[i] < 0)
        return -1;
    const uint32_t j = uint32_t(map[i]);
    return j + width <= curveCount ? int32_t(j) : -1;
}

// Vectors of `width` curves (3: the fourth lane w, 4: a rotation) or their defaults.
void CopyVectorCurves(const int16_t* map, uint32_t count, uint32_t width, float w, const float* curves, uint32_t curveCount,
                      const OffsetPtr<float4>& defaults, OffsetPtr<float4>& destination, OffsetPtr<bool>& mask)
{
    if (count == 0)
        return;
    const float4* d = defaults.Get();
    float4* out = destination.Get();
    bool* flags = mask.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t j = BoundCurve(map, i, width, curveCount);
        flags[i] = j >= 0;
        out[i] = j >= 0 ? float4{curves[j], curves[j + 1], curves[j + 2], width == 4 ? curves[j + 3] : w} : d[i];
    }
}

struct LayerContext
{
    const EvaluationBindings& bindings;
    const AvatarInput& input;
    uint32_t layerIndex;
    bool additive;
    AvatarWorkspace& workspace;
    ControllerWorkspace& controllerWorkspace;
    ValueArray* outputValues;
    AnimationSetMemory& setMemory;
    bool human;
    bool rootMotion;
    // Set once the layer mask lets every value through: later clips' masks cannot add to it.
    bool& layerMaskFull;
    // The layer's values when its leaves are weighted into their floats as they are sampled
    // (LayerSumsWhileSampling), else null.
    ValueArray* summedValues;
};

// Whether the clip's floats, floats of them, are one run of curves inside its dense part (sampled
// from the dense frames alone).
bool IsDenseFloatRun(const ClipBindingSummary* binding, uint32_t floats)
{
    return binding && binding->m_DenseFloatRun && binding->m_FloatCount == floats;
}

// Whether the layer's leaves can be weighted straight into its float values as they are sampled:
// two leaves or more (a single one at full weight is copied exactly), every one a dense float run,
// none with root motion, a loop blend or an additive reference, and values that are floats alone.
bool LayerSumsWhileSampling(const LayerContext& context, const StateMachineOutput& machineOutput, uint32_t motionSet, const ValueArray& layerValues)
{
    if (context.additive || layerValues.m_FloatCount == 0 || layerValues.m_PositionCount || layerValues.m_QuaternionCount || layerValues.m_ScaleCount ||
        layerValues.m_IntCount || !context.setMemory.m_ClipBindings)
        return false;
    const AnimationSet& set = *context.bindings.m_AnimationSet;
    const BlendSlots& slots = context.controllerWorkspace.m_BlendSlots;
    uint32_t count = 0;
    for (const StateOutput* state : {&machineOutput.m_CurrentState, &machineOutput.m_NextState})
    {
        const MotionSetLeaves* leaves = StateLeaves(machineOutput, *state, motionSet);
        for (uint32_t h = 0; leaves && h < leaves->m_LeafCount; ++h, ++count)
        {
            // A leaf the evaluation would skip keeps the slot-by-slot blend.
            const int32_t clipIndex = leaves->m_ClipIndexArray[h];
            if (clipIndex < 0 || uint32_t(clipIndex) >= set.m_ClipCount || uint32_t(clipIndex) >= context.setMemory.m_ClipCount || count >= slots.m_SlotCount)
                return false;
            // A dense float run's clip has curves and a clip memory (the summary is made of both).
            if (!IsDenseFloatRun(&context.setMemory.m_ClipBindings[clipIndex], layerValues.m_FloatCount) ||
                (slots.m_SlotMotions && slots.m_SlotMotions[count]))
                return false;
            const ClipMuscleConstant& clip = *set.m_ClipArray[clipIndex].m_Clip;
            if (clip.m_LoopTime && clip.m_LoopBlend)
                return false;
        }
    }
    return count >= 2;
}

// LayerSumsWhileSampling's answer, worked out again only when the layer's leaves (their records,
// counts or versions), its values or the set's memory are not those of the last answer; the rest
// it reads (the set, its clips and bindings, the slots, the layer) is fixed while the workspace lives.
bool LayerSumsWhileSamplingKept(const LayerContext& context, const StateMachineOutput& machineOutput, uint32_t motionSet, const ValueArray& layerValues)
{
    ControllerWorkspace& cw = context.controllerWorkspace;
    if (context.layerIndex >= cw.m_LayerSumCount)
        return LayerSumsWhileSampling(context, machineOutput, motionSet, layerValues);
    LayerSumDecision& kept = cw.m_LayerSums[context.layerIndex];
    const MotionSetLeaves* leaves[2] = {StateLeaves(machineOutput, machineOutput.m_CurrentState, motionSet),
                                        StateLeaves(machineOutput, machineOutput.m_NextState, motionSet)};
    bool same = kept.m_Known && kept.m_Values == &layerValues && kept.m_SetMemory == &context.setMemory;
    for (int i = 0; i < 2; ++i)
    {
        const uint32_t count = leaves[i] ? leaves[i]->m_LeafCount : 0;
        const uint32_t version = leaves[i] ? leaves[i]->m_Version : 0;
        same = same && kept.m_Leaves[i] == leaves[i] && kept.m_LeafCounts[i] == count && kept.m_Versions[i] == version;
        kept.m_Leaves[i] = leaves[i];
        kept.m_LeafCounts[i] = count;
        kept.m_Versions[i] = version;
    }
    if (!same)
        kept.m_Sums = LayerSumsWhileSampling(context, machineOutput, motionSet, layerValues);
    kept.m_Values = &layerValues;
    kept.m_SetMemory = &context.setMemory;
    kept.m_Known = true;
    return kept.m_Sums;
}

// The clip's curves into destination when its binding is one run of float curves and nothing
// else: writeFloats(floats) fills the floats whole, every other value takes its default. True
// when the clip mask is then full.
template<class WriteFloats> bool CopyFloatRunToValues(const ValueArray& defaults, WriteFloats writeFloats, ValueArray& destination, ValueMask& clipMask)
{
    const uint32_t floats = destination.m_FloatCount;
    writeFloats(destination.m_FloatValues.Get());
    std::memset(clipMask.m_FloatValues.Get(), 1, floats);
    auto fill = [](const auto& from, auto& to, uint32_t count, OffsetPtr<bool>& flags) {
        if (count == 0)
            return;
        std::memcpy(static_cast<void*>(to.Get()), from.Get(), size_t(count) * sizeof(*to.Get()));
        std::memset(flags.Get(), 0, count);
    };
    fill(defaults.m_PositionValues, destination.m_PositionValues, destination.m_PositionCount, clipMask.m_PositionValues);
    fill(defaults.m_QuaternionValues, destination.m_QuaternionValues, destination.m_QuaternionCount, clipMask.m_QuaternionValues);
    fill(defaults.m_ScaleValues, destination.m_ScaleValues, destination.m_ScaleCount, clipMask.m_ScaleValues);
    fill(defaults.m_IntValues, destination.m_IntValues, destination.m_IntCount, clipMask.m_IntValues);
    return destination.m_PositionCount == 0 && destination.m_QuaternionCount == 0 && destination.m_ScaleCount == 0 && destination.m_IntCount == 0;
}

// The clip at time into destination (its bound curves; every other value its default) and the
// clip mask; true when the clip mask is then full. humanSlot: the humanoid pose reads the clip
// buffer afterwards, so it is filled whatever the binding.
bool SampleClipToValues(const LayerContext& context, uint32_t clipIndex, const AnimationSetClip& entry, ClipMemory& clipMemory, float time,
                        bool humanSlot, ValueArray& destination)
{
    const Clip& curvesClip = *entry.m_Clip->m_Clip;
    ValueMask& clipMask = *context.controllerWorkspace.m_ClipMask;
    const ValueArray& defaults = *context.bindings.m_DefaultValues;
    const ClipBindingSummary* binding = context.setMemory.m_ClipBindings ? &context.setMemory.m_ClipBindings[clipIndex] : nullptr;
    const bool floatRun = binding && binding->m_FloatsOnly && binding->m_FloatRun >= 0;
    const uint32_t floats = destination.m_FloatCount;
    // A run of float curves inside the dense part is sampled straight into the values; the clip
    // buffer is not filled then.
    if (!humanSlot && IsDenseFloatRun(binding, floats))
        return CopyFloatRunToValues(
            defaults, [&](float* out) { EvaluateDenseClipRange(curvesClip.m_DenseClip, time, uint32_t(binding->m_FloatRun), floats, out); }, destination,
            clipMask);
    ClipSampleInput sample;
    sample.m_Time = time;
    EvaluateClip(curvesClip, sample, clipMemory, *context.setMemory.m_ClipOutput);
    const float* curves = context.setMemory.m_ClipOutput->m_Values.Get();
    if (floatRun)
        return CopyFloatRunToValues(
            defaults, [&](float* out) { std::memcpy(out, curves + binding->m_FloatRun, size_t(floats) * sizeof(float)); }, destination, clipMask);
    // Only the sampled curves are in the buffer: a binding to a constant curve the set left
    // unsampled takes the default.
    const uint32_t curveCount = ClipSampledCurveCount(curvesClip, clipMemory);
    CopyClipCurvesToValues(defaults, entry, curves, curveCount, context.bindings.m_AnimationSet->m_IntValueStride, destination, clipMask);
    return false;
}

// The leaf's clip at time into slot c's values (the output for layer 0's first slot), with its
// root motion, human pose and the layer mask's share.
void SampleLeafIntoSlot(const LayerContext& context, int32_t clipIndex, const AnimationSetClip& entry, ClipMemory& clipMemory, uint32_t c,
                        const ClipSampleInput& motionInput, const ClipTime& time)
{
    const AnimationSet& set = *context.bindings.m_AnimationSet;
    ControllerWorkspace& cw = context.controllerWorkspace;
    BlendSlots& slots = cw.m_BlendSlots;
    const ClipMuscleConstant& clip = *entry.m_Clip;
    RootMotionRecord* slotMotion = slots.m_SlotMotions ? slots.m_SlotMotions[c] : nullptr;
    if (slotMotion && context.rootMotion && !context.human)
        EvaluateGenericRootMotion(clip, motionInput, *slotMotion, clipMemory);

    ValueArray& destination = (context.outputValues && c == 0) ? *context.outputValues : *slots.m_SlotValues[c];
    const bool clipMaskFull = SampleClipToValues(context, uint32_t(clipIndex), entry, clipMemory, time.time, slotMotion && context.human, destination);
    const uint32_t curveCount = ClipSampledCurveCount(*clip.m_Clip, clipMemory);
    if (clipMaskFull)
    {
        if (!context.layerMaskFull)
            FillValueMask(*cw.m_LayerMask, true);
        context.layerMaskFull = true;
    }
    else if (!context.layerMaskFull)
    {
        OrValueMask(*cw.m_LayerMask, *cw.m_ClipMask);
        cw.m_LayerMaskAllSet = false;
    }

    const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    if (context.additive || loopBlend)
        LoadClipStartStopValues(clip, entry, *cw.m_ClipMask, *cw.m_ClipStartValues, *cw.m_ClipStopValues);

    if (slotMotion && context.human && slots.m_SlotHumanPoses && context.workspace.m_ScratchHumanPose)
        EvaluateHumanClipSlot(clip, motionInput, context.input, context.setMemory.m_ClipOutput->m_Values.Get(), curveCount, context.additive,
                              *slotMotion, *slots.m_SlotHumanPoses[c], *context.workspace.m_ScratchHumanPose, clipMemory);
    if (slotMotion)
    {
        // The human clip's pose and root motion come from the humanoid evaluation; a generic
        // root-motion avatar takes its motion out of the values here.
        if (!context.human)
        {
            if (context.additive)
                ResetRootMotionRecord(*slotMotion);
            else
                ExtractClipRootMotion(context.bindings, *slotMotion, destination, context.workspace);
        }
        const int32_t gravity = set.m_GravityWeightIndex;
        if (gravity >= 0 && uint32_t(gravity) < cw.m_ClipMask->m_FloatCount && cw.m_ClipMask->m_FloatValues[gravity])
            slotMotion->m_GravityWeight = destination.m_FloatValues[gravity];
        else
            slotMotion->m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
    }

    if (context.additive)
        SubtractReferenceValues(*cw.m_ClipStartValues, destination, *cw.m_ClipMask);
    if (loopBlend)
        AddWeightedValueDelta(*cw.m_ClipStartValues, *cw.m_ClipStopValues, destination, time.normalized, *cw.m_ClipMask);
}

void EvaluateStateClips(const LayerContext& context, const StateMachineOutput& machineOutput, const StateOutput& state, uint32_t motionSet,
                        uint32_t& slotCount, float stateWeight)
{
    const MotionSetLeaves* leaves = StateLeaves(machineOutput, state, motionSet);
    if (!leaves)
        return;
    const AnimationSet& set = *context.bindings.m_AnimationSet;
    ControllerWorkspace& cw = context.controllerWorkspace;
    BlendSlots& slots = cw.m_BlendSlots;
    for (uint32_t h = 0; h < leaves->m_LeafCount; ++h)
    {
        const int32_t clipIndex = leaves->m_ClipIndexArray[h];
        // A leaf past the set's clips, a missing clip and a clip without curves play nothing.
        if (clipIndex < 0 || uint32_t(clipIndex) >= set.m_ClipCount || uint32_t(clipIndex) >= context.setMemory.m_ClipCount)
            continue;
        const AnimationSetClip& entry = set.m_ClipArray[clipIndex];
        if (!entry.m_Clip || entry.m_Clip->m_Clip.IsNull() || slotCount >= slots.m_SlotCount)
            continue;
        ClipMemory* clipMemory = context.setMemory.m_ClipMemories[clipIndex];
        if (!clipMemory)
            continue;
        const ClipMuscleConstant& clip = *entry.m_Clip;
        const uint32_t c = slotCount;

        const bool reverse = leaves->m_ReverseArray[h];
        const float cycleOffset = clip.m_CycleOffset + leaves->m_CycleOffsetArray[h];
        const ClipTime time = ComputeClipTime(state.m_StateTime, clip.m_StartTime, clip.m_StopTime, cycleOffset, clip.m_LoopTime, reverse);
        const float weight = stateWeight * leaves->m_WeightArray[h];
        if (ValueArray* sum = context.summedValues)
        {
            // Summed as BlendValueArrays sums the slots: 0 + w0 v0, then + w v in the slots' order.
            AddWeightedDenseClipRange(clip.m_Clip->m_DenseClip, time.time, uint32_t(context.setMemory.m_ClipBindings[clipIndex].m_FloatRun),
                                      sum->m_FloatCount, weight, c == 0, sum->m_FloatValues.Get());
        }
        else
        {
            ClipSampleInput motionInput;
            motionInput.m_Time = state.m_StateTime;
            motionInput.m_PreviousTime = state.m_PreviousStateTime;
            motionInput.m_TargetIndex = 0;
            motionInput.m_TargetTime = 1.0f;
            motionInput.m_Reverse = reverse;
            motionInput.m_Mirror = leaves->m_MirrorArray[h];
            motionInput.m_CycleOffset = leaves->m_CycleOffsetArray[h];
            SampleLeafIntoSlot(context, clipIndex, entry, *clipMemory, c, motionInput, time);
        }

        slots.m_SlotWeights[c] = weight;
        if (cw.m_ClipInfos)
        {
            const ClipTime previous =
                ComputeClipTime(state.m_PreviousStateTime, clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset, clip.m_LoopTime, reverse);
            ClipPlaybackInfo& info = cw.m_ClipInfos[cw.m_ClipInfoCount++];
            info.m_ClipID = entry.m_ClipIndex;
            info.m_LayerIndex = int32_t(context.layerIndex);
            info.m_Weight = weight;
            info.m_PreviousTime = previous.time;
            info.m_Time = time.time;
            info.m_Reverse = reverse;
        }
        slotCount = c + 1;
    }
}

// The slots' values into the layer's; true when layer 0's values are then in the output (its only
// clip was sampled there, or the layer's values are the output).
// summed: the leaves were weighted into the layer's floats as they were sampled (the only values
// it has), so only the defaults' share of weights summing below 1 is left to add, last as in
// BlendValueArrays.
bool BlendLayerStates(const ValueArray& defaults, const ValueMask& layerMask, const BlendSlots& slots, uint32_t count, ValueArray& layerValues,
                      BlendingState* saved, ValueArray* outputValues, bool additive, bool summed)
{
    bool singleClip = false;
    if (summed)
    {
        float weightSum = 0.0f;
        for (uint32_t i = 0; i < count; ++i)
            weightSum += slots.m_SlotWeights[i];
        if (weightSum < 1.0f)
        {
            const float share = 1.0f - weightSum;
            const float* d = defaults.m_FloatValues.Get();
            float* out = layerValues.m_FloatValues.Get();
            for (uint32_t k = 0; k < layerValues.m_FloatCount; ++k)
                out[k] += share * d[k];
        }
    }
    else if (count == 1 && IsFullWeight(slots.m_SlotWeights[0]))
    {
        if (outputValues)
            singleClip = true;
        else
            CopyValuesMasked(*slots.m_SlotValues[0], layerValues, layerMask);
    }
    else if (count > 0)
    {
        const ValueArray* arrays[64];
        const ValueArray* const* sources = slots.m_SlotValues;
        if (outputValues && count <= 64)
        {
            arrays[0] = outputValues;
            for (uint32_t i = 1; i < count; ++i)
                arrays[i] = slots.m_SlotValues[i];
            sources = arrays;
        }
        BlendValueArrays(additive ? nullptr : &defaults, layerValues, sources, slots.m_SlotWeights, count, layerMask);
    }
    else
        CopyValuesMasked(defaults, layerValues, layerMask);

    if (saved)
    {
        // A single clip sampled into the output is the layer's blend.
        CopyValuesMasked(singleClip ? *outputValues : layerValues, *saved->m_DynamicValuesBlending, layerMask);
        CopyValueMask(*saved->m_DynamicValuesBlendingMask, layerMask);
    }
    return singleClip || (outputValues && &layerValues == outputValues);
}

void BlendLayerMotions(const BlendSlots& slots, uint32_t count, RootMotionRecord& layerMotion, RootMotionRecord* saved, bool rootNode, bool human,
                       const HumanPoseMask& mask)
{
    if (count == 1 && IsFullWeight(slots.m_SlotWeights[0]))
        RootMotionCopy(layerMotion, *slots.m_SlotMotions[0], rootNode, human, mask);
    else if (count > 0)
        RootMotionBlend(layerMotion, slots.m_SlotMotions, slots.m_SlotWeights, count, rootNode, human, mask);
    if (saved)
        RootMotionCopy(*saved, layerMotion, rootNode, human, mask);
}

void ApplyLayerMotion(const RootMotionRecord& layer, uint32_t layerIndex, float weight, bool additive, RootMotionRecord& output, bool keepsRoot,
                      bool human, const HumanPoseMask& mask)
{
    if (layerIndex == 0)
        output = layer;
    else if (weight > 0.0f)
    {
        if (additive)
            RootMotionAdditiveLayer(output, layer, weight, keepsRoot, human, mask);
        else
            RootMotionOverrideLayer(output, layer, weight, keepsRoot, human, mask);
    }
}

float4 ValueOrDefault(const OffsetPtr<float4>& values, uint32_t count, int32_t slot, const float4& fallback)
{
    return slot >= 0 && uint32_t(slot) < count ? values[uint32_t(slot)] : fallback;
}

// The root-motion chain's local transforms (node 0 excluded) from the values.
void FillRootMotionChain(const EvaluationBindings& bindings, const ValueArray& values, SkeletonPose& local)
{
    const AvatarConstant& avatar = *bindings.m_AvatarConstant;
    const Skeleton& skeleton = *avatar.m_RootMotionSkeleton;
    const SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();
    for (int32_t n = int32_t(skeleton.m_Count) - 1; n > 0; n = skeleton.m_Node[uint32_t(n)].m_ParentId)
    {
        const int32_t avatarNode = uint32_t(n) < avatar.m_RootMotionSkeletonIndexCount ? avatar.m_RootMotionSkeletonIndexArray[uint32_t(n)] : -1;
        xform fallback;
        if (avatarPose && avatarNode >= 0 && uint32_t(avatarNode) < avatarPose->m_Count)
            fallback = avatarPose->m_X[uint32_t(avatarNode)];
        xform& x = local.m_X[uint32_t(n)];
        x = fallback;
        if (avatarNode < 0 || !bindings.m_NodeValueSlots)
            continue;
        const NodeValueSlots& slot = bindings.m_NodeValueSlots[avatarNode];
        x.t = ValueOrDefault(values.m_PositionValues, values.m_PositionCount, slot.position, fallback.t);
        x.q = ValueOrDefault(values.m_QuaternionValues, values.m_QuaternionCount, slot.rotation, fallback.q);
        x.s = ValueOrDefault(values.m_ScaleValues, values.m_ScaleCount, slot.scale, fallback.s);
    }
}

void StoreRootMotionChain(const EvaluationBindings& bindings, const SkeletonPose& local, ValueArray& values)
{
    const AvatarConstant& avatar = *bindings.m_AvatarConstant;
    const Skeleton& skeleton = *avatar.m_RootMotionSkeleton;
    for (int32_t n = int32_t(skeleton.m_Count) - 1; n > 0; n = skeleton.m_Node[uint32_t(n)].m_ParentId)
    {
        const int32_t avatarNode = uint32_t(n) < avatar.m_RootMotionSkeletonIndexCount ? avatar.m_RootMotionSkeletonIndexArray[uint32_t(n)] : -1;
        if (avatarNode < 0 || !bindings.m_NodeValueSlots)
            continue;
        const NodeValueSlots& slot = bindings.m_NodeValueSlots[avatarNode];
        const xform& x = local.m_X[uint32_t(n)];
        if (slot.position >= 0 && uint32_t(slot.position) < values.m_PositionCount)
            values.m_PositionValues[uint32_t(slot.position)] = x.t;
        if (slot.rotation >= 0 && uint32_t(slot.rotation) < values.m_QuaternionCount)
            values.m_QuaternionValues[uint32_t(slot.rotation)] = x.q;
        if (slot.scale >= 0 && uint32_t(slot.scale) < values.m_ScaleCount)
            values.m_ScaleValues[uint32_t(slot.scale)] = x.s;
    }
}

void ExtractGenericRootMotion(const EvaluationBindings& bindings, const xform& motion, ValueArray& values, SkeletonPose& local, SkeletonPose& global)
{
    const AvatarConstant& avatar = *bindings.m_AvatarConstant;
    const Skeleton& skeleton = *avatar.m_RootMotionSkeleton;
    const int32_t last = int32_t(skeleton.m_Count) - 1;
    FillRootMotionChain(bindings, values, local);
    SkeletonPoseComputeGlobal(skeleton, local, global);
    local.m_X[0] = motion;
    if (avatar.m_RootMotionBoneIndex >= 1 && last >= 1)
        SkeletonPoseComputeGlobalNode(skeleton, local, global, last - 1, 0);
    SkeletonPoseComputeLocalChain(skeleton, global, local, last, last);
    local.m_X[0] = xformIdentity();
    StoreRootMotionChain(bindings, local, values);
}
} // namespace

// ---- State machines

void EvaluateStateMachines(const AvatarConstant*, const AvatarInput& input, AvatarOutput&, AvatarMemory& memory, AvatarWorkspace& workspace,
                           const ControllerConstant* controller, const AnimationSet& set)
{
    workspace.m_FootIKRequested = false;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (!controller || !controllerMemory || !cw || controllerMemory->m_StateMachineMemory.IsNull())
        return;
    const uint32_t machines = controller->m_StateMachineCount < cw->m_StateMachineCount ? controller->m_StateMachineCount : cw->m_StateMachineCount;
    // What every machine reads the same, found once: the records' links, the parameters and the
    // input but for its jump request.
    const OffsetPtr<StateMachineConstant>* machineLinks = controller->m_StateMachineArray.Get();
    const OffsetPtr<StateMachineMemory>* memoryLinks = controllerMemory->m_StateMachineMemory.Get();
    const OffsetPtr<LayerConstant>* layerLinks = controller->m_LayerArray.Get();
    const uint32_t layerCount = controller->m_LayerCount;
    const float* layerWeights = controllerMemory->m_LayerWeights.Get();
    const ValueArrayConstant& parameters = *controller->m_Values;
    float* motionSetWeights = cw->m_MotionSetWeights;
    StateMachineInput machineInput;
    machineInput.m_DeltaTime = input.m_DeltaTime;
    machineInput.m_Values = controllerMemory->m_Values.Get();
    machineInput.m_MotionSetWeights = motionSetWeights;
    bool footIK = false;
    for (uint32_t i = 0; i < machines; ++i)
    {
        const StateMachineConstant& machine = *machineLinks[i];
        GotoStateInfo* request = nullptr;
        for (uint32_t j = 0; j < layerCount; ++j)
        {
            const LayerConstant& layer = *layerLinks[j];
            const uint32_t k = layer.m_StateMachineMotionSetIndex;
            if (layer.m_StateMachineIndex != i || k >= machine.m_MotionSetCount)
                continue;
            if (k == 0)
            {
                motionSetWeights[k] = 1.0f;
                request = input.m_GotoStateRequests ? &input.m_GotoStateRequests[j] : nullptr;
            }
            else
                motionSetWeights[k] = layer.m_SyncedLayerAffectsTiming ? layerWeights[j] : 0.0f;
        }
        machineInput.m_GotoStateInfo = request;
        StateMachineOutput& output = *cw->m_StateMachineOutputs[i];
        EvaluateStateMachine(machine, machineInput, output, *memoryLinks[i], *cw->m_StateMachineWorkspaces[i], parameters, set);
        footIK = footIK || output.m_CurrentState.m_IKOnFeet || output.m_NextState.m_IKOnFeet;
    }
    workspace.m_FootIKRequested = footIK;
}

// ---- One layer

namespace
{
// EvaluateLayer for an avatar whose human and root-motion answers the caller already has.
uint32_t EvaluateAvatarLayer(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex, ValueArray& layerValues,
                             AvatarMemory& memory, AvatarWorkspace& workspace, ValueArray* outputValues, AnimationSetMemory& setMemory, bool& inOutput,
                             bool& maskFull, bool human, bool rootMotion)
{
    inOutput = false;
    maskFull = false;
    const ControllerConstant& controller = *bindings.m_ControllerConstant;
    ControllerMemory& controllerMemory = *memory.m_ControllerMemory;
    ControllerWorkspace& cw = *workspace.m_ControllerWorkspace;
    const LayerConstant& layer = *controller.m_LayerArray[layerIndex];
    const uint32_t m = layer.m_StateMachineIndex;
    if (m >= controller.m_StateMachineCount || m >= controllerMemory.m_StateMachineCount || m >= cw.m_StateMachineCount)
    {
        FillValueMask(*cw.m_LayerMask, false);
        cw.m_LayerMaskAllSet = false;
        return 0;
    }
    const uint32_t k = layer.m_StateMachineMotionSetIndex;
    const StateMachineMemory& machineMemory = *controllerMemory.m_StateMachineMemory[m];
    const StateMachineOutput& machineOutput = *cw.m_StateMachineOutputs[m];
    BlendingState& saved = controllerMemory.m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const bool additive = layer.m_LayerBlendingMode == 1;
    const bool keepsRoot = rootMotion && bindings.m_LayerKeepsRootMotion && bindings.m_LayerKeepsRootMotion[layerIndex];
    BlendSlots& slots = cw.m_BlendSlots;
    bool layerMaskFull = false;
    const bool interrupted = machineMemory.m_InInterruptedTransition && slots.m_SlotCount > 0;
    LayerContext context{bindings, input, layerIndex, additive, workspace, cw, outputValues, setMemory, human, rootMotion, layerMaskFull, nullptr};
    const bool summed = !interrupted && LayerSumsWhileSamplingKept(context, machineOutput, k, layerValues);
    // A summed layer's leaves each write every float, its only values: its mask is full from the
    // start (and still is when the last layer's was: nothing cleared a flag since). Any other
    // layer's mask grows from empty with its clips' masks.
    if (!summed || !cw.m_LayerMaskAllSet)
        FillValueMask(*cw.m_LayerMask, summed);
    cw.m_LayerMaskAllSet = summed;
    layerMaskFull = summed;
    if (summed)
        context.summedValues = &layerValues;

    const float blend = machineOutput.m_BlendFactor;
    const bool currentHasLeaves = StateLeaves(machineOutput, machineOutput.m_CurrentState, k) != nullptr;
    const bool nextHasLeaves = StateLeaves(machineOutput, machineOutput.m_NextState, k) != nullptr;
    uint32_t count = 0;
    if (interrupted)
    {
        // The frozen blend stands in for the current state.
        CopyValueArray(*saved.m_DynamicValuesBlending, *slots.m_SlotValues[0]);
        CopyValueMask(*cw.m_LayerMask, *saved.m_DynamicValuesBlendingMask);
        cw.m_LayerMaskAllSet = false;
        if ((human || rootMotion) && slots.m_SlotMotions && !saved.m_MotionBlending.IsNull())
            RootMotionCopy(*slots.m_SlotMotions[0], *saved.m_MotionBlending, keepsRoot, human, layer.m_BodyMask);
        if (human && slots.m_SlotHumanPoses && !saved.m_HumanPoseBlending.IsNull())
            HumanPoseCopy(*slots.m_SlotHumanPoses[0], *saved.m_HumanPoseBlending, false);
        slots.m_SlotWeights[0] = 1.0f - blend;
        count = 1;
        // The output cannot stand for slot 0 then: the frozen values are in the slot.
        if (outputValues)
            CopyValuesMasked(*slots.m_SlotValues[0], *outputValues, *cw.m_LayerMask);
    }
    else if (currentHasLeaves)
        EvaluateStateClips(context, machineOutput, machineOutput.m_CurrentState, k, count, nextHasLeaves ? 1.0f - blend : 1.0f);
    // A state without leaves (no next state out of a transition) plays nothing.
    if (nextHasLeaves)
        EvaluateStateClips(context, machineOutput, machineOutput.m_NextState, k, count,
                           (currentHasLeaves || machineMemory.m_InInterruptedTransition) ? blend : 1.0f);

    BlendingState* savedState = machineMemory.m_InTransition ? &saved : nullptr;
    inOutput = BlendLayerStates(*bindings.m_DefaultValues, *cw.m_LayerMask, slots, count, layerValues, savedState, outputValues, additive, summed);
    maskFull = layerMaskFull;
    if ((human || rootMotion) && !cw.m_LayerMotion.IsNull() && slots.m_SlotMotions)
        BlendLayerMotions(slots, count, *cw.m_LayerMotion, savedState ? saved.m_MotionBlending.Get() : nullptr, keepsRoot, human, layer.m_BodyMask);
    if (human && !cw.m_LayerHumanPose.IsNull())
        BlendLayerHumanPoses(slots, count, *cw.m_LayerHumanPose, savedState ? saved.m_HumanPoseBlending.Get() : nullptr, input, workspace);
    return count;
}
} // namespace

uint32_t EvaluateLayer(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex, ValueArray& layerValues,
                       AvatarMemory& memory, AvatarWorkspace& workspace, ValueArray* outputValues, AnimationSetMemory& setMemory, bool& inOutput,
                       bool& maskFull)
{
    return EvaluateAvatarLayer(bindings, input, layerIndex, layerValues, memory, workspace, outputValues, setMemory, inOutput, maskFull,
                               AvatarIsHuman(bindings.m_AvatarConstant), AvatarHasRootMotion(bindings.m_AvatarConstant));
}

// ---- The controller pass

namespace
{
// A layer wrote its values into the output, the values outside its mask too: the not-written
// mask has those take their defaults. A mask already clear stays so (the layer blends over it
// only clear flags), so a full layer mask needs no fill then.
void SetNotWrittenOutsideLayer(ControllerWorkspace& cw, bool layerMaskFull)
{
    if (layerMaskFull)
    {
        if (!cw.m_NotWrittenNoneSet)
            FillValueMask(*cw.m_NotWritten, false);
        cw.m_NotWrittenNoneSet = true;
        return;
    }
    CopyValueMask(*cw.m_NotWritten, *cw.m_LayerMask);
    InvertValueMask(*cw.m_NotWritten);
    cw.m_NotWrittenNoneSet = false;
}
} // namespace

void EvaluateController(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                        AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (!cw)
        return;
    cw->m_ClipInfoCount = 0;
    const bool human = AvatarIsHuman(bindings.m_AvatarConstant);
    const bool rootMotion = AvatarHasRootMotion(bindings.m_AvatarConstant);
    if ((human || rootMotion) && output.m_RootMotion)
        ResetRootMotionRecord(*output.m_RootMotion);
    if (human)
    {
        workspace.m_LeftFootSpeed = workspace.m_LeftFootAngularSpeed = 0.0f;
        workspace.m_RightFootSpeed = workspace.m_RightFootAngularSpeed = 0.0f;
    }

    const ControllerConstant* controller = bindings.m_ControllerConstant;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (!controller || !controllerMemory || controllerMemory->m_StateMachineMemory.IsNull() || !output.m_DynamicValues || !bindings.m_AnimationSet)
        return;
    const AnimationSet& set = *bindings.m_AnimationSet;
    ValueArray& dynamicValues = *output.m_DynamicValues;
    const uint32_t layers = controller->m_LayerCount < controllerMemory->m_LayerCount ? controller->m_LayerCount : controllerMemory->m_LayerCount;
    bool allWritten = false;
    // Every value is not yet written until a layer writes some; the mask is filled so when first
    // read, unless the first layer's mask replaces it whole.
    bool notWrittenSet = false;
    auto notWritten = [&]() -> ValueMask& {
        if (!notWrittenSet)
        {
            FillValueMask(*cw->m_NotWritten, true);
            cw->m_NotWrittenNoneSet = false;
        }
        notWrittenSet = true;
        return *cw->m_NotWritten;
    };
    for (uint32_t i = 0; i < layers; ++i)
    {
        const LayerConstant& layer = *controller->m_LayerArray[i];
        if (layer.m_StateMachineIndex >= controller->m_StateMachineCount)
            continue;
        float weight = 1.0f;
        if (i > 0)
        {
            const StateMachineMemory& machineMemory = *controllerMemory->m_StateMachineMemory[layer.m_StateMachineIndex];
            const uint32_t k = layer.m_StateMachineMotionSetIndex;
            const float autoWeight = k < machineMemory.m_MotionSetCount ? machineMemory.m_MotionSetAutoWeightArray[k] : 0.0f;
            weight = controllerMemory->m_LayerWeights[i] * autoWeight;
        }
        const bool additive = layer.m_LayerBlendingMode == 1;
        // Layer 0 blends at weight 1 over nothing: unless it adds to the defaults, its blend is
        // its values, so its clips and its blend go straight into the output. An additive layer 0
        // holds changes, which only the layer blend adds to the defaults: its clips stay in the
        // slots, even a single one at full weight.
        const bool intoOutput = i == 0 && !additive;
        ValueArray& layerValues = intoOutput ? dynamicValues : *cw->m_LayerValues;
        bool inOutput = false;
        bool clipsMaskFull = false;
        ValueArray* outputValues = intoOutput ? &dynamicValues : nullptr;
        const uint32_t count =
            EvaluateAvatarLayer(bindings, input, i, layerValues, memory, workspace, outputValues, setMemory, inOutput, clipsMaskFull, human, rootMotion);
        const bool setMaskFull = i < setMemory.m_LayerCount && setMemory.m_LayerMaskFull[i];
        const bool setMasked = i < set.m_LayerCount && set.m_LayerMasks && set.m_LayerMasks[i];
        if (setMasked && !setMaskFull)
        {
            AndValueMask(*cw->m_LayerMask, *set.m_LayerMasks[i]);
            cw->m_LayerMaskAllSet = false;
        }
        const bool layerMaskFull = clipsMaskFull && (!setMasked || setMaskFull);
        if (inOutput)
        {
            SetNotWrittenOutsideLayer(*cw, layerMaskFull);
            notWrittenSet = true;
        }
        else
            BlendLayerValues(*bindings.m_DefaultValues, layerValues, *cw->m_LayerMask, weight, additive, dynamicValues, notWritten(), allWritten);
        // Once a layer writes every value, none is left for the defaults.
        allWritten = allWritten || layerMaskFull;

        if ((human || rootMotion) && output.m_RootMotion && !cw->m_LayerMotion.IsNull())
        {
            if (count == 0 && i == 0)
                ResetRootMotionRecord(*output.m_RootMotion);
            else
            {
                const bool keepsRoot = rootMotion && bindings.m_LayerKeepsRootMotion && bindings.m_LayerKeepsRootMotion[i];
                ApplyLayerMotion(*cw->m_LayerMotion, i, weight, additive, *output.m_RootMotion, keepsRoot, human, layer.m_BodyMask);
            }
        }
        if (human && output.m_BlendedPose && output.m_MassCenterPose && !cw->m_LayerHumanPose.IsNull())
        {
            if (count == 0 && i == 0)
            {
                HumanPoseClear(*output.m_BlendedPose);
                HumanPoseClear(*output.m_MassCenterPose);
            }
            else
                ApplyLayerHumanPose(*bindings.m_AvatarConstant->m_Human, *cw->m_LayerHumanPose, layer.m_BodyMask, i, weight, additive,
                                    *output.m_BlendedPose, *output.m_MassCenterPose);
        }
    }
    if (!allWritten)
        CopyValuesMasked(*bindings.m_DefaultValues, dynamicValues, notWritten());
    if (set.m_ControllerValueMap && !controller->m_Values.IsNull() && !controllerMemory->m_Values.IsNull())
        CopyValuesByMap(*bindings.m_ValueConstant, dynamicValues, *controller->m_Values, *controllerMemory->m_Values, set.m_ControllerValueMap);
    if (human)
        EvaluateHumanPivot(*bindings.m_AvatarConstant, input, output, memory, workspace);
}

// ---- Curves to values

void CopyClipCurvesToValues(const ValueArray& defaults, const AnimationSetClip& entry, const float* curves, uint32_t curveCount,
                            int32_t intStride, ValueArray& destination, ValueMask& clipMask)
{
    CopyVectorCurves(entry.m_PositionIndexArray, destination.m_PositionCount, 3, 0.0f, curves, curveCount, defaults.m_PositionValues,
                     destination.m_PositionValues, clipMask.m_PositionValues);
    CopyVectorCurves(entry.m_QuaternionIndexArray, destination.m_QuaternionCount, 4, 0.0f, curves, curveCount, defaults.m_QuaternionValues,
                     destination.m_QuaternionValues, clipMask.m_QuaternionValues);
    CopyVectorCurves(entry.m_ScaleIndexArray, destination.m_ScaleCount, 3, 1.0f, curves, curveCount, defaults.m_ScaleValues,
                     destination.m_ScaleValues, clipMask.m_ScaleValues);
    if (const uint32_t n = destination.m_FloatCount)
    {
        const int16_t* map = entry.m_FloatIndexArray;
        const float* d = defaults.m_FloatValues.Get();
        float* out = destination.m_FloatValues.Get();
        bool* flags = clipMask.m_FloatValues.Get();
        for (uint32_t i = 0; i < n; ++i)
        {
            const int32_t j = BoundCurve(map, i, 1, curveCount);
            flags[i] = j >= 0;
            out[i] = j >= 0 ? curves[j] : d[i];
        }
    }
    const uint32_t stride = intStride > 0 ? uint32_t(intStride) : uint32_t(sizeof(int32_t));
    for (uint32_t i = 0; i < destination.m_IntCount; ++i)
    {
        int32_t j = BoundCurve(entry.m_IntIndexArray, i, 1, curveCount);
        if (j >= 0 && (!entry.m_IntValues || entry.m_IntValueCount == 0))
            j = -1;
        clipMask.m_IntValues[i] = j >= 0;
        if (j < 0)
        {
            destination.m_IntValues[i] = defaults.m_IntValues[i];
            continue;
        }
        // A stored curve may hold any value: the entry is clamped to the table (NaN and
        // negatives take the first, values past the end the last).
        const float value = curves[j];
        const uint32_t last = entry.m_IntValueCount - 1;
        uint32_t row = 0;
        if (value >= float(last))
            row = last;
        else if (value > 0.0f)
            row = uint32_t(value);
        const char* table = reinterpret_cast<const char*>(entry.m_IntValues);
        int32_t result;
        std::memcpy(&result, table + size_t(row) * stride, sizeof(result));
        destination.m_IntValues[i] = result;
    }
}

void LoadClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& entry, const ValueMask& clipMask, ValueArray& start,
                             ValueArray& stop)
{
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t deltaCount = deltas ? clip.m_ValueArrayDeltaCount : 0;
    auto load3 = [&](const int16_t* map, uint32_t count, const OffsetPtr<bool>& mask, OffsetPtr<float4>& a, OffsetPtr<float4>& b, uint32_t width,
                     float w) {
        for (uint32_t i = 0; i < count; ++i)
        {
            const int32_t j = BoundCurve(map, i, width, deltaCount);
            if (!mask[i] || j < 0)
                continue;
            float4 s{deltas[j].m_Start, deltas[j + 1].m_Start, deltas[j + 2].m_Start, w};
            float4 e{deltas[j].m_Stop, deltas[j + 1].m_Stop, deltas[j + 2].m_Stop, w};
            if (width == 4)
                s.w = deltas[j + 3].m_Start, e.w = deltas[j + 3].m_Stop;
            a[i] = s;
            b[i] = e;
        }
    };
    load3(entry.m_PositionIndexArray, start.m_PositionCount, clipMask.m_PositionValues, start.m_PositionValues, stop.m_PositionValues, 3, 0.0f);
    load3(entry.m_QuaternionIndexArray, start.m_QuaternionCount, clipMask.m_QuaternionValues, start.m_QuaternionValues, stop.m_QuaternionValues, 4,
          0.0f);
    load3(entry.m_ScaleIndexArray, start.m_ScaleCount, clipMask.m_ScaleValues, start.m_ScaleValues, stop.m_ScaleValues, 3, 0.0f);
    for (uint32_t i = 0; i < start.m_FloatCount; ++i)
    {
        const int32_t j = BoundCurve(entry.m_FloatIndexArray, i, 1, deltaCount);
        if (!clipMask.m_FloatValues[i] || j < 0)
            continue;
        start.m_FloatValues[i] = deltas[j].m_Start;
        stop.m_FloatValues[i] = deltas[j].m_Stop;
    }
}

// ---- Generic avatar steps

void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory, AvatarWorkspace&)
{
    const bool human = AvatarIsHuman(&avatar);
    if (!output.m_RootMotion || !(human || AvatarHasRootMotion(&avatar)))
        return;
    xform delta = output.m_RootMotion->m_DX;
    if (human)
        delta.t = delta.t * avatar.m_Human->m_Scale;
    memory.m_AvatarX = xformCompose(memory.m_AvatarX, delta);
}

void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values, const NodeValueSlots* slots,
                          SkeletonPose& pose, const int32_t* indexMap, uint32_t first)
{
    const uint32_t count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (uint32_t n = first; n < count; ++n)
    {
        if (indexMap && indexMap[n] != -1)
            continue;
        const xform fallback = n < defaultPose.m_Count ? defaultPose.m_X[n] : xformIdentity();
        xform& x = pose.m_X[n];
        x.t = ValueOrDefault(values.m_PositionValues, values.m_PositionCount, slots[n].position, fallback.t);
        x.q = ValueOrDefault(values.m_QuaternionValues, values.m_QuaternionCount, slots[n].rotation, fallback.q);
        x.s = ValueOrDefault(values.m_ScaleValues, values.m_ScaleCount, slots[n].scale, fallback.s);
    }
}

void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueSlots* slots, ValueArray& values)
{
    const uint32_t count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (uint32_t n = 0; n < count; ++n)
    {
        const xform& x = pose.m_X[n];
        if (slots[n].position >= 0 && uint32_t(slots[n].position) < values.m_PositionCount)
            values.m_PositionValues[uint32_t(slots[n].position)] = x.t;
        if (slots[n].rotation >= 0 && uint32_t(slots[n].rotation) < values.m_QuaternionCount)
            values.m_QuaternionValues[uint32_t(slots[n].rotation)] = x.q;
        if (slots[n].scale >= 0 && uint32_t(slots[n].scale) < values.m_ScaleCount)
            values.m_ScaleValues[uint32_t(slots[n].scale)] = x.s;
    }
}

void ExtractClipRootMotion(const EvaluationBindings& bindings, RootMotionRecord& record, ValueArray& values, AvatarWorkspace& workspace)
{
    const AvatarConstant* avatar = bindings.m_AvatarConstant;
    ControllerWorkspace* cw = workspace.m_ControllerWorkspace;
    if (!avatar || avatar->m_RootMotionSkeleton.IsNull() || avatar->m_RootMotionSkeleton->m_Count == 0 || !workspace.m_RootMotionPoses[0] ||
        !workspace.m_RootMotionPoses[1] || !cw)
        return;
    SkeletonPose& local = *workspace.m_RootMotionPoses[0];
    SkeletonPose& global = *workspace.m_RootMotionPoses[1];
    ExtractGenericRootMotion(bindings, record.m_MotionStartX, *cw->m_ClipStartValues, local, global);
    ExtractGenericRootMotion(bindings, record.m_MotionStopX, *cw->m_ClipStopValues, local, global);
    ExtractGenericRootMotion(bindings, record.m_MotionX, values, local, global);
}
} // namespace motivo
