#include "TestSupport/SceneObjectRuntime.h"

#include "Mono/MonoBehaviour.h"
#include "Mono/MonoRuntime.h"
#include "Mono/MonoScript.h"
#include "Mono/ScriptingHost.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Player/PlayerStartup.h"
#include "Scene/MessageHandler.h"

void StartSceneObjectRuntime(const std::vector<void (*)()>& extraClasses)
{
    InitObjectRuntime();
    RegisterAllClasses();
    for (auto registerClass : extraClasses)
        registerClass();
    RunClassRegistrations();
    InitManagerContext();
    CreateMessageHandler();
    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    BuildMessageTable();
    if (IsMonoRuntimeInitialized())
        RebuildClassIDToScriptingClass(GetScriptingHost());
}

void StopSceneObjectRuntime()
{
    std::vector<Object*> live;
    Object::CollectDerivedObjects(MonoBehaviour::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    live.clear();
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}
