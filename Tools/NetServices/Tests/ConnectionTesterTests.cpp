// The connection test against the stand-in tester, on the in-process fake kit and the test's clock.

#include "NetServices/NetServices.h"
#include "TestSupport/NetworkTestPlayers.h"

#include "Networking/ConnectionTester.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"

#include "TestSupport/LogCapture.h"

namespace
{
// Drives a player's connection test against a ConnectionTesterService over one fake network. A
// test starts with TestConnection, which returns -1 while the outcome is open; Frames then updates
// player and service in turn and reads the status. The clock stands still unless a test adds to
// network.clockMs, so time-outs cost no real time. gPublic is what the installed address query
// returns, and it decides between the NAT test and the public address test.
bool gPublic = false;
bool PublicAddress()
{
    return gPublic;
}

class ConnectionTesterTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        ConnectionTester::SetPublicAddressQuery(&PublicAddress);
        // gPublic is a global and outlives the fixture; ThePublicAddressTestByRole leaves it true,
        // so it is reset for the next test.
        gPublic = false;
        network.clockMs = 500000;
        ASSERT_TRUE(service.Start(kTesterPort));
    }
    void TearDown() override
    {
        // The query was installed through a static call and would otherwise stay in place after
        // this fixture.
        ConnectionTester::SetPublicAddressQuery(nullptr);
        NetworkManagerTest::TearDown();
    }
    // Frames of the player and the service; the player's status after them.
    int Frames(Player& player, int count = 10)
    {
        // The player goes first, so what it sends can be waiting for the service in the same
        // round; the reply is read in the next.
        for (int i = 0; i < count; ++i)
        {
            player->Update();
            service.Update();
        }
        // The second argument stays false, so reading the status forces no new test.
        return player->TestConnection(true, false);
    }
    size_t SentToTester() const
    {
        size_t count = 0;
        // The log of sent packets keeps growing through a test, so callers compare with an earlier
        // count.
        for (const FakeNetwork::Sent& sent : network.sent)
            count += sent.to.port == kTesterPort;
        return count;
    }

    ConnectionTesterService service{MakeNetworkKitPeer()};
};

TEST_F(ConnectionTesterTest, TheNatTypeDecidesTheStatus)
{
    // Types 0 to 4 are valid; 5 is the first value past them and 255 the largest a byte can hold.
    const struct
    {
        int natType;
        int status;
    } cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}, {5, -2}, {255, -2}};
    for (const auto& c : cases)
    {
        LogCapture log;
        service.natType = c.natType;
        // A new player for each case, because an invalid type leaves an error that blocks that
        // player's tests for a time.
        Player player(network);
        EXPECT_EQ(player->TestConnection(true, false), -1) << c.natType;
        EXPECT_EQ(Frames(player), c.status) << c.natType;
        EXPECT_EQ(log.Contains("Connection Tester returned invalid NAT type."), c.status == -2) << c.natType;
        EXPECT_FALSE(player->GetConnectionTester()->GetPeer().IsActive()) << "shut down after the answer";
    }
}

TEST_F(ConnectionTesterTest, APrivateAddressRunsTheNatTestEvenWhenNotAsked)
{
    service.natType = 1;
    Player player(network);
    EXPECT_EQ(player->TestConnection(false, false), -1);
    EXPECT_EQ(Frames(player), 7);
}

TEST_F(ConnectionTesterTest, ThePublicAddressTestByRole)
{
    gPublic = true;
    // Not a server: 4 at once, the service never asked.
    Player client(network);
    EXPECT_EQ(client->TestConnection(false, false), 4);
    EXPECT_EQ(SentToTester(), 0u);

    // A server: the service connects back to its port.
    Player server(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, false), 0);
    EXPECT_EQ(server->TestConnection(false, false), -1);
    EXPECT_EQ(Frames(server), 2);
    EXPECT_TRUE(server->GetPlayers().empty()) << "the tester is no player";

    // A server the service cannot reach (it asks for a password): port blocked.
    Player guarded(network);
    ASSERT_EQ(guarded->InitializeServer(4, 25001, false), 0);
    // The password makes the connection back fail, which the service reports as 254 and the player
    // turns into status 3.
    guarded->SetIncomingPassword("secret");
    EXPECT_EQ(guarded->TestConnection(false, false), -1);
    EXPECT_EQ(Frames(guarded), 3);
}

TEST_F(ConnectionTesterTest, ATimeOutKeepsTheErrorUntilAForcedTest)
{
    LogCapture log;
    service.natType = 2;
    Player player(network);
    player->SetDebugLevel(1);
    EXPECT_EQ(player->TestConnection(true, false), -1);
    // The service answers nothing: its packets wait unread.
    for (int i = 0; i < 5; ++i)
        player->Update();
    // Exactly 60000 ms must still count as waiting; the further 1000 ms below cross the limit.
    network.clockMs += 60000;
    player->Update();
    EXPECT_EQ(player->TestConnection(true, false), -1) << "60 seconds are not yet a time-out";
    network.clockMs += 1000;
    player->Update();
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
    for (int i = 0; i < 3; ++i)
    {
        player->Update();
        EXPECT_EQ(player->TestConnection(true, false), -2) << "frame " << i << " after the time-out";
    }
    // A forced test starts at once and gets its answer.
    const size_t before = SentToTester();
    EXPECT_EQ(player->TestConnection(true, true), -1);
    EXPECT_EQ(Frames(player), 8);
    EXPECT_GT(SentToTester(), before);
}

TEST_F(ConnectionTesterTest, AfterAnErrorNoTestRunsForSixtySeconds)
{
    service.natType = 9;
    Player player(network);
    player->TestConnection(true, false);
    ASSERT_EQ(Frames(player), -2);
    const size_t before = SentToTester();
    // 59 seconds after the error even a forced test is refused. The 2 seconds added below make 61,
    // so the refused call did not restart the wait.
    network.clockMs += 59000;
    EXPECT_EQ(player->TestConnection(true, true), -2);
    EXPECT_EQ(SentToTester(), before) << "the service is not contacted";
    service.natType = 3;
    network.clockMs += 2000;
    EXPECT_EQ(player->TestConnection(true, true), -1);
    EXPECT_EQ(Frames(player), 5);
}

TEST_F(ConnectionTesterTest, AnswersFromElsewhereAndANewAddressResetTheTest)
{
    Player player(network);
    player->SetDebugLevel(1);
    player->TestConnection(true, false);
    auto& tester = static_cast<FakeKitPeer&>(player->GetConnectionTester()->GetPeer());
    LogCapture log;
    // Type 1 would give status 7 if this packet were accepted, but port 9999 is not the tester's.
    tester.Deliver(SystemAddress::FromText("127.0.0.1", 9999), {ID_NAT_TYPE_DETECTION_RESULT, 1});
    player->Update();
    EXPECT_EQ(player->TestConnection(true, false), -1);
    EXPECT_TRUE(log.Contains("Received invalid message type 108 from connection tester at 127.0.0.1:9999"));
    tester.Deliver(SystemAddress::FromText("127.0.0.1", kTesterPort), {ID_NAT_TYPE_DETECTION_RESULT});
    player->Update();
    EXPECT_EQ(player->TestConnection(true, false), -2) << "a result without its type";

    // Setting the address, even to the same value, clears the -2: the next unforced test starts
    // without the clock moving.
    player->SetConnectionTesterAddress(SystemAddress::FromText("127.0.0.1", kTesterPort));
    service.natType = 4;
    EXPECT_EQ(player->TestConnection(true, false), -1);
    EXPECT_EQ(Frames(player), 6);
}
} // namespace
