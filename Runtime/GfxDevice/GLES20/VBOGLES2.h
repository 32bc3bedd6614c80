#pragma once

#include "GfxDevice/BufferedVBO.h"
#include "Foundation/Memory/StlAllocator.h"

#include <vector>

class VertexChannelBinding;

// Binds the channels of an ES 2.0 draw to their attribute locations: per channel a pointer
// (a client address or an offset into the bound array buffer), stride, component count and
// GL type (count 0: the channel is not bound). Arrays are enabled and disabled only on change
// of the device's enabled mask; missing channels are those the shader wants but the data lacks.
void BindVertexAttributesGLES2(const VertexChannelBinding& binding, const void* const pointers[kVertexChannelCount],
                               const uint32_t strides[kVertexChannelCount], const int componentCounts[kVertexChannelCount],
                               const unsigned types[kVertexChannelCount], uint32_t missingChannels);

// The ES 2.0 vertex buffer: the CPU copy of the buffered layer, uploaded to one GL buffer (three
// rotated by locks for dynamic streams) or drawn from client memory when it is small dynamic
// data, and a private copy of the indices, which quads and rebuilds read.
class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO() = default;
    ~GLES2VBO() override;

    void SetVertexData(const VertexBufferData& data) override;
    void SetIndexData(const uint16_t* indices, uint32_t indexCount) override;
    void DrawRange(const VertexChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                   uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology,
                         uint32_t vertexRangeBegin, uint32_t vertexRangeEnd, uint32_t drawVertexCount) override;
    void RebuildGpuBuffers() override;
    bool LockStream(VertexStreamData& outData, unsigned stream) override;
    void UnlockStream(unsigned stream) override;
    bool HasLostVertexBuffer() const override { return m_VerticesInBuffer && m_VertexBuffers[m_CurrentBuffer] == 0; }
    bool HasLostIndexBuffer() const override { return m_IndicesInBuffer && m_IndexBuffer == 0; }
    bool DrawsFromCpuVertices() const override { return m_VertexBuffers[0] == 0; }
    bool DrawsFromCallerIndices() const override { return m_IndexBuffer == 0; }
    int GetGpuMemorySize() const override { return 0; }
    void ForgetGpuBuffers() override;
    void ReleaseGpuBuffers();

    unsigned GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    int GetCurrentBufferIndex() const { return m_CurrentBuffer; }
    unsigned GetIndexBuffer() const { return m_IndexBuffer; }

private:
    void UploadVertices(bool reallocate);
    void UploadIndices();
    void DeleteVertexBuffers(int first);
    // A draw from indices in memory (quads turned into triangles first).
    void DrawFromIndices(const VertexChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, int topology, uint32_t vertexCount);
    // The draw of both entry points, from an index source (offset into the bound element
    // buffer, or a client address) already chosen.
    void DrawIndexed(const VertexChannelBinding& binding, unsigned elementBuffer, const void* indices, uint32_t glIndexCount,
                     unsigned glMode, int topology, uint32_t statsIndexCount, uint32_t vertexCount);

    ChannelInfo m_Channels[kVertexChannelCount] = {};
    unsigned m_VertexBuffers[3] = {};
    int m_CurrentBuffer = 0;
    size_t m_VertexBufferSize = 0;   // bytes of GL storage the vertex buffers were given
    unsigned m_IndexBuffer = 0;
    uint32_t m_IndexBufferSize = 0;
    std::vector<uint16_t, LabelledAllocator<uint16_t, kMemVertexData>> m_Indices;
    unsigned m_VertexUsage = 0;
    unsigned m_IndexUsage = 0;
    bool m_VerticesInBuffer = true;
    bool m_IndicesInBuffer = true;
    bool m_MappedWholeBuffer = false;
    bool m_MappedGL = false;         // the locked stream is a GL mapping
};
