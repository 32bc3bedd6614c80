#include "ResourceTestNatives.h"

#include "CrashReporter/CrashReporter.h"
#include "Loading/AssetBundle.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/TagManager.h"
#include "ObjectModel/TextAsset.h"
#include "Player/UnusedAssetCollection.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/ResourceManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string ResourceTest_DemoDataFolder()
{
    return ORBEL_DATA_DIR;
}

void ResourceTest_SetResources(const std::vector<std::string>& paths, ScriptingArrayPtr assets)
{
    ResourceTest_ClearResources();
    ResourceManager* manager = static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    const int count = assets ? ScriptingArrayLength(assets) : 0;
    for (int i = 0; i < count && size_t(i) < paths.size(); ++i)
        manager->AddResource(paths[size_t(i)], ScriptingObjectToNative<Object>(ScriptingArrayGetObjectElement(assets, i)));
    SetManagerInContext(kResourceManagerIndex, manager);
}

void ResourceTest_ClearResources()
{
    if (Object* old = GetManagerPtrByContextIndex(kResourceManagerIndex))
    {
        SetManagerInContext(kResourceManagerIndex, nullptr);
        DeleteObjectNow(old);
    }
}

ScriptingObjectPtr ResourceTest_NewText(const std::string& name, const std::string& text)
{
    TextAsset* asset = CreateObjectFromCode<TextAsset>();
    asset->SetName(name.c_str());
    asset->SetScriptTextRaw(text.c_str());
    return ObjectToScriptingObject(asset);
}

int ResourceTest_CollectUnusedAssets()
{
    return CollectUnusedAssets();
}

void ResourceTest_WriteCrashReport(const std::string& name, long long timestamp)
{
    CrashReport report;
    report.hasTimestamp = true;
    report.timestamp = uint64_t(timestamp);
    report.signalNumber = 11;
    report.processName = "OrbelPlayer";
    const std::vector<uint8_t> bytes = EncodeCrashReport(report);
    std::filesystem::create_directories(GetCrashReportFolder());
    std::ofstream file(GetCrashReportFolder() + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void RegisterResourceTestClasses()
{
    RegisterClass_AssetBundle();
    RegisterClass_BuildSettings();
    RegisterClass_ResourceManager();
}

void StartResourceTestServices(const std::string& folder)
{
    // Crash reports go below the tests' own folder, never into the user's caches.
    setenv("XDG_CACHE_HOME", (folder + "/caches").c_str(), 1);
    CreatePersistentManager();
    TagManager::RegisterDefaultTagsAndLayers();
    // As in the player: Resources.UnloadUnusedAssets runs the collection.
    InstallUnusedAssetCollector();
}
