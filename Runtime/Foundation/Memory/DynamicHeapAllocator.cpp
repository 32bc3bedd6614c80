#include "Foundation/Memory/DynamicHeapAllocator.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/BlockOwners.h"
#include "Foundation/Memory/LowLevelAllocator.h"
#include "Foundation/Memory/OwnershipMap.h"
#include "Foundation/Memory/TLSF.h"
#include "Foundation/Threads/CurrentThread.h"

#include <cstdlib>
#include <cstring>

using namespace AllocationHeader;

size_t GetFallbackHeapPoolSize()
{
#if ORBEL_ADDRESS_SANITIZER
    return 0;
#else
    return 0x100000;
#endif
}

namespace
{
// Holds the mutex when the flag says so.
class OptionalLock
{
public:
    OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex)
            m_Mutex->Lock();
    }
    ~OptionalLock()
    {
        if (m_Mutex)
            m_Mutex->Unlock();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

inline void InitList(DynamicHeapAllocator::PoolRecord& list)
{
    list.prev = list.next = &list;
}

inline void Unlink(DynamicHeapAllocator::PoolRecord* pool)
{
    pool->prev->next = pool->next;
    pool->next->prev = pool->prev;
}

inline void LinkFront(DynamicHeapAllocator::PoolRecord& list, DynamicHeapAllocator::PoolRecord* pool)
{
    pool->prev = &list;
    pool->next = list.next;
    list.next->prev = pool;
    list.next = pool;
}

// At most six significant bits, so that requests reach the pools in few distinct sizes.
inline size_t RoundRequest(size_t n)
{
    if (n <= 32)
        return n;
    const int shift = (63 - __builtin_clzll((unsigned long long)n)) - 5;
    const size_t step = size_t(1) << shift;
    return (n + step - 1) & ~(step - 1);
}

// Every raw block of the heap starts with its place word: the address of its pool's record, or
// of its large-block record with the low bit set. The common header follows it, placed in the
// raw block's remaining bytes as in any header-based heap.
constexpr size_t kPlaceWordSize = sizeof(uintptr_t);
constexpr uintptr_t kLargePlace = 1;

inline char* HeaderAreaOf(const void* p)
{
    return RawOf(p);
}

inline char* BlockRawOf(const void* p)
{
    return HeaderAreaOf(p) - kPlaceWordSize;
}

inline uintptr_t PlaceOf(const void* p)
{
    return *reinterpret_cast<const uintptr_t*>(BlockRawOf(p));
}

// Raw bytes for a block of placed bytes: its place word, then what the header needs.
inline size_t RawRequest(size_t placed, int alignment)
{
    return RawSize(placed, alignment) + kPlaceWordSize;
}

// Writes the place word, the padding and the header into raw; returns the user pointer.
inline void* PlaceInRaw(void* raw, size_t size, int alignment, uintptr_t place)
{
    *static_cast<uintptr_t*>(raw) = place;
    char* area = static_cast<char*>(raw) + kPlaceWordSize;
    return Write(area, size, PaddingFor(area, alignment));
}

void EmptyVisitor(void*, size_t, int, void*) {}

struct HistogramArgs
{
    int* buckets;
    int count;
    bool used;
};

void HistogramVisitor(void*, size_t size, int used, void* user)
{
    HistogramArgs* args = static_cast<HistogramArgs*>(user);
    if ((used != 0) != args->used || size == 0)
        return;
    int bucket = 63 - __builtin_clzll((unsigned long long)size);
    if (bucket > args->count - 1)
        bucket = args->count - 1;
    args->buckets[bucket] += 1;
}
} // namespace

DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name)
    : BaseAllocator(name), m_SplitSize(splitSize), m_UseLocking(useLocking), m_PoolSize(poolSize), m_LargeBlocks(nullptr),
      m_CacheSmallBlocks(poolSize >= 4096 && (poolSize & (poolSize - 1)) == 0), m_OwnerCode(BlockOwners::Register(this))
{
    m_ThreadRecords = &m_RecordList;
    InitList(m_SmallPools);
    InitList(m_LargePools);
}

char* DynamicHeapAllocator::RawBlockOf(const void* p)
{
    return BlockRawOf(p);
}

// Lists a new large block (m_Mutex held).
void DynamicHeapAllocator::LinkLargeBlock(LargeBlockRecord* large)
{
    large->prev = nullptr;
    large->next = m_LargeBlocks;
    if (m_LargeBlocks)
        m_LargeBlocks->prev = large;
    m_LargeBlocks = large;
    m_LargeBlockCount += 1;
}

// Takes a large block off the list (m_Mutex held).
void DynamicHeapAllocator::UnlinkLargeBlock(LargeBlockRecord* large)
{
    if (large->prev)
        large->prev->next = large->next;
    else
        m_LargeBlocks = large->next;
    if (large->next)
        large->next->prev = large->prev;
    m_LargeBlockCount -= 1;
}

// Pools go back to the C library; large blocks are left where they are.
// Live blocks keep their marks: their code is then retired, so late frees find no owner.
DynamicHeapAllocator::~DynamicHeapAllocator()
{
    const bool blocksLeft = GetAllocationCount() != 0;
    // Blocks the threads still cache go with their pools.
    m_RecordList.DetachAll();
    {
        Mutex::AutoLock lock(m_Mutex);
        for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        {
            while (list->next != list)
            {
                PoolRecord* pool = list->next;
                Unlink(pool);
                LowLevelAllocator::Free(pool->memory);
                LowLevelAllocator::Free(pool);
            }
        }
    }
    BlockOwners::Release(m_OwnerCode, blocksLeft);
}

void DynamicHeapAllocator::AddBlockStatistics(size_t size)
{
    m_AllocatedBytes += size;
    m_OverheadBytes += kBlockOverhead;
    m_AllocationCount += 1;
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
}

void DynamicHeapAllocator::RemoveBlockStatistics(size_t size)
{
    m_AllocatedBytes -= size;
    m_OverheadBytes -= kBlockOverhead;
    m_AllocationCount -= 1;
}

void DynamicHeapAllocator::MoveToFront(PoolRecord& list, PoolRecord* pool)
{
    Mutex::AutoLock lock(m_Mutex);
    Unlink(pool);
    LinkFront(list, pool);
}

DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::CreatePool(PoolRecord& list, size_t request)
{
    size_t amount = m_PoolSize;
    char* memory = nullptr;
    for (;;)
    {
        memory = static_cast<char*>(LowLevelAllocator::Malloc(amount));
        if (memory || amount / 2 <= 2 * request)
            break;
        amount /= 2;
    }
    if (!memory)
        return nullptr;
    PoolRecord* pool = static_cast<PoolRecord*>(LowLevelAllocator::Malloc(sizeof(PoolRecord)));
    void* tlsf = pool ? tlsf_create(memory, amount) : nullptr;
    if (!tlsf)
    {
        LowLevelAllocator::Free(pool);
        LowLevelAllocator::Free(memory);
        return nullptr;
    }
    memset(pool, 0, sizeof(PoolRecord));
    pool->tlsf = tlsf;
    pool->memory = memory;
    pool->size = amount;
    m_ReservedBytes += amount;
    Mutex::AutoLock lock(m_Mutex);
    LinkFront(list, pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(PoolRecord* pool)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        Unlink(pool);
    }
    LowLevelAllocator::Free(pool->memory);
    m_ReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool);
}

// A block of rawSize bytes served from pool (the caller holds the lock when the heap locks).
void DynamicHeapAllocator::TakeFromPool(PoolRecord* pool, size_t rawSize)
{
    if (pool->blockCount++ == 0)
        m_PoolsWithBlocks += 1;
    pool->allocatedBytes += rawSize;
}

// A pool whose last block went (the caller holds the lock when the heap locks). Keeping one
// emptied pool spares a heap whose use swings around a pool's worth a new pool, and the page
// faults of its fresh memory, at every swing.
void DynamicHeapAllocator::PoolEmptied(PoolRecord* pool)
{
    m_PoolsWithBlocks -= 1;
    if (m_SparePool && m_SparePool != pool)
        ReleasePool(m_SparePool);
    m_SparePool = nullptr;
    if (m_PoolsWithBlocks != 0)
        m_SparePool = pool;
    else
        ReleasePool(pool);
}

// Payload room of a block of size bytes: its whole class where threads cache small blocks.
inline size_t DynamicHeapAllocator::PlacedSize(size_t size) const
{
    return m_CacheSmallBlocks ? ThreadCachePlacedSize(size) : size;
}

// Serves n padded bytes from the list's pools (locked by the caller), making a pool when none
// can and the request is small enough for one; null when the request must be a large block.
void* DynamicHeapAllocator::AllocateFromPools(PoolRecord& list, size_t n, size_t size, PoolRecord*& pool)
{
    void* raw = AllocateFromListedPools(list, n, size, pool);
    if (raw && pool == m_SparePool)
        m_SparePool = nullptr;
    return raw;
}

void* DynamicHeapAllocator::AllocateFromListedPools(PoolRecord& list, size_t n, size_t size, PoolRecord*& pool)
{
    pool = list.next != &list ? list.next : nullptr;
    void* raw = pool ? tlsf_malloc(pool->tlsf, n) : nullptr;
    if (raw || size >= m_PoolSize / 4)
        return raw;
    pool = nullptr;
    for (PoolRecord* candidate = list.next; candidate != &list; candidate = candidate->next)
    {
        raw = tlsf_malloc(candidate->tlsf, n);
        if (raw)
        {
            pool = candidate;
            MoveToFront(list, pool);
            return raw;
        }
    }
    pool = CreatePool(list, n);
    return pool ? tlsf_malloc(pool->tlsf, n) : nullptr;
}

void* DynamicHeapAllocator::Allocate(size_t size, int alignment)
{
    alignment = NormalizeAlignment(alignment);
    OwnershipMap& owners = BlockOwnerMap();
    if (const int sizeClass = m_CacheSmallBlocks ? ThreadCacheClass(size, alignment) : 0)
    {
        if (ThreadHeapRecord* record = m_RecordList.ForCallingThread(this))
        {
            void* p = record->PopBlock(sizeClass);
            if (!p)
                p = RefillThreadCache(*record, sizeClass);
            if (p)
            {
                if (!owners.Set(p, m_OwnerCode))
                {
                    record->PushBlock(sizeClass, p);
                    return nullptr;
                }
                size_t* header = HeaderWord(p);
                *header = (size << 1) | (*header & 1);
                if constexpr (ORBEL_ADDRESS_SANITIZER)
                {
                    char* raw = BlockRawOf(p);
                    PoisonTail(p, size, raw + tlsf_block_size(raw));
                }
                record->Add((long long)size, (long long)kBlockOverhead, 1);
                return p;
            }
        }
    }
    if (TooLarge(size, alignment))
    {
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t n = RoundRequest(RawRequest(PlacedSize(size), alignment));
    PoolRecord& list = n < m_SplitSize ? m_SmallPools : m_LargePools;
    PoolRecord* pool = nullptr;
    void* raw = AllocateFromPools(list, n, size, pool);

    LargeBlockRecord* large = nullptr;
    size_t rawSize = 0;
    uintptr_t place = 0;
    if (raw)
    {
        rawSize = tlsf_block_size(raw);
        TakeFromPool(pool, rawSize);
        place = reinterpret_cast<uintptr_t>(pool);
    }
    else
    {
        large = static_cast<LargeBlockRecord*>(LowLevelAllocator::Malloc(sizeof(LargeBlockRecord)));
        raw = large ? LowLevelAllocator::Malloc(n) : nullptr;
        if (!raw)
        {
            ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            LowLevelAllocator::Free(large);
            return nullptr;
        }
        large->raw = raw;
        large->size = size;
        rawSize = n;
        m_ReservedBytes += size;
        place = reinterpret_cast<uintptr_t>(large) | kLargePlace;
    }

    void* p = PlaceInRaw(raw, size, alignment, place);
    if (!owners.Set(p, m_OwnerCode))
    {
        // No table for the mark: the block goes back untouched by the statistics.
        if (large)
        {
            LowLevelAllocator::Free(raw);
            LowLevelAllocator::Free(large);
            m_ReservedBytes -= size;
            return nullptr;
        }
        pool->blockCount -= 1;
        pool->allocatedBytes -= rawSize;
        tlsf_free(pool->tlsf, raw);
        if (pool->blockCount == 0)
            PoolEmptied(pool);
        return nullptr;
    }
    PoisonTail(p, size, static_cast<char*>(raw) + rawSize);
    AddBlockStatistics(size);
    if (large)
    {
        large->user = p;
        Mutex::AutoLock listLock(m_Mutex);
        LinkLargeBlock(large);
    }
    return p;
}

// Takes a batch of blocks of the class from the pools: one is returned, the rest are cached.
// Null when the pools cannot serve the class (the request then takes the ordinary path).
void* DynamicHeapAllocator::RefillThreadCache(ThreadHeapRecord& record, int sizeClass)
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t blockBytes = size_t(sizeClass) << 4;
    const size_t n = RoundRequest(RawRequest(blockBytes, 16));
    PoolRecord& list = n < m_SplitSize ? m_SmallPools : m_LargePools;
    void* first = nullptr;
    PoolRecord* pool = nullptr;
    for (int i = ThreadCacheRefillCount(sizeClass); i > 0; --i)
    {
        void* raw = pool ? tlsf_malloc(pool->tlsf, n) : nullptr;
        if (!raw)
            raw = AllocateForRefill(list, record, n, pool);
        if (!raw)
            break;
        TakeFromPool(pool, tlsf_block_size(raw));
        void* p = PlaceInRaw(raw, blockBytes, 16, reinterpret_cast<uintptr_t>(pool));
        if (first)
            record.PushBlock(sizeClass, p);
        else
            first = p;
    }
    return first;
}

// Serves one block of a refill (locked by the caller): from a pool of the refilling thread, else
// from a pool no thread refills from, which becomes the thread's, else from a new pool of its
// own; only when no pool can be made does it share another thread's pool.
void* DynamicHeapAllocator::AllocateForRefill(PoolRecord& list, const ThreadHeapRecord& record, size_t n, PoolRecord*& pool)
{
    void* raw = nullptr;
    for (const ThreadHeapRecord* owner : {&record, static_cast<const ThreadHeapRecord*>(nullptr)})
    {
        for (pool = list.next; pool != &list; pool = pool->next)
        {
            if (pool->refillOwner != owner || !(raw = tlsf_malloc(pool->tlsf, n)))
                continue;
            pool->refillOwner = &record;
            if (pool == m_SparePool)
                m_SparePool = nullptr;
            return raw;
        }
    }
    if ((pool = CreatePool(list, n)))
    {
        pool->refillOwner = &record;
        if ((raw = tlsf_malloc(pool->tlsf, n)))
            return raw;
    }
    return AllocateFromPools(list, n, size_t(0), pool);
}

// Gives a cached block back to its pool (locked by the caller); an emptied pool goes back.
void DynamicHeapAllocator::ReturnCachedBlock(void* p)
{
    char* raw = BlockRawOf(p);
    PoolRecord* pool = reinterpret_cast<PoolRecord*>(PlaceOf(p));
    pool->blockCount -= 1;
    pool->allocatedBytes -= tlsf_block_size(raw);
    tlsf_free(pool->tlsf, raw);
    if (pool->blockCount == 0)
        PoolEmptied(pool);
}

void DynamicHeapAllocator::DrainThreadCache(ThreadHeapRecord& record, int sizeClass, int keep)
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    while (record.freeCounts[sizeClass] > keep)
        ReturnCachedBlock(record.PopBlock(sizeClass));
}

// The calling thread's cached blocks go back to the pools, so that figures about pools read
// as if every free had reached them.
void DynamicHeapAllocator::FlushCallingThreadCache()
{
    ThreadHeapRecord* record = m_RecordList.FindForCallingThread(this);
    if (!record)
        return;
    for (int sizeClass = 1; sizeClass <= kThreadCacheClassCount; ++sizeClass)
        if (record->freeCounts[sizeClass])
            DrainThreadCache(*record, sizeClass, 0);
}

void DynamicHeapAllocator::ReleaseThreadRecord(ThreadHeapRecord& record)
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    for (int sizeClass = 1; sizeClass <= kThreadCacheClassCount; ++sizeClass)
        DrainThreadCache(record, sizeClass, 0);
    // The record's slot may serve another thread later; its pools are free for any thread.
    Mutex::AutoLock listLock(m_Mutex);
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
            if (pool->refillOwner == &record)
                pool->refillOwner = nullptr;
    FoldThreadRecord(record);
}

// A block the map does not give this heap is not touched: a foreign pointer leaves the
// statistics and every pool as they were.
void DynamicHeapAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    OwnershipMap& owners = BlockOwnerMap();
    if (owners.Get(p) != m_OwnerCode)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    owners.Clear(p);
    ReleaseBlock(p);
}

void DynamicHeapAllocator::ReleaseBlock(void* p)
{
    const uintptr_t place = PlaceOf(p);
    char* raw = BlockRawOf(p);
    // A small pool block goes to the calling thread's cache of its class, whichever thread
    // allocated it; its header alone gives the class, as every small block has its class's room.
    if (m_CacheSmallBlocks && !(place & kLargePlace))
    {
        const size_t size = SizeOf(p);
        const int sizeClass = ThreadCacheClassOfSize(size);
        if (ThreadHeapRecord* record = sizeClass ? m_RecordList.ForCallingThread(this) : nullptr)
        {
            if constexpr (ORBEL_ADDRESS_SANITIZER)
                Unpoison(raw, tlsf_block_size(raw));
            record->PushBlock(sizeClass, p);
            record->Remove((long long)size, (long long)kBlockOverhead);
            if (record->freeCounts[sizeClass] > ThreadCacheLimit(sizeClass))
                DrainThreadCache(*record, sizeClass, ThreadCacheLimit(sizeClass) / 2);
            return;
        }
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t size = SizeOf(p);
    if (!(place & kLargePlace))
    {
        PoolRecord* pool = reinterpret_cast<PoolRecord*>(place);
        RemoveBlockStatistics(size);
        const size_t rawSize = tlsf_block_size(raw);
        pool->blockCount -= 1;
        pool->allocatedBytes -= rawSize;
        Unpoison(raw, rawSize);
        tlsf_free(pool->tlsf, raw);
        if (pool->blockCount == 0)
            PoolEmptied(pool);
        return;
    }
    LargeBlockRecord* large = reinterpret_cast<LargeBlockRecord*>(place & ~kLargePlace);
    Mutex::AutoLock listLock(m_Mutex);
    RemoveBlockStatistics(size);
    Unpoison(raw, LowLevelAllocator::SizeOf(raw));
    LowLevelAllocator::Free(raw);
    m_ReservedBytes -= large->size;
    UnlinkLargeBlock(large);
    LowLevelAllocator::Free(large);
}

void* DynamicHeapAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    alignment = NormalizeAlignment(alignment);
    OwnershipMap& owners = BlockOwnerMap();
    if (owners.Get(p) != m_OwnerCode)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return nullptr;
    }
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        const size_t oldSize = SizeOf(p);
        const size_t oldPadding = PaddingOf(p);
        char* raw = BlockRawOf(p);
        const uintptr_t place = PlaceOf(p);
        PoolRecord* pool = TooLarge(size, alignment) || (place & kLargePlace) ? nullptr : reinterpret_cast<PoolRecord*>(place);
        if (pool)
        {
            const size_t oldRawSize = tlsf_block_size(raw);
            Unpoison(raw, oldRawSize);
            // The mark goes before the pool may serve the old place again.
            owners.Clear(p);
            char* newRaw = static_cast<char*>(tlsf_realloc(pool->tlsf, raw, RawRequest(PlacedSize(size), alignment)));
            if (newRaw)
            {
                char* area = newRaw + kPlaceWordSize;
                const size_t newPadding = PaddingFor(area, alignment);
                if (newPadding != oldPadding)
                    memmove(area + newPadding + kHeaderSize, area + oldPadding + kHeaderSize, oldSize < size ? oldSize : size);
                void* q = PlaceInRaw(newRaw, size, alignment, place);
                PoisonTail(q, size, newRaw + tlsf_block_size(newRaw));
                RemoveBlockStatistics(oldSize);
                AddBlockStatistics(size);
                pool->allocatedBytes += tlsf_block_size(newRaw) - oldRawSize;
                if (!owners.Set(q, m_OwnerCode))
                    BlockOwners::MarkFailed(q);
                return q;
            }
            owners.Set(p, m_OwnerCode);
            PoisonTail(p, oldSize, raw + oldRawSize);
        }
    }
    const size_t oldSize = SizeOf(p);
    void* q = Allocate(size, alignment);
    if (!q)
        return nullptr;
    memcpy(q, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return q;
}

bool DynamicHeapAllocator::Contains(const void* p)
{
    return BlockOwnerMap().Get(p) == m_OwnerCode;
}

bool DynamicHeapAllocator::CheckConsistency()
{
    FlushCallingThreadCache();
    Mutex::AutoLock lock(m_Mutex);
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
        {
            tlsf_check(pool->tlsf);
            tlsf_walk_heap(pool->tlsf, EmptyVisitor, nullptr);
        }
    }
    return true;
}

void DynamicHeapAllocator::Histogram(int* buckets, int bucketCount, bool used)
{
    if (bucketCount <= 0)
        return;
    HistogramArgs args = {buckets, bucketCount, used};
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
            tlsf_walk_heap(pool->tlsf, HistogramVisitor, &args);
}

void DynamicHeapAllocator::FreeBlockHistogram(int* buckets, int bucketCount)
{
    FlushCallingThreadCache();
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < bucketCount; ++i)
        buckets[i] = 0;
    Histogram(buckets, bucketCount, false);
}

void DynamicHeapAllocator::UsedBlockHistogram(int* buckets, int bucketCount)
{
    FlushCallingThreadCache();
    Mutex::AutoLock lock(m_Mutex);
    Histogram(buckets, bucketCount, true);
}

size_t DynamicHeapAllocator::BlockSize(const void* p)
{
    return SizeOf(p);
}

void* DynamicHeapAllocator::HeaderOf(const void* p)
{
    return const_cast<void*>(p);
}

int DynamicHeapAllocator::GetPoolCount()
{
    FlushCallingThreadCache();
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
            ++count;
    return count;
}

int DynamicHeapAllocator::GetLargeBlockCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return int(m_LargeBlockCount);
}

size_t DynamicHeapAllocator::ReservedBytes()
{
    FlushCallingThreadCache();
    return m_ReservedBytes;
}
