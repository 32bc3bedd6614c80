/*
 * Runs PlayerLoop against recording fakes and compares the order in which its phases ran. The fake
 * time manager, delayed calls, numbered steps and module hooks append words to one shared list,
 * which the tests join into a single line of text. The fixture fills the loop's process-wide slots
 * before a test and empties them after it, so a test may also clear them itself to see how a frame
 * runs with nothing installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "Scene/BehaviourManager.h"

namespace
{
// The step recorders are free functions with no object to hold state, so the words collect here.
// SetUp empties the list, and a test that runs a second frame clears it in between.
std::vector<std::string> s_Order;

void Record(const std::string& what)
{
    s_Order.push_back(what);
}

// The number is a template argument so that each slot gets its own plain function: RecordStep<24>
// appends "step24".
template<int Step> void RecordStep()
{
    Record("step" + std::to_string(Step));
}

struct RecordingTime : ITimeManagerLoop
{
    int fixedStepsLeft = 0;
    float timeScale = 1.0f;
    void Update() override { Record("time"); }
    bool StepFixedTime() override
    {
        // Counts down the fixed steps granted to a frame. With 2 left, the calls return true,
        // true, false, and only the first two log "fixed". The count then stays at 0, so a later
        // frame gets no fixed steps unless the test grants more.
        if (fixedStepsLeft == 0)
            return false;
        --fixedStepsLeft;
        Record("fixed");
        return true;
    }
    void EndFixedSteps() override {}
    float GetTimeScale() override { return timeScale; }
    float GetDeltaTime() override { return 0.02f; }
    void ResetTime() override {}
    void DidPause() override {}
};

struct RecordingDelayedCalls : IDelayedCallLoop
{
    // The mask is part of the word, so the passes can be told apart: mask 1 gives "delayed1", mask
    // 32 gives "delayed32".
    void Update(int mask) override { Record("delayed" + std::to_string(mask)); }
};

struct ReentrantObserver : PlayerLoopObserver
{
    void Observe() override
    {
        Record("observer");
        inner = PlayerLoop(true, false, nullptr);
    }
    // Starts false, so finding it true shows that the nested call was made and returned true.
    bool inner = false;
};

template<int... Steps> void InstallAll(std::integer_sequence<int, Steps...>)
{
    (SetPlayerLoopStep(Steps, &RecordStep<Steps>), ...);
}

class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Order.clear();
        CreateBehaviourManagers();
        SetTimeManagerLoop(&time);
        SetDelayedCallLoop(&calls);
        InstallAll(std::make_integer_sequence<int, kPlayerLoopStepCount>());
        PlayerLoopModuleHooks& hooks = GetPlayerLoopModuleHooks();
        hooks.PhysicsZeroTimeScale = [] { Record("zeroTimeScale"); };
        hooks.PhysicsBeforeFixedSteps = [] { Record("physicsBefore"); };
        hooks.PhysicsFixedStep = [] { Record("physics"); };
        hooks.Physics2DFixedStep = [] { Record("physics2D"); };
        hooks.PhysicsAfterFixedSteps = [] { Record("physicsAfter"); };
        hooks.Physics2DAfterFixedSteps = [] { Record("physics2DAfter"); };
        hooks.NavigationUpdate = [] { Record("navigation"); };
        hooks.AnimationUpdate = [] { Record("animation"); };
        hooks.PhysicsClothUpdate = [] { Record("cloth"); };
    }
    void TearDown() override
    {
        // The hooks, steps and player state outlive the fixture, so they go back to their defaults
        // here, or the next test would inherit them.
        GetPlayerLoopModuleHooks() = PlayerLoopModuleHooks();
        ClearPlayerLoopSteps();
        // The fakes are members of this fixture; the loop must let go of their addresses before
        // they are destroyed.
        SetTimeManagerLoop(nullptr);
        SetDelayedCallLoop(nullptr);
        DestroyBehaviourManagers();
        GetPlayerState() = PlayerState();
    }

    RecordingTime time;
    RecordingDelayedCalls calls;
};

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}
}

TEST_F(PlayerLoopTest, PhasesRunInFrameOrderWithFixedStepsAndObserver)
{
    // Two fixed steps together with a time scale of zero bring the zeroTimeScale hook and the
    // fixed-step hooks into the same frame.
    time.fixedStepsLeft = 2;
    time.timeScale = 0.0f;
    ReentrantObserver observer;
    LogCapture capture;
    ASSERT_TRUE(PlayerLoop(false, true, &observer));
    // The re-entrant call from the observer is refused at once and the frame completes.
    EXPECT_TRUE(observer.inner);
    EXPECT_NE(std::string::npos, capture.AllText().find("PlayerLoop called recursively!"));
    EXPECT_FALSE(GetPlayerState().insidePlayerLoop);

    // The canvas steps: layouts (24) after the collections, camera canvases (25) just before the
    // render, overlays (26) between the cameras and the GUI repaint.
    const std::string expected =
        "step0 time step1 step2 step3 step4 step24 delayed4 zeroTimeScale step5 "
        "fixed physicsBefore step6 animation physics physics2D delayed1 "
        "fixed step6 animation physics physics2D delayed1 "
        "physicsAfter physics2DAfter step7 step8 navigation delayed2 animation step9 delayed2 "
        "step10 step11 cloth step12 observer step13 step14 observer step15 "
        "step16 step25 step17 step26 step18 delayed32 step19 step20 step21 step22 step23";
    // "physicsBefore" stands only in the first of the two fixed steps, while "physicsAfter"
    // follows the last. The observer is called twice, after step12 and after step14.
    EXPECT_EQ(expected, Joined(s_Order));
}

TEST_F(PlayerLoopTest, FrameWithoutRenderingSkipsEndOfFrameAndEmptySlotsAreSkipped)
{
    ClearPlayerLoopSteps();
    GetPlayerLoopModuleHooks() = PlayerLoopModuleHooks();
    time.fixedStepsLeft = 3;
    ASSERT_TRUE(PlayerLoop(false, false, nullptr));
    // Three granted steps give three "fixed delayed1" pairs. "delayed32" is absent because this
    // frame does not reach its end-of-frame calls.
    EXPECT_EQ("time delayed4 fixed delayed1 fixed delayed1 fixed delayed1 delayed2 delayed2", Joined(s_Order));
    // Nothing was presented, so the record still holds this frame's figures.
    EXPECT_EQ(3, GetFrameTimingStats().fixedStepCount);

    // Without graphics the end-of-frame calls still run, nothing is rendered.
    s_Order.clear();
    ASSERT_TRUE(PlayerLoop(true, true, nullptr));
    EXPECT_EQ("time delayed4 delayed2 delayed2 delayed32", Joined(s_Order));
    // The frame before used up the granted steps, so the count falls from 3 to 0.
    EXPECT_EQ(0, GetFrameTimingStats().fixedStepCount);
}
