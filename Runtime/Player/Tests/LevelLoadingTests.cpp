#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "PlayerTestData.h"
#include "StateHash.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/TextAsset.h"
#include "Foundation/Utilities/Word.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Player/SceneUtilities.h"
#include "Player/UnusedAssetCollection.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/GameObject.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Resources/ResourceManager.h"
#include "TestSupport/TempFolder.h"

namespace
{
std::vector<int> s_LevelWasLoaded;
std::vector<std::string> s_LevelWasLoadedBy; // receivers' game objects, in order
std::function<void(Object&)> s_OnLevelWasLoaded;

void RecordLevelWasLoaded(Object* receiver, int, MessageData& data)
{
    s_LevelWasLoaded.push_back(int(data.data));
    s_LevelWasLoadedBy.push_back(receiver->GetName());
    if (s_OnLevelWasLoaded)
        s_OnLevelWasLoaded(*receiver);
}

int s_Collections = 0;
void CountCollection()
{
    ++s_Collections;
}

GameObject* FindGameObject(const std::string& name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    for (int id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            if (name == object->GetName())
                return static_cast<GameObject*>(object);
    return nullptr;
}

int CountGameObjects(const std::string& name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    int count = 0;
    for (int id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            count += name == object->GetName() ? 1 : 0;
    return count;
}

bool IsLiveSceneObject(const std::string& name)
{
    GameObject* go = FindGameObject(name);
    return go != nullptr && !go->IsPersistent() && go->IsActiveInHierarchy() && go->IsInActiveList();
}

// A data folder with three scenes: "Menu" in mainData, "Track" in level0, "Garage" in level1;
// the player is started and has loaded the first level.
class LevelLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("levels");
        InitObjectRuntime();
        {
            PlayerDataWriter writer(m_Folder);
            // Resources: two under one path, one under a key with upper-case letters; 1 and 4
            // depend on each other, 2 on 4; 5 is no resource.
            TestResources resources = {"props.assets", {{"props/pair", 1}, {"props/pair", 2}, {"Props/Upper", 3}}, {{1, {4}}, {4, {1}}, {2, {4}}}};
            writer.WriteMainData({"Assets/Scenes/Menu.scene", "Assets/Scenes/Track.scene", "Assets/Scenes/Garage.scene"}, {{"Boot"}},
                                 resources);
            writer.WriteTextAssets("props.assets", {"P1", "P2", "P3", "P4", "P5"});
            writer.WriteLevel("prefab.assets", {{"Prefab"}, {"Part", 0}});
            writer.WriteLevel("level0", {{"Rider"}, {"Wheel", 0}, {"Ground"}});
            writer.WriteLevel("level1", {{"Car"}});
            writer.WriteTextAssets("far.assets", {"Far", "Farther"});
            writer.WriteSharedAssets("sharedassets2.assets", {"Paint", "Decal"}, {"Spare"}, "far.assets");
            std::filesystem::create_directory(m_Folder + "/bundle");
            writer.WriteLevel("bundle/bonus", {{"Coin"}});
        }
        ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder, m_Folder));
        RegisterMessageHandler(Transform::kClassID, kOnLevelWasLoaded, &RecordLevelWasLoaded, 0);
        ASSERT_TRUE(PlayerInitEngineGraphics());
        GetPersistentManager().SetIntegrationPollInterval(0.0005);
        SetUnusedAssetCollector(&CountCollection);
        s_LevelWasLoaded.clear();
        s_LevelWasLoadedBy.clear();
        s_OnLevelWasLoaded = nullptr;
        s_Collections = 0;
        LoadFirstLevelAtStartup();
    }
    void TearDown() override
    {
        SetUnusedAssetCollector(nullptr);
        if (GetPersistentManagerPtr() != nullptr)
            PlayerShutdown(true, true);
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
        GetPlayerState() = PlayerState();
    }

    // Runs frames of the loop until the condition holds; false when it never did.
    static bool RunFramesUntil(const std::function<bool()>& condition, int maxFrames = 20000)
    {
        for (int frame = 0; frame < maxFrames; ++frame)
        {
            if (condition())
                return true;
            PlayerLoop(false, true, nullptr);
        }
        return condition();
    }

    std::string m_Folder;
};
} // namespace

TEST_F(LevelLoadingTest, FirstLevelComesFromMainDataAsLiveSceneObjects)
{
    EXPECT_TRUE(IsLiveSceneObject("Boot"));
    EXPECT_EQ(0, GetLoadedLevelIndex());
    EXPECT_EQ("Menu", GetLoadedLevelName());
    EXPECT_EQ(3, GetLevelCount());
    EXPECT_FALSE(IsLoadingLevel());
    // The first level sends no level-loaded message and collects nothing.
    EXPECT_TRUE(s_LevelWasLoaded.empty());
    EXPECT_EQ(0, s_Collections);
}

TEST_F(LevelLoadingTest, BroadcastsReachActiveGameObjectsInInstanceIDOrder)
{
    // Objects made at run time get ever lower instance IDs: "First" is reached first.
    GameObject& last = *CreateGameObjectWithTransform("Last");
    GameObject& doomed = *CreateGameObjectWithTransform("Doomed");
    GameObject& idle = *CreateGameObjectWithTransform("Idle");
    GameObject& first = *CreateGameObjectWithTransform("First");
    ASSERT_LT(first.GetInstanceID(), doomed.GetInstanceID());
    idle.SetActive(false);
    // Moving the first to the end of the active list leaves the instance IDs to decide the order.
    first.SetActive(false);
    first.SetActive(true);
    std::vector<int> expectedIDs = {first.GetInstanceID(), last.GetInstanceID()};
    if (GameObject* boot = FindGameObject("Boot"))
        expectedIDs.push_back(boot->GetInstanceID());
    std::sort(expectedIDs.begin(), expectedIDs.end());
    std::vector<std::string> expected;
    for (int id : expectedIDs)
        expected.push_back(FindObjectByInstanceID(id)->GetName());

    // The first receiver destroys another game object: the broadcast never reaches it.
    s_OnLevelWasLoaded = [&](Object& receiver) {
        if (std::string(receiver.GetName()) == "First")
            DestroyObjectWithChecks(&doomed, false);
    };
    MessageData level = MessageData::Int(7);
    BroadcastMessageToAllGameObjects(kOnLevelWasLoaded, level);
    EXPECT_EQ(expected, s_LevelWasLoadedBy);
    EXPECT_EQ(nullptr, FindGameObject("Doomed"));
    EXPECT_EQ(std::vector<int>(expected.size(), 7), s_LevelWasLoaded);
}

TEST_F(LevelLoadingTest, ALevelPreloadsTheAssetsItsSharedAssetsList)
{
    PreloadLevelOperation* operation = LoadLevelAsync("", 2, false, false);
    ASSERT_NE(nullptr, operation);
    // One counter over the three listed assets and the level's two objects. No frame runs, so
    // nothing read is integrated: the loading thread stops after the list, before the level's
    // objects, with three of the five reads done (the guard only bounds a failing wait).
    const float listRead = 0.9f * (3.0f / 5.0f);
    for (int wait = 0; wait < 20000 && operation->GetProgress() < listRead; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FLOAT_EQ(listRead, operation->GetProgress());
    ASSERT_TRUE(RunFramesUntil([&] { return operation->IsDone(); }));
    EXPECT_EQ(1.0f, operation->GetProgress());
    operation->Release();
    ASSERT_TRUE(IsLiveSceneObject("Car"));
    std::vector<int> ids;
    Object::FindAllDerivedObjects(PreloadData::kClassID, &ids, false);
    ASSERT_EQ(1u, ids.size());
    std::vector<std::string> listed;
    for (const PPtr<Object>& asset : static_cast<PreloadData*>(FindObjectByInstanceID(ids[0]))->m_Assets)
        if (Object* object = FindObjectByInstanceID(asset.GetInstanceID()))
            listed.push_back(object->GetName());
    EXPECT_EQ(std::vector<std::string>({"Paint", "Decal", "Far"}), listed) << "listed assets are loaded, in list order";
    // Only the list reads from a file the level does not own.
    EXPECT_EQ(nullptr, FindObjectByInstanceID(GetPersistentManager().InstanceIDFromPathAndLocalID("far.assets", 2)));
}

namespace
{
// Instance IDs of the resource file's objects by local ID, and which of them are loaded.
int PropID(int localID)
{
    return GetPersistentManager().InstanceIDFromPathAndLocalID("props.assets", localID);
}

std::vector<int> PropIDs(std::vector<int> localIDs)
{
    std::vector<int> ids;
    for (int localID : localIDs)
        ids.push_back(PropID(localID));
    return ids;
}

std::vector<int> LoadedProps()
{
    std::vector<int> loaded;
    for (int localID = 1; localID <= 5; ++localID)
        if (FindObjectByInstanceID(PropID(localID)) != nullptr)
            loaded.push_back(localID);
    return loaded;
}

std::vector<int> IDsOf(ResourceManager::Range range)
{
    std::vector<int> ids;
    for (auto entry = range.first; entry != range.second; ++entry)
        ids.push_back(entry->second.GetInstanceID());
    return ids;
}
} // namespace

TEST_F(LevelLoadingTest, ResourcesAreFoundByLowerCasePathAndLoadWithWhatTheyDependOn)
{
    ResourceManager& resources = GetResourceManager();
    EXPECT_EQ(PropIDs({1, 2}), IDsOf(resources.GetPathRange("PROPS/Pair"))) << "both entries of the path, in stored order";
    EXPECT_TRUE(IDsOf(resources.GetPathRange("Props/Upper")).empty()) << "a key with upper-case letters is never found";
    EXPECT_TRUE(IDsOf(resources.GetPathRange("props/upper")).empty());
    EXPECT_TRUE(LoadedProps().empty());

    PreloadLevelOperation* none = CreateResourcesLoadOperation("props/none");
    EXPECT_TRUE(none->IsDone()) << "nothing to read: done at once";
    EXPECT_EQ(1.0f, none->GetProgress());
    none->Release();

    // A path's entries and, the cycle walked once, what they depend on, in ascending ID order.
    const struct
    {
        const char* path;
        std::vector<int> read;
    } loads[] = {{"Props/PAIR", {1, 2, 4}}, {"", {1, 2, 3, 4}}};
    for (const auto& load : loads)
    {
        SCOPED_TRACE(load.path);
        PreloadLevelOperation* operation = CreateResourcesLoadOperation(load.path);
        std::vector<int> expected = PropIDs(load.read);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, operation->GetPreloadList());
        ASSERT_TRUE(RunFramesUntil([&] { return operation->IsDone(); }));
        operation->Release();
        EXPECT_EQ(load.read, LoadedProps());
    }
}

TEST_F(LevelLoadingTest, PreloadingDependenciesFollowsEachOnceAndLeavesTheAssetItself)
{
    // 2 needs 4, which needs 1, which needs 4 again.
    GetResourceManager().PreloadDependencies(PropID(2));
    EXPECT_EQ(std::vector<int>({1, 4}), LoadedProps());
    std::set<int> collected;
    GetResourceManager().CollectDependencies(PropID(2), collected);
    EXPECT_EQ(std::set<int>({PropID(1), PropID(2), PropID(4)}), collected);
}

TEST_F(LevelLoadingTest, SingleLoadsReplaceTheSceneByIndexAndByName)
{
    LogCapture capture;
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    EXPECT_EQ(0u, capture.AllText().find("UnloadTime: ")) << capture.AllText();
    EXPECT_EQ(nullptr, FindGameObject("Boot"));
    for (const char* name : {"Rider", "Wheel", "Ground"})
        EXPECT_TRUE(IsLiveSceneObject(name)) << name;
    Transform* wheel = FindGameObject("Wheel")->GetComponent<Transform>();
    ASSERT_NE(nullptr, wheel);
    EXPECT_EQ(FindGameObject("Rider")->GetComponent<Transform>(), wheel->GetParent());
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ("Track", GetLoadedLevelName());
    EXPECT_EQ(std::vector<int>({1, 1, 1}), s_LevelWasLoaded);
    EXPECT_EQ(1, s_Collections);

    // A name matching only in letter case resolves to the scene.
    ASSERT_TRUE(LoadLevelAndWait("gARAGE", -1, false));
    for (const char* name : {"Rider", "Wheel", "Ground"})
        EXPECT_EQ(nullptr, FindGameObject(name)) << name;
    EXPECT_TRUE(IsLiveSceneObject("Car"));
    EXPECT_EQ(2, GetLoadedLevelIndex());
    EXPECT_EQ("Garage", GetLoadedLevelName());
}

// A level file cut short of its stored size opens as an empty scene with an error naming the
// file, not as a silent success; whole, the same level holds its object.
TEST_F(LevelLoadingTest, ALevelFileCutShortLoadsNothingAndSaysWhichFile)
{
    const std::string path = m_Folder + "/level1";
    const uintmax_t size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size / 2);
    {
        LogCapture capture;
        ASSERT_TRUE(LoadLevelAndWait("Garage", -1, false));
        EXPECT_EQ("Garage", GetLoadedLevelName());
        EXPECT_EQ(nullptr, FindGameObject("Car"));
        EXPECT_TRUE(capture.Contains("Failed to read file 'level1' because it is corrupted.")) << capture.AllText();
    }
    LogCapture capture;
    ASSERT_TRUE(LoadLevelAndWait("Track", -1, false));
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    EXPECT_FALSE(capture.Contains("because it is corrupted")) << capture.AllText();
}

TEST_F(LevelLoadingTest, KeptObjectsSurviveASingleLoadWithWhatTheyReference)
{
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    GameObject* rider = FindGameObject("Rider");
    const int riderID = rider->GetInstanceID();
    MarkDontDestroyOnLoad(rider);
    // A kept object destroyed meanwhile drops out silently.
    GameObject* ground = FindGameObject("Ground");
    MarkDontDestroyOnLoad(ground);
    DestroyObjectWithChecks(ground, false);
    // An object the user marked don't-save keeps the flag.
    GameObject* cache = &CreateGameObject("Cache", nullptr);
    cache->SetHideFlags(4);

    LogCapture capture;
    ASSERT_TRUE(LoadLevelAndWait("", 2, false));
    EXPECT_TRUE(capture.s_Entries.empty()) << capture.AllText();
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    EXPECT_TRUE(IsLiveSceneObject("Wheel"));
    EXPECT_TRUE(IsLiveSceneObject("Car"));
    EXPECT_EQ(0, FindGameObject("Rider")->GetHideFlags());
    EXPECT_EQ(0, FindGameObject("Wheel")->GetComponent<Transform>()->GetHideFlags());
    ASSERT_NE(nullptr, FindGameObject("Cache"));
    EXPECT_EQ(4, FindGameObject("Cache")->GetHideFlags());
    EXPECT_EQ(std::vector<int>({riderID}), GetPlayerState().keptObjects);

    // Resetting the state forgets the kept objects: the next load takes them.
    SetLoadedLevel(2);
    ASSERT_TRUE(LoadLevelAndWait("Track", -1, false));
    EXPECT_EQ(1, CountGameObjects("Rider"));
    EXPECT_EQ(1, CountGameObjects("Wheel"));
    EXPECT_EQ(0, CountGameObjects("Car"));
    EXPECT_EQ(1, GetLoadedLevelIndex());
}

TEST_F(LevelLoadingTest, AdditiveLoadKeepsTheSceneAndTheLoadedLevel)
{
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    s_LevelWasLoaded.clear();
    LogCapture capture;
    ASSERT_TRUE(LoadLevelAndWait("", 2, true));
    EXPECT_EQ(std::string::npos, capture.AllText().find("UnloadTime")) << capture.AllText();
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    EXPECT_TRUE(IsLiveSceneObject("Car"));
    EXPECT_EQ(1, GetLoadedLevelIndex());
    EXPECT_EQ("Track", GetLoadedLevelName());
    EXPECT_TRUE(s_LevelWasLoaded.empty());

    // The same level added twice gives two copies.
    ASSERT_TRUE(LoadLevelAndWait("Garage", -1, true));
    EXPECT_EQ(2, CountGameObjects("Car"));
}

TEST_F(LevelLoadingTest, StreamedLevelGoesByItsName)
{
    EXPECT_FALSE(IsStreamedLevelAvailable("Bonus"));
    ASSERT_TRUE(GetPersistentManager().LoadExternalStream("BuildPlayer-Bonus", m_Folder + "/bundle/bonus"));
    EXPECT_TRUE(IsStreamedLevelAvailable("Bonus"));
    ASSERT_TRUE(LoadLevelAndWait("Bonus", -1, false));
    EXPECT_TRUE(IsLiveSceneObject("Coin"));
    EXPECT_EQ(nullptr, FindGameObject("Boot"));
    EXPECT_EQ(-1, GetLoadedLevelIndex());
    EXPECT_EQ("Bonus", GetLoadedLevelName());
    EXPECT_EQ(std::vector<int>({-1}), s_LevelWasLoaded);
    // The bundle's file stays registered for the next load.
    EXPECT_TRUE(IsStreamedLevelAvailable("Bonus"));
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    EXPECT_EQ("Track", GetLoadedLevelName());
}

TEST_F(LevelLoadingTest, LevelsOutsideTheBuildSettingsAreRefused)
{
    struct Case
    {
        const char* name;
        int index;
        const char* shown;
    };
    for (const Case& c : {Case{"Nowhere", -1, "Level 'Nowhere' (-1)"}, Case{"", 7, "Level '' (7)"}, Case{"", -1, "Level '' (-1)"}})
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, LoadLevelAsync(c.name, c.index, false, false));
        ASSERT_EQ(1u, capture.s_Entries.size());
        EXPECT_EQ(std::string(c.shown) + " couldn't be loaded because it has not been added to the build settings.\n"
                                         "To add a level to the build settings use the menu File->Build Settings...",
                  capture.s_Entries[0].message);
        EXPECT_FALSE(IsLoadingLevel());
    }
    std::string levelPath, sharedAssets;
    int resolved = 0;
    ASSERT_TRUE(ResolveLevelToLoad("", 1, levelPath, sharedAssets, resolved));
    EXPECT_EQ("level0", levelPath);
    EXPECT_EQ("sharedassets1.assets", sharedAssets);
    EXPECT_EQ(1, resolved);
    ASSERT_TRUE(ResolveLevelToLoad("menu", -1, levelPath, sharedAssets, resolved));
    EXPECT_EQ("mainData", levelPath);
    EXPECT_EQ("sharedassets0.assets", sharedAssets);
    EXPECT_EQ(0, resolved);
}

TEST_F(LevelLoadingTest, AsyncLoadProgressesThroughFramesAndCompletesInOne)
{
    PreloadLevelOperation* operation = LoadLevelAsync("Track", -1, false, false);
    ASSERT_NE(nullptr, operation);
    EXPECT_TRUE(IsLoadingLevel());
    float last = 0.0f;
    bool sceneUntouchedWhileReading = true;
    ASSERT_TRUE(RunFramesUntil([&] {
        const float progress = operation->GetProgress();
        EXPECT_GE(progress, last);
        last = progress;
        if (!operation->IsDone())
            sceneUntouchedWhileReading = sceneUntouchedWhileReading && FindGameObject("Boot") != nullptr && FindGameObject("Rider") == nullptr;
        return operation->IsDone();
    }));
    EXPECT_TRUE(sceneUntouchedWhileReading);
    EXPECT_EQ(1.0f, operation->GetProgress());
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    EXPECT_EQ(nullptr, FindGameObject("Boot"));
    EXPECT_TRUE(RunFramesUntil([] { return !IsLoadingLevel(); }));
    // The manager lets go of its reference once the operation is finished.
    EXPECT_TRUE(RunFramesUntil([&] { return operation->GetRefCount() == 1; }));
    operation->Release();
}

TEST_F(LevelLoadingTest, HeldBackActivationWaitsAtTheEndOfReading)
{
    PreloadLevelOperation* operation = LoadLevelAsync("", 1, false, false);
    ASSERT_NE(nullptr, operation);
    operation->SetAllowSceneActivation(false);
    ASSERT_TRUE(RunFramesUntil([&] { return operation->GetProgress() >= 0.9f; }));
    for (int frame = 0; frame < 20; ++frame)
        PlayerLoop(false, true, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_TRUE(IsLoadingLevel());
    EXPECT_NE(nullptr, FindGameObject("Boot"));
    EXPECT_EQ(nullptr, FindGameObject("Rider"));

    operation->SetAllowSceneActivation(true);
    ASSERT_TRUE(RunFramesUntil([&] { return operation->IsDone(); }));
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    operation->Release();
}

// A load that must complete in the next frame but may not activate its scene used to keep the
// frame waiting for ever; the frame now integrates it as final.
TEST_F(LevelLoadingTest, MustCompleteLoadHeldBackByActivationEndsInTheNextFrame)
{
    PreloadLevelOperation* operation = LoadLevelAsync("", 1, false, true);
    ASSERT_NE(nullptr, operation);
    operation->SetAllowSceneActivation(false);
    PlayerLoop(false, true, nullptr);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(IsLoadingLevel());
    EXPECT_TRUE(IsLiveSceneObject("Rider"));
    operation->Release();
}

TEST_F(LevelLoadingTest, UnusedAssetCollectionRunsAsAnOperation)
{
    PreloadManagerOperation* operation = CreateUnloadUnusedAssetsOperation();
    EXPECT_FALSE(operation->IsDone());
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(1, s_Collections);
    operation->Release();
}

TEST_F(LevelLoadingTest, UnusedAssetsGoUnlessARootReachesThem)
{
    auto makeText = [](const char* name, int hideFlags) {
        Object* text = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        text->SetName(name);
        text->SetHideFlags(hideFlags);
        return text->GetInstanceID();
    };
    const int dropped = makeText("Dropped", 0), kept = makeText("Kept", kHideDontSave), listed = makeText("Listed", 0);
    // A never-saved list is a root, but its class is a leaf: what it lists is not kept on its account.
    Object* list = Object::CreateObjectOfClass(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    list->SetHideFlags(kHideDontSave);
    static_cast<PreloadData*>(list)->m_Assets.push_back(PPtr<Object>(listed));
    // The prefab file's objects, loaded: the prefab, its transform, its part and the part's
    // transform; only the prefab itself is never saved, the rest is reached through references.
    std::vector<int> prefab;
    for (int localID = 1; localID <= 4; ++localID)
    {
        prefab.push_back(GetPersistentManager().InstanceIDFromPathAndLocalID("prefab.assets", localID));
        ASSERT_NE(nullptr, LoadObjectByInstanceID(prefab.back()));
    }
    Object* root = FindObjectByInstanceID(prefab[0]);
    root->Object::SetHideFlags(kHideDontSave);
    const int boot = FindGameObject("Boot")->GetInstanceID();

    {
        LogCapture capture;
        EXPECT_EQ(2, CollectUnusedAssets());
        EXPECT_NE(std::string::npos, capture.AllText().find(FormatString(
            "\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: %d.\n", GetLiveObjectCount())))
            << capture.AllText();
        EXPECT_NE(std::string::npos, capture.AllText().find("Total: ")) << capture.AllText();
    }
    EXPECT_EQ(nullptr, FindObjectByInstanceID(dropped));
    EXPECT_EQ(nullptr, FindObjectByInstanceID(listed));
    EXPECT_NE(nullptr, FindObjectByInstanceID(kept));
    EXPECT_NE(nullptr, FindObjectByInstanceID(list->GetInstanceID()));
    EXPECT_NE(nullptr, FindObjectByInstanceID(boot)) << "scene objects stay";
    EXPECT_NE(nullptr, GetManagerPtrByContextIndex(kBuildSettingsIndex)) << "managers stay";
    for (int id : prefab)
        EXPECT_NE(nullptr, FindObjectByInstanceID(id)) << id;

    // Unreferenced, the prefab goes whole; its file still has it.
    root->Object::SetHideFlags(0);
    {
        LogCapture capture;
        EXPECT_EQ(4, CollectUnusedAssets());
    }
    for (int id : prefab)
        EXPECT_EQ(nullptr, FindObjectByInstanceID(id)) << id;
    Object* reloaded = LoadObjectByInstanceID(prefab[0]);
    ASSERT_NE(nullptr, reloaded);
    EXPECT_STREQ("Prefab", reloaded->GetName());
    DeleteObjectNow(list);
    DeleteObjectByInstanceID(kept);
}

// The collection indexes its candidates by an array when their IDs lie close together and by a
// hash map when one lies far off; either way the prefab a root keeps stays whole and the rest goes.
TEST_F(LevelLoadingTest, TheCollectionFollowsReferencesWhateverTheSpreadOfTheIDs)
{
    for (const bool spread : {false, true})
    {
        SCOPED_TRACE(spread ? "one ID far off" : "IDs close together");
        std::vector<int> prefab;
        for (int localID = 1; localID <= 4; ++localID)
        {
            prefab.push_back(GetPersistentManager().InstanceIDFromPathAndLocalID("prefab.assets", localID));
            ASSERT_NE(nullptr, LoadObjectByInstanceID(prefab.back()));
        }
        FindObjectByInstanceID(prefab[0])->Object::SetHideFlags(kHideDontSave);
        std::vector<int> dropped = {Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID()};
        if (spread)
            dropped.push_back(Object::CreateObjectOfClass(TextAsset::kClassID, 900000001, kMemBaseObject, kCreateObjectDefault)->GetInstanceID());
        {
            LogCapture capture;
            EXPECT_EQ(int(dropped.size()), CollectUnusedAssets());
        }
        for (int id : dropped)
            EXPECT_EQ(nullptr, FindObjectByInstanceID(id)) << id;
        for (int id : prefab)
            EXPECT_NE(nullptr, FindObjectByInstanceID(id)) << id;
        FindObjectByInstanceID(prefab[0])->Object::SetHideFlags(0);
        LogCapture capture;
        EXPECT_EQ(4, CollectUnusedAssets());
    }
}

namespace
{
std::vector<int> s_StepsRun;
template<int N>
void RecordLevelLoadStep()
{
    s_StepsRun.push_back(N);
}
// The video textures' pause, recorded as step 100.
class RecordingVideoTextures final : public IVideoTextures
{
public:
    void PauseVideoTextures() override { s_StepsRun.push_back(100); }
};
} // namespace

TEST_F(LevelLoadingTest, ASingleLoadRunsTheOtherModulesStepsInOrder)
{
    const LevelLoadStepFunction steps[] = {&RecordLevelLoadStep<0>, &RecordLevelLoadStep<1>, &RecordLevelLoadStep<2>,
                                           &RecordLevelLoadStep<3>, &RecordLevelLoadStep<4>, &RecordLevelLoadStep<5>};
    static_assert(sizeof(steps) / sizeof(steps[0]) == kLevelLoadStepCount, "one recorder per step");
    for (int step = 0; step < kLevelLoadStepCount; ++step)
        SetLevelLoadStep(LevelLoadStep(step), steps[step]);
    RecordingVideoTextures video;
    SetVideoTexturesInterface(&video);
    s_StepsRun.clear();
    // The videos pause while the old scene is still there; the rest follow the unused-asset
    // collection in their fixed order.
    s_OnLevelWasLoaded = [](Object&) { s_StepsRun.push_back(-1); };
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    EXPECT_EQ(std::vector<int>({100, 0, 1, 2, 3, 4, 5, -1, -1, -1}), s_StepsRun);
    EXPECT_EQ(1, s_Collections);
    s_StepsRun.clear();
    ASSERT_TRUE(LoadLevelAndWait("", 2, true));
    EXPECT_TRUE(s_StepsRun.empty()) << "an additive load runs none of them";
    for (int step = 0; step < kLevelLoadStepCount; ++step)
        SetLevelLoadStep(LevelLoadStep(step), nullptr);
    SetVideoTexturesInterface(nullptr);
}

TEST_F(LevelLoadingTest, AnAssetLoadedDuringTheWalkIsReportedAndSurvivesTheCollection)
{
    // A script walk that makes the fifth prop load while the collection marks.
    static const ScriptLivenessWalk loadingWalk = {
        +[](AssetCollectionMarker&, int) {}, +[] { LoadObjectByInstanceID(PropID(5)); }, nullptr, nullptr, nullptr};
    SetScriptLivenessWalk(&loadingWalk);
    Object* dropped = Object::CreateObjectOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const int droppedID = dropped->GetInstanceID();
    {
        LogCapture capture;
        CollectUnusedAssets();
        ASSERT_EQ(1u, capture.s_Entries.size()) << capture.AllText();
        EXPECT_EQ("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.",
                  capture.s_Entries[0].message);
    }
    SetScriptLivenessWalk(nullptr);
    EXPECT_EQ(nullptr, FindObjectByInstanceID(droppedID)) << "the collection went on";
    EXPECT_EQ(std::vector<int>({5}), LoadedProps()) << "what loaded meanwhile was no candidate";
}

// The same level gives the same scene from its first frame whether the main thread waits for the
// load (all read objects integrated at once) or runs frames while the loading thread reads it (its
// objects integrated within each frame's budget). The time manager's times are left out: the
// frames the second load spent reading come before them.
TEST_F(LevelLoadingTest, ALevelWaitedForAndALevelLoadedOverFramesGiveTheSameScene)
{
    const struct
    {
        const char* name;
        bool overFrames;
    } cases[] = {{"waited for", false}, {"over frames", true}};
    StateHistory histories[2];
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(cases[c].name);
        if (c > 0)
        {
            TearDown();
            SetUp();
        }
        if (cases[c].overFrames)
        {
            PreloadLevelOperation* operation = LoadLevelAsync("Track", -1, false, false);
            ASSERT_NE(nullptr, operation);
            ASSERT_TRUE(RunFramesUntil([&] { return operation->IsDone(); }));
            operation->Release();
        }
        else
            ASSERT_TRUE(LoadLevelAndWait("Track", -1, false));
        ASSERT_TRUE(IsLiveSceneObject("Rider"));
        for (int frame = 0; frame < 3; ++frame)
        {
            PlayerLoop(false, true, nullptr);
            std::vector<StateHashPart> parts = HashStateParts();
            parts.erase(std::remove_if(parts.begin(), parts.end(), [](const StateHashPart& p) { return std::string(p.name) == "time"; }),
                        parts.end());
            histories[c].push_back(parts);
        }
    }
    EXPECT_EQ("", FirstStateDifference(histories[0], histories[1]));
}
