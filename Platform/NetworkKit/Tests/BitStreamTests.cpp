/*
 * Pins down the exact bits BitStream writes, what it does when data or room runs out, and the wire
 * form of an address built on top of it. The layouts are compared as text, so a change that still
 * reads back correctly but alters the wire format fails here.
 */
#include "NetworkKit/BitStream.h"
#include "NetworkKit/SystemAddress.h"

#include <gtest/gtest.h>

TEST(BitStream, WholeByteFieldsAreBigEndianAndBitsStraddleBytes)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteU16(0x1234);
    stream.WriteI32(-2);
    // 1, then 0x1234 shifted one bit right, then -2.
    EXPECT_EQ(stream.ToBitText(), "10001001 00011010 01111111 11111111 11111111 11111111 0");
    // 1 + 16 + 32 bits.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 49u);
    bool bit = false;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    ASSERT_TRUE(stream.ReadBit(bit) && stream.ReadU16(u16) && stream.ReadI32(i32));
    EXPECT_TRUE(bit);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i32, -2);
}

TEST(BitStream, OddWidthFieldsGoLowByteFirst)
{
    struct Case
    {
        uint32_t value;
        int bits;
        const char* text;
    };
    // 0x2AB is 10 10101011 in binary: the low byte 10101011 goes first, then the two bits left
    // over. A value of fewer than eight bits, such as 5 in 3, is written as it is.
    const Case cases[] = {
        {5, 10, "00000101 00"},
        {60, 14, "00111100 000000"},
        {0x2AB, 10, "10101011 10"},
        {5, 3, "101"},
        {0x1FFFFFFF, 29, "11111111 11111111 11111111 11111"},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        stream.WriteBits(c.value, c.bits);
        EXPECT_EQ(stream.ToBitText(), c.text) << c.value;
        uint32_t back = 0;
        ASSERT_TRUE(stream.ReadBits(back, c.bits));
        EXPECT_EQ(back, c.value);
    }
}

TEST(BitStream, ShortReadsFailAndMoveNothing)
{
    const uint8_t bytes[3] = {1, 2, 3};
    BitStream stream(bytes, sizeof(bytes));
    uint32_t u32 = 77;
    EXPECT_FALSE(stream.ReadU32(u32));
    EXPECT_EQ(u32, 77u);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint8_t out[4];
    EXPECT_FALSE(stream.ReadBytes(out, 4));
    // The failed reads consumed nothing, so this one still starts at the first byte; it leaves 8
    // bits, too few for the 64 asked for next.
    uint16_t u16 = 0;
    EXPECT_TRUE(stream.ReadU16(u16));
    EXPECT_EQ(u16, 0x0102);
    uint64_t u64 = 0;
    EXPECT_FALSE(stream.ReadU64(u64));
}

TEST(BitStream, GrowthStopsAtTheLargestPacket)
{
    BitStream stream;
    std::vector<uint8_t> big(BitStream::kMaximumBytes, 0xAA);
    stream.WriteBytes(big.data(), big.size());
    EXPECT_FALSE(stream.Overflowed());
    // The stream is exactly full, so a single bit more sets the overflow flag and adds no byte.
    stream.WriteBit(true);
    EXPECT_TRUE(stream.Overflowed());
    EXPECT_EQ(stream.GetNumberOfBytesUsed(), BitStream::kMaximumBytes);
}

TEST(SystemAddress, WireFormInvertsTheAddressBytes)
{
    BitStream stream;
    WriteSystemAddress(stream, SystemAddress::FromText("192.168.1.10", 25000));
    // 192 is C0, inverted 3F; 168 is A8, inverted 57; 1 gives FE and 10 gives F5. The port 25000
    // is 0x61A8 and is not inverted.
    EXPECT_EQ(stream.ToHexText(), "3F 57 FE F5 61 A8");
    SystemAddress back;
    ASSERT_TRUE(ReadSystemAddress(stream, back));
    EXPECT_EQ(back.ToString(), "192.168.1.10:25000");
    EXPECT_EQ(back.ToString(false), "192.168.1.10");
    BitStream shortStream(stream.GetData(), 5);
    EXPECT_FALSE(ReadSystemAddress(shortStream, back));
}
