/*
 * Pins down how images are allocated, reformatted, read, written and sampled, mostly with tiny
 * hand-made buffers whose results can be worked out on paper. Refused input is checked twice over:
 * by the return value or fallback colour, and by the exact message that LogCapture recorded last.
 * The DXT reads have no hand-made answers; they are compared with a full decode of the same random
 * blocks, so they prove agreement with the decompressor and not the decompressor itself.
 */
#include "TestSupport/LogCapture.h"
#include "Foundation/Math/Color.h"
#include "Images/BlockDecoders.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Gives an empty string when nothing was logged, so a missing message shows up as a failed
// comparison and not as a call to back() on an empty list.
std::string LastError()
{
    return LogCapture::s_Entries.empty() ? std::string() : LogCapture::s_Entries.back().message;
}

ColorRGBA32 Read32(const std::vector<uint8_t>& pixels, int width, int height, int format, bool clamp, int x, int y)
{
    ColorRGBA32 c;
    GetImagePixel32(c, pixels.data(), width, height, format, clamp, x, y);
    return c;
}

// Stores each word low byte first, whatever the host's byte order: 0x0410 becomes the bytes 0x10,
// 0x04.
std::vector<uint8_t> Words16(std::initializer_list<uint16_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : words)
    {
        bytes.push_back(uint8_t(w));
        bytes.push_back(uint8_t(w >> 8));
    }
    return bytes;
}
}

TEST(Image, AllocationAndReallocation)
{
    // Rows are packed without padding: 5 pixels of 3 bytes make 15, not 16, although the block
    // itself starts on a 16-byte boundary.
    Image image(5, 3, kTexFormatRGB24);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetRowBytes(), 15);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);

    // Formats and sizes without pixels give an empty image with its fields.
    for (int format : {int(kTexFormatDXT1), int(kTexFormatAlpha16), 0, 99})
        EXPECT_TRUE(Image(4, 4, format).IsEmpty()) << format;
    // Zero, negative and oversized dimensions must all end up empty. The last would need 65536 *
    // 65536 * 4 bytes, 16 GiB, which a 32-bit size computation would wrap to 0.
    EXPECT_TRUE(Image(0, 4, kTexFormatRGBA32).IsEmpty());
    EXPECT_TRUE(Image(-4, 4, kTexFormatRGBA32).IsEmpty());
    EXPECT_TRUE(Image(65536, 65536, kTexFormatRGBA32).IsEmpty());
    Image dxt(8, 8, kTexFormatDXT5);
    EXPECT_EQ(dxt.GetWidth(), 8);
    EXPECT_EQ(dxt.GetFormat(), kTexFormatDXT5);

    // Smaller (old 45 + 3 >= new 3 * 4 * 3 + 4 = 40): the block is kept; exact keeps it only for
    // the same size.
    uint8_t* block = image.GetImageData();
    image.SetDimensions(3, 3, kTexFormatRGBA32);
    EXPECT_EQ(image.GetImageData(), block);
    EXPECT_EQ(image.GetRowBytes(), 12);
    // RGBA32 and ARGB32 both take 3 * 4 * 3 = 36 bytes, so even the exact mode has no reason to
    // replace the block.
    image.SetDimensions(3, 3, kTexFormatARGB32, true);
    EXPECT_EQ(image.GetImageData(), block);
    image.SetDimensions(2, 2, kTexFormatARGB32, true);
    EXPECT_EQ(image.GetRowBytes(), 8);
    // 64 * 64 * 4 = 16384 bytes cannot fit in the small block, so this call has to allocate.
    image.SetDimensions(64, 64, kTexFormatRGBA32);
    EXPECT_FALSE(image.IsEmpty());
    std::memset(image.GetImageData(), 0x5A, 64 * 64 * 4); // the new block holds the new size
    // Changing to a format without pixels must also drop the block an image already holds.
    image.SetDimensions(4, 4, kTexFormatDXT1);
    EXPECT_TRUE(image.IsEmpty());
}

TEST(Image, ReformatBlitsIntoANewBlock)
{
    Image image(4, 2, kTexFormatRGBA32);
    const uint32_t words[8] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF, 0, 0xFF00FF00, 0, 0xFFFFFFFF};
    std::memcpy(image.GetImageData(), words, sizeof(words));
    image.Reformat(2, 1, kTexFormatRGB565, kBlitPointScale);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetRowBytes(), 4);
    uint16_t out[2];
    std::memcpy(out, image.GetImageData(), 4);
    // Point-scaled 4 -> 2 across and 2 -> 1 down reads pixels 1 (green) and 3 (white) of row 1.
    EXPECT_EQ(out[0], 0x07E0);
    EXPECT_EQ(out[1], 0xFFFF);
    Image second(4, 2, kTexFormatRGBA32);
    std::memcpy(second.GetImageData(), words, sizeof(words));
    // Row 0 survives the cut from two rows to one, so its last pixel is still 0x80FFFFFF.
    second.Reformat(4, 1, kTexFormatRGBA32, kBlitCopy); // copy of the common rows
    uint32_t row[4];
    std::memcpy(row, second.GetImageData(), 16);
    EXPECT_EQ(row[3], 0x80FFFFFFu);
    uint8_t* same = second.GetImageData();
    // Asking for the size and format the image already has must leave the block where it is, so
    // pointers taken before stay usable.
    second.Reformat(4, 1, kTexFormatRGBA32, kBlitCopy);
    EXPECT_EQ(second.GetImageData(), same);
}

TEST(ImagePixels, ReadsEachFormat)
{
    LogCapture log;
    struct Case
    {
        int format;
        std::vector<uint8_t> bytes;
        ColorRGBA32 expected;
    };
    // The 565 channels widen by repeating their top bits. 0x0410 holds green 32 and blue 16: green
    // gives 32 << 2 | 32 >> 4 = 130 and blue gives 16 << 3 | 16 >> 2 = 132. In the 4444 formats a
    // full nibble reads as 255 in two channels and 240 in the other two: green and alpha get 240
    // for ARGB4444, red and blue for RGBA4444. Formats without alpha read as opaque, and Alpha8
    // reads as white with its byte as alpha.
    const Case cases[] = {
        {kTexFormatRGB565, Words16({0xFFFF}), {255, 255, 255, 255}},
        {kTexFormatRGB565, Words16({0xF800}), {255, 0, 0, 255}},
        {kTexFormatRGB565, Words16({0x0410}), {0, 130, 132, 255}},
        {kTexFormatARGB4444, Words16({0xFFFF}), {255, 240, 255, 240}},
        {kTexFormatARGB4444, Words16({0x0F00}), {255, 0, 0, 0}},
        {kTexFormatRGBA4444, Words16({0xFFFF}), {240, 255, 240, 255}},
        {kTexFormatAlpha8, {77}, {255, 255, 255, 77}},
        {kTexFormatRGB24, {1, 2, 3}, {1, 2, 3, 255}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {kTexFormatARGB32, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {kTexFormatBGRA32, {1, 2, 3, 4}, {3, 2, 1, 4}},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = Read32(c.bytes, 1, 1, c.format, true, 0, 0);
        EXPECT_TRUE(got == c.expected) << "format " << c.format << ": " << int(got.r) << " " << int(got.g) << " "
                                       << int(got.b) << " " << int(got.a);
    }
    EXPECT_TRUE(LogCapture::s_Entries.empty());

    // Unreadable formats answer white with the readers' message.
    for (int format : {kTexFormatARGBFloat, kTexFormatBGR24, kTexFormatAlpha16, kTexFormatETC2_RGB, kTexFormatPVRTC_RGB4})
    {
        // Cleared on each pass, otherwise the message of the previous format would satisfy the
        // check.
        LogCapture::s_Entries.clear();
        // A 4x4 ARGBFloat image would need 256 bytes, so the reader has to refuse the format
        // before it touches the data.
        std::vector<uint8_t> bytes(64, 0);
        EXPECT_TRUE(Read32(bytes, 4, 4, format, true, 1, 1) == (ColorRGBA32{255, 255, 255, 255})) << format;
        EXPECT_EQ(LastError(), "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
    }
}

TEST(ImagePixels, WrapRules)
{
    struct Case
    {
        int coordinate;
        bool clamp;
        int expected;
    };
    // With a size of 4, repeat must return a remainder that is never negative: -5 % 4 is -1 in
    // C++, and adding 4 gives 3. INT32_MIN is a multiple of 4 and gives 0, which also rules out
    // negating the coordinate first. Clamp pins to 0 or 3.
    const Case cases[] = {{-1, false, 3}, {-5, false, 3}, {9, false, 1}, {-4, false, 0}, {INT32_MIN, false, 0},
                          {-1, true, 0},  {9, true, 3},   {2, true, 2},  {INT32_MAX, true, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapImageCoordinate(c.coordinate, 4, c.clamp), c.expected) << c.coordinate << (c.clamp ? " clamp" : " repeat");
    // A size of zero answers 0; taking the remainder by it would be undefined.
    EXPECT_EQ(WrapImageCoordinate(5, 0, false), 0);

    std::vector<uint8_t> row = {10, 20, 30, 40};
    // Both axes wrap on their own. Repeating x = -1 lands on column 3 (40), clamping it lands on
    // column 0 (10), and x = 9 repeats to column 1 (20). With a single row, y always ends up as 0.
    EXPECT_EQ(Read32(row, 4, 1, kTexFormatAlpha8, false, -1, 0).a, 40);
    EXPECT_EQ(Read32(row, 4, 1, kTexFormatAlpha8, true, -1, 7).a, 10);
    EXPECT_EQ(Read32(row, 4, 1, kTexFormatAlpha8, false, 9, -3).a, 20);
}

TEST(ImagePixels, WritesWithTheRoundingRule)
{
    // Channels are clamped to 0..1, scaled and rounded to nearest: 0.5 * 255 + 0.5 = 128, while
    // 0.498 * 255 + 0.5 is about 127.49 and truncates to 127.
    std::vector<uint8_t> rgba(8, 0);
    ImageBuffer view(2, 1, 8, kTexFormatRGBA32, rgba.data());
    SetImagePixel(view, 3, 0, false, {-0.2f, 0.5f, 1.7f, 1.0f}); // wraps to column 1
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 4, rgba.end()), (std::vector<uint8_t>{0, 128, 255, 255}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN must come out as 0. It fails every ordered comparison, so a clamp written carelessly
    // would let it through to the integer conversion.
    SetImagePixel(view, 0, 0, true, {nan, 1.0f / 255.0f, 0.498f, 0.0f});
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{0, 1, 127, 0}));

    std::vector<uint8_t> argb(4, 0);
    // Alpha is stored first: 0.25 * 255 + 0.5 = 64.25, so byte 0 is 64.
    SetImagePixel(ImageBuffer(1, 1, 4, kTexFormatARGB32, argb.data()), 0, 0, true, {1.0f, 0.0f, 0.5f, 0.25f});
    EXPECT_EQ(argb, (std::vector<uint8_t>{64, 255, 0, 128}));
    std::vector<uint8_t> rgb565(2, 0);
    // Each channel is rounded at its own width: green has 6 bits, so 0.5 * 63 + 0.5 = 32. Alpha is
    // dropped.
    SetImagePixel(ImageBuffer(1, 1, 2, kTexFormatRGB565, rgb565.data()), 0, 0, true, {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(rgb565, Words16({uint16_t(31 << 11 | 32 << 5)}));

    LogCapture log;
    // BGRA32 can be read but not written by this function. The bytes start as 9 so that any write
    // to them would show.
    std::vector<uint8_t> bgra(4, 9);
    SetImagePixel(ImageBuffer(1, 1, 4, kTexFormatBGRA32, bgra.data()), 0, 0, true, {1, 1, 1, 1});
    EXPECT_EQ(bgra, std::vector<uint8_t>(4, 9));
    EXPECT_EQ(LastError(), "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8");
}

TEST(ImagePixels, BilinearSampling)
{
    // 2x2 RGBA32: pixel (x, y) has red 40 * (1 + x + 2y).
    std::vector<uint8_t> pixels;
    for (int p = 0; p < 4; ++p)
        pixels.insert(pixels.end(), {uint8_t(40 * (p + 1)), 0, 0, 255});
    ColorRGBAf c;
    // Coordinates are scaled by the size with no half-pixel shift, so 0 falls exactly on pixel 0
    // and 0.5 * 2 = 1 exactly on pixel (1, 1), which holds 160. At 0.25 the position is 0.5 on
    // both axes and the four pixels weigh the same.
    GetImagePixelBilinear(c, pixels.data(), 2, 2, kTexFormatRGBA32, false, 0.0f, 0.0f);
    EXPECT_EQ(c.r, 40.0f / 255.0f);
    GetImagePixelBilinear(c, pixels.data(), 2, 2, kTexFormatRGBA32, false, 0.5f, 0.5f);
    EXPECT_EQ(c.r, 160.0f / 255.0f);
    GetImagePixelBilinear(c, pixels.data(), 2, 2, kTexFormatRGBA32, false, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(c.r, (40.0f + 80.0f + 120.0f + 160.0f) / 4.0f / 255.0f);
    // Negative coordinates floor: -0.25 of 2 pixels is -0.5, taps at -1 (wrapping to 1) and 0.
    GetImagePixelBilinear(c, pixels.data(), 2, 2, kTexFormatRGBA32, false, -0.25f, 0.0f);
    EXPECT_FLOAT_EQ(c.r, (80.0f + 40.0f) / 2.0f / 255.0f);
    GetImagePixelBilinear(c, pixels.data(), 2, 2, kTexFormatRGBA32, true, std::numeric_limits<float>::infinity(), 0.0f);
    EXPECT_EQ(c.r, 40.0f / 255.0f); // a non-finite coordinate reads as 0

    LogCapture log;
    // Single-pixel reads accept RGB565, but bilinear sampling does not: it answers white and logs.
    std::vector<uint8_t> rgb565 = Words16({0xF800, 0xF800, 0xF800, 0xF800});
    GetImagePixelBilinear(c, rgb565.data(), 2, 2, kTexFormatRGB565, false, 0.5f, 0.5f);
    EXPECT_TRUE(c == (ColorRGBAf{1, 1, 1, 1}));
    EXPECT_EQ(LastError(), "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");
}

TEST(ImagePixels, RectangleReadsAndWrites)
{
    LogCapture log;
    std::vector<uint8_t> pixels(8 * 2 * 3, 0);
    ColorRGBAf out[32];
    struct Refusal
    {
        int x, y, w, h;
        const char* message;
    };
    // Several of these break more than one rule, and the expected text fixes which one is
    // reported. For the second entry both -1 < 0 and -1 + 10 = 9 > 8 hold, and the message about
    // the far edge is the one that remains.
    const Refusal refusals[] = {
        {0, 0, 0, 1, "Width and height must be positive"},
        {-1, 0, 10, 1, "Texture rectangle is out of bounds (-1 + 10 > 8)"}, // the last failing test wins
        {-1, 0, 2, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {0, 1, 2, 2, "Texture rectangle is out of bounds (1 + 2 > 2)"},
    };
    for (const Refusal& r : refusals)
    {
        EXPECT_FALSE(GetImagePixels(pixels.data(), 8, 2, kTexFormatRGB24, r.x, r.y, r.w, r.h, out));
        EXPECT_EQ(LastError(), r.message);
    }
    EXPECT_FALSE(GetImagePixels(pixels.data(), 8, 2, kTexFormatARGB4444, 0, 0, 1, 1, out));
    EXPECT_EQ(LastError(), "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT");

    const ColorRGBAf colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    // A 2x2 rectangle needs 4 colours and the count passed is 3, so the call is refused before
    // anything is written.
    EXPECT_FALSE(SetImagePixels(pixels.data(), 8, 2, kTexFormatRGB24, 0, 0, 2, 2, 3, colors));
    EXPECT_EQ(LastError(), "Array size must be at least width*height");
    EXPECT_FALSE(SetImagePixels(pixels.data(), 8, 2, kTexFormatRGB24, 7, 0, 2, 1, 4, colors));
    EXPECT_EQ(LastError(), "Texture rectangle is out of bounds");
    EXPECT_FALSE(SetImagePixels(pixels.data(), 8, 2, kTexFormatDXT1, 0, 0, 1, 1, 4, colors));
    EXPECT_EQ(LastError(), "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8");
    EXPECT_FALSE(SetImagePixels(pixels.data(), 8, 2, kTexFormatBGRA32, 0, 0, 1, 1, 4, colors));
    // None of the refused writes may have changed a byte, not even the part of the rectangle that
    // lies inside the image.
    EXPECT_EQ(std::vector<uint8_t>(48, 0), pixels);

    // Writes columns 6 and 7 of both rows, then reads from column 5, so out[0] and out[3] are the
    // untouched column and the colours start at out[1] and out[4]. The last colour went in with
    // alpha 0.5 and comes back with 1, because RGB24 stores no alpha.
    ASSERT_TRUE(SetImagePixels(pixels.data(), 8, 2, kTexFormatRGB24, 6, 0, 2, 2, 4, colors));
    ASSERT_TRUE(GetImagePixels(pixels.data(), 8, 2, kTexFormatRGB24, 5, 0, 3, 2, out));
    EXPECT_TRUE(out[0] == (ColorRGBAf{0, 0, 0, 1}));
    EXPECT_TRUE(out[1] == (ColorRGBAf{1, 0, 0, 1}));
    EXPECT_TRUE(out[2] == (ColorRGBAf{0, 1, 0, 1}));
    EXPECT_TRUE(out[4] == (ColorRGBAf{0, 0, 1, 1}));
    EXPECT_TRUE(out[5] == (ColorRGBAf{1, 1, 1, 1}));

    // RGB565 at x = 3 writes from byte 6 of the row.
    std::vector<uint8_t> rgb565(16, 0);
    // Pure red is 0xF800, stored low byte first: 0x00 at byte 6 and 0xF8 at byte 7. Byte 5 shows
    // that the pixel before was left alone.
    ASSERT_TRUE(SetImagePixels(rgb565.data(), 8, 1, kTexFormatRGB565, 3, 0, 1, 1, 1, colors));
    EXPECT_EQ(rgb565[6], 0x00);
    EXPECT_EQ(rgb565[7], 0xF8);
    EXPECT_EQ(rgb565[5], 0);
}

TEST(ImagePixels, DXTReadsDecodeTheirBlocks)
{
    // A 12x8 DXT5 image (3x2 blocks) of random blocks: every read equals the decoded image.
    const int width = 12, height = 8;
    std::vector<uint8_t> blocks(size_t(CalculateImageSize(width, height, kTexFormatDXT5)));
    // The fixed seed gives the same blocks on every run, so a failure can be repeated.
    std::mt19937 random(12);
    for (uint8_t& b : blocks)
        b = uint8_t(random());
    std::vector<uint8_t> decoded(size_t(width * height * 4));
    ASSERT_TRUE(DecompressDXT5(decoded.data(), blocks.data(), blocks.size(), width, height, width, height));
    auto expected = [&](int x, int y) {
        const uint8_t* p = &decoded[size_t(y * width + x) * 4];
        return ColorRGBAf{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            ColorRGBA32 c;
            GetImagePixel32(c, blocks.data(), width, height, kTexFormatDXT5, false, x, y);
            ASSERT_EQ(0, std::memcmp(&c, &decoded[size_t(y * width + x) * 4], 4)) << x << "," << y;
        }
    // Columns 3 to 7 and rows 1 to 6 cut through four blocks and start and end off the block grid,
    // so a mistake in the offset inside a block would show up here.
    ColorRGBAf rect[5 * 6];
    ASSERT_TRUE(GetImagePixels(blocks.data(), width, height, kTexFormatDXT5, 3, 1, 5, 6, rect));
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(rect[j * 5 + i] == expected(3 + i, 1 + j)) << i << "," << j;
    // A wide strip goes through a heap buffer: 160 pixels across.
    const int wide = 160;
    std::vector<uint8_t> wideBlocks(size_t(CalculateImageSize(wide, 4, kTexFormatDXT1)));
    for (uint8_t& b : wideBlocks)
        b = uint8_t(random());
    std::vector<uint8_t> wideDecoded(size_t(wide * 4 * 4));
    ASSERT_TRUE(DecompressDXT1(wideDecoded.data(), wideBlocks.data(), wideBlocks.size(), wide, 4, wide, 4));
    std::vector<ColorRGBAf> strip(wide);
    ASSERT_TRUE(GetImagePixels(wideBlocks.data(), wide, 4, kTexFormatDXT1, 0, 2, wide, 1, strip.data()));
    // Row 2 lies inside the only block row, so the expected pixel i is found 2 * wide pixels
    // further on. Comparing green alone is enough to catch a shifted or repeated block.
    for (int i = 0; i < wide; ++i)
        ASSERT_EQ(strip[i].g, wideDecoded[size_t(2 * wide + i) * 4 + 1] / 255.0f) << i;
    // A width that is not a multiple of 4 still has whole blocks per row (6 wide: 2 blocks).
    std::vector<uint8_t> odd(size_t(CalculateImageSize(6, 4, kTexFormatDXT1)));
    for (uint8_t& b : odd)
        b = uint8_t(random());
    // The decode target is 8 pixels wide, the size of two whole blocks, so its rows are indexed
    // with 8 while the reader is given the true width of 6.
    std::vector<uint8_t> oddDecoded(8 * 4 * 4);
    ASSERT_TRUE(DecompressDXT1(oddDecoded.data(), odd.data(), odd.size(), 6, 4, 8, 4));
    for (int x = 0; x < 6; ++x)
    {
        ColorRGBA32 c;
        GetImagePixel32(c, odd.data(), 6, 4, kTexFormatDXT1, true, x, 3);
        ASSERT_EQ(0, std::memcmp(&c, &oddDecoded[size_t(3 * 8 + x) * 4], 4)) << x;
    }
    // Bilinear inside the image reads its four taps from the decoded block.
    ColorRGBAf c;
    // 0.25 * 12 = 3 and 0.5 * 8 = 4 are whole numbers, so the first tap carries all the weight and
    // the result must equal pixel (3, 4) exactly.
    GetImagePixelBilinear(c, blocks.data(), width, height, kTexFormatDXT5, true, 0.25f, 0.5f);
    EXPECT_TRUE(c == expected(3, 4));
}
