#include "GfxDevice/BatchGeometry.h"

#include "VertexData/VertexData.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Two strips of 3 and 4 indices: the first strip, its last index again (odd count), the two
// joining indices, the second strip.
TEST(BatchGeometry, StripsJoinWithDegenerateTriangles)
{
    uint16_t merged[16] = {};
    size_t written = 0;
    const uint16_t first[] = {0, 1, 2};
    const uint16_t second[] = {3, 4, 5, 6};
    AppendBatchIndices(merged, written, first, 3, true);
    AppendBatchIndices(merged, written, second, 4, true);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 6};
    EXPECT_EQ(std::vector<uint16_t>(merged, merged + written), expected);

    written = 0;
    AppendBatchIndices(merged, written, first, 3, false);
    AppendBatchIndices(merged, written, second, 4, false);
    EXPECT_EQ(std::vector<uint16_t>(merged, merged + written), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6}));
}

// Offsets move indices to where the mesh's vertices were copied (negative offsets too).
TEST(BatchGeometry, OffsetIndicesFollowTheCopiedVertices)
{
    uint16_t merged[16] = {};
    const uint16_t mesh[] = {10, 11, 12};
    size_t written = AppendOffsetBatchIndices(merged, 0, mesh, 3, 10, 0, false);
    written += AppendOffsetBatchIndices(merged, written, mesh, 3, 10, 3, false);
    EXPECT_EQ(std::vector<uint16_t>(merged, merged + written), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    written = AppendOffsetBatchIndices(merged, 0, mesh, 3, 10, 0, true);
    written += AppendOffsetBatchIndices(merged, written, mesh, 3, 10, 3, true);
    EXPECT_EQ(std::vector<uint16_t>(merged, merged + written), (std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 5}));
    EXPECT_EQ(BatchIndicesNeeded(3, true, 0), 4u);
    EXPECT_EQ(BatchIndicesNeeded(3, true, 4), 6u);
    EXPECT_EQ(BatchIndicesNeeded(3, false, 4), 3u);
}

// Vertices come out with the mask's channels packed, positions moved by the matrix; a mesh
// lacking a channel of the mask, or with too few vertices, is refused.
TEST(BatchGeometry, VerticesArePackedAndTransformed)
{
    VertexData data;
    ASSERT_TRUE(data.Resize(3, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSplit,
                            VertexData::kChannelsLayoutFull));
    for (int i = 0; i < 3; ++i)
    {
        data.GetChannelIteratorVector3(kVertexChannelPosition)[i] = Vector3f{float(i), 0, 0};
        data.GetChannelIteratorColor(kVertexChannelColor)[i] = ColorRGBA32{uint8_t(i), 2, 3, 4};
    }
    Matrix4x4f move;
    move.SetIdentity();
    move.m_Data[12] = 10.0f;   // x += 10
    struct Packed
    {
        float x, y, z;
        uint8_t color[4];
    } out[2] = {};
    static_assert(sizeof(Packed) == 16, "packed vertex");
    EXPECT_EQ(CopyBatchVertices(out, data, kVertexChannelMaskPosition | kVertexChannelMaskColor, 1, 2, move), 2u);
    EXPECT_FLOAT_EQ(out[0].x, 11.0f);
    EXPECT_FLOAT_EQ(out[1].x, 12.0f);
    EXPECT_EQ(out[1].color[0], 2);
    EXPECT_EQ(CopyBatchVertices(out, data, kVertexChannelMaskPosition | kVertexChannelMaskNormal, 0, 2, move), 0u);
    EXPECT_EQ(CopyBatchVertices(out, data, kVertexChannelMaskPosition, 2, 2, move), 0u);
}

// Sprite vertices get the colour and their indices the offset; masks a sprite cannot fill and
// indices past its vertices are refused.
TEST(BatchGeometry, SpritesTakeColourAndOffset)
{
    const float sprite[2][5] = {{1, 2, 3, 0.5f, 0.25f}, {4, 5, 6, 1, 1}};
    const uint16_t indices[] = {1, 0};
    struct Packed
    {
        float position[3];
        uint32_t color;
        float uv[2];
    } out[2] = {};
    uint16_t outIndices[2] = {};
    Matrix4x4f identity;
    identity.SetIdentity();
    const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    ASSERT_TRUE(BatchSpriteGeometry(out, outIndices, mask, identity, sprite, 2, indices, 2, 0xAABBCCDDu, 7));
    EXPECT_FLOAT_EQ(out[1].position[2], 6.0f);
    EXPECT_EQ(out[0].color, 0xAABBCCDDu);
    EXPECT_FLOAT_EQ(out[0].uv[1], 0.25f);
    EXPECT_EQ(outIndices[0], 8);
    EXPECT_EQ(outIndices[1], 7);
    EXPECT_FALSE(BatchSpriteGeometry(out, outIndices, mask | kVertexChannelMaskTexCoord1, identity, sprite, 2, indices, 2, 0, 0));
    const uint16_t past[] = {0, 2};
    EXPECT_FALSE(BatchSpriteGeometry(out, outIndices, mask, identity, sprite, 2, past, 2, 0, 0));
}
}
