// Joining a host by its connection identity through the stand-in facilitator, on the fake kit.

#include "NetServices/NetServices.h"
#include "TestSupport/NetworkTestPlayers.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"

#include "TestSupport/LogCapture.h"

namespace
{
class NatPunchthroughTest : public NetworkManagerTest
{
protected:
    void SetUp() override
    {
        NetworkManagerTest::SetUp();
        ASSERT_TRUE(facilitator.Start(kFacilitatorPort));
    }
    void Run(std::initializer_list<Player*> players)
    {
        for (int round = 0; round < 12; ++round)
        {
            for (Player* player : players)
                (*player)->Update();
            facilitator.Update();
        }
    }
    FacilitatorService facilitator{MakeNetworkKitPeer()};
};

TEST_F(NatPunchthroughTest, APunchThroughToAHostGivesSuccessAndAConnection)
{
    LogCapture log;
    Player server(network);
    server->SetDebugLevel(1);
    ASSERT_EQ(server->InitializeServer(4, 25000, true), 0);
    Run({&server});
    Player client(network);
    client->SetDebugLevel(1);
    ASSERT_EQ(client->ConnectToGUID(server->GetPeer().GetMyGuid(), 0, ""), 0);
    Run({&server, &client});
    EXPECT_TRUE(log.Contains("Successfully performed NAT punchthrough to 127.0.0.1:25000"));
    EXPECT_TRUE(log.Contains("Successfully accepted NAT punchthrough connection from " +
                             client->GetPeer().GetInternalID().ToString()));
    ASSERT_TRUE(client->IsClient());
    EXPECT_TRUE(server.messages.Has("OnPlayerConnected(1)"));
    EXPECT_EQ(client->GetPlayerAddress(0), "127.0.0.1");
    EXPECT_EQ(client->GetPlayerPort(0), 25000);
}

TEST_F(NatPunchthroughTest, AnAbsentTargetFailsWith69)
{
    LogCapture log;
    Player client(network);
    ASSERT_EQ(client->ConnectToGUID(KitGuid{123456789}, 0, ""), 0);
    Run({&client});
    EXPECT_TRUE(client.messages.Has("OnFailedToConnect(69)"));
    EXPECT_TRUE(log.Contains("NAT target 123456789 not connected to NAT facilitator 127.0.0.1:50005"));
    EXPECT_FALSE(client->IsClient());
}

TEST_F(NatPunchthroughTest, IntroductionsAndRefusalsAreTakenOnlyFromTheFacilitator)
{
    Player server(network);
    ASSERT_EQ(server->InitializeServer(4, 25000, true), 0);
    Run({&server});
    Player stranger(network);
    ASSERT_EQ(stranger->Connect("127.0.0.1", 25000, 0, ""), 0);
    Run({&server, &stranger});
    LogCapture log;
    BitStream introduction;
    introduction.WriteU8(ID_NAT_CONNECT_AT_TIME);
    introduction.WriteU64(5);
    WriteSystemAddress(introduction, SystemAddress::FromText("127.0.0.1", 40999));
    introduction.WriteBool(true);
    const std::vector<uint8_t> bytes(introduction.GetData(), introduction.GetData() + introduction.GetNumberOfBytesUsed());
    server.Kit().Deliver(stranger->GetPeer().GetInternalID(), bytes);
    server.Kit().Deliver(SystemAddress::FromText("127.0.0.1", kFacilitatorPort), {ID_NAT_CONNECT_AT_TIME, 1, 2});
    server.Kit().Deliver(stranger->GetPeer().GetInternalID(), {ID_NAT_TARGET_NOT_CONNECTED, 0, 0, 0, 0, 0, 0, 0, 9});
    server->Update();
    EXPECT_EQ(log.CountContaining("not a sound introduction from the facilitator"), 2u);
    EXPECT_TRUE(log.Contains("not from the facilitator, or too short"));
    EXPECT_FALSE(server.messages.Has("OnFailedToConnect(69)"));
}
} // namespace
