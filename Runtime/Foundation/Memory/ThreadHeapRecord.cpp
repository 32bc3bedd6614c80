/*
 * Keeps each thread's heap statistics, cached free blocks and label counters in thread-local
 * storage, linked into lists that other threads can sum. First use attaches a slot or links the
 * counters, registering the end-of-thread hook beforehand. After that the owning thread updates
 * its figures without a lock, while attaching, summing, detaching and thread end take one registry
 * mutex. A record leaves its list when its thread ends, through the owner's ReleaseThreadRecord,
 * or when DetachAll empties the list, whichever comes first.
 */
#include "Foundation/Memory/ThreadHeapRecord.h"

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/MemoryLabels.h"

#include <cstring>
#include <mutex>

// Runs when the thread ends: every record goes back to its owner and is unlinked; the label
// counters go to the process-wide ones.
struct ThreadEndHook
{
    ~ThreadEndHook();
};

namespace
{
// Guards every list of records and the list of label counters. Constant-initialised, so it
// works for allocations made by static initialisers. Nothing allocates from the engine's heaps
// while holding it.
std::mutex s_RegistryMutex;


thread_local ThreadEndHook t_Hook;


// A slot may carry figures from an earlier owner, so they are wiped before reuse. The key and
// links stay as they are, because Attach sets them right afterwards.
void ClearRecord(ThreadHeapRecord& record)
{
    record.owner = nullptr;
    record.list = nullptr;
    record.allocatedBytes.store(0, std::memory_order_relaxed);
    record.overheadBytes.store(0, std::memory_order_relaxed);
    record.allocationCount.store(0, std::memory_order_relaxed);
    record.peakAllocatedBytes.store(0, std::memory_order_relaxed);
    memset(record.freeBlocks, 0, sizeof(record.freeBlocks));
    memset(record.freeCounts, 0, sizeof(record.freeCounts));
}

void HookThreadEnd()
{
    if (t_ThreadHeapSlots.hooked)
        return;
    t_ThreadHeapSlots.hooked = true;
    // Touching the object registers its destructor for the end of this thread.
    (void)&t_Hook;
}
} // namespace

// Constant initialisation and a trivial destructor keep this storage readable while
// ThreadEndHook's destructor runs.
constinit thread_local ThreadLabelCounters t_LabelCounters;

namespace
{
ThreadLabelCounters* s_LabelCountersHead = nullptr; // under s_RegistryMutex
std::atomic<long long>* s_LabelBytesSink = nullptr;
std::atomic<long long>* s_LabelBlocksSink = nullptr;
} // namespace

constinit thread_local ThreadHeapSlots t_ThreadHeapSlots;

namespace
{
// Lists take the slots in turn, so the few heaps that live at once keep to slots of their own.
std::atomic<unsigned> s_NextListSlot{0};
} // namespace

// The counter is taken modulo 8: the tenth list draws 9 and prefers slot 1. Wrapping is harmless,
// as the range of unsigned is a multiple of 8.
ThreadHeapRecordList::ThreadHeapRecordList()
    : m_Slot(int(s_NextListSlot.fetch_add(1, std::memory_order_relaxed) % unsigned(ThreadHeapSlots::kCount)))
{
}

// Does not look for an existing record of owner; ForCallingThread has done so. With m_Slot 6 the
// slots are tried in the order 6, 7, 0 to 5.
ThreadHeapRecord* ThreadHeapRecordList::Attach(BaseAllocator* owner)
{
    ThreadHeapSlots& slots = t_ThreadHeapSlots;
    if (slots.ending)
        return nullptr;
    // The list's own slot first, then the first free one.
    for (int n = 0; n < ThreadHeapSlots::kCount; ++n)
    {
        const int i = (m_Slot + n) % ThreadHeapSlots::kCount;
        ThreadHeapRecord& record = slots.records[i];
        if (record.owner)
            continue;
        // Registered before the record is linked, so no list keeps a pointer into the storage of a
        // thread that has ended.
        HookThreadEnd();
        std::lock_guard<std::mutex> lock(s_RegistryMutex);
        ClearRecord(record);
        record.owner = owner;
        record.list = this;
        record.key = &slots.owners[i];
        *record.key = owner;
        record.prev = nullptr;
        record.next = m_Head;
        if (m_Head)
            m_Head->prev = &record;
        m_Head = &record;
        return &record;
    }
    return nullptr;
}

// The lock keeps records linked during the walk, but their threads go on writing, so the four sums
// need not belong to one instant.
ThreadHeapTotals ThreadHeapRecordList::Sum() const
{
    ThreadHeapTotals totals;
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    for (const ThreadHeapRecord* record = m_Head; record; record = record->next)
    {
        totals.allocatedBytes += record->allocatedBytes.load(std::memory_order_relaxed);
        totals.overheadBytes += record->overheadBytes.load(std::memory_order_relaxed);
        totals.allocationCount += record->allocationCount.load(std::memory_order_relaxed);
        totals.peakAllocatedBytes += record->peakAllocatedBytes.load(std::memory_order_relaxed);
    }
    return totals;
}

// The caller holds s_RegistryMutex and clears the owner and the look-up entry itself.
void ThreadHeapRecordList::Unlink(ThreadHeapRecord* record)
{
    if (record->prev)
        record->prev->next = record->next;
    else
        m_Head = record->next;
    if (record->next)
        record->next->prev = record->prev;
    record->prev = record->next = nullptr;
    record->list = nullptr;
}

void ThreadHeapRecordList::DetachAll(void (*dropBlock)(void* p))
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    while (m_Head)
    {
        ThreadHeapRecord* record = m_Head;
        // Class 0 means "not cached", so the classes start at 1. dropBlock runs under the registry
        // mutex, which is not recursive: it must not attach, sum or detach.
        if (dropBlock)
            for (int sizeClass = 1; sizeClass <= kThreadCacheClassCount; ++sizeClass)
                while (void* p = record->PopBlock(sizeClass))
                    dropBlock(p);
        Unlink(record);
        // The owning thread may still look the slot up: a null owner makes it unused.
        record->owner = nullptr;
        *record->key = nullptr;
    }
}

ThreadEndHook::~ThreadEndHook()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    // Set first, so later allocations on this thread, such as those of other thread-local
    // destructors, get no new record.
    t_ThreadHeapSlots.ending = true;
    for (ThreadHeapRecord& record : t_ThreadHeapSlots.records)
    {
        if (!record.owner)
            continue;
        // The owner sees the record still linked and filled. It is called under the mutex, so it
        // must not call Sum or Attach.
        record.owner->ReleaseThreadRecord(record);
        record.list->Unlink(&record);
        record.owner = nullptr;
        *record.key = nullptr;
    }
    ThreadLabelCounters& counters = t_LabelCounters;
    if (counters.linked)
    {
        // Folding and unlinking share one lock, so SumThreadLabel meets these counters either
        // complete or not at all.
        for (int label = 0; label < kMemLabelCount; ++label)
        {
            if (s_LabelBytesSink)
                s_LabelBytesSink[label].fetch_add(counters.bytes[label].load(std::memory_order_relaxed));
            if (s_LabelBlocksSink)
                s_LabelBlocksSink[label].fetch_add(counters.blocks[label].load(std::memory_order_relaxed));
        }
        if (counters.prev)
            counters.prev->next = counters.next;
        else
            s_LabelCountersHead = counters.next;
        if (counters.next)
            counters.next->prev = counters.prev;
        counters.linked = false;
    }
}

ThreadLabelCounters* LinkThreadLabelCounters()
{
    ThreadLabelCounters& counters = t_LabelCounters;
    if (counters.linked)
        return &counters;
    if (t_ThreadHeapSlots.ending)
        return nullptr;
    HookThreadEnd();
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    counters.prev = nullptr;
    counters.next = s_LabelCountersHead;
    if (s_LabelCountersHead)
        s_LabelCountersHead->prev = &counters;
    s_LabelCountersHead = &counters;
    counters.linked = true;
    return &counters;
}

// Adds to bytes and blocks without zeroing them, so the caller passes its starting values.
void SumThreadLabel(int label, long long& bytes, long long& blocks)
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    for (const ThreadLabelCounters* counters = s_LabelCountersHead; counters; counters = counters->next)
    {
        bytes += counters->bytes[label].load(std::memory_order_relaxed);
        blocks += counters->blocks[label].load(std::memory_order_relaxed);
    }
}

// Both arrays are indexed by label and need kMemLabelCount entries that outlive the threads
// folding into them.
void SetThreadLabelSink(std::atomic<long long>* bytes, std::atomic<long long>* blocks)
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    s_LabelBytesSink = bytes;
    s_LabelBlocksSink = blocks;
}
