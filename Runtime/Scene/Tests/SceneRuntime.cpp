#include "SceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <vector>

void StartSceneRuntime(std::initializer_list<void (*)()> classes)
{
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    for (auto registerClass : classes)
        registerClass();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    CreatePersistentManager();
}

void StopSceneRuntime()
{
    DeleteLiveObjects();
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

void DeleteLiveObjects()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
}
