#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <cstddef>

namespace motivo
{
namespace memory
{
// What the animator runtime allocates its position-independent records from.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* p) = 0;
};

// Hands out memory by bumping a cursor inside a chain of blocks; single blocks are never given
// back, only the whole chain (Reset). Each block starts with a pointer-sized header: the link to
// the previous block and the block's usable size.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(size_t defaultBlockSize, MemoryLabel label = kMemAnimation);
    ~ChainedAllocator() override;
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Appends a block of at least size usable bytes; allocations go there next.
    void AddBlock(size_t size);
    // Null for a size of 0 or when the memory manager gives nothing.
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // Frees every block.
    void Reset();

    int GetBlockCount() const;
    size_t GetDefaultBlockSize() const { return m_DefaultBlockSize; }

private:
    struct Block
    {
        Block* previous;
        size_t size;
    };
    static char* BlockData(Block* block) { return reinterpret_cast<char*>(block + 1); }

    size_t m_DefaultBlockSize;
    MemoryLabel m_Label;
    Block* m_Current = nullptr;
    char* m_Cursor = nullptr;
    char* m_End = nullptr;
};
} // namespace memory
} // namespace motivo
