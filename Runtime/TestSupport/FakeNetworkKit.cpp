/*
 * Carries connections, messages and notices between peers by direct calls, with a FakeNetwork as
 * the shared state that maps each address to its active peer. Startup enters a peer in that map;
 * Connect, Send, SendPunch and Ping look the other side up there, and what they cause is put in a
 * peer's queue through Deliver, to be taken out by Receive. Results of a connection attempt
 * therefore come as queued notices, not as return values. Peers hold a reference to the network,
 * so it must outlive them.
 */
#include "TestSupport/FakeNetworkKit.h"

#include "NetworkKit/MessageIdentifiers.h"
#include "Networking/NetworkManager.h"

#include <algorithm>

namespace
{
FakeNetwork* gFactoryNetwork = nullptr;
// Incremented before use, so the first peer gets 7001. The counter is shared by all networks in
// the process, which keeps guids distinct between them.
uint64_t gNextGuid = 7000;

// Reads clockMs at each call, so a test that changes it moves the time of all peers on that
// network.
uint64_t NetworkClock(void* network)
{
    return static_cast<FakeNetwork*>(network)->clockMs;
}

std::unique_ptr<NetworkKitPeer> MakeFakePeer()
{
    return std::unique_ptr<NetworkKitPeer>(new FakeKitPeer(*gFactoryNetwork));
}
} // namespace

FakeKitPeer::FakeKitPeer(FakeNetwork& network) : m_Network(network)
{
    m_Guid.value = ++gNextGuid;
    SetClock(&NetworkClock, &network);
}

FakeKitPeer::~FakeKitPeer()
{
    Shutdown(0);
}

bool FakeKitPeer::Startup(int, int, uint16_t port)
{
    // Starting an active peer again succeeds but keeps its first address, whatever port is asked
    // for.
    if (m_Active)
        return true;
    // Port 0 takes the network's next free number: 40000 for the first such peer, then 40001. An
    // address already in the map makes the start fail.
    const SystemAddress address = SystemAddress::FromText("127.0.0.1", port != 0 ? port : m_Network.nextPort++);
    if (m_Network.hosts.count(address) != 0)
        return false;
    m_Address = address;
    m_Network.hosts[address] = this;
    m_Active = true;
    return true;
}

void FakeKitPeer::Shutdown(int blockMs)
{
    if (!m_Active)
        return;
    // A copy is walked because CloseConnection erases from m_Connected through Drop, which would
    // invalidate the loop's iterators.
    const std::vector<SystemAddress> connected = m_Connected;
    // With blockMs 0, as from the destructor, the other sides get ID_CONNECTION_LOST; a positive
    // value gives them ID_DISCONNECTION_NOTIFICATION.
    for (const SystemAddress& address : connected)
        CloseConnection(address, blockMs > 0);
    // The map entry goes only after the connections are closed, since Deliver looks this peer's
    // guid up there for the closing notices.
    m_Network.hosts.erase(m_Address);
    m_Active = false;
    m_Queue.clear();
}

// False means that no attempt was made (inactive peer or unusable host text). Every other outcome,
// refusal included, returns true and is told by a notice in this peer's queue.
bool FakeKitPeer::Connect(const char* host, uint16_t port, const std::string& password, int, int)
{
    SystemAddress target;
    if (!m_Active || !target.SetAddressText(host))
        return false;
    target.port = port;
    if (IsConnected(target))
    {
        Notice(target, ID_ALREADY_CONNECTED);
        return true;
    }
    auto found = m_Network.hosts.find(target);
    if (found == m_Network.hosts.end())
    {
        Notice(target, ID_CONNECTION_ATTEMPT_FAILED);
        return true;
    }
    FakeKitPeer& server = *found->second;
    // An empty server password admits everyone. The password is checked before the free places,
    // and m_MaxIncoming starts at 0, so a server refuses connections until a maximum is set.
    if (!server.m_Password.empty() && server.m_Password != password)
        Notice(target, ID_INVALID_PASSWORD);
    else if (server.m_Incoming >= server.m_MaxIncoming)
        Notice(target, ID_NO_FREE_INCOMING_CONNECTIONS);
    else
    {
        // Both sides record the link before either notice is queued. Only the accepting side
        // counts it in m_Incoming, so connections a peer opens itself take none of its places.
        ++server.m_Incoming;
        server.m_Connected.push_back(m_Address);
        server.m_IncomingPeers.push_back(m_Address);
        m_Connected.push_back(target);
        server.Notice(m_Address, ID_NEW_INCOMING_CONNECTION);
        Notice(target, ID_CONNECTION_REQUEST_ACCEPTED);
    }
    return true;
}

void FakeKitPeer::Drop(const SystemAddress& address)
{
    m_Connected.erase(std::remove(m_Connected.begin(), m_Connected.end(), address), m_Connected.end());
    // A place is given back only for a connection that came in; one this peer opened is not in
    // m_IncomingPeers and was never counted.
    auto incoming = std::find(m_IncomingPeers.begin(), m_IncomingPeers.end(), address);
    if (incoming != m_IncomingPeers.end())
    {
        m_IncomingPeers.erase(incoming);
        --m_Incoming;
    }
}

void FakeKitPeer::CloseConnection(const SystemAddress& address, bool sendNotification)
{
    if (!IsConnected(address))
        return;
    Drop(address);
    auto found = m_Network.hosts.find(address);
    if (found != m_Network.hosts.end())
    {
        found->second->Drop(m_Address);
        found->second->Notice(m_Address, sendNotification ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST);
    }
}

bool FakeKitPeer::Send(const BitStream& stream, int, int, int, const SystemAddress& target, bool broadcast)
{
    if (!m_Active || stream.GetNumberOfBytesUsed() == 0)
        return false;
    bool sent = false;
    for (const SystemAddress& address : m_Connected)
    {
        // In a broadcast the target is the one address left out; otherwise it is the only one
        // served.
        if (broadcast ? address == target : address != target)
            continue;
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        m_Network.sent.push_back(FakeNetwork::Sent{m_Address, address, bytes});
        auto found = m_Network.hosts.find(address);
        if (found != m_Network.hosts.end())
            found->second->Deliver(m_Address, bytes);
        sent = true;
    }
    // A broadcast succeeds even when nobody is connected, while a message to an unconnected target
    // returns false.
    return sent || broadcast;
}

bool FakeKitPeer::Receive(KitPacket& packet)
{
    if (m_Queue.empty())
        return false;
    packet = std::move(m_Queue.front());
    m_Queue.pop_front();
    return true;
}

bool FakeKitPeer::Ping(const char* host, uint16_t port, bool)
{
    SystemAddress target;
    if (!m_Active || !target.SetAddressText(host))
        return false;
    target.port = port;
    if (answerPings && m_Network.hosts.count(target) != 0)
        Notice(target, ID_PONG);
    return true;
}

bool FakeKitPeer::SendPunch(const SystemAddress& address)
{
    auto found = m_Network.hosts.find(address);
    // Punching at an address without a host still returns true for an active peer, but no notice
    // is queued on either side.
    if (!m_Active || found == m_Network.hosts.end())
        return m_Active;
    FakeKitPeer& other = *found->second;
    if (std::find(other.m_PunchedBy.begin(), other.m_PunchedBy.end(), m_Address) == other.m_PunchedBy.end())
    {
        // The second byte tells the sides apart: 0 in the punched host's queue, 1 in the sender's.
        // The two lists are remembered for the peer's life, so repeated punches add no further
        // notices.
        other.m_PunchedBy.push_back(m_Address);
        other.Deliver(m_Address, {ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}, true);
    }
    if (std::find(m_AnsweredBy.begin(), m_AnsweredBy.end(), address) == m_AnsweredBy.end())
    {
        m_AnsweredBy.push_back(address);
        Deliver(address, {ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}, true);
    }
    return true;
}

KitGuid FakeKitPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    auto found = m_Network.hosts.find(address);
    return found != m_Network.hosts.end() && IsConnected(address) ? found->second->m_Guid : KitGuid();
}

bool FakeKitPeer::IsConnected(const SystemAddress& address) const
{
    return std::find(m_Connected.begin(), m_Connected.end(), address) != m_Connected.end();
}

void FakeKitPeer::Deliver(const SystemAddress& from, const std::vector<uint8_t>& bytes, bool notice)
{
    KitPacket packet;
    packet.systemAddress = from;
    // An address no longer in the map leaves the packet's guid at its default.
    auto found = m_Network.hosts.find(from);
    if (found != m_Network.hosts.end())
        packet.guid = found->second->m_Guid;
    packet.data = bytes;
    packet.notice = notice;
    m_Queue.push_back(std::move(packet));
}

void FakeKitPeer::Notice(const SystemAddress& from, uint8_t identifier)
{
    Deliver(from, std::vector<uint8_t>(1, identifier), true);
}

FakeKitFactoryScope::FakeKitFactoryScope(FakeNetwork& network)
{
    gFactoryNetwork = &network;
    SetNetworkKitFactory(&MakeFakePeer);
}

FakeKitFactoryScope::~FakeKitFactoryScope()
{
    SetNetworkKitFactory(nullptr);
    gFactoryNetwork = nullptr;
}
