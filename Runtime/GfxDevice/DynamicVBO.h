#pragma once

#include <cstdint>

class VertexChannelBinding;

// Render modes of a streaming chunk.
enum DynamicVBORenderMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,       // vertices only
    kDrawQuads = 2,               // vertices only, drawn with shared quad indices
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuads = 6,        // indices already turned into triangles
    kDrawModeCount = 7,
};

// The device's streaming buffer for geometry rebuilt every frame. A user reserves a chunk for
// a channel mask and at most so many vertices and indices, writes them where it is told,
// commits the counts it wrote and draws the chunk once. Vertices of a chunk are the mask's
// channels packed in channel order at their default sizes.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // False when nothing may be written. Index memory is handed out only for indexed modes.
    virtual bool ReserveChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                              void** outVertices, void** outIndices) = 0;
    // Counts past the reservation are clamped to it.
    virtual void CommitChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawCommittedChunk(const VertexChannelBinding& binding) = 0;
    // The GL context was replaced: buffers are made anew.
    virtual void RecreateChunkBuffers() {}

    bool IsChunkReserved() const { return m_ChunkReserved; }
    uint32_t GetChunkChannels() const { return m_ChunkChannels; }
    uint32_t GetChunkStride() const { return m_ChunkStride; }
    uint32_t GetChunkVertexCount() const { return m_ChunkVertices; }
    uint32_t GetChunkIndexCount() const { return m_ChunkIndices; }

    // Stride of a chunk vertex: the default sizes of the mask's channels.
    static uint32_t GetChunkVertexSize(uint32_t channelMask);
    // Byte offset of a channel inside a chunk vertex of the mask.
    static uint32_t GetChunkChannelOffset(uint32_t channelMask, int channel);
    // Whether the mode reads indices of the chunk.
    static bool ModeUsesIndices(int renderMode) { return renderMode != kDrawTriangleStrip && renderMode != kDrawQuads; }
    // The topology a mode's draw stores on the device (strip, lines, points or triangles).
    static int GetModeTopology(int renderMode);
    // Primitives a chunk's draw counts: ES 3.0 counts lines and points its own way.
    static int GetChunkPrimitiveCount(int renderMode, uint32_t vertexCount, uint32_t indexCount, bool es3);
    // Shared quad indices: quad q (first vertex v = 4q) as (v+1, v+2, v) and (v+2, v+3, v).
    static void FillQuadIndices(uint16_t* destination, uint32_t quadCount);
    // Chunk vertex layout: the default component count of a channel (colours are 4 bytes).
    static int GetChunkComponentCount(int channel);

protected:
    // The reservation a commit is clamped to.
    void ClampToReservation(uint32_t& vertexCount, uint32_t& indexCount) const;

    uint32_t m_ChunkChannels = 0;
    uint32_t m_ChunkStride = 0;
    uint32_t m_ChunkVertices = 0;
    uint32_t m_ChunkIndices = 0;
    uint32_t m_ReservedVertices = 0;
    uint32_t m_ReservedIndices = 0;
    int m_ChunkMode = 0;
    bool m_ChunkReserved = false;
};
