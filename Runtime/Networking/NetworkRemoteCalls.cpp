// Remote calls of the network manager: sending by mode, the server's forwarding and its buffer of
// calls for players who join later, removal from the buffer, and the receiver of script calls.

#include "Networking/NetworkManager.h"

#include "Networking/NetworkMessages.h"
#include "Networking/NetworkView.h"

#include "NetworkKit/MessageIdentifiers.h"
#include "NetworkKit/NetworkKitPeer.h"

#include "Foundation/Logging/LogAssert.h"

namespace
{

// Tests one group's bit in a mask: mask 5 has bits 0 and 2 set, so group 2 passes and group 1 does
// not. The range test must come first, since shifting a 32-bit value by 32 or more is undefined;
// groups above 31 therefore count as disabled.
bool GroupAllowed(uint32_t mask, uint32_t group)
{
    return group < 32 && (mask & (1u << group)) != 0;
}
} // namespace

// Returns -1 for an address that belongs to no listed player. RemoveRPCs reads the same value as
// "any player", so the two meanings must not be mixed.
int NetworkManager::GetPlayerIDOf(const SystemAddress& address) const
{
    for (const NetworkPlayerEntry& entry : m_Players)
        if (entry.address == address)
            return entry.playerID;
    return -1;
}

// Builds a packet for one recipient and sends it reliably and in order. False covers both a packet
// that could not be built and a send that failed; logging is left to the caller.
bool NetworkManager::SendRPCTo(const std::string& name, const BitStream& block, const SystemAddress& target,
                               const uint64_t* timestamp)
{
    BitStream packet;
    if (!NetworkKitPeer::WriteRPCPacket(packet, name.c_str(), block, timestamp))
        return false;
    return SendMessageTo(packet, RELIABLE_ORDERED, target);
}

// A server sends straight to its players and buffers under its own player ID. A client sends to
// the server alone and uses neither mode nor group here: the server later reads the mode from the
// block and takes the group from its own view.
void NetworkManager::SendRPC(const std::string& name, int mode, const BitStream& block, const NetworkViewID& viewID,
                             uint32_t group)
{
    if (m_PeerType == kServer)
    {
        const uint64_t now = m_Peer->GetTime();
        BroadcastRPC(name, block, nullptr, &now, group);
        NetLog(1, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        if ((mode & kRPCBuffered) != 0)
            AddToRPCBuffer(name, m_OwnPlayerID, viewID, group, block);
    }
    else if (m_PeerType == kClient)
    {
        const uint64_t now = m_Peer->GetTime();
        if (!SendRPCTo(name, block, m_ServerAddress, &now))
            NetError("Couldn't send RPC function '%s' to server\n", name.c_str());
    }
}

void NetworkManager::SendRPCToPlayer(const std::string& name, int playerID, const BitStream& block, uint32_t group)
{
    const NetworkPlayerEntry* entry = FindPlayer(playerID);
    if (entry == nullptr)
    {
        NetError("NetworkPlayer instance not found for address %s, probably not connected",
                 std::to_string(playerID).c_str());
        return;
    }
    // A group switched off for this player is a setting and not an error, so the call is dropped
    // without a log line.
    if (!GroupAllowed(entry->sendGroupMask, group))
        return;
    const uint64_t now = m_Peer->GetTime();
    if (!SendRPCTo(name, block, entry->address, &now))
        NetError("Couldn't send RPC function '%s'\n", name.c_str());
}

// Sends to each connected player whose send mask allows the group, skipping the excluded address
// if one is given. A failed send is logged and the loop goes on, so one bad connection does not
// keep the call from the rest.
void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& block, const SystemAddress* excluded,
                                  const uint64_t* timestamp, uint32_t group)
{
    for (const NetworkPlayerEntry& entry : m_Players)
    {
        if ((excluded != nullptr && entry.address == *excluded) || !GroupAllowed(entry.sendGroupMask, group) ||
            entry.disconnected)
            continue;
        if (!SendRPCTo(name, block, entry.address, timestamp))
            NetError("Couldn't send RPC function '%s'\n", name.c_str());
    }
}

void NetworkManager::RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, uint32_t group,
                              uint64_t timestamp, const SystemAddress& sender, const BitStream& block)
{
    NetLog(2, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & 3, sender.ToString().c_str());
    // RPCScript calls this on clients too, where it must end here: only the server forwards and
    // buffers.
    if (m_PeerType != kServer)
        return;
    const int target = mode & 3;
    // The low two bits of the mode choose the target and the buffered flag is tested apart from
    // them. The sender is excluded so it does not get its own call back, and its original
    // timestamp is passed on. Calls with other targets are neither forwarded nor buffered here.
    if (target == kRPCOthers || target == kRPCAll)
        BroadcastRPC(name, block, &sender, &timestamp, group);
    // Stored under the sender's player ID, which is what the per-player limits count and what
    // RemoveRPCs matches.
    if ((mode & kRPCBuffered) != 0 && (target == kRPCOthers || target == kRPCAll))
        AddToRPCBuffer(name, GetPlayerIDOf(sender), viewID, group, block);
}

// Forwards a call to one player, stamped with this server's current time instead of the time the
// caller sent it.
void NetworkManager::RelayRPCToPlayer(const std::string& name, const BitStream& block, int targetPlayerID)
{
    const NetworkPlayerEntry* entry = FindPlayer(targetPlayerID);
    if (entry == nullptr)
    {
        NetError("Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), targetPlayerID);
        return;
    }
    const uint64_t now = m_Peer->GetTime();
    if (!SendRPCTo(name, block, entry->address, &now))
        NetError("Couldn't relay RPC call '%s'", name.c_str());
}

void NetworkManager::AddToRPCBuffer(const std::string& name, int playerID, const NetworkViewID& viewID, uint32_t group,
                                    const BitStream& block)
{
    // A client may keep only so many calls and bytes in the buffer every later player receives.
    if (playerID != m_OwnPlayerID)
    {
        int count = 0;
        size_t bytes = 0;
        for (const BufferedRPC& entry : m_RPCBuffer)
            if (entry.playerID == playerID)
            {
                ++count;
                bytes += entry.block.size();
            }
        // The limit is the number a player may hold: with a limit of 100, the hundredth call is
        // stored and the next is refused.
        if (count >= m_MaximumBufferedRPCs)
        {
            NetError("Refused to buffer RPC '%s' from player %d for view %s: the player holds the most buffered calls "
                     "allowed (%d)",
                     name.c_str(), playerID, viewID.ToString().c_str(), m_MaximumBufferedRPCs);
            return;
        }
        // Whole bytes are counted, including a partly filled last one. Reaching the limit exactly
        // is still allowed.
        if (bytes + block.GetNumberOfBytesUsed() > m_MaximumBufferedBytes)
        {
            NetError("Refused to buffer RPC '%s' from player %d for view %s: the player's buffered calls would hold more "
                     "than the %zu bytes allowed",
                     name.c_str(), playerID, viewID.ToString().c_str(), m_MaximumBufferedBytes);
            return;
        }
    }
    BufferedRPC entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.playerID = playerID;
    entry.group = group;
    entry.block.assign(block.GetData(), block.GetData() + block.GetNumberOfBytesUsed());
    // The bit count is kept beside the bytes because a block may end inside a byte: 13 bits occupy
    // 2 bytes, and replaying 16 would add 3 bits the caller never wrote.
    entry.bitCount = block.GetNumberOfBitsUsed();
    m_RPCBuffer.push_back(std::move(entry));
    NetLog(1, "Added RPC '%s' to buffer.", name.c_str());
}

// Replays the buffer to one player in the order the calls were added. Entries hold no time of
// their own, so they all carry the time of this replay.
void NetworkManager::SendBufferedRPCs(const NetworkPlayerEntry& player)
{
    const uint64_t now = m_Peer->GetTime();
    for (const BufferedRPC& entry : m_RPCBuffer)
        if (!SendRPCTo(entry.name, BlockFromBits(entry.block.data(), entry.bitCount), player.address, &now))
            NetError("Couldn't send buffered RPCs to client");
}

// A client only asks the server and changes nothing locally; otherwise the local buffer is
// filtered. An entry goes when its group is in the mask and both the view and the player match,
// where an unassigned view ID or player -1 matches everything.
void NetworkManager::RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (m_PeerType == kClient)
    {
        BitStream stream;
        if (WriteRemoveRPCs(stream, playerID, viewID, groupMask) && Send(stream, m_ServerAddress))
            NetLog(1, "Sent remove RPCs player command to server");
        else
            NetError("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    // The index advances only past entries that stay, because an erase moves the next entry into
    // the current slot. Erasing in place also keeps the replay order.
    for (size_t i = 0; i < m_RPCBuffer.size();)
    {
        const BufferedRPC& entry = m_RPCBuffer[i];
        const bool matches = entry.group < 32 && (groupMask & (1u << entry.group)) != 0 &&
                             (!viewID.IsAssigned() || entry.viewID == viewID) &&
                             (playerID == -1 || entry.playerID == playerID);
        if (!matches)
        {
            ++i;
            continue;
        }
        // Logged before the erase, after which the entry reference no longer refers to the removed
        // call.
        NetLog(1, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry.name.c_str(),
               entry.viewID.ToString().c_str(), entry.playerID, static_cast<int>(entry.group));
        m_RPCBuffer.erase(m_RPCBuffer.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
    }
    NetLog(1, "%d RPC function were removed with RemoveRPC", removed);
}

// Server side of a client's request. It narrows the request to the sender's own calls before
// RemoveRPCs, which does no ownership check itself, is allowed to run.
void NetworkManager::HandleRemoveRPCs(const KitPacket& packet, BitStream& stream)
{
    const std::string sender = packet.systemAddress.ToString();
    const NetworkPlayerEntry* entry = m_PeerType == kServer ? FindPlayer(packet.systemAddress) : nullptr;
    int32_t playerID = -1;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
    if (entry == nullptr || !ReadRemoveRPCs(stream, playerID, viewID, groupMask))
    {
        NetError("Dropped message %d from %s: only a connected client asks a server to remove calls, in a whole "
                 "message",
                 MSG_REMOVE_RPCS, sender.c_str());
        return;
    }
    // A client removes its own buffered calls only: "any player" means its own.
    if (playerID == -1)
        playerID = entry->playerID;
    // From player 3, a request for -1 has become 3 and passes, while a request for 4 is refused.
    if (playerID != entry->playerID)
    {
        NetError("Refused to remove the buffered calls of player %d for view %s: asked by player %d (%s)", playerID,
                 viewID.ToString().c_str(), entry->playerID, sender.c_str());
        return;
    }
    RemoveRPCs(playerID, viewID, groupMask);
}

// Receives a script call; the manager arrives through userData. The block holds the view ID, three
// mode bits, for a targeted call a relay bit and perhaps a player ID, and then the arguments.
// Reads must follow that order, since each one moves the offset for the next.
void NetworkManager::RPCScript(const RPCParameters& parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters.userData);
    const std::string name = parameters.name;
    const std::string sender = parameters.sender.ToString();
    BitStream block = BlockFromBits(parameters.input, parameters.numberOfBitsOfData);
    NetworkViewID viewID;
    uint32_t mode = 0;
    if (!viewID.Read(block) || !block.ReadBits(mode, 3))
    {
        self.NetGatedError("Dropped remote call '%s' from %s: its block is too short", name.c_str(), sender.c_str());
        return;
    }
    self.NetLog(2, "Received RPC '%s'- mode %d - sender %s", name.c_str(), static_cast<int>(mode & 3), sender.c_str());
    if ((mode & 3) == kRPCTarget)
    {
        bool relay = false;
        if (!block.ReadBit(relay))
        {
            self.NetGatedError("Dropped remote call '%s' from %s: its block is too short", name.c_str(),
                               sender.c_str());
            return;
        }
        // A set relay bit means the call is for another player, so the server passes it on and
        // returns without needing the view or running the call itself.
        if (relay)
        {
            int32_t target = -1;
            if (self.m_PeerType != kServer || !block.ReadI32(target))
            {
                self.NetGatedError("Dropped remote call '%s' from %s: only a server relays a call to one player",
                                   name.c_str(), sender.c_str());
                return;
            }
            self.NetLog(2, "Relay RPC to specifc target - player ID %s", std::to_string(target).c_str());
            BitStream relayed;
            viewID.Write(relayed);
            relayed.WriteBits(mode, 3);
            // The relay bit is cleared and the target ID left out, so the recipient runs the call
            // instead of trying to relay it again.
            relayed.WriteBit(false);
            // The arguments need not start on a byte boundary after the header, so the rest is
            // copied bit by bit until the stream runs out.
            for (bool bit = false; block.ReadBit(bit);)
                relayed.WriteBit(bit);
            self.RelayRPCToPlayer(name, relayed, target);
            return;
        }
    }
    NetworkView* view = self.FindView(viewID);
    if (view == nullptr)
    {
        self.NetGatedError("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", name.c_str(),
                           viewID.ToString().c_str());
        return;
    }
    const NetworkPlayerEntry* entry = self.FindPlayer(parameters.sender);
    // An unknown sender and a disabled group end the same way. This stands before RelayRPC, so an
    // ignored call is not forwarded or buffered either, and entry is known to be non-null below.
    if (entry == nullptr || !GroupAllowed(entry->receiveGroupMask, view->GetGroup()))
    {
        self.NetLog(1, "RPC %s is ignored since the group of the network view is disabled.", name.c_str());
        return;
    }
    const size_t argumentsStart = block.GetReadOffset();
    // Without a timestamp from the sender, the local clock stands in, for the relay and for the
    // script alike.
    const uint64_t timestamp = parameters.hasTimestamp ? parameters.remoteTimestamp : self.m_Peer->GetTime();
    self.RelayRPC(name, static_cast<int>(mode), viewID, view->GetGroup(), timestamp, parameters.sender, block);
    NetworkMessageInfo info;
    // Milliseconds become seconds: 1500 gives 1.5.
    info.timestamp = static_cast<double>(timestamp) / 1000.0;
    info.sender = entry->playerID;
    info.viewID = viewID;
    // Puts the reader back at the first argument, past the header, whatever the relay did with the
    // block.
    block.SetReadOffset(argumentsStart);
    InvokeNetworkRPC(*view, name.c_str(), block, info);
}
