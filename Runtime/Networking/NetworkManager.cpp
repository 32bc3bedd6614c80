#include "Networking/NetworkManager.h"

#include "Networking/ConnectionTester.h"
#include "Networking/MasterServerInterface.h"
#include "Networking/NetworkMessages.h"
#include "Networking/NetworkView.h"

#include "NetworkKit/EnetKitPeer.h"
#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/PasswordProof.h"

#include "Foundation/Logging/LogAssert.h"
#include "Input/InputManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Player/SceneUtilities.h"
#include "Scene/MessageIdentifier.h"
#include "Scene/TimeManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace
{
constexpr int kBatchSize = 50;
// The largest batch number whose IDs still have a wire form (29 bits).
constexpr uint32_t kLargestBatch = 536870911u / kBatchSize;

std::unique_ptr<NetworkKitPeer> MakeEnetPeer()
{
    return std::unique_ptr<NetworkKitPeer>(new EnetKitPeer());
}

NetworkKitFactory gKitFactory = &MakeEnetPeer;

// Every manager alive, so a script remote-call name found later reaches each kit peer.
std::vector<NetworkManager*>& LiveManagers()
{
    static std::vector<NetworkManager*> managers;
    return managers;
}

std::vector<std::string>& ScriptRPCNames()
{
    static std::vector<std::string> names;
    return names;
}

int64_t CLibrarySeconds(void*)
{
    return static_cast<int64_t>(std::time(nullptr));
}

double RealtimeSinceStartup(void*)
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}

void BroadcastToScene(void*, const MessageIdentifier& message, int argument, bool hasArgument)
{
    MessageData data = hasArgument ? MessageData::Int(argument) : MessageData();
    BroadcastMessageToAllGameObjects(message, data);
}

std::string FormatV(const char* format, va_list arguments)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    return buffer;
}

// Groups 0-31 have a bit in a mask; others change nothing.
bool SetGroupBit(uint32_t& mask, int group, bool enabled)
{
    if (group < 0 || group >= 32)
        return false;
    const uint32_t bit = 1u << group;
    mask = enabled ? mask | bit : mask & ~bit;
    return true;
}

// The identifier of a packet: its first byte, or the tenth after a timestamp prefix.
int PacketIdentifier(const KitPacket& packet)
{
    return MessageIdentifierOf(packet.data.data(), packet.data.size());
}
} // namespace

void SetNetworkKitFactory(NetworkKitFactory factory)
{
    gKitFactory = factory != nullptr ? factory : &MakeEnetPeer;
}

std::unique_ptr<NetworkKitPeer> MakeNetworkKitPeer()
{
    return gKitFactory();
}

const char* const kDefaultServiceHost = "127.0.0.1";

namespace
{
constexpr uint16_t kDefaultFacilitatorPort = 50005;
constexpr uint16_t kDefaultTesterPort = 10737;
constexpr uint16_t kDefaultProxyPort = 10746;
} // namespace

ORBEL_IMPLEMENT_CLASS(NetworkManager)
ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

NetworkManager* GetNetworkManagerPtr()
{
    return GetManagerOfClass<NetworkManager>(kNetworkManagerIndex);
}

void RegisterNetworkingClasses()
{
    RegisterClass_NetworkManager();
    RegisterClass_NetworkView();
    RegisterClass_MasterServerInterface();
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(gKitFactory()), m_SecondsClock(&CLibrarySeconds),
      m_RealtimeClock(&RealtimeSinceStartup)
{
    m_MessageSink = &BroadcastToScene;
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate", &RPCNetworkInstantiate, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", &RPCReceiveViewIDBatch, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch", &RPCRequestViewIDBatch, this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy", &RPCNetworkDestroy, this);
    LiveManagers().push_back(this);
    for (const std::string& name : ScriptRPCNames())
        m_Peer->RegisterAsRemoteProcedureCall(name.c_str(), &RPCScript, this);
    m_Peer->SetOccasionalPing(true);
    m_FacilitatorAddress.port = kDefaultFacilitatorPort;
    m_TesterAddress.port = kDefaultTesterPort;
    m_ProxyAddress.port = kDefaultProxyPort;
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    std::vector<NetworkManager*>& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (NetworkView* view : m_AllViews)
        view->ForgetManager();
    for (NetworkView* view : m_SynchronizedViews)
        view->ForgetManager();
    for (NetworkView* view : m_UnsynchronizedViews)
        view->ForgetManager();
    if (m_Peer)
        m_Peer->Shutdown(0);
}

void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

void NetworkManager::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    m_PrefabLookup.clear();
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabLookup[entry.second.GetInstanceID()] = entry.first;
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

void NetworkManager::NetLog(int level, const char* format, ...)
{
    if (m_DebugLevel < level)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    LogString(text.c_str());
}

void NetworkManager::NetError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    ErrorString(text.c_str());
}

void NetworkManager::NetGatedError(const char* format, ...)
{
    if (m_DebugLevel < 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    ErrorString(text.c_str());
}

void NetworkManager::SendToScripts(const MessageIdentifier& message, int argument, bool hasArgument)
{
    if (m_MessageSink != nullptr)
        m_MessageSink(m_MessageSinkUser, message, argument, hasArgument);
}

bool NetworkManager::Send(BitStream& stream, const SystemAddress& target)
{
    return SendMessageTo(stream, RELIABLE_ORDERED, target);
}

bool NetworkManager::SendMessageTo(const BitStream& stream, int reliability, const SystemAddress& target)
{
    const NetworkPlayerEntry* player = nullptr;
    if (m_PeerType == kServer)
        for (const NetworkPlayerEntry& entry : m_Players)
            if (entry.address == target)
                player = &entry;
    const bool toRelayedClient = player != nullptr && player->relayed;
    const bool throughRelay = m_PeerType != kServer && m_UseProxy && m_ProxyAccepted && target == m_ProxyAddress;
    if (!toRelayedClient && !throughRelay)
        return m_Peer->Send(stream, HIGH_PRIORITY, reliability, 0, target, false);
    BitStream wrapped;
    if (toRelayedClient)
    {
        wrapped.WriteU8(MSG_RELAY_TO_CLIENT);
        WriteSystemAddress(wrapped, target);
    }
    else
        wrapped.WriteU8(MSG_RELAY_TO_SERVER);
    wrapped.WriteBitsFrom(stream.GetData(), stream.GetNumberOfBitsUsed());
    return m_Peer->Send(wrapped, HIGH_PRIORITY, reliability, 0, m_ProxyAddress, false);
}

bool NetworkManager::ResolveProxy(const char* failure)
{
    return ResolveDefaultHost(m_ProxyAddress, failure);
}

void NetworkManager::SendRelayedNotice(const SystemAddress& client, uint8_t identifier)
{
    BitStream notice;
    notice.WriteU8(MSG_RELAY_TO_CLIENT);
    WriteSystemAddress(notice, client);
    notice.WriteU8(identifier);
    m_Peer->Send(notice, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false);
}

NetworkPlayerEntry* NetworkManager::FindPlayer(int playerID)
{
    for (NetworkPlayerEntry& entry : m_Players)
        if (entry.playerID == playerID)
            return &entry;
    return nullptr;
}

const NetworkPlayerEntry* NetworkManager::FindPlayer(int playerID) const
{
    return const_cast<NetworkManager*>(this)->FindPlayer(playerID);
}

NetworkPlayerEntry* NetworkManager::FindPlayer(const SystemAddress& address)
{
    for (NetworkPlayerEntry& entry : m_Players)
        if (entry.address == address)
            return &entry;
    return nullptr;
}

MasterServerInterface* NetworkManager::GetMasterServer() const
{
    return m_MasterServer != nullptr ? m_MasterServer : GetMasterServerInterfacePtr();
}

bool NetworkManager::ResolveDefaultHost(SystemAddress& address, const char* failure)
{
    if (address.binaryAddress != 0)
        return true;
    uint32_t resolved = 0;
    if (!ResolveHostName(kDefaultServiceHost, resolved))
    {
        NetError("%s", failure);
        return false;
    }
    address.binaryAddress = resolved;
    return true;
}

void NetworkManager::SetFacilitatorAddress(const SystemAddress& address)
{
    if (m_FacilitatorAddress.IsAssigned() && m_Peer->IsActive())
        m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (!m_Peer->IsActive() || m_Peer->IsConnected(address))
        return;
    const std::string host = address.ToString(false);
    if (!m_Peer->Connect(host.c_str(), address.port, std::string(), 12, 500))
        NetError("Internal problem connecting to new facilitator address");
}

void NetworkManager::SetConnectionTesterAddress(const SystemAddress& address)
{
    m_TesterAddress = address;
    if (!m_Tester)
        m_Tester.reset(new ConnectionTester(*this, address));
    m_Tester->SetAddress(address);
    m_TestStatus = kTestUndetermined;
}

int NetworkManager::TestConnection(bool natTest, bool force)
{
    if (m_TestStatus != kTestUndetermined && !force)
        return m_TestStatus;
    if (!m_Tester)
    {
        if (!ResolveDefaultHost(m_TesterAddress, "Cannot resolve connection tester address, you must be connected to "
                                                 "the internet before performing this or set the address to something "
                                                 "accessible to you."))
            return kTestError;
        m_Tester.reset(new ConnectionTester(*this, m_TesterAddress));
    }
    m_TestStatus = m_Tester->Start(natTest);
    return m_TestStatus;
}

void NetworkManager::Disconnect(int blockMs, bool resetSecurity)
{
    if (MasterServerInterface* master = GetMasterServer())
    {
        master->UnregisterHost();
        if (m_Peer->IsActive() && m_Peer->IsConnected(master->GetMasterServerAddress()))
            m_Peer->CloseConnection(master->GetMasterServerAddress(), true);
    }
    m_Peer->Shutdown(blockMs);
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendToScripts(kOnDisconnectedFromServer, ID_DISCONNECTION_NOTIFICATION);
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(std::string());
    }
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendGroupMask = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = SystemAddress();
    m_ConnectingTo = SystemAddress();
    m_ConnectPassword.clear();
    m_OwnPlayerID = -1;
    m_LastPlayerID = 0;
    m_LastSendTime = -1.0;
    m_InternalConnectPending = false;
    m_NatTarget = KitGuid();
    m_ProxyAccepted = false;
    m_RelayPort = 0;
    m_RelayedChallenges.clear();
    m_PlayerIndexes.clear();
    m_BatchesRequested.clear();
    m_RPCBuffer.clear();
    for (NetworkView* view : m_AllViews)
        view->ClearInitialStateSent();
}

int NetworkManager::StartPeer(int connections, int listenPort, const char* failure)
{
    if (listenPort < 0 || listenPort > 65535 || !m_Peer->Startup(connections, 1, static_cast<uint16_t>(listenPort)))
    {
        NetError("%s", failure);
        return -2;
    }
    return 0;
}

int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    Disconnect(200, false);
    if (connections < 0)
        connections = 0;
    m_MaxConnections = connections;
    SetUseNat(useNat);
    if (StartPeer(connections + 2, listenPort, "Failed to initialize network interface. Is the listen port already in use?") != 0)
        return -2;
    m_Peer->SetMaximumIncomingConnections(connections);
    m_OwnPlayerID = 0;
    m_LastPlayerID = 0;
    m_SendGroupMask = 0xFFFFFFFFu;
    m_Allocator.Clear(kBatchSize, m_MinimumAllocatableViewIDs, 0, -1);
    m_Allocator.FeedAvailableBatchOnServer(m_Allocator.AllocateBatch(0));
    m_PeerType = kServer;
    NetLog(1, "Running as server. Player ID is 0.");
    if (m_UseNat && !m_Peer->IsConnected(m_FacilitatorAddress) && !ConnectToFacilitator())
        NetError("Failed to connect to NAT facilitator\n");
    if (!m_UseProxy)
    {
        SendToScripts(kOnServerInitialized, m_OwnPlayerID);
        return 0;
    }
    // Through the proxy: the server is announced once the proxy gives it a relay port.
    if (!ResolveProxy("Cannot resolve proxy address, make sure you are connected to the internet before connecting to "
                      "a server."))
        return 0;
    const std::string proxy = m_ProxyAddress.ToString(false);
    if (!m_Peer->Connect(proxy.c_str(), m_ProxyAddress.port, m_ProxyPassword, 12, 500))
        NetError("Failed to connect to proxy server at %s.", m_ProxyAddress.ToString().c_str());
    return 0;
}

int NetworkManager::Connect(const std::string& host, int remotePort, int listenPort, const std::string& password)
{
    Disconnect(200, true);
    if (StartPeer(2, listenPort, "Failed to initialize network connection before connecting.") != 0)
        return -2;
    return ConnectDirect(host, remotePort, password);
}

void NetworkManager::SetUseNat(bool useNat)
{
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (useNat)
        m_NatPunchthrough.Attach(m_Peer.get());
    else
        m_NatPunchthrough.Detach();
}

bool NetworkManager::ConnectToFacilitator()
{
    if (!ResolveDefaultHost(m_FacilitatorAddress, "Cannot resolve facilitator address, make sure you are connected to "
                                                  "the internet before connecting to a server with NAT punchthrough "
                                                  "enabled"))
        return false;
    const std::string host = m_FacilitatorAddress.ToString(false);
    return m_Peer->Connect(host.c_str(), m_FacilitatorAddress.port, std::string(), 12, 500);
}

int NetworkManager::ConnectToGUID(const KitGuid& target, int listenPort, const std::string& password)
{
    SetUseNat(true);
    Disconnect(200, true);
    if (StartPeer(2, listenPort, "Failed to initialize network connection before connecting.") != 0)
        return -2;
    if (!ConnectToFacilitator())
    {
        NetError("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
        return -2;
    }
    NetLog(1, "Sent connect request to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
    if (!password.empty())
        m_ConnectPassword = password;
    m_NatTarget = target;
    return 0;
}

void NetworkManager::HandleNatPacket(const KitPacket& packet, int identifier, BitStream& stream)
{
    const std::string sender = packet.systemAddress.ToString();
    switch (identifier)
    {
    case ID_NAT_CONNECT_AT_TIME:
        // Only the facilitator introduces.
        if (!m_UseNat || packet.systemAddress != m_FacilitatorAddress || !m_NatPunchthrough.HandleIntroduction(stream))
            NetError("Dropped message %d from %s: not a sound introduction from the facilitator", identifier,
                     sender.c_str());
        return;
    case ID_NAT_TARGET_NOT_CONNECTED:
    {
        uint64_t target = 0;
        if (packet.systemAddress != m_FacilitatorAddress || !stream.ReadU64(target))
        {
            NetError("Dropped message %d from %s: not from the facilitator, or too short", identifier, sender.c_str());
            return;
        }
        NetError("NAT target %s not connected to NAT facilitator %s\n", KitGuid{target}.ToString().c_str(),
                 sender.c_str());
        m_NatTarget = KitGuid();
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    }
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
        if (packet.systemAddress != m_FacilitatorAddress)
        {
            NetError("Dropped message %d from %s: not from the facilitator", identifier, sender.c_str());
            return;
        }
        NetError("Connection to target %s lost\n", sender.c_str());
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_NAT_PUNCHTHROUGH_FAILED:
    {
        if (packet.systemAddress != m_FacilitatorAddress)
        {
            NetError("Dropped message %d from %s: not from the facilitator", identifier, sender.c_str());
            return;
        }
        bool initiated = false;
        stream.ReadBool(initiated);
        if (initiated)
        {
            NetError("Initiating NAT punchthrough attempt to target %s failed\n", sender.c_str());
            SendToScripts(kOnFailedToConnect, identifier);
        }
        else
            NetError("Receiving NAT punchthrough attempt from target %s failed\n", sender.c_str());
        return;
    }
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
    {
        // Only the side that asked to be introduced connects; the other only accepted.
        const bool initiated = packet.data.size() >= 2 && packet.data[1] != 0;
        if (!initiated || m_PeerType == kServer || !m_NatTarget.IsAssigned())
        {
            NetLog(1, "Successfully accepted NAT punchthrough connection from %s\n", sender.c_str());
            return;
        }
        NetLog(1, "Successfully performed NAT punchthrough to %s\n", sender.c_str());
        m_NatTarget = KitGuid();
        const std::string host = packet.systemAddress.ToString(false);
        if (!m_Peer->Connect(host.c_str(), packet.systemAddress.port, m_ConnectPassword, 12, 500))
        {
            NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                     "connections.");
            return;
        }
        m_ConnectingTo = packet.systemAddress;
        return;
    }
    default:
        return;
    }
}

int NetworkManager::ConnectDirect(const std::string& host, int remotePort, const std::string& password)
{
    SetUseNat(false);
    if (m_UseProxy)
    {
        SystemAddress server;
        if (remotePort <= 0 || remotePort > 65535 || !server.SetAddressText(host.c_str()))
        {
            NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                     "connections.");
            return -3;
        }
        if (!ResolveProxy("Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                          "to a server."))
            return -2;
        const std::string proxy = m_ProxyAddress.ToString(false);
        if (!m_Peer->Connect(proxy.c_str(), m_ProxyAddress.port, m_ProxyPassword, 12, 500))
        {
            NetError("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return -2;
        }
        NetLog(1, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        server.port = static_cast<uint16_t>(remotePort);
        m_ServerAddress = server;
        m_ConnectingTo = m_ProxyAddress;
        if (!password.empty())
            m_ConnectPassword = password;
        NetLog(1, "Running as client. No player ID set yet.");
        return 0;
    }
    if (remotePort <= 0 || remotePort > 65535 ||
        !m_Peer->Connect(host.c_str(), static_cast<uint16_t>(remotePort), password, 12, 500))
    {
        NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        return -3;
    }
    m_ConnectingTo = SystemAddress::FromText(host.c_str(), static_cast<uint16_t>(remotePort));
    NetLog(1, "Running as client. No player ID set yet.");
    return 0;
}

int NetworkManager::ConnectToIPs(const std::vector<std::string>& hosts, int remotePort, int listenPort,
                                 const std::string& password)
{
    if (hosts.empty())
    {
        NetError("Empty host IP list given in Connect\n");
        return -4;
    }
    if (hosts.size() == 1)
        return Connect(hosts[0], remotePort, listenPort, password);
    if (!password.empty())
        m_ConnectPassword = password;
    for (const std::string& host : hosts)
    {
        if (host.empty())
            continue;
        if (!m_Peer->IsActive() &&
            StartPeer(2, listenPort, "Failed to initialize network connection before connecting.") != 0)
            return -2;
        m_Peer->Ping(host.c_str(), static_cast<uint16_t>(remotePort), false);
        m_InternalConnectPending = true;
        m_InternalConnectStart = NowSeconds();
    }
    return 0;
}

void NetworkManager::CloseConnection(int playerID, bool sendNotification)
{
    NetworkPlayerEntry* entry = FindPlayer(playerID);
    if (entry == nullptr)
    {
        NetError("Couldn't close connection because the player is not connected.");
        return;
    }
    m_Peer->CloseConnection(entry->address, sendNotification);
}

int NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
    {
        NetError("You may not be connected when initializing security layer.");
        return -1;
    }
    return m_Peer->InitializeSecurity() ? 0 : -1;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password);
}

std::string NetworkManager::GetIncomingPassword() const
{
    return m_Peer->GetIncomingPassword();
}

bool NetworkManager::IsPasswordProtected() const
{
    return !m_Peer->GetIncomingPassword().empty();
}

void NetworkManager::SetMaxConnections(int count)
{
    if (count == -1)
        count = static_cast<int>(m_Players.size());
    if (count < 0)
        count = 0;
    m_Peer->SetMaximumIncomingConnections(count);
    m_MaxConnections = count;
}

void NetworkManager::SetReceivingEnabled(int playerID, int group, bool enabled)
{
    NetworkPlayerEntry* entry = FindPlayer(playerID);
    if (entry == nullptr)
    {
        NetError("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    SetGroupBit(entry->receiveGroupMask, group, enabled);
}

void NetworkManager::SetSendingEnabled(int playerID, int group, bool enabled)
{
    NetworkPlayerEntry* entry = FindPlayer(playerID);
    if (entry == nullptr)
    {
        NetError("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    if (!SetGroupBit(entry->sendGroupMask, group, enabled))
        return;
    NetLog(1, enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d", group,
           playerID);
}

void NetworkManager::SetSendingEnabled(int group, bool enabled)
{
    SetGroupBit(m_SendGroupMask, group, enabled);
}

bool NetworkManager::GetSendingEnabled(int group) const
{
    return group >= 0 && group < 32 && (m_SendGroupMask & (1u << group)) != 0;
}

int NetworkManager::GetLastPing(int playerID) const
{
    const NetworkPlayerEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? m_Peer->GetLastPing(entry->address) : -1;
}

double NetworkManager::GetTime() const
{
    return static_cast<double>(m_Peer->GetTime()) / 1000.0;
}

bool NetworkManager::IsThisServerThroughProxy(int playerID) const
{
    return playerID == -2 && m_PeerType == kServer && m_UseProxy;
}

std::string NetworkManager::GetPlayerAddress(int playerID) const
{
    if (IsThisServerThroughProxy(playerID))
        return m_ProxyAddress.ToString(false);
    const NetworkPlayerEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? entry->address.ToString(false) : std::string();
}

int NetworkManager::GetPlayerPort(int playerID) const
{
    if (IsThisServerThroughProxy(playerID))
        return m_RelayPort;
    const NetworkPlayerEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? entry->address.port : 0;
}

std::string NetworkManager::GetPlayerGUID(int playerID) const
{
    if (IsThisServerThroughProxy(playerID))
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    const NetworkPlayerEntry* entry = FindPlayer(playerID);
    return entry != nullptr ? entry->guid : std::string("0");
}

std::vector<int> NetworkManager::GetConnectedPlayerIDs() const
{
    std::vector<int> ids;
    for (const NetworkPlayerEntry& entry : m_Players)
        ids.push_back(entry.playerID);
    return ids;
}

std::string NetworkManager::GetOwnGUID() const
{
    return m_Peer->GetMyGuid().ToString();
}

int NetworkManager::GetInternalPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

std::string NetworkManager::GetExternalAddress() const
{
    return m_Peer->GetExternalID(m_ServerAddress).ToString(false);
}

int NetworkManager::GetExternalPort() const
{
    return m_Peer->GetExternalID(m_ServerAddress).port;
}

int NetworkManager::AllocatePlayerIndex()
{
    for (size_t i = 0; i < m_PlayerIndexes.size(); ++i)
        if (!m_PlayerIndexes[i])
        {
            m_PlayerIndexes[i] = true;
            // A reused index: what the views sent to its former player is forgotten.
            for (NetworkView* view : m_AllViews)
            {
                view->SetInitialStateSent(static_cast<int>(i), false);
                view->SetScopeBit(static_cast<int>(i), true);
            }
            return static_cast<int>(i);
        }
    m_PlayerIndexes.push_back(true);
    const int index = static_cast<int>(m_PlayerIndexes.size() - 1);
    for (NetworkView* view : m_AllViews)
        view->SetScopeBit(index, true);
    return index;
}

NetworkViewID NetworkManager::AllocateViewID()
{
    const int wanted = m_Allocator.ShouldRequestMoreBatches();
    if (wanted > 0)
    {
        if (m_PeerType == kClient)
        {
            m_Allocator.AddRequestedBatches(wanted);
            for (int i = 0; i < wanted; ++i)
                if (!SendRPCTo("__RPCRequestViewIDBatch", BitStream(), m_ServerAddress, nullptr))
                    NetGatedError("Failed to request view id batch");
        }
        else if (m_PeerType == kServer)
            for (int i = 0; i < wanted; ++i)
                m_Allocator.FeedAvailableBatchOnServer(m_Allocator.AllocateBatch(m_OwnPlayerID));
    }
    const NetworkViewID id = m_Allocator.AllocateViewID();
    if (!id.IsAssigned())
        NetGatedError("Failed to allocate view id because no NetworkView's were available to allocate from. You should "
                      "increase the minimum client NetworkViewID count.");
    NetLog(1, "Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::Update()
{
    KitPacket packet;
    bool have = m_MessageQueueRunning && m_Peer->Receive(packet);
    if (m_InternalConnectPending && NowSeconds() - m_InternalConnectStart > 5)
    {
        NetGatedError("Unable to connect internally to NAT target(s), no response.");
        m_InternalConnectPending = false;
        SendToScripts(kOnFailedToConnect, -5);
    }
    if (m_Tester)
        m_TestStatus = m_Tester->Update();
    m_PingWorker.Update();
    MasterServerInterface* master = GetMasterServer();
    while (have)
    {
        // The master server's packets are its interface's.
        if (master != nullptr && packet.systemAddress == master->GetMasterServerAddress())
            master->HandlePacket(packet);
        else
            HandlePacket(packet);
        have = m_MessageQueueRunning && m_Peer->Receive(packet);
    }
    if (!m_Peer->IsActive())
        return;
    // The state tick.
    const double now = m_RealtimeClock(m_ClockUser);
    if (static_cast<float>(now) > static_cast<float>(m_LastSendTime + 1.0 / m_Sendrate) && !m_Players.empty())
    {
        SendViewStates();
        m_LastSendTime = now;
    }
}

void NetworkManager::SendViewStates()
{
    const SystemAddress own = m_Peer->GetInternalID();
    // A view may be destroyed by what a send runs; walk a copy and skip views that left.
    const std::vector<NetworkView*> views = m_SynchronizedViews;
    for (NetworkView* view : views)
    {
        if (std::find(m_SynchronizedViews.begin(), m_SynchronizedViews.end(), view) == m_SynchronizedViews.end())
            continue;
        if (!GetSendingEnabled(static_cast<int>(view->GetGroup())))
            continue;
        if (m_PeerType == kClient)
        {
            if (view->GetOwnerAddress() == own)
                view->SendState(m_ServerAddress, false);
        }
        else if (m_PeerType == kServer)
            view->SendState(view->GetOwnerAddress(), true);
    }
}

void NetworkManager::AddView(NetworkView& view, bool allViews)
{
    if (allViews)
    {
        m_AllViews.push_back(&view);
        return;
    }
    if (view.GetListMembership() == NetworkView::kInSynchronizedList)
        m_SynchronizedViews.push_back(&view);
    else if (view.GetListMembership() == NetworkView::kInUnsynchronizedList)
        m_UnsynchronizedViews.push_back(&view);
}

void NetworkManager::RemoveView(NetworkView& view, bool allViews)
{
    auto remove = [&view](std::vector<NetworkView*>& list) {
        list.erase(std::remove(list.begin(), list.end(), &view), list.end());
    };
    if (allViews)
        remove(m_AllViews);
    else
    {
        remove(m_SynchronizedViews);
        remove(m_UnsynchronizedViews);
    }
}

NetworkViewID NetworkManager::GetMaxSceneViewID() const
{
    uint32_t largest = 0;
    for (const NetworkView* view : m_AllViews)
        if (view->GetViewID().IsScene())
            largest = std::max(largest, view->GetViewID().id);
    NetworkViewID next;
    next.id = largest + 1;
    next.isScene = 1;
    return next;
}

NetworkViewID NetworkManager::ValidateSceneViewID(const NetworkView& view, const NetworkViewID& id) const
{
    bool valid = id.IsScene() && id.id != 0;
    for (const std::vector<NetworkView*>* list : {&m_SynchronizedViews, &m_UnsynchronizedViews})
        for (const NetworkView* other : *list)
            if (valid && other != &view && other->GetViewID() == id)
                valid = false;
    if (valid)
        return id;
    LogString(("Fixing invalid scene view ID " + id.ToString()).c_str());
    return GetMaxSceneViewID();
}

NetworkView* NetworkManager::FindView(const NetworkViewID& id) const
{
    for (NetworkView* view : m_SynchronizedViews)
        if (view->GetViewID() == id)
            return view;
    for (NetworkView* view : m_UnsynchronizedViews)
        if (view->GetViewID() == id)
            return view;
    return nullptr;
}

void NetworkManager::HandlePacket(const KitPacket& packet)
{
    const int identifier = PacketIdentifier(packet);
    // The relay a client joins through refuses it in the kit's words: the relay's own refusal, or
    // the server's refused password passed on.
    const bool relayRefusal = m_UseProxy && m_PeerType == kDisconnected && packet.systemAddress == m_ProxyAddress &&
                              (identifier == ID_CONNECTION_ATTEMPT_FAILED || identifier == ID_INVALID_PASSWORD);
    if (packet.notice || relayRefusal)
        HandleNotice(packet, identifier);
    else if (IsKitNoticeIdentifier(identifier))
        // A peer's bytes never stand for the kit's word about a connection: a message that looks
        // like a notice would end, open or fail connections on the peer's say.
        NetError("Refused message %d from %s: connection notices come from the network, never from a peer", identifier,
                 packet.systemAddress.ToString().c_str());
    else
        HandleMessage(packet, identifier);
}

void NetworkManager::HandleNotice(const KitPacket& packet, int identifier)
{
    const std::string sender = packet.systemAddress.ToString();
    BitStream stream(packet.data.data(), packet.data.size());
    stream.SetReadOffset(8);
    switch (identifier)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        HandleConnectionAccepted(packet);
        return;
    case ID_CONNECTION_ATTEMPT_FAILED:
        NetError("The connection request to %s failed. Are you sure the server can be connected to?", sender.c_str());
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_ALREADY_CONNECTED:
        NetGatedError("Failed to connect to %s because this system is already connected. This can occur when the network "
                      "connection is disconnected too quickly for the remote system to receive the disconnect "
                      "notification, for example when using Network.Disconnect(0).",
                      sender.c_str());
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_NEW_INCOMING_CONNECTION:
        HandleNewIncomingConnection(packet);
        return;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        NetError("The system we attempted to connect to is not accepting new connections.");
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        HandleConnectionEnded(packet, identifier);
        return;
    case ID_RSA_PUBLIC_KEY_MISMATCH:
        NetError("We preset an RSA public key which does not match what the system we connected to is using.");
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_CONNECTION_BANNED:
        NetError("We are banned from the system we attempted to connect to.");
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_INVALID_PASSWORD:
        if (m_UseProxy && packet.systemAddress == m_ProxyAddress && !m_ProxyAccepted)
        {
            NetError("The proxy server is using a password and has refused our connection because we did not set it "
                     "correctly.");
            SendToScripts(kOnFailedToConnect, identifier);
            return;
        }
        NetError("The remote system is using a password and has refused our connection because we did not set the "
                 "correct password.");
        SendToScripts(kOnFailedToConnect, identifier);
        return;
    case ID_MODIFIED_PACKET:
        NetError("A packet has been tampered with in transit.");
        return;
    case ID_PONG:
        HandlePong(packet);
        return;
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        HandleNatPacket(packet, identifier, stream);
        return;
    default:
        NetGatedError("Unhandled notice %d from %s", identifier, sender.c_str());
        return;
    }
}

void NetworkManager::HandleMessage(const KitPacket& packet, int identifier)
{
    const std::string sender = packet.systemAddress.ToString();
    BitStream stream(packet.data.data(), packet.data.size());
    // The engine's messages are read from after their identifier.
    stream.SetReadOffset(8);
    switch (identifier)
    {
    case ID_INTERNAL_PING:
        return;
    case ID_RPC:
    {
        const std::string error = m_Peer->HandleRPCPacket(packet.data.data(), packet.data.size(), packet.systemAddress);
        if (!error.empty())
            NetError("%s", error.c_str());
        return;
    }
    case MSG_STATE_UPDATE:
    case MSG_STATE_INITIAL:
        HandleStateUpdate(packet);
        return;
    case MSG_SERVER_WELCOME:
        if (m_PeerType != kDisconnected || !m_ServerAddress.IsAssigned() ||
            packet.systemAddress != (m_UseProxy && m_ProxyAccepted ? m_ProxyAddress : m_ServerAddress))
        {
            NetError("Dropped message %d from %s: a welcome only comes from the server a client connects to", identifier,
                     sender.c_str());
            return;
        }
        HandleServerWelcome(packet, stream);
        return;
    case MSG_REMOVE_RPCS:
        HandleRemoveRPCs(packet, stream);
        return;
    case MSG_CLIENT_HELLO:
        if (m_PeerType != kServer || FindPlayer(packet.systemAddress) != nullptr)
        {
            NetError("Dropped message %d from %s: only a server registers a client, and only once", identifier,
                     sender.c_str());
            return;
        }
    {
        int32_t version = 0;
        if (!stream.ReadI32(version))
        {
            NetError("Dropped message %d from %s: too short", identifier, sender.c_str());
            return;
        }
        RegisterClient(packet.systemAddress, false, version);
        return;
    }
    case MSG_RELAYED:
    case MSG_PROXY_SERVER_INIT:
        // Only the proxy this server uses may relay or answer.
        if (m_PeerType != kServer || !m_UseProxy || packet.systemAddress != m_ProxyAddress)
        {
            NetError("Dropped message %d from %s: it did not come from the configured proxy", identifier, sender.c_str());
            return;
        }
        if (identifier == MSG_RELAYED)
            HandleRelayed(packet, stream);
        else
            HandleProxyReply(packet, stream);
        return;
    case MSG_PASSWORD_CHALLENGE:
        HandlePasswordChallenge(packet, stream);
        return;
    case ID_NAT_CONNECT_AT_TIME:
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    case ID_NAT_PUNCHTHROUGH_FAILED:
        HandleNatPacket(packet, identifier, stream);
        return;
    default:
        NetGatedError("Unhandled message %d from %s", identifier, sender.c_str());
        return;
    }
}

void NetworkManager::HandleConnectionAccepted(const KitPacket& packet)
{
    const std::string sender = packet.systemAddress.ToString();
    if (m_UseNat && packet.systemAddress == m_FacilitatorAddress)
    {
        NetLog(1, "Connected to facilitator at %s\n", sender.c_str());
        if (m_PeerType != kServer && m_NatTarget.IsAssigned())
        {
            NetLog(1, "Doing NAT punch through to %s using %s\n", m_NatTarget.ToString().c_str(), sender.c_str());
            m_NatPunchthrough.OpenNAT(m_NatTarget, m_FacilitatorAddress);
        }
        return;
    }
    if (m_PeerType == kServer && m_ProxyAddress.binaryAddress != 0 && packet.systemAddress == m_ProxyAddress)
    {
        if (!m_UseProxy)
        {
            NetError("Connected to proxy server but proxy support not enabled.");
            return;
        }
        BitStream request;
        request.WriteU8(MSG_PROXY_SERVER_INIT);
        request.WriteI32(1);
        if (!m_Peer->Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
            NetError("Failed to send server init to proxy server.");
        NetLog(1, "Sending init req. to proxy server at %s", sender.c_str());
        return;
    }
    if (m_PeerType == kDisconnected && m_UseProxy && packet.systemAddress == m_ProxyAddress &&
        m_ConnectingTo == m_ProxyAddress)
    {
        // The hello names the server and carries no password: the relay never learns it.
        BitStream hello;
        hello.WriteU8(MSG_PROXY_CLIENT_HELLO);
        hello.WriteI32(1);
        WriteSystemAddress(hello, m_ServerAddress);
        hello.WriteBool(false);
        hello.WriteBool(m_UseNat);
        hello.WriteI32(kNetworkProtocolVersion);
        m_ProxyAccepted = true;
        if (!m_Peer->Send(hello, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
            NetError("Failed to send client init to server.");
        NetLog(1, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
        return;
    }
    if (m_PeerType == kServer || packet.systemAddress != m_ConnectingTo)
    {
        NetError("Dropped message %d from %s: no connection to it was asked for", ID_CONNECTION_REQUEST_ACCEPTED,
                 sender.c_str());
        return;
    }
    m_ServerAddress = packet.systemAddress;
    BitStream hello;
    WriteClientHello(hello);
    if (!Send(hello, m_ServerAddress))
        NetError("Failed to send client init to server.");
    NetLog(1, "Connected to %s\n", sender.c_str());
}

void NetworkManager::HandleNewIncomingConnection(const KitPacket& packet)
{
    const std::string sender = packet.systemAddress.ToString();
    if (m_Tester && packet.systemAddress == m_Tester->GetAddress())
    {
        // The connection tester reached the server's port: the public-address test passed.
        m_Tester->ReachedServer();
        m_TestStatus = kPublicIPIsConnectable;
        m_Peer->CloseConnection(packet.systemAddress, true);
    }
    else if (m_PeerType == kServer)
        NetLog(1, "New connection established (%s)", sender.c_str());
    else
    {
        m_Peer->CloseConnection(packet.systemAddress, true);
        NetLog(1, "New incoming connection but not a server.");
    }
}

void NetworkManager::HandlePong(const KitPacket& packet)
{
    LogString(("Received pong from " + packet.systemAddress.ToString()).c_str());
    if (m_InternalConnectPending)
    {
        m_InternalConnectPending = false;
        ConnectDirect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ConnectPassword);
    }
}

void NetworkManager::HandleConnectionEnded(const KitPacket& packet, int identifier)
{
    if ((m_Tester && packet.systemAddress == m_Tester->GetAddress()) ||
        (m_PeerType == kServer && m_OldFacilitatorAddress.IsAssigned() && packet.systemAddress == m_OldFacilitatorAddress) ||
        (m_OldMasterServerAddress.IsAssigned() && packet.systemAddress == m_OldMasterServerAddress))
        return;
    if (m_UseNat && m_PeerType == kServer && packet.systemAddress == m_FacilitatorAddress)
    {
        if (ConnectToFacilitator())
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            NetError("Failed to reconnect to NAT facilitator at %s\n", packet.systemAddress.ToString().c_str());
        return;
    }
    if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
    {
        NetLog(2, "Lost connection to proxy server at %s", packet.systemAddress.ToString().c_str());
        if (m_PeerType == kServer)
        {
            // Every relayed client went with the relay.
            std::vector<SystemAddress> relayed;
            for (const NetworkPlayerEntry& entry : m_Players)
                if (entry.relayed)
                    relayed.push_back(entry.address);
            for (const SystemAddress& address : relayed)
                HandleClientDisconnect(address);
            m_RelayPort = 0;
        }
        else
        {
            SendToScripts(kOnDisconnectedFromServer, identifier);
            m_PeerType = kDisconnected;
            m_Players.clear();
            m_ProxyAccepted = false;
        }
        return;
    }
    if (m_PeerType == kServer)
    {
        const NetworkPlayerEntry* entry = FindPlayer(packet.systemAddress);
        NetLog(1, "A client has disconnected from this server. Player ID %d, IP %s", entry != nullptr ? entry->playerID : -1,
               packet.systemAddress.ToString().c_str());
        HandleClientDisconnect(packet.systemAddress);
        return;
    }
    if (packet.systemAddress != m_ServerAddress)
    {
        NetError("Dropped message %d from %s: not connected to it", identifier, packet.systemAddress.ToString().c_str());
        return;
    }
    NetError("The server has disconnected from the client. Most likely the server has shut down.");
    SendToScripts(kOnDisconnectedFromServer, identifier);
    m_PeerType = kDisconnected;
    m_Players.clear();
}

void NetworkManager::RegisterClient(const SystemAddress& address, bool relayed, int version)
{
    // A client may leave while its hello waits its turn here (the kit's notice of its leaving is
    // queued behind the hello): it is never made a player, so no player ID, index or batches are
    // spent on it and scripts hear of no player that came and went. A relayed client's own
    // connection is the relay's; the relay tells of its leaving.
    if (!relayed && !m_Peer->IsConnected(address))
    {
        NetLog(1, "A client left before its hello was handled (%s)", address.ToString().c_str());
        return;
    }
    const int playerID = ++m_LastPlayerID;
    NetLog(2, "Network protocol version %d connected", version);
    NetworkPlayerEntry entry;
    entry.playerID = playerID;
    entry.playerIndex = AllocatePlayerIndex();
    entry.address = address;
    entry.relayed = relayed;
    entry.guid = m_Peer->GetGuidFromSystemAddress(relayed ? m_ProxyAddress : address).ToString();
    if (relayed)
        NetLog(1, "Registering new proxied client %s", address.ToString().c_str());
    m_Players.push_back(entry);

    const int batchCount = (m_MinimumAllocatableViewIDs - 1) / kBatchSize + 1;
    ServerWelcome content;
    content.protocolVersion = kNetworkProtocolVersion;
    content.serverPlayerID = m_OwnPlayerID;
    content.playerID = playerID;
    content.batchSize = kBatchSize;
    for (int i = 0; i < batchCount; ++i)
        content.batches.push_back(m_Allocator.AllocateBatch(playerID));
    m_BatchesRequested[playerID] = batchCount;
    BitStream welcome;
    WriteServerWelcome(welcome, content);
    NetLog(2, "Allocated %d batches of size %d for player %d", batchCount, kBatchSize, playerID);
    if (Send(welcome, address))
        NetLog(1, "Sent initalization to player %d", playerID);
    else if (!relayed && !m_Peer->IsConnected(address))
        // It left in the moment since the check above; its notice, next in the queue, removes it.
        NetLog(1, "Player %d left before its initialization was sent", playerID);
    else
        NetError("Failed to send initialization message to new client");
    SendBufferedRPCs(m_Players.back());
    SendToScripts(kOnPlayerConnected, playerID);
}

void NetworkManager::HandleServerWelcome(const KitPacket& packet, BitStream& stream)
{
    // Every batch number takes 32 bits; a count the message cannot hold, batches whose IDs have
    // no wire form, or a player ID no server hands out are refused.
    ServerWelcome welcome;
    bool sound = ReadServerWelcome(stream, welcome, 1024) && welcome.batchSize > 0 && welcome.batchSize <= 16384 &&
                 welcome.playerID > 0;
    for (uint32_t batch : welcome.batches)
        sound = sound && static_cast<uint64_t>(batch) * welcome.batchSize + welcome.batchSize - 1 <= 536870911u;
    if (!sound)
    {
        NetError("Dropped message %d from %s: a malformed welcome", MSG_SERVER_WELCOME,
                 packet.systemAddress.ToString().c_str());
        return;
    }
    const int ownID = welcome.playerID;
    const int serverID = welcome.serverPlayerID;
    const std::vector<uint32_t>& batches = welcome.batches;
    const uint32_t batchSize = welcome.batchSize;
    m_OwnPlayerID = ownID;
    m_Allocator.Clear(static_cast<int>(batchSize), m_MinimumAllocatableViewIDs, serverID, ownID);
    for (uint32_t batch : batches)
        m_Allocator.FeedReceivedBatch(batch);
    NetworkPlayerEntry server;
    server.playerID = serverID;
    server.playerIndex = 0;
    server.address = packet.systemAddress;
    server.guid = m_Peer->GetGuidFromSystemAddress(packet.systemAddress).ToString();
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendGroupMask = 0xFFFFFFFFu;
    if (m_UseProxy && m_ProxyAccepted)
        m_ServerAddress = m_ProxyAddress;
    SendToScripts(kOnConnectedToServer, 0, false);
    NetLog(1, "Set player ID to %d\n", ownID);
}

void NetworkManager::HandleClientDisconnect(const SystemAddress& address)
{
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        NetworkPlayerEntry& entry = m_Players[i];
        if (entry.address != address)
            continue;
        entry.disconnected = true;
        const int playerID = entry.playerID;
        const int index = entry.playerIndex;
        SendToScripts(kOnPlayerDisconnected, playerID);
        if (index >= 0 && static_cast<size_t>(index) < m_PlayerIndexes.size())
            m_PlayerIndexes[static_cast<size_t>(index)] = false;
        m_Players.erase(m_Players.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    NetLog(1, "A client which was not in the connected player list disconnected. ???");
}

void NetworkManager::HandleStateUpdate(const KitPacket& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t identifier = 0;
    uint64_t timestamp = 0;
    stream.ReadU8(identifier);
    if (identifier == ID_TIMESTAMP && !(stream.ReadU64(timestamp) && stream.ReadU8(identifier)))
        return;
    NetworkViewID id;
    const std::string sender = packet.systemAddress.ToString();
    if (!id.Read(stream))
    {
        NetGatedError("Dropped message %d from %s: too short", identifier, sender.c_str());
        return;
    }
    NetworkView* view = FindView(id);
    if (view == nullptr)
    {
        NetGatedError("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str());
        NetGatedError("Received state update for view id' %s' but the NetworkView doesn't exist", id.ToString().c_str());
        return;
    }
    const NetworkPlayerEntry* entry = FindPlayer(packet.systemAddress);
    const uint32_t group = view->GetGroup();
    if (entry == nullptr || group >= 32 || (entry->receiveGroupMask & (1u << group)) == 0)
    {
        NetLog(1, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
               id.ToString().c_str(), static_cast<int>(group));
        return;
    }
    if (m_PeerType == kClient)
    {
        if (IsViewIDMine(id))
        {
            NetGatedError("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (packet.systemAddress != m_ServerAddress)
        {
            NetGatedError("State update was received from someone else than the server. Packet was ignored. Sender was %s",
                          sender.c_str());
            return;
        }
    }
    else if (m_PeerType == kServer && view->GetOwnerAddress() != packet.systemAddress)
    {
        // Only a view's owner may move it; the server refuses anyone else's state.
        NetError("Refused a state for view %s from %s: the sender does not own the view", id.ToString().c_str(),
                 sender.c_str());
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = entry->playerID;
    info.viewID = id;
    view->ReceiveState(stream, info, identifier);
}

void NetworkManager::RPCRequestViewIDBatch(const RPCParameters& parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters.userData);
    NetworkPlayerEntry* entry = self.m_PeerType == kServer ? self.FindPlayer(parameters.sender) : nullptr;
    if (entry == nullptr)
    {
        self.NetGatedError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    int& requested = self.m_BatchesRequested[entry->playerID];
    if (requested >= self.m_MaximumBatchesPerPlayer)
    {
        self.NetGatedError("Refused a view ID batch for player %d: it holds the most batches a player may have",
                           entry->playerID);
        return;
    }
    if (self.m_Allocator.GetBatchCount() > kLargestBatch)
    {
        self.NetGatedError("Refused a view ID batch for player %d: no batch with a wire form is left", entry->playerID);
        return;
    }
    const uint32_t batch = self.m_Allocator.AllocateBatch(entry->playerID);
    BitStream arguments;
    arguments.WriteU32(batch);
    if (self.SendRPCTo("__RPCReceiveViewIDBatch", arguments, parameters.sender, nullptr))
        self.NetLog(2, "Sent batch %d of size %d to %d\n", static_cast<int>(batch), self.m_Allocator.GetBatchSize(),
                    entry->playerID);
    else
        self.NetGatedError("Failed to send RPC batch to client!");
    ++requested;
}

void NetworkManager::RPCReceiveViewIDBatch(const RPCParameters& parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters.userData);
    BitStream stream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    if (parameters.numberOfBitsOfData < 32 || !stream.ReadU32(batch) || self.m_PeerType != kClient ||
        parameters.sender != self.m_ServerAddress || batch > kLargestBatch)
    {
        self.NetGatedError("Failed receiving RPC batch index");
        return;
    }
    self.m_Allocator.FeedReceivedBatch(batch);
    self.m_Allocator.ReceivedRequestedBatch();
}

void NetworkManager::RegisterScriptRPCName(const char* name)
{
    std::vector<std::string>& names = ScriptRPCNames();
    if (std::find(names.begin(), names.end(), name) != names.end())
        return;
    names.push_back(name);
    for (NetworkManager* manager : LiveManagers())
        manager->m_Peer->RegisterAsRemoteProcedureCall(name, &RPCScript, manager);
}

void NetworkManager::ShutdownOnQuit()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->quitting)
        return;
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    m_MaxConnections = 0;
    SetUseNat(false);
    m_FacilitatorAddress = SystemAddress();
    m_FacilitatorAddress.port = kDefaultFacilitatorPort;
    m_TesterAddress = SystemAddress();
    m_TesterAddress.port = kDefaultTesterPort;
    m_Tester.reset();
    m_TestStatus = kTestUndetermined;
    m_PingWorker.Shutdown();
    m_ProxyAddress = SystemAddress();
    m_ProxyAddress.port = kDefaultProxyPort;
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

void NetworkManager::HandleProxyReply(const KitPacket& packet, BitStream& stream)
{
    uint32_t version = 0;
    uint16_t port = 0;
    if (!stream.ReadU32(version) || !stream.ReadU16(port))
    {
        NetError("Dropped message %d from %s: too short", MSG_PROXY_SERVER_INIT, packet.systemAddress.ToString().c_str());
        return;
    }
    NetLog(2, "Proxy version %d", static_cast<int>(version));
    m_RelayPort = port;
    if (port != 0)
    {
        NetLog(1, "Successfully initialized relay service from proxy server. Using port %u.", port);
        SendToScripts(kOnServerInitialized, -2);
    }
    else
    {
        NetLog(1, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToScripts(kOnServerInitialized, -1);
    }
}

void NetworkManager::HandleRelayed(const KitPacket& packet, BitStream& stream)
{
    SystemAddress client;
    if (!ReadSystemAddress(stream, client) || stream.GetReadOffset() % 8 != 0 ||
        stream.GetReadOffset() / 8 >= packet.data.size())
    {
        NetError("Dropped message %d from %s: too short", MSG_RELAYED, packet.systemAddress.ToString().c_str());
        return;
    }
    KitPacket inner;
    inner.systemAddress = client;
    inner.data.assign(packet.data.begin() + static_cast<std::ptrdiff_t>(stream.GetReadOffset() / 8), packet.data.end());
    const int identifier = PacketIdentifier(inner);
    const std::string text = client.ToString();
    BitStream innerStream(inner.data.data(), inner.data.size());
    innerStream.SetReadOffset(8);
    NetworkPlayerEntry* entry = FindPlayer(client);
    switch (identifier)
    {
    case ID_RPC:
    {
        if (entry == nullptr || !entry->relayed)
        {
            NetError("Dropped a relayed call from %s: not a client of the relay", text.c_str());
            return;
        }
        const std::string error = m_Peer->HandleRPCPacket(inner.data.data(), inner.data.size(), client);
        if (!error.empty())
            NetError("Error receiving proxy RPC: %s", error.c_str());
        return;
    }
    case ID_DISCONNECTION_NOTIFICATION:
        m_RelayedChallenges.erase(client);
        // Only the relay's own clients: a direct player at that address stays.
        if (entry == nullptr || !entry->relayed)
        {
            NetLog(1, "A client which was not in the connected player list disconnected. ???");
            return;
        }
        NetLog(1, "A proxied client has disconnected from this server. Player ID %d, IP %s", entry->playerID, text.c_str());
        HandleClientDisconnect(client);
        return;
    case MSG_STATE_UPDATE:
    case MSG_STATE_INITIAL:
        if (entry == nullptr || !entry->relayed)
        {
            NetError("Dropped a relayed state from %s: not a client of the relay", text.c_str());
            return;
        }
        NetLog(2, "State update from client %s, through proxy", text.c_str());
        HandleStateUpdate(inner);
        return;
    case MSG_CLIENT_HELLO:
        HandleRelayedHello(client, innerStream);
        return;
    case MSG_PASSWORD_PROOF:
    {
        auto challenged = m_RelayedChallenges.find(client);
        uint8_t proof[kPasswordProofSize];
        if (challenged == m_RelayedChallenges.end() || !innerStream.ReadBytes(proof, sizeof(proof)))
        {
            NetError("Dropped a password proof from %s: it was not asked for", text.c_str());
            return;
        }
        const RelayedChallenge challenge = challenged->second;
        m_RelayedChallenges.erase(challenged);
        if (!PasswordProofMatches(GetIncomingPassword(), challenge.challenge, sizeof(challenge.challenge), proof))
        {
            NetError("Refused the relayed client %s: it did not prove the password", text.c_str());
            SendRelayedNotice(client, ID_INVALID_PASSWORD);
            return;
        }
        RegisterClient(client, true, challenge.version);
        return;
    }
    default:
        NetError("Unhandled relayed message %d from %s", identifier, text.c_str());
        return;
    }
}

void NetworkManager::HandleRelayedHello(const SystemAddress& client, BitStream& inner)
{
    uint32_t proxyVersion = 0;
    int32_t version = 0;
    if (!inner.ReadU32(proxyVersion) || !inner.ReadI32(version))
    {
        NetError("Dropped a relayed hello from %s: too short", client.ToString().c_str());
        return;
    }
    NetLog(2, "Proxy version %d", static_cast<int>(proxyVersion));
    if (FindPlayer(client) != nullptr)
    {
        NetError("Dropped message %d from %s: only a server registers a client, and only once", MSG_CLIENT_HELLO,
                 client.ToString().c_str());
        return;
    }
    if (!IsPasswordProtected())
    {
        RegisterClient(client, true, version);
        return;
    }
    // The client proves the password to this server; the relay only carries the challenge and
    // the proof.
    RelayedChallenge& challenge = m_RelayedChallenges[client];
    MakePasswordChallenge(challenge.challenge);
    challenge.version = version;
    BitStream message;
    message.WriteU8(MSG_RELAY_TO_CLIENT);
    WriteSystemAddress(message, client);
    message.WriteU8(MSG_PASSWORD_CHALLENGE);
    message.WriteBytes(challenge.challenge, sizeof(challenge.challenge));
    m_Peer->Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false);
}

void NetworkManager::HandlePasswordChallenge(const KitPacket& packet, BitStream& stream)
{
    uint8_t challenge[kPasswordChallengeSize];
    if (m_PeerType != kDisconnected || !m_UseProxy || !m_ProxyAccepted || packet.systemAddress != m_ProxyAddress ||
        !stream.ReadBytes(challenge, sizeof(challenge)))
    {
        NetError("Dropped message %d from %s: no password was asked for through it", MSG_PASSWORD_CHALLENGE,
                 packet.systemAddress.ToString().c_str());
        return;
    }
    uint8_t proof[kPasswordProofSize];
    ComputePasswordProof(m_ConnectPassword, challenge, sizeof(challenge), proof);
    BitStream answer;
    answer.WriteU8(MSG_PASSWORD_PROOF);
    answer.WriteBytes(proof, sizeof(proof));
    SendMessageTo(answer, RELIABLE_ORDERED, m_ProxyAddress);
}
