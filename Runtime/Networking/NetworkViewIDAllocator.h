#pragma once

#include <cstdint>
#include <vector>

#include "Networking/NetworkViewID.h"

// Hands out allocated view IDs from batches of IDs. The server records which player owns each
// batch; a client records the batches it received, so every peer can tell who owns an ID.
class NetworkViewIDAllocator
{
public:
    void Clear(int batchSize, int minimumAvailable, int serverPlayerID, int ownPlayerID);
    // Records the player as the owner of a new batch; returns its number.
    uint32_t AllocateBatch(int playerID);
    // Makes a batch's IDs available on the server (batch 0 without ID 0).
    void FeedAvailableBatchOnServer(uint32_t batch);
    // A client: a batch the server gave it.
    void FeedReceivedBatch(uint32_t batch);
    // How many batches to ask for so that the available IDs (counting outstanding requests) reach
    // the minimum.
    int ShouldRequestMoreBatches() const;
    // The next available ID, or the unassigned ID when none is left.
    NetworkViewID AllocateViewID();
    // The player who owns an ID (-1 for an allocated ID past the known batches on the server).
    int FindOwner(const NetworkViewID& id) const;

    void AddRequestedBatches(int count) { m_RequestedBatches += count; }
    void ReceivedRequestedBatch()
    {
        if (m_RequestedBatches > 0)
            --m_RequestedBatches;
    }
    int GetBatchSize() const { return m_BatchSize; }
    uint32_t GetBatchCount() const { return static_cast<uint32_t>(m_BatchOwners.size()); }
    int GetRequestedBatches() const { return m_RequestedBatches; }
    int GetOwnPlayerID() const { return m_OwnPlayerID; }

private:
    struct Range
    {
        uint32_t next;
        uint32_t remaining;
    };
    std::vector<int> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<Range> m_Available;
    int m_BatchSize = 50;
    int m_MinimumAvailable = 100;
    int m_RequestedBatches = 0;
    int m_OwnPlayerID = -1;
    int m_ServerPlayerID = 0;
};
