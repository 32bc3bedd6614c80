#pragma once

// The compiled state machines of an animator controller: layers, state machines, states,
// transitions, conditions and blend trees, plain records linked by offsets in the controller's
// chained allocator. Every array is its count followed by an offset pointer to the first
// element; the defaults are those a reader gives a record it has to create.
#include "Motivo/Human/HumanPoseMask.h"
#include "Motivo/OffsetPtr.h"

#include <cstdint>

namespace motivo
{
struct ValueArrayConstant;
struct ValueArray;

constexpr uint32_t kNoClipID = 0xFFFFFFFFu;
constexpr uint32_t kNoBlendEventID = 0xFFFFFFFFu;
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;

struct Vector2Value
{
    float x = 0.0f;
    float y = 0.0f;
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = kNoStateMachine;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0; // 0 override, 1 additive
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = 1;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;
};

struct LeafInfoConstant
{
    uint32_t m_IDCount = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

struct MotionNeighborList
{
    uint32_t m_NeighborCount = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

struct Blend1dData
{
    uint32_t m_ChildThresholdCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

// Per child, except the pair arrays: child count squared, pair (i, k) at i + k * count.
struct Blend2dDataConstant
{
    uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2Value> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2Value> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

enum BlendTreeType : uint32_t
{
    kBlend1d = 0,
    kBlend2dSimpleDirectional = 1,
    kBlend2dFreeformDirectional = 2,
    kBlend2dFreeformCartesian = 3,
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = kBlend1d;
    uint32_t m_BlendEventID = kNoBlendEventID;
    uint32_t m_BlendEventYID = kNoBlendEventID;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dData> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = kNoClipID; // a blend node has none
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    bool IsLeaf() const { return m_ClipID != kNoClipID; }
};

// Node 0 is the root; every child has a higher index than its parent.
struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // One count for both per-motion-set arrays.
    uint32_t m_LeafInfoCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0;
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};
} // namespace motivo
