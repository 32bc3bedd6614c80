/*
 * Checks how BufferedVBO lays vertex streams out in its CPU block, through a subclass whose device
 * half is stubbed. MakeTwoStreams builds numbered source data, SetVertexData passes it to
 * BufferAllVertexData, and the tests compare the block, the stream table and the lock results with
 * that source. Where a test depends on a stream's mode, it sets the mode before it hands over the
 * data.
 */
#include "GfxDevice/BufferedVBO.h"

#include "VertexData/VertexData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A buffer of the middle layer alone: the device parts do nothing.
class CPUOnlyVBO : public BufferedVBO
{
public:
    void SetVertexData(const VertexBufferData& data) override { BufferAllVertexData(data); }
    void SetIndexData(const uint16_t*, uint32_t) override {}
    void DrawRange(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawWithIndices(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t, uint32_t) override {}
    bool HasLostVertexBuffer() const override { return false; }
    int GetGpuMemorySize() const override { return 0; }
};

const uint32_t kPositionNormalUV = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0;

// Position and normal in stream 0, the first UV in stream 1, every byte numbered.
void MakeTwoStreams(VertexData& data, uint32_t vertexCount)
{
    // Stream 0 has a stride of 12 + 12 = 24 bytes and stream 1 a stride of 8; the offsets and
    // sizes expected in the tests below follow from these two numbers.
    const VertexStreamsLayout streams = {{kVertexChannelMaskPosition | kVertexChannelMaskNormal, kVertexChannelMaskTexCoord0, 0, 0}};
    // The ASSERT macros need a function that returns void, and a failure here leaves this helper
    // only, not the test that called it.
    ASSERT_TRUE(data.Resize(vertexCount, kPositionNormalUV, streams, VertexData::kChannelsLayoutFull));
    // Stepping by the odd number 7 gives 256 different byte values before the pattern repeats, so
    // a copy taken from a slightly wrong offset fails the memcmp checks.
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = static_cast<uint8_t>(i * 7 + 1);
}

TEST(BufferedVBO, StreamsStartOn16ByteBoundariesWithSpareBytes)
{
    VertexData data;
    MakeTwoStreams(data, 3);
    CPUOnlyVBO vbo;
    vbo.SetStreamMode(1, kStreamModeWritePersist);
    vbo.SetVertexData(data);

    EXPECT_EQ(vbo.GetBufferedStreams()[0].offset, 0u);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].stride, 24);
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 80u);   // 3 x 24 = 72, rounded up
    EXPECT_EQ(vbo.GetBufferedStreams()[1].stride, 8);
    EXPECT_EQ(vbo.GetBufferedStreams()[2].channelMask, 0u);
    EXPECT_EQ(vbo.GetBufferedStreams()[2].stride, 0);
    // Stream 1 takes 3 x 8 = 24 bytes from offset 80 and ends at 104, which is rounded up to 112.
    EXPECT_EQ(vbo.GetDataSize(), 112u);
    // 16 spare bytes follow the data: 112 + 16 = 128.
    EXPECT_EQ(vbo.GetAllocatedSize(), 128u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vbo.GetCPUBlock()) % 32, 0u);
    EXPECT_EQ(std::memcmp(vbo.GetCPUBlock(), data.GetDataPtr() + data.GetStream(0).offset, 72), 0);
    EXPECT_EQ(std::memcmp(vbo.GetCPUBlock() + 80, data.GetDataPtr() + data.GetStream(1).offset, 24), 0);

    void* pointers[kVertexChannelCount];
    uint32_t strides[kVertexChannelCount];
    vbo.GetChannelDataAndStrides(pointers, strides);
    EXPECT_EQ(pointers[kVertexChannelPosition], vbo.GetCPUBlock());
    // The normal lies behind the three position floats of the same vertex, hence 12 bytes in and
    // the same stride of 24.
    EXPECT_EQ(pointers[kVertexChannelNormal], vbo.GetCPUBlock() + 12);
    EXPECT_EQ(pointers[kVertexChannelTexCoord0], vbo.GetCPUBlock() + 80);
    EXPECT_EQ(strides[kVertexChannelTexCoord0], 8u);
    EXPECT_EQ(pointers[kVertexChannelColor], nullptr);   // dimension 0
    EXPECT_EQ(strides[kVertexChannelColor], 0u);
    size_t offsets[kVertexChannelCount];
    // Gives the same layout as GetChannelDataAndStrides, but as distances from the start of the
    // block instead of addresses.
    vbo.GetChannelOffsetsAndStrides(offsets, strides);
    EXPECT_EQ(offsets[kVertexChannelNormal], 12u);
    EXPECT_EQ(offsets[kVertexChannelTexCoord0], 80u);
    EXPECT_EQ(strides[kVertexChannelPosition], 24u);

    VertexStreamData mapped;
    EXPECT_FALSE(vbo.LockStream(mapped, 0));   // mode 0
    // Stream 1 was given a writable mode above, so it can be mapped; the lock hands out the
    // block's own memory, not a copy, and lasts until UnlockStream.
    ASSERT_TRUE(vbo.LockStream(mapped, 1));
    EXPECT_EQ(mapped.buffer, vbo.GetCPUBlock() + 80);
    EXPECT_EQ(mapped.channelMask, uint32_t(kVertexChannelMaskTexCoord0));
    EXPECT_EQ(mapped.stride, 8u);
    EXPECT_EQ(mapped.vertexCount, 3u);
    EXPECT_TRUE(vbo.IsStreamLocked(1));
    vbo.UnlockStream(1);
    EXPECT_FALSE(vbo.IsStreamLocked(1));
    // A layout has four streams, 0 to 3, so index 4 must be refused.
    EXPECT_FALSE(vbo.LockStream(mapped, 4));
}

TEST(BufferedVBO, SameSizeReusesTheBlockAndOtherSizesReplaceIt)
{
    VertexData data;
    MakeTwoStreams(data, 3);
    CPUOnlyVBO vbo;
    vbo.SetVertexData(data);
    const uint8_t* block = vbo.GetCPUBlock();
    // The vertex count and layout stay the same and just one byte differs, so the second call must
    // overwrite the old block: same address, new first byte.
    data.GetDataPtr()[0] = 0xEE;
    vbo.SetVertexData(data);
    EXPECT_EQ(vbo.GetCPUBlock(), block);
    EXPECT_EQ(vbo.GetCPUBlock()[0], 0xEE);

    VertexData bigger;
    MakeTwoStreams(bigger, 10);
    vbo.SetVertexData(bigger);
    EXPECT_EQ(vbo.GetVertexCount(), 10u);
    // 10 x 24 = 240 and 10 x 8 = 80 are both multiples of 16 already, so no padding is added; the
    // 16 spare bytes then give 336.
    EXPECT_EQ(vbo.GetDataSize(), 240u + 80u);
    EXPECT_EQ(vbo.GetAllocatedSize(), 336u);
}

TEST(BufferedVBO, ModeSelectionLeavesOtherStreamsOut)
{
    VertexData data;
    MakeTwoStreams(data, 3);
    CPUOnlyVBO vbo;
    vbo.SetStreamMode(1, kStreamModeDynamic);
    // Indexed by stream mode. Stream 0 was never given a mode and stays at mode 0, which is false
    // here, so it is left out. Stream 1 then moves to the front of the block, and its 24 bytes
    // round up to 32.
    const bool writableOnly[kStreamModeCount] = {false, true, true};
    vbo.BufferVertexData(data, writableOnly);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].channelMask, 0u);
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 0u);
    EXPECT_EQ(vbo.GetDataSize(), 32u);
    EXPECT_EQ(std::memcmp(vbo.GetCPUBlock(), data.GetDataPtr() + data.GetStream(1).offset, 24), 0);
    vbo.SetStreamMode(1, 7);   // not a mode: ignored
    EXPECT_EQ(vbo.GetStreamMode(1), kStreamModeDynamic);
}

TEST(BufferedVBO, ReleasedCopyCannotBeMapped)
{
    VertexData data;
    MakeTwoStreams(data, 3);
    CPUOnlyVBO vbo;
    vbo.SetStreamMode(0, kStreamModeWritePersist);
    vbo.SetVertexData(data);
    // Gives up the block but not the stream table, so offsets can still be read while locks fail
    // and channel pointers come back null.
    vbo.DropCpuVertices();
    EXPECT_EQ(vbo.GetCPUBlock(), nullptr);
    EXPECT_EQ(vbo.GetAllocatedSize(), 0u);
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 80u);   // the layout stays
    VertexStreamData mapped;
    EXPECT_FALSE(vbo.LockStream(mapped, 0));
    void* pointers[kVertexChannelCount];
    uint32_t strides[kVertexChannelCount];
    vbo.GetChannelDataAndStrides(pointers, strides);
    EXPECT_EQ(pointers[kVertexChannelPosition], nullptr);

    // Vertex data without a block copies nothing but keeps the layout.
    VertexData empty;
    const VertexStreamsLayout single = VertexData::kStreamsLayoutSingle;
    // Only computes offsets and strides for 4 vertices and allocates nothing, so the buffer gets a
    // size of 4 x 12 = 48 with no bytes to copy.
    ASSERT_TRUE(empty.ComputeLayout(kVertexChannelMaskPosition, 4, single, VertexData::kChannelsLayoutFull));
    vbo.SetVertexData(empty);
    EXPECT_EQ(vbo.GetDataSize(), 48u);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].stride, 12);
}
}

namespace
{
// A stream counts for a mode only while it holds channels; CopyStream copies one stream of
// the vertex data as it lies.
TEST(BufferedVBO, StreamsWithModeAndStreamCopies)
{
    VertexData data;
    MakeTwoStreams(data, 3);
    CPUOnlyVBO vbo;
    vbo.SetStreamMode(1, kStreamModeDynamic);
    vbo.SetStreamMode(2, kStreamModeWritePersist);
    vbo.SetVertexData(data);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    // Stream 0 holds channels and was never given a mode, so it counts as a stream without access.
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeNoAccess));
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeWritePersist));   // stream 2 is empty

    // Stream 1 is 3 x 8 = 24 bytes; the 25th is a guard that shows a copy running past the end.
    uint8_t copy[24 + 1] = {};
    copy[24] = 0xEE;
    data.CopyStream(copy, 1);
    EXPECT_EQ(std::memcmp(copy, data.GetDataPtr() + data.GetStream(1).offset, 24), 0);
    EXPECT_EQ(copy[24], 0xEE);
    data.Deallocate();
    std::memset(copy, 0, sizeof(copy));
    // With the block gone the copy must leave its target alone; the buffer was zeroed first so
    // that a write to its first byte would show.
    data.CopyStream(copy, 1);
    EXPECT_EQ(copy[0], 0);
}
}
