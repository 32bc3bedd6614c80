/*
 * Keeps an allocator's usage totals and supplies plain default answers for optional operations.
 * Totals live in the allocator's own fields and, where m_ThreadRecords is set, also in per-thread
 * records; the getters add the two. Folding a record moves its counts into the fields, so the
 * combined live totals stay the same.
 */
#include "Foundation/Memory/BaseAllocator.h"

#include "Foundation/Memory/ThreadHeapRecord.h"

#include <atomic>

// Allocator identifiers start at 16 and grow by one per allocator constructed.
static std::atomic<int> s_NextAllocatorIdentifier{16};

// fetch_add returns the value before the increment, so allocators constructed at the same time
// still get different identifiers.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(s_NextAllocatorIdentifier.fetch_add(1))
{
}

BaseAllocator::~BaseAllocator() = default;

size_t BaseAllocator::AllocatedBytes()
{
    return m_AllocatedBytes + (m_ThreadRecords ? size_t(m_ThreadRecords->Sum().allocatedBytes) : 0);
}

size_t BaseAllocator::AllocatedBytesWithOverhead()
{
    if (!m_ThreadRecords)
        return m_AllocatedBytes + m_OverheadBytes;
    const ThreadHeapTotals totals = m_ThreadRecords->Sum();
    return m_AllocatedBytes + m_OverheadBytes + size_t(totals.allocatedBytes + totals.overheadBytes);
}

// With per-thread records the peak is the fields' peak or the fields plus the records' peaks,
// whichever is higher: exact for one thread, an upper bound for several.
size_t BaseAllocator::PeakAllocatedBytes()
{
    if (!m_ThreadRecords)
        return m_PeakAllocatedBytes;
    const size_t peak = m_AllocatedBytes + size_t(m_ThreadRecords->Sum().peakAllocatedBytes);
    return peak > m_PeakAllocatedBytes ? peak : m_PeakAllocatedBytes;
}

int BaseAllocator::GetAllocationCount() const
{
    return m_AllocationCount + (m_ThreadRecords ? int(m_ThreadRecords->Sum().allocationCount) : 0);
}

// blockSize is written only on success; after a failed allocation it keeps the caller's value.
void* BaseAllocator::AllocateSized(size_t size, int alignment, size_t& blockSize)
{
    void* p = Allocate(size, alignment);
    if (p)
        blockSize = BlockSize(p);
    return p;
}

bool BaseAllocator::DeallocateIfContained(void* p, size_t& blockSize)
{
    if (!Contains(p))
        return false;
    // The size must be read before Deallocate, while the block still exists.
    blockSize = BlockSize(p);
    Deallocate(p);
    return true;
}

void* BaseAllocator::Reallocate(void*, size_t, int)
{
    return nullptr;
}

void BaseAllocator::FreeBlockHistogram(int*, int) {}
void BaseAllocator::UsedBlockHistogram(int*, int) {}

size_t BaseAllocator::BlockSize(const void*)
{
    return 0;
}

void* BaseAllocator::HeaderOf(const void*)
{
    return nullptr;
}

void BaseAllocator::ThreadInitialize(BaseAllocator*) {}
void BaseAllocator::FrameMaintenance(bool) {}

void BaseAllocator::RegisterBlock(size_t size, size_t overhead)
{
    m_AllocatedBytes += size;
    m_OverheadBytes += overhead;
    m_ReservedBytes += size + overhead;
    m_AllocationCount += 1;
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
}

// Takes the same size and overhead that were registered, or the totals drift. The peak stays as it
// is.
void BaseAllocator::UnregisterBlock(size_t size, size_t overhead)
{
    m_AllocatedBytes -= size;
    m_OverheadBytes -= overhead;
    m_ReservedBytes -= size + overhead;
    m_AllocationCount -= 1;
}

void BaseAllocator::ReleaseThreadRecord(ThreadHeapRecord& record)
{
    FoldThreadRecord(record);
}

void BaseAllocator::FoldThreadRecord(ThreadHeapRecord& record)
{
    // The peak is worked out before the live bytes move over, or they would count twice. Fields at
    // 100 and a record with 30 live and a peak of 50 give a peak of 150, then 130 live.
    const size_t peak = m_AllocatedBytes + size_t(record.peakAllocatedBytes.load(std::memory_order_relaxed));
    if (peak > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = peak;
    // exchange reads and clears in one step, so the moved amount is not also left in the record.
    m_AllocatedBytes += size_t(record.allocatedBytes.exchange(0, std::memory_order_relaxed));
    m_OverheadBytes += size_t(record.overheadBytes.exchange(0, std::memory_order_relaxed));
    m_AllocationCount += int(record.allocationCount.exchange(0, std::memory_order_relaxed));
    record.peakAllocatedBytes.store(0, std::memory_order_relaxed);
}
