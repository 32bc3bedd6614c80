#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BitStream;
struct NetworkViewID;

// The frames of the engine's own messages (identifiers 127-131), built and read in the kit's bit
// stream. Readers start right after the identifier and are bounded: a short stream, or a count
// past the bits left or the given ceiling, fails.

// A stream holding exactly the first bitCount bits of data (a remote call's parameter block).
BitStream BlockFromBits(const uint8_t* data, size_t bitCount);

// The kit's timestamp prefix: identifier 27 and the sender's clock in milliseconds.
void WriteTimestampPrefix(BitStream& stream, uint64_t milliseconds);

// MSG_CLIENT_HELLO: the protocol version.
void WriteClientHello(BitStream& stream);

// MSG_SERVER_WELCOME.
struct ServerWelcome
{
    int32_t protocolVersion = 1;
    int32_t serverPlayerID = 0;
    int32_t playerID = 0;
    uint32_t batchSize = 50;
    std::vector<uint32_t> batches;
};
void WriteServerWelcome(BitStream& stream, const ServerWelcome& welcome);
bool ReadServerWelcome(BitStream& stream, ServerWelcome& welcome, uint32_t maximumBatches);

// MSG_REMOVE_RPCS: player (-1 any), view ID, group mask. False, and nothing written, for a view ID
// without a wire form.
bool WriteRemoveRPCs(BitStream& stream, int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask);
bool ReadRemoveRPCs(BitStream& stream, int32_t& playerID, NetworkViewID& viewID, uint32_t& groupMask);

// The head of a state message (127 or 128): the timestamp prefix, the identifier and the view ID.
// False, and nothing written, for a view ID without a wire form.
bool WriteStateHeader(BitStream& stream, uint8_t identifier, uint64_t milliseconds, const NetworkViewID& viewID);
