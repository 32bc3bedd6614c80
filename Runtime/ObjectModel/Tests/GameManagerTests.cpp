/*
 * Tests the manager context, a table of slots that each pair a class ID with the one live manager
 * of that class. The fixture clears the whole table and gives four slots to test classes, two
 * global and two level. Tests then create managers through the object factory and let the context
 * find them, complain about them, create missing ones or destroy them. Global and level managers
 * are treated differently: a missing or duplicate global is reported by name, while a missing
 * level manager is created on assignment.
 */
#include "ObjectTestClasses.h"

#include "TestSupport/LogCapture.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"

#include <algorithm>
#include <vector>

namespace
{
// Test managers on unused class IDs; each counts the hooks that creation from code must run.
class TestGlobalManager : public GlobalGameManager
{
    ORBEL_CLASS(TestGlobalManager, GlobalGameManager, 200)
    TestGlobalManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // Both overrides only record the call and do not pass it on to the base class, so the tests
    // can check how often and with which mode the hooks ran.
    void Reset() override { ++resets; }
    void OnLoadedOrCreated(int mode) override { awakeModes.push_back(mode); }
    int resets = 0;
    std::vector<int> awakeModes;
};

class TestOtherGlobalManager : public GlobalGameManager
{
    ORBEL_CLASS(TestOtherGlobalManager, GlobalGameManager, 201)
    TestOtherGlobalManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
};

class TestLevelManager : public LevelGameManager
{
    ORBEL_CLASS(TestLevelManager, LevelGameManager, 202)
    TestLevelManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
};

class TestOtherLevelManager : public LevelGameManager
{
    ORBEL_CLASS(TestOtherLevelManager, LevelGameManager, 203)
    TestOtherLevelManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
};

ORBEL_IMPLEMENT_CLASS(TestGlobalManager)
ORBEL_IMPLEMENT_CLASS(TestOtherGlobalManager)
ORBEL_IMPLEMENT_CLASS(TestLevelManager)
ORBEL_IMPLEMENT_CLASS(TestOtherLevelManager)

// Slots 0 and 1 hold the two global test classes, 17 and 18 the level ones; the rest are skipped.
class ManagerContextTest : public ObjectRuntimeTest
{
protected:
    void SetUp() override
    {
        ObjectRuntimeTest::SetUp();
        RegisterClass_TestGlobalManager();
        RegisterClass_TestOtherGlobalManager();
        RegisterClass_TestLevelManager();
        RegisterClass_TestOtherLevelManager();
        RunClassRegistrations();
        ManagerContext& context = GetManagerContext();
        // A class ID of -1 marks a slot as having no class. Every slot is cleared first so that
        // only the four set below take part in the checks.
        for (int i = 0; i < kManagerCount; ++i)
        {
            context.m_Managers[i] = nullptr;
            context.m_ManagerClassIDs[i] = -1;
        }
        context.m_ManagerClassIDs[0] = TestGlobalManager::kClassID;
        context.m_ManagerClassIDs[1] = TestOtherGlobalManager::kClassID;
        context.m_ManagerClassIDs[17] = TestLevelManager::kClassID;
        context.m_ManagerClassIDs[18] = TestOtherLevelManager::kClassID;
    }
    void TearDown() override
    {
        // The managers are gathered into a separate list first, because deleting them changes the
        // set of live objects being searched. They must be gone before the base TearDown takes the
        // runtime down.
        std::vector<Object*> managers;
        Object::CollectDerivedObjects(GameManager::kClassID, managers, false);
        for (Object* manager : managers)
            DeleteObjectNow(manager);
        ObjectRuntimeTest::TearDown();
    }
    static Object* Make(int classID) { return Object::CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault); }
};
} // namespace

TEST_F(ManagerContextTest, CreatedFromCodeIsResetWokenAndNamed)
{
    Object* manager = CreateGameManagerFromCode(TestGlobalManager::kClassID);
    ASSERT_NE(nullptr, manager);
    auto* test = static_cast<TestGlobalManager*>(manager);
    EXPECT_EQ(1, test->resets);
    // One entry means the awake hook ran exactly once, with the mode for creation from code.
    EXPECT_EQ(std::vector<int>{kDidCreateFromCode}, test->awakeModes);
    EXPECT_STREQ("TestGlobalManager", manager->GetName());
    EXPECT_EQ(kMemBaseObject, manager->GetMemoryLabel());
    EXPECT_TRUE(IsPlayModeActive());
}

TEST_F(ManagerContextTest, ObjectsMadeByEngineCodeGetARunTimeIDTheirDefaultsAndTheAwakeMode)
{
    auto* made = CreateObjectFromCode<TestGlobalManager>(kDidCreateFromCode, kMemManager);
    ASSERT_NE(nullptr, made);
    EXPECT_LT(made->GetInstanceID(), 0);
    // The object can be found by its ID as soon as it is returned, so creation has already
    // registered it.
    EXPECT_EQ(made, FindObjectByInstanceID(made->GetInstanceID()));
    EXPECT_EQ(kMemManager, made->GetMemoryLabel());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(made) % 16);
    EXPECT_EQ(1, made->resets);
    EXPECT_EQ(std::vector<int>{kDidCreateFromCode}, made->awakeModes);
    auto* byDefault = CreateObjectFromCode<TestGlobalManager>();
    // With no arguments the mode is kDidCopyOrCreate and the label is kMemBaseObject.
    EXPECT_EQ(std::vector<int>{kDidCopyOrCreate}, byDefault->awakeModes);
    EXPECT_EQ(kMemBaseObject, byDefault->GetMemoryLabel());
    EXPECT_NE(made->GetInstanceID(), byDefault->GetInstanceID());
}

TEST_F(ManagerContextTest, ResolvingUnknownNamesLeavesMinusOne)
{
    ManagerContext& context = GetManagerContext();
    // Looks the slots' class names up again and overwrites the four IDs set by the fixture. None
    // of those names is registered here, so every slot ends at -1.
    InitManagerContext();
    for (int i = 0; i < kManagerCount; ++i)
        EXPECT_EQ(-1, context.m_ManagerClassIDs[i]) << GetManagerContextClassName(i);
    EXPECT_STREQ("QualitySettings", GetManagerContextClassName(kQualitySettingsIndex));
    EXPECT_STREQ("NavMeshSettings", GetManagerContextClassName(kNavMeshSettingsIndex));
    EXPECT_EQ(nullptr, GetManagerByContextIndex(22));
}

TEST_F(ManagerContextTest, DestroyedManagerLeavesItsSlot)
{
    Object* manager = Make(TestGlobalManager::kClassID);
    SetManagerInContext(0, manager);
    // The same manager sits in two slots, and deleting it must empty both. A context that cleared
    // only the first match would keep a dangling pointer in slot 5.
    SetManagerInContext(5, manager);
    EXPECT_EQ(manager, GetManagerPtrByContextIndex(0));
    DeleteObjectNow(manager);
    EXPECT_EQ(nullptr, GetManagerByContextIndex(0));
    EXPECT_EQ(nullptr, GetManagerByContextIndex(5));
}

TEST_F(ManagerContextTest, CheckNamesMissingAndDuplicateGlobalManagers)
{
    Make(TestGlobalManager::kClassID);
    Make(TestGlobalManager::kClassID);
    Make(TestLevelManager::kClassID);
    Make(TestLevelManager::kClassID);
    // Each complaint starts with a space and they follow slot order, so slot 0's duplicate comes
    // before slot 1's gap. The two level managers of one class are not mentioned.
    EXPECT_EQ(" Too many instances of TestGlobalManager Missing TestOtherGlobalManager", CheckLoadedGlobalManagers());
    // With two candidates the slot stays empty instead of taking either one.
    EXPECT_EQ(nullptr, GetManagerByContextIndex(0));
    // Level slots with none or several stay empty without complaint.
    EXPECT_EQ(nullptr, GetManagerByContextIndex(17));
    EXPECT_EQ(nullptr, GetManagerByContextIndex(18));
}

TEST_F(ManagerContextTest, CheckFillsEverySlotWithItsOneManager)
{
    Object* global = Make(TestGlobalManager::kClassID);
    Object* other = Make(TestOtherGlobalManager::kClassID);
    Object* level = Make(TestLevelManager::kClassID);
    // Slot 3 has class -1, so this entry has no class to match and the check has to remove it.
    SetManagerInContext(3, global);
    // An empty string means that every global slot found exactly one manager.
    EXPECT_EQ("", CheckLoadedGlobalManagers());
    EXPECT_EQ(global, GetManagerByContextIndex(0));
    EXPECT_EQ(other, GetManagerByContextIndex(1));
    EXPECT_EQ(level, GetManagerByContextIndex(17));
    EXPECT_EQ(nullptr, GetManagerByContextIndex(3)) << "slots with class -1 are cleared";
}

TEST_F(ManagerContextTest, LevelAssignmentCreatesMissingAndPicksTheLowestAddress)
{
    Make(TestGlobalManager::kClassID);
    Make(TestOtherGlobalManager::kClassID);
    Object* first = Make(TestLevelManager::kClassID);
    Object* second = Make(TestLevelManager::kClassID);
    // The capture has to exist before the assignment, which logs the duplicate.
    LogCapture capture;
    AssignLevelManagersFromLiveObjects();

    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Multiple managers are loaded of type: TestLevelManager", LogCapture::s_Entries[0].message);
    // The choice goes by address, not by creation order, and the allocator may place the second
    // object lower. Hence the minimum instead of simply the first.
    EXPECT_EQ(std::min(first, second), GetManagerByContextIndex(17));
    // No object of this class was made above, so the one in slot 18 was created by the assignment.
    Object* created = GetManagerByContextIndex(18);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(TestOtherLevelManager::kClassID, created->GetClassID());

    std::vector<int> levelIDs;
    CollectLevelManagerIDs(levelIDs);
    // IDs are listed in slot order, 17 before 18, and the global managers are left out.
    EXPECT_EQ((std::vector<int>{GetManagerByContextIndex(17)->GetInstanceID(), created->GetInstanceID()}), levelIDs);
    DestroyLevelManagers();
    EXPECT_EQ(nullptr, GetManagerByContextIndex(17));
    EXPECT_EQ(nullptr, GetManagerByContextIndex(18));
    // Only level managers are destroyed; the global one keeps its slot.
    EXPECT_NE(nullptr, GetManagerByContextIndex(0));
}
