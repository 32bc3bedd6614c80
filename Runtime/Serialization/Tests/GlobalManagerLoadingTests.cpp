/*
 * Checks how global managers are read from a "mainData" file at start-up, created from code when
 * the file lacks them, and refused when two instances exist, and how level managers are woken and
 * assigned. The fixture builds the object runtime, the class registrations, the manager context
 * and the persistent manager for each test and takes them down again. A test usually writes its
 * managers with WriteMainData, runs one of the loading functions, then compares the returned text,
 * the live managers and the console lines gathered in s_Console.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <string>
#include <vector>

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

namespace
{
// Lives at file scope because the console hook is a plain function with no user argument. It
// outlasts a single fixture, so SetUp has to empty it.
std::vector<std::string> s_Console;

int RecordConsole(int, const char* format, va_list arguments)
{
    s_Console.push_back(FormatStringV(format, arguments));
    return 0;
}

class TestRenderSettings : public LevelGameManager
{
    ORBEL_CLASS(TestRenderSettings, LevelGameManager, 104)
    TestRenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    // Keeps each mode in call order, so comparing the vector checks both the mode and the number
    // of wake-ups.
    void OnLoadedOrCreated(int mode) override { awakeModes.push_back(mode); }
    std::vector<int> awakeModes;
};
ORBEL_IMPLEMENT_CLASS(TestRenderSettings)

// The real managers of this module registered and the context resolved by name; the level
// slot 18 holds the test level manager.
class GlobalManagerLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        // Both classes are announced before RunClassRegistrations handles the registrations, and
        // the context comes after that because it looks managers up by class name.
        RegisterClass_QualitySettings();
        RegisterClass_TestRenderSettings();
        RunClassRegistrations();
        InitManagerContext();
        GetManagerContext().m_ManagerClassIDs[kRenderSettingsIndex] = TestRenderSettings::kClassID;
        CreatePersistentManager();
        m_Folder = MakeTemporaryFolder("managers");
        s_Console.clear();
        SetConsoleHook(&RecordConsole);
    }
    void TearDown() override
    {
        // The hook goes first, so whatever the teardown prints is not recorded.
        SetConsoleHook(nullptr);
        std::vector<Object*> live;
        // The live objects are gathered into a separate vector before the first one is deleted, so
        // the deletions do not disturb the walk. This happens while the persistent manager and the
        // class registry still exist.
        Object::CollectDerivedObjects(Object::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        CleanupPersistentManager();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }

    // Writes the objects into "mainData" and deletes them, so that loading reads the file.
    std::string WriteMainData(const std::vector<Object*>& objects)
    {
        SerializedFileWriter writer;
        int localID = 1;
        for (Object* object : objects)
            writer.AddObject(object, localID++);
        const std::string path = m_Folder + "/mainData";
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void and this one returns the path.
        EXPECT_TRUE(writer.WriteToFile(path));
        for (Object* object : objects)
            DeleteObjectNow(object);
        return path;
    }

    std::string m_Folder;
};
} // namespace

TEST_F(GlobalManagerLoadingTest, ManagersComeFromTheFileAndStartupIDsAreReserved)
{
    auto* stored = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::kClassID));
    // Two levels instead of the six a manager created from code has, so the name check below can
    // only pass with the data from the file.
    stored->m_QualitySettings.resize(2);
    stored->m_QualitySettings[1].name = "Custom";
    stored->m_QualitySettings[1].lodBias = 1.25f;
    stored->m_CurrentQuality = 1;
    stored->m_StrippedMaximumLODLevel = 3;
    const std::string path = WriteMainData({stored});
    // Drops what creating and writing printed; the later emptiness check is about loading alone.
    s_Console.clear();

    EXPECT_EQ("", PlayerLoadGlobalManagers(path));
    QualitySettings* loaded = GetQualitySettingsPtr();
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ((std::vector<std::string>{"Fastest", "Custom"}), loaded->GetQualityNames());
    EXPECT_EQ(1, loaded->GetCurrentIndex());
    EXPECT_EQ(1.25f, loaded->GetCurrent().lodBias);
    EXPECT_EQ(3, loaded->m_StrippedMaximumLODLevel);
    EXPECT_TRUE(s_Console.empty());
    // Loading also registers renamed fields: the lookup goes from the current name to the list of
    // names used in older data.
    const std::vector<std::string>* oldNames = GetFieldNameConversions("PlayerSettings", "defaultScreenWidthWeb");
    ASSERT_NE(nullptr, oldNames);
    EXPECT_EQ(std::vector<std::string>{"defaultWebScreenWidth"}, *oldNames);
    // A second load must not append the same old name again, so the list for
    // defaultScreenHeightWeb still has one entry.
    PlayerLoadGlobalManagers(path);
    EXPECT_EQ(1u, GetFieldNameConversions("PlayerSettings", "defaultScreenHeightWeb")->size());

    Object* runtime = CreateGameManagerFromCode(QualitySettings::kClassID);
    EXPECT_LE(runtime->GetInstanceID(), -10002);
}

TEST_F(GlobalManagerLoadingTest, MissingManagerIsCreatedFromCodeAndAnnounced)
{
    const std::string path = WriteMainData({});
    EXPECT_EQ("", PlayerLoadGlobalManagers(path));
    // One line, since QualitySettings is the one global manager class that SetUp registers itself.
    ASSERT_EQ(1u, s_Console.size());
    EXPECT_EQ("Loading manager failed, creating from code 47\n", s_Console[0]);
    QualitySettings* created = GetQualitySettingsPtr();
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(6u, created->m_QualitySettings.size());
    EXPECT_STREQ("QualitySettings", created->GetName());

    // An unknown path reads as an empty file.
    s_Console.clear();
    // The manager made by the first load is still alive. This file supplies none, so another one
    // is created beside it and the count check fails.
    EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of QualitySettings\n",
              PlayerLoadGlobalManagers(m_Folder + "/nothing"));
    ASSERT_EQ(1u, s_Console.size());
}

TEST_F(GlobalManagerLoadingTest, DuplicateManagersStopTheStart)
{
    const std::string path = WriteMainData({CreateGameManagerFromCode(QualitySettings::kClassID)});
    // WriteMainData has already deleted the stored manager, so the two instances are this one and
    // the one read from the file.
    CreateGameManagerFromCode(QualitySettings::kClassID);
    EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of QualitySettings\n", PlayerLoadGlobalManagers(path));
    // The start-up step was not taken: run-time IDs are still in the start-up range.
    EXPECT_GT(CreateGameManagerFromCode(QualitySettings::kClassID)->GetInstanceID(), -10000);
}

TEST_F(GlobalManagerLoadingTest, EarlyPreloadNamesTheSlotThatStaysEmpty)
{
    const std::string path = WriteMainData({CreateGameManagerFromCode(QualitySettings::kClassID)});
    // PlayerSettings is not registered here, so the first early slot fails.
    EXPECT_EQ("Could..... not preload global game manager #0   i=0", PreloadEarlyGlobalManagers(path));

    // With every early slot but quality skipped, quality is read from the file.
    ManagerContext& context = GetManagerContext();
    const int qualityID = context.m_ManagerClassIDs[kQualitySettingsIndex];
    // The other early slots are pointed at the quality class ID, so none of them asks for a class
    // that is not registered.
    for (int slot : {kPlayerSettingsIndex, kInputManagerIndex, kBuildSettingsIndex, kGraphicsSettingsIndex})
        context.m_ManagerClassIDs[slot] = qualityID;
    EXPECT_EQ("", PreloadEarlyGlobalManagers(path));
    EXPECT_NE(nullptr, GetQualitySettingsPtr());
    EXPECT_TRUE(GetQualitySettingsPtr()->IsPersistent());
}

TEST_F(GlobalManagerLoadingTest, LevelManagersAreWokenThenAssigned)
{
    Object* level = Object::CreateObjectOfClass(TestRenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    PostLoadAwakeQueue queue(kMemTempAlloc);
    queue.Add(*level);
    AssignLoadedLevelManagers(queue);
    // The vector holds a single element, so the manager was woken exactly once.
    EXPECT_EQ(std::vector<int>{kDidLoadThreaded}, static_cast<TestRenderSettings*>(level)->awakeModes);
    // Managers wait in queue 0. It has to be empty afterwards, or waking the queue later would
    // wake this manager a second time.
    EXPECT_TRUE(queue.GetQueue(0).empty());
    EXPECT_EQ(level, GetManagerByContextIndex(kRenderSettingsIndex));
    // Global managers missing from the live objects are created too.
    EXPECT_NE(nullptr, GetQualitySettingsPtr());
}
