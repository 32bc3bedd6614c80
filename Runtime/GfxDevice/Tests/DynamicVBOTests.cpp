/*
 * Checks the static arithmetic of DynamicVBO, which needs no device: vertex sizes and offsets from
 * a channel mask, primitive counts from a render mode, and the index pattern for quads.
 */
#include "GfxDevice/DynamicVBO.h"

#include "VertexData/VertexData.h"

#include <gtest/gtest.h>

namespace
{
// Chunk vertices pack the mask's channels at position 12, normal 12, colour 4, two UVs 8
// and tangent 16 bytes.
TEST(DynamicVBO, ChunkLayoutPacksChannelsInOrder)
{
    const uint32_t all = kVertexChannelMaskAll;
    EXPECT_EQ(DynamicVBO::GetChunkVertexSize(all), 60u);
    EXPECT_EQ(DynamicVBO::GetChunkVertexSize(kVertexChannelMaskPosition | kVertexChannelMaskTexCoord0), 20u);
    EXPECT_EQ(DynamicVBO::GetChunkVertexSize(0), 0u);
    // Each offset is the sum of the sizes before it: 12 + 12 = 24, + 4 = 28, + 8 = 36, + 8 = 44,
    // and the tangent's 16 bytes end at 60.
    const uint32_t expected[kVertexChannelCount] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < kVertexChannelCount; ++c)
        EXPECT_EQ(DynamicVBO::GetChunkChannelOffset(all, c), expected[c]) << c;
    // Without the normal, colour moves up from 24 to 12.
    EXPECT_EQ(DynamicVBO::GetChunkChannelOffset(kVertexChannelMaskPosition | kVertexChannelMaskColor, kVertexChannelColor), 12u);
}

// Primitive counts and topologies of the render modes (4 vertices, 10 indices).
TEST(DynamicVBO, RenderModesCountTheirPrimitives)
{
    // Indexed triangles give 10 / 3 = 3 and an indexed strip 10 - 2 = 8. Lines and points double
    // when the last argument is true. Mode 7 does not exist and counts nothing.
    const struct
    {
        int mode, topology, es2, es3;
    } cases[] = {{kDrawIndexedTriangles, 0, 3, 3}, {kDrawTriangleStrip, 1, 2, 2}, {kDrawQuads, 0, 2, 2},
                 {kDrawIndexedTriangleStrip, 1, 8, 8}, {kDrawIndexedLines, 3, 5, 10}, {kDrawIndexedPoints, 5, 10, 20},
                 {kDrawIndexedQuads, 0, 3, 3}, {7, 0, 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(DynamicVBO::GetModeTopology(c.mode), c.topology) << c.mode;
        EXPECT_EQ(DynamicVBO::GetChunkPrimitiveCount(c.mode, 4, 10, false), c.es2) << c.mode;
        EXPECT_EQ(DynamicVBO::GetChunkPrimitiveCount(c.mode, 4, 10, true), c.es3) << c.mode;
    }
    // One index would give 1 - 2 = -1, so the count stops at 0.
    EXPECT_EQ(DynamicVBO::GetChunkPrimitiveCount(kDrawIndexedTriangleStrip, 4, 1, true), 0);
    EXPECT_FALSE(DynamicVBO::ModeUsesIndices(kDrawQuads));
    EXPECT_TRUE(DynamicVBO::ModeUsesIndices(kDrawIndexedQuads));

    uint16_t quads[12];
    DynamicVBO::FillQuadIndices(quads, 2);
    const uint16_t expected[12] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(quads[i], expected[i]) << i;
}
}
