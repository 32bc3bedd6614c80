#include "Input/Bindings/InputBindings.h"

#include "Controllers/GameControllers.h"
#include "Foundation/Logging/LogAssert.h"
#include "IMGUI/GUIState.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"

#include <cstring>
#include <vector>

namespace
{
typedef bool (InputManager::*KeyQuery)(int) const;

// Key codes 1..569 read their bit; 0 names no key.
bool KeyByCode(int code, KeyQuery query)
{
    if (code == 0)
        return false;
    if (code < 0 || code >= kKeyCodeCount)
    {
        RaiseOrbelException("Invalid KeyCode enum.");
        return false;
    }
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && (input->*query)(code);
}

bool KeyByName(const std::string& name, KeyQuery query)
{
    const int code = KeyCodeFromName(name);
    if (code == 0)
    {
        RaiseOrbelException("Input Key named: %s is unknown", name.c_str());
        return false;
    }
    return KeyByCode(code, query);
}

// Mouse buttons are the key codes from 323; a button whose code falls outside the key set
// (below 0, or 247 and above) is never down.
bool MouseButton(int button, KeyQuery query)
{
    if (button < 0 || button >= kKeyCodeCount - kMouseButton0)
        return false;
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && (input->*query)(kMouseButton0 + button);
}
}

// ---- gyroscope: one, whatever the index

Vector3f ScriptGyro_RotationRate(int) { return GetGyroRotationRate(); }
Vector3f ScriptGyro_RotationRateUnbiased(int) { return GetGyroRotationRateUnbiased(); }
Vector3f ScriptGyro_Gravity(int) { return GetGravity(); }
Vector3f ScriptGyro_UserAcceleration(int) { return GetUserAcceleration(); }
Quaternionf ScriptGyro_Attitude(int) { return GetAttitude(); }
bool ScriptGyro_GetEnabled(int) { return IsGyroEnabled(); }
float ScriptGyro_GetUpdateInterval(int) { return GetGyroUpdateInterval(); }
void ScriptGyro_SetUpdateInterval(int, float interval) { SetGyroUpdateInterval(interval); }

void ScriptGyro_SetEnabled(int, bool enabled)
{
    if (enabled)
        StartMotionSensors();
    else
        StopGyroscope();
}

// ---- location service and compass

LocationInfo ScriptLocation_GetLastData(ScriptingObjectPtr)
{
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        ConsolePrintf("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last location.\n");
    LocationInfo info;
    GetLastLocation(info);
    return info;
}

void ScriptLocation_Start(ScriptingObjectPtr, float desiredAccuracy, float updateDistance)
{
    SetLocationDesiredAccuracy(desiredAccuracy);
    SetLocationDistanceFilter(updateDistance);
    StartLocationService();
}

void ScriptLocation_Stop(ScriptingObjectPtr)
{
    StopLocationService();
}

Vector3f ScriptCompass_GetRawVector(ScriptingObjectPtr)
{
    return GetLastHeading().raw;
}

// ---- input

int ScriptInput_MainGyroIndex() { return 0; }
bool ScriptInput_GetKeyInt(int key) { return KeyByCode(key, &InputManager::GetKey); }
bool ScriptInput_GetKeyString(const std::string& name) { return KeyByName(name, &InputManager::GetKey); }
bool ScriptInput_GetKeyUpInt(int key) { return KeyByCode(key, &InputManager::GetKeyUp); }
bool ScriptInput_GetKeyUpString(const std::string& name) { return KeyByName(name, &InputManager::GetKeyUp); }
bool ScriptInput_GetKeyDownInt(int key) { return KeyByCode(key, &InputManager::GetKeyDown); }
bool ScriptInput_GetKeyDownString(const std::string& name) { return KeyByName(name, &InputManager::GetKeyDown); }
bool ScriptInput_GetMouseButton(int button) { return MouseButton(button, &InputManager::GetKey); }
bool ScriptInput_GetMouseButtonDown(int button) { return MouseButton(button, &InputManager::GetKeyDown); }
bool ScriptInput_GetMouseButtonUp(int button) { return MouseButton(button, &InputManager::GetKeyUp); }

float ScriptInput_GetAxis(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input ? input->GetAxis(name) : 0.0f;
}

float ScriptInput_GetAxisRaw(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input ? input->GetAxisRaw(name) : 0.0f;
}

bool ScriptInput_HasAxis(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->HasAxis(name);
}

bool ScriptInput_GetButton(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->GetButton(name);
}

bool ScriptInput_GetButtonDown(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->GetButtonDown(name);
}

bool ScriptInput_GetButtonUp(const std::string& name)
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->GetButtonUp(name);
}

std::vector<std::string> ScriptInput_GetJoystickNames()
{
    std::vector<std::string> names;
    GetJoystickNames(names);
    return names;
}

void ScriptInput_ResetInputAxes()
{
    // Has no effect on this platform: key and axis states stay as they are.
}

Vector3f ScriptInput_GetMousePosition()
{
    const InputManager* input = GetInputManagerPtr();
    return input ? Vector3f{input->mousePosition.x, input->mousePosition.y, 0.0f} : Vector3f{0, 0, 0};
}

bool ScriptInput_GetSimulateMouseWithTouches()
{
    const InputManager* input = GetInputManagerPtr();
    return input == nullptr || input->simulateMouseWithTouches;
}

void ScriptInput_SetSimulateMouseWithTouches(bool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->simulateMouseWithTouches = value;
}

bool ScriptInput_GetAnyKey()
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->GetAnyKey();
}

bool ScriptInput_GetAnyKeyDown()
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->GetAnyKeyDown();
}

std::string ScriptInput_GetInputString()
{
    const InputManager* input = GetInputManagerPtr();
    return input ? input->inputString : std::string();
}

AccelerationEvent ScriptInput_GetAccelerationEvent(int index)
{
    AccelerationEvent e;
    std::memset(&e, 0, sizeof e);
    if (index < 0 || index >= GetAccelerationEventCount())
    {
        RaiseOrbelException("Index out of bounds.");
        return e;
    }
    GetAccelerationEvent(index, e);
    return e;
}

Touch ScriptInput_GetTouch(int index)
{
    Touch t;
    std::memset(&t, 0, sizeof t);
    if (index < 0 || index >= GetTouchCount())
    {
        RaiseOrbelException("Index out of bounds.");
        return t;
    }
    if (!GetTouch(index, t))
        RaiseOrbelException("Internal error.");
    return t;
}

bool ScriptInput_GetEatKeyPressOnTextFieldFocus()
{
    const InputManager* input = GetInputManagerPtr();
    return (input && input->eatKeyPressOnTextFieldFocus) || GetGUIState().IsModalWindowShown();
}

void ScriptInput_SetEatKeyPressOnTextFieldFocus(bool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->eatKeyPressOnTextFieldFocus = value;
}

int ScriptInput_GetIMECompositionMode()
{
    const InputManager* input = GetInputManagerPtr();
    return input ? input->imeCompositionMode : 0;
}

void ScriptInput_SetIMECompositionMode(int value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->imeCompositionMode = value;
}

std::string ScriptInput_GetCompositionString()
{
    const InputManager* input = GetInputManagerPtr();
    return input ? input->compositionString : std::string();
}

bool ScriptInput_GetIMEIsSelected()
{
    const InputManager* input = GetInputManagerPtr();
    return input && input->imeIsSelected;
}

void ScriptInput_GetCompositionCursorPos(Vector2f* value)
{
    const InputManager* input = GetInputManagerPtr();
    *value = input ? input->compositionCursorPos : Vector2f{0, 0};
}

void ScriptInput_SetCompositionCursorPos(const Vector2f* value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->compositionCursorPos = *value;
}
