#pragma once

#include "GfxDevice/DynamicVBO.h"

#include <vector>

class DataBufferGLES30;

// The ES 3.0 streaming buffer: chunks of 1 KB or more go straight into mapped pool buffers
// (or are copied into one at commit), smaller ones are drawn from client memory.
class DynamicGLES3VBO : public DynamicVBO
{
public:
    DynamicGLES3VBO() = default;
    ~DynamicGLES3VBO() override;

    bool ReserveChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                      void** outIndices) override;
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawCommittedChunk(const VertexChannelBinding& binding) override;
    void RecreateChunkBuffers() override { Reset(); }

    // The pool buffer the committed chunk's vertices are in (null: client memory).
    const DataBufferGLES30* GetChunkVertexBuffer() const { return m_VertexBuffer; }

private:
    void Reset();

    std::vector<uint8_t> m_ClientVertices;
    std::vector<uint16_t> m_ClientIndices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    bool m_VerticesMapped = false;
    bool m_IndicesMapped = false;
    bool m_Drawable = false;
};
