/*
 * Plays scripted input through the touch, motion sensor and input manager code at a fixed frame
 * time. InputTest_Play parses the script, resets the platform state and makes the player; each
 * step then feeds one frame's events and advances the shared frame counter. The rest sets single
 * input manager values or reports record layouts and location settings as text.
 */
#include "InputTestNatives.h"

#include "Input/InputManager.h"
#include "Location/LocationService.h"
#include "ObjectModel/GameManager.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"
#include "GameView/InputFeed.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const double kFrameSeconds = 0.02;
// Half the 960 x 640 touch screen set in InputTest_Play, so one view point covers two pixels each
// way.
const TouchView kView = {480.0f, 320.0f};
std::unique_ptr<ScriptedInputPlayer> gPlayer;
int gFrame = 0;

// Writes the size and then the offsets in the order given: a record of two 4-byte fields gives "8
// 0 4".
template <typename Record>
std::string Layout(std::initializer_list<size_t> offsets)
{
    std::string text = std::to_string(sizeof(Record));
    for (size_t offset : offsets)
        text += " " + std::to_string(offset);
    return text;
}
}

std::string InputTest_Play(const std::string& scriptedInput)
{
    std::vector<ScriptedInputEvent> events;
    std::string error;
    // Both checks run before anything is reset, so a rejected script leaves the previous player
    // and frame number in place. The key check is reached only when parsing succeeds.
    if (!ParseScriptedInput(scriptedInput, events, error) || !ValidateScriptedInputKeys(events, error))
        return error;
    SetTouchFrameHook(nullptr);
    ResetTouches();
    InitTouches();
    SetTouchScreenSize(960, 640);
    ResetMotionSensorsState();
    // Fixed answers stand in for the content orientation and the sample rate. They are set before
    // the sensors start.
    SetContentOrientationQuery([] { return 1; });
    SetAccelerometerFrequencyQuery([] { return 60; });
    StartMotionSensors();
    ResetLocationService();
    if (GetInputManagerPtr() == nullptr)
        SetManagerInContext(kInputManagerIndex, CreateGameManagerFromCode(InputManager::kClassID));
    // Comes after the manager is made when missing, so the call always has one to reset.
    GetInputManagerPtr()->ResetInputState();
    gPlayer = std::make_unique<ScriptedInputPlayer>(std::move(events), kView, kFrameSeconds);
    gFrame = 0;
    return "";
}

void InputTest_FeedPlatformFrame()
{
    // Events are stamped with the end of their frame: frame 0 gives 0.02 s and frame 4 gives 0.1
    // s. Without a player, the frame still counts and the sensors and touches still step.
    if (gPlayer)
        ApplyScriptedInputEvents(gPlayer->FeedFrame(gFrame), (gFrame + 1) * kFrameSeconds);
    ++gFrame;
    UpdateMotionSensors();
    UpdateTouchPhasesForFrame();
}

void InputTest_StepFrame()
{
    InputManager* input = GetInputManagerPtr();
    // Before the first frame there is no earlier frame to end, so the key state set up by
    // InputTest_Play is left alone.
    if (input && gFrame > 0)
        input->EndFrame();
    InputTest_FeedPlatformFrame();
    // Runs after the feed so that the axes see the keys delivered in this same frame.
    if (input)
        input->ProcessInput(float(kFrameSeconds));
}

void InputTest_SetMousePosition(float x, float y)
{
    if (InputManager* input = GetInputManagerPtr())
        input->mousePosition = {x, y};
}

std::string InputTest_NativeLayout(const std::string& record)
{
    // The offsets follow the order listed here, so a change to the native struct shows up as a
    // different text. A field added to the struct needs an entry here too.
    if (record == "Touch")
        return Layout<Touch>({offsetof(Touch, fingerId), offsetof(Touch, position), offsetof(Touch, rawPosition),
                              offsetof(Touch, deltaPosition), offsetof(Touch, deltaTime), offsetof(Touch, tapCount),
                              offsetof(Touch, phase)});
    if (record == "AccelerationEvent")
        return Layout<AccelerationEvent>({offsetof(AccelerationEvent, acceleration), offsetof(AccelerationEvent, deltaTime)});
    if (record == "LocationInfo")
        return Layout<LocationInfo>({offsetof(LocationInfo, timestamp), offsetof(LocationInfo, latitude),
                                     offsetof(LocationInfo, longitude), offsetof(LocationInfo, altitude),
                                     offsetof(LocationInfo, horizontalAccuracy), offsetof(LocationInfo, verticalAccuracy)});
    return "";
}

std::string InputTest_LocationSettings()
{
    char text[64];
    // %g drops trailing zeros: 10 and 0.5 give "10 0.5".
    std::snprintf(text, sizeof text, "%g %g", GetAppliedDesiredAccuracy(), GetAppliedDistanceFilter());
    return text;
}

void InputTest_SetCompositionString(const std::string& composition)
{
    if (GetInputManagerPtr() == nullptr)
        SetManagerInContext(kInputManagerIndex, CreateGameManagerFromCode(InputManager::kClassID));
    GetInputManagerPtr()->compositionString = composition;
}
