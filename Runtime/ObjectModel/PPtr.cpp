#include "ObjectModel/PPtr.h"

#include "Foundation/Threads/CurrentThread.h"

static PersistentObjectLoader gLoader = {};

void SetPersistentObjectLoader(const PersistentObjectLoader* loader)
{
    gLoader = loader ? *loader : PersistentObjectLoader{};
}

Object* LoadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0 || !gLoader.findOrLoadObject)
        return nullptr;
    return gLoader.findOrLoadObject(instanceID);
}

Object* ObjectFromInstanceIDAnyThread(int instanceID)
{
    if (CurrentThreadIsMainThread())
    {
        if (instanceID == 0)
            return nullptr;
        if (Object* object = FindObjectByInstanceID(instanceID))
            return object;
        return LoadObjectByInstanceID(instanceID);
    }
    if (Object* object = FindObjectByInstanceIDLocked(instanceID))
        return object;
    if (instanceID <= 0 || !gLoader.findOrLoadObjectThreadSafe)
        return nullptr;
    return gLoader.findOrLoadObjectThreadSafe(instanceID);
}

Object* ResolveInstanceID(int instanceID, int classID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindObjectByInstanceID(instanceID);
    if (!object)
        object = LoadObjectByInstanceID(instanceID);
    if (object && classID != Object::kClassID && object->GetClassID() != classID && !object->IsDerivedFrom(classID))
        return nullptr;
    return object;
}
