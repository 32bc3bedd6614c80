/*
 * Fills the slots of the manager context at start-up from one serialized file, and reassigns them
 * after a level load. Both start-up functions first register the old field names, then list the
 * file's global managers without loading them, and finally look up each slot's class in that
 * sorted list. The early pass stops at the first slot it cannot fill, whereas the full pass
 * creates missing managers from code and checks the result as a whole.
 */
#include "Serialization/Persistent/GlobalManagerLoading.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"

namespace
{
// Older start-up files name two player-settings fields differently; files read with type
// trees accept the old names. Registered once, before the first manager is read.
void RegisterSettingsFieldNameConversions()
{
    // Each pair holds the old name first and the current name second; the lookup below goes by the
    // current name.
    static const char* const kRenames[][2] = {{"defaultWebScreenWidth", "defaultScreenWidthWeb"},
                                              {"defaultWebScreenHeight", "defaultScreenHeightWeb"}};
    for (const auto& rename : kRenames)
    {
        // Both start-up functions call this, so a name that is already known is skipped rather
        // than registered twice.
        const std::vector<std::string>* known = GetFieldNameConversions("PlayerSettings", rename[1]);
        if (known == nullptr || std::find(known->begin(), known->end(), rename[0]) == known->end())
            RegisterFieldNameConversion("PlayerSettings", rename[0], rename[1]);
    }
}

typedef std::vector<std::pair<int, int>> ClassAndInstanceIDs;

// The file's global managers as (class ID, instance ID), sorted by class ID; empty for an
// unknown or unreadable path.
ClassAndInstanceIDs ListGlobalManagersOfFile(const std::string& path)
{
    ClassAndInstanceIDs managers;
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent == nullptr)
        return managers;
    persistent->Lock();
    // A file that cannot be opened gives null, which skips the loop but still reaches the Unlock
    // below.
    if (SerializedDataFile* file = persistent->OpenSerializedFile(persistent->PathToFileIndex(path)))
        for (const SerializedObjectEntry& entry : file->GetObjects())
            if (IsDerivedFrom(entry.classID, GlobalGameManager::kClassID))
                managers.push_back({entry.classID, persistent->InstanceIDFromPathAndLocalID(path, entry.localID)});
    persistent->Unlock();
    // The sort makes the binary search in LoadListedManager possible, and its stability keeps file
    // order among equal classes. Entries (5,12), (3,8), (5,10) become (3,8), (5,12), (5,10), so a
    // search for class 5 loads instance 12.
    std::stable_sort(managers.begin(), managers.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    return managers;
}

// Loads the listed manager of exactly this class; null when the file holds none.
Object* LoadListedManager(const ClassAndInstanceIDs& managers, int classID)
{
    auto found = std::lower_bound(managers.begin(), managers.end(), classID,
                                  [](const std::pair<int, int>& entry, int id) { return entry.first < id; });
    // The search stops at the first class not below the wanted one, so asking for 4 in a list of 3
    // and 5 lands on 5 and has to be rejected here.
    if (found == managers.end() || found->first != classID)
        return nullptr;
    return LoadObjectByInstanceID(found->second);
}
} // namespace

std::string PreloadEarlyGlobalManagers(const std::string& path)
{
    RegisterSettingsFieldNameConversions();
    const ClassAndInstanceIDs managers = ListGlobalManagersOfFile(path);
    static const int kEarlySlots[] = {kPlayerSettingsIndex, kInputManagerIndex, kBuildSettingsIndex,
                                      kGraphicsSettingsIndex, kQualitySettingsIndex};
    ManagerContext& context = GetManagerContext();
    for (int i = 0; i < 5; ++i)
    {
        const int slot = kEarlySlots[i];
        const int classID = context.m_ManagerClassIDs[slot];
        Object* manager = classID == -1 ? nullptr : LoadListedManager(managers, classID);
        // The slot is set before the check, so on failure it holds whatever was loaded, null
        // included. Slots handled earlier stay filled and later ones are not touched.
        SetManagerInContext(slot, manager);
        if (manager == nullptr || !manager->IsDerivedFrom(classID))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    RegisterSettingsFieldNameConversions();
    const ClassAndInstanceIDs managers = ListGlobalManagersOfFile(path);
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = context.m_ManagerClassIDs[slot];
        Object* manager = nullptr;
        // A class ID of -1 marks a slot without a class: it is set to null and nothing is created
        // for it.
        if (classID != -1)
        {
            manager = LoadListedManager(managers, classID);
            if (manager == nullptr)
            {
                manager = CreateGameManagerFromCode(classID);
                ConsolePrintf("Loading manager failed, creating from code %d\n", classID);
            }
        }
        SetManagerInContext(slot, manager);
    }

    const std::string complaint = CheckLoadedGlobalManagers();
    if (!complaint.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", complaint.c_str());
    // Reached only when the check had no complaint. ReserveStartupInstanceIDs also calls
    // ReserveRuntimeInstanceIDs, so the second step happens with or without a persistent manager.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->ReserveStartupInstanceIDs();
    else
        ReserveRuntimeInstanceIDs();
    return std::string();
}

void AssignLoadedLevelManagers(PostLoadAwakeQueue& queue)
{
    // Waking comes before clearing, and both come before the slots are pointed at the live
    // managers.
    queue.AwakeOne(0, kDidLoadThreaded);
    queue.ClearQueue(0);
    AssignLevelManagersFromLiveObjects();
}
