/*
 * Exercises a game object's component list, active state, layer, tag, message interest, repair
 * checks and stored layout. Most tests build objects through the fixture's helpers, clear the
 * shared event list, perform one operation and compare the exact events that the recorder
 * components wrote, which fixes both the order and the number of notifications. Errors are read
 * from the captured log in the same way, and they add up over a test. Damaged objects are made by
 * writing straight into the component container, which skips the work that the normal add
 * functions do.
 */
#include "SceneTestSupport.h"

#include "Scene/GameObjectUtility.h"

#include "ObjectModel/ClassRegistry.h"
#include "Transfer/Transfer.h"

using ::testing::ElementsAre;

namespace
{
class GameObjectTest : public SceneTest
{
protected:
    // Root > Child > Grandchild, each with a transform and a recorder; the root inactive.
    void BuildInactiveHierarchy()
    {
        m_Root = &MakeGameObject("Root", {"TestTransform", "TestRecorder"});
        // The root is inactive before the others are attached, so they become inactive through
        // their parent while their own flags stay set.
        m_Root->Deactivate();
        m_Child = &MakeGameObject("Child", {"TestTransform", "TestRecorder"});
        m_Grandchild = &MakeGameObject("Grandchild", {"TestTransform", "TestRecorder"});
        Parent(*m_Child, *m_Root);
        Parent(*m_Grandchild, *m_Child);
        // Building and parenting log events too; dropping them lets a test compare only what it
        // causes itself.
        gEvents.clear();
    }
    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Grandchild = nullptr;
};

// Keeps the order of the log. An event shorter than the prefix is no problem: compare limits the
// count to the characters there are and reports a mismatch.
std::vector<std::string> EventsStartingWith(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& event : gEvents)
        if (event.compare(0, prefix.size(), prefix) == 0)
            out.push_back(event);
    return out;
}
} // namespace

TEST_F(GameObjectTest, ComponentListQueriesUseThePairClassIDs)
{
    // One class name is qualified and the other is not; both must resolve.
    GameObject& go = MakeGameObject("Thing", {"OrbelEngine.TestTransform", "TestRecorderChild"});
    AddComponentByClassID(go, TestRecorder::kClassID, nullptr); // past the rules: a recorder is already there
    ASSERT_EQ(go.GetComponentCount(), 3);
    EXPECT_EQ(go.GetComponentClassIDAtIndex(1), TestRecorderChild::kClassID);
    Component* child = go.FindComponentOfExactClass(TestRecorderChild::kClassID);
    Component* recorder = go.FindComponentOfExactClass(TestRecorder::kClassID);
    // The search returns the first match in list order: the subclass at index 1 comes before the
    // exact recorder at index 2.
    EXPECT_EQ(go.FindComponentDerivedFrom(TestRecorder::kClassID), child);
    EXPECT_EQ(go.CountDerivedComponents(TestRecorder::kClassID), 2);
    // The transform counts here as well, giving three; for the recorder class only the recorder
    // and its subclass count.
    EXPECT_EQ(go.CountDerivedComponents(Component::kClassID), 3);
    EXPECT_EQ(go.GetComponentIndex(recorder), 2);
    EXPECT_EQ(go.GetComponent<TestTransform>(), go.GetComponentPtrAtIndex(0));
    EXPECT_EQ(go.FindComponentOfExactClass(TestBehaviour::kClassID), nullptr);
    EXPECT_STREQ(recorder->GetName(), "Thing");
    // A component has no name of its own while attached: reading and writing go through to the
    // game object.
    recorder->SetName("Renamed");
    EXPECT_STREQ(go.GetName(), "Renamed");

    // Removal closes the gap, so the recorder moves from index 2 to 1. The removed component is
    // detached but not destroyed, and without a game object it answers with its class name.
    go.RemoveComponentAtIndex(1);
    EXPECT_EQ(go.GetComponentCount(), 2);
    EXPECT_EQ(go.GetComponentIndex(recorder), 1);
    EXPECT_EQ(child->GetGameObjectPtr(), nullptr);
    EXPECT_STREQ(child->GetName(), "TestRecorderChild");

    go.SetHideFlags(3);
    EXPECT_EQ(recorder->GetHideFlags(), 3);
    // Hide flags reach components in both ways: those present get them when they are set, and a
    // later one takes them over when it is added.
    TestRecorder& later = Add<TestRecorder>(go);
    EXPECT_EQ(later.GetHideFlags(), 3);
}

TEST_F(GameObjectTest, AddingAComponentWakesItAndTellsTheOthers)
{
    GameObject& go = MakeGameObject("Go", {"TestRecorder"});
    gEvents.clear();
    TestRecorderChild& added = Add<TestRecorderChild>(go);
    EXPECT_EQ(added.GetGameObjectPtr(), &go);
    // The new component is woken first; then the components are told of the addition in list
    // order, the new one included.
    EXPECT_THAT(gEvents, ElementsAre("awake Go.TestRecorderChild 8", "added Go.TestRecorder TestRecorderChild",
                                     "added Go.TestRecorderChild TestRecorderChild"));

    std::string error;
    EXPECT_EQ(AddComponentByName(go, "NoSuchClass", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'NoSuchClass' doesn't exist!");
    EXPECT_EQ(AddComponentByName(go, "GameObject", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'GameObject' is not derived from Component.");
    EXPECT_EQ(AddComponentByClassID(go, Behaviour::kClassID, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Behaviour' can't be produced.");
    // Still two: the three refused additions left the list as it was.
    EXPECT_EQ(go.GetComponentCount(), 2);
}

TEST_F(GameObjectTest, ActivationWakesChildrenFirstAfterTheWholeHierarchyIsComputed)
{
    BuildInactiveHierarchy();
    EXPECT_TRUE(m_Grandchild->IsActive());
    EXPECT_FALSE(m_Grandchild->IsActiveInHierarchy());

    // Each wake sees the final state of every object above and beside it.
    std::vector<bool> seenActive;
    // The callbacks stay installed, so the later recursive activation appends further values to
    // seenActive, after it has been compared.
    for (GameObject* go : {m_Root, m_Child, m_Grandchild})
        static_cast<TestRecorder*>(go->FindComponentOfExactClass(TestRecorder::kClassID))->onAwake = [&] {
            seenActive.push_back(m_Root->IsActiveInHierarchy() && m_Grandchild->IsActiveInHierarchy());
        };
    m_Root->Activate();
    EXPECT_THAT(gEvents, ElementsAre("awake Grandchild.TestRecorder 8", "awake Child.TestRecorder 8", "awake Root.TestRecorder 8"));
    EXPECT_THAT(seenActive, ElementsAre(true, true, true));

    gEvents.clear();
    m_Root->Activate(); // already active: nothing runs
    EXPECT_TRUE(gEvents.empty());

    m_Root->Deactivate(3);
    // The argument 3 is handed on to the components of the whole hierarchy, children first as with
    // waking.
    EXPECT_THAT(gEvents, ElementsAre("deactivate Grandchild.TestRecorder 3", "deactivate Child.TestRecorder 3",
                                     "deactivate Root.TestRecorder 3"));
    EXPECT_FALSE(m_Child->IsActiveInHierarchy());
    // Only the state in the hierarchy changed; the child's own flag survives its parent's
    // deactivation, which lets the child return when the root does.
    EXPECT_TRUE(m_Child->IsActive());

    gEvents.clear();
    m_Root->Deactivate(); // inactive already: only the flag
    m_Child->Deactivate();
    EXPECT_TRUE(gEvents.empty());
    EXPECT_FALSE(m_Child->IsActive());

    // SetActiveRecursively sets every flag, then recomputes once.
    m_Root->SetActiveRecursively(true);
    EXPECT_TRUE(m_Child->IsActive());
    EXPECT_TRUE(m_Grandchild->IsActiveInHierarchy());
    // One wake for each of the three recorders. Recomputing after each flag instead could wake or
    // skip objects while the flags are half set.
    EXPECT_EQ(EventsStartingWith("awake").size(), 3u);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDeactivates)
{
    BuildInactiveHierarchy();
    GameObject& loose = MakeGameObject("Loose", {"TestTransform", "TestRecorder"});
    gEvents.clear();
    // Loose was active on its own. Its new parent's own flag is set too, but the inactive root
    // above decides, so the recorder is told to deactivate.
    Parent(loose, *m_Grandchild);
    EXPECT_FALSE(loose.IsActiveInHierarchy());
    EXPECT_THAT(gEvents, ElementsAre("deactivate Loose.TestRecorder 0"));
}

TEST_F(GameObjectTest, ReentrantActivationIsRefused)
{
    GameObject& go = MakeGameObject("Go", {"TestRecorder"});
    AddComponentByClassID(go, TestRecorder::kClassID, nullptr);
    auto* first = static_cast<TestRecorder*>(go.GetComponentPtrAtIndex(0));
    // The first component calls Activate while Deactivate is still walking the list. That call
    // only logs the error, and the walk goes on to the second component.
    first->onDeactivate = [&] { go.Activate(); };
    gEvents.clear();
    go.Deactivate();
    EXPECT_THAT(LoggedErrors(), ElementsAre("GameObject is already being activated or deactivated."));
    // The outer step completed: both components were told.
    EXPECT_THAT(gEvents, ElementsAre("deactivate Go.TestRecorder 0", "deactivate Go.TestRecorder 0"));
    EXPECT_FALSE(go.IsActiveInHierarchy());
    // The mark for a change in progress must be gone once the outer step has ended.
    EXPECT_FALSE(go.IsActivating());
}

TEST_F(GameObjectTest, PersistentGameObjectIsNeverActive)
{
    // Made bare instead of through MakeGameObject, which returns an object that is already active;
    // this one has to be persistent before its first activation.
    GameObject& go = Make<GameObject>();
    go.Reset();
    go.SetPersistent(true);
    go.Activate();
    // The own flag is still set; what a persistent object is denied is the active state in the
    // hierarchy and a place in the active lists.
    EXPECT_TRUE(go.IsActive());
    EXPECT_FALSE(go.IsActiveInHierarchy());
    EXPECT_FALSE(go.IsInActiveList());
}

TEST_F(GameObjectTest, LayerRange)
{
    GameObject& go = MakeGameObject("Go", {"TestRecorder"});
    gEvents.clear();
    go.SetLayer(31);
    EXPECT_EQ(go.GetLayer(), 31u);
    EXPECT_THAT(gEvents, ElementsAre("layers Go.TestRecorder"));
    // 32 is the first value out of range. The old layer stays and no component is notified, so the
    // event count below is still one.
    go.SetLayer(32);
    EXPECT_EQ(go.GetLayer(), 31u);
    EXPECT_THAT(LoggedErrors(), ElementsAre("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(gEvents.size(), 1u);
}

TEST_F(GameObjectTest, TagMovesActiveGameObjectBetweenLists)
{
    GameObjectList* lists = GetActiveGameObjectLists();
    ASSERT_NE(lists, nullptr);
    GameObject& a = MakeGameObject("A", {"TestRecorder"});
    GameObject& b = MakeGameObject("B", {});
    // Index 1 holds active objects without a tag and index 0 those with one. Tagging A changes the
    // sizes from 2 and 0 to 1 and 1.
    EXPECT_EQ(lists[1].size(), 2);
    EXPECT_EQ(lists[0].size(), 0);
    gEvents.clear();
    a.SetTag(5);
    // A tag change is announced with the same event as a layer change.
    EXPECT_THAT(gEvents, ElementsAre("layers A.TestRecorder"));
    EXPECT_EQ(lists[0].size(), 1);
    EXPECT_EQ(lists[0].front()->GetOwner(), &a);
    EXPECT_EQ(lists[1].front()->GetOwner(), &b);
    a.Deactivate();
    EXPECT_EQ(lists[0].size(), 0);
    EXPECT_EQ(lists[1].size(), 1);
    // Changing the tag of an inactive object must not put it into a list; only active objects are
    // linked.
    a.SetTag(0);
    EXPECT_FALSE(a.IsInActiveList());
}

TEST_F(GameObjectTest, MessageInterestIsTheUnionAndStopsAtDestruction)
{
    GameObject& go = MakeGameObject("Go", {});
    TestRecorder& first = Make<TestRecorder>();
    // The interest is set before the component is attached, because adding it computes the union.
    first.m_Interest = 1;
    TestRecorder& second = Make<TestRecorder>();
    second.m_Interest = 4;
    go.AddComponentToList(&first);
    go.AddComponentToList(&second);
    EXPECT_EQ(go.GetMessageInterest(), 5u);
    // The first add gives 1 and tells one component. The second gives 1 | 4 = 5 and tells both,
    // which makes three events.
    EXPECT_THAT(EventsStartingWith("interest"), ElementsAre("interest Go.TestRecorder 1", "interest Go.TestRecorder 5",
                                                             "interest Go.TestRecorder 5"));
    gEvents.clear();
    go.WillDestroyGameObject();
    // Once destruction has begun, an update neither rebuilds the union nor notifies the
    // components.
    go.UpdateMessageInterest();
    EXPECT_EQ(go.GetMessageInterest(), 0u);
    EXPECT_TRUE(EventsStartingWith("interest").empty());
}

TEST_F(GameObjectTest, ConsistencyRepairs)
{
    // A component list with: an ID nobody can load, a component without owner, one owned by
    // another game object, and two transforms.
    GameObject& go = MakeGameObject("Go", {"TestTransform"});
    GameObject& other = MakeGameObject("Other", {"TestTransform"});
    TestRecorder& unowned = Make<TestRecorder>();
    TestRecorder& foreign = Add<TestRecorder>(other);
    TestTransform& second = Make<TestTransform>();
    // Entries pushed here are neither attached nor woken, so the damage stays in place until the
    // check runs.
    auto& list = go.GetComponentContainer();
    LazyPPtr<Component> missing;
    missing.SetUnresolved(123456);
    list.push_back({TestRecorder::kClassID, missing});
    list.push_back({TestRecorder::kClassID, LazyPPtr<Component>(&unowned)});
    list.push_back({TestRecorder::kClassID, LazyPPtr<Component>(&foreign)});
    list.push_back({TestTransform::kClassID, LazyPPtr<Component>(&second)});
    // With its owner set, this transform passes the owner check and is caught only as a second
    // transform.
    second.SetGameObjectInternal(&go);

    go.CheckConsistency();
    EXPECT_THAT(LoggedErrors(), ElementsAre("Component TestRecorder could not be loaded when loading game object. Cleaning up!",
                                      "Component (TestRecorder) has a broken GameObject reference. Fixing!",
                                      "Failed to load component (TestRecorder)! Removing it!",
                                      "Object has multiple transform components. Created dummy GameObject and added transform to it!"));
    // Of five entries, the original transform and the adopted recorder stay. The missing and the
    // foreign entries are dropped, and the second transform moves to a new game object.
    ASSERT_EQ(go.GetComponentCount(), 2);
    EXPECT_EQ(go.GetComponentPtrAtIndex(1), &unowned);
    EXPECT_EQ(unowned.GetGameObjectPtr(), &go);
    EXPECT_EQ(foreign.GetHideFlags(), kOrphanHideFlags);
    GameObject* orphan = second.GetGameObjectPtr();
    ASSERT_NE(orphan, nullptr);
    EXPECT_STREQ(orphan->GetName(), "!! ORPHAN TRANSFORM !!");
    EXPECT_EQ(orphan->GetComponentCount(), 1);
}

TEST_F(GameObjectTest, ConsistencyAddsAMissingTransformAndPersistentOnlyLogs)
{
    GameObject& empty = MakeGameObject("Empty", {});
    empty.CheckConsistency();
    EXPECT_NE(empty.GetComponent<TestTransform>(), nullptr);

    GameObject& asset = MakeGameObject("Asset", {"TestTransform"});
    asset.SetPersistent(true);
    TestTransform& extra = Make<TestTransform>();
    asset.GetComponentContainer().push_back({TestTransform::kClassID, LazyPPtr<Component>(&extra)});
    extra.SetGameObjectInternal(&asset);
    asset.CheckConsistency();
    // The persistent object keeps both transforms: the fault is logged but the list is not
    // changed.
    EXPECT_EQ(asset.GetComponentCount(), 2);
    EXPECT_THAT(LoggedErrors(), ElementsAre("Transform component could not be found on game object. Adding one!",
                                      "Object has multiple transform components!"));

    // A component whose game object does not list it is added back, not woken: its load wakes it
    // after the checks.
    TestRecorder& stray = Make<TestRecorder>();
    stray.SetGameObjectInternal(&empty);
    gEvents.clear();
    stray.CheckConsistency();
    // Index 1, because the check above put a transform at index 0.
    EXPECT_EQ(empty.GetComponentIndex(&stray), 1);
    EXPECT_EQ(LoggedErrors().back(), "CheckConsistency: GameObject does not reference component TestRecorder. Fixing.");
    EXPECT_THAT(gEvents, ElementsAre());
}

TEST_F(GameObjectTest, StoredLayoutAndLazyReferences)
{
    GameObject& go = MakeGameObject("Stored", {"TestTransform", "TestRecorder"});
    go.SetLayer(7);
    TypeTree tree;
    EXPECT_THAT(StoredFields(go, tree), ElementsAre("vector m_Component", "unsigned int m_Layer", "string m_Name", "UInt16 m_Tag", "bool m_IsActive"));
    EXPECT_EQ(tree.m_Version, 4);
    // Both masked bits groups must be set on the component vector; other bits are free to differ.
    EXPECT_EQ(tree.m_Children.front().m_MetaFlag & 0x10041u, 0x10041u);

    // A remap that writes back leaves the slots unresolved with the new IDs.
    struct AddTwo : GenerateIDFunctor
    {
        int GenerateInstanceID(int id, uint32_t) override { return id + 2; }
    } functor;
    // Read before the remap: afterwards the slot holds an ID that need not belong to a loaded
    // object, and fetching the component would try to resolve it.
    const int recorderID = go.GetComponentPtrAtIndex(1)->GetInstanceID();
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    go.TransferRemap(remap);
    EXPECT_TRUE(go.GetComponentContainer()[1].second.IsUnresolved());
    EXPECT_EQ(go.GetComponentContainer()[1].second.GetInstanceID(), recorderID + 2);
}
