/*
 * Keeps a mesh's vertices in one block divided into streams, each an interleaved run of channels
 * with its own stride. ComputeLayout derives the channel and stream tables and the byte size from
 * masks and formats, and both Resize and the reading side of Transfer go through it before they
 * allocate. ConvertVertexChannels moves data between two such layouts and works on bare tables and
 * pointers, so it serves Resize and CopyChannelsFrom alike. The tables, the vertex count, the data
 * size and the block describe one another, so they have to change together.
 */
#include "VertexData/VertexData.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Half.h"
#include "Foundation/Memory/Allocation.h"
#include "Transfer/Transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const int kFormatSizes[kChannelFormatCount] = {4, 2, 4, 1};

const char kReadErrorLayout[] = "the vertex layout is out of range";
const char kReadErrorShort[] = "the vertex data is shorter than its layout";

// The block holds the vertices plus 16 spare bytes, 32-byte aligned.
const int kBlockAlignment = 32;
const size_t kBlockSlack = 16;

// Adding 15 and clearing the low four bits rounds up and leaves multiples alone: 20 becomes 32,
// and 32 stays 32.
inline uint64_t AlignUp16(uint64_t value) { return (value + 15u) & ~uint64_t(15u); }

// Copies bytes per vertex with a fixed size where it is a common one.
template<size_t Bytes>
void CopyElements(uint32_t count, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride)
{
    // Each step copies just one channel's bytes and then advances both pointers by their own
    // strides, so neighbouring channels of an interleaved vertex are untouched. Source and
    // destination must not overlap, as memcpy requires.
    for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
        std::memcpy(dst, src, Bytes);
}

void CopyElements(uint32_t count, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, size_t bytes)
{
    switch (bytes)
    {
    case 4: CopyElements<4>(count, src, srcStride, dst, dstStride); break;
    case 8: CopyElements<8>(count, src, srcStride, dst, dstStride); break;
    case 12: CopyElements<12>(count, src, srcStride, dst, dstStride); break;
    default:
        for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, bytes);
    }
}

// Converts components of one channel into floats: `converted` components per vertex through
// convert, then `zeros` components of 0.0.
template<class Source, class Convert>
void ConvertToFloats(uint32_t count, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int converted,
                     int zeros, Convert convert)
{
    for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
    {
        // The array holds converted plus zeros components, so their sum must not exceed
        // kMaxChannelDimension. ConvertVertexChannels passes a sum equal to the destination's
        // dimension, which it has already checked.
        float out[kMaxChannelDimension];
        for (int k = 0; k < converted; ++k)
        {
            Source value;
            // Copying through memcpy avoids requiring that the channel's address be aligned for
            // Source.
            std::memcpy(&value, src + k * sizeof(Source), sizeof(Source));
            out[k] = convert(value);
        }
        for (int k = 0; k < zeros; ++k)
            out[converted + k] = 0.0f;
        std::memcpy(dst, out, size_t(converted + zeros) * sizeof(float));
    }
}

bool ChannelRecordUsable(const ChannelInfo& channel)
{
    // A dimension of 0 marks an absent channel. The stream and format bounds matter because both
    // values are used as array indices afterwards.
    return channel.dimension != 0 && channel.dimension <= kMaxChannelDimension && channel.stream < kMaxVertexStreams && channel.format < kChannelFormatCount;
}
}

int GetChannelFormatSize(int format)
{
    return format >= 0 && format < kChannelFormatCount ? kFormatSizes[format] : 0;
}

float SignedNormalizedByteToFloat(int8_t value)
{
    // Dividing by 127 maps 127 to 1.0, but -128 would give about -1.008, so the result is clamped
    // to -1.0; -127 and -128 both end there.
    return std::max(float(value) / 127.0f, -1.0f);
}

const VertexStreamsLayout VertexData::kStreamsLayoutSingle = {{kVertexChannelMaskAll, 0, 0, 0}};
// With the full formats below, the first stream takes 12 + 12 + 16 = 40 bytes per vertex and the
// second 4 + 8 + 8 = 20.
const VertexStreamsLayout VertexData::kStreamsLayoutSplit = {
    {kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent,
     kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1, 0, 0}};
const VertexChannelsLayout VertexData::kChannelsLayoutFull = {{{kChannelFormatFloat, 3}, {kChannelFormatFloat, 3},
                                                               {kChannelFormatColor, 1}, {kChannelFormatFloat, 2},
                                                               {kChannelFormatFloat, 2}, {kChannelFormatFloat, 4}}};
// A vertex with all channels takes 12 + 8 + 4 + 4 + 4 + 8 = 40 bytes here, against 60 in the full
// layout and 32 in the packed one.
const VertexChannelsLayout VertexData::kChannelsLayoutHalf = {{{kChannelFormatFloat, 3}, {kChannelFormatFloat16, 4},
                                                               {kChannelFormatColor, 1}, {kChannelFormatFloat16, 2},
                                                               {kChannelFormatFloat16, 2}, {kChannelFormatFloat16, 4}}};
const VertexChannelsLayout VertexData::kChannelsLayoutPacked = {{{kChannelFormatFloat, 3}, {kChannelFormatByte, 4},
                                                                 {kChannelFormatColor, 1}, {kChannelFormatFloat16, 2},
                                                                 {kChannelFormatFloat16, 2}, {kChannelFormatByte, 4}}};

VertexData::VertexData() : m_Data(nullptr), m_ReadError("")
{
    ClearLayout();
}

VertexData::~VertexData()
{
    Deallocate();
}

// Resets only the description of the vertices. The block stays allocated and m_Data keeps pointing
// to it, so a caller that clears the layout for good must also deal with the block.
void VertexData::ClearLayout()
{
    std::memset(m_Channels, 0, sizeof(m_Channels));
    std::memset(m_Streams, 0, sizeof(m_Streams));
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// Places the requested channels stream by stream and fills the tables, without touching the block.
// On failure the layout is left empty rather than half built. For three vertices with full formats
// in split streams, stream 0 covers bytes 0 to 119, stream 1 starts at 128 and the data size is
// 188.
bool VertexData::ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                               const VertexChannelsLayout& channels)
{
    ClearLayout();
    m_VertexCount = vertexCount;
    uint64_t offset = 0;
    uint32_t taken = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        uint32_t mask = streams.channelMasks[s] & channelMask & kVertexChannelMaskAll;
        // A channel with no components is dropped here, so it takes no space and does not appear
        // in m_CurrentChannels.
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (channels.channels[c].dimension == 0)
                mask &= ~(1u << c);
        if (mask == 0)
            continue;
        // Each channel has a single record, so it can live in only one stream. The masks were
        // already narrowed to the requested channels, so an overlap on a channel nobody asked for
        // does no harm.
        if (mask & taken)
        {
            ClearLayout();
            return false;
        }
        uint32_t stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if (!(mask & (1u << c)))
                continue;
            const VertexChannelsLayout::Channel& layout = channels.channels[c];
            if (layout.format >= kChannelFormatCount || layout.dimension > kMaxChannelDimension)
            {
                ClearLayout();
                return false;
            }
            // The stride accumulated so far is this channel's offset within the vertex, which
            // makes channel number the order inside a stream.
            m_Channels[c] = {uint8_t(s), uint8_t(stride), layout.format, layout.dimension};
            stride += uint32_t(GetChannelFormatSize(layout.format)) * layout.dimension;
        }
        // Six channels of at most 4 components of 4 bytes stay far below a byte's range.
        offset = AlignUp16(offset);
        // Alignment can lift an offset just under 2^32 to exactly 2^32, which this cast turns into
        // 0; the range check below then rejects the layout, so the wrapped value does not survive.
        m_Streams[s] = {mask, uint32_t(offset), 0, uint8_t(stride), 0};
        offset += uint64_t(stride) * vertexCount;
        m_VertexSize += stride;
        taken |= mask;
        // The sum is kept in 64 bits so that a size too large for the 32-bit fields is detected
        // instead of wrapping.
        if (offset > UINT32_MAX)
        {
            ClearLayout();
            return false;
        }
    }
    // This records what was really placed, so a requested channel that no stream lists is missing
    // from it.
    m_CurrentChannels = taken;
    m_DataSize = uint32_t(offset);
    return true;
}

// Needs m_DataSize to be set already. It overwrites m_Data without freeing anything, so callers
// first release the old block or hold on to its pointer.
void VertexData::AllocateBlock()
{
    m_Data = static_cast<uint8_t*>(
        MallocWithLabel(size_t(m_DataSize) + kBlockSlack, kBlockAlignment, kMemVertexData, kAllocateOptionNone, "", __LINE__));
}

// Changes count, channels or formats while carrying over the vertices both layouts share. A layout
// that cannot be computed costs the old contents too: the block is freed, the tables are empty and
// the result is false.
bool VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    // ComputeLayout overwrites the members, yet the old tables are still needed to find the data
    // in the old block.
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    if (!ComputeLayout(channelMask, vertexCount, streams, channels))
    {
        Deallocate();
        return false;
    }
    // Identical tables mean every vertex keeps its byte position, so the block can simply grow or
    // shrink. A single stream starts at 0 whatever the count and qualifies, whereas with split
    // streams going from 3 to 4 full-format vertices moves stream 1 from 128 to 160 and takes the
    // converting path.
    if (oldData && std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(oldStreams)) == 0)
    {
        m_Data = static_cast<uint8_t*>(ReallocWithLabel(oldData, size_t(m_DataSize) + kBlockSlack, kBlockAlignment,
                                                        kMemVertexData, kAllocateOptionNone, "", __LINE__));
        return true;
    }
    AllocateBlock();
    if (oldData)
    {
        // Only vertices and channels present on both sides are converted. Nothing is written here
        // for added vertices or new channels, so the caller has to fill them.
        ConvertVertexChannels(std::min(vertexCount, oldCount), m_CurrentChannels & oldMask, oldStreams, oldChannels, oldData,
                              m_Streams, m_Channels, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
    return true;
}

// Only the block goes; the tables and counts remain. Afterwards GetChannelPointer returns null
// while GetChannelStride still answers from the layout.
void VertexData::Deallocate()
{
    FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

// Exchanges ownership of the two blocks along with everything that describes them, so no vertex is
// copied. A member added to the class must be swapped here as well.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_ReadError, other.m_ReadError);
}

void VertexData::CopyChannelsFrom(uint32_t vertexCount, uint32_t channelMask, const VertexData& source)
{
    if (!m_Data || !source.m_Data)
        return;
    // Clamping to both counts keeps the reads and the writes inside their blocks. This object's
    // own formats are kept, and channels missing on either side are skipped.
    vertexCount = std::min({vertexCount, m_VertexCount, source.m_VertexCount});
    ConvertVertexChannels(vertexCount, channelMask, source.m_Streams, source.m_Channels, source.m_Data, m_Streams,
                          m_Channels, m_Data);
}

VertexStreamsLayout VertexData::GetStreamMasks() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

VertexChannelsLayout VertexData::GetChannelFormats() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kVertexChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

bool VertexData::StreamsMatchLayout(const VertexStreamsLayout& streams) const
{
    // This is a subset test: a stream may hold fewer channels than the layout allows, but none it
    // does not list. A stream 0 with positions alone matches the split layout, and an empty layout
    // matches everything.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask & ~streams.channelMasks[s])
            return false;
    return true;
}

bool VertexData::ChannelsMatchLayout(const VertexChannelsLayout& channels) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        // Absent channels are not compared, so a mesh without tangents can still match a layout
        // that defines them.
        if (!m_Channels[c].IsValid())
            continue;
        if (m_Channels[c].format != channels.channels[c].format || m_Channels[c].dimension != channels.channels[c].dimension)
            return false;
    }
    return true;
}

void* VertexData::GetChannelPointer(int channel) const
{
    if (channel < 0 || channel >= kVertexChannelCount || !m_Channels[channel].IsValid() || !m_Data)
        return nullptr;
    const ChannelInfo& info = m_Channels[channel];
    // The stream's offset locates its first vertex in the block, and the channel's offset then
    // locates the element within that vertex.
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

int VertexData::GetChannelStride(int channel) const
{
    if (channel < 0 || channel >= kVertexChannelCount || !m_Channels[channel].IsValid())
        return 0;
    return m_Streams[m_Channels[channel].stream].stride;
}

void* VertexData::GetChannelEnd(int channel) const
{
    uint8_t* begin = static_cast<uint8_t*>(GetChannelPointer(channel));
    // This is the position reached after one stride per vertex, meant for comparison only. For a
    // channel that is not first in its stream it lies past the stream's end by the channel's
    // offset.
    return begin ? begin + size_t(m_VertexCount) * size_t(GetChannelStride(channel)) : nullptr;
}

void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* srcStreams,
                           const ChannelInfo* srcChannels, const uint8_t* srcData, const StreamInfo* dstStreams,
                           const ChannelInfo* dstChannels, uint8_t* dstData)
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& src = srcChannels[c];
        const ChannelInfo& dst = dstChannels[c];
        if (!ChannelRecordUsable(src) || !ChannelRecordUsable(dst))
            continue;
        const StreamInfo& srcStream = srcStreams[src.stream];
        const StreamInfo& dstStream = dstStreams[dst.stream];
        const uint8_t* from = srcData + srcStream.offset + src.offset;
        uint8_t* to = dstData + dstStream.offset + dst.offset;
        // Surplus source components are dropped and missing ones become zero: four halves into
        // three floats gives common 3 and rest 0, while three floats into four gives common 3 and
        // rest 1.
        const int common = std::min(src.dimension, dst.dimension);
        const int rest = dst.dimension - common;
        if (src.format == dst.format)
        {
            // Equal dimensions in every layout the engine makes; a wider destination gets zeros.
            const size_t size = size_t(GetChannelFormatSize(src.format));
            CopyElements(vertexCount, from, srcStream.stride, to, dstStream.stride, size * common);
            if (rest > 0)
                for (uint32_t i = 0; i < vertexCount; ++i)
                    std::memset(to + size_t(i) * dstStream.stride + size * common, 0, size * rest);
        }
        else if (dst.format == kChannelFormatFloat && src.format == kChannelFormatFloat16)
            ConvertToFloats<uint16_t>(vertexCount, from, srcStream.stride, to, dstStream.stride, common, rest, HalfToFloat);
        else if (dst.format == kChannelFormatFloat && src.format == kChannelFormatByte)
            ConvertToFloats<int8_t>(vertexCount, from, srcStream.stride, to, dstStream.stride, common, rest,
                                    SignedNormalizedByteToFloat);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

// ---- Stored form

template<class TransferFunction>
void ChannelInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(stream);
    TRANSFER(offset);
    TRANSFER(format);
    TRANSFER(dimension);
}

template<class TransferFunction>
void StreamInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(channelMask);
    TRANSFER(offset);
    TRANSFER(stride);
    TRANSFER(dividerOp);
    TRANSFER(frequency);
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapping())
        return; // no object references
    else
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        std::vector<ChannelInfo> channels(m_Channels, m_Channels + kVertexChannelCount);
        std::vector<StreamInfo> streams(m_Streams, m_Streams + kMaxVertexStreams);
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(streams, "m_Streams");

        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.RecordTypelessBlob(&m_DataSize, "m_DataSize", 0);
        else if constexpr (TransferFunction::IsWriting())
        {
            // Without a block the length is written as 0, whatever m_DataSize says, so the length
            // always agrees with the bytes that follow.
            const uint32_t length = m_Data ? m_DataSize : 0;
            transfer.WriteTypelessBlobLength(length);
            transfer.WriteTypelessBlob(length, m_Data);
        }
        else
        {
            m_ReadError = "";
            if (channels.size() == kVertexChannelCount)
                std::copy(channels.begin(), channels.end(), m_Channels);
            if (streams.size() == kMaxVertexStreams)
                std::copy(streams.begin(), streams.end(), m_Streams);
            else
                std::memset(m_Streams, 0, sizeof(m_Streams));

            // The stored offsets and strides are recomputed, never trusted.
            VertexStreamsLayout storedStreams = GetStreamMasks();
            uint32_t streamChannels = 0;
            for (uint32_t mask : storedStreams.channelMasks)
                streamChannels |= mask;
            // ComputeLayout starts by clearing the members, so it has to work from the copies that
            // GetStreamMasks and GetChannelFormats return. When no stream lists a channel, the
            // stored channel mask is laid out as one stream in the full formats.
            bool valid = streamChannels != 0
                             ? ComputeLayout(streamChannels, m_VertexCount, storedStreams, GetChannelFormats())
                             : ComputeLayout(m_CurrentChannels, m_VertexCount, kStreamsLayoutSingle, kChannelsLayoutFull);
            const uint32_t needed = m_DataSize;

            Deallocate();
            const uint32_t length = transfer.ReadTypelessBlobLength();
            if (!transfer.CheckCount(length, 1))
            {
                ClearLayout();
                m_ReadError = kReadErrorShort;
                return;
            }
            // A failed layout leaves needed at 0, which any length would satisfy, so valid has to
            // be tested separately.
            if (!valid || length < needed)
            {
                transfer.ReadTypelessBlob(length, nullptr);
                ClearLayout();
                m_ReadError = valid ? kReadErrorShort : kReadErrorLayout;
                return;
            }
            // The stored blob may be longer than the layout needs, for example 200 bytes where 188
            // suffice. The size is raised before AllocateBlock so that the whole blob fits.
            m_DataSize = length;
            AllocateBlock();
            transfer.ReadTypelessBlob(length, m_Data);
        }
    }
}

// The template body is defined in this source file, so each transfer type used elsewhere needs an
// instantiation here to link.
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(ReferenceRemapTransfer&);
template void VertexData::Transfer(TypeTreeBuilder&);

VertexBufferData::VertexBufferData(const VertexData& data)
    : buffer(data.GetDataPtr()), bufferSize(data.GetDataSize()), vertexCount(data.GetVertexCount())
{
    // The tables are copied but the vertices are not: buffer takes the pointer from GetDataPtr, so
    // this view must not outlive the block or be used after a Resize.
    std::memcpy(channels, data.GetChannels(), sizeof(channels));
    std::memcpy(streams, data.GetStreams(), sizeof(streams));
}

void VertexData::CopyStream(void* destination, int stream) const
{
    if (!m_Data || stream < 0 || stream >= kMaxVertexStreams)
        return;
    const StreamInfo& info = m_Streams[stream];
    const uint64_t bytes = uint64_t(m_VertexCount) * info.stride;
    // The 64-bit sum cannot wrap, and a stream that would run past the block is skipped without a
    // report. The destination needs room for the vertex count times the stride: 60 bytes for
    // stream 1 of three split full-format vertices, read from 128 to 188.
    if (uint64_t(info.offset) + bytes <= m_DataSize)
        std::memcpy(destination, m_Data + info.offset, size_t(bytes));
}
