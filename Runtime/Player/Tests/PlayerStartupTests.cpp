/*
 * Takes the player through start-up, level loading, frames, pausing and shutdown on a temporary
 * data folder. The tests that need data write mainData first, then call PlayerInitEngineNoGraphics
 * and after it PlayerInitEngineGraphics, so the managers they check come from the file. The
 * fixture keeps the object runtime up around each test and shuts the player down itself when a
 * test leaves a persistent manager behind. A recorder installed as the script runtime's cleanup
 * shows how far a shutdown had come when it was called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport/LogCapture.h"
#include "PlayerTestData.h"
#include "Input/InputManager.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerStartup.h"
#include "Scene/Behaviour.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/TimeManager.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"


namespace
{
// Searches by the ID of the base class Object, so the count covers objects of different classes at
// once.
int LiveObjectCount()
{
    return Object::FindAllDerivedObjects(Object::kClassID, nullptr, false);
}

// What the script runtime's shut-down finds when the player calls it.
struct ScriptCleanupSeen
{
    int calls = 0;
    // Starts at -1 because 0 is the count a full shutdown should show; a cleanup that never ran
    // cannot be mistaken for one that found no objects.
    int liveObjects = -1;
    bool persistentManager = false;
} gScriptCleanup;

// Samples the state inside the call. Once PlayerShutdown has returned, objects and persistent
// manager are both gone and the order in which they went could no longer be told.
void RecordScriptCleanup()
{
    ++gScriptCleanup.calls;
    gScriptCleanup.liveObjects = LiveObjectCount();
    gScriptCleanup.persistentManager = GetPersistentManagerPtr() != nullptr;
}

// A temporary data folder; the object runtime is up but no class is registered.
class PlayerStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("playerdata");
        InitObjectRuntime();
    }
    void TearDown() override
    {
        // A test that never started the player, or shut it down itself, has no persistent manager
        // and skips this. The second argument forces the quit, so a handler that cancels quitting
        // cannot keep the player up.
        if (GetPersistentManagerPtr() != nullptr)
            PlayerShutdown(true, true);
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
        GetPlayerState() = PlayerState();
    }

    // "mainData" with the early managers, written from a registry that is then taken down.
    void WriteMainData()
    {
        PlayerDataWriter writer(m_Folder);
        // No scene paths and no first-level objects: the file holds just the eight managers.
        writer.WriteMainData({});
    }

    std::string m_Folder;
};
}

TEST_F(PlayerStartupTest, DataFolderWithoutMainDataStopsBeforeAnythingExists)
{
    LogCapture capture;
    EXPECT_FALSE(PlayerInitEngineNoGraphics(m_Folder, m_Folder));
    // The whole log is compared, so the refused start must write this line and nothing else.
    EXPECT_EQ("No mainData file was found, quitting player!\n", capture.AllText());
    EXPECT_EQ(nullptr, GetPersistentManagerPtr());
    EXPECT_EQ(0, LiveObjectCount());
}

TEST_F(PlayerStartupTest, StagesLoadTheManagersAndShutdownLeavesNothing)
{
    WriteMainData();
    LogCapture capture;
    // The second folder differs from the data folder so that the remapped path below shows which
    // of the two it was built from.
    ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder, "/app"));
    ASSERT_NE(nullptr, GetPlayerSettingsPtr());
    // PlayerDataWriter stores this name, so finding it shows that the settings were read from the
    // file.
    EXPECT_EQ("Test Rider", GetPlayerSettingsPtr()->productName);
    EXPECT_TRUE(GetPlayerSettingsPtr()->IsPersistent());
    EXPECT_EQ("/app/Data/orbel default resources", GetPersistentManager().RemapPath("library/orbel default resources"));

    ASSERT_TRUE(PlayerInitEngineGraphics()) << capture.AllText();
    // A repeated call must succeed without starting the engine again, which the search for a
    // second version line checks.
    ASSERT_TRUE(PlayerInitEngineGraphics());
    const std::string text = capture.AllText();
    const size_t version = text.find("Initialize engine version: ");
    EXPECT_NE(std::string::npos, version);
    // Searching from one past the first match finds only a second one. Had there been no first,
    // npos + 1 wraps to 0 and the whole text is searched.
    EXPECT_EQ(std::string::npos, text.find("Initialize engine version: ", version + 1));
    EXPECT_NE(nullptr, GetQualitySettingsPtr());
    LoadFirstLevelAtStartup();
    EXPECT_EQ(0, GetPlayerState().loadedLevel);
    // The loop steps the time manager of the context.
    ASSERT_NE(nullptr, GetTimeManagerPtr());
    // The check uses the difference, so frames counted during start-up do not matter.
    const int framesBefore = GetTimeManager().GetFrameCount();
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(PlayerLoop(false, true, nullptr));
    EXPECT_EQ(framesBefore + 3, GetTimeManager().GetFrameCount());

    Object* kept = Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // One object with hide flags and one without are left for the shutdown to remove; both must be
    // gone when the cleanup takes its count.
    kept->SetHideFlags(4);
    Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // The script runtime goes after every object, before the persistent manager.
    gScriptCleanup = ScriptCleanupSeen();
    SetScriptRuntimeCleanup(RecordScriptCleanup);
    EXPECT_TRUE(PlayerShutdown(true, true));
    SetScriptRuntimeCleanup(nullptr);
    EXPECT_EQ(1, gScriptCleanup.calls);
    EXPECT_EQ(0, gScriptCleanup.liveObjects);
    EXPECT_TRUE(gScriptCleanup.persistentManager);
    EXPECT_EQ(0, LiveObjectCount());
    EXPECT_EQ(nullptr, GetPersistentManagerPtr());
    EXPECT_EQ(kPlayerPausedForBackground, PlayerGetPauseState());
}

namespace
{
// Plays a script that refuses to quit: it clears the input manager's flag while the quit message
// is being handled, and the unforced PlayerShutdown then returns false.
void CancelQuit(Object*, int, MessageData&)
{
    GetInputManager().quitting = false;
}
}

TEST_F(PlayerStartupTest, PauseStatesAndCancelledQuitKeepThePriorState)
{
    WriteMainData();
    ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder, m_Folder));
    ASSERT_TRUE(PlayerInitEngineGraphics());

    struct Case
    {
        int from, to, expected;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{2, 1, 2}, Case{2, 0, 0}, Case{1, 0, 0}, Case{0, 2, 2}})
    {
        // The starting state is written directly so that only the change under test goes through
        // PlayerSetPauseState. Case{2, 1, 2} is the one where the request is not followed: asked
        // for 1, a player in state 2 stays in 2.
        GetPlayerState().pauseState = c.from;
        PlayerSetPauseState(c.to);
        EXPECT_EQ(c.expected, PlayerGetPauseState()) << c.from << " -> " << c.to;
    }

    // A script cancelling the quit keeps a plain pause; a forced quit goes ahead.
    GameObject& go = *static_cast<GameObject*>(Object::CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, AddComponentByClassID(go, Component::kClassID, nullptr));
    go.Activate();
    RegisterMessageHandler(Component::kClassID, kOnApplicationQuit, &CancelQuit, 0);
    // The object exists before the handler is registered, so the message table is built first and
    // the object's interest is then brought up to date.
    BuildMessageTable();
    go.UpdateMessageInterest();
    GetPlayerState().pauseState = kPlayerPaused;
    gScriptCleanup = ScriptCleanupSeen();
    SetScriptRuntimeCleanup(RecordScriptCleanup);
    // Without force the handler decides. The refused quit must stop before the script cleanup and
    // leave the persistent manager in place; the forced quit follows in TearDown.
    EXPECT_FALSE(PlayerShutdown(true, false));
    SetScriptRuntimeCleanup(nullptr);
    EXPECT_EQ(0, gScriptCleanup.calls);
    EXPECT_EQ(kPlayerPaused, PlayerGetPauseState());
    EXPECT_NE(nullptr, GetPersistentManagerPtr());

    // Run in background resumes a paused player at once.
    GetPlayerState().pauseState = kPlayerPaused;
    PlayerSetRunInBackground(true);
    EXPECT_TRUE(PlayerGetRunInBackground());
    EXPECT_EQ(kPlayerRunning, PlayerGetPauseState());
}
