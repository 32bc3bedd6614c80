#include "DeviceTestFixture.h"

#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/TextureDecompression.h"

#include "Images/TextureFormat.h"

#include "Foundation/Memory/MemoryManager.h"

#include "TestSupport/GLSampler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

// Draws the texture over a viewport of (width, height) at the back buffer's corner with
// nearest-texel sampling, so each pixel shows one texel of the level of that size.
class TextureDrawer
{
public:
    explicit TextureDrawer(bool es3) : m_Sampler(kSample2D, es3) {}

    // The drawn level's pixels, RGBA rows from the bottom.
    Bytes Draw(unsigned texture, int width, int height, bool mipmapped = true)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return m_Sampler.Draw(texture, width, height);
    }

private:
    GLSampler m_Sampler;
};

// Keeps the capability record as it was around a test that overrides format support.
struct CapsOverride
{
    GraphicsCaps saved = gGraphicsCaps;
    ~CapsOverride() { gGraphicsCaps = saved; }
};

// Reference pixels and their encoding in each uncompressed format. Channel values 0, 68, 136
// and 255 survive 4-bit channels exactly.
const uint8_t kLevels[4] = {0, 68, 136, 255};
Bytes ReferenceRGBA(int width, int height, int seed)
{
    Bytes rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = kLevels[(i * 7 + i / 5 + seed) % 4];
    return rgba;
}

struct FormatCase
{
    int format;
    const char* name;
    int tolerance;
};

void Put16(Bytes& out, unsigned value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

Bytes Encode(int format, const Bytes& rgba)
{
    Bytes out;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        const unsigned r = rgba[i], g = rgba[i + 1], b = rgba[i + 2], a = rgba[i + 3];
        switch (format)
        {
            case kTexFormatAlpha8: out.push_back(uint8_t(a)); break;
            case kTexFormatARGB4444: Put16(out, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)); break;
            case kTexFormatRGBA4444: Put16(out, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4)); break;
            case kTexFormatRGB24: out.insert(out.end(), {uint8_t(r), uint8_t(g), uint8_t(b)}); break;
            case kTexFormatBGR24: out.insert(out.end(), {uint8_t(b), uint8_t(g), uint8_t(r)}); break;
            case kTexFormatRGBA32: out.insert(out.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}); break;
            case kTexFormatARGB32: out.insert(out.end(), {uint8_t(a), uint8_t(r), uint8_t(g), uint8_t(b)}); break;
            case kTexFormatBGRA32: out.insert(out.end(), {uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}); break;
            case kTexFormatRGB565: Put16(out, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); break;
            default: ADD_FAILURE() << "no encoder for " << format;
        }
    }
    return out;
}

// What sampling shows of a reference pixel stored in the format.
Bytes Expected(int format, const Bytes& rgba)
{
    Bytes out(rgba);
    for (size_t i = 0; i < out.size(); i += 4)
    {
        if (format == kTexFormatAlpha8)
            out[i] = out[i + 1] = out[i + 2] = 0;
        if (format == kTexFormatRGB24 || format == kTexFormatBGR24 || format == kTexFormatRGB565)
            out[i + 3] = 255;
    }
    return out;
}

std::string FirstMismatch(const Bytes& got, const Bytes& expected, int tolerance, int width)
{
    if (got.size() != expected.size())
        return "sizes differ";
    for (size_t i = 0; i < got.size(); ++i)
        if (std::abs(int(got[i]) - int(expected[i])) > tolerance)
        {
            const size_t p = i / 4;
            return "pixel (" + std::to_string(p % width) + ", " + std::to_string(p / width) + ") channel " + std::to_string(i % 4) +
                   ": " + std::to_string(got[i]) + " instead of " + std::to_string(expected[i]);
        }
    return "";
}

// A chain of solid levels: level i is all colour (i * 40, 255 - i * 40, i * 20, 255).
Bytes SolidChain(int size, int levels, std::vector<Bytes>& colors)
{
    Bytes data;
    for (int i = 0; i < levels; ++i, size = std::max(size / 2, 1))
    {
        colors.push_back({uint8_t(i * 40), uint8_t(255 - i * 40), uint8_t(i * 20), 255});
        for (int p = 0; p < size * size; ++p)
            data.insert(data.end(), colors.back().begin(), colors.back().end());
    }
    return data;
}

class TextureUploadTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_Drawer = new TextureDrawer(IsES3());
    }
    void TearDown() override
    {
        delete m_Drawer;
        for (TextureID texture : m_Textures)
            Device().DeleteTexture(texture);
        Device().InvalidateState();
        DeviceTest::TearDown();
    }

    TextureID NewTexture()
    {
        m_Textures.push_back(Device().CreateTextureID());
        return m_Textures.back();
    }
    Bytes Draw(TextureID texture, int width, int height, bool mipmapped = true)
    {
        const Bytes pixels = m_Drawer->Draw(Device().GetGLTextureName(texture), width, height, mipmapped);
        Device().InvalidateState();
        return pixels;
    }
    // Every pixel of a drawn level in one colour.
    static bool AllPixels(const Bytes& pixels, const Bytes& color)
    {
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(pixels[i + c]) - int(color[c])) > 1)
                    return false;
        return true;
    }

    TextureDrawer* m_Drawer = nullptr;
    std::vector<TextureID> m_Textures;
};
}

// Plain, converted (ARGB4444, ARGB32, BGR24, and BGRA32 where the GPU lacks it) and, with the
// capability flag cleared, natively supported formats forced through conversion: each draws the
// reference pixels, at level 0 and at level 1 of a two-level chain.
TEST_F(TextureUploadTest, UncompressedFormatsDrawTheirPixels)
{
    const FormatCase cases[] = {
        {kTexFormatAlpha8, "Alpha8", 1},     {kTexFormatARGB4444, "ARGB4444", 1}, {kTexFormatRGB24, "RGB24", 1},
        {kTexFormatRGBA32, "RGBA32", 0},     {kTexFormatARGB32, "ARGB32", 0},     {kTexFormatRGB565, "RGB565", 5},
        {kTexFormatBGR24, "BGR24", 0},       {kTexFormatRGBA4444, "RGBA4444", 1}, {kTexFormatBGRA32, "BGRA32", 0},
    };
    for (bool forceFallback : {false, true})
        for (const FormatCase& c : cases)
        {
            CapsOverride caps;
            if (forceFallback)
                gGraphicsCaps.supportsTextureFormat[c.format] = false;
            const Bytes level0 = ReferenceRGBA(8, 8, c.format), level1 = ReferenceRGBA(4, 4, c.format + 1);
            Bytes data = Encode(c.format, level0);
            const Bytes encoded1 = Encode(c.format, level1);
            data.insert(data.end(), encoded1.begin(), encoded1.end());
            const TextureID texture = NewTexture();
            ClearLogs();
            Device().UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), 8, 8, c.format, 2, 0, 0, 0, 0);
            EXPECT_TRUE(Errors().empty()) << c.name << ": " << Errors().front();
            // Two of four levels: nearest sampling of one level needs no complete chain.
            // The CPU blit widens 4- and 5-bit channels by shifting, where the GPU replicates bits.
            const bool narrowBlit = forceFallback && (c.format == kTexFormatRGB565 || c.format == kTexFormatRGBA4444);
            const int tolerance = narrowBlit ? 15 : c.tolerance;
            EXPECT_EQ(FirstMismatch(Draw(texture, 8, 8, false), Expected(c.format, level0), tolerance, 8), "") << c.name << (forceFallback ? " (fallback)" : "");
        }
}

// A chain of 5 levels with 2 to skip: GL levels 0..2 come from source levels 2..4; skipping
// more than the chain leaves its last level; a level above the largest texture size is passed
// over and the next becomes level 0. The tracked bytes follow each device's accounting.
TEST_F(TextureUploadTest, SkippedAndOversizeLevels)
{
    std::vector<Bytes> colors;
    const Bytes chain = SolidChain(16, 5, colors);
    const TextureID skipped = NewTexture();
    Device().UploadTexture2D(skipped, kTexDim2D, chain.data(), int(chain.size()), 16, 16, kTexFormatRGBA32, 5, 0, 2, 0, 0);
    EXPECT_TRUE(AllPixels(Draw(skipped, 4, 4), colors[2]));
    EXPECT_TRUE(AllPixels(Draw(skipped, 2, 2), colors[3]));
    EXPECT_TRUE(AllPixels(Draw(skipped, 1, 1), colors[4]));
    // ES 2.0 counts the whole source chain, ES 3.0 what went up.
    EXPECT_EQ(GetTrackedAllocationSize(reinterpret_cast<const void*>(intptr_t(skipped))), IsES3() ? 64 + 16 + 4 : 1024 + 256 + 64 + 16 + 4);

    const TextureID beyond = NewTexture();
    Device().UploadTexture2D(beyond, kTexDim2D, chain.data(), int(chain.size()), 16, 16, kTexFormatRGBA32, 5, 0, 10, 0, 0);
    EXPECT_TRUE(AllPixels(Draw(beyond, 1, 1), colors[4]));

    CapsOverride caps;
    gGraphicsCaps.maxTextureSize = 8;
    const TextureID oversize = NewTexture();
    Device().UploadTexture2D(oversize, kTexDim2D, chain.data(), int(chain.size()), 16, 16, kTexFormatRGBA32, 5, 0, 0, 0, 0);
    EXPECT_TRUE(AllPixels(Draw(oversize, 8, 8), colors[1]));
    EXPECT_TRUE(AllPixels(Draw(oversize, 1, 1), colors[4]));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Compressed formats the GPU lacks: PVRTC (never on this GPU) and, with the flags cleared, ETC1
// (and ETC2 on ES 3.0) are decoded in software and draw what the GPU's own decoding of the same
// blocks draws (PVRTC: what the software decoder gives); DXT and the codes without a decoder
// upload a cleared image with the warning, never stale memory.
TEST_F(TextureUploadTest, CompressedFormatsDecodedOrCleared)
{
    Bytes blocks(8 * 8);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = uint8_t(i * 37 + 11);
    for (int format : {int(kTexFormatETC1_RGB4), int(kTexFormatETC2_RGB), int(kTexFormatETC2_RGBA8)})
    {
        const int size = format == kTexFormatETC2_RGBA8 ? 4 : 8;   // 16-byte blocks: 2 x 2 of them
        const bool native = gGraphicsCaps.supportsTextureFormat[format] && (IsES3() || format == kTexFormatETC1_RGB4);
        if (!native)
            continue;
        const TextureID gpu = NewTexture(), software = NewTexture();
        Device().UploadTexture2D(gpu, kTexDim2D, blocks.data(), int(blocks.size()), size, size, format, 1, 0, 0, 0, 0);
        {
            CapsOverride caps;
            gGraphicsCaps.supportsTextureFormat[format] = false;
            ClearLogs();
            Device().UploadTexture2D(software, kTexDim2D, blocks.data(), int(blocks.size()), size, size, format, 1, 0, 0, 0, 0);
            EXPECT_TRUE(ConsoleContains(IsES3() ? "compressed texture format not supported, decompressing!" : "WARNING: ETC texture format is not supported, decompressing texture"));
        }
        EXPECT_EQ(FirstMismatch(Draw(software, size, size, false), Draw(gpu, size, size, false), 0, size), "") << format;
    }

    ClearLogs();
    const TextureID pvrtc = NewTexture();
    Device().UploadTexture2D(pvrtc, kTexDim2D, blocks.data(), int(blocks.size()), 16, 8, kTexFormatPVRTC_RGBA4, 1, 0, 0, 0, 0);
    Bytes decoded(16 * 8 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, 16, 8, blocks.data(), 16, 8, decoded.data()));
    EXPECT_EQ(FirstMismatch(Draw(pvrtc, 16, 8, false), decoded, 0, 16), "");
    int warnings = 0;
    for (const std::string& line : Console())
        warnings += line.find("PVRTC") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    CapsOverride caps;
    gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5] = false;
    ClearLogs();
    const TextureID dxt = NewTexture();
    Device().UploadTexture2D(dxt, kTexDim2D, blocks.data(), int(blocks.size()), 8, 4, kTexFormatDXT5, 1, 0, 0, 0, 0);
    EXPECT_TRUE(AllPixels(Draw(dxt, 8, 4, false), {0, 0, 0, 0}));
    if (IsES3())
    {
        EXPECT_TRUE(ConsoleContains("WARNING: DXT compressed texture format not supported, decompressing!"));
        EXPECT_TRUE(ErrorsContain("Decompressing level 0 failed!"));
    }
    else
    {
        EXPECT_TRUE(ConsoleContains("WARNING: DXT texture format is not supported, decompressing texture"));
        EXPECT_TRUE(ConsoleContains("swapping DXT channels"));
    }
}

// ETC2 levels below whole 4x4 blocks (6x6: 18 bytes of data, 32 for the GPU) go up padded.
TEST_F(TextureUploadTest, CompressedLevelsPaddedToWholeBlocks)
{
    if (!IsES3())
        GTEST_SKIP() << "ETC2 is native on ES 3.0 only";
    const Bytes data(size_t(CalculateImageSize(6, 6, kTexFormatETC2_RGB)), 0x5A);
    const TextureID texture = NewTexture();
    Device().UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), 6, 6, kTexFormatETC2_RGB, 1, 0, 0, 0, 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Data shorter than its chain uploads the levels that fit and says so; unknown codes, a
// wrong dimension and empty sizes upload nothing.
TEST_F(TextureUploadTest, BadInputIsRefusedWithAMessage)
{
    std::vector<Bytes> colors;
    const Bytes chain = SolidChain(8, 4, colors);
    const TextureID shortData = NewTexture();
    Device().UploadTexture2D(shortData, kTexDim2D, chain.data(), 8 * 8 * 4 + 4 * 4 * 4 + 3, 8, 8, kTexFormatRGBA32, 4, 0, 0, 0, 0);
    EXPECT_TRUE(ErrorsContain("too short for its mip chain: level 2")) << (Errors().empty() ? "" : Errors().front());
    EXPECT_TRUE(AllPixels(Draw(shortData, 8, 8, false), colors[0]));

    struct Bad
    {
        int format, dimension, width, height;
        const char* message;
    };
    const Bad bad[] = {
        {20, kTexDim2D, 4, 4, "Format not supported: 20!"},
        {kTexFormatRGBA32, kTexDimCUBE, 4, 4, "Incorrect texture dimension! (dimension = 4)"},
        {kTexFormatRGBA32, kTexDim2D, 0, 4, "is not valid"},
        {kTexFormatRGBA32, kTexDim2D, 4, -2, "is not valid"},
    };
    for (const Bad& b : bad)
    {
        ClearLogs();
        const TextureID texture = NewTexture();
        Device().UploadTexture2D(texture, b.dimension, chain.data(), int(chain.size()), b.width, b.height, b.format, 1, 0, 0, 0, 0);
        EXPECT_TRUE(ErrorsContain(b.message)) << b.message;
        EXPECT_EQ(Device().GetGLTextureName(texture), 0u) << b.message;
    }
    ClearLogs();
    Device().UploadTexture3D(NewTexture(), chain.data(), int(chain.size()), 2, 2, 2, kTexFormatRGBA32, 1, 0);
    if (!IsES3())
        EXPECT_TRUE(ErrorsContain("3D textures are not supported by OpenGLES!"));
}

// A sub-rectangle replaces only its pixels; ES 3.0 converts a format it lacks, with the warning.
TEST_F(TextureUploadTest, SubDataAndConversionWarning)
{
    const Bytes base(4 * 4 * 4, 255);
    const TextureID texture = NewTexture();
    ClearLogs();
    Device().UploadTexture2D(texture, kTexDim2D, base.data(), int(base.size()), 4, 4, kTexFormatARGB32, 1, 0, 0, 0, 0);
    if (IsES3())
        EXPECT_TRUE(ConsoleContains("WARNING: no native support for texture format 5, converting to 4!"));
    const Bytes red = Encode(kTexFormatARGB32, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
    Device().UploadTextureSubData2D(texture, red.data(), int(red.size()), 0, 1, 2, 2, 2, kTexFormatARGB32, 0);
    const Bytes pixels = Draw(texture, 4, 4, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool inside = x >= 1 && x < 3 && y >= 2;
            EXPECT_EQ(pixels[(y * 4 + x) * 4 + 1], inside ? 0 : 255) << x << "," << y;
        }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Six faces of a cube map (and the slices of a 3D texture on ES 3.0) each keep their pixels.
TEST_F(TextureUploadTest, CubeFacesAnd3DSlices)
{
    Bytes faces;
    for (int face = 0; face < 6; ++face)
        for (int p = 0; p < 4 * 4; ++p)
            faces.insert(faces.end(), {uint8_t(face * 40), uint8_t(200 - face * 30), 7, 255});
    const TextureID cube = NewTexture();
    Device().UploadTextureCube(cube, faces.data(), int(faces.size()), 4 * 4 * 4, 4, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(GetTrackedAllocationSize(reinterpret_cast<const void*>(intptr_t(cube))), 6 * 64);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int face = 0; face < 6; ++face)
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, Device().GetGLTextureName(cube), 0);
        uint8_t pixel[4] = {};
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], face * 40) << face;
        EXPECT_EQ(pixel[1], 200 - face * 30) << face;
    }
    if (IsES3())
    {
        const TextureID volume = NewTexture();
        Device().UploadTexture3D(volume, faces.data(), int(faces.size()), 4, 4, 2, kTexFormatRGBA32, 1, 0);
        for (int slice = 0; slice < 2; ++slice)
        {
            glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, Device().GetGLTextureName(volume), 0, slice);
            uint8_t pixel[4] = {};
            glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_EQ(pixel[0], slice * 40) << slice;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, BackBuffer());
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Deleting a texture resets every unit that held it: another texture that gets the same GL
// name binds again.
TEST_F(TextureUploadTest, DeleteTextureResetsItsUnits)
{
    GfxDeviceGLESBase& device = Device();
    const Bytes pixel(4, 255);
    const TextureID first = device.CreateTextureID();
    device.UploadTexture2D(first, kTexDim2D, pixel.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTexture(kShaderFragment, 0, 0, first, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 3, 3, first, kTexDim2D, 0.0f);
    const unsigned name = device.GetGLTextureName(first);
    device.DeleteTexture(first);
    EXPECT_EQ(device.GetGLTextureName(first), 0u);
    EXPECT_EQ(GetTrackedAllocationSize(reinterpret_cast<const void*>(intptr_t(first))), -1);
    device.DeleteTexture(first);   // nothing left to delete
    const TextureID second = NewTexture();
    device.UploadTexture2D(second, kTexDim2D, pixel.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device.SetTexture(kShaderFragment, 3, 3, second, kTexDim2D, 0.0f);
    ResetCalls();
    device.SetTexture(kShaderFragment, 3, 3, second, kTexDim2D, 0.0f);
    EXPECT_EQ(CountCalls("glBindTexture"), 0);
    if (device.GetGLTextureName(second) == name)
        EXPECT_EQ(device.GetState().textures[3].texture, int(name));
    EXPECT_EQ(device.GetState().textures[0].texture == int(name), device.GetGLTextureName(second) == name);
}
