/*
 * Checks the vertex store from its layout up to its stored form. ComputeLayout and Resize turn a
 * channel mask, a split into streams and a table of formats into offsets, strides and a size.
 * Filling and checking helpers use a pattern made from the vertex index, so data that moved to a
 * wrong place shows. For reading, a struct writes the bytes field by field without the store's own
 * code, so that a field can be given a false value. A refused layout or read has to leave an empty
 * store, not the one from before.
 */
#include "TestSupport/LogCapture.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Math/Vector4.h"
#include "TestSupport/TransferTestSupport.h"
#include "VertexData/VertexData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
const VertexStreamsLayout& kSingle = VertexData::kStreamsLayoutSingle;
const VertexStreamsLayout& kSplit = VertexData::kStreamsLayoutSplit;
const VertexChannelsLayout& kFull = VertexData::kChannelsLayoutFull;
const VertexChannelsLayout& kHalf = VertexData::kChannelsLayoutHalf;
const VertexChannelsLayout& kPacked = VertexData::kChannelsLayoutPacked;

bool SameChannel(const ChannelInfo& c, int stream, int offset, int format, int dimension)
{
    return c.stream == stream && c.offset == offset && c.format == format && c.dimension == dimension;
}

// Writes each vertex's float position (i, 2i, 3i) and, when present, colour (i, 1, 2, 3) so moves
// can be checked.
void FillPositionsAndColors(VertexData& data)
{
    StrideIterator<Vector3f> p = data.GetChannelIteratorVector3(kVertexChannelPosition);
    StrideIterator<ColorRGBA32> c = data.GetChannelIteratorColor(kVertexChannelColor);
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i, ++p)
    {
        *p = {float(i), float(2 * i), float(3 * i)};
        // The colour iterator is touched only when the channel exists, as it has no memory behind
        // it otherwise.
        if (data.HasChannel(kVertexChannelColor))
            *c++ = {uint8_t(i), 1, 2, 3};
    }
}

// Needs both channels. count may be smaller than the store's vertex count: after growing from 10
// to 20 only the first 10 were ever filled. Vertex 3 must show y = 6 and red 3.
void ExpectPositionsAndColors(const VertexData& data, uint32_t count)
{
    StrideIterator<Vector3f> p = data.GetChannelIteratorVector3(kVertexChannelPosition);
    StrideIterator<ColorRGBA32> c = data.GetChannelIteratorColor(kVertexChannelColor);
    for (uint32_t i = 0; i < count; ++i, ++p, ++c)
    {
        EXPECT_EQ(p->y, float(2 * i)) << i;
        EXPECT_EQ(c->r, uint8_t(i)) << i;
    }
}

std::vector<uint8_t> Write(VertexData& data)
{
    return WriteTransferBytes(data, 0, "m_VertexData");
}

// Answers the number of bytes read, which callers compare with the whole length to see that
// nothing was left over.
size_t Read(const std::vector<uint8_t>& bytes, VertexData& data)
{
    return ReadTransferBytes(bytes, data, kTransferReadFromFile, "m_VertexData");
}

// The stored form written by hand, field by field, little-endian.
struct StoredVertexData
{
    uint32_t currentChannels = 0;
    uint32_t vertexCount = 0;
    // The defaults describe a store with six empty channels and four empty streams, so a test sets
    // only the fields it is about.
    std::vector<ChannelInfo> channels = std::vector<ChannelInfo>(6, ChannelInfo{0, 0, 0, 0});
    std::vector<StreamInfo> streams = std::vector<StreamInfo>(4, StreamInfo{0, 0, 0, 0, 0});
    std::vector<uint8_t> blob;
    // -1 writes the blob's real length; a value from 0 up goes into the length field alone, so it
    // can disagree with the bytes that follow.
    int64_t blobLengthOverride = -1;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        auto u8 = [&](uint32_t v) { out.push_back(uint8_t(v)); };
        auto u16 = [&](uint32_t v) { u8(v & 0xFF); u8(v >> 8); };
        auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
        u32(currentChannels);
        u32(vertexCount);
        u32(uint32_t(channels.size()));
        for (const ChannelInfo& c : channels)
        {
            u8(c.stream);
            u8(c.offset);
            u8(c.format);
            u8(c.dimension);
        }
        u32(uint32_t(streams.size()));
        for (const StreamInfo& s : streams)
        {
            u32(s.channelMask);
            u32(s.offset);
            u8(s.stride);
            u8(s.dividerOp);
            u16(s.frequency);
        }
        u32(blobLengthOverride >= 0 ? uint32_t(blobLengthOverride) : uint32_t(blob.size()));
        out.insert(out.end(), blob.begin(), blob.end());
        // Pads the end to four bytes: everything before the blob is a multiple of four, so a blob
        // of 42 bytes gets two zeros.
        while (out.size() % 4)
            out.push_back(0);
        return out;
    }
};
}

TEST(VertexDataLayout, FixedLayoutsGiveTheDocumentedOffsetsAndSizes)
{
    VertexData data;
    ASSERT_TRUE(data.ComputeLayout(kVertexChannelMaskAll, 10, kSingle, kFull));
    // The running sum in channel order: position 12 bytes, normal 12, colour 4, two UV sets of 8
    // each, tangent 16, which makes 60 in all.
    const int singleOffsets[6] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, singleOffsets[c]) << c;
    EXPECT_EQ(data.GetStream(0).stride, 60);
    EXPECT_EQ(data.GetStream(0).channelMask, 0x3Fu);
    EXPECT_EQ(data.GetVertexSize(), 60u);
    EXPECT_EQ(data.GetDataSize(), 600u);
    EXPECT_EQ(data.GetStream(1).channelMask, 0u);

    struct SplitCase
    {
        uint32_t vertices, stream1Offset, dataSize;
    };
    // Stream 0 takes 40 bytes a vertex and stream 1 starts at the next multiple of 16. For 10
    // vertices that is 400, and 400 + 10 * 20 = 600; for 3 it is 120 rounded up to 128, and 128 +
    // 3 * 20 = 188, so the end itself is not rounded.
    for (SplitCase split : {SplitCase{10, 400, 600}, SplitCase{3, 128, 188}})
    {
        ASSERT_TRUE(data.ComputeLayout(kVertexChannelMaskAll, split.vertices, kSplit, kFull));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelPosition), 0, 0, kChannelFormatFloat, 3));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelNormal), 0, 12, kChannelFormatFloat, 3));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTangent), 0, 24, kChannelFormatFloat, 4));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelColor), 1, 0, kChannelFormatColor, 1));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTexCoord0), 1, 4, kChannelFormatFloat, 2));
        EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTexCoord1), 1, 12, kChannelFormatFloat, 2));
        EXPECT_EQ(data.GetStream(0).stride, 40);
        EXPECT_EQ(data.GetStream(0).offset, 0u);
        EXPECT_EQ(data.GetStream(1).stride, 20);
        EXPECT_EQ(data.GetStream(1).offset, split.stream1Offset);
        EXPECT_EQ(data.GetDataSize(), split.dataSize);
        EXPECT_EQ(data.GetVertexSize(), 60u);
    }

    ASSERT_TRUE(data.ComputeLayout(kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0, 5, kSplit, kHalf));
    EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelPosition), 0, 0, kChannelFormatFloat, 3));
    EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTexCoord0), 1, 0, kChannelFormatFloat16, 2));
    // A channel left out has all its fields at zero, not the format from the layout table.
    for (int c : {kVertexChannelNormal, kVertexChannelColor, kVertexChannelTexCoord1, kVertexChannelTangent})
        EXPECT_TRUE(SameChannel(data.GetChannel(c), 0, 0, 0, 0)) << c;
    EXPECT_EQ(data.GetStream(0).stride, 12);
    EXPECT_EQ(data.GetStream(1).stride, 4);
    EXPECT_EQ(data.GetStream(1).offset, 64u); // 60 rounded up to 16
    // Position is bit 0 and the first UV set bit 3: 1 + 8 = 9.
    EXPECT_EQ(data.GetChannelMask(), 0x09u);

    // Packed: Float32 position, Byte normal and tangent (4 bytes each), half UVs.
    ASSERT_TRUE(data.ComputeLayout(kVertexChannelMaskAll, 1, kSingle, kPacked));
    EXPECT_EQ(data.GetStream(0).stride, 12 + 4 + 4 + 4 + 4 + 4);

    ASSERT_TRUE(data.ComputeLayout(0, 10, kSingle, kFull));
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_EQ(data.GetStream(0).channelMask, 0u);
    EXPECT_EQ(data.GetStream(0).stride, 0);
}

TEST(VertexDataLayout, RefusedLayoutsLeaveNothing)
{
    VertexChannelsLayout badFormat = kFull;
    badFormat.channels[kVertexChannelNormal].format = 7;
    VertexChannelsLayout badDimension = kFull;
    badDimension.channels[kVertexChannelTexCoord0].dimension = 5;
    // Both masks hold bit 0, so the position would lie in two streams.
    VertexStreamsLayout overlapping = {{0x03, 0x01, 0, 0}};
    struct Case
    {
        const char* name;
        uint32_t count;
        const VertexStreamsLayout& streams;
        const VertexChannelsLayout& channels;
    };
    // Each case breaks one thing. The last one fails by its size: 0x7FFFFFFF vertices of 60 bytes
    // are about 129 billion bytes, far past what 32 bits can hold.
    const Case cases[] = {
        {"format code out of range", 4, kSingle, badFormat},
        {"more than four components", 4, kSingle, badDimension},
        {"one channel in two streams", 4, overlapping, kFull},
        {"size beyond 32 bits", 0x7FFFFFFF, kSingle, kFull},
    };
    for (const Case& c : cases)
    {
        VertexData data;
        EXPECT_FALSE(data.ComputeLayout(kVertexChannelMaskAll, c.count, c.streams, c.channels)) << c.name;
        EXPECT_EQ(data.GetChannelMask(), 0u) << c.name;
        EXPECT_EQ(data.GetVertexCount(), 0u) << c.name;
        EXPECT_EQ(data.GetDataSize(), 0u) << c.name;
        EXPECT_FALSE(data.GetChannel(kVertexChannelPosition).IsValid()) << c.name;

        // Starts from a store with data, to show that a refused Resize also gives up the old block
        // and does not leave it standing.
        ASSERT_TRUE(data.Resize(4, kVertexChannelMaskAll, kSingle, kFull));
        EXPECT_FALSE(data.Resize(c.count, kVertexChannelMaskAll, c.streams, c.channels)) << c.name;
        EXPECT_EQ(data.GetDataPtr(), nullptr) << c.name;
        EXPECT_EQ(data.GetChannelIteratorVector3(kVertexChannelPosition).GetPointer(), nullptr) << c.name;
    }

    // A channel whose layout has no components is simply not there.
    VertexChannelsLayout noNormal = kFull;
    noNormal.channels[kVertexChannelNormal].dimension = 0;
    VertexData data;
    ASSERT_TRUE(data.ComputeLayout(kVertexChannelMaskAll, 2, kSingle, noNormal));
    // 0x3F without the normal's 0x02 is 0x3D, and 60 - 12 = 48 bytes.
    EXPECT_EQ(data.GetChannelMask(), 0x3Du);
    EXPECT_EQ(data.GetStream(0).stride, 48);
}

TEST(VertexDataResize, KeepsDataInPlaceOrCopiesChannelByChannel)
{
    // One stream: the layout is the same at 20 vertices, so the block is reallocated in place.
    VertexData single;
    ASSERT_TRUE(single.Resize(10, kVertexChannelMaskAll, kSingle, kFull));
    const uintptr_t address = reinterpret_cast<uintptr_t>(single.GetDataPtr());
    EXPECT_EQ(address % 32, 0u);
    FillPositionsAndColors(single);
    // With one stream at offset 0 and a stride of 60, vertex i stays at 60 * i whatever the count,
    // so the old bytes are still right. The new size is 20 * 60 = 1200.
    ASSERT_TRUE(single.Resize(20, kVertexChannelMaskAll, kSingle, kFull));
    EXPECT_EQ(single.GetDataSize(), 1200u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(single.GetDataPtr()) % 32, 0u);
    ExpectPositionsAndColors(single, 10);

    // Two streams: stream 1 moves from 400 to 800, each channel is copied to its new place.
    VertexData split;
    ASSERT_TRUE(split.Resize(10, kVertexChannelMaskAll, kSplit, kFull));
    EXPECT_EQ(split.GetStream(1).offset, 400u);
    FillPositionsAndColors(split);
    // Stream 1 follows 20 * 40 = 800 bytes now. Its old place at 400 belongs to stream 0 after the
    // change, which is why a plain reallocation would not do.
    ASSERT_TRUE(split.Resize(20, kVertexChannelMaskAll, kSplit, kFull));
    EXPECT_EQ(split.GetStream(1).offset, 800u);
    ExpectPositionsAndColors(split, 10);

    // Shrinking and dropping a channel keeps what is left; a new channel appears.
    ASSERT_TRUE(split.Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskNormal, kSingle, kFull));
    EXPECT_EQ(split.GetChannelMask(), 0x07u);
    EXPECT_EQ(split.GetStream(0).stride, 28);
    ExpectPositionsAndColors(split, 4);
}

TEST(VertexDataConvert, HalfAndByteChannelsBecomeFloats)
{
    // Half layout: normal 4 halves, UV0 2 halves; full layout: normal 3 floats.
    VertexData half;
    ASSERT_TRUE(half.Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0, kSingle, kHalf));
    const uint16_t halves[4] = {0x3C00, 0x8000, 0x0001, 0x7C00}; // 1, -0, 2^-24, +inf
    const float floats[4] = {1.0f, -0.0f, std::ldexp(1.0f, -24), std::numeric_limits<float>::infinity()};
    uint8_t* normal = static_cast<uint8_t*>(half.GetChannelPointer(kVertexChannelNormal));
    uint8_t* uv = static_cast<uint8_t*>(half.GetChannelPointer(kVertexChannelTexCoord0));
    for (int v = 0; v < 4; ++v)
    {
        // Turning the list by one for each vertex puts every special value into each of the three
        // compared components over the four vertices. The fourth, 0x7E00, is a NaN with no place
        // in the three-float normal.
        uint16_t n[4] = {halves[v], halves[(v + 1) % 4], halves[(v + 2) % 4], 0x7E00};
        std::memcpy(normal + v * half.GetChannelStride(kVertexChannelNormal), n, 8);
        uint16_t t[2] = {halves[(v + 3) % 4], 0xBC00};
        std::memcpy(uv + v * half.GetChannelStride(kVertexChannelTexCoord0), t, 4);
    }
    // UV0 into a four-float destination: two converted components, then two zeros.
    VertexChannelsLayout wide = kFull;
    wide.channels[kVertexChannelTexCoord0].dimension = 4;
    VertexData full;
    ASSERT_TRUE(full.Resize(4, half.GetChannelMask(), kSingle, wide));
    // The fill makes sure that the zeros expected below were written by the copy and were not
    // there already.
    std::memset(full.GetDataPtr(), 0xCD, full.GetDataSize());
    full.CopyChannelsFrom(4, half.GetChannelMask(), half);
    for (int v = 0; v < 4; ++v)
    {
        const Vector3f& n = full.GetChannelIteratorVector3(kVertexChannelNormal)[v];
        const float expected[3] = {floats[v], floats[(v + 1) % 4], floats[(v + 2) % 4]};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(n[k], expected[k]) << v << "," << k;
            // -0 equals 0 in a comparison, so the sign is checked on its own.
            EXPECT_EQ(std::signbit(n[k]), std::signbit(expected[k])) << v << "," << k;
        }
        const Vector4f& t = full.GetChannelIteratorVector4(kVertexChannelTexCoord0)[v];
        EXPECT_EQ(t.x, floats[(v + 3) % 4]) << v;
        EXPECT_EQ(t.y, -1.0f);
        EXPECT_EQ(t.z, 0.0f);
        EXPECT_EQ(t.w, 0.0f);
    }

    // Signed bytes as the device reads them: s / 127, with -128 clamped to -1.
    VertexData packed;
    ASSERT_TRUE(packed.Resize(2, kVertexChannelMaskNormal, kSingle, kPacked));
    // Four bytes for each of two vertices; the last of each four, 0 and -1, has no component in
    // the three-float normal. -128 / 127 would be about -1.008, hence the clamp.
    const int8_t bytes[8] = {127, -127, -128, 0, 64, -64, 1, -1};
    std::memcpy(packed.GetChannelPointer(kVertexChannelNormal), bytes, 8);
    VertexData floatNormals;
    ASSERT_TRUE(floatNormals.Resize(2, kVertexChannelMaskNormal, kSingle, kFull));
    floatNormals.CopyChannelsFrom(2, kVertexChannelMaskNormal, packed);
    const float expected[2][3] = {{1.0f, -1.0f, -1.0f}, {64.0f / 127.0f, -64.0f / 127.0f, 1.0f / 127.0f}};
    for (int v = 0; v < 2; ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(floatNormals.GetChannelIteratorVector3(kVertexChannelNormal)[v][k], expected[v][k]);
}

TEST(VertexDataConvert, UnsupportedPairLogsOncePerChannelAndSkipsIt)
{
    VertexData full;
    ASSERT_TRUE(full.Resize(3, kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0, kSingle, kFull));
    FillPositionsAndColors(full);
    VertexData half;
    ASSERT_TRUE(half.Resize(3, full.GetChannelMask(), kSingle, kHalf));
    // A marker pattern, so that a skipped channel can be told from one written with zeros.
    std::memset(half.GetDataPtr(), 0xAB, half.GetDataSize());
    LogCapture log;
    half.CopyChannelsFrom(3, full.GetChannelMask(), full);
    // Float32 into Float16 is not a conversion the store makes: normal and UV0 are skipped.
    ASSERT_EQ(LogCapture::s_Entries.size(), 2u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Unsupported conversion of vertex formats");
    EXPECT_EQ(LogCapture::s_Entries[0].logType, kLogTypeError);
    const uint8_t* normal = static_cast<const uint8_t*>(half.GetChannelPointer(kVertexChannelNormal));
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(normal[b], 0xAB);
    // The position is float in both layouts and is copied although the other channels are skipped:
    // 3 * 2 = 6.
    EXPECT_EQ(half.GetChannelIteratorVector3(kVertexChannelPosition)[2].z, 6.0f);
}

TEST(VertexDataAccess, IteratorsEndsAndLayoutQueries)
{
    VertexData data;
    ASSERT_TRUE(data.Resize(3, kVertexChannelMaskAll & ~kVertexChannelMaskTexCoord1, kSplit, kFull));
    uint8_t* base = data.GetDataPtr();
    StrideIterator<Vector2f> uv = data.GetChannelIteratorVector2(kVertexChannelTexCoord0);
    // Stream 0 has 3 * 40 = 120 bytes, rounded up to 128; in stream 1 the colour's 4 bytes come
    // before the UVs.
    EXPECT_EQ(uv.GetPointer(), base + 128 + 4);
    EXPECT_EQ(uv.GetStride(), 12);
    // A limit for iterating: three strides of 12 past the first UV, which is 4 bytes beyond the
    // stream's own 36, so compare with it and do not read there.
    EXPECT_EQ(data.GetChannelEnd(kVertexChannelTexCoord0), base + 128 + 4 + 36);
    EXPECT_EQ(data.GetChannelIteratorVector4(kVertexChannelTangent).GetPointer(), base + 24);
    EXPECT_EQ(data.GetChannelIteratorVector2(kVertexChannelTexCoord1).GetPointer(), nullptr);
    EXPECT_EQ(data.GetChannelEnd(kVertexChannelTexCoord1), nullptr);

    EXPECT_TRUE(data.StreamsMatchLayout(kSplit));
    EXPECT_FALSE(data.StreamsMatchLayout(kSingle));
    EXPECT_TRUE(data.ChannelsMatchLayout(kFull));
    EXPECT_FALSE(data.ChannelsMatchLayout(kHalf));
    // Absent channels are not compared: only position differs from nothing here.
    VertexData positions;
    ASSERT_TRUE(positions.Resize(1, kVertexChannelMaskPosition, kSingle, kHalf));
    EXPECT_TRUE(positions.ChannelsMatchLayout(kFull));
    // Both layouts put the position into stream 0, so a store with nothing else matches either.
    EXPECT_TRUE(positions.StreamsMatchLayout(kSplit));
    const VertexStreamsLayout masks = data.GetStreamMasks();
    // Position 0x01, normal 0x02 and tangent 0x20 make 0x23; colour 0x04 and the first UV set 0x08
    // make 0x0C.
    EXPECT_EQ(masks.channelMasks[0], 0x23u);
    EXPECT_EQ(masks.channelMasks[1], 0x0Cu);

    VertexData empty;
    uint8_t* block = data.GetDataPtr();
    empty.Swap(data);
    EXPECT_EQ(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetVertexCount(), 0u);
    EXPECT_EQ(empty.GetDataPtr(), block);
    EXPECT_EQ(empty.GetStream(1).offset, 128u);
}

TEST(VertexDataTransfer, WritesTheStoredFormAndReadsItBack)
{
    VertexData data;
    ASSERT_TRUE(data.Resize(2, kVertexChannelMaskPosition | kVertexChannelMaskColor, kSplit, kFull));
    FillPositionsAndColors(data);
    const std::vector<uint8_t> bytes = Write(data);

    StoredVertexData expected;
    expected.currentChannels = 0x05;
    expected.vertexCount = 2;
    expected.channels[0] = {0, 0, 0, 3};
    expected.channels[2] = {1, 0, 2, 1};
    expected.streams[0] = {0x01, 0, 0, 12, 0};
    // 2 * 12 = 24 is rounded up to 32 for stream 1, and 32 + 2 * 4 gives the 40 bytes of the blob.
    expected.streams[1] = {0x04, 32, 0, 4, 0};
    // Taken from the store itself, gap between the streams included, so the 8 bytes of padding
    // need no known value.
    expected.blob.assign(data.GetDataPtr(), data.GetDataPtr() + 40);
    EXPECT_EQ(bytes, expected.Bytes());

    VertexData back;
    EXPECT_EQ(Read(bytes, back), bytes.size());
    EXPECT_STREQ(back.GetReadError(), "");
    EXPECT_EQ(back.GetDataSize(), 40u);
    ExpectPositionsAndColors(back, 2);
    EXPECT_EQ(Write(back), bytes);

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    builder.Transfer(back, "m_VertexData");
    const char* fields[][2] = {{"m_CurrentChannels", "unsigned int"},
                               {"m_VertexCount", "unsigned int"},
                               {"m_Channels", "vector"},
                               {"m_Channels.Array.data.dimension", "UInt8"},
                               {"m_Streams.Array.data.frequency", "UInt16"},
                               {"m_DataSize", "TypelessData"}};
    for (auto& field : fields)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, field[0]);
        ASSERT_TRUE(node) << field[0];
        EXPECT_EQ(node->m_Type, field[1]);
    }
    const TypeTree* streams = FindTypeTreeNodeByPath(tree, "m_Streams.Array.data");
    ASSERT_TRUE(streams);
    // The stored form is read in sequence, so the order of the fields is as much a part of it as
    // their names.
    std::vector<std::string> order;
    for (const TypeTree& child : streams->m_Children)
        order.push_back(child.m_Name);
    EXPECT_EQ(order, (std::vector<std::string>{"channelMask", "offset", "stride", "dividerOp", "frequency"}));
}

TEST(VertexDataTransfer, ReadingRecomputesTheLayout)
{
    // No stream masks stored: the channel mask lays out as floats in one stream.
    StoredVertexData noStreams;
    // 0x0B is position, normal and first UV set: 12 + 12 + 8 = 32 bytes, and 64 for two vertices.
    noStreams.currentChannels = 0x0B;
    noStreams.vertexCount = 2;
    noStreams.blob.assign(64, 7);
    // One store takes all three reads, so each has to replace the streams left by the one before,
    // and the last relies on the channel table of the second.
    VertexData data;
    ASSERT_EQ(Read(noStreams.Bytes(), data), noStreams.Bytes().size());
    EXPECT_STREQ(data.GetReadError(), "");
    EXPECT_EQ(data.GetStream(0).channelMask, 0x0Bu);
    EXPECT_EQ(data.GetStream(0).stride, 32);
    EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTexCoord0), 0, 24, kChannelFormatFloat, 2));
    EXPECT_EQ(data.GetDataSize(), 64u);

    // Stored offsets and strides are wrong: the stored masks and formats decide.
    StoredVertexData lying;
    lying.currentChannels = 0x3F; // replaced by the streams' masks
    lying.vertexCount = 3;
    // Only format and dimension count here; stream 3 and offset 200 are ignored, since the mask of
    // stream 0 claims the position.
    lying.channels[0] = {3, 200, 0, 3};
    lying.channels[3] = {0, 99, 1, 2};
    lying.streams[0] = {0x01, 1000, 7, 250, 0};
    lying.streams[2] = {0x08, 5, 0, 1, 0};
    lying.blob.assign(60, 1); // 3 * 12 rounded up to 48, then 3 * 4
    ASSERT_EQ(Read(lying.Bytes(), data), lying.Bytes().size());
    EXPECT_STREQ(data.GetReadError(), "");
    EXPECT_EQ(data.GetChannelMask(), 0x09u);
    EXPECT_TRUE(SameChannel(data.GetChannel(kVertexChannelTexCoord0), 2, 0, kChannelFormatFloat16, 2));
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetStream(0).stride, 12);
    EXPECT_EQ(data.GetStream(0).frequency, 0);
    EXPECT_EQ(data.GetStream(2).offset, 48u);
    EXPECT_EQ(data.GetStream(2).stride, 4);

    // A channel array of another length keeps the table as it was; a stream array of another
    // length is cleared, so the channel mask decides.
    StoredVertexData oddArrays = noStreams;
    // Had the stream array been used, its 0x3F would bring in all six channels. The mask 0x01
    // leaves the position alone, and the float format kept from the read before gives 2 * 12 = 24
    // bytes.
    oddArrays.currentChannels = 0x01;
    oddArrays.channels.resize(5);
    oddArrays.streams.resize(3, StreamInfo{0x3F, 0, 0, 0, 0});
    oddArrays.blob.assign(24, 0);
    ASSERT_EQ(Read(oddArrays.Bytes(), data), oddArrays.Bytes().size());
    EXPECT_EQ(data.GetChannelMask(), 0x01u);
    EXPECT_EQ(data.GetStream(0).stride, 12);
}

TEST(VertexDataTransfer, HostileDataLeavesAnEmptyStoreWithAReason)
{
    StoredVertexData good;
    // Four positions of 12 bytes make the 48 of the blob; each case below copies this and spoils
    // one thing.
    good.vertexCount = 4;
    good.channels[0] = {0, 0, 0, 3};
    good.streams[0] = {0x01, 0, 0, 12, 0};
    good.blob.assign(48, 0);

    struct Case
    {
        const char* name;
        StoredVertexData stored;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"blob shorter than the layout", good, "the vertex data is shorter than its layout"});
    cases.back().stored.blob.resize(44);
    cases.push_back({"format code out of range", good, "the vertex layout is out of range"});
    cases.back().stored.channels[0].format = 9;
    cases.push_back({"dimension out of range", good, "the vertex layout is out of range"});
    cases.back().stored.channels[0].dimension = 200;
    cases.push_back({"channel in two streams", good, "the vertex layout is out of range"});
    cases.back().stored.streams[1] = {0x01, 0, 0, 12, 0};
    cases.push_back({"vertex count past 32-bit sizes", good, "the vertex layout is out of range"});
    // 0x20000000 * 12 is about 6.4 billion, past 2^32; cut to 32 bits it would look like a
    // smaller, possible size.
    cases.back().stored.vertexCount = 0x20000000;
    cases.push_back({"blob length past the end of the file", good, "the vertex data is shorter than its layout"});
    // The length field promises far more than the 48 bytes that follow; the read has to end with a
    // reason and not run past the input.
    cases.back().stored.blobLengthOverride = 0x7FFFFFF0;

    for (const Case& c : cases)
    {
        VertexData data;
        // Filled beforehand, so the empty store below shows that a failed read drops the old
        // contents and does not keep them.
        ASSERT_TRUE(data.Resize(2, kVertexChannelMaskAll, kSingle, kFull));
        LogCapture log;
        Read(c.stored.Bytes(), data);
        EXPECT_STREQ(data.GetReadError(), c.reason) << c.name;
        EXPECT_EQ(data.GetDataPtr(), nullptr) << c.name;
        EXPECT_EQ(data.GetVertexCount(), 0u) << c.name;
        EXPECT_EQ(data.GetChannelMask(), 0u) << c.name;
        EXPECT_EQ(data.GetDataSize(), 0u) << c.name;
        EXPECT_EQ(data.GetChannelIteratorVector3(kVertexChannelPosition).GetPointer(), nullptr) << c.name;
    }

    // A longer blob than the layout needs is kept whole, and a good read clears the reason.
    StoredVertexData longer = good;
    longer.blob.resize(64);
    VertexData data;
    Read(cases[0].stored.Bytes(), data);
    Read(longer.Bytes(), data);
    EXPECT_STREQ(data.GetReadError(), "");
    EXPECT_EQ(data.GetDataSize(), 64u);
    EXPECT_EQ(data.GetVertexCount(), 4u);
}
