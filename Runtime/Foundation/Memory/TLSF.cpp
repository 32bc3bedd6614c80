#include "Foundation/Memory/TLSF.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Sizes are multiples of the host pointer size so that every header field stays aligned.
constexpr size_t kAlignSize = sizeof(void*);
constexpr int kSlIndexCountLog2 = 5;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
// Size classes keep a 4-byte granularity below the small-block size: 32 lists of 4-byte steps.
constexpr int kFlIndexShift = kSlIndexCountLog2 + 2;
constexpr int kFlIndexMax = 30;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

struct BlockHeader
{
    BlockHeader* prevPhys; // valid only while the previous physical block is free
    size_t size;           // payload size | free bit | previous-free bit
    BlockHeader* nextFree; // free blocks only
    BlockHeader* prevFree;
};

constexpr size_t kBlockFreeBit = 1;
constexpr size_t kBlockPrevFreeBit = 2;
// A used block costs only its size word; the previous-physical pointer overlaps the payload before it.
constexpr size_t kBlockOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
// tlsf_block_size in the header reads the size word just in front of the payload.
static_assert(kBlockStartOffset - offsetof(BlockHeader, size) == sizeof(size_t) && (kBlockFreeBit | kBlockPrevFreeBit) == 3);
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFlIndexMax;

struct Control
{
    BlockHeader blockNull; // end marker of every free list
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};

// The pool loses the control structure, the first block's size word and the sentinel's size word.
constexpr size_t kPoolOverhead = sizeof(Control) + 2 * kBlockOverhead;
// The largest block must still map to the last first-level class.
constexpr size_t kPoolUsableMax = kBlockSizeMax - kAlignSize;

inline int Fls(uint32_t word) { return word ? 31 - __builtin_clz(word) : -1; }
inline int Ffs(uint32_t word) { return word ? __builtin_ctz(word) : -1; }
inline int FlsSize(size_t size) { return size ? 63 - __builtin_clzll((unsigned long long)size) : -1; }

inline size_t BlockSize(const BlockHeader* b) { return b->size & ~(kBlockFreeBit | kBlockPrevFreeBit); }
inline void BlockSetSize(BlockHeader* b, size_t size) { b->size = size | (b->size & (kBlockFreeBit | kBlockPrevFreeBit)); }
inline bool BlockIsLast(const BlockHeader* b) { return BlockSize(b) == 0; }
inline bool BlockIsFree(const BlockHeader* b) { return (b->size & kBlockFreeBit) != 0; }
inline void BlockSetFree(BlockHeader* b) { b->size |= kBlockFreeBit; }
inline void BlockSetUsed(BlockHeader* b) { b->size &= ~kBlockFreeBit; }
inline bool BlockIsPrevFree(const BlockHeader* b) { return (b->size & kBlockPrevFreeBit) != 0; }
inline void BlockSetPrevFree(BlockHeader* b) { b->size |= kBlockPrevFreeBit; }
inline void BlockSetPrevUsed(BlockHeader* b) { b->size &= ~kBlockPrevFreeBit; }

inline BlockHeader* BlockFromPtr(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset);
}
inline void* BlockToPtr(const BlockHeader* b)
{
    return const_cast<char*>(reinterpret_cast<const char*>(b)) + kBlockStartOffset;
}
inline BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
}
inline BlockHeader* BlockNext(const BlockHeader* b)
{
    return OffsetToBlock(BlockToPtr(b), ptrdiff_t(BlockSize(b)) - ptrdiff_t(kBlockOverhead));
}
inline BlockHeader* BlockLinkNext(BlockHeader* b)
{
    BlockHeader* next = BlockNext(b);
    next->prevPhys = b;
    return next;
}
inline void BlockMarkAsFree(BlockHeader* b)
{
    BlockHeader* next = BlockLinkNext(b);
    BlockSetPrevFree(next);
    BlockSetFree(b);
}
inline void BlockMarkAsUsed(BlockHeader* b)
{
    BlockSetPrevUsed(BlockNext(b));
    BlockSetUsed(b);
}

inline size_t AlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
inline size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }

// 0 for requests that cannot be served (0 bytes, or the largest block size or more).
size_t AdjustRequestSize(size_t size)
{
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    const size_t aligned = AlignUp(size, kAlignSize);
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

void MappingInsert(size_t size, int* fli, int* sli)
{
    if (size < kSmallBlockSize)
    {
        *fli = 0;
        *sli = int(size) / int(kSmallBlockSize / kSlIndexCount);
    }
    else
    {
        const int h = FlsSize(size);
        *sli = int(size >> (h - kSlIndexCountLog2)) ^ (1 << kSlIndexCountLog2);
        *fli = h - (kFlIndexShift - 1);
    }
}

// Rounds the request up to the next class boundary so any block of the found list fits.
void MappingSearch(size_t size, int* fli, int* sli)
{
    if (size >= kSlIndexCount)
        size += (size_t(1) << (FlsSize(size) - kSlIndexCountLog2)) - 1;
    MappingInsert(size, fli, sli);
}

BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli)
{
    int fl = *fli;
    int sl = *sli;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (!slMap)
    {
        const uint32_t flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
        if (!flMap)
            return nullptr;
        fl = Ffs(flMap);
        *fli = fl;
        slMap = control->slBitmap[fl];
    }
    sl = Ffs(slMap);
    *sli = sl;
    return control->blocks[fl][sl];
}

void RemoveFreeBlock(Control* control, BlockHeader* b, int fl, int sl)
{
    BlockHeader* prev = b->prevFree;
    BlockHeader* next = b->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == b)
    {
        control->blocks[fl][sl] = next;
        if (next == &control->blockNull)
        {
            control->slBitmap[fl] &= ~(1u << sl);
            if (!control->slBitmap[fl])
                control->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* b, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    b->nextFree = current;
    b->prevFree = &control->blockNull;
    current->prevFree = b;
    control->blocks[fl][sl] = b;
    control->flBitmap |= 1u << fl;
    control->slBitmap[fl] |= 1u << sl;
}

void BlockRemove(Control* control, BlockHeader* b)
{
    int fl, sl;
    MappingInsert(BlockSize(b), &fl, &sl);
    RemoveFreeBlock(control, b, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* b)
{
    int fl, sl;
    MappingInsert(BlockSize(b), &fl, &sl);
    InsertFreeBlock(control, b, fl, sl);
}

bool BlockCanSplit(const BlockHeader* b, size_t size) { return BlockSize(b) >= sizeof(BlockHeader) + size; }

BlockHeader* BlockSplit(BlockHeader* b, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(BlockToPtr(b), ptrdiff_t(size) - ptrdiff_t(kBlockOverhead));
    const size_t remainSize = BlockSize(b) - (size + kBlockOverhead);
    BlockSetSize(remaining, remainSize);
    BlockSetSize(b, size);
    BlockMarkAsFree(remaining);
    return remaining;
}

BlockHeader* BlockAbsorb(BlockHeader* prev, BlockHeader* b)
{
    prev->size += BlockSize(b) + kBlockOverhead;
    BlockLinkNext(prev);
    return prev;
}

BlockHeader* BlockMergePrev(Control* control, BlockHeader* b)
{
    if (BlockIsPrevFree(b))
    {
        BlockHeader* prev = b->prevPhys;
        BlockRemove(control, prev);
        b = BlockAbsorb(prev, b);
    }
    return b;
}

BlockHeader* BlockMergeNext(Control* control, BlockHeader* b)
{
    BlockHeader* next = BlockNext(b);
    if (BlockIsFree(next))
    {
        BlockRemove(control, next);
        b = BlockAbsorb(b, next);
    }
    return b;
}

void BlockTrimFree(Control* control, BlockHeader* b, size_t size)
{
    if (BlockCanSplit(b, size))
    {
        BlockHeader* remaining = BlockSplit(b, size);
        BlockLinkNext(b);
        BlockSetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void BlockTrimUsed(Control* control, BlockHeader* b, size_t size)
{
    if (BlockCanSplit(b, size))
    {
        BlockHeader* remaining = BlockSplit(b, size);
        BlockSetPrevUsed(remaining);
        remaining = BlockMergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* BlockLocateFree(Control* control, size_t size)
{
    if (!size)
        return nullptr;
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    if (fl >= kFlIndexCount)
        return nullptr;
    BlockHeader* b = SearchSuitableBlock(control, &fl, &sl);
    if (!b || b == &control->blockNull)
        return nullptr;
    RemoveFreeBlock(control, b, fl, sl);
    return b;
}

void* BlockPrepareUsed(Control* control, BlockHeader* b, size_t size)
{
    if (!b)
        return nullptr;
    BlockTrimFree(control, b, size);
    BlockMarkAsUsed(b);
    return BlockToPtr(b);
}

inline Control* ToControl(tlsf_t tlsf) { return static_cast<Control*>(tlsf); }

// The first block's header starts one word before the pool area: its previous-physical
// field overlaps the end of the control structure and is never used.
BlockHeader* FirstBlock(Control* control)
{
    return OffsetToBlock(reinterpret_cast<char*>(control) + sizeof(Control), -ptrdiff_t(kBlockOverhead));
}

void DefaultWalker(void* ptr, size_t size, int used, void*)
{
    printf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", unsigned(size), static_cast<void*>(BlockFromPtr(ptr)));
}
} // namespace

size_t tlsf_pool_overhead() { return kPoolOverhead; }
size_t tlsf_pool_size_min() { return kPoolOverhead + kBlockSizeMin; }
size_t tlsf_pool_size_max() { return kPoolOverhead + kPoolUsableMax; }

tlsf_t tlsf_create(void* mem, size_t bytes)
{
    if (!mem || reinterpret_cast<uintptr_t>(mem) % kAlignSize != 0)
        return nullptr;
    const size_t usable = bytes < kPoolOverhead ? 0 : AlignDown(bytes - kPoolOverhead, kAlignSize);
    if (usable < kBlockSizeMin || usable > kPoolUsableMax)
    {
        printf("tlsf_create: Pool size must be between %u and %u bytes.\n", unsigned(tlsf_pool_size_min()),
               unsigned(tlsf_pool_size_max()));
        return nullptr;
    }

    Control* control = static_cast<Control*>(mem);
    control->blockNull.prevPhys = nullptr;
    control->blockNull.size = 0;
    control->blockNull.nextFree = &control->blockNull;
    control->blockNull.prevFree = &control->blockNull;
    control->flBitmap = 0;
    for (int i = 0; i < kFlIndexCount; ++i)
    {
        control->slBitmap[i] = 0;
        for (int j = 0; j < kSlIndexCount; ++j)
            control->blocks[i][j] = &control->blockNull;
    }

    BlockHeader* block = FirstBlock(control);
    block->size = usable;
    BlockSetFree(block);
    BlockSetPrevUsed(block);
    BlockInsert(control, block);

    // Zero-size sentinel, marked used, closes the pool.
    BlockHeader* next = BlockLinkNext(block);
    next->size = 0;
    BlockSetUsed(next);
    BlockSetPrevFree(next);
    return mem;
}

void tlsf_destroy(tlsf_t) {}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = ToControl(tlsf);
    const size_t adjust = AdjustRequestSize(size);
    return BlockPrepareUsed(control, BlockLocateFree(control, adjust), adjust);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (!ptr)
        return;
    Control* control = ToControl(tlsf);
    BlockHeader* b = BlockFromPtr(ptr);
    BlockMarkAsFree(b);
    b = BlockMergePrev(control, b);
    b = BlockMergeNext(control, b);
    BlockInsert(control, b);
}

void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size)
{
    Control* control = ToControl(tlsf);
    if (ptr && size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (!ptr)
        return tlsf_malloc(tlsf, size);

    const size_t adjust = AdjustRequestSize(size);
    if (!adjust)
        return nullptr; // too large: the old block stays

    BlockHeader* b = BlockFromPtr(ptr);
    BlockHeader* next = BlockNext(b);
    const size_t curSize = BlockSize(b);
    const size_t combined = curSize + BlockSize(next) + kBlockOverhead;

    if (adjust > curSize && (!BlockIsFree(next) || adjust > combined))
    {
        void* p = tlsf_malloc(tlsf, size);
        if (p)
        {
            memcpy(p, ptr, curSize < size ? curSize : size);
            tlsf_free(tlsf, ptr);
        }
        return p;
    }
    if (adjust > curSize)
    {
        BlockMergeNext(control, b);
        BlockMarkAsUsed(b);
    }
    BlockTrimUsed(control, b, adjust);
    return ptr;
}


int tlsf_check(tlsf_t tlsf)
{
    Control* control = ToControl(tlsf);
    int status = 0;
    auto expect = [&status](bool ok) { if (!ok) --status; };

    for (int i = 0; i < kFlIndexCount; ++i)
    {
        for (int j = 0; j < kSlIndexCount; ++j)
        {
            const uint32_t flMap = control->flBitmap & (1u << i);
            const uint32_t slList = control->slBitmap[i];
            const uint32_t slMap = slList & (1u << j);
            const BlockHeader* b = control->blocks[i][j];

            if (!flMap)
                expect(!slMap); // second-level map must be empty
            if (!slMap)
            {
                expect(b == &control->blockNull); // empty list must be the end marker
                continue;
            }
            expect(slList != 0);
            expect(b != &control->blockNull);
            while (b != &control->blockNull)
            {
                int fli, sli;
                expect(BlockIsFree(b));
                expect(!BlockIsPrevFree(b));         // neighbours of free blocks are merged
                expect(!BlockIsFree(BlockNext(b)));
                expect(BlockIsPrevFree(BlockNext(b)));
                expect(BlockSize(b) >= kBlockSizeMin);
                MappingInsert(BlockSize(b), &fli, &sli);
                expect(fli == i && sli == j);
                b = b->nextFree;
            }
        }
    }
    return status;
}

void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    tlsf_walker visit = walker ? walker : DefaultWalker;
    BlockHeader* b = FirstBlock(ToControl(tlsf));
    while (b && !BlockIsLast(b))
    {
        visit(BlockToPtr(b), BlockSize(b), !BlockIsFree(b), user);
        b = BlockNext(b);
    }
}
