#pragma once
// Native side of the script Time, Random and PlayerPrefs classes. The clocks are the time
// manager's (0 while there is none); preferences go to the store in the preference slot.
#include <string>

#include "Mono/ScriptingTypes.h"

struct Vector2f;

// Without a time manager each getter answers 0 and each setter does nothing.
float ScriptTime_GetTime();
float ScriptTime_GetTimeSinceLevelLoad();
float ScriptTime_GetDeltaTime();
float ScriptTime_GetFixedTime();
float ScriptTime_GetUnscaledTime();
float ScriptTime_GetUnscaledDeltaTime();
// The unscaled time and step in one read: x the time, y the step.
Vector2f ScriptTime_GetUnscaledClocks();
float ScriptTime_GetFixedDeltaTime();
void ScriptTime_SetFixedDeltaTime(float value);
float ScriptTime_GetMaximumDeltaTime();
void ScriptTime_SetMaximumDeltaTime(float value);
float ScriptTime_GetSmoothDeltaTime();
float ScriptTime_GetTimeScale();
void ScriptTime_SetTimeScale(float value);
int ScriptTime_GetFrameCount();
int ScriptTime_GetRenderedFrameCount();
float ScriptTime_GetRealtimeSinceStartup();
int ScriptTime_GetCaptureFramerate();
void ScriptTime_SetCaptureFramerate(int value);

int ScriptRandom_GetSeed();
void ScriptRandom_SetSeed(int seed);
void ScriptRandom_GetRandomUnitCircle(Vector2f* result);

// The try-setters answer whether the store keeps the value (false without a store).
bool ScriptPlayerPrefs_TrySetInt(const std::string& key, int value);
bool ScriptPlayerPrefs_TrySetFloat(const std::string& key, float value);
bool ScriptPlayerPrefs_TrySetString(const std::string& key, const std::string& value);
int ScriptPlayerPrefs_GetInt(const std::string& key, int defaultValue);
float ScriptPlayerPrefs_GetFloat(const std::string& key, float defaultValue);
std::string ScriptPlayerPrefs_GetString(const std::string& key, const std::string& defaultValue);
bool ScriptPlayerPrefs_HasKey(const std::string& key);
void ScriptPlayerPrefs_DeleteKey(const std::string& key);
void ScriptPlayerPrefs_DeleteAll();
void ScriptPlayerPrefs_Save();
