#pragma once
// Wrapper to engine object: the wrapper's cached native pointer when set, else the object of its
// instance ID (loaded on demand); in both cases only when the object is of the class or derived
// from it, null otherwise.
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/Object.h"
#include "ObjectModel/PPtr.h"

Object* ScriptingObjectToNativeObject(ScriptingObjectPtr wrapper, int classID);
// The same, raising NullReferenceException with an empty message where it yields null.
Object* ScriptingObjectToNativeObjectOrThrow(ScriptingObjectPtr wrapper, int classID);
int ScriptingObjectGetInstanceID(ScriptingObjectPtr object);

// The checked conversion: null for a null wrapper, a gone object or one of another class.
template <class T> T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingObjectToNativeObject(wrapper, T::kClassID));
}

// The throwing conversion of `this`: where the checked one yields null, NullReferenceException
// with an empty message is raised and null returned; the caller returns at once.
template <class T = Object> T* ScriptingObjectToNativeOrThrow(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingObjectToNativeObjectOrThrow(wrapper, T::kClassID));
}

// A persistent reference holding the wrapper's instance ID (0 for a null wrapper).
template <class T> PPtr<T> ScriptingObjectToPPtr(ScriptingObjectPtr wrapper)
{
    return PPtr<T>(ScriptingObjectGetInstanceID(wrapper));
}

// Managed classes owning native data that is not an engine object keep its address in their
// first instance field; null for a null object.
void* ScriptingObjectGetNativeDataPointer(ScriptingObjectPtr object);
void ScriptingObjectSetNativeDataPointer(ScriptingObjectPtr object, void* pointer);
template <class T> T* ScriptingObjectGetNativeData(ScriptingObjectPtr object)
{
    return static_cast<T*>(ScriptingObjectGetNativeDataPointer(object));
}
