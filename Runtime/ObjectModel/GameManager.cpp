/*
 * Keeps the engine's managers in numbered slots and fills those slots from live objects.
 * InitManagerContext first turns the fixed class names into class IDs, which needs the classes to
 * be registered. CheckLoadedGlobalManagers then demands one instance per global slot and reports
 * the rest, while AssignLevelManagersFromLiveObjects matches exact classes and creates what is
 * missing. The slots hold plain pointers, and a manager's destructor clears its own.
 */
#include "ObjectModel/GameManager.h"

#include <algorithm>
#include <map>

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"

namespace
{
// The order must match ManagerContextIndex, because a slot number indexes both.
const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager", "BuildSettings",
    "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface", "NavMeshLayers",
    "Physics2DSettings", "SceneSettings", "RenderSettings", "HaloManager", "LightmapSettings",
    "NavMeshSettings"};

// -1 marks an unresolved class; slots in that state are emptied and passed over by both fill
// functions.
ManagerContext s_ManagerContext = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
const bool s_PlayModeActive = true;

bool IsValidIndex(int index)
{
    return index >= 0 && index < kManagerCount;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(GameManager)
ORBEL_IMPLEMENT_CLASS(GlobalGameManager)
ORBEL_IMPLEMENT_CLASS(LevelGameManager)

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

GameManager::~GameManager()
{
    // The loop goes on after a match, since SetManagerInContext can put one manager in several
    // slots.
    for (Object*& slot : s_ManagerContext.m_Managers)
        if (slot == this)
            slot = nullptr;
}

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

// The class name doubles as the object's name; the pointer stays good until the class registry is
// cleaned up.
const char* GlobalGameManager::GetName() const
{
    return Object::ClassNameOfID(GetClassID());
}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

const char* LevelGameManager::GetName() const
{
    return Object::ClassNameOfID(GetClassID());
}

void ManagerContext::ResolveClassIDs()
{
    for (int i = 0; i < kManagerCount; ++i)
        m_ManagerClassIDs[i] = Object::ClassIDOfName(kManagerClassNames[i]);
}

const char* GetManagerContextClassName(int index)
{
    return IsValidIndex(index) ? kManagerClassNames[index] : "";
}

ManagerContext& GetManagerContext()
{
    return s_ManagerContext;
}

// Null covers both an index out of range and an empty slot.
Object* GetManagerByContextIndex(int index)
{
    return IsValidIndex(index) ? s_ManagerContext.m_Managers[index] : nullptr;
}

Object* GetManagerPtrByContextIndex(int index)
{
    return GetManagerByContextIndex(index);
}

void SetManagerInContext(int index, Object* manager)
{
    if (IsValidIndex(index))
        s_ManagerContext.m_Managers[index] = manager;
}

void InitManagerContext()
{
    s_ManagerContext.ResolveClassIDs();
}

bool IsPlayModeActive()
{
    return s_PlayModeActive;
}

Object* CreateGameManagerFromCode(int classID)
{
    // ID 0 asks for a fresh instance ID; an abstract or unregistered class gives null.
    Object* manager = Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->OnLoadedOrCreated(kDidCreateFromCode);
    manager->SetName(Object::ClassNameOfID(classID));
    return manager;
}

std::string CheckLoadedGlobalManagers()
{
    std::vector<Object*> managers;
    Object::CollectDerivedObjects(GameManager::kClassID, managers, false);

    std::string complaint;
    for (int i = 0; i < kManagerCount; ++i)
    {
        s_ManagerContext.m_Managers[i] = nullptr;
        const int classID = s_ManagerContext.m_ManagerClassIDs[i];
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        // Derived classes count too, so a subclass instance can fill its parent's slot.
        for (Object* manager : managers)
            if (manager->IsDerivedFrom(classID))
            {
                found = manager;
                ++count;
            }
        // With none or several the slot stays null, but only slots 0 to 16 complain. If
        // AudioManager is absent and two TimeManager objects live, the text is " Missing
        // AudioManager Too many instances of TimeManager".
        if (count == 1)
            s_ManagerContext.m_Managers[i] = found;
        else if (i < kGlobalManagerCount)
        {
            complaint += count > 1 ? " Too many instances of " : " Missing ";
            complaint += Object::ClassNameOfID(classID);
        }
    }
    return complaint;
}

void AssignLevelManagersFromLiveObjects()
{
    std::vector<Object*> managers;
    Object::CollectDerivedObjects(GameManager::kClassID, managers, false);
    // Grouped by exact class, so here a subclass instance does not fill its parent's slot.
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->GetClassID()].push_back(manager);

    for (int i = 0; i < kManagerCount; ++i)
    {
        s_ManagerContext.m_Managers[i] = nullptr;
        const int classID = s_ManagerContext.m_ManagerClassIDs[i];
        if (classID == -1)
            continue;
        auto found = byClass.find(classID);
        Object* manager = nullptr;
        if (found == byClass.end())
            manager = CreateGameManagerFromCode(classID);
        else
        {
            const std::vector<Object*>& candidates = found->second;
            if (candidates.size() > 1)
                ErrorString((std::string("Multiple managers are loaded of type: ") + Object::ClassNameOfID(classID)).c_str());
            // std::less gives a total order over unrelated pointers, which plain < does not
            // guarantee.
            manager = *std::min_element(candidates.begin(), candidates.end(), std::less<Object*>());
        }
        s_ManagerContext.m_Managers[i] = manager;
    }
}

void CollectLevelManagerIDs(std::vector<int>& instanceIDs)
{
    for (Object* manager : s_ManagerContext.m_Managers)
        if (manager != nullptr && manager->IsDerivedFrom(LevelGameManager::kClassID))
            instanceIDs.push_back(manager->GetInstanceID());
}

void DestroyLevelManagers()
{
    // The IDs are copied out first because deleting a manager empties its slot through
    // ~GameManager.
    std::vector<int> instanceIDs;
    CollectLevelManagerIDs(instanceIDs);
    for (int instanceID : instanceIDs)
        DeleteObjectByInstanceID(instanceID);
}
