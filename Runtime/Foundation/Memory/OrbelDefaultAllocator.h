#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/OwnershipMap.h"
#include "Foundation/Threads/Mutex.h"

// System heap with a block header, statistics and an ownership bitmap of live user pointers.
class OrbelDefaultAllocator : public BaseAllocator
{
public:
    explicit OrbelDefaultAllocator(const char* name);
    ~OrbelDefaultAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t BlockSize(const void* p) override;
    void* HeaderOf(const void* p) override;

private:
    void Track(const void* p, size_t size);
    void Untrack(const void* p, size_t size);

    OwnershipMap m_Owned; // guarded by m_Mutex, as are the statistics
    Mutex m_Mutex;
};
