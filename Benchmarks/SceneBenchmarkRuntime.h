#pragma once
// The object runtime with the scene classes (game objects, components, transforms) and any more a
// benchmark names, started when a benchmark's fixture is made and torn down, with every object
// still alive, when it goes.
#include <initializer_list>
#include <vector>

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

struct SceneBenchmarkRuntime
{
    // More classes, registered after the scene's.
    explicit SceneBenchmarkRuntime(std::initializer_list<void (*)()> moreClasses = {})
    {
        InitObjectRuntime();
        RegisterClass_EditorExtension();
        RegisterClass_GameObject();
        RegisterClass_Component();
        RegisterClass_Transform();
        for (void (*registerClass)() : moreClasses)
            registerClass();
        RunClassRegistrations();
        CreateMessageHandler();
        RunClassInitCallbacks();
        RunClassPostInitCallbacks();
        BuildMessageTable();
    }
    ~SceneBenchmarkRuntime()
    {
        std::vector<Object*> live;
        Object::CollectDerivedObjects(Object::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    SceneBenchmarkRuntime(const SceneBenchmarkRuntime&) = delete;
    SceneBenchmarkRuntime& operator=(const SceneBenchmarkRuntime&) = delete;
};
