/*
 * Exercises the class registry: derivation queries, class records, creation by ID, ordered
 * callbacks and searches for live objects. Each test starts from the tree that the shared fixture
 * registers, and some add classes or callbacks of their own. Expected instance IDs are written out
 * as numbers, which works because every test starts with fresh IDs. The callback test records its
 * calls and log messages in two file-level vectors, which it clears before use.
 */
#include "ObjectTestClasses.h"

#include "ObjectModel/ClassRegistry.h"

#include "Foundation/Logging/LogAssert.h"

#include <algorithm>
#include <string>
#include <vector>

using ClassRegistry = ObjectRuntimeTest;

TEST_F(ClassRegistry, DerivationAnswersFollowTheBaseChain)
{
    struct Case
    {
        int derived, base;
        bool expected;
    };
    // The relation includes the class itself and runs one way only: 16 derives from 14, its direct
    // base, but not from 7, which is a sibling branch under 18.
    const Case cases[] = {
        {10, 10, true}, {10, 7, true}, {10, 18, true}, {10, 0, true},
        {7, 10, false}, {16, 14, true}, {16, 7, false}, {22, 130, true},
        {130, 22, false}, {18, 0, true}, {0, 18, false}, {0, 0, true},
        // Unregistered and out-of-table IDs answer false.
        {1, 1, false}, {10, 1, false}, {300, 0, false}, {-1, 0, false}, {10, 236, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.derived, c.base), c.expected) << c.derived << " from " << c.base;
}

// Class IDs up to the flags word's limit are valid; one registered above the derivation table is
// still its bases' kind, so searches by base class find its objects.
TEST_F(ClassRegistry, AClassAboveTheDerivationTableFollowsItsBases)
{
    // Registered after the fixture has built the table, with 10 as its base, so the answers for 7
    // and 0 have to come through that base's chain.
    Object::RegisterClass(1001, 10, "TestHighLeaf", static_cast<int>(sizeof(TestLeaf)), nullptr, true);
    EXPECT_TRUE(IsDerivedFrom(1001, 1001));
    EXPECT_TRUE(IsDerivedFrom(1001, 10));
    EXPECT_TRUE(IsDerivedFrom(1001, 7));
    EXPECT_TRUE(IsDerivedFrom(1001, 0));
    EXPECT_FALSE(IsDerivedFrom(1001, 16));
    EXPECT_FALSE(IsDerivedFrom(10, 1001));
    // 1002 was never registered, so being above the table is not enough to derive from Object.
    EXPECT_FALSE(IsDerivedFrom(1002, 0));
    std::vector<int> derived;
    Object::CollectDerivedClassIDs(7, derived, 0);
    EXPECT_NE(std::find(derived.begin(), derived.end(), 1001), derived.end());
}

TEST_F(ClassRegistry, RecordsNamesAndBases)
{
    EXPECT_EQ(GetRegisteredClassCount(), 8); // Object, EditorExtension, NamedObject and five test classes
    EXPECT_STREQ(Object::ClassNameOfID(10), "TestLeaf");
    EXPECT_STREQ(Object::ClassNameOfID(0), "Object");
    EXPECT_STREQ(Object::ClassNameOfID(99), "");
    EXPECT_EQ(Object::ClassIDOfName("TestCircle"), 16);
    EXPECT_EQ(Object::ClassIDOfName("NoSuchClass"), -1);
    EXPECT_EQ(Object::GetSuperClassID(10), 7);
    // The root and an unknown ID both answer 0, so this result alone cannot tell them apart.
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_EQ(Object::GetSuperClassID(99), 0);

    const ClassRecord* leaf = Object::FindClassRecord(10);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->instanceSize, static_cast<int>(sizeof(TestLeaf)));
    EXPECT_NE(leaf->factory, nullptr);
    // The base link is a pointer to the very record that a lookup of 7 returns, not a copy.
    EXPECT_EQ(leaf->base, Object::FindClassRecord(7));
    EXPECT_TRUE(Object::FindClassRecord(14)->isAbstract);
    EXPECT_EQ(Object::FindClassRecord(14)->factory, nullptr);
    EXPECT_EQ(Object::FindClassRecord(0)->base, nullptr);
}

TEST_F(ClassRegistry, SecondRegistrationOfAnIDIsIgnored)
{
    // The ID is taken, so neither the new name nor the null factory may reach the existing record.
    Object::RegisterClass(7, 0, "Impostor", 4, nullptr, true);
    EXPECT_STREQ(Object::ClassNameOfID(7), "TestThing");
    EXPECT_EQ(Object::ClassIDOfName("Impostor"), -1);
    EXPECT_NE(Object::FindClassRecord(7)->factory, nullptr);
}

TEST_F(ClassRegistry, CollectDerivedClassIDsLeavesAbstractOutInModeOne)
{
    std::vector<int> all, concrete;
    Object::CollectDerivedClassIDs(18, all, 0);
    Object::CollectDerivedClassIDs(18, concrete, 1);
    // The class asked about is part of its own result, and the IDs come in ascending order. Mode 1
    // drops 14 and 130, the two abstract ones.
    EXPECT_EQ(all, (std::vector<int>{7, 10, 14, 16, 18, 22, 130}));
    EXPECT_EQ(concrete, (std::vector<int>{7, 10, 16, 18, 22}));
}

TEST_F(ClassRegistry, AbstractAndUnknownClassesProduceNothingAndUseNoID)
{
    EXPECT_EQ(Object::CreateObjectOfClass(14, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateObjectOfClass(130, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateObjectOfClass(99, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    Object* first = Object::CreateObjectOfClass(16, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(first, nullptr);
    // The first object of a fresh runtime gets -12, so the three failed creations above used up no
    // ID.
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(static_cast<TestShape*>(first)->Area(), 3.0f);
    DeleteObjectNow(first);
}

namespace
{
std::vector<std::string> gOrder;
std::vector<std::string> gLogged;

void LogHandler(const char* message, const char*, int)
{
    // The text is copied into a string, so the entry does not depend on the caller's buffer after
    // the handler returns.
    gLogged.emplace_back(message);
}
}

TEST_F(ClassRegistry, CallbacksRunInClassIDOrderAndDuplicatesKeepTheLaterSet)
{
    // Without this the fixture's own callback entries would still be in the table.
    RunClassCleanupCallbacks(); // drop the fixture's entries
    gOrder.clear();
    gLogged.clear();
    SetLogEntryHandler(&LogHandler, true);

    RegisterClassCallbacks(40, nullptr, [] { gOrder.push_back("init40"); }, nullptr, [] { gOrder.push_back("cleanup40"); });
    RegisterClassCallbacks(3, nullptr, [] { gOrder.push_back("first3"); }, nullptr, nullptr);
    // Replaces the whole set for ID 3, so first3 never runs. The clash is logged once.
    RegisterClassCallbacks(3, nullptr, [] {
        gOrder.push_back("init3");
        // Registered while the runner is going: still reached in this pass.
        RegisterClassCallbacks(60, nullptr, [] { gOrder.push_back("init60"); }, nullptr, nullptr);
    }, [] { gOrder.push_back("post3"); }, nullptr);

    SetLogEntryHandler(nullptr, true);
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_EQ(gLogged[0], "ClassID: 3 is already registered. ClassID's have to be unique");

    RunClassInitCallbacks();
    RunClassPostInitCallbacks();
    RunClassCleanupCallbacks();
    RunClassCleanupCallbacks(); // the table is gone: nothing happens
    // Init goes by ID, 3 before 40, although 40 was registered first. ID 60, added during init3,
    // lies ahead of the runner and is reached last. Null callbacks are passed over, so only 3 has
    // a post-init step and only 40 a cleanup.
    EXPECT_EQ(gOrder, (std::vector<std::string>{"init3", "init40", "init60", "post3", "cleanup40"}));
}

TEST_F(ClassRegistry, FindAllDerivedObjectsCountsWithAndWithoutAList)
{
    Object* objects[] = {
        Object::CreateObjectOfClass(10, 0, kMemBaseObject, kCreateObjectDefault),
        Object::CreateObjectOfClass(7, 0, kMemBaseObject, kCreateObjectDefault),
        Object::CreateObjectOfClass(16, 0, kMemBaseObject, kCreateObjectDefault),
        Object::CreateObjectOfClass(10, 0, kMemBaseObject, kCreateObjectDefault),
    };
    std::vector<int> ids;
    // The two leaves and the thing count, while the circle hangs under 14 and does not. A null
    // list still gives the count.
    EXPECT_EQ(Object::FindAllDerivedObjects(7, nullptr, false), 3);
    EXPECT_EQ(Object::FindAllDerivedObjects(7, &ids, true), 3);
    // IDs go down by two from -12 in creation order, so the circle holds the missing -16. The list
    // comes back ascending, which puts the newest object first.
    EXPECT_EQ(ids, (std::vector<int>{-18, -14, -12}));
    std::vector<Object*> found;
    EXPECT_EQ(Object::CollectDerivedObjects(14, found, true), 1);
    EXPECT_EQ(found, (std::vector<Object*>{objects[2]}));
    for (Object* o : objects)
        DeleteObjectNow(o);
    EXPECT_EQ(Object::FindAllDerivedObjects(0, nullptr, false), 0);
}
