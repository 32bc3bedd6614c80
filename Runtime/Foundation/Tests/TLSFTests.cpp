/*
 * Tests the TLSF heap, which manages a caller-supplied memory region and keeps its own bookkeeping
 * inside it. The tests check size rounding, merging of free neighbours, reallocation and a long
 * pseudo-random workload. They look inside through tlsf_walk_heap, which lists the blocks in
 * address order, and through tlsf_check, which gives 0 for a consistent heap. A recurring
 * expectation is that freeing everything leaves exactly one free block.
 */
#include "Foundation/Memory/TLSF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
struct BlockInfo
{
    void* ptr;
    size_t size;
    bool used;
};

// Walk callback with a C signature; user carries the vector that Walk passes in.
void Collect(void* ptr, size_t size, int used, void* user)
{
    static_cast<std::vector<BlockInfo>*>(user)->push_back({ptr, size, used != 0});
}

std::vector<BlockInfo> Walk(tlsf_t t)
{
    std::vector<BlockInfo> blocks;
    tlsf_walk_heap(t, Collect, &blocks);
    return blocks;
}

struct TLSFPool : ::testing::Test
{
    static constexpr size_t kSize = 64 * 1024;
    // Must be declared before heap: members are initialised in declaration order, and the heap is
    // built inside this memory.
    void* mem = std::aligned_alloc(16, kSize);
    tlsf_t heap = tlsf_create(mem, kSize);
    // The heap lives entirely inside mem, so releasing the region also drops blocks a test left
    // allocated.
    ~TLSFPool() override { std::free(mem); }
};
} // namespace

// Host has 8-byte pointers: the control structure holds 8-byte list heads, so the limits are the
// 64-bit equivalents of 3,208 bytes (smallest pool: control + two size words + one 24-byte block).
TEST(TLSF, PoolSizeLimitsAreEnforcedWithMessage)
{
    const size_t minSize = tlsf_pool_size_min();
    EXPECT_EQ(tlsf_pool_overhead() + 3 * sizeof(void*), minSize);
    // The 64 spare bytes cover the up to 15 lost when the start is rounded up to a multiple of 16.
    std::vector<char> buffer(minSize + 64);
    void* mem = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(buffer.data()) + 15) & ~uintptr_t(15));

    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, tlsf_create(mem, minSize - 1));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("tlsf_create: Pool size must be between " + std::to_string(minSize) + " and " +
                  std::to_string(tlsf_pool_size_max()) + " bytes.\n",
              out);

    tlsf_t t = tlsf_create(mem, minSize);
    ASSERT_NE(nullptr, t);
    const auto blocks = Walk(t);
    ASSERT_EQ(1u, blocks.size());
    EXPECT_EQ(3 * sizeof(void*), blocks[0].size); // the one smallest block
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(0, tlsf_check(t));
}

// 64-bit equivalent of "1, 12, 13 give 12, 12, 16": sizes round to 8 with a 24-byte minimum.
TEST_F(TLSFPool, RequestsRoundToGranuleAndMinimum)
{
    // 1 and 12 are lifted to the 24-byte minimum, 25 rounds up to 32 and 201 to 208, while 24 and
    // 200 are already multiples of 8.
    struct Case { size_t request, block; } cases[] = {{1, 24}, {12, 24}, {24, 24}, {25, 32}, {200, 200}, {201, 208}};
    for (const auto& c : cases)
    {
        void* p = tlsf_malloc(heap, c.request);
        ASSERT_NE(nullptr, p) << c.request;
        EXPECT_EQ(c.block, tlsf_block_size(p)) << c.request;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % sizeof(void*));
    }
    EXPECT_EQ(nullptr, tlsf_malloc(heap, 0));
    EXPECT_EQ(nullptr, tlsf_malloc(heap, size_t(1) << 30));
    EXPECT_EQ(nullptr, tlsf_malloc(heap, kSize)); // larger than the pool
    EXPECT_EQ(0, tlsf_check(heap));
}

TEST_F(TLSFPool, FreeingNeighboursInEitherOrderMerges)
{
    for (int order = 0; order < 2; ++order)
    {
        void* a = tlsf_malloc(heap, 100);
        void* b = tlsf_malloc(heap, 100);
        // Keeps the merged pair apart from the large free remainder, so its exact size can be
        // checked.
        void* guard = tlsf_malloc(heap, 100);
        tlsf_free(heap, order ? b : a);
        tlsf_free(heap, order ? a : b);
        auto blocks = Walk(heap);
        ASSERT_GE(blocks.size(), 2u);
        EXPECT_EQ(a, blocks[0].ptr);
        EXPECT_FALSE(blocks[0].used);
        // Each 100-byte request takes 104 bytes, and the size word between the two becomes
        // payload: 2 * 104 + 8 = 216.
        EXPECT_EQ(2 * 104 + sizeof(size_t), blocks[0].size); // two payloads and one size word
        EXPECT_EQ(guard, blocks[1].ptr);
        tlsf_free(heap, guard);
        blocks = Walk(heap);
        ASSERT_EQ(1u, blocks.size()); // back to one free block
        EXPECT_EQ(0, tlsf_check(heap));
    }
}

TEST_F(TLSFPool, ReallocGrowsInPlaceOrMovesAndKeepsData)
{
    void* a = tlsf_malloc(heap, 64);
    memset(a, 0xAB, 64);
    // The next block is free: growth stays in place.
    void* grown = tlsf_realloc(heap, a, 512);
    EXPECT_EQ(a, grown);
    EXPECT_GE(tlsf_block_size(grown), 512u);

    // Takes the space right behind grown, so the next growth cannot stay in place and has to copy.
    void* blocker = tlsf_malloc(heap, 64);
    (void)blocker;
    void* moved = tlsf_realloc(heap, grown, 4096);
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(grown, moved);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(0xAB, static_cast<unsigned char*>(moved)[i]);

    // Shrinking trims in place; a too-large request fails and keeps the block.
    EXPECT_EQ(moved, tlsf_realloc(heap, moved, 32));
    EXPECT_EQ(32u, tlsf_block_size(moved));
    // 1 MiB exceeds the 64 KiB pool. The old block must survive the failure, as the size and data
    // checks below confirm.
    EXPECT_EQ(nullptr, tlsf_realloc(heap, moved, 1u << 20));
    EXPECT_EQ(nullptr, tlsf_realloc(heap, moved, size_t(1) << 30)); // beyond the largest block
    EXPECT_EQ(32u, tlsf_block_size(moved));
    EXPECT_EQ(0xAB, static_cast<unsigned char*>(moved)[0]);
    EXPECT_EQ(nullptr, tlsf_realloc(heap, moved, 0)); // frees
    EXPECT_EQ(0, tlsf_check(heap));
}

TEST_F(TLSFPool, RandomWorkloadStaysConsistentAndReturnsToOneBlock)
{
    std::vector<std::pair<unsigned char*, size_t>> live;
    unsigned seed = 12345;
    // A fixed seed makes each run repeat the same sequence, and unsigned overflow simply wraps.
    // The lowest 8 bits are dropped because they repeat after short periods in this kind of
    // generator.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    for (int step = 0; step < 4000; ++step)
    {
        // About two steps in three allocate, so the heap tends to fill up.
        if (live.empty() || next() % 3 != 0)
        {
            const size_t size = 1 + next() % 700;
            auto* p = static_cast<unsigned char*>(tlsf_malloc(heap, size));
            // A null result is expected once no block is large enough; the step is skipped.
            if (!p)
                continue;
            // The fill byte comes from the size, so no separate record is needed: 300 bytes are
            // filled with 300 & 0xFF = 44 and checked against the same value before the free.
            memset(p, int(size & 0xFF), size);
            live.push_back({p, size});
        }
        else
        {
            const size_t i = next() % live.size();
            for (size_t k = 0; k < live[i].second; ++k)
                ASSERT_EQ(live[i].second & 0xFF, live[i].first[k]) << "block overwritten";
            tlsf_free(heap, live[i].first);
            // Fills the gap with the last entry, which avoids shifting the vector; the order of
            // live blocks does not matter.
            live[i] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(0, tlsf_check(heap));
    for (auto& b : live)
        tlsf_free(heap, b.first);
    EXPECT_EQ(1u, Walk(heap).size());
    EXPECT_EQ(0, tlsf_check(heap));
}

TEST_F(TLSFPool, CheckCountsCorruptedFreeList)
{
    void* a = tlsf_malloc(heap, 100);
    // Stays allocated behind a, so that freeing a leaves a separate free block with its own size
    // word instead of merging into the remainder.
    void* b = tlsf_malloc(heap, 100);
    tlsf_free(heap, a);
    (void)b;
    // Mark the free block as used behind the heap's back.
    reinterpret_cast<size_t*>(a)[-1] &= ~size_t(1);
    // The block still sits in a free list while its size word now says it is used, and the check
    // answers that contradiction with a negative result.
    EXPECT_LT(tlsf_check(heap), 0);
}
