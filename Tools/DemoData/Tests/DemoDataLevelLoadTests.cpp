#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoData/ContentFields.h"
#include "DemoData/DemoDataWriter.h"
#include "TestSupport/LogCapture.h"
#include "RegisterCoreEngineClasses.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Physics2D/EdgeCollider2D.h"
#include "Physics2D/Joints2D.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Physics2D/Physics2DManager.h"
#include "Physics2D/Rigidbody2D.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "TestSupport/TempFolder.h"

namespace
{
// The live scene game objects of that name (not file-backed, active in the hierarchy).
int CountLiveSceneObjects(const char* name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    int count = 0;
    for (int id : ids)
    {
        auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id));
        if (gameObject != nullptr && std::strcmp(gameObject->GetName(), name) == 0 && !gameObject->IsPersistent() &&
            gameObject->IsActiveInHierarchy())
            ++count;
    }
    return count;
}

bool NamedIn(const std::vector<ContentPlacedObject>& objects, const std::string& name)
{
    for (const ContentPlacedObject& placed : objects)
        if (placed.object->name == name)
            return true;
    return false;
}
} // namespace

TEST(DemoDataLevelLoad, PlayerLoadsBothDemoLevelsAsLiveScenes)
{
    const std::string folder = MakeTemporaryFolder("demolevels");
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RunClassRegistrations();
    InitManagerContext();
    std::string error;
    ASSERT_TRUE(WriteDemoDataFolder(folder, DemoDataOptions(), &error)) << error;
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    InitObjectRuntime();

    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder, folder));
    ASSERT_TRUE(PlayerInitEngineGraphics());
    GetPersistentManager().SetIntegrationPollInterval(0.0005);
    LoadFirstLevelAtStartup();
    ContentScene firstLevel;
    ASSERT_TRUE(ReadDemoFirstLevelContent(firstLevel, &error)) << error;
    const std::vector<ContentPlacedObject> firstObjects = ContentObjectsInMakingOrder(firstLevel);
    for (const ContentPlacedObject& placed : firstObjects)
        EXPECT_EQ(1, CountLiveSceneObjects(placed.object->name.c_str())) << placed.path;

    LogCapture capture;
    ASSERT_TRUE(LoadLevelAndWait("", 1, false));
    EXPECT_NE(std::string::npos, capture.AllText().find("UnloadTime: "));
    EXPECT_EQ(1, GetLoadedLevelIndex());
    ContentScene secondLevel;
    ASSERT_TRUE(ReadDemoSecondLevelContent(secondLevel, &error)) << error;
    const std::vector<ContentPlacedObject> secondObjects = ContentObjectsInMakingOrder(secondLevel);
    ASSERT_FALSE(secondObjects.empty());
    for (const ContentPlacedObject& placed : secondObjects)
    {
        const char* name = placed.object->name.c_str();
        EXPECT_EQ(1, CountLiveSceneObjects(name)) << placed.path;
        if (!placed.parent.empty())
        {
            GameObject* child = nullptr;
            std::vector<int> ids;
            Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
            for (int id : ids)
                if (auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id)))
                    if (std::strcmp(gameObject->GetName(), name) == 0)
                        child = gameObject;
            ASSERT_NE(nullptr, child);
            Transform* parent = child->GetComponent<Transform>()->GetParent();
            ASSERT_NE(nullptr, parent) << placed.path;
            EXPECT_EQ(placed.parent.substr(placed.parent.rfind('/') + 1), parent->GetGameObjectPtr()->GetName());
        }
    }
    for (const ContentPlacedObject& placed : firstObjects)
    {
        if (!NamedIn(secondObjects, placed.object->name))
        {
            EXPECT_EQ(0, CountLiveSceneObjects(placed.object->name.c_str())) << placed.path;
        }
    }

    PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(folder);
    GetPlayerState() = PlayerState();
}

namespace
{
GameObject* FindLiveSceneObject(const char* name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(GameObject::kClassID, &ids, false);
    for (int id : ids)
        if (auto* gameObject = static_cast<GameObject*>(FindObjectByInstanceID(id)))
            if (std::strcmp(gameObject->GetName(), name) == 0 && !gameObject->IsPersistent())
                return gameObject;
    return nullptr;
}
} // namespace

// The game's folder as the build wrote it (the builder's run of the same writer, with the script
// runtime): writing the whole folder again here would double the slowest part of this program.
TEST(DemoDataLevelLoad, TheGameFolderStartsAtItsMenuAndLoadsLevel01WithItsSurfacesOnTheirLayers)
{
    const std::string folder = ORBEL_BUILT_GAME_DATA_DIR;
    ASSERT_TRUE(std::filesystem::exists(folder + "/mainData")) << "no game folder at " << folder << ": build the OrbelGameData target first";
    InitObjectRuntime();
    // The main menu in "mainData", then in play order the world select, the level list, the
    // loading scene, the five tutorial scenes (Level01 with their tutorial's objects), Level01 and
    // the 49 table levels, all of the first level's assets: 58 level files.
    EXPECT_TRUE(std::filesystem::exists(folder + "/level57"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/sharedassets58.assets"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/level58"));

    LogCapture capture;
    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder, folder));
    ASSERT_TRUE(PlayerInitEngineGraphics());
    GetPersistentManager().SetIntegrationPollInterval(0.0005);
    LoadFirstLevelAtStartup();
    EXPECT_EQ("MainMenu", GetLoadedLevelName());
    // Every object of the main menu's content files (the scene is made whole from them) is live.
    std::vector<std::string> menuFiles(GetGameScenes()[0].content.begin(), GetGameScenes()[0].content.end());
    menuFiles.push_back(GetGameScenes()[0].name + std::string(".yaml"));
    ContentScene menu;
    std::string error;
    ASSERT_TRUE(ReadGameContentFiles(kGameContentFolder, menuFiles, menu, &error)) << error;
    const std::vector<ContentPlacedObject> menuObjects = ContentObjectsInMakingOrder(menu);
    // The five objects the menus share, the main menu's 92 and the store's receiver of the app
    // shell's notice ("2. Player").
    EXPECT_EQ(98u, menuObjects.size());
    for (const ContentPlacedObject& placed : menuObjects)
        EXPECT_LE(1, CountLiveSceneObjects(placed.object->name.c_str())) << placed.path;
    ASSERT_TRUE(LoadLevelAndWait("Level01", -1, false));
    EXPECT_EQ("Level01", GetLoadedLevelName());
    for (const DemoSceneNode& node : GetGameLevelNodes())
        EXPECT_EQ(1, CountLiveSceneObjects(node.name)) << node.name;
    // Objects of the sections Level01's table takes from its content files (one or two of each
    // section's) are live, once each.
    for (const char* made : {"HUD Camera", "HudControl6", "MessageUnderlay", "PauseTween", "LevelMenuPanel", "RecordPanel", "CameraRollPrompt",
                             "Controls Camera", "Screen Recorder", "RecordStopButton", "ResumeLabel", "AchievementCenter", "TierMarker",
                             "Controls Panel", "MenuButtonIcon", "StickKnob", "LevelCard", "Completion", "SceneVariants"})
        EXPECT_EQ(1, CountLiveSceneObjects(made)) << made;
    // Ground on layers 13 and 18, the platform on 9, the deadly block on 13.
    const struct
    {
        const char* name;
        int layer;
    } kSurfaces[] = {{"Ground", 13}, {"SlowGround", 18}, {"Platform", 9}, {"DeadlyBlock", 13}};
    for (const auto& surface : kSurfaces)
    {
        GameObject* found = FindLiveSceneObject(surface.name);
        ASSERT_NE(nullptr, found) << surface.name;
        EXPECT_EQ(surface.layer, int(found->GetLayer())) << surface.name;
    }
    // Places the levels' content file gives (`class: Transform` fields), over the code's (none).
    const struct
    {
        const char* name;
        float x, y;
    } kPlaces[] = {{"Crate", -4.0f, 0.4f}, {"EndButton6", 165.0f, -100.0f}};
    for (const auto& place : kPlaces)
    {
        GameObject* found = FindLiveSceneObject(place.name);
        ASSERT_NE(nullptr, found) << place.name;
        EXPECT_EQ(place.x, found->GetComponent<Transform>()->GetLocalPosition().x) << place.name;
        EXPECT_EQ(place.y, found->GetComponent<Transform>()->GetLocalPosition().y) << place.name;
    }
    EXPECT_EQ(std::string::npos, capture.AllText().find("corrupted")) << capture.AllText();

    // A table level of the first world and the last level: Level01's objects around their own
    // ground, the first ground piece on layer 13, the finish zone beyond the start.
    for (const char* level : {"Level02", "Level50"})
    {
        ASSERT_TRUE(LoadLevelAndWait(level, -1, false)) << level;
        EXPECT_EQ(level, GetLoadedLevelName());
        for (const char* name : {"Rider", "Main Camera", "LevelFlow", "HUD", "EndPanel", "Touch Controls", "FinishZone", "Crate"})
            EXPECT_EQ(1, CountLiveSceneObjects(name)) << level << " " << name;
        GameObject* ground = FindLiveSceneObject("Ground");
        ASSERT_NE(nullptr, ground) << level;
        EXPECT_EQ(13, int(ground->GetLayer())) << level;
        GameObject* finish = FindLiveSceneObject("FinishZone");
        ASSERT_NE(nullptr, finish);
        EXPECT_LT(40.0f, finish->GetComponent<Transform>()->GetPosition().x) << level;
    }
    EXPECT_EQ(std::string::npos, capture.AllText().find("corrupted")) << capture.AllText();

    // Each tutorial scene loads by its name with Level01's objects and its tutorial's, each once
    // (their scripts, found in the first level's shared assets, run in the C# tests' load of them).
    for (int scene = 1; scene <= 5; ++scene)
    {
        const std::string name = "Tutorial" + std::to_string(scene);
        ASSERT_TRUE(LoadLevelAndWait(name, -1, false)) << name;
        EXPECT_EQ(name, GetLoadedLevelName());
        for (const DemoSceneNode& node : GetGameLevelNodes())
            EXPECT_EQ(1, CountLiveSceneObjects(node.name)) << name << " " << node.name;
        for (const char* own : {"Tutorial", "HintImage", "HintAtlas"})
            EXPECT_EQ(1, CountLiveSceneObjects(own)) << name << " " << own;
        EXPECT_EQ(scene == 1 ? 1 : 0, CountLiveSceneObjects("HintZoneStart")) << name;
        EXPECT_EQ(scene == 1 ? 0 : 1, CountLiveSceneObjects("StepZoneStart")) << name;
    }
    EXPECT_EQ(std::string::npos, capture.AllText().find("corrupted")) << capture.AllText();

    PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    GetPlayerState() = PlayerState();
}

// The first level's disc hangs in the 2D world on a hinge 0.9 above its centre, its shape
// fitted to its sprite; the ledge below is an edge. Left alone it stays under its pivot; pushed
// sideways it swings about the pivot, keeping its distance to it.
TEST(DemoDataLevelLoad, TheFirstLevelsDiscHangsOnItsHingeAndSwingsAboutIt)
{
    const std::string folder = MakeTemporaryFolder("demodisc");
    InitObjectRuntime();
    RegisterCoreEngineClasses();
    RegisterPhysics2DClasses();
    RunClassRegistrations();
    InitManagerContext();
    std::string error;
    ASSERT_TRUE(WriteDemoDataFolder(folder, DemoDataOptions(), &error)) << error;
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    InitObjectRuntime();

    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder, folder));
    ASSERT_TRUE(PlayerInitEngineGraphics());
    GetPersistentManager().SetIntegrationPollInterval(0.0005);
    LoadFirstLevelAtStartup();
    ASSERT_NE(nullptr, GetPhysics2DManager());
    GameObject* disc = FindLiveSceneObject("Disc 2D");
    GameObject* ledge = FindLiveSceneObject("Ledge 2D");
    ASSERT_TRUE(disc && ledge);
    Rigidbody2D* body = disc->GetComponent<Rigidbody2D>();
    ASSERT_NE(nullptr, body);
    PolygonCollider2D* polygon = disc->GetComponent<PolygonCollider2D>();
    ASSERT_NE(nullptr, polygon);
    EXPECT_GE(polygon->GetShapeCount(), 1);
    EXPECT_FALSE(polygon->GetErrorState());
    HingeJoint2D* hinge = disc->GetComponent<HingeJoint2D>();
    ASSERT_NE(nullptr, hinge);
    ASSERT_NE(nullptr, hinge->GetJoint());
    EdgeCollider2D* edge = ledge->GetComponent<EdgeCollider2D>();
    ASSERT_NE(nullptr, edge);
    EXPECT_EQ(1, edge->GetShapeCount());
    EXPECT_EQ(nullptr, ledge->GetComponent<Rigidbody2D>()) << "the ledge is static";
    Transform& transform = *disc->GetComponent<Transform>();

    for (int i = 0; i < 50; ++i)
        Physics2DStepHook();
    EXPECT_NEAR(2.3f, transform.GetPosition().y, 0.02f);
    EXPECT_NEAR(-1.8f, transform.GetPosition().x, 0.01f);
    EXPECT_NEAR(0.0f, hinge->GetJointAngle(), 0.5f);

    body->AddForce({1.5f, 0.0f}, 1);
    for (int i = 0; i < 10; ++i)
        Physics2DStepHook();
    const Vector3f swung = transform.GetPosition();
    EXPECT_GT(swung.x, -1.7f);
    // Still 0.9 from the pivot at (-1.8, 3.2).
    EXPECT_NEAR(0.9f, std::hypot(swung.x + 1.8f, swung.y - 3.2f), 0.02f);
    EXPECT_GT(std::fabs(hinge->GetJointAngle()), 5.0f);
    EXPECT_FLOAT_EQ(1.5f, swung.z);

    PlayerShutdown(true, true);
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(folder);
    GetPlayerState() = PlayerState();
}
