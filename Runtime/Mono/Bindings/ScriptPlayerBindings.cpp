/*
 * Passes the script Application's calls on to the player's services for input, levels, settings
 * and preloading. Almost no state is kept here: quitting is a flag on the input manager, and only
 * the system language is remembered. An asynchronous level load is returned as a managed handle
 * that owns the operation's reference.
 */
#include "Mono/Bindings/ScriptPlayerBindings.h"

#include "Application/DeviceInfo.h"
#include "Input/InputManager.h"
#include "Mono/ScriptingMainThreadQueue.h"
#include "ObjectModel/BuildSettings.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadManager.h"

void ScriptApplication_Quit()
{
    // This only sets a flag, which is what lets ScriptApplication_CancelQuit take the request
    // back. Without an input manager both calls do nothing.
    if (InputManager* input = GetInputManagerPtr())
        input->quitting = true;
}

void ScriptApplication_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->quitting = false;
}

int ScriptApplication_GetLoadedLevel()
{
    return GetLoadedLevelIndex();
}

std::string ScriptApplication_GetLoadedLevelName()
{
    return GetLoadedLevelName();
}

ScriptingObjectPtr ScriptApplication_LoadLevelAsync(const std::string& levelName, int index, bool additive,
                                                    bool mustCompleteNextFrame)
{
    // References dropped by finalised handles are given back before a new load is queued.
    RunQueuedMainThreadTasks();
    return AsyncOperationToScriptingObject(LoadLevelAsync(levelName, index, additive, mustCompleteNextFrame));
}

bool ScriptApplication_IsLoadingLevel()
{
    return IsLoadingLevel();
}

int ScriptApplication_GetLevelCount()
{
    return GetLevelCount();
}

float ScriptApplication_GetStreamProgressForLevel(int index)
{
    // There is no partial progress: with 3 levels, index 2 gives 1, while 3 and -1 give 0.
    return index >= 0 && index < GetLevelCount() ? 1.0f : 0.0f;
}

bool ScriptApplication_CanStreamedLevelBeLoadedByName(const std::string& name)
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return (settings != nullptr && settings->GetLevelIndexByName(name) >= 0) || IsStreamedLevelAvailable(name);
}

bool ScriptApplication_CanStreamedLevelBeLoaded(int index)
{
    return index >= 0 && index < GetLevelCount();
}

bool ScriptApplication_GetRunInBackground()
{
    return PlayerGetRunInBackground();
}

void ScriptApplication_SetRunInBackground(bool value)
{
    PlayerSetRunInBackground(value);
}

int ScriptApplication_GetTargetFrameRate()
{
    return GetTargetFrameRate();
}

void ScriptApplication_SetTargetFrameRate(int value)
{
    SetTargetFrameRate(value);
}

int ScriptApplication_GetSystemLanguage()
{
    // Read on the first call and kept, so a later change of language is not seen.
    static const int language = GetSystemLanguage();
    return language;
}

int ScriptApplication_GetBackgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void ScriptApplication_SetBackgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetThreadPriority(priority);
}
