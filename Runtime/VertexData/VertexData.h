#pragma once

#include "Foundation/Math/VertexChannels.h"

#include <cstddef>
#include <cstdint>

struct Vector2f;
struct Vector3f;
struct Vector4f;
struct ColorRGBA32;

enum { kMaxVertexStreams = 4 };

// One bit per vertex channel, bit number = channel index.
enum VertexChannelMask : uint32_t
{
    kVertexChannelMaskPosition = 1u << kVertexChannelPosition,
    kVertexChannelMaskNormal = 1u << kVertexChannelNormal,
    kVertexChannelMaskColor = 1u << kVertexChannelColor,
    kVertexChannelMaskTexCoord0 = 1u << kVertexChannelTexCoord0,
    kVertexChannelMaskTexCoord1 = 1u << kVertexChannelTexCoord1,
    kVertexChannelMaskTangent = 1u << kVertexChannelTangent,
    kVertexChannelMaskAll = 0x3Fu,
};

// Number format of a channel's components.
enum ChannelFormat : uint8_t
{
    kChannelFormatFloat = kVertexChannelFormatFloat, // IEEE single, 4 bytes
    kChannelFormatFloat16 = 1,                       // IEEE half, 2 bytes
    kChannelFormatColor = kVertexChannelFormatColor, // one packed 32-bit colour per component
    kChannelFormatByte = 3,                          // signed byte, read as a signed normalised value
    kChannelFormatCount = 4,
};

// Bytes of one component of the format; 0 for codes outside the table.
int GetChannelFormatSize(int format);

// Components a channel may have; more is not a vertex attribute the device can bind.
enum { kMaxChannelDimension = 4 };

// Where one channel lives. dimension 0 means the channel is absent (then all four bytes are 0).
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;    // bytes from the start of a vertex of its stream
    uint8_t format;    // ChannelFormat
    uint8_t dimension; // components

    bool IsValid() const { return dimension != 0; }
    uint32_t CalcSize() const { return uint32_t(GetChannelFormatSize(format)) * dimension; }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One stream of the vertex block. The stored field order differs from this one (see Transfer).
struct StreamInfo
{
    uint32_t channelMask; // 0: stream unused
    uint32_t offset;      // bytes from the start of the block to the stream's first vertex
    uint16_t frequency;   // kept as read, 0 in computed layouts
    uint8_t stride;       // bytes per vertex in this stream
    uint8_t dividerOp;    // kept as read, 0 in computed layouts

    static const char* GetTypeString() { return "StreamInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

static_assert(sizeof(ChannelInfo) == 4 && sizeof(StreamInfo) == 12, "layout records keep their stored sizes");

// Which channels go into which stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// Format and dimension per channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kVertexChannelCount];
};

// A pointer that steps by a byte stride: one channel of interleaved vertices.
template<class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](ptrdiff_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator++(int)
    {
        StrideIterator old = *this;
        m_Pointer += m_Stride;
        return old;
    }
    StrideIterator& operator+=(ptrdiff_t count)
    {
        m_Pointer += count * m_Stride;
        return *this;
    }
    StrideIterator operator+(ptrdiff_t count) const { return StrideIterator(m_Pointer + count * m_Stride, m_Stride); }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    void* GetPointer() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    int m_Stride = 0;
};

// The vertex store of a mesh: one block holding up to six channels of vertexCount vertices in up
// to four streams. The layout (channel and stream tables) is always computed from a channel mask,
// a streams layout and a channels layout, never taken from callers or files as is.
// Vertex i of channel c lies at data + streams[s].offset + i * streams[s].stride + channels[c].offset
// with s = channels[c].stream. Every used stream starts 16-byte aligned in a 32-byte aligned
// block of m_DataSize + 16 bytes.
class VertexData
{
public:
    static const VertexStreamsLayout kStreamsLayoutSingle; // every channel in stream 0
    static const VertexStreamsLayout kStreamsLayoutSplit;  // position, normal, tangent | colour, uvs
    static const VertexChannelsLayout kChannelsLayoutFull;
    static const VertexChannelsLayout kChannelsLayoutHalf;
    static const VertexChannelsLayout kChannelsLayoutPacked;

    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Fills the tables and counts for the layout; the block is not touched. A channel whose
    // layout dimension is 0, or that no stream takes, is left out. Answers false, leaving an
    // empty layout (no channels, no streams, zero counts), when a present channel's format or
    // dimension is out of range, two streams claim one channel, or the size passes 32 bits.
    bool ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                       const VertexChannelsLayout& channels);
    // New layout with a block for it; channels present before and after keep their data for the
    // first min(old, new) vertices, everything else is uninitialised. Reallocates in place when
    // the channel and stream tables are unchanged. False (and empty) when the layout is refused.
    bool Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    // Frees the block; tables and counts stay.
    void Deallocate();
    void Swap(VertexData& other);
    // Converts the named channels of the first vertexCount vertices of source into this store.
    void CopyChannelsFrom(uint32_t vertexCount, uint32_t channelMask, const VertexData& source);

    VertexStreamsLayout GetStreamMasks() const;
    VertexChannelsLayout GetChannelFormats() const;
    bool StreamsMatchLayout(const VertexStreamsLayout& streams) const;
    bool ChannelsMatchLayout(const VertexChannelsLayout& channels) const;

    bool HasChannel(int channel) const { return (m_CurrentChannels >> channel) & 1u; }
    StrideIterator<Vector3f> GetChannelIteratorVector3(int channel) const { return GetChannelIterator<Vector3f>(channel); }
    StrideIterator<Vector2f> GetChannelIteratorVector2(int channel) const { return GetChannelIterator<Vector2f>(channel); }
    StrideIterator<Vector4f> GetChannelIteratorVector4(int channel) const { return GetChannelIterator<Vector4f>(channel); }
    StrideIterator<ColorRGBA32> GetChannelIteratorColor(int channel) const { return GetChannelIterator<ColorRGBA32>(channel); }
    // One stride past the last vertex of the channel; null when absent.
    void* GetChannelEnd(int channel) const;
    // The channel's element of vertex 0 (null when absent or without a block) and its stride.
    void* GetChannelPointer(int channel) const;
    int GetChannelStride(int channel) const;

    // Copies vertex count x stride bytes of the stream from its offset; nothing without a block
    // or for a stream that does not lie inside it.
    void CopyStream(void* destination, int stream) const;

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }

    // Why the last read left the store empty ("" when it did not): the owner reports it once,
    // naming itself.
    const char* GetReadError() const { return m_ReadError; }

    // Stored form "VertexData": channel mask, vertex count, 6 channel records, 4 stream records
    // and the vertex bytes as one typeless blob. Reading recomputes the layout from the stored
    // masks and formats; a layout that is out of range or needs more bytes than were stored
    // leaves the store empty with a read error.
    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    template<class T> StrideIterator<T> GetChannelIterator(int channel) const
    {
        return StrideIterator<T>(GetChannelPointer(channel), GetChannelStride(channel));
    }
    void ClearLayout();
    void AllocateBlock();

    ChannelInfo m_Channels[kVertexChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
    const char* m_ReadError;
};

// The vertex layout and data handed to a device buffer: the tables of a vertex store (which the
// owner may adjust, for example to let one channel's data also feed another), its block, the
// block's size and the vertex count. A vertex store converts to one as it is.
struct VertexBufferData
{
    ChannelInfo channels[kVertexChannelCount] = {};
    StreamInfo streams[kMaxVertexStreams] = {};
    const uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t vertexCount = 0;

    VertexBufferData() = default;
    VertexBufferData(const VertexData& data);

    const ChannelInfo* GetChannels() const { return channels; }
    const ChannelInfo& GetChannel(int channel) const { return channels[channel]; }
    const StreamInfo* GetStreams() const { return streams; }
    const StreamInfo& GetStream(int stream) const { return streams[stream]; }
    const uint8_t* GetDataPtr() const { return buffer; }
    uint32_t GetDataSize() const { return bufferSize; }
    uint32_t GetVertexCount() const { return vertexCount; }
};

// Copies the channels in channelMask of the first vertexCount vertices from one layout to another:
// equal formats byte for byte, Float16 and Byte into Float32 converted (missing components 0).
// Any other pair logs "Unsupported conversion of vertex formats" once per channel and leaves that
// destination channel unwritten. Channels absent on either side are skipped.
void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* srcStreams,
                           const ChannelInfo* srcChannels, const uint8_t* srcData, const StreamInfo* dstStreams,
                           const ChannelInfo* dstChannels, uint8_t* dstData);

// The value a signed normalised byte stands for, as the device reads it: max(s / 127, -1).
float SignedNormalizedByteToFloat(int8_t value);
