/*
 * Checks that links between dependency lists, and between a list and a node, stay paired in both
 * directions while they are added, moved and cleared. A link between two lists is an entry in each
 * that stores the other's index, so filling a hole with the last entry also has to update the far
 * side; a helper walks a list and verifies this after each kind of change. The second test sends a
 * message through a list whose receivers unlink themselves while it is being sent.
 */
#include "SceneTestSupport.h"

#include "Scene/DependencyList.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace
{
class DependencyListTest : public SceneTest
{
protected:
    // The owner's name comes out as the name of its game object, which is what Owners relies on.
    TestRecorder& Recorder(const char* name)
    {
        return *MakeGameObject(name, {"TestRecorder"}).GetComponent<TestRecorder>();
    }
};

// Every entry and its reverse point at each other.
void ExpectLinked(const DependencyList& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
    {
        const DependencyList::Entry& entry = list.GetEntry(i);
        // A negative back index marks an entry whose far side is a node; otherwise it is a list.
        // The sign alone decides which cast is right.
        if (entry.backIndex < 0)
        {
            const DependencyNode* node = static_cast<const DependencyNode*>(entry.other);
            EXPECT_EQ(&list, node->GetList()) << "entry " << i;
            EXPECT_EQ(i, node->GetIndex()) << "entry " << i;
        }
        else
        {
            const DependencyList* other = static_cast<const DependencyList*>(entry.other);
            // Has to stop here on failure, since the next two lines use the index. ASSERT leaves
            // only this helper; the calling test goes on.
            ASSERT_LT(entry.backIndex, other->GetSize()) << "entry " << i;
            EXPECT_EQ(&list, other->GetEntry(entry.backIndex).other) << "entry " << i;
            EXPECT_EQ(i, other->GetEntry(entry.backIndex).backIndex) << "entry " << i;
        }
    }
}

std::vector<std::string> Owners(const DependencyList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list.GetOtherOwner(i)->GetName());
    return names;
}
} // namespace

TEST_F(DependencyListTest, LinksStayPairedThroughDetachReattachLinkAndClear)
{
    TestRecorder& a = Recorder("A");
    TestRecorder& b = Recorder("B");
    TestRecorder& c = Recorder("C");
    DependencyList asset(&a), other(&b), third(&c);
    DependencyNode n1(&a), n2(&b), n3(&c);
    // Links are appended in this order, so the asset holds n1 at 0, the list of B at 1, n2 at 2,
    // the list of C at 3 and n3 at 4.
    n1.Attach(asset);
    DependencyList::Link(asset, other);
    n2.Attach(asset);
    DependencyList::Link(third, asset);
    n3.Attach(asset);
    EXPECT_THAT(Owners(asset), ElementsAre("A", "B", "B", "C", "C"));
    ExpectLinked(asset);
    ExpectLinked(other);
    ExpectLinked(third);

    n1.Detach(); // the last entry (n3) fills its hole
    EXPECT_EQ(-1, n1.GetIndex());
    EXPECT_EQ(nullptr, n1.GetList());
    EXPECT_THAT(Owners(asset), ElementsAre("C", "B", "B", "C"));
    ExpectLinked(asset);
    n1.Detach(); // unlinked already: nothing happens
    // Attaching again appends behind the four remaining entries, hence index 4 and not the old 0.
    n1.Attach(asset);
    EXPECT_EQ(4, n1.GetIndex());

    n2.Attach(other); // leaves the asset first
    EXPECT_EQ(&other, n2.GetList());
    // n2 stood at index 2 and the last entry, n1 of A, took its place: C, B, B, C, A becomes C, B,
    // A, C.
    EXPECT_THAT(Owners(asset), ElementsAre("C", "B", "A", "C"));
    EXPECT_THAT(Owners(other), ElementsAre("A", "B"));
    ExpectLinked(asset);
    ExpectLinked(other);
    ExpectLinked(third);

    // Clearing reaches both kinds of far side: nodes end up without a list, and linked lists drop
    // their matching entry.
    asset.Clear();
    EXPECT_EQ(0, asset.GetSize());
    EXPECT_EQ(nullptr, n1.GetList());
    EXPECT_EQ(-1, n3.GetIndex());
    EXPECT_EQ(0, third.GetSize()) << "the other list loses its reverse entry";
    EXPECT_THAT(Owners(other), ElementsAre("B")) << "only the node stays";
    ExpectLinked(other);
    n3.Attach(asset);
    EXPECT_EQ(0, n3.GetIndex()) << "a cleared list takes links again";
}

TEST_F(DependencyListTest, EveryOwnerHearsOnceWhileReceiversDetach)
{
    TestRecorder& owner = Recorder("Asset");
    DependencyList users(&owner);
    // Entries hold the address of their node, so each node is allocated on its own and does not
    // move when the vector grows.
    std::vector<std::unique_ptr<DependencyNode>> nodes;
    const char* names[] = {"U0", "U1", "U2", "U3", "U4"};
    for (const char* name : names)
    {
        TestRecorder& user = Recorder(name);
        nodes.push_back(std::make_unique<DependencyNode>(&user));
        nodes.back()->Attach(users);
    }
    // U3 and U1 drop their own links when told; U0 drops everything.
    for (int i : {1, 3})
    {
        DependencyNode* node = nodes[size_t(i)].get();
        static_cast<TestRecorder*>(node->GetOwner())->onLayersChanged = [node] { node->Detach(); };
    }
    // U0 is told last, so when it clears the list nobody is still waiting for the message.
    static_cast<TestRecorder*>(nodes[0]->GetOwner())->onLayersChanged = [&users] { users.Clear(); };
    gEvents.clear();
    users.SendMessageToAll(kOnLayersChanged);
    // Messages go from the last entry to the first. When U3 detaches, U4 fills its hole, and U4
    // has already been told, so no owner is missed or told twice.
    EXPECT_THAT(gEvents, ElementsAre("layers U4.TestRecorder", "layers U3.TestRecorder", "layers U2.TestRecorder",
                                     "layers U1.TestRecorder", "layers U0.TestRecorder"));
    EXPECT_EQ(0, users.GetSize());

    // A receiver in the middle that leaves: nobody skipped, nobody twice.
    for (auto& node : nodes)
        node->Attach(users);
    // U1 and U3 keep their detaching callbacks; only the clearing one is removed, so that the
    // survivors can be inspected.
    static_cast<TestRecorder*>(nodes[0]->GetOwner())->onLayersChanged = nullptr;
    gEvents.clear();
    users.SendMessageToAll(kOnLayersChanged);
    // Here it matters only that each owner appears once, so the order is left open.
    EXPECT_THAT(gEvents, UnorderedElementsAre("layers U0.TestRecorder", "layers U1.TestRecorder", "layers U2.TestRecorder",
                                              "layers U3.TestRecorder", "layers U4.TestRecorder"));
    EXPECT_THAT(Owners(users), UnorderedElementsAre("U0", "U2", "U4"));
    ExpectLinked(users);
}
