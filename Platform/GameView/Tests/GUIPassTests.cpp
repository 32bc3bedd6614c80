#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameView/InputFeed.h"
#include "GameView/OrbelView.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIManager.h"
#include "TestSupport/RecordingGUIClient.h"
#include "TestSupport/ScopedInputManager.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "Player/PlayerLoop.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"
#include "Scene/BehaviourManager.h"
#include "TestSupport/ScopedScreenManager.h"

namespace
{
const float kGUIFrameSeconds = 0.02f;

std::string ReadDemoInput(const char* name)
{
    std::ifstream in(std::string(ORBEL_DEMO_INPUT_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The app shell's input path on the demo's 960 x 640 view, the engine's GUI manager and the real
// player loop: each frame feeds the scripted touches, turns them into GUI events and runs a frame.
class GUIPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.initWithFrame(960, 640, 1.0f);
        SetAccelerometerFrequencyQuery([] { return 60; });
        StartMotionSensors();
        InitTouches();
        ResetMouseEmulationState();
        InstallTouchMouseEmulation();
        CreateBehaviourManagers();
        GUIManager::Create();
        SetPlayerLoopStep(kStepGUIEventQueueClear, ClearGUIEventQueue);
        ClearGUIEventQueue();
        s_GUIJournal.clear();
    }
    void TearDown() override
    {
        GUIManager::Destroy();
        ClearPlayerLoopSteps();
        ClearGUIEventQueue();
        DestroyBehaviourManagers();
        GetPlayerState() = PlayerState();
        SetTouchFrameHook(nullptr);
        ResetTouches();
        ResetMotionSensorsState();
    }

    ScopedInputManager inputScope;
    ScopedScreenManager scope;
    NoSurfaceHost host;
    OrbelView view{host};
};
} // namespace

TEST_F(GUIPassTest, TheDemoPadPressReachesTheInputAndRepaintPasses)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput(ReadDemoInput("press-right.input"), events, error)) << error;
    ScriptedInputPlayer player(events, view.touchView(), kGUIFrameSeconds);
    RecordingGUIClient client("A", true);
    GetGUIManager().AddClient(client);
    for (int frame = 0; frame <= 31; ++frame)
    {
        ApplyScriptedInputEvents(player.FeedFrame(frame), frame * kGUIFrameSeconds);
        UpdateTouchPhasesForFrame();
        ASSERT_TRUE(PlayerLoop(false, true, nullptr));
        const std::string seen = TakeGUIJournal();
        SCOPED_TRACE(frame);
        if (frame == 20) // the move to the finger is queued but never dispatched
            EXPECT_EQ("A:8 A:0 A:8 A:7", seen);
        else if (frame == 30) // the lift, then the far-away lift
            EXPECT_EQ("A:8 A:1 A:8 A:1 A:8 A:7", seen);
        else
            EXPECT_EQ("A:8 A:7", seen);
    }
    // The last repaint was made from the far-away lift, in screen space again.
    EXPECT_EQ(GUIEvent::kMouseUp, GetGUIManager().GetLastEvent().m_Type);
    EXPECT_EQ(3.4028235e38f, GetGUIManager().GetLastEvent().m_MousePosition.x);
}
