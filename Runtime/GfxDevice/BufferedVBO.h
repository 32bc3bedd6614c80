#pragma once

#include "GfxDevice/VBO.h"

// The middle layer of the device's vertex buffers: a CPU copy of the selected streams of a
// mesh's vertex data in one 32-byte aligned block, every stream starting on a 16-byte
// boundary and 16 spare bytes at the end. The derived buffers upload from it, hand out
// pointers into it for writes and rebuild their GPU buffers from it after a context loss.
class BufferedVBO : public VBO
{
public:
    BufferedVBO();
    ~BufferedVBO() override;

    // Copies every stream, whatever its mode.
    void BufferAllVertexData(const VertexBufferData& data);
    // Copies the streams whose mode is selected (indexed by stream mode) and hold channels. The
    // block is reallocated only when its size changes.
    void BufferVertexData(const VertexBufferData& data, const bool modeSelected[kStreamModeCount]);

    // False for a stream of mode 0 or without a CPU copy; the caller then writes nothing.
    bool MapVertexStream(VertexStreamData& outData, unsigned stream);
    void UnmapVertexStream(unsigned stream);
    // Frees the CPU copy; the channel and stream layout stay.
    void ReleaseCPUCopy();
    uint8_t* GetCPUBlock() const { return m_Data; }

    // Per channel the address in the CPU copy (null and 0 for an absent channel) and stride.
    void GetChannelDataAndStrides(void* outData[kVertexChannelCount], uint32_t outStrides[kVertexChannelCount]) const;
    // Per channel the byte offset inside the copy and the stride, absent channels included.
    void GetChannelOffsetsAndStrides(size_t outOffsets[kVertexChannelCount], uint32_t outStrides[kVertexChannelCount]) const;

    bool LockStream(VertexStreamData& outData, unsigned stream) override { return MapVertexStream(outData, stream); }
    void UnlockStream(unsigned stream) override { UnmapVertexStream(stream); }
    void DropCpuVertices() override { ReleaseCPUCopy(); }

    // Whether one of the buffered streams has the mode and holds channels.
    bool HasStreamWithMode(int mode) const;

    const ChannelInfo* GetBufferedChannels() const { return m_BufferedChannels; }
    const StreamInfo* GetBufferedStreams() const { return m_BufferedStreams; }
    size_t GetDataSize() const { return m_DataSize; }
    size_t GetAllocatedSize() const { return m_AllocatedSize; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

protected:
    ChannelInfo m_BufferedChannels[kVertexChannelCount] = {};
    StreamInfo m_BufferedStreams[kMaxVertexStreams] = {};
    uint8_t* m_Data = nullptr;
    size_t m_DataSize = 0;        // bytes used, without the spare 16
    uint32_t m_VertexCount = 0;
    size_t m_AllocatedSize = 0;   // m_DataSize + 16 while the copy exists
};
