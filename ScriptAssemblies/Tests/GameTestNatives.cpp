#include "GameTestNatives.h"

#include "Foundation/Files/DataFolders.h"
#include "Foundation/Files/PathUtilities.h"
#include "Input/InputManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Player/LevelLoading.h"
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

bool GameTest_LoadLevel(const std::string& name)
{
    static int inputID = 0;
    static int resourcesID = 0;
    const std::string mainData = JoinPath(ORBEL_GAME_DATA_DIR, "mainData");
    if (inputID == 0)
    {
        // The levels name their shared assets relative to the folder.
        SetBaseFolder(ORBEL_GAME_DATA_DIR);
        SetDataFolder(ORBEL_GAME_DATA_DIR);
        SetManagerInContext(kBuildSettingsIndex, LoadObjectByInstanceID(GameManagerID(mainData, BuildSettings::kClassID)));
        inputID = GameManagerID(mainData, InputManager::kClassID);
        resourcesID = GameManagerID(mainData, ResourceManager::kClassID);
    }
    const bool loaded = LoadLevelAndWait(name, -1, false);
    // The game's input settings, with the ride controls' axes, in place of the host's (a level
    // load puts the context's managers back).
    if (Object* input = LoadObjectByInstanceID(inputID))
        SetManagerInContext(kInputManagerIndex, input);
    // And its resources, which scripts load by name (the rider's dress materials).
    if (Object* resources = LoadObjectByInstanceID(resourcesID))
        SetManagerInContext(kResourceManagerIndex, resources);
    return loaded;
}
