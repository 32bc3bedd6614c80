#pragma once
// Native side of the script MonoBehaviour members: invokes, coroutines, and the managed
// Coroutine's finaliser.
#include <string>

#include "Mono/ScriptingTypes.h"

class MonoBehaviour;

void ScriptMonoBehaviour_Construct(ScriptingObjectPtr self);

void ScriptMonoBehaviour_Invoke(MonoBehaviour* self, const std::string& methodName, float time);
void ScriptMonoBehaviour_InvokeRepeating(MonoBehaviour* self, const std::string& methodName, float time, float repeatRate);
void ScriptMonoBehaviour_CancelInvoke(MonoBehaviour* self, const std::string& methodName);
void ScriptMonoBehaviour_CancelInvokeAll(MonoBehaviour* self);
bool ScriptMonoBehaviour_IsInvoking(MonoBehaviour* self, const std::string& methodName);
bool ScriptMonoBehaviour_IsInvokingAll(MonoBehaviour* self);

// The routine (or name) is tested for null before `this`: a null one raises
// NullReferenceException "(null)"; then a null or destroyed behaviour raises it empty.
ScriptingObjectPtr ScriptMonoBehaviour_StartCoroutineAuto(ScriptingObjectPtr self, ScriptingObjectPtr routine);
ScriptingObjectPtr ScriptMonoBehaviour_StartCoroutine(ScriptingObjectPtr self, ScriptingObjectPtr methodName, ScriptingObjectPtr value);
void ScriptMonoBehaviour_StopCoroutineAuto(ScriptingObjectPtr self, ScriptingObjectPtr routine);
// A null name stops the coroutines of the empty name.
void ScriptMonoBehaviour_StopCoroutine(MonoBehaviour* self, const std::string& methodName);
void ScriptMonoBehaviour_StopAllCoroutines(MonoBehaviour* self);

// The managed Coroutine's finaliser: its record loses the managed reference.
void ScriptCoroutine_Release(ScriptingObjectPtr self);
