#pragma once
// Native side of the script Debug class.
#include <string>

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"
#include "Mono/ScriptingTypes.h"

// Where entries of the script log say they come from.
extern const char kScriptDebugLogFile[];
constexpr int kScriptDebugLogLine = 49;

// Level 0 log, 1 warning, anything else error; the context's instance ID goes with the entry.
void ScriptDebug_Log(int level, const std::string& message, ScriptingObjectPtr context);
int ScriptDebugLogModeForLevel(int level);
// A null exception raises NullReferenceException.
void ScriptDebug_LogException(ScriptingObjectPtr exception, ScriptingObjectPtr context);
void ScriptDebug_DrawLine(const Vector3f* start, const Vector3f* end, const ColorRGBAf* color, float duration, bool depthTest);
void ScriptDebug_DoNothing();
bool ScriptDebug_IsDebugBuild();
void ScriptDebug_OpenConsoleFile();
