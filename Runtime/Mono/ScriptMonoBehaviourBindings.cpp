/*
 * Connects the script-side behaviour calls to delayed invokes and coroutines. The invoke calls
 * take an already resolved behaviour and pass straight on to the by-name invoke functions. Three
 * of the coroutine calls take the raw wrapper instead, and check first the argument, then the
 * wrapper and its class, before the behaviour does the work. Each failed check raises a script
 * exception and ends the call with null or no effect.
 */
#include "Mono/ScriptMonoBehaviourBindings.h"

#include "Mono/Coroutine.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptInvoke.h"
#include "Mono/ScriptObjectBindings.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"

namespace
{
// The behaviour behind `this` of a coroutine call: null (with the exception raised) for a null or
// destroyed wrapper, or one whose object is no script behaviour.
MonoBehaviour* CoroutineTarget(ScriptingObjectPtr self, const char* refusal)
{
    Object* object = ScriptingObjectToNativeOrThrow(self);
    if (object == nullptr)
        return nullptr;
    // The class is checked before the static_cast below, which would not notice an object of
    // another type.
    if (!object->IsDerivedFrom(MonoBehaviour::kClassID))
    {
        // The text goes in as an argument of "%s", so a percent sign in it would not be read as a
        // format.
        RaiseArgumentException("%s", refusal);
        return nullptr;
    }
    return static_cast<MonoBehaviour*>(object);
}

const char kStartRefusal[] = "Coroutines can only be started from a MonoBehaviour";
const char kStopRefusal[] = "Coroutines can only be stopped on a MonoBehaviour";
} // namespace

void ScriptMonoBehaviour_Construct(ScriptingObjectPtr)
{
}

void ScriptMonoBehaviour_Invoke(MonoBehaviour* self, const std::string& methodName, float time)
{
    // A rate of 0 passes the rate check in InvokeRepeatingDelayed and means a single call. That
    // function copies the name, so the string behind c_str() need not outlive this call.
    InvokeRepeatingDelayed(self, methodName.c_str(), time, 0.0f);
}

void ScriptMonoBehaviour_InvokeRepeating(MonoBehaviour* self, const std::string& methodName, float time, float repeatRate)
{
    InvokeRepeatingDelayed(self, methodName.c_str(), time, repeatRate);
}

void ScriptMonoBehaviour_CancelInvoke(MonoBehaviour* self, const std::string& methodName)
{
    CancelInvokeByName(self, methodName.c_str());
}

void ScriptMonoBehaviour_CancelInvokeAll(MonoBehaviour* self)
{
    CancelAllInvokes(self);
}

bool ScriptMonoBehaviour_IsInvoking(MonoBehaviour* self, const std::string& methodName)
{
    return IsInvokingByName(self, methodName.c_str());
}

bool ScriptMonoBehaviour_IsInvokingAll(MonoBehaviour* self)
{
    return IsInvokingAny(self);
}

ScriptingObjectPtr ScriptMonoBehaviour_StartCoroutineAuto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    // The routine is checked before the wrapper, so when both are null the script gets the
    // exception for the argument.
    if (RaiseNullExceptionIfNullArgument(routine) == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CoroutineTarget(self, kStartRefusal);
    return behaviour ? behaviour->StartCoroutineFromEnumerator(routine) : nullptr;
}

ScriptingObjectPtr ScriptMonoBehaviour_StartCoroutine(ScriptingObjectPtr self, ScriptingObjectPtr methodName, ScriptingObjectPtr value)
{
    if (RaiseNullExceptionIfNullArgument(methodName) == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = CoroutineTarget(self, kStartRefusal);
    if (behaviour == nullptr)
        return nullptr;
    // The name arrives as a plain object and is treated as a managed string, so the caller must
    // pass one. The local string keeps the buffer alive until StartCoroutineManaged returns.
    const std::string name = ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(methodName));
    return behaviour->StartCoroutineManaged(name.c_str(), value);
}

void ScriptMonoBehaviour_StopCoroutineAuto(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    if (RaiseNullExceptionIfNullArgument(routine) == nullptr)
        return;
    if (MonoBehaviour* behaviour = CoroutineTarget(self, kStopRefusal))
        behaviour->StopCoroutineByEnumerator(routine);
}

void ScriptMonoBehaviour_StopCoroutine(MonoBehaviour* self, const std::string& methodName)
{
    // The behaviour is dereferenced directly and must not be null, here and in
    // ScriptMonoBehaviour_StopAllCoroutines; the invoke calls above do accept null, which they
    // treat as instance ID 0.
    self->StopCoroutineByName(methodName.c_str());
}

void ScriptMonoBehaviour_StopAllCoroutines(MonoBehaviour* self)
{
    self->StopAllCoroutines();
}

// Takes the managed coroutine wrapper, not a behaviour, and hands its native coroutine over for
// release from the managed side.
void ScriptCoroutine_Release(ScriptingObjectPtr self)
{
    Coroutine::ReleaseFromManaged(ScriptingObjectToCoroutine(self));
}
