#pragma once

#include <cstddef>
#include <cstdint>

// The six vertex channels in their fixed order.
enum VertexChannel
{
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6,
};

// Channel formats: 0 float, 2 packed colour (four bytes read as one component).
enum VertexChannelFormat
{
    kVertexChannelFormatFloat = 0,
    kVertexChannelFormatColor = 2,
};

// Defaults per channel (bytes, format, components).
int VertexChannelDefaultSize(int channel);
int VertexChannelDefaultFormat(int channel);
int VertexChannelDefaultDimension(int channel);

// Expands min(destinationBytes / 12, quadCount) quads a, b, c, d of 16-bit
// indices into the triangles a, b, c, a, c, d. Returns the end of what was written.
uint16_t* QuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, int quadCount);
