#include "Motivo/Math/xform.h"
#include "Motivo/Memory/ChainedAllocator.h"
#include "Motivo/OffsetPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace motivo;

namespace
{
uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}
} // namespace

TEST(ChainedAllocator, BlocksChainAsTheyFill)
{
    memory::ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    // 0 bytes on an empty allocator: the first block, its aligned data start.
    char* first = static_cast<char*>(allocator.Allocate(0, 4));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Address(first) % 16, 0u);
    EXPECT_EQ(allocator.GetBlockCount(), 1);

    // A cursor ending in 4 skips 12 bytes to reach alignment 16.
    char* four = static_cast<char*>(allocator.Allocate(4, 4));
    char* sixteen = static_cast<char*>(allocator.Allocate(16, 16));
    EXPECT_EQ(four, first);
    EXPECT_EQ(sixteen, first + 16);

    // Larger than the block size: a block of exactly that capacity, filled to its last byte.
    char* large = static_cast<char*>(allocator.Allocate(300000, 16));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    std::memset(large, 0xAB, 300000);
    // The next small request does not fit in what is left and chains a default block.
    char* small = static_cast<char*>(allocator.Allocate(8, 4));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 3);
    // What is left of the default block is its capacity less the 8 bytes.
    EXPECT_NE(allocator.Allocate(4096 - 8, 1), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 3);
    EXPECT_NE(allocator.Allocate(1, 1), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 4);
}

TEST(ChainedAllocator, AddBlockResetAndRefusals)
{
    memory::ChainedAllocator allocator(64);
    allocator.AddBlock(0);
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    allocator.Reset(); // harmless when empty
    EXPECT_EQ(allocator.GetBlockCount(), 0);

    allocator.AddBlock(100);
    ASSERT_EQ(allocator.GetBlockCount(), 1);
    char* data = static_cast<char*>(allocator.Allocate(100, 16));
    ASSERT_NE(data, nullptr);
    std::memset(data, 1, 100);
    EXPECT_EQ(allocator.GetBlockCount(), 1);

    // A size that would overflow the block arithmetic is refused and nothing changes.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    allocator.AddBlock(SIZE_MAX - 4);
    EXPECT_EQ(allocator.GetBlockCount(), 1);

    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0);
    EXPECT_EQ(allocator.GetBlockSize(), 64u);
    EXPECT_NE(allocator.Allocate(8, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
}

// A block's data starts after its header and the header's words hold 64-bit links: a full
// block's last byte lies inside the allocation (the sanitizer build sees any write past it).
TEST(ChainedAllocator, AFullBlockEndsInsideItsAllocation)
{
    const size_t sizes[] = {1, 15, 16, 17, 4095, 4096};
    for (size_t size : sizes)
    {
        SCOPED_TRACE(size);
        memory::ChainedAllocator allocator(size);
        char* data = static_cast<char*>(allocator.Allocate(size, 1));
        ASSERT_NE(data, nullptr);
        std::memset(data, 0x5A, size);
        EXPECT_EQ(Address(data) % 16, 0u);
    }
    EXPECT_EQ(memory::ChainedAllocator::kBlockOverhead, 3 * sizeof(void*) + 15);
}

TEST(InPlaceAllocator, GrantsTheBufferThenRefuses)
{
    alignas(16) char buffer[64];
    memory::InPlaceAllocator allocator(buffer, sizeof(buffer));
    EXPECT_EQ(allocator.Allocate(64, 16), buffer);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);

    memory::InPlaceAllocator other(buffer + 4, 60);
    EXPECT_EQ(other.Allocate(4, 16), buffer + 16); // skips to alignment
    EXPECT_EQ(other.Allocate(SIZE_MAX, 1), nullptr);
    EXPECT_EQ(other.Allocate(44, 4), buffer + 20);
    EXPECT_EQ(other.Allocate(1, 1), nullptr);
}

TEST(MotivoAllocator, AllocatesUnderItsLabelAndRefusesOverflow)
{
    memory::MotivoAllocator allocator(kMemAnimation);
    void* p = allocator.Allocate(48, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 16, 0u);
    std::memset(p, 0, 48);
    allocator.Deallocate(p);
    allocator.Deallocate(nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 4, 16), nullptr);
    EXPECT_EQ(memory::AllocateArray<math::float4>(allocator, SIZE_MAX / 8), nullptr);
}

TEST(OffsetPtr, AZeroOffsetIsNullAndLinksSurviveAByteCopy)
{
    struct Linked
    {
        OffsetPtr<int32_t> link;
        int32_t value = 0;
    };
    Linked a;
    EXPECT_TRUE(a.link.IsNull());
    EXPECT_EQ(a.link.Get(), nullptr);
    a.value = 7;
    a.link.Set(&a.value);
    EXPECT_EQ(a.link.GetOffset(), int64_t(offsetof(Linked, value)));
    alignas(8) unsigned char copy[sizeof(Linked)];
    std::memcpy(copy, &a, sizeof(a));
    const Linked* moved = reinterpret_cast<const Linked*>(copy);
    EXPECT_EQ(*moved->link, 7);
    EXPECT_EQ(moved->link.Get(), &moved->value);
    a.link.Set(nullptr);
    EXPECT_EQ(a.link.GetOffset(), 0);
}
