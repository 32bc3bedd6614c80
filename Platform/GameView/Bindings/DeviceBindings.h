#pragma once
// Native side of the script keyboard (TouchScreenKeyboard, iPhoneKeyboard), Handheld, iPhone,
// the older device classes (iPhoneInput, iPhoneSettings, iPhoneUtils) and Gizmos. Keyboard
// objects keep their KeyboardHandle in their first field; an object without one answers the
// empty string or false and raises nothing.
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Keyboard/Keyboard.h"
#include "Location/LocationService.h"
#include "Mono/ScriptingTypes.h"
#include "PlatformInput/MotionSensors.h"
#include "PlatformInput/TouchInput.h"

// The keyboard options record: type, then autocorrection, multi-line, secure and alert (0 or 1).
struct KeyboardConstructorArguments
{
    unsigned keyboardType, autocorrection, multiline, secure, alert;
};
// The older record: the two texts first, then the same five words.
struct LegacyKeyboardConstructorArguments
{
    ScriptingStringPtr text;
    ScriptingStringPtr placeholder;
    unsigned keyboardType, autocorrection, multiline, secure, alert;
};
// A touch without its raw position (32 bytes).
struct LegacyTouch
{
    int fingerId;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    int tapCount;
    int phase;
};

void ScriptKeyboard_Construct(ScriptingObjectPtr self, KeyboardConstructorArguments* arguments, const std::string& text,
                              const std::string& placeholder);
void ScriptLegacyKeyboard_Construct(ScriptingObjectPtr self, LegacyKeyboardConstructorArguments* arguments);
void ScriptKeyboard_Destroy(ScriptingObjectPtr self);
// iPhone.SetNoBackupFlag: the file is left out of backups (its no-backup attribute).
void ScriptIPhone_SetNoBackupFlag(const std::string& path);
std::string ScriptKeyboard_GetText(ScriptingObjectPtr self);
void ScriptKeyboard_SetText(ScriptingObjectPtr self, const std::string& text);
bool ScriptKeyboard_GetActive(ScriptingObjectPtr self);
void ScriptKeyboard_SetActive(ScriptingObjectPtr self, bool active);
bool ScriptKeyboard_GetDone(ScriptingObjectPtr self);
bool ScriptKeyboard_GetWasCanceled(ScriptingObjectPtr self);
Rectf ScriptKeyboard_GetArea();

bool ScriptHandheld_GetUse32BitDisplayBuffer();
void ScriptHandheld_SetUse32BitDisplayBuffer(bool value);
void ScriptHandheld_SetActivityIndicatorStyle(int style);
int ScriptHandheld_GetActivityIndicatorStyle();
void ScriptHandheld_ClearShaderCache();
// A full-screen movie of the bundle or an address, on the script colour as bytes (each channel
// clamped to 0..1, times 255, plus 0.5, truncated); always true.
bool ScriptHandheld_PlayFullScreenMovie(const std::string& path, const ColorRGBAf* colour, int controlMode, int scalingMode);
void ScriptLegacyUtils_PlayMovie(const std::string& pathOrURL, const ColorRGBAf* colour, int controlMode, int scalingMode);

LegacyTouch ScriptLegacyInput_GetTouch(int index);
AccelerationEvent ScriptLegacyInput_GetAccelerationEvent(int index);
LocationInfo ScriptLegacyInput_GetLastLocation();
int ScriptLegacySettings_GetScreenOrientation();
void ScriptLegacySettings_SetScreenOrientation(int orientation);
bool ScriptLegacySettings_GetVerticalOrientation();
void ScriptLegacySettings_SetVerticalOrientation(bool vertical);
int ScriptLegacySettings_GetInternetReachability();
void ScriptLegacySettings_StartLocationServiceUpdates(float accuracy, float distance);

// Gizmos draw nothing in the player: every drawing call and setter ignores its arguments.
template <class... Arguments> void ScriptGizmos_Ignore(const Arguments&...) {}
ColorRGBAf ScriptGizmos_GetColor();
Matrix4x4f ScriptGizmos_GetMatrix();
