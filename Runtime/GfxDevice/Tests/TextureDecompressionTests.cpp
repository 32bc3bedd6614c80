#include "GfxDevice/TextureDecompression.h"

#include "Images/BlockDecoders.h"
#include "Images/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One PVRTC word: modulation word, then colour word, little-endian.
void PutWord(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t color)
{
    std::memcpy(&data[index * 8], &modulation, 4);
    std::memcpy(&data[index * 8 + 4], &color, 4);
}

std::vector<uint8_t> Decode(int format, int width, int height, const std::vector<uint8_t>& source)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, source.data(), width, height, rgba.data()));
    return rgba;
}

std::vector<uint8_t> PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    return {rgba.begin() + (y * width + x) * 4, rgba.begin() + (y * width + x) * 4 + 4};
}

typedef std::vector<uint8_t> RGBA;

// Opaque colour A: bit 15, red 5 bits at 10, green 5 at 5, blue 4 at 1; opaque colour B: bit
// 31, red, green, blue 5 bits at 26, 21, 16. A full 5-bit channel widens to 255.
const uint32_t kOpaqueRedA = 0x8000u | (31u << 10);
const uint32_t kOpaqueBlueB = 0x80000000u | (31u << 16);
}

// A 4x4 4 bpp image reads the 2x2 words of the smallest grid (32 bytes); all four words alike,
// so each pixel takes colour A or B by its own 2-bit modulation (3 of the plain mode is all B).
TEST(PVRTCDecompression, FourBitPixelsBlendTheirWordColoursByModulation)
{
    std::vector<uint8_t> source(32);
    const uint32_t modulation = 3u << (2 * (0 * 4 + 1));   // pixel (1, 0) all B
    for (int i = 0; i < 4; ++i)
        PutWord(source, i, modulation, kOpaqueRedA | kOpaqueBlueB);
    const std::vector<uint8_t> rgba = Decode(kTexFormatPVRTC_RGBA4, 4, 4, source);
    EXPECT_EQ(PixelAt(rgba, 4, 1, 0), (RGBA{0, 0, 255, 255}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 1 || y != 0)
                EXPECT_EQ(PixelAt(rgba, 4, x, y), (RGBA{255, 0, 0, 255})) << x << "," << y;
}

// The mode bit of the colour word makes modulation 2 punch-through: half A, half B, alpha 0.
// Translucent colours keep their 3-bit alpha (7 widens to 14 of 15, 238 of 255).
TEST(PVRTCDecompression, PunchThroughAndTranslucentColours)
{
    std::vector<uint8_t> source(32);
    for (int i = 0; i < 4; ++i)
        PutWord(source, i, 2u, kOpaqueRedA | kOpaqueBlueB | 1u);   // pixel (0, 0) code 2
    std::vector<uint8_t> rgba = Decode(kTexFormatPVRTC_RGBA4, 4, 4, source);
    EXPECT_EQ(PixelAt(rgba, 4, 0, 0), (RGBA{127, 0, 127, 0}));
    EXPECT_EQ(PixelAt(rgba, 4, 1, 0), (RGBA{255, 0, 0, 255}));

    const uint32_t translucentA = 7u << 12;   // alpha 7, black
    for (int i = 0; i < 4; ++i)
        PutWord(source, i, 0u, translucentA | kOpaqueBlueB);
    rgba = Decode(kTexFormatPVRTC_RGB4, 4, 4, source);
    EXPECT_EQ(PixelAt(rgba, 4, 2, 2), (RGBA{0, 0, 0, 238}));
}

// 2 bpp words are 8x4 with one modulation bit per pixel in the plain mode.
TEST(PVRTCDecompression, TwoBitWordsHoldOneBitPerPixel)
{
    std::vector<uint8_t> source(32);
    for (int i = 0; i < 4; ++i)
        PutWord(source, i, 1u << (2 * 8 + 5), kOpaqueRedA | kOpaqueBlueB);   // pixel (5, 2)
    const std::vector<uint8_t> rgba = Decode(kTexFormatPVRTC_RGBA2, 16, 8, source);
    for (int wy = 0; wy < 2; ++wy)
        for (int wx = 0; wx < 2; ++wx)
        {
            EXPECT_EQ(PixelAt(rgba, 16, wx * 8 + 5, wy * 4 + 2), (RGBA{0, 0, 255, 255}));
            EXPECT_EQ(PixelAt(rgba, 16, wx * 8 + 4, wy * 4 + 2), (RGBA{255, 0, 0, 255}));
        }
}

// Words lie in twiddled order: for a 4x2 grid the one y bit is bit 0, x's low bit bit 1 and
// x's high bit above them. Pixel (2, 2) of each word shows that word's colour unblended.
TEST(PVRTCDecompression, WordsAreReadInTwiddledOrder)
{
    std::vector<uint8_t> source(8 * 8);
    for (uint32_t wy = 0; wy < 2; ++wy)
        for (uint32_t wx = 0; wx < 4; ++wx)
        {
            const uint32_t index = (wy & 1u) | ((wx & 1u) << 1) | ((wx >> 1) << 2);
            PutWord(source, index, 0u, 0x8000u | ((wx * 8 + wy) << 10));
        }
    const std::vector<uint8_t> rgba = Decode(kTexFormatPVRTC_RGB4, 16, 8, source);
    for (int wy = 0; wy < 2; ++wy)
        for (int wx = 0; wx < 4; ++wx)
        {
            const int red5 = wx * 8 + wy;
            EXPECT_EQ(PixelAt(rgba, 16, wx * 4 + 2, wy * 4 + 2)[0], (red5 << 3) | (red5 >> 2)) << wx << "," << wy;
        }
}

// Rows land dstRowLength pixels apart; the rest of the destination and unknown codes leave the
// destination untouched. ETC1 decodes as ETC2's colour blocks do.
TEST(PVRTCDecompression, RowPitchUnknownCodesAndETC)
{
    std::vector<uint8_t> source(32);
    for (int i = 0; i < 4; ++i)
        PutWord(source, i, 0u, kOpaqueRedA);
    std::vector<uint8_t> wide(6 * 4 * 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 4, 4, source.data(), 6, 4, wide.data()));
    EXPECT_EQ(PixelAt(wide, 6, 3, 3), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(wide, 6, 4, 3), (RGBA{0xCD, 0xCD, 0xCD, 0xCD}));

    std::vector<uint8_t> untouched(64, 0xCD);
    const int codes[] = {0, kTexFormatRGBA32, kTexFormatDXT5, kTexFormatATC_RGB4, kTexFormatEAC_R, kTexFormatASTC_4x4, 99};
    for (int code : codes)
    {
        EXPECT_FALSE(DecompressNativeTextureFormat(code, 4, 4, source.data(), 4, 4, untouched.data())) << code;
        EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0xCD)) << code;
    }
    EXPECT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB2, 0, 4, source.data(), 0, 4, untouched.data()));

    const uint8_t etc[8] = {0x82, 0x44, 0x20, 0x02, 0x13, 0x57, 0x9B, 0xDF};
    std::vector<uint8_t> viaETC1(64), viaETC2(64);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC1_RGB4, 4, 4, etc, 4, 4, viaETC1.data()));
    ASSERT_TRUE(DecompressETC2_RGB(viaETC2.data(), etc, 8, 4, 4, 4, 4));
    EXPECT_EQ(viaETC1, viaETC2);
}
