/*
 * Turns batch numbers into ranges of view IDs and tells whose an ID is. Batch n covers the IDs
 * from n * size to n * size + size - 1, so dividing an ID by the batch size gives its batch again,
 * and peers have to agree on that size. Clear empties the tables and therefore has to run before
 * batches are fed.
 */
#include "Networking/NetworkViewIDAllocator.h"

#include <algorithm>

void NetworkViewIDAllocator::Clear(int batchSize, int minimumAvailable, int serverPlayerID, int ownPlayerID)
{
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_Available.clear();
    m_RequestedBatches = 0;
    m_BatchSize = batchSize > 0 ? batchSize : 50;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
}

uint32_t NetworkViewIDAllocator::AllocateBatch(int playerID)
{
    m_BatchOwners.push_back(playerID);
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void NetworkViewIDAllocator::FeedAvailableBatchOnServer(uint32_t batch)
{
    const uint32_t size = static_cast<uint32_t>(m_BatchSize);
    // ID 0 is left out because Allocated(0) is all zero, the unassigned ID; with size 50, batch 0
    // gives 1 to 49.
    if (batch == 0)
        m_Available.push_back(Range{1, size - 1});
    else
        m_Available.push_back(Range{batch * size, size});
}

void NetworkViewIDAllocator::FeedReceivedBatch(uint32_t batch)
{
    m_ReceivedBatches.push_back(batch);
    m_Available.push_back(Range{batch * static_cast<uint32_t>(m_BatchSize), static_cast<uint32_t>(m_BatchSize)});
}

int NetworkViewIDAllocator::ShouldRequestMoreBatches() const
{
    int64_t available = static_cast<int64_t>(m_BatchSize) * m_RequestedBatches;
    for (const Range& range : m_Available)
        available += range.remaining;
    if (available >= m_MinimumAvailable)
        return 0;
    // Rounds up: with a minimum of 100 and size 50, 49 available IDs give (100 - 49 - 1) / 50 + 1
    // = 2.
    return static_cast<int>((m_MinimumAvailable - available - 1) / m_BatchSize + 1);
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    if (m_Available.empty())
        return NetworkViewID();
    Range& range = m_Available.front();
    const uint32_t id = range.next;
    ++range.next;
    if (--range.remaining == 0)
        m_Available.erase(m_Available.begin());
    return NetworkViewID::Allocated(id);
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.IsScene())
        return m_ServerPlayerID;
    const uint32_t batch = id.id / static_cast<uint32_t>(m_BatchSize);
    // Having received batches marks a client, which credits the server with any batch it was not
    // given itself.
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    return std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end()
               ? m_OwnPlayerID
               : m_ServerPlayerID;
}
