#include "TestSupport/TextureSampling.h"
#include "TestSupport/TextureTestSupport.h"
#include "TestSupport/ImageFixtures.h"

#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include "TestSupport/HeadlessDevice.h"
#include "Foundation/Math/Color.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Textures made by the texture classes, uploaded by the headless device at the level of this
// run (ES 3.0, or 2.0 when the driver is told so) and sampled by small GLSL programs of the
// test's own, drawn with plain GL into the back buffer and read back.
namespace
{
typedef std::vector<uint8_t> Bytes;
const int kSize = 128;

bool IsES3() { return HeadlessDeviceAPILevel() >= 3; }

std::string PixelText(const uint8_t* p) { return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]); }

// True when every pixel is within the tolerance of the expected colour (RGBA) of its position.
template<class Expected>
::testing::AssertionResult PixelsMatch(const Bytes& pixels, int width, int height, Expected expected, int tolerance = 1)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            const std::vector<int> want = expected(x, y);
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(p[c]) - want[c]) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << PixelText(p) << ", expected "
                                                         << want[0] << "," << want[1] << "," << want[2] << "," << want[3];
        }
    return ::testing::AssertionSuccess();
}

class TextureDeviceTest : public HeadlessDeviceSuite<::testing::Test, kSize>
{
protected:
    void SetUp() override
    {
        m_Caps = gGraphicsCaps;
        StartTextureClasses();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        StopTextureClasses();
        gGraphicsCaps = m_Caps;
    }

    // A texture with nearest sampling, its pixels written by the caller.
    template<class T>
    static T& NewTexture()
    {
        return *CreateObjectFromCode<T>();
    }
    // The device's own capability record, after a test narrowed it.
    void RestoreCaps() { gGraphicsCaps = m_Caps; }

private:
    GraphicsCaps m_Caps;
};

// The reference colour of 2D texel (x, y) of a level, written into RGBA32 and RGB24 images.
std::vector<int> Texel(int x, int y, int level) { return {(x * 37 + level * 90) % 256, (y * 53) % 256, (x * y * 11 + 7) % 256, 255}; }

void FillLevel(uint8_t* out, int width, int height, int level, int bytesPerPixel)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::vector<int> c = Texel(x, y, level);
            for (int i = 0; i < bytesPerPixel; ++i)
                *out++ = uint8_t(c[i]);
        }
}

// Four solid DXT1 blocks (2 x 2, bottom row first): red, green, blue, white as 5:6:5 colour 0
// with every index 0.
Bytes SolidDXT1Blocks()
{
    const uint16_t colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    Bytes blocks;
    for (uint16_t color : colors)
    {
        const uint8_t block[8] = {uint8_t(color & 0xFF), uint8_t(color >> 8), 0, 0, 0, 0, 0, 0};
        blocks.insert(blocks.end(), block, block + 8);
    }
    return blocks;
}
const int kDXT1Colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// One ETC block in differential mode with zero deltas, table 0 and every index 0: each texel is
// the base colour (5 bits widened to 8) plus 2. Base (31, 16, 0) gives (255, 134, 2).
Bytes SolidETCBlock()
{
    return {31 << 3, 16 << 3, 0, 0x02, 0, 0, 0, 0};
}
} // namespace

TEST_F(TextureDeviceTest, Texture2DFormatsSampleAsTheirPixels)
{
    // Non-power-of-two RGBA32 without mips.
    Texture2D& npot = NewTexture<Texture2D>();
    ASSERT_TRUE(npot.InitTexture(100, 60, kTexFormatRGBA32, 0, 1));
    FillLevel(npot.GetRawImageData(), 100, 60, 0, 4);
    npot.SetFilterMode(0);
    npot.Apply(false, false);
    SamplerProgram program(kSample2D);
    EXPECT_TRUE(PixelsMatch(program.Draw(npot.GetTextureID(), 100, 60), 100, 60, [](int x, int y) { return Texel(x, y, 0); }, 0));

    // RGB24 with its own second level: a 4 x 4 viewport shows level 1.
    Texture2D& mipped = NewTexture<Texture2D>();
    ASSERT_TRUE(mipped.InitTexture(8, 8, kTexFormatRGB24, Texture2D::kMipmapMask, 1));
    for (int level = 0; level < mipped.CountMipmaps(); ++level)
        FillLevel(mipped.GetRawImageData() + mipped.GetMipLevelOffset(level), 8 >> level, 8 >> level, level, 3);
    mipped.SetFilterMode(0);
    mipped.Apply(false, false);
    EXPECT_TRUE(PixelsMatch(program.Draw(mipped.GetTextureID(), 8, 8), 8, 8, [](int x, int y) { return Texel(x, y, 0); }, 0));
    EXPECT_TRUE(PixelsMatch(program.Draw(mipped.GetTextureID(), 4, 4), 4, 4, [](int x, int y) { return Texel(x, y, 1); }, 0));

    // DXT1 blocks of solid colours, bottom row first.
    Texture2D& dxt = NewTexture<Texture2D>();
    ASSERT_TRUE(dxt.InitTexture(8, 8, kTexFormatDXT1, 0, 1));
    const Bytes blocks = SolidDXT1Blocks();
    std::memcpy(dxt.GetRawImageData(), blocks.data(), blocks.size());
    dxt.SetFilterMode(0);
    dxt.Apply(false, false);
    EXPECT_TRUE(PixelsMatch(program.Draw(dxt.GetTextureID(), 8, 8), 8, 8, [](int x, int y) {
        const int* c = kDXT1Colors[(y / 4) * 2 + x / 4];
        return std::vector<int>{c[0], c[1], c[2], 255};
    }, 0));

    // ETC2 RGB (decoded in software where the device lacks it).
    Texture2D& etc = NewTexture<Texture2D>();
    ASSERT_TRUE(etc.InitTexture(4, 4, kTexFormatETC2_RGB, 0, 1));
    const Bytes block = SolidETCBlock();
    std::memcpy(etc.GetRawImageData(), block.data(), block.size());
    etc.SetFilterMode(0);
    etc.Apply(false, false);
    EXPECT_TRUE(PixelsMatch(program.Draw(etc.GetTextureID(), 4, 4), 4, 4, [](int, int) { return std::vector<int>{255, 134, 2, 255}; }, 0));
}

TEST_F(TextureDeviceTest, CubemapFacesSampleInTheirDirections)
{
    Cubemap& cube = NewTexture<Cubemap>();
    ASSERT_TRUE(cube.InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    const uint8_t colors[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (int face = 0; face < 6; ++face)
        for (int texel = 0; texel < 16; ++texel)
            std::memcpy(cube.GetRawImageData(face) + texel * 4, colors[face], 4);
    cube.SetFilterMode(0);
    cube.Apply(false, false);
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    SamplerProgram program(kSampleCube);
    for (int face = 0; face < 6; ++face)
    {
        const Bytes pixel = program.Draw(cube.GetTextureID(), 1, 1, directions[face][0], directions[face][1], directions[face][2]);
        EXPECT_EQ(PixelText(pixel.data()), PixelText(colors[face])) << "face " << face;
    }
}

TEST_F(TextureDeviceTest, Texture3DSlicesSampleAtTheirDepths)
{
    if (!IsES3())
        GTEST_SKIP() << "ES 2.0 has no volume textures";
    Texture3D& volume = NewTexture<Texture3D>();
    ASSERT_TRUE(volume.InitTexture(2, 2, 4, kTexFormatRGBA32, false));
    for (int slice = 0; slice < 4; ++slice)
        for (int texel = 0; texel < 4; ++texel)
        {
            uint8_t* p = volume.GetImageData() + (slice * 4 + texel) * 4;
            const uint8_t value[4] = {uint8_t(slice * 80), uint8_t(texel * 60), 40, 255};
            std::memcpy(p, value, 4);
        }
    volume.SetFilterMode(0);
    volume.Apply(false);
    SamplerProgram program(kSample3D);
    for (int slice = 0; slice < 4; ++slice)
    {
        // Texel 3 of each slice (x 1, y 1).
        const Bytes pixel = program.Draw(volume.GetTextureID(), 1, 1, 0.75f, 0.75f, (slice + 0.5f) / 4.0f);
        const uint8_t want[4] = {uint8_t(slice * 80), 180, 40, 255};
        EXPECT_EQ(PixelText(pixel.data()), PixelText(want)) << "slice " << slice;
    }
}

// What llvmpipe has and the devices this runs on may lack, narrowed in the capability record
// around the real device: restricted non-power-of-two support, small size limits, no volumes.
TEST_F(TextureDeviceTest, UnderRestrictedNonPowerOfTwoAMipMappedTextureGetsScaledAndUnscaledDeviceTextures)
{
    gGraphicsCaps.npotSupport = 1;
    Texture2D& texture = NewTexture<Texture2D>();
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    // Smooth ramps, so a resampled texel lies near its source position's value.
    uint8_t* p = texture.GetRawImageData();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x, p += 4)
        {
            const uint8_t texel[4] = {uint8_t(x * 2), uint8_t(y * 4), 7, 255};
            std::memcpy(p, texel, 4);
        }
    texture.SetFilterMode(0);
    texture.Apply(true, false);
    ASSERT_TRUE(texture.IsUnscaledUploaded());
    ASSERT_NE(texture.GetUnscaledTextureID(), texture.GetTextureID());
    EXPECT_EQ(texture.GetTexelSizeX(), 1.0f / 128.0f);
    EXPECT_EQ(texture.GetTexelSizeY(), 1.0f / 64.0f);

    // One texel a pixel over 128 x 64: the unscaled texture holds the pixels at the bottom-left
    // with the last column and row repeated beyond them ...
    SamplerProgram program(kSample2D);
    EXPECT_TRUE(PixelsMatch(program.Draw(texture.GetUnscaledTextureID(), 128, 64), 128, 64, [](int x, int y) {
        return std::vector<int>{std::min(x, 99) * 2, std::min(y, 59) * 4, 7, 255};
    }, 0));
    // ... and the main one stretches them over the whole size.
    EXPECT_TRUE(PixelsMatch(program.Draw(texture.GetTextureID(), 128, 64), 128, 64, [](int x, int y) {
        const double sourceX = (x + 0.5) * 100.0 / 128.0 - 0.5, sourceY = (y + 0.5) * 60.0 / 64.0 - 0.5;
        return std::vector<int>{int(std::lround(std::clamp(sourceX, 0.0, 99.0) * 2)), int(std::lround(std::clamp(sourceY, 0.0, 59.0) * 4)), 7, 255};
    }, 4));
}

TEST_F(TextureDeviceTest, TheMasterLimitAndASmallSizeLimitDropTheTopLevelOnTheDevice)
{
    struct Case
    {
        const char* what;
        int masterLimit, maxTextureSize;
    } cases[] = {{"master limit 1", 1, 0}, {"size limit 4", 0, 4}};
    for (const Case& c : cases)
    {
        Texture::SetMasterTextureLimit(c.masterLimit, false);
        if (c.maxTextureSize > 0)
            gGraphicsCaps.maxTextureSize = c.maxTextureSize;
        Texture2D& texture = NewTexture<Texture2D>();
        ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGB24, Texture2D::kMipmapMask, 1));
        for (int level = 0; level < texture.CountMipmaps(); ++level)
            FillLevel(texture.GetRawImageData() + texture.GetMipLevelOffset(level), 8 >> level, 8 >> level, level, 3);
        texture.SetFilterMode(0);
        texture.Apply(false, false);
        // Drawn over 8 x 8 pixels, each texel of data level 1 (now the device's top) covers two.
        SamplerProgram program(kSample2D);
        EXPECT_TRUE(PixelsMatch(program.Draw(texture.GetTextureID(), 8, 8), 8, 8, [](int x, int y) { return Texel(x / 2, y / 2, 1); }, 0))
            << c.what;
        Texture::SetMasterTextureLimit(0, false);
        RestoreCaps();
    }
}

TEST_F(TextureDeviceTest, WithoutVolumeTexturesTheBuiltinsHaveNoVolumesAndTheRestSample)
{
    int ditherSlot = -1;
    ASSERT_TRUE(FindBuiltinTexture("_DitherMaskLOD", ditherSlot));
    struct Case
    {
        bool volumes;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases)
    {
        if (c.volumes && !gGraphicsCaps.has3DTextures)
            continue; // the ES 2.0 device has none of its own
        gGraphicsCaps.has3DTextures = c.volumes;
        CleanupBuiltinTextures();
        InitializeBuiltinTextures();
        const TextureID volume = GetDefaultTextureID(kTexDim3D);
        EXPECT_EQ(volume != 0, c.volumes);
        EXPECT_EQ(GetGfxDevice().GetBuiltinValues().textures[ditherSlot].m_TextureID != 0, c.volumes);
        const std::vector<int> gray = {128, 128, 128, 128};
        SamplerProgram flat(kSample2D);
        EXPECT_TRUE(PixelsMatch(flat.Draw(GetDefaultTextureID(kTexDim2D), 4, 4), 4, 4, [&](int, int) { return gray; }, 0));
        EXPECT_TRUE(PixelsMatch(flat.Draw(GetBuiltinWhiteTexture()->GetTextureID(), 4, 4), 4, 4, [](int, int) {
            return std::vector<int>{255, 255, 255, 255};
        }, 0));
        SamplerProgram cube(kSampleCube);
        EXPECT_TRUE(PixelsMatch(cube.Draw(GetDefaultTextureID(kTexDimCUBE), 1, 1, 0, 0, -1), 1, 1, [&](int, int) { return gray; }, 0));
        if (c.volumes)
        {
            SamplerProgram volumes(kSample3D);
            EXPECT_TRUE(PixelsMatch(volumes.Draw(volume, 1, 1, 0.5f, 0.5f, 0.5f), 1, 1, [&](int, int) { return gray; }, 0));
        }
    }
}

TEST_F(TextureDeviceTest, RenderTextureClearedThroughTheDeviceSamplesItsColour)
{
    struct Case
    {
        int antiAliasing;
        bool es3Only;
    } cases[] = {{1, false}, {4, true}};
    for (const Case& c : cases)
    {
        if (c.es3Only && !IsES3())
            continue;
        RenderTexture& texture = NewTexture<RenderTexture>();
        texture.SetWidth(32);
        texture.SetHeight(32);
        texture.SetAntiAliasing(c.antiAliasing);
        ASSERT_TRUE(RenderTexture::SetActive(&texture)) << c.antiAliasing;
        EXPECT_TRUE(texture.IsCreated());
        if (c.antiAliasing > 1)
        {
            EXPECT_NE(texture.GetResolvedColorSurfaceHandle(), nullptr);
        }
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0);
        // Binding the back buffer resolves a multisampled target into its texture.
        RenderTexture::SetActive(nullptr);
        texture.SetFilterMode(0);
        SamplerProgram program(kSample2D);
        EXPECT_TRUE(PixelsMatch(program.Draw(texture.GetTextureID(), 32, 32), 32, 32, [](int, int) { return std::vector<int>{51, 102, 153, 255}; }))
            << c.antiAliasing;
        EXPECT_GT(GetGfxDevice().GetFrameStats().renderTextureBytes, 0);
        texture.Release();
        EXPECT_EQ(GetGfxDevice().GetFrameStats().renderTextureBytes, 0);
    }
}

TEST_F(TextureDeviceTest, ReadPixelsCopiesRenderTexturesAndTheBackBufferAndTheirPNGsDecodeEqual)
{
    GfxDevice& device = GetGfxDevice();
    // A render texture cleared to orange, read whole into RGB24.
    RenderTexture& target = NewTexture<RenderTexture>();
    target.SetWidth(16);
    target.SetHeight(16);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    device.Clear(kGfxClearAll, ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f}, 1.0f, 0);
    Texture2D& fromTarget = NewTexture<Texture2D>();
    ASSERT_TRUE(fromTarget.InitTexture(16, 16, kTexFormatRGB24, 0, 1));
    fromTarget.ReadPixels(0, 0, 0, 16, 16, 0, 0, false, false);
    RenderTexture::SetActive(nullptr);
    for (int i = 0; i < 16 * 16; ++i)
    {
        const uint8_t* p = fromTarget.GetRawImageData() + i * 3;
        ASSERT_EQ(p[0], 255) << i;
        ASSERT_NEAR(p[1], 128, 1) << i;
        ASSERT_EQ(p[2], 0) << i;
    }

    // The back buffer inside a frame: its left half blue, its right half green, read into ARGB32
    // from source x -4 (clipped: 4 columns fewer, starting at column 0).
    device.BeginFrame();
    device.SetViewport(0, 0, kSize, kSize);
    device.Clear(kGfxClearAll, ColorRGBAf{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
    device.SetViewport(kSize / 2, 0, kSize / 2, kSize);
    device.SetScissorRect(kSize / 2, 0, kSize / 2, kSize);
    device.Clear(kGfxClearAll, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 0);
    device.DisableScissor();
    Texture2D& fromScreen = NewTexture<Texture2D>();
    ASSERT_TRUE(fromScreen.InitTexture(kSize, 4, kTexFormatARGB32, 0, 1));
    std::memset(fromScreen.GetRawImageData(), 0, size_t(kSize) * 4 * 4);
    fromScreen.ReadPixels(0, -4, 0, kSize, 4, 0, 0, false, false);
    device.EndFrame();
    const auto argb = [&](int x, int y) { return PixelText(fromScreen.GetRawImageData() + (size_t(y) * kSize + x) * 4); };
    EXPECT_EQ(argb(0, 0), "255,0,0,255");
    EXPECT_EQ(argb(kSize / 2 - 1, 3), "255,0,0,255");
    EXPECT_EQ(argb(kSize / 2, 3), "255,0,255,0");
    EXPECT_EQ(argb(kSize - 5, 0), "255,0,255,0");
    EXPECT_EQ(argb(kSize - 4, 0), "0,0,0,0");   // past the clipped width nothing is written

    // Each read texture's PNG decodes, independently, to the same pixels.
    for (Texture2D* texture : {&fromTarget, &fromScreen})
    {
        std::vector<uint8_t> png;
        ASSERT_TRUE(texture->EncodeToPNG(png));
        const DecodedImage decoded = DecodePNG(png);
        ASSERT_TRUE(decoded.ok);
        ASSERT_EQ(decoded.width, texture->GetDataWidth());
        ASSERT_EQ(decoded.height, texture->GetDataHeight());
        std::vector<ColorRGBA32> pixels(size_t(decoded.width) * decoded.height);
        ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
        for (int y = 0; y < decoded.height; ++y)
            for (int x = 0; x < decoded.width; ++x)
            {
                const ColorRGBA32& c = pixels[size_t(y) * decoded.width + x];
                const uint8_t* d = &decoded.rgba[(size_t(decoded.height - 1 - y) * decoded.width + x) * 4];
                ASSERT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({d[0], d[1], d[2], d[3]})) << x << "," << y;
            }
    }
}
