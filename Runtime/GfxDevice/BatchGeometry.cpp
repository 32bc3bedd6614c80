/*
 * Merges small meshes and sprites into shared index and vertex buffers. Index appending shifts
 * each mesh's indices to where its vertices land and, for strips, adds joining indices;
 * BatchIndicesNeeded repeats that arithmetic so that room can be counted beforehand. The vertex
 * side checks its input against the packed layout first and then leaves the writing to the batch
 * transform functions. A refused mesh or sprite logs an error and leaves the destination buffers
 * as they were.
 */
#include "GfxDevice/BatchGeometry.h"

#include "VertexData/VertexData.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/BatchVertexTransform.h"

#include <cstring>

void AppendBatchIndices(uint16_t* destination, size_t& written, const uint16_t* indices, size_t count, bool strip)
{
    written += AppendOffsetBatchIndices(destination, written, indices, count, 0, 0, strip);
}

size_t AppendOffsetBatchIndices(uint16_t* destination, size_t written, const uint16_t* indices, size_t count, uint32_t firstVertex,
                                uint32_t verticesMerged, bool strip)
{
    // An empty strip must add no join, and the join below reads indices[0].
    if (count == 0)
        return 0;
    // May wrap, and the additions below wrap it back: with 10 vertices merged and a first vertex
    // of 100 the offset is 65446, and index 105 becomes 15.
    const uint16_t offset = uint16_t(verticesMerged - firstVertex);
    uint16_t* out = destination + written;
    if (strip && written > 0)
    {
        // This index was shifted when it was written, so it is repeated as it stands; only the new
        // strip's index takes the offset.
        const uint16_t last = destination[written - 1];
        *out++ = last;
        *out++ = uint16_t(indices[0] + offset);
    }
    for (size_t i = 0; i < count; ++i)
        *out++ = uint16_t(indices[i] + offset);
    // An even total lets the next strip start at an even position, which keeps its triangles'
    // winding.
    if (strip && (count & 1))
    {
        *out = out[-1];
        ++out;
    }
    return size_t(out - (destination + written));
}

size_t BatchIndicesNeeded(size_t count, bool strip, size_t written)
{
    if (!strip || count == 0)
        return count;
    // Has to agree with AppendOffsetBatchIndices: a strip of 5 takes 5 + 2 + 1 = 8 indices after
    // others, and 6 as the first.
    return count + (written > 0 ? 2 : 0) + (count & 1);
}

uint32_t CopyBatchVertices(void* destination, const VertexData& data, uint32_t channelMask, uint32_t firstVertex, uint32_t vertexCount,
                           const Matrix4x4f& matrix)
{
    // The sum is made in 64 bits so that a large first vertex can't wrap around and pass the
    // check.
    if (uint64_t(firstVertex) + vertexCount > data.GetVertexCount() || !data.GetDataPtr())
    {
        ErrorStringMsg("Batched mesh refused: vertices %u to %u are past its %u vertices", firstVertex, firstVertex + vertexCount,
                       data.GetVertexCount());
        return 0;
    }
    // The channels of the mask, each checked against the batch's packed form: floats of the
    // channel's default dimension, colours as 4 bytes (dimension 1). Read straight from the
    // tables: every mesh of a batch passes here.
    static const uint8_t kDimensions[kVertexChannelCount] = {3, 3, 1, 2, 2, 4};
    StridedChannel channels[kVertexChannelCount] = {};
    const uint8_t* block = data.GetDataPtr();
    int streamOfFirst = -1;
    bool multiStream = false;
    for (uint32_t bits = channelMask & kVertexChannelMaskAll; bits != 0; bits &= bits - 1)
    {
        // Takes the lowest set bit, which the loop then clears: a mask of binary 101 visits
        // channels 0 and 2.
        const int c = __builtin_ctz(bits);
        const ChannelInfo& info = data.GetChannel(c);
        const int wanted = c == kVertexChannelColor ? kChannelFormatColor : kChannelFormatFloat;
        if (!data.HasChannel(c) || info.format != wanted || info.dimension != kDimensions[c])
        {
            ErrorStringMsg("Batched mesh refused: its channel %d is missing or not in the batch's format", c);
            return 0;
        }
        const StreamInfo& stream = data.GetStream(info.stream);
        channels[c].pointer = block + stream.offset + info.offset + size_t(firstVertex) * stream.stride;
        channels[c].stride = int(stream.stride);
        if (streamOfFirst < 0)
            streamOfFirst = info.stream;
        // The first channel visited sets the stream to compare with; a single channel from another
        // stream turns this on for the whole mesh.
        multiStream |= info.stream != streamOfFirst;
    }
    TransformVerticesForBatch(channels[kVertexChannelPosition], channels[kVertexChannelNormal], channels[kVertexChannelColor],
                              channels[kVertexChannelTexCoord0], channels[kVertexChannelTexCoord1], channels[kVertexChannelTangent],
                              destination, matrix, int(vertexCount), multiStream);
    return vertexCount;
}

bool BatchSpriteGeometry(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask, const Matrix4x4f& matrix,
                         const void* spriteVertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color,
                         uint32_t vertexOffset)
{
    const uint32_t required = kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    const bool normal = (channelMask & kVertexChannelMaskNormal) != 0;
    const bool tangent = (channelMask & kVertexChannelMaskTangent) != 0;
    if ((channelMask & required) != required || (channelMask & kVertexChannelMaskTexCoord1) || (tangent && !normal))
    {
        ErrorStringMsg("Batched sprite refused: the batch's channels 0x%x are not a sprite's", channelMask);
        return false;
    }
    // Every index is checked before either destination is touched, so a refusal leaves no
    // half-written sprite.
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
        {
            ErrorStringMsg("Batched sprite refused: index %u is past its %u vertices", unsigned(indices[i]), vertexCount);
            return false;
        }
    // The size is passed in bytes, so a sprite of 4 vertices passes 80.
    TransformSpriteVertices(destinationVertices, matrix, int(vertexCount * 20), spriteVertices, color, normal, tangent);
    for (uint32_t i = 0; i < indexCount; ++i)
        destinationIndices[i] = uint16_t(indices[i] + vertexOffset);
    return true;
}
