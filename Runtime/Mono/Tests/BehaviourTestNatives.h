#pragma once
// Native side of the behaviour test binding family (BehaviourTestBindings.bindings).
#include <string>

#include "Mono/ScriptingTypes.h"

// Destroys the script component at once, with the scene's destruction checks.
void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target);

// A managed AsyncOperation for an additive load of the level file (queued on the preload
// manager). The operation's creation reference stays here until ReleaseTestOperations; the
// handle holds one of its own.
ScriptingObjectPtr BehaviourTestNative_LoadLevelAdditive(const std::string& path);
void ReleaseTestOperations();
// The last operation made by LoadLevelAdditive, or null.
class AsyncOperation;
AsyncOperation* LastTestOperation();
