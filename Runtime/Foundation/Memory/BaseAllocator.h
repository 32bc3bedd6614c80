#pragma once

#include <cstddef>

struct ThreadHeapRecord;
class ThreadHeapRecordList;

// The interface every allocator the memory manager routes labels to implements.
// Concrete heaps keep the statistics fields up to date themselves.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();

    virtual void* Allocate(size_t size, int alignment) = 0;
    virtual void* Reallocate(void* p, size_t size, int alignment);
    virtual void Deallocate(void* p) = 0;
    virtual bool Contains(const void* p) = 0;
    // Allocate, with the new block's BlockSize in blockSize (left alone on failure).
    virtual void* AllocateSized(size_t size, int alignment, size_t& blockSize);
    // When the allocator contains p: its BlockSize in blockSize, p deallocated, true. Otherwise
    // false and nothing done.
    virtual bool DeallocateIfContained(void* p, size_t& blockSize);
    virtual bool IsActive() { return true; }
    virtual bool CheckConsistency() { return true; }
    virtual bool IsConsistent() { return true; }
    // The statistics fields, plus what the threads' records hold when the allocator keeps them.
    virtual size_t AllocatedBytes();
    virtual size_t AllocatedBytesWithOverhead();
    virtual size_t ReservedBytes() { return m_ReservedBytes; }
    virtual size_t PeakAllocatedBytes();
    virtual void FreeBlockHistogram(int* buckets, int bucketCount);
    virtual void UsedBlockHistogram(int* buckets, int bucketCount);
    // Size the block was requested with; 0 when the allocator cannot tell.
    virtual size_t BlockSize(const void* p);
    virtual void* HeaderOf(const void* p);
    virtual const char* GetName() { return m_Name; }
    // Binds a per-thread allocator to the calling thread (used by the temporary allocator).
    virtual void ThreadInitialize(BaseAllocator* threadAllocator);
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup);
    // Takes back what a thread's record holds when the thread ends (its statistics, its cached
    // blocks). Called under the registry lock of the records.
    virtual void ReleaseThreadRecord(ThreadHeapRecord& record);

    int GetIdentifier() const { return m_Identifier; }
    int GetAllocationCount() const;

protected:
    // Statistics helpers for subclasses (callers hold whatever lock guards them).
    void RegisterBlock(size_t size, size_t overhead);
    void UnregisterBlock(size_t size, size_t overhead);
    // Adds a record's statistics to the fields and clears them in the record.
    void FoldThreadRecord(ThreadHeapRecord& record);

    const char* m_Name;
    int m_Identifier;
    size_t m_AllocatedBytes = 0;
    size_t m_ReservedBytes = 0;
    size_t m_OverheadBytes = 0;
    size_t m_PeakAllocatedBytes = 0;
    int m_AllocationCount = 0;
    // The per-thread records of allocators that keep their statistics per thread, else null.
    ThreadHeapRecordList* m_ThreadRecords = nullptr;
};
