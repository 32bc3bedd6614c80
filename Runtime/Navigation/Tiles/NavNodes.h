#pragma once

// The search nodes of the mesh queries: a fixed-size pool of nodes found by polygon reference
// through a hash, and the open list, a binary min-heap on the nodes' totals in which nodes of
// equal total keep their order. Each heap slot holds its node's total beside the node, so the
// heap's moves compare totals without reaching into the pool.

#include "Navigation/Tiles/NavTileFormat.h"

#include <cstdint>

static const uint32_t kNavNodeParentMask = 0x3FFFFFFFu;
static const uint32_t kNavNodeOpen = 0x40000000u;
static const uint32_t kNavNodeClosed = 0x80000000u;
static const uint16_t kNavNullIndex = 0xFFFF;

inline uint32_t NavHashRef(NavPolyRef ref)
{
    uint32_t a = ref;
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}

struct NavNode
{
    float pos[3];
    float cost;
    float total;
    // Parent's node index + 1 in bits 0-29 (0: none), open in bit 30, closed in bit 31.
    uint32_t flags;
    NavPolyRef id;

    uint32_t GetParent() const { return flags & kNavNodeParentMask; }
    void SetParent(uint32_t parentPlusOne) { flags = (flags & ~kNavNodeParentMask) | (parentPlusOne & kNavNodeParentMask); }
};

class NavNodePool
{
public:
    // Node indices are 16-bit with 0xFFFF as the end mark: a pool of 65535 nodes or more, or a
    // hash size that is not a power of two, is refused (IsValid answers false, nothing found).
    NavNodePool(int maxNodes, int hashSize);
    ~NavNodePool();
    NavNodePool(const NavNodePool&) = delete;
    NavNodePool& operator=(const NavNodePool&) = delete;

    bool IsValid() const { return m_Nodes != nullptr; }
    void Clear();
    NavNode* GetNode(NavPolyRef id);
    NavNode* FindNode(NavPolyRef id) const;
    // The two halves of GetNode, for a caller that looks a node up, checks the reference and
    // only then adds it: the hash bucket of a reference, the node in that bucket (null when
    // none), and a new node added to it (null when the pool is full). Only for a valid pool.
    uint32_t BucketOf(NavPolyRef id) const { return NavHashRef(id) & uint32_t(m_HashSize - 1); }
    NavNode* FindInBucket(NavPolyRef id, uint32_t bucket) const;
    NavNode* AddToBucket(NavPolyRef id, uint32_t bucket);
    uint32_t GetNodeIdx(const NavNode* node) const { return node ? uint32_t(node - m_Nodes) + 1 : 0; }
    NavNode* GetNodeAtIdx(uint32_t idx) const { return (idx && idx <= uint32_t(m_NodeCount)) ? &m_Nodes[idx - 1] : nullptr; }
    int GetNodeCount() const { return m_NodeCount; }
    int GetMaxNodes() const { return m_MaxNodes; }

private:
    NavNode* m_Nodes;
    uint16_t* m_First;
    uint16_t* m_Next;
    int m_MaxNodes;
    int m_HashSize;
    int m_NodeCount;
};

class NavNodeQueue
{
public:
    explicit NavNodeQueue(int capacity);
    ~NavNodeQueue();
    NavNodeQueue(const NavNodeQueue&) = delete;
    NavNodeQueue& operator=(const NavNodeQueue&) = delete;

    void Clear() { m_Size = 0; }
    NavNode* Top() const { return m_Heap[0].node; }
    // Null when the queue is empty.
    NavNode* Pop();
    // False when the queue is full. The node's total is read as it is pushed or modified: a
    // node's total changes in the heap only through Modify.
    bool Push(NavNode* node);
    void Modify(NavNode* node);
    bool Empty() const { return m_Size == 0; }
    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Capacity; }

private:
    struct Slot
    {
        float total;
        NavNode* node;
    };
    void BubbleUp(int i, Slot slot);
    void TrickleDown(int i, Slot slot);

    Slot* m_Heap;
    int m_Capacity;
    int m_Size;
};

