#pragma once

#include "NetworkKit/LightweightDatabase.h"
#include "NetworkKit/SystemAddress.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BitStream;
class NetworkKitPeer;
struct KitPacket;

// Stand-ins for the four outside services a networked game talks to, each on a kit peer of its
// own: the master server (hosts' rows by game type), the NAT facilitator (introduces a joiner to
// a host by its connection identity), the relay proxy (carries a client's messages to a server
// and back) and the connection tester (connects back to a port, tells the NAT type). Their ports:
constexpr uint16_t kMasterServerPort = 23466;
constexpr uint16_t kFacilitatorPort = 50005;
constexpr uint16_t kProxyPort = 10746;
constexpr uint16_t kTesterPort = 10737;

// One service: its peer, started on its port; Update handles every waiting packet.
class NetService
{
public:
    explicit NetService(std::unique_ptr<NetworkKitPeer> peer);
    virtual ~NetService();
    bool Start(uint16_t port, int maxConnections = 64);
    void Update();
    NetworkKitPeer& GetPeer() { return *m_Peer; }

protected:
    virtual void Handle(const KitPacket& packet) = 0;
    bool SendTo(const BitStream& stream, const SystemAddress& target);
    std::unique_ptr<NetworkKitPeer> m_Peer;
};

// The master server: one table per game type. A host's row update adds a row (answered with
// 200 and the row's identifier) or updates the row it owns; its removal or its connection ending
// removes its rows. Every table lists, before the eight cells a host sends (matched by column
// name), four of the server's own (row, address, port, last update) and after them the host's
// connection identity (GUID); the address the host is seen from is put in front of the addresses
// it sends.
class MasterServerService : public NetService
{
public:
    using NetService::NetService;
    size_t GetRowCount(const std::string& table) const;
    // The last update's cells of a row, by column name.
    const DatabaseTable* GetTable(const std::string& table) const;

protected:
    void Handle(const KitPacket& packet) override;

private:
    void UpdateRow(const KitPacket& packet, BitStream& stream);
    void RemoveRows(const SystemAddress& owner, const std::string* table, uint32_t row);
    void Query(const KitPacket& packet, BitStream& stream);
    std::map<std::string, DatabaseTable> m_Tables;
    std::map<uint32_t, SystemAddress> m_Owners;
    uint32_t m_NextRow = 0;
};

// The connection tester: NAT type detection answers with the type it is set to; a port test
// connects back to the asker's address at the given port, and reports 254 when that fails.
class ConnectionTesterService : public NetService
{
public:
    using NetService::NetService;
    int natType = 0;

protected:
    void Handle(const KitPacket& packet) override;

private:
    // Port tests under way: the address connected back to, and who asked.
    std::map<SystemAddress, SystemAddress> m_PortTests;
};

// The relay proxy: a server asks for a relay port (136) and gets one; a client names the server
// in its hello (132, which must carry no password: the relay drops one that does) and is
// introduced to it as a relayed client hello; from then on the client's messages (133) reach the
// server as 135 with the client's address, and the server's 134 for a client reach that client
// unwrapped. A client's message that passes for a connection notice (IsKitNoticeIdentifier) is
// refused with an error, never carried: the server would take it as the client's own word. A client
// or server leaving ends what it relayed.
class ProxyService : public NetService
{
public:
    using NetService::NetService;
    // How many hellos carried a password (dropped, never forwarded).
    int refusedPasswords = 0;
    size_t GetClientCount() const { return m_ServerOf.size(); }

protected:
    void Handle(const KitPacket& packet) override;

private:
    void ClientHello(const KitPacket& packet, BitStream& stream);
    void ToServer(const KitPacket& packet, size_t offsetBytes, const SystemAddress& server);
    void Forget(const SystemAddress& address);
    std::map<SystemAddress, uint16_t> m_Servers;
    std::map<SystemAddress, SystemAddress> m_ServerOf;
    uint16_t m_NextRelayPort = kProxyPort + 1;
};

// The NAT facilitator: keeps the connection identity of every peer connected to it; a peer's
// punch-through request for a target identity is answered with ID_NAT_TARGET_NOT_CONNECTED when
// no such peer is connected, else both are told where the other is (ID_NAT_CONNECT_AT_TIME).
class FacilitatorService : public NetService
{
public:
    using NetService::NetService;

protected:
    void Handle(const KitPacket& packet) override;

private:
    void Introduce(const SystemAddress& to, uint64_t otherGuid, const SystemAddress& other, bool initiator);
    std::map<SystemAddress, uint64_t> m_Guids;
};

// Writes the service's table columns (for tests that build replies by hand).
std::vector<DatabaseTable::Column> MasterServerColumns();
