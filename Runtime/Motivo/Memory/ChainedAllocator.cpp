#include "Motivo/Memory/ChainedAllocator.h"

#include "Foundation/Memory/Allocation.h"

#include <cstdint>

namespace motivo
{
namespace memory
{
ChainedAllocator::ChainedAllocator(size_t defaultBlockSize, MemoryLabel label)
    : m_DefaultBlockSize(defaultBlockSize), m_Label(label)
{
}

ChainedAllocator::~ChainedAllocator()
{
    Reset();
}

void ChainedAllocator::AddBlock(size_t size)
{
    if (size == 0 || size > SIZE_MAX - sizeof(Block))
        return;
    Block* block = static_cast<Block*>(ORBEL_MALLOC(m_Label, sizeof(Block) + size));
    if (!block)
        return;
    block->previous = m_Current;
    block->size = size;
    m_Current = block;
    m_Cursor = BlockData(block);
    m_End = m_Cursor + size;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (size == 0)
        return nullptr;
    if (alignment == 0)
        alignment = 1;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (m_Cursor)
        {
            const uintptr_t at = (reinterpret_cast<uintptr_t>(m_Cursor) + alignment - 1) & ~uintptr_t(alignment - 1);
            const uintptr_t end = reinterpret_cast<uintptr_t>(m_End);
            if (at <= end && size <= end - at)
            {
                m_Cursor = reinterpret_cast<char*>(at + size);
                return reinterpret_cast<void*>(at);
            }
        }
        if (attempt == 0)
        {
            // Room for the alignment padding too: blocks are 16-aligned, so only larger
            // alignments need more.
            const size_t padding = alignment > 16 ? alignment : 0;
            if (size > SIZE_MAX - padding)
                return nullptr;
            AddBlock(size + padding > m_DefaultBlockSize ? size + padding : m_DefaultBlockSize);
        }
    }
    return nullptr;
}

void ChainedAllocator::Reset()
{
    while (m_Current)
    {
        Block* previous = m_Current->previous;
        ORBEL_FREE(m_Label, m_Current);
        m_Current = previous;
    }
    m_Cursor = m_End = nullptr;
}

int ChainedAllocator::GetBlockCount() const
{
    int count = 0;
    for (const Block* block = m_Current; block; block = block->previous)
        ++count;
    return count;
}
} // namespace memory
} // namespace motivo
