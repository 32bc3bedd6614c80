/*
 * Turns the frame's touches into an emulated mouse with matching GUI events, and plays scripted
 * input events into the engine's input stores. The hooked frame step sets mouse buttons and
 * pointer on the input manager first, then builds GUI events from that same pointer, so the
 * manager must be updated before anything is queued. File-level state carries the previous touch
 * count, pointer and reported buttons from one frame to the next, which is how presses, releases
 * and movement are recognised as changes.
 */
#include "GameView/InputFeed.h"

#include "Application/Screen.h"
#include "Controllers/GameControllers.h"
#include "Location/LocationService.h"

#include "GfxDevice/ScreenManager.h"
#include "IMGUI/GUIEvent.h"
#include "IMGUI/GUIEventQueue.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"

#include <chrono>
#include <cstdio>

namespace
{
// Active touches at the last emulated frame; tells which buttons the touches held and must now let
// go.
int gPreviousActiveTouches = 0;
// Average touch position of the last frame that had touches. Frames without touches leave it
// alone, so the next delta is measured from there.
Vector2f gLastPointer = {0, 0};
// The down states of buttons 0 and 1 last reported to the GUI.
bool gReportedDown[2] = {false, false};

// The largest finite float: an up event there leaves no control under a lifted finger.
const float kFarAway = 3.4028235e38f;
}

// Type and button are left for the caller to set. With a screen 640 high, a pointer y of 600
// becomes 40; without a screen manager the height counts as 0 and y is merely negated.
GUIEvent MakeGUIEventFromInput(const InputManager& input)
{
    GUIEvent e;
    const ScreenManager* screen = GetScreenManagerUnchecked();
    const float height = screen ? float(screen->GetHeight()) : 0.0f;
    // GUI positions grow downwards from the top edge; the delta is not flipped.
    e.m_MousePosition = {input.mousePosition.x, height - input.mousePosition.y};
    e.m_Delta = {input.mouseDelta.x, input.mouseDelta.y};
    e.m_Pressure = 1.0f;
    // Starting at 1 keeps a touch that reports no taps from lowering the click count to 0.
    e.m_ClickCount = 1;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < active; ++i)
    {
        Touch t;
        if (GetTouch(i, t) && t.tapCount > e.m_ClickCount)
            e.m_ClickCount = t.tapCount;
    }
    return e;
}

// The real up goes into the queue before the far one, so the control under the pointer receives
// its release first.
void QueueGUIMouseButtonEvent(const InputManager& input, int button, bool down)
{
    GUIEvent e = MakeGUIEventFromInput(input);
    e.m_Button = button;
    e.m_Type = down ? GUIEvent::kMouseDown : GUIEvent::kMouseUp;
    GUIEventQueue& queue = GetGUIEventQueue();
    queue.Push(e);
    if (!down)
    {
        // A fresh event, not a copy of e: apart from type and position it keeps the defaults of
        // GUIEvent, including its button.
        GUIEvent farAway;
        farAway.m_Type = GUIEvent::kMouseUp;
        farAway.m_MousePosition = {kFarAway, kFarAway};
        queue.Push(farAway);
    }
}

// Movement is queued before button changes, so a press arrives at a position the GUI has already
// been told about. In the frame of a press or a release that movement is a plain move, since a
// drag needs the button down both now and in the last report.
void QueueTouchGUIEvents(const InputManager& input, bool down0, bool down1)
{
    const Vector3f& d = input.mouseDelta;
    // Compares the squared length, so movements of 0.001 or less queue nothing.
    if (d.x * d.x + d.y * d.y + d.z * d.z > 0.000001f)
    {
        GUIEvent e = MakeGUIEventFromInput(input);
        e.m_Type = GUIEvent::kMouseMove;
        e.m_Button = 0;
        if (down0 && gReportedDown[0])
            e.m_Type = GUIEvent::kMouseDrag;
        // Checked second so that button 1 wins: with both buttons held, one drag event goes out,
        // carrying button 1.
        if (down1 && gReportedDown[1])
        {
            e.m_Type = GUIEvent::kMouseDrag;
            e.m_Button = 1;
        }
        GetGUIEventQueue().Push(e);
    }
    const bool down[2] = {down0, down1};
    for (int b = 0; b < 2; ++b)
        if (down[b] != gReportedDown[b])
        {
            QueueGUIMouseButtonEvent(input, b, down[b]);
            gReportedDown[b] = down[b];
        }
}

void EmulateMouseWithTouches()
{
    EmulateMouseWithTouches(GetInputManagerPtr());
}

// A null manager returns before any of the carried state changes.
void EmulateMouseWithTouches(InputManager* input)
{
    if (!input)
        return;
    const int active = GetActiveTouchCount();
    // Going from two active touches to one keeps button 0 down and releases button 1 (1 < 2),
    // while button 2 is not written at all. Buttons that no touch held last frame therefore keep a
    // state set by another source.
    if (input->simulateMouseWithTouches)
        for (int b = 0; b < 3; ++b)
        {
            if (b < active)
                input->SetKeyState(kMouseButton0 + b, true);
            else if (b < gPreviousActiveTouches)
                input->SetKeyState(kMouseButton0 + b, false);
        }
    gPreviousActiveTouches = active;

    const int count = GetTouchCount();
    if (count > 0)
    {
        Vector2f sum = {0, 0};
        for (int i = 0; i < count; ++i)
        {
            Touch t;
            if (GetTouch(i, t))
                sum = sum + t.position;
        }
        // The count is above zero here, so the division is defined. Touches at (100, 200) and
        // (300, 400) put the pointer at (200, 300).
        const float scale = 1.0f / float(count);
        const Vector2f pointer = {sum.x * scale, sum.y * scale};
        input->mousePosition = pointer;
        input->mouseDelta = {pointer.x - gLastPointer.x, pointer.y - gLastPointer.y, 0.0f};
        gLastPointer = pointer;
    }
    // Runs whether or not simulateMouseWithTouches is set, so the GUI gets its events from touches
    // even when the manager's buttons are left alone.
    QueueTouchGUIEvents(*input, active > 0, active > 1);
}

void InstallTouchMouseEmulation()
{
    SetTouchFrameHook(EmulateMouseWithTouches);
}

// Forgets held buttons without queueing any release for them.
void ResetMouseEmulationState()
{
    gPreviousActiveTouches = 0;
    gLastPointer = {0, 0};
    gReportedDown[0] = gReportedDown[1] = false;
}

// The name table is initialised before the first lookup, and a code of 0 means the name is
// unknown. On success the error text is left as it was.
bool ValidateScriptedInputKeys(const std::vector<ScriptedInputEvent>& events, std::string& error)
{
    InitializeKeyNames();
    for (const ScriptedInputEvent& e : events)
        if (e.kind == ScriptedInputEvent::kKey && KeyCodeFromName(e.keyName) == 0)
        {
            error = "line " + std::to_string(e.line) + ": unknown key name " + QuoteScriptedInputText(e.keyName);
            return false;
        }
    return true;
}

namespace
{
// Seconds since 1970, as the location provider stamps a reading the file gave no time for.
double WallClockSeconds()
{
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void ApplyControllerEvent(const ScriptedInputEvent& e)
{
    if (e.controllerAction == ScriptedInputEvent::kConnect)
    {
        ConnectScriptedController(e.controller, e.extended, e.wired, e.vendor);
        return;
    }
    if (e.controllerAction == ScriptedInputEvent::kDisconnect)
    {
        DisconnectScriptedController(e.controller);
        return;
    }
    // Axis, button and pause events need a controller that an earlier connect event created. The
    // element is used directly as an index, so it must already fit the array its action selects.
    PlatformController* c = FindPlatformController(PlatformController::kScripted, e.controller);
    if (c == nullptr)
        return; // not connected: nothing to press
    if (e.controllerAction == ScriptedInputEvent::kAxis)
        c->axes[e.element] = e.value;
    else if (e.controllerAction == ScriptedInputEvent::kButton)
        c->buttons[e.element] = e.pressed;
    else if (c->hasPauseHandler)
        OnControllerPaused(*c);
}
}

// Events take effect in list order, so the last of several for the same key decides its state.
void ApplyScriptedInputEvents(const std::vector<ScriptedInputEvent>& events, double timestamp)
{
    InputManager* input = GetInputManagerPtr();
    for (const ScriptedInputEvent& e : events)
    {
        const double* n = e.numbers;
        switch (e.kind)
        {
        case ScriptedInputEvent::kKey:
            // A missing manager and an unknown name both yield 0 and skip the event silently;
            // ValidateScriptedInputKeys is what reports bad names.
            if (const int code = input ? KeyCodeFromName(e.keyName) : 0)
                input->SetKeyState(code, e.keyDown);
            break;
        case ScriptedInputEvent::kAccel: DeliverAccelerometerSample(e.acceleration, timestamp); break;
        case ScriptedInputEvent::kOrientation: SetPlatformDeviceOrientation(e.orientation); break;
        case ScriptedInputEvent::kController: ApplyControllerEvent(e); break;
        case ScriptedInputEvent::kLocation:
            // The time leads the location reading but sits last in the event's numbers, at n[5]; a
            // heading has one more value, so its time is n[6] and stays last.
            DeliverLocationReading({e.hasTime ? n[5] : WallClockSeconds(), n[0], n[1], n[2], n[3], n[4]});
            break;
        case ScriptedInputEvent::kHeading:
            DeliverHeadingReading({n[0], n[1], n[2], n[3], n[4], n[5], e.hasTime ? n[6] : WallClockSeconds()});
            break;
        case ScriptedInputEvent::kLocationFailure: DeliverLocationFailure(); break;
        case ScriptedInputEvent::kScreen:
            if (e.screenConnect)
            {
                PlatformScreen screen;
                screen.width = e.screenWidth;
                screen.height = e.screenHeight;
                PostScreenDidConnect(screen);
            }
            else
                PostScreenDidDisconnect(-1);
            break;
        case ScriptedInputEvent::kTouch: break;
        // Platform events (notifications, opened addresses) go to the application elsewhere.
        default: break;
        }
    }
}

// The controller poll runs even when the emulation returns early for lack of an input manager.
void TouchFrameStep()
{
    EmulateMouseWithTouches();
    PollJoysticks();
}

void InstallTouchFrameStep()
{
    SetTouchFrameHook(TouchFrameStep);
}

std::string FormatInputState(int frame)
{
    // Holds one piece at a time, not the whole line, so the number of touches is not bounded by
    // it; snprintf cuts an overlong piece to fit.
    char buffer[256];
    std::string line = "input frame " + std::to_string(frame) + ":";
    const int count = GetTouchCount();
    for (int i = 0; i < count; ++i)
    {
        Touch t;
        if (!GetTouch(i, t))
            continue;
        std::snprintf(buffer, sizeof buffer, " touch %d phase %d at (%.3f, %.3f) delta (%.3f, %.3f) dt %.4f taps %d;", t.fingerId, t.phase,
                      t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y, t.deltaTime, t.tapCount);
        line += buffer;
    }
    const Vector3f a = GetAcceleration();
    std::snprintf(buffer, sizeof buffer, " accel (%.3f, %.3f, %.3f) x%d;", a.x, a.y, a.z, GetAccelerationEventCount());
    line += buffer;
    if (const InputManager* input = GetInputManagerPtr())
    {
        // The smoothed axis also follows the frame time, which a headless player steps evenly.
        std::snprintf(buffer, sizeof buffer,
                      " mouse (%.3f, %.3f) delta (%.3f, %.3f) buttons %d%d%d; Horizontal raw %.0f Vertical raw %.0f Fire1 %d Horizontal %.4f",
                      input->mousePosition.x, input->mousePosition.y, input->mouseDelta.x, input->mouseDelta.y,
                      input->GetKey(kMouseButton0), input->GetKey(kMouseButton0 + 1), input->GetKey(kMouseButton0 + 2),
                      input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical"), input->GetButton("Fire1"),
                      input->GetAxis("Horizontal"));
        line += buffer;
    }
    else
        line += " no input manager";
    return line;
}
