/*
 * Exercises two allocators that hand out reusable items: FixedBlockPool, which carves equal blocks
 * out of larger bubbles, and IDPool, which gives out small integers. Both reuse the most recently
 * freed item first. The pool tests compare the live allocation count of a memory label before and
 * after, so a leaked bubble or pool object shows up as a difference.
 */
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/FixedBlockPool.h"
#include "Foundation/Memory/IDPool.h"
#include "Foundation/Memory/MemoryManager.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
struct FixedBlockPoolTest : ::testing::Test
{
    // Prepares this thread's engine memory before a test reads label counts or creates a pool.
    void SetUp() override { MemoryThreadInitialize(); }
    long long Blocks(MemoryLabel label) { return GetEngineMemoryManager().GetLabelAllocationCount(label); }
};
} // namespace

// The free-list link is a host pointer, so blocks are at least 8 bytes here (4 on 4-byte pointers).
TEST_F(FixedBlockPoolTest, TinyBlocksAreRaisedToHoldTheLink)
{
    FixedBlockPool pool(false, "tiny", 2, 4096, kMemPoolAlloc);
    EXPECT_EQ(int(sizeof(void*)), pool.GetBlockSize());
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(a + sizeof(void*), b);
}

TEST_F(FixedBlockPoolTest, BubblesGrowOnDemandAndAreReturnedAtOnce)
{
    const long long before = Blocks(kMemSerialization);
    FixedBlockPool pool(true, "objects", 12, 4096, kMemSerialization);
    EXPECT_EQ(0, pool.GetBubbleCount());
    // 4096 / 12 = 341 whole blocks, with 4 bytes left over at the end of the bubble.
    EXPECT_EQ(341, pool.GetBlocksPerBubble());
    std::set<char*> blocks;
    char* first = static_cast<char*>(pool.Allocate(12));
    blocks.insert(first);
    EXPECT_EQ(1, pool.GetBubbleCount());
    for (int i = 1; i < 341; ++i)
    {
        char* p = static_cast<char*>(pool.Allocate(12));
        EXPECT_EQ(first + 12 * i, p) << "blocks come in address order";
        blocks.insert(p);
    }
    EXPECT_EQ(1, pool.GetBubbleCount());
    blocks.insert(static_cast<char*>(pool.Allocate(12))); // the 342nd live block
    EXPECT_EQ(2, pool.GetBubbleCount());
    EXPECT_EQ(342u, blocks.size());
    EXPECT_EQ(before + 3, Blocks(kMemSerialization)); // two bubbles and the bubble list

    // Drops the bubbles although 342 blocks are still live, so the pointers in the set dangle from
    // here on.
    pool.DeallocateAll();
    EXPECT_EQ(0, pool.GetBubbleCount());
    EXPECT_EQ(before, Blocks(kMemSerialization));
    EXPECT_NE(nullptr, pool.Allocate()); // the pool can start over
}

TEST_F(FixedBlockPoolTest, LastFreedIsFirstReusedAndOversizeIsRefused)
{
    FixedBlockPool pool(true, "objects", 16, 1024, kMemPoolAlloc);
    void* a = pool.Allocate(16);
    // A request below the block size still takes a whole 16-byte block.
    void* b = pool.Allocate(8);
    pool.Free(a);
    pool.Free(b);
    pool.Free(nullptr);
    // b was freed last and so comes back first; freeing null in between left the list unchanged.
    EXPECT_EQ(b, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());

    LogCapture capture;
    EXPECT_EQ(nullptr, pool.Allocate(17));
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("requested larger amount than block size! requested: 17, blocksize: 16", LogCapture::s_Entries[0].message);
}

TEST_F(FixedBlockPoolTest, RegisteredPoolsAreReleasedAtShutdown)
{
    const long long before = Blocks(kMemPoolAlloc);
    InitializeFixedBlockPoolRegistry();
    for (int i = 0; i < 3; ++i)
    {
        // The pool object and its bubbles share one label, so the count returns to its start only
        // if cleanup deletes both.
        FixedBlockPool* pool = ORBEL_NEW(FixedBlockPool, kMemPoolAlloc)(true, "registered", 32, 2048, kMemPoolAlloc);
        pool->Allocate();
        RegisterFixedBlockPool(pool);
    }
    EXPECT_GT(Blocks(kMemPoolAlloc), before);
    CleanupFixedBlockPoolRegistry();
    EXPECT_EQ(before, Blocks(kMemPoolAlloc));
    CleanupFixedBlockPoolRegistry(); // nothing left to do
}

TEST(IDPool, HandsOutSmallIdentifiersAndReusesFreedOnes)
{
    IDPool ids;
    EXPECT_EQ(1, ids.Allocate());
    EXPECT_EQ(2, ids.Allocate());
    EXPECT_EQ(3, ids.Allocate());
    ids.Free(2);
    EXPECT_EQ(2, ids.Allocate());
    EXPECT_EQ(4, ids.Allocate());
    ids.Free(1);
    ids.Free(3);
    // 3 was freed after 1, so it is reused first, although 1 is smaller.
    EXPECT_EQ(3, ids.Allocate());
    EXPECT_EQ(1, ids.Allocate());
    // Zero, a number not handed out and a negative one are ignored. Had one of them been queued
    // for reuse, the next Allocate would return it instead of 5.
    ids.Free(0);
    ids.Free(99);
    ids.Free(-5);
    EXPECT_EQ(5, ids.Allocate());
}
