/*
 * Pins the network messages down to single bytes: what the writers put in a BitStream, what they
 * refuse to write, and what the readers make of whole and shortened streams. A frame opens with an
 * identifying byte that the readers expect to be consumed already, so the tests move the read
 * offset past those 8 bits before each read.
 */
#include "Networking/NetworkMessages.h"
#include "Networking/NetworkViewID.h"

#include "NetworkKit/BitStream.h"

#include <gtest/gtest.h>

TEST(NetworkMessages, EachFrameIsLaidOutByteForByte)
{
    BitStream hello;
    WriteClientHello(hello);
    EXPECT_EQ(hello.ToHexText(), "83 00 00 00 01");

    ServerWelcome welcome;
    welcome.playerID = 3;
    welcome.batches = {5, 6};
    BitStream welcomeStream;
    WriteServerWelcome(welcomeStream, welcome);
    // One identifying byte and seven 32-bit words give 1 + 7 x 4 = 29: five fixed words, the last
    // being the batch count, then the two batches.
    EXPECT_EQ(welcomeStream.GetNumberOfBytesUsed(), 29u);
    EXPECT_EQ(welcomeStream.ToHexText(),
              "81 00 00 00 01 00 00 00 00 00 00 00 03 00 00 00 32 00 00 00 02 00 00 00 05 00 00 00 06");

    // Player -1, scene ID 5 of prefix 2 (16 bits), every group.
    BitStream remove;
    ASSERT_TRUE(WriteRemoveRPCs(remove, -1, NetworkViewID::Scene(2, 5), 0xFFFFFFFFu));
    EXPECT_EQ(remove.ToHexText(), "82 FF FF FF FF 08 14 FF FF FF FF");

    BitStream state;
    ASSERT_TRUE(WriteStateHeader(state, 127, 0x0102030405060708ull, NetworkViewID::Allocated(60)));
    EXPECT_EQ(state.ToHexText(), "1B 01 02 03 04 05 06 07 08 7F 4F 00");
}

TEST(NetworkMessages, AViewIDWithoutAWireFormStopsTheMessage)
{
    BitStream remove;
    EXPECT_FALSE(WriteRemoveRPCs(remove, 1, NetworkViewID::Allocated(536870912), 1));
    // A refusal leaves the stream empty, with no half-written frame to send.
    EXPECT_EQ(remove.GetNumberOfBitsUsed(), 0u);
    BitStream state;
    EXPECT_FALSE(WriteStateHeader(state, 128, 7, NetworkViewID::Scene(40000, 1)));
    EXPECT_EQ(state.GetNumberOfBitsUsed(), 0u);
}

TEST(NetworkMessages, ReadersRefuseShortStreamsAndCountsPastTheBitsOrCeiling)
{
    ServerWelcome welcome;
    welcome.playerID = 4;
    welcome.batches = {1, 2, 3};
    BitStream full;
    WriteServerWelcome(full, welcome);
    // The full welcome is 1 + 5 x 4 + 3 x 4 = 33 bytes, so lengths 21 to 32 hold the complete
    // count of 3 but not all the batches it promises.
    for (size_t length = 1; length < full.GetNumberOfBytesUsed(); ++length)
    {
        BitStream cut(full.GetData(), length);
        cut.SetReadOffset(8);
        ServerWelcome read;
        EXPECT_FALSE(ReadServerWelcome(cut, read, 1024)) << length;
    }
    BitStream whole(full.GetData(), full.GetNumberOfBytesUsed());
    whole.SetReadOffset(8);
    ServerWelcome read;
    EXPECT_FALSE(ReadServerWelcome(whole, read, 2));
    // The refused read may have moved the offset, so the next one starts again behind the
    // identifier.
    whole.SetReadOffset(8);
    ASSERT_TRUE(ReadServerWelcome(whole, read, 3));
    EXPECT_EQ(read.playerID, 4);
    EXPECT_EQ(read.batches, (std::vector<uint32_t>{1, 2, 3}));

    BitStream remove;
    WriteRemoveRPCs(remove, 9, NetworkViewID::Allocated(70000), 6);
    int32_t player = 0;
    NetworkViewID id;
    uint32_t mask = 0;
    BitStream cut(remove.GetData(), remove.GetNumberOfBytesUsed() - 1);
    cut.SetReadOffset(8);
    EXPECT_FALSE(ReadRemoveRPCs(cut, player, id, mask));
    remove.SetReadOffset(8);
    ASSERT_TRUE(ReadRemoveRPCs(remove, player, id, mask));
    EXPECT_EQ(player, 9);
    EXPECT_EQ(id, NetworkViewID::Allocated(70000));
    EXPECT_EQ(mask, 6u);
}
