#include "Mono/ScriptingObjectToNative.h"

#include "Mono/ScriptingAPI.h"
#include "ObjectModel/PPtr.h"

Object* ScriptingObjectToNativeObject(ScriptingObjectPtr wrapper, int classID)
{
    const int instanceID = ScriptingObjectGetInstanceID(wrapper);
    if (instanceID == 0)
        return nullptr;
    if (void* cached = ScriptingObjectGetCachedPtr(wrapper))
        return static_cast<Object*>(cached);
    return ResolveInstanceID(instanceID, classID);
}
