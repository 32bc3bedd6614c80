#pragma once

#include "Motivo/Memory/Allocator.h"

namespace motivo
{
namespace memory
{
// Hands out memory by bumping a cursor inside a chain of blocks; single allocations are never
// given back, only the whole chain (Reset). Every block is one heap allocation under the
// animation label, 16-aligned, made of a header of three pointer-sized words (next block, data
// start, capacity) and the data, which starts at the first 16-aligned address after the header.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(size_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override;
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Makes room for size bytes about to be read: a block of that capacity is chained and
    // allocations continue there. 0 does nothing; when the heap refuses, nothing changes.
    void AddBlock(size_t size);
    // Null only when the heap refuses a new block (or the size overflows); the allocator is
    // then unchanged. A request larger than the block size gets a block of its own size.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Frees every block; the block size stays.
    void Reset();

    int GetBlockCount() const;
    size_t GetBlockSize() const { return m_BlockSize; }

    struct BlockHeader
    {
        BlockHeader* next;
        char* dataStart;
        size_t capacity;
    };
    // Bytes a block takes beyond its capacity: the header and the worst gap to 16-alignment.
    static constexpr size_t kBlockOverhead = sizeof(BlockHeader) + 15;

private:
    BlockHeader* NewBlock(size_t capacity);
    void Chain(BlockHeader* block);

    BlockHeader* m_Head = nullptr;
    BlockHeader* m_Current = nullptr;
    char* m_Cursor = nullptr;
    size_t m_BlockSize;
};
} // namespace memory
} // namespace motivo
