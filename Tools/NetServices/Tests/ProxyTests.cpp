// A server and its clients through the stand-in relay proxy, on the in-process fake kit.

#include "NetServices/NetServices.h"
#include "TestSupport/NetworkTestPlayers.h"

#include "Networking/NetworkView.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"

#include "Scene/GameObjectUtility.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ProxyTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        ASSERT_TRUE(proxy.Start(kProxyPort));
    }
    void Run(std::initializer_list<Player*> players)
    {
        for (int round = 0; round < 12; ++round)
        {
            for (Player* player : players)
                (*player)->Update();
            proxy.Update();
        }
    }
    void StartServer(Player& server, const char* password)
    {
        server->SetUseProxy(true);
        ASSERT_EQ(server->InitializeServer(8, 25000, false), 0);
        EXPECT_FALSE(server.messages.Has("OnServerInitialized(0)")) << "announced only on the proxy's reply";
        server->SetIncomingPassword(password);
        Run({&server});
    }
    void JoinThroughProxy(Player& client, const char* password)
    {
        client->SetUseProxy(true);
        ASSERT_EQ(client->Connect("127.0.0.1", 25000, 0, password), 0);
    }
    NetworkView& MakeView(Player& player, const char* name, const NetworkViewID& id)
    {
        CurrentNetworkViewManagerScope scope(player.manager);
        const char* components[] = {"Transform", "NetworkView", nullptr};
        GameObject& object = CreateGameObject(name, components);
        NetworkView& view = *object.GetComponent<NetworkView>();
        view.SetViewID(id);
        return view;
    }
    static Transform& TransformOf(NetworkView& view) { return *view.GetComponent<Transform>(); }
    // Everything the proxy sent or received, as one byte string.
    std::string ProxyTraffic() const
    {
        std::string bytes;
        for (const FakeNetwork::Sent& sent : network.sent)
            if (sent.to == ProxyAddress() || sent.from == ProxyAddress())
                bytes.append(sent.bytes.begin(), sent.bytes.end());
        return bytes;
    }
    // A message as the proxy would relay it from `client`.
    void RelayFrom(const SystemAddress& from, const SystemAddress& client, std::vector<uint8_t> inner, Player& server)
    {
        BitStream relayed;
        relayed.WriteU8(MSG_RELAYED);
        WriteSystemAddress(relayed, client);
        relayed.WriteBytes(inner.data(), inner.size());
        server.Kit().Deliver(from, std::vector<uint8_t>(relayed.GetData(), relayed.GetData() + relayed.GetNumberOfBytesUsed()));
        server->Update();
    }
    static SystemAddress ProxyAddress() { return SystemAddress::FromText("127.0.0.1", kProxyPort); }

    ProxyService proxy{MakeNetworkKitPeer()};
};

TEST_F(ProxyTest, ARelayedClientIsWelcomedAndItsCallsAndStatesPassTheRelayWithoutThePassword)
{
    Player server(network);
    StartServer(server, "secret");
    EXPECT_TRUE(server.messages.Has("OnServerInitialized(-2)"));
    EXPECT_EQ(server->GetRelayPort(), kProxyPort + 1);
    // Player -2 is this server as reached through the proxy.
    EXPECT_EQ(server->GetPlayerAddress(-2), "127.0.0.1");
    EXPECT_EQ(server->GetPlayerPort(-2), kProxyPort + 1);
    EXPECT_EQ(server->GetPlayerGUID(-2), proxy.GetPeer().GetMyGuid().ToString());

    Player client(network);
    JoinThroughProxy(client, "secret");
    Run({&server, &client});
    ASSERT_TRUE(client->IsClient());
    EXPECT_TRUE(client.messages.Has("OnConnectedToServer"));
    EXPECT_TRUE(server.messages.Has("OnPlayerConnected(1)"));
    ASSERT_EQ(server->GetPlayers().size(), 1u);
    EXPECT_TRUE(server->GetPlayers()[0].relayed);
    EXPECT_EQ(server->GetPlayers()[0].address, client->GetPeer().GetInternalID());
    EXPECT_FALSE(server->GetPeer().IsConnected(client->GetPeer().GetInternalID())) << "never connected directly";

    // Calls both ways: the client uses up its first batches and is sent more through the relay.
    LogCapture log;
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE(client->AllocateViewID().IsAssigned()) << i;
        if (i % 10 == 0)
            Run({&server, &client});
    }
    EXPECT_FALSE(log.Contains("Failed"));

    // States both ways: the server's view reaches the client, the client's view the server.
    const NetworkViewID serverID = server->AllocateViewID();
    const NetworkViewID clientID = client->AllocateViewID();
    NetworkView& source = MakeView(server, "Rider", serverID);
    NetworkView& ghost = MakeView(client, "Ghost", serverID);
    NetworkView& mine = MakeView(client, "Mine", clientID);
    NetworkView& copy = MakeView(server, "Copy", clientID);
    TransformOf(source).SetLocalPosition({1, 2, 3});
    TransformOf(mine).SetLocalPosition({4, 5, 6});
    network.clockMs += 100;
    Run({&server, &client});
    network.clockMs += 100;
    Run({&server, &client});
    EXPECT_EQ(TransformOf(ghost).GetLocalPosition().y, 2.0f);
    EXPECT_EQ(TransformOf(copy).GetLocalPosition().y, 5.0f);

    // The tap at the proxy: the game password is nowhere in what it carried.
    const std::string traffic = ProxyTraffic();
    EXPECT_FALSE(traffic.empty());
    EXPECT_EQ(traffic.find("secret"), std::string::npos);
    EXPECT_EQ(proxy.refusedPasswords, 0);

    // The client leaves: the proxy tells the server, which removes it.
    client->Disconnect(0);
    Run({&server, &client});
    EXPECT_TRUE(server.messages.Has("OnPlayerDisconnected(1)"));
    EXPECT_TRUE(server->GetPlayers().empty());
}

TEST_F(ProxyTest, AWrongPasswordIsRefusedByTheServerThroughTheRelay)
{
    Player server(network);
    StartServer(server, "secret");
    Player client(network);
    LogCapture log;
    JoinThroughProxy(client, "guess");
    Run({&server, &client});
    EXPECT_FALSE(client->IsClient());
    EXPECT_TRUE(client.messages.Has("OnFailedToConnect(23)"));
    EXPECT_TRUE(log.Contains("did not set the correct password"));
    EXPECT_TRUE(server->GetPlayers().empty());
    EXPECT_EQ(ProxyTraffic().find("guess"), std::string::npos);
}

TEST_F(ProxyTest, RelayedMessagesAreTakenOnlyFromTheProxyInUseAndOnlyForItsClients)
{
    Player server(network);
    server->SetDebugLevel(1);
    StartServer(server, "");
    Player relayed(network);
    JoinThroughProxy(relayed, "");
    Player direct(network);
    ASSERT_EQ(direct->Connect("127.0.0.1", 25000, 0, ""), 0);
    Run({&server, &relayed, &direct});
    ASSERT_EQ(server->GetPlayers().size(), 2u);
    const SystemAddress relayedAddress = relayed->GetPeer().GetInternalID();
    const SystemAddress directAddress = direct->GetPeer().GetInternalID();

    LogCapture log;
    // From anyone but the proxy: dropped, for a relay and for a relay-port reply alike.
    RelayFrom(directAddress, relayedAddress, {ID_DISCONNECTION_NOTIFICATION}, server);
    server.Kit().Deliver(directAddress, {MSG_PROXY_SERVER_INIT, 0, 0, 0, 1, 0, 0});
    server->Update();
    EXPECT_EQ(log.CountContaining("it did not come from the configured proxy"), 2u);
    EXPECT_EQ(server->GetPlayers().size(), 2u);
    EXPECT_EQ(server->GetRelayPort(), kProxyPort + 1);

    // From the proxy: a 19 for a client that came directly removes nobody.
    RelayFrom(ProxyAddress(), directAddress, {ID_DISCONNECTION_NOTIFICATION}, server);
    EXPECT_EQ(server->GetPlayers().size(), 2u);
    EXPECT_TRUE(log.Contains("A client which was not in the connected player list disconnected. ???"));

    // Inner messages the relay does not carry, and a relay cut inside its address.
    RelayFrom(ProxyAddress(), relayedAddress, {MSG_REMOVE_RPCS, 0xFF, 0xFF, 0xFF, 0xFF}, server);
    EXPECT_TRUE(log.Contains("Unhandled relayed message 130 from " + relayedAddress.ToString()));
    server.Kit().Deliver(ProxyAddress(), {MSG_RELAYED, 0x80, 0xFF});
    server->Update();
    EXPECT_TRUE(log.Contains("Dropped message 135 from " + ProxyAddress().ToString() + ": too short"));
    // A state from a client the relay never introduced.
    RelayFrom(ProxyAddress(), SystemAddress::FromText("127.0.0.9", 7), {MSG_STATE_UPDATE, 0, 0}, server);
    EXPECT_TRUE(log.Contains("not a client of the relay"));

    // The relayed client's own 19 removes it.
    RelayFrom(ProxyAddress(), relayedAddress, {ID_DISCONNECTION_NOTIFICATION}, server);
    ASSERT_EQ(server->GetPlayers().size(), 1u);
    EXPECT_FALSE(server->GetPlayers()[0].relayed);
}

// A relayed client's bytes reach the server as its own word, so the relay carries no message that
// passes for the kit's notices: a forged disconnect would drop the client and let it register again.
TEST_F(ProxyTest, TheRelayCarriesNoForgedNoticeFromItsClient)
{
    Player server(network);
    server->SetDebugLevel(1); // so that a client's disconnect is logged
    StartServer(server, "");
    Player client(network);
    JoinThroughProxy(client, "");
    Run({&server, &client});
    ASSERT_TRUE(client->IsClient());
    ASSERT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{1});
    const size_t welcomes = CountSentWith(network, MSG_SERVER_WELCOME);
    ASSERT_EQ(welcomes, 1u);
    server.messages.texts.clear();
    client.messages.texts.clear();
    for (const std::vector<uint8_t>& bytes : kForgedNotices)
    {
        const std::string name = testing::PrintToString(bytes);
        LogCapture log;
        BitStream forged;
        forged.WriteU8(MSG_RELAY_TO_SERVER);
        forged.WriteBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(client->GetPeer().Send(forged, HIGH_PRIORITY, RELIABLE_ORDERED, 0, ProxyAddress(), false));
        Run({&server, &client});
        // A notice's identifier stops at the relay; the second hello reaches the server, which
        // already holds this client.
        const bool notice = bytes[0] != MSG_CLIENT_HELLO;
        EXPECT_EQ(LoggedErrors().size(), 1u) << name;
        EXPECT_EQ(log.CountContaining("Refused to relay message " + std::to_string(bytes[0]) + " from " +
                                      client->GetPeer().GetInternalID().ToString() +
                                      ": connection notices come from the network, never from a client"),
                  notice ? 1u : 0u)
            << name;
        EXPECT_FALSE(log.Contains("disconnected")) << name;
        EXPECT_EQ(CountSentWith(network, MSG_SERVER_WELCOME), welcomes) << name;
        EXPECT_EQ(server->GetConnectedPlayerIDs(), std::vector<int>{1}) << name;
        EXPECT_TRUE(client->IsClient()) << name;
        EXPECT_EQ(client->GetOwnPlayerID(), 1) << name;
        EXPECT_EQ(proxy.GetClientCount(), 1u) << name;
    }
    EXPECT_TRUE(server.messages.texts.empty());
    EXPECT_TRUE(client.messages.texts.empty());
    // The connection kept carries the client's calls as before.
    LogCapture log;
    for (int i = 0; i < 120; ++i)
    {
        ASSERT_TRUE(client->AllocateViewID().IsAssigned()) << i;
        if (i % 10 == 0)
            Run({&server, &client});
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(ProxyTest, AHelloCarryingAPasswordIsRefusedByTheRelay)
{
    Player server(network);
    StartServer(server, "");
    Player client(network);
    ASSERT_TRUE(client.Kit().Startup(2, 1, 0));
    ASSERT_TRUE(client.Kit().Connect("127.0.0.1", kProxyPort, "", 1, 1));
    BitStream hello;
    hello.WriteU8(MSG_PROXY_CLIENT_HELLO);
    hello.WriteI32(1);
    WriteSystemAddress(hello, SystemAddress::FromText("127.0.0.1", 25000));
    hello.WriteBool(true);
    hello.WriteU32(6);
    hello.WriteBytes("secret", 6);
    hello.WriteBool(false);
    hello.WriteI32(1);
    ASSERT_TRUE(client.Kit().Send(hello, HIGH_PRIORITY, RELIABLE_ORDERED, 0, ProxyAddress(), false));
    network.sent.clear();
    Run({&server});
    EXPECT_EQ(proxy.refusedPasswords, 1);
    EXPECT_TRUE(server->GetPlayers().empty());
    for (const FakeNetwork::Sent& sent : network.sent)
        EXPECT_NE(sent.to, server->GetPeer().GetInternalID()) << "nothing of it reached the server";
}

TEST_F(ProxyTest, LosingTheProxyEndsEveryRelayedConnection)
{
    Player server(network);
    StartServer(server, "");
    Player client(network);
    JoinThroughProxy(client, "");
    Run({&server, &client});
    ASSERT_TRUE(client->IsClient());
    proxy.GetPeer().Shutdown(0);
    Run({&server, &client});
    EXPECT_TRUE(server.messages.Has("OnPlayerDisconnected(1)"));
    EXPECT_TRUE(server->GetPlayers().empty());
    EXPECT_TRUE(client.messages.Has("OnDisconnectedFromServer(20)"));
    EXPECT_FALSE(client->IsClient());
}
} // namespace
