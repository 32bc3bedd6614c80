/*
 * Builds the engine's own messages in a bit stream and reads two of them back. A message starts
 * with its identifier, and the readers expect the fields in exactly the order and widths the
 * matching writer used, so both sides of a pair have to change together. Readers collect into
 * locals and assign the caller's variables only once everything has been accepted, so a failed
 * read leaves those variables untouched.
 */
#include "Networking/NetworkMessages.h"

#include "Networking/NetworkManager.h"
#include "Networking/NetworkViewID.h"

#include "NetworkKit/BitStream.h"
#include "NetworkKit/MessageIdentifiers.h"

void WriteTimestampPrefix(BitStream& stream, uint64_t milliseconds)
{
    stream.WriteU8(ID_TIMESTAMP);
    stream.WriteU64(milliseconds);
}

void WriteClientHello(BitStream& stream)
{
    stream.WriteU8(MSG_CLIENT_HELLO);
    stream.WriteI32(kNetworkProtocolVersion);
}

void WriteServerWelcome(BitStream& stream, const ServerWelcome& welcome)
{
    stream.WriteU8(MSG_SERVER_WELCOME);
    stream.WriteI32(welcome.protocolVersion);
    stream.WriteI32(welcome.serverPlayerID);
    stream.WriteI32(welcome.playerID);
    stream.WriteU32(welcome.batchSize);
    stream.WriteU32(static_cast<uint32_t>(welcome.batches.size()));
    for (uint32_t batch : welcome.batches)
        stream.WriteU32(batch);
}

bool ReadServerWelcome(BitStream& stream, ServerWelcome& welcome, uint32_t maximumBatches)
{
    ServerWelcome read;
    uint32_t count = 0;
    if (!stream.ReadI32(read.protocolVersion) || !stream.ReadI32(read.serverPlayerID) || !stream.ReadI32(read.playerID) ||
        !stream.ReadU32(read.batchSize) || !stream.ReadU32(count))
        return false;
    // The count comes off the wire, so it is bounded before the resize allocates for it. With 95
    // bits left, 95 / 32 gives 2 and a count of 3 fails. Once past this test the loop cannot run
    // short, which is why its reads go unchecked.
    if (count > maximumBatches || count > stream.GetNumberOfUnreadBits() / 32)
        return false;
    read.batches.resize(count);
    for (uint32_t& batch : read.batches)
        stream.ReadU32(batch);
    welcome = std::move(read);
    return true;
}

bool WriteRemoveRPCs(BitStream& stream, int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (!viewID.HasWireForm())
        return false;
    stream.WriteU8(MSG_REMOVE_RPCS);
    stream.WriteI32(playerID);
    viewID.Write(stream);
    stream.WriteU32(groupMask);
    return true;
}

bool ReadRemoveRPCs(BitStream& stream, int32_t& playerID, NetworkViewID& viewID, uint32_t& groupMask)
{
    int32_t player = 0;
    NetworkViewID id;
    uint32_t mask = 0;
    if (!stream.ReadI32(player) || !id.Read(stream) || !stream.ReadU32(mask))
        return false;
    playerID = player;
    viewID = id;
    groupMask = mask;
    return true;
}

bool WriteStateHeader(BitStream& stream, uint8_t identifier, uint64_t milliseconds, const NetworkViewID& viewID)
{
    if (!viewID.HasWireForm())
        return false;
    // The prefix takes 1 + 8 bytes, so in an empty stream the message's own identifier is the
    // tenth byte, not the first.
    WriteTimestampPrefix(stream, milliseconds);
    stream.WriteU8(identifier);
    viewID.Write(stream);
    return true;
}

BitStream BlockFromBits(const uint8_t* data, size_t bitCount)
{
    BitStream block;
    block.WriteBitsFrom(data, bitCount);
    return block;
}
