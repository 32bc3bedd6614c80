/*
 * Carves fixed-size blocks out of bubbles and chains the free ones through their own first bytes,
 * so the list needs no memory of its own. Allocate pops the head and calls AddBubble when the list
 * is empty; Free pushes the block back. DeallocateAll returns the bubbles together and drops the
 * list. The registry at the end holds pools by pointer and releases them at cleanup.
 */
#include "Foundation/Memory/FixedBlockPool.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Utilities/RuntimeInitialize.h"

#include <cstring>

namespace
{
// A free block's first bytes hold the next free block; blocks need not be pointer-aligned.
inline void* NextFree(void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNextFree(void* block, void* next)
{
    memcpy(block, &next, sizeof(next));
}

// Smallest block: room for the free-list link (a host pointer).
constexpr int kMinBlockSize = int(sizeof(void*));
} // namespace

// m_BlocksPerBubble divides by the member, not the parameter, so it relies on m_BlockSize being
// declared first. A block size of 24 in a bubble of 100 gives 4 blocks and 4 unused bytes; a
// bubble smaller than one block gives 0.
FixedBlockPool::FixedBlockPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize), m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / m_BlockSize), m_Bubbles(label), m_FreeList(nullptr), m_Label(label)
{
}

FixedBlockPool::~FixedBlockPool()
{
    DeallocateAll();
}

void* FixedBlockPool::Allocate()
{
    return Allocate(size_t(m_BlockSize));
}

void* FixedBlockPool::Allocate(size_t size)
{
    if (size > size_t(m_BlockSize))
    {
        ErrorStringMsg("requested larger amount than block size! requested: %d, blocksize: %d", int(size), m_BlockSize);
        return nullptr;
    }
    if (!m_FreeList)
        AddBubble();
    if (!m_FreeList)
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = NextFree(block);
    return block;
}

void FixedBlockPool::Free(void* block)
{
    if (!block)
        return;
    SetNextFree(block, m_FreeList);
    m_FreeList = block;
}

// Allocate calls this with an empty list, so the last block's link becomes null and ends the
// chain. Three 16-byte blocks link offset 0 to 16 to 32.
void FixedBlockPool::AddBubble()
{
    if (m_BlocksPerBubble <= 0)
        return;
    char* bubble = static_cast<char*>(MallocWithLabel(size_t(m_BubbleSize), 16, m_Label, kAllocateOptionNone, "", __LINE__));
    if (!bubble)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);
    for (int k = 0; k + 1 < m_BlocksPerBubble; ++k)
        SetNextFree(bubble + k * m_BlockSize, bubble + (k + 1) * m_BlockSize);
    SetNextFree(bubble + (m_BlocksPerBubble - 1) * m_BlockSize, m_FreeList);
    m_FreeList = bubble;
}

void FixedBlockPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.ClearAndFreeStorage();
    // The old head points into a freed bubble; with null here the next Allocate starts a new one.
    m_FreeList = nullptr;
}

// The registry of pools released at shutdown.
namespace
{
dynamic_array<FixedBlockPool*>* s_Registry = nullptr;
RegisterRuntimeInitializeAndCleanup s_RegistryCallbacks(InitializeFixedBlockPoolRegistry, CleanupFixedBlockPoolRegistry, 0);
} // namespace

void InitializeFixedBlockPoolRegistry()
{
    if (!s_Registry)
        s_Registry = ORBEL_NEW(dynamic_array<FixedBlockPool*>, kMemPoolAlloc)(kMemPoolAlloc);
}

void CleanupFixedBlockPoolRegistry()
{
    if (!s_Registry)
        return;
    for (FixedBlockPool* pool : *s_Registry)
    {
        pool->DeallocateAll();
        ORBEL_DELETE(pool, kMemPoolAlloc);
    }
    ORBEL_DELETE(s_Registry, kMemPoolAlloc);
    s_Registry = nullptr;
}

void RegisterFixedBlockPool(FixedBlockPool* pool)
{
    // Creates the registry if the initialise step has not run yet, so pools can register earlier.
    InitializeFixedBlockPoolRegistry();
    s_Registry->push_back(pool);
}
