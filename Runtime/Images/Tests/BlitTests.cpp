#include "TestSupport/LogCapture.h"
#include "Images/ImageBuffer.h"
#include "Images/PixelConverters.h"
#include "Images/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
const uint8_t kGuard = 0xA5;
const size_t kGuardBytes = 16;

// Pixels of one image in a byte array with guard bytes after the last row.
struct Pixels
{
    int width, height, rowBytes, format;
    std::vector<uint8_t> bytes;

    Pixels(int w, int h, int f, int padding = 0)
        : width(w), height(h), rowBytes(w * GetBytesPerPixel(f) + padding), format(f),
          bytes(size_t(rowBytes) * size_t(h) + kGuardBytes, kGuard)
    {
    }
    ImageBuffer View() { return ImageBuffer(width, height, rowBytes, format, bytes.data()); }
    uint8_t* At(int x, int y) { return bytes.data() + size_t(y) * size_t(rowBytes) + size_t(x) * GetBytesPerPixel(format); }
    uint32_t Word(int x, int y)
    {
        uint32_t v = 0;
        for (int b = GetBytesPerPixel(format) - 1; b >= 0; --b)
            v = v << 8 | At(x, y)[b];
        return v;
    }
    void SetWord(int x, int y, uint32_t v)
    {
        for (int b = 0; b < GetBytesPerPixel(format); ++b)
            At(x, y)[b] = uint8_t(v >> (8 * b));
    }
    void Fill(const std::vector<uint32_t>& words)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetWord(x, y, words[size_t(y * width + x) % words.size()]);
    }
    void Randomize(unsigned seed)
    {
        std::mt19937 random(seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * GetBytesPerPixel(format); ++x)
                At(0, y)[x] = uint8_t(random());
    }
    bool GuardIntact() const
    {
        for (size_t i = bytes.size() - kGuardBytes; i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
};

// A one-row image of the given words blitted into a one-row image of another width and format.
Pixels BlitRow(int format, const std::vector<uint32_t>& words, int toWidth, int toFormat, int mode)
{
    Pixels from(int(words.size()), 1, format);
    from.Fill(words);
    Pixels to(toWidth, 1, toFormat);
    ImageBuffer::BlitImage(to.View(), from.View(), mode);
    EXPECT_TRUE(to.GuardIntact());
    return to;
}

// Channels of each integer format as (bit offset, width) on the little-endian pixel word, from
// the format table; width 0 for an absent channel. Order red, green, blue, alpha.
struct ChannelBits
{
    int offset, width;
};
struct FormatChannels
{
    int format;
    ChannelBits r, g, b, a;
};
const FormatChannels kFormats[] = {
    {kTexFormatAlpha8, {0, 0}, {0, 0}, {0, 0}, {0, 8}},
    {kTexFormatARGB4444, {8, 4}, {4, 4}, {0, 4}, {12, 4}},
    {kTexFormatRGB24, {0, 8}, {8, 8}, {16, 8}, {0, 0}},
    {kTexFormatRGBA32, {0, 8}, {8, 8}, {16, 8}, {24, 8}},
    {kTexFormatARGB32, {8, 8}, {16, 8}, {24, 8}, {0, 8}},
    {kTexFormatRGB565, {11, 5}, {5, 6}, {0, 5}, {0, 0}},
    {kTexFormatBGR24, {16, 8}, {8, 8}, {0, 8}, {0, 0}},
    {kTexFormatRGBA4444, {12, 4}, {8, 4}, {4, 4}, {0, 4}},
    {kTexFormatBGRA32, {16, 8}, {8, 8}, {0, 8}, {24, 8}},
};

// One channel carried over by its top bits: a narrower destination keeps the top bits, a wider
// one gets zeros below.
uint32_t CarryChannel(uint32_t word, ChannelBits from, ChannelBits to)
{
    const uint32_t v = (word >> from.offset) & ((1u << from.width) - 1u);
    const uint32_t moved = to.width >= from.width ? v << (to.width - from.width) : v >> (from.width - to.width);
    return moved << to.offset;
}

// The converted word a blit must produce, written from the channel rules: every channel keeps its
// top bits, an absent source alpha is opaque, the grey Alpha8 reads as black and takes only alpha.
// Two specialised paths differ: ARGB4444 -> BGRA32 repeats the alpha nibble, and the point-scaled
// BGRA32 -> ARGB4444 writes opaque alpha.
uint32_t ReferenceConvert(const FormatChannels& src, const FormatChannels& dst, uint32_t word, bool scaled)
{
    uint32_t out = 0;
    const ChannelBits* s[4] = {&src.r, &src.g, &src.b, &src.a};
    const ChannelBits* d[4] = {&dst.r, &dst.g, &dst.b, &dst.a};
    for (int c = 0; c < 4; ++c)
        if (s[c]->width && d[c]->width)
            out |= CarryChannel(word, *s[c], *d[c]);
    if (!src.a.width && dst.a.width)
        out |= ((1u << dst.a.width) - 1u) << dst.a.offset;
    if (src.format == kTexFormatARGB4444 && dst.format == kTexFormatBGRA32)
        out = (out & 0x00FFFFFFu) | (((word >> 12) & 15u) * 17u) << 24;
    if (scaled && src.format == kTexFormatBGRA32 && dst.format == kTexFormatARGB4444)
        out |= 0xF000u;
    return out;
}

}

TEST(ImageConvert, EveryFormatPairMatchesTheChannelRules)
{
    for (const FormatChannels& src : kFormats)
        for (const FormatChannels& dst : kFormats)
        {
            if (src.format == dst.format)
                continue;
            // Unscaled (7x5 into 7x5, rows padded) and point-scaled (16x4 into 8x8: exact steps).
            for (int scaled = 0; scaled < 2; ++scaled)
            {
                Pixels from(scaled ? 16 : 7, scaled ? 4 : 5, src.format, 3);
                from.Randomize(unsigned(src.format * 100 + dst.format));
                Pixels to(scaled ? 8 : 7, scaled ? 8 : 5, dst.format, 2);
                ImageBuffer::BlitImage(to.View(), from.View(), scaled ? kBlitPointScale : kBlitCopy);
                ASSERT_TRUE(to.GuardIntact()) << src.format << " -> " << dst.format;
                for (int y = 0; y < to.height; ++y)
                    for (int x = 0; x < to.width; ++x)
                    {
                        // Scaled: steps of 2 from 1 across, of 0.5 from 0.25 down.
                        const uint32_t word = scaled ? from.Word(2 * x + 1, y / 2) : from.Word(x, y);
                        const uint32_t expected = ReferenceConvert(src, dst, word, scaled);
                        ASSERT_EQ(to.Word(x, y), expected)
                            << src.format << " -> " << dst.format << (scaled ? " scaled" : "") << " at " << x << "," << y;
                    }
                // Row padding of the destination is never written.
                for (int y = 0; y < to.height; ++y)
                    EXPECT_EQ(to.At(to.width, y)[0], kGuard);
            }
        }
}

TEST(ImageConvert, SpecialisedAndGenericEdgeValues)
{
    struct Case
    {
        int srcFormat, dstFormat, mode;
        uint32_t source, expected;
    };
    const Case cases[] = {
        {kTexFormatRGB565, kTexFormatBGRA32, kBlitCopy, 0xFFFF, 0xFFF8FCF8},
        {kTexFormatARGB4444, kTexFormatBGRA32, kBlitCopy, 0xF000, 0xFF000000},
        {kTexFormatARGB4444, kTexFormatRGBA32, kBlitCopy, 0xF000, 0xF0000000},
        {kTexFormatBGRA32, kTexFormatARGB4444, kBlitCopy, 0x80FFFFFF, 0x8FFF},
        {kTexFormatBGRA32, kTexFormatARGB4444, kBlitPointScale, 0x80FFFFFF, 0xFFFF},
        {kTexFormatRGB24, kTexFormatRGBA32, kBlitCopy, 0x563412, 0xFF563412},
        {kTexFormatRGBA32, kTexFormatRGB24, kBlitCopy, 0x78563412, 0x563412},
        {kTexFormatAlpha8, kTexFormatRGBA32, kBlitCopy, 0x9C, 0x9C000000},
    };
    for (const Case& c : cases)
    {
        const bool scaled = c.mode == kBlitPointScale;
        Pixels from(scaled ? 2 : 1, 1, c.srcFormat);
        from.Fill({c.source});
        Pixels to(1, 1, c.dstFormat);
        ImageBuffer::BlitImage(to.View(), from.View(), c.mode);
        EXPECT_EQ(to.Word(0, 0), c.expected) << c.srcFormat << " -> " << c.dstFormat;
    }
    // RGBA32 into Alpha8 writes only the alpha byte.
    Pixels rgba(1, 1, kTexFormatRGBA32);
    rgba.Fill({0x7F102030});
    Pixels alpha(1, 1, kTexFormatAlpha8);
    ImageBuffer::BlitImage(alpha.View(), rgba.View(), kBlitCopy);
    EXPECT_EQ(alpha.Word(0, 0), 0x7Fu);
}

TEST(ImageBlit, CopiesAndSizes)
{
    // Equal layouts and sizes: a byte copy whatever the mode (padding differs on both sides).
    for (int mode : {kBlitCopy, kBlitPointScale, kBlitBilinearScale})
    {
        Pixels from(5, 3, kTexFormatRGB24, 7);
        from.Randomize(7);
        Pixels to(5, 3, kTexFormatRGB24, 1);
        ImageBuffer::BlitImage(to.View(), from.View(), mode);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(0, std::memcmp(to.At(0, y), from.At(0, y), 15)) << mode;
        EXPECT_TRUE(to.GuardIntact());
    }
    // Mode 0 with different sizes copies the common block at (0, 0).
    Pixels big(4, 4, kTexFormatAlpha8);
    big.Randomize(3);
    Pixels small(2, 3, kTexFormatAlpha8);
    small.Fill({0});
    ImageBuffer::BlitImage(small.View(), big.View(), kBlitCopy);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(small.Word(x, y), big.Word(x, y));
    EXPECT_TRUE(small.GuardIntact());

    // Mode 1 shrinking 4 pixels to 2 samples pixels 1 and 3.
    Pixels half = BlitRow(kTexFormatAlpha8, {10, 20, 30, 40}, 2, kTexFormatAlpha8, kBlitPointScale);
    EXPECT_EQ(half.Word(0, 0), 20u);
    EXPECT_EQ(half.Word(1, 0), 40u);
    // Mode 2 between different formats rescales by nearest pixel, not bilinearly.
    Pixels rgb565 = BlitRow(kTexFormatRGBA32, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, 2, kTexFormatRGB565,
                            kBlitBilinearScale);
    EXPECT_EQ(rgb565.Word(0, 0), 0xFFFFu);
    EXPECT_EQ(rgb565.Word(1, 0), 0xFFFFu);
}

TEST(ImageBlit, BilinearSamplingPositions)
{
    // 2 -> 3 pixels: samples at 0, 0.5 and 1; the last reads pixel 1 only.
    Pixels three = BlitRow(kTexFormatBGRA32, {0x00000000, 0xC8C8C8C8}, 3, kTexFormatBGRA32, kBlitBilinearScale);
    EXPECT_EQ(three.Word(0, 0), 0x00000000u);
    EXPECT_EQ(three.Word(1, 0), 0x64646464u);
    EXPECT_EQ(three.Word(2, 0), 0xC8C8C8C8u);

    // 4 -> 2 pixels: step 2, samples at 0.5 and 2.5 (means of pixels 0, 1 and 2, 3, truncated).
    Pixels halved = BlitRow(kTexFormatBGR24, {0x000000, 0x030507, 0x101010, 0x202021}, 2, kTexFormatBGR24, kBlitBilinearScale);
    EXPECT_EQ(halved.Word(0, 0), 0x010203u);
    EXPECT_EQ(halved.Word(1, 0), 0x181818u);

    // Halving both sides: each pixel is the mean of its 2x2 block, pairs first, each step truncating.
    for (int format : {kTexFormatBGRA32, kTexFormatRGBA32, kTexFormatAlpha8, kTexFormatRGB24})
    {
        Pixels from(8, 6, format, 4);
        from.Randomize(unsigned(format));
        Pixels to(4, 3, format);
        ImageBuffer::BlitImage(to.View(), from.View(), kBlitBilinearScale);
        const int bytes = GetBytesPerPixel(format);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                for (int b = 0; b < bytes; ++b)
                {
                    const int top = (from.At(2 * x, 2 * y)[b] + from.At(2 * x + 1, 2 * y)[b]) >> 1;
                    const int bottom = (from.At(2 * x, 2 * y + 1)[b] + from.At(2 * x + 1, 2 * y + 1)[b]) >> 1;
                    ASSERT_EQ(to.At(x, y)[b], (top + bottom) >> 1) << format << " " << x << "," << y << " byte " << b;
                }
        EXPECT_TRUE(to.GuardIntact());
    }
}

TEST(ImageBlit, HalvingPackedLayoutsAveragesEachChannel)
{
    // RGB565 and ARGB4444 halve through their own filters: each channel (not each byte) is the mean
    // of its two pair means.
    struct Field
    {
        int shift, bits;
    };
    const std::vector<Field> rgb565 = {{11, 5}, {5, 6}, {0, 5}};
    const std::vector<Field> argb4444 = {{12, 4}, {8, 4}, {4, 4}, {0, 4}};
    for (int format : {int(kTexFormatRGB565), int(kTexFormatARGB4444)})
    {
        Pixels from(4, 2, format);
        from.Randomize(unsigned(format) + 50);
        Pixels to(2, 1, format);
        ImageBuffer::BlitImage(to.View(), from.View(), kBlitBilinearScale);
        for (int x = 0; x < 2; ++x)
        {
            uint32_t expected = 0;
            for (const Field& f : format == kTexFormatRGB565 ? rgb565 : argb4444)
            {
                auto c = [&](int px, int py) { return (from.Word(px, py) >> f.shift) & ((1u << f.bits) - 1u); };
                const uint32_t top = (c(2 * x, 0) + c(2 * x + 1, 0)) >> 1, bottom = (c(2 * x, 1) + c(2 * x + 1, 1)) >> 1;
                expected |= ((top + bottom) >> 1) << f.shift;
            }
            EXPECT_EQ(to.Word(x, 0), expected) << format << " pixel " << x;
        }
    }
}

TEST(ImageBlit, BilinearFilterWeights)
{
    // RGB565 halfway between black and white on one row (fx = 16 of 32, fy = 0): half of each
    // channel's maximum, truncated.
    ConversionStage stage;
    const PixelLayout rgb565 = GetPixelLayoutForFormat(kTexFormatRGB565);
    BuildConversionStage(stage, rgb565, rgb565, kBlitKindBilinearCopy);
    ASSERT_TRUE(stage.rowFunction);
    const uint16_t source[2] = {0x0000, 0xFFFF};
    uint16_t out[2] = {0, 0xBEEF};
    BlitRowJob job = {reinterpret_cast<uint8_t*>(out), reinterpret_cast<const uint8_t*>(source),
                      reinterpret_cast<const uint8_t*>(source), 1, 0x8000, 0, 0};
    stage.rowFunction(stage, job);
    EXPECT_EQ(out[0], (15 << 11) | (31 << 5) | 15);
    EXPECT_EQ(out[1], 0xBEEF);

    // BGRA32 with fx = fy = 0 reproduces the pixel.
    const PixelLayout bgra = GetPixelLayoutForFormat(kTexFormatBGRA32);
    BuildConversionStage(stage, bgra, bgra, kBlitKindBilinearCopy);
    const uint32_t pixels[2] = {0x80C0FF01, 0x11223344};
    uint32_t result = 0;
    job = {reinterpret_cast<uint8_t*>(&result), reinterpret_cast<const uint8_t*>(pixels),
           reinterpret_cast<const uint8_t*>(pixels + 1), 1, 0, 0, 0};
    stage.rowFunction(stage, job);
    EXPECT_EQ(result, 0x80C0FF01u);

    // Generic filter of RGBA4444: each channel's byte carries the next lower nibble along. Red
    // nibbles 0 and 1 over green nibbles F give bytes 0x0F and 0x1F, whose mean 0x17 has red 1,
    // where the red channel filtered alone would give 0.
    const PixelLayout rgba4444 = GetPixelLayoutForFormat(kTexFormatRGBA4444);
    BuildConversionStage(stage, rgba4444, rgba4444, kBlitKindBilinearCopy);
    const uint16_t nibbles[2] = {0x0F00, 0x1F00};
    uint16_t mixed = 0;
    job = {reinterpret_cast<uint8_t*>(&mixed), reinterpret_cast<const uint8_t*>(nibbles),
           reinterpret_cast<const uint8_t*>(nibbles), 1, 0x8000, 0, 0};
    stage.rowFunction(stage, job);
    EXPECT_EQ(mixed, 0x1F00);
}

TEST(ImageBlit, FloatLayoutsAreOnlyCopied)
{
    LogCapture log;
    Pixels floats(2, 2, kTexFormatARGBFloat);
    floats.Randomize(1);
    Pixels same(2, 2, kTexFormatARGBFloat);
    ImageBuffer::BlitImage(same.View(), floats.View(), kBlitBilinearScale);
    EXPECT_EQ(0, std::memcmp(same.bytes.data(), floats.bytes.data(), 64));
    EXPECT_TRUE(LogCapture::s_Entries.empty());

    Pixels rgba(2, 2, kTexFormatRGBA32);
    rgba.Fill({0x12345678});
    const std::vector<uint8_t> before = rgba.bytes;
    Pixels bigger(4, 4, kTexFormatARGBFloat);
    ImageBuffer::BlitImage(rgba.View(), floats.View(), kBlitCopy);
    ImageBuffer::BlitImage(bigger.View(), floats.View(), kBlitBilinearScale);
    EXPECT_EQ(rgba.bytes, before);
    EXPECT_TRUE(bigger.GuardIntact());
    ASSERT_EQ(LogCapture::s_Entries.size(), 2u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Float blitting is not supported in the standalone player");

    const uint8_t white[4] = {255, 255, 255, 255};
    ImageBuffer::Clear(floats.View(), white, 3);
    EXPECT_EQ(LogCapture::s_Entries.back().message, "Clearing float images not supported in player");
}

TEST(ImageFill, ColoursAndChannels)
{
    EXPECT_EQ(Luminance(255, 255, 255), 254);
    EXPECT_EQ(Luminance(0, 0, 0), 0);
    struct Case
    {
        int format;
        uint8_t color[4];
        int channels;
        uint32_t before, after;
    };
    const Case cases[] = {
        {kTexFormatRGB565, {255, 255, 255, 255}, 3, 0x0000, 0xFFFF},
        {kTexFormatRGB565, {255, 0, 0, 255}, 3, 0x1234, 0xF800},
        {kTexFormatRGB24, {1, 2, 3, 4}, 2, 0x332211, 0x332211}, // no alpha to write
        {kTexFormatAlpha8, {255, 255, 255, 99}, 1, 0x42, 0x42}, // its grey mask is empty
        {kTexFormatAlpha8, {255, 255, 255, 99}, 2, 0x42, 99},
        {kTexFormatARGB4444, {0x80, 0x40, 0x20, 0xFF}, 1, 0xA000, 0xA842},
        {kTexFormatBGRA32, {0x10, 0x20, 0x30, 0x40}, 3, 0, 0x40102030},
        {kTexFormatARGB32, {0x10, 0x20, 0x30, 0x40}, 2, 0x11223344, 0x11223340},
    };
    for (const Case& c : cases)
    {
        Pixels image(3, 2, c.format, 1);
        image.Fill({c.before});
        image.At(3, 0)[0] = 0x77; // row padding stays
        ImageBuffer::Clear(image.View(), c.color, c.channels);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.Word(x, y), c.after) << "format " << c.format << " channels " << c.channels;
        EXPECT_EQ(image.At(3, 0)[0], 0x77);
        EXPECT_TRUE(image.GuardIntact());
    }
}

TEST(ImageFlipAndSubImage, RowsAndRectangles)
{
    Pixels one(3, 1, kTexFormatRGB24);
    one.Randomize(5);
    const std::vector<uint8_t> oneBefore = one.bytes;
    ImageBuffer::FlipVertical(one.View());
    EXPECT_EQ(one.bytes, oneBefore);

    Pixels three(2, 3, kTexFormatRGBA4444, 2);
    three.Fill({1, 2, 3, 4, 5, 6});
    three.At(2, 0)[0] = 0x55;
    ImageBuffer::FlipVertical(three.View());
    const uint32_t flipped[6] = {5, 6, 3, 4, 1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(three.Word(i % 2, i / 2), flipped[i]);
    EXPECT_EQ(three.At(2, 0)[0], 0x55); // padding is not exchanged

    Pixels image(6, 4, kTexFormatRGB565);
    ImageBuffer whole = image.View();
    ImageBuffer sub = ImageBuffer::SubImage(whole, -5, 1, 4, 10);
    EXPECT_EQ(sub.GetImageData(), image.At(0, 1));
    EXPECT_EQ(sub.GetWidth(), 4);
    EXPECT_EQ(sub.GetHeight(), 3);
    EXPECT_EQ(sub.GetRowBytes(), 12);
    ImageBuffer right = ImageBuffer::SubImage(whole, 4, 0, 10, 2);
    EXPECT_EQ(right.GetImageData(), image.At(4, 0));
    EXPECT_EQ(right.GetWidth(), 2);
    EXPECT_TRUE(ImageBuffer::SubImage(whole, 9, 0, 3, 3).IsEmpty());
    EXPECT_TRUE(ImageBuffer::SubImage(ImageBuffer(), 0, 0, 3, 3).IsEmpty());

    // Views that cannot be read are empty.
    uint8_t bytes[64];
    EXPECT_TRUE(ImageBuffer(4, 4, 15, kTexFormatRGBA32, bytes).IsEmpty()); // rows shorter than the pixels
    EXPECT_TRUE(ImageBuffer(4, 4, 16, kTexFormatDXT1, bytes).IsEmpty());
    EXPECT_TRUE(ImageBuffer(4, 0, 16, kTexFormatRGBA32, bytes).IsEmpty());
    EXPECT_TRUE(ImageBuffer(4, 4, 16, kTexFormatAlpha16, bytes).IsEmpty());
    EXPECT_FALSE(ImageBuffer(4, 4, 16, kTexFormatRGBA32, bytes).IsEmpty());
}

TEST(ImageBlitAt, ClipsToTheDestination)
{
    Pixels source(5, 2, kTexFormatAlpha8);
    source.Fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Pixels destination(4, 3, kTexFormatRGBA32);
    destination.Fill({0});
    ImageBuffer::BlitImageAt(destination.View(), -3, 2, source.View());
    // Source columns 3 and 4 of row 0 land on destination columns 0 and 1 of row 2 (as alpha).
    EXPECT_EQ(destination.Word(0, 2), 4u << 24);
    EXPECT_EQ(destination.Word(1, 2), 5u << 24);
    EXPECT_EQ(destination.Word(2, 2), 0u);
    EXPECT_EQ(destination.Word(0, 1), 0u);
    EXPECT_TRUE(destination.GuardIntact());

    const std::vector<uint8_t> before = destination.bytes;
    ImageBuffer::BlitImageAt(destination.View(), 4, 0, source.View());
    ImageBuffer::BlitImageAt(destination.View(), -5, 0, source.View());
    ImageBuffer::BlitImageAt(destination.View(), 0, -2, source.View());
    EXPECT_EQ(destination.bytes, before);

    PixelRect out;
    EXPECT_TRUE(IntersectPixelRects({0, 0, 10, 10}, {5, -2, 10, 4}, out));
    EXPECT_EQ(out.x, 5);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 2);
    EXPECT_FALSE(IntersectPixelRects({0, 0, 10, 10}, {10, 0, 1, 1}, out));
}

TEST(PixelLayout, FormatLayouts)
{
    const PixelLayout rgb565 = GetPixelLayoutForFormat(kTexFormatRGB565);
    EXPECT_EQ(rgb565.bitsAndFlags, 16u | PixelLayout::kLayoutInteger | PixelLayout::kLayoutMasksSet);
    EXPECT_EQ(rgb565.GetBytesPerPixel(), 2);
    // Blue, green, red, alpha.
    EXPECT_EQ(std::vector<int>(rgb565.channelBits, rgb565.channelBits + 4), (std::vector<int>{5, 6, 5, 0}));
    EXPECT_EQ(std::vector<int>(rgb565.channelTopBit, rgb565.channelTopBit + 4), (std::vector<int>{4, 10, 15, 255}));
    const PixelLayout alpha8 = GetPixelLayoutForFormat(kTexFormatAlpha8);
    EXPECT_EQ(alpha8.bitsAndFlags, 8u | PixelLayout::kLayoutInteger | PixelLayout::kLayoutGrey);
    EXPECT_EQ(alpha8.channelTopBit[PixelLayout::kSlotRed], 0);
    EXPECT_EQ(alpha8.channelTopBit[PixelLayout::kSlotBlue], 255);
    EXPECT_EQ(alpha8.channelTopBit[PixelLayout::kSlotAlpha], 7);
    const PixelLayout floats = GetPixelLayoutForFormat(kTexFormatARGBFloat);
    EXPECT_FALSE(floats.IsInteger());
    EXPECT_EQ(floats.GetBytesPerPixel(), 16);
    const PixelLayout none = GetPixelLayoutForFormat(kTexFormatDXT5);
    EXPECT_EQ(none.bitsAndFlags, 0u);
    EXPECT_TRUE(PixelLayoutsEqual(kClearColorLayout, GetPixelLayoutForFormat(kTexFormatBGRA32)));
    EXPECT_FALSE(PixelLayoutsEqual(GetPixelLayoutForFormat(kTexFormatRGBA32), GetPixelLayoutForFormat(kTexFormatARGB32)));
    EXPECT_EQ(FindBuiltinLayout(GetPixelLayoutForFormat(kTexFormatBGR24)), 1);
    EXPECT_EQ(FindBuiltinLayout(GetPixelLayoutForFormat(kTexFormatRGB24)), -1);
}
