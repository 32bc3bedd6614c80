/*
 * Runs small sets of behaviours through the update, fixed and late managers and compares the
 * shared event log with the expected sequence. Every behaviour made by the fixture sits on its own
 * game object and reaches the managers through it, so changing either the enabled flag or the game
 * object's active state moves it in or out of a pass. The log grows from pass to pass, so a test
 * clears it before checking the next one. The last test looks only at the stored field layout.
 */
#include "SceneTestSupport.h"

#include "Transfer/Transfer.h"

using ::testing::ElementsAre;

namespace
{
class BehaviourTest : public SceneTest
{
protected:
    // The order is set before the component joins its game object, because the behaviour is
    // already registered when this returns (m_Adds is 1 by then).
    TestBehaviour& MakeBehaviour(const char* name, int order)
    {
        GameObject& go = MakeGameObject(name, {});
        TestBehaviour& behaviour = Make<TestBehaviour>();
        behaviour.m_ExecutionOrder = order;
        go.AddComponentToList(&behaviour);
        return behaviour;
    }
};
} // namespace

TEST_F(BehaviourTest, PassesRunInExecutionOrderThenRegistrationOrder)
{
    // Created out of order on purpose: -100 has to come first and 100 last, while the two zeros
    // can only be told apart by the order they were made in.
    MakeBehaviour("Late100", 100);
    MakeBehaviour("First0", 0);
    MakeBehaviour("Early", -100);
    MakeBehaviour("Second0", 0);
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update Early.TestBehaviour", "update First0.TestBehaviour", "update Second0.TestBehaviour",
                                     "update Late100.TestBehaviour"));
    gEvents.clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update(); // nobody registers with it
    // Four behaviours times two managers give 8 entries, so index 0 is the first fixed call and
    // index 7 the last late call.
    ASSERT_EQ(gEvents.size(), 8u);
    EXPECT_EQ(gEvents[0], "fixed Early.TestBehaviour");
    EXPECT_EQ(gEvents[7], "late Late100.TestBehaviour");
}

TEST_F(BehaviourTest, RemovalAndAdditionDuringAPass)
{
    TestBehaviour& a = MakeBehaviour("A", 0);
    TestBehaviour& b = MakeBehaviour("B", 0);
    TestBehaviour& c = MakeBehaviour("C", 0);
    TestBehaviour& d = MakeBehaviour("D", 5);
    TestBehaviour& e = MakeBehaviour("E", 0);
    // E starts outside the manager, so its first registration happens in the middle of the pass.
    e.SetEnabled(false);
    // A disables B (not yet called) and enables E; C disables itself and re-enables; D
    // disables A (already called).
    a.onUpdate = [&] {
        b.SetEnabled(false);
        e.SetEnabled(true);
    };
    c.onUpdate = [&] {
        c.SetEnabled(false);
        c.SetEnabled(true);
    };
    d.onUpdate = [&] { a.SetEnabled(false); };
    GetBehaviourManager().Update();
    // B is missing although it was registered when the pass began, E has to wait for the next
    // pass, and C runs once despite registering again.
    EXPECT_THAT(gEvents, ElementsAre("update A.TestBehaviour", "update C.TestBehaviour", "update D.TestBehaviour"));

    gEvents.clear();
    // With the callbacks gone, this pass shows only the order the first one left behind; A and B
    // are still disabled.
    a.onUpdate = c.onUpdate = d.onUpdate = nullptr;
    GetBehaviourManager().Update();
    // Both joined the pending list during the pass, E (enabled by A) before C.
    EXPECT_THAT(gEvents, ElementsAre("update E.TestBehaviour", "update C.TestBehaviour", "update D.TestBehaviour"));

    // A behaviour that disables itself is gone from the next pass.
    gEvents.clear();
    // D still logs in the pass in which it disables itself, so the two passes give three entries
    // and then two.
    d.onUpdate = [&] { d.SetEnabled(false); };
    GetBehaviourManager().Update();
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update E.TestBehaviour", "update C.TestBehaviour", "update D.TestBehaviour",
                                     "update E.TestBehaviour", "update C.TestBehaviour"));
}

// Removals leave gaps that later passes close; a behaviour that moved up must still be the one
// taken out when it is removed, and the order stays that of registration.
TEST_F(BehaviourTest, RemovalsAfterEarlierRemovalsTakeOutTheRightBehaviour)
{
    std::vector<TestBehaviour*> all;
    for (const char* name : {"A", "B", "C", "D", "E"})
        all.push_back(&MakeBehaviour(name, 0));
    GetBehaviourManager().Update();
    gEvents.clear();
    // Taking out the second and fourth of five leaves A, C, E, so E moves from fifth place to
    // third once the gaps close.
    all[1]->SetEnabled(false);
    all[3]->SetEnabled(false);
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update A.TestBehaviour", "update C.TestBehaviour", "update E.TestBehaviour"));
    gEvents.clear();
    // E must be found at its new place, not its old one. B counts as a new registration and goes
    // behind C instead of back between A and C.
    all[4]->SetEnabled(false);
    all[1]->SetEnabled(true);
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update A.TestBehaviour", "update C.TestBehaviour", "update B.TestBehaviour"));
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 3);
    gEvents.clear();
    all[0]->SetEnabled(false);
    all[1]->SetEnabled(false);
    GetBehaviourManager().Update();
    EXPECT_THAT(gEvents, ElementsAre("update C.TestBehaviour"));
}

TEST_F(BehaviourTest, EnabledStateFollowsTheGameObject)
{
    TestBehaviour& behaviour = MakeBehaviour("Go", 0);
    GameObject& go = behaviour.GetGameObject();
    EXPECT_EQ(behaviour.m_Adds, 1);
    // Enabling what is already enabled must not register it twice, and the second disable below
    // must not remove it twice.
    behaviour.SetEnabled(true);
    EXPECT_EQ(behaviour.m_Adds, 1);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(false);
    EXPECT_EQ(behaviour.m_Removes, 1);

    go.Deactivate();
    // The flag is kept while the game object is inactive, which is why Activate alone registers
    // the behaviour and brings m_Adds to 2.
    behaviour.SetEnabled(true); // inactive game object: nothing registers
    EXPECT_EQ(behaviour.m_Adds, 1);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    go.Activate();
    EXPECT_EQ(behaviour.m_Adds, 2);
    EXPECT_TRUE(behaviour.IsAddedToManager());

    // Only the first call has something to remove, so m_Removes goes from 1 to 2 and not to 3.
    go.Deactivate();
    go.Deactivate();
    EXPECT_EQ(behaviour.m_Removes, 2);
    GetBehaviourManager().Update();
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), 0);
}

TEST_F(BehaviourTest, EnabledFlagIsStoredAsOneAlignedByte)
{
    TestBehaviour& behaviour = MakeBehaviour("Go", 0);
    TypeTree tree;
    EXPECT_THAT(StoredFields(behaviour, tree), ElementsAre("PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "int m_ExecutionOrder"));
    // The second child is m_Enabled, going by the field order checked just above.
    const TypeTree& enabled = *std::next(tree.m_Children.begin());
    // Every bit of the mask has to be set; other bits in the flag are ignored.
    EXPECT_EQ(enabled.m_MetaFlag & 0x4101u, 0x4101u);
}
