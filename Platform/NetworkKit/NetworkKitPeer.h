#pragma once

#include "NetworkKit/BitStream.h"
#include "NetworkKit/SystemAddress.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One packet handed out by a peer: its bytes (the first is its identifier), its sender and the
// sender's connection identity. A notice is the kit's own word about a connection (opened, refused,
// ended), a pong or a punch; it is never made from a peer's bytes, so a peer's message whose first
// byte is a notice's identifier is not a notice (IsKitNoticeIdentifier tells which ones to refuse).
struct KitPacket
{
    SystemAddress systemAddress;
    KitGuid guid;
    std::vector<uint8_t> data;
    bool notice = false;
};

// Whether an identifier is one only the kit's notices carry.
bool IsKitNoticeIdentifier(int identifier);
// A message's identifier: its first byte, or the byte after a timestamp prefix; -1 when empty.
int MessageIdentifierOf(const uint8_t* data, size_t size);

// What a remote procedure receives: its parameter bits, the sender and, when the call carried
// one, the sender's clock at sending (milliseconds).
struct RPCParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    bool hasTimestamp = false;
    uint64_t remoteTimestamp = 0;
    void* userData = nullptr;
    // The procedure's registered name.
    const char* name = "";
};
typedef void (*RPCFunction)(const RPCParameters& parameters);

// The kit's clock in milliseconds; injectable so tests run on a clock of their own.
typedef uint64_t (*KitClock)(void* userData);
uint64_t KitMonotonicMilliseconds(void* userData);

// The network kit's peer as the engine's multiplayer layer uses it: start a host, connect, send
// and receive packets, remote procedure calls by name, unconnected pings. The transport is the
// derived class's; remote procedure calls by name (their packet form and registry) and the clock
// are shared here. Main thread only; a transport may service its sockets on a thread of its own.
class NetworkKitPeer
{
public:
    virtual ~NetworkKitPeer() = default;

    // A host with room for maxConnections peers, listening on port (0: any).
    virtual bool Startup(int maxConnections, int threadSleepMs, uint16_t port) = 0;
    // Ends every connection (with a notice when blockMs > 0, waiting at most that long for it to
    // leave) and stops the host.
    virtual void Shutdown(int blockMs) = 0;
    virtual bool IsActive() const = 0;
    // Starts a connection; false when refused at once (bad host, not started, no room).
    virtual bool Connect(const char* host, uint16_t port, const std::string& password, int attempts, int intervalMs) = 0;
    virtual void CloseConnection(const SystemAddress& address, bool sendNotification) = 0;
    // False when the target is not connected or the message exceeds the largest packet.
    virtual bool Send(const BitStream& stream, int priority, int reliability, int channel, const SystemAddress& target,
                      bool broadcast) = 0;
    // The next packet, if any: the kit's notices (marked as such) and peers' messages alike.
    virtual bool Receive(KitPacket& packet) = 0;
    virtual void SetMaximumIncomingConnections(int count) = 0;
    virtual int GetMaximumIncomingConnections() const = 0;
    virtual int NumberOfConnections() const = 0;
    virtual void SetIncomingPassword(const std::string& password) = 0;
    virtual std::string GetIncomingPassword() const = 0;
    // An unconnected ping; the answer arrives as ID_PONG from the address pinged.
    virtual bool Ping(const char* host, uint16_t port, bool onlyReplyWhenAccepting) = 0;
    // The last measured round trip to a connected peer in ms; -1 when not connected.
    virtual int GetLastPing(const SystemAddress& address) const = 0;
    // This host's own address (its local address and port) and the address a peer sees it as.
    virtual SystemAddress GetInternalID() const = 0;
    virtual SystemAddress GetExternalID(const SystemAddress& target) const = 0;
    virtual KitGuid GetMyGuid() const = 0;
    virtual KitGuid GetGuidFromSystemAddress(const SystemAddress& address) const = 0;
    virtual bool IsConnected(const SystemAddress& address) const = 0;
    virtual void SetOccasionalPing(bool) {}
    // NAT punch-through: sends a datagram to address outside any connection. A peer that receives
    // one from an address it punched towards itself answers it and reports
    // ID_NAT_PUNCHTHROUGH_SUCCEEDED with second byte 0 (it accepted); the answer reaches the sender
    // as ID_NAT_PUNCHTHROUGH_SUCCEEDED with second byte 1. Punches and answers from anywhere else
    // are dropped.
    virtual bool SendPunch(const SystemAddress& address) = 0;
    // Secure connections for the next start; a transport without them refuses with an error.
    virtual bool InitializeSecurity();
    virtual void DisableSecurity() {}

    // Remote procedures by name.
    void RegisterAsRemoteProcedureCall(const char* name, RPCFunction function, void* userData);
    void UnregisterAsRemoteProcedureCall(const char* name);
    // Sends a call: the optional timestamp prefix, ID_RPC, u8 name length, the name, u32 bit count
    // and the parameter bits.
    bool RPC(const char* name, const BitStream& parameters, int priority, int reliability, int channel,
             const SystemAddress& target, bool broadcast, const uint64_t* timestamp);
    // Runs the procedure a received ID_RPC packet names; returns the error text, empty on success.
    std::string HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender);
    // Writes a call's packet into stream.
    static bool WriteRPCPacket(BitStream& stream, const char* name, const BitStream& parameters, const uint64_t* timestamp);

    void SetClock(KitClock clock, void* userData)
    {
        m_Clock = clock;
        m_ClockUser = userData;
    }
    uint64_t GetTime() const { return m_Clock(m_ClockUser); }

private:
    struct Procedure
    {
        RPCFunction function;
        void* userData;
    };
    std::map<std::string, Procedure> m_Procedures;
    KitClock m_Clock = &KitMonotonicMilliseconds;
    void* m_ClockUser = nullptr;
};
