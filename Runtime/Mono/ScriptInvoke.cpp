/*
 * Implements invoking a behaviour's method by name on top of the delayed-call manager. Scheduling
 * stores a heap copy of the name with the call; cancelling and querying find calls by behaviour,
 * by the shared callback and, where a name is given, by comparing the text. When a call falls due,
 * the callback looks the method up by that name and runs it. With no manager, scheduling and
 * cancelling do nothing and queries answer false.
 */
#include "Mono/ScriptInvoke.h"

#include "Foundation/Memory/Allocation.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMethod.h"
#include "Scene/DelayedCallManager.h"

#include <cstring>

namespace
{
// The fixed-step and update passes.
constexpr int kInvokeModeMask = kRunFixedFrameRate | kRunDynamicFrameRate;
// The smallest repeat rate, as the single-precision constant.
constexpr float kMinimumRepeatRate = 0.00001f;

// Handed to the manager along with each name; the label has to match the ORBEL_MALLOC in
// InvokeRepeatingDelayed.
void FreeName(void* name)
{
    ORBEL_FREE(kMemMono, name);
}

// Compares the text, not the pointers, because each scheduled call holds its own copy of the name.
bool IsNamed(void* userData, void* name)
{
    return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
}

PPtr<Object> ObjectOf(MonoBehaviour* behaviour)
{
    return PPtr<Object>(behaviour ? behaviour->GetInstanceID() : 0);
}
} // namespace

void InvokeRepeatingDelayed(MonoBehaviour* behaviour, const char* methodName, float time, float repeatRate)
{
    // Written as a negated test so that NaN is refused along with negative and tiny rates. 0 means
    // a single call, and 0.00001 itself is refused because the comparison is strict.
    if (!(repeatRate == 0.0f || repeatRate > kMinimumRepeatRate))
    {
        RaiseOrbelException("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    // The manager is checked before the name is allocated, so the early return leaves nothing to
    // free.
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    // The caller's string may be gone by the time the call runs, hence the copy. The extra byte
    // takes the terminator: "Fire" needs 5 bytes.
    const std::size_t length = std::strlen(methodName);
    auto* name = static_cast<char*>(ORBEL_MALLOC(kMemMono, length + 1));
    std::memcpy(name, methodName, length + 1);
    calls->ScheduleCall(&InvokeCallback, ObjectOf(behaviour), time, name, repeatRate, &FreeName, kInvokeModeMask);
}

void CancelInvokeByName(MonoBehaviour* behaviour, const char* methodName)
{
    // The cast only fits the name to the void* parameter; IsNamed just reads it.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCalls(ObjectOf(behaviour), &InvokeCallback, &IsNamed, const_cast<char*>(methodName));
}

void CancelAllInvokes(MonoBehaviour* behaviour)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCalls(ObjectOf(behaviour), &InvokeCallback);
}

bool IsInvokingByName(MonoBehaviour* behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls && calls->HasDelayedCall(ObjectOf(behaviour), &InvokeCallback, &IsNamed, const_cast<char*>(methodName));
}

bool IsInvokingAny(MonoBehaviour* behaviour)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls && calls->HasDelayedCall(ObjectOf(behaviour), &InvokeCallback);
}

void InvokeCallback(Object* object, void* methodName)
{
    // The cast is unchecked and relies on this callback being scheduled for behaviours only, as
    // InvokeRepeatingDelayed does.
    auto* behaviour = static_cast<MonoBehaviour*>(object);
    ScriptingObjectPtr instance = behaviour->GetInstance();
    if (instance == nullptr)
        return;
    ScriptingMethodPtr method = GetScriptingHost().methods.GetMethod(behaviour->GetScriptClass(), static_cast<const char*>(methodName),
                                                                     kScriptingMethodParameterless);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    // A static method is called without an object: the invocation refuses one.
    invocation.object = method->isInstance ? instance : nullptr;
    invocation.logObjectInstanceID = behaviour->GetInstanceID();
    invocation.Invoke();
}
