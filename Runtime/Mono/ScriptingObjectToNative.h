#pragma once
// Wrapper to engine object: the wrapper's cached native pointer when set, else the object of its
// instance ID (loaded on demand) when it is of the class or derived; null otherwise.
#include "Mono/ScriptingTypes.h"
#include "ObjectModel/Object.h"

Object* ScriptingObjectToNativeObject(ScriptingObjectPtr wrapper, int classID);

template <class T> T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    return static_cast<T*>(ScriptingObjectToNativeObject(wrapper, T::kClassID));
}
