#pragma once
// Native side of the behaviour test binding family (BehaviourTestBindings.bindings).
#include "Mono/ScriptingTypes.h"

class MonoBehaviour;

// Destroys a script component at once, as an immediate destroy does: out of its managers,
// "OnDestroy", off its game object, deleted.
void DestroyBehaviourNow(MonoBehaviour& behaviour);
void BehaviourTestNative_DestroyImmediately(ScriptingObjectPtr target);
