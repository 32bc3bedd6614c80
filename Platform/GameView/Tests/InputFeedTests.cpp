/*
 * Drives scripted touches, keys, sensor samples and controller lines through the input path and
 * checks what comes out in each frame. RunFrame performs one frame in a fixed order and copies the
 * results, which the tests compare with positions and axis values worked out by hand. Other tests
 * empty the GUI event queue after each frame to check the mouse events made from touches. Much of
 * the state is process-wide, so the fixture and several tests reset it themselves. The last two
 * tests need no input manager and run without the fixture.
 */
#include <gtest/gtest.h>

#include "GameView/InputFeed.h"
#include "GameView/OrbelView.h"
#include "GameView/ScreenManagerIPhone.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIEventQueue.h"
#include "TestSupport/ScopedScreenManager.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "TestSupport/ScopedInputManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Controllers/GameControllers.h"
#include "Location/LocationService.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"

#include <cmath>

namespace
{

// Frame n runs at n * 0.02 seconds, so frame 3 is at 0.06.
const float kDeltaTime = 0.02f;

// The input manager in the manager context, a 320 x 480 point view on a 640 x 960 pixel screen,
// and the app shell's input path: scripted events, the touch frame step with the mouse
// emulation, then the input manager's frame.
class InputFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scale 2 makes one view point two pixels, so touch positions come out doubled.
        view.initWithFrame(320, 480, 2.0f);
        SetAccelerometerFrequencyQuery([] { return 60; });
        StartMotionSensors();
        InitTouches();
        ResetMouseEmulationState();
        InstallTouchMouseEmulation();
    }
    // The hook, the touches and the sensor state outlive the fixture object, so they are cleared
    // for the next test.
    void TearDown() override
    {
        SetTouchFrameHook(nullptr);
        ResetTouches();
        ResetMotionSensorsState();
    }

    // Uses EXPECT because a gtest ASSERT needs a function that returns void. A faulty script is
    // reported and the test goes on with what was parsed.
    ScriptedInputPlayer Script(const std::string& text)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        EXPECT_TRUE(ParseScriptedInput(text, events, error)) << error;
        EXPECT_TRUE(ValidateScriptedInputKeys(events, error)) << error;
        return ScriptedInputPlayer(events, view.touchView(), kDeltaTime);
    }

    // Copies of what the frame held before EndFrame, so a test can compare several frames side by
    // side.
    struct FrameState
    {
        std::vector<Touch> touches;
        Vector2f mouse;
        Vector3f mouseDelta;
        bool button0;
        float horizontal;
        std::string line;
    };

    // The order matters: events are fed first, the touch step then settles their phases, and
    // ProcessInput works on the result. Queries that a test makes on the manager after the return
    // see the state after EndFrame, not the copied one.
    FrameState RunFrame(ScriptedInputPlayer& player, int frame)
    {
        ApplyScriptedInputEvents(player.FeedFrame(frame), frame * kDeltaTime);
        UpdateTouchPhasesForFrame();
        FrameState s;
        s.touches.resize(GetTouchCount());
        for (int i = 0; i < int(s.touches.size()); ++i)
            GetTouch(i, s.touches[i]);
        // The touches are copied above, the mouse, button and axis below, because these are read
        // from the manager once it has processed the frame.
        input->ProcessInput(kDeltaTime);
        s.mouse = input->mousePosition;
        s.mouseDelta = input->mouseDelta;
        s.button0 = input->GetKey(kMouseButton0);
        s.horizontal = input->GetAxis("Horizontal");
        s.line = FormatInputState(frame);
        input->EndFrame();
        return s;
    }

    // Members are built in this order: the input pointer reads inputScope, and the view takes
    // host, so each must follow what it uses. Destruction runs the other way.
    ScopedInputManager inputScope;
    InputManager* input = inputScope.manager;
    ScopedScreenManager scope;
    NoSurfaceHost host;
    OrbelView view{host};
};

// The finger is down from frame 0 and lifts in frame 3, and the key is held for frames 0 to 19.
// Frame 2 has no line on purpose, to show a finger at rest.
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
    // View y grows downwards and screen y upwards: the screen value is 960 - 2 * y, so 0 gives
    // 960, 240 gives 480 and 480 gives 0.
    EXPECT_FLOAT_EQ(960, f0.touches[0].position.y);
    // The raw position is not flipped: it is still 0 where the position is 960.
    EXPECT_FLOAT_EQ(0, f0.touches[0].rawPosition.y);
    EXPECT_FLOAT_EQ(960, f0.mouse.y);
    EXPECT_FLOAT_EQ(960, f0.mouseDelta.y); // from the start position (0, 0)
    EXPECT_TRUE(f0.button0);

    FrameState f1 = RunFrame(player, 1);
    ASSERT_EQ(1u, f1.touches.size());
    EXPECT_EQ(kTouchMoved, f1.touches[0].phase);
    EXPECT_FLOAT_EQ(320, f1.touches[0].position.x);
    EXPECT_FLOAT_EQ(480, f1.touches[0].position.y);
    // From 960 down to 480, hence negative; the emulated mouse moves by the same amount.
    EXPECT_FLOAT_EQ(-480, f1.touches[0].deltaPosition.y);
    EXPECT_FLOAT_EQ(320, f1.mouseDelta.x);
    EXPECT_FLOAT_EQ(-480, f1.mouseDelta.y);

    FrameState f2 = RunFrame(player, 2);
    ASSERT_EQ(1u, f2.touches.size());
    // With no event for the finger the phase turns stationary, yet the touch and the button it
    // holds remain.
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
    // The ended touch was visible for one frame and has left its slot in the next.
    EXPECT_TRUE(f4.touches.empty());
    EXPECT_FLOAT_EQ(640, f4.mouse.x); // no touch: the pointer stays
    EXPECT_EQ(0.5f, GetAcceleration().x);
    // Counts this frame's samples, of which the script sends one.
    EXPECT_EQ(1, GetAccelerationEventCount());
}

TEST_F(InputFeedTest, HeldKeyRaisesAndReleasedKeyLowersTheHorizontalAxis)
{
    ScriptedInputPlayer player = Script(kScript);
    float previous = 0;
    // Forty frames cover the rise, the hold at 1, the fall after the key goes up in frame 20, and
    // some rest at 0.
    for (int frame = 0; frame < 40; ++frame)
    {
        const float h = RunFrame(player, frame).horizontal;
        float expected = 0.0f; // falls to exactly 0, never below
        // The axis gains 0.06 a frame: frame 15 gives 0.96, and frame 16 would give 1.02 but stops
        // at 1. Falling, frame 20 gives 0.94 and frame 35 gives 0.04, and frame 36 would pass 0
        // but stops there.
        if (frame < 16)
            expected = 0.06f * (frame + 1);
        else if (frame < 20)
            expected = 1.0f; // reaches 1 after 17 frames and stays
        else if (frame < 36)
            expected = 1.0f - 0.06f * (frame - 19);
        EXPECT_NEAR(expected, h, 1e-5f) << frame;
        // Compared exactly, as the tolerance above would let an axis pass that stops just short of
        // its limit.
        if (frame >= 16 && frame < 20)
        {
            EXPECT_EQ(1.0f, h) << frame;
        }
        if (frame >= 36)
        {
            EXPECT_EQ(0.0f, h) << frame;
        }
        // While falling, the axis may not rise again, so a rebound past 0 would fail here. In
        // frame 20 the previous value is the 1 of the hold.
        if (frame >= 20)
        {
            EXPECT_LE(h, previous) << frame;
        }
        previous = h;
    }
}

TEST_F(InputFeedTest, FingersHoldMouseButtonsUnlessTheManagerSaysNo)
{
    // Three fingers go down over two frames and lift in another order, so buttons 0 to 2 can be
    // told apart.
    ScriptedInputPlayer player = Script("frame 0 touch 0 began 10 10\n"
                                        "frame 1 touch 1 began 30 30\n"
                                        "frame 1 touch 2 began 50 50\n"
                                        "frame 2 touch 2 ended 50 50\n"
                                        "frame 3 touch 0 ended 10 10\n"
                                        "frame 3 touch 1 ended 30 30\n");
    RunFrame(player, 0);
    EXPECT_TRUE(input->GetKey(kMouseButton0));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 1));
    // The fingers at x 10, 30 and 50 points are at 20, 60 and 100 pixels, which average to 60.
    FrameState f1 = RunFrame(player, 1);
    EXPECT_TRUE(input->GetKey(kMouseButton0 + 2));
    // The pointer is the average of the frame's touches.
    EXPECT_FLOAT_EQ((20 + 60 + 100) / 3.0f, f1.mouse.x);
    RunFrame(player, 2);
    // Lifting the third finger releases button 2 and leaves button 1 held by the second.
    EXPECT_TRUE(input->GetKey(kMouseButton0 + 1));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 2));
    RunFrame(player, 3);
    EXPECT_FALSE(input->GetKey(kMouseButton0));
    EXPECT_FALSE(input->GetKey(kMouseButton0 + 1));

    // Turned off with no finger down, so no held button is left over from the first half of the
    // test.
    input->simulateMouseWithTouches = false;
    ScriptedInputPlayer second = Script("frame 5 touch 3 began 100 100\n");
    FrameState f5 = RunFrame(second, 5);
    EXPECT_FALSE(f5.button0);
    // 100 points are 200 pixels: the setting stops the button but not the pointer.
    EXPECT_FLOAT_EQ(200, f5.mouse.x); // the pointer still follows
}

TEST_F(InputFeedTest, SameInputGivesTheSameFramesTwice)
{
    std::vector<std::string> first, second;
    for (std::vector<std::string>* run : {&first, &second})
    {
        // Touch slots, mouse emulation and input manager all go back to their start; otherwise the
        // second run would begin with the pointer where the first one left it.
        InitTouches();
        ResetMouseEmulationState();
        input->ResetInputState();
        ScriptedInputPlayer player = Script(kScript);
        // Runs past frame 20, so the release of the key is compared as well.
        for (int frame = 0; frame < 24; ++frame)
            run->push_back(RunFrame(player, frame).line);
    }
    EXPECT_EQ(first, second);
    // Two lines are also checked for their content, since two runs of empty lines would be equal
    // too.
    EXPECT_NE(std::string::npos, first[1].find("touch 0 phase 1 at (320.000, 480.000)")) << first[1];
    EXPECT_NE(std::string::npos, first[4].find("accel (0.500, -1.000, 0.000) x1")) << first[4];
}

// One queued GUI event as the tests compare it.
struct QueuedEvent
{
    int type;
    int button;
    float x, y;
    float dx, dy;
    int clicks;
    bool operator==(const QueuedEvent& o) const
    {
        return type == o.type && button == o.button && x == o.x && y == o.y && dx == o.dx && dy == o.dy && clicks == o.clicks;
    }
};

// Lets a failed check print the event in readable form.
std::ostream& operator<<(std::ostream& out, const QueuedEvent& e)
{
    return out << "{type " << e.type << " button " << e.button << " at (" << e.x << ", " << e.y << ") delta (" << e.dx << ", "
               << e.dy << ") clicks " << e.clicks << "}";
}

// The frame's GUI events, taken out of the queue as the loop's clear would drop them.
std::vector<QueuedEvent> TakeGUIEvents()
{
    std::vector<QueuedEvent> events;
    GUIEvent e;
    // Popping until the queue is empty means that the next call returns just the events queued
    // since this one.
    while (GetGUIEventQueue().Pop(e))
        events.push_back({e.m_Type, e.m_Button, e.m_MousePosition.x, e.m_MousePosition.y, e.m_Delta.x, e.m_Delta.y, e.m_ClickCount});
    return events;
}

TEST_F(InputFeedTest, TouchesBecomeGUIMouseEventsMovesFirst)
{
    // The view is 320 x 480 points on a 640 x 960 pixel screen: GUI y is 960 minus screen y.
    const float far = 3.4028235e38f;
    const int kDown = GUIEvent::kMouseDown, kUp = GUIEvent::kMouseUp, kMove = GUIEvent::kMouseMove, kDrag = GUIEvent::kMouseDrag;
    // Most lines set up one case: a first press, a drag, a move too small to count, a second and a
    // third finger, lifts without movement and a double tap. The last number of the frame 10 line
    // is the tap count.
    ScriptedInputPlayer player = Script("frame 0 touch 0 began 50 380\n"       // screen (100, 200)
                                        "frame 2 touch 0 moved 60 380\n"       // (120, 200)
                                        "frame 3 touch 0 moved 60.0004 380\n"  // 0.0008 pixels
                                        "frame 4 touch 1 began 160 240\n"      // (320, 480)
                                        "frame 5 touch 1 moved 170 240\n"      // (340, 480)
                                        "frame 6 touch 2 began 115.0002 310\n" // a third, at the pointer
                                        "frame 7 touch 2 ended 115.0002 310\n"
                                        "frame 8 touch 0 ended 60 380\n"
                                        "frame 8 touch 1 ended 170 240\n"
                                        "frame 10 touch 3 began 50 380 2\n");
    // SetUp does not empty the queue, so events left by an earlier test would show up in frame 0.
    ClearGUIEventQueue();
    // Indexed by frame. Positions are in GUI space, but delta y keeps the screen's upward
    // direction: in frame 4 the pointer goes from screen y 200 to the average 340, so delta y is
    // 140 while GUI y falls from 760 to 620. The tiny move of frame 3 queues nothing but still
    // shifts the pointer to 120.0008, which makes the next delta x 220.0004 - 120.0008 = 99.9996.
    const std::vector<std::vector<QueuedEvent>> expected = {
        // From the start position (0, 0): a move, then button 0 down at the pointer.
        {{kMove, 0, 100, 760, 100, 200, 1}, {kDown, 0, 100, 760, 100, 200, 1}},
        {}, // held still: nothing
        {{kDrag, 0, 120, 760, 20, 0, 1}},
        {}, // below 0.001 pixels: no move
        // The second finger: the pointer jumps to the average; button 1 goes down after the drag.
        {{kDrag, 0, 220.0004f, 620, 99.9996f, 140, 1}, {kDown, 1, 220.0004f, 620, 99.9996f, 140, 1}},
        {{kDrag, 1, 230.0004f, 620, 10, 0, 1}},
        // The third finger holds mouse button 2 only: no GUI event, as the pointer stays.
        {},
        {},
        // Both lift where they were: no move; each up is followed by the far one.
        {{kUp, 0, 230.0004f, 620, 0, 0, 1},
         {kUp, 0, far, far, 0, 0, 0},
         {kUp, 1, 230.0004f, 620, 0, 0, 1},
         {kUp, 0, far, far, 0, 0, 0}},
        {},
        // A double tap: click count 2 on its mouse down.
        {{kMove, 0, 100, 760, -130.0004f, -140, 2}, {kDown, 0, 100, 760, -130.0004f, -140, 2}},
    };
    for (int frame = 0; frame < int(expected.size()); ++frame)
    {
        RunFrame(player, frame);
        // An empty queue would look the same if the third finger had been lost; the held button
        // shows that it arrived.
        if (frame == 6)
        {
            EXPECT_TRUE(input->GetKey(kMouseButton0 + 2));
        }
        std::vector<QueuedEvent> got = TakeGUIEvents();
        // Stops the test on a different count, because the loop below uses the index of one list
        // in the other.
        ASSERT_EQ(expected[frame].size(), got.size()) << "frame " << frame;
        for (size_t i = 0; i < got.size(); ++i)
        {
            const QueuedEvent& e = expected[frame][i];
            EXPECT_EQ(e.type, got[i].type) << "frame " << frame << " event " << i << " " << got[i];
            EXPECT_EQ(e.button, got[i].button) << "frame " << frame << " event " << i;
            // The far position must match exactly, hence tolerance 0; the others allow for float
            // rounding in the averages.
            EXPECT_NEAR(e.x, got[i].x, e.x == far ? 0 : 1e-3f) << "frame " << frame << " event " << i;
            EXPECT_NEAR(e.y, got[i].y, e.y == far ? 0 : 1e-3f) << "frame " << frame << " event " << i;
            EXPECT_NEAR(e.dx, got[i].dx, 1e-3f) << "frame " << frame << " event " << i;
            EXPECT_NEAR(e.dy, got[i].dy, 1e-3f) << "frame " << frame << " event " << i;
            EXPECT_EQ(e.clicks, got[i].clicks) << "frame " << frame << " event " << i;
        }
    }
}

TEST_F(InputFeedTest, GUIEventsFollowTouchesWhenTheyPressNoButtons)
{
    // GUI mouse events come from the touches themselves, so they must still be queued when touches
    // press no emulated buttons.
    input->simulateMouseWithTouches = false;
    ScriptedInputPlayer player = Script("frame 0 touch 0 began 50 380\nframe 1 touch 0 ended 50 380\n");
    ClearGUIEventQueue();
    RunFrame(player, 0);
    EXPECT_FALSE(input->GetKey(kMouseButton0));
    std::vector<QueuedEvent> got = TakeGUIEvents();
    // First the move from the start position, then the mouse down at index 1.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(GUIEvent::kMouseDown, got[1].type);
    RunFrame(player, 1);
    got = TakeGUIEvents();
    // The real lift comes first and the far-away one follows it.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(GUIEvent::kMouseUp, got[0].type);
}

TEST_F(InputFeedTest, DeviceLinesReachControllersTheLocationProviderAndTheOrientation)
{
    LoadGameControllerFramework();
    InstallTouchFrameStep();
    // Clears what an earlier test may have left, so the status checked below comes from this
    // script.
    ResetLocationService();
    StartLocationService();
    SetCompassEnabled(true);
    // Each kind of device line appears at least once. The lines are spread over four frames so
    // that each result can be checked before the next change.
    ScriptedInputPlayer player = Script("frame 0 controller 3 connect extended wireless Test Pad\n"
                                        "frame 0 controller 3 axis lefty 1\n"
                                        "frame 0 controller 9 button a down\n" // never connected: ignored
                                        "frame 1 controller 3 button a down\n"
                                        "frame 1 controller 3 pause\n"
                                        "frame 1 orientation 4\n"
                                        "frame 1 location 52.5 13.25 34 5 8 1700000000\n"
                                        "frame 2 heading 10 12 3 1 0 0 1700000001\n"
                                        "frame 3 controller 3 disconnect\n"
                                        "frame 3 location-failure\n");
    // Stands in for the view's content orientation and must be set before the heading of frame 2
    // is compensated.
    SetContentOrientationQuery([] { return int(kLandscapeLeft); });
    RunFrame(player, 0);
    EXPECT_EQ(1u, GetJoystickCount());
    // The script's lefty 1 arrives as -1, so the vertical axis is flipped on its way to joystick
    // 1.
    EXPECT_EQ(-1.0f, input->GetJoystickPosition(1, 1)) << "the stick pushed up";
    RunFrame(player, 1);
    // Button a of the controller shows up as button 14, and the pause as button 0.
    EXPECT_TRUE(input->GetKey(KeyCodeFromName("joystick 1 button 14")));
    EXPECT_TRUE(input->GetKey(KeyCodeFromName("joystick 1 button 0"))) << "the pause of a polled controller";
    // The device orientation comes from the script line and is separate from the content
    // orientation set above.
    EXPECT_EQ(4, GetDeviceOrientation());
    EXPECT_EQ(kLocationServiceRunning, GetLocationServiceStatus());
    LocationInfo location;
    GetLastLocation(location);
    EXPECT_EQ(1700000000.0, location.timestamp);
    EXPECT_EQ(13.25f, location.longitude);
    RunFrame(player, 2);
    // The heading of 10 degrees gains 90 for landscape left, which gives 100.
    EXPECT_EQ(100.0f, GetLastHeading().magneticHeading) << "compensated for landscape left";
    // The raw vector 1 0 0 is turned as well: its x arrives as y.
    EXPECT_EQ(1.0f, GetLastHeading().raw.y);
    RunFrame(player, 3);
    // The disconnect removes the joystick, and the failure line moves a running service to failed.
    EXPECT_EQ(0u, GetJoystickCount());
    EXPECT_EQ(kLocationServiceFailed, GetLocationServiceStatus());
    // TearDown does not undo these three, so the test has to do it before the next one runs.
    SetContentOrientationQuery(nullptr);
    ResetLocationService();
    ResetGameControllers();
}

TEST(InputFeedKeys, UnknownKeyNamesAreRefused)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    // Parsing accepts both names, including one with a space in it; whether a key exists is
    // decided by the validation that follows.
    ASSERT_TRUE(ParseScriptedInput("frame 2 key down left shift\nframe 3 key down Space\n", events, error));
    EXPECT_FALSE(ValidateScriptedInputKeys(events, error));
    // The number is the line of the script, not the frame, which is 3 here.
    EXPECT_EQ("line 2: unknown key name 'Space'", error);
    // With the bad event gone the rest passes, so "left shift" was not the cause of the refusal.
    events.pop_back();
    EXPECT_TRUE(ValidateScriptedInputKeys(events, error));
    CleanupKeyNames();
}

// Works without the fixture, so the touch state is set up and reset by hand.
TEST(MotionSensors, SamplesAreCompensatedAndKeptPerFrame)
{
    InitTouches();
    SetContentOrientationQuery([] { return int(kLandscapeLeft); });
    // Two samples before the next touch step belong to the same frame, so both are kept.
    OnAccelerometerData({1, 2, 3}, 10.0);
    OnAccelerometerData({1, 2, 3}, 10.25);
    EXPECT_EQ(2, GetAccelerationEventCount());
    AccelerationEvent e;
    GetAccelerationEvent(1, e);
    // Landscape left turns (x, y, z) into (-y, x, z), so (1, 2, 3) becomes (-2, 1, 3).
    EXPECT_EQ(-2, e.acceleration.x);
    EXPECT_EQ(1, e.acceleration.y);
    EXPECT_EQ(3, e.acceleration.z);
    // The time since the previous sample: 10.25 - 10.
    EXPECT_FLOAT_EQ(0.25f, e.deltaTime);
    SetCompensateSensors(false);
    UpdateTouchPhasesForFrame(); // a new frame: the next sample starts a new list
    OnAccelerometerData({1, 2, 3}, 10.5);
    EXPECT_EQ(1, GetAccelerationEventCount());
    // With compensation off, x arrives unturned.
    EXPECT_EQ(1, GetAcceleration().x);
    // This setting and the orientation query are process-wide, so both are put back for later
    // tests.
    SetCompensateSensors(true);
    SetContentOrientationQuery(nullptr);
    ResetTouches();
    // The sample of 10.5 was still listed, so this shows that ResetTouches empties the sample list
    // too.
    EXPECT_EQ(0, GetAccelerationEventCount());
}
} // namespace
