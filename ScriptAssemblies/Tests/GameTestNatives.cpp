#include "GameTestNatives.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Input/InputManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Player/LevelLoading.h"
#include "Player/PreloadManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Serialization/SerializedFile/SerializedFile.h"

namespace
{
// The manager of that class stored in the game folder's "mainData", or 0.
int GameManagerID(const std::string& mainData, int classID)
{
    PersistentManager& persistent = GetPersistentManager();
    int id = 0;
    persistent.Lock();
    if (SerializedDataFile* managers = persistent.OpenSerializedFile(persistent.PathToFileIndex(mainData)))
        for (const SerializedObjectEntry& entry : managers->GetObjects())
            if (entry.classID == classID)
                id = persistent.InstanceIDFromPathAndLocalID(mainData, entry.localID);
    persistent.Unlock();
    return id;
}
}

std::string GameTest_DataFolder()
{
    return ORBEL_GAME_DATA_DIR;
}

namespace
{
int gInputID = 0;
int gResourcesID = 0;

// The game's input settings, with the ride controls' axes, in place of the host's (a level load
// puts the context's managers back), and its resources, which scripts load by name.
void UseGameManagers()
{
    if (Object* input = LoadObjectByInstanceID(gInputID))
        SetManagerInContext(kInputManagerIndex, input);
    if (Object* resources = LoadObjectByInstanceID(gResourcesID))
        SetManagerInContext(kResourceManagerIndex, resources);
}
} // namespace

bool GameTest_FinishLevelLoads()
{
    PreloadManager& preload = GetPreloadManager();
    if (!preload.IsLoadingOrQueued())
        return false;
    preload.WaitForAllOperations();
    UseGameManagers();
    return true;
}

bool GameTest_LoadLevel(const std::string& name)
{
    const std::string mainData = JoinPath(ORBEL_GAME_DATA_DIR, "mainData");
    if (gInputID == 0)
    {
        // The levels name their shared assets relative to the folder.
        SetBaseFolder(ORBEL_GAME_DATA_DIR);
        SetDataFolder(ORBEL_GAME_DATA_DIR);
        SetManagerInContext(kBuildSettingsIndex, LoadObjectByInstanceID(GameManagerID(mainData, BuildSettings::kClassID)));
        gInputID = GameManagerID(mainData, InputManager::kClassID);
        gResourcesID = GameManagerID(mainData, ResourceManager::kClassID);
    }
    const bool loaded = LoadLevelAndWait(name, -1, false);
    UseGameManagers();
    return loaded;
}
