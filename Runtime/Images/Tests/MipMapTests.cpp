#include "Images/ImageBuffer.h"
#include "Images/MipMaps.h"
#include "Images/TextureFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
std::vector<uint8_t> RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// The mean of two bytes as the halving blit makes it.
int Mean(int a, int b) { return (a + b) >> 1; }
}

TEST(MipMaps, TwoDimensionalChainHalvesLevelByLevel)
{
    // 4x1 RGBA32: levels of 2x1 and 1x1 after it, each pixel the mean of two above; guard after.
    std::vector<uint8_t> chain = RandomBytes(7 * 4 + 8, 1);
    const std::vector<uint8_t> top(chain.begin(), chain.begin() + 16);
    const std::vector<uint8_t> guard(chain.begin() + 28, chain.end());
    BuildMipMaps(chain.data(), 4, 1, 1, kTexFormatRGBA32);
    for (int b = 0; b < 4; ++b)
    {
        const int level1[2] = {Mean(top[b], top[4 + b]), Mean(top[8 + b], top[12 + b])};
        EXPECT_EQ(chain[16 + b], level1[0]) << b;
        EXPECT_EQ(chain[20 + b], level1[1]) << b;
        EXPECT_EQ(chain[24 + b], Mean(level1[0], level1[1])) << b;
    }
    EXPECT_EQ(std::vector<uint8_t>(chain.begin() + 28, chain.end()), guard);

    // A single level, or a format without pixel layouts, is left alone.
    std::vector<uint8_t> one = RandomBytes(12, 2);
    const std::vector<uint8_t> before = one;
    BuildMipMaps(one.data(), 1, 1, 1, kTexFormatRGBA32);
    BuildMipMaps(one.data(), 4, 4, 1, kTexFormatDXT1);
    EXPECT_EQ(one, before);
}

TEST(MipMaps, VolumeLevelsAverageSlicePairs)
{
    // 8x8x3 Alpha8: level 1 (4x4x1) is the mean of the halved slices 0 and 1; slice 2 is not used.
    // Then 2x2 and 1x1 halve as 2D images. 192 + 16 + 4 + 1 bytes, guard after.
    std::vector<uint8_t> chain = RandomBytes(213 + 8, 3);
    const std::vector<uint8_t> source(chain.begin(), chain.begin() + 192);
    const std::vector<uint8_t> guard(chain.begin() + 213, chain.end());
    BuildMipMaps(chain.data(), 8, 8, 3, kTexFormatAlpha8);
    auto halved = [&](int slice, int x, int y) {
        const uint8_t* s = &source[size_t(slice) * 64];
        return Mean(Mean(s[2 * y * 8 + 2 * x], s[2 * y * 8 + 2 * x + 1]), Mean(s[(2 * y + 1) * 8 + 2 * x], s[(2 * y + 1) * 8 + 2 * x + 1]));
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(chain[192 + y * 4 + x], Mean(halved(0, x, y), halved(1, x, y))) << x << "," << y;
    const uint8_t* level1 = &chain[192];
    EXPECT_EQ(chain[208], Mean(Mean(level1[0], level1[1]), Mean(level1[4], level1[5])));
    EXPECT_EQ(std::vector<uint8_t>(chain.begin() + 213, chain.end()), guard);
}

TEST(MipMaps, EdgeRepeatPadding)
{
    // 4x3 RGB565 with rows padded by 2 bytes; the valid area is 2x2.
    std::vector<uint16_t> pixels = {1, 2, 90, 90, 0x7777, 3, 4, 90, 90, 0x7777, 90, 90, 90, 90, 0x7777};
    ImageBuffer view(4, 3, 10, kTexFormatRGB565, pixels.data());
    EXPECT_EQ(PadImageByEdgeRepeat(view, 2, 2), 3);
    EXPECT_EQ(pixels, (std::vector<uint16_t>{1, 2, 2, 2, 0x7777, 3, 4, 4, 4, 0x7777, 3, 4, 4, 4, 0x7777}));
    EXPECT_EQ(PadImageByEdgeRepeat(view, 0, 2), 0);
    EXPECT_EQ(PadImageByEdgeRepeat(ImageBuffer(), 1, 1), 0);
}

TEST(MipMaps, BlockGridCopies)
{
    const std::vector<uint8_t> block = RandomBytes(8, 4);
    std::vector<uint8_t> grid(32 + 4, 0xEE);
    CopyBlocksIntoLargerGrid(kTexFormatDXT1, block.data(), 4, 4, grid.data(), 8, 8, true);
    std::vector<uint8_t> expected = block;
    expected.resize(32, 0);
    expected.resize(36, 0xEE);
    EXPECT_EQ(grid, expected);

    // Without zero fill only the source blocks are written; 16-byte blocks for DXT5.
    const std::vector<uint8_t> wide = RandomBytes(32, 5); // 8x4 DXT5: two blocks in one row
    std::vector<uint8_t> larger(3 * 2 * 16, 0xEE);         // 12x8: three blocks by two rows
    CopyBlocksIntoLargerGrid(kTexFormatDXT5, wide.data(), 8, 4, larger.data(), 12, 8, false);
    EXPECT_EQ(std::vector<uint8_t>(larger.begin(), larger.begin() + 32), wide);
    EXPECT_EQ(std::vector<uint8_t>(larger.begin() + 32, larger.end()), std::vector<uint8_t>(64, 0xEE));

    // A source row wider than the destination's is cut, never written into the next row.
    std::vector<uint8_t> narrow(16 + 4, 0xEE);
    CopyBlocksIntoLargerGrid(kTexFormatETC2_RGBA8, wide.data(), 8, 4, narrow.data(), 4, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(narrow.begin(), narrow.begin() + 16), std::vector<uint8_t>(wide.begin(), wide.begin() + 16));
    EXPECT_EQ(narrow[16], 0xEE);

    std::vector<uint8_t> dxt5(16 * 2, 0x11);
    ConvertDXT1BlocksToDXT5(block.data(), 4, 4, dxt5.data(), 8);
    std::vector<uint8_t> converted(8, 0xFF);
    converted.insert(converted.end(), block.begin(), block.end());
    converted.resize(32, 0x11);
    EXPECT_EQ(dxt5, converted);
}
