/*
 * Packs textures with known contents into an atlas through PackTextures, then checks the size,
 * format, rectangles and bytes that come out. The fixture's helpers build inputs whose texels or
 * blocks carry a value that tells which input they came from. A test creates its inputs and an
 * uninitialised atlas, packs, and turns the returned rectangles, which are fractions of the atlas
 * size, back into texel or block positions. The upload test also reads the calls recorded by
 * m_Device, so it clears those records just before it packs.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/Texture2D.h"
#include "Textures/TexturePacking.h"

#include "Foundation/Math/Rect.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>
#include <vector>

namespace
{
class TexturePackingTest : public TextureTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it puts the capability record in place; the limit
        // below is then set on top of it.
        TextureTest::SetUp();
        gGraphicsCaps.maxTextureSize = 4096;
    }
    // An uncompressed texture whose texel (x, y) is (seed, x, y, 255), or one byte of seed for Alpha8.
    static Texture2D& Uncompressed(int width, int height, int format, int seed, bool mipMaps = false)
    {
        Texture2D& texture = *CreateObjectFromCode<Texture2D>();
        texture.InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1);
        ImageBuffer image;
        texture.GetImageReference(image, 0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* p = image.GetRowPtr(y) + x * GetBytesPerPixel(format);
                if (format == kTexFormatAlpha8)
                    p[0] = uint8_t(seed);
                else
                {
                    // ARGB32 keeps alpha first.
                    const uint8_t rgba[4] = {uint8_t(seed), uint8_t(x), uint8_t(y), 255};
                    // For ARGB32 the index rotates by one: red (c = 0) goes to byte 1, green to 2,
                    // blue to 3, and alpha (c = 3) to (3 + 1) % 4 = 0. Otherwise the bytes keep
                    // the order of rgba.
                    for (int c = 0; c < 4; ++c)
                        p[format == kTexFormatARGB32 ? (c + 1) % 4 : c] = rgba[c];
                }
            }
        // Only the image at (0, 0) was written, so smaller levels are rebuilt after the loop, or
        // they would not match it.
        texture.RebuildMipMap();
        return texture;
    }
    // A DXT texture whose 8- or 16-byte blocks all hold the byte value.
    static Texture2D& Blocks(int size, int format, uint8_t value)
    {
        Texture2D& texture = *CreateObjectFromCode<Texture2D>();
        texture.InitTexture(size, size, format, 0, 1);
        std::memset(texture.GetRawImageData(), value, texture.GetRawImageDataSize());
        return texture;
    }
    // No InitTexture here: PackTextures gives the atlas its size and format, and until then its
    // width is 0.
    static Texture2D& NewAtlas() { return *CreateObjectFromCode<Texture2D>(); }
};
} // namespace

TEST_F(TexturePackingTest, TwoTexturesSideBySideReadBackAtTheirRectangles)
{
    Texture2D& a = Uncompressed(64, 64, kTexFormatARGB32, 10);
    Texture2D& b = Uncompressed(64, 64, kTexFormatRGBA32, 20);
    Texture2D* inputs[] = {&a, &b, &a, nullptr};
    Rectf rects[4];
    Texture2D& atlas = NewAtlas();
    ASSERT_TRUE(PackTextures(atlas, 2048, 4, inputs, rects, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 128);
    EXPECT_EQ(atlas.GetDataHeight(), 64);
    EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatARGB32);
    // Repeats share a rectangle; null takes none.
    EXPECT_EQ(0, std::memcmp(&rects[0], &rects[2], sizeof(Rectf)));
    EXPECT_EQ(rects[3].width, 0.0f);
    EXPECT_EQ(rects[3].height, 0.0f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(rects[i].width, 0.5f);
        EXPECT_FLOAT_EQ(rects[i].height, 1.0f);
        EXPECT_FLOAT_EQ(rects[i].y, 0.0f);
    }
    // The sum is 0 + 0.5 whichever texture is on the left, so the test does not depend on the
    // packing order.
    EXPECT_FLOAT_EQ(rects[0].x + rects[1].x, 0.5f);
    // Each input's texels are in the atlas at its rectangle (ARGB32: alpha first).
    ImageBuffer image;
    ASSERT_TRUE(atlas.GetImageReference(image, 0, 0));
    for (int i = 0; i < 2; ++i)
    {
        const int x0 = int(rects[i].x * 128);
        // The probes run along the diagonal, from the first texel to the last of a 64 texel
        // texture. Both rectangles have y = 0, so the probe is also the atlas row: with x0 = 64,
        // probe 17 reads texel (81, 17).
        for (const int probe : {0, 17, 63})
        {
            const uint8_t* p = image.GetRowPtr(probe) + (x0 + probe) * 4;
            EXPECT_EQ(p[1], i == 0 ? 10 : 20) << i;
            EXPECT_EQ(p[2], probe) << i;
            EXPECT_EQ(p[3], probe) << i;
        }
    }
}

TEST_F(TexturePackingTest, AtlasFormatFollowsTheInputs)
{
    struct Case
    {
        const char* name;
        std::vector<int> formats;
        int atlasFormat;
    } cases[] = {
        {"two DXT1", {kTexFormatDXT1, kTexFormatDXT1}, kTexFormatDXT1},
        {"and a DXT5", {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT5}, kTexFormatDXT5},
        {"and an ARGB32", {kTexFormatDXT1, kTexFormatDXT1, kTexFormatDXT5, kTexFormatARGB32}, kTexFormatARGB32},
    };
    for (const Case& c : cases)
    {
        std::vector<Texture2D*> inputs;
        // Block inputs are filled with 0x11, 0x22 and 0x33 in turn, so a block copied to the wrong
        // place shows a different value.
        for (size_t i = 0; i < c.formats.size(); ++i)
            inputs.push_back(c.formats[i] == kTexFormatARGB32 ? &Uncompressed(64, 64, kTexFormatARGB32, 1)
                                                              : &Blocks(64, c.formats[i], uint8_t(0x11 * (i + 1))));
        std::vector<Rectf> rects(inputs.size());
        Texture2D& atlas = NewAtlas();
        ASSERT_TRUE(PackTextures(atlas, 2048, int(inputs.size()), inputs.data(), rects.data(), 0, false, false)) << c.name;
        EXPECT_EQ(atlas.GetTextureFormat(), c.atlasFormat) << c.name;
        if (c.atlasFormat == kTexFormatARGB32)
            continue;
        // Each input's first block sits at its rectangle's block; DXT1 blocks in a DXT5 atlas get
        // an opaque alpha block first.
        const int blocksPerRow = atlas.GetDataWidth() / 4;
        const int blockBytes = c.atlasFormat == kTexFormatDXT1 ? 8 : 16;
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            // A fraction times the atlas size gives texels, and four texels make a block: x = 0.5
            // in an atlas 128 wide is texel 64, block 16.
            const int bx = int(rects[i].x * atlas.GetDataWidth()) / 4, by = int(rects[i].y * atlas.GetDataHeight()) / 4;
            const uint8_t* block = atlas.GetRawImageData() + (by * blocksPerRow + bx) * blockBytes;
            const uint8_t value = uint8_t(0x11 * (i + 1));
            // A DXT5 block is 8 bytes of alpha followed by 8 of colour. A converted DXT1 block
            // therefore starts with 0xFF and ends with the last byte of its old colour block, so
            // checking both ends covers both halves.
            const bool converted = c.formats[i] == kTexFormatDXT1 && c.atlasFormat == kTexFormatDXT5;
            EXPECT_EQ(block[0], converted ? 0xFF : value) << c.name << " " << i;
            EXPECT_EQ(block[blockBytes - 1], value) << c.name << " " << i;
        }
    }
}

TEST_F(TexturePackingTest, LargeTexturesShrinkToTheMaximumAndForceARGB32)
{
    // One value throughout, so that scaling from 4096 down to 1024 leaves 200 wherever the result
    // is read.
    Texture2D& big = Uncompressed(4096, 4096, kTexFormatAlpha8, 200);
    Texture2D* inputs[] = {&big};
    Rectf rect;
    Texture2D& atlas = NewAtlas();
    ASSERT_TRUE(PackTextures(atlas, 1024, 1, inputs, &rect, 0, false, false));
    EXPECT_EQ(atlas.GetDataWidth(), 1024);
    EXPECT_EQ(atlas.GetDataHeight(), 1024);
    EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_FLOAT_EQ(rect.width, 1.0f);
    // Alpha8 reads as white with the texture's alpha.
    ImageBuffer image;
    ASSERT_TRUE(atlas.GetImageReference(image, 0, 0));
    // Byte 0 of an ARGB32 texel is alpha; 500 * 4 is the start of texel (500, 500).
    EXPECT_EQ(image.GetRowPtr(500)[500 * 4], 200);
}

TEST_F(TexturePackingTest, AtlasNeverGrowsPastAMaximumThatIsNotAPowerOfTwo)
{
    // Three 50 x 40 textures start in a 96 x 64 atlas where one fits; doubling the height would
    // give 128 rows. The atlas stays 96 x 96 and the textures shrink until all three fit.
    std::vector<Texture2D*> inputs;
    for (int i = 0; i < 3; ++i)
        inputs.push_back(&Uncompressed(50, 40, kTexFormatRGBA32, i * 50));
    gGraphicsCaps.maxTextureSize = 4096;
    std::vector<Rectf> rects(3);
    Texture2D& atlas = NewAtlas();
    ASSERT_TRUE(PackTextures(atlas, 96, 3, inputs.data(), rects.data(), 0, false, false));
    EXPECT_LE(atlas.GetDataWidth(), 96);
    EXPECT_LE(atlas.GetDataHeight(), 96);
    for (const Rectf& r : rects)
    {
        EXPECT_LE(r.x + r.width, 1.0f + 1e-6f);
        EXPECT_LE(r.y + r.height, 1.0f + 1e-6f);
    }
}

TEST_F(TexturePackingTest, UploadRebuildsMipsAndCanFreeThePixels)
{
    Texture2D& mipped = Uncompressed(32, 32, kTexFormatRGBA32, 9, true);
    Texture2D* inputs[] = {&mipped};
    Rectf rect;
    Texture2D& atlas = NewAtlas();
    m_Device->ClearRecords();
    ASSERT_TRUE(PackTextures(atlas, 2048, 1, inputs, &rect, 0, true, true));
    EXPECT_TRUE(atlas.HasMipMap());
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    // 32, 16, 8, 4, 2 and 1 make six levels.
    EXPECT_EQ(m_Device->uploads2D[0].mipCount, 6);
    EXPECT_FALSE(atlas.IsReadable());
    EXPECT_EQ(atlas.GetRawImageData(), nullptr);

    // Nothing to pack: the atlas is left alone and the rectangles are empty.
    Texture2D* none[] = {nullptr};
    Texture2D& untouched = NewAtlas();
    // rect still holds the result of the first pack, so a width of 0 afterwards proves that it was
    // written. Having nothing to pack still counts as success.
    ASSERT_TRUE(PackTextures(untouched, 2048, 1, none, &rect, 0, true, false));
    EXPECT_EQ(untouched.GetDataWidth(), 0);
    EXPECT_EQ(rect.width, 0.0f);
}

TEST_F(TexturePackingTest, UnreadableTexturesInABlockAtlasAreSkippedWithTheMessage)
{
    Texture2D& readable = Blocks(16, kTexFormatDXT1, 0x33);
    Texture2D& empty = *CreateObjectFromCode<Texture2D>();
    empty.SetName("Gone");
    empty.InitTexture(16, 16, kTexFormatDXT1, 0, 1);
    empty.Apply(false, true);   // uploaded and made unreadable: its pixels are freed
    // The test means nothing unless the pixels are gone, so it stops here if they are not.
    ASSERT_EQ(empty.GetRawImageData(), nullptr);
    Texture2D* inputs[] = {&readable, &empty};
    Rectf rects[2];
    Texture2D& atlas = NewAtlas();
    LogCapture log;
    ASSERT_TRUE(PackTextures(atlas, 2048, 2, inputs, rects, 0, false, false));
    EXPECT_NE(log.AllText().find("Could not read texture data for texture 'Gone'"), std::string::npos) << log.AllText();
    EXPECT_EQ(atlas.GetTextureFormat(), kTexFormatDXT1);
}
