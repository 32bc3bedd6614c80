// The input API as scripts read it, frame by frame through the player loop, fed by scripted
// input files the way the app shell feeds the platform's input.
#include "Controllers/GameControllers.h"
#include "Foundation/Logging/LogAssert.h"
#include "GameView/InputFeed.h"
#include "GameView/OrbelView.h"
#include "TestSupport/ScopedScreenManager.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIEventQueue.h"
#include "IMGUI/GUIState.h"
#include "Input/InputManager.h"
#include "Location/LocationService.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "Mono/Tests/ScriptSceneTest.h"
#include "ObjectModel/CursorSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerLoopManagers.h"
#include "Scene/CloneObject.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace scripting_test;

namespace
{
// Used both for the scripted player's step and for the clock advance in RunFrame, so input times
// and game time move together.
const float kFrameSeconds = 0.02f;
// A global, because the orientation query installed in SetUp is a lambda without captures. Tests
// change it between frames.
int gOrientation = 1;
// One scene with the input manager, a 320 x 480 point view on a 640 x 960 pixel screen, the
// motion sensors, the controllers and the location service; each frame runs the app shell's
// input step (scripted events, motion sample, touch step with the mouse emulation and the
// controller poll) and then the player loop.
class ScriptInput : public ScriptSceneTest
{
protected:
    ScriptInput() : ScriptSceneTest({&RegisterClass_InputManager}) {}

    void SetUp() override
    {
        ScriptSceneTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the rest would run on a half-built scene.
        if (HasFatalFailure())
            return;
        m_Input = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::kClassID));
        // The manager must be in the context before the player loop's steps are installed from it.
        SetManagerInContext(kInputManagerIndex, m_Input);
        InstallContextManagersInPlayerLoop();
        SetPlayerLoopStep(kStepGUIEventQueueClear, ClearGUIEventQueue);
        m_Screen = std::make_unique<ScopedScreenManager>();
        // At scale 2 the 320 x 480 points cover 640 x 960 pixels, which is why scripted touch
        // positions come out doubled in the scripts' answers.
        m_View.initWithFrame(320, 480, 2.0f);
        gOrientation = 1;
        SetContentOrientationQuery([] { return gOrientation; });
        SetAccelerometerFrequencyQuery([] { return 60; });
        StartMotionSensors();
        InitTouches();
        ResetMouseEmulationState();
        LoadGameControllerFramework();
        InstallTouchFrameStep();
        ResetLocationService();
        ClearGUIEventQueue();
        m_Reader = CreateGameObjectWithTransform("Reader");
        // Capture starts last, so the console text holds nothing printed by the set-up above.
        m_Console = std::make_unique<ConsoleCapture>();
    }
    void TearDown() override
    {
        // Roughly the reverse of SetUp: the capture ends first, then hooks and input state are
        // reset, and the manager leaves the player loop and the context before the base class
        // takes the scene down.
        m_Console.reset();
        SetTouchFrameHook(nullptr);
        ResetTouches();
        ResetGameControllers();
        ResetLocationService();
        ResetMotionSensorsState();
        m_Screen.reset();
        SetPlayerLoopStep(kStepGUIEventQueueClear, nullptr);
        ClearGUIEventQueue();
        RemoveContextManagersFromPlayerLoop();
        SetManagerInContext(kInputManagerIndex, nullptr);
        ScriptSceneTest::TearDown();
    }

    // Parses an input script and prepares its player without running anything. Frame numbers in
    // the text count from the fixture's first RunFrame, as m_Frame starts at 0, so call this
    // before running frames. A text that does not parse, or that names an unknown key, fails the
    // test and leaves m_Player as it was.
    void Play(const char* text)
    {
        std::vector<ScriptedInputEvent> events;
        std::string error;
        ASSERT_TRUE(ParseScriptedInput(text, events, error)) << error;
        ASSERT_TRUE(ValidateScriptedInputKeys(events, error)) << error;
        m_Player = std::make_unique<ScriptedInputPlayer>(events, m_View.touchView(), kFrameSeconds);
    }

public:
    // One frame; answers the call log the scripts wrote in it.
    std::string RunFrame()
    {
        // Event times start at 1.0, so frame 2 is stamped 1.04. Without a Play call the frame runs
        // with no scripted input.
        if (m_Player)
            ApplyScriptedInputEvents(m_Player->FeedFrame(m_Frame), 1.0 + m_Frame * kFrameSeconds);
        ++m_Frame;
        // Sensors and touch phases are updated ahead of the player loop, so that scripts see this
        // frame's input in their Update and not the next frame's.
        UpdateMotionSensors();
        UpdateTouchPhasesForFrame();
        // Moves the test clock by one frame, which gives the loop a steady 0.02 s step for results
        // that depend on time, such as axis smoothing.
        s_Now += kFrameSeconds;
        // An EXPECT, because gtest's fatal assertions cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(PlayerLoop(true, false, nullptr));
        return Take();
    }

    InputManager* m_Input = nullptr;
    GameObject* m_Reader = nullptr;
    std::unique_ptr<ScopedScreenManager> m_Screen;
    // Declared before the view, which is built with a reference to it, and so destroyed after it.
    // The player is declared after the view for the same reason.
    NoSurfaceHost m_Host;
    OrbelView m_View{m_Host};
    std::unique_ptr<ScriptedInputPlayer> m_Player;
    int m_Frame = 0;
    std::unique_ptr<ConsoleCapture> m_Console;
};

// One question put to the reader script in a given frame, with the text it must answer. Several
// probes of one frame are asked in list order, so an earlier one can affect a later one.
struct Probe
{
    int frame;
    const char* probe;
    const char* answer; // "~x" compares the number x within 1e-4
};

// Splits on newlines. Empty text gives no lines at all, so a frame without probes matches zero
// answers, and a final newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs frames up to the last probe's; the reader answers each frame's probes in its Update.
void CheckProbes(ScriptInput& test, const std::vector<Probe>& probes)
{
    // The list must not be empty and must end with its highest frame number. The count starts at 0
    // like the fixture's own, so the two agree only if no frame has been run before.
    for (int f = 0; f <= probes.back().frame; ++f)
    {
        std::string plan;
        // Points into the caller's list, which outlives the loop, and keeps the order in which the
        // answers will arrive.
        std::vector<const Probe*> asked;
        for (const Probe& p : probes)
            if (p.frame == f)
            {
                // Probes are joined with a bar, as in "touchCount|GetTouch 0", so a probe's own
                // text cannot contain one.
                plan += (plan.empty() ? "" : "|") + std::string(p.probe);
                asked.push_back(&p);
            }
        // The plan has to be set before the frame runs, as the reader works through it in its
        // Update. A frame without probes gets an empty plan.
        CallStatic("InputReader", "Plan", {plan.c_str()});
        test.RunFrame();
        const std::vector<std::string> answers =
            Lines(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(CallStatic("InputReader", "TakeAnswers", {}))));
        // Fatal, because the loop below indexes both lists together.
        ASSERT_EQ(asked.size(), answers.size()) << "frame " << f;
        for (size_t i = 0; i < asked.size(); ++i)
        {
            const Probe& p = *asked[i];
            // The tolerance is for values built up over frames or scaled, where the printed digits
            // may differ slightly. Other answers must match character for character.
            if (p.answer[0] == '~')
                EXPECT_NEAR(std::strtod(p.answer + 1, nullptr), std::strtod(answers[i].c_str(), nullptr), 1e-4)
                    << "frame " << f << ": " << p.probe << " answered " << answers[i];
            else
                EXPECT_EQ(p.answer, answers[i]) << "frame " << f << ": " << p.probe;
        }
    }
}
}

TEST_F(ScriptInput, KeysButtonsAxesAndTouchesAsScriptsReadThem)
{
    AddScript(*m_Reader, "InputReader");
    // Touches are given in points from the top left, while scripts read pixels from the bottom
    // left: x is 50 * 2 = 100 and y is (480 - 360) * 2 = 240. The move to x 60 in frame 1
    // therefore reads as 120.
    Play("frame 0 key down space\n"
         "frame 0 touch 0 began 50 360\n" // screen (100, 240)
         "frame 1 key up space\n"
         "frame 1 touch 0 moved 60 360\n"
         "frame 2 key down right\n"
         "frame 2 controller 0 connect extended wired Pad\n"
         "frame 6 controller 0 axis leftx -0.757\n");
    // The reader returns an exception as answer text, so a refused call is compared like an
    // ordinary result.
    const char* kInvalidKey = "OrbelException: Invalid KeyCode enum.";
    const char* kOutOfBounds = "OrbelException: Index out of bounds.";
    // Space is key code 32 and also drives the Jump button, and touch 0 doubles as mouse button 0.
    // Bad indices differ by call: key codes and touches raise, whereas mouse buttons outside the
    // range just answer False. The down and up answers hold for a single frame. The right key goes
    // down in frame 2, so by frame 5 the axis has grown for four frames: 4 * 0.02 * 3 = 0.24.
    CheckProbes(*this, {
        {0, "GetKeyInt 0", "False"},
        {0, "GetKeyInt 32", "True"},
        {0, "GetKeyDownInt 32", "True"},
        {0, "GetKeyInt 570", kInvalidKey},
        {0, "GetKeyDownInt -1", kInvalidKey},
        {0, "GetKeyUpInt 9999", kInvalidKey},
        {0, "GetKeyString space", "True"},
        {0, "GetKeyDownString space", "True"},
        {0, "GetKeyString no such key", "OrbelException: Input Key named: no such key is unknown"},
        {0, "GetKeyUpString null", "OrbelException: Input Key named:  is unknown"},
        {0, "GetButton Jump", "True"},
        {0, "GetButtonDown Jump", "True"},
        {0, "GetButton null", "False"},
        {0, "GetAxis Nothing", "0"},
        {0, "touchCount", "1"},
        {0, "GetTouch 0", "0 0 100,240 1"},
        {0, "GetTouch 1", kOutOfBounds}, // the touch count
        {0, "GetTouch -1", kOutOfBounds},
        {0, "GetMouseButton 0", "True"},
        {0, "GetMouseButtonDown 0", "True"},
        {0, "GetMouseButton 1", "False"},
        {0, "GetMouseButton 246", "False"},
        {0, "GetMouseButton 247", "False"},
        {0, "GetMouseButton -1", "False"},
        {0, "GetMouseButton 2147483647", "False"},
        {0, "mousePosition", "100,240,0"},
        {0, "mousePresent", "True"},
        {0, "anyKey", "True"},
        {0, "anyKeyDown", "True"},
        {0, "GetJoystickNames", "<>"},
        {1, "GetKeyInt 32", "False"},
        {1, "GetKeyUpInt 32", "True"},
        {1, "GetKeyUpString space", "True"},
        {1, "GetButtonUp Jump", "True"},
        {1, "GetKeyDownInt 32", "False"},
        {1, "GetMouseButton 0", "True"},
        {1, "GetMouseButtonDown 0", "False"},
        {1, "GetTouch 0", "0 1 120,240 1"},
        {1, "ResetInputAxes", "done"},
        {1, "GetMouseButton 0", "True"}, // the reset changed nothing
        {2, "GetJoystickNames", "<[extended,wired] joystick 1 by Pad>"},
        {2, "GetButtonDown Horizontal", "True"},
        {5, "GetAxis Horizontal", "~0.24"},
        // Two axes named Horizontal: the key's (0.3 after five frames of 0.02 s at 3 a second) and
        // the joystick's, -(0.757 - 0.19) / (1 - 0.19) past its dead zone. The larger magnitude wins;
        // the raw read takes the key's 1 over the stick's -0.7.
        {6, "GetAxis Horizontal", "~-0.7"},
        {6, "GetAxisRaw Horizontal", "1"},
    });
}

TEST_F(ScriptInput, AScriptPopsTheFramesGUIEventsOfATouch)
{
    AddScript(*m_Reader, "GUIEventReader");
    // The optional last number of a touch is its tap count, which becomes the click count of the
    // GUI event. Point y 380 is screen y (480 - 380) * 2 = 200.
    Play("frame 0 touch 0 began 50 380\n"
         "frame 1 touch 0 ended 50 380\n"
         "frame 3 touch 0 began 50 380 1\n"
         "frame 4 touch 0 ended 50 380 1\n"
         "frame 5 touch 0 began 50 380 2\n");
    // GUI y is the 960-pixel screen height minus the screen y of 200.
    EXPECT_EQ("2 0 100,760 1 0 0 100,760 1", RunFrame()) << "a move from (0, 0), then the press";
    // The pointer is parked at the largest float value after the release, where no control can be
    // under it.
    EXPECT_EQ("1 0 100,760 1 1 0 3.40282347E+38,3.40282347E+38 0", RunFrame()) << "the release, then the far-away up";
    // No touch event falls in this frame, so the script finds nothing to pop.
    EXPECT_EQ("", RunFrame());
    // Only the press is reported here, without the move that came before the first one.
    EXPECT_EQ("0 0 100,760 1", RunFrame());
    // Plays the release of frame 4, whose events are not compared, so that the press of frame 5
    // starts a new touch.
    RunFrame();
    EXPECT_EQ("0 0 100,760 2", RunFrame()) << "the double tap's press counts two clicks";
    EXPECT_EQ(0, GetGUIEventQueue().GetCount());
}

TEST_F(ScriptInput, ReadingsAndHeadingsTurnWithTheContent)
{
    AddScript(*m_Reader, "InputReader");
    // The same sensor values are sent under different content orientations, so differences in the
    // answers come from the turning. Frames 3 to 5 send no acceleration, and frame 5 no heading.
    Play("frame 1 accel 1 0 0\n"
         "frame 1 heading 10 10 3 1 0 0.5 1700000000.25\n"
         "frame 2 accel 1 0 0\n"
         "frame 2 heading 10 10 3 1 0 0.5\n"
         "frame 3 heading 10 10 3 1 0 0.5\n"
         "frame 4 heading 350 350 3 1 0 0.5\n"
         "frame 5 location 52.5 13.25 34 5 8 1700000002\n");
    // Indexed by frame. Entry 0 is not read by the loop, as frame 0 runs with the value 1 from
    // SetUp.
    const int orientations[] = {1, 3, 4, 2, 3, 3};
    // The location is asked for in the same frame that starts the service, before a reading has
    // arrived, which gives the zeros and the warning checked below.
    CallStatic("InputReader", "Plan", {"compassOn|locationStart|location"});
    RunFrame();
    EXPECT_EQ("done\ndone\n1 0 0",
              ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(CallStatic("InputReader", "TakeAnswers", {}))));
    EXPECT_EQ("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last location.\n", m_Console->Text());
    // Empties the captured text so that the last check of this test covers only what is printed
    // from here on.
    m_Console->Text().clear();
    // Orientation 3 adds 90 degrees to a heading, 4 adds 270 and 2 adds 180: 10 becomes 100, 280
    // and 190. In frame 4 the sum 350 + 90 = 440 wraps to 80. Acceleration is turned when its
    // sample arrives, so frame 3 keeps the vector of frame 2 although the orientation has changed.
    const char* kExpected[] = {
        "",
        "0,1,0\n1\nTrue 100 100 3 0,1,0.5 1700000000.25",
        "0,-1,0\n1\nTrue 280 280 3 0,-1,0.5",
        "0,-1,0\n1\nTrue 190 190 3 -1,0,0.5", // no sample this frame: the last one stays
        "0,-1,0\n1\nTrue 80 80 3 0,1,0.5",
        "0,-1,0\n1\nTrue 80 80 3 0,1,0.5",
    };
    for (int f = 1; f <= 5; ++f)
    {
        // Must be set before the frame runs, because the readings are turned while they are
        // delivered.
        gOrientation = orientations[f];
        CallStatic("InputReader", "Plan", {"acceleration|accelerationEventCount|compass"});
        RunFrame();
        std::string answers =
            ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(CallStatic("InputReader", "TakeAnswers", {})));
        // The acceleration and its event count on one line, the compass on the next.
        // Headings the file gave no time for carry the moment of delivery: compared up to it.
        const std::string expected = kExpected[f];
        // Only the leading part is compared, which drops the varying time at the end. An answer
        // shorter than expected still fails.
        EXPECT_EQ(expected, answers.substr(0, expected.size())) << "frame " << f;
    }
    // The scripted location arrived in frame 5, so this later frame reads it back with the time
    // given in the file.
    CallStatic("InputReader", "Plan", {"location"});
    RunFrame();
    EXPECT_EQ("2 52.5 1700000002",
              ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(CallStatic("InputReader", "TakeAnswers", {}))));
    EXPECT_EQ("", m_Console->Text()) << "no warning while the service runs";
}

TEST_F(ScriptInput, GyroscopeIntervalsAreClampedAndTheDeviceOrientationIsReported)
{
    AddScript(*m_Reader, "InputReader");
    Play("frame 1 orientation 5\n");
    // The interval is held between 1/60 of a second, printed as 0.0166666675 in single precision,
    // and 1 second: 0.001 is raised, 5 is lowered and 0.25 passes through. The device orientation
    // reads 0 until the scripted event of frame 1.
    CheckProbes(*this, {
        {0, "gyroInterval 0.001", "0.0166666675"},
        {0, "gyroInterval 5", "1"},
        {0, "gyroInterval 0.25", "0.25"},
        {0, "gyro", "False False 1"},
        {0, "compensateSensors", "True"},
        {0, "deviceOrientation", "0"},
        {1, "deviceOrientation", "5"},
    });
}

TEST_F(ScriptInput, EventsOwnTheirRecordsAndRefuseMissingOnes)
{
    auto text = [](ScriptingObjectPtr boxed) { return ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(boxed)); };
    EXPECT_EQ("11 11 0 0 0 []", text(CallStatic("EventChecks", "Fresh", {})));
    // A null source and a missing record fail differently: the first is refused with an argument
    // error, the second with the null reference raised when the record is fetched.
    EXPECT_EQ("Copy Paste 1 Paste [] ArgumentException: Event to copy from is null. 12 NullReferenceException: GetRef",
              text(CallStatic("EventChecks", "Copies", {})));
    const std::string getRef = "NullReferenceException: GetRef";
    // Ten calls are made on an event without a record, and each must raise the same error; the
    // probe joins the texts with bars.
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += (i ? "|" : "") + getRef;
    EXPECT_EQ(expected, text(CallStatic("EventChecks", "WithoutRecord", {})));
    // The probe returns a boxed int. Unboxing yields a pointer into that object, so the value is
    // read at once.
    EXPECT_EQ(-1, *static_cast<int*>(mono_object_unbox(CallStatic("EventChecks", "CharactersRoundTrip", {}))));
    // SetUp cleared the queue and this test runs no frame, so there is no event to pop.
    EXPECT_FALSE(IsBoxedTrue(CallStatic("EventChecks", "PopIntoFresh", {}))) << "the queue is empty";

    GUIEvent current;
    // The address travels as a 64-bit integer, and mono_runtime_invoke takes a value argument as a
    // pointer to it, hence the address of the variable in args.
    long long address = reinterpret_cast<long long>(&current);
    void* args[] = {&address};
    mono_runtime_invoke(mono_class_get_method_from_name(TestClass("EventChecks"), "MakeCurrent", 1), nullptr, args, nullptr);
    // Comparing addresses shows that the state refers to this very event and holds no copy of it.
    EXPECT_EQ(&current, &GetGUIState().GetCurrentEvent());
    // The event lives on this function's stack, so the state has to let go of it before the test
    // returns.
    GetGUIState().SetEventRecord(nullptr);
}

TEST_F(ScriptInput, TheCursorRequestGoesToTheCursorSettings)
{
    // One shared instance, so what this test sets would reach later tests without the clean-up at
    // the end.
    CursorSettings& cursors = CursorSettings::Get();
    cursors.SetDefaultCursor(41, 1, 2);
    // Makes 42 current first, so that a return to the default 41 is visible.
    cursors.SetCursor(42, 42, 3, 4);
    CallStatic("EventChecks", "SetCursor", {ScriptingNullObject(), 0.5, 0.5});
    EXPECT_EQ(41, cursors.m_CurrentCursor.textureInstanceID) << "no texture: the default cursor";
    // The hotspot is the default cursor's own 2, not the 0.5 passed in the call.
    EXPECT_EQ(2.0f, cursors.m_CurrentCursor.hotspotY);
    // Puts 42 back, otherwise the second check would pass on the result of the first call.
    cursors.SetCursor(42, 42, 3, 4);
    EXPECT_EQ("set", ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(
                         CallStatic("EventChecks", "SetCursor", {*m_Reader->GetComponent<Transform>(), 0.5, 0.5}))))
        << "a transform is no texture: it converts to none";
    EXPECT_EQ(41, cursors.m_CurrentCursor.textureInstanceID);
    CleanupCursorSettings();
}
