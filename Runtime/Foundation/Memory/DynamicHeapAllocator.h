#pragma once

#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/ThreadHeapRecord.h"
#include "Foundation/Threads/Mutex.h"

#include <atomic>
#include <cstdint>

// Blocks from two-level segregated-fit pools taken from the C library, most recently used pool
// first; requests no pool can serve become large blocks of their own. One emptied pool is kept
// for reuse while other pools hold blocks; the others, and that one once no pool holds a block,
// go back to the C library. Requests below the split
// size use the small-pool list, the others the large-pool list.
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
        bool aligned; // memory from the aligned C library call, listed in the pool table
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

private:
    PoolRecord* FindPool(const void* raw);
    LargeBlockRecord* FindLargeBlock(const void* user) const;
    void IndexLargeBlock(LargeBlockRecord* large);
    void UnlinkLargeBlock(LargeBlockRecord* large);
    struct PoolSlot;
    PoolSlot* ProbePoolTable(uintptr_t base, bool vacant) const;
    PoolRecord* LookUpAlignedPool(const void* p) const;
    size_t PlacedSize(size_t size) const;
    bool ListAlignedPool(PoolRecord* pool);
    void UnlistAlignedPool(PoolRecord* pool);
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
    bool HasPoolWithBlocks() const;
    void MoveToFront(PoolRecord& list, PoolRecord* pool);
    void AddBlockStatistics(size_t size);
    void RemoveBlockStatistics(size_t size);
    void Histogram(int* buckets, int bucketCount, bool used);

    size_t m_SplitSize;
    PoolRecord m_SmallPools; // list heads of circular lists, guarded by m_Mutex
    PoolRecord m_LargePools;
    Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeBlockRecord* m_LargeBlocks; // guarded by m_Mutex
    // The large blocks by user address, open addressing (null free, kLargeSlotRemoved removed),
    // guarded by m_Mutex: a free or an ownership question finds its block without walking the
    // list, which holds every block where pools are off (the sanitizer builds). Should the
    // table ever lack room, it is dropped and the list walked as before.
    LargeBlockRecord** m_LargeTable = nullptr;
    size_t m_LargeTableSize = 0;  // a power of two, or 0
    size_t m_LargeTableFilled = 0; // slots holding a block or marked removed
    size_t m_LargeBlockCount = 0;
    bool m_LargeTableDropped = false;
    // An emptied pool kept in its list for the next requests while other pools hold blocks.
    PoolRecord* m_SparePool = nullptr;

    // Aligned pools by base address, open addressing; read without the lock. A slot's base is
    // written after its pool and cleared before it, so a reader that finds its base finds the pool.
    enum { kPoolTableSize = 256 };
    struct PoolSlot
    {
        std::atomic<uintptr_t> base;
        std::atomic<PoolRecord*> pool;
    };
    PoolSlot m_PoolTable[kPoolTableSize];
    int m_PoolShift; // log2 of the pool size when pools are aligned to it, else 0
    ThreadHeapRecordList m_RecordList;
};

// Pool size of the memory manager's fallback heap. Sanitizer builds use none, so that every
// block is a C library block of its own that the sanitizer watches.
size_t GetFallbackHeapPoolSize();
