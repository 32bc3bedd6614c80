#include <gtest/gtest.h>

#include "GameView/InputFeed.h"
#include "GameView/OrbelView.h"
#include "GameView/ScreenManagerIPhone.h"
#include "ScopedScreenManager.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"

#include <cmath>

namespace
{

const int kInputManagerIndex = 1;
const float kDeltaTime = 0.02f;

// The input manager in the manager context, a 320 x 480 point view on a 640 x 960 pixel screen,
// and the app shell's input path: scripted events, the touch frame step with the mouse
// emulation, then the input manager's frame.
class InputFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        RegisterClass_InputManager();
        RunClassRegistrations();
        RunClassInitCallbacks();
        input = static_cast<InputManager*>(Object::CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kInputManagerIndex, input);
        view.initWithFrame(320, 480, 2.0f);
        InitTouches();
        ResetMouseEmulationState();
        InstallTouchMouseEmulation();
    }
    void TearDown() override
    {
        SetTouchFrameHook(nullptr);
        ResetTouches();
        SetManagerInContext(kInputManagerIndex, nullptr);
        DeleteObjectNow(input);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }

    ScriptedInputPlayer Script(const std::string& text)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        EXPECT_TRUE(ParseScriptedInput(text, events, error)) << error;
        EXPECT_TRUE(ValidateScriptedInputKeys(events, error)) << error;
        return ScriptedInputPlayer(events, view.touchView(), kDeltaTime);
    }

    struct FrameState
    {
        std::vector<Touch> touches;
        Vector2f mouse;
        Vector3f mouseDelta;
        bool button0;
        float horizontal;
        std::string line;
    };

    FrameState RunFrame(ScriptedInputPlayer& player, int frame)
    {
        ApplyScriptedInputEvents(player.FeedFrame(frame), frame * kDeltaTime);
        UpdateTouchPhasesForFrame();
        FrameState s;
        s.touches.resize(GetTouchCount());
        for (int i = 0; i < int(s.touches.size()); ++i)
            GetTouch(i, s.touches[i]);
        input->ProcessInput(kDeltaTime);
        s.mouse = input->mousePosition;
        s.mouseDelta = input->mouseDelta;
        s.button0 = input->GetKey(kMouseButton0);
        s.horizontal = input->GetAxis("Horizontal");
        s.line = FormatInputState(frame);
        input->EndFrame();
        return s;
    }

    InputManager* input = nullptr;
    ScopedScreenManager scope;
    NoSurfaceHost host;
    OrbelView view{host};
};

const char kScript[] = "frame 0 touch 0 began 0 0\n"
                       "frame 0 key down right\n"
                       "frame 1 touch 0 moved 160 240\n"
                       "frame 3 touch 0 ended 320 480\n"
                       "frame 4 accel 0.5 -1 0\n"
                       "frame 20 key up right\n";

TEST_F(InputFeedTest, ScriptedTouchReachesTheSlotsAndTheEmulatedMouse)
{
    ScriptedInputPlayer player = Script(kScript);
    FrameState f0 = RunFrame(player, 0);
    ASSERT_EQ(1u, f0.touches.size());
    // The upper-left corner of the view is (0, H) on the screen.
    EXPECT_EQ(kTouchBegan, f0.touches[0].phase);
    EXPECT_FLOAT_EQ(0, f0.touches[0].position.x);
    EXPECT_FLOAT_EQ(960, f0.touches[0].position.y);
    EXPECT_FLOAT_EQ(0, f0.touches[0].rawPosition.y);
    EXPECT_FLOAT_EQ(960, f0.mouse.y);
    EXPECT_FLOAT_EQ(960, f0.mouseDelta.y); // from the start position (0, 0)
    EXPECT_TRUE(f0.button0);

    FrameState f1 = RunFrame(player, 1);
    ASSERT_EQ(1u, f1.touches.size());
    EXPECT_EQ(kTouchMoved, f1.touches[0].phase);
    EXPECT_FLOAT_EQ(320, f1.touches[0].position.x);
    EXPECT_FLOAT_EQ(480, f1.touches[0].position.y);
    EXPECT_FLOAT_EQ(-480, f1.touches[0].deltaPosition.y);
    EXPECT_FLOAT_EQ(320, f1.mouseDelta.x);
    EXPECT_FLOAT_EQ(-480, f1.mouseDelta.y);

    FrameState f2 = RunFrame(player, 2);
    ASSERT_EQ(1u, f2.touches.size());
    EXPECT_EQ(kTouchStationary, f2.touches[0].phase);
    EXPECT_FLOAT_EQ(0, f2.mouseDelta.x);
    EXPECT_TRUE(f2.button0);

    // The lower-right corner is (W, 0); the button goes up in the frame that shows the end.
    FrameState f3 = RunFrame(player, 3);
    ASSERT_EQ(1u, f3.touches.size());
    EXPECT_EQ(kTouchEnded, f3.touches[0].phase);
    EXPECT_FLOAT_EQ(640, f3.touches[0].position.x);
    EXPECT_FLOAT_EQ(0, f3.touches[0].position.y);
    EXPECT_FLOAT_EQ(640, f3.mouse.x);
    EXPECT_FALSE(f3.button0);
    EXPECT_TRUE(input->GetKeyUp(kMouseButton0) || !input->GetKey(kMouseButton0));

    FrameState f4 = RunFrame(player, 4);
    EXPECT_TRUE(f4.touches.empty());
    EXPECT_FLOAT_EQ(640, f4.mouse.x); // no touch: the pointer stays
    EXPECT_EQ(0.5f, GetAcceleration().x);
    EXPECT_EQ(1, GetAccelerationEventCount());
}

TEST_F(InputFeedTest, HeldKeyRaisesAndReleasedKeyLowersTheHorizontalAxis)
{
    ScriptedInputPlayer player = Script(kScript);
    float previous = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        const float h = RunFrame(player, frame).horizontal;
        float expected = 0.0f; // falls to exactly 0, never below
        if (frame < 16)
            expected = 0.06f * (frame + 1);
        else if (frame < 20)
            expected = 1.0f; // reaches 1 after 17 frames and stays
        else if (frame < 36)
            expected = 1.0f - 0.06f * (frame - 19);
        EXPECT_NEAR(expected, h, 1e-5f) << frame;
        if (frame >= 16 && frame < 20)
        {
            EXPECT_EQ(1.0f, h) << frame;
        }
        if (frame >= 36)
        {
            EXPECT_EQ(0.0f, h) << frame;
        }
        if (frame >= 20)
        {
            EXPECT_LE(h, previous) << frame;
        }
        previous = h;
    }
}

TEST_F(InputFeedTest, FingersHoldMouseButtonsUnlessTheManagerSaysNo)
{
    ScriptedInputPlayer player = Script("frame 0 touch 0 began 10 10\n"
                                        "frame 1 touch 1 began 30 30\n"
                                        "frame 1 touch 2 began 50 50\n"
                                        "frame 2 touch 2 ended 50 50\n"
                                        "frame 3 touch 0 ended 10 10\n"
                                        "frame 3 touch 1 ended 30 30\n");
    RunFrame(player, 0);
    EXPECT_TRUE(input->GetKey(kMouseButton0));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 1));
    FrameState f1 = RunFrame(player, 1);
    EXPECT_TRUE(input->GetKey(kMouseButton0 + 2));
    // The pointer is the average of the frame's touches.
    EXPECT_FLOAT_EQ((20 + 60 + 100) / 3.0f, f1.mouse.x);
    RunFrame(player, 2);
    EXPECT_TRUE(input->GetKey(kMouseButton0 + 1));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 2));
    RunFrame(player, 3);
    EXPECT_FALSE(input->GetKey(kMouseButton0));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 1));

    input->simulateMouseWithTouches = false;
    ScriptedInputPlayer second = Script("frame 5 touch 3 began 100 100\n");
    FrameState f5 = RunFrame(second, 5);
    EXPECT_FALSE(f5.button0);
    EXPECT_FLOAT_EQ(200, f5.mouse.x); // the pointer still follows
}

TEST_F(InputFeedTest, SameInputGivesTheSameFramesTwice)
{
    std::vector<std::string> first, second;
    for (std::vector<std::string>* run : {&first, &second})
    {
        InitTouches();
        ResetMouseEmulationState();
        input->ResetInputState();
        ScriptedInputPlayer player = Script(kScript);
        for (int frame = 0; frame < 24; ++frame)
            run->push_back(RunFrame(player, frame).line);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(std::string::npos, first[1].find("touch 0 phase 1 at (320.000, 480.000)")) << first[1];
    EXPECT_NE(std::string::npos, first[4].find("accel (0.500, -1.000, 0.000) x1")) << first[4];
}

TEST(InputFeedKeys, UnknownKeyNamesAreRefused)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput("frame 2 key down left shift\nframe 3 key down Space\n", events, error));
    EXPECT_FALSE(ValidateScriptedInputKeys(events, error));
    EXPECT_EQ("line 2: unknown key name 'Space'", error);
    events.pop_back();
    EXPECT_TRUE(ValidateScriptedInputKeys(events, error));
    CleanupKeyNames();
}

TEST(MotionSensors, SamplesAreCompensatedAndKeptPerFrame)
{
    InitTouches();
    SetContentOrientationQuery([] { return int(kLandscapeLeft); });
    OnAccelerometerData({1, 2, 3}, 10.0);
    OnAccelerometerData({1, 2, 3}, 10.25);
    EXPECT_EQ(2, GetAccelerationEventCount());
    AccelerationEvent e;
    GetAccelerationEvent(1, e);
    EXPECT_EQ(-2, e.acceleration.x);
    EXPECT_EQ(1, e.acceleration.y);
    EXPECT_EQ(3, e.acceleration.z);
    EXPECT_FLOAT_EQ(0.25f, e.deltaTime);
    SetCompensateSensors(false);
    UpdateTouchPhasesForFrame(); // a new frame: the next sample starts a new list
    OnAccelerometerData({1, 2, 3}, 10.5);
    EXPECT_EQ(1, GetAccelerationEventCount());
    EXPECT_EQ(1, GetAcceleration().x);
    SetCompensateSensors(true);
    SetContentOrientationQuery(nullptr);
    ResetTouches();
    EXPECT_EQ(0, GetAccelerationEventCount());
}
} // namespace
