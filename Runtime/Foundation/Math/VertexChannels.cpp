/*
 * Answers default layout questions for vertex channels from one table, and expands quad indices
 * into triangle indices.
 */
#include "Foundation/Math/VertexChannels.h"

namespace
{
struct ChannelDefaults
{
    int size;
    int format;
    int dimension;
};

// Rows are indexed by VertexChannel, so their order must follow that enum.
const ChannelDefaults kDefaults[kVertexChannelCount] = {
    {12, kVertexChannelFormatFloat, 3}, // position
    {12, kVertexChannelFormatFloat, 3}, // normal
    {4, kVertexChannelFormatColor, 1},  // colour
    {8, kVertexChannelFormatFloat, 2},  // first texture coordinate
    {8, kVertexChannelFormatFloat, 2},  // second texture coordinate
    {16, kVertexChannelFormatFloat, 4}, // tangent
};

// Channels outside the table have no defaults: size and dimension 0, float format.
const ChannelDefaults& Defaults(int channel)
{
    static const ChannelDefaults none = {0, kVertexChannelFormatFloat, 0};
    return channel >= 0 && channel < kVertexChannelCount ? kDefaults[channel] : none;
}
}

int VertexChannelDefaultSize(int channel) { return Defaults(channel).size; }
int VertexChannelDefaultFormat(int channel) { return Defaults(channel).format; }
int VertexChannelDefaultDimension(int channel) { return Defaults(channel).dimension; }

uint16_t* QuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, int quadCount)
{
    size_t fit = destinationBytes / 12;
    // The sign is tested before the cast, since a negative count would become a huge size_t. With
    // 30 bytes and 5 quads, fit is 2, and 24 bytes are written. The output must not overlap the
    // quads: six indices are written for every four read, which would overwrite quads still to
    // come.
    size_t count = quadCount > 0 && size_t(quadCount) < fit ? size_t(quadCount) : (quadCount > 0 ? fit : 0);
    uint16_t* out = destination;
    for (size_t i = 0; i < count; ++i, quads += 4, out += 6)
    {
        out[0] = quads[0];
        out[1] = quads[1];
        out[2] = quads[2];
        out[3] = quads[0];
        out[4] = quads[2];
        out[5] = quads[3];
    }
    return out;
}
