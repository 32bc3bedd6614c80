// Which events a playing state fires at loop seams, bounces and handler changes, and the window
// test of clips, over a recording stand-in for the scripts; the states as the network reads and
// writes them.

#include "AnimationTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Animation/Animation.h"
#include "Animation/AnimationEvents.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObject.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
// The actions are applied by RecordEvent from inside the dispatch, so a test can change a state
// while that state is still working through the events of one update.
enum HandlerAction
{
    kNoAction,
    kReverseSpeed,
    kSetTimeTo08,
};

// What the stand-in scripts saw, and what the handler of the named event does.
std::string gFired;
std::string gActingEvent;
HandlerAction gAction = kNoAction;

// Appends the event's name to gFired, separated by spaces, and then applies gAction if this is the
// acting event. The name is recorded before the action runs, so the acting event shows up in the
// record even when its handler cuts the update short.
void RecordEvent(AnimationEvent& event, GameObject&)
{
    if (!gFired.empty())
        gFired += ' ';
    gFired += event.functionName.c_str();
    // An event can be fired with no state behind it, as FireAnimationEvent with a null state does
    // below. Such an event is recorded but has nothing to act on.
    if (event.firingState && gActingEvent == event.functionName.c_str())
    {
        if (gAction == kReverseSpeed)
            event.firingState->SetSpeed(-1.0f);
        else if (gAction == kSetTimeTo08)
            event.firingState->SetTime(0.8f);
    }
}

class AnimationEventTest : public RiderAnimationTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates m_Rider and m_Animation. The globals outlive each fixture, so
        // they are reset here, or names recorded by one test would show up in the next.
        RiderAnimationTest::SetUp();
        gFired.clear();
        gActingEvent.clear();
        gAction = kNoAction;
        SetAnimationEventDispatcher(RecordEvent);
    }
    void TearDown() override
    {
        // The dispatcher is detached before the scene is taken down, so nothing fired during the
        // teardown can reach RecordEvent.
        SetAnimationEventDispatcher(nullptr);
        AnimationTest::TearDown();
    }

    // A one-second clip with events named by letters at the given times.
    AnimationClip& EventClip(const std::vector<std::pair<const char*, float>>& events)
    {
        AnimationClip& clip = NewClip("Events");
        // The two keys hold the clip's range at [0, 1] even when the last event lies earlier, as
        // in the list that ends with "m" at 0.5.
        clip.GetFloatCurves().push_back(StiffnessCurve(MakeFloatCurve(0.0f, 0.0f, 1.0f, 1.0f)));
        for (const auto& [name, time] : events)
        {
            AnimationEvent event;
            event.functionName = name;
            event.time = time;
            clip.GetEvents().push_back(event);
        }
        // The curves and events were pushed straight into the clip's containers, so the clip has
        // to be told before a state relies on its range.
        clip.ClipWasModified();
        return clip;
    }
};

// In the reversing case the first update would run from 0.3 to 0.7. The handler of "m" turns it
// back at 0.5, so "n" at 0.6 never fires, and the next 0.6 seconds run backwards past 0 and fire
// "a". In the case that sets the time, the next update starts at 0.8 and fires "p" at that very
// time, then "b" at 1.0.
TEST_F(AnimationEventTest, UpdatesFireTheEventsTheirWindowPasses)
{
    typedef std::vector<std::pair<const char*, float>> Events;
    const Events seam = {{"a", 0.0f}, {"m", 0.5f}, {"b", 1.0f}};
    const Events inner = {{"a", 0.0f}, {"m", 0.5f}, {"n", 0.6f}, {"p", 0.8f}, {"b", 1.0f}};
    const Events early = {{"a", 0.0f}, {"m", 0.5f}};
    struct Case
    {
        const char* what;
        const Events& events;
        int wrapMode;
        float from;
        std::vector<double> steps; // lengths of the successive updates
        const char* actingEvent;
        HandlerAction action;
        const char* fired; // events in firing order, updates separated by '|'
        float localTime;
    } cases[] = {
        {"a loop wrap fires both sides of its seam", seam, kWrapLoop, 0.9f, {0.2}, "", kNoAction, "b a", 0.1f},
        {"a long step crosses one seam only", seam, kWrapLoop, 0.9f, {2.5}, "", kNoAction, "b a", 0.4f},
        {"a ping-pong bounce on an event fires it once", seam, kWrapPingPong, 0.9f, {0.2, 0.5}, "", kNoAction, "b|m", 0.4f},
        {"a handler reversing the speed plays back from its event", inner, kWrapOnce, 0.3f, {0.4, 0.6}, "m",
         kReverseSpeed, "m|a", 0.0f},
        {"a handler setting the time ends the update's events", inner, kWrapOnce, 0.3f, {0.4, 0.2}, "m", kSetTimeTo08,
         "m|p b", 0.0f}, // stopped at its end
        {"a time past a once clip's last event fires nothing", early, kWrapOnce, 0.7f, {0.1, 0.5}, "", kNoAction, "|",
         0.0f},
        {"a default clip fires forward up to its reach", seam, kWrapDefault, 0.0f, {0.55}, "", kNoAction, "a m", 0.55f},
    };
    // The ping-pong case goes from 0.9 to 1.1, which is local 0.9 on the way back, so "b" is met
    // once at the turn. Its second update ends at 1.6, local 0.4, and passes "m" at 0.5 backwards.
    for (const Case& c : cases)
    {
        AnimationClip& clip = EventClip(c.events);
        AnimationState state;
        state.Init("Events", &clip, 0.0, c.wrapMode, false);
        state.SetEnabled(true);
        state.SetTime(c.from);
        gFired.clear();
        gActingEvent = c.actingEvent;
        gAction = c.action;
        double now = 0.0;
        std::string fired;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            gFired.clear();
            // UpdateTime takes the clock and not a step length, so the steps are summed: {0.2,
            // 0.5} gives calls at 0.2 and 0.7. The clock starts at the 0.0 handed to Init.
            now += c.steps[i];
            state.UpdateTime(now, m_Animation);
            // The separator is added for every update after the first, even one that fired
            // nothing, so two silent updates give "|".
            fired += (i ? "|" : "") + gFired;
        }
        EXPECT_EQ(fired, c.fired) << c.what;
        EXPECT_NEAR(state.GetWrappedTime(), c.localTime, 1e-5) << c.what;
        state.Cleanup();
    }
}

TEST_F(AnimationEventTest, AHandlerReversingTheSpeedSnapsTheStateTimeToItsEvent)
{
    AnimationClip& clip = EventClip({{"a", 0.0f}, {"m", 0.5f}});
    AnimationState state;
    state.Init("Events", &clip, 0.0, kWrapLoop, false);
    state.SetEnabled(true);
    state.SetTime(2.3f); // third pass, local 0.3
    gActingEvent = "m";
    gAction = kReverseSpeed;
    // The update would carry the state from 2.3 to 2.7. The handler of "m" reverses it at local
    // 0.5 of the third pass, so the time becomes 2.5: the two finished passes are kept and the
    // rest of the step is dropped.
    state.UpdateTime(0.4, m_Animation);
    EXPECT_EQ(gFired, "m");
    EXPECT_NEAR(state.GetTime(), 2.5, 1e-5);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f);
    state.Cleanup();
}

TEST_F(AnimationEventTest, ClipWindowsFireTheEventsBetweenTwoTimes)
{
    // A start later than the end means the window wraps. From 0.8 to 0.2 it takes "y" at 0.9 and
    // "z" at 0, but not "w", although "w" lies exactly at the window's end; in an unwrapped window
    // an event at the end does fire, as "q" does.
    struct Case
    {
        float from, to;
        const char* fired;
    } cases[] = {
        {0.0f, 0.5f, "z w q"}, // an event at exactly 0 fires from 0
        {0.2f, 0.5f, "q"},     // an event at the window's start does not, one at its end does
        {0.8f, 0.2f, "y z"},   // wrapped: after the start, then before the end
        {0.5f, 0.5f, ""},      // an empty window
    };
    AnimationClip& clip = EventClip({{"z", 0.0f}, {"w", 0.2f}, {"q", 0.5f}, {"y", 0.9f}});
    for (const Case& c : cases)
    {
        gFired.clear();
        FireClipEvents(clip, c.from, c.to, *m_Animation);
        EXPECT_EQ(gFired, c.fired) << c.from << " to " << c.to;
    }
}

TEST_F(AnimationEventTest, AnInactiveGameObjectReceivesNothing)
{
    AnimationClip& clip = EventClip({{"a", 0.0f}});
    m_Rider->Deactivate();
    // The false result and the untouched record go together: the event is turned down before the
    // dispatcher is called.
    EXPECT_FALSE(FireAnimationEvent(clip.GetEvents()[0], nullptr, *m_Animation));
    EXPECT_EQ(gFired, "");
}
} // namespace

namespace
{
class AnimationNetworkTest : public RiderAnimationTest
{
};

TEST_F(AnimationNetworkTest, TheProviderCountsBuildsAndAppliesStatesAndSkipsUnsoundRecords)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    for (const char* name : {"Idle", "Lean"})
    {
        AnimationClip& clip = NewClip(name);
        clip.GetFloatCurves().push_back(StiffnessCurve(MakeFloatCurve(0.0f, 0.0f, 2.0f, 1.0f)));
        clip.ClipWasModified();
        m_Animation->GetClips().push_back(PPtr<AnimationClip>(&clip));
    }
    // Pushing clips into the list does not create their states, so the provider has to build them
    // before it can count them.
    ASSERT_TRUE(m_Animation->GetStates().empty());
    EXPECT_EQ(provider->GetStateCount(*m_Animation), 2) << "the count builds the states";
    m_Animation->Play("Idle", kStopSameLayer);
    AnimationState& idle = *m_Animation->GetState("Idle");
    idle.SetTime(0.5f);

    AnimationStateRecord out[2] = {};
    // Records carry no clip name and are matched to states by position: 0 is "Idle" and 1 is
    // "Lean", the order in which the clips were added.
    provider->WriteStates(*m_Animation, out, 2);
    EXPECT_EQ(out[0].enabled, 1);
    EXPECT_FLOAT_EQ(out[0].weight, 1.0f);
    EXPECT_FLOAT_EQ(out[0].time, 0.5f);
    EXPECT_EQ(out[1].enabled, 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each record holds enabled, weight and time. The first is sound, the second has a weight that
    // is not a number, and the third is sound but has no state to go to, since there are only two.
    const AnimationStateRecord in[3] = {{0, 0.25f, 1.5f}, {1, nan, 1.0f}, {1, 1.0f, 1.0f}};
    LogCapture log;
    provider->ReadStates(*m_Animation, in, 3);
    EXPECT_FALSE(idle.GetEnabled()) << "a disabled record disables";
    // A state that stops at its own end goes back to time 0, but one disabled by a record keeps
    // the time that came with it.
    EXPECT_DOUBLE_EQ(idle.GetTime(), 1.5) << "without rewinding";
    EXPECT_FLOAT_EQ(idle.GetWeight(), 0.25f);
    AnimationState& lean = *m_Animation->GetState("Lean");
    EXPECT_FALSE(lean.GetEnabled()) << "the record with a weight that is no number is skipped";
    EXPECT_EQ(LoggedErrors().size(), 1u);
}
} // namespace
