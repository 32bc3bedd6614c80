#pragma once

#include "NetworkKit/LightweightDatabase.h"
#include "NetworkKit/SystemAddress.h"

#include "ObjectModel/GameManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NetworkKitPeer;
class NetworkManager;
struct KitPacket;

// One registered host of a queried game type.
struct HostEntry
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> IP;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// Master-server events to scripts ("OnMasterServerEvent").
enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4
};

// The master server's own messages.
enum MasterServerMessage
{
    ID_MASTER_SERVER_IDENTIFIER = 200,
    ID_MASTER_SERVER_REDIRECT = 201,
    ID_MASTER_SERVER_MESSAGE = 202
};

// The interface addresses a host registers (dotted texts, 16-byte slots); the kit's by default.
typedef int (*InterfaceAddressSource)(char addresses[10][16]);

// Registers this game as a host with a master server (through the network manager's connection)
// and fetches the hosts registered under a game type (through a peer of its own). Rows travel
// through the kit's database client; results reach scripts as engine messages. Main thread only.
class MasterServerInterface : public GlobalGameManager
{
    ORBEL_CLASS(MasterServerInterface, GlobalGameManager, 155)

public:
    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void Reset() override;
    void NetworkUpdate() override { Update(); }
    void OnQuit() override {}

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void ClearHostList() { m_HostList.clear(); }
    const std::vector<HostEntry>& PollHostList() const { return m_HostList; }

    // The master server's address text without port; setting it resolves the text through the kit.
    std::string GetAddress() const;
    void SetAddress(const std::string& text);
    int GetPort() const { return m_MasterServerAddress.port; }
    void SetPort(int port);
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    int GetRegistrationID() const { return m_RegistrationID; }
    bool IsRegistered() const { return m_Registered; }

    void Update();
    // A packet from the master server, from the query peer or the network manager's peer.
    void HandlePacket(const KitPacket& packet);

    // Seams for tests: the network manager used (the global one by default) and the interface
    // addresses registered.
    void SetNetworkManager(NetworkManager* manager) { m_Network = manager; }
    static void SetInterfaceAddressSource(InterfaceAddressSource source);
    NetworkKitPeer& GetQueryPeer() { return *m_QueryPeer; }

private:
    NetworkManager* Network() const;
    bool ResolveAddress();
    // RegisterHost past its throttle.
    void Register(const std::string& gameType, const std::string& gameName, const std::string& comment);
    bool ConnectForHost();
    void BuildHostCells(std::vector<DatabaseCellUpdate>& cells, bool& addressesFound) const;
    void SendRowUpdate(bool withIdentifier);
    void ReadHostList(BitStream& stream);
    void HandleRedirection(const KitPacket& packet, BitStream& stream);
    void HandleTextMessage(BitStream& stream);
    void Report(int eventMessage, int argument);
    int64_t Now() const;

    std::unique_ptr<NetworkKitPeer> m_QueryPeer;
    LightweightDatabaseClient m_QueryDatabase;
    std::unique_ptr<LightweightDatabaseClient> m_HostDatabase;
    bool m_PendingRegistration = false;
    bool m_PendingHostListQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostEntry> m_HostList;
    int32_t m_RegistrationID = -1;
    bool m_Registered = false;
    int64_t m_LastUpdateTime = 0;
    SystemAddress m_MasterServerAddress;
    uint8_t m_DatabaseRequestPrefix[3] = {2, 0, 0};
    int32_t m_UpdateRate = 10;
    std::vector<DatabaseCellUpdate> m_HostCells;
    bool m_DedicatedServer = false;
    int64_t m_LastQueryTime = 0;
    NetworkManager* m_Network = nullptr;
};

MasterServerInterface* GetMasterServerInterfacePtr();
ORBEL_DECLARE_CLASS_ENTRY(MasterServerInterface);
