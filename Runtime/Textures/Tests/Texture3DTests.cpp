/*
 * Exercises volume textures without a real GPU: creation rules, mip layout, pixel order, upload
 * and the stored form. Textures are built either by InitTexture or by reading serialized bytes,
 * then judged by their image data, the captured log text and the uploads that m_Device records. An
 * upload is expected only after Apply, and only while gGraphicsCaps reports volume support.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/Texture3D.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cstring>

namespace
{
Texture3D& NewVolume()
{
    return *static_cast<Texture3D*>(Object::CreateObjectOfClass(Texture3D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Runs TransferRead alone and leaves OnLoadedOrCreated to the caller, so a test can look at the
// texture between the two steps.
Texture3D& ReadVolume(const std::vector<uint8_t>& bytes)
{
    Texture3D& texture = NewVolume();
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    texture.TransferRead(transfer);
    return texture;
}

class Texture3DTest : public TextureTest
{
};
} // namespace

TEST_F(Texture3DTest, InitTextureChecksSizesAndFormat)
{
    struct Case
    {
        // A side of 1024 passes and 2048 is out of range. Depth 0 is reported as a non-power of
        // two size, not as a range error.
        int width, height, depth, format;
        const char* error; // null: succeeds
    } cases[] = {
        {1024, 1024, 1, kTexFormatARGB32, nullptr},
        {2048, 1, 1, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {12, 16, 16, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {4, 4, 4, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {4, 4, 0, kTexFormatAlpha8, "Texture3D has non-power of two size"},
    };
    for (const Case& c : cases)
    {
        // A capture per case keeps an earlier case's message from satisfying the search below.
        LogCapture log;
        Texture3D& texture = NewVolume();
        EXPECT_EQ(texture.InitTexture(c.width, c.height, c.depth, c.format, false), c.error == nullptr) << c.width;
        if (c.error)
        {
            EXPECT_NE(log.AllText().find(c.error), std::string::npos) << c.error;
            EXPECT_EQ(texture.GetImageData(), nullptr);
        }
        DeleteObjectNow(&texture);
    }
}

TEST_F(Texture3DTest, MipLevelsShrinkEverySideToOne)
{
    Texture3D& texture = NewVolume();
    ASSERT_TRUE(texture.InitTexture(4, 4, 16, kTexFormatRGBA32, true));
    // The longest side sets the count: depth 16 halves through 8, 4 and 2 to 1, giving five
    // levels, while width and height stay at 1 from level 2 on.
    EXPECT_EQ(texture.GetMipmapCount(), 5);
    // 4x4x16, 2x2x8, 1x1x4, 1x1x2, 1x1x1 texels.
    EXPECT_EQ(texture.GetDataSize(), uint32_t((256 + 32 + 4 + 2 + 1) * 4));
    // Level 2 starts after the 288 texels of levels 0 and 1, at byte 1152.
    EXPECT_EQ(texture.GetLevelOffset(2), size_t((256 + 32) * 4));
    // New pixels hold a fill byte, not zero.
    EXPECT_EQ(texture.GetImageData()[0], 0xCD);
    ColorRGBAf level2[4];
    EXPECT_TRUE(texture.GetPixels(level2, 2));
    LogCapture log;
    // Levels count from 0, so 5 is one past the last.
    EXPECT_FALSE(texture.GetPixels(level2, 5));
    EXPECT_NE(log.AllText().find("Invalid mip level"), std::string::npos);
}

TEST_F(Texture3DTest, PixelsOfALevelAreOrderedSliceBySlice)
{
    Texture3D& texture = NewVolume();
    ASSERT_TRUE(texture.InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    ColorRGBAf colors[8];
    for (int i = 0; i < 8; ++i)
        colors[i] = ColorRGBAf{i / 255.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(texture.SetPixels(colors, 8, 1));
    // Level 1 is 2x2x2: slice 0 holds colours 0-3, slice 1 colours 4-7.
    const uint8_t* level1 = texture.GetImageData() + texture.GetLevelOffset(1);
    // The step of 4 bytes picks the red channel, where i / 255 must come back as exactly i.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(level1[i * 4], i);
    ColorRGBAf back[8];
    ASSERT_TRUE(texture.GetPixels(back, 1));
    EXPECT_FLOAT_EQ(back[5].r, 5 / 255.0f);
}

TEST_F(Texture3DTest, UploadsAsAVolumeAndNeedsDeviceSupport)
{
    Texture3D& texture = NewVolume();
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    texture.Apply(true);
    ASSERT_EQ(m_Device->uploads3D.size(), 1u);
    EXPECT_EQ(m_Device->uploads3D[0].depth, 2);
    EXPECT_EQ(m_Device->uploads3D[0].mipCount, 2);
    // One byte a texel: 8 for level 0 and 1 for level 1.
    EXPECT_EQ(m_Device->uploads3D[0].dataSize, 9);
    EXPECT_EQ(m_Device->uploads3D[0].flags, 1u);
    EXPECT_EQ(m_Device->params.back().dimension, kTexDim3D);

    gGraphicsCaps.has3DTextures = false;
    Texture3D& other = NewVolume();
    ASSERT_TRUE(other.InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    other.Apply(false);
    // Without volume support Apply uploads nothing, so the count stays at the first texture's one,
    // and the pixels remain in memory.
    EXPECT_EQ(m_Device->uploads3D.size(), 1u);
    EXPECT_NE(other.GetImageData(), nullptr);
}

TEST_F(Texture3DTest, StoredFormRoundTripsAndRefusesSizesOffTheRules)
{
    Texture3D& written = NewVolume();
    ASSERT_TRUE(written.InitTexture(2, 4, 2, kTexFormatAlpha8, false));
    for (uint32_t i = 0; i < written.GetDataSize(); ++i)
        written.GetImageData()[i] = uint8_t(i * 3);
    written.SetFilterMode(0);
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(written);
    Texture3D& copy = ReadVolume(bytes);
    EXPECT_EQ(copy.GetDepth(), 2);
    EXPECT_EQ(copy.GetFilterMode(), 0);
    // 2 x 4 x 2 texels of one byte; the assertion also guards the 16-byte comparison below.
    ASSERT_EQ(copy.GetDataSize(), 16u);
    EXPECT_EQ(std::memcmp(copy.GetImageData(), written.GetImageData(), 16), 0);

    // Offsets after the empty name: width 4, height 8, depth 12, format 16, mip flag 20,
    // data size 24.
    struct Case
    {
        size_t offset;
        int32_t value;
    } cases[] = {{4, 3}, {12, 2048}, {16, 10}, {24, 15}};
    // Each case overwrites one field in a fresh copy of the good bytes, so only that field can
    // cause the refusal. A data size of 15, for instance, is one byte short of the 16 the sides
    // require.
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<uint8_t> patched = bytes;
        std::memcpy(patched.data() + c.offset, &c.value, 4);
        Texture3D& bad = ReadVolume(patched);
        // The read itself already leaves no image data; the load step must then cope with that,
        // and exactly one message may be logged over both.
        EXPECT_EQ(bad.GetImageData(), nullptr) << c.offset;
        bad.OnLoadedOrCreated(kDidLoadFromMainThread);
        ASSERT_EQ(LogCapture::s_Entries.size(), 1u) << log.AllText();
        EXPECT_NE(LogCapture::s_Entries[0].message.find("Texture3D '' has"), std::string::npos) << c.offset;
    }
    EXPECT_TRUE(m_Device->uploads3D.empty());
}
