#pragma once

// The default heap's fast paths: a request its thread's cache serves and a free its cache keeps.
// Inline for the heap's own entry points and for the memory manager's labelled ones, which thus
// reach the heap without a virtual call; what the cache cannot do is done out of line.
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/OrbelDefaultAllocator.h"

namespace OrbelDefaultHeap
{
// Sanitizer builds hand every free to the C library, which the sanitizer watches.
constexpr bool kCacheFreeBlocks = !ORBEL_ADDRESS_SANITIZER;

// A block in a thread's cache keeps its mark in the block owner map, so that taking it again and
// giving it back need no store to the map; its header's size field holds this value, which no
// live block can have, and Contains answers false for it.
constexpr size_t kCachedSizeField = (size_t(0) - 1) >> 1;

inline void MarkCached(void* p)
{
    size_t* header = AllocationHeader::HeaderWord(p);
    *header = (kCachedSizeField << 1) | (*header & 1);
}

inline bool IsCached(const void* p)
{
    return (*AllocationHeader::HeaderWord(p) >> 1) == kCachedSizeField;
}
} // namespace OrbelDefaultHeap

[[gnu::always_inline]] inline void OrbelDefaultAllocator::Count(size_t size, ThreadHeapRecord* record)
{
    if (record)
        record->Add((long long)size, (long long)AllocationHeader::kBlockOverhead, 1);
    else
        CountLocked(size);
}

[[gnu::always_inline]] inline void OrbelDefaultAllocator::Uncount(size_t size, ThreadHeapRecord* record)
{
    if (record)
        record->Remove((long long)size, (long long)AllocationHeader::kBlockOverhead);
    else
        UncountLocked(size);
}

// Small 16-aligned requests reuse a block the thread freed earlier with room for them.
[[gnu::always_inline]] inline void* OrbelDefaultAllocator::Place(size_t size, int alignment)
{
    alignment = AllocationHeader::NormalizeAlignment(alignment);
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    if (OrbelDefaultHeap::kCacheFreeBlocks && record)
    {
        if (const int sizeClass = ThreadCacheClass(size, alignment))
        {
            if (void* p = record->PopBlock(sizeClass))
            {
                size_t* header = AllocationHeader::HeaderWord(p);
                *header = (size << 1) | (*header & 1);
                Count(size, record);
                return p;
            }
        }
    }
    return PlaceNew(size, alignment, record);
}

// A freed small block (its class follows from its size) stays with the freeing thread while its
// class has fewer than the limit; any other goes back to the C library.
[[gnu::always_inline]] inline void OrbelDefaultAllocator::Release(void* p, size_t size)
{
    ThreadHeapRecord* record = m_RecordList.ForCallingThread(this);
    if (OrbelDefaultHeap::kCacheFreeBlocks && record)
    {
        const int sizeClass = ThreadCacheClassOfSize(size);
        if (sizeClass && record->freeCounts[sizeClass] < ThreadCacheLimit(sizeClass))
        {
            Uncount(size, record);
            OrbelDefaultHeap::MarkCached(p);
            record->PushBlock(sizeClass, p);
            return;
        }
    }
    ReleaseToSystem(p, size, record);
}

[[gnu::always_inline]] inline bool OrbelDefaultAllocator::ReleaseIfContained(void* p, size_t& blockSize)
{
    if (!Marked(p) || OrbelDefaultHeap::IsCached(p))
        return false;
    blockSize = AllocationHeader::SizeOf(p);
    Release(p, blockSize);
    return true;
}
