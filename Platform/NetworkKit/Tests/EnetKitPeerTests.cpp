/*
 * Runs peers against each other over loopback UDP and checks what each hands out: connection
 * notices, refusals, losses, ordered messages, pongs, remote calls, sealed traffic and punches.
 * KitServer and KitClient pair a started peer with an Inbox, which keeps the packets drained from
 * it, so a test can wait for an identifier and then look the packet up. A UdpRelay between two
 * peers records, drops or changes datagrams. Inboxes keep old packets, so they must be cleared
 * before waiting for a fresh packet with an identifier already seen. Two tests use a bare ENet
 * host to stop partway through the handshake.
 */
#include "NetworkKit/BitStream.h"
#include "NetworkKit/EnetKitPeer.h"
#include "NetworkKit/MessageIdentifiers.h"

#include "UdpRelay.h"

#include "TestSupport/PollUntil.h"

#include "TestSupport/LogCapture.h"

#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Collects what a peer hands out.
struct Inbox
{
    std::vector<KitPacket> packets;
    void Drain(NetworkKitPeer& peer)
    {
        KitPacket packet;
        while (peer.Receive(packet))
            packets.push_back(packet);
    }
    // A packet's first byte is its identifier, and the oldest match wins. The pointer leads into
    // `packets`, so a later Drain that grows the vector can leave it dangling: do the waiting
    // first, then look up.
    const KitPacket* Find(uint8_t identifier) const
    {
        for (const KitPacket& packet : packets)
            if (!packet.data.empty() && packet.data[0] == identifier)
                return &packet;
        return nullptr;
    }
    bool WaitFor(NetworkKitPeer& peer, uint8_t identifier)
    {
        // A matching packet from before satisfies the wait too. Only this peer is drained; the
        // tests wait on one end while nobody calls Receive on the other, so they depend on a peer
        // handling its traffic without being polled.
        return PollUntil([&] {
            Drain(peer);
            return Find(identifier) != nullptr;
        });
    }
};

struct KitServer
{
    EnetKitPeer peer;
    Inbox inbox;
    explicit KitServer(int connections, const std::string& password = std::string())
    {
        // Two places more than the connections accepted, so that a client over the limit can still
        // get in touch and be told there is no room. Port 0 lets the system pick a free port,
        // which Port() reads back, so servers in different tests do not collide.
        EXPECT_TRUE(peer.Startup(connections + 2, 1, 0));
        peer.SetMaximumIncomingConnections(connections);
        peer.SetIncomingPassword(password);
    }
    uint16_t Port() const { return peer.GetInternalID().port; }
};

struct KitClient
{
    EnetKitPeer peer;
    Inbox inbox;
    KitClient() { EXPECT_TRUE(peer.Startup(2, 1, 0)); }
};

const SystemAddress kLoopback = SystemAddress::FromText("127.0.0.1", 0);

SystemAddress LoopbackPort(uint16_t port)
{
    SystemAddress address = kLoopback;
    address.port = port;
    return address;
}
} // namespace

TEST(EnetKitPeer, ConnectingGivesBothSidesTheirNoticeAndEachOthersIdentity)
{
    KitServer server(4);
    KitClient client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_NEW_INCOMING_CONNECTION));
    const KitPacket& accepted = *client.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED);
    const KitPacket& incoming = *server.inbox.Find(ID_NEW_INCOMING_CONNECTION);
    EXPECT_EQ(accepted.systemAddress, LoopbackPort(server.Port()));
    EXPECT_EQ(accepted.guid, server.peer.GetMyGuid());
    EXPECT_EQ(incoming.guid, client.peer.GetMyGuid());
    EXPECT_NE(client.peer.GetMyGuid(), server.peer.GetMyGuid());
    // The address the client is told it has must be the one the server knows it by.
    EXPECT_EQ(client.peer.GetExternalID(accepted.systemAddress), incoming.systemAddress);
    EXPECT_TRUE(server.peer.IsConnected(incoming.systemAddress));
    // A connected address has a ping of 0 or more; -1 is the answer for one without a connection,
    // here port 1.
    EXPECT_GE(client.peer.GetLastPing(accepted.systemAddress), 0);
    EXPECT_EQ(client.peer.GetLastPing(LoopbackPort(1)), -1);

    // A second connect to the same server is answered with the already-connected notice.
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    EXPECT_TRUE(client.inbox.WaitFor(client.peer, ID_ALREADY_CONNECTED));
}

// A client gone in the middle of its handshake and back from the same address: the server holds
// the half-open connection beside the new one, and the new one is the connection it has.
TEST(EnetKitPeer, AClientBackOnTheAddressOfAHalfOpenConnectionIsConnected)
{
    KitServer server(4);
    server.peer.SetTimeoutTime(600000); // the half-open connection stays for the whole test
    ENetAddress any;
    any.host = ENET_HOST_ANY;
    any.port = 0;
    // Nine channels are numbered 0 to 8, and the server's challenge is recognised below by
    // arriving on channel 8, so fewer channels would not do.
    ENetHost* raw = enet_host_create(&any, 1, 9, 0, 0);
    ASSERT_NE(raw, nullptr);
    // Kept because the host is destroyed before the second client starts, and that client must
    // come from this very port to share the half-open connection's address.
    const uint16_t port = raw->address.port;
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = server.Port();
    ASSERT_NE(enet_host_connect(raw, &address, 9, 0), nullptr);
    // The server's challenge arrives: it holds the connection, waiting for a proof.
    bool challenged = false;
    ASSERT_TRUE(PollUntil([&] {
        ENetEvent event;
        // With a time-out of 0 the call returns at once, so the loop takes what has arrived and
        // leaves the waiting to PollUntil. A received packet belongs to the receiver, who has to
        // destroy it.
        while (enet_host_service(raw, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                challenged = challenged || event.channelID == 8;
                enet_packet_destroy(event.packet);
            }
        return challenged;
    }));
    // Destroying the host sends no disconnect, so the server keeps its half-open entry. It also
    // releases the port, which `back` binds next.
    enet_host_destroy(raw); // gone without a word

    EnetKitPeer back;
    ASSERT_TRUE(back.Startup(2, 1, port));
    Inbox backInbox;
    ASSERT_TRUE(back.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(backInbox.WaitFor(back, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_NEW_INCOMING_CONNECTION));
    // Two connections now share one address on the server. Each lookup by address has to land on
    // the finished one; the guid check at the end settles it, as only `back` has sent its
    // identity.
    EXPECT_EQ(server.inbox.Find(ID_NEW_INCOMING_CONNECTION)->systemAddress, LoopbackPort(port));
    EXPECT_TRUE(server.peer.IsConnected(LoopbackPort(port)));
    EXPECT_GE(server.peer.GetLastPing(LoopbackPort(port)), 0);
    EXPECT_EQ(server.peer.GetGuidFromSystemAddress(LoopbackPort(port)), back.GetMyGuid());
}

TEST(EnetKitPeer, AClosedConnectionNotifiesAndAKilledOneIsLost)
{
    KitServer server(4);
    // Short, so that the killed client is noticed soon. The other clients stay connected meanwhile
    // although the test does not poll them.
    server.peer.SetTimeoutTime(300);
    KitClient polite;
    KitClient killed;
    for (KitClient* client : {&polite, &killed})
    {
        ASSERT_TRUE(client->peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
        ASSERT_TRUE(client->inbox.WaitFor(client->peer, ID_CONNECTION_REQUEST_ACCEPTED));
    }
    // A client can learn of its acceptance before the server has counted it, so the count is
    // waited for. Only then can clearing the inbox start the next part from a known state.
    ASSERT_TRUE(PollUntil([&] { return server.peer.NumberOfConnections() == 2; }));
    server.inbox.packets.clear();

    polite.peer.CloseConnection(LoopbackPort(server.Port()), true);
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_EQ(server.inbox.Find(ID_DISCONNECTION_NOTIFICATION)->guid, polite.peer.GetMyGuid());
    // A close with notice must not be reported as a loss as well.
    EXPECT_EQ(server.inbox.Find(ID_CONNECTION_LOST), nullptr);

    // A shutdown that may wait tells every connection.
    KitClient leaving;
    ASSERT_TRUE(leaving.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(leaving.inbox.WaitFor(leaving.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    // The first client's disconnection notice is still in the inbox and would end the next wait at
    // once, with the wrong guid.
    server.inbox.packets.clear();
    leaving.peer.Shutdown(500);
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_EQ(server.inbox.Find(ID_DISCONNECTION_NOTIFICATION)->guid, leaving.peer.GetMyGuid());

    // No notice at all: the server finds out when the connection stays silent.
    killed.peer.Shutdown(0);
    // Unlike the two departures above, this one is found by the time-out alone, so it has to come
    // out as a lost connection and not as a notification.
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_CONNECTION_LOST));
    EXPECT_EQ(server.inbox.Find(ID_CONNECTION_LOST)->guid, killed.peer.GetMyGuid());
    EXPECT_EQ(server.peer.NumberOfConnections(), 0);
}

TEST(EnetKitPeer, ThePasswordIsProvedWithoutTravelling)
{
    const std::string password = "correct horse battery staple";
    KitServer server(4, password);
    // The client connects to the relay's port instead of the server's, so its whole handshake
    // passes through the relay and can be searched afterwards.
    UdpRelay tap(server.Port(), 0);
    KitClient wrong;
    ASSERT_TRUE(wrong.peer.Connect("127.0.0.1", tap.GetPort(), "battery horse", 12, 500));
    ASSERT_TRUE(wrong.inbox.WaitFor(wrong.peer, ID_INVALID_PASSWORD));
    EXPECT_EQ(wrong.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED), nullptr);
    // No wait is needed: the client already has its refusal, so the server has made its decision.
    server.inbox.Drain(server.peer);
    EXPECT_EQ(server.inbox.Find(ID_NEW_INCOMING_CONNECTION), nullptr);
    wrong.peer.Shutdown(0);

    KitClient right;
    UdpRelay tap2(server.Port(), 0);
    ASSERT_TRUE(right.peer.Connect("127.0.0.1", tap2.GetPort(), password, 12, 500));
    ASSERT_TRUE(right.inbox.WaitFor(right.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_NEW_INCOMING_CONNECTION));
    for (const std::string& wire : {tap.Tapped(), tap2.Tapped()})
    {
        // An empty recording would pass both searches below without proving anything. "horse" and
        // "battery" occur in the right password and in the wrong one, so the same two searches
        // cover both handshakes.
        EXPECT_FALSE(wire.empty());
        EXPECT_EQ(wire.find("horse"), std::string::npos);
        EXPECT_EQ(wire.find("battery"), std::string::npos);
    }
}

TEST(EnetKitPeer, AFullServerRefusesAndAnAbsentOneFails)
{
    // One accepted connection: the first client takes it, and the second must get a definite
    // refusal instead of running out of attempts.
    KitServer server(1);
    KitClient first;
    KitClient second;
    ASSERT_TRUE(first.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(first.inbox.WaitFor(first.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(second.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(second.inbox.WaitFor(second.peer, ID_NO_FREE_INCOMING_CONNECTIONS));
    EXPECT_EQ(server.peer.NumberOfConnections(), 1);

    // A port nobody listens on: the attempts run out.
    EnetKitPeer nobody;
    ASSERT_TRUE(nobody.Startup(1, 1, 0));
    // Starting a peer and shutting it down again yields a port number that was free a moment ago,
    // so nothing should answer there.
    const uint16_t closedPort = nobody.GetInternalID().port;
    nobody.Shutdown(0);
    KitClient lonely;
    ASSERT_TRUE(lonely.peer.Connect("127.0.0.1", closedPort, "", 2, 100));
    EXPECT_TRUE(lonely.inbox.WaitFor(lonely.peer, ID_CONNECTION_ATTEMPT_FAILED));
    // An empty host name, and below it a peer that was never started, are refused by the return
    // value itself; no notice needs to be waited for.
    EXPECT_FALSE(lonely.peer.Connect("", closedPort, "", 2, 100));
    EnetKitPeer stopped;
    EXPECT_FALSE(stopped.Connect("127.0.0.1", closedPort, "", 2, 100));
}

TEST(EnetKitPeer, ReliableOrderedMessagesArriveInOrderUnderFixedLoss)
{
    KitServer server(4);
    UdpRelay lossy(server.Port(), 4);
    KitClient client;
    // The handshake crosses the lossy relay as well, hence 40 here where the other tests pass 12.
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", lossy.GetPort(), "", 40, 500));
    ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(server.inbox.WaitFor(server.peer, ID_NEW_INCOMING_CONNECTION));
    // Taken from the notice because the client knows the server by the relay's port, not by the
    // server's own.
    const SystemAddress serverAddress = client.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED)->systemAddress;
    const int count = 300;
    for (int i = 0; i < count; ++i)
    {
        BitStream message;
        message.WriteU8(200);
        message.WriteU32(static_cast<uint32_t>(i));
        // Some messages span several datagrams.
        if (i % 50 == 0)
        {
            std::vector<uint8_t> filler(5000, static_cast<uint8_t>(i));
            message.WriteBytes(filler.data(), filler.size());
        }
        ASSERT_TRUE(client.peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
    }
    std::vector<uint32_t> order;
    ASSERT_TRUE(PollUntil([&] {
        KitPacket packet;
        while (server.peer.Receive(packet))
            if (packet.data.size() >= 5 && packet.data[0] == 200)
            {
                BitStream read(packet.data.data(), packet.data.size());
                uint8_t id = 0;
                uint32_t value = 0;
                read.ReadU8(id);
                read.ReadU32(value);
                order.push_back(value);
            }
        return order.size() >= static_cast<size_t>(count);
    }));
    // Position i must hold number i, so a lost, repeated or swapped message shows up as a mismatch
    // from that place on.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], static_cast<uint32_t>(i));
    // Without this the test could pass on a relay that dropped nothing.
    EXPECT_GT(lossy.Dropped(), 0);
}

TEST(EnetKitPeer, PingsAreAnsweredWithoutAConnection)
{
    KitServer server(1);
    KitClient client;
    ASSERT_TRUE(client.peer.Ping("127.0.0.1", server.Port(), false));
    ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_PONG));
    const KitPacket& pong = *client.inbox.Find(ID_PONG);
    EXPECT_EQ(pong.systemAddress, LoopbackPort(server.Port()));
    // The identifier byte and eight more.
    EXPECT_EQ(pong.data.size(), 9u);
    // The ping and its answer must leave no connection behind on either side.
    EXPECT_EQ(client.peer.NumberOfConnections(), 0);
    EXPECT_EQ(server.peer.NumberOfConnections(), 0);
}

TEST(EnetKitPeer, MessagesBeforeTheHandshakeEndsAreDroppedWithAnError)
{
    LogCapture log;
    KitServer server(4);
    // A bare ENet client that skips the handshake and sends at once.
    ENetHost* raw = enet_host_create(nullptr, 1, 9, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = server.Port();
    ENetPeer* peer = enet_host_connect(raw, &address, 9, 0);
    ASSERT_NE(peer, nullptr);
    bool sent = false;
    ASSERT_TRUE(PollUntil([&] {
        ENetEvent event;
        while (enet_host_service(raw, &event, 0) > 0)
        {
            // This is ENet's own connect, which comes before the peers' handshake; the message
            // goes out at that point, while the server still regards the client as unproven.
            if (event.type == ENET_EVENT_TYPE_CONNECT && !sent)
            {
                const uint8_t hello[5] = {131, 0, 0, 0, 1};
                // A packet that is sent passes to ENet, which frees it; only the received ones are
                // destroyed here.
                enet_peer_send(peer, 0, enet_packet_create(hello, sizeof(hello), ENET_PACKET_FLAG_RELIABLE));
                sent = true;
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        // Sends the queued message now instead of at the next round's service call.
        enet_host_flush(raw);
        server.inbox.Drain(server.peer);
        return log.Contains("Dropped message 131 from 127.0.0.1:");
    }));
    // The drop is logged, but nothing reaches the server's user, not even a notice of the client.
    EXPECT_TRUE(server.inbox.packets.empty());
    // It never proves itself: after the time-out its connection is dropped.
    server.peer.SetTimeoutTime(200);
    bool dropped = false;
    // The raw host is still serviced, so it goes on answering at ENet's level. The connection must
    // therefore end because of its unfinished handshake, which the log text confirms, and not
    // because of silence.
    EXPECT_TRUE(PollUntil([&] {
        ENetEvent event;
        while (enet_host_service(raw, &event, 0) > 0)
        {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                dropped = true;
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        server.inbox.Drain(server.peer);
        return dropped && log.Contains("its handshake did not finish in time");
    }));
    // A client that was never announced must not be reported as gone either.
    EXPECT_TRUE(server.inbox.packets.empty());
    enet_host_destroy(raw);
}

TEST(EnetKitPeer, RemoteProceduresRunByNameWithTheirBitsAndTimestamp)
{
    // Filled in by the procedure through userData. It is declared before the server and so
    // outlives it, which keeps the registered pointer valid for as long as the server could use
    // it.
    struct Seen
    {
        std::string bits;
        bool hasTimestamp = false;
        uint64_t timestamp = 0;
        int calls = 0;
    } seen;
    KitServer server(4);
    server.peer.RegisterAsRemoteProcedureCall(
        "Jump",
        [](const RPCParameters& p) {
            Seen& s = *static_cast<Seen*>(p.userData);
            BitStream copy;
            // Copies exactly the number of bits passed, so the comparison below also catches a
            // count rounded up to whole bytes.
            copy.WriteBitsFrom(p.input, p.numberOfBitsOfData);
            s.bits = copy.ToBitText();
            s.hasTimestamp = p.hasTimestamp;
            s.timestamp = p.remoteTimestamp;
            ++s.calls;
        },
        &seen);
    KitClient client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), "", 12, 500));
    ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    const SystemAddress serverAddress = client.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED)->systemAddress;
    BitStream arguments;
    // 5 in three bits is 101, and the single bit after it makes 1011.
    arguments.WriteBits(5, 3);
    arguments.WriteBit(true);
    const uint64_t stamp = 123456789;
    ASSERT_TRUE(client.peer.RPC("Jump", arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, &stamp));
    ASSERT_TRUE(client.peer.RPC("Fly", arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false, nullptr));
    std::vector<std::string> errors;
    ASSERT_TRUE(PollUntil([&] {
        KitPacket packet;
        while (server.peer.Receive(packet))
            if (packet.data[0] == ID_TIMESTAMP || packet.data[0] == ID_RPC)
                errors.push_back(server.peer.HandleRPCPacket(packet.data.data(), packet.data.size(), packet.systemAddress));
        return errors.size() == 2;
    }));
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.bits, "1011");
    EXPECT_TRUE(seen.hasTimestamp);
    EXPECT_EQ(seen.timestamp, stamp);
    // "Fly" was never registered; the error has to name it, and the procedure count stays at one.
    EXPECT_NE(errors[1].find("'Fly'"), std::string::npos);

    // Truncated and lying packets are refused without a call.
    BitStream full;
    NetworkKitPeer::WriteRPCPacket(full, "Jump", arguments, nullptr);
    // Tries each cut from 0 bytes up to one short of the whole packet, and each must give an
    // error.
    for (size_t length = 0; length < full.GetNumberOfBytesUsed(); ++length)
        EXPECT_NE(server.peer.HandleRPCPacket(full.GetData(), length, serverAddress), "") << length;
    std::vector<uint8_t> lying(full.GetData(), full.GetData() + full.GetNumberOfBytesUsed());
    // The four argument bits fill only the last byte, so the byte before it belongs to their
    // count. With 0xFF there the packet claims at least 255 bits where a single byte follows.
    lying[lying.size() - 2] = 0xFF; // the bit count's low byte
    EXPECT_NE(server.peer.HandleRPCPacket(lying.data(), lying.size(), serverAddress), "");
    EXPECT_EQ(seen.calls, 1);
}

namespace
{
// A message both ways between a connected client and server; true when each arrived intact.
bool Exchange(KitServer& server, KitClient& client, const std::string& text)
{
    BitStream message;
    message.WriteU8(200);
    message.WriteBytes(text.data(), text.size());
    const std::vector<uint8_t> expected(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
    // Both inboxes must already hold their connection notice, as the addresses are read from it
    // without a check for null.
    const SystemAddress clientAddress = server.inbox.Find(ID_NEW_INCOMING_CONNECTION)->systemAddress;
    const SystemAddress serverAddress = client.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED)->systemAddress;
    if (!client.peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false) ||
        !server.peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, clientAddress, false))
        return false;
    // A 200 left over from an earlier exchange would end these waits, so use a pair of inboxes for
    // one exchange only.
    bool both = server.inbox.WaitFor(server.peer, 200) && client.inbox.WaitFor(client.peer, 200);
    return both && server.inbox.Find(200)->data == expected && client.inbox.Find(200)->data == expected;
}
} // namespace

TEST(EnetKitPeer, SecureConnectionsAreUnreadableOnTheWireAndSaySoOnce)
{
    LogCapture log;
    const std::string text = "a message anybody on the wire could read";
    // The unsecured round is the control: it shows that the relay does reveal the text when
    // nothing hides it, which gives the secure round's failed search its meaning.
    for (const bool secure : {false, true})
    {
        EnetKitPeer unstarted;
        KitServer* server = nullptr;
        if (secure)
            EXPECT_TRUE(unstarted.InitializeSecurity());
        // The server's peer is started by the fixture, so security is switched on before it.
        struct SecureServer : KitServer
        {
            // The base constructor has already started the peer, and security can only be switched
            // on while it is stopped, so the peer is shut down and started afresh. That replaces
            // the base's limit of 0 connections with 4, again with two places to spare.
            explicit SecureServer(bool on) : KitServer(0)
            {
                peer.Shutdown(0);
                if (on)
                    EXPECT_TRUE(peer.InitializeSecurity());
                EXPECT_TRUE(peer.Startup(6, 1, 0));
                peer.SetMaximumIncomingConnections(4);
                EXPECT_FALSE(peer.InitializeSecurity()) << "refused while started";
            }
        } made(secure);
        server = &made;
        UdpRelay tap(server->Port(), 0);
        KitClient client;
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", tap.GetPort(), "", 12, 500));
        ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_CONNECTION_REQUEST_ACCEPTED)) << secure;
        ASSERT_TRUE(server->inbox.WaitFor(server->peer, ID_NEW_INCOMING_CONNECTION)) << secure;
        EXPECT_TRUE(Exchange(*server, client, text)) << secure;
        // The text must be found exactly when the connection is not secure.
        EXPECT_EQ(tap.Tapped().find("anybody on the wire") != std::string::npos, !secure) << secure;
        EXPECT_EQ(server->inbox.Find(ID_RSA_PUBLIC_KEY_MISMATCH), nullptr);
        EXPECT_EQ(client.inbox.Find(ID_RSA_PUBLIC_KEY_MISMATCH), nullptr);
    }
    // Two peers switch security on in this test, the unstarted one and the second round's server,
    // yet the warning may appear only once.
    EXPECT_EQ(log.CountContaining("a client cannot tell who answers"), 1u);
}

TEST(EnetKitPeer, ASecureMessageChangedOnTheWayIsDroppedAsModified)
{
    LogCapture log;
    EnetKitPeer serverPeer;
    ASSERT_TRUE(serverPeer.InitializeSecurity());
    ASSERT_TRUE(serverPeer.Startup(6, 1, 0));
    serverPeer.SetMaximumIncomingConnections(4);
    Inbox serverInbox;
    UdpRelay tap(serverPeer.GetInternalID().port, 0);
    KitClient client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", tap.GetPort(), "", 12, 500));
    ASSERT_TRUE(client.inbox.WaitFor(client.peer, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(serverInbox.WaitFor(serverPeer, ID_NEW_INCOMING_CONNECTION));
    const SystemAddress serverAddress = client.inbox.Find(ID_CONNECTION_REQUEST_ACCEPTED)->systemAddress;

    BitStream changed;
    changed.WriteU8(201);
    const std::string padding(300, 'x');
    changed.WriteBytes(padding.data(), padding.size());
    // The message is 1 + 300 = 301 bytes before sealing, so the datagram carrying it is longer
    // than 300 and is the one changed. This is set only after the handshake, which must go through
    // unaltered.
    tap.FlipNextLongerThan(300);
    ASSERT_TRUE(client.peer.Send(changed, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
    ASSERT_TRUE(serverInbox.WaitFor(serverPeer, ID_MODIFIED_PACKET));
    EXPECT_EQ(serverInbox.Find(201), nullptr) << "the changed message is not handed out";

    // The connection stays: the next message arrives.
    BitStream next;
    // A different identifier from the changed message, so the wait cannot be satisfied by that one
    // turning up late.
    next.WriteU8(202);
    ASSERT_TRUE(client.peer.Send(next, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false));
    EXPECT_TRUE(serverInbox.WaitFor(serverPeer, 202));
}

namespace
{
// Waits until `from` has its pong from `to`: every datagram `from` sent to `to` before, and every
// one `to` sent back before answering, has then been handled on both sides.
bool PingedThrough(KitClient& from, const SystemAddress& to)
{
    // A pong from an earlier call would end the wait before the new ping had made its round trip.
    from.inbox.packets.erase(std::remove_if(from.inbox.packets.begin(), from.inbox.packets.end(),
                                            [](const KitPacket& p) { return p.data[0] == ID_PONG; }),
                             from.inbox.packets.end());
    return from.peer.Ping("127.0.0.1", to.port, false) && from.inbox.WaitFor(from.peer, ID_PONG);
}

// Counts the reports where Find would only tell whether there is one; the test needs to see
// exactly one per side.
long PunchReports(const Inbox& inbox)
{
    return std::count_if(inbox.packets.begin(), inbox.packets.end(),
                         [](const KitPacket& p) { return p.data[0] == ID_NAT_PUNCHTHROUGH_SUCCEEDED; });
}
} // namespace

TEST(EnetKitPeer, APunchIsTakenOnlyFromAnEndThisHostPunchedTowardsAndBothSidesReportItOnce)
{
    KitClient joiner;
    KitClient host;
    KitClient stranger;
    const SystemAddress hostAddress = LoopbackPort(host.peer.GetInternalID().port);
    const SystemAddress joinerAddress = LoopbackPort(joiner.peer.GetInternalID().port);
    // A punch from an address the host never punched towards is dropped unanswered.
    ASSERT_TRUE(stranger.peer.SendPunch(hostAddress));
    // That nothing happened can only be checked once the punch has surely been handled. The pong
    // shows that the host got past it, so the zero counts below mean it was ignored and not merely
    // late.
    ASSERT_TRUE(PingedThrough(stranger, hostAddress));
    host.inbox.Drain(host.peer);
    EXPECT_EQ(PunchReports(host.inbox), 0);
    EXPECT_EQ(PunchReports(stranger.inbox), 0);
    // Introduced to each other, both ends punch: the host's first punch reaches the joiner before
    // the joiner has punched, and is dropped as the stranger's was.
    ASSERT_TRUE(host.peer.SendPunch(joinerAddress));
    // The host's punch left before its pong, so the joiner has handled it by now. Though dropped
    // there, it counts on the host's side: the host has now punched towards the joiner and will
    // take a punch from it.
    ASSERT_TRUE(PingedThrough(joiner, hostAddress));
    EXPECT_EQ(PunchReports(joiner.inbox), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(joiner.peer.SendPunch(hostAddress));
    ASSERT_TRUE(host.inbox.WaitFor(host.peer, ID_NAT_PUNCHTHROUGH_SUCCEEDED));
    ASSERT_TRUE(joiner.inbox.WaitFor(joiner.peer, ID_NAT_PUNCHTHROUGH_SUCCEEDED));
    const KitPacket& accepted = *host.inbox.Find(ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    const KitPacket& succeeded = *joiner.inbox.Find(ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    EXPECT_EQ(accepted.systemAddress, joinerAddress);
    // The second byte tells the two ends apart: 0 where the other end's punch was taken, 1 where
    // this end's own punch was answered.
    EXPECT_EQ(accepted.data, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}));
    EXPECT_EQ(succeeded.systemAddress, hostAddress);
    EXPECT_EQ(succeeded.data, (std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}));
    // Three punches, one report on each side; the path is open for a connection.
    ASSERT_TRUE(PingedThrough(joiner, hostAddress));
    // Another round trip has passed, so any extra reports caused by the second and third punch
    // would be in the inboxes by now.
    host.inbox.Drain(host.peer);
    EXPECT_EQ(PunchReports(host.inbox), 1);
    EXPECT_EQ(PunchReports(joiner.inbox), 1);
    // The host was started as a KitClient, which sets no limit for incoming connections, so it has
    // to allow one before the joiner can connect.
    host.peer.SetMaximumIncomingConnections(1);
    ASSERT_TRUE(joiner.peer.Connect("127.0.0.1", hostAddress.port, "", 12, 500));
    EXPECT_TRUE(joiner.inbox.WaitFor(joiner.peer, ID_CONNECTION_REQUEST_ACCEPTED));
}

TEST(EnetKitPeer, TheTransportAllocatesUnderTheNetworkLabel)
{
    MemoryThreadInitialize();
    // Read before the peer exists; both checks compare with this figure, so whatever else is
    // already held under the label does not matter.
    const long long before = GetEngineMemoryManager().GetLabelAllocatedBytes(kMemNetwork);
    {
        EnetKitPeer peer;
        ASSERT_TRUE(peer.Startup(8, 1, 0));
        // The host's peer table alone is more than a kilobyte.
        EXPECT_GT(GetEngineMemoryManager().GetLabelAllocatedBytes(kMemNetwork), before + 1024);
    }
    // The peer left its scope without a Shutdown call, so its destructor alone has to give
    // everything back. The figure must match to the byte, which makes a small leak show as well.
    EXPECT_EQ(GetEngineMemoryManager().GetLabelAllocatedBytes(kMemNetwork), before);
}
