#include "Foundation/Memory/AddressSanitizer.h"
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/AllocationHeader.h"
#include "Foundation/Memory/DynamicHeapAllocator.h"
#include "Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Foundation/Memory/LowLevelAllocator.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Memory/OrbelDefaultAllocator.h"
#include "Foundation/Memory/OwnershipMap.h"
#include "Foundation/Memory/TLSF.h"
#include "Foundation/Memory/ThreadHeapRecord.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#if ORBEL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }
const size_t* Words(const void* p) { return static_cast<const size_t*>(p); }

void Fill(void* p, size_t size, unsigned char seed)
{
    for (size_t i = 0; i < size; ++i)
        static_cast<unsigned char*>(p)[i] = static_cast<unsigned char>(seed + i);
}

bool Holds(const void* p, size_t size, unsigned char seed)
{
    for (size_t i = 0; i < size; ++i)
        if (static_cast<const unsigned char*>(p)[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}
} // namespace

TEST(OwnershipMap, MarksGranulesAcrossTheWholeAddressSpace)
{
    OwnershipMap map;
    const uintptr_t addresses[] = {0x1000, 0x7fff12345670, 0xffff800000000010, uintptr_t(0) - 16};
    for (uintptr_t a : addresses)
        ASSERT_TRUE(map.Set(reinterpret_cast<void*>(a)));
    for (uintptr_t a : addresses)
    {
        EXPECT_TRUE(map.Test(reinterpret_cast<void*>(a))) << std::hex << a;
        EXPECT_TRUE(map.Test(reinterpret_cast<void*>(a + 8))) << "same 16-byte granule";
        EXPECT_FALSE(map.Test(reinterpret_cast<void*>(a ^ 16))) << std::hex << a;
        EXPECT_FALSE(map.Test(reinterpret_cast<void*>(a ^ (uintptr_t(1) << 40)))) << "other span";
    }
    const size_t before = map.OverheadBytes();
    map.Clear(reinterpret_cast<void*>(addresses[1]));
    EXPECT_FALSE(map.Test(reinterpret_cast<void*>(addresses[1])));
    EXPECT_LT(map.OverheadBytes(), before); // the emptied leaf went back
    EXPECT_TRUE(map.Test(reinterpret_cast<void*>(addresses[0])));
}

// Maps that keep their leaves are used by many threads at once without a lock: threads that
// mark neighbouring granules of the same words lose none of each other's marks.
TEST(OwnershipMap, ThreadsMarkNeighbouringGranulesWithoutLosingMarks)
{
    OwnershipMap map(false);
    constexpr uintptr_t kBase = 0x7f0000100000;
    constexpr int kThreads = 4, kPerThread = 4096;
    auto granule = [](int t, int i) { return reinterpret_cast<void*>(kBase + uintptr_t(i * kThreads + t) * 16); };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&map, &granule, t] {
            for (int round = 0; round < 3; ++round)
                for (int i = 0; i < kPerThread; ++i)
                {
                    if (round == 1)
                        map.Clear(granule(t, i));
                    else
                        map.Set(granule(t, i));
                }
        });
    for (auto& thread : threads)
        thread.join();
    int marked = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            marked += map.Test(granule(t, i)) ? 1 : 0;
    EXPECT_EQ(kThreads * kPerThread, marked);
    EXPECT_FALSE(map.Test(reinterpret_cast<void*>(kBase + uintptr_t(kThreads * kPerThread) * 16)));
}

// Host words are 8 bytes: the header and the padding word are 8 bytes each (12 bytes of padding
// on a 4-byte-word target become 8 here) and the user pointer is still 16 bytes into the raw block.
TEST(OrbelDefaultAllocator, OneByteBlockCarriesHeaderAndPadding)
{
    OrbelDefaultAllocator heap("ALLOC_TEST");
    void* p = heap.Allocate(1, 16);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0u, Address(p) % 16);
    EXPECT_EQ(3u, Words(p)[-1]);
    EXPECT_EQ(8u, Words(p)[-2]);
    EXPECT_EQ(1u, heap.BlockSize(p));
    EXPECT_EQ(p, heap.HeaderOf(p));
    EXPECT_TRUE(heap.Contains(p));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(p) + 16));
    EXPECT_EQ(1u, heap.AllocatedBytes());
    EXPECT_EQ(1, heap.GetAllocationCount());
    EXPECT_GT(heap.AllocatedBytesWithOverhead(), heap.AllocatedBytes());
    heap.Deallocate(p);
    EXPECT_FALSE(heap.Contains(p));
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetAllocationCount());
    EXPECT_EQ(1u, heap.PeakAllocatedBytes());
    heap.Deallocate(nullptr);
}

TEST(OrbelDefaultAllocator, ReallocateKeepsDataAndAlignment)
{
    OrbelDefaultAllocator heap("ALLOC_TEST");
    for (int alignment : {16, 64, 256})
    {
        void* p = heap.Reallocate(nullptr, 40, alignment);
        Fill(p, 40, 7);
        for (size_t size : {200, 100000, 10, 3000})
        {
            void* q = heap.Reallocate(p, size, alignment);
            ASSERT_NE(nullptr, q);
            EXPECT_EQ(0u, Address(q) % alignment);
            EXPECT_TRUE(Holds(q, 10, 7)) << size << " at alignment " << alignment;
            EXPECT_EQ(size, heap.BlockSize(q));
            EXPECT_TRUE(heap.Contains(q));
            if (q != p)
            {
                EXPECT_FALSE(heap.Contains(p));
            }
            p = q;
        }
        EXPECT_EQ(3000u, heap.AllocatedBytes());
        heap.Deallocate(p);
    }
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(nullptr, heap.Allocate(SIZE_MAX - 8, 16));
}

// A freed small block waits in the cache whatever alignment placed it, so the next 16-aligned
// request of its class may get a block whose data sits far into its raw block; growing that
// block keeps its data.
TEST(OrbelDefaultAllocator, ReallocateKeepsTheDataOfACachedBlockPlacedForAWiderAlignment)
{
    OrbelDefaultAllocator heap("ALLOC_TEST");
    for (int wide : {64, 256, 512})
    {
        heap.Deallocate(heap.Allocate(8, wide));
        void* p = heap.Allocate(8, 16);
        Fill(p, 8, 5);
        void* q = heap.Reallocate(p, 16, 16);
        ASSERT_NE(nullptr, q);
        EXPECT_TRUE(Holds(q, 8, 5)) << "first placed at alignment " << wide;
        heap.Deallocate(q);
    }
    EXPECT_EQ(0u, heap.AllocatedBytes());
}

// Small blocks a thread frees wait in its cache for its next requests: while they wait the heap
// does not own them, and a block taken from the cache is owned again with its new size. A thread
// that ends gives its cached blocks back.
TEST(OrbelDefaultAllocator, CachedBlocksAreOwnedOnlyWhileLive)
{
    OrbelDefaultAllocator heap("ALLOC_TEST");
    std::vector<void*> blocks;
    for (size_t size : {24, 40, 500})
        blocks.push_back(heap.Allocate(size, 16));
    for (void* p : blocks)
        heap.Deallocate(p);
    for (void* p : blocks)
        EXPECT_FALSE(heap.Contains(p));
    EXPECT_EQ(0u, heap.AllocatedBytes());

    std::vector<void*> again;
    for (size_t size : {30, 33, 497})
    {
        void* p = heap.Allocate(size, 16);
        Fill(p, size, 9);
        EXPECT_TRUE(heap.Contains(p));
        EXPECT_EQ(size, heap.BlockSize(p));
        EXPECT_EQ(size, Words(p)[-1] >> 1);
        again.push_back(p);
    }
    EXPECT_EQ(30u + 33u + 497u, heap.AllocatedBytes());
    for (void* p : again)
        heap.Deallocate(p);

    std::thread([&heap] {
        void* p = heap.Allocate(64, 16);
        heap.Deallocate(p);
        EXPECT_FALSE(heap.Contains(p));
    }).join();
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetAllocationCount());
}

namespace
{
// Bytes behind p up to the end of its raw block: what a cache may hand out again.
size_t OrbelRoom(const void* p)
{
    const char* raw = AllocationHeader::RawOf(p);
    return LowLevelAllocator::SizeOf(raw) - size_t(static_cast<const char*>(p) - raw);
}

size_t DynamicRoom(const void* p)
{
    char* raw = DynamicHeapAllocator::RawBlockOf(p);
    return tlsf_block_size(raw) - size_t(static_cast<const char*>(p) - raw);
}

// A freed small block goes to the cache of the class its size gives, whatever alignment it was
// asked with and however it got its size, so every small block must have its class's room: a
// 64-aligned 20-byte block may serve a 32-byte request next.
template<class Heap>
void ExpectClassRoomForSmallBlocks(Heap& heap, size_t (*room)(const void*))
{
    struct Case
    {
        size_t size;
        int alignment;
    };
    const Case cases[] = {{0, 16}, {1, 16}, {17, 32}, {20, 64}, {33, 64}, {200, 128}, {500, 32}, {512, 16}};
    std::vector<void*> blocks;
    for (const Case& c : cases)
    {
        void* p = heap.Allocate(c.size, c.alignment);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0u, Address(p) % size_t(c.alignment));
        const size_t classBytes = c.size == 0 ? 16 : (c.size + 15) / 16 * 16;
        EXPECT_GE(room(p), classBytes) << c.size << " bytes aligned to " << c.alignment;
        blocks.push_back(p);
    }
    // Shrinking and growing within the small sizes keeps the room of the new size's class.
    void* q = heap.Allocate(600, 16);
    for (size_t size : {20, 100, 497})
    {
        q = heap.Reallocate(q, size, 64);
        ASSERT_NE(nullptr, q);
        EXPECT_GE(room(q), (size + 15) / 16 * 16) << size;
    }
    blocks.push_back(q);
    for (void* p : blocks)
        heap.Deallocate(p);
    // The freed blocks serve full-class requests of the classes their sizes gave.
    std::vector<void*> again;
    for (size_t size : {16, 32, 48, 208, 512})
    {
        void* p = heap.Allocate(size, 16);
        ASSERT_NE(nullptr, p);
        EXPECT_GE(room(p), size);
        Fill(p, size, 3);
        again.push_back(p);
    }
    for (void* p : again)
        heap.Deallocate(p);
    EXPECT_EQ(0u, heap.AllocatedBytes());
}

} // namespace

TEST(OrbelDefaultAllocator, SmallBlocksOfAnyAlignmentHaveTheirClassRoom)
{
    // Sanitizer builds cache no blocks and give each exactly what it asked for.
    if (ORBEL_ADDRESS_SANITIZER)
        GTEST_SKIP();
    OrbelDefaultAllocator heap("ALLOC_TEST");
    ExpectClassRoomForSmallBlocks(heap, &OrbelRoom);
}

TEST(DynamicHeapAllocator, SmallBlocksOfAnyAlignmentHaveTheirClassRoom)
{
    DynamicHeapAllocator heap(0x100000, 0, true, "ALLOC_TEST");
    ExpectClassRoomForSmallBlocks(heap, &DynamicRoom);
    EXPECT_TRUE(heap.CheckConsistency());
}

TEST(IphoneNewLabelAllocator, AnswersOnlyForItsOwnBlocks)
{
    IphoneNewLabelAllocator heap;
    EXPECT_STREQ("IOS new_delete", heap.GetName());
    void* p = heap.Allocate(40, 64);
    EXPECT_EQ(0u, Address(p) % 16);
    EXPECT_TRUE(heap.Contains(p));
    EXPECT_GE(heap.SystemBlockSize(p), 40u);
    int local = 0;
    void* foreign = std::malloc(32);
    EXPECT_FALSE(heap.Contains(&local));
    EXPECT_FALSE(heap.Contains(foreign));
    EXPECT_EQ(0u, heap.SystemBlockSize(&local));
    Fill(p, 40, 3);
    void* q = heap.Reallocate(p, 4000, 16);
    EXPECT_TRUE(heap.Contains(q));
    EXPECT_TRUE(Holds(q, 40, 3));
    heap.Deallocate(q);
    EXPECT_FALSE(heap.Contains(q));
    std::free(foreign);
}

namespace
{
constexpr size_t kTestPool = 64 * 1024;
}

TEST(DynamicHeapAllocator, PoolsAreTakenAndReturnedWithReservedBytes)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    EXPECT_EQ(0u, heap.ReservedBytes());
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(200, 32);
    EXPECT_EQ(0u, Address(b) % 32);
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ(kTestPool, heap.ReservedBytes());
    EXPECT_EQ(300u, heap.AllocatedBytes());
    EXPECT_TRUE(heap.Contains(a));
    EXPECT_EQ(100u, heap.BlockSize(a));
    EXPECT_EQ(a, heap.HeaderOf(a));

    heap.Deallocate(a);
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(b); // the pool's last block: its memory goes back
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetAllocationCount());
    EXPECT_FALSE(heap.Contains(a));
}

TEST(DynamicHeapAllocator, BigRequestsBecomeLargeBlocks)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    std::vector<void*> fill;
    for (int i = 0; i < 3; ++i)
        fill.push_back(heap.Allocate(15000, 16)); // most of the first pool
    ASSERT_EQ(1, heap.GetPoolCount());
    void* big = heap.Allocate(kTestPool / 4, 16); // front pool cannot serve it: no new pool
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ(1, heap.GetLargeBlockCount());
    EXPECT_EQ(kTestPool + kTestPool / 4, heap.ReservedBytes());
    EXPECT_TRUE(heap.Contains(big));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(big) + 16));

    Fill(big, 1000, 9);
    void* moved = heap.Reallocate(big, kTestPool, 16);
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(big, moved);
    EXPECT_TRUE(Holds(moved, 1000, 9));
    EXPECT_EQ(1, heap.GetLargeBlockCount());
    EXPECT_EQ(kTestPool + kTestPool, heap.ReservedBytes());

    heap.Deallocate(moved);
    for (void* p : fill)
        heap.Deallocate(p);
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
    EXPECT_EQ(0u, heap.AllocatedBytes());
}

// Without pools every block is a large block (the sanitizer builds' heap): many of them, freed
// oldest first, then every other one, keep their ownership and figures exact as the index grows,
// drops removed entries and refills.
TEST(DynamicHeapAllocator, APoolLessHeapFindsEachOfManyLargeBlocks)
{
    DynamicHeapAllocator heap(0, 0, true, "ALLOC_TEST_POOLLESS");
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i)
    {
        blocks.push_back(heap.Allocate(size_t(16 + i % 64), 16));
        Fill(blocks.back(), 16, i % 251);
    }
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(5000, heap.GetLargeBlockCount());
    for (size_t i = 0; i < blocks.size(); i += 2)
        heap.Deallocate(blocks[i]);
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(heap.Allocate(32, 16));
    EXPECT_EQ(5500, heap.GetLargeBlockCount());
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const bool live = i >= 5000 || i % 2 == 1;
        if (live && i < 5000)
            EXPECT_TRUE(Holds(blocks[i], 16, int(i % 251))) << i;
        if (live)
            EXPECT_TRUE(heap.Contains(blocks[i])) << i;
        EXPECT_FALSE(heap.Contains(static_cast<char*>(blocks[i]) + 16)) << i;
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i >= 5000 || i % 2 == 1)
            heap.Deallocate(blocks[i]);
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0u, heap.ReservedBytes());
}

TEST(DynamicHeapAllocator, MorePoolsWhenFullAndReallocInPools)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i)
    {
        blocks.push_back(heap.Allocate(4000, 16));
        Fill(blocks.back(), 4000, static_cast<unsigned char>(i));
    }
    EXPECT_GE(heap.GetPoolCount(), 3);
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    for (size_t i = 0; i < blocks.size(); i += 2)
    {
        void* q = heap.Reallocate(blocks[i], 6000, 64);
        ASSERT_NE(nullptr, q);
        EXPECT_EQ(0u, Address(q) % 64);
        EXPECT_TRUE(Holds(q, 4000, static_cast<unsigned char>(i)));
        blocks[i] = q;
    }
    EXPECT_EQ(20u * 6000 + 20u * 4000, heap.AllocatedBytes());
    EXPECT_TRUE(heap.CheckConsistency());
    int used[32] = {}, freeBuckets[32];
    heap.UsedBlockHistogram(used, 32);
    heap.FreeBlockHistogram(freeBuckets, 32);
    // Raw requests of 4,023 and 6,071 bytes are rounded to 4,032 and 6,144 before reaching the pools.
    EXPECT_EQ(20, used[11]);
    EXPECT_EQ(20, used[12]);
    for (void* p : blocks)
        heap.Deallocate(p);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
}

// A pool emptied while another holds blocks stays for the next requests; of two emptied pools
// one goes back, and the last when no pool holds a block.
TEST(DynamicHeapAllocator, AnEmptiedPoolIsKeptWhileOtherPoolsHoldBlocks)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    std::vector<std::vector<void*>> byPool(1);
    while (heap.GetPoolCount() < 3)
    {
        const int pools = heap.GetPoolCount();
        void* p = heap.Allocate(4000, 16);
        if (heap.GetPoolCount() != pools && pools != 0)
            byPool.emplace_back();
        byPool.back().push_back(p);
    }
    ASSERT_EQ(3u, byPool.size());
    const size_t firstPoolBlocks = byPool[0].size();
    for (void* p : byPool[0])
        heap.Deallocate(p);
    EXPECT_EQ(3, heap.GetPoolCount());
    EXPECT_EQ(3 * kTestPool, heap.ReservedBytes());

    // The kept pool serves the same load again: no new pool is taken.
    byPool[0].clear();
    for (size_t i = 0; i < firstPoolBlocks; ++i)
        byPool[0].push_back(heap.Allocate(4000, 16));
    EXPECT_EQ(3, heap.GetPoolCount());
    EXPECT_EQ(3 * kTestPool, heap.ReservedBytes());
    EXPECT_TRUE(heap.CheckConsistency());

    // Two pools emptied while the third holds blocks: one of them is kept.
    for (int pool = 0; pool < 2; ++pool)
        for (void* p : byPool[size_t(pool)])
            heap.Deallocate(p);
    EXPECT_EQ(2, heap.GetPoolCount());
    EXPECT_EQ(2 * kTestPool, heap.ReservedBytes());

    for (void* p : byPool[2])
        heap.Deallocate(p);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
    EXPECT_EQ(0u, heap.AllocatedBytes());
}

// The block is looked up before the statistics change: freeing a pointer the heap does not own
// logs the error and leaves the figures as they were.
TEST(DynamicHeapAllocator, FreeingAnUnknownBlockLogsAndKeepsStatistics)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    DynamicHeapAllocator other(kTestPool, 0, true, "ALLOC_TEST_OTHER");
    void* mine = heap.Allocate(64, 16);
    void* foreign = other.Allocate(kTestPool, 16); // a large block of the other heap
    const size_t allocated = heap.AllocatedBytes();
    const size_t withOverhead = heap.AllocatedBytesWithOverhead();
    {
        LogCapture capture;
        heap.Deallocate(foreign);
        ASSERT_EQ(1u, LogCapture::s_Entries.size());
        EXPECT_EQ("Could not find reallocpointer in LargeAllocationlist", LogCapture::s_Entries[0].message);
    }
    EXPECT_EQ(allocated, heap.AllocatedBytes());
    EXPECT_EQ(withOverhead, heap.AllocatedBytesWithOverhead());
    EXPECT_EQ(1, heap.GetAllocationCount());
    heap.Deallocate(mine);
    other.Deallocate(foreign);
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0u, other.AllocatedBytes());
}

TEST(DynamicHeapAllocator, ThreadsShareTheLockedHeap)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    auto work = [&heap](int seed) {
        std::vector<void*> live;
        for (int i = 0; i < 2000; ++i)
        {
            if (live.size() < 50 && (i * 7 + seed) % 3 != 0)
            {
                const size_t size = 16 + size_t((i * 131 + seed) % 900);
                void* p = heap.Allocate(size, 16);
                Fill(p, size, static_cast<unsigned char>(size));
                live.push_back(p);
            }
            else if (!live.empty())
            {
                void* p = live.back();
                live.pop_back();
                ASSERT_TRUE(Holds(p, heap.BlockSize(p), static_cast<unsigned char>(heap.BlockSize(p))));
                heap.Deallocate(p);
            }
            EXPECT_TRUE(live.empty() || heap.Contains(live.front()));
        }
        for (void* p : live)
            heap.Deallocate(p);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, t);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetAllocationCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
}


// Threads refilling their caches at once take their blocks from pools of their own, so no two
// threads' small blocks share a cache line; a pool whose thread ended serves the next thread.
TEST(DynamicHeapAllocator, ThreadsRefillFromPoolsOfTheirOwn)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    auto span = [](const void* p) { return Address(p) / kTestPool; };
    void* mine = heap.Allocate(48, 16);
    uintptr_t otherSpan = 0;
    std::thread([&] {
        void* theirs = heap.Allocate(48, 16);
        otherSpan = span(theirs);
        heap.Deallocate(theirs);
        void* keep = heap.Allocate(48, 16);
        EXPECT_EQ(otherSpan, span(keep));
        heap.Deallocate(keep);
    }).join();
    EXPECT_NE(span(mine), otherSpan);
    // The ended thread's pool is the emptied one kept for reuse.
    EXPECT_EQ(2, heap.GetPoolCount());
    std::thread([&] {
        void* next = heap.Allocate(48, 16);
        EXPECT_EQ(otherSpan, span(next));
        heap.Deallocate(next);
    }).join();
    EXPECT_EQ(2, heap.GetPoolCount());
    heap.Deallocate(mine);
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetPoolCount());
}
// Small blocks freed on another thread go to that thread's cache; when it ends they go back to
// their pools, and the figures and pools come out as if every free had reached the pools.
TEST(DynamicHeapAllocator, BlocksFreedOnAnotherThreadReturnWhenItEnds)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i)
    {
        blocks.push_back(heap.Allocate(16 + size_t(i % 32) * 16, 16));
        Fill(blocks.back(), 16, static_cast<unsigned char>(i));
    }
    const size_t reserved = heap.ReservedBytes();
    EXPECT_GE(reserved, kTestPool);
    std::thread freer([&heap, &blocks] {
        for (size_t i = 0; i < blocks.size(); i += 2)
            heap.Deallocate(blocks[i]);
        // The freeing thread's cache serves its own next request of a class it holds.
        void* again = heap.Allocate(40, 16);
        EXPECT_TRUE(heap.Contains(again));
        heap.Deallocate(again);
    });
    freer.join();
    EXPECT_EQ(150, heap.GetAllocationCount());
    for (size_t i = 1; i < blocks.size(); i += 2)
    {
        ASSERT_TRUE(Holds(blocks[i], 16, static_cast<unsigned char>(i)));
        heap.Deallocate(blocks[i]);
    }
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0, heap.GetAllocationCount());
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.ReservedBytes());
    EXPECT_TRUE(heap.CheckConsistency());
}

// An emptied pool goes back and a new one serves the next request; a heap destroyed while a
// live thread still caches its blocks leaves that thread working with the heap built after it,
// even at the same address.
TEST(DynamicHeapAllocator, EmptiedPoolsAndDestroyedHeapsLeaveNoStaleCache)
{
    alignas(DynamicHeapAllocator) unsigned char storage[sizeof(DynamicHeapAllocator)];
    DynamicHeapAllocator* heap = new (storage) DynamicHeapAllocator(kTestPool, 0, true, "ALLOC_TEST_FIRST");
    std::atomic<int> stage{0};
    std::thread worker([&heap, &stage] {
        void* p = heap->Allocate(64, 16);
        heap->Deallocate(p); // cached by this thread
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
        // The first heap is gone; its cached block must not be handed out by the second.
        for (int round = 0; round < 2; ++round)
        {
            std::vector<void*> live;
            for (int i = 0; i < 200; ++i)
            {
                live.push_back(heap->Allocate(64, 16));
                Fill(live.back(), 64, static_cast<unsigned char>(i));
            }
            for (size_t i = 0; i < live.size(); ++i)
            {
                EXPECT_TRUE(Holds(live[i], 64, static_cast<unsigned char>(i)));
                heap->Deallocate(live[i]);
            }
            EXPECT_EQ(0, heap->GetPoolCount()) << "round " << round;
        }
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    heap->~DynamicHeapAllocator();
    heap = new (storage) DynamicHeapAllocator(kTestPool, 0, true, "ALLOC_TEST_SECOND");
    stage = 2;
    worker.join();
    EXPECT_EQ(0u, heap->AllocatedBytes());
    EXPECT_EQ(0u, heap->ReservedBytes());
    heap->~DynamicHeapAllocator();
}

// Blocks of the default heap freed on another thread: its statistics and the label counters
// come back to where they were once both threads are done, whichever thread counted what.
TEST(OrbelDefaultAllocator, BlocksFreedOnAnotherThreadKeepFiguresExact)
{
    MemoryThreadInitialize();
    EngineMemoryManager& manager = GetEngineMemoryManager();
    OrbelDefaultAllocator heap("ALLOC_TEST");
    const long long labelBlocks = manager.GetLabelAllocationCount(kMemPhysics);
    const long long labelBytes = manager.GetLabelAllocatedBytes(kMemPhysics);
    std::vector<void*> blocks, labelled;
    for (int i = 0; i < 200; ++i)
    {
        blocks.push_back(heap.Allocate(16 + size_t(i % 40) * 16, 16));
        Fill(blocks.back(), 16, static_cast<unsigned char>(i));
        labelled.push_back(MallocWithLabel(24 + size_t(i), 16, kMemPhysics, 0, "", __LINE__));
    }
    EXPECT_EQ(200, heap.GetAllocationCount());
    EXPECT_EQ(labelBlocks + 200, manager.GetLabelAllocationCount(kMemPhysics));
    std::thread freer([&] {
        for (void* p : blocks)
            heap.Deallocate(p);
        for (void* p : labelled)
            FreeWithLabel(p, kMemPhysics);
        // A cached block is not the heap's until handed out again.
        EXPECT_FALSE(heap.Contains(blocks[0]));
        void* again = heap.Allocate(20, 16);
        EXPECT_TRUE(heap.Contains(again));
        EXPECT_EQ(20u, heap.BlockSize(again));
        heap.Deallocate(again);
        EXPECT_EQ(0, heap.GetAllocationCount());
    });
    freer.join();
    EXPECT_EQ(0, heap.GetAllocationCount());
    EXPECT_EQ(0u, heap.AllocatedBytes());
    EXPECT_EQ(0u, heap.ReservedBytes());
    EXPECT_EQ(labelBlocks, manager.GetLabelAllocationCount(kMemPhysics));
    EXPECT_EQ(labelBytes, manager.GetLabelAllocatedBytes(kMemPhysics));
    for (void* p : blocks)
        EXPECT_FALSE(heap.Contains(p));
}

// A thread has a few record slots and heaps take them by turns: with more heaps alive than
// slots, some share a preferred slot and some get none, and each heap still counts only its own
// blocks and caches only its own.
TEST(OrbelDefaultAllocator, MoreHeapsThanRecordSlotsKeepTheirOwnFigures)
{
    constexpr int kHeaps = 3 * ThreadHeapSlots::kCount / 2;
    std::vector<std::unique_ptr<OrbelDefaultAllocator>> heaps;
    for (int h = 0; h < kHeaps; ++h)
        heaps.push_back(std::make_unique<OrbelDefaultAllocator>("ALLOC_TEST"));
    auto exercise = [&heaps] {
        std::vector<std::vector<void*>> blocks(heaps.size());
        for (int round = 0; round < 3; ++round)
            for (size_t h = 0; h < heaps.size(); ++h)
                for (int i = 0; i <= int(h % 4); ++i)
                    blocks[h].push_back(heaps[h]->Allocate(16 * (h + 1), 16));
        for (size_t h = 0; h < heaps.size(); ++h)
        {
            const size_t count = blocks[h].size();
            EXPECT_EQ(int(count), heaps[h]->GetAllocationCount()) << h;
            EXPECT_EQ(count * 16 * (h + 1), heaps[h]->AllocatedBytes()) << h;
            for (void* p : blocks[h])
                EXPECT_TRUE(heaps[h]->Contains(p));
            EXPECT_FALSE(heaps[(h + 1) % heaps.size()]->Contains(blocks[h][0]));
        }
        // Freed and taken again: every heap's blocks come back from its own cache only.
        for (size_t h = 0; h < heaps.size(); ++h)
            for (void* p : blocks[h])
                heaps[h]->Deallocate(p);
        for (size_t h = 0; h < heaps.size(); ++h)
        {
            void* p = heaps[h]->Allocate(16 * (h + 1), 16);
            EXPECT_TRUE(heaps[h]->Contains(p));
            EXPECT_EQ(1, heaps[h]->GetAllocationCount()) << h;
            heaps[h]->Deallocate(p);
            EXPECT_EQ(0u, heaps[h]->AllocatedBytes()) << h;
        }
    };
    exercise();
    std::thread(exercise).join();
}

TEST(HeapRouting, EveryLabelIsServedAndCountersReturnToZero)
{
    MemoryThreadInitialize();
    EngineMemoryManager& manager = GetEngineMemoryManager();
    std::vector<void*> blocks(kMemLabelCount);
    // Sized up front: global new and delete count under NewDelete too.
    std::vector<long long> countBefore(kMemLabelCount), bytesBefore(kMemLabelCount);
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        countBefore[label] = manager.GetLabelAllocationCount(label);
        bytesBefore[label] = manager.GetLabelAllocatedBytes(label);
    }
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        blocks[label] = MallocWithLabel(24 + size_t(label), 16, label, 0, "", __LINE__);
        ASSERT_NE(nullptr, blocks[label]) << GetMemoryLabelName(label);
        Fill(blocks[label], 24 + size_t(label), static_cast<unsigned char>(label));
        BaseAllocator* owner = manager.FindOwner(blocks[label]);
        ASSERT_NE(nullptr, owner) << GetMemoryLabelName(label);
        if (label != kMemTempAlloc)
        {
            EXPECT_EQ(manager.GetAllocator(label), owner) << GetMemoryLabelName(label);
        }
    }
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        blocks[label] = ReallocWithLabel(blocks[label], 5000, 32, label, 0, "", __LINE__);
        EXPECT_TRUE(Holds(blocks[label], 24 + size_t(label), static_cast<unsigned char>(label))) << GetMemoryLabelName(label);
    }
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        FreeWithLabel(blocks[label], label);
        EXPECT_EQ(countBefore[label], manager.GetLabelAllocationCount(label)) << GetMemoryLabelName(label);
        EXPECT_EQ(bytesBefore[label], manager.GetLabelAllocatedBytes(label)) << GetMemoryLabelName(label);
    }
    // Static strings live in the fallback heap, whose blocks carry the common header.
    void* text = MallocWithLabel(5, 16, kMemStaticString, 0, "", __LINE__);
    EXPECT_STREQ("ALLOC_FALLBACK", manager.FindOwner(text)->GetName());
    EXPECT_EQ(text, manager.FindOwner(text)->HeaderOf(text));
    FreeWithLabel(text, kMemStaticString);
}

#if ORBEL_ADDRESS_SANITIZER
// The sanitizer still sees overruns of blocks from our heaps, including the fallback heap.
TEST(HeapSanitizerDeathTest, OverrunPastPayloadIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (MemoryLabel label : {kMemDefault, kMemStaticString, kMemBaseObject})
    {
        EXPECT_DEATH(
            {
                MemoryThreadInitialize();
                char* volatile p = static_cast<char*>(MallocWithLabel(13, 16, label, 0, "", 0));
                p[13] = 1;
            },
            "heap-buffer-overflow|use-after-poison")
            << GetMemoryLabelName(label);
    }
}

// Instrumented code poisons words inside the blocks it gets (array cookies of new[]); a pool
// block handed out again after its free is addressable whole, or the heap's own free-list
// writes into it would be reported as overruns.
TEST(HeapSanitizerTest, PoisonInsideAFreedPoolBlockIsLiftedForItsNextUse)
{
    DynamicHeapAllocator heap(kTestPool, 0, true, "ALLOC_TEST_DYNAMIC");
    for (int round = 0; round < 2; ++round)
    {
        char* p = static_cast<char*>(heap.Allocate(200, 16));
        ASSERT_NE(nullptr, p);
        ASAN_POISON_MEMORY_REGION(p + 64, 8);
        heap.Deallocate(p);
    }
    char* q = static_cast<char*>(heap.Allocate(200, 16));
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(q, 200));
    heap.Deallocate(q);
}
#endif
