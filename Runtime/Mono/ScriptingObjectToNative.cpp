#include "Mono/ScriptingObjectToNative.h"

#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingExceptions.h"
#include "ObjectModel/ClassRegistry.h"

Object* ScriptingObjectToNativeObject(ScriptingObjectPtr wrapper, int classID)
{
    const int instanceID = ScriptingObjectGetInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    if (void* cached = ScriptingObjectGetCachedPtr(wrapper))
    {
        // A bound wrapper costs one class test: a wrapper of another engine class (a managed
        // argument typed wider than the engine class it must be) converts to null.
        Object* object = static_cast<Object*>(cached);
        const int registered = object->GetRegisteredClassID();
        return classID == Object::kClassID || registered == classID || IsDerivedFrom(registered, classID) ? object : nullptr;
    }
    return ResolveInstanceID(instanceID, classID);
}

Object* ScriptingObjectToNativeObjectOrThrow(ScriptingObjectPtr wrapper, int classID)
{
    Object* object = ScriptingObjectToNativeObject(wrapper, classID);
    if (object == nullptr)
        RaiseNullReferenceExceptionEmpty();
    return object;
}
