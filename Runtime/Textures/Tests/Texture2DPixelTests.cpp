// The CPU pixel operations of 2D textures on the recording device: checks and their messages,
// wrap modes, blocks, 32-bit levels (also decoded from blocks), reads of the render target with
// their clipping and offsets, encoding, resizing and compressing.
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
Texture2D& PixelTexture(int width, int height, int format, bool mipMap = false, int images = 1)
{
    Texture2D& texture = *static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_TRUE(texture.InitTexture(width, height, format, mipMap ? Texture2D::kMipmapMask : 0, images));
    if (texture.GetRawImageData())
        std::memset(texture.GetRawImageData(), 0, texture.GetRawImageDataSize());
    return texture;
}


// Whether an error containing the text was logged since the capture started.
bool HasError(const LogCapture& log, const std::string& text) { return log.AllText().find(text) != std::string::npos; }

class Texture2DPixelTest : public TextureTest
{
};

// Answers a fixed viewport origin and no camera.
struct OriginContext : IRenderTextureCameraContext
{
    int x = 0, y = 0;
    bool GetCurrentCameraPixelSize(int&, int&) override { return false; }
    void GetCurrentWindowRect(int rect[4]) override { rect[0] = rect[1] = 0; }
    void GetCurrentViewportOrigin(int& outX, int& outY) override
    {
        outX = x;
        outY = y;
    }
};
} // namespace

TEST_F(Texture2DPixelTest, ChecksLogThePartsMessagesAndAnswerWhite)
{
    Texture2D& texture = PixelTexture(4, 4, kTexFormatRGBA32);
    texture.SetName("Tiles");
    {
        LogCapture log;
        const ColorRGBAf c = texture.GetPixel(1, 0, 0);
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
        EXPECT_TRUE(HasError(log, "GetPixel called on an undefined image (valid values are 0 - 0"));
        texture.SetPixel(-1, 0, 0, {0, 0, 0, 0});
        EXPECT_TRUE(HasError(log, "SetPixel called on an undefined image (valid values are 0 - 0"));
        std::vector<ColorRGBAf> out(4);
        EXPECT_FALSE(texture.GetPixels(0, 0, 2, 2, 3, 0, out.data()));
        EXPECT_TRUE(HasError(log, "Invalid mip level"));
        EXPECT_EQ(texture.GetPixelBilinear(2, 0.5f, 0.5f).r, 1.0f);
        EXPECT_TRUE(HasError(log, "GetPixelBilinear called on an undefined image (valid values are 0 - 0"));
    }
    // A zero-sized block does nothing and logs nothing, even with bad arguments after it.
    {
        LogCapture log;
        EXPECT_TRUE(texture.GetPixels(0, 0, 0, 5, 99, 7, nullptr));
        texture.SetPixels(0, 0, 3, 0, 0, nullptr, 99, 7);
        EXPECT_EQ(log.AllText(), "");
    }
    // Without pixels: "has no data" while readable, the not-readable text once made unreadable.
    Texture2D& empty = *static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    empty.SetName("Gone");
    {
        LogCapture log;
        empty.GetPixel(0, 0, 0);
        EXPECT_TRUE(HasError(log, "Texture 'Gone' has no data"));
        empty.SetIsReadable(false);
        empty.SetPixel(0, 0, 0, {1, 1, 1, 1});
        EXPECT_TRUE(HasError(log, "Texture 'Gone' is not readable, the texture memory can not be accessed from scripts. You can make the "
                                  "texture readable in the Texture Import Settings."));
    }
    // Compressed textures cannot be written pixel by pixel.
    Texture2D& blocks = PixelTexture(4, 4, kTexFormatDXT1);
    LogCapture log;
    blocks.SetPixel(0, 0, 0, {1, 0, 0, 1});
    EXPECT_TRUE(HasError(log, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST_F(Texture2DPixelTest, SinglePixelsWrapOrClampByTheWrapMode)
{
    for (int wrap : {0, 1})
    {
        SCOPED_TRACE(wrap);
        Texture2D& texture = PixelTexture(4, 4, kTexFormatRGBA32);
        texture.SetWrapMode(wrap);
        texture.SetPixel(0, -1, 2, {1, 0, 0, 1});
        const uint8_t* row = texture.GetRawImageData() + 2 * 16;
        const int written = wrap == 0 ? 3 : 0;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(row[x * 4], x == written ? 255 : 0) << x;
        EXPECT_EQ(texture.GetPixel(0, -1, 2).r, 1.0f);
        EXPECT_EQ(texture.GetPixel(0, written == 3 ? 7 : -5, 2).r, 1.0f);
    }
}

TEST_F(Texture2DPixelTest, BlocksAndLevelsOf32BitColours)
{
    Texture2D& texture = PixelTexture(4, 2, kTexFormatRGBA32, true);
    // Level 1 is 2 x 1: a block there lands at the level's offset.
    const ColorRGBAf colors[2] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    texture.SetPixels(0, 0, 2, 1, 2, colors, 1, 0);
    const uint8_t* level1 = texture.GetRawImageData() + texture.GetMipLevelOffset(1);
    EXPECT_EQ(level1[0], 255);
    EXPECT_EQ(level1[5], 255);
    std::vector<ColorRGBAf> back(2);
    ASSERT_TRUE(texture.GetPixels(0, 0, 2, 1, 1, 0, back.data()));
    EXPECT_EQ(back[1].g, 1.0f);

    // One colour too few changes nothing and logs nothing; the right count writes the level.
    std::vector<ColorRGBA32> level0(8, ColorRGBA32{9, 8, 7, 6});
    LogCapture log;
    texture.SetPixels32(0, level0.data(), 7);
    EXPECT_EQ(texture.GetRawImageData()[0], 0);
    EXPECT_EQ(log.AllText(), "");
    texture.SetPixels32(0, level0.data(), 8);
    EXPECT_EQ(texture.GetRawImageData()[4 * 7 + 1], 8);
    std::vector<ColorRGBA32> out(2);
    ASSERT_TRUE(texture.GetPixels32(1, out.data()));
    EXPECT_EQ(out[1].g, 255);
    EXPECT_FALSE(texture.GetPixels32(3, out.data()));

    // ARGB32 levels come out red first.
    Texture2D& argb = PixelTexture(1, 1, kTexFormatARGB32);
    const uint8_t pixel[4] = {40, 10, 20, 30};
    std::memcpy(argb.GetRawImageData(), pixel, 4);
    ASSERT_TRUE(argb.GetPixels32(0, out.data()));
    EXPECT_EQ(out[0].r, 10);
    EXPECT_EQ(out[0].a, 40);
}

TEST_F(Texture2DPixelTest, CompressedLevelsDecodeToExactlyTheirPixels)
{
    // 8 x 8 DXT1 with mip maps, every block solid 5:6:5 (31, 0, 0): level 3 is one pixel, decoded
    // from a 4 x 4 block into a padded buffer and copied out alone.
    Texture2D& texture = PixelTexture(8, 8, kTexFormatDXT1, true);
    uint8_t* data = texture.GetRawImageData();
    for (int i = 0; i < texture.GetCompleteImageSize(); i += 8)
    {
        const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
        std::memcpy(data + i, block, 8);
    }
    std::vector<ColorRGBA32> out(2, ColorRGBA32{1, 2, 3, 4});
    ASSERT_TRUE(texture.GetPixels32(3, out.data()));
    EXPECT_EQ(out[0].r, 255);
    EXPECT_EQ(out[0].g, 0);
    EXPECT_EQ(out[1].r, 1);   // nothing past the level's one pixel
    std::vector<ColorRGBA32> whole(64);
    ASSERT_TRUE(texture.GetPixels32(0, whole.data()));
    EXPECT_EQ(whole[63].r, 255);

    // A format the decoders lack answers false instead of leaving stale colours as a success.
    Texture2D& pvrtc = PixelTexture(16, 16, kTexFormatPVRTC_RGB4);
    EXPECT_FALSE(pvrtc.GetPixels32(0, whole.data()));
}

TEST_F(Texture2DPixelTest, ReadPixelsChecksClipsAndOffsets)
{
    struct Case
    {
        const char* name;
        int format;
        int x, y, width, height, destX, destY;
        const char* error;
    } refusals[] = {
        {"destination x at the width", kTexFormatRGB24, 0, 0, 4, 4, 16, 0, "Trying to read pixels out of bounds"},
        {"negative destination y", kTexFormatRGB24, 0, 0, 4, 4, 0, -1, "Trying to read pixels out of bounds"},
        {"negative width", kTexFormatRGB24, 0, 0, -4, 4, 0, 0, "Negative read pixels rectangle width|height"},
        {"RGBA32", kTexFormatRGBA32, 0, 0, 4, 4, 0, 0, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
    };
    for (const Case& c : refusals)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = PixelTexture(16, 8, c.format);
        LogCapture log;
        m_Device->readbacks.clear();
        texture.ReadPixels(0, c.x, c.y, c.width, c.height, c.destX, c.destY, false, false);
        EXPECT_TRUE(HasError(log, c.error));
        EXPECT_TRUE(m_Device->readbacks.empty());
    }
    {
        Texture2D& texture = PixelTexture(16, 8, kTexFormatRGB24);
        LogCapture log;
        texture.ReadPixels(2, 0, 0, 4, 4, 0, 0, false, false);
        EXPECT_TRUE(HasError(log, "ReadPixels called on undefined image 2 (valid values are 0 - 0"));
        // Outside a frame with the back buffer as the target the read still happens, with an error.
        texture.ReadPixels(0, 0, 0, 4, 4, 0, 0, false, false);
        EXPECT_TRUE(HasError(log, "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame."));
        EXPECT_EQ(m_Device->readbacks.size(), 1u);
    }

    // Source x -10 and width 100 read 90 columns from column 0; the width is then cut to what
    // fits from destination x 3 (13 columns); the viewport origin moves back-buffer reads.
    OriginContext origin;
    origin.x = 5;
    origin.y = 7;
    SetRenderTextureCameraContext(&origin);
    m_Device->BeginFrame();
    Texture2D& texture = PixelTexture(16, 8, kTexFormatARGB32, true);
    m_Device->readbacks.clear();
    texture.ReadPixels(0, -15, -20, 100, 30, 3, 2, false, false);
    ASSERT_EQ(m_Device->readbacks.size(), 1u);
    const RecordingGfxDevice::Readback& r = m_Device->readbacks[0];
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_EQ(r.width, 13);
    EXPECT_EQ(r.height, 6);
    EXPECT_EQ(r.destX, 3);
    EXPECT_EQ(r.destY, 2);
    // The recording device writes (source x, source y, 77, 255) into each pixel it reads.
    const uint8_t* p = texture.GetRawImageData() + (size_t(2) * 16 + 3) * 4;
    EXPECT_EQ(p[0], 255);   // ARGB32: alpha first
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 77);

    // Flipped: the top read row lands at the bottom of the written rectangle; mips rebuilt.
    m_Device->readbacks.clear();
    texture.ReadPixels(0, 4, 1, 2, 3, 0, 0, true, true);
    ASSERT_EQ(m_Device->readbacks.size(), 1u);
    EXPECT_EQ(m_Device->readbacks[0].left, 9);
    EXPECT_EQ(m_Device->readbacks[0].bottom, 8);
    EXPECT_EQ(texture.GetRawImageData()[2], 8 + 2);   // row 0 holds source row 10
    const uint8_t* level1 = texture.GetRawImageData() + texture.GetMipLevelOffset(1);
    EXPECT_NE(level1[0], 0);

    // With a render texture active there is no viewport offset and no frame error.
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.maxRenderTextureSize = 4096;
    gGraphicsCaps.npotRenderTextureSupport = 2;
    for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
        supported = true;
    RenderTexture& target = *CreateObjectFromCode<RenderTexture>();
    target.SetWidth(32);
    target.SetHeight(32);
    m_Device->EndFrame();
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    ASSERT_EQ(RenderTexture::GetActive(), &target);
    m_Device->readbacks.clear();
    LogCapture log;
    texture.ReadPixels(0, 1, 1, 2, 2, 0, 0, false, false);
    ASSERT_EQ(m_Device->readbacks.size(), 1u);
    EXPECT_EQ(m_Device->readbacks[0].left, 1);
    EXPECT_EQ(log.AllText(), "");
    RenderTexture::SetActive(nullptr);
    SetRenderTextureCameraContext(nullptr);
}

TEST_F(Texture2DPixelTest, EncodeResizeAndCompress)
{
    Texture2D& texture = PixelTexture(4, 4, kTexFormatRGB24);
    texture.SetName("Photo");
    std::vector<uint8_t> png, jpg;
    EXPECT_TRUE(texture.EncodeToPNG(png));
    EXPECT_TRUE(texture.EncodeToJPG(jpg));
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(jpg[1], 0xD8);

    LogCapture log;
    Texture2D& blocks = PixelTexture(4, 4, kTexFormatDXT5);
    EXPECT_FALSE(blocks.EncodeToPNG(png));
    EXPECT_TRUE(HasError(log, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));

    // Resizing to a compressed format is refused and changes nothing; otherwise the texture takes
    // the new shape.
    EXPECT_FALSE(texture.Resize(8, 8, kTexFormatDXT1, false));
    EXPECT_TRUE(HasError(log, "Can't resize to a compressed texture format"));
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_TRUE(texture.Resize(8, 2, kTexFormatARGB32, true));
    EXPECT_EQ(texture.GetDataWidth(), 8);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture.CountMipmaps(), 4);

    // Compress keeps a readable texture as it is and refuses an unreadable one.
    texture.Compress(true);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    texture.SetIsReadable(false);
    texture.Compress(false);
    EXPECT_TRUE(HasError(log, "Texture 'Photo' is not readable, Compress will not work. You can make the texture readable in the Texture "
                              "Import Settings."));
    EXPECT_FALSE(texture.Resize(2, 2, kTexFormatRGB24, false));
    EXPECT_TRUE(HasError(log, "Texture is not readable."));
}
