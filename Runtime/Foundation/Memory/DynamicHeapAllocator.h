#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/ThreadHeapRecord.h"
#include "Foundation/Threads/Mutex.h"

#include <cstdint>

// Blocks from two-level segregated-fit pools taken from the C library, most recently used pool
// first; requests no pool can serve become large blocks of their own. One emptied pool is kept
// for reuse while other pools hold blocks; the others, and that one once no pool holds a block,
// go back to the C library. Requests below the split size use the small-pool list, the others
// the large-pool list. Every raw block starts with a word naming its pool's record or its
// large-block record, and every live block carries the heap's owner code in the block owner map
// (BlockOwners.h): ownership and a block's place are known from the block alone, however many
// pools and large blocks the heap holds.
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t splitSize, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool CheckConsistency() override;
    void FreeBlockHistogram(int* buckets, int bucketCount) override;
    void UsedBlockHistogram(int* buckets, int bucketCount) override;
    size_t BlockSize(const void* p) override;
    void* HeaderOf(const void* p) override;
    size_t ReservedBytes() override;
    void ReleaseThreadRecord(ThreadHeapRecord& record) override;

    int GetPoolCount();
    int GetLargeBlockCount();

    struct PoolRecord
    {
        PoolRecord* prev;
        PoolRecord* next;
        void* tlsf;
        char* memory;
        size_t size;
        int blockCount;
        size_t allocatedBytes;
        // The thread whose cache refills this pool serves first (null: none), so that blocks
        // of threads refilling at once lie in pools of their own and share no cache line.
        const ThreadHeapRecord* refillOwner;
    };
    struct LargeBlockRecord
    {
        LargeBlockRecord* prev;
        LargeBlockRecord* next;
        void* raw;
        void* user;
        size_t size;
    };

    // The raw block of one of this heap's blocks: the pool's (or the large block's) memory that
    // begins with the block's place word.
    static char* RawBlockOf(const void* p);

private:
    void LinkLargeBlock(LargeBlockRecord* large);
    void UnlinkLargeBlock(LargeBlockRecord* large);
    size_t PlacedSize(size_t size) const;
    void* AllocateFromPools(PoolRecord& list, size_t n, size_t size, PoolRecord*& pool);
    void* AllocateFromListedPools(PoolRecord& list, size_t n, size_t size, PoolRecord*& pool);
    void* RefillThreadCache(ThreadHeapRecord& record, int sizeClass);
    void* AllocateForRefill(PoolRecord& list, const ThreadHeapRecord& record, size_t n, PoolRecord*& pool);
    void DrainThreadCache(ThreadHeapRecord& record, int sizeClass, int keep);
    void ReturnCachedBlock(void* p);
    void FlushCallingThreadCache();
    PoolRecord* CreatePool(PoolRecord& list, size_t request);
    void ReleasePool(PoolRecord* pool);
    void PoolEmptied(PoolRecord* pool);
    void TakeFromPool(PoolRecord* pool, size_t rawSize);
    void MoveToFront(PoolRecord& list, PoolRecord* pool);
    void AddBlockStatistics(size_t size);
    void RemoveBlockStatistics(size_t size);
    void Histogram(int* buckets, int bucketCount, bool used);
    // Frees one of this heap's blocks whose mark is already cleared.
    void ReleaseBlock(void* p);

    size_t m_SplitSize;
    PoolRecord m_SmallPools; // list heads of circular lists, guarded by m_Mutex
    PoolRecord m_LargePools;
    Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeBlocks; // guarded by m_Mutex
    size_t m_LargeBlockCount = 0;
    // Pools holding at least one block, and an emptied pool kept in its list for the next
    // requests while other pools hold blocks (guarded as the lists are).
    size_t m_PoolsWithBlocks = 0;
    PoolRecord* m_SparePool = nullptr;
    // Whether threads keep the small blocks they free for their next requests.
    bool m_CacheSmallBlocks;
    uint8_t m_OwnerCode;
    ThreadHeapRecordList m_RecordList;
};

// Pool size of the memory manager's fallback heap. Sanitizer builds use none, so that every
// block is a C library block of its own that the sanitizer watches.
size_t GetFallbackHeapPoolSize();
