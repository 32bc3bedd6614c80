#include "Foundation/Memory/OrbelDefaultAllocator.h"
#include "Foundation/Memory/OrbelDefaultAllocatorInline.h"

#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/BlockOwners.h"
#include "Foundation/Memory/LowLevelAllocator.h"

#include <cstring>

using namespace AllocationHeader;
using namespace OrbelDefaultHeap;

static inline void* PlaceBlock(void* raw, size_t size, int alignment)
{
    void* p = Write(raw, size, PaddingFor(raw, alignment));
    PoisonTail(p, size, static_cast<char*>(raw) + LowLevelAllocator::SizeOf(raw));
    return p;
}

// Payload room of a block of size bytes: its whole class when the cache may take it back.
static inline size_t PlacedSize(size_t size)
{
    return kCacheFreeBlocks ? ThreadCachePlacedSize(size) : size;
}

// A cached block's mark goes before its raw block does: once the C library has the raw block
// back, another thread may place a block of its own at the same address.
static void FreeCachedBlock(void* p)
{
    BlockOwnerMap().Clear(p);
    LowLevelAllocator::Free(RawOf(p));
}

OrbelDefaultAllocator::OrbelDefaultAllocator(const char* name) : BaseAllocator(name), m_OwnerCode(BlockOwners::Register(this))
{
    m_ThreadRecords = &m_RecordList;
}

// Live blocks stay with the C library: late frees after shutdown find no owner and are left
// alone by the manager.
OrbelDefaultAllocator::~OrbelDefaultAllocator()
{
    const bool blocksLeft = GetAllocationCount() != 0;
    m_RecordList.DetachAll(&FreeCachedBlock);
    BlockOwners::Release(m_OwnerCode, blocksLeft);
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
            FreeCachedBlock(p);
    Mutex::AutoLock lock(m_Mutex);
    m_ReservedBytes += size_t(record.allocatedBytes.load(std::memory_order_relaxed) + record.overheadBytes.load(std::memory_order_relaxed));
    FoldThreadRecord(record);
}

// A new block for a request the thread's cache could not serve. A small block, of any
// alignment, is sized for its whole class, so that it can serve any request of the class again.
void* OrbelDefaultAllocator::PlaceNew(size_t size, int alignment, ThreadHeapRecord* record)
{
    if (TooLarge(size, alignment))
        return nullptr;
    const size_t placed = PlacedSize(size);
    void* raw = LowLevelAllocator::Malloc(RawSize(placed, alignment));
    if (!raw)
        return nullptr;
    void* p = PlaceBlock(raw, placed, alignment);
    *HeaderWord(p) = (size << 1) | (*HeaderWord(p) & 1);
    PoisonTail(p, size, static_cast<char*>(raw) + LowLevelAllocator::SizeOf(raw));
    if (!BlockOwnerMap().Set(p, m_OwnerCode))
    {
        Unpoison(raw, LowLevelAllocator::SizeOf(raw));
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    Count(size, record);
    return p;
}

// A freed block the thread's cache does not keep goes back to the C library.
void OrbelDefaultAllocator::ReleaseToSystem(void* p, size_t size, ThreadHeapRecord* record)
{
    Uncount(size, record);
    char* raw = RawOf(p);
    BlockOwnerMap().Clear(p);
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
    return ReleaseIfContained(p, blockSize);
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
    // The kept bytes sit at the old padding until they are moved, and a block from the cache may
    // have been placed with a larger alignment than this one asks for: the new raw block must
    // reach past them, or the C library's copy cuts them off and the move reads past its end.
    const size_t kept = oldSize < size ? oldSize : size;
    size_t newRawSize = RawSize(PlacedSize(size), alignment);
    if (newRawSize < oldPadding + kHeaderSize + kept)
        newRawSize = oldPadding + kHeaderSize + kept;
    // The old block's mark goes before the C library may take its raw block back: a realloc that
    // moves the block frees the old raw block inside the call, and another thread can be handed it
    // at once and mark a block of its own at the same address, a mark that clearing the old one
    // afterwards would erase (that block's free would then find no owner).
    OwnershipMap& owners = BlockOwnerMap();
    owners.Clear(p);
    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, newRawSize));
    if (!newRaw)
    {
        owners.Set(p, m_OwnerCode);
        PoisonTail(p, oldSize, raw + oldRawSize);
        return nullptr;
    }
    const size_t newPadding = PaddingFor(newRaw, alignment);
    if (newPadding != oldPadding)
        memmove(newRaw + newPadding + kHeaderSize, newRaw + oldPadding + kHeaderSize, kept);
    void* q = PlaceBlock(newRaw, size, alignment);
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    Uncount(oldSize, record);
    if (!owners.Set(q, m_OwnerCode))
        BlockOwners::MarkFailed(q);
    Count(size, record);
    return q;
}

bool OrbelDefaultAllocator::Contains(const void* p)
{
    return Marked(p) && !IsCached(p);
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
    return BaseAllocator::AllocatedBytesWithOverhead() + BlockOwnerMap().OverheadBytes();
}

size_t OrbelDefaultAllocator::ReservedBytes()
{
    const ThreadHeapTotals totals = m_RecordList.Sum();
    return m_ReservedBytes + size_t(totals.allocatedBytes + totals.overheadBytes);
}
