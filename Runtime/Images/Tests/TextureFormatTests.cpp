/*
 * Checks the arithmetic and the lookup tables behind texture formats: image and mip chain sizes,
 * per-format properties, GL upload entries and the half-float conversion. Many cases pass plain
 * integers in place of the named formats, so that gaps in the numbering and values past either end
 * are covered too. Across the size functions, bad or overflowing input is expected to give 0.
 */
#include "Images/TextureFormat.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(TextureFormat, ImageSizes)
{
    struct Case
    {
        int width, height, format, size;
    };
    // Block formats round each side up: 5x5 DXT5 is 2 * 2 blocks of 16 bytes, 64, and 13x13 in
    // 12x12 blocks is also 2 * 2. PVRTC first raises the sides to its minimum: 8x8 at 4 bits and
    // 16x8 at 2 bits both make 32 bytes. The last two rows straddle the int limit: 46341 * 46341 *
    // 2 is above it, while 46340 * 46340 = 2147395600 is just below.
    const Case cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},
        {1, 1, kTexFormatPVRTC_RGBA4, 32},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {6, 6, kTexFormatETC2_RGB, 18}, // stated at the bit rate, below whole blocks
        {1, 1, kTexFormatETC2_RGBA8, 16},
        {13, 13, kTexFormatASTC_12x12, 64},
        {13, 13, kTexFormatASTC_12x12_Alt, 64},
        {7, 7, kTexFormatASTC_5x5, 64},
        {4, 4, 38, 0},
        {3, 5, kTexFormatRGB24, 45},
        {3, 5, kTexFormatARGBFloat, 240},
        {2, 2, kTexFormatBGRA32, 16},
        {4, 4, 15, 0},          // not a format
        {-1, 4, kTexFormatRGBA32, 0},
        {4, -4, kTexFormatDXT1, 0},
        {65536, 65536, kTexFormatRGBA32, 0}, // 16 GiB does not fit an int
        {46341, 46341, kTexFormatRGB565, 0},
        {46340, 46340, kTexFormatAlpha8, 46340 * 46340},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.size)
            << c.width << "x" << c.height << " format " << c.format;

    // Here 6 pixels count as two whole blocks each way: 4 blocks of 8 bytes are 32, against the 18
    // that CalculateImageSize states. Uncompressed formats have no blocks to round to, so 3x5
    // RGB24 stays 45.
    EXPECT_EQ(CalculateWholeBlockImageSize(6, 6, kTexFormatETC2_RGB), 32);
    EXPECT_EQ(CalculateWholeBlockImageSize(6, 6, kTexFormatETC2_RGBA8), 64);
    EXPECT_EQ(CalculateWholeBlockImageSize(2, 2, kTexFormatEAC_R), 8);
    EXPECT_EQ(CalculateWholeBlockImageSize(3, 5, kTexFormatRGB24), 45);
}

TEST(TextureFormat, MipCountsAndChains)
{
    // The largest side decides, halving with truncation down to 1: 300, 150, 75, 37, 18, 9, 4, 2,
    // 1 are 9 levels. Depth counts like the other sides, so 1x1x64 has 7.
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(256, 16, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(300, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 64), 7);
    EXPECT_EQ(CalculateMipMapCount(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipMapCount(1024, 3, 1), 11);
    EXPECT_EQ(CalculateMipMapCount(-8, -8, -8), 0);

    EXPECT_EQ(CalculateMipMapsSize(8, 8, kTexFormatRGBA32, 4), 256 + 64 + 16 + 4);
    EXPECT_EQ(CalculateMipMapsSize(0, 8, kTexFormatRGBA32, 4), 0);
    EXPECT_EQ(CalculateMipMapsSize(8, 8, kTexFormatRGBA32, 0), 0);
    // Levels past the last keep 1x1: 8x2 RGB565 is 32 + 8 + 4 + 2 + 2.
    EXPECT_EQ(CalculateMipMapsSize(8, 2, kTexFormatRGB565, 5), 48);
    // The shift stops at 31, so a long chain of 1x1 levels still adds up.
    EXPECT_EQ(CalculateMipMapsSize(1, 1, kTexFormatAlpha8, 40), 40);
    // The first level alone takes 32768 * 32768 * 16 = 2^34 bytes, so the whole sum is given up as
    // 0 and not as a partial total.
    EXPECT_EQ(CalculateMipMapsSize(32768, 32768, kTexFormatARGBFloat, 3), 0);
    // DXT1 at 16x16: 128 + 32 + 8 + 8 + 8.
    EXPECT_EQ(CalculateFullMipChainSize(16, 16, kTexFormatDXT1), 184);
}

TEST(TextureFormat, PerFormatProperties)
{
    EXPECT_EQ(GetBytesPerPixel(kTexFormatBGRA32), 4);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatARGBFloat), 16);
    // Compressed formats have no whole number of bytes per pixel and answer 0, the same as numbers
    // outside the format range.
    EXPECT_EQ(GetBytesPerPixel(kTexFormatDXT5), 0);
    EXPECT_EQ(GetBytesPerPixel(-3), 0);
    EXPECT_EQ(GetBytesPerPixel(200), 0);
    EXPECT_EQ(GetRowBytes(5, kTexFormatRGB24), 15);
    EXPECT_EQ(GetRowBytes(-5, kTexFormatRGB24), 0);
    // INT_MAX * 4 does not fit an int, so the row size is 0 and not a wrapped value.
    EXPECT_EQ(GetRowBytes(INT_MAX, kTexFormatRGBA32), 0);

    // Runs one step below the first format and two past the last, so the table's edges are tested
    // along with the gaps at 15 to 29 and 37. Numbers that are not formats must still answer 1 for
    // both sizes.
    for (int f = -1; f <= 61; ++f)
    {
        const bool valid = (f >= 1 && f <= 14) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
        EXPECT_EQ(IsValidTextureFormat(f), valid) << f;
        const bool fourByFour = (f >= 10 && f <= 12) || (f >= 34 && f <= 36) || (f >= 41 && f <= 47);
        EXPECT_EQ(GetTextureFormatBlockSize(f), fourByFour ? 4 : 1) << f;
        const int minimum = (f == 30 || f == 31) ? 16 : (f == 32 || f == 33) ? 8 : fourByFour ? 4 : 1;
        EXPECT_EQ(GetTextureFormatMinimumSize(f), minimum) << f;
    }
    EXPECT_FALSE(IsCompressedTextureFormat(kTexFormatBGRA32));
    EXPECT_TRUE(IsCompressedTextureFormat(kTexFormatDXT1));
    // 38 counts as a valid compressed format even though its image size is 0.
    EXPECT_TRUE(IsCompressedTextureFormat(38));
    EXPECT_FALSE(IsCompressedTextureFormat(37));

    EXPECT_STREQ(GetCompressedFormatFamilyName(31), "PVRTC");
    EXPECT_STREQ(GetCompressedFormatFamilyName(11), "DXT");
    EXPECT_STREQ(GetCompressedFormatFamilyName(34), "ETC1");
    EXPECT_STREQ(GetCompressedFormatFamilyName(36), "ATC");
    EXPECT_STREQ(GetCompressedFormatFamilyName(44), "EAC");
    EXPECT_STREQ(GetCompressedFormatFamilyName(46), "ETC2");
    // 50 is a valid format too, but it has no family name, so the fallback text is expected.
    EXPECT_STREQ(GetCompressedFormatFamilyName(50), "UNKNOWN");
}

TEST(TextureFormat, UploadTables)
{
    // Plain native entries.
    const TextureUploadFormatGLES2& rgb = GetTextureUploadFormatGLES2(kTexFormatRGB24);
    EXPECT_EQ(rgb.format, uint32_t(GL_RGB));
    EXPECT_EQ(rgb.srgbFormat, uint32_t(GL_SRGB_EXT));
    EXPECT_EQ(rgb.type, uint32_t(GL_UNSIGNED_BYTE));
    const TextureUploadFormatGLES3& rgba3 = GetTextureUploadFormatGLES3(kTexFormatRGBA32);
    EXPECT_EQ(rgba3.kind, kUploadNative);
    EXPECT_EQ(rgba3.internalFormat, uint32_t(GL_RGBA8));
    EXPECT_EQ(rgba3.srgbInternalFormat, uint32_t(GL_SRGB8_ALPHA8));
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatETC1_RGB4).internalFormat, uint32_t(GL_COMPRESSED_RGB8_ETC2));
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatASTC_6x6).internalFormat, uint32_t(GL_COMPRESSED_RGBA_ASTC_6x6_KHR));
    // 56 is a second number for 6x6 blocks and must lead to the same GL format as
    // kTexFormatASTC_6x6.
    EXPECT_EQ(GetTextureUploadFormatGLES3(56).internalFormat, uint32_t(GL_COMPRESSED_RGBA_ASTC_6x6_KHR));
    EXPECT_EQ(GetTextureUploadFormatGLES2(kTexFormatETC2_RGB).format, 0u); // decompressed on ES 2.0
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatBGR24).convertTo, kTexFormatRGB24);

    // ARGB4444 keeps alpha in its top nibble, where GL's 4444 type reads red: it goes up as
    // RGBA4444 on both devices.
    EXPECT_EQ(GetTextureUploadFormatGLES2(kTexFormatARGB4444).format, 0u);
    EXPECT_EQ(GetTextureUploadFormatGLES2(kTexFormatARGB4444).fallback, kTexFormatRGBA4444);
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatARGB4444).kind, kUploadConverted);
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatARGB4444).convertTo, kTexFormatRGBA4444);
    // BGRA32 has no ES 3.0 form.
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatBGRA32).kind, kUploadConverted);
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatBGRA32).convertTo, kTexFormatRGBA32);
    // ARGBFloat goes up as half floats, with no sRGB form.
    EXPECT_TRUE(GetTextureUploadFormatGLES2(kTexFormatARGBFloat).halfFloatPixels);
    EXPECT_EQ(GetTextureUploadFormatGLES2(kTexFormatARGBFloat).type, uint32_t(GL_HALF_FLOAT_OES));
    // The sRGB field repeats the linear format, so an upload that asks for sRGB still finds a
    // usable value.
    EXPECT_EQ(GetTextureUploadFormatGLES2(kTexFormatARGBFloat).srgbFormat, uint32_t(GL_RGBA));
    EXPECT_TRUE(GetTextureUploadFormatGLES3(kTexFormatARGBFloat).halfFloatPixels);
    EXPECT_EQ(GetTextureUploadFormatGLES3(kTexFormatARGBFloat).internalFormat, uint32_t(GL_RGBA16F));

    // Both getters return references, so a number outside the tables has to lead to an empty
    // entry: format 0, or kUploadNone.
    EXPECT_EQ(GetTextureUploadFormatGLES2(-1).format, 0u);
    EXPECT_EQ(GetTextureUploadFormatGLES3(99).kind, kUploadNone);

    // Each pixel goes in as A, R, G, B and comes out as R, G, B, A, so the leading 0.25 ends up
    // fourth as 0x3400. 65504 is the largest finite half, 0x7BFF, and 1e-8 is less than half of
    // the smallest one above zero, so it becomes 0.
    const float argb[8] = {0.25f, 1.0f, -2.0f, 0.5f, 1.0f, 0.0f, 65504.0f, 1e-8f};
    uint16_t halves[9];
    // A guard word after the two pixels shows that the conversion writes exactly 8 halves.
    halves[8] = 0xBEEF;
    ConvertARGBFloatToRGBAHalf(argb, halves, 2);
    const uint16_t expected[8] = {0x3C00, 0xC000, 0x3800, 0x3400, 0x0000, 0x7BFF, 0x0000, 0x3C00};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(halves[i], expected[i]) << i;
    EXPECT_EQ(halves[8], 0xBEEF);
}
