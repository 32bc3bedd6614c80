#include "GameView/InputFeed.h"

#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/ScriptedInput.h"
#include "PlatformInput/TouchInput.h"

#include <cstdio>

namespace
{
int gPreviousActiveTouches = 0;
Vector2f gLastPointer = {0, 0};
}

void EmulateMouseWithTouches()
{
    EmulateMouseWithTouches(GetInputManagerPtr());
}

void EmulateMouseWithTouches(InputManager* input)
{
    if (!input)
        return;
    const int active = GetActiveTouchCount();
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
        const float scale = 1.0f / float(count);
        const Vector2f pointer = {sum.x * scale, sum.y * scale};
        input->mousePosition = pointer;
        input->mouseDelta = {pointer.x - gLastPointer.x, pointer.y - gLastPointer.y, 0.0f};
        gLastPointer = pointer;
    }
}

void InstallTouchMouseEmulation()
{
    SetTouchFrameHook(EmulateMouseWithTouches);
}

void ResetMouseEmulationState()
{
    gPreviousActiveTouches = 0;
    gLastPointer = {0, 0};
}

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

void ApplyScriptedInputEvents(const std::vector<ScriptedInputEvent>& events, double timestamp)
{
    InputManager* input = GetInputManagerPtr();
    for (const ScriptedInputEvent& e : events)
    {
        if (e.kind == ScriptedInputEvent::kKey && input)
        {
            const int code = KeyCodeFromName(e.keyName);
            if (code != 0)
                input->SetKeyState(code, e.keyDown);
        }
        else if (e.kind == ScriptedInputEvent::kAccel)
            OnAccelerometerData(e.acceleration, timestamp);
    }
}

std::string FormatInputState(int frame)
{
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
