#pragma once

// State machines at run time: lookups and transition references, the builders of state and
// state machine records, the per-animator memory, workspace and output of one state machine,
// and its evaluation: state time, transition conditions, starting, interrupting and finishing
// transitions, jumps, and the weighted leaves of both states.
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
struct BlendTreeConstant;
struct BlendTreeInput;
struct BlendTreeOutput;
struct BlendTreeWorkspace;
struct StateConstant;
struct StateMachineConstant;
struct TransitionConstant;
struct ValueArray;
struct ValueArrayConstant;

// Transition references: below 20000 the current state's transitions, from 20000 the
// any-state ones; 30000 a jump, which has no transition record.
constexpr uint32_t kAnyStateTransitionBase = 20000;
constexpr uint32_t kGotoStateTransition = 30000;

struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;

    void Transfer(BlobWriter& writer);
};

// A jump (play or cross-fade); state ID 0 is none.
struct GotoStateInfo
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_DenormalizedTimeOffset = 0.0f; // carried time, seconds
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

// The weighted leaves of one state in one motion set, one slot per leaf.
struct MotionSetLeaves
{
    uint32_t m_LeafCount = 0;
    int32_t* m_ClipIndexArray = nullptr;
    float* m_WeightArray = nullptr;
    bool* m_ReverseArray = nullptr;
    bool* m_MirrorArray = nullptr;
    float* m_CycleOffsetArray = nullptr;
    // The state, the count of its blend tree workspace's evaluations and the leaf count when the
    // leaves were last found: an evaluation right after it that leaves the tree output as it was
    // finds the same leaves.
    const StateConstant* m_SourceState = nullptr;
    uint32_t m_SourceEvaluation = 0;
    uint32_t m_SourceCount = 0;
    // Counts the times the leaves were found afresh (kept leaves leave it): with the leaf count it
    // tells a reader whether the leaves are those it last saw.
    uint32_t m_Version = 0;
};

struct StateOutput
{
    MotionSetLeaves* m_MotionSets = nullptr;
    float m_StateTime = 0.0f;
    float m_PreviousStateTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentState;
    StateOutput m_NextState;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeInput** m_BlendTreeInputs = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
};

// ---- Lookups

// The first state whose path or name ID is the ID; -1 when none.
int32_t StateMachineFindStateIndex(const StateMachineConstant& machine, uint32_t id);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state, uint32_t reference);
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);

// ---- Builders (null when the allocator gives nothing)

StateConstant* CreateStateConstant(const TransitionConstant* const* transitions, uint32_t transitionCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   float speed, float cycleOffset, bool ikOnFeet, bool loop, bool mirror, const BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(const StateConstant* const* states, uint32_t stateCount, uint32_t defaultState,
                                                 const TransitionConstant* const* anyStateTransitions, uint32_t anyStateCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator);

// ---- Per-animator records

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, uint32_t maxBlendCount, memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, uint32_t maxBlendCount, memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// ---- Evaluation

struct TransitionConditionResult
{
    bool passed = false;
    float remainder = 0.0f; // past the exit time, in normalised time
};

// The state's new normalised time and its previous one give the exit-time tests.
TransitionConditionResult EvaluateTransitionConditions(const TransitionConstant& transition, const ValueArray& values, const ValueArrayConstant& constant,
                                                       float stateTime, float previousStateTime);

// Advances one state (the current one, or the next); returns its duration.
float EvaluateState(const ValueArray& values, const ValueArrayConstant& constant, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& output, StateMachineWorkspace& workspace, const AnimationSet& animationSet, bool current);

// One frame of one layer's state machine.
void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace, const ValueArrayConstant& constant, const AnimationSet& animationSet);
} // namespace motivo
