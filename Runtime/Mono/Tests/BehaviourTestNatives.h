#pragma once
// Native side of the behaviour test binding family (BehaviourTestBindings.bindings).
#include "Mono/ScriptingTypes.h"

// Destroys the script component at once, with the scene's destruction checks.
void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target);
