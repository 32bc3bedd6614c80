#include "Foundation/Memory/BaseAllocator.h"
#include "Foundation/Memory/LowLevelAllocator.h"
#include "Foundation/Memory/OrbelDefaultAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>

// When the C library's realloc moves a block it takes the old raw block back inside the call, and
// another thread's malloc may get that raw block at once and place a block of its own at the very
// address the moving block had, all before the moving thread's realloc returns. Whatever the moving
// heap then changes in its ownership marks must leave that other block owned, or its later free
// finds no owner. A hook in the raw allocator plays the other thread at exactly that moment: the C
// library hands the raw block it just took back to the next request of its size (the freeing
// thread's cache), so the block placed there starts where the moved one did. Sanitizer builds
// hold freed memory back from reuse, which is why these tests run only in the plain build.
namespace
{
BaseAllocator* s_Heap = nullptr;
void* s_Placed = nullptr;
size_t s_PlacedSize = 0;

void PlaceAnotherBlock(void*, void*)
{
    LowLevelAllocator::SetMovedHookForTests(nullptr);
    s_Placed = s_Heap->Allocate(s_PlacedSize, 16);
}

} // namespace

// Blocks of 600 bytes are past the sizes the heap keeps for its threads, so their raw blocks go
// back to the C library.
TEST(HeapMoveRace, ABlockPlacedWhereAMovedBlockStoodStaysOwned)
{
    OrbelDefaultAllocator heap("ALLOC_TEST_MOVE");
    s_Heap = &heap;
    s_PlacedSize = 600;
    void* p = heap.Allocate(600, 16);
    void* after = heap.Allocate(600, 16); // so that p cannot grow where it is
    ASSERT_TRUE(p && after);
    LowLevelAllocator::SetMovedHookForTests(&PlaceAnotherBlock);
    void* q = heap.Reallocate(p, 64 * 1024, 16);
    LowLevelAllocator::SetMovedHookForTests(nullptr);
    ASSERT_NE(nullptr, q);
    ASSERT_NE(p, q) << "the block did not move";
    ASSERT_EQ(p, s_Placed) << "the C library did not hand the moved block's raw block out again";
    EXPECT_TRUE(heap.Contains(q));
    EXPECT_TRUE(heap.Contains(s_Placed)) << "the move cleared the mark of the block placed where it stood";
    EXPECT_TRUE(heap.Contains(after));
    heap.Deallocate(s_Placed);
    heap.Deallocate(q);
    heap.Deallocate(after);
    EXPECT_EQ(0, heap.GetAllocationCount());
}
