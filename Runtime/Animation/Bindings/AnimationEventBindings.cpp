/*
 * Delivers fired animation events to script methods and lets scripts read and fill event records.
 * A static object registers DispatchAnimationEventToScripts, which walks a game object's script
 * components, finds the method named by the event, picks an argument from the record and invokes
 * it. An event object handed to a handler is only lent: it points at the fired record with its
 * ownership flag at 0 and loses that pointer after the call. Events made by scripts have a record
 * of their own from Create to Destroy. Getters need just the record, setters need the flag as
 * well.
 */
#include "Animation/Bindings/AnimationEventBindings.h"

#include "Animation/Bindings/AnimationStateBindings.h"

#include "Animation/AnimationEvent.h"
#include "Animation/AnimationEvents.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "Mono/CommonScriptingClasses.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "Mono/ScriptingHost.h"
#include "Mono/ScriptingMethod.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/Object.h"
#include "Scene/GameObject.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <new>

namespace
{
const char kEventOutOfScope[] = "Animation Event is out of scope";

// Finds the ownership flag inside the managed object by field name, as the object's address plus
// the field's offset. Null means the class has no such field, which
// ScriptAnimationEventWritableOrThrow treats as not owned.
int* EventOwnsRecordField(ScriptingObjectPtr self)
{
    const int offset = ScriptingClassGetFieldOffset(mono_object_get_class(self), "m_OwnsRecord");
    return offset < 0 ? nullptr : reinterpret_cast<int*>(reinterpret_cast<char*>(self) + offset);
}

ScriptingClassPtr ManagedAnimationEventClass()
{
    return GetScriptingHost().assemblies.FindEngineClass("AnimationEvent", true);
}

// Event methods are the game's own: a method declared by the engine's script API or the core
// library (SendMessage, Invoke, ...) is never called by a clip's function name. Scripts of any
// other assembly are, whether or not the host loaded it as a script assembly of its own.
bool IsGameScriptMethod(ScriptingMethodPtr method)
{
    MonoImage* image = mono_class_get_image(mono_method_get_class(method->monoMethod));
    return image != mono_get_corlib() && GetScriptingHost().assemblies.GetAssemblyIndexFromImage(image) != 0;
}

// The one argument of an event method, by its parameter type; false for a signature events
// cannot call.
bool ChooseEventArgument(ScriptingMethodPtr method, AnimationEvent& event, void*& argument, ScriptingObjectPtr& lent)
{
    // mono_runtime_invoke wants the address of a value-type argument but the object itself for a
    // reference type. Float, int and enum arguments therefore point into the record, which has to
    // outlive the call, while strings and objects are passed as object pointers.
    const int parameter = ScriptingMethodGetParamTypeCode(method, 0);
    if (parameter == MONO_TYPE_R4)
        argument = &event.floatParameter;
    else if (parameter == MONO_TYPE_I4)
        argument = &event.intParameter;
    else if (parameter == MONO_TYPE_STRING)
        argument = ScriptingStringNew(event.data.c_str());
    else
    {
        // Tried in order: the event class itself, engine object classes, then enums. An enum
        // receives the record's int as its value, so 2 arrives as the member numbered 2; whether
        // such a member exists is not checked.
        ScriptingClassPtr parameterClass = ScriptingMethodGetParamClass(method, 0);
        ScriptingClassPtr eventClass = ManagedAnimationEventClass();
        ScriptingClassPtr engineObject = GetScriptingHost().common.Class(kCommonEngineObject);
        if (eventClass && parameterClass == eventClass)
        {
            // Made without its constructor: it does not own the record it points at.
            lent = ScriptingObjectNew(eventClass);
            if (!lent)
                return false;
            ScriptingObjectSetNativeDataPointer(lent, &event);
            // Zero makes the setters refuse the lent event, while the getters still read the
            // record through it.
            if (int* owns = EventOwnsRecordField(lent))
                *owns = 0;
            argument = lent;
        }
        else if (engineObject && parameterClass && ScriptingClassIsSubclassOf(parameterClass, engineObject))
            argument = ObjectToScriptingObject(event.objectReferenceParameter.Resolve());
        else if (parameterClass && ScriptingClassIsEnum(parameterClass))
            argument = &event.intParameter;
        else
            return false;
    }
    return true;
}

struct AnimationEventDispatchInstaller
{
    // Runs during static initialisation, so the dispatch slot is filled without an explicit set-up
    // call.
    AnimationEventDispatchInstaller() { SetAnimationEventDispatcher(DispatchAnimationEventToScripts); }
} gAnimationEventDispatchInstaller;
} // namespace

void DispatchAnimationEventToScripts(AnimationEvent& event, GameObject& gameObject)
{
    // Kept as an ID because a handler may destroy the game object: each step resolves it afresh,
    // and the walk ends once it is gone.
    const int gameObjectID = gameObject.GetInstanceID();
    // Handlers may add components behind the current one: the count is read at every step.
    for (int i = 0;; ++i)
    {
        GameObject* current = PPtr<GameObject>(gameObjectID).Resolve();
        if (!current || i >= current->GetComponentCount())
            return;
        if (current->GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(current->GetComponentPtrAtIndex(i));
        ScriptingObjectPtr instance = behaviour ? behaviour->GetInstance() : nullptr;
        if (!instance)
            continue;
        // A behaviour without a fitting method is skipped without a message. The walk goes on
        // after a call, so one event can reach several behaviours.
        ScriptingMethodPtr method = behaviour->FindMethod(event.functionName.c_str());
        if (!method || !IsGameScriptMethod(method))
            continue;
        const int parameterCount = ScriptingMethodGetParamCount(method);
        void* argument = nullptr;
        ScriptingObjectPtr lent = nullptr;
        // A method without parameters needs no argument. Too many parameters or an unsupported
        // type are logged against the behaviour, and only that component is skipped.
        if (parameterCount > 1 || (parameterCount == 1 && !ChooseEventArgument(method, event, argument, lent)))
        {
            ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                           "parameters and the parameter can only be: string, float, int, enum, Object and "
                                           "AnimationEvent.",
                                           event.functionName.c_str(), behaviour->GetScriptClassName().c_str())
                                  .c_str(),
                              behaviour->GetInstanceID());
            continue;
        }
        // Taken before the call, since the handler may destroy the behaviour and leave the pointer
        // dangling.
        const int behaviourID = behaviour->GetInstanceID();
        // The earlier value is saved and put back, not reset to 0, so a dispatch running inside a
        // call that already forbade immediate destruction leaves that ban in place.
        const int forbidden = IsImmediateDestroyForbidden();
        SetImmediateDestroyForbidden(1);
        void* arguments[1] = {argument};
        ScriptingExceptionPtr exception = nullptr;
        // A managed exception comes back through the last argument and is logged, so the
        // components after this one still get the event.
        ScriptingObjectPtr result =
            mono_runtime_invoke(method->monoMethod, instance, parameterCount == 1 ? arguments : nullptr, &exception);
        SetImmediateDestroyForbidden(forbidden);
        if (exception)
            LogScriptingException(exception, behaviourID, "");
        else if (result)
        {
            // The returned object is offered as a coroutine only if the behaviour still exists and
            // still has the instance that was called.
            MonoBehaviour* live = PPtr<MonoBehaviour>(behaviourID).Resolve();
            if (live && live->GetInstance() == instance)
                live->StartCoroutineIfEnumerator(method, result);
        }
        // A script that keeps the lent event cannot reach the record afterwards.
        if (lent)
            ScriptingObjectSetNativeDataPointer(lent, nullptr);
    }
}

// If the allocation fails, null is stored and later reads raise the out-of-scope exception.
void ScriptAnimationEvent_Create(ScriptingObjectPtr self)
{
    AnimationEvent* record = new (std::nothrow) AnimationEvent();
    ScriptingObjectSetNativeDataPointer(self, record);
}

// Deletes whatever record the wrapper points at without reading the ownership flag, so the event
// must own it. A lent event whose callback has returned holds null and leaves at once.
void ScriptAnimationEvent_Destroy(ScriptingObjectPtr self)
{
    AnimationEvent* record = ScriptingObjectGetNativeData<AnimationEvent>(self);
    if (!record)
        return;
    ScriptingObjectSetNativeDataPointer(self, nullptr);
    delete record;
}

AnimationEvent* ScriptAnimationEventRecordOrThrow(ScriptingObjectPtr self)
{
    AnimationEvent* record = ScriptingObjectGetNativeData<AnimationEvent>(self);
    if (!record)
        RaiseNullReferenceException("%s", kEventOutOfScope);
    return record;
}

AnimationEvent* ScriptAnimationEventWritableOrThrow(ScriptingObjectPtr self)
{
    // The flag is tested before the record. On an event kept after its callback, a setter
    // therefore raises the modification message and a getter the out-of-scope one.
    const int* owns = EventOwnsRecordField(self);
    if (!owns || *owns != 1)
    {
        RaiseOrbelException("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
        return nullptr;
    }
    return ScriptAnimationEventRecordOrThrow(self);
}

// The member pointer picks the field, so one function serves any float of the record; 0 is
// returned after a raise.
float ScriptAnimationEvent_GetFloat(ScriptingObjectPtr self, float AnimationEvent::*field)
{
    AnimationEvent* record = ScriptAnimationEventRecordOrThrow(self);
    return record ? record->*field : 0.0f;
}

void ScriptAnimationEvent_SetFloat(ScriptingObjectPtr self, float AnimationEvent::*field, float value)
{
    if (AnimationEvent* record = ScriptAnimationEventWritableOrThrow(self))
        record->*field = value;
}

int ScriptAnimationEvent_GetInt(ScriptingObjectPtr self, int32_t AnimationEvent::*field)
{
    AnimationEvent* record = ScriptAnimationEventRecordOrThrow(self);
    return record ? record->*field : 0;
}

void ScriptAnimationEvent_SetInt(ScriptingObjectPtr self, int32_t AnimationEvent::*field, int value)
{
    if (AnimationEvent* record = ScriptAnimationEventWritableOrThrow(self))
        record->*field = value;
}

std::string ScriptAnimationEvent_GetString(ScriptingObjectPtr self, bool functionName)
{
    AnimationEvent* record = ScriptAnimationEventRecordOrThrow(self);
    if (!record)
        return std::string();
    // The text is read as a C string, so it ends at the first zero character.
    return std::string(functionName ? record->functionName.c_str() : record->data.c_str());
}

void ScriptAnimationEvent_SetString(ScriptingObjectPtr self, bool functionName, const std::string& value)
{
    if (AnimationEvent* record = ScriptAnimationEventWritableOrThrow(self))
        (functionName ? record->functionName : record->data).assign(value.c_str(), value.size());
}

ScriptingObjectPtr ScriptAnimationEvent_GetObject(ScriptingObjectPtr self)
{
    AnimationEvent* record = ScriptAnimationEventRecordOrThrow(self);
    return record ? ObjectToScriptingObject(record->objectReferenceParameter.Resolve()) : nullptr;
}

void ScriptAnimationEvent_SetObject(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    AnimationEvent* record = ScriptAnimationEventWritableOrThrow(self);
    if (!record)
        return;
    // The record keeps an instance ID, not a pointer, and the getter resolves it on each read.
    // Null, or a wrapper with no native object, stores 0.
    Object* object = value ? ScriptingObjectToNativeObject(value, Object::kClassID) : nullptr;
    record->objectReferenceParameter = PPtr<Object>(object ? object->GetInstanceID() : 0);
}

ScriptingObjectPtr ScriptAnimationEvent_GetState(ScriptingObjectPtr self)
{
    AnimationEvent* record = ScriptAnimationEventRecordOrThrow(self);
    return record ? ScriptAnimationStateToScripting(record->firingState) : nullptr;
}
