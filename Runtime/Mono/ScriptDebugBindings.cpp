/*
 * Turns script Debug calls into entries of the script log. The level picks the log mode, and the
 * context object is passed on as an instance ID rather than as a managed pointer. Line drawing has
 * no effect here, and the debug-build query answers from the build settings.
 */
#include "Mono/ScriptDebugBindings.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingLog.h"
#include "ObjectModel/BuildSettings.h"

const char kScriptDebugLogFile[] = "artifacts/iPhonePlayer-armv7Generated/OrbelEngineDebug";

int ScriptDebugLogModeForLevel(int level)
{
    switch (level)
    {
    case 0:
        return kScriptingLogScriptLog;
    case 1:
        return kScriptingLogScriptWarning;
    // Out-of-range levels land here too: 2 and -1 are both logged as errors, so no message is
    // dropped.
    default:
        return kScriptingLogScriptErrorEntry;
    }
}

void ScriptDebug_Log(int level, const std::string& message, ScriptingObjectPtr context)
{
    ScriptingLogAt(message, kScriptDebugLogFile, kScriptDebugLogLine, ScriptDebugLogModeForLevel(level),
                   ScriptingObjectGetInstanceID(context));
}

void ScriptDebug_LogException(ScriptingObjectPtr exception, ScriptingObjectPtr context)
{
    if (exception == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    LogScriptingException(exception, ScriptingObjectGetInstanceID(context), std::string());
}

void ScriptDebug_DrawLine(const Vector3f*, const Vector3f*, const ColorRGBAf*, float, bool)
{
}

void ScriptDebug_DoNothing()
{
}

bool ScriptDebug_IsDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    // Missing build settings count as a non-debug build.
    return settings != nullptr && settings->isDebugBuild;
}

void ScriptDebug_OpenConsoleFile()
{
    ScriptingLog("Opening Console File is not supported on this platform.");
}
