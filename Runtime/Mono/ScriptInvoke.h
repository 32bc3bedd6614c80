#pragma once
// Calls of a behaviour's own methods by name after a delay, once or repeatedly. Every pending
// invoke is a delayed call of the behaviour with one callback for all invokes and the method
// name as its user data (a copy the call owns); the delayed-call manager re-arms repeating ones.
// A null behaviour stands for instance ID 0, which has no calls. Main thread only.
class MonoBehaviour;
class Object;

// Schedules the call; a repeat rate that is neither 0 nor larger than 0.00001 raises the engine's
// script exception in the calling script and schedules nothing.
void InvokeRepeatingDelayed(MonoBehaviour* behaviour, const char* methodName, float time, float repeatRate);
// Every pending invoke of exactly that name (case-sensitive) / of any name.
void CancelInvokeByName(MonoBehaviour* behaviour, const char* methodName);
void CancelAllInvokes(MonoBehaviour* behaviour);
bool IsInvokingByName(MonoBehaviour* behaviour, const char* methodName);
bool IsInvokingAny(MonoBehaviour* behaviour);
// The delayed-call callback: the parameterless method of that name (instance or static, the
// class's or a base's) runs; a missing one is passed over silently.
void InvokeCallback(Object* behaviour, void* methodName);
