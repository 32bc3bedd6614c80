/*
 * Holds the arithmetic that streaming buffer implementations share: vertex layout from a channel
 * mask, limits on committed counts, and per-mode topology and primitive counts. Apart from the
 * clamp, which reads the reserved counts, these are static functions of their arguments.
 */
#include "GfxDevice/DynamicVBO.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/VertexChannels.h"

uint32_t DynamicVBO::GetChunkVertexSize(uint32_t channelMask)
{
    uint32_t size = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (channelMask & (1u << c))
            size += uint32_t(VertexChannelDefaultSize(c));
    return size;
}

uint32_t DynamicVBO::GetChunkChannelOffset(uint32_t channelMask, int channel)
{
    // Keeps only the channels below this one. For mask 1101 in binary and channel 2, the filter is
    // 0011 and leaves 0001, so the offset is the size of channel 0.
    return GetChunkVertexSize(channelMask & ((1u << channel) - 1u));
}

void DynamicVBO::ClampToReservation(uint32_t& vertexCount, uint32_t& indexCount) const
{
    // Reported before clamping, while the message can still show the counts that were asked for.
    if (vertexCount > m_ReservedVertices || indexCount > m_ReservedIndices)
        ErrorStringMsg("Streaming chunk committed with %u vertices and %u indices, more than its reservation of %u and %u",
                       vertexCount, indexCount, m_ReservedVertices, m_ReservedIndices);
    if (vertexCount > m_ReservedVertices)
        vertexCount = m_ReservedVertices;
    if (indexCount > m_ReservedIndices)
        indexCount = m_ReservedIndices;
}

int DynamicVBO::GetModeTopology(int renderMode)
{
    switch (renderMode)
    {
        case kDrawTriangleStrip:
        case kDrawIndexedTriangleStrip: return 1;
        case kDrawIndexedLines: return 3;
        case kDrawIndexedPoints: return 5;
        default: return 0;
    }
}

int DynamicVBO::GetChunkPrimitiveCount(int renderMode, uint32_t vertexCount, uint32_t indexCount, bool es3)
{
    const int v = int(vertexCount), i = int(indexCount);
    switch (renderMode)
    {
        case kDrawIndexedTriangles:
        case kDrawIndexedQuads: return i / 3;
        case kDrawTriangleStrip: return v - 2;
        // Four vertices make two triangles, so 8 vertices count as 4.
        case kDrawQuads: return v / 2;
        case kDrawIndexedTriangleStrip: return es3 ? (i > 2 ? i - 2 : 0) : i - 2;
        case kDrawIndexedLines: return es3 ? i : i / 2;
        case kDrawIndexedPoints: return es3 ? i * 2 : i;
        default: return 0;
    }
}

int DynamicVBO::GetChunkComponentCount(int channel)
{
    return channel == kVertexChannelColor ? 4 : VertexChannelDefaultDimension(channel);
}

void DynamicVBO::FillQuadIndices(uint16_t* destination, uint32_t quadCount)
{
    for (uint32_t q = 0; q < quadCount; ++q, destination += 6)
    {
        // Quad 1 has v = 4 and gives 5, 6, 4 and 6, 7, 4. Indices are 16-bit, so quadCount may be
        // at most 16384; the next quad would wrap to vertex 0. The destination needs six entries
        // per quad.
        const uint16_t v = uint16_t(q * 4);
        destination[0] = uint16_t(v + 1);
        destination[1] = uint16_t(v + 2);
        destination[2] = v;
        destination[3] = uint16_t(v + 2);
        destination[4] = uint16_t(v + 3);
        destination[5] = v;
    }
}
