/*
 * Checks the network manager's connection life from the outside: the hello and welcome exchange,
 * player IDs and indices, view ID batches, failure codes, and the refusal of messages from the
 * wrong peer. Several managers run in one process as Player objects over a shared FakeNetwork,
 * which records what was sent and holds the clock. The tests choose with Update, Join and Pump
 * when a message is handled, and pass messages that no regular peer would send straight to
 * HandlePacket. Results are read from the manager's getters, from the callbacks recorded in a
 * player's messages, and from the log caught by LogCapture. One test swaps the fake for loopback
 * sockets.
 */
#include "TestSupport/FakeNetworkKit.h"
#include "TestSupport/NetworkTestPlayers.h"
#include "TestSupport/SceneRuntime.h"

#include "Networking/NetworkManager.h"

#include "NetworkKit/MessageIdentifiers.h"

#include "ObjectModel/GameManager.h"
#include "Scene/MessageIdentifier.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/PollUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes)
    {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

// Searches from the newest message back, so earlier messages with the same identifier do not
// matter. The result points into network.sent and is to be read before more traffic is recorded;
// it is null when nothing matches.
const FakeNetwork::Sent* LastSentWith(const FakeNetwork& network, uint8_t identifier)
{
    for (auto it = network.sent.rbegin(); it != network.sent.rend(); ++it)
        if (!it->bytes.empty() && it->bytes[0] == identifier)
            return &*it;
    return nullptr;
}
} // namespace

TEST_F(NetworkManagerTest, AClientIsDisconnectedUntilTheWelcomeArrivesThenHoldsItsBatches)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    EXPECT_TRUE(server.messages.Has("OnServerInitialized(0)"));
    EXPECT_EQ(server->GetPeerType(), kServer);
    EXPECT_EQ(server->GetOwnPlayerID(), 0);

    // A result of 0 means only that the attempt began; the peer type stays disconnected until the
    // welcome has been handled.
    ASSERT_EQ(client->Connect("127.0.0.1", 25000, 0, ""), 0);
    EXPECT_EQ(client->GetPeerType(), kDisconnected);
    EXPECT_FALSE(client->IsClient());
    client->Update(); // the acceptance: the hello goes out
    EXPECT_EQ(client->GetPeerType(), kDisconnected);
    const FakeNetwork::Sent* hello = LastSentWith(network, MSG_CLIENT_HELLO);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(Hex(hello->bytes), "83 00 00 00 01");

    server->Update();
    EXPECT_TRUE(server.messages.Has("OnPlayerConnected(1)"));
    const FakeNetwork::Sent* welcome = LastSentWith(network, MSG_SERVER_WELCOME);
    ASSERT_NE(welcome, nullptr);
    // version 1, server 0, player 1, batch size 50, 2 batches: 1 and 2.
    EXPECT_EQ(Hex(welcome->bytes), "81 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 32 00 00 00 02 00 00 00 01 00 00 00 02");

    client->Update();
    EXPECT_EQ(client->GetPeerType(), kClient);
    EXPECT_EQ(client->GetOwnPlayerID(), 1);
    EXPECT_EQ(client.messages.texts, std::vector<std::string>{"OnConnectedToServer"});
    EXPECT_EQ(client->GetConnectedPlayerIDs(), std::vector<int>{0});
    EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{1});
    EXPECT_EQ(server->GetPlayerGUID(1), client->GetOwnGUID());
    EXPECT_EQ(server->GetPlayerGUID(9), "0");
    EXPECT_EQ(server->GetPlayerAddress(9), "");
    EXPECT_EQ(server->GetPlayerPort(9), 0);

    // The first allocations: the client's come from its batches, the server's from batch 0.
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::Allocated(120)), 1);
    // 150 / 50 is batch 3, which does not exist yet, so this has to be asked before the server's
    // own first allocation creates it. The 120 above falls in batch 2, which the welcome gave to
    // player 1.
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::Allocated(150)), -1);
    EXPECT_EQ(client->AllocateViewID(), NetworkViewID::Allocated(50));
    // Batch 0 gives 49 IDs, 51 short of the minimum of 100, so (100 - 49 - 1) / 50 + 1 = 2 batches
    // are added before ID 1 is taken.
    EXPECT_EQ(server->AllocateViewID(), NetworkViewID::Allocated(1));
    // Below its minimum, the server made batches 3 and 4 its own.
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::Allocated(150)), 0);
    EXPECT_EQ(client->GetViewIDOwner(NetworkViewID::Allocated(99)), 1);
    EXPECT_EQ(client->GetViewIDOwner(NetworkViewID::Allocated(20)), 0);
    EXPECT_TRUE(client->IsViewIDMine(NetworkViewID::Allocated(60)));
}

TEST_F(NetworkManagerTest, AClientAsksForTheNextBatchBeforeItRunsOut)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(client, server);
    ASSERT_TRUE(client->IsClient());
    // 100 available is not below the minimum of 100: no request.
    EXPECT_EQ(client->AllocateViewID().id, 50u);
    EXPECT_EQ(client->GetViewIDAllocator().GetRequestedBatches(), 0);
    // 99 available: one batch is asked for before the ID is taken.
    EXPECT_EQ(client->AllocateViewID().id, 51u);
    EXPECT_EQ(client->GetViewIDAllocator().GetRequestedBatches(), 1);
    Pump({&server, &client});
    EXPECT_EQ(client->GetViewIDAllocator().GetRequestedBatches(), 0);
    // The new batch (3: IDs 150-199) is the client's on both sides.
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::Allocated(160)), 1);
    EXPECT_EQ(client->GetViewIDOwner(NetworkViewID::Allocated(160)), 1);
    // IDs 50 and 51 are gone, so 98 calls use up 52 to 149 and the next one has to cross into
    // batch 3, which starts at 3 * 50 = 150.
    for (int i = 0; i < 98; ++i)
        client->AllocateViewID();
    EXPECT_EQ(client->AllocateViewID().id, 150u);
}

TEST_F(NetworkManagerTest, PlayerIDsAreNeverReusedButTheLowestFreeIndexIs)
{
    Player server(network);
    Player first(network);
    Player second(network);
    Player third(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    Join(first, server);
    Join(second, server);
    ASSERT_EQ(server->GetPlayers().size(), 2u);
    EXPECT_EQ(server->GetPlayers()[0].playerIndex, 0);
    EXPECT_EQ(server->GetPlayers()[1].playerIndex, 1);

    first->Disconnect(200);
    Pump({&server, &first, &second});
    EXPECT_TRUE(server.messages.Has("OnPlayerDisconnected(1)"));
    EXPECT_TRUE(first.messages.Has("OnDisconnectedFromServer(19)"));
    EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{2});

    // The newcomer takes index 0, left free by the first player, but ID 3, so an old ID 1 still
    // held somewhere does not come to mean someone else.
    Join(third, server);
    EXPECT_EQ(third->GetOwnPlayerID(), 3);
    EXPECT_EQ(server->GetPlayers().back().playerIndex, 0);

    // The server going away ends the client's connection.
    server->Disconnect(0);
    Pump({&second, &third});
    EXPECT_TRUE(second.messages.Has("OnDisconnectedFromServer(20)"));
    EXPECT_EQ(second->GetPeerType(), kDisconnected);
    EXPECT_TRUE(second->GetConnectedPlayerIDs().empty());
}

// A client can leave while its hello still waits in the host's queue (a host busy loading, a
// client that gives up): its leaving is no fault of the host's, and the host never takes it
// for a player. The next client is welcomed as the first.
TEST_F(NetworkManagerTest, AClientThatLeftBeforeItsHelloWasHandledIsNeverAPlayer)
{
    Player server(network);
    Player gone(network);
    Player next(network);
    ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
    ASSERT_EQ(gone->Connect("127.0.0.1", 25000, 0, ""), 0);
    gone->Update(); // the acceptance: the hello waits in the host's queue
    ASSERT_EQ(CountSentWith(network, MSG_CLIENT_HELLO), 1u);
    // The server has not been updated since the hello was sent, so the client is already gone when
    // the hello is handled.
    gone->Disconnect(200);

    LogCapture log;
    Pump({&server});
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{});
    EXPECT_EQ(CountSentWith(network, MSG_SERVER_WELCOME), 0u);
    EXPECT_FALSE(server.messages.Has("OnPlayerConnected(1)"));
    EXPECT_FALSE(server.messages.Has("OnPlayerDisconnected(1)"));
    EXPECT_TRUE(server->GetPlayers().empty());

    Join(next, server);
    EXPECT_TRUE(next->IsClient());
    // The ID is taken from the client rather than written as a number, so the test leaves open
    // whether the departed client used one up; the index, however, has to be 0.
    EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{next->GetOwnPlayerID()});
    EXPECT_EQ(server->GetPlayers().at(0).playerIndex, 0);
}

TEST_F(NetworkManagerTest, TheWelcomeCarriesEnoughBatchesForTheMinimum)
{
    struct Case
    {
        int minimum;
        int batches;
    };
    // The expected count is the minimum divided by 50, rounded up: 100 needs 2 batches, 101 needs
    // 3, and 1 still needs a whole one.
    for (const Case c : {Case{100, 2}, Case{101, 3}, Case{1, 1}, Case{50, 1}, Case{51, 2}})
    {
        Player server(network);
        Player client(network);
        server->SetMinimumAllocatableViewIDs(c.minimum);
        ASSERT_EQ(server->InitializeServer(8, 0, false), 0);
        Join(client, server);
        const FakeNetwork::Sent* welcome = LastSentWith(network, MSG_SERVER_WELCOME);
        ASSERT_NE(welcome, nullptr);
        // The fixed part is one identifier byte and five 32-bit fields, 1 + 5 * 4 = 21 bytes, and
        // each batch number adds 4, so two batches make 29. Byte 20 is the low byte of the
        // big-endian batch count, enough for these small numbers.
        EXPECT_EQ(welcome->bytes.size(), 21u + 4u * static_cast<size_t>(c.batches)) << c.minimum;
        EXPECT_EQ(welcome->bytes[20], c.batches) << c.minimum;
    }
}

TEST_F(NetworkManagerTest, StartFailuresGiveTheirCodes)
{
    LogCapture log;
    Player taken(network);
    ASSERT_EQ(taken->InitializeServer(4, 25000, false), 0);
    Player server(network);
    EXPECT_EQ(server->InitializeServer(4, 25000, false), -2);
    EXPECT_TRUE(log.Contains("Failed to initialize network interface. Is the listen port already in use?"));

    Player client(network);
    // The client's failures are told apart by code: -4 for an empty list, -3 for text that is no
    // address, -2 for 70000, which exceeds the 65535 a port can hold.
    EXPECT_EQ(client->ConnectToIPs({}, 25000, 0, ""), -4);
    EXPECT_TRUE(log.Contains("Empty host IP list given in Connect"));
    EXPECT_EQ(client->Connect("not an address", 25000, 0, ""), -3);
    EXPECT_EQ(client->Connect("127.0.0.1", 25000, 70000, ""), -2);
}

TEST_F(NetworkManagerTest, SeveralAddressesRaceAndNoAnswerFailsAfterFiveSeconds)
{
    Player server(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    Player client(network);
    ASSERT_EQ(client->ConnectToIPs({"127.0.0.2", "127.0.0.1", "127.0.0.3"}, 25000, 0, ""), 0);
    Pump({&server, &client});
    EXPECT_TRUE(client->IsClient());
    EXPECT_EQ(client->GetPlayerAddress(0), "127.0.0.1");

    LogCapture log;
    Player lonely(network);
    ASSERT_EQ(lonely->ConnectToIPs({"127.0.0.2", "127.0.0.3"}, 25000, 0, ""), 0);
    // The clock is the fake network's, so the test does not wait. At exactly 5000 ms the attempt
    // is still open and the failure is seen at 6000 ms: the limit has to be exceeded, not just
    // reached.
    network.clockMs += 5000;
    lonely->Update();
    EXPECT_FALSE(lonely.messages.Has("OnFailedToConnect(-5)"));
    network.clockMs += 1000;
    lonely->Update();
    EXPECT_TRUE(lonely.messages.Has("OnFailedToConnect(-5)"));
    EXPECT_TRUE(log.Contains("Unable to connect internally to NAT target(s), no response."));
}

TEST_F(NetworkManagerTest, KitNoticesBecomeConnectionFailures)
{
    struct Case
    {
        uint8_t identifier;
        const char* text;
    };
    const Case cases[] = {
        {ID_CONNECTION_ATTEMPT_FAILED, "The connection request to 127.0.0.9:5 failed."},
        {ID_ALREADY_CONNECTED, "Failed to connect to 127.0.0.9:5 because this system is already connected."},
        {ID_NO_FREE_INCOMING_CONNECTIONS, "The system we attempted to connect to is not accepting new connections."},
        {ID_RSA_PUBLIC_KEY_MISMATCH, "We preset an RSA public key which does not match"},
        {ID_CONNECTION_BANNED, "We are banned from the system we attempted to connect to."},
        {ID_INVALID_PASSWORD, "The remote system is using a password and has refused our connection"},
    };
    Player client(network);
    for (const Case& c : cases)
    {
        LogCapture log;
        // One client serves all the cases, so its messages are cleared each time; the comparison
        // with a one-element list then also rules out a second callback.
        client.messages.texts.clear();
        KitPacket packet;
        packet.systemAddress = SystemAddress::FromText("127.0.0.9", 5);
        packet.data = {c.identifier};
        // Marks the packet as the kit's own. PacketsFromTheWrongPeerAreRefusedWithOneError leaves
        // this unset and expects its notice to be refused.
        packet.notice = true;
        client->HandlePacket(packet);
        EXPECT_TRUE(log.Contains(c.text)) << int(c.identifier);
        EXPECT_EQ(client.messages.texts, std::vector<std::string>{"OnFailedToConnect(" + std::to_string(c.identifier) + ")"});
    }
}

TEST_F(NetworkManagerTest, AWrongPasswordFailsTheConnect)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    server->SetIncomingPassword("secret");
    EXPECT_TRUE(server->IsPasswordProtected());
    ASSERT_EQ(client->Connect("127.0.0.1", 25000, 0, "guess"), 0);
    Pump({&server, &client});
    EXPECT_TRUE(client.messages.Has("OnFailedToConnect(23)"));
    EXPECT_FALSE(client->IsClient());
}

TEST_F(NetworkManagerTest, PacketsFromTheWrongPeerAreRefusedWithOneError)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    Join(client, server);
    ASSERT_TRUE(client->IsClient());
    const SystemAddress clientAddress = client->GetPeer().GetInternalID();
    const SystemAddress stranger = SystemAddress::FromText("127.0.0.7", 7);
    const SystemAddress serverAddress = server->GetPeer().GetInternalID();
    // A well-formed welcome that names player 5 and no batches. Were it accepted, the client's own
    // ID would change from 1 to 5, which the check after the loop would catch.
    const std::vector<uint8_t> welcome = {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 50, 0, 0, 0, 0};
    const std::vector<uint8_t> hello = {131, 0, 0, 0, 1};
    struct Case
    {
        Player* to;
        SystemAddress from;
        std::vector<uint8_t> bytes;
        const char* text;
    };
    // Covers a second welcome or hello on a finished connection, a welcome sent to a server, a
    // hello sent to a client, and messages from an address that is no player. For identifier 27
    // the report depends on the length: nine bytes are reported as 27 itself, while with a tenth
    // byte the report names that byte, here 201.
    const Case cases[] = {
        {&client, serverAddress, welcome, "Dropped message 129 from 127.0.0.1:25000"},
        {&server, clientAddress, welcome, "Dropped message 129 from"},
        {&server, clientAddress, hello, "Dropped message 131 from"},
        {&client, stranger, hello, "Dropped message 131 from 127.0.0.7:7"},
        {&server, stranger, {135, 1, 2, 3, 4, 5, 6, 131}, "Dropped message 135 from 127.0.0.7:7"},
        {&server, stranger, {136, 0, 0, 0, 1}, "Dropped message 136 from 127.0.0.7:7"},
        {&client, stranger, {14}, "Refused message 14 from 127.0.0.7:7: connection notices come from the network"},
        {&server, stranger, {200, 1}, "Unhandled message 200 from 127.0.0.7:7"},
        {&server, stranger, {27, 0, 0, 0, 0, 0, 0, 0, 0}, "Unhandled message 27 from 127.0.0.7:7"},
        {&server, stranger, {27, 0, 0, 0, 0, 0, 0, 0, 1, 201}, "Unhandled message 201 from 127.0.0.7:7"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        KitPacket packet;
        packet.systemAddress = c.from;
        packet.data = c.bytes;
        (*c.to)->HandlePacket(packet);
        EXPECT_EQ(LoggedErrors().size(), 1u) << c.text;
        EXPECT_TRUE(log.Contains(c.text)) << c.text;
    }
    EXPECT_EQ(client->GetOwnPlayerID(), 1);
    EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{1});
}

// Sends each forgery both ways between a connected server and client, lets `arrive` hand them
// over, and checks that each end refused it with one error while the connection stayed as it
// was (on the fake network, without a new welcome either).
static void ExpectForgeriesRefused(Player& server, Player& client, const SystemAddress& serverAddress,
                                   const SystemAddress& clientAddress, const std::function<void()>& arrive,
                                   const FakeNetwork* network)
{
    // This count is the reference for the checks in the loop. Over real sockets the fake network
    // has no record of what was sent, so network is null and the comparison is left out.
    const size_t welcomes = network != nullptr ? CountSentWith(*network, MSG_SERVER_WELCOME) : 0;
    server.messages.texts.clear();
    client.messages.texts.clear();
    for (const std::vector<uint8_t>& bytes : kForgedNotices)
    {
        LogCapture log;
        const BitStream forged(bytes.data(), bytes.size());
        ASSERT_TRUE(client->GetPeer().Send(forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
        ASSERT_TRUE(server->GetPeer().Send(forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, clientAddress, false));
        arrive();
        EXPECT_EQ(LoggedErrors().size(), 2u) << Hex(bytes);
        EXPECT_FALSE(log.Contains("disconnected")) << Hex(bytes);
        if (network != nullptr)
            EXPECT_EQ(CountSentWith(*network, MSG_SERVER_WELCOME), welcomes) << Hex(bytes);
        // Player ID 1 is assumed throughout, so the client has to be the first one to have joined
        // this server.
        EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{1}) << Hex(bytes);
        EXPECT_TRUE(client->IsClient()) << Hex(bytes);
        EXPECT_EQ(client->GetOwnPlayerID(), 1) << Hex(bytes);
    }
    EXPECT_TRUE(server.messages.texts.empty());
    EXPECT_TRUE(client.messages.texts.empty());
}

TEST_F(NetworkManagerTest, APeerCannotForgeTheKitsNotices)
{
    Player server(network);
    Player client(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    Join(client, server);
    ASSERT_TRUE(client->IsClient());
    ExpectForgeriesRefused(server, client, server->GetPeer().GetInternalID(), client->GetPeer().GetInternalID(),
                           [&] { Pump({&server, &client}); }, &network);
}

// The same forgeries over loopback sockets, through the kit the player uses.
TEST_F(NetworkManagerTest, APeerCannotForgeTheKitsNoticesOverTheNetwork)
{
    // A null factory selects the real kit in place of the fake, and it is set before either player
    // is created.
    SetNetworkKitFactory(nullptr);
    Player server(network);
    Player client(network);
    // Port 0 lets the system choose a free port, so the test does not collide with other programs;
    // the chosen one is read back for Connect.
    ASSERT_EQ(server->InitializeServer(4, 0, false), 0);
    const uint16_t serverPort = server->GetPeer().GetInternalID().port;
    ASSERT_EQ(client->Connect("127.0.0.1", serverPort, 0, ""), 0);
    const auto update = [&] {
        server->Update();
        client->Update();
    };
    ASSERT_TRUE(PollUntil([&] {
        update();
        return client->IsClient() && server->GetConnectedPlayerIDs() == std::vector<int>{1};
    }));
    const SystemAddress clientAddress =
        SystemAddress::FromText("127.0.0.1", static_cast<uint16_t>(server->GetPlayerPort(1)));
    // Each end logs its refusal when the message arrives.
    ExpectForgeriesRefused(server, client, SystemAddress::FromText("127.0.0.1", serverPort), clientAddress, [&] {
        EXPECT_TRUE(PollUntil([&] {
            update();
            // Waits for at least two errors, one from each end, and leaves the exact count to
            // ExpectForgeriesRefused.
            return LoggedErrors().size() >= 2;
        }));
    }, nullptr);
    client->Disconnect(200);
    server->Disconnect(200);
}

TEST_F(NetworkManagerTest, MalformedWelcomesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one thing: the bytes end inside the second field; 9 batches are announced
    // and 1 follows; 0xFFFFFFFF are announced and none follows; batch 0x7F000000 gives IDs far
    // above 536870911, the largest with a wire form; the batch size is 0.
    const Case cases[] = {
        {"short", {129, 0, 0, 0, 1, 0, 0}},
        {"count past the bits", {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 9, 0, 0, 0, 1}},
        {"huge count", {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"batch without a wire form", {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 50, 0, 0, 0, 1, 0x7F, 0, 0, 0}},
        {"no batch size", {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    Player server(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    for (const Case& c : cases)
    {
        Player client(network);
        // Starts the server afresh for each client. It is not updated in the loop, so no welcome
        // of its own competes with the malformed one.
        server->Disconnect(0);
        ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
        ASSERT_EQ(client->Connect("127.0.0.1", 25000, 0, ""), 0);
        client->Update(); // accepted: the client now waits for its welcome
        LogCapture log;
        KitPacket packet;
        // Uses the server's address, so the welcome is refused for its content and not for its
        // sender.
        packet.systemAddress = server->GetPeer().GetInternalID();
        packet.data = c.bytes;
        client->HandlePacket(packet);
        EXPECT_TRUE(log.Contains("Dropped message 129 from 127.0.0.1:25000: a malformed welcome")) << c.name;
        EXPECT_EQ(client->GetPeerType(), kDisconnected) << c.name;
        EXPECT_EQ(client->GetOwnPlayerID(), -1) << c.name;
    }
}

TEST_F(NetworkManagerTest, BatchRequestsAreRefusedFromStrangersAndPastTheCeiling)
{
    Player server(network);
    Player client(network);
    server->SetMaximumBatchesPerPlayer(3);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    Join(client, server);
    const SystemAddress serverAddress = server->GetPeer().GetInternalID();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(client->GetPeer().RPC("__RPCRequestViewIDBatch", BitStream(), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                          serverAddress, false, nullptr));
    LogCapture log;
    Pump({&server, &client});
    // Two batches came with the welcome; only one more is granted.
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchCount(), 4u);
    EXPECT_TRUE(log.Contains("Refused a view ID batch for player 1"));

    // Not a player of this server.
    BitStream call;
    // The call is built by hand and passed to HandlePacket, because no player in this test has the
    // stranger's address to send from.
    NetworkKitPeer::WriteRPCPacket(call, "__RPCRequestViewIDBatch", BitStream(), nullptr);
    KitPacket packet;
    packet.systemAddress = SystemAddress::FromText("127.0.0.7", 7);
    packet.data.assign(call.GetData(), call.GetData() + call.GetNumberOfBytesUsed());
    server->HandlePacket(packet);
    EXPECT_TRUE(log.Contains("Failed to send RPC batch to because he is not in the player list!"));
    EXPECT_EQ(server->GetViewIDAllocator().GetBatchCount(), 4u);

    // A batch pushed to a client by someone other than its server.
    BitStream batch;
    batch.WriteU32(40);
    BitStream push;
    NetworkKitPeer::WriteRPCPacket(push, "__RPCReceiveViewIDBatch", batch, nullptr);
    // Only the bytes are replaced; the packet still carries the stranger's address.
    packet.data.assign(push.GetData(), push.GetData() + push.GetNumberOfBytesUsed());
    client->HandlePacket(packet);
    EXPECT_TRUE(log.Contains("Failed receiving RPC batch index"));
    // ID 40 * 50 = 2000 lies in batch 40. Owner 0, the server, shows that the batch was not
    // recorded; had it been, the answer would be the client's own ID, 1.
    EXPECT_EQ(client->GetViewIDOwner(NetworkViewID::Allocated(40 * 50)), 0);
}

TEST_F(NetworkManagerTest, SecurityIsRefusedAndGroupsAndLimitsAreKept)
{
    LogCapture log;
    Player server(network);
    // The two refusals share the code -1 and differ in the log: before the server starts the
    // transport is named, afterwards the existing connection.
    EXPECT_EQ(server->InitializeSecurity(), -1);
    EXPECT_TRUE(log.Contains("Secure connections are not available on this network transport."));
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    EXPECT_EQ(server->InitializeSecurity(), -1);
    EXPECT_TRUE(log.Contains("You may not be connected when initializing security layer."));

    Player a(network), b(network), c(network);
    Join(a, server);
    Join(b, server);
    Join(c, server);
    // A value of -1 sets the limit to the number of players already connected, three here.
    server->SetMaxConnections(-1);
    EXPECT_EQ(server->GetPeer().GetMaximumIncomingConnections(), 3);
    EXPECT_TRUE(server->GetSendingEnabled(31));
    server->SetSendingEnabled(31, false);
    EXPECT_FALSE(server->GetSendingEnabled(31));
    // Group 40 lies past 31, the last bit of a 32-bit mask; the test asks only that the call
    // returns.
    server->SetSendingEnabled(40, false);
    server->SetReceivingEnabled(2, 3, false);
    // Player 2 sits at index 1. Switching off group 3 takes bit 3, value 8, from the full mask:
    // 0xFFFFFFFF - 8 = 0xFFFFFFF7.
    EXPECT_EQ(server->GetPlayers()[1].receiveGroupMask, 0xFFFFFFF7u);
    server->SetReceivingEnabled(9, 3, false);
    EXPECT_TRUE(log.Contains("SetReceivingEnabled failed because the player is not connected."));
    server->CloseConnection(9, true);
    EXPECT_TRUE(log.Contains("Couldn't close connection because the player is not connected."));
    EXPECT_EQ(server->GetLastPing(9), -1);
    EXPECT_EQ(server->GetLastPing(1), 0);
    EXPECT_DOUBLE_EQ(server->GetTime(), network.clockMs / 1000.0);
}
