#pragma once
// The input manager as the factory makes it (its class callbacks run), in the manager
// context's input slot for one test.
#include "Input/InputManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"

struct ScopedInputManager
{
    ScopedInputManager()
    {
        InitObjectRuntime();
        RegisterClass_InputManager();
        RunClassRegistrations();
        RunClassInitCallbacks();
        manager = static_cast<InputManager*>(Object::CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kInputManagerIndex, manager);
    }
    ~ScopedInputManager()
    {
        SetManagerInContext(kInputManagerIndex, nullptr);
        DeleteObjectNow(manager);
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
    }
    ScopedInputManager(const ScopedInputManager&) = delete;
    ScopedInputManager& operator=(const ScopedInputManager&) = delete;

    InputManager* manager = nullptr;
};
