// The PNG and JPEG codecs and Texture2D::LoadImage over images the fixture generator writes
// through the libraries directly; encoder output is checked by independent decodes.
#include "TestSupport/ImageFixtures.h"
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"

#include "Foundation/Files/File.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace
{
// Starts as 2 x 2 RGBA32, a size and format that no decode in these tests produces, so an
// untouched texture can be told from a changed one.
Texture2D& NewCodecTexture(bool mipMap = false)
{
    Texture2D& texture = *static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_TRUE(texture.InitTexture(2, 2, kTexFormatRGBA32, mipMap ? Texture2D::kMipmapMask : 0, 1));
    return texture;
}

// Pixel (x, y) of level 0, counting rows from the bottom as textures do.
const uint8_t* TexelAt(const Texture2D& texture, int x, int y)
{
    // The current format gives the texel size, so this serves ARGB32 and RGB24 alike. In a 5 x 3
    // ARGB32 texture, texel (1, 2) is at byte (2 * 5 + 1) * 4 = 44. File row r lies at y = height
    // - 1 - r.
    return texture.GetRawImageData() + (size_t(y) * texture.GetDataWidth() + x) * GetBytesPerPixel(texture.GetTextureFormat());
}

// Copies into vectors let EXPECT_EQ compare and print the bytes; given raw pointers it would
// compare addresses.
std::vector<uint8_t> Bytes4(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
std::vector<uint8_t> Bytes3(const uint8_t* p) { return {p[0], p[1], p[2]}; }

// The result is stored first so that the scratch buffer is freed after a failure as well as after
// a success. maxSide is the largest side accepted.
bool DecodePNGInto(Texture2D& texture, const ByteArray& bytes, int maxSide = Texture2D::kMaxTextureSide)
{
    DecodedImageBuffer temporary;
    const bool ok = LoadPNGIntoTexture(texture, bytes.data(), bytes.size(), false, temporary, maxSide);
    FreeDecodedImageBuffer(temporary);
    return ok;
}

// The JPEG twin of DecodePNGInto, with the same duty to free the buffer on both outcomes.
bool DecodeJPEGInto(Texture2D& texture, const ByteArray& bytes, int maxSide = Texture2D::kMaxTextureSide)
{
    DecodedImageBuffer temporary;
    const bool ok = LoadJPEGIntoTexture(texture, bytes.data(), bytes.size(), false, temporary, maxSide);
    FreeDecodedImageBuffer(temporary);
    return ok;
}

class ImageCodecTest : public TextureTest
{
};
} // namespace

TEST_F(ImageCodecTest, PNGKindsDecodeToARGB32ByThePartsRules)
{
    struct Case
    {
        const char* name;
        PNGFixture png;
        std::vector<std::vector<uint8_t>> argb;   // expected A, R, G, B of the file's first row
    };
    // Each case starts from the fixture's defaults, a 1 x 1 image of 8-bit RGB, and sets only what
    // differs. Expected texels are in memory order, alpha first.
    std::vector<Case> cases;
    {
        Case c{"1x1 RGB", {}, {{255, 10, 20, 30}}};
        c.png.rows = {10, 20, 30};
        cases.push_back(c);
    }
    {
        Case c{"palette with transparency", {}, {{128, 255, 0, 0}, {255, 0, 255, 0}, {255, 0, 0, 255}}};
        c.png.width = 3;
        c.png.colorType = 3;
        c.png.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        // The transparency table is shorter than the palette: entry 0 gets alpha 128, and the
        // entries past the table's end are opaque, hence 255 for indices 1 and 2.
        c.png.transparency = {128};
        c.png.rows = {0, 1, 2};
        cases.push_back(c);
    }
    {
        Case c{"1-bit grey", {}, {{255, 255, 255, 255}, {255, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}}};
        c.png.width = 4;
        c.png.colorType = 0;
        c.png.bitDepth = 1;
        // 0xB0 is 1011 0000 in binary. The first four bits are the pixels, most significant first:
        // white, black, white, white. The other four pad the row to a whole byte.
        c.png.rows = {0xB0};
        cases.push_back(c);
    }
    {
        Case c{"grey with alpha", {}, {{50, 100, 100, 100}}};
        c.png.colorType = 4;
        // The file stores grey, then alpha. The grey is copied to three channels and the alpha
        // moves to the front.
        c.png.rows = {100, 50};
        cases.push_back(c);
    }
    {
        Case c{"16-bit RGB keeps the high bytes", {}, {{255, 0x12, 0xAB, 0x01}}};
        c.png.bitDepth = 16;
        // Samples are given low byte first, so the first is 0x1234 and yields 0x12. The last,
        // 0x01FF, yields 1: its low byte is dropped, where rounding would give 2.
        c.png.rows = {0x34, 0x12, 0xCD, 0xAB, 0xFF, 0x01};
        cases.push_back(c);
    }
    {
        // 128 / 255 raised to 1 / (2.0 x 0.45455) = 1.1 is 0.4685 -> 119.
        Case c{"gAMA 0.45455 darkens mid-grey", {}, {{255, 119, 119, 119}}};
        c.png.colorType = 0;
        c.png.gamma = 0.45455;
        c.png.rows = {128};
        cases.push_back(c);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made with mip maps because the decode gives the texture a new size and format and has to
        // carry that setting over.
        Texture2D& texture = NewCodecTexture(true);
        ASSERT_TRUE(DecodePNGInto(texture, MakePNG(c.png)));
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
        EXPECT_EQ(texture.GetDataWidth(), c.png.width);
        EXPECT_EQ(texture.GetDataHeight(), c.png.height);
        EXPECT_TRUE(texture.HasMipMap());   // the texture's mip-map setting stays
        for (size_t x = 0; x < c.argb.size(); ++x)
            EXPECT_EQ(Bytes4(TexelAt(texture, int(x), c.png.height - 1)), c.argb[x]) << x;
    }
}

TEST_F(ImageCodecTest, PNGRowsLandBottomUpAndInterlacedMatchesItsTwin)
{
    // 13 x 11 is not a multiple of the 8 x 8 interlace pattern, so the passes end in partial
    // blocks, where a wrong pass size would show.
    PNGFixture plain;
    plain.width = 13;
    plain.height = 11;
    plain.rows = MakeRGBRamp(13, 11);
    PNGFixture interlaced = plain;
    interlaced.interlaced = true;
    Texture2D& a = NewCodecTexture();
    Texture2D& b = NewCodecTexture();
    ASSERT_TRUE(DecodePNGInto(a, MakePNG(plain)));
    ASSERT_TRUE(DecodePNGInto(b, MakePNG(interlaced)));
    // An ASSERT, because the comparison below reads 13 * 11 * 4 = 572 bytes. In the loop after it,
    // green is byte 2 of an ARGB texel but byte 1 of a file pixel, and y = 0 pairs with file row
    // 10.
    ASSERT_EQ(a.GetDataWidth(), 13);
    EXPECT_EQ(0, std::memcmp(a.GetRawImageData(), b.GetRawImageData(), 13 * 11 * 4));
    // The file's top row (green 0) is the texture's last row.
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(TexelAt(a, 5, y)[2], plain.rows[(size_t(10 - y) * 13 + 5) * 3 + 1]) << y;
}

TEST_F(ImageCodecTest, BrokenAndOversizedPNGsAreRefused)
{
    PNGFixture f;
    f.width = f.height = 16;
    f.rows = MakeRGBRamp(16, 16);
    const ByteArray good = MakePNG(f);
    // The signature takes 8 bytes, then come the header chunk's length (4), type (4) and data
    // (13), so its CRC sits in bytes 29 to 32 and the next chunk starts at 33. Lengths are
    // big-endian, so 0x7F at 33 claims about two billion bytes.
    ByteArray badCRC = good;
    badCRC[29] ^= 0x40;   // inside the IHDR chunk's CRC
    ByteArray badLength = good;
    badLength[33] = 0x7F;   // the first chunk after IHDR claims far more bytes than follow
    PNGFixture wide;
    wide.width = Texture2D::kMaxTextureSide + 1;
    wide.rows.assign(size_t(wide.width) * 3, 7);
    // The same image is tried with limits of 4096 and 4097, so the limit alone decides, and a side
    // equal to it is accepted.
    PNGFixture download;
    download.width = 4097;
    download.rows.assign(size_t(download.width) * 3, 7);
    // The cuts hit different stages: 8 bytes leave just the signature, half the file ends inside
    // the image data, and dropping 6 bytes splits the 12-byte end chunk. The last one shows that
    // complete pixels are not enough without a proper end.
    const struct
    {
        const char* name;
        ByteArray bytes;
        int maxSide;
        bool ok;
    } cases[] = {
        {"whole", good, Texture2D::kMaxTextureSide, true},
        {"empty", {}, Texture2D::kMaxTextureSide, false},
        {"signature only", ByteArray(good.begin(), good.begin() + 8), Texture2D::kMaxTextureSide, false},
        {"cut in the image data", ByteArray(good.begin(), good.begin() + good.size() / 2), Texture2D::kMaxTextureSide, false},
        {"cut before the end chunk", ByteArray(good.begin(), good.end() - 6), Texture2D::kMaxTextureSide, false},
        {"bad CRC", badCRC, Texture2D::kMaxTextureSide, false},
        {"bad chunk length", badLength, Texture2D::kMaxTextureSide, false},
        {"wider than textures", MakePNG(wide), Texture2D::kMaxTextureSide, false},
        {"wider than downloads", MakePNG(download), 4096, false},
        {"as wide as downloads", MakePNG(download), 4097, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = NewCodecTexture();
        EXPECT_EQ(DecodePNGInto(texture, c.bytes, c.maxSide), c.ok);
        // The size cases are picked by the word in their names. For the other failures the test
        // says nothing about the texture's state.
        if (!c.ok && std::string(c.name).find("wider") != std::string::npos)
        {
            EXPECT_EQ(texture.GetDataWidth(), 2);   // refused from the header: the texture is untouched
        }
    }
}

TEST_F(ImageCodecTest, PNGEncodingPerSourceFormatDecodesIndependently)
{
    // 2 x 1 images: expected RGBA of each pixel after an independent decode, and the colour type.
    const struct
    {
        const char* name;
        int format;
        std::vector<uint8_t> pixels;
        // Formats without alpha are written as colour type 2 (RGB), those with alpha as type 6
        // (RGBA). Alpha8 has no colour, so its pixels come out black with the stored alpha.
        int colorType;
        std::vector<uint8_t> rgba;
    } cases[] = {
        {"RGB24", kTexFormatRGB24, {1, 2, 3, 4, 5, 6}, 2, {1, 2, 3, 255, 4, 5, 6, 255}},
        // 5:6:5 words 0xF81F (31, 0, 31) and 0x07E0 (0, 63, 0): channels shifted up, low bits 0.
        {"RGB565", kTexFormatRGB565, {0x1F, 0xF8, 0xE0, 0x07}, 2, {248, 0, 248, 255, 0, 252, 0, 255}},
        // Red first in the file, as for every other source.
        {"BGR24", kTexFormatBGR24, {30, 20, 10, 60, 50, 40}, 2, {10, 20, 30, 255, 40, 50, 60, 255}},
        {"Alpha8", kTexFormatAlpha8, {7, 200}, 6, {0, 0, 0, 7, 0, 0, 0, 200}},
        {"ARGB32", kTexFormatARGB32, {9, 1, 2, 3, 8, 4, 5, 6}, 6, {1, 2, 3, 9, 4, 5, 6, 8}},
        {"RGBA32", kTexFormatRGBA32, {1, 2, 3, 9, 4, 5, 6, 8}, 6, {1, 2, 3, 9, 4, 5, 6, 8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels = c.pixels;
        // The image has one row, so row order plays no part here; the round trip in the next test
        // covers it.
        const ImageBuffer image(2, 1, GetRowBytes(2, c.format), c.format, pixels.data());
        ByteArray png;
        ASSERT_TRUE(EncodeImageToPNG(image, png));
        const DecodedImage decoded = DecodePNG(png);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.colorType, c.colorType);
        EXPECT_EQ(decoded.rgba, c.rgba);
    }
}

TEST_F(ImageCodecTest, ARGB32RoundTripsThroughPNGAndEncodingAppends)
{
    const int width = 7, height = 5;
    std::vector<uint8_t> pixels(width * height * 4);
    // 37 is odd, so the 140 bytes all differ modulo 256, and any swapped rows, pixels or channels
    // would show in the comparison.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 37 + 11);
    const ImageBuffer image(width, height, width * 4, kTexFormatARGB32, pixels.data());
    // The byte in front shows that the encoder appends. With a stream of n bytes the array grows
    // to 1 + n, which is the value of first, and then to 1 + 2n.
    ByteArray png = {0xAA};
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    const size_t first = png.size();
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    EXPECT_EQ(png[0], 0xAA);
    EXPECT_EQ(png.size(), 1 + 2 * (first - 1));
    EXPECT_EQ(0, std::memcmp(png.data() + 1, png.data() + first, first - 1));   // two equal streams back to back

    Texture2D& texture = NewCodecTexture();
    // Only the first stream is passed, without the leading byte. The decoder puts the file's top
    // row last in memory and the encoder writes the last memory row first, so the two flips cancel
    // and the bytes match.
    ASSERT_TRUE(DecodePNGInto(texture, ByteArray(png.begin() + 1, png.begin() + first)));
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(0, std::memcmp(texture.GetRawImageData(), pixels.data(), pixels.size()));

    // A file holds the same stream.
    const std::string path = (std::filesystem::temp_directory_path() / "orbel-codec-roundtrip.png").string();
    ASSERT_TRUE(WriteImageToPNGFile(image, path));
    std::string file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + first), file);
    std::filesystem::remove(path);
    // A file that cannot be created and an image without pixels both answer false.
    EXPECT_FALSE(WriteImageToPNGFile(image, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(EncodeImageToPNG(ImageBuffer(), png));
}

TEST_F(ImageCodecTest, JPEGKindsDecodeToRGB24BottomUp)
{
    // Top half red, bottom half blue: a decode that loses the row order or the channel order shows.
    std::vector<uint8_t> samples;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            samples.insert(samples.end(), y < 8 ? std::initializer_list<uint8_t>{230, 20, 10} : std::initializer_list<uint8_t>{10, 20, 230});
    for (bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Texture2D& texture = NewCodecTexture();
        ASSERT_TRUE(DecodeJPEGInto(texture, MakeJPEG(16, 16, 3, samples, 95, progressive)));
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        ASSERT_EQ(texture.GetDataWidth(), 16);
        // y counts from the bottom: y = 12 is file row 15 - 12 = 3, in the red half, and y = 3 is
        // file row 12, in the blue half. The tolerance covers the lossy compression, yet is far
        // smaller than the gap between 10 and 230.
        const uint8_t* top = TexelAt(texture, 4, 12);
        const uint8_t* bottom = TexelAt(texture, 4, 3);
        EXPECT_NEAR(top[0], 230, 6);
        EXPECT_NEAR(top[2], 10, 6);
        EXPECT_NEAR(bottom[0], 10, 6);
        EXPECT_NEAR(bottom[2], 230, 6);
    }
    Texture2D& grey = NewCodecTexture();
    ASSERT_TRUE(DecodeJPEGInto(grey, MakeJPEG(8, 8, 1, std::vector<uint8_t>(64, 90))));
    // One component is expanded to RGB24, so the three channels agree exactly, while the level
    // itself may shift a little in compression.
    const uint8_t* g = TexelAt(grey, 3, 3);
    EXPECT_NEAR(g[0], 90, 2);
    EXPECT_EQ(g[1], g[0]);
    EXPECT_EQ(g[2], g[0]);
}

TEST_F(ImageCodecTest, JPEGDecodeRefusalsAndTruncation)
{
    // Large enough that its halfway point lies in the entropy-coded data.
    const ByteArray good = MakeJPEG(128, 128, 3, MakeRGBRamp(128, 128));
    PNGFixture png;
    png.rows = {1, 2, 3};
    // The last two cases bracket the side limit of 32: a width of 33 is refused and 32 is
    // accepted.
    const struct
    {
        const char* name;
        ByteArray bytes;
        int maxSide;
        bool ok;
    } cases[] = {
        {"CMYK", MakeJPEG(8, 8, 4, std::vector<uint8_t>(256, 40)), Texture2D::kMaxTextureSide, false},
        {"PNG bytes", MakePNG(png), Texture2D::kMaxTextureSide, false},
        {"empty", {}, Texture2D::kMaxTextureSide, false},
        {"header only", ByteArray(good.begin(), good.begin() + 2), Texture2D::kMaxTextureSide, false},
        // The fake end marker ends a stream cut after its header as if it were complete.
        {"cut halfway", ByteArray(good.begin(), good.begin() + good.size() / 2), Texture2D::kMaxTextureSide, true},
        {"wider than allowed", MakeJPEG(33, 8, 3, MakeRGBRamp(33, 8)), 32, false},
        {"as wide as allowed", MakeJPEG(32, 8, 3, MakeRGBRamp(32, 8)), 32, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = NewCodecTexture();
        EXPECT_EQ(DecodeJPEGInto(texture, c.bytes, c.maxSide), c.ok);
        // The size check comes before the texture is given its new size, so it keeps the 2 x 2 of
        // NewCodecTexture.
        if (std::string(c.name) == "wider than allowed")
        {
            EXPECT_EQ(texture.GetDataWidth(), 2);
        }
    }
}

TEST_F(ImageCodecTest, JPEGEncodingDecodesIndependently)
{
    // Expected values allow for the conversion to YCbCr and back: pure red gives Y = 76 and Cr =
    // 255, and then R = 76 + 1.402 x 127 = 254. The ARGB32 green has alpha 0 and still decodes as
    // green, so the alpha does not darken it.
    const struct
    {
        const char* name;
        int format;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> rgb;
    } cases[] = {
        {"red RGB24", kTexFormatRGB24, {255, 0, 0}, {254, 0, 0}},
        {"ARGB32 drops alpha", kTexFormatARGB32, {0, 0, 255, 0}, {0, 255, 1}},
        {"Alpha8 is black", kTexFormatAlpha8, {200}, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int bpp = GetBytesPerPixel(c.format);
        std::vector<uint8_t> pixels;
        // Each image is one flat colour, so there is no detail to lose and the single pixel (8, 8)
        // can stand for the whole.
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.begin() + bpp);
        ByteArray jpeg;
        ASSERT_TRUE(EncodeImageToJPEG(ImageBuffer(16, 16, 16 * bpp, c.format, pixels.data()), jpeg));
        ASSERT_GE(jpeg.size(), 4u);
        // A complete JPEG stream opens with the marker FF D8 and closes with FF D9, so the end
        // check shows that the encoder's last bytes reached the array.
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
        EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
        const DecodedImage decoded = DecodeJPEG(jpeg);
        ASSERT_TRUE(decoded.ok);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(decoded.rgba[size_t(8 * 16 + 8) * 4 + i], c.rgb[size_t(i)], 6) << i;
    }
    // The image's bottom rows (memory rows 0-7, red) are the file's last.
    std::vector<uint8_t> halves;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halves.insert(halves.end(), y < 8 ? std::initializer_list<uint8_t>{255, 0, 0} : std::initializer_list<uint8_t>{0, 0, 255});
    ByteArray halvesJPEG;
    // The row stride is 16 * 3 = 48 bytes. File row 2 comes from memory row 15 - 2 = 13, and file
    // row 13 from memory row 2.
    ASSERT_TRUE(EncodeImageToJPEG(ImageBuffer(16, 16, 48, kTexFormatRGB24, halves.data()), halvesJPEG));
    const DecodedImage halvesDecoded = DecodeJPEG(halvesJPEG);
    ASSERT_TRUE(halvesDecoded.ok);
    EXPECT_GT(halvesDecoded.rgba[(size_t(2) * 16 + 4) * 4 + 2], 200);    // file row 2: blue
    EXPECT_GT(halvesDecoded.rgba[(size_t(13) * 16 + 4) * 4 + 0], 200);   // file row 13: red
    // A stream larger than the 65535-byte scratch arrives whole and in order, after what the
    // array held.
    const int side = 512;
    std::vector<uint8_t> noise(size_t(side) * side * 3);
    uint32_t state = 7;
    // Random bytes hardly compress, which keeps the stream larger than the scratch. The fixed seed
    // gives the same image on each run, and the top byte is used because the low bits of such a
    // generator repeat quickly.
    for (uint8_t& b : noise)
        b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    ByteArray jpeg = {1, 2, 3};
    ASSERT_TRUE(EncodeImageToJPEG(ImageBuffer(side, side, side * 3, kTexFormatRGB24, noise.data()), jpeg));
    EXPECT_GT(jpeg.size(), 65535u + 3);
    EXPECT_EQ(ByteArray(jpeg.begin(), jpeg.begin() + 3), (ByteArray{1, 2, 3}));
    const DecodedImage decoded = DecodeJPEG(ByteArray(jpeg.begin() + 3, jpeg.end()));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, side);
    EXPECT_EQ(decoded.height, side);
}

TEST_F(ImageCodecTest, LoadImageTakesJPEGThenPNGThenThePlaceholder)
{
    PNGFixture png;
    png.width = 5;
    png.height = 3;
    png.colorType = 6;
    png.rows.assign(5 * 3 * 4, 77);
    const ByteArray pngBytes = MakePNG(png);
    const ByteArray jpegBytes = MakeJPEG(6, 4, 3, MakeRGBRamp(6, 4));

    Texture2D& fromPNG = NewCodecTexture(true);
    ASSERT_TRUE(fromPNG.LoadImage(pngBytes.data(), pngBytes.size(), false, false));
    EXPECT_EQ(fromPNG.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(fromPNG.GetDataWidth(), 5);
    EXPECT_TRUE(fromPNG.HasMipMap());
    ASSERT_FALSE(m_Device->uploads2D.empty());
    EXPECT_EQ(m_Device->uploads2D.back().texture, fromPNG.GetTextureID());
    // 5 x 3 halves to 2 x 1 and then to 1 x 1, so three levels show that the mip chain follows the
    // new size.
    EXPECT_EQ(m_Device->uploads2D.back().mipCount, 3);

    Texture2D& fromJPEG = NewCodecTexture();
    ASSERT_TRUE(fromJPEG.LoadImage(jpegBytes.data(), jpegBytes.size(), false, false));
    EXPECT_EQ(fromJPEG.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(fromJPEG.GetDataWidth(), 6);
    EXPECT_EQ(fromJPEG.GetDataHeight(), 4);

    // A texture that was DXT5 ends as ARGB32: nothing compresses on these devices.
    Texture2D& wasCompressed = NewCodecTexture();
    ASSERT_TRUE(wasCompressed.InitTexture(4, 4, kTexFormatDXT5, 0, 1));
    ASSERT_TRUE(wasCompressed.LoadImage(pngBytes.data(), pngBytes.size(), true, false));
    EXPECT_EQ(wasCompressed.GetTextureFormat(), kTexFormatARGB32);

    // Garbage, nothing, and a PNG whose data breaks after a good header all end as the 8 x 8
    // red question mark on white, without mip maps.
    ByteArray broken = pngBytes;
    // Byte 41 is the first data byte of the chunk after the header: 33, plus 4 for its length and
    // 4 for its type. The last 12 bytes, the end chunk, stay whole, so the damage lies in the
    // image data and its CRC.
    for (size_t i = 41; i < broken.size() - 12; ++i)
        broken[i] ^= 0x5A;
    const ByteArray garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    // The casts give both pointers one type; the loop could not deduce a braced list of const and
    // non-const pointers.
    for (const ByteArray* bytes : {static_cast<const ByteArray*>(&garbage), static_cast<const ByteArray*>(&broken)})
    {
        Texture2D& texture = NewCodecTexture(true);
        // The placeholder counts as a loaded image, so the answer is still true. Unlike a decoded
        // image, it does not keep the texture's mip-map setting.
        ASSERT_TRUE(texture.LoadImage(bytes->data(), bytes->size(), false, false));
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(texture.GetDataWidth(), 8);
        EXPECT_EQ(texture.GetDataHeight(), 8);
        EXPECT_FALSE(texture.HasMipMap());
        // The dot of the question mark at the bottom, its hook at the top, white beside them.
        const std::vector<uint8_t> red = {255, 0, 0}, white = {255, 255, 255};
        // y = 0 is the bottom row: the dot fills rows 0 and 1, row 2 is the gap above it, and row
        // 7 is the top of the hook.
        EXPECT_EQ(Bytes3(TexelAt(texture, 3, 0)), red);
        EXPECT_EQ(Bytes3(TexelAt(texture, 4, 1)), red);
        EXPECT_EQ(Bytes3(TexelAt(texture, 3, 2)), white);
        EXPECT_EQ(Bytes3(TexelAt(texture, 2, 7)), red);
        EXPECT_EQ(Bytes3(TexelAt(texture, 1, 5)), red);
        EXPECT_EQ(Bytes3(TexelAt(texture, 0, 7)), white);
    }
    Texture2D& empty = NewCodecTexture();
    // A null pointer with size 0 takes the same path to the placeholder as unreadable bytes.
    ASSERT_TRUE(empty.LoadImage(nullptr, 0, false, false));
    EXPECT_EQ(empty.GetDataWidth(), 8);
}

TEST_F(ImageCodecTest, LoadImageCanDropThePixelsAndRefusesCompressionItCannotDo)
{
    const ByteArray jpeg = MakeJPEG(8, 8, 3, MakeRGBRamp(8, 8));
    Texture2D& texture = NewCodecTexture();
    // The last argument gives up the pixels after the upload, so the device has the image but the
    // texture can no longer be read.
    ASSERT_TRUE(texture.LoadImage(jpeg.data(), jpeg.size(), false, true));
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.IsUploaded());

    // A device that compresses at run time gets a DXT1 texture and no pixels: there is no
    // compressor, so the load answers false.
    gGraphicsCaps.supportsRuntimeDXTCompression = true;
    Texture2D& compressed = NewCodecTexture();
    ASSERT_TRUE(compressed.InitTexture(4, 4, kTexFormatDXT1, 0, 1));
    EXPECT_FALSE(compressed.LoadImage(jpeg.data(), jpeg.size(), true, false));
    // The failed call still has an effect: the texture stays DXT1 but has the image's 8 x 8 size
    // in place of 4 x 4, so false does not mean unchanged.
    EXPECT_EQ(compressed.GetTextureFormat(), kTexFormatDXT1);
    EXPECT_EQ(compressed.GetDataWidth(), 8);
}

TEST_F(ImageCodecTest, TheDownloadSideLimitIsASetting)
{
    EXPECT_EQ(GetDownloadedImageSideLimit(), 4096);
    SetDownloadedImageSideLimit(64);
    EXPECT_EQ(GetDownloadedImageSideLimit(), 64);
    // Zero is raised to 1, so the limit stays a usable side length.
    SetDownloadedImageSideLimit(0);
    EXPECT_EQ(GetDownloadedImageSideLimit(), 1);
    // The setting outlives the test, so the default is put back for those that run later.
    SetDownloadedImageSideLimit(4096);
}
