/*
 * Runs a message host on ENet with its own handshake, optional sealing of messages, unconnected
 * pings and punch datagrams. A service thread drains ENet under the state's lock and turns its
 * events into KitPackets on one queue, which callers empty through Receive. Each connection moves
 * through the stages of EnetRemote: the accepting side sends a challenge, the connecting side
 * answers with a proof, and callers' messages pass only in kEstablished. Acceptance, refusal and
 * loss arrive as notices on that queue, not as return values. Shutdown joins the thread before it
 * takes the host apart.
 */
#include "NetworkKit/EnetKitPeer.h"

#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/PasswordProof.h"
#include "NetworkKit/SecureChannel.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Threads/Mutex.h"
#include "Foundation/Threads/Thread.h"

#include <enet/enet.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Channels: the callers' ordering channels, then one of the kit's own for the handshake.
constexpr int kUserChannelCount = 8;
// Channels 0 to 7 belong to callers and 8 to the handshake. Send maps anything outside 0 to 7 to
// channel 0, so a caller's message cannot land among the control messages.
constexpr int kControlChannel = kUserChannelCount;
constexpr int kChannelCount = kUserChannelCount + 1;

// Data of an ENet disconnect: a notice the caller asked for, or a refusal after the handshake.
constexpr enet_uint32 kDisconnectNotice = 1;
constexpr enet_uint32 kDisconnectRefused = 2;

// Handshake messages on the control channel.
enum ControlMessage : uint8_t
{
    kControlChallenge = 1, // u64 server identity, 32-byte nonce, the client's address as the server sees it
    kControlProof = 2,     // u64 client identity, HMAC-SHA256(password, nonce || client identity)
    kControlAccepted = 3,
    kControlRefused = 4 // u8 the notice the client reports
};
constexpr size_t kNonceSize = 32;
constexpr size_t kProofSize = 32;

// Unconnected pings: a datagram beside the ENet protocol, told apart by its first bytes.
constexpr uint8_t kPingMagic[4] = {0xFF, 'O', 'K', 'P'};
constexpr uint8_t kPingRequest = 'I';
constexpr uint8_t kPingReply = 'O';
// NAT punch-through datagrams, the same size: a punch and its answer.
constexpr uint8_t kPunch = 'P';
constexpr uint8_t kPunchAnswer = 'A';
// 4 bytes of magic, 1 of kind and 8 of time make 13; InterceptPings takes datagrams of exactly
// this size.
constexpr size_t kPingSize = sizeof(kPingMagic) + 1 + 8;

void* EnetMalloc(size_t size)
{
    return MallocWithLabel(size, 16, kMemNetwork, kAllocateOptionNone, "", __LINE__);
}

void EnetFree(void* memory)
{
    FreeWithLabel(memory, kMemNetwork);
}

void EnetNoMemory()
{
    ErrorString("The network kit ran out of memory.");
}

// ENet has to get its allocator hooks before it allocates anything, hence one guarded call. The
// outcome is remembered, so a failed start is reported again on later calls and not retried.
bool InitializeEnet()
{
    static std::once_flag once;
    static bool initialized = false;
    std::call_once(once, [] {
        ENetCallbacks callbacks = {};
        callbacks.malloc = &EnetMalloc;
        callbacks.free = &EnetFree;
        callbacks.no_memory = &EnetNoMemory;
        initialized = enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    });
    return initialized;
}

// ENet keeps the host in network byte order and the port in host byte order; both are carried over
// unchanged.
SystemAddress ToSystemAddress(const ENetAddress& address)
{
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

// Repeats until the value is non-zero, so zero is never handed out as an identity.
uint64_t RandomIdentity()
{
    uint64_t value = 0;
    while (value == 0)
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof(value)) != 1)
            value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&value)) ^ KitMonotonicMilliseconds(nullptr);
    return value;
}

// Most significant byte first whatever the machine's own order: 0x0102 is stored as six zero
// bytes, then 01 02. GetU64 is the inverse.
void PutU64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
}

uint64_t GetU64(const uint8_t* in)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | in[i];
    return value;
}

// The proof binds the challenge, the client's identity and, on a secure connection, both public
// keys (so a password also tells a client that the keys it agreed are the server's).
void ComputeProof(const std::string& password, const uint8_t* nonce, uint64_t clientIdentity, const uint8_t* serverKey,
                  const uint8_t* clientKey, uint8_t* proof)
{
    uint8_t message[kNonceSize + 8 + 2 * kSecurePublicKeySize];
    size_t length = kNonceSize + 8;
    std::memcpy(message, nonce, kNonceSize);
    PutU64(message + kNonceSize, clientIdentity);
    // Both ends must pass the keys in the same order, server first, or their proofs differ.
    // Without keys the message is the 40 bytes of nonce and identity.
    if (serverKey != nullptr && clientKey != nullptr)
    {
        std::memcpy(message + length, serverKey, kSecurePublicKeySize);
        std::memcpy(message + length + kSecurePublicKeySize, clientKey, kSecurePublicKeySize);
        length += 2 * kSecurePublicKeySize;
    }
    ComputePasswordProof(password, message, length, proof);
}
} // namespace

// One remote end of the host, from the ENet connect to its disconnect.
struct EnetRemote
{
    enum Stage
    {
        kAwaitingChallenge, // outgoing: connected, waiting for the server's challenge
        kAwaitingVerdict,   // outgoing: proof sent
        kAwaitingProof,     // incoming: challenge sent
        kEstablished,
        kRefused, // the handshake failed; the connection is going
        kClosing  // closed by this side
    };
    ENetPeer* peer = nullptr;
    SystemAddress address;
    bool outgoing = false;
    // The initial value suits an outgoing connection; HandleEvent sets kAwaitingProof for an
    // incoming one.
    Stage stage = kAwaitingChallenge;
    KitGuid guid;
    std::string password;
    uint8_t nonce[kNonceSize] = {};
    SystemAddress externalAddress;
    // When an incoming connection was challenged (kit clock, ms): one that has not proved itself
    // within the time-out is dropped, so half-open handshakes hold no slot.
    uint64_t challengedAt = 0;
    // A secure connection: this end's key pair during the handshake, then the agreed keys.
    std::unique_ptr<SecureKeyPair> keys;
    std::unique_ptr<SecureSession> session;
};

// Everything the service thread and the callers share. The helper methods take no lock themselves:
// they run with the lock held or, in Shutdown, after the service thread has been joined.
struct EnetKitState
{
    EnetKitPeer* owner = nullptr;
    mutable Mutex lock;
    ENetHost* host = nullptr;
    Thread thread;
    int sleepMs = 1;
    int maxIncoming = 0;
    int timeoutMs = 10000;
    bool secure = false;
    enet_uint32 bindAddress = ENET_HOST_ANY;
    std::string incomingPassword;
    KitGuid guid;
    std::deque<KitPacket> incoming;
    // Errors met on the service thread, logged from the main thread by Receive.
    std::vector<std::string> pendingErrors;
    std::vector<EnetRemote*> remotes;
    // Who punched towards this host, and whose punches were answered (each reported once).
    std::vector<SystemAddress> punchedBy;
    std::vector<SystemAddress> answeredBy;
    // The addresses this host punched towards itself (a facilitator's introduction makes both
    // ends punch): only their punches and answers are taken, the most recent kMostPunchTargets.
    std::vector<SystemAddress> punchTargets;
    static constexpr size_t kMostPunchTargets = 64;

    bool IsPunchTarget(const SystemAddress& address) const
    {
        return std::find(punchTargets.begin(), punchTargets.end(), address) != punchTargets.end();
    }
    void AddPunchTarget(const SystemAddress& address)
    {
        // An address already in the list keeps its old place. When 64 are stored, a new one pushes
        // out the entry that was added first.
        if (IsPunchTarget(address))
            return;
        if (punchTargets.size() == kMostPunchTargets)
            punchTargets.erase(punchTargets.begin());
        punchTargets.push_back(address);
    }

    EnetRemote* Find(const SystemAddress& address) const
    {
        for (EnetRemote* remote : remotes)
            if (remote->address == address)
                return remote;
        return nullptr;
    }
    // The established connection with the address: a client that connects again from the same
    // address while its former connection is still going has two remotes with it.
    EnetRemote* FindEstablished(const SystemAddress& address) const
    {
        for (EnetRemote* remote : remotes)
            if (remote->address == address && remote->stage == EnetRemote::kEstablished)
                return remote;
        return nullptr;
    }
    // With incomingOnly the connections this host opened itself are left out, so they do not use
    // up the incoming limit.
    int CountEstablished(bool incomingOnly) const
    {
        int count = 0;
        for (const EnetRemote* remote : remotes)
            if (remote->stage == EnetRemote::kEstablished && (!incomingOnly || !remote->outgoing))
                ++count;
        return count;
    }
    void Forget(EnetRemote* remote)
    {
        for (size_t i = 0; i < remotes.size(); ++i)
            if (remotes[i] == remote)
            {
                remotes.erase(remotes.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        // ENet reuses its peer slots. A pointer left here would lead a later event to the deleted
        // remote, and HandleEvent would take a new client for a connection it already knows.
        if (remote->peer != nullptr)
            remote->peer->data = nullptr;
        delete remote;
    }
    // Queues a one-byte message marked as a notice. The address and identity are copied, so the
    // remote may be forgotten right afterwards.
    void Notice(uint8_t identifier, const EnetRemote& remote)
    {
        KitPacket packet;
        packet.systemAddress = remote.address;
        packet.guid = remote.guid;
        packet.data.push_back(identifier);
        packet.notice = true;
        incoming.push_back(std::move(packet));
    }
    void SendControl(ENetPeer* peer, const uint8_t* bytes, size_t length)
    {
        ENetPacket* packet = enet_packet_create(bytes, length, ENET_PACKET_FLAG_RELIABLE);
        // A successful enet_peer_send hands the packet over to ENet; after a failure it still
        // belongs to this method and must be destroyed here.
        if (packet != nullptr && enet_peer_send(peer, kControlChannel, packet) != 0)
            enet_packet_destroy(packet);
    }
    void Refuse(EnetRemote& remote, uint8_t notice)
    {
        const uint8_t message[2] = {kControlRefused, notice};
        SendControl(remote.peer, message, sizeof(message));
        remote.stage = EnetRemote::kRefused;
        // The "later" form lets the queued refusal leave first; an immediate disconnect would
        // discard it and the client would not learn the reason.
        enet_peer_disconnect_later(remote.peer, kDisconnectRefused);
    }
    void EstablishedTimeout(EnetRemote& remote)
    {
        const enet_uint32 limit = static_cast<enet_uint32>(timeoutMs);
        // Zero selects ENet's default retry limit. Equal minimum and maximum make the tolerated
        // silence a fixed timeoutMs. The value is set on the peer here, so changing timeoutMs
        // later does not reach it.
        enet_peer_timeout(remote.peer, 0, limit, limit);
    }

    void HandleEvent(ENetEvent& event);
    void HandleControl(EnetRemote& remote, const uint8_t* data, size_t length);
    void ServiceOnce();
};

namespace
{
// The state whose host is being serviced on this thread (for the receive intercept).
thread_local EnetKitState* tServicedState = nullptr;

void SendPingDatagram(ENetHost* host, const ENetAddress& address, uint8_t kind, uint64_t time)
{
    uint8_t bytes[kPingSize];
    std::memcpy(bytes, kPingMagic, sizeof(kPingMagic));
    bytes[sizeof(kPingMagic)] = kind;
    PutU64(bytes + sizeof(kPingMagic) + 1, time);
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof(bytes);
    // Goes straight to the socket, past ENet's queues and retries, so the datagram may be lost
    // like any UDP datagram.
    enet_socket_send(host->socket, &address, &buffer, 1);
}

int ENET_CALLBACK InterceptPings(ENetHost* host, ENetEvent*)
{
    // Returning 0 lets ENet process the datagram as its own; 1 marks it as consumed.
    if (host->receivedDataLength != kPingSize || std::memcmp(host->receivedData, kPingMagic, sizeof(kPingMagic)) != 0)
        return 0;
    const uint8_t kind = host->receivedData[sizeof(kPingMagic)];
    const uint64_t time = GetU64(host->receivedData + sizeof(kPingMagic) + 1);
    if (kind == kPingRequest)
        SendPingDatagram(host, host->receivedAddress, kPingReply, time);
    else if ((kind == kPunch || kind == kPunchAnswer) && tServicedState != nullptr)
    {
        // A punch is answered and reported once per sender; its answer reports success to the
        // side that punched. Either is taken only from an end this host was introduced to and
        // punched towards: any other datagram of this form, from whatever address, is dropped
        // unanswered.
        const SystemAddress from = ToSystemAddress(host->receivedAddress);
        if (!tServicedState->IsPunchTarget(from))
            return 1;
        std::vector<SystemAddress>& reported = kind == kPunch ? tServicedState->punchedBy : tServicedState->answeredBy;
        // Every punch from a target is answered, even after it was reported, because an earlier
        // answer may have been lost. The list limits just the notice.
        if (kind == kPunch)
            SendPingDatagram(host, host->receivedAddress, kPunchAnswer, time);
        if (std::find(reported.begin(), reported.end(), from) == reported.end())
        {
            reported.push_back(from);
            KitPacket packet;
            packet.systemAddress = from;
            // The second byte tells the two cases apart: 1 when the other end answered our punch,
            // 0 when it punched towards us. One address can thus be reported once for each.
            packet.data = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, static_cast<uint8_t>(kind == kPunchAnswer ? 1 : 0)};
            packet.notice = true;
            tServicedState->incoming.push_back(std::move(packet));
        }
    }
    else if (kind == kPingReply && tServicedState != nullptr)
    {
        KitPacket packet;
        packet.systemAddress = ToSystemAddress(host->receivedAddress);
        packet.data.push_back(ID_PONG);
        // The pong carries the echoed time after its identifier, big-endian, 9 bytes in all.
        for (int i = 0; i < 8; ++i)
            packet.data.push_back(static_cast<uint8_t>(time >> (56 - 8 * i)));
        packet.notice = true;
        tServicedState->incoming.push_back(std::move(packet));
    }
    return 1;
}

// A started host and a host name or dotted address that resolves.
bool ResolveTarget(const EnetKitState& state, const char* host, uint16_t port, ENetAddress& address)
{
    if (state.host == nullptr || host == nullptr || host[0] == '\0' || enet_address_set_host(&address, host) != 0)
        return false;
    address.port = port;
    return true;
}

int ServiceThreadMain(void* userData)
{
    EnetKitState& state = *static_cast<EnetKitState*>(userData);
    while (!state.thread.IsQuitRequested())
    {
        {
            Mutex::AutoLock hold(state.lock);
            // The lock covers the servicing and not the wait below, which gives callers their
            // chance to reach the state.
            state.ServiceOnce();
        }
        // Set again in each round, because enet_socket_wait overwrites it with what happened. The
        // wait ends on a datagram or after sleepMs, so a message queued by Send leaves at the
        // latest about that much later.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(state.host->socket, &condition, static_cast<enet_uint32>(state.sleepMs));
    }
    return 0;
}
} // namespace

void EnetKitState::ServiceOnce()
{
    tServicedState = this;
    ENetEvent event;
    // A zero time-out drains what is ready without blocking while the lock is held.
    while (enet_host_service(host, &event, 0) > 0)
        HandleEvent(event);
    const uint64_t now = KitMonotonicMilliseconds(nullptr);
    // Runs backwards because Forget erases the entry at i; the entries still to be visited keep
    // their positions.
    for (size_t i = remotes.size(); i-- > 0;)
    {
        EnetRemote* remote = remotes[i];
        // With the default of 10000 a handshake aged exactly 10000 ms still stands and one of
        // 10001 ms is dropped. This is needed although the peer has a time-out of its own, because
        // a client that keeps answering ENet without sending its proof is never silent.
        if (remote->stage == EnetRemote::kAwaitingProof && now - remote->challengedAt > static_cast<uint64_t>(timeoutMs))
        {
            pendingErrors.push_back("Dropped the connection from " + remote->address.ToString() +
                                    ": its handshake did not finish in time");
            // This form frees the peer at once and raises no DISCONNECT event, so the remote has
            // to be forgotten here.
            enet_peer_disconnect_now(remote->peer, kDisconnectRefused);
            Forget(remote);
        }
    }
    enet_host_flush(host);
    tServicedState = nullptr;
}

void EnetKitState::HandleEvent(ENetEvent& event)
{
    EnetRemote* remote = event.peer != nullptr ? static_cast<EnetRemote*>(event.peer->data) : nullptr;
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        // A remote already attached means that Connect opened this connection: nothing is sent,
        // and the client waits for the server's challenge.
        if (remote == nullptr)
        {
            // A client reached this host: challenge it.
            remote = new EnetRemote();
            remote->peer = event.peer;
            remote->address = ToSystemAddress(event.peer->address);
            remote->stage = EnetRemote::kAwaitingProof;
            remote->challengedAt = KitMonotonicMilliseconds(nullptr);
            event.peer->data = remote;
            remotes.push_back(remote);
            RAND_bytes(remote->nonce, kNonceSize);
            // Layout: kind at 0, identity at 1, nonce at 9, IPv4 address at 41, port at 45, then
            // the optional key at 47. HandleControl reads the same offsets, so both places must
            // change together.
            uint8_t message[1 + 8 + kNonceSize + 6 + kSecurePublicKeySize];
            message[0] = kControlChallenge;
            PutU64(message + 1, guid.value);
            std::memcpy(message + 9, remote->nonce, kNonceSize);
            std::memcpy(message + 9 + kNonceSize, &remote->address.binaryAddress, 4);
            message[9 + kNonceSize + 4] = static_cast<uint8_t>(remote->address.port >> 8);
            message[9 + kNonceSize + 5] = static_cast<uint8_t>(remote->address.port & 0xFF);
            size_t length = 1 + 8 + kNonceSize + 6;
            // A secure host offers a fresh public key with its challenge.
            if (secure)
            {
                remote->keys.reset(new SecureKeyPair());
                std::memcpy(message + length, remote->keys->GetPublicKey(), kSecurePublicKeySize);
                length += kSecurePublicKeySize;
            }
            SendControl(event.peer, message, length);
            EstablishedTimeout(*remote);
        }
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (remote != nullptr)
        {
            // Only an established connection is reported as ended. A time-out carries no
            // kDisconnectNotice and so becomes ID_CONNECTION_LOST.
            if (remote->stage == EnetRemote::kEstablished)
                Notice(event.data == kDisconnectNotice ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST, *remote);
            else if (remote->outgoing &&
                     (remote->stage == EnetRemote::kAwaitingChallenge || remote->stage == EnetRemote::kAwaitingVerdict))
                Notice(ID_CONNECTION_ATTEMPT_FAILED, *remote);
            // Refused and closing connections end here without a notice, and so does an incoming
            // one that was never announced.
            Forget(remote);
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        // Control messages are handled in every stage; HandleControl itself rejects those that do
        // not fit the current one.
        if (remote != nullptr && event.channelID == kControlChannel)
            HandleControl(*remote, event.packet->data, event.packet->dataLength);
        else if (remote != nullptr && remote->stage == EnetRemote::kEstablished)
        {
            KitPacket packet;
            packet.systemAddress = remote->address;
            packet.guid = remote->guid;
            if (!remote->session)
                packet.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            else if (!remote->session->Open(event.packet->data, event.packet->dataLength, packet.data))
            {
                // Changed on the way (or not sealed with this connection's key): dropped, reported.
                Notice(ID_MODIFIED_PACKET, *remote);
                packet.data.clear();
            }
            // Skips a message that failed to open, cleared just above, as well as an empty one, so
            // queued packets have at least the identifier byte.
            if (!packet.data.empty())
                incoming.push_back(std::move(packet));
        }
        else if (remote != nullptr && remote->stage != EnetRemote::kClosing && remote->stage != EnetRemote::kRefused)
        {
            const int identifier = event.packet->dataLength > 0 ? event.packet->data[0] : -1;
            pendingErrors.push_back("Dropped message " + std::to_string(identifier) + " from " +
                                    remote->address.ToString() + ": its connection has not finished its handshake");
        }
        // ENet gives a received packet to the receiver, and the data was copied above, so every
        // branch ends here.
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

// Each kind of message is accepted in one stage, from one side and with exact lengths. Whatever is
// repeated, early or of the wrong size falls through to the error at the end and changes nothing.
void EnetKitState::HandleControl(EnetRemote& remote, const uint8_t* data, size_t length)
{
    if (length == 0)
        return;
    const uint8_t kind = data[0];
    const size_t plainChallenge = 1 + 8 + kNonceSize + 6;
    if (kind == kControlChallenge && remote.outgoing && remote.stage == EnetRemote::kAwaitingChallenge &&
        (length == plainChallenge || length == plainChallenge + kSecurePublicKeySize))
    {
        // A client follows the server: when it offers a key the connection is secure.
        const bool offered = length != plainChallenge;
        const uint8_t* serverKey = offered ? data + plainChallenge : nullptr;
        uint8_t secret[32];
        if (offered)
            remote.keys.reset(new SecureKeyPair());
        if (offered && !remote.keys->Agree(serverKey, secret))
        {
            pendingErrors.push_back("The connection to " + remote.address.ToString() + " failed: no key could be agreed");
            // The notice is raised before the stage becomes kRefused, and the later DISCONNECT
            // event stays silent in that stage, so the failure is reported once.
            Notice(ID_CONNECTION_ATTEMPT_FAILED, remote);
            remote.stage = EnetRemote::kRefused;
            enet_peer_disconnect(remote.peer, kDisconnectRefused);
            return;
        }
        remote.guid.value = GetU64(data + 1);
        // Bytes 41 to 46 hold this client's address as the server saw it; GetExternalID returns
        // it.
        std::memcpy(&remote.externalAddress.binaryAddress, data + 9 + kNonceSize, 4);
        remote.externalAddress.port = static_cast<uint16_t>((data[9 + kNonceSize + 4] << 8) | data[9 + kNonceSize + 5]);
        uint8_t message[1 + 8 + kProofSize + kSecurePublicKeySize];
        size_t messageLength = 1 + 8 + kProofSize;
        message[0] = kControlProof;
        PutU64(message + 1, guid.value);
        // Points into remote.keys, so the proof, the copy into the message and Derive must all be
        // done before keys.reset().
        const uint8_t* clientKey = offered ? remote.keys->GetPublicKey() : nullptr;
        ComputeProof(remote.password, data + 9, guid.value, serverKey, clientKey, message + 9);
        if (offered)
        {
            std::memcpy(message + messageLength, clientKey, kSecurePublicKeySize);
            messageLength += kSecurePublicKeySize;
            remote.session.reset(new SecureSession());
            // Both ends pass the same secret and the same key order; the last argument differs,
            // true for the connecting side and false for the accepting one.
            remote.session->Derive(secret, clientKey, serverKey, true);
            remote.keys.reset();
        }
        SendControl(remote.peer, message, messageLength);
        remote.stage = EnetRemote::kAwaitingVerdict;
        return;
    }
    const size_t plainProof = 1 + 8 + kProofSize;
    if (kind == kControlProof && !remote.outgoing && remote.stage == EnetRemote::kAwaitingProof &&
        (length == plainProof || length == plainProof + kSecurePublicKeySize))
    {
        const bool offered = length != plainProof;
        const uint8_t* clientKey = offered ? data + plainProof : nullptr;
        uint8_t secret[32];
        // A key must come back exactly when this host offered one: a secure host refuses a client
        // without a key, and a plain host refuses one that sends it. The first test also ensures
        // that remote.keys is set before Agree is called.
        if (offered != (remote.keys != nullptr) || (offered && !remote.keys->Agree(clientKey, secret)))
        {
            Refuse(remote, ID_CONNECTION_ATTEMPT_FAILED);
            return;
        }
        remote.guid.value = GetU64(data + 1);
        uint8_t expected[kProofSize];
        const uint8_t* serverKey = offered ? remote.keys->GetPublicKey() : nullptr;
        // Recomputed from the nonce this host kept and the identity the client sent, so a proof
        // made for another challenge does not match.
        ComputeProof(incomingPassword, remote.nonce, remote.guid.value, serverKey, clientKey, expected);
        if (offered)
        {
            remote.session.reset(new SecureSession());
            remote.session->Derive(secret, clientKey, serverKey, false);
            remote.keys.reset();
        }
        // Without an incoming password the proof is not compared. The comparison takes the same
        // time wherever the bytes differ. It comes before the count, so a client with a wrong
        // password is not told whether the host is full.
        if (!incomingPassword.empty() && CRYPTO_memcmp(expected, data + 9, kProofSize) != 0)
            Refuse(remote, ID_INVALID_PASSWORD);
        else if (CountEstablished(true) >= maxIncoming)
            Refuse(remote, ID_NO_FREE_INCOMING_CONNECTIONS);
        else
        {
            const uint8_t accepted = kControlAccepted;
            SendControl(remote.peer, &accepted, 1);
            remote.stage = EnetRemote::kEstablished;
            Notice(ID_NEW_INCOMING_CONNECTION, remote);
        }
        return;
    }
    if (kind == kControlAccepted && remote.outgoing && remote.stage == EnetRemote::kAwaitingVerdict)
    {
        remote.stage = EnetRemote::kEstablished;
        // Replaces the connect span that Connect set on the peer with the regular time-out.
        EstablishedTimeout(remote);
        Notice(ID_CONNECTION_REQUEST_ACCEPTED, remote);
        return;
    }
    if (kind == kControlRefused && remote.outgoing && remote.stage == EnetRemote::kAwaitingVerdict && length == 2)
    {
        const uint8_t notice = data[1];
        // Three reasons are passed on as they came; any other byte from the server becomes a plain
        // failed attempt, so a remote end cannot inject arbitrary notices.
        if (notice == ID_INVALID_PASSWORD || notice == ID_NO_FREE_INCOMING_CONNECTIONS || notice == ID_CONNECTION_BANNED)
            Notice(notice, remote);
        else
            Notice(ID_CONNECTION_ATTEMPT_FAILED, remote);
        remote.stage = EnetRemote::kRefused;
        enet_peer_disconnect(remote.peer, kDisconnectRefused);
        return;
    }
    pendingErrors.push_back("Dropped a malformed handshake message from " + remote.address.ToString());
}

EnetKitPeer::EnetKitPeer() : m_State(new EnetKitState())
{
    m_State->owner = this;
    // Drawn once per object, so the identity stays the same through Shutdown and a new Startup.
    m_State->guid.value = RandomIdentity();
}

EnetKitPeer::~EnetKitPeer()
{
    Shutdown(0);
}

bool EnetKitPeer::Startup(int maxConnections, int threadSleepMs, uint16_t port)
{
    // A host that is already running keeps its settings; the arguments are then ignored.
    if (IsActive())
        return true;
    if (!InitializeEnet() || maxConnections <= 0)
        return false;
    ENetAddress address;
    address.host = m_State->bindAddress;
    address.port = port;
    // The peer slots are shared by incoming and outgoing connections; the limit for incoming ones
    // is the separate maxIncoming.
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(maxConnections), kChannelCount, 0, 0);
    if (host == nullptr)
        return false;
    host->maximumPacketSize = BitStream::kMaximumBytes;
    // Installed before the thread starts, so no ping datagram is serviced without it.
    host->intercept = &InterceptPings;
    EnetKitState& state = *m_State;
    // Held until the return, so the new thread cannot service the host before the state is filled
    // in.
    Mutex::AutoLock hold(state.lock);
    state.host = host;
    state.sleepMs = threadSleepMs > 0 ? threadSleepMs : 1;
    state.thread.SetName("Network kit");
    state.thread.Start(&ServiceThreadMain, &state);
    return true;
}

void EnetKitPeer::Shutdown(int blockMs)
{
    EnetKitState& state = *m_State;
    if (state.host == nullptr)
        return;
    // From here on this thread alone uses the host, which is why the loop below can service it
    // without the lock.
    state.thread.Join(1);
    // With blockMs 0, as from the destructor, no notice is sent and the other ends find out
    // through their own time-out.
    if (blockMs > 0)
    {
        size_t leaving = 0;
        for (EnetRemote* remote : state.remotes)
        {
            remote->stage = EnetRemote::kClosing;
            enet_peer_disconnect(remote->peer, kDisconnectNotice);
            ++leaving;
        }
        // Lets the notices leave: until every connection has ended (the other side acknowledged
        // its notice), at most blockMs. ENet stops counting a connection as connected the moment
        // its disconnect is asked for, so the ends are counted here.
        const uint64_t end = KitMonotonicMilliseconds(nullptr) + static_cast<uint64_t>(blockMs);
        // InterceptPings may still run during this loop and looks for the state here.
        tServicedState = &state;
        ENetEvent event;
        while (leaving > 0 && KitMonotonicMilliseconds(nullptr) < end)
        {
            if (enet_host_service(state.host, &event, 1) <= 0)
                continue;
            // Messages arriving now are discarded, but their packets still have to be freed.
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer->data != nullptr)
            {
                state.Forget(static_cast<EnetRemote*>(event.peer->data));
                --leaving;
            }
        }
        tServicedState = nullptr;
    }
    Mutex::AutoLock hold(state.lock);
    // Forget writes to remote->peer, which lives in the host's memory, so the remotes must go
    // before enet_host_destroy.
    while (!state.remotes.empty())
        state.Forget(state.remotes.back());
    enet_host_destroy(state.host);
    state.host = nullptr;
    // Messages not yet received are lost. The password, limit, bind address and security setting
    // remain for the next Startup, and pendingErrors can still be logged by Receive.
    state.incoming.clear();
    state.punchedBy.clear();
    state.answeredBy.clear();
    state.punchTargets.clear();
}

bool EnetKitPeer::IsActive() const
{
    return m_State->host != nullptr;
}

// A true result means that an attempt is under way or a connection exists; the outcome follows as
// a notice through Receive.
bool EnetKitPeer::Connect(const char* host, uint16_t port, const std::string& password, int attempts, int intervalMs)
{
    EnetKitState& state = *m_State;
    ENetAddress address;
    if (!ResolveTarget(state, host, port, address))
        return false;
    Mutex::AutoLock hold(state.lock);
    const SystemAddress target = ToSystemAddress(address);
    if (EnetRemote* existing = state.Find(target))
    {
        if (existing->stage == EnetRemote::kEstablished)
            state.Notice(ID_ALREADY_CONNECTED, *existing);
        // An attempt still in its handshake counts as success and no second one is started; a
        // connection on its way out gives false.
        return existing->stage != EnetRemote::kClosing && existing->stage != EnetRemote::kRefused;
    }
    ENetPeer* peer = enet_host_connect(state.host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    EnetRemote* remote = new EnetRemote();
    remote->peer = peer;
    remote->address = target;
    remote->outgoing = true;
    remote->password = password;
    peer->data = remote;
    state.remotes.push_back(remote);
    // The attempts become one total span for ENet's own retries: 6 attempts of 500 ms give 3000
    // ms. Values of zero or less count as 1 attempt and 500 ms.
    const int span = (attempts > 0 ? attempts : 1) * (intervalMs > 0 ? intervalMs : 500);
    enet_peer_timeout(peer, 0, static_cast<enet_uint32>(span), static_cast<enet_uint32>(span));
    return true;
}

void EnetKitPeer::CloseConnection(const SystemAddress& address, bool sendNotification)
{
    EnetKitState& state = *m_State;
    if (state.host == nullptr)
        return;
    Mutex::AutoLock hold(state.lock);
    EnetRemote* remote = state.Find(address);
    if (remote == nullptr || remote->stage == EnetRemote::kClosing)
        return;
    if (sendNotification)
    {
        // The remote stays in the list so that the later DISCONNECT event can forget it; being
        // kClosing, it raises no notice for this side's own close.
        remote->stage = EnetRemote::kClosing;
        enet_peer_disconnect(remote->peer, kDisconnectNotice);
    }
    else
    {
        // A reset tells the other end nothing and raises no event, so the remote is forgotten here
        // at once.
        enet_peer_reset(remote->peer);
        state.Forget(remote);
    }
}

bool EnetKitPeer::Send(const BitStream& stream, int, int reliability, int channel, const SystemAddress& target,
                       bool broadcast)
{
    EnetKitState& state = *m_State;
    // Whole bytes are sent, so a stream of 10 bits travels as 2 bytes and the receiver sees 6 zero
    // bits after them.
    const size_t length = stream.GetNumberOfBytesUsed();
    if (state.host == nullptr || length == 0)
        return false;
    // An overflowed stream has lost at least one write, so it is refused even though its length
    // fits.
    if (length > BitStream::kMaximumBytes || stream.Overflowed())
    {
        ErrorString("A message larger than the largest packet (1 MiB) was not sent.");
        return false;
    }
    enet_uint32 flags = 0;
    if (reliability == RELIABLE || reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED)
        flags = ENET_PACKET_FLAG_RELIABLE;
    else if (reliability == UNRELIABLE)
        flags = ENET_PACKET_FLAG_UNSEQUENCED;
    const enet_uint8 channelID = static_cast<enet_uint8>(channel >= 0 && channel < kUserChannelCount ? channel : 0);
    Mutex::AutoLock hold(state.lock);
    bool sent = false;
    for (EnetRemote* remote : state.remotes)
    {
        if (remote->stage != EnetRemote::kEstablished)
            continue;
        // In a broadcast the target is the one address left out; otherwise it is the one address
        // served.
        if (broadcast ? remote->address == target : remote->address != target)
            continue;
        ENetPacket* packet = nullptr;
        if (remote->session)
        {
            std::vector<uint8_t> sealed;
            // Sealed anew for each remote, because every connection has keys of its own.
            remote->session->Seal(stream.GetData(), length, sealed);
            packet = enet_packet_create(sealed.data(), sealed.size(), flags);
        }
        else
            packet = enet_packet_create(stream.GetData(), length, flags);
        if (packet == nullptr)
            continue;
        if (enet_peer_send(remote->peer, channelID, packet) == 0)
            sent = true;
        else
            enet_packet_destroy(packet);
        if (!broadcast)
            break;
    }
    // A broadcast succeeds even when nobody was connected; a message to one target succeeds once
    // ENet has accepted it, which does not mean that it arrived.
    return sent || broadcast;
}

// Takes out one packet per call in order of arrival. When there is none, it returns false and
// leaves the argument untouched.
bool EnetKitPeer::Receive(KitPacket& packet)
{
    EnetKitState& state = *m_State;
    std::vector<std::string> errors;
    bool have = false;
    {
        Mutex::AutoLock hold(state.lock);
        errors.swap(state.pendingErrors);
        if (!state.incoming.empty())
        {
            packet = std::move(state.incoming.front());
            state.incoming.pop_front();
            have = true;
        }
    }
    // Logged after the lock is released, so slow logging does not hold up the service thread.
    for (const std::string& error : errors)
        ErrorString(error.c_str());
    return have;
}

void EnetKitPeer::SetMaximumIncomingConnections(int count)
{
    Mutex::AutoLock hold(m_State->lock);
    // Looked at when a proof arrives, so lowering the limit does not close connections already
    // established.
    m_State->maxIncoming = count < 0 ? 0 : count;
}

int EnetKitPeer::GetMaximumIncomingConnections() const
{
    Mutex::AutoLock hold(m_State->lock);
    return m_State->maxIncoming;
}

int EnetKitPeer::NumberOfConnections() const
{
    Mutex::AutoLock hold(m_State->lock);
    return m_State->CountEstablished(false);
}

void EnetKitPeer::SetIncomingPassword(const std::string& password)
{
    Mutex::AutoLock hold(m_State->lock);
    // Takes effect for proofs that arrive from now on, including those of handshakes already
    // begun; established connections are unaffected.
    m_State->incomingPassword = password;
}

std::string EnetKitPeer::GetIncomingPassword() const
{
    Mutex::AutoLock hold(m_State->lock);
    return m_State->incomingPassword;
}

bool EnetKitPeer::Ping(const char* host, uint16_t port, bool)
{
    EnetKitState& state = *m_State;
    ENetAddress address;
    if (!ResolveTarget(state, host, port, address))
        return false;
    Mutex::AutoLock hold(state.lock);
    // Needs no connection with the target. The reply comes back through InterceptPings as an
    // ID_PONG packet carrying this time.
    SendPingDatagram(state.host, address, kPingRequest, GetTime());
    return true;
}

bool EnetKitPeer::SendPunch(const SystemAddress& address)
{
    EnetKitState& state = *m_State;
    if (state.host == nullptr || !address.IsAssigned())
        return false;
    ENetAddress target;
    target.host = address.binaryAddress;
    target.port = address.port;
    Mutex::AutoLock hold(state.lock);
    // Without this entry InterceptPings would drop the other end's punch and its answer. Each call
    // sends one datagram.
    state.AddPunchTarget(address);
    SendPingDatagram(state.host, target, kPunch, GetTime());
    return true;
}

int EnetKitPeer::GetLastPing(const SystemAddress& address) const
{
    Mutex::AutoLock hold(m_State->lock);
    const EnetRemote* remote = m_State->FindEstablished(address);
    // ENet's latest round-trip time in milliseconds, or -1 when no connection with the address is
    // established.
    return remote != nullptr ? static_cast<int>(remote->peer->lastRoundTripTime) : -1;
}

SystemAddress EnetKitPeer::GetInternalID() const
{
    Mutex::AutoLock hold(m_State->lock);
    if (m_State->host == nullptr)
        return SystemAddress();
    return ToSystemAddress(m_State->host->address);
}

SystemAddress EnetKitPeer::GetExternalID(const SystemAddress& target) const
{
    Mutex::AutoLock hold(m_State->lock);
    for (const EnetRemote* remote : m_State->remotes)
        if (remote->outgoing && remote->externalAddress.IsAssigned() && (!target.IsAssigned() || remote->address == target))
            return remote->externalAddress;
    return SystemAddress();
}

KitGuid EnetKitPeer::GetMyGuid() const
{
    // Needs no lock: the identity is written in the constructor and not changed afterwards.
    return m_State->guid;
}

KitGuid EnetKitPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    Mutex::AutoLock hold(m_State->lock);
    // The established connection's identity before that of one still in its handshake.
    const EnetRemote* remote = m_State->FindEstablished(address);
    if (remote == nullptr)
        remote = m_State->Find(address);
    return remote != nullptr ? remote->guid : KitGuid();
}

bool EnetKitPeer::IsConnected(const SystemAddress& address) const
{
    Mutex::AutoLock hold(m_State->lock);
    return m_State->FindEstablished(address) != nullptr;
}

void EnetKitPeer::SetTimeoutTime(int milliseconds)
{
    Mutex::AutoLock hold(m_State->lock);
    // Applies to peers that get their time-out from now on and to the check of unfinished
    // handshakes; peers already set keep the old value.
    m_State->timeoutMs = milliseconds > 0 ? milliseconds : 10000;
}

bool EnetKitPeer::SetBindAddress(const char* dottedAddress)
{
    SystemAddress parsed;
    if (!parsed.SetAddressText(dottedAddress))
        return false;
    // Read in Startup, so a running host stays bound where it is. Text that does not parse leaves
    // the former address in place.
    m_State->bindAddress = parsed.binaryAddress;
    return true;
}

bool EnetKitPeer::InitializeSecurity()
{
    // The mode is fixed while a host runs, so all its challenges are alike.
    if (IsActive())
        return false;
    // Both ends' keys are fresh for each connection and no server key is set beforehand, so the
    // traffic is sealed but a client cannot tell the server it agreed with from an impostor in
    // between (a password proof binds the keys, which tells it). Said once.
    static std::once_flag warned;
    std::call_once(warned, [] {
        LogString("Secure connections without a server key: messages are encrypted, but a client cannot tell who "
                  "answers (only a password proves the server).");
    });
    // Used when this host challenges a client; a connecting side follows what the server offers,
    // whatever its own flag.
    m_State->secure = true;
    return true;
}

void EnetKitPeer::DisableSecurity()
{
    if (!IsActive())
        m_State->secure = false;
}
