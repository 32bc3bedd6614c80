/*
 * Supplies what the transports share: the default clock, the identifier checks and remote
 * procedure calls by name. RPC has WriteRPCPacket build a packet and hands it to the transport's
 * Send; on the receiving end HandleRPCPacket parses the same layout, looks the name up in
 * m_Procedures and runs the function before it returns. A procedure must be registered before its
 * packet is handled, and the writer and the parser must change together.
 */
#include "NetworkKit/NetworkKitPeer.h"

#include "NetworkKit/MessageIdentifiers.h"

#include "Foundation/Logging/LogAssert.h"

#include <ctime>

// The monotonic clock is not moved by changes to the wall clock, so differences stay meaningful; 5
// s and 250000000 ns give 5250.
uint64_t KitMonotonicMilliseconds(void*)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// Passing the result of MessageIdentifierOf also catches a notice's number behind a timestamp
// prefix; its -1 for an empty packet gives false.
bool IsKitNoticeIdentifier(int identifier)
{
    switch (identifier)
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_ALREADY_CONNECTED:
    case ID_NEW_INCOMING_CONNECTION:
    case ID_NO_FREE_INCOMING_CONNECTIONS:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_RSA_PUBLIC_KEY_MISMATCH:
    case ID_CONNECTION_BANNED:
    case ID_INVALID_PASSWORD:
    case ID_MODIFIED_PACKET:
    case ID_PONG:
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        return true;
    default:
        return false;
    }
}

int MessageIdentifierOf(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    // The prefix is 9 bytes, the identifier and a u64, so the real identifier is at index 9. A
    // packet that ends with the prefix yields ID_TIMESTAMP itself.
    if (data[0] == ID_TIMESTAMP && size > 9)
        return data[9];
    return data[0];
}

bool NetworkKitPeer::InitializeSecurity()
{
    ErrorString("Secure connections are not available on this network transport.");
    return false;
}

void NetworkKitPeer::RegisterAsRemoteProcedureCall(const char* name, RPCFunction function, void* userData)
{
    // Registering a name again replaces its function and user data.
    m_Procedures[name] = Procedure{function, userData};
}

void NetworkKitPeer::UnregisterAsRemoteProcedureCall(const char* name)
{
    m_Procedures.erase(name);
}

bool NetworkKitPeer::WriteRPCPacket(BitStream& stream, const char* name, const BitStream& parameters,
                                    const uint64_t* timestamp)
{
    const size_t nameLength = std::char_traits<char>::length(name);
    // The length travels in one byte; a refused name leaves the stream untouched.
    if (nameLength == 0 || nameLength > 255)
        return false;
    if (timestamp != nullptr)
    {
        stream.WriteU8(ID_TIMESTAMP);
        stream.WriteU64(*timestamp);
    }
    stream.WriteU8(ID_RPC);
    stream.WriteU8(static_cast<uint8_t>(nameLength));
    stream.WriteBytes(name, nameLength);
    stream.WriteU32(static_cast<uint32_t>(parameters.GetNumberOfBitsUsed()));
    stream.WriteBitsFrom(parameters.GetData(), parameters.GetNumberOfBitsUsed());
    return !stream.Overflowed();
}

bool NetworkKitPeer::RPC(const char* name, const BitStream& parameters, int priority, int reliability, int channel,
                         const SystemAddress& target, bool broadcast, const uint64_t* timestamp)
{
    BitStream stream;
    if (!WriteRPCPacket(stream, name, parameters, timestamp))
        return false;
    return Send(stream, priority, reliability, channel, target, broadcast);
}

std::string NetworkKitPeer::HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender)
{
    BitStream stream(data, length);
    RPCParameters parameters;
    parameters.sender = sender;
    uint8_t identifier = 0;
    if (!stream.ReadU8(identifier))
        return "Malformed remote procedure call from " + sender.ToString();
    if (identifier == ID_TIMESTAMP)
    {
        if (!stream.ReadU64(parameters.remoteTimestamp) || !stream.ReadU8(identifier))
            return "Malformed remote procedure call from " + sender.ToString();
        parameters.hasTimestamp = true;
    }
    uint8_t nameLength = 0;
    char name[256];
    uint32_t bits = 0;
    if (identifier != ID_RPC || !stream.ReadU8(nameLength) || nameLength == 0 || !stream.ReadBytes(name, nameLength) ||
        !stream.ReadU32(bits) || bits > stream.GetNumberOfUnreadBits())
        return "Malformed remote procedure call from " + sender.ToString();
    // The length is at most 255, so the terminator fits the 256-byte buffer.
    name[nameLength] = '\0';
    auto found = m_Procedures.find(name);
    if (found == m_Procedures.end())
        return std::string("Remote procedure call '") + name + "' from " + sender.ToString() + " is not registered";
    BitStream arguments;
    const size_t start = stream.GetReadOffset();
    // Copies the parameters, highest bit first, into a stream that starts at bit 0; offset 10 is
    // byte 1 shifted right by 5.
    for (size_t i = 0; i < bits; ++i)
        arguments.WriteBit((data[(start + i) / 8] >> (7 - (start + i) % 8)) & 1u);
    // This points into the local stream, so a procedure must copy whatever it keeps after
    // returning.
    parameters.input = arguments.GetData();
    parameters.numberOfBitsOfData = bits;
    parameters.userData = found->second.userData;
    parameters.name = found->first.c_str();
    found->second.function(parameters);
    return std::string();
}
