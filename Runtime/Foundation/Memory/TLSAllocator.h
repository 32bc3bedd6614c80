#pragma once

#include "Foundation/Memory/BaseAllocator.h"

#include <atomic>

// The one allocator that serves label TempAlloc: it forwards each request to the calling thread's
// own allocator, found through a thread-local key. Threads bind theirs with ThreadInitialize and
// give it up with ThreadCleanup.
template<class T>
class TLSAllocator : public BaseAllocator
{
public:
    enum { kMaxThreads = 128 };

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool IsActive() override;
    size_t AllocatedBytes() override;
    size_t AllocatedBytesWithOverhead() override;
    size_t ReservedBytes() override;
    size_t BlockSize(const void* p) override;
    void ThreadInitialize(BaseAllocator* threadAllocator) override;
    void ThreadCleanup() override;

    // Frees p when the calling thread's allocator owns it.
    bool TryDeallocate(void* p);
    // The calling thread's allocator, or null.
    T* GetCurrentAllocator();

private:
    bool Owns(T* allocator, const void* p);
    size_t SumOverThreads(size_t (T::*figure)());

    std::atomic<T*> m_Allocators[kMaxThreads]; // each entry written only by its own thread
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
