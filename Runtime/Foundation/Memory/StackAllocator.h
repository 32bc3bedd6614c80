#pragma once

#include "Foundation/Memory/BaseAllocator.h"

// A lock-free bump allocator over one fixed block, used by a single thread. Every allocation
// carries a three-word header in front of it: (size << 1) | released, the previous (older)
// allocation and the start of the region it was placed in. When the block is full, requests
// spill to the heap under label TempOverflow; spilled allocations are always the newest ones.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t AllocatedBytes() override;
    size_t AllocatedBytesWithOverhead() override;
    size_t ReservedBytes() override { return m_BlockSize; }
    size_t BlockSize(const void* p) override;

    // The newest live allocation, or null.
    void* Top() const { return m_Top; }
    char* BlockStart() const { return m_Block; }
    // Whether p lies inside the fixed block.
    bool InBlock(const void* p) const;

private:
    struct Header
    {
        size_t sizeAndReleased;
        void* previous;
        char* region;
    };
    static Header* HeaderFor(const void* p);
    char* End() const;
    void Pop();

    char* m_Block;
    size_t m_BlockSize;
    void* m_Top;
};
