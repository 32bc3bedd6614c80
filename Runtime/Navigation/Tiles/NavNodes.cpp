/*
 * Stores the nodes of the mesh searches and orders their open list. Nodes fill one array in order
 * of first request, and each hash bucket is a chain of 16-bit indices through m_Next that ends at
 * 0xFFFF. The heap keeps pointers into that array beside copies of the totals, so a queued node
 * whose total changes needs Modify, and a queue must be emptied along with the pool: after Clear
 * the same slots are handed out again.
 */
#include "Navigation/Tiles/NavNodes.h"

#include "Navigation/Tiles/NavGeometry.h"

#include <cstring>

NavNodePool::NavNodePool(int maxNodes, int hashSize)
    : m_Nodes(nullptr), m_First(nullptr), m_Next(nullptr), m_MaxNodes(0), m_HashSize(0), m_NodeCount(0)
{
    // BucketOf masks the hash with hashSize - 1, hence the power of two: with 256 the bucket is
    // the low 8 bits.
    if (maxNodes < 1 || maxNodes >= 65535 || hashSize < 1 || (hashSize & (hashSize - 1)) != 0)
        return;
    m_MaxNodes = maxNodes;
    m_HashSize = hashSize;
    m_Nodes = static_cast<NavNode*>(NavAlloc(sizeof(NavNode) * size_t(maxNodes)));
    m_Next = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * size_t(maxNodes)));
    m_First = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * size_t(hashSize)));
    std::memset(m_First, 0xff, sizeof(uint16_t) * size_t(hashSize));
    std::memset(m_Next, 0xff, sizeof(uint16_t) * size_t(maxNodes));
}

NavNodePool::~NavNodePool()
{
    NavFree(m_Nodes);
    NavFree(m_Next);
    NavFree(m_First);
}

void NavNodePool::Clear()
{
    // m_Next needs no reset, as AddToBucket writes a node's entry before a chain can reach it.
    if (m_First)
        std::memset(m_First, 0xff, sizeof(uint16_t) * size_t(m_HashSize));
    m_NodeCount = 0;
}

NavNode* NavNodePool::FindInBucket(NavPolyRef id, uint32_t bucket) const
{
    for (uint16_t i = m_First[bucket]; i != kNavNullIndex; i = m_Next[i])
        if (m_Nodes[i].id == id)
            return &m_Nodes[i];
    return nullptr;
}

NavNode* NavNodePool::FindNode(NavPolyRef id) const
{
    if (!m_Nodes)
        return nullptr;
    return FindInBucket(id, BucketOf(id));
}

NavNode* NavNodePool::GetNode(NavPolyRef id)
{
    if (!m_Nodes)
        return nullptr;
    // One hash for the search and the insertion.
    const uint32_t bucket = BucketOf(id);
    if (NavNode* found = FindInBucket(id, bucket))
        return found;
    return AddToBucket(id, bucket);
}

NavNode* NavNodePool::AddToBucket(NavPolyRef id, uint32_t bucket)
{
    if (m_NodeCount >= m_MaxNodes)
        return nullptr;
    const uint16_t i = uint16_t(m_NodeCount++);
    NavNode& node = m_Nodes[i];
    // pos is not set here; a new node's position is left to the caller.
    node.cost = 0.0f;
    node.total = 0.0f;
    node.flags = 0;
    node.id = id;
    m_Next[i] = m_First[bucket];
    m_First[bucket] = i;
    return &node;
}

NavNodeQueue::NavNodeQueue(int capacity) : m_Heap(nullptr), m_Capacity(capacity > 0 ? capacity : 0), m_Size(0)
{
    m_Heap = static_cast<Slot*>(NavAlloc(sizeof(Slot) * size_t(m_Capacity + 1)));
    m_Heap[0] = Slot{0.0f, nullptr};
}

NavNodeQueue::~NavNodeQueue()
{
    NavFree(m_Heap);
}

// Treats i as a hole and pulls larger parents down into it until the slot fits; an equal parent
// stays above.
void NavNodeQueue::BubbleUp(int i, Slot slot)
{
    int parent = (i - 1) / 2;
    while (i > 0 && m_Heap[parent].total > slot.total)
    {
        m_Heap[i] = m_Heap[parent];
        i = parent;
        parent = (i - 1) / 2;
    }
    m_Heap[i] = slot;
}

// Sinks the hole to a leaf along the smaller children without looking at the slot, then BubbleUp
// raises the slot to its place. Popping from totals 1, 4, 2, 9 moves 2 to the root and puts 9 in
// its old place: 2, 4, 9.
void NavNodeQueue::TrickleDown(int i, Slot slot)
{
    int child = i * 2 + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child].total > m_Heap[child + 1].total)
            ++child;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = i * 2 + 1;
    }
    BubbleUp(i, slot);
}

NavNode* NavNodeQueue::Pop()
{
    if (m_Size == 0)
        return nullptr;
    NavNode* result = m_Heap[0].node;
    --m_Size;
    TrickleDown(0, m_Heap[m_Size]);
    return result;
}

bool NavNodeQueue::Push(NavNode* node)
{
    if (m_Size >= m_Capacity)
        return false;
    ++m_Size;
    BubbleUp(m_Size - 1, Slot{node->total, node});
    return true;
}

void NavNodeQueue::Modify(NavNode* node)
{
    // A linear scan. The slot moves only toward the root, so this serves a total that went down; a
    // node that is not queued changes nothing.
    for (int i = 0; i < m_Size; ++i)
        if (m_Heap[i].node == node)
        {
            BubbleUp(i, Slot{node->total, node});
            return;
        }
}
