/*
 * Tests the per-thread temporary allocator at three levels: StackAllocator alone, its routing
 * through the memory manager on different threads, and a whole start-to-shutdown run in a child
 * process. StackAllocator bumps through a fixed block and chains its allocations from newest to
 * oldest. A block freed out of order is only marked, and its space returns once the newer ones are
 * gone. Requests that do not fit go to the overflow label, whose live count the tests use to
 * detect spills and leaks.
 */
#include "Foundation/Memory/Allocation.h"
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Memory/StackAllocator.h"
#include "Foundation/Memory/TLSAllocator.h"
#include "Foundation/Threads/Thread.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
struct StackAllocatorTest : ::testing::Test
{
    void SetUp() override { MemoryThreadInitialize(); }
    long long Overflow() { return GetEngineMemoryManager().GetLabelAllocationCount(kMemTempOverflow); }
};
} // namespace

// The header is three host words (24 bytes, 32 once aligned to 16), so the 64-bit equivalents of
// block start + 16 and + 48 are + 32 and + 80.
TEST_F(StackAllocatorTest, AllocationsBumpAndReleaseInAnyOrder)
{
    StackAllocator stack(64 * 1024, "ALLOC_TEMP_THREAD");
    EXPECT_EQ(64u * 1024, stack.ReservedBytes());
    // Round 0 frees the newest block first, round 1 the oldest first; both must end with an empty
    // stack.
    for (int order = 0; order < 2; ++order)
    {
        void* a = stack.Allocate(10, 16);
        void* b = stack.Allocate(10, 16);
        // The 24-byte header is padded to 32 for 16-byte alignment, so a covers 32 to 42. The next
        // header ends at 66, which rounds up to 80 for b.
        EXPECT_EQ(stack.BlockStart() + 32, a);
        EXPECT_EQ(stack.BlockStart() + 80, b);
        EXPECT_EQ(10u, stack.BlockSize(a));
        EXPECT_EQ(20u, stack.AllocatedBytes());
        // Overhead counts the two 24-byte headers but not the alignment padding.
        EXPECT_EQ(20u + 2 * 24, stack.AllocatedBytesWithOverhead());
        EXPECT_TRUE(stack.Contains(a));
        stack.Deallocate(order ? a : b);
        if (order)
        {
            EXPECT_EQ(b, stack.Top()); // the older one is only marked
            EXPECT_EQ(20u, stack.AllocatedBytes());
        }
        // In round 1 this frees the top b, and the stack then unwinds through the already marked a
        // as well.
        stack.Deallocate(order ? b : a);
        EXPECT_EQ(nullptr, stack.Top());
        EXPECT_EQ(0u, stack.AllocatedBytes());
        EXPECT_FALSE(stack.Contains(a));
    }
    void* wide = stack.Allocate(3, 64);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide) % 64);
    stack.Deallocate(wide);
}

TEST_F(StackAllocatorTest, FullBlockSpillsUntilTheSpilledBlockIsReleased)
{
    const long long overflowBefore = Overflow();
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    void* inside = stack.Allocate(900, 16);
    EXPECT_TRUE(stack.InBlock(inside));
    // inside ends at 32 + 900 = 932. With header and alignment the next block would start at 960
    // and end at 1160, beyond the 1024 bytes.
    void* spilled = stack.Allocate(200, 16);
    ASSERT_NE(nullptr, spilled);
    EXPECT_FALSE(stack.InBlock(spilled));
    // At 960 these 8 bytes would fit. They go outside all the same, so spilled blocks stay
    // together at the newest end of the chain.
    void* small = stack.Allocate(8, 16); // room is left, but the newest block is outside
    EXPECT_FALSE(stack.InBlock(small));
    EXPECT_EQ(overflowBefore + 2, Overflow());
    EXPECT_TRUE(stack.Contains(spilled));
    EXPECT_TRUE(stack.Contains(small));
    // 900 + 200 + 8: spilled blocks count towards the total too.
    EXPECT_EQ(1108u, stack.AllocatedBytes());

    stack.Deallocate(spilled); // marked
    EXPECT_EQ(overflowBefore + 2, Overflow());
    stack.Deallocate(small); // both spilled regions go back
    EXPECT_EQ(overflowBefore, Overflow());
    EXPECT_EQ(inside, stack.Top());
    void* again = stack.Allocate(8, 16);
    EXPECT_TRUE(stack.InBlock(again));
    stack.Deallocate(again);
    stack.Deallocate(inside);
    EXPECT_EQ(nullptr, stack.Top());
}

TEST_F(StackAllocatorTest, ReallocateInPlaceMovesOrFollowsTheSpill)
{
    const long long overflowBefore = Overflow();
    StackAllocator stack(1024, "ALLOC_TEMP_THREAD");
    char* older = static_cast<char*>(stack.Allocate(16, 16));
    memcpy(older, "older-block-data", 16);
    char* top = static_cast<char*>(stack.Allocate(16, 16));
    // Only the newest block can grow in place, because nothing lies behind it: top starts at 80
    // and now ends at 380.
    EXPECT_EQ(top, stack.Reallocate(top, 300, 16)); // the top grows in place
    EXPECT_EQ(300u, stack.BlockSize(top));
    // The old copy of older is marked as released by the move, so it needs no Deallocate of its
    // own.
    char* moved = static_cast<char*>(stack.Reallocate(older, 64, 16)); // an older one moves
    EXPECT_NE(older, moved);
    EXPECT_EQ(0, memcmp(moved, "older-block-data", 16));
    EXPECT_EQ(moved, stack.Top());

    // Spilled blocks: grow the older of two, then release both.
    char* spillA = static_cast<char*>(stack.Allocate(900, 16));
    // moved ends at 480, so 900 more bytes did not fit and spillA went outside. These 100 bytes
    // follow it because the newest block is already there.
    char* spillB = static_cast<char*>(stack.Allocate(100, 16));
    ASSERT_FALSE(stack.InBlock(spillA));
    memcpy(spillA, "spilled", 8);
    // spillA is not the top here: spillB links back to it, so that link has to be updated when the
    // region changes address.
    char* grownA = static_cast<char*>(stack.Reallocate(spillA, 5000, 16));
    ASSERT_NE(nullptr, grownA);
    EXPECT_EQ(0, memcmp(grownA, "spilled", 8));
    EXPECT_TRUE(stack.Contains(grownA));
    char* grownB = static_cast<char*>(stack.Reallocate(spillB, 7000, 16));
    EXPECT_EQ(grownB, stack.Top());
    stack.Deallocate(grownB);
    EXPECT_EQ(grownA, stack.Top()); // the chain followed the moved block
    stack.Deallocate(grownA);
    EXPECT_EQ(overflowBefore, Overflow());
    stack.Deallocate(moved);
    // Frees the last unmarked block, and the unwinding then passes the marked older to reach an
    // empty stack.
    stack.Deallocate(top);
    EXPECT_EQ(nullptr, stack.Top());
    EXPECT_EQ(overflowBefore, Overflow());
}

namespace
{
struct ThreadProbe
{
    std::string owner;
    bool active = false;
    bool contains = false;
};

// Thread entry point that makes one temporary allocation and records who served it. The allocator
// queries depend on the calling thread, so they have to run here and before the block is freed.
int ProbeTempAlloc(void* data)
{
    ThreadProbe* probe = static_cast<ThreadProbe*>(data);
    EngineMemoryManager& manager = GetEngineMemoryManager();
    void* p = MallocWithLabel(100, 16, kMemTempAlloc, 0, "", __LINE__);
    probe->owner = manager.FindOwner(p)->GetName();
    probe->active = manager.GetTempAllocator()->IsActive();
    probe->contains = manager.GetTempAllocator()->Contains(p);
    FreeWithLabel(p, kMemTempAlloc);
    return 0;
}
} // namespace

TEST_F(StackAllocatorTest, EngineThreadsGetAStackOthersFallBackToDefault)
{
    EngineMemoryManager& manager = GetEngineMemoryManager();
    ASSERT_NE(nullptr, manager.GetTempAllocator());
    EXPECT_STREQ("ALLOC_TEMP_THREAD", manager.GetAllocator(kMemTempAlloc)->GetName());

    ThreadProbe engine;
    Thread thread;
    thread.Start(ProbeTempAlloc, &engine);
    // The probe is written by the other thread, so it may be read only after the join.
    thread.Join(0);
    EXPECT_EQ("ALLOC_TEMP_THREAD", engine.owner);
    EXPECT_TRUE(engine.active);
    EXPECT_TRUE(engine.contains);

    ThreadProbe plain;
    std::thread other([&plain] {
        // A plain std::thread has not set up engine memory, so it has no stack and the direct
        // request returns null. The labelled request in the probe is served by the default
        // allocator instead.
        EXPECT_EQ(nullptr, GetEngineMemoryManager().GetTempAllocator()->Allocate(8, 16));
        ProbeTempAlloc(&plain);
    });
    other.join();
    EXPECT_EQ("ALLOC_DEFAULT", plain.owner);
    EXPECT_FALSE(plain.active);

    // The main thread's own stack.
    void* p = MallocWithLabel(32, 16, kMemTempAlloc, 0, "", __LINE__);
    EXPECT_TRUE(manager.GetTempAllocator()->Contains(p));
    EXPECT_GE(manager.GetTempAllocator()->ReservedBytes(), 128u * 1024);
    // p is the newest block on this thread's stack, so growing it keeps the address.
    void* q = ReallocWithLabel(p, 64, 16, kMemTempAlloc, 0, "", __LINE__);
    EXPECT_EQ(p, q);
    FreeWithLabel(q, kMemTempAlloc);
}

TEST(TLSAllocator, SecondInstanceIsReported)
{
    // Capturing starts before the set-up, so the single expected entry also shows that the set-up
    // itself logs nothing.
    LogCapture capture;
    MemoryThreadInitialize(); // the manager's instance exists
    TLSAllocator<StackAllocator> second("ALLOC_TEMP_THREAD");
    ASSERT_EQ(1u, LogCapture::s_Entries.size());
    EXPECT_EQ("Only one instance of the TLS allocator is allowed because of TLS implementation", LogCapture::s_Entries[0].message);
}

// A whole run in a child process: set-up, engine threads, every label, shutdown.
TEST(MemoryShutdownDeathTest, LabelCountersAreZeroAfterShutdown)
{
    // This style runs the test binary afresh for the child instead of continuing from a fork,
    // which matters because other tests here start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports only through its exit code. It is 0 when no label but kMemNewDelete has
    // blocks or bytes left, the late allocation succeeded and routing is off. Each label gets one
    // 40-byte block, freed in reverse order, so that a label whose counter is not brought back to
    // zero is noticed.
    EXPECT_EXIT(
        {
            MemoryThreadInitialize();
            ThreadProbe probe;
            Thread thread;
            thread.Start(ProbeTempAlloc, &probe);
            thread.Join(0);
            void* blocks[kMemLabelCount];
            for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
                blocks[label] = MallocWithLabel(40, 16, label, 0, "", __LINE__);
            for (MemoryLabel label = kMemLabelCount - 1; label >= 0; --label)
                FreeWithLabel(blocks[label], label);
            EngineMemoryManager& manager = GetEngineMemoryManager();
            manager.FrameMaintenance(true);
            MemoryThreadCleanup();
            int nonZero = 0;
            // NewDelete also serves global new, whose objects (test framework, registries) live on.
            for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
                nonZero += label != kMemNewDelete && (manager.GetLabelAllocationCount(label) != 0 || manager.GetLabelAllocatedBytes(label) != 0);
            // The fallback heap still serves late requests.
            void* late = MallocWithLabel(10, 16, kMemDefault, 0, "", __LINE__);
            FreeWithLabel(late, kMemDefault);
            std::exit(nonZero == 0 && late && !manager.IsRoutingActive() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
