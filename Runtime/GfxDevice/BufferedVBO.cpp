/*
 * Keeps a CPU copy of a mesh's chosen vertex streams in one block and hands out addresses and
 * offsets into it. Buffering records the channel table, lays the taken streams one after another,
 * replaces the block if the total size changed, and then copies the bytes. Mapping and the channel
 * queries work from that recorded layout, so buffering has to come first. Releasing gives up the
 * block but not the layout.
 */
#include "GfxDevice/BufferedVBO.h"

#include "Foundation/Memory/Allocation.h"

#include <cstring>

namespace
{
size_t AlignTo16(size_t size)
{
    // Rounds up: 36 gives 48, and 48 stays 48.
    return (size + 15) & ~size_t(15);
}
}

BufferedVBO::BufferedVBO() = default;

BufferedVBO::~BufferedVBO()
{
    ReleaseCPUCopy();
}

void BufferedVBO::BufferAllVertexData(const VertexBufferData& data)
{
    const bool all[kStreamModeCount] = {true, true, true};
    BufferVertexData(data, all);
}

void BufferedVBO::BufferVertexData(const VertexBufferData& data, const bool modeSelected[kStreamModeCount])
{
    std::memcpy(m_BufferedChannels, data.GetChannels(), sizeof(m_BufferedChannels));

    const size_t vertexCount = data.GetVertexCount();
    bool taken[kMaxVertexStreams] = {};
    size_t size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = data.GetStream(s);
        taken[s] = modeSelected[m_StreamModes[s]] && source.channelMask != 0;
        if (!taken[s])
        {
            // Reset so that the layout of an earlier call doesn't linger for a stream that is now
            // left out.
            m_BufferedStreams[s] = StreamInfo();
            continue;
        }
        m_BufferedStreams[s] = source;
        // From here the offset counts within this block, not the source's. With 10 vertices, a
        // first stream of stride 36 fills 360 bytes and the second starts at 368.
        m_BufferedStreams[s].offset = static_cast<uint32_t>(size);
        size = AlignTo16(size + size_t(source.stride) * vertexCount);
    }

    // An unchanged size keeps the block, and with it the addresses handed out earlier.
    if (size + 16 != m_AllocatedSize)
    {
        ReleaseCPUCopy();
        m_Data = static_cast<uint8_t*>(MallocWithLabel(size + 16, 32, kMemVertexData, kAllocateOptionNone, "", __LINE__));
        m_AllocatedSize = size + 16;
    }
    m_DataSize = size;
    m_VertexCount = data.GetVertexCount();

    const uint8_t* source = data.GetDataPtr();
    // Without source data the layout and block are still set up, so streams can be mapped, but the
    // block's contents are not written.
    if (!source || !m_Data)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const size_t bytes = size_t(data.GetStream(s).stride) * vertexCount;
        // The vertex data's layout is its own computation; a stream that does not lie inside
        // its block is not copied all the same.
        if (taken[s] && size_t(data.GetStream(s).offset) + bytes <= data.GetDataSize())
            std::memcpy(m_Data + m_BufferedStreams[s].offset, source + data.GetStream(s).offset, bytes);
    }
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == kStreamModeNoAccess || !m_Data)
        return false;
    const StreamInfo& info = m_BufferedStreams[stream];
    outData.buffer = m_Data + info.offset;
    outData.channelMask = info.channelMask;
    outData.stride = info.stride;
    outData.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    // Unmapping a stream that is out of range or not mapped changes nothing.
    if (stream < kMaxVertexStreams)
        m_StreamMapped[stream] = 0;
}

void BufferedVBO::ReleaseCPUCopy()
{
    if (m_Data)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
    // Zero never equals size + 16, so the next BufferVertexData allocates a new block even for a
    // mesh of the same size.
    m_AllocatedSize = 0;
}

void BufferedVBO::GetChannelDataAndStrides(void* outData[kVertexChannelCount], uint32_t outStrides[kVertexChannelCount]) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_BufferedChannels[c];
        // The modulo keeps the index inside the stream table whatever stream number the channel
        // holds.
        const StreamInfo& stream = m_BufferedStreams[channel.stream % kMaxVertexStreams];
        const bool present = channel.dimension != 0 && m_Data;
        outData[c] = present ? m_Data + stream.offset + channel.offset : nullptr;
        outStrides[c] = channel.dimension != 0 ? stream.stride : 0;
    }
}

void BufferedVBO::GetChannelOffsetsAndStrides(size_t outOffsets[kVertexChannelCount], uint32_t outStrides[kVertexChannelCount]) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_BufferedChannels[c];
        const StreamInfo& stream = m_BufferedStreams[channel.stream % kMaxVertexStreams];
        // Comes from the layout alone, so it still answers after the CPU copy has been released.
        outOffsets[c] = size_t(stream.offset) + channel.offset;
        outStrides[c] = stream.stride;
    }
}

bool BufferedVBO::HasStreamWithMode(int mode) const
{
    // Compares the modes as they are now with the streams as last buffered.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamModes[s] == mode && m_BufferedStreams[s].channelMask != 0)
            return true;
    return false;
}
