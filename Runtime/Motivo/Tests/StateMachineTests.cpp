/*
 * Drives the state machine evaluator with hand-built records and checks the memory and output it
 * leaves behind. The Machine helper keeps parameters, clips and states in one allocator: states
 * are added first, Build turns them into a machine with its memory, workspace and output, and Step
 * evaluates one frame. Between steps the tests change parameters or raise a jump request, then
 * read how transitions start, interrupt and finish. Lookups and transition conditions are also
 * called directly, and the last two tests assemble their own records where they need two motion
 * sets or blend trees with several leaves.
 */
#include "Motivo/AnimationSet/AnimationSet.h"
#include "Motivo/BlendTree/BlendTree.h"
#include "Motivo/Clip/ClipMuscle.h"
#include "Motivo/Controller/ControllerConstant.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/StateMachine/StateMachine.h"
#include "Motivo/Values/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

using namespace motivo;

namespace
{
// Each ID is the parameter's position in the Machine constructor's kinds array plus one, which is
// why slot lookups use id - 1. A new parameter has to be added to both lists at the same place;
// kOther, for example, is ID 5 and entry 4.
enum : uint32_t
{
    kGo = 1,    // trigger
    kSpeed = 2, // float
    kMode = 3,  // int
    kFlag = 4,  // bool
    kOther = 5, // trigger
};

// The record is placed into raw allocator storage, so it lasts as long as the allocator and is not
// deleted on its own. The table in ModesAndExitTimes pins what the mode numbers do: 1 and 2 test a
// bool for set and clear, 3 and 4 compare above and below, 5 is an exit time, 6 and 7 are integer
// equality and its opposite. Exit-time conditions use exitTime and pass 0 as the event.
ConditionConstant* NewCondition(memory::Allocator& allocator, uint32_t mode, uint32_t event, float threshold = 0.0f, float exitTime = 0.0f)
{
    ConditionConstant* condition = new (allocator.Allocate(sizeof(ConditionConstant), 4)) ConditionConstant();
    condition->m_ConditionMode = mode;
    condition->m_EventID = event;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

// The destination is a state index, counted in the order of the Machine::State calls, so it may
// name a state that is added later. With an empty condition list the transition does not pass by
// itself, and with several conditions all have to pass together.
TransitionConstant* NewTransition(memory::Allocator& allocator, uint32_t destination, float duration, std::vector<ConditionConstant*> conditions,
                                  bool atomic = false, bool toSelf = false)
{
    TransitionConstant* transition = new (allocator.Allocate(sizeof(TransitionConstant), 4)) TransitionConstant();
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = duration;
    transition->m_Atomic = atomic;
    transition->m_CanTransitionToSelf = toSelf;
    // Eight bytes are reserved per link plus eight spare, so an empty list still asks for a
    // non-zero size: no conditions give 8 bytes, two give 24.
    OffsetPtr<ConditionConstant>* links = static_cast<OffsetPtr<ConditionConstant>*>(allocator.Allocate(8 * conditions.size() + 8, 4));
    for (size_t i = 0; i < conditions.size(); ++i)
    {
        // The storage is raw, so the link object has to be constructed before Set may be called on
        // it.
        new (&links[i]) OffsetPtr<ConditionConstant>();
        links[i].Set(conditions[i]);
    }
    // Without conditions the record gets a null array beside its count of 0, not a pointer to the
    // spare bytes.
    transition->m_ConditionConstantArray.Set(conditions.empty() ? nullptr : links);
    transition->m_ConditionConstantCount = uint32_t(conditions.size());
    return transition;
}

// Parameters go (trigger), speed (float), mode (int), flag (bool), other (trigger); states
// built with the state builders, each playing one clip of length 1 of its own.
struct Machine
{
    // Bools and triggers share one storage, so go, flag and other take bool slots 0, 1 and 2,
    // while speed is float slot 0 and mode is int slot 0. Tests that write m_FloatValues[0] or
    // m_IntValues[0] directly depend on this order.
    Machine()
    {
        const uint32_t kinds[] = {kTriggerType, kFloatType, kIntType, kBoolType, kTriggerType};
        constant = BuildValueArrayConstant(kinds, 5, allocator);
        // The builder leaves the IDs at 0. Conditions find their parameter by ID, so without this
        // loop they would all fail like the missing parameter case.
        for (uint32_t i = 0; i < 5; ++i)
            constant->m_ValueArray[i].m_ID = i + 1;
        values = BuildValueArray(*constant, allocator);
    }
    // Appends a state whose index is the number of states added before it. Its path ID is nameID +
    // 1000, so State(3, ...) can also be reached as 1003. Add all states before calling Build,
    // which takes the states and clips collected so far.
    StateConstant* State(uint32_t nameID, std::vector<TransitionConstant*> transitions, float speed = 1.0f, bool loop = true, float clipLength = 1.0f)
    {
        ClipMuscleConstant* clip = CreateClipMuscleConstant(allocator);
        clip->m_StopTime = clipLength;
        clips.push_back(clip);
        const BlendTreeConstant* tree = CreateSingleClipBlendTree(100 + nameID, allocator);
        StateConstant* state = CreateStateConstant(const_cast<const TransitionConstant* const*>(transitions.data()), uint32_t(transitions.size()), nameID,
                                                   nameID + 1000, 0, speed, 0.0f, true, loop, false, &tree, 1, allocator);
        // Maps the tree's single leaf to the slot its clip gets in the animation set: the third
        // state's clip is at position 2, so its offset is 2. Build copies the clip pointers in the
        // same order, and the two have to stay in step.
        state->m_LeafInfoArray[0].m_IndexOffset = uint32_t(clips.size() - 1);
        states.push_back(state);
        return state;
    }
    // The machine starts in state 0 and has one motion set. Memory, workspace and output are
    // created from the finished machine, so they have to come after it. The any-state list may be
    // empty, and its order decides both priority and transition IDs.
    void Build(std::vector<TransitionConstant*> anyState = {})
    {
        machine = CreateStateMachineConstant(const_cast<const StateConstant* const*>(states.data()), uint32_t(states.size()), 0,
                                             const_cast<const TransitionConstant* const*>(anyState.data()), uint32_t(anyState.size()), 1, allocator);
        set.m_ClipCount = uint32_t(clips.size());
        set.m_ClipArray = CreateAnimationSetClips(allocator, set.m_ClipCount, 4);
        for (size_t i = 0; i < clips.size(); ++i)
            set.m_ClipArray[i].m_Clip = clips[i];
        memory = CreateStateMachineMemory(*machine, allocator);
        workspace = CreateStateMachineWorkspace(*machine, 2, allocator);
        output = CreateStateMachineOutput(*machine, 2, allocator);
    }
    // Evaluates one frame. Progress is kept in memory, so calls add up. The input is rebuilt each
    // time but points at the same values, weight and request, so whatever a test wrote there
    // beforehand is seen by this frame. Build must have run, since the machine, memory, workspace
    // and output are null until then.
    void Step(float delta)
    {
        StateMachineInput input;
        input.m_DeltaTime = delta;
        input.m_Values = values;
        input.m_MotionSetWeights = &weight;
        input.m_GotoStateInfo = &request;
        EvaluateStateMachine(*machine, input, *output, *memory, *workspace, *constant, set);
    }
    // Returns a reference, so a test can raise a trigger and later read whether the machine
    // lowered it. The ID must belong to a bool or trigger: kSpeed would use its float slot 0 as a
    // bool slot and reach go instead.
    bool& Trigger(uint32_t id) { return values->m_BoolValues[constant->m_ValueArray[id - 1].m_Index]; }

    // Declared first and therefore destroyed last, after the members that point into its blocks.
    // Nothing built from it is freed one by one.
    memory::ChainedAllocator allocator{4096};
    ValueArrayConstant* constant;
    ValueArray* values;
    std::vector<ClipMuscleConstant*> clips;
    std::vector<StateConstant*> states;
    StateMachineConstant* machine = nullptr;
    AnimationSet set;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    // Passed to the machine on every Step, but it takes effect once a test also raises
    // m_ActiveGotoState in memory.
    GotoStateInfo request;
    float weight = 1.0f;
};
} // namespace

// The states have name IDs 7, 8 and 1007 and path IDs 1007, 1008 and 2007. The lookup accepts
// either kind of ID and returns the first state that matches, so 8 and 1008 both give state 1, and
// an ID that no state carries gives -1.
TEST(StateMachineRecords, LookupsAndBuilders)
{
    Machine m;
    TransitionConstant* t = NewTransition(m.allocator, 1, 0.0f, {});
    m.State(7, {});
    m.State(8, {});
    m.State(1007, {}); // answers ID 1007 by its name, after state 0 answers it by its path
    m.Build({t, t, t, NewTransition(m.allocator, 2, 0.5f, {})});
    EXPECT_EQ(StateMachineFindStateIndex(*m.machine, 1008), 1);
    EXPECT_EQ(StateMachineFindStateIndex(*m.machine, 8), 1);
    EXPECT_EQ(StateMachineFindStateIndex(*m.machine, 1007), 0);
    EXPECT_EQ(StateMachineFindStateIndex(*m.machine, 99), -1);
    // IDs from 20000 up address the any-state list by position, so 20003 is its fourth entry.
    // Small IDs address the state's own list, and ID 0 finds nothing here because state 0 has no
    // transitions.
    const TransitionConstant* fourth = GetTransitionConstant(*m.machine, *m.states[0], 20003);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->m_DestinationState, 2u);
    EXPECT_EQ(GetTransitionConstant(*m.machine, *m.states[0], 30000), nullptr);
    EXPECT_EQ(GetTransitionConstant(*m.machine, *m.states[0], 0), nullptr);
    EXPECT_EQ(m.memory->m_CurrentStateIndex, 0u);
    EXPECT_EQ(m.memory->m_MotionSetCount, 1u);

    // The second motion set has no tree. Trees are stored without gaps, while the index and leaf
    // arrays stay indexed by motion set: the indices are 0, -1, 1 over two stored trees, and leaf
    // info 2 still belongs to clip ID 6. GetStateBlendTree gives null for the gap and otherwise
    // the same pointer that was passed in.
    const BlendTreeConstant* trees[] = {CreateSingleClipBlendTree(5, m.allocator), nullptr, CreateSingleClipBlendTree(6, m.allocator)};
    const StateConstant* state = CreateStateConstant(nullptr, 0, 1, 2, 3, 1.0f, 0.0f, true, true, false, trees, 3, m.allocator);
    EXPECT_EQ(state->m_BlendTreeConstantIndexArray[0], 0);
    EXPECT_EQ(state->m_BlendTreeConstantIndexArray[1], -1);
    EXPECT_EQ(state->m_BlendTreeConstantIndexArray[2], 1);
    EXPECT_EQ(state->m_BlendTreeCount, 2u);
    EXPECT_EQ(state->m_LeafInfoArray[2].m_IDArray[0], 6u);
    EXPECT_EQ(state->m_LeafInfoArray[1].m_IDCount, 0u);
    EXPECT_EQ(GetStateBlendTree(*state, 1), nullptr);
    EXPECT_EQ(GetStateBlendTree(*state, 2), trees[2]);
}

TEST(StateMachineConditions, ModesAndExitTimes)
{
    Machine m;
    // For the whole table go is set, speed is 0.5, mode is 3 and flag stays clear. Ordered
    // comparisons take floats and ints, equality takes ints but not floats. The threshold of -1
    // for the bool matters: a clear flag read as the number 0 would be above it.
    m.Trigger(kGo) = true;
    m.values->m_FloatValues[0] = 0.5f;
    m.values->m_IntValues[0] = 3;
    // time and previous are normalized state times that include the completed loops, so 2.8 is 0.8
    // into the third loop. remainder is how far time has gone past the exit, and 0 when the
    // condition fails or is not an exit time.
    struct Case
    {
        const char* what;
        uint32_t mode, event;
        float threshold, exitTime, time, previous;
        bool passed;
        float remainder;
    };
    // An exit is crossed when previous < exit <= time, so one that is hit exactly counts in the
    // frame that reaches it and not again in the next. Exits below 1 recur in every loop: between
    // 1.7 and 2.1 the one at 1.75 is crossed, leaving 2.1 - 1.75 = 0.35. An exit above 1 is an
    // absolute time: 1.5 is crossed between 1.4 and 1.6, but not between 2.4 and 2.6.
    const Case cases[] = {
        {"trigger set", 1, kGo, 0, 0, 0, 0, true, 0},
        {"bool clear", 1, kFlag, 0, 0, 0, 0, false, 0},
        {"not bool", 2, kFlag, 0, 0, 0, 0, true, 0},
        {"float above", 3, kSpeed, 0.25f, 0, 0, 0, true, 0},
        {"float not below", 4, kSpeed, 0.25f, 0, 0, 0, false, 0},
        {"int above as float", 3, kMode, 2.5f, 0, 0, 0, true, 0},
        {"bool never above", 3, kFlag, -1.0f, 0, 0, 0, false, 0},
        {"int equal", 6, kMode, 3.0f, 0, 0, 0, true, 0},
        {"int not equal", 7, kMode, 3.0f, 0, 0, 0, false, 0},
        {"float is not an int", 6, kSpeed, 0.5f, 0, 0, 0, false, 0},
        {"missing parameter", 1, 99, 0, 0, 0, 0, false, 0},
        {"unknown mode", 8, kGo, 0, 0, 0, 0, false, 0},
        {"exit crossed", 5, 0, 0, 0.75f, 0.8f, 0.7f, true, 0.05f},
        {"exit at the new time", 5, 0, 0, 0.75f, 0.75f, 0.7f, true, 0.0f},
        {"exit at the previous time", 5, 0, 0, 0.75f, 0.8f, 0.75f, false, 0},
        {"exit in a later loop", 5, 0, 0, 0.75f, 2.8f, 2.7f, true, 0.05f},
        {"exit across the wrap", 5, 0, 0, 0.75f, 2.1f, 1.7f, true, 0.35f},
        {"exit 0 at the wrap", 5, 0, 0, 0.0f, 2.1f, 1.9f, true, 0.1f},
        {"exit above 1", 5, 0, 0, 1.5f, 1.6f, 1.4f, true, 0.1f},
        {"exit above 1, later", 5, 0, 0, 1.5f, 2.6f, 2.4f, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TransitionConstant* transition = NewTransition(m.allocator, 0, 0, {NewCondition(m.allocator, c.mode, c.event, c.threshold, c.exitTime)});
        const TransitionConditionResult result = EvaluateTransitionConditions(*transition, *m.values, *m.constant, c.time, c.previous);
        EXPECT_EQ(result.passed, c.passed);
        EXPECT_NEAR(result.remainder, c.remainder, 1e-5f);
    }
    // An empty list does not pass, although "all conditions hold" would be true of it in the
    // logical sense.
    const TransitionConstant* none = NewTransition(m.allocator, 0, 0, {});
    EXPECT_FALSE(EvaluateTransitionConditions(*none, *m.values, *m.constant, 0.5f, 0.4f).passed);
    // All conditions must pass.
    const TransitionConstant* both = NewTransition(m.allocator, 0, 0, {NewCondition(m.allocator, 1, kGo), NewCondition(m.allocator, 1, kFlag)});
    EXPECT_FALSE(EvaluateTransitionConditions(*both, *m.values, *m.constant, 0.5f, 0.4f).passed);
}

// A looping state leaves by exit time 0.75 through a transition of duration 0: it completes in
// the frame it starts, and the destination starts with the time past the exit.
TEST(StateMachineStepping, ExitTimeAcrossLoopsAndInstantTransitions)
{
    Machine m;
    // The clip has length 1 at speed 1, so a step of 0.1 adds 0.1 to the normalized time. Seven
    // steps reach 0.7, short of the exit; the eighth goes to 0.8 and crosses it with 0.05 left
    // over.
    m.State(1, {NewTransition(m.allocator, 1, 0.0f, {NewCondition(m.allocator, 5, 0, 0, 0.75f)})});
    m.State(2, {});
    m.Build();
    for (int frame = 1; frame <= 7; ++frame)
    {
        m.Step(0.1f);
        EXPECT_FALSE(m.memory->m_InTransition) << frame;
        EXPECT_EQ(m.memory->m_CurrentStateIndex, 0u);
        EXPECT_EQ(m.output->m_BlendFactor, 0.0f);
    }
    m.Step(0.1f);
    // Memory already names the destination, while the output of this frame still describes the
    // pair that was blended: clip 0 as current, clip 1 as next, factor 1. The following step moves
    // the destination to the current side, at 0.05 + 0.1 = 0.15.
    EXPECT_EQ(m.memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(m.output->m_BlendFactor, 1.0f);
    EXPECT_NEAR(m.output->m_NextState.m_StateTime, 0.05f, 1e-5f);
    EXPECT_EQ(m.output->m_CurrentState.m_MotionSets[0].m_ClipIndexArray[0], 0);
    EXPECT_EQ(m.output->m_NextState.m_MotionSets[0].m_ClipIndexArray[0], 1);
    m.Step(0.1f);
    EXPECT_NEAR(m.output->m_CurrentState.m_StateTime, 0.15f, 1e-5f);
}

TEST(StateMachineStepping, TriggersResetWhenTheirTransitionEnds)
{
    Machine m;
    m.State(1, {NewTransition(m.allocator, 1, 0.5f, {NewCondition(m.allocator, 1, kGo)})});
    m.State(2, {NewTransition(m.allocator, 0, 0.5f, {NewCondition(m.allocator, 1, kOther)})});
    m.Build();
    m.Trigger(kGo) = true;
    // The transition uses up time in the frame it starts: 0.1 of its 0.5 gives a blend factor of
    // 0.2 at once, and the fifth step completes it.
    m.Step(0.1f);
    EXPECT_TRUE(m.memory->m_InTransition);
    EXPECT_EQ(m.memory->m_TransitionId, 0u);
    EXPECT_NEAR(m.output->m_BlendFactor, 0.2f, 1e-5f);
    // These steps carry the blend to 0.8. The trigger is lowered on completion and not on the
    // start, so code that reads it in between still finds it set.
    for (int frame = 0; frame < 3; ++frame)
    {
        m.Step(0.1f);
        EXPECT_TRUE(m.Trigger(kGo)) << "still set while its transition runs";
    }
    m.Step(0.1f);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(m.memory->m_CurrentStateIndex, 1u);
    EXPECT_FALSE(m.Trigger(kGo));
    EXPECT_EQ(m.output->m_BlendFactor, 1.0f);
}

TEST(StateMachineStepping, InterruptionOrderAndSelfTransitions)
{
    // Two any-state transitions that both pass: the first wins; while it runs (non-atomic)
    // only the any-state transitions before it can interrupt, not the state's own.
    Machine m;
    // This condition needs speed above 0, and speed starts at 0, so the transition stays out of
    // the way until the test raises the parameter.
    m.State(1, {NewTransition(m.allocator, 2, 0.5f, {NewCondition(m.allocator, 3, kSpeed, 0.0f)})});
    m.State(2, {});
    m.State(3, {});
    TransitionConstant* first = NewTransition(m.allocator, 1, 0.5f, {NewCondition(m.allocator, 1, kFlag)});
    TransitionConstant* second = NewTransition(m.allocator, 2, 0.5f, {NewCondition(m.allocator, 1, kFlag)});
    TransitionConstant* earliest = NewTransition(m.allocator, 2, 0.5f, {NewCondition(m.allocator, 1, kOther)});
    // Position in this list is priority and gives the IDs 20000, 20001 and 20002. The flag
    // satisfies the last two, and other satisfies the first.
    m.Build({earliest, first, second});
    m.values->m_BoolValues[m.constant->m_ValueArray[kFlag - 1].m_Index] = true;
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, 20001u);
    EXPECT_EQ(m.memory->m_NextStateIndex, 1u);
    m.values->m_FloatValues[0] = 1.0f; // the state's own transition passes too, but cannot interrupt
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, 20001u);
    EXPECT_FALSE(m.memory->m_InInterruptedTransition);
    m.Trigger(kOther) = true; // an earlier any-state transition can
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, 20000u);
    EXPECT_EQ(m.memory->m_NextStateIndex, 2u);
    EXPECT_TRUE(m.memory->m_InInterruptedTransition);
    // The interrupting transition starts its own clock. 0.1 of 0.5 gives 0.2, whereas the one it
    // replaced would have reached 0.6 on this third step.
    EXPECT_EQ(m.memory->m_TransitionTime, 0.2f);

    // A transition back to the state itself starts only when it may.
    for (bool toSelf : {false, true})
    {
        // Each case needs a new machine, because parameters and transition progress would
        // otherwise carry over.
        Machine self;
        self.State(1, {NewTransition(self.allocator, 0, 0.5f, {NewCondition(self.allocator, 1, kFlag)}, false, toSelf)});
        self.Build();
        self.values->m_BoolValues[self.constant->m_ValueArray[kFlag - 1].m_Index] = true;
        self.Step(0.1f);
        EXPECT_EQ(self.memory->m_InTransition, toSelf);
    }
}

TEST(StateMachineStepping, AJumpDuringATransitionReplacesIt)
{
    Machine m;
    m.State(1, {NewTransition(m.allocator, 1, 0.5f, {NewCondition(m.allocator, 1, kFlag)})});
    m.State(2, {});
    m.State(3, {NewTransition(m.allocator, 0, 0.0f, {NewCondition(m.allocator, 1, kFlag)})});
    m.Build();
    m.values->m_BoolValues[m.constant->m_ValueArray[kFlag - 1].m_Index] = true;
    m.Step(0.1f);
    ASSERT_TRUE(m.memory->m_InTransition);
    // Cross-fade to state 3 (by its path ID) over 0.25 from its time 0.5.
    m.request.m_StateID = 1003;
    m.request.m_NormalizedTime = 0.5f;
    m.request.m_TransitionDuration = 0.25f;
    // Raising this flag is what submits the request filled in above. The machine lowers it again
    // when it takes the jump, so a second jump needs the flag raised anew.
    m.memory->m_ActiveGotoState = true;
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, kGotoStateTransition);
    EXPECT_EQ(m.memory->m_NextStateIndex, 2u);
    EXPECT_TRUE(m.memory->m_InInterruptedTransition);
    EXPECT_FALSE(m.memory->m_ActiveGotoState);
    // The destination starts at the requested 0.5 and already advances by this frame's 0.1.
    EXPECT_NEAR(m.output->m_NextState.m_StateTime, 0.6f, 1e-5f);
    // While the jump runs no transition is searched, though the state's own would pass.
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, kGotoStateTransition);
    // With the flag down, state 3 keeps the jump's result once it ends.
    m.values->m_BoolValues[m.constant->m_ValueArray[kFlag - 1].m_Index] = false;
    // The jump has used 0.2 of its 0.25, so it ends within these two steps. The flag had to go
    // down first: state 3 has a transition of duration 0 on it, which would send the machine back
    // to state 0 as soon as transitions are searched again.
    m.Step(0.1f);
    m.Step(0.1f);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(m.memory->m_CurrentStateIndex, 2u);
    // An unknown state stays pending.
    m.request.m_StateID = 4242;
    m.memory->m_ActiveGotoState = true;
    m.Step(0.1f);
    EXPECT_TRUE(m.memory->m_ActiveGotoState);
}

// A state with no transitions of its own only advances its time until an any-state
// transition's condition comes to pass, or a jump is asked for.
TEST(StateMachineStepping, AStateWithoutTransitionsLeavesByAnyStateTransitionOrJump)
{
    for (const bool anyState : {true, false})
    {
        Machine m;
        m.State(1, {});
        m.State(2, {});
        std::vector<TransitionConstant*> any;
        if (anyState)
            any.push_back(NewTransition(m.allocator, 1, 0.5f, {NewCondition(m.allocator, 3, kSpeed, 0.5f)}));
        m.Build(any);
        // Speed is still 0, below the any-state threshold of 0.5, and no jump is pending, so both
        // variants just add up time: 0.1, 0.2, 0.3.
        for (int step = 1; step <= 3; ++step)
        {
            m.Step(0.1f);
            EXPECT_FALSE(m.memory->m_InTransition) << anyState << " step " << step;
            EXPECT_NEAR(m.output->m_CurrentState.m_StateTime, 0.1f * float(step), 1e-6f) << anyState << " step " << step;
        }
        if (anyState)
            m.values->m_FloatValues[0] = 1.0f; // the condition now passes
        else
        {
            m.request.m_StateID = 1002; // state 2 by its path ID, over 0.5 from its start
            m.request.m_TransitionDuration = 0.5f;
            m.memory->m_ActiveGotoState = true;
        }
        m.Step(0.1f);
        EXPECT_TRUE(m.memory->m_InTransition) << anyState;
        EXPECT_EQ(m.memory->m_NextStateIndex, 1u) << anyState;
        // The lone any-state transition is at position 0, so its ID equals the base.
        EXPECT_EQ(m.memory->m_TransitionId, anyState ? kAnyStateTransitionBase : kGotoStateTransition) << anyState;
        // The state being left keeps playing under the transition, so the fourth step brings it to
        // 0.4.
        EXPECT_NEAR(m.output->m_CurrentState.m_StateTime, 0.4f, 1e-6f) << anyState;
    }
}

TEST(StateMachineStepping, SpeedSignAndDegenerateDurations)
{
    // duration is clipLength / |speed|, and time is the normalized time after one step of 0.1.
    // Speed 0.5 stretches 2 to 4, and 0.1 / 4 = 0.025. A negative speed does not count time down:
    // duration and time equal the forward case, and the leaf's reverse flag carries the direction.
    // At speed 0 the duration is infinite, and 0.1 / infinity is 0.
    struct Case
    {
        const char* what;
        float speed, clipLength;
        bool reversed;
        float duration, time;
    };
    const Case cases[] = {
        {"forward", 1.0f, 2.0f, false, 2.0f, 0.05f},
        {"backward", -1.0f, 2.0f, true, 2.0f, 0.05f},
        {"half speed", 0.5f, 2.0f, false, 4.0f, 0.025f},
        {"speed 0 holds the time", 0.0f, 2.0f, false, INFINITY, 0.0f},
        // No motion at speed 0: 0 / 0 would be NaN; it counts as 0, stepped as 1.
        {"speed 0 of a clip of length 0", 0.0f, 0.0f, false, 0.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Machine m;
        m.State(1, {NewTransition(m.allocator, 1, 0.5f, {NewCondition(m.allocator, 5, 0, 0, 0.5f)})}, c.speed, true, c.clipLength);
        m.State(2, {});
        m.Build();
        m.Step(0.1f);
        EXPECT_EQ(m.output->m_CurrentState.m_MotionSets[0].m_ReverseArray[0], c.reversed);
        // An exact comparison works for the infinite duration, which equals itself, and fails for
        // a NaN, which does not.
        EXPECT_EQ(m.memory->m_CurrentStateDuration, c.duration);
        EXPECT_NEAR(m.output->m_CurrentState.m_StateTime, c.time, 1e-6f);
        // Thirty more steps take the moving cases past the exit at 0.5, so the transition and its
        // blend factor are exercised too. At speed 0 over a real clip the time stays 0 and the
        // exit is not reached.
        for (int frame = 0; frame < 30; ++frame)
            m.Step(0.1f);
        EXPECT_FALSE(std::isnan(m.output->m_CurrentState.m_StateTime));
        EXPECT_FALSE(std::isnan(m.output->m_BlendFactor));
    }
}

TEST(StateMachineStepping, MotionSetsOfSynchronizedLayersBlendTheDuration)
{
    // Motion set 0 plays a clip of length 1, set 1 (a synchronized layer) one of length 3
    // or nothing. The later set's weight takes that share of the duration from the earlier.
    struct Case
    {
        const char* what;
        float layerWeight;
        bool layerHasMotion;
        float duration;
    };
    // The expected duration is 1 * (1 - w) + 3 * w, so weight 0.5 gives 2. A layer without motion
    // takes no share even at weight 1, and the base's duration of 1 stands.
    const Case cases[] = {
        {"layer weight 0", 0.0f, true, 1.0f},
        {"layer weight 1", 1.0f, true, 3.0f},
        {"layer weight 0.5", 0.5f, true, 2.0f},
        {"layer without motion", 1.0f, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // State, Build and Step handle a single motion set, so this test borrows the Machine's
        // allocator, parameters and members but assembles the two-set machine itself.
        Machine m;
        const float lengths[] = {1.0f, 3.0f};
        for (float length : lengths)
        {
            m.clips.push_back(CreateClipMuscleConstant(m.allocator));
            m.clips.back()->m_StopTime = length;
        }
        const BlendTreeConstant* trees[] = {CreateSingleClipBlendTree(7, m.allocator),
                                            c.layerHasMotion ? CreateSingleClipBlendTree(8, m.allocator) : nullptr};
        StateConstant* state = CreateStateConstant(nullptr, 0, 1, 1001, 0, 1.0f, 0.0f, true, true, false, trees, 2, m.allocator);
        ASSERT_NE(state, nullptr);
        // Puts the layer's single leaf on clip slot 1, the clip of length 3; the base's leaf uses
        // slot 0.
        state->m_LeafInfoArray[1].m_IndexOffset = 1;
        const StateConstant* states[] = {state};
        m.machine = CreateStateMachineConstant(states, 1, 0, nullptr, 0, 2, m.allocator);
        m.set.m_ClipCount = 2;
        m.set.m_ClipArray = CreateAnimationSetClips(m.allocator, 2, 4);
        m.set.m_ClipArray[0].m_Clip = m.clips[0];
        m.set.m_ClipArray[1].m_Clip = m.clips[1];
        m.memory = CreateStateMachineMemory(*m.machine, m.allocator);
        m.workspace = CreateStateMachineWorkspace(*m.machine, 2, m.allocator);
        m.output = CreateStateMachineOutput(*m.machine, 2, m.allocator);
        // The input needs one weight per motion set. Machine::weight is a single float and could
        // not serve two.
        const float weights[] = {1.0f, c.layerWeight};
        StateMachineInput input;
        input.m_DeltaTime = 0.3f;
        input.m_Values = m.values;
        input.m_MotionSetWeights = weights;
        input.m_GotoStateInfo = &m.request;
        EvaluateStateMachine(*m.machine, input, *m.output, *m.memory, *m.workspace, *m.constant, m.set);
        // Normalized time reveals the blended duration: 0.3 / 2 = 0.15 at layer weight 0.5,
        // against 0.3 when the base alone decides.
        EXPECT_NEAR(m.output->m_CurrentState.m_StateTime, 0.3f / c.duration, 1e-5f);
        const MotionSetLeaves& base = m.output->m_CurrentState.m_MotionSets[0];
        const MotionSetLeaves& layer = m.output->m_CurrentState.m_MotionSets[1];
        ASSERT_EQ(base.m_LeafCount, 1u);
        EXPECT_EQ(base.m_ClipIndexArray[0], 0);
        ASSERT_EQ(layer.m_LeafCount, c.layerHasMotion ? 1u : 0u);
        if (c.layerHasMotion)
            EXPECT_EQ(layer.m_ClipIndexArray[0], 1);
    }
}

// States evaluated one after another into the two state outputs, as a machine's transitions do:
// each output holds the leaves of the state last evaluated into it, at the parameter it was
// evaluated at, however the blend tree workspace they share was used in between.
TEST(StateMachineStepping, EachStateOutputHoldsTheLeavesOfItsLastEvaluation)
{
    Machine m;
    for (int i = 0; i < 4; ++i)
    {
        m.clips.push_back(CreateClipMuscleConstant(m.allocator));
        m.clips.back()->m_StopTime = 1.0f;
    }
    // States A and B, each a 1D blend over the float parameter (thresholds 0 and 1) of two
    // clips: A plays clip slots 0 and 1, B slots 2 and 3.
    StateConstant* states[2];
    for (uint32_t s = 0; s < 2; ++s)
    {
        BlendTreeNodeConstant* nodes[3];
        for (BlendTreeNodeConstant*& node : nodes)
            node = CreateBlendTreeNodeConstant(m.allocator, 4);
        nodes[0]->m_BlendEventID = kSpeed;
        Blend1dData* data = new (m.allocator.Allocate(sizeof(Blend1dData), 4)) Blend1dData();
        float* thresholds = static_cast<float*>(m.allocator.Allocate(8, 4));
        uint32_t* children = static_cast<uint32_t*>(m.allocator.Allocate(8, 4));
        // Children are indices into the tree's node array: node 0 is the blend, nodes 1 and 2 are
        // its leaves. A parameter p between the thresholds weights them 1 - p and p, so 0.25 gives
        // 0.75 and 0.25.
        thresholds[0] = 0.0f, thresholds[1] = 1.0f, children[0] = 1, children[1] = 2;
        data->m_ChildThresholdCount = 2;
        data->m_ChildThresholdArray.Set(thresholds);
        nodes[0]->m_Blend1dData.Set(data);
        nodes[0]->m_ChildCount = 2;
        nodes[0]->m_ChildIndices.Set(children);
        nodes[1]->m_ClipID = 10 * s + 1, nodes[1]->m_Duration = 1.0f;
        nodes[2]->m_ClipID = 10 * s + 2, nodes[2]->m_Duration = 1.0f;
        OffsetPtr<BlendTreeNodeConstant>* links = static_cast<OffsetPtr<BlendTreeNodeConstant>*>(m.allocator.Allocate(8 * 3, 4));
        for (int n = 0; n < 3; ++n)
            new (&links[n]) OffsetPtr<BlendTreeNodeConstant>(), links[n].Set(nodes[n]);
        BlendTreeConstant* tree = new (m.allocator.Allocate(sizeof(BlendTreeConstant), 4)) BlendTreeConstant();
        tree->m_NodeCount = 3;
        tree->m_NodeArray.Set(links);
        const BlendTreeConstant* trees[] = {tree};
        states[s] = CreateStateConstant(nullptr, 0, s + 1, s + 1001, 0, 1.0f, 0.0f, false, true, false, trees, 1, m.allocator);
        // Both trees number their leaves 0 and 1. The offset shifts B's leaves to slots 2 and 3,
        // so the clip index tells which state was evaluated.
        states[s]->m_LeafInfoArray[0].m_IndexOffset = 2 * s;
        m.states.push_back(states[s]);
    }
    // C plays A's tree mirrored.
    const BlendTreeConstant* treeA = GetStateBlendTree(*states[0], 0);
    // C shares A's tree object, so its leaves differ from A's in the mirror flag alone. It is
    // evaluated directly and is not among the states Build puts into the machine.
    const StateConstant* mirrored = CreateStateConstant(nullptr, 0, 3, 1003, 0, 1.0f, 0.0f, false, true, true, &treeA, 1, m.allocator);
    m.Build();
    StateMachineInput input;
    input.m_DeltaTime = 0.1f;
    input.m_Values = m.values;
    input.m_MotionSetWeights = &m.weight;
    input.m_GotoStateInfo = nullptr;

    struct Step
    {
        const char* what;
        const StateConstant* state;
        bool intoNext;
        float parameter;
        int32_t clips[2];
        float weights[2];
        bool mirror;
    };
    const StateConstant* a = states[0];
    const StateConstant* b = states[1];
    // The order of the rows matters. Before "A into current at 0.5 right after", the current
    // output still holds weights 0.25 and 0.75 from 0.75, although the workspace has just
    // evaluated A at 0.5 for the other output. The rows around C keep tree and parameter the same
    // and change just the mirror flag, and those around B change just the clip slots, so leaves
    // left over from the row before would show up.
    const Step steps[] = {
        {"A into current at 0.25", a, false, 0.25f, {0, 1}, {0.75f, 0.25f}, false},
        {"the same again", a, false, 0.25f, {0, 1}, {0.75f, 0.25f}, false},
        {"the parameter moved", a, false, 0.75f, {0, 1}, {0.25f, 0.75f}, false},
        {"B into next", b, true, 0.75f, {2, 3}, {0.25f, 0.75f}, false},
        {"A into next at 0.5", a, true, 0.5f, {0, 1}, {0.5f, 0.5f}, false},
        {"A into current at 0.5 right after", a, false, 0.5f, {0, 1}, {0.5f, 0.5f}, false},
        {"A into current again", a, false, 0.5f, {0, 1}, {0.5f, 0.5f}, false},
        {"C, A's tree mirrored, into current", mirrored, false, 0.5f, {0, 1}, {0.5f, 0.5f}, true},
        {"A into current after C", a, false, 0.5f, {0, 1}, {0.5f, 0.5f}, false},
        {"B into current", b, false, 0.5f, {2, 3}, {0.5f, 0.5f}, false},
        {"A into current", a, false, 0.5f, {0, 1}, {0.5f, 0.5f}, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        m.values->m_FloatValues[m.constant->m_ValueArray[kSpeed - 1].m_Index] = step.parameter;
        StateOutput& output = step.intoNext ? m.output->m_NextState : m.output->m_CurrentState;
        // Calling EvaluateState directly lets the table pick state and output freely, with no
        // transition logic in between. The last argument is true when the current state's output
        // is the target.
        EvaluateState(*m.values, *m.constant, *step.state, input, *m.memory, output, *m.workspace, m.set, !step.intoNext);
        const MotionSetLeaves& leaves = output.m_MotionSets[0];
        ASSERT_EQ(leaves.m_LeafCount, 2u);
        for (uint32_t k = 0; k < 2; ++k)
        {
            EXPECT_EQ(leaves.m_ClipIndexArray[k], step.clips[k]) << "leaf " << k;
            EXPECT_FLOAT_EQ(leaves.m_WeightArray[k], step.weights[k]) << "leaf " << k;
            EXPECT_EQ(leaves.m_MirrorArray[k], step.mirror) << "leaf " << k;
        }
    }
}
