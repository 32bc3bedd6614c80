/*
 * Connects the script time, random and preference calls to the engine services behind them. Each
 * time or preference call looks up its service anew and keeps no pointer, so it works before the
 * service exists and after it has gone, with a fallback value or no effect. The random calls go
 * straight to the shared generator and need no service.
 */
#include "Mono/ScriptTimeBindings.h"

#include "Foundation/Math/Vector2.h"
#include "Mono/ScriptRandom.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/TimeManager.h"

namespace
{
// Common path of the getters that answer 0 without a manager. Read picks the clock, and its result
// is converted to Value, the type the script sees.
template <class Value, class Read> Value ReadTime(Read read)
{
    const TimeManager* time = GetTimeManagerPtr();
    return time ? Value(read(*time)) : Value(0);
}
} // namespace

float ScriptTime_GetTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetCurTime(); });
}

float ScriptTime_GetTimeSinceLevelLoad()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetTimeSinceLevelLoad(); });
}

float ScriptTime_GetDeltaTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetDeltaTime(); });
}

float ScriptTime_GetFixedTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetFixedTime(); });
}

float ScriptTime_GetUnscaledTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetUnscaledTime(); });
}

float ScriptTime_GetUnscaledDeltaTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetUnscaledDeltaTime(); });
}

Vector2f ScriptTime_GetUnscaledClocks()
{
    // The braces evaluate left to right, so the time is read before the step. Each of the two
    // looks up the manager for itself.
    return {ScriptTime_GetUnscaledTime(), ScriptTime_GetUnscaledDeltaTime()};
}

float ScriptTime_GetFixedDeltaTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetFixedDeltaTime(); });
}

void ScriptTime_SetFixedDeltaTime(float value)
{
    // The value goes on as given; no range is applied on this side.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetFixedDeltaTime(value);
}

float ScriptTime_GetMaximumDeltaTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetMaximumDeltaTime(); });
}

void ScriptTime_SetMaximumDeltaTime(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetMaximumDeltaTime(value);
}

float ScriptTime_GetSmoothDeltaTime()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetSmoothDeltaTime(); });
}

float ScriptTime_GetTimeScale()
{
    return ReadTime<float>([](const TimeManager& t) { return t.GetTimeScale(); });
}

void ScriptTime_SetTimeScale(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(value);
}

int ScriptTime_GetFrameCount()
{
    return ReadTime<int>([](const TimeManager& t) { return t.GetFrameCount(); });
}

int ScriptTime_GetRenderedFrameCount()
{
    return ReadTime<int>([](const TimeManager& t) { return t.GetRenderedFrameCount(); });
}

float ScriptTime_GetRealtimeSinceStartup()
{
    // Does not use ReadTime: without a manager this clock falls back to the process's own time
    // since startup and not to 0. The narrowing to float comes last.
    const TimeManager* time = GetTimeManagerPtr();
    return float(time ? time->GetRealtimeSinceStartup() : GetTimeSinceStartup());
}

int ScriptTime_GetCaptureFramerate()
{
    return ReadTime<int>([](const TimeManager& t) { return t.GetCaptureFramerate(); });
}

void ScriptTime_SetCaptureFramerate(int value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetCaptureFramerate(value);
}

// ---- Random --------------------------------------------------------------------------------

int ScriptRandom_GetSeed()
{
    // The same 32 bits seen as signed, so a word of 0xFFFFFFFF reads as -1.
    return int(GetRandomSeed());
}

void ScriptRandom_SetSeed(int seed)
{
    // Negative seeds are valid: -1 becomes 4294967295, and ScriptRandom_GetSeed gives -1 back
    // until the next draw.
    SeedRandom(uint32_t(seed));
}

// Takes two draws from the shared generator. The result pointer is written without a check and
// must not be null.
void ScriptRandom_GetRandomUnitCircle(Vector2f* result)
{
    *result = RandomInsideUnitCircle();
}

// ---- PlayerPrefs ---------------------------------------------------------------------------

bool ScriptPlayerPrefs_TrySetInt(const std::string& key, int value)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    // False has two causes that the caller cannot tell apart: there is no store, or the store did
    // not take the value. The key crosses as a C string, so it ends at its first NUL.
    return store && store->SetInt(key.c_str(), value);
}

bool ScriptPlayerPrefs_TrySetFloat(const std::string& key, float value)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    return store && store->SetFloat(key.c_str(), value);
}

bool ScriptPlayerPrefs_TrySetString(const std::string& key, const std::string& value)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    // The value crosses as a C string as well, so text after an embedded NUL is not stored.
    return store && store->SetString(key.c_str(), value);
}

int ScriptPlayerPrefs_GetInt(const std::string& key, int defaultValue)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    // The default is used here when there is no store; otherwise the store receives it and decides
    // when it applies.
    return store ? store->GetInt(key.c_str(), defaultValue) : defaultValue;
}

float ScriptPlayerPrefs_GetFloat(const std::string& key, float defaultValue)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    return store ? store->GetFloat(key.c_str(), defaultValue) : defaultValue;
}

std::string ScriptPlayerPrefs_GetString(const std::string& key, const std::string& defaultValue)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    // Returned by value, so the text does not depend on the store after the call.
    return store ? store->GetString(key.c_str(), defaultValue) : defaultValue;
}

bool ScriptPlayerPrefs_HasKey(const std::string& key)
{
    IPlayerPrefs* store = GetPlayerPrefsInterface();
    // Without a store every key counts as missing.
    return store && store->HasKey(key.c_str());
}

void ScriptPlayerPrefs_DeleteKey(const std::string& key)
{
    if (IPlayerPrefs* store = GetPlayerPrefsInterface())
        store->DeleteKey(key.c_str());
}

void ScriptPlayerPrefs_DeleteAll()
{
    // Without a store there is nothing to delete, and the call ends quietly.
    if (IPlayerPrefs* store = GetPlayerPrefsInterface())
        store->DeleteAll();
}

void ScriptPlayerPrefs_Save()
{
    // The setters and deletions above do not call Sync themselves; this is the one place here that
    // does.
    if (IPlayerPrefs* store = GetPlayerPrefsInterface())
        store->Sync();
}
