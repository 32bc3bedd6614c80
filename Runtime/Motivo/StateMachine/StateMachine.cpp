/*
 * Builds and runs an animation state machine: constant states and transitions, the per-animator
 * memory, workspace and output, and the evaluation that turns parameter values and elapsed time
 * into weighted clip leaves. A frame evaluates the current state, looks for a requested jump or a
 * passing transition, then evaluates the next state and blends the motion set weights. State times
 * are normalised, 1 being one pass through the state's duration, and they carry from frame to
 * frame in StateMachineMemory. Both states are evaluated through the same blend tree workspaces,
 * so each one's leaves are copied to its own StateOutput before the other is evaluated.
 */
#include "Motivo/StateMachine/StateMachine.h"

#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/Allocator.h"
#include "Motivo/Values/ValueArray.h"

#include <cmath>
#include <cstring>
#include <new>

namespace motivo
{
namespace
{
// T() value-initialises the record, so members without an initialiser of their own start at zero
// when T has no constructor of its own. The alignment is at least 4, and null means that the
// allocator gave no memory.
template<class T> T* NewMachineRecord(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
    return memory ? new (memory) T() : nullptr;
}

// Null stands for an empty array as well as for a failed allocation, so callers test the count
// together with the pointer. Elements are value-initialised: pointers start null and numbers 0,
// which the clean-up of half-built records relies on.
template<class T> T* NewMachineArray(memory::Allocator& allocator, uint32_t count, size_t alignment = 4)
{
    if (count == 0)
        return nullptr;
    T* elements = memory::AllocateArray<T>(allocator, count, alignment < alignof(T) ? alignof(T) : alignment);
    if (elements)
        for (uint32_t i = 0; i < count; ++i)
            new (&elements[i]) T();
    return elements;
}

void FreeMachineMemory(void* p, memory::Allocator& allocator)
{
    if (p)
        allocator.Deallocate(p);
}

// Links count targets from an offset-pointer array of the allocator; false when it gives none.
template<class T> bool LinkAll(OffsetPtr<OffsetPtr<T>>& array, uint32_t& count, const T* const* targets, uint32_t targetCount, memory::Allocator& allocator)
{
    // Count and array are emptied first and the count is stored last, so a failure leaves an empty
    // list rather than a count without links.
    count = 0;
    array.Set(nullptr);
    if (targetCount == 0)
        return true;
    OffsetPtr<T>* links = NewMachineArray<OffsetPtr<T>>(allocator, targetCount);
    if (!links)
        return false;
    // The links refer to the targets themselves, which are not copied and must outlive the record
    // that holds the array.
    for (uint32_t i = 0; i < targetCount; ++i)
        links[i].Set(const_cast<T*>(targets[i]));
    array.Set(links);
    count = targetCount;
    return true;
}

// A duration as the time step uses it: 0 (and an undefined one) is 1.
float StepDuration(float duration)
{
    return duration == 0.0f || std::isnan(duration) ? 1.0f : duration;
}

float Fraction(float x)
{
    // The floor makes the result non-negative for negative times too: -0.25 gives 0.75.
    return x - std::floor(x);
}

// The parameter with this ID: its entry in the constant, null when absent.
const ValueConstant* FindParameter(const ValueArrayConstant& constant, uint32_t id)
{
    const int32_t entry = FindValueIndexByID(&constant, id);
    return entry < 0 ? nullptr : &constant.m_ValueArray[uint32_t(entry)];
}

// Tests one condition over the span from the previous state time p to the present one t. Only mode
// 5 uses the times and writes remainder, the normalised time gone by since the exit point; the
// other modes read a parameter and leave remainder as it was.
bool ConditionPasses(const ConditionConstant& condition, const ValueArray& values, const ValueArrayConstant& constant, float t, float p, float& remainder)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == 5)
    {
        const float e = condition.m_ExitTime;
        // An exit time up to 1 recurs in every cycle, so fractions are compared; a larger one is
        // met once, on the unwrapped time.
        if (e <= 1.0f)
        {
            const float a = Fraction(p), b = Fraction(t);
            // No wrap between the two fractions. The span excludes its start and includes its end,
            // so an exit time hit exactly at the end of one frame does not pass again at the start
            // of the next.
            if (a <= b)
            {
                if (a < e && e <= b)
                {
                    remainder = b - e;
                    return true;
                }
                return false;
            }
            // The fraction wrapped and the exit point lies in the new cycle: from 1.9 to 2.1 with
            // an exit time of 0.05, the remainder is 0.1 - 0.05 = 0.05.
            if (e <= b)
            {
                remainder = b - e;
                return true;
            }
            // The exit point was passed before the wrap, so one cycle is added: from 1.9 to 2.1
            // with an exit time of 0.95, the remainder is 0.1 + 1 - 0.95 = 0.15. An exit time of
            // exactly 1 passes here too, with the new fraction as remainder.
            if (a < e)
            {
                remainder = b + 1.0f - e;
                return true;
            }
            return false;
        }
        // With an exit time of 2.5, a step from 2.4 to 2.6 passes with remainder 0.1, and later
        // loops do not pass again.
        if (p < e && e <= t)
        {
            remainder = t - e;
            return true;
        }
        return false;
    }
    // An unknown parameter fails the condition in the negated modes 2 and 7 as well.
    const ValueConstant* parameter = FindParameter(constant, condition.m_EventID);
    if (!parameter)
        return false;
    const uint32_t type = parameter->m_Type;
    const uint32_t slot = parameter->m_Index;
    switch (mode)
    {
        case 1:
        case 2:
        {
            // A wrong type or a slot outside the values fails both modes; mode 2 does not take it
            // for an unset bool.
            if ((type != kBoolType && type != kTriggerType) || slot >= values.m_BoolCount)
                return false;
            const bool set = values.m_BoolValues[slot];
            return mode == 1 ? set : !set;
        }
        case 3:
        case 4:
        {
            float value;
            if (type == kFloatType && slot < values.m_FloatCount)
                value = values.m_FloatValues[slot];
            else if (type == kIntType && slot < values.m_IntCount)
                value = float(values.m_IntValues[slot]);
            else
                return false;
            // Both comparisons are strict, so a value equal to the threshold passes neither mode.
            return mode == 3 ? value > condition.m_EventThreshold : value < condition.m_EventThreshold;
        }
        case 6:
        case 7:
        {
            if (type != kIntType || slot >= values.m_IntCount)
                return false;
            // The integer is compared as a float, which is exact for magnitudes up to 16777216.
            const bool equal = float(values.m_IntValues[slot]) == condition.m_EventThreshold;
            return mode == 6 ? equal : !equal;
        }
        default: return false;
    }
}

// Only the counts are cleared. The arrays and the m_Source members stay, so that EvaluateState can
// bring unchanged leaves back by restoring the count.
void ClearLeafCounts(StateOutput& state, uint32_t motionSets)
{
    if (state.m_MotionSets)
        for (uint32_t i = 0; i < motionSets; ++i)
            state.m_MotionSets[i].m_LeafCount = 0;
}

// The set index is not checked against the array's length; callers keep it below the motion set
// count.
bool HasLeaves(const StateOutput& state, uint32_t motionSet)
{
    return state.m_MotionSets && state.m_MotionSets[motionSet].m_LeafCount > 0;
}

// Resets the triggers that the transition's mode-1 conditions test.
void ResetTransitionTriggers(const TransitionConstant& transition, ValueArray& values, const ValueArrayConstant& constant)
{
    for (uint32_t i = 0; i < transition.m_ConditionConstantCount; ++i)
    {
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[i];
        if (condition.m_ConditionMode != 1)
            continue;
        const ValueConstant* parameter = FindParameter(constant, condition.m_EventID);
        // The type test matters because mode 1 also accepts plain bools, and those must keep their
        // value.
        if (parameter && parameter->m_Type == kTriggerType && parameter->m_Index < values.m_BoolCount)
            values.m_BoolValues[parameter->m_Index] = false;
    }
}
} // namespace

// ---- Lookups

int32_t StateMachineFindStateIndex(const StateMachineConstant& machine, uint32_t id)
{
    // Either the path ID or the name ID matches, and the lowest index wins when several states
    // share a name.
    for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
    {
        const StateConstant& state = *machine.m_StateConstantArray[i];
        if (state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// A reference holds both the list and the index. Values below kAnyStateTransitionBase index the
// state's own transitions, those from there up to kGotoStateTransition index the machine's
// any-state list, and the rest, the jump's own ID included, give null.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state, uint32_t reference)
{
    if (reference < kAnyStateTransitionBase)
        return reference < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[reference].Get() : nullptr;
    if (reference < kGotoStateTransition)
    {
        const uint32_t index = reference - kAnyStateTransitionBase;
        return index < machine.m_AnyStateTransitionConstantCount ? machine.m_AnyStateTransitionConstantArray[index].Get() : nullptr;
    }
    return nullptr;
}

const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_LeafInfoCount)
        return nullptr;
    // The state's trees are packed without gaps, so a motion set reaches its tree through this
    // slot; -1 marks a set without one.
    const int32_t slot = state.m_BlendTreeConstantIndexArray[motionSet];
    if (slot < 0 || uint32_t(slot) >= state.m_BlendTreeCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[uint32_t(slot)].Get();
}

// ---- Builders

StateConstant* CreateStateConstant(const TransitionConstant* const* transitions, uint32_t transitionCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   float speed, float cycleOffset, bool ikOnFeet, bool loop, bool mirror, const BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, memory::Allocator& allocator)
{
    StateConstant* state = NewMachineRecord<StateConstant>(allocator);
    if (!state)
        return nullptr;
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Speed = speed;
    state->m_CycleOffset = cycleOffset;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Loop = loop;
    state->m_Mirror = mirror;
    state->m_LeafInfoCount = motionSetCount;
    int32_t* slots = NewMachineArray<int32_t>(allocator, motionSetCount);
    LeafInfoConstant* leaves = NewMachineArray<LeafInfoConstant>(allocator, motionSetCount);
    // A state without motion sets has null arrays here, which is no failure.
    if (motionSetCount && (!slots || !leaves))
        return nullptr;
    state->m_BlendTreeConstantIndexArray.Set(slots);
    state->m_LeafInfoArray.Set(leaves);
    if (!LinkAll(state->m_TransitionConstantArray, state->m_TransitionConstantCount, transitions, transitionCount, allocator))
        return nullptr;
    // Trees are counted before the array is made because sets without a tree take no entry. For
    // trees A, null, B the slots become 0, -1, 1 and the packed array holds A and B.
    uint32_t treeCount = 0;
    for (uint32_t i = 0; i < motionSetCount; ++i)
        if (blendTrees[i])
            ++treeCount;
    OffsetPtr<BlendTreeConstant>* trees = NewMachineArray<OffsetPtr<BlendTreeConstant>>(allocator, treeCount);
    if (treeCount && !trees)
        return nullptr;
    uint32_t next = 0;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const BlendTreeConstant* tree = blendTrees[i];
        if (!tree)
        {
            slots[i] = -1;
            continue;
        }
        slots[i] = int32_t(next);
        trees[next++].Set(const_cast<BlendTreeConstant*>(tree));
        // The clip IDs of the tree's leaves are stored once here; EvaluateState later finds a
        // leaf's clip index from its position in this list.
        const uint32_t leafCount = GetLeafCount(*tree);
        uint32_t* ids = NewMachineArray<uint32_t>(allocator, leafCount);
        if (leafCount && !ids)
            return nullptr;
        if (ids)
            FillLeafIDArray(*tree, ids);
        leaves[i].m_IDCount = leafCount;
        leaves[i].m_IDArray.Set(ids);
    }
    state->m_BlendTreeCount = treeCount;
    state->m_BlendTreeConstantArray.Set(trees);
    return state;
}

StateMachineConstant* CreateStateMachineConstant(const StateConstant* const* states, uint32_t stateCount, uint32_t defaultState,
                                                 const TransitionConstant* const* anyStateTransitions, uint32_t anyStateCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator)
{
    StateMachineConstant* machine = NewMachineRecord<StateMachineConstant>(allocator);
    if (!machine || !LinkAll(machine->m_StateConstantArray, machine->m_StateConstantCount, states, stateCount, allocator) ||
        !LinkAll(machine->m_AnyStateTransitionConstantArray, machine->m_AnyStateTransitionConstantCount, anyStateTransitions, anyStateCount, allocator))
        return nullptr;
    // The index is stored unchecked. One outside the states makes EvaluateStateMachine give no
    // leaves and zero weights.
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    return machine;
}

// ---- Per-animator records

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, memory::Allocator& allocator)
{
    StateMachineMemory* memory = NewMachineRecord<StateMachineMemory>(allocator);
    if (!memory)
        return nullptr;
    memory->m_MotionSetCount = machine.m_MotionSetCount;
    float* weights = NewMachineArray<float>(allocator, machine.m_MotionSetCount);
    if (machine.m_MotionSetCount && !weights)
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_MotionSetAutoWeightArray.Set(weights);
    // A new animator starts in the default state; its times stay at their initial values until the
    // first evaluation.
    memory->m_CurrentStateIndex = machine.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // The weights go first, since their pointer is held in the record freed next.
    FreeMachineMemory(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    allocator.Deallocate(memory);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, uint32_t maxBlendCount, memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = NewMachineRecord<StateMachineWorkspace>(allocator);
    if (!workspace)
        return nullptr;
    // Any state may be evaluated in any of the workspaces, so each is sized for the largest tree
    // in the whole machine.
    uint32_t largestTree = 0;
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *machine.m_StateConstantArray[s];
        for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
            if (state.m_BlendTreeConstantArray[t]->m_NodeCount > largestTree)
                largestTree = state.m_BlendTreeConstantArray[t]->m_NodeCount;
    }
    const uint32_t sets = machine.m_MotionSetCount;
    // The count is set before anything below can fail, because the clean-up walks this many
    // entries.
    workspace->m_MotionSetCount = sets;
    workspace->m_BlendTreeInputs = NewMachineArray<BlendTreeInput*>(allocator, sets);
    workspace->m_BlendTreeOutputs = NewMachineArray<BlendTreeOutput*>(allocator, sets);
    workspace->m_BlendTreeWorkspaces = NewMachineArray<BlendTreeWorkspace*>(allocator, sets);
    bool complete = sets == 0 || (workspace->m_BlendTreeInputs && workspace->m_BlendTreeOutputs && workspace->m_BlendTreeWorkspaces);
    // The loop ends at the first set that can't be built completely; entries not reached are still
    // null from NewMachineArray.
    for (uint32_t i = 0; complete && i < sets; ++i)
    {
        workspace->m_BlendTreeInputs[i] = CreateBlendTreeInput(allocator);
        workspace->m_BlendTreeOutputs[i] = CreateBlendTreeOutput(maxBlendCount, allocator);
        workspace->m_BlendTreeWorkspaces[i] = CreateBlendTreeWorkspace(largestTree, allocator);
        complete = workspace->m_BlendTreeInputs[i] && workspace->m_BlendTreeOutputs[i] && workspace->m_BlendTreeWorkspaces[i];
    }
    if (!complete)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    // The objects go before the arrays that hold their pointers. Each array is tested for itself,
    // as a failed creation can leave some of them null.
    for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
    {
        if (workspace->m_BlendTreeInputs)
            DestroyBlendTreeInput(workspace->m_BlendTreeInputs[i], allocator);
        if (workspace->m_BlendTreeOutputs)
            DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[i], allocator);
        if (workspace->m_BlendTreeWorkspaces)
            DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[i], allocator);
    }
    FreeMachineMemory(workspace->m_BlendTreeInputs, allocator);
    FreeMachineMemory(workspace->m_BlendTreeOutputs, allocator);
    FreeMachineMemory(workspace->m_BlendTreeWorkspaces, allocator);
    allocator.Deallocate(workspace);
}

namespace
{
// On failure the sets built so far stay in place for DestroyMotionSetLeaves. The capacity must
// cover m_MaxBlendCount of the workspace's blend tree outputs, since EvaluateState bounds its
// writes by that count alone.
bool CreateMotionSetLeaves(StateOutput& state, uint32_t sets, uint32_t capacity, memory::Allocator& allocator)
{
    state.m_MotionSets = NewMachineArray<MotionSetLeaves>(allocator, sets);
    if (sets && !state.m_MotionSets)
        return false;
    for (uint32_t i = 0; i < sets; ++i)
    {
        MotionSetLeaves& leaves = state.m_MotionSets[i];
        leaves.m_ClipIndexArray = NewMachineArray<int32_t>(allocator, capacity);
        leaves.m_WeightArray = NewMachineArray<float>(allocator, capacity);
        // Bools need only byte alignment, so the default of 4 is overridden.
        leaves.m_ReverseArray = NewMachineArray<bool>(allocator, capacity, 1);
        leaves.m_MirrorArray = NewMachineArray<bool>(allocator, capacity, 1);
        leaves.m_CycleOffsetArray = NewMachineArray<float>(allocator, capacity);
        if (capacity && (!leaves.m_ClipIndexArray || !leaves.m_WeightArray || !leaves.m_ReverseArray || !leaves.m_MirrorArray || !leaves.m_CycleOffsetArray))
            return false;
    }
    return true;
}

void DestroyMotionSetLeaves(StateOutput& state, uint32_t sets, memory::Allocator& allocator)
{
    if (!state.m_MotionSets)
        return;
    // Copes with a partly built set, as null arrays are passed over one by one.
    for (uint32_t i = 0; i < sets; ++i)
    {
        MotionSetLeaves& leaves = state.m_MotionSets[i];
        void* arrays[] = {leaves.m_ClipIndexArray, leaves.m_WeightArray, leaves.m_ReverseArray, leaves.m_MirrorArray, leaves.m_CycleOffsetArray};
        for (void* array : arrays)
            FreeMachineMemory(array, allocator);
    }
    allocator.Deallocate(state.m_MotionSets);
    state.m_MotionSets = nullptr;
}
} // namespace

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, uint32_t maxBlendCount, memory::Allocator& allocator)
{
    StateMachineOutput* output = NewMachineRecord<StateMachineOutput>(allocator);
    if (!output)
        return nullptr;
    // Stored before the leaves are made, because the destroy call on failure reads it.
    output->m_MotionSetCount = machine.m_MotionSetCount;
    if (!CreateMotionSetLeaves(output->m_CurrentState, machine.m_MotionSetCount, maxBlendCount, allocator) ||
        !CreateMotionSetLeaves(output->m_NextState, machine.m_MotionSetCount, maxBlendCount, allocator))
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    DestroyMotionSetLeaves(output->m_CurrentState, output->m_MotionSetCount, allocator);
    DestroyMotionSetLeaves(output->m_NextState, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

// ---- Evaluation

TransitionConditionResult EvaluateTransitionConditions(const TransitionConstant& transition, const ValueArray& values, const ValueArrayConstant& constant,
                                                       float stateTime, float previousStateTime)
{
    TransitionConditionResult result;
    // A transition without conditions gets the same result as a failed one, so conditions alone
    // can't start it.
    if (transition.m_ConditionConstantCount == 0)
        return result;
    float remainder = 0.0f;
    // All conditions must pass, and the first failure ends the test. With several exit time
    // conditions the remainder of the last one stands, and it is handed out only when the whole
    // transition passes.
    for (uint32_t i = 0; i < transition.m_ConditionConstantCount; ++i)
        if (!ConditionPasses(*transition.m_ConditionConstantArray[i], values, constant, stateTime, previousStateTime, remainder))
            return result;
    result.passed = true;
    result.remainder = remainder;
    return result;
}

// Evaluates the blend tree of each motion set, copies the leaves to output, adds up the duration
// and moves the state's time on. The flag current picks which times and duration in memory are
// used. The returned duration is the raw one: 0 without motion, infinite for a motion at speed 0.
float EvaluateState(const ValueArray& values, const ValueArrayConstant& constant, const StateConstant& state, const StateMachineInput& input,
                    StateMachineMemory& memory, StateOutput& output, StateMachineWorkspace& workspace, const AnimationSet& animationSet, bool current)
{
    const uint32_t sets = workspace.m_MotionSetCount < state.m_LeafInfoCount ? workspace.m_MotionSetCount : state.m_LeafInfoCount;
    // All of the workspace's sets are cleared, not just those the state has, so leaves of an
    // earlier state don't linger in the others.
    ClearLeafCounts(output, workspace.m_MotionSetCount);
    output.m_IKOnFeet = state.m_IKOnFeet;

    float duration = 0.0f;
    for (uint32_t i = 0; i < sets; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (!tree)
            continue;
        const LeafInfoConstant& info = state.m_LeafInfoArray[i];
        BlendTreeInput& treeInput = *workspace.m_BlendTreeInputs[i];
        treeInput.m_ValueConstant = &constant;
        treeInput.m_CurrentValues = &values;
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputs[i];
        BlendTreeWorkspace& treeWorkspace = *workspace.m_BlendTreeWorkspaces[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, treeWorkspace, animationSet, info.m_IndexOffset);
        MotionSetLeaves& leaves = output.m_MotionSets[i];
        const uint32_t evaluation = treeWorkspace.m_Evaluations;
        // Leaves copied earlier are kept when m_WrittenAt isn't this evaluation and they came from
        // the same state one evaluation before. Leaves taken at evaluation 7 can serve 8 but not
        // 9, as when the other state of a transition used the same tree workspace in between.
        const bool sameLeaves = treeWorkspace.m_WrittenAt != evaluation && leaves.m_SourceState == &state && leaves.m_SourceEvaluation + 1 == evaluation;
        leaves.m_SourceState = &state;
        leaves.m_SourceEvaluation = evaluation;
        // The count was zeroed above and is restored here; m_Version moves only when the arrays
        // are filled again.
        if (sameLeaves)
            leaves.m_LeafCount = leaves.m_SourceCount;
        else
            ++leaves.m_Version;
        // Each search starts behind the last match, so a clip used by several leaves gets a
        // position for each: IDs 5, 9, 5 and leaves 5, 9, 5 give 0, 1, 2. This needs the leaves to
        // come in the order of the ID list.
        uint32_t searchFrom = 0;
        for (uint32_t l = 0; !sameLeaves && l < treeOutput.m_MaxBlendCount; ++l)
        {
            const BlendTreeLeafOutput& leaf = treeOutput.m_LeafArray[l];
            if (leaf.m_ClipID == kNoClipID)
                break;
            uint32_t position = searchFrom;
            while (position < info.m_IDCount && info.m_IDArray[position] != leaf.m_ClipID)
                ++position;
            // A leaf whose clip isn't found is left out, and searchFrom stays put for the leaves
            // after it.
            if (position >= info.m_IDCount)
                continue;
            searchFrom = position + 1;
            const uint32_t k = leaves.m_LeafCount++;
            leaves.m_ClipIndexArray[k] = int32_t(position + info.m_IndexOffset);
            leaves.m_WeightArray[k] = leaf.m_Weight;
            // A reversed leaf in a state of negative speed plays forward, as the two cancel out.
            // Speed 0 counts as forward.
            leaves.m_ReverseArray[k] = leaf.m_Reverse ? state.m_Speed >= 0.0f : state.m_Speed < 0.0f;
            // Mirroring cancels out in the same way when both the state and the leaf ask for it.
            leaves.m_MirrorArray[k] = state.m_Mirror != leaf.m_Mirror;
            leaves.m_CycleOffsetArray[k] = leaf.m_CycleOffset + state.m_CycleOffset;
        }
        leaves.m_SourceCount = leaves.m_LeafCount;
        // w_i d_i times (1 - w_k) of every later set with a tree.
        float term = input.m_MotionSetWeights[i] * treeOutput.m_Duration;
        // Later sets cover earlier ones by their weight. With durations 2 and 4 and weights 1 and
        // 0.25, the sum is 1 * 2 * 0.75 + 0.25 * 4 = 2.5. Sets without a tree take nothing away.
        for (uint32_t k = i + 1; k < sets; ++k)
            if (GetStateBlendTree(state, k))
                term *= 1.0f - input.m_MotionSetWeights[k];
        duration += term;
    }
    // At speed 1 or -1 (most states) the quotient is the duration itself: no division on the way
    // to the state's time.
    if (std::fabs(state.m_Speed) != 1.0f)
        duration /= std::fabs(state.m_Speed);
    // No motion at speed 0 is 0 / 0: a duration of 0, as with no motion at all.
    if (std::isnan(duration))
        duration = 0.0f;
    // Dividing the frame's time by this gives normalised time: 0.02 over a duration of 2 moves the
    // state by 0.01. An infinite duration passes through and holds the state still.
    const float step = StepDuration(duration);

    float& previousTime = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    float time, previous;
    GotoStateInfo* request = input.m_GotoStateInfo;
    // An m_StateID of 0 marks the request as filled by a transition. Any other ID is a jump still
    // waiting for StartRequestedJump, and the state then simply moves on.
    if (memory.m_ActiveGotoState && request && request->m_StateID == 0)
    {
        // The state a transition started this frame enters: its start time plus the carried time.
        time = request->m_NormalizedTime + request->m_DenormalizedTimeOffset / step;
        // The previous time is worked back by a full frame. Starting at 0.25 with 0.01 carried, a
        // frame of 0.02 and a step of 1, the span runs from 0.24 to 0.26.
        previous = time - input.m_DeltaTime / step;
        memory.m_ActiveGotoState = false;
        request->m_DenormalizedTimeOffset = 0.0f;
    }
    else
    {
        time = previousTime + input.m_DeltaTime / step;
        previous = previousTime;
    }
    output.m_StateTime = time;
    output.m_PreviousStateTime = previous;
    // previousTime refers into memory, so the old value had to be read before this write.
    previousTime = time;
    (current ? memory.m_CurrentStateDuration : memory.m_NextStateDuration) = duration;
    return duration;
}

namespace
{
// A jump a script asked for (its state found by ID) starts at once as a transition of its own,
// with the request's duration, offset and time; answers whether it started.
bool StartRequestedJump(const StateMachineConstant& machine, const GotoStateInfo* request, StateMachineMemory& memory, bool wasInTransition)
{
    if (!memory.m_ActiveGotoState || !request || request->m_StateID == 0)
        return false;
    const int32_t target = StateMachineFindStateIndex(machine, request->m_StateID);
    // An unknown state changes nothing in memory, and the search for ordinary transitions can go
    // on.
    if (target < 0)
        return false;
    // Cleared so that the next state's evaluation later in this frame takes the plain step from
    // the m_NextStatePreviousTime set below, not the start of an ordinary transition.
    memory.m_ActiveGotoState = false;
    memory.m_InTransition = true;
    memory.m_NextStateIndex = uint32_t(target);
    memory.m_TransitionId = kGotoStateTransition;
    memory.m_TransitionDuration = request->m_TransitionDuration;
    memory.m_TransitionOffset = request->m_NormalizedTime;
    memory.m_TransitionTime = request->m_TransitionTime;
    // The next state starts as far in as the transition already is: a transition time of 0.25 and
    // an offset of 0.5 give 0.75, before this frame's step.
    memory.m_NextStatePreviousTime = request->m_TransitionTime + request->m_NormalizedTime;
    memory.m_InInterruptedTransition = wasInTransition;
    return true;
}

// A finished transition: its triggers are reset (a jump has none) and the next state becomes
// the current one, with its times and duration.
void CompleteTransition(const TransitionConstant* active, ValueArray& values, const ValueArrayConstant& constant, StateMachineMemory& memory,
                        StateMachineOutput& output)
{
    // The ID is tested as well because active can still be the ordinary transition that a jump
    // replaced in this frame; its triggers are left alone.
    if (active && memory.m_TransitionId != kGotoStateTransition)
        ResetTransitionTriggers(*active, values, constant);
    memory.m_InTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionId = 0;
    memory.m_TransitionDuration = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_InInterruptedTransition = false;
    // Time and duration move with the index, so the state plays on from where the transition left
    // it when it is next evaluated as the current one.
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    // This frame's leaves of the new current state still lie in output.m_NextState, so the blend
    // must point fully at them.
    output.m_BlendFactor = 1.0f;
}
} // namespace

// The order of the steps matters: the current state's evaluation supplies the times and duration
// that transitions are tested with, a started transition prepares the request that the next
// state's evaluation reads, and completion comes last because it overwrites the state index and
// transition ID.
void EvaluateStateMachine(const StateMachineConstant& machine, const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace, const ValueArrayConstant& constant, const AnimationSet& animationSet)
{
    const uint32_t sets = machine.m_MotionSetCount < workspace.m_MotionSetCount ? machine.m_MotionSetCount : workspace.m_MotionSetCount;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0.0f;
    // The current state's leaves are cleared by its evaluation (of every set the workspace has).
    ClearLeafCounts(output.m_NextState, sets);
    if (machine.m_StateConstantCount == 0 || memory.m_CurrentStateIndex >= machine.m_StateConstantCount)
    {
        ClearLeafCounts(output.m_CurrentState, sets);
        for (uint32_t i = 0; i < sets && autoWeights; ++i)
            autoWeights[i] = 0.0f;
        return;
    }
    ValueArray& values = *input.m_Values;
    const StateConstant& current = *machine.m_StateConstantArray[memory.m_CurrentStateIndex];
    const float currentDuration = EvaluateState(values, constant, current, input, memory, output.m_CurrentState, workspace, animationSet, true);
    for (uint32_t i = 0; i < sets; ++i)
        autoWeights[i] = HasLeaves(output.m_CurrentState, i) ? 1.0f : 0.0f;

    const bool wasInTransition = memory.m_InTransition;
    // The reference is resolved against the current state, which stays the source until the
    // transition completes.
    const TransitionConstant* active = memory.m_InTransition ? GetTransitionConstant(machine, current, memory.m_TransitionId) : nullptr;
    float startRemainder = 0.0f;
    GotoStateInfo* request = input.m_GotoStateInfo;

    // A requested jump goes before all ordinary transitions, and while one runs only another
    // request can replace it.
    if (!StartRequestedJump(machine, request, memory, wasInTransition) &&
        (memory.m_TransitionId != kGotoStateTransition || !memory.m_InTransition))
    {
        const bool atomic = memory.m_InTransition && active && active->m_Atomic;
        const uint32_t reference = memory.m_TransitionId;
        uint32_t anyLimit = machine.m_AnyStateTransitionConstantCount;
        uint32_t ownLimit = current.m_TransitionConstantCount;
        // A running transition can be interrupted only by those tried before it. With own
        // transition 2 active, all any-state ones and own 0 and 1 remain; with any-state 3 active,
        // only any-state 0 to 2 remain. An atomic transition leaves none.
        if (memory.m_InTransition)
        {
            if (atomic)
                anyLimit = ownLimit = 0;
            else if (reference < kAnyStateTransitionBase)
                ownLimit = reference < ownLimit ? reference : ownLimit;
            else
            {
                const uint32_t index = reference - kAnyStateTransitionBase;
                anyLimit = index < anyLimit ? index : anyLimit;
                ownLimit = 0;
            }
        }
        const float t = output.m_CurrentState.m_StateTime;
        const float p = output.m_CurrentState.m_PreviousStateTime;
        auto tryStart = [&](const TransitionConstant& transition, uint32_t id) {
            // Without this permission, an any-state transition into the state already playing
            // would restart it.
            if (transition.m_DestinationState == memory.m_CurrentStateIndex && !transition.m_CanTransitionToSelf)
                return false;
            if (transition.m_DestinationState >= machine.m_StateConstantCount)
                return false;
            const TransitionConditionResult result = EvaluateTransitionConditions(transition, values, constant, t, p);
            if (!result.passed)
                return false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = transition.m_DestinationState;
            memory.m_TransitionId = id;
            memory.m_TransitionDuration = transition.m_TransitionDuration;
            memory.m_TransitionOffset = transition.m_TransitionOffset;
            memory.m_TransitionTime = 0.0f;
            memory.m_InInterruptedTransition = wasInTransition;
            // Together with the m_StateID of 0 below, this sends the next state's evaluation in
            // this frame to its start branch.
            memory.m_ActiveGotoState = true;
            startRemainder = result.remainder;
            if (request)
            {
                request->m_StateID = 0;
                request->m_NormalizedTime = memory.m_TransitionOffset;
                // A remainder of 0 carried over an endless state (speed 0) is no time at all.
                const float carried = result.remainder * memory.m_CurrentStateDuration;
                // The remainder is a fraction of the current state, so its duration turns it into
                // plain time, which EvaluateState divides by the new state's step: 0.15 of a
                // duration of 2 carries 0.3, or 0.2 of a state lasting 1.5.
                request->m_DenormalizedTimeOffset = std::isnan(carried) ? 0.0f : carried;
            }
            // Completion, which may follow in this same frame, must reset the triggers of this
            // transition and not of the one it interrupted.
            active = &transition;
            return true;
        };
        bool started = false;
        // Any-state transitions come first, and in each list the lowest index that passes wins.
        for (uint32_t i = 0; i < anyLimit && !started; ++i)
            started = tryStart(*machine.m_AnyStateTransitionConstantArray[i], kAnyStateTransitionBase + i);
        for (uint32_t i = 0; i < ownLimit && !started; ++i)
            started = tryStart(*current.m_TransitionConstantArray[i], i);
    }

    if (!memory.m_InTransition)
        return;
    // The transition's duration is measured in the current state's normalised time. On a frame
    // without a start, 0.02 over a state of 2 and a transition of 0.25 adds 0.01 / 0.25 = 0.04. A
    // duration of 0 would divide by zero, so it adds a whole 1 instead.
    if (memory.m_TransitionDuration != 0.0f)
        memory.m_TransitionTime += (input.m_DeltaTime / StepDuration(currentDuration) - startRemainder) / memory.m_TransitionDuration;
    else
        memory.m_TransitionTime += 1.0f;
    // Only the blend is clamped; the time in memory may pass 1.
    float blend = memory.m_TransitionTime;
    blend = blend < 0.0f ? 0.0f : (blend > 1.0f ? 1.0f : blend);
    output.m_BlendFactor = blend;

    if (memory.m_NextStateIndex < machine.m_StateConstantCount)
        EvaluateState(values, constant, *machine.m_StateConstantArray[memory.m_NextStateIndex], input, memory, output.m_NextState, workspace, animationSet, false);
    // A set with leaves on one side only fades with the blend: at 0.25 it gets 0.75 when leaving
    // and 0.25 when entering. Sets with leaves in both states keep the 1 given above, and those
    // with none keep 0.
    for (uint32_t i = 0; i < sets; ++i)
    {
        const bool currentLeaves = HasLeaves(output.m_CurrentState, i);
        const bool nextLeaves = HasLeaves(output.m_NextState, i);
        if (currentLeaves && !nextLeaves)
            autoWeights[i] = 1.0f - blend;
        else if (nextLeaves && !currentLeaves)
            autoWeights[i] = blend;
    }
    if (memory.m_TransitionTime >= 1.0f)
        CompleteTransition(active, values, constant, memory, output);
}
} // namespace motivo
