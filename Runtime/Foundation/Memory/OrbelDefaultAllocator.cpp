#include "Foundation/Memory/OrbelDefaultAllocator.h"

#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/LowLevelAllocator.h"

#include <cstring>

using namespace AllocationHeader;

static inline void* PlaceBlock(void* raw, size_t size, int alignment)
{
    void* p = Write(raw, size, PaddingFor(raw, alignment));
    PoisonTail(p, size, static_cast<char*>(raw) + LowLevelAllocator::SizeOf(raw));
    return p;
}

// Sanitizer builds hand every free to the C library, which the sanitizer watches.
static constexpr bool kCacheFreeBlocks = !ORBEL_ADDRESS_SANITIZER;

// A block in a thread's cache keeps its mark in the ownership map, so that taking it again and
// giving it back need no atomic operation on the map; its header's size field holds this value,
// which no live block can have, and Contains answers false for it.
static constexpr size_t kCachedSizeField = (size_t(0) - 1) >> 1;

static inline void MarkCached(void* p)
{
    size_t* header = HeaderWord(p);
    *header = (kCachedSizeField << 1) | (*header & 1);
}

static inline bool IsCached(const void* p)
{
    return (*HeaderWord(p) >> 1) == kCachedSizeField;
}

// Payload room of a block of size bytes: its whole class when the cache may take it back.
static inline size_t PlacedSize(size_t size)
{
    return kCacheFreeBlocks ? ThreadCachePlacedSize(size) : size;
}

static void FreeCachedBlock(void* p)
{
    LowLevelAllocator::Free(RawOf(p));
}

OrbelDefaultAllocator::OrbelDefaultAllocator(const char* name) : BaseAllocator(name)
{
    m_ThreadRecords = &m_RecordList;
}

// Live blocks stay with the C library: late frees after shutdown are left alone by the manager.
OrbelDefaultAllocator::~OrbelDefaultAllocator()
{
    m_RecordList.DetachAll(&FreeCachedBlock);
}

[[gnu::always_inline]] inline void OrbelDefaultAllocator::Count(size_t size, ThreadHeapRecord* record)
{
    if (record)
        record->Add((long long)size, (long long)kBlockOverhead, 1);
    else
        CountLocked(size);
}

[[gnu::always_inline]] inline void OrbelDefaultAllocator::Uncount(size_t size, ThreadHeapRecord* record)
{
    if (record)
        record->Remove((long long)size, (long long)kBlockOverhead);
    else
        UncountLocked(size);
}

void OrbelDefaultAllocator::CountLocked(size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    RegisterBlock(size, kBlockOverhead);
}

void OrbelDefaultAllocator::UncountLocked(size_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    UnregisterBlock(size, kBlockOverhead);
}

// The thread's cached blocks go back to the C library and its figures to the fields.
void OrbelDefaultAllocator::ReleaseThreadRecord(ThreadHeapRecord& record)
{
    for (int sizeClass = 1; sizeClass <= kThreadCacheClassCount; ++sizeClass)
        while (void* p = record.PopBlock(sizeClass))
        {
            m_Owned.Clear(p);
            FreeCachedBlock(p);
        }
    Mutex::AutoLock lock(m_Mutex);
    m_ReservedBytes += size_t(record.allocatedBytes.load(std::memory_order_relaxed) + record.overheadBytes.load(std::memory_order_relaxed));
    FoldThreadRecord(record);
}

// Small 16-aligned requests reuse a block the thread freed earlier with room for them. A new
// small block, of any alignment, is sized for its whole class, so that it can serve any request
// of the class again.
[[gnu::always_inline]] inline void* OrbelDefaultAllocator::Place(size_t size, int alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (TooLarge(size, alignment))
        return nullptr;
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    const int sizeClass = kCacheFreeBlocks && record ? ThreadCacheClass(size, alignment) : 0;
    if (sizeClass)
    {
        if (void* p = record->PopBlock(sizeClass))
        {
            size_t* header = HeaderWord(p);
            *header = (size << 1) | (*header & 1);
            Count(size, record);
            return p;
        }
    }
    const size_t placed = PlacedSize(size);
    void* raw = LowLevelAllocator::Malloc(RawSize(placed, alignment));
    if (!raw)
        return nullptr;
    void* p = PlaceBlock(raw, placed, alignment);
    *HeaderWord(p) = (size << 1) | (*HeaderWord(p) & 1);
    PoisonTail(p, size, static_cast<char*>(raw) + LowLevelAllocator::SizeOf(raw));
    m_Owned.Set(p);
    Count(size, record);
    return p;
}

// A freed small block (its class follows from its size) stays with the freeing thread while its
// class has fewer than the limit; any other goes back to the C library.
[[gnu::always_inline]] inline void OrbelDefaultAllocator::Release(void* p, size_t size)
{
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    Uncount(size, record);
    if (kCacheFreeBlocks && record)
    {
        const int sizeClass = ThreadCacheClassOfSize(size);
        if (sizeClass && record->freeCounts[sizeClass] < ThreadCacheLimit(sizeClass))
        {
            MarkCached(p);
            record->PushBlock(sizeClass, p);
            return;
        }
    }
    char* raw = RawOf(p);
    m_Owned.Clear(p);
    Unpoison(raw, LowLevelAllocator::SizeOf(raw));
    LowLevelAllocator::Free(raw);
}

void* OrbelDefaultAllocator::Allocate(size_t size, int alignment)
{
    return Place(size, alignment);
}

// A block's size is the size it was asked for.
void* OrbelDefaultAllocator::AllocateSized(size_t size, int alignment, size_t& blockSize)
{
    void* p = Place(size, alignment);
    if (p)
        blockSize = size;
    return p;
}

void OrbelDefaultAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    Release(p, SizeOf(p));
}

bool OrbelDefaultAllocator::DeallocateIfContained(void* p, size_t& blockSize)
{
    if (!m_Owned.Test(p) || IsCached(p))
        return false;
    blockSize = SizeOf(p);
    Release(p, blockSize);
    return true;
}

void* OrbelDefaultAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    alignment = NormalizeAlignment(alignment);
    if (TooLarge(size, alignment))
        return nullptr;
    const size_t oldSize = SizeOf(p);
    const size_t oldPadding = PaddingOf(p);
    char* raw = RawOf(p);
    const size_t oldRawSize = LowLevelAllocator::SizeOf(raw);
    Unpoison(raw, oldRawSize);
    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, RawSize(PlacedSize(size), alignment)));
    if (!newRaw)
    {
        PoisonTail(p, oldSize, raw + oldRawSize);
        return nullptr;
    }
    const size_t newPadding = PaddingFor(newRaw, alignment);
    if (newPadding != oldPadding)
        memmove(newRaw + newPadding + kHeaderSize, newRaw + oldPadding + kHeaderSize, oldSize < size ? oldSize : size);
    void* q = PlaceBlock(newRaw, size, alignment);
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    Uncount(oldSize, record);
    if (q != p)
    {
        m_Owned.Clear(p);
        m_Owned.Set(q);
    }
    Count(size, record);
    return q;
}

bool OrbelDefaultAllocator::Contains(const void* p)
{
    return m_Owned.Test(p) && !IsCached(p);
}

size_t OrbelDefaultAllocator::BlockSize(const void* p)
{
    return SizeOf(p);
}

void* OrbelDefaultAllocator::HeaderOf(const void* p)
{
    return const_cast<void*>(p);
}

// The map's tables count as overhead; reserved bytes are the blocks with their overhead.
size_t OrbelDefaultAllocator::AllocatedBytesWithOverhead()
{
    return BaseAllocator::AllocatedBytesWithOverhead() + m_Owned.OverheadBytes();
}

size_t OrbelDefaultAllocator::ReservedBytes()
{
    const ThreadHeapTotals totals = m_RecordList.Sum();
    return m_ReservedBytes + size_t(totals.allocatedBytes + totals.overheadBytes);
}
