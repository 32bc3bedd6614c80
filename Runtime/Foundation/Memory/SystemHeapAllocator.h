#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Threads/Mutex.h"

// A general allocator on the C library heap: each block carries a small header in front of it
// (raw block and requested size), and a set of live blocks answers Contains for any pointer.
class SystemHeapAllocator : public BaseAllocator
{
public:
    explicit SystemHeapAllocator(const char* name);
    ~SystemHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t BlockSize(const void* p) override;

private:
    struct LiveBlockSet;
    LiveBlockSet* m_LiveBlocks; // guarded by m_Mutex, as are the statistics
    Mutex m_Mutex;
};
