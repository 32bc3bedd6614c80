#pragma once

#include "NetworkKit/NetworkKitPeer.h"

#include <memory>

struct EnetKitState;

// The kit's peer on an ENet host. ENet carries the connections, reliable ordered and sequenced
// channels, fragmentation and time-outs; on top of it this peer adds the connection handshake
// (identities, a password proof: the server sends a random challenge, the client answers with
// HMAC-SHA256 of it keyed with the password, so the password itself never travels; with security
// on, an X25519 key agreement and ChaCha20-Poly1305 on every message), the kit's
// connection notices, and unconnected pings answered beside the ENet protocol on the same socket.
// Each peer services its host on a thread of its own; ENet's memory comes from the "Network" label.
class EnetKitPeer : public NetworkKitPeer
{
public:
    EnetKitPeer();
    ~EnetKitPeer() override;

    bool Startup(int maxConnections, int threadSleepMs, uint16_t port) override;
    void Shutdown(int blockMs) override;
    bool IsActive() const override;
    bool Connect(const char* host, uint16_t port, const std::string& password, int attempts, int intervalMs) override;
    void CloseConnection(const SystemAddress& address, bool sendNotification) override;
    bool Send(const BitStream& stream, int priority, int reliability, int channel, const SystemAddress& target,
              bool broadcast) override;
    bool Receive(KitPacket& packet) override;
    void SetMaximumIncomingConnections(int count) override;
    int GetMaximumIncomingConnections() const override;
    int NumberOfConnections() const override;
    void SetIncomingPassword(const std::string& password) override;
    std::string GetIncomingPassword() const override;
    bool Ping(const char* host, uint16_t port, bool onlyReplyWhenAccepting) override;
    int GetLastPing(const SystemAddress& address) const override;
    SystemAddress GetInternalID() const override;
    SystemAddress GetExternalID(const SystemAddress& target) const override;
    KitGuid GetMyGuid() const override;
    KitGuid GetGuidFromSystemAddress(const SystemAddress& address) const override;
    bool IsConnected(const SystemAddress& address) const override;
    bool SendPunch(const SystemAddress& address) override;
    // Secure connections for the next start: every connection agrees keys in its handshake and
    // seals each message; a message that fails its tag is dropped and reported as
    // ID_MODIFIED_PACKET. Both ends must use it. Refused while started.
    bool InitializeSecurity() override;
    void DisableSecurity() override;

    // How long an established connection may stay silent before it counts as lost (ms).
    void SetTimeoutTime(int milliseconds);
    // The address the next Startup listens on (dotted text; every interface by default).
    bool SetBindAddress(const char* dottedAddress);

private:
    std::unique_ptr<EnetKitState> m_State;
};
