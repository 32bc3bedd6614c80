#pragma once
#include <string>
#include <vector>

#include "ObjectModel/Object.h"

// Engine singletons that are also serialized objects. Global managers load once from
// "mainData", level managers with each level; each sits in a fixed slot of the manager context.
class GameManager : public Object
{
    ORBEL_ABSTRACT_CLASS(GameManager, Object, 9)
    GameManager(MemoryLabel label, ObjectCreationMode mode);
    // Clears every context slot that points at this manager.
    ~GameManager() override;

    // The player is shutting down.
    virtual void OnQuit() {}
    // Once per frame.
    virtual void NetworkUpdate() {}
};

class GlobalGameManager : public GameManager
{
    ORBEL_ABSTRACT_CLASS(GlobalGameManager, GameManager, 6)
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);
    const char* GetName() const override;
};

class LevelGameManager : public GameManager
{
    ORBEL_ABSTRACT_CLASS(LevelGameManager, GameManager, 3)
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);
    const char* GetName() const override;
};

enum ManagerContextIndex
{
    kPlayerSettingsIndex = 0,
    kInputManagerIndex,
    kTagManagerIndex,
    kAudioManagerIndex,
    kScriptMapperIndex,
    kMonoManagerIndex,
    kGraphicsSettingsIndex,
    kTimeManagerIndex,
    kDelayedCallManagerIndex,
    kPhysicsManagerIndex,
    kBuildSettingsIndex,
    kQualitySettingsIndex,
    kResourceManagerIndex,
    kNetworkManagerIndex,
    kMasterServerInterfaceIndex,
    kNavMeshLayersIndex,
    kPhysics2DSettingsIndex,
    kSceneSettingsIndex,
    kRenderSettingsIndex,
    kHaloManagerIndex,
    kLightmapSettingsIndex,
    kNavMeshSettingsIndex,
    kManagerCount,
    kGlobalManagerCount = kSceneSettingsIndex
};

// The 22 manager slots, reached by number: 0-16 global managers, 17-21 level managers.
// Main thread only.
struct ManagerContext
{
    Object* m_Managers[kManagerCount];
    int m_ManagerClassIDs[kManagerCount];

    // Looks each slot's class up by name; an unregistered name leaves -1 and the slot is skipped.
    void ResolveClassIDs();
};

// The class name each slot holds.
const char* GetManagerContextClassName(int index);

ManagerContext& GetManagerContext();
Object* GetManagerByContextIndex(int index);
Object* GetManagerPtrByContextIndex(int index);
void SetManagerInContext(int index, Object* manager);
// The slot's manager when it is of class T, else null.
template<class T>
T* GetManagerOfClass(int index)
{
    Object* manager = GetManagerByContextIndex(index);
    return manager != nullptr && manager->IsDerivedFrom(T::kClassID) ? static_cast<T*>(manager) : nullptr;
}
// Resolves the slots' class IDs; run after the classes are registered.
void InitManagerContext();

bool IsPlayModeActive();

// Makes a manager with defaults: created, reset, woken as made from code and named after its class.
Object* CreateGameManagerFromCode(int classID);

// Verifies that every global slot has exactly one live manager and fills all 22 slots from
// the live objects; returns the accumulated complaint (empty when all is well).
std::string CheckLoadedGlobalManagers();

// Points every slot at the live manager of its exact class, creating missing ones from code;
// with several, logs once and takes the one at the lowest address.
void AssignLevelManagersFromLiveObjects();

// Appends the instance IDs of the context's level managers in slot order.
void CollectLevelManagerIDs(std::vector<int>& instanceIDs);
void DestroyLevelManagers();

ORBEL_DECLARE_CLASS_ENTRY(GameManager);
ORBEL_DECLARE_CLASS_ENTRY(GlobalGameManager);
ORBEL_DECLARE_CLASS_ENTRY(LevelGameManager);
