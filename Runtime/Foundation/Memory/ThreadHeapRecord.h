#pragma once

#include "Foundation/Memory/MemoryLabels.h"

#include <atomic>
#include <cstddef>

class BaseAllocator;

// Free-block classes of the per-thread caches: one per 16 bytes of payload, up to 512 bytes.
constexpr int kThreadCacheClassCount = 32;

// What one thread keeps for one allocator: its changes to the allocator's statistics, summed
// with the allocator's own figures when they are read, and the free blocks it holds per class
// for heaps that cache. Only the owning thread writes a record; other threads read the
// statistics while they sum them.
struct ThreadHeapRecord
{
    BaseAllocator* owner = nullptr; // null while the slot is unused
    class ThreadHeapRecordList* list = nullptr; // the owner's list
    BaseAllocator** key = nullptr; // the thread's look-up entry of this record
    ThreadHeapRecord* prev = nullptr; // in the list, under the registry lock
    ThreadHeapRecord* next = nullptr;
    std::atomic<long long> allocatedBytes{0};
    std::atomic<long long> overheadBytes{0};
    std::atomic<long long> allocationCount{0};
    // Highest allocatedBytes since the record was last folded into its owner.
    std::atomic<long long> peakAllocatedBytes{0};
    void* freeBlocks[kThreadCacheClassCount + 1] = {}; // singly linked through each block's first word
    int freeCounts[kThreadCacheClassCount + 1] = {};

    // Free blocks of a class are linked through their first word.
    void PushBlock(int sizeClass, void* p)
    {
        *static_cast<void**>(p) = freeBlocks[sizeClass];
        freeBlocks[sizeClass] = p;
        freeCounts[sizeClass] += 1;
    }

    void* PopBlock(int sizeClass)
    {
        void* p = freeBlocks[sizeClass];
        if (p)
        {
            freeBlocks[sizeClass] = *static_cast<void**>(p);
            freeCounts[sizeClass] -= 1;
        }
        return p;
    }

    // A block leaving (negative figures): the peak cannot rise.
    void Remove(long long bytes, long long overhead)
    {
        allocatedBytes.store(allocatedBytes.load(std::memory_order_relaxed) - bytes, std::memory_order_relaxed);
        overheadBytes.store(overheadBytes.load(std::memory_order_relaxed) - overhead, std::memory_order_relaxed);
        allocationCount.store(allocationCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }

    void Add(long long bytes, long long overhead, long long count)
    {
        const long long allocated = allocatedBytes.load(std::memory_order_relaxed) + bytes;
        allocatedBytes.store(allocated, std::memory_order_relaxed);
        overheadBytes.store(overheadBytes.load(std::memory_order_relaxed) + overhead, std::memory_order_relaxed);
        allocationCount.store(allocationCount.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
        if (allocated > peakAllocatedBytes.load(std::memory_order_relaxed))
            peakAllocatedBytes.store(allocated, std::memory_order_relaxed);
    }
};

// Class of a small 16-aligned request, 0 when the per-thread caches do not serve it.
inline int ThreadCacheClass(size_t size, int alignment)
{
    if (alignment != 16 || size > size_t(kThreadCacheClassCount) * 16)
        return 0;
    return size == 0 ? 1 : int((size + 15) >> 4);
}

// Payload room a heap that caches gives a block of size bytes: small blocks get their whole
// class, whatever their alignment, so that a freed block can serve any request of its class and
// its class follows from the size in its header alone (a free then reads no other word of it).
inline size_t ThreadCachePlacedSize(size_t size)
{
    if (size > size_t(kThreadCacheClassCount) * 16)
        return size;
    return size == 0 ? 16 : (size + 15) & ~size_t(15);
}

// Class a freed block of size bytes (placed with ThreadCachePlacedSize) is cached in, 0 when
// none takes it.
inline int ThreadCacheClassOfSize(size_t size)
{
    return ThreadCacheClass(size, 16);
}

// Blocks a refill takes at once (about 8 KB, between 16 and 64), and the most a class keeps;
// tabled, as every free asks for the limit.
struct ThreadCacheRefillCounts
{
    int counts[kThreadCacheClassCount + 1] = {};
    constexpr ThreadCacheRefillCounts()
    {
        for (int sizeClass = 1; sizeClass <= kThreadCacheClassCount; ++sizeClass)
        {
            const int count = 512 / sizeClass;
            counts[sizeClass] = count < 16 ? 16 : (count > 64 ? 64 : count);
        }
    }
};
inline constexpr ThreadCacheRefillCounts kThreadCacheRefillCounts{};

inline int ThreadCacheRefillCount(int sizeClass)
{
    return kThreadCacheRefillCounts.counts[sizeClass];
}

inline int ThreadCacheLimit(int sizeClass)
{
    return 6 * ThreadCacheRefillCount(sizeClass);
}

// Sums of the statistics held in one allocator's records.
struct ThreadHeapTotals
{
    long long allocatedBytes = 0;
    long long overheadBytes = 0;
    long long allocationCount = 0;
    long long peakAllocatedBytes = 0; // sum of the records' peaks: an upper bound of their joint peak
};

// The calling thread's record slots; plain zero-initialised storage, usable at any time in the
// thread's life.
struct ThreadHeapSlots
{
    enum { kCount = 8 };
    BaseAllocator* owners[kCount] = {}; // each record's owner, kept together for the look-up
    ThreadHeapRecord records[kCount];
    bool hooked = false; // the end-of-thread hook is registered
    bool ending = false; // the hook has run: no record is handed out again
};
extern constinit thread_local ThreadHeapSlots t_ThreadHeapSlots;

// The records of one allocator, one per thread that used it. When a thread ends, each of its
// records is handed to its owner's ReleaseThreadRecord and then unlinked; when the owner goes
// first, DetachAll drops its records' contents.
class ThreadHeapRecordList
{
public:
    ThreadHeapRecordList();

    // The calling thread's record for owner, attached on first use; null when the thread has
    // no free slot or is ending (the caller then works without one). Every thread attaches the
    // record in the list's own slot when that slot is free, so the look-up is one comparison.
    ThreadHeapRecord* ForCallingThread(BaseAllocator* owner)
    {
        ThreadHeapSlots& slots = t_ThreadHeapSlots;
        if (slots.owners[m_Slot] == owner)
            return &slots.records[m_Slot];
        ThreadHeapRecord* record = FindForCallingThread(owner);
        return record ? record : Attach(owner);
    }
    static ThreadHeapRecord* FindForCallingThread(const BaseAllocator* owner)
    {
        ThreadHeapSlots& slots = t_ThreadHeapSlots;
        for (int i = 0; i < ThreadHeapSlots::kCount; ++i)
            if (slots.owners[i] == owner)
                return &slots.records[i];
        return nullptr;
    }
    ThreadHeapTotals Sum() const;
    // Unlinks every record (the owner is being destroyed); dropBlock, when given, is called on
    // each block the records cache.
    void DetachAll(void (*dropBlock)(void* p) = nullptr);

private:
    friend struct ThreadEndHook;
    ThreadHeapRecord* Attach(BaseAllocator* owner);
    void Unlink(ThreadHeapRecord* record);

    ThreadHeapRecord* m_Head = nullptr; // under the registry lock
    int m_Slot; // the slot the records of this list take where it is free
};

// Per-thread live bytes and blocks of every memory label, summed with the process-wide counters
// when read. Only the owning thread writes them; the sums read them under the registry lock.
struct ThreadLabelCounters
{
    std::atomic<long long> bytes[kMemLabelCount] = {};
    std::atomic<long long> blocks[kMemLabelCount] = {};
    ThreadLabelCounters* prev = nullptr;
    ThreadLabelCounters* next = nullptr;
    bool linked = false;
};
extern constinit thread_local ThreadLabelCounters t_LabelCounters;

// Links the calling thread's counters into the list the sums walk; null when the thread is
// ending.
ThreadLabelCounters* LinkThreadLabelCounters();

// Null while the calling thread cannot keep counters (it is ending); the counters' own atomics
// are then used.
inline ThreadLabelCounters* GetThreadLabelCounters()
{
    ThreadLabelCounters& counters = t_LabelCounters;
    return counters.linked ? &counters : LinkThreadLabelCounters();
}

inline void AddToThreadLabel(ThreadLabelCounters* counters, int label, long long bytes, long long blocks)
{
    std::atomic<long long>& b = counters->bytes[label];
    b.store(b.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
    std::atomic<long long>& n = counters->blocks[label];
    n.store(n.load(std::memory_order_relaxed) + blocks, std::memory_order_relaxed);
}

// Sums the label over every thread's counters.
void SumThreadLabel(int label, long long& bytes, long long& blocks);
// Where a thread's counters go when it ends.
void SetThreadLabelSink(std::atomic<long long>* bytes, std::atomic<long long>* blocks);
