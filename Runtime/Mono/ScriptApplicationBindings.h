#pragma once
// Native side of the parts of the script Application class that the script host answers itself
// (the player's parts are in the bindings library's glue), and of WeakListenerBindings.
#include <string>

#include "Mono/ScriptingTypes.h"

bool ScriptApplication_IsWebPlayer();
// The player reads every level from its data folder: a streamed level is always complete.
float ScriptApplication_GetStreamProgressForLevelByName(const std::string& name);
std::string ScriptApplication_GetSrcValue();
std::string ScriptApplication_GetAbsoluteURL();
int ScriptApplication_GetBuildVersion();
int ScriptApplication_GetNumericVersion(const std::string& version);
// Logs "External Call: <script>"; nothing is run.
void ScriptApplication_ExternalCall(const std::string& script);
// Only "http" and "https" addresses go to the platform's URL opener; others are refused with an
// error. Without an opener the request is logged.
void ScriptApplication_OpenURL(const std::string& url);
// The file name is joined onto the documents folder: an empty or absolute name, or one with a
// ".." component, is refused with an error. The super size is clamped to [0, 16].
void ScriptApplication_CaptureScreenshot(const std::string& filename, int superSize);
// 0 not reachable, 1 over the cellular data network, 2 otherwise.
int ScriptApplication_GetInternetReachability();
// 0 prints its line and ends the process as a null dereference would; 1 logs a fatal error;
// 2 aborts; other values do nothing.
void ScriptApplication_CommitSuicide(int mode);
// Installs (or removes) the engine's log hook, which hands every entry to the managed log
// callback. Threaded, entries from other threads arrive too: a thread not attached to the
// runtime is attached for the call, or the entry is dropped when no attachment is free.
void ScriptApplication_SetLogCallbackDefined(bool defined, bool threaded);

// Calls each script method of the array behind the GC handle (pointer-sized method entries) on
// the target with the parameters; an exception is logged and the next method still runs.
void ScriptWeakListener_InvokeCallbacks(ScriptingObjectPtr target, void* handle, ScriptingArrayPtr parameters);
