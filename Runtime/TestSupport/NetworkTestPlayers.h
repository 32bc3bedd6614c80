#pragma once
// Managers meeting on the in-process fake network, each with its own record of script messages.

#include "TestSupport/FakeNetworkKit.h"
#include "TestSupport/SceneRuntime.h"

#include "Networking/NetworkManager.h"

#include "ObjectModel/GameManager.h"
#include "Scene/Behaviour.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// What one manager told its scripts, as "Name(argument)" texts.
struct ScriptMessages
{
    std::vector<std::string> texts;
    static void Sink(void* user, const MessageIdentifier& message, int argument, bool hasArgument)
    {
        std::string text = message.name;
        if (hasArgument)
            text += "(" + std::to_string(argument) + ")";
        static_cast<ScriptMessages*>(user)->texts.push_back(text);
    }
    bool Has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

inline int64_t FakeSeconds(void* network)
{
    return static_cast<int64_t>(static_cast<FakeNetwork*>(network)->clockMs / 1000);
}

inline double FakeRealtime(void* network)
{
    return static_cast<double>(static_cast<FakeNetwork*>(network)->clockMs) / 1000.0;
}

// How many messages on the fake network began with the identifier.
inline size_t CountSentWith(const FakeNetwork& network, uint8_t identifier)
{
    size_t count = 0;
    for (const FakeNetwork::Sent& sent : network.sent)
        count += !sent.bytes.empty() && sent.bytes[0] == identifier;
    return count;
}

// What a connected peer sends to pass for the kit's own notices (a connection ended, accepted,
// failed, opened, already there; a punch-through that succeeded) beside a bare remote call and a
// second hello: each is refused with one error, and the connection stays as it was.
inline const std::vector<std::vector<uint8_t>> kForgedNotices = {{0x13}, {0x14}, {0x0f}, {0x17},       {0x16},
                                                                 {0x11}, {0x4a, 0x01}, {0x83, 0, 0, 0, 1}};

// A manager on the fake network with its own script-message record.
struct Player
{
    NetworkManager* manager = nullptr;
    ScriptMessages messages;
    explicit Player(FakeNetwork& network)
    {
        manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(NetworkManager::kClassID));
        manager->SetMessageSink(&ScriptMessages::Sink, &messages);
        manager->SetClocks(&FakeSeconds, &FakeRealtime, &network);
    }
    ~Player() { DeleteObjectNow(manager); }
    NetworkManager* operator->() { return manager; }
    FakeKitPeer& Kit() { return static_cast<FakeKitPeer&>(manager->GetPeer()); }
};

// Players on one fake network, with the scene classes the networking classes need.
class NetworkManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Behaviour, &RegisterClass_GameManager,
                           &RegisterClass_GlobalGameManager, &RegisterNetworkingClasses});
    }
    void TearDown() override { StopSceneRuntime(); }

    // Updates every player until nothing is left to deliver.
    void Pump(std::initializer_list<Player*> players)
    {
        for (int round = 0; round < 20; ++round)
            for (Player* player : players)
                (*player)->Update();
    }
    void Join(Player& client, Player& server)
    {
        ASSERT_EQ(client->Connect("127.0.0.1", server->GetPeer().GetInternalID().port, 0, ""), 0);
        Pump({&server, &client});
    }

    FakeNetwork network;
    FakeKitFactoryScope factory{network};
};
