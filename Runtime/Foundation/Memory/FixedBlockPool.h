#pragma once

#include "Foundation/Memory/MemoryLabels.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <cstddef>

// Hands out blocks of one size carved from larger bubbles obtained under the pool's label.
// Freed blocks go on an intrusive free list (last freed, first reused); bubbles are only
// returned all at once. Not thread safe: the owner serialises access.
class FixedBlockPool
{
public:
    // The flag and the name are not kept; nothing is allocated until the first request.
    FixedBlockPool(bool flag, const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    ~FixedBlockPool();
    FixedBlockPool(const FixedBlockPool&) = delete;
    FixedBlockPool& operator=(const FixedBlockPool&) = delete;

    void* Allocate(size_t size);
    void* Allocate();
    void Free(void* block);
    // Frees every bubble; every block handed out becomes invalid.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    int GetBubbleCount() const { return int(m_Bubbles.size()); }

private:
    void AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_FreeList;
    MemoryLabel m_Label;
};

// Pools registered here are released at shutdown: their bubbles, then the pool object itself,
// which must have been allocated under label PoolAlloc.
void RegisterFixedBlockPool(FixedBlockPool* pool);
// The runtime initialise and cleanup steps of the registry.
void InitializeFixedBlockPoolRegistry();
void CleanupFixedBlockPoolRegistry();
