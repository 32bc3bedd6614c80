#pragma once

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"
#include "Foundation/Memory/StlAllocator.h"

#include <vector>

class DataBufferGLES30;
struct VertexLayoutGLES3;

// The ES 3.0 vertex buffer: every stream in its own pool buffers, rotated over a ring of
// three while the GPU may still read the current one, with a CPU shadow copy per stream and
// of the indices, drawn through at most eight cached vertex array objects.
class GLES3VBO : public VBO
{
public:
    enum { kRingSize = 3, kArrayObjectCacheSize = 8 };

    GLES3VBO() = default;
    ~GLES3VBO() override;

    void SetVertexData(const VertexBufferData& data) override;
    void SetIndexData(const uint16_t* indices, uint32_t indexCount) override;
    void DrawRange(const VertexChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                   uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                         uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t drawVertexCount) override;
    void RebuildGpuBuffers() override;
    bool LockStream(VertexStreamData& outData, unsigned stream) override;
    void UnlockStream(unsigned stream) override;
    bool HasLostVertexBuffer() const override { return false; }
    bool DrawsFromCallerIndices() const override { return true; }
    int GetGpuMemorySize() const override;
    void ReleaseGpuBuffers();

    // The buffer of stream 0 that GPU skinning writes: a transform-feedback buffer of the pool
    // in the current ring slot, which moves on to the next slot while the GPU may still read
    // the current one; null without a stream 0.
    DataBufferGLES30* GetTransformFeedbackTarget();
    uint32_t GetStreamStride(unsigned stream) const { return stream < kMaxVertexStreams ? m_StreamBuffers[stream].stride : 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

    int GetRingIndex(unsigned stream) const { return m_StreamBuffers[stream].current; }
    const DataBufferGLES30* GetStreamBuffer(unsigned stream, int slot) const { return m_StreamBuffers[stream].ring[slot]; }
    int GetArrayObjectCount() const;

private:
    struct StreamBuffers
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int current = 0;
        DataBufferGLES30* ring[kRingSize] = {};
        uint8_t* shadow = nullptr;
        size_t shadowBytes = 0;
    };
    struct ArrayObjectEntry
    {
        uint32_t key = 0;
        VertexChannelBinding binding;
        VertexLayoutGLES3* layout = nullptr;
    };

    void ReleaseStream(StreamBuffers& stream, bool forgetNames);
    void ClearArrayObjects();
    uint32_t RingKey() const;
    // The attribute layout of the binding over the current ring buffers.
    void BuildLayout(const VertexChannelBinding& binding, VertexLayoutGLES3& layout) const;
    void Draw(const VertexChannelBinding& binding, unsigned indexBuffer, uintptr_t indexOffset, uint32_t glIndexCount,
              unsigned glMode, int topology, uint32_t statsIndexCount, uint32_t vertexCount);

    StreamBuffers m_StreamBuffers[kMaxVertexStreams];
    ChannelInfo m_Channels[kVertexChannelCount] = {};
    uint32_t m_VertexCount = 0;
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemVertexData>> m_Indices;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    ArrayObjectEntry m_ArrayObjects[kArrayObjectCacheSize];
    int m_NextArrayObject = 0;
};

// Adds to the layout the attributes of texture units whose coordinates are generated from the
// position or normal channel, copying that channel's attribute (units below the smaller of the
// texture-coordinate count and 8).
void AddTexGenAttributesGLES3(VertexLayoutGLES3& layout);
