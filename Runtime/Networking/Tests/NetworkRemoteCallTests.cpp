/*
 * Runs a server and its clients inside one process over a fake network and checks remote calls
 * from sending to execution, buffering and removal. Each player has its own manager; a test gives
 * the peers views with a shared ID, sends a call or an instantiation from one of them, and calls
 * Pump to let the messages travel. Script calls from all the managers land in one global list,
 * which is filtered by manager afterwards. The recorder must be installed before a call runs, and
 * the list is cleared between tests.
 */
#include "TestSupport/NetworkTestPlayers.h"

#include "Networking/NetworkView.h"
#include "Networking/StateDeltaPacker.h"

#include "NetworkKit/MessageIdentifiers.h"

#include "Scene/GameObjectUtility.h"
#include "TestSupport/LogCapture.h"

namespace
{
// Every call the scripts of a view ran: on which manager, the call's name, its sender and the one
// int argument the test calls carry.
struct RanCall
{
    // Tells the players apart, since they all record into the same list.
    NetworkManager* manager;
    std::string name;
    int sender;
    int argument;
};
// Shared by all players of a test. SetUp empties it, and a test may clear it between cases to
// count afresh.
std::vector<RanCall> gRan;

// Stands in for the script side: it reads the argument from the block and notes the call. A block
// too short for an int returns false and records nothing.
bool RecordCall(NetworkView& view, const char* name, BitStream& block, const NetworkMessageInfo& info)
{
    int32_t argument = -1;
    if (!block.ReadI32(argument))
        return false;
    gRan.push_back({view.GetManager(), name, info.sender, argument});
    return true;
}

NetworkView::ArgumentWriter IntArgument(int32_t value)
{
    // The value is captured by copy, so the writer stays valid after this function has returned.
    return [value](BitStream& block)
    {
        block.WriteI32(value);
        return true;
    };
}

// The records of the identifiers sent to one address, to see what went out in which order; the
// sink marks where OnPlayerConnected was told.
struct ConnectMark
{
    FakeNetwork* network;
    // Number of messages sent when the event came, so a message with a smaller index went out
    // earlier. It stays 0 if the event never comes, which makes the "less than" check fail.
    size_t sentAtConnect = 0;
    static void Sink(void* user, const MessageIdentifier& message, int, bool)
    {
        // The sink is a plain function, so the mark travels through the user pointer and must
        // outlive the server's use of it.
        ConnectMark& self = *static_cast<ConnectMark*>(user);
        if (std::string(message.name) == "OnPlayerConnected")
            self.sentAtConnect = self.network->sent.size();
    }
};

// An instantiation's parameter block in the order the protocol lays it out.
BitStream InstantiateBlock(const NetworkAssetGUID& guid, const std::vector<NetworkViewID>& ids)
{
    BitStream block;
    block.WriteI32(0);
    for (uint32_t word : guid.data)
        block.WriteU32(word);
    block.WriteU8(255);
    // Position 1, 2, 3 followed by the identity rotation 0, 0, 0, 1.
    for (float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        StateDeltaPacker::WriteFloat(block, value);
    // With no IDs this count is the last 32 bits of the block; the test of a false count relies on
    // that to replace it.
    block.WriteI32(static_cast<int32_t>(ids.size()));
    for (const NetworkViewID& id : ids)
        id.Write(block);
    return block;
}

// Adds to the base fixture a recorder for script calls and helpers that build views and prefabs
// and search what was sent.
class NetworkRemoteCallTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        gRan.clear();
        SetNetworkRPCInvoker(&RecordCall);
        // The name is registered through a static function, so one registration serves all the
        // managers of the test.
        NetworkManager::RegisterScriptRPCName("Cheer");
    }
    void TearDown() override
    {
        // The recorder is taken out before the base fixture ends the players, so that no late call
        // reaches it.
        SetNetworkRPCInvoker(nullptr);
        NetworkManagerTest::TearDown();
    }

    void StartServerWithTwoClients(Player& server, Player& a, Player& b)
    {
        // A failed assertion leaves only this helper, not the test that called it. The join order
        // matters: the first client becomes player 1 and the second player 2, numbers that the
        // tests use directly.
        ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
        Join(a, server);
        Join(b, server);
    }

    NetworkView& MakeView(Player& player, const NetworkViewID& id)
    {
        // Several managers live side by side, so the scope decides which player the new view
        // belongs to. It must be in place before the object is created.
        CurrentNetworkViewManagerScope scope(player.manager);
        const char* components[] = {"Transform", "NetworkView", nullptr};
        NetworkView& view = *CreateGameObject("Rider", components).GetComponent<NetworkView>();
        view.SetViewID(id);
        return view;
    }

    // A prefab of three views: one on the root, one on each of two children.
    GameObject& MakePrefab()
    {
        // With no current manager, the prefab's own views belong to none of the players.
        CurrentNetworkViewManagerScope scope(nullptr);
        const char* components[] = {"Transform", "NetworkView", nullptr};
        GameObject& root = CreateGameObject("Ghost", components);
        for (const char* name : {"Wheel", "Flag"})
        {
            GameObject& child = CreateGameObject(name, components);
            child.GetComponent<Transform>()->SetParent(root.GetComponent<Transform>());
        }
        return root;
    }

    // Lists the root's ID first and then those of its direct children in child order, so two lists
    // are equal only if the IDs were handed out in the same order. Each child must have a
    // NetworkView, and deeper levels are not visited.
    std::vector<NetworkViewID> ViewIDs(GameObject& root)
    {
        std::vector<NetworkViewID> ids{root.GetComponent<NetworkView>()->GetViewID()};
        Transform& transform = *root.GetComponent<Transform>();
        for (int i = 0; i < transform.GetChildCount(); ++i)
            ids.push_back(transform.GetChild(i)->GetGameObject().GetComponent<NetworkView>()->GetViewID());
        return ids;
    }

    std::vector<RanCall> RanOn(Player& player, const char* name = "Cheer")
    {
        std::vector<RanCall> calls;
        for (const RanCall& call : gRan)
            if (call.manager == player.manager && call.name == name)
                calls.push_back(call);
        return calls;
    }

    // Gives the index of the first message to that address with this identifier, or the size of
    // the sent list if there is none. Callers compare indices, so a missing message counts as
    // later than everything sent.
    size_t IndexOfFirst(const SystemAddress& to, uint8_t identifier, size_t from = 0)
    {
        for (size_t i = from; i < network.sent.size(); ++i)
        {
            const std::vector<uint8_t>& bytes = network.sent[i].bytes;
            if (network.sent[i].to != to || bytes.empty())
                continue;
            // A timestamped message has its real identifier behind the timestamp byte and 8 bytes
            // of time, at index 9. The size test keeps that access within the message.
            const uint8_t id = bytes[0] == ID_TIMESTAMP && bytes.size() > 9 ? bytes[9] : bytes[0];
            if (id == identifier)
                return i;
        }
        return network.sent.size();
    }
};
} // namespace

TEST_F(NetworkRemoteCallTest, ABufferedCallToAllFromAClientRunsForwardsAndReachesALateJoinerAfterItsWelcome)
{
    Player server(network);
    Player a(network);
    Player b(network);
    StartServerWithTwoClients(server, a, b);
    const NetworkViewID id = server->AllocateViewID();
    MakeView(server, id);
    NetworkView& onA = MakeView(a, id);
    MakeView(b, id);

    // The caller runs the call at once; the server and b get it only when Pump delivers messages.
    ASSERT_TRUE(onA.RPC("Cheer", kRPCAll | kRPCBuffered, IntArgument(42)));
    // The sender runs it before the call leaves.
    ASSERT_EQ(RanOn(a).size(), 1u);
    EXPECT_EQ(RanOn(a)[0].sender, a->GetOwnPlayerID());
    Pump({&server, &a, &b});
    ASSERT_EQ(RanOn(server).size(), 1u);
    EXPECT_EQ(RanOn(server)[0].sender, 1);
    EXPECT_EQ(RanOn(server)[0].argument, 42);
    ASSERT_EQ(RanOn(b).size(), 1u);
    // Still one run: the server passes the call on to b but does not send it back to a.
    EXPECT_EQ(RanOn(a).size(), 1u);
    ASSERT_EQ(server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server->GetRPCBuffer()[0].playerID, 1);
    EXPECT_EQ(server->GetRPCBuffer()[0].viewID, id);

    // A later player has the view before it joins; the call arrives after its welcome and before
    // the server tells its scripts about the player.
    Player late(network);
    // The buffered call is replayed during the join, so its target view has to exist by then.
    MakeView(late, id);
    ConnectMark mark{&network};
    // Set before the join, or the event that the mark waits for would be missed.
    server->SetMessageSink(&ConnectMark::Sink, &mark);
    Join(late, server);
    ASSERT_EQ(RanOn(late).size(), 1u);
    EXPECT_EQ(RanOn(late)[0].argument, 42);
    const SystemAddress lateAddress = late->GetPeer().GetInternalID();
    const size_t welcome = IndexOfFirst(lateAddress, MSG_SERVER_WELCOME);
    const size_t call = IndexOfFirst(lateAddress, ID_RPC);
    // Neither check can pass by accident: a missing welcome or call has the list's size as its
    // index, which is not below any index or count compared with it.
    EXPECT_LT(welcome, call);
    EXPECT_LT(call, mark.sentAtConnect);
}

TEST_F(NetworkRemoteCallTest, ModesReachTheirReceiversAndATargetedCallIsRelayedByTheServer)
{
    Player server(network);
    Player a(network);
    Player b(network);
    StartServerWithTwoClients(server, a, b);
    const NetworkViewID id = server->AllocateViewID();
    // Both arrays hold server, a, b in that order, matching the columns of ranOn.
    NetworkView* views[3] = {&MakeView(server, id), &MakeView(a, id), &MakeView(b, id)};
    Player* players[3] = {&server, &a, &b};

    struct Case
    {
        int mode;
        int ranOn[3]; // server, a, b
    };
    // Sent by client a.
    const Case cases[] = {
        {kRPCServer, {1, 0, 0}},
        {kRPCOthers, {1, 0, 1}},
        {kRPCAll, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        // Old runs must go, because the counts below are for one mode at a time.
        gRan.clear();
        ASSERT_TRUE(views[1]->RPC("Cheer", c.mode, IntArgument(c.mode)));
        Pump({&server, &a, &b});
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<int>(RanOn(*players[i]).size()), c.ranOn[i]) << "mode " << c.mode << " peer " << i;
    }
    // None of the three modes carried the buffered flag, so nothing may be kept.
    EXPECT_TRUE(server->GetRPCBuffer().empty());

    // a to b through the server; never run on a or the server.
    gRan.clear();
    // The argument tells this call from the earlier ones, and the server relays it without running
    // it.
    ASSERT_TRUE(views[1]->RPCToPlayer("Cheer", b->GetOwnPlayerID(), IntArgument(7)));
    Pump({&server, &a, &b});
    EXPECT_TRUE(RanOn(server).empty());
    EXPECT_TRUE(RanOn(a).empty());
    ASSERT_EQ(RanOn(b).size(), 1u);
    EXPECT_EQ(RanOn(b)[0].argument, 7);
}

TEST_F(NetworkRemoteCallTest, RemovingBufferedCallsMatchesPlayerViewAndGroup)
{
    const NetworkViewID v1 = NetworkViewID::Allocated(1);
    const NetworkViewID v2 = NetworkViewID::Allocated(2);
    struct Case
    {
        const char* what;
        int player;
        // An unassigned ID matches calls of any view, just as player -1 matches any player.
        NetworkViewID view;
        // Bit n selects group n. The mask has 32 bits, so group 40 has no bit and its call
        // survives even all ones: "everything" removes three of the four calls and leaves 1.
        uint32_t mask;
        size_t left;
    };
    // The buffer: (player 0, v1, group 0), (player 1, v1, group 3), (player 1, v2, group 0), (player 2, v2, group 40).
    const Case cases[] = {
        {"everything", -1, NetworkViewID(), 0xFFFFFFFFu, 1},
        {"player 1", 1, NetworkViewID(), 0xFFFFFFFFu, 2},
        {"view v1", -1, v1, 0xFFFFFFFFu, 2},
        {"group 3", -1, NetworkViewID(), 1u << 3, 3},
        {"player 1 in group 0", 1, NetworkViewID(), 1u, 3},
        {"group 40 by an all-ones mask", 2, NetworkViewID(), 0xFFFFFFFFu, 4},
    };
    for (const Case& c : cases)
    {
        // A new server for each case, so that removals do not add up.
        Player server(network);
        ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
        BitStream block;
        block.WriteI32(1);
        server->AddToRPCBuffer("Cheer", 0, v1, 0, block);
        server->AddToRPCBuffer("Cheer", 1, v1, 3, block);
        server->AddToRPCBuffer("Cheer", 1, v2, 0, block);
        server->AddToRPCBuffer("Cheer", 2, v2, 40, block);
        server->RemoveRPCs(c.player, c.view, c.mask);
        EXPECT_EQ(server->GetRPCBuffer().size(), c.left) << c.what;
    }
}

TEST_F(NetworkRemoteCallTest, TheServerRefusesUnsafeAsksWithOneErrorAndHonestPeersGoOn)
{
    Player server(network);
    Player a(network);
    Player b(network);
    StartServerWithTwoClients(server, a, b);
    const NetworkViewID serverID = server->AllocateViewID();
    const NetworkViewID bID = b->AllocateViewID();
    NetworkView& onA = MakeView(a, serverID);
    MakeView(server, serverID);
    MakeView(b, serverID);
    MakeView(server, bID);
    MakeView(b, bID);
    NetworkAssetGUID guid;
    guid.data[0] = 7;
    GameObject& prefab = MakePrefab();
    server->AddPrefab(guid, &prefab);
    NetworkAssetGUID unlisted;
    unlisted.data[0] = 8;
    const SystemAddress serverAddress = server->GetPeer().GetInternalID();
    const uint64_t now = 1000;

    // The cases run in order on one server and build on each other: the two calls that fit under
    // this cap are still buffered when the byte cap is tested.
    server->SetBufferedRPCLimits(2, 1 << 20);
    struct Case
    {
        const char* what;
        // The lambdas capture the test's locals by reference and run further down, while those
        // locals still exist.
        std::function<void()> ask;
        const char* error;
    };
    const Case cases[] = {
        {"buffered calls past the cap",
         [&]
         {
             for (int i = 0; i < 3; ++i)
                 onA.RPC("Cheer", kRPCOthers | kRPCBuffered, IntArgument(i));
         },
         "Refused to buffer RPC 'Cheer' from player 1 for view AllocatedID: 1: the player holds the most buffered calls "
         "allowed (2)"},
        {"a buffered call past the byte cap",
         [&]
         {
             // The call cap is raised so that only the byte cap can refuse. Player 1 already holds
             // two calls with a 4-byte argument each, and a third brings the arguments alone to 12
             // bytes, over the 10 allowed.
             server->SetBufferedRPCLimits(100, 10);
             onA.RPC("Cheer", kRPCOthers | kRPCBuffered, IntArgument(3));
         },
         "Refused to buffer RPC 'Cheer' from player 1 for view AllocatedID: 1: the player's buffered calls would hold "
         "more than the 10 bytes allowed"},
        {"removing another player's calls", [&] { a->RemoveRPCs(2, NetworkViewID(), 0xFFFFFFFFu); },
         "Refused to remove the buffered calls of player 2"},
        {"an instantiation with another player's IDs",
         [&]
         {
             // Sent through the peer directly, so the sender's own Instantiate does not choose the
             // IDs and the server has to judge them itself. bID comes from b's batches, not from
             // a's.
             a->GetPeer().RPC("__RPCNetworkInstantiate", InstantiateBlock(guid, {bID}), HIGH_PRIORITY, RELIABLE_ORDERED,
                              0, serverAddress, false, &now);
         },
         "is not in the player's batches"},
        {"an instantiation of an unlisted prefab",
         [&]
         {
             a->GetPeer().RPC("__RPCNetworkInstantiate", InstantiateBlock(unlisted, {}), HIGH_PRIORITY,
                              RELIABLE_ORDERED, 0, serverAddress, false, &now);
         },
         "the prefab is not listed"},
        {"an instantiation whose count outruns its block",
         [&]
         {
             BitStream block = InstantiateBlock(guid, {});
             BitStream cut;
             // Drops the 32-bit count at the end of the block. The one written next claims a
             // million IDs with none behind it, so the server must not rely on the number.
             cut.WriteBitsFrom(block.GetData(), block.GetNumberOfBitsUsed() - 32);
             cut.WriteI32(1000000);
             a->GetPeer().RPC("__RPCNetworkInstantiate", cut, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false,
                              &now);
         },
         "its message is short or malformed"},
        {"destroying another player's view",
         [&]
         {
             BitStream block;
             bID.Write(block);
             a->GetPeer().RPC("__RPCNetworkDestroy", block, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false,
                              &now);
         },
         "Refused a Network.Destroy from player 1"},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so the count of one covers only this case's messages. A
        // refusal logged twice would fail as well.
        LogCapture log;
        c.ask();
        Pump({&server, &a, &b});
        EXPECT_EQ(log.CountContaining(c.error), 1) << c.what;
    }
    // Every cheer still ran on the honest peer; two stayed in the buffer, none was removed.
    EXPECT_EQ(RanOn(b).size(), 4u);
    EXPECT_EQ(server->GetRPCBuffer().size(), 2u);
    // No clone was made, and b's view lives on.
    EXPECT_EQ(server->FindView(bID)->GetViewID(), bID);
    EXPECT_EQ(server->GetViewIDOwner(bID), b->GetOwnPlayerID());
}

TEST_F(NetworkRemoteCallTest, AClientsInstantiationGivesEveryPeerTheSameViewsInOrderBufferedUnderItsID)
{
    Player server(network);
    Player a(network);
    Player b(network);
    StartServerWithTwoClients(server, a, b);
    NetworkAssetGUID guid;
    guid.data[3] = 99;
    GameObject& prefab = MakePrefab();
    // The players share one process and so one prefab object, but each manager has its own list,
    // and the GUID is what links them.
    for (Player* player : {&server, &a, &b})
        (*player)->AddPrefab(guid, &prefab);

    // The sender's clone exists on return, before any message is delivered, with its IDs taken
    // from the sender's own batches.
    Object* made = a->Instantiate(prefab, {1, 2, 3}, {0, 0, 0, 1}, 0);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->Is<GameObject>());
    GameObject& mine = *static_cast<GameObject*>(made);
    const std::vector<NetworkViewID> ids = ViewIDs(mine);
    ASSERT_EQ(ids.size(), 3u);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(a->GetViewIDOwner(ids[i]), a->GetOwnPlayerID()) << i;
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_EQ(mine.GetComponent<Transform>()->GetPosition().z, 3.0f);
    Pump({&server, &a, &b});

    for (Player* player : {&server, &b})
    {
        NetworkView* root = (*player)->FindView(ids[0]);
        ASSERT_NE(root, nullptr);
        // Equality includes order: root, Wheel and Flag must have the same IDs here as on the
        // sender.
        EXPECT_EQ(ViewIDs(root->GetGameObject()), ids);
        EXPECT_EQ(root->GetComponent<Transform>()->GetPosition().y, 2.0f);
    }
    ASSERT_EQ(server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server->GetRPCBuffer()[0].playerID, a->GetOwnPlayerID());
    // An instantiation is buffered under its player and without a view ID. Removing by the root's
    // ID therefore matches nothing and leaves the one entry, while removing by player clears it.
    EXPECT_FALSE(server->GetRPCBuffer()[0].viewID.IsAssigned());
    server->RemoveRPCs(-1, ids[0], 0xFFFFFFFFu);
    EXPECT_EQ(server->GetRPCBuffer().size(), 1u);
    server->RemoveRPCs(a->GetOwnPlayerID(), NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(server->GetRPCBuffer().empty());

    // A component of the prefab gives the clone's component of the same index.
    NetworkView& prefabView = *prefab.GetComponent<NetworkView>();
    // The pointer returned is the clone's component, so it has the prefab component's type but
    // must be a different object.
    Object* component = server->Instantiate(prefabView, {0, 0, 0}, {0, 0, 0, 1}, 0);
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(component->Is<NetworkView>());
    EXPECT_NE(component, &prefabView);

    // Destroying by the owner reaches every peer.
    a->DestroyPlayerObjects(a->GetOwnPlayerID());
    Pump({&server, &a, &b});
    // All three IDs must be gone on all three peers, the children's as well as the root's. The
    // clone that the server made has other IDs and is not looked at.
    for (Player* player : {&server, &a, &b})
        for (const NetworkViewID& id : ids)
            EXPECT_EQ((*player)->FindView(id), nullptr);
}
