/*
 * Switches the engine's resource lookup between tables made by a test and those of the demo data,
 * and also makes run-time assets, writes crash reports and reads the cursor record. Each of the
 * three calls that install resources starts with ResourceTest_ClearResources, so one set-up is in
 * force at a time. Flags in this file remember what that call has to undo.
 * StartResourceTestServices must run first, because it creates the persistent manager and directs
 * the crash reports to the tests' folder.
 */
#include "ResourceTestNatives.h"

#include "Mono/Bindings/ScriptLivenessWalk.h"

#include "CrashReporter/CrashReporter.h"
#include "Foundation/Files/PathUtilities.h"
#include "Mono/ScriptingAPI.h"
#include "Mono/ScriptingObjectToNative.h"
#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/CursorSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/TagManager.h"
#include "ObjectModel/TextAsset.h"
#include "Player/UnusedAssetCollection.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Serialization/Resources/ResourceManager.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Textures/Texture2D.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string ResourceTest_DemoDataFolder()
{
    return ORBEL_DATA_DIR;
}

// Pairs each path with the asset at the same index and stops at the shorter list. A null array
// installs an empty manager.
void ResourceTest_SetResources(const std::vector<std::string>& paths, ScriptingArrayPtr assets)
{
    ResourceTest_ClearResources();
    ResourceManager* manager = static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
    const int count = assets ? ScriptingArrayLength(assets) : 0;
    for (int i = 0; i < count && size_t(i) < paths.size(); ++i)
        manager->AddResource(paths[size_t(i)], ScriptingObjectToNative<Object>(ScriptingArrayGetObjectElement(assets, i)));
    // Installed only once it is filled, so a lookup never meets a half-built table.
    SetManagerInContext(kResourceManagerIndex, manager);
}

namespace
{
// The base folder before the demo data's resources were installed; set while they are.
bool gDemoResources = false;
std::string gBaseFolderBefore;
// Set while the built-in library path is remapped to the demo's file. It tells
// ResourceTest_ClearResources to empty the table and drop the remap.
bool gDemoBuiltinResources = false;
// The key of the path remap: setting and removing it must use the same string.
const char* const kBuiltinResourcesLibraryPath = "library/orbel default resources";
} // namespace

// Can be called at any time and repeatedly: each part acts only if its manager or flag is set.
void ResourceTest_ClearResources()
{
    if (Object* old = GetManagerPtrByContextIndex(kResourceManagerIndex))
    {
        // The slot is emptied before the deletion, so the context never holds a pointer to a
        // deleted manager.
        SetManagerInContext(kResourceManagerIndex, nullptr);
        DeleteObjectNow(old);
    }
    if (gDemoResources)
    {
        SetBaseFolder(gBaseFolderBefore);
        gDemoResources = false;
    }
    if (gDemoBuiltinResources)
    {
        GetBuiltinResources().Clear();
        GetPersistentManager().SetPathRemap(kBuiltinResourcesLibraryPath, "");
        gDemoBuiltinResources = false;
    }
}

void ResourceTest_UseDemoBuiltinResources()
{
    ResourceTest_ClearResources();
    gDemoBuiltinResources = true;
    // The remap has to be in place before the table is filled, and the old entries are cleared in
    // between. After this call the resource manager slot is empty, since the clearing at the top
    // removed any manager there.
    GetPersistentManager().SetPathRemap(kBuiltinResourcesLibraryPath, JoinPath(ORBEL_DATA_DIR, kBuiltinResourcesDataFileName));
    GetBuiltinResources().Clear();
    FillBuiltinResources();
}

void ResourceTest_UseDemoDataResources()
{
    ResourceTest_ClearResources();
    // "mainData" names the shared assets relative to its own folder.
    gBaseFolderBefore = GetBaseFolder();
    gDemoResources = true;
    SetBaseFolder(ORBEL_DATA_DIR);
    PersistentManager& persistent = GetPersistentManager();
    const std::string mainData = JoinPath(ORBEL_DATA_DIR, "mainData");
    // Stays 0 when the file cannot be opened or lists no resource manager. If it listed several,
    // the last would be used.
    int resourcesID = 0;
    // Held while the opened file's object list is walked, and released before the manager itself
    // is loaded.
    persistent.Lock();
    if (SerializedDataFile* managers = persistent.OpenSerializedFile(persistent.PathToFileIndex(mainData)))
        for (const SerializedObjectEntry& entry : managers->GetObjects())
            if (entry.classID == ResourceManager::kClassID)
                resourcesID = persistent.InstanceIDFromPathAndLocalID(mainData, entry.localID);
    persistent.Unlock();
    SetManagerInContext(kResourceManagerIndex, LoadObjectByInstanceID(resourcesID));
}

ScriptingObjectPtr ResourceTest_NewText(const std::string& name, const std::string& text)
{
    TextAsset* asset = CreateObjectFromCode<TextAsset>();
    asset->SetName(name.c_str());
    // Passed as a C string, so the text ends at its first zero character.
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
    // A file stream does not create missing folders, so the folder is made first. A folder that
    // already exists is no error.
    std::filesystem::create_directories(GetCrashReportFolder());
    // Opening for output replaces a report of the same name. Binary mode keeps the encoded bytes
    // unchanged.
    std::ofstream file(GetCrashReportFolder() + "/" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ScriptingObjectPtr ResourceTest_NewTexture(const std::string& name)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    texture->SetName(name.c_str());
    return ObjectToScriptingObject(texture);
}

int ResourceTest_CursorTexture()
{
    // Gives the texture's instance ID and not the object, so a test compares it with the ID of the
    // texture it set.
    return CursorSettings::Get().m_CurrentCursor.textureInstanceID;
}

float ResourceTest_CursorHotspotX()
{
    return CursorSettings::Get().m_CurrentCursor.hotspotX;
}

float ResourceTest_CursorHotspotY()
{
    return CursorSettings::Get().m_CurrentCursor.hotspotY;
}

void ResourceTest_RegisterForAssetCollection(ScriptingObjectPtr object)
{
    RegisterObjectClassForAssetCollection(object);
}

// The environment variable is set with overwriting on, so a cache folder already chosen in the
// environment does not win over the tests' folder.
void StartResourceTestServices(const std::string& folder)
{
    // Crash reports go below the tests' own folder, never into the user's caches.
    setenv("XDG_CACHE_HOME", (folder + "/caches").c_str(), 1);
    CreatePersistentManager();
    TagManager::RegisterDefaultTagsAndLayers();
    // As in the player: Resources.UnloadUnusedAssets runs the collection.
    InstallUnusedAssetCollector();
}
