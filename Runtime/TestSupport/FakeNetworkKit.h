#pragma once

#include "NetworkKit/NetworkKitPeer.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

// A network of kit peers inside one process, without sockets: connections, notices and messages
// pass between peers at once, in order, so several managers can meet in one test on a clock of
// the test's own. Every message sent is also recorded.
class FakeNetwork
{
public:
    struct Sent
    {
        SystemAddress from;
        SystemAddress to;
        std::vector<uint8_t> bytes;
    };

    uint64_t clockMs = 1000;
    std::vector<Sent> sent;
    std::map<SystemAddress, class FakeKitPeer*> hosts;
    uint16_t nextPort = 40000;
};

class FakeKitPeer : public NetworkKitPeer
{
public:
    explicit FakeKitPeer(FakeNetwork& network);
    ~FakeKitPeer() override;

    bool Startup(int maxConnections, int threadSleepMs, uint16_t port) override;
    void Shutdown(int blockMs) override;
    bool IsActive() const override { return m_Active; }
    bool Connect(const char* host, uint16_t port, const std::string& password, int attempts, int intervalMs) override;
    void CloseConnection(const SystemAddress& address, bool sendNotification) override;
    bool Send(const BitStream& stream, int priority, int reliability, int channel, const SystemAddress& target,
              bool broadcast) override;
    bool Receive(KitPacket& packet) override;
    void SetMaximumIncomingConnections(int count) override { m_MaxIncoming = count; }
    int GetMaximumIncomingConnections() const override { return m_MaxIncoming; }
    int NumberOfConnections() const override { return static_cast<int>(m_Connected.size()); }
    void SetIncomingPassword(const std::string& password) override { m_Password = password; }
    std::string GetIncomingPassword() const override { return m_Password; }
    bool Ping(const char* host, uint16_t port, bool onlyReplyWhenAccepting) override;
    int GetLastPing(const SystemAddress& address) const override { return IsConnected(address) ? 0 : -1; }
    SystemAddress GetInternalID() const override { return m_Address; }
    SystemAddress GetExternalID(const SystemAddress&) const override { return m_Address; }
    KitGuid GetMyGuid() const override { return m_Guid; }
    KitGuid GetGuidFromSystemAddress(const SystemAddress& address) const override;
    bool IsConnected(const SystemAddress& address) const override;
    // A punch reaches a host at once: it reports acceptance, the sender success (once each).
    bool SendPunch(const SystemAddress& address) override;

    // A packet as if it arrived from `from`: a peer's message, or the kit's own notice.
    void Deliver(const SystemAddress& from, const std::vector<uint8_t>& bytes, bool notice = false);
    // Pings that find nobody are answered by nobody; this makes every ping go unanswered.
    bool answerPings = true;

private:
    void Notice(const SystemAddress& from, uint8_t identifier);
    void Drop(const SystemAddress& address);

    FakeNetwork& m_Network;
    bool m_Active = false;
    SystemAddress m_Address;
    KitGuid m_Guid;
    int m_MaxIncoming = 0;
    int m_Incoming = 0;
    std::string m_Password;
    std::vector<SystemAddress> m_Connected;
    std::vector<SystemAddress> m_IncomingPeers;
    std::deque<KitPacket> m_Queue;
    std::vector<SystemAddress> m_PunchedBy;
    std::vector<SystemAddress> m_AnsweredBy;
};

// Makes FakeKitPeers on one network for the managers made while it lives.
class FakeKitFactoryScope
{
public:
    explicit FakeKitFactoryScope(FakeNetwork& network);
    ~FakeKitFactoryScope();
};
