#pragma once
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/GameManager.h"

// What was built: the levels in build order and their data files, the engine version of the
// content, class layout hashes for checking bundles and the build's feature switches.
class BuildSettings : public GlobalGameManager
{
    ORBEL_CLASS(BuildSettings, GlobalGameManager, 141)
    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    ORBEL_DECLARE_OBJECT_SERIALIZE()
    void OnLoadedOrCreated(int awakeMode) override;

    // Empty for an index out of range.
    std::string GetLevelFileName(int levelIndex) const;
    std::string GetLevelName(int levelIndex) const;
    // First level whose name equals `name` ignoring ASCII case, else -1.
    int GetLevelIndexByName(const std::string& name) const;
    unsigned int GetRuntimeClassHash(int classID) const;
    int GetLevelCount() const { return int(levels.size()); }

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    std::map<int, unsigned int> runtimeClassHashes;
    bool hasRenderTexture = true;
    bool reservedFlag1 = false;
    bool reservedFlag7 = false;
    bool enableDynamicBatching = true;
    bool reservedFlag2 = false;
    bool reservedFlag3 = false;
    bool reservedFlag4 = false;
    bool reservedFlag5 = false;
    bool reservedFlag6 = false;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    std::string reservedText;
    int versionNumber;
    std::string m_Version = "1.6.0";
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

ORBEL_DECLARE_CLASS_ENTRY(BuildSettings);
