/*
 * Delivers a named message to scripts and fits its single argument to the method that receives it.
 * The bindings resolve the game object and choose one of three routes: that object alone, the
 * object and its descendants, or the object and its ancestors. The three routes share
 * SendMessageToGameObject, which looks the method up on each script and hands it to the behaviour.
 * SendMessageWithOneArgument makes the managed call itself, first with a direct or converted
 * argument and then through reflection. Since a receiver may destroy objects in the middle of a
 * send, the walks keep instance IDs and resolve them again after the calls.
 */
#include "Mono/ScriptObjectMessages.h"

#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptObjectBindings.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingInvocation.h"
#include "Mono/ScriptingMethod.h"
#include "ObjectModel/PPtr.h"
#include "Scene/HierarchyWalk.h"
#include "Scene/Transform.h"

#include "Mono/ScriptingLog.h"
#include "Foundation/Utilities/UTF8.h"
#include "Foundation/Utilities/Word.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Relies on the order of Mono's type codes, where bool, char, the sized integers, float and double
// form one unbroken run from BOOLEAN to R8.
bool IsPrimitiveTypeCode(int code)
{
    return code >= MONO_TYPE_BOOLEAN && code <= MONO_TYPE_R8;
}

// Number conversions a message may make: to double from float or int, to float from double or
// int, to int from double or float (toward zero).
bool ConvertNumber(int to, int from, void* value, double& storage, void*& out)
{
    // All sources pass through a double, which holds every int and float exactly. An int 3 sent to
    // a float parameter becomes 3.0, and a double -2.9 sent to an int parameter becomes -2.
    double number;
    if (from == MONO_TYPE_I4)
        number = *static_cast<int*>(value);
    else if (from == MONO_TYPE_R4)
        number = *static_cast<float*>(value);
    else if (from == MONO_TYPE_R8)
        number = *static_cast<double*>(value);
    else
        return false;
    // Equal types are not handled and would return false; ArgumentFor has already dealt with them
    // by unboxing.
    if (to == MONO_TYPE_R8 && (from == MONO_TYPE_R4 || from == MONO_TYPE_I4))
        storage = number;
    else if (to == MONO_TYPE_R4 && (from == MONO_TYPE_R8 || from == MONO_TYPE_I4))
        *reinterpret_cast<float*>(&storage) = static_cast<float>(number);
    else if (to == MONO_TYPE_I4 && (from == MONO_TYPE_R8 || from == MONO_TYPE_R4))
        *reinterpret_cast<int*>(&storage) = static_cast<int>(number);
    else
        return false;
    // The result points into the caller's storage, of which a float or an int fills just the first
    // four bytes. The storage must outlive the managed call.
    out = &storage;
    return true;
}

// The pointer the runtime takes for the one parameter, or null when the argument does not fit.
void* ArgumentFor(ScriptingMethodPtr method, ScriptingObjectPtr argument, double& storage)
{
    // Reads parameter 0 without a check, so the method must have a parameter and the argument must
    // not be null.
    const int parameter = ScriptingMethodGetParamTypeCode(method, 0);
    MonoClass* argumentClass = mono_object_get_class(argument);
    const int given = mono_type_get_type(mono_class_get_type(argumentClass));
    if (IsPrimitiveTypeCode(parameter))
    {
        // Value types are passed to the runtime as a pointer to the raw value, so a boxed value of
        // the right type needs no copy.
        if (given == parameter)
            return mono_object_unbox(argument);
        void* converted = nullptr;
        // Types outside the three that convert fail here: a long sent to an int parameter gives
        // null, which sends the call to reflection.
        return IsPrimitiveTypeCode(given) && ConvertNumber(parameter, given, mono_object_unbox(argument), storage, converted)
                   ? converted
                   : nullptr;
    }
    if (parameter == MONO_TYPE_STRING)
        return given == MONO_TYPE_STRING ? argument : nullptr;
    // An object parameter takes the argument as it is, so a boxed number stays boxed.
    if (parameter == MONO_TYPE_OBJECT)
        return argument;
    ScriptingClassPtr parameterClass = ScriptingMethodGetParamClass(method, 0);
    // Structs must match the class exactly, because the callee reads the raw bytes as its own
    // type.
    if (parameter == MONO_TYPE_VALUETYPE)
        return argumentClass == parameterClass ? mono_object_unbox(argument) : nullptr;
    // Reference types may be of a derived class, and the object itself is the pointer the runtime
    // expects.
    return ScriptingClassIsSubclassOf(argumentClass, parameterClass) ? argument : nullptr;
}

// Shared by the three component bindings, which differ in the function they pass as send. Its
// result is dropped, since the bindings return nothing.
void SendToComponentsGameObject(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value,
                                int (*send)(GameObject&, const char*, ScriptingObjectPtr))
{
    if (GameObject* gameObject = ScriptingGetComponentGameObjectOrThrow(self))
        send(*gameObject, methodName.c_str(), value);
}
} // namespace

ScriptingObjectPtr SendMessageWithOneArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr argument,
                                              ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    // Without a managed instance there is nothing to call on, so the result is null with no
    // exception and no log entry.
    ScriptingObjectPtr instance = behaviour.GetInstance();
    if (!instance)
        return nullptr;
    // Managed code may not run on a thread that the runtime does not know, so this comes before
    // the first invocation.
    if (!IsScriptingThreadAttached())
    {
        ScriptingLog(kThreadNotAttachedMessage, kScriptingLogErrorNoStackTrace, behaviour.GetInstanceID());
        return nullptr;
    }
    const int count = ScriptingMethodGetParamCount(method);
    if (count == 0)
    {
        ScriptingInvocationNoArgs invocation(method);
        invocation.object = instance;
        // The exception goes back through the out parameter for the caller to report; logging it
        // here as well would report it twice.
        invocation.logExceptions = false;
        return invocation.InvokeWithException(exception);
    }
    const char* name = ScriptingMethodGetName(method);
    const std::string head = FormatString("Failed to call function %s of class %s\n", name, behaviour.GetScriptClassName().c_str());
    // A null argument is treated as no argument, so a method with one parameter that is sent null
    // is not called and ends at the count message below.
    if (count == 1 && argument)
    {
        // Declared outside the if because the pointer from ArgumentFor may refer to it while the
        // method runs.
        double storage = 0;
        if (void* pointer = ArgumentFor(method, argument, storage))
        {
            void* arguments[1] = {pointer};
            ScriptingObjectPtr result = mono_runtime_invoke(method->monoMethod, instance, arguments, exception);
            // Whatever the runtime returned is dropped when an exception was thrown, so the caller
            // never gets both a result and an exception.
            return *exception ? nullptr : result;
        }
        // The managed layer makes the call through reflection with its own conversions; what it
        // cannot call comes back as its exception, logged against the receiver by the caller.
        ScriptingMethodPtr invokeMember = GetScriptingHost().common.Method(kCommonSetupCoroutineInvokeMember);
        // Without the managed helper no other conversion is left, so the mismatch is logged and
        // the method is not called.
        if (!invokeMember)
        {
            ScriptingLog(head + FormatString("The argument of function %s does not match its parameter.", name),
                         kScriptingLogError, behaviour.GetInstanceID());
            return nullptr;
        }
        ScriptingInvocation invocation(invokeMember);
        invocation.logExceptions = false;
        // The order is the helper's parameter order: receiver, method name, argument.
        invocation.Arguments().AddObject(instance);
        invocation.Arguments().AddString(name);
        invocation.Arguments().AddObject(argument);
        return invocation.InvokeWithException(exception);
    }
    // Reached when the method takes two or more parameters, or takes one and got none. An argument
    // sent to a method with three parameters logs "with 1 parameter but the function requires 3".
    const std::string tail = argument
                                 ? FormatString("Calling function %s with 1 parameter but the function requires %d.", name, count)
                                 : FormatString("Calling function %s with no parameters but the function requires %d.", name, count);
    ScriptingLog(head + tail, kScriptingLogError, behaviour.GetInstanceID());
    return nullptr;
}

int SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    if (!gameObject.IsActiveInHierarchy())
        return 0;
    // Taken before any script runs, since the reference cannot be read once a receiver has
    // destroyed the game object.
    const int gameObjectID = gameObject.GetInstanceID();
    int called = 0;
    // The count is read again on each pass because a receiver may add or remove components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (!behaviour || !behaviour->GetInstance())
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(methodName);
        if (!method)
            continue;
        behaviour->CallMethodOrCoroutine(method, argument);
        // Records that a method was found and handed over; how the call went is not looked at. It
        // is a flag and not a count, so three receivers still give 1.
        called = 1;
        // The receiver may have destroyed its own game object.
        if (!PPtr<GameObject>(gameObjectID).Resolve())
            return 1;
    }
    return called;
}

int SendMessageToGameObjectAtPath(const char* path, const char* methodName, const char* text, size_t length)
{
    Transform* transform = FindTransformByPathInScene(path ? path : "");
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    // -1 keeps a missing target apart from 0, which means that the target was found but no method
    // was called.
    if (gameObject == nullptr)
        return -1;
    // The runtime's own decoding accepts some ill-formed bytes; such a text arrives empty.
    const bool wellFormed = text != nullptr && IsValidUTF8(text, length);
    // A null or ill-formed text still becomes a string object and not null, so a method with one
    // string parameter is called with "".
    ScriptingStringPtr argument = ScriptingStringNewWithLength(wellFormed ? text : "", wellFormed ? int(length) : 0);
    return SendMessageToGameObject(*gameObject, methodName ? methodName : "", reinterpret_cast<ScriptingObjectPtr>(argument));
}

int BroadcastMessageToHierarchy(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    const int gameObjectID = gameObject.GetInstanceID();
    int result = SendMessageToGameObject(gameObject, methodName, argument);
    // The children are reached through the game object, so the broadcast must end here if its own
    // scripts destroyed it.
    if (!PPtr<GameObject>(gameObjectID).Resolve())
        return result;
    // Results combine with |=, so one call anywhere below makes the whole broadcast return 1.
    ForEachChildGameObject(gameObject,
                           [&](GameObject& child) { result |= BroadcastMessageToHierarchy(child, methodName, argument); });
    return result;
}

int SendMessageUpwardsFromGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    int result = 0;
    for (GameObject* current = &gameObject; current;)
    {
        // The parent is taken first: the receivers may destroy the game object.
        GameObject* parent = GetParentGameObject(*current);
        const int parentID = parent ? parent->GetInstanceID() : 0;
        // An inactive game object adds 0 but does not end the walk, so an active parent above it
        // still gets the message.
        result |= SendMessageToGameObject(*current, methodName, argument);
        // Resolving the ID ends the loop in two cases: at the root, where the ID is 0, and when a
        // receiver destroyed the parent.
        current = PPtr<GameObject>(parentID).Resolve();
    }
    return result;
}

void ScriptComponent_SendMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    SendToComponentsGameObject(self, methodName, value, &SendMessageToGameObject);
}

void ScriptComponent_SendMessageUpwards(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    SendToComponentsGameObject(self, methodName, value, &SendMessageUpwardsFromGameObject);
}

void ScriptComponent_BroadcastMessage(ScriptingObjectPtr self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    SendToComponentsGameObject(self, methodName, value, &BroadcastMessageToHierarchy);
}

// The game object bindings take a native pointer and dereference it at once, so it must not be
// null; the component bindings resolve a wrapper first and can raise.
void ScriptGameObject_SendMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    SendMessageToGameObject(*self, methodName.c_str(), value);
}

void ScriptGameObject_SendMessageUpwards(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    SendMessageUpwardsFromGameObject(*self, methodName.c_str(), value);
}

void ScriptGameObject_BroadcastMessage(GameObject* self, const std::string& methodName, ScriptingObjectPtr value, int)
{
    BroadcastMessageToHierarchy(*self, methodName.c_str(), value);
}
