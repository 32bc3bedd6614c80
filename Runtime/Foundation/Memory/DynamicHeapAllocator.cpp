#include "Foundation/Memory/DynamicHeapAllocator.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/LowLevelAllocator.h"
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

inline bool PoolHolds(const DynamicHeapAllocator::PoolRecord* pool, const void* p)
{
    const char* c = static_cast<const char*>(p);
    return c >= pool->memory && c < pool->memory + pool->size;
}

// Slot of a pool table entry whose pool went back; probing goes on past it.
constexpr uintptr_t kPoolSlotRemoved = 1;

inline size_t PoolSlotIndex(uintptr_t base, int shift)
{
    return size_t(((base >> shift) * 0x9E3779B97F4A7C15ull) >> 56) & 255;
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
      m_PoolTable(), m_PoolShift(0)
{
    m_ThreadRecords = &m_RecordList;
    InitList(m_SmallPools);
    InitList(m_LargePools);
    if (poolSize >= 4096 && (poolSize & (poolSize - 1)) == 0)
        m_PoolShift = __builtin_ctzll((unsigned long long)poolSize);
}

namespace
{
DynamicHeapAllocator::LargeBlockRecord* const kLargeSlotRemoved = reinterpret_cast<DynamicHeapAllocator::LargeBlockRecord*>(uintptr_t(1));

size_t LargeSlotOf(const void* user, size_t tableSize)
{
    const uint64_t hash = (uint64_t(reinterpret_cast<uintptr_t>(user)) >> 4) * 0x9E3779B97F4A7C15ull;
    return size_t(hash >> 32) & (tableSize - 1);
}
} // namespace

// The large block whose user address is user, or null (m_Mutex held).
DynamicHeapAllocator::LargeBlockRecord* DynamicHeapAllocator::FindLargeBlock(const void* user) const
{
    if (m_LargeTableDropped)
    {
        for (LargeBlockRecord* large = m_LargeBlocks; large; large = large->next)
            if (large->user == user)
                return large;
        return nullptr;
    }
    if (m_LargeTableSize == 0)
        return nullptr;
    for (size_t slot = LargeSlotOf(user, m_LargeTableSize);; slot = (slot + 1) & (m_LargeTableSize - 1))
    {
        LargeBlockRecord* held = m_LargeTable[slot];
        if (!held)
            return nullptr;
        if (held != kLargeSlotRemoved && held->user == user)
            return held;
    }
}

// Lists a new large block (its user address set) and files it in the table, which grows to keep
// at least half of its slots free (m_Mutex held).
void DynamicHeapAllocator::IndexLargeBlock(LargeBlockRecord* large)
{
    large->prev = nullptr;
    large->next = m_LargeBlocks;
    if (m_LargeBlocks)
        m_LargeBlocks->prev = large;
    m_LargeBlocks = large;
    m_LargeBlockCount += 1;
    if (m_LargeTableDropped)
        return;
    if ((m_LargeTableFilled + 1) * 2 > m_LargeTableSize)
    {
        size_t size = 64;
        while (m_LargeBlockCount * 4 > size)
            size *= 2;
        LargeBlockRecord** table = static_cast<LargeBlockRecord**>(LowLevelAllocator::Malloc(size * sizeof(LargeBlockRecord*)));
        LowLevelAllocator::Free(m_LargeTable);
        m_LargeTable = table;
        m_LargeTableSize = table ? size : 0;
        m_LargeTableFilled = 0;
        if (!table)
        {
            m_LargeTableDropped = true;
            return;
        }
        memset(table, 0, size * sizeof(LargeBlockRecord*));
        for (LargeBlockRecord* listed = m_LargeBlocks; listed; listed = listed->next)
        {
            size_t slot = LargeSlotOf(listed->user, size);
            while (table[slot])
                slot = (slot + 1) & (size - 1);
            table[slot] = listed;
            m_LargeTableFilled += 1;
        }
        return;
    }
    size_t slot = LargeSlotOf(large->user, m_LargeTableSize);
    while (m_LargeTable[slot] && m_LargeTable[slot] != kLargeSlotRemoved)
        slot = (slot + 1) & (m_LargeTableSize - 1);
    if (!m_LargeTable[slot])
        m_LargeTableFilled += 1;
    m_LargeTable[slot] = large;
}

// Takes a large block off the list and out of the table (m_Mutex held).
void DynamicHeapAllocator::UnlinkLargeBlock(LargeBlockRecord* large)
{
    if (large->prev)
        large->prev->next = large->next;
    else
        m_LargeBlocks = large->next;
    if (large->next)
        large->next->prev = large->prev;
    m_LargeBlockCount -= 1;
    if (m_LargeTableDropped || m_LargeTableSize == 0)
        return;
    for (size_t slot = LargeSlotOf(large->user, m_LargeTableSize);; slot = (slot + 1) & (m_LargeTableSize - 1))
    {
        if (m_LargeTable[slot] == large)
        {
            m_LargeTable[slot] = kLargeSlotRemoved;
            return;
        }
        if (!m_LargeTable[slot])
            return;
    }
}

// Pools go back to the C library; large blocks are left where they are.
DynamicHeapAllocator::~DynamicHeapAllocator()
{
    // Blocks the threads still cache go with their pools.
    m_RecordList.DetachAll();
    Mutex::AutoLock lock(m_Mutex);
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->next != list)
        {
            PoolRecord* pool = list->next;
            Unlink(pool);
            if (pool->aligned)
                std::free(pool->memory);
            else
                LowLevelAllocator::Free(pool->memory);
            LowLevelAllocator::Free(pool);
        }
    }
    LowLevelAllocator::Free(m_LargeTable);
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
    // Pools of the full size are aligned to it, so that a block's pool follows from its address.
    bool aligned = m_PoolShift != 0;
    char* memory = aligned ? static_cast<char*>(std::aligned_alloc(amount, amount)) : nullptr;
    if (!memory)
    {
        aligned = false;
        for (;;)
        {
            memory = static_cast<char*>(LowLevelAllocator::Malloc(amount));
            if (memory || amount / 2 <= 2 * request)
                break;
            amount /= 2;
        }
    }
    if (!memory)
        return nullptr;
    PoolRecord* pool = static_cast<PoolRecord*>(LowLevelAllocator::Malloc(sizeof(PoolRecord)));
    void* tlsf = pool ? tlsf_create(memory, amount) : nullptr;
    if (!tlsf)
    {
        LowLevelAllocator::Free(pool);
        if (aligned)
            std::free(memory);
        else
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
    // A pool the full table cannot list is still found by the scan.
    pool->aligned = aligned;
    if (aligned)
        ListAlignedPool(pool);
    return pool;
}

void DynamicHeapAllocator::ReleasePool(PoolRecord* pool)
{
    {
        Mutex::AutoLock lock(m_Mutex);
        Unlink(pool);
        if (pool->aligned)
            UnlistAlignedPool(pool);
    }
    if (pool->aligned)
        std::free(pool->memory);
    else
        LowLevelAllocator::Free(pool->memory);
    m_ReservedBytes -= pool->size;
    LowLevelAllocator::Free(pool);
}

bool DynamicHeapAllocator::HasPoolWithBlocks() const
{
    for (const PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (const PoolRecord* pool = list->next; pool != list; pool = pool->next)
            if (pool->blockCount != 0)
                return true;
    return false;
}

// A pool whose last block went (the caller holds the lock when the heap locks). Keeping one
// emptied pool spares a heap whose use swings around a pool's worth a new pool, and the page
// faults of its fresh memory, at every swing.
void DynamicHeapAllocator::PoolEmptied(PoolRecord* pool)
{
    if (m_SparePool && m_SparePool != pool)
        ReleasePool(m_SparePool);
    m_SparePool = nullptr;
    if (HasPoolWithBlocks())
        m_SparePool = pool;
    else
        ReleasePool(pool);
}

// The slot of the table that holds base, or, when vacant is set, the first free slot on its
// probe path; null when there is none.
DynamicHeapAllocator::PoolSlot* DynamicHeapAllocator::ProbePoolTable(uintptr_t base, bool vacant) const
{
    size_t index = PoolSlotIndex(base, m_PoolShift);
    for (int probe = 0; probe < kPoolTableSize; ++probe, index = (index + 1) & (kPoolTableSize - 1))
    {
        PoolSlot& slot = const_cast<PoolSlot&>(m_PoolTable[index]);
        const uintptr_t held = slot.base.load(std::memory_order_acquire);
        if (vacant ? (held == 0 || held == kPoolSlotRemoved) : held == base)
            return &slot;
        if (held == 0)
            return nullptr;
    }
    return nullptr;
}

bool DynamicHeapAllocator::ListAlignedPool(PoolRecord* pool)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(pool->memory);
    PoolSlot* slot = ProbePoolTable(base, true);
    if (!slot)
        return false;
    slot->pool.store(pool, std::memory_order_relaxed);
    slot->base.store(base, std::memory_order_release);
    return true;
}

void DynamicHeapAllocator::UnlistAlignedPool(PoolRecord* pool)
{
    if (PoolSlot* slot = ProbePoolTable(reinterpret_cast<uintptr_t>(pool->memory), false))
    {
        slot->base.store(kPoolSlotRemoved, std::memory_order_release);
        slot->pool.store(nullptr, std::memory_order_relaxed);
    }
}

// Payload room of a block of size bytes: its whole class where threads cache small blocks.
inline size_t DynamicHeapAllocator::PlacedSize(size_t size) const
{
    return m_PoolShift ? ThreadCachePlacedSize(size) : size;
}

// The aligned pool whose memory holds p, or null. A pointer into a large block never matches:
// an aligned pool fills the whole aligned span its base starts.
// The first probe usually holds the pool, so it is tried inline.
[[gnu::always_inline]] inline DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::LookUpAlignedPool(const void* p) const
{
    if (!m_PoolShift)
        return nullptr;
    const uintptr_t base = (reinterpret_cast<uintptr_t>(p) >> m_PoolShift) << m_PoolShift;
    const PoolSlot& first = m_PoolTable[PoolSlotIndex(base, m_PoolShift)];
    const uintptr_t held = first.base.load(std::memory_order_acquire);
    if (held == base)
        return first.pool.load(std::memory_order_relaxed);
    if (held == 0)
        return nullptr;
    const PoolSlot* slot = ProbePoolTable(base, false);
    return slot ? slot->pool.load(std::memory_order_relaxed) : nullptr;
}

DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::FindPool(const void* raw)
{
    if (PoolRecord* pool = LookUpAlignedPool(raw))
        return pool;
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
            if (PoolHolds(pool, raw))
                return pool;
    return nullptr;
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
    if (const int sizeClass = m_PoolShift ? ThreadCacheClass(size, alignment) : 0)
    {
        if (ThreadHeapRecord* record = m_RecordList.ForCallingThread(this))
        {
            void* p = record->PopBlock(sizeClass);
            if (!p)
                p = RefillThreadCache(*record, sizeClass);
            if (p)
            {
                size_t* header = HeaderWord(p);
                *header = (size << 1) | (*header & 1);
                if constexpr (ORBEL_ADDRESS_SANITIZER)
                {
                    char* raw = RawOf(p);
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
    const size_t n = RoundRequest(RawSize(PlacedSize(size), alignment));
    PoolRecord& list = n < m_SplitSize ? m_SmallPools : m_LargePools;
    PoolRecord* pool = nullptr;
    void* raw = AllocateFromPools(list, n, size, pool);

    LargeBlockRecord* large = nullptr;
    size_t rawSize = 0;
    if (raw)
    {
        rawSize = tlsf_block_size(raw);
        pool->blockCount += 1;
        pool->allocatedBytes += rawSize;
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
    }

    void* p = Write(raw, size, PaddingFor(raw, alignment));
    PoisonTail(p, size, static_cast<char*>(raw) + rawSize);
    AddBlockStatistics(size);
    if (large)
    {
        large->user = p;
        Mutex::AutoLock listLock(m_Mutex);
        IndexLargeBlock(large);
    }
    return p;
}

// Takes a batch of blocks of the class from the pools: one is returned, the rest are cached.
// Null when the pools cannot serve the class (the request then takes the ordinary path).
void* DynamicHeapAllocator::RefillThreadCache(ThreadHeapRecord& record, int sizeClass)
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t blockBytes = size_t(sizeClass) << 4;
    const size_t n = RoundRequest(RawSize(blockBytes, 16));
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
        pool->blockCount += 1;
        pool->allocatedBytes += tlsf_block_size(raw);
        void* p = Write(raw, blockBytes, PaddingFor(raw, 16));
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
    char* raw = RawOf(p);
    PoolRecord* pool = FindPool(raw);
    if (!pool)
        return;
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

void DynamicHeapAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    // A small block of an aligned pool goes to the calling thread's cache of its class, whichever
    // thread allocated it; its header alone gives the class, as every small block has its class's
    // room.
    if (m_PoolShift)
    {
        // p lies in the same pool as its raw block; looking it up first does not wait for the header.
        if (LookUpAlignedPool(p))
        {
            const size_t size = SizeOf(p);
            const int sizeClass = ThreadCacheClassOfSize(size);
            ThreadHeapRecord* record = sizeClass ? m_RecordList.ForCallingThread(this) : nullptr;
            if (record)
            {
                if constexpr (ORBEL_ADDRESS_SANITIZER)
                {
                    char* raw = RawOf(p);
                    Unpoison(raw, tlsf_block_size(raw));
                }
                record->PushBlock(sizeClass, p);
                record->Remove((long long)size, (long long)kBlockOverhead);
                if (record->freeCounts[sizeClass] > ThreadCacheLimit(sizeClass))
                    DrainThreadCache(*record, sizeClass, ThreadCacheLimit(sizeClass) / 2);
                return;
            }
        }
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t size = SizeOf(p);
    char* raw = RawOf(p);

    // The block is found before the statistics change, so an unknown pointer leaves them intact.
    if (PoolRecord* pool = FindPool(raw))
    {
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

    Mutex::AutoLock listLock(m_Mutex);
    if (LargeBlockRecord* large = FindLargeBlock(p); large && large->raw == raw)
    {
        RemoveBlockStatistics(size);
        Unpoison(raw, LowLevelAllocator::SizeOf(raw));
        LowLevelAllocator::Free(raw);
        m_ReservedBytes -= large->size;
        UnlinkLargeBlock(large);
        LowLevelAllocator::Free(large);
        return;
    }
    ErrorString("Could not find reallocpointer in LargeAllocationlist");
}

void* DynamicHeapAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (!p)
        return Allocate(size, alignment);
    alignment = NormalizeAlignment(alignment);
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        const size_t oldSize = SizeOf(p);
        const size_t oldPadding = PaddingOf(p);
        char* raw = RawOf(p);
        PoolRecord* pool = TooLarge(size, alignment) ? nullptr : FindPool(raw);
        if (pool)
        {
            const size_t oldRawSize = tlsf_block_size(raw);
            Unpoison(raw, oldRawSize);
            char* newRaw = static_cast<char*>(tlsf_realloc(pool->tlsf, raw, RawSize(PlacedSize(size), alignment)));
            if (newRaw)
            {
                const size_t newPadding = PaddingFor(newRaw, alignment);
                if (newPadding != oldPadding)
                    memmove(newRaw + newPadding + kHeaderSize, newRaw + oldPadding + kHeaderSize,
                            oldSize < size ? oldSize : size);
                void* q = Write(newRaw, size, newPadding);
                PoisonTail(q, size, newRaw + tlsf_block_size(newRaw));
                RemoveBlockStatistics(oldSize);
                AddBlockStatistics(size);
                pool->allocatedBytes += tlsf_block_size(newRaw) - oldRawSize;
                return q;
            }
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
    if (LookUpAlignedPool(p))
        return true;
    OptionalLock lock(m_Mutex, m_UseLocking || !CurrentThreadIsMainThread());
    if (FindPool(p))
        return true;
    Mutex::AutoLock listLock(m_Mutex);
    return FindLargeBlock(p) != nullptr;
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
    int count = 0;
    for (LargeBlockRecord* large = m_LargeBlocks; large; large = large->next)
        ++count;
    return count;
}

size_t DynamicHeapAllocator::ReservedBytes()
{
    FlushCallingThreadCache();
    return m_ReservedBytes;
}
