/*
 * Runs a server and its clients in one process over a fake network and checks how network views
 * replicate. A test makes views with the same ID on several players, moves a transform, lets
 * intervals pass and then looks at both the receiving transforms and the recorded messages. Other
 * tests hand the server forged states, load a level with clashing scene IDs, or use IDs that
 * cannot be sent. The fake network keeps its messages for the whole test, so expected lists grow
 * from one step to the next.
 */
#include "TestSupport/NetworkTestPlayers.h"

#include "Networking/NetworkMessages.h"
#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/MessageIdentifiers.h"

#include "Scene/GameObjectUtility.h"
#include "Scene/DestroyObject.h"
#include "TestSupport/LevelFile.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
class NetworkViewTest : public NetworkManagerTest
{
protected:
    // A game object with a transform and a network view of that ID, on the
    // player's manager.
    NetworkView& MakeView(Player& player, const char* name, const NetworkViewID& id)
    {
        // The players share one process but have a manager each, so the scope has to be open while
        // the object is created and its ID set; otherwise the view would not join this player's
        // manager.
        CurrentNetworkViewManagerScope scope(player.manager);
        const char* components[] = {"Transform", "NetworkView", nullptr};
        GameObject& object = CreateGameObject(name, components);
        NetworkView& view = *object.GetComponent<NetworkView>();
        view.SetViewID(id);
        return view;
    }
    static Transform& TransformOf(NetworkView& view) { return *view.GetComponent<Transform>(); }

    // One send interval passes and every player updates.
    void Step(std::initializer_list<Player*> players)
    {
        network.clockMs += 100;
        Pump(players);
    }

    // The identifiers (127, 128) of state messages for `id` from one player to
    // another, in order.
    std::vector<int> States(Player& from, Player& to, const NetworkViewID& id)
    {
        std::vector<int> identifiers;
        for (const FakeNetwork::Sent& sent : network.sent)
        {
            if (sent.from != from->GetPeer().GetInternalID() || sent.to != to->GetPeer().GetInternalID())
                continue;
            // Byte 0 is the timestamp marker, byte 9 the message identifier, and the view ID
            // starts at byte 10. Asking for 11 bytes keeps the index 9 in range and leaves the ID
            // reader at least one byte. The ID is bit-packed, so it has to be decoded rather than
            // compared as bytes.
            if (sent.bytes.size() < 11 || sent.bytes[0] != ID_TIMESTAMP ||
                (sent.bytes[9] != 127 && sent.bytes[9] != 128))
                continue;
            BitStream stream(sent.bytes.data() + 10, sent.bytes.size() - 10);
            NetworkViewID sentID;
            if (sentID.Read(stream) && sentID == id)
                identifiers.push_back(sent.bytes[9]);
        }
        return identifiers;
    }

    // A state message as a peer would send it: a Transform payload in delta mode
    // against zeros, every value marked changed and written whole (so a NaN goes
    // on the wire too).
    static std::vector<uint8_t> ForgedInitialState(const NetworkViewID& id, const Vector3f& position)
    {
        BitStream stream;
        WriteStateHeader(stream, MSG_STATE_INITIAL, 5000, id);
        // The order is the one the Transform payload is read in: position, rotation (0, 0, 0, 1),
        // then scale (1, 1, 1). A value out of place would still decode, but into the wrong field.
        const float values[10] = {position.x, position.y, position.z, 0, 0, 0, 1, 1, 1, 1};
        for (float value : values)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            stream.WriteBit(true);
            stream.WriteU32(bits);
        }
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }
};
} // namespace

TEST_F(NetworkViewTest, AServerViewSendsItsInitialStateThenOnlyChanges)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(client, server);
    const NetworkViewID id = server->AllocateViewID();
    // The two views are linked by nothing but their shared ID, so the ghost has to exist before
    // the first step for the initial state to have a target.
    NetworkView& source = MakeView(server, "Rider", id);
    NetworkView& ghost = MakeView(client, "Ghost", id);
    TransformOf(source).SetLocalPosition({1, 2, 3});

    Step({&server, &client});
    EXPECT_EQ(States(server, client, id), std::vector<int>{128});
    EXPECT_TRUE(ghost.HasReceivedInitialState());
    EXPECT_EQ(TransformOf(ghost).GetLocalPosition().y, 2.0f);

    TransformOf(source).SetLocalPosition({1, 7, 3});
    Step({&server, &client});
    EXPECT_EQ(States(server, client, id), (std::vector<int>{128, 127}));
    EXPECT_EQ(TransformOf(ghost).GetLocalPosition().y, 7.0f);

    // Unmoved: no update at all; the client, which owns nothing, sends nothing.
    Step({&server, &client});
    Step({&server, &client});
    EXPECT_EQ(States(server, client, id), (std::vector<int>{128, 127}));
    EXPECT_TRUE(States(client, server, id).empty());
}

TEST_F(NetworkViewTest, AClientsViewReachesTheOthersButNeverComesBackToItsOwner)
{
    Player server(network);
    Player owner(network);
    Player other(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(owner, server);
    Join(other, server);
    const NetworkViewID id = owner->AllocateViewID();
    // The server must already know whose ID this is, because its copy of the view takes its owner
    // address from it when the view is made below.
    ASSERT_EQ(server->GetViewIDOwner(id), owner->GetOwnPlayerID());
    NetworkView& mine = MakeView(owner, "Rider", id);
    NetworkView& onServer = MakeView(server, "Rider", id);
    NetworkView& onOther = MakeView(other, "Rider", id);
    EXPECT_EQ(onServer.GetOwnerAddress(), owner->GetPeer().GetInternalID());
    TransformOf(mine).SetLocalPosition({4, 0, 0});

    // A change needs two intervals to cross: one from the owner to the server, another from the
    // server to the other clients. After a single step the other client would still show the
    // server's own copy at the origin.
    Step({&server, &owner, &other});
    Step({&server, &owner, &other});
    EXPECT_EQ(TransformOf(onServer).GetLocalPosition().x, 4.0f);
    EXPECT_EQ(TransformOf(onOther).GetLocalPosition().x, 4.0f);
    EXPECT_EQ(States(owner, server, id), std::vector<int>{128});
    // The server's first interval sent its own copy's state, the second the
    // owner's.
    EXPECT_EQ(States(server, other, id), (std::vector<int>{128, 127}));
    EXPECT_TRUE(States(server, owner, id).empty());

    // A player joining later gets the full state before any update.
    TransformOf(mine).SetLocalPosition({5, 0, 0});
    Player late(network);
    Join(late, server);
    // The late player's view is made after joining but before the next step, so it is there when
    // the full state arrives. The owner then moves from 5 to 6, and two more steps carry the 6
    // through the server; the state sent in full must still be just one.
    NetworkView& onLate = MakeView(late, "Rider", id);
    Step({&server, &owner, &other, &late});
    TransformOf(mine).SetLocalPosition({6, 0, 0});
    Step({&server, &owner, &other, &late});
    Step({&server, &owner, &other, &late});
    const std::vector<int> toLate = States(server, late, id);
    ASSERT_FALSE(toLate.empty());
    EXPECT_EQ(toLate.front(), 128);
    EXPECT_EQ(std::count(toLate.begin(), toLate.end(), 128), 1);
    EXPECT_EQ(TransformOf(onLate).GetLocalPosition().x, 6.0f);
    EXPECT_TRUE(States(server, owner, id).empty());
}

TEST_F(NetworkViewTest, TheServerRefusesStatesNotFromTheOwnerAndDropsNonFiniteOnes)
{
    Player server(network);
    Player owner(network);
    Player other(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(owner, server);
    Join(other, server);
    // The refusal text expected below names ID 50, which is the first ID this owner allocates
    // after joining ahead of the other client.
    const NetworkViewID id = owner->AllocateViewID();
    NetworkView& onServer = MakeView(server, "Rider", id);
    // Starting at (1, 1, 1) makes a partly applied message visible. In the NaN case y arrives as a
    // valid 0 and in the infinite case x does, so finding both still at 1 proves that the whole
    // state was dropped, not just the bad value.
    TransformOf(onServer).SetLocalPosition({1, 1, 1});

    struct Case
    {
        const char* what;
        Player* from;
        Vector3f position;
        const char* error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"another client", &other, {9, 9, 9}, "Refused a state for view AllocatedID: 50 from"},
        {"the owner, not finite", &owner, {nan, 0, 0}, "holds values that are not finite numbers"},
        {"the owner, infinite", &owner, {0, std::numeric_limits<float>::infinity(), 0}, "not finite"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // The message is put straight into the server's queue under the chosen sender's address.
        // No client has a view in this test, so no regular state can move the server's copy in
        // between.
        server.Kit().Deliver((*c.from)->GetPeer().GetInternalID(), ForgedInitialState(id, c.position));
        server->Update();
        EXPECT_EQ(log.CountContaining(c.error), 1) << c.what;
        EXPECT_EQ(TransformOf(onServer).GetLocalPosition().x, 1.0f) << c.what;
        EXPECT_EQ(TransformOf(onServer).GetLocalPosition().y, 1.0f) << c.what;
    }
    // The owner's sound state is applied.
    server.Kit().Deliver(owner->GetPeer().GetInternalID(), ForgedInitialState(id, {2, 2, 2}));
    // The earlier refusals leave no mark on the view or its owner: the next finite state from the
    // same address goes through.
    server->Update();
    EXPECT_EQ(TransformOf(onServer).GetLocalPosition().x, 2.0f);
}

TEST_F(NetworkViewTest, GroupsFrom32AndScopesOfUnknownPlayersAreRefused)
{
    Player server(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    NetworkView& view = MakeView(server, "Rider", server->AllocateViewID());
    view.SetGroup(31);
    LogCapture log;
    // 31 is the last valid group. A refused group leaves the previous one in place, so the view
    // stays in 31 rather than falling back to 0.
    view.SetGroup(32);
    EXPECT_EQ(log.CountContaining("Groups must be between 0 and 31."), 1);
    EXPECT_EQ(view.GetGroup(), 31u);
    EXPECT_FALSE(view.SetScope(7, true));
    EXPECT_EQ(log.CountContaining("Player index 7 not found when setting scope in network view"), 1);
    // A player index past the arrays is in scope and owed its initial state.
    EXPECT_TRUE(view.IsInScope(12));
    EXPECT_FALSE(view.IsInitialStateSent(12));
}

TEST_F(NetworkViewTest, AModeChangedWhileEnabledTakesEffectAtTheNextEnable)
{
    Player server(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    NetworkView& view = MakeView(server, "Rider", server->AllocateViewID());
    EXPECT_EQ(view.GetListMembership(), NetworkView::kInSynchronizedList);
    view.SetEnabled(false);
    // The list is chosen at the moment of enabling, from the mode held then. Turning the mode off
    // while the view is disabled therefore shows at once when it is enabled, while the change made
    // afterwards on the enabled view leaves its list alone.
    view.SetStateSynchronization(kNetworkStateOff);
    view.SetEnabled(true);
    EXPECT_EQ(view.GetListMembership(), NetworkView::kInUnsynchronizedList);
    view.SetStateSynchronization(kNetworkStateReliableDeltaCompressed);
    EXPECT_EQ(view.GetListMembership(), NetworkView::kInUnsynchronizedList);
    EXPECT_TRUE(server->GetSynchronizedViews().empty());
    // Lookup by ID covers the unsynchronized list as well; only disabling the view takes it out of
    // reach.
    EXPECT_EQ(server->FindView(view.GetViewID()), &view);
    view.SetEnabled(false);
    EXPECT_EQ(server->FindView(view.GetViewID()), nullptr);
}

// A level whose views were stored with one scene ID twice and with scene ID 0: each view takes
// the level's prefix as it awakes, and one whose ID another view already carries (or 0) gets one
// above the largest any view carries. A view of an earlier level with the same ID under another
// prefix is no clash.
TEST_F(NetworkViewTest, SceneIDsALevelStoredTwiceOrAsZeroAreRepairedInLoadOrder)
{
    Player server(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    MakeView(server, "Earlier", NetworkViewID::Scene(1, 7));
    struct Stored
    {
        const char* name;
        NetworkViewID stored, loaded;
    };
    // Kept and First hold 9 and 7 under the new prefix. Copy finds 7 taken and gets 9 + 1 = 10;
    // Unset has 0 and gets 10 + 1 = 11. Spawned carries an allocated ID, which takes no level
    // prefix and is left as it is.
    const Stored views[] = {
        {"Kept", NetworkViewID::Scene(0, 9), NetworkViewID::Scene(3, 9)},
        {"First", NetworkViewID::Scene(0, 7), NetworkViewID::Scene(3, 7)},
        {"Copy", NetworkViewID::Scene(0, 7), NetworkViewID::Scene(3, 10)},
        {"Unset", NetworkViewID::Scene(0, 0), NetworkViewID::Scene(3, 11)},
        {"Spawned", NetworkViewID::Allocated(60), NetworkViewID::Allocated(60)},
    };
    std::vector<GameObject*> stored;
    for (const Stored& view : views)
        stored.push_back(&MakeView(server, view.name, view.stored).GetGameObject());
    // The prefix has to be set before loading, since views pick it up as they awake. The originals
    // were made under prefix 0, so the 3 in the expected IDs can come only from the load.
    server->SetLevelPrefix(3);

    LogCapture log;
    ScopedTempFolder folder;
    std::vector<Object*> loaded;
    {
        CurrentNetworkViewManagerScope scope(server.manager);
        // The callback destroys the originals, so the Spawned copy does not meet a live view with
        // the same allocated ID. From then on the pointers in the stored list dangle, which is why
        // the checks below search the loaded objects by name.
        loaded = WriteAndLoadLevel(folder.Path() + "/level", stored, {}, [&stored] {
            for (GameObject* object : stored)
                DestroyGameObjectHierarchy(*object);
        });
    }
    ASSERT_FALSE(loaded.empty());
    for (const Stored& view : views)
    {
        NetworkView* found = nullptr;
        // The loaded list mixes game objects and components, so the class ID is tested before the
        // cast.
        for (Object* object : loaded)
            if (object->GetClassID() == NetworkView::kClassID && static_cast<NetworkView*>(object)->GetGameObject().GetName() == std::string(view.name))
                found = static_cast<NetworkView*>(object);
        ASSERT_NE(found, nullptr) << view.name;
        EXPECT_EQ(found->GetViewID().ToString(), view.loaded.ToString()) << view.name;
        EXPECT_EQ(server->FindView(view.loaded), found) << view.name;
    }
    // Just Copy and Unset are repaired. First shares 7 with the Earlier view, but that one sits
    // under prefix 1. The logged IDs already show prefix 3, so the prefix is applied before the
    // clash test.
    EXPECT_EQ(log.CountContaining("Fixing invalid scene view ID"), 2u);
    EXPECT_TRUE(log.Contains("Fixing invalid scene view ID SceneID: 7 Level Prefix: 3"));
    EXPECT_TRUE(log.Contains("Fixing invalid scene view ID SceneID: 0 Level Prefix: 3"));
    // The value returned is one above the largest scene ID in use, with prefix 0: Unset ended up
    // with 11, which gives 12.
    EXPECT_EQ(server->GetMaxSceneViewID().ToString(), NetworkViewID::Scene(0, 12).ToString());
}

TEST_F(NetworkViewTest, AViewWhoseIDHasNoWireFormSendsNoStateNorCallAndSaysWhy)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(client, server);
    // Past the widest scene form: 14 bits of ID, 15 of level prefix.
    for (const NetworkViewID id : {NetworkViewID::Scene(0, 16384), NetworkViewID::Scene(32768, 5)})
    {
        LogCapture log;
        NetworkView& view = MakeView(server, "Unsendable", id);
        TransformOf(view).SetLocalPosition({1, 2, 3});
        // Messages from joining and from the previous round are still recorded, so the search
        // starts at the ones this step adds.
        const size_t sentBefore = network.sent.size();
        Step({&server, &client});
        for (size_t i = sentBefore; i < network.sent.size(); ++i)
            EXPECT_FALSE(network.sent[i].bytes.size() > 9 && network.sent[i].bytes[0] == ID_TIMESTAMP &&
                         (network.sent[i].bytes[9] == 127 || network.sent[i].bytes[9] == 128))
                << "a state left for " << id.ToString();
        EXPECT_TRUE(log.Contains("The state of view ID " + id.ToString() + " was not sent: a view ID in it has no network form"));
        // The call is refused before its arguments matter, which is why an empty writer is enough.
        // The caller learns of it through the false result as well as the log.
        EXPECT_FALSE(view.RPC("Cheer", kRPCOthers, NetworkView::ArgumentWriter()));
        EXPECT_TRUE(log.Contains("RPC Cheer was not sent: the view ID " + id.ToString() + " of its network view has no network form"));
        // Without this the view of the first round would stay on the server's list and take part
        // in the second round's step.
        DestroyObjectWithChecks(view.GetGameObjectPtr(), false);
    }
}
