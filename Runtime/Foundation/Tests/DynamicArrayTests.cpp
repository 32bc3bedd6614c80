/*
 * Checks how the array grows, borrows, copies and moves its storage, and how allocations are
 * booked to memory labels. The manager's counts per label show what is live; some tests compare
 * them with plain numbers, so nothing else may hold memory under kMemTerrain meanwhile.
 */
#include "Foundation/Memory/MemoryManager.h"
#include "Foundation/Utilities/LabelledString.h"
#include "Foundation/Utilities/dynamic_array.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
class DynamicArrayTest : public testing::Test
{
protected:
    void SetUp() override { MemoryThreadInitialize(); }
    EngineMemoryManager& manager = GetEngineMemoryManager();
};
}

TEST_F(DynamicArrayTest, PushingGrowsTheCapacityByDoubling)
{
    dynamic_array<int> array(kMemTerrain);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 9; ++i)
    {
        array.PushBackSlot() = i * 3;
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}), capacities);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i * 3, array[i]);
    // One live block of 16 ints: the smaller ones were given back as the array grew.
    EXPECT_EQ(1, manager.GetLabelAllocationCount(kMemTerrain));
    EXPECT_EQ(16 * long(sizeof(int)), manager.GetLabelAllocatedBytes(kMemTerrain));

    // An element of the array itself survives the move of its storage.
    dynamic_array<int> doubling(kMemTerrain);
    doubling.push_back(5);
    // The argument refers into storage that this same push replaces, as the capacity goes from 1
    // to 2.
    doubling.push_back(doubling[0]);
    EXPECT_EQ(5, doubling[1]);

    // Both are emptied by hand, as the count is checked before their destructors run.
    array.ClearAndFreeStorage();
    doubling.ClearAndFreeStorage();
    EXPECT_EQ(0u, array.capacity());
    EXPECT_EQ(0, manager.GetLabelAllocationCount(kMemTerrain));
}

TEST_F(DynamicArrayTest, BorrowedStorageIsCopiedOnGrowthAndNeverFreed)
{
    int borrowed[3] = {7, 8, 9};
    {
        dynamic_array<int> array(borrowed, 3, kMemTerrain);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(3u, array.capacity());
        EXPECT_EQ(0, manager.GetLabelAllocationCount(kMemTerrain));

        array.push_back(10);
        EXPECT_TRUE(array.owns_data());
        // Doubling starts from the borrowed capacity: 3 * 2 = 6.
        EXPECT_EQ(6u, array.capacity());
        EXPECT_NE(borrowed, array.data());
        EXPECT_EQ((std::vector<int>{7, 8, 9, 10}), std::vector<int>(array.begin(), array.end()));
        EXPECT_EQ(1, manager.GetLabelAllocationCount(kMemTerrain));
        EXPECT_EQ(6 * long(sizeof(int)), manager.GetLabelAllocatedBytes(kMemTerrain));
        // The array has its own block by now, so borrowed[0] must stay 7.
        array[0] = 70;
    }
    EXPECT_EQ(0, manager.GetLabelAllocationCount(kMemTerrain));
    EXPECT_EQ((std::vector<int>{7, 8, 9}), std::vector<int>(borrowed, borrowed + 3));

    // Freeing an array over borrowed storage frees nothing (a free of a stack address would
    // be caught by the sanitizer run).
    dynamic_array<int> wrapper(borrowed, 3, kMemTerrain);
    wrapper.FreeStorage();
    EXPECT_EQ(nullptr, wrapper.data());
}

TEST_F(DynamicArrayTest, CopiesOwnTheirStorage)
{
    int borrowed[2] = {1, 2};
    dynamic_array<int> wrapper(borrowed, 2, kMemTerrain);
    dynamic_array<int> copy(wrapper);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_EQ((std::vector<int>{1, 2}), std::vector<int>(copy.begin(), copy.end()));
    dynamic_array<int> moved(std::move(copy));
    EXPECT_EQ(2u, moved.size());
    EXPECT_EQ(0u, copy.size());
    // Slots 2 and 3 are new and take the value 9.
    moved.resize_initialized(4, 9);
    EXPECT_EQ(9, moved.back());
    // The label came from wrapper by way of a copy and a move.
    EXPECT_EQ(kMemTerrain, moved.label());
}

TEST_F(DynamicArrayTest, EngineStringsAllocateUnderTheirLabel)
{
    // Other strings may be live under this label, so the counts are relative.
    const long long before = manager.GetLabelAllocationCount(kMemString);
    {
        // 200 characters are long enough to need a block on the heap.
        EngineString text(200, 'x');
        EXPECT_EQ(before + 1, manager.GetLabelAllocationCount(kMemString));
        EngineString copy = text; // a copy has storage of its own
        EXPECT_NE(text.data(), copy.data());
        EXPECT_EQ(before + 2, manager.GetLabelAllocationCount(kMemString));
    }
    EXPECT_EQ(before, manager.GetLabelAllocationCount(kMemString));
}
