/*
 * Gives each loading test a running scene runtime, a persistent manager and its own temporary
 * folder, and takes them down again afterwards. Tests create objects, write them to a file or to
 * memory, which also deletes the originals, and then reach them by path and local ID. Those two
 * are first turned into an instance ID, which serves both for loading the object and for asking
 * whether it is already loaded.
 */
#include "TestSupport/LoadingTestSupport.h"

#include "TestSupport/SceneObjectRuntime.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/TextAsset.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>

void LoadingTest::SetUp()
{
    StartSceneObjectRuntime(
        {&RegisterClass_AssetBundle, &RegisterClass_BuildSettings, &RegisterClass_TimeManager, &RegisterClass_DelayedCallManager});
    CreatePersistentManager();
    m_Folder = MakeTemporaryFolder("loading");
}

void LoadingTest::TearDown()
{
    // Objects go first, while the manager and the runtime still exist; those two then stop in the
    // reverse of their start order. The pointers are gathered in a separate list before the first
    // deletion.
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    CleanupPersistentManager();
    StopSceneObjectRuntime();
    std::filesystem::remove_all(m_Folder);
}

TextAsset* LoadingTest::MakeText(const char* name, const char* text)
{
    TextAsset* asset = CreateObjectFromCode<TextAsset>();
    asset->SetName(name);
    asset->SetScriptTextRaw(text);
    return asset;
}

AssetInfo LoadingTest::Info(const Object* asset, int preloadIndex, int preloadSize)
{
    AssetInfo info;
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    info.asset = PPtr<Object>(asset);
    return info;
}

namespace
{
void AddAll(SerializedFileWriter& writer, const std::vector<Object*>& objects)
{
    // Local IDs start at 1, so objects[0] is found again as local ID 1 and objects[2] as 3.
    for (size_t i = 0; i < objects.size(); ++i)
        writer.AddObject(objects[i], int32_t(i + 1));
}

void DeleteAll(const std::vector<Object*>& objects)
{
    for (Object* object : objects)
        DeleteObjectNow(object);
}
} // namespace

bool LoadingTest::WriteAndForget(const std::string& path, const std::vector<Object*>& objects)
{
    SerializedFileWriter writer;
    AddAll(writer, objects);
    const bool written = writer.WriteToFile(path);
    // Deletion follows the write whether or not it succeeded, so the caller's pointers are dead on
    // return. An object may stand in the list only once, as each entry is deleted.
    DeleteAll(objects);
    return written;
}

std::vector<uint8_t> LoadingTest::WriteToMemoryAndForget(const std::vector<Object*>& objects)
{
    SerializedFileWriter writer;
    AddAll(writer, objects);
    std::vector<uint8_t> bytes = writer.WriteToMemory();
    DeleteAll(objects);
    return bytes;
}

int LoadingTest::InstanceIDOf(const std::string& path, int localID)
{
    return GetPersistentManager().InstanceIDFromPathAndLocalID(path, localID);
}

Object* LoadingTest::Load(const std::string& path, int localID)
{
    return PPtr<Object>(InstanceIDOf(path, localID)).Resolve();
}

bool LoadingTest::IsLoaded(const std::string& path, int localID)
{
    // Looks the instance ID up instead of resolving a PPtr as Load does, so that asking does not
    // itself bring the object in.
    return FindObjectByInstanceID(InstanceIDOf(path, localID)) != nullptr;
}
