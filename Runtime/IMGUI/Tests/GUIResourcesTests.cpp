/*
 * Builds textures through a callback that fills one pixel at a time, then compares the raw image
 * data, and what a recording device received, with the expected bytes. The clip texture's own
 * pixel function and a small lambda both go through BuildTextureFromFunction, whose last argument
 * decides whether mip maps are made. The last test covers skin lookups when the skin resource is
 * absent, which give null.
 */
#include <gtest/gtest.h>

#include "IMGUI/GUIResources.h"
#include "Images/TextureFormat.h"
#include "TestSupport/TextureTestSupport.h"
#include "Textures/Texture2D.h"

namespace
{
// The texture classes on a recording device.
class GUITextureBuildTest : public TextureTest
{
};
} // namespace

TEST_F(GUITextureBuildTest, TheClipTextureIsAnOpaqueInteriorInATransparentFrame)
{
    Texture2D* texture = BuildTextureFromFunction(16, 16, kTexFormatAlpha8, &GUIClipTexturePixel, false);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(13, texture->GetHideFlags());
    // The index y * 16 + x below relies on this width and on one byte per Alpha8 pixel.
    ASSERT_EQ(16, texture->GetDataWidth());
    const uint8_t* pixels = texture->GetRawImageData();
    ASSERT_NE(nullptr, pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(frame ? 0 : 255, pixels[y * 16 + x]) << x << ", " << y;
        }
    ASSERT_EQ(1u, m_Device->uploads2D.size()) << "uploaded once";
    EXPECT_EQ(1, m_Device->uploads2D[0].mipCount);
    // Index 17 is 1 * 16 + 1, the first pixel inside the frame, so the upload carried the filled
    // pixels.
    EXPECT_EQ(255, m_Device->uploads2D[0].pixels[17]);
}

TEST_F(GUITextureBuildTest, PixelsAreVisitedRowByRowWithTheirBytes)
{
    // Each pixel of a 3 x 2 RGBA texture writes its own position.
    Texture2D* texture = BuildTextureFromFunction(3, 2, kTexFormatRGBA32,
                                                  [](Texture2D&, uint8_t* pixel, int x, int y, int width, int height) {
                                                      pixel[0] = uint8_t(x);
                                                      pixel[1] = uint8_t(y);
                                                      pixel[2] = uint8_t(width);
                                                      pixel[3] = uint8_t(height);
                                                  },
                                                  true);
    ASSERT_NE(nullptr, texture);
    const uint8_t* pixels = texture->GetRawImageData();
    // Six pixels of four bytes, with x running fastest: the fifth group, 1, 1, 3, 2, is x 1, y 1
    // in a 3 x 2 texture.
    const uint8_t expected[] = {0, 0, 3, 2, 1, 0, 3, 2, 2, 0, 3, 2, 0, 1, 3, 2, 1, 1, 3, 2, 2, 1, 3, 2};
    for (size_t i = 0; i < sizeof(expected); ++i)
        EXPECT_EQ(expected[i], pixels[i]) << i;
    ASSERT_EQ(1u, m_Device->uploads2D.size());
    EXPECT_GT(m_Device->uploads2D[0].mipCount, 1) << "with mip maps";
}

TEST_F(GUITextureBuildTest, BuiltinSkinSlotsAreEmptyWithoutTheSkinResource)
{
    // An index below zero must give null as well.
    for (int index : {-1, 0, 1, 2, 3})
        EXPECT_EQ(nullptr, GetBuiltinSkin(index)) << index;
    EXPECT_EQ(nullptr, GetDefaultSkin());
}
