/*
 * Checks the ETC2 and DXT block decoders against an OpenGL ES driver and against results worked
 * out by hand. For ETC2, random blocks are sorted by mode into one image, which the driver and the
 * decoder both decode, and the two RGBA outputs are compared pixel by pixel. ETC2 must match
 * exactly, while DXT gets small tolerances. The remaining tests need no GL context: they cover
 * refused formats, clipping, short sources and one hand-built punch-through block.
 */
#include "GLDecodeOracle.h"
#include "Images/TextureFormat.h"
#include "Images/BlockDecoders.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// The colour-block modes, told apart by the rule of the block format: the differential bit, then
// which differential colour overflows.
enum Mode
{
    // The order is shared with kModeNames and with the labels in TestImage::blockModes. MakeImage
    // also starts its loop at kDifferential to leave out kIndividual, so that one has to stay
    // first and kModeCount last.
    kIndividual,
    kDifferential,
    kT,
    kH,
    kPlanar,
    kModeCount
};
const char* const kModeNames[kModeCount] = {"individual", "differential", "T", "H", "planar"};

Mode ModeOf(const uint8_t* block, bool punchThrough)
{
    // In punch-through blocks this bit is the opaque flag instead, so they have no individual mode
    // and go straight to the overflow tests.
    if (!punchThrough && !(block[3] & 2))
        return kIndividual;
    // The top five bits are the base and the low three a signed delta from -4 to 3. Byte 0xF9 has
    // base 31 and delta 1, giving 32, which overflows; byte 0x04 has base 0 and delta -4, which
    // overflows too.
    auto overflows = [](uint8_t byte) {
        const int base = byte >> 3, delta = (byte & 4) ? int(byte & 7) - 8 : int(byte & 7);
        return base + delta < 0 || base + delta > 31;
    };
    // The order of the three tests matters: a block whose red overflows is T whatever its green
    // and blue do, and green likewise decides before blue.
    if (overflows(block[0]))
        return kT;
    if (overflows(block[1]))
        return kH;
    if (overflows(block[2]))
        return kPlanar;
    return kDifferential;
}

// Makes the two base colours of an H-mode block equal, where the distance's low bit comes from
// their order.
void MakeHColorsEqual(uint8_t* color)
{
    // The first colour is scattered over the bits above 14: red in 30-27, green in 26-24 and 20,
    // blue in 19 and 17-15.
    uint32_t high = uint32_t(color[0]) << 24 | uint32_t(color[1]) << 16 | uint32_t(color[2]) << 8 | color[3];
    const uint32_t r1 = (high >> 27) & 15, g1 = ((high >> 24) & 7) << 1 | ((high >> 20) & 1);
    const uint32_t b1 = ((high >> 19) & 1) << 3 | ((high >> 15) & 7);
    // The second colour fills bits 14 to 3 as three plain nibbles, so the mask 0x7FF8 clears just
    // those. The first two bytes and the low three bits keep their values, so ModeOf still reports
    // H afterwards.
    high = (high & ~0x7FF8u) | r1 << 11 | g1 << 7 | b1 << 3;
    for (int i = 0; i < 4; ++i)
        color[i] = uint8_t(high >> (24 - 8 * i));
}

struct TestImage
{
    int width, height;
    std::vector<uint8_t> data;
    std::vector<int> blockModes; // mode * 2 + opaque bit, per block
};

// Blocks of every mode (and, with punch-through, with the opaque bit set and clear), drawn from a
// fixed generator; 16 blocks per row.
TestImage MakeImage(int format, int blocksPerMode)
{
    // The first mode, the number of opaque settings and the handling of the flag bit all depend on
    // this. At 48 blocks per mode, punch-through gives 4 * 2 * 48 = 384 blocks and the other
    // formats 5 * 48 = 240.
    const bool punchThrough = format == kTexFormatETC2_RGBA1;
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    // An RGBA8 block holds eight bytes of alpha followed by eight of colour, and the mode is read
    // from the colour half.
    const size_t colorOffset = format == kTexFormatETC2_RGBA8 ? 8 : 0;
    std::mt19937 random(0xE7C2u + unsigned(format));
    TestImage image;
    for (int mode = punchThrough ? kDifferential : kIndividual; mode < kModeCount; ++mode)
    {
        for (int opaque = 0; opaque < (punchThrough ? 2 : 1); ++opaque)
        {
            // Rejection sampling: n advances only when a block is kept, so the loop runs until the
            // random bytes have produced enough blocks of this mode.
            for (int n = 0; n < blocksPerMode;)
            {
                uint8_t block[16];
                for (uint8_t& b : block)
                    b = uint8_t(random());
                uint8_t* color = block + colorOffset;
                // The flag has to be forced before ModeOf is asked and the block stored, so that
                // the label's opaque bit agrees with the data.
                if (punchThrough)
                    color[3] = uint8_t((color[3] & ~2) | (opaque ? 2 : 0));
                if (ModeOf(color, punchThrough) != mode)
                    continue;
                // Equal base colours are rare in random data, so every eighth kept H block,
                // starting with the first, is forced into that case.
                if (mode == kH && n % 8 == 0)
                    MakeHColorsEqual(color);
                image.data.insert(image.data.end(), block, block + blockBytes);
                image.blockModes.push_back(mode * 2 + opaque);
                ++n;
            }
        }
    }
    const int blocks = int(image.blockModes.size());
    image.width = 16 * 4;
    // Rounds up to whole rows of 16 blocks: 240 blocks fill 15 rows, a height of 60, while 5
    // blocks still take one row of height 4. The resizes below fill the rest of the last row with
    // zero blocks labelled 0.
    image.height = (blocks + 15) / 16 * 4;
    image.data.resize(size_t(image.width / 4) * size_t(image.height / 4) * blockBytes, 0);
    image.blockModes.resize(size_t(image.width / 4) * size_t(image.height / 4), 0);
    return image;
}

// The arguments are destination, source, source bytes, source width and height, then destination
// width and height. The result is false when the input is refused.
typedef bool (*ImageDecoder)(uint8_t*, const uint8_t*, size_t, int, int, int, int);

struct FormatCase
{
    int format;
    uint32_t glFormat;
    ImageDecoder decode;
};
const FormatCase kFormats[] = {
    {kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, DecompressETC2_RGB},
    {kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, DecompressETC2_RGBA1},
    {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, DecompressETC2_RGBA8},
};
}

TEST(ETC2Decoder, EveryModeDecodesAsTheGLDriverDoes)
{
    GLDecodeOracle* oracle = GLDecodeOracle::Get();
    ASSERT_TRUE(oracle) << "no OpenGL ES 3 context";
    for (const FormatCase& c : kFormats)
    {
        const TestImage image = MakeImage(c.format, 48);
        const std::vector<uint8_t> expected = oracle->Decode(c.glFormat, image.width, image.height, image.data);
        // Has to stop the test here, because the loops below index expected by the image size.
        ASSERT_EQ(expected.size(), size_t(image.width * image.height * 4)) << "GL refused format " << c.format;
        std::vector<uint8_t> decoded(expected.size() + 16, 0xEE);
        ASSERT_TRUE(c.decode(decoded.data(), image.data.data(), image.data.size(), image.width, image.height, image.width,
                             image.height));
        for (size_t i = expected.size(); i < decoded.size(); ++i)
            ASSERT_EQ(decoded[i], 0xEE) << "wrote past the destination";
        // Reporting stops after five pixels per format, so a broken decoder doesn't flood the log
        // with thousands of failures.
        int mismatches = 0;
        for (int y = 0; y < image.height && mismatches < 5; ++y)
            for (int x = 0; x < image.width && mismatches < 5; ++x)
            {
                const size_t p = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
                if (std::memcmp(&decoded[p], &expected[p], 4) == 0)
                    continue;
                ++mismatches;
                // Turns the pixel position back into the block's index in MakeImage's order, so
                // the failure can name the mode and opaque bit that went wrong.
                const int block = (y / 4) * (image.width / 4) + x / 4;
                ADD_FAILURE() << "format " << c.format << " block " << block << " ("
                              << kModeNames[image.blockModes[block] / 2] << ", opaque bit " << image.blockModes[block] % 2
                              << ") pixel " << x % 4 << "," << y % 4 << ": got " << int(decoded[p]) << " "
                              << int(decoded[p + 1]) << " " << int(decoded[p + 2]) << " " << int(decoded[p + 3])
                              << ", GL gives " << int(expected[p]) << " " << int(expected[p + 1]) << " "
                              << int(expected[p + 2]) << " " << int(expected[p + 3]);
            }
    }
}

TEST(DXTDecoder, RandomBlocksDecodeAsTheGLDriverDoes)
{
    GLDecodeOracle* oracle = GLDecodeOracle::Get();
    ASSERT_TRUE(oracle) << "no OpenGL ES 3 context";
    const FormatCase formats[] = {
        {kTexFormatDXT1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, DecompressDXT1},
        {kTexFormatDXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, DecompressDXT3},
        {kTexFormatDXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, DecompressDXT5},
    };
    for (const FormatCase& c : formats)
    {
        // Random bytes give both colour orders (three- and four-colour blocks) and both alpha orders.
        // The driver interpolates with 8-bit weights (colours at 85 and 170 of 256), so interpolated
        // entries may differ from the rounded exact values.
        const int width = 64, height = 64;
        std::mt19937 random(0xD17u + unsigned(c.format));
        std::vector<uint8_t> data(size_t(CalculateImageSize(width, height, c.format)));
        for (uint8_t& b : data)
            b = uint8_t(random());
        const std::vector<uint8_t> expected = oracle->Decode(c.glFormat, width, height, data);
        ASSERT_EQ(expected.size(), size_t(width * height * 4)) << "GL refused format " << c.format;
        std::vector<uint8_t> decoded(expected.size());
        ASSERT_TRUE(c.decode(decoded.data(), data.data(), data.size(), width, height, width, height));
        // Colours within 1; DXT5's interpolated alpha within 2; DXT1 and DXT3 alpha exact.
        const int alphaTolerance = c.format == kTexFormatDXT5 ? 2 : 0;
        for (size_t p = 0; p < decoded.size(); ++p)
        {
            // Every fourth byte is alpha. DXT1 is compared with the GL format that has no alpha,
            // and its tolerance there is 0.
            const int tolerance = p % 4 == 3 ? alphaTolerance : 1;
            ASSERT_LE(std::abs(decoded[p] - expected[p]), tolerance)
                << "format " << c.format << " pixel " << p / 4 % width << "," << p / 4 / width << " channel " << p % 4
                << ": got " << int(decoded[p]) << ", GL gives " << int(expected[p]);
        }
    }
    // Formats these functions don't decode must return false and leave the output alone, which the
    // 0x11 fill shows.
    uint8_t untouched[64];
    std::memset(untouched, 0x11, sizeof(untouched));
    const uint8_t block[16] = {};
    EXPECT_FALSE(DecompressBlockImage(kTexFormatATC_RGB4, untouched, block, 16, 4, 4, 4, 4));
    EXPECT_FALSE(DecompressBlockImage(kTexFormatPVRTC_RGB4, untouched, block, 16, 4, 4, 4, 4));
    EXPECT_FALSE(DecodeBlockRGBA(kTexFormatEAC_R, block, untouched));
    for (uint8_t b : untouched)
        ASSERT_EQ(b, 0x11);
}

TEST(ETC2Decoder, ClipsToTheDestinationAndReadsPartialBlocksAsZeros)
{
    // 6x6 ETC2_RGB is stated as 18 bytes but covers 2x2 blocks (32 bytes).
    const TestImage image = MakeImage(kTexFormatETC2_RGB, 1);
    // The first four blocks of the image, one each of individual, differential, T and H.
    std::vector<uint8_t> whole(image.data.begin(), image.data.begin() + 32);
    // 18 bytes are 36 pixels at 4 bits each: two whole blocks and the first two bytes of the
    // third.
    std::vector<uint8_t> padded(whole.begin(), whole.begin() + 18);
    padded.resize(32, 0);

    // The blocks cover 8x8 pixels, so the decoder has to drop two columns and two rows. The eight
    // extra bytes catch a write past the end.
    std::vector<uint8_t> six(6 * 6 * 4 + 8, 0xEE);
    ASSERT_TRUE(DecompressETC2_RGB(six.data(), whole.data(), whole.size(), 6, 6, 6, 6));
    for (size_t i = 6 * 6 * 4; i < six.size(); ++i)
        EXPECT_EQ(six[i], 0xEE);
    std::vector<uint8_t> eight(8 * 8 * 4, 0xEE);
    ASSERT_TRUE(DecompressETC2_RGB(eight.data(), whole.data(), whole.size(), 6, 6, 8, 8));
    // The fill leaves 0xEE in alpha and this format decodes to 255, so alpha shows whether a pixel
    // was written, including those outside the stated 6x6.
    for (size_t p = 0; p < eight.size(); p += 4)
        EXPECT_EQ(eight[p + 3], 255) << "pixel " << p / 4 << " not written";
    // The 6x6 result is the top-left of the 8x8 one.
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(0, std::memcmp(&six[size_t(y) * 24], &eight[size_t(y) * 32], 24)) << y;

    // A source of the stated 18 bytes decodes as if zero-padded to whole blocks.
    std::vector<uint8_t> fromShort(8 * 8 * 4), fromPadded(8 * 8 * 4);
    // The source really continues with random bytes after the 18 stated ones, so reading beyond
    // the given size would make the two results differ.
    ASSERT_TRUE(DecompressETC2_RGB(fromShort.data(), whole.data(), 18, 6, 6, 8, 8));
    ASSERT_TRUE(DecompressETC2_RGB(fromPadded.data(), padded.data(), padded.size(), 6, 6, 8, 8));
    EXPECT_EQ(fromShort, fromPadded);
    // Shorter than stated: nothing decoded, nothing written.
    std::vector<uint8_t> untouched(8 * 8 * 4, 0x11);
    // One case for each refusal: one byte short of the stated size, less than two 16-byte blocks,
    // a null source and a negative width.
    EXPECT_FALSE(DecompressETC2_RGB(untouched.data(), whole.data(), 17, 6, 6, 8, 8));
    EXPECT_FALSE(DecompressETC2_RGBA8(untouched.data(), whole.data(), 31, 6, 6, 8, 8));
    EXPECT_FALSE(DecompressETC2_RGBA1(untouched.data(), nullptr, 64, 6, 6, 8, 8));
    EXPECT_FALSE(DecompressETC2_RGB(untouched.data(), whole.data(), 32, -4, 6, 8, 8));
    EXPECT_EQ(untouched, std::vector<uint8_t>(8 * 8 * 4, 0x11));

    uint8_t buffer[32];
    // Three outcomes: a short source is copied into the buffer and zero-padded, a source that
    // already has whole blocks is returned itself without a copy, and null means too few source
    // bytes or a buffer below the 32 needed.
    EXPECT_EQ(GetWholeBlockImage(6, 6, kTexFormatETC2_RGB, whole.data(), 18, buffer, sizeof(buffer)), buffer);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 32), padded);
    EXPECT_EQ(GetWholeBlockImage(6, 6, kTexFormatETC2_RGB, whole.data(), 32, buffer, sizeof(buffer)), whole.data());
    EXPECT_EQ(GetWholeBlockImage(6, 6, kTexFormatETC2_RGB, whole.data(), 17, buffer, sizeof(buffer)), nullptr);
    EXPECT_EQ(GetWholeBlockImage(6, 6, kTexFormatETC2_RGB, whole.data(), 18, buffer, 31), nullptr);
}

TEST(ETC2Decoder, PunchThroughBlockWithTheOpaqueBitClear)
{
    // Differential block, base colour (16, 16, 16) << 3, no deltas, tables 0, opaque bit clear.
    // Pixel indices: pixel i (column-major) takes index i % 4.
    uint32_t high = (16u << 27) | (16u << 19) | (16u << 11);
    uint32_t low = 0;
    for (int i = 0; i < 16; ++i)
    {
        const int index = i % 4;
        // Each index is split over two halves of the word, its high bit at i + 16 and its low bit
        // at i. The full pattern comes to 0xCCCCAAAA.
        low |= uint32_t(index >> 1) << (i + 16) | uint32_t(index & 1) << i;
    }
    uint8_t rgb[48], alpha[16];
    DecodeETC2Block(high, low, rgb, alpha, true);
    const int base = (16 << 3) | (16 >> 2); // 130
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Indices run down the columns while the output is stored by rows. As x * 4 drops out
            // modulo 4, each output row has a single index, and the rows read 132, 140, 0 and 124.
            const int index = (x * 4 + y) % 4;
            const int p = y * 4 + x;
            // Index 0 has no modifier, 1 adds b = 8, 2 is transparent black, 3 subtracts 8.
            const int expected = index == 0 ? base : index == 1 ? base + 8 : index == 2 ? 0 : base - 8;
            EXPECT_EQ(rgb[p * 3], expected) << x << "," << y;
            EXPECT_EQ(alpha[p], index == 2 ? 0 : 255) << x << "," << y;
        }
}
