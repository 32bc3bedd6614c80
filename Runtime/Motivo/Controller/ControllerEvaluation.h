#pragma once

// One evaluation of an animator's controller: the state machines stepped, each layer's clips
// sampled into blend slots and blended into a layer result, the layers folded into the output
// by weight, mode and mask, the values no layer wrote reset to their defaults and the
// parameters curves drive read back. Also the generic avatar steps: root motion integrated,
// values to skeleton pose and back, and the root motion taken out of a clip's values.
// Nothing here allocates: every record comes from the builders of the runtime records.
#include <cstdint>

namespace motivo
{
struct AnimationSet;
struct AnimationSetClip;
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ClipMuscleConstant;
struct ControllerConstant;
struct RootMotionRecord;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayConstant;
struct ValueMask;

// The value slots of one avatar-skeleton node, -1 where that part is not animated.
struct NodeValueSlots
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

// What the animation set bindings give an evaluation.
struct EvaluationBindings
{
    const ValueArrayConstant* m_ValueConstant = nullptr;
    const ValueArray* m_DefaultValues = nullptr;
    const NodeValueSlots* m_NodeValueSlots = nullptr; // one per avatar-skeleton node
    const bool* m_LayerKeepsRootMotion = nullptr;     // one per layer
    const AvatarConstant* m_AvatarConstant = nullptr;
    const ControllerConstant* m_ControllerConstant = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

void EvaluateStateMachines(const AvatarConstant* avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller, const AnimationSet& set);

void EvaluateController(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                        AvatarWorkspace& workspace, AnimationSetMemory& setMemory);

// One layer into the workspace's layer records; returns the filled slot count. inOutput is set
// when layer 0's values are already in outputValues (given for an override layer 0 only): its
// only clip was sampled there, or layerValues is outputValues. maskFull is set when the layer
// mask lets every value through.
uint32_t EvaluateLayer(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex, ValueArray& layerValues,
                       AvatarMemory& memory, AvatarWorkspace& workspace, ValueArray* outputValues, AnimationSetMemory& setMemory, bool& inOutput,
                       bool& maskFull);

// A clip's sampled curves into values; unbound values take their defaults (mask flag clear).
// An int curve's value selects an entry of the clip's int table, clamped to the table.
void CopyClipCurvesToValues(const ValueArray& defaults, const AnimationSetClip& entry, const float* curves, uint32_t curveCount,
                            int32_t intStride, ValueArray& destination, ValueMask& clipMask);
// The clip's first and last values of every masked position, rotation, scale and float.
void LoadClipStartStopValues(const ClipMuscleConstant& clip, const AnimationSetClip& entry, const ValueMask& clipMask, ValueArray& start,
                             ValueArray& stop);

// ---- Generic avatar steps

// m_AvatarX composed with the output's root motion delta.
void IntegrateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                         AvatarWorkspace& workspace);
// Nodes from `first` on from the values (parts without a slot from the default pose); with an
// index map, nodes whose entry is not -1 are left as they are.
void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values, const NodeValueSlots* slots,
                          SkeletonPose& pose, const int32_t* indexMap, uint32_t first);
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueSlots* slots, ValueArray& values);
// The motion of the start, stop and sampled values taken out of the root-motion node's chain,
// which keeps its global placement.
void ExtractClipRootMotion(const EvaluationBindings& bindings, RootMotionRecord& record, ValueArray& values, AvatarWorkspace& workspace);
} // namespace motivo
