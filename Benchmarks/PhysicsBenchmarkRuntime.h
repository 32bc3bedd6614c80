#pragma once
// The object runtime with the scene classes, the time manager and the (3D or 2D) physics classes, started
// and stopped as the physics benchmarks need it: the physics module comes up through the physics
// manager's class hook, and stopping destroys every game object and live object first.

#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/NamedObject.h"
#include "Scene/Behaviour.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <vector>

// `registerMore` registers the benchmark's own classes with the others; `registerModule` and the
// settings slot and class name the physics module the runtime brings up (3D by default).
inline void StartPhysicsBenchmarkRuntime(void (*registerMore)() = nullptr, void (*registerModule)() = &RegisterPhysicsClasses,
                                         int settingsIndex = kPhysicsManagerIndex, int settingsClassID = PhysicsManager::kClassID)
{
    InitObjectRuntime();
    RegisterClass_GameManager();
    RegisterClass_GlobalGameManager();
    RegisterClass_NamedObject();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Behaviour();
    RegisterClass_Transform();
    RegisterClass_TimeManager();
    registerModule();
    if (registerMore != nullptr)
        registerMore();
    RunClassRegistrations();
    InitManagerContext();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    CreatePersistentManager();
    SetManagerInContext(kTimeManagerIndex, CreateGameManagerFromCode(TimeManager::kClassID));
    SetManagerInContext(settingsIndex, CreateGameManagerFromCode(settingsClassID));
}

inline void StopPhysicsBenchmarkRuntime()
{
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(GameObject::kClassID, &gameObjects, false);
    for (int id : gameObjects)
        if (Object* object = FindObjectByInstanceID(id))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    DestroyMessageHandler();
    CleanupObjectRuntime();
}
