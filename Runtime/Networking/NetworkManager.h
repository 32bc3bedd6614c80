#pragma once

#include "Networking/NetworkViewID.h"
#include "Networking/NetworkViewIDAllocator.h"

#include "NetworkKit/AddressUtilities.h"
#include "NetworkKit/BitStream.h"
#include "NetworkKit/NatPlugins.h"
#include "NetworkKit/SystemAddress.h"

#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"
#include "Scene/GameObject.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ConnectionTester;
class MasterServerInterface;
class NetworkKitPeer;
class NetworkView;
struct KitPacket;
struct MessageIdentifier;
struct RPCParameters;

// The engine's own message identifiers.
enum NetworkMessageIdentifier
{
    MSG_STATE_UPDATE = 127,
    MSG_STATE_INITIAL = 128,
    MSG_SERVER_WELCOME = 129,
    MSG_REMOVE_RPCS = 130,
    MSG_CLIENT_HELLO = 131,
    MSG_PROXY_CLIENT_HELLO = 132,
    MSG_RELAY_TO_SERVER = 133,
    MSG_RELAY_TO_CLIENT = 134,
    MSG_RELAYED = 135,
    MSG_PROXY_SERVER_INIT = 136,
    // A server with a password asks a client that comes through the relay to prove it: a
    // 32-byte challenge, answered with the 32-byte proof (the password itself never travels, so
    // the relay never sees it).
    MSG_PASSWORD_CHALLENGE = 137,
    MSG_PASSWORD_PROOF = 138
};

// The protocol version both hellos carry.
constexpr int kNetworkProtocolVersion = 1;

// Peer types.
enum NetworkPeerType
{
    kDisconnected = 0,
    kServer = 1,
    kClient = 2
};

// An asset's 128-bit identity as the prefab table stores it, ordered word by word as unsigned.
struct NetworkAssetGUID
{
    uint32_t data[4] = {0, 0, 0, 0};
    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
    bool operator<(const NetworkAssetGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        return false;
    }
};

// One remote player: a server holds one per client, a client one for its server.
struct NetworkPlayerEntry
{
    int playerID = -1;
    int playerIndex = 0;
    SystemAddress address;
    uint32_t receiveGroupMask = 0xFFFFFFFFu;
    uint32_t sendGroupMask = 0xFFFFFFFFu;
    bool disconnected = false;
    bool relayed = false;
    std::string guid;
};

// A call the server keeps for players who join later: its name, view, caller, the view's group
// and a copy of its whole parameter block.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int playerID = -1;
    uint32_t group = 0;
    std::vector<uint8_t> block;
    size_t bitCount = 0;
};

// Remote-call modes: the low two bits name the receivers, bit 2 asks the server to buffer.
enum RPCMode
{
    kRPCServer = 0,
    kRPCOthers = 1,
    kRPCAll = 2,
    kRPCTarget = 3,
    kRPCBuffered = 4
};

// Where the manager's engine messages go: by default broadcast to every game object of the scene.
// Tests that run several managers in one process give each a sink of its own.
typedef void (*NetworkMessageSink)(void* userData, const MessageIdentifier& message, int argument, bool hasArgument);
// Makes the kit peer each new manager owns; by default an ENet peer.
typedef std::unique_ptr<NetworkKitPeer> (*NetworkKitFactory)();
void SetNetworkKitFactory(NetworkKitFactory factory);
// A new kit peer from the current factory (the master-server interface and the connection tester
// own peers of their own).
std::unique_ptr<NetworkKitPeer> MakeNetworkKitPeer();
// The default host of the outside services (facilitator, proxy, connection tester, master
// server) when their address is not set: stand-ins on this machine.
extern const char* const kDefaultServiceHost;
// Whole seconds of a clock (the C library's time by default); the internal-connect wait uses it.
typedef int64_t (*NetworkSecondsClock)(void* userData);
// Real seconds since start-up, for the state tick.
typedef double (*NetworkRealtimeClock)(void* userData);

// The engine's multiplayer layer: runs this program as a server or a client on the network kit,
// performs the connection sequences, keeps the player table, receives and dispatches every packet
// once per frame and tells scripts about connections and failures. Main thread only.
class NetworkManager : public GlobalGameManager
{
    ORBEL_CLASS(NetworkManager, GlobalGameManager, 149)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void Reset() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void OnQuit() override { ShutdownOnQuit(); }
    void NetworkUpdate() override { Update(); }

    // Start operations: 0 started, -2 the peer did not start, -3 the kit refused, -4 no address.
    int InitializeServer(int connections, int listenPort, bool useNat);
    int Connect(const std::string& host, int remotePort, int listenPort, const std::string& password);
    int ConnectToIPs(const std::vector<std::string>& hosts, int remotePort, int listenPort, const std::string& password);
    // Through NAT punch-through: the facilitator introduces this peer to the target's.
    int ConnectToGUID(const KitGuid& target, int listenPort, const std::string& password);
    void Disconnect(int blockMs, bool resetSecurity = true);
    void CloseConnection(int playerID, bool sendNotification);
    // Secure connections (key agreement and sealed messages) for the next start; refused while
    // the peer is active.
    int InitializeSecurity();
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool IsPasswordProtected() const;
    void SetMaxConnections(int count);
    int GetMaxConnections() const { return m_MaxConnections; }
    void SetReceivingEnabled(int playerID, int group, bool enabled);
    void SetSendingEnabled(int playerID, int group, bool enabled);
    void SetSendingEnabled(int group, bool enabled);
    bool GetSendingEnabled(int group) const;
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    int GetLastPing(int playerID) const;
    int GetAveragePing(int playerID) const { return GetLastPing(playerID); }
    double GetTime() const;

    // Player queries: address text without port ("" when unknown), port (0), GUID text ("0").
    // Player -2 on a server that uses the proxy is this server as reached through it: the proxy's
    // address, the relay port and the proxy's GUID.
    std::string GetPlayerAddress(int playerID) const;
    int GetPlayerPort(int playerID) const;
    std::string GetPlayerGUID(int playerID) const;
    int GetOwnPlayerID() const { return m_OwnPlayerID; }
    int GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    std::vector<int> GetConnectedPlayerIDs() const;
    const std::vector<NetworkPlayerEntry>& GetPlayers() const { return m_Players; }
    std::string GetOwnGUID() const;
    int GetInternalPort() const;
    std::string GetExternalAddress() const;
    // The device's own local address (dotted text).
    std::string GetInternalAddress() const { return GetLocalIP(); }
    // Runs an ICMP ping on the manager's worker thread, one at a time in request order.
    void StartPing(PingTime* ping) { m_PingWorker.StartPing(ping); }
    int GetExternalPort() const;

    int AllocatePlayerIndex();
    NetworkViewID AllocateViewID();
    // A scene ID one above the largest that any view carries (prefix 0; ID 1 with none).
    NetworkViewID GetMaxSceneViewID() const;
    // The view's scene ID when no other enabled view carries it and it is not 0; else, logged as a
    // repair, the next free scene ID.
    NetworkViewID ValidateSceneViewID(const NetworkView& view, const NetworkViewID& id) const;
    const NetworkViewIDAllocator& GetViewIDAllocator() const { return m_Allocator; }
    int GetViewIDOwner(const NetworkViewID& id) const { return m_Allocator.FindOwner(id); }
    bool IsViewIDMine(const NetworkViewID& id) const { return m_Allocator.FindOwner(id) == m_OwnPlayerID; }

    // Settings.
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int count) { m_MinimumAllocatableViewIDs = count > 0 ? count : 1; }
    // The most view-ID batches one client may ask for; further requests are refused.
    void SetMaximumBatchesPerPlayer(int count) { m_MaximumBatchesPerPlayer = count; }

    // The outside services. An address of 0 means the default host is resolved when needed.
    bool GetUseNat() const { return m_UseNat; }
    void SetUseNat(bool useNat);
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetFacilitatorAddress(const SystemAddress& address);
    // Disconnection notices from a former master server are ignored.
    void SetIgnoredMasterServerAddress(const SystemAddress& address) { m_OldMasterServerAddress = address; }
    const SystemAddress& GetConnectionTesterAddress() const { return m_TesterAddress; }
    void SetConnectionTesterAddress(const SystemAddress& address);
    // The relay proxy: a server reached through it, or a client connecting through it.
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyAddress(const SystemAddress& address) { m_ProxyAddress = address; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    int GetRelayPort() const { return m_RelayPort; }
    // Sends one engine message or call to a player's address: to a client reached through the
    // relay it goes to the proxy wrapped for that client; from a client through the relay,
    // wrapped for its server.
    bool SendMessageTo(const BitStream& stream, int reliability, const SystemAddress& target);
    // The connection test (public address, or the NAT type): a status code, cached until forced.
    int TestConnection(bool natTest, bool force);
    ConnectionTester* GetConnectionTester() { return m_Tester.get(); }
    // Fills an unset service address from the default host; false (with the error) when it does
    // not resolve.
    bool ResolveDefaultHost(SystemAddress& address, const char* failure);
    // The master-server interface this manager hands the master server's packets to (the global
    // one by default).
    void SetMasterServerInterface(MasterServerInterface* interface) { m_MasterServer = interface; }
    MasterServerInterface* GetMasterServer() const;

    // Once per frame: receives and dispatches every waiting packet.
    void Update();
    // Dispatches one packet by its identifier: the kit's notices and peers' messages apart; a
    // peer's message carrying a notice's identifier is refused with an error.
    void HandlePacket(const KitPacket& packet);
    void ShutdownOnQuit();

    void SendToScripts(const MessageIdentifier& message, int argument, bool hasArgument = true);
    int64_t NowSeconds() const { return m_SecondsClock(m_ClockUser); }

    // Seams for tests.
    void SetMessageSink(NetworkMessageSink sink, void* userData)
    {
        m_MessageSink = sink;
        m_MessageSinkUser = userData;
    }
    void SetClocks(NetworkSecondsClock seconds, NetworkRealtimeClock realtime, void* userData)
    {
        m_SecondsClock = seconds;
        m_RealtimeClock = realtime;
        m_ClockUser = userData;
    }
    NetworkKitPeer& GetPeer() { return *m_Peer; }

    typedef std::map<NetworkAssetGUID, PPtr<GameObject>> AssetToPrefab;
    const AssetToPrefab& GetAssetToPrefab() const { return m_AssetToPrefab; }

    // Network views enter and leave the manager's lists: every view (allViews), or by their
    // synchronisation mode at enable time the synchronised or the unsynchronised list.
    void AddView(NetworkView& view, bool allViews);
    void RemoveView(NetworkView& view, bool allViews);
    // The enabled view with that ID (synchronised list first), or null.
    NetworkView* FindView(const NetworkViewID& id) const;
    const std::vector<NetworkView*>& GetSynchronizedViews() const { return m_SynchronizedViews; }
    const NetworkPlayerEntry* FindPlayerEntry(int playerID) const { return FindPlayer(playerID); }
    size_t GetPlayerIndexCount() const { return m_PlayerIndexes.size(); }

    // Remote calls (the network view builds the parameter block).
    void SendRPC(const std::string& name, int mode, const BitStream& block, const NetworkViewID& viewID, uint32_t group);
    void SendRPCToPlayer(const std::string& name, int playerID, const BitStream& block, uint32_t group);
    void BroadcastRPC(const std::string& name, const BitStream& block, const SystemAddress* excluded,
                      const uint64_t* timestamp, uint32_t group);
    void RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, uint32_t group, uint64_t timestamp,
                  const SystemAddress& sender, const BitStream& block);
    void RelayRPCToPlayer(const std::string& name, const BitStream& block, int targetPlayerID);
    void AddToRPCBuffer(const std::string& name, int playerID, const NetworkViewID& viewID, uint32_t group,
                        const BitStream& block);
    void SendBufferedRPCs(const NetworkPlayerEntry& player);
    void RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }
    // The most calls and bytes one client may have in the buffer; further calls are still run and
    // forwarded but not buffered.
    void SetBufferedRPCLimits(int count, size_t bytes)
    {
        m_MaximumBufferedRPCs = count;
        m_MaximumBufferedBytes = bytes;
    }
    // The player ID of a sender's address (-1 when not in the table).
    int GetPlayerIDOf(const SystemAddress& address) const;
    // Registers a script remote-call name with the kit (every live manager takes the name).
    static void RegisterScriptRPCName(const char* name);

    // Network instantiation: the prefab (a game object or a component of one) copied on every
    // peer with the same view IDs; destruction by view ID.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, uint32_t group);
    Object* InstantiateFromStream(BitStream& payload, const SystemAddress& sender, uint64_t timestamp);
    void Destroy(const NetworkViewID& viewID);
    void DestroyPlayerObjects(int playerID);
    // Lists a prefab under its asset GUID (what the stored table holds).
    void AddPrefab(const NetworkAssetGUID& guid, GameObject* prefab);

    // The log, filtered by "m_DebugLevel": level 0 errors always, 1 information, 2 debug texts.
    void NetLog(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void NetError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Errors a negative log level silences.
    void NetGatedError(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    int StartPeer(int connections, int listenPort, const char* failure);
    int ConnectDirect(const std::string& host, int remotePort, const std::string& password);
    void RegisterClient(const SystemAddress& address, bool relayed, int version);
    void HandleRelayed(const KitPacket& packet, BitStream& stream);
    void HandleRelayedHello(const SystemAddress& client, BitStream& inner);
    void HandleProxyReply(const KitPacket& packet, BitStream& stream);
    void HandlePasswordChallenge(const KitPacket& packet, BitStream& stream);
    void SendRelayedNotice(const SystemAddress& client, uint8_t identifier);
    bool ResolveProxy(const char* failure);
    bool IsThisServerThroughProxy(int playerID) const;
    bool ConnectToFacilitator();
    void HandleNatPacket(const KitPacket& packet, int identifier, BitStream& stream);
    void HandleServerWelcome(const KitPacket& packet, BitStream& stream);
    void HandleClientDisconnect(const SystemAddress& address);
    void HandleStateUpdate(const KitPacket& packet);
    void HandleConnectionEnded(const KitPacket& packet, int identifier);
    void HandleNotice(const KitPacket& packet, int identifier);
    void HandleMessage(const KitPacket& packet, int identifier);
    void HandleConnectionAccepted(const KitPacket& packet);
    void HandleNewIncomingConnection(const KitPacket& packet);
    void HandlePong(const KitPacket& packet);
    NetworkPlayerEntry* FindPlayer(int playerID);
    const NetworkPlayerEntry* FindPlayer(int playerID) const;
    NetworkPlayerEntry* FindPlayer(const SystemAddress& address);
    bool Send(BitStream& stream, const SystemAddress& target);
    void SendViewStates();

    static void RPCRequestViewIDBatch(const RPCParameters& parameters);
    static void RPCReceiveViewIDBatch(const RPCParameters& parameters);
    static void RPCNetworkInstantiate(const RPCParameters& parameters);
    static void RPCNetworkDestroy(const RPCParameters& parameters);
    static void RPCScript(const RPCParameters& parameters);
    void HandleRemoveRPCs(const KitPacket& packet, BitStream& stream);
    bool SendRPCTo(const std::string& name, const BitStream& block, const SystemAddress& target, const uint64_t* timestamp);
    // Checks a client's instantiation before the server runs, forwards or buffers it.
    bool CheckClientInstantiate(const RPCParameters& parameters, const NetworkPlayerEntry& sender);

    // Serialized.
    int m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    AssetToPrefab m_AssetToPrefab;

    // Run time.
    std::unique_ptr<NetworkKitPeer> m_Peer;
    bool m_MessageQueueRunning = true;
    double m_LastSendTime = -1.0;
    int m_PeerType = kDisconnected;
    int m_OwnPlayerID = -1;
    int m_LastPlayerID = 0;
    int m_MinimumAllocatableViewIDs = 100;
    int m_MaximumBatchesPerPlayer = 1000;
    uint32_t m_LevelPrefix = 0;
    SystemAddress m_ServerAddress;
    // Where a connecting client's connection is going (the server's welcome must come from it).
    SystemAddress m_ConnectingTo;
    std::string m_ConnectPassword;
    std::vector<NetworkPlayerEntry> m_Players;
    NetworkViewIDAllocator m_Allocator;
    uint32_t m_SendGroupMask = 0;
    bool m_InternalConnectPending = false;
    int64_t m_InternalConnectStart = 0;
    std::vector<bool> m_PlayerIndexes;
    int m_MaxConnections = 0;
    std::map<int, int> m_BatchesRequested;
    // A prefab's instance ID to its asset GUID, rebuilt from the table on every awake.
    std::map<int, NetworkAssetGUID> m_PrefabLookup;
    PingWorker m_PingWorker;
    std::vector<BufferedRPC> m_RPCBuffer;
    int m_MaximumBufferedRPCs = 1000;
    size_t m_MaximumBufferedBytes = 256 * 1024;
    std::vector<NetworkView*> m_AllViews;
    std::vector<NetworkView*> m_SynchronizedViews;
    std::vector<NetworkView*> m_UnsynchronizedViews;

    bool m_UseProxy = false;
    SystemAddress m_ProxyAddress;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    // A client through the relay, once the proxy accepted its connection.
    bool m_ProxyAccepted = false;
    // Relayed clients a server with a password has challenged: the challenge and the protocol
    // version of their hello.
    struct RelayedChallenge
    {
        uint8_t challenge[32];
        int version;
    };
    std::map<SystemAddress, RelayedChallenge> m_RelayedChallenges;
    bool m_UseNat = false;
    NatPunchthroughClient m_NatPunchthrough;
    KitGuid m_NatTarget;
    SystemAddress m_FacilitatorAddress;
    SystemAddress m_OldFacilitatorAddress;
    SystemAddress m_OldMasterServerAddress;
    SystemAddress m_TesterAddress;
    std::unique_ptr<ConnectionTester> m_Tester;
    int m_TestStatus = -1;
    MasterServerInterface* m_MasterServer = nullptr;

    NetworkMessageSink m_MessageSink = nullptr;
    void* m_MessageSinkUser = nullptr;
    NetworkSecondsClock m_SecondsClock;
    NetworkRealtimeClock m_RealtimeClock;
    void* m_ClockUser = nullptr;
};

NetworkManager* GetNetworkManagerPtr();

// The module's classes: the network manager and the network view.
void RegisterNetworkingClasses();
ORBEL_DECLARE_CLASS_ENTRY(NetworkManager);
