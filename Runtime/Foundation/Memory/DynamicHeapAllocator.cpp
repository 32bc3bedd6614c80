#include "Foundation/Memory/DynamicHeapAllocator.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/LowLevelAllocator.h"
#include "Foundation/Memory/TLSF.h"
#include "Foundation/Threads/CurrentThread.h"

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
    : BaseAllocator(name), m_SplitSize(splitSize), m_UseLocking(useLocking), m_PoolSize(poolSize), m_LargeBlocks(nullptr)
{
    InitList(m_SmallPools);
    InitList(m_LargePools);
}

// Pools go back to the C library; large blocks are left where they are.
DynamicHeapAllocator::~DynamicHeapAllocator()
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

DynamicHeapAllocator::PoolRecord* DynamicHeapAllocator::FindPool(const void* raw)
{
    for (PoolRecord* list : {&m_SmallPools, &m_LargePools})
        for (PoolRecord* pool = list->next; pool != list; pool = pool->next)
            if (PoolHolds(pool, raw))
                return pool;
    return nullptr;
}

void* DynamicHeapAllocator::Allocate(size_t size, int alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (TooLarge(size, alignment))
    {
        ConsolePrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t n = RoundRequest(RawSize(size, alignment));
    PoolRecord& list = n < m_SplitSize ? m_SmallPools : m_LargePools;

    PoolRecord* pool = list.next != &list ? list.next : nullptr;
    void* raw = pool ? tlsf_malloc(pool->tlsf, n) : nullptr;
    if (!raw && size < m_PoolSize / 4)
    {
        pool = nullptr;
        for (PoolRecord* candidate = list.next; candidate != &list; candidate = candidate->next)
        {
            raw = tlsf_malloc(candidate->tlsf, n);
            if (raw)
            {
                pool = candidate;
                MoveToFront(list, pool);
                break;
            }
        }
        if (!raw)
        {
            pool = CreatePool(list, n);
            raw = pool ? tlsf_malloc(pool->tlsf, n) : nullptr;
        }
    }

    LargeBlockRecord* large = nullptr;
    size_t rawSize = 0;
    if (raw)
    {
        pool->blockCount += 1;
        pool->allocatedBytes += size;
        rawSize = tlsf_block_size(raw);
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
        Mutex::AutoLock listLock(m_Mutex);
        large->next = m_LargeBlocks;
        m_LargeBlocks = large;
    }

    void* p = Write(raw, size, PaddingFor(raw, alignment));
    PoisonTail(p, size, static_cast<char*>(raw) + rawSize);
    AddBlockStatistics(size);
    if (large)
        large->user = p;
    return p;
}

void DynamicHeapAllocator::Deallocate(void* p)
{
    if (!p)
        return;
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t size = SizeOf(p);
    char* raw = RawOf(p);

    // The block is found before the statistics change, so an unknown pointer leaves them intact.
    if (PoolRecord* pool = FindPool(raw))
    {
        RemoveBlockStatistics(size);
        pool->blockCount -= 1;
        pool->allocatedBytes -= size;
        Unpoison(raw, tlsf_block_size(raw));
        tlsf_free(pool->tlsf, raw);
        if (pool->blockCount == 0)
            ReleasePool(pool);
        return;
    }

    Mutex::AutoLock listLock(m_Mutex);
    for (LargeBlockRecord** link = &m_LargeBlocks; *link; link = &(*link)->next)
    {
        LargeBlockRecord* large = *link;
        if (large->raw != raw)
            continue;
        RemoveBlockStatistics(size);
        Unpoison(raw, LowLevelAllocator::SizeOf(raw));
        LowLevelAllocator::Free(raw);
        m_ReservedBytes -= large->size;
        *link = large->next;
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
            char* newRaw = static_cast<char*>(tlsf_realloc(pool->tlsf, raw, RawSize(size, alignment)));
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
                pool->allocatedBytes += size - oldSize;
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
    OptionalLock lock(m_Mutex, m_UseLocking || !CurrentThreadIsMainThread());
    if (FindPool(p))
        return true;
    for (LargeBlockRecord* large = m_LargeBlocks; large; large = large->next)
        if (large->user == p)
            return true;
    return false;
}

bool DynamicHeapAllocator::CheckConsistency()
{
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
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < bucketCount; ++i)
        buckets[i] = 0;
    Histogram(buckets, bucketCount, false);
}

void DynamicHeapAllocator::UsedBlockHistogram(int* buckets, int bucketCount)
{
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
