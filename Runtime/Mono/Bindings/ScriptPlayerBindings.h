#pragma once
// Native side of the script Application and AsyncOperation members that the player answers:
// quitting, level loading and the level queries, the frame rate and loading priority, the
// language, and the handles on asynchronous operations.
#include <string>

#include "Mono/ScriptingTypes.h"

void ScriptApplication_Quit();
void ScriptApplication_CancelQuit();
int ScriptApplication_GetLoadedLevel();
std::string ScriptApplication_GetLoadedLevelName();
// A new managed AsyncOperation holding the queued level load, or null (with the level-resolution
// error logged) when the level cannot be found.
ScriptingObjectPtr ScriptApplication_LoadLevelAsync(const std::string& levelName, int index, bool additive,
                                                    bool mustCompleteNextFrame);
bool ScriptApplication_IsLoadingLevel();
int ScriptApplication_GetLevelCount();
float ScriptApplication_GetStreamProgressForLevel(int index);
bool ScriptApplication_CanStreamedLevelBeLoadedByName(const std::string& name);
bool ScriptApplication_CanStreamedLevelBeLoaded(int index);
bool ScriptApplication_GetRunInBackground();
void ScriptApplication_SetRunInBackground(bool value);
int ScriptApplication_GetTargetFrameRate();
void ScriptApplication_SetTargetFrameRate(int value);
int ScriptApplication_GetSystemLanguage();
int ScriptApplication_GetBackgroundLoadingPriority();
void ScriptApplication_SetBackgroundLoadingPriority(int priority);

// The operation of a handle: a null handle, or one without an operation, raises
// NullReferenceException "GetRef" and gives null.
class AsyncOperation;
AsyncOperation* ScriptAsyncOperationOrThrow(ScriptingObjectPtr self);
// The finaliser: gives the handle's reference back, on the main thread.
void ScriptAsyncOperation_InternalDestroy(ScriptingObjectPtr self);
bool ScriptAsyncOperation_IsDone(ScriptingObjectPtr self);
float ScriptAsyncOperation_GetProgress(ScriptingObjectPtr self);
int ScriptAsyncOperation_GetPriority(ScriptingObjectPtr self);
// A negative priority logs "Priority can't be set to negative value" and sets 0.
void ScriptAsyncOperation_SetPriority(ScriptingObjectPtr self, int priority);
bool ScriptAsyncOperation_GetAllowSceneActivation(ScriptingObjectPtr self);
void ScriptAsyncOperation_SetAllowSceneActivation(ScriptingObjectPtr self, bool allow);
// A new managed handle that takes over one reference of the operation (null for null).
ScriptingObjectPtr AsyncOperationToScriptingObject(AsyncOperation* operation);
// The same with a handle of a class derived from AsyncOperation (null when the class is null).
ScriptingObjectPtr AsyncOperationToScriptingObjectOfClass(AsyncOperation* operation, ScriptingClassPtr klass);
// The runtime's shut-down, after the last finaliser ran: the references of handles that were
// never finalised are given back, so their operations are freed.
void ReleaseOperationsHeldByScriptHandles();
