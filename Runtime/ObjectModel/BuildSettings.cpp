/*
 * Keeps the player's build options: the level list, feature flags, version and class hashes. After
 * loading, the level paths are turned into the file names used at run time and the version text
 * into a number. The lookups then translate between level index, file name and display name,
 * answering bad input with an empty string, -1 or 0.
 */
#include "ObjectModel/BuildSettings.h"

#include "Foundation/Files/PathUtilities.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS(BuildSettings)

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The order of these lines is the stored layout, used for reading and writing alike, so moving
    // or dropping one, reserved fields included, breaks existing data.
    TRANSFER(levels);
    TRANSFER(hasRenderTexture);
    TRANSFER(reservedFlag1);
    TRANSFER(reservedFlag2);
    TRANSFER(reservedFlag3);
    TRANSFER(reservedFlag4);
    TRANSFER(reservedFlag5);
    TRANSFER(reservedFlag6);
    TRANSFER(hasShadows);
    TRANSFER(hasSoftShadows);
    TRANSFER(hasLocalLightShadows);
    TRANSFER(reservedFlag7);
    TRANSFER(enableDynamicBatching);
    TRANSFER(isDebugBuild);
    TRANSFER(usesOnMouseEvents);
    transfer.Align();
    TRANSFER(m_Version);
    transfer.Align();
    TRANSFER(reservedText);
    transfer.Align();
    TRANSFER(runtimeClassHashes);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), versionNumber(int(VersionStringToNumber("1.6.0")))
{
}

void BuildSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // The copy gives the file names the same length as the level list; the entries are then
    // replaced by position. Three levels become mainData, level0 and level1, so the number is one
    // less than the index.
    levelFileNames = levels;
    if (levels.empty())
    {
        levelFileNames.push_back("mainData");
        levels.push_back(std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = FormatString("level%d", int(i - 1));
    }
    versionNumber = int(VersionStringToNumber(m_Version.c_str()));
}

std::string BuildSettings::GetLevelFileName(int levelIndex) const
{
    // File names are filled in only after loading, so their size is checked apart from the level
    // count.
    if (levelIndex < 0 || size_t(levelIndex) >= levelFileNames.size() || levelIndex >= GetLevelCount())
        return std::string();
    return levelFileNames[levelIndex];
}

std::string BuildSettings::GetLevelName(int levelIndex) const
{
    if (levelIndex < 0 || levelIndex >= GetLevelCount())
        return std::string();
    return StripPathExtension(PathLastComponent(levels[levelIndex]));
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const
{
    // Case is ignored, and if two levels in different folders share a name, the lower index wins.
    for (int i = 0; i < GetLevelCount(); ++i)
        if (StrICmp(GetLevelName(i).c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

unsigned int BuildSettings::GetRuntimeClassHash(int classID) const
{
    auto found = runtimeClassHashes.find(classID);
    // 0 stands for an unknown class, so a stored hash of 0 looks the same to the caller.
    return found == runtimeClassHashes.end() ? 0u : found->second;
}

BuildSettings& GetBuildSettings() { return *static_cast<BuildSettings*>(GetManagerByContextIndex(kBuildSettingsIndex)); }
BuildSettings* GetBuildSettingsPtr() { return GetManagerOfClass<BuildSettings>(kBuildSettingsIndex); }
