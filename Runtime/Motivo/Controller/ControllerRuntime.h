#pragma once

// The per-animator records an evaluation reads and writes — its input, avatar memory and
// workspace, output, controller memory and workspace — with their builders and frees, and the
// run-time assembly of a controller constant and of a single layer. Everything an evaluation
// needs is allocated here, up front, so that evaluating allocates nothing. Builders take the
// allocator last; frees accept null and free through the same allocator.
#include "Motivo/Math/xform.h"
#include "Motivo/OffsetPtr.h"

#include <cstdint>

class BlobWriter;

namespace motivo
{
namespace memory
{
class Allocator;
}
struct AnimationSet;
struct AnimationSetMemory;
struct AvatarConstant;
struct ControllerConstant;
struct GotoStateInfo;
struct Human;
struct HumanPose;
struct LayerConstant;
struct MotionSetLeaves;
struct RootMotionRecord;
struct Skeleton;
struct SkeletonPose;
struct StateMachineConstant;
struct StateMachineMemory;
struct StateMachineOutput;
struct StateMachineWorkspace;
struct ValueArray;
struct ValueArrayConstant;
struct ValueMask;

struct ControllerWorkspace;

struct AvatarInput
{
    GotoStateInfo* m_GotoStateRequests = nullptr; // one per controller layer
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_Reserved = false;
    uint32_t m_ReservedWord = 0;
    bool m_LayersAffectMassCenter = false;
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<struct ControllerMemory> m_ControllerMemory;
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot{0.0f, 0.0f, 0.0f, 0.0f};
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;

    void Transfer(BlobWriter& writer);
};

struct alignas(16) AvatarWorkspace
{
    SkeletonPose* m_HumanPoses[3] = {nullptr, nullptr, nullptr};
    SkeletonPose* m_RootMotionPoses[2] = {nullptr, nullptr};
    HumanPose* m_ScratchHumanPose = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    math::xform m_NewAvatarX;
    float m_LeftFootSpeed = 0.0f;
    float m_LeftFootAngularSpeed = 0.0f;
    float m_RightFootSpeed = 0.0f;
    float m_RightFootAngularSpeed = 0.0f;
    bool m_FootIKRequested = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValues = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    RootMotionRecord* m_RootMotion = nullptr;
    HumanPose* m_MassCenterPose = nullptr;
    HumanPose* m_BlendedPose = nullptr;
};

// A layer's frozen transition blend.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueMask> m_DynamicValuesBlendingMask;
    OffsetPtr<RootMotionRecord> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;

    void Transfer(BlobWriter& writer);
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights; // m_LayerCount of them
    OffsetPtr<ValueArray> m_Values;

    void Transfer(BlobWriter& writer);
};

struct BlendSlots
{
    ValueArray** m_SlotValues = nullptr;
    RootMotionRecord** m_SlotMotions = nullptr;
    HumanPose** m_SlotHumanPoses = nullptr;
    float* m_SlotWeights = nullptr;
    uint32_t m_SlotCount = 0;
};

struct ClipPlaybackInfo
{
    int32_t m_ClipID = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

// Whether a layer's leaves were last found to be weighted into its floats as they are sampled,
// and what that answer was worked out from: the leaves of the current and next states (their
// records, counts and versions), the layer's values and the set's memory.
struct LayerSumDecision
{
    const MotionSetLeaves* m_Leaves[2] = {nullptr, nullptr};
    uint32_t m_LeafCounts[2] = {0, 0};
    uint32_t m_Versions[2] = {0, 0};
    const ValueArray* m_Values = nullptr;
    const AnimationSetMemory* m_SetMemory = nullptr;
    bool m_Known = false;
    bool m_Sums = false;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    BlendSlots m_BlendSlots;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<RootMotionRecord> m_LayerMotion;
    OffsetPtr<HumanPose> m_LayerHumanPose;
    int32_t m_ClipInfoCount = 0;
    ClipPlaybackInfo* m_ClipInfos = nullptr;
    ValueArray* m_ClipStartValues = nullptr;
    ValueArray* m_ClipStopValues = nullptr;
    ValueMask* m_ClipMask = nullptr;
    ValueMask* m_LayerMask = nullptr;
    ValueMask* m_NotWritten = nullptr;
    // The layer mask is known to hold every flag set, the not-written mask none: each is true
    // only after the fill that made it so, until a write that could change a flag. A fill the
    // mask already holds is skipped.
    bool m_LayerMaskAllSet = false;
    bool m_NotWrittenNoneSet = false;
    // One a layer (m_LayerSumCount of them).
    LayerSumDecision* m_LayerSums = nullptr;
    uint32_t m_LayerSumCount = 0;
};

// Human: the avatar has a human whose skeleton has a node; root motion: a root-motion node.
bool AvatarIsHuman(const AvatarConstant* avatar);
bool AvatarHasRootMotion(const AvatarConstant* avatar);

// All eight transforms the identity, gravity weight 0.
void ResetRootMotionRecord(RootMotionRecord& record);

// An avatar constant over records its owner keeps (only the index arrays are its own): with a
// human, the maps between human and avatar skeleton nodes; else, with a root-motion node, the
// map from root-motion to avatar skeleton nodes. Null when the allocator gives nothing.
AvatarConstant* BuildAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose, SkeletonPose* defaultPose, Human* human,
                                    Skeleton* rootMotionSkeleton, int32_t rootMotionNodeIndex, const math::xform& rootMotionNodeX,
                                    memory::Allocator& allocator);
void FreeAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator);

AvatarInput* BuildAvatarInput(memory::Allocator& allocator);
void FreeAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* BuildAvatarMemory(memory::Allocator& allocator);
void FreeAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);
AvatarWorkspace* BuildAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void FreeAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* BuildAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, memory::Allocator& allocator);
void FreeAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

// A controller over the given records (referenced, not copied), its leaves numbered: each
// (layer, state) pair owns a consecutive run of leaf numbers across the whole controller.
ControllerConstant* BuildControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                            StateMachineConstant* const* stateMachines, ValueArrayConstant* values, ValueArray* defaultValues,
                                            memory::Allocator& allocator);
void FreeControllerConstant(ControllerConstant* controller, memory::Allocator& allocator);
// An override layer over one state machine and motion set, full body, weight 0.
LayerConstant* BuildLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator);

// Null when an allocation fails (what was built is freed then).
ControllerMemory* BuildControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar, const ValueArrayConstant& values,
                                        memory::Allocator& allocator);
void FreeControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* BuildControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar, const AnimationSet& set,
                                              const ValueArrayConstant& values, memory::Allocator& allocator);
void FreeControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace motivo
