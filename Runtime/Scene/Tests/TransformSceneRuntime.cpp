/*
 * Brings up an object runtime for transform tests and takes it down again. Registration functions
 * run first, the queued registrations and class callbacks next, and objects can be made after
 * that.
 */
#include "TransformSceneRuntime.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"

#include <vector>

void StartTransformSceneRuntime(std::initializer_list<void (*)()> extraClasses)
{
    InitObjectRuntime();
    RegisterClass_EditorExtension();
    RegisterClass_GameObject();
    RegisterClass_Component();
    RegisterClass_Transform();
    for (auto registerClass : extraClasses)
        registerClass();
    RunClassRegistrations();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    // Follows the class callbacks because classes register their message methods there, as
    // ChangeListener::InitializeClass does.
    BuildMessageTable();
    CreatePersistentManager();
}

void StopTransformSceneRuntime()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}
