#pragma once

#include "GfxDevice/DynamicVBO.h"
#include "Foundation/Math/VertexChannels.h"

#include <cstddef>
#include <vector>

// A ring of GL buffers the ES 2.0 streaming buffer writes into in turn.
struct BufferRingGLES2
{
    unsigned target = 0;
    std::vector<unsigned> names;
    std::vector<size_t> sizes;
    int next = 0;
    int lastWritten = -1;
    std::vector<uint8_t> staging;
    size_t lockedSize = 0;

    void Create(unsigned glTarget, int count, size_t size);
    void Destroy();
    // A fresh name for every buffer, each made again with its size (after a context loss).
    void Recreate();
    size_t CurrentSize() const { return sizes.empty() ? 0 : sizes[next]; }
    // The staging block, grown to the request.
    void* Lock(size_t size);
    // Sends size bytes of the data (the staging block's locked size when 0) to the next
    // buffer; answers its name.
    unsigned Write(const void* data, size_t size);
    unsigned Unlock(size_t size) { return Write(staging.data(), size ? size : lockedSize); }
};

// The ES 2.0 streaming buffer: chunks in client memory blocks, or in GL buffer rings when
// the driver does not stream from client memory.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool ReserveChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                      void** outIndices) override;
    void CommitChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawCommittedChunk(const VertexChannelBinding& binding) override;
    void RecreateChunkBuffers() override;

    // An index area of the index rings for indices drawn from GL memory (null without rings),
    // and its release, which answers the buffer that received the indices.
    void* GetStreamingIndexChunk(size_t bytes);
    unsigned ReleaseStreamingIndexChunk(size_t bytes);

    bool UsesBufferRings() const { return m_UsesRings; }
    size_t GetVertexBlockCapacity() const { return m_VertexCapacity; }
    size_t GetIndexBlockCapacity() const { return m_IndexCapacity; }
    unsigned GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    BufferRingGLES2& PickRing(BufferRingGLES2& small, BufferRingGLES2& large, size_t request);

    uintptr_t m_ChannelAddresses[kVertexChannelCount] = {};
    uint32_t m_DrawChannels = 0;   // 0: the committed chunk draws nothing
    uint8_t* m_VertexBlock = nullptr;
    size_t m_VertexCapacity = 0;
    uint8_t* m_IndexBlock = nullptr;
    size_t m_IndexCapacity = 0;
    uint16_t* m_QuadIndices = nullptr;
    unsigned m_QuadIndexBuffer = 0;

    bool m_UsesRings = false;
    BufferRingGLES2 m_SmallVertices, m_LargeVertices, m_SmallIndices, m_LargeIndices;
    BufferRingGLES2* m_VertexRing = nullptr;
    BufferRingGLES2* m_IndexRing = nullptr;
    unsigned m_ChunkVertexBuffer = 0;
    unsigned m_ChunkIndexBuffer = 0;
    std::vector<uint8_t> m_StreamedIndices;
};

// The index source of a draw from a caller's indices: the indices themselves when the driver
// streams from client memory, else a copy in the streaming buffer's index ring, whose buffer
// goes to outBuffer (the answer is then the offset 0).
const void* StreamIndicesGLES2(const uint16_t* indices, uint32_t indexCount, unsigned& outBuffer);
