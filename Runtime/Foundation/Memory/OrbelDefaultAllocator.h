#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/OwnershipMap.h"
#include "Foundation/Memory/ThreadHeapRecord.h"
#include "Foundation/Threads/Mutex.h"

// System heap with a block header and statistics; the user pointers it holds from the C library
// carry its owner code in the process-wide block owner map (BlockOwners.h), which needs no lock.
// Each thread keeps its changes to the statistics in its own record, summed when they are read,
// and keeps the small blocks it frees per 16-byte class for its next requests (outside sanitizer
// builds). Cached blocks stay marked in the map and are told apart by their header, so the
// cache's hits touch no shared state.
class OrbelDefaultAllocator : public BaseAllocator
{
public:
    explicit OrbelDefaultAllocator(const char* name);
    ~OrbelDefaultAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    void* AllocateSized(size_t size, int alignment, size_t& blockSize) override;
    bool DeallocateIfContained(void* p, size_t& blockSize) override;
    size_t BlockSize(const void* p) override;
    void* HeaderOf(const void* p) override;
    size_t AllocatedBytesWithOverhead() override;
    size_t ReservedBytes() override;
    void ReleaseThreadRecord(ThreadHeapRecord& record) override;

    // Allocate and DeallocateIfContained without the virtual call, for the memory manager's
    // labelled entry points (inline in OrbelDefaultAllocatorInline.h).
    void* Place(size_t size, int alignment);
    bool ReleaseIfContained(void* p, size_t& blockSize);

private:
    // The statistics of a block coming or going; the ownership marks are set and cleared apart.
    void Count(size_t size, ThreadHeapRecord* record);
    void Uncount(size_t size, ThreadHeapRecord* record);
    void CountLocked(size_t size);
    void UncountLocked(size_t size);
    // Deallocate of a block the allocator holds, without the virtual call.
    void Release(void* p, size_t size);
    // What Place and Release leave to the C library.
    void* PlaceNew(size_t size, int alignment, ThreadHeapRecord* record);
    void ReleaseToSystem(void* p, size_t size, ThreadHeapRecord* record);

    // Whether p is one of this heap's blocks, live or cached (its mark holds this heap's code).
    bool Marked(const void* p) const { return BlockOwnerMap().Get(p) == m_OwnerCode; }

    uint8_t m_OwnerCode;
    Mutex m_Mutex; // guards the statistics fields; taken only by threads without a record
    ThreadHeapRecordList m_RecordList;
};
