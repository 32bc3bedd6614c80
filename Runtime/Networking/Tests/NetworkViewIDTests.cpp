/*
 * Checks how view IDs become bits and how blocks of IDs are handed out. The ID cases write an ID
 * to a bit stream, compare the exact bits and read it back, then try IDs too large to write and
 * streams that end too soon. The allocator case feeds batch numbers in and watches which IDs come
 * out, who owns them and how many more batches are asked for.
 */
#include "Networking/NetworkViewID.h"
#include "Networking/NetworkViewIDAllocator.h"

#include "NetworkKit/BitStream.h"

#include <gtest/gtest.h>

TEST(NetworkViewID, EachFormIsWrittenBitForBit)
{
    struct Case
    {
        NetworkViewID id;
        const char* bits;
    };
    // A leading 0 means 16 bits and a leading 10 means 32; the bit after that is set for allocated
    // IDs. Numbers go low byte first: Scene(2, 5) is 0, 0, prefix 0010, then 00000101 and the two
    // high bits 00. The short form holds scene IDs up to 1023, so 1024 takes the long one.
    const Case cases[] = {
        {NetworkViewID::Scene(2, 5), "00001000 00010100"},
        {NetworkViewID::Allocated(60), "01001111 00000000"},
        {NetworkViewID::Scene(15, 1023), "00111111 11111111"},
        {NetworkViewID::Scene(0, 1024), "10000000 00000000 00000000 00000100"},
        {NetworkViewID::Scene(16, 3), "10000010 00000000 00000000 11000000"},
        {NetworkViewID::Allocated(16384), "10100000 00001000 00000000 00000000"},
        {NetworkViewID::Allocated(536870911), "10111111 11111111 11111111 11111111"},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        ASSERT_TRUE(c.id.Write(stream)) << c.id.ToString();
        EXPECT_EQ(stream.ToBitText(), c.bits) << c.id.ToString();
        NetworkViewID back;
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, c.id);
    }
}

TEST(NetworkViewID, AnIDWithoutAWireFormIsRefusedAndNothingIsWritten)
{
    for (const NetworkViewID id :
         {NetworkViewID::Scene(32768, 1), NetworkViewID::Scene(0, 16384), NetworkViewID::Allocated(536870912)})
    {
        BitStream stream;
        EXPECT_FALSE(id.HasWireForm());
        EXPECT_FALSE(id.Write(stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
    EXPECT_EQ(NetworkViewID::Scene(3, 7).ToString(), "SceneID: 7 Level Prefix: 3");
    EXPECT_EQ(NetworkViewID::Allocated(60).ToString(), "AllocatedID: 60");
}

TEST(NetworkViewID, ShortStreamsFailAndTheReservedFormReadsAsZero)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        size_t bits;
        bool ok;
        NetworkViewID id;
    };
    const Case cases[] = {
        {{0x40}, 8, false, NetworkViewID()},
        {{0x80, 0, 0}, 24, false, NetworkViewID()},
        {{0xC0, 0, 0, 0}, 32, false, NetworkViewID()},
        {{0xE0, 0, 0, 0, 0, 0, 0, 0}, 64, true, NetworkViewID{0, 0, 0}},
        {{0xC0, 0, 0, 0, 0, 0, 0, 0}, 64, true, NetworkViewID{0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        BitStream stream(c.bytes.data(), c.bytes.size());
        // Starting from an assigned ID shows that a failed read resets it instead of leaving 9
        // behind.
        NetworkViewID id = NetworkViewID::Allocated(9);
        EXPECT_EQ(id.Read(stream), c.ok) << c.bits;
        EXPECT_EQ(id, c.id) << c.bits;
    }
}

TEST(NetworkViewIDAllocator, BatchZeroSkipsIDZeroAndRangesEmptyInOrder)
{
    NetworkViewIDAllocator allocator;
    allocator.Clear(50, 100, 0, -1);
    allocator.FeedAvailableBatchOnServer(allocator.AllocateBatch(0));
    EXPECT_EQ(allocator.AllocateViewID().id, 1u);
    // 48 left of 100 wanted: two more batches.
    EXPECT_EQ(allocator.ShouldRequestMoreBatches(), 2);
    for (int i = 0; i < 48; ++i)
        allocator.AllocateViewID();
    EXPECT_FALSE(allocator.AllocateViewID().IsAssigned());

    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 4);
    client.FeedReceivedBatch(7);
    client.FeedReceivedBatch(3);
    // Batch 7 was fed first, so its first ID, 7 * 50 = 350, goes out before those of batch 3.
    // Ownership follows the batch: 170 / 50 = 3 is the client's own, 200 / 50 = 4 is not.
    EXPECT_EQ(client.AllocateViewID().id, 350u);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(170)), 4);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(200)), 0);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Scene(0, 170)), 0);
    client.AddRequestedBatches(1);
    // 99 available + 50 requested is enough.
    EXPECT_EQ(client.ShouldRequestMoreBatches(), 0);
}
