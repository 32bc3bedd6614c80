/*
 * Grows a singly linked chain of heap blocks and serves requests from the last one. Allocate and
 * AddBlock both get a block from NewBlock and append it with Chain, which moves the cursor to its
 * data. Space left in earlier blocks is not used again.
 */
#include "Motivo/Memory/ChainedAllocator.h"

#include "Foundation/Memory/Allocation.h"

#include <cstdint>

namespace motivo
{
namespace memory
{
// ---- ChainedAllocator

ChainedAllocator::~ChainedAllocator()
{
    Reset();
}

ChainedAllocator::BlockHeader* ChainedAllocator::NewBlock(size_t capacity)
{
    if (capacity > SIZE_MAX - kBlockOverhead)
        return nullptr;
    void* memory = MallocWithLabel(capacity + kBlockOverhead, 16, kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__);
    if (!memory)
        return nullptr;
    BlockHeader* block = static_cast<BlockHeader*>(memory);
    block->next = nullptr;
    // With 8-byte pointers, a block at 0x1000 has its header end at 0x1018 and its data start at
    // 0x1020; the overhead covers that gap.
    block->dataStart = reinterpret_cast<char*>(AlignAddress(reinterpret_cast<uintptr_t>(block + 1), 16));
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::Chain(BlockHeader* block)
{
    if (m_Current)
        m_Current->next = block;
    else
        m_Head = block;
    // The current block is always the tail, so appending needs no walk.
    m_Current = block;
    m_Cursor = block->dataStart;
}

void ChainedAllocator::AddBlock(size_t size)
{
    if (size == 0)
        return;
    if (BlockHeader* block = NewBlock(size))
        Chain(block);
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (!IsPowerOfTwoAlignment(alignment) || size > SIZE_MAX - kBlockOverhead - alignment)
        return nullptr;
    if (!m_Head)
    {
        BlockHeader* first = NewBlock(m_BlockSize);
        if (!first)
            return nullptr;
        Chain(first);
    }
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Current->dataStart) + m_Current->capacity;
    const uintptr_t aligned = AlignAddress(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    // Padding alone can carry the address past the end, so that is tested first; otherwise the
    // subtraction would wrap.
    if (aligned > end || size > end - aligned)
    {
        // Data starts 16-aligned, so a larger alignment needs its gap inside the new block.
        size_t capacity = alignment > 16 ? size + alignment - 1 : size;
        // For example 100 bytes at alignment 64 need 100 + 63 = 163, raised to the block size if
        // that is larger.
        if (capacity < m_BlockSize)
            capacity = m_BlockSize;
        BlockHeader* block = NewBlock(capacity);
        if (!block)
            return nullptr;
        Chain(block);
    }
    // Aligned afresh because Chain may have moved the cursor to a new block.
    const uintptr_t result = AlignAddress(reinterpret_cast<uintptr_t>(m_Cursor), alignment);
    m_Cursor = reinterpret_cast<char*>(result + size);
    return reinterpret_cast<void*>(result);
}

void ChainedAllocator::Reset()
{
    BlockHeader* block = m_Head;
    while (block)
    {
        // Read before the free, since the link lives inside the block being released.
        BlockHeader* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    // A null head makes the next Allocate start a new chain; pointers handed out earlier are now
    // dangling.
    m_Head = m_Current = nullptr;
    m_Cursor = nullptr;
}

int ChainedAllocator::GetBlockCount() const
{
    int count = 0;
    for (const BlockHeader* block = m_Head; block; block = block->next)
        ++count;
    return count;
}
} // namespace memory
} // namespace motivo
