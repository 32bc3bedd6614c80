#pragma once
// Native side of the script Input, Gyroscope, LocationService and Compass: each reads the input
// manager, the touch slots, the motion sensors, the game controllers or the location service.
// Bad arguments raise the engine's script exception.
#include <string>
#include <vector>

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Location/LocationService.h"
#include "Mono/ScriptingTypes.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/TouchInput.h"

Vector3f ScriptGyro_RotationRate(int index);
Vector3f ScriptGyro_RotationRateUnbiased(int index);
Vector3f ScriptGyro_Gravity(int index);
Vector3f ScriptGyro_UserAcceleration(int index);
Quaternionf ScriptGyro_Attitude(int index);
bool ScriptGyro_GetEnabled(int index);
// True starts the motion sensors (the gyroscope where the hardware has one); false stops it.
void ScriptGyro_SetEnabled(int index, bool enabled);
float ScriptGyro_GetUpdateInterval(int index);
void ScriptGyro_SetUpdateInterval(int index, float interval);

LocationInfo ScriptLocation_GetLastData(ScriptingObjectPtr self);
void ScriptLocation_Start(ScriptingObjectPtr self, float desiredAccuracy, float updateDistance);
void ScriptLocation_Stop(ScriptingObjectPtr self);
Vector3f ScriptCompass_GetRawVector(ScriptingObjectPtr self);

int ScriptInput_MainGyroIndex();
bool ScriptInput_GetKeyInt(int key);
bool ScriptInput_GetKeyString(const std::string& name);
bool ScriptInput_GetKeyUpInt(int key);
bool ScriptInput_GetKeyUpString(const std::string& name);
bool ScriptInput_GetKeyDownInt(int key);
bool ScriptInput_GetKeyDownString(const std::string& name);
float ScriptInput_GetAxis(const std::string& name);
float ScriptInput_GetAxisRaw(const std::string& name);
bool ScriptInput_HasAxis(const std::string& name);
bool ScriptInput_GetButton(const std::string& name);
bool ScriptInput_GetButtonDown(const std::string& name);
bool ScriptInput_GetButtonUp(const std::string& name);
std::vector<std::string> ScriptInput_GetJoystickNames();
bool ScriptInput_GetMouseButton(int button);
bool ScriptInput_GetMouseButtonDown(int button);
bool ScriptInput_GetMouseButtonUp(int button);
void ScriptInput_ResetInputAxes();
Vector3f ScriptInput_GetMousePosition();
bool ScriptInput_GetSimulateMouseWithTouches();
void ScriptInput_SetSimulateMouseWithTouches(bool value);
bool ScriptInput_GetAnyKey();
bool ScriptInput_GetAnyKeyDown();
std::string ScriptInput_GetInputString();
AccelerationEvent ScriptInput_GetAccelerationEvent(int index);
Touch ScriptInput_GetTouch(int index);
bool ScriptInput_GetEatKeyPressOnTextFieldFocus();
void ScriptInput_SetEatKeyPressOnTextFieldFocus(bool value);
int ScriptInput_GetIMECompositionMode();
void ScriptInput_SetIMECompositionMode(int value);
std::string ScriptInput_GetCompositionString();
bool ScriptInput_GetIMEIsSelected();
void ScriptInput_GetCompositionCursorPos(Vector2f* value);
void ScriptInput_SetCompositionCursorPos(const Vector2f* value);
