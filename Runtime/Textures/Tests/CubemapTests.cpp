/*
 * Exercises cube maps through creation, upload, edge smoothing and storage, with a device that
 * records what is sent to it. Most cubes have one flat red value per face, so a single byte tells
 * which face a texel belongs to or how far two faces were mixed. The rule of six square faces is
 * checked at InitTexture, at upload and on reading stored data; in the last two, a broken cube
 * must not reach the device.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/Cubemap.h"

#include "Foundation/Math/Color.h"
#include "Images/Image.h"
#include "Images/TextureFormat.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <cstring>

namespace
{
Cubemap& NewCubemap()
{
    return *static_cast<Cubemap*>(Object::CreateObjectOfClass(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Faces of one RGBA32 colour each (red channel given, the rest 0, alpha 255).
Cubemap& MakeCubemap(int size, bool mipMap, const int (&red)[6])
{
    Cubemap& cube = NewCubemap();
    EXPECT_TRUE(cube.InitTexture(size, size, kTexFormatRGBA32, mipMap ? Texture2D::kMipmapMask : 0, 6));
    for (int face = 0; face < 6; ++face)
    {
        uint8_t* p = cube.GetRawImageData(face);
        // GetCompleteImageSize covers one face with all its mip levels, so the whole chain is
        // filled: 16 + 4 + 1 = 21 texels for a 4 x 4 face with mip maps.
        for (int i = 0; i < cube.GetCompleteImageSize() / 4; ++i, p += 4)
        {
            p[0] = uint8_t(red[face]);
            p[1] = p[2] = 0;
            p[3] = 255;
        }
    }
    return cube;
}

int Red(const Cubemap& cube, int face, int x, int y)
{
    return cube.GetRawImageData(face)[(size_t(y) * cube.GetDataWidth() + x) * 4];
}

class CubemapTest : public TextureTest
{
};
} // namespace

TEST_F(CubemapTest, FacesMustBeSquarePowersOfTwoAndAreAlwaysSix)
{
    LogCapture log;
    Cubemap& cube = NewCubemap();
    EXPECT_FALSE(cube.InitTexture(64, 32, kTexFormatRGBA32, 0, 6));
    EXPECT_NE(log.AllText().find("Cubemap faces must be square"), std::string::npos);
    EXPECT_FALSE(cube.InitTexture(96, 96, kTexFormatRGBA32, 0, 6));
    EXPECT_NE(log.AllText().find("Texture has non-power of two size"), std::string::npos);
    // The earlier refusals leave the object usable. Two images are asked for and six are made,
    // since the cube does not take the count it is given.
    ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32, 0, 2));
    EXPECT_EQ(cube.GetImageCount(), 6);
    EXPECT_EQ(cube.GetDimension(), kTexDimCUBE);
}

TEST_F(CubemapTest, UploadsSixFacesClampedAndFreesThemWhenUnreadable)
{
    const int red[6] = {1, 2, 3, 4, 5, 6};
    Cubemap& cube = MakeCubemap(4, true, red);
    // This has to precede the upload: an unreadable texture drops its pixels once the device has
    // them, as the null data pointer below shows.
    cube.SetIsReadable(false);
    cube.UploadTexture(false);
    ASSERT_EQ(m_Device->uploadsCube.size(), 1u);
    const RecordedUpload& upload = m_Device->uploadsCube[0];
    EXPECT_EQ(upload.texture, cube.GetTextureID());
    EXPECT_EQ(upload.width, 4);
    EXPECT_EQ(upload.mipCount, 3);
    EXPECT_EQ(upload.dataSize, (16 + 4 + 1) * 4); // one face
    ASSERT_EQ(upload.pixels.size(), 6u * (16 + 4 + 1) * 4);
    // Faces follow one another, 84 bytes each, so byte 5 * 84 = 420 is the red of face 5's first
    // texel.
    EXPECT_EQ(upload.pixels[5 * (16 + 4 + 1) * 4], 6);
    EXPECT_EQ(upload.flags, 1u);
    EXPECT_EQ(cube.GetWrapMode(), 1);
    ASSERT_FALSE(m_Device->params.empty());
    EXPECT_EQ(m_Device->params.back().dimension, kTexDimCUBE);
    EXPECT_EQ(cube.GetRawImageData(), nullptr);
    EXPECT_EQ(Texture::FindTextureByID(cube.GetTextureID()), &cube);
}

TEST_F(CubemapTest, ACubeOfOtherThanSixSquareImagesStaysOffTheDevice)
{
    // Made past the cube's own checks: the upload would read six square faces from the block.
    struct Case
    {
        int width, height, images;
    } cases[] = {{4, 4, 2}, {4, 8, 6}};
    // The first case has square faces but too few, the second has six that are not square, so each
    // half of the logged condition is met alone.
    for (const Case& c : cases)
    {
        LogCapture log;
        Cubemap& cube = NewCubemap();
        // The qualified name bypasses Cubemap's own InitTexture, which would refuse 4 x 8 and turn
        // two images into six.
        ASSERT_TRUE(cube.Texture2D::InitTexture(c.width, c.height, kTexFormatRGBA32, 0, c.images));
        cube.UploadTexture(false);
        EXPECT_TRUE(m_Device->uploadsCube.empty()) << c.height << " " << c.images;
        EXPECT_FALSE(cube.IsUploaded());
        EXPECT_EQ(LogCapture::s_Entries.size(), 1u) << log.AllText();
        EXPECT_NE(log.AllText().find("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"), std::string::npos);
    }
}

TEST_F(CubemapTest, SmoothEdgesNeedsMipMaps)
{
    const int red[6] = {0, 0, 0, 0, 200, 0};
    Cubemap& cube = MakeCubemap(8, false, red);
    cube.SmoothEdges(4);
    // With mip maps this seam texel would become 100, so 0 shows that the call changed nothing.
    EXPECT_EQ(Red(cube, 0, 0, 4), 0);
}

TEST_F(CubemapTest, SmoothEdgesAveragesSeamsAndBlendsTexelsBehindThem)
{
    // Face 0's left column meets face 4's right column.
    const int red[6] = {0, 0, 0, 0, 200, 0};
    Cubemap& narrow = MakeCubemap(64, true, red);
    narrow.SmoothEdges(1);
    // Row 32 is far from the top and bottom edges, so only the side seam acts on it. Both sides
    // get (0 + 200) / 2 = 100; at width 1 the next texels keep their values.
    EXPECT_EQ(Red(narrow, 0, 0, 32), 100);
    EXPECT_EQ(Red(narrow, 0, 1, 32), 0);
    EXPECT_EQ(Red(narrow, 4, 63, 32), 100);
    EXPECT_EQ(Red(narrow, 4, 62, 32), 200);

    // Width 4: three texels behind the seam on each side, weights of the smooth step
    // t^2 (3 - 2t) for t = 3/4, 1/2, 1/4 of their deviation from the seam's average.
    Cubemap& wide = MakeCubemap(64, true, red);
    wide.SmoothEdges(4);
    const int face0[5] = {100, 84, 50, 16, 0};      // 0 + w * 100
    const int face4[5] = {100, 116, 150, 184, 200}; // 200 - w * 100
    // i counts inwards from the seam. At i = 1, t = 3/4 gives w = 0.5625 x 1.5 = 0.84, so 84 on
    // face 0 and 200 - 84 = 116 on face 4. At i = 4 the blend has ended.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Red(wide, 0, i, 32), face0[i]) << i;
        EXPECT_EQ(Red(wide, 4, 63 - i, 32), face4[i]) << i;
    }
}

TEST_F(CubemapTest, AfterSmoothingTheThreeTexelsOfEachCubeCornerAgree)
{
    const int red[6] = {10, 50, 90, 130, 170, 250};
    Cubemap& cube = MakeCubemap(16, true, red);
    cube.SmoothEdges(2);
    // corners[face][i] numbers the cube corner at texel (cx[i], cy[i]), so each number occurs
    // three times. Corner 7 is texel (0, 0) of face 0, (15, 15) of face 2 and (15, 0) of face 4.
    const int corners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7}, {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};
    const int cx[4] = {0, 15, 0, 15}, cy[4] = {0, 0, 15, 15};
    for (int corner = 0; corner < 8; ++corner)
    {
        std::vector<int> values;
        for (int face = 0; face < 6; ++face)
            for (int i = 0; i < 4; ++i)
                if (corners[face][i] == corner)
                    values.push_back(Red(cube, face, cx[i], cy[i]));
        ASSERT_EQ(values.size(), 3u);
        // The faces start with six different reds, so agreement comes from the smoothing; the
        // tolerance of 1 allows for rounding.
        EXPECT_NEAR(values[0], values[1], 1) << corner;
        EXPECT_NEAR(values[0], values[2], 1) << corner;
    }
}

TEST_F(CubemapTest, StoredFormKeepsSourcesAndRefusesBadFaces)
{
    const int red[6] = {1, 2, 3, 4, 5, 6};
    Cubemap& written = MakeCubemap(4, false, red);
    written.GetSourceTextures()[2] = PPtr<Texture2D>(&written);
    SerializedFileWriter writer;
    std::vector<uint8_t> bytes = writer.WriteObjectData(written);
    // Without the explicit return type the lambda would return a copy of the cube instead of a
    // reference.
    auto read = [](const std::vector<uint8_t>& data) -> Cubemap& {
        Cubemap& cube = NewCubemap();
        MemoryCacheReader cache(data);
        BinaryReadTransfer transfer(0);
        transfer.GetReader().InitRead(cache, 0, data.size());
        cube.TransferRead(transfer);
        return cube;
    };
    Cubemap& copy = read(bytes);
    EXPECT_EQ(copy.GetImageCount(), 6);
    EXPECT_EQ(copy.GetSourceTextures().size(), 6u);
    EXPECT_EQ(std::memcmp(copy.GetRawImageData(), written.GetRawImageData(), written.GetRawImageDataSize()), 0);

    // Width patched to 8 (the faces are no longer what the stored size says), or two faces.
    const int32_t eight = 8, two = 2;
    // Each bad stream is a copy with one 32-bit field overwritten: the width at byte 4 or the
    // image count at byte 24.
    std::vector<uint8_t> wrongWidth = bytes;
    std::memcpy(wrongWidth.data() + 4, &eight, 4);
    std::vector<uint8_t> twoFaces = bytes;
    std::memcpy(twoFaces.data() + 24, &two, 4);
    for (const std::vector<uint8_t>* data : {&wrongWidth, &twoFaces})
    {
        LogCapture log;
        m_Device->ClearRecords();
        Cubemap& bad = read(*data);
        // After a refused read there are no pixels to upload, and this step must not add a second
        // log entry to the one counted below.
        bad.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(bad.GetRawImageData(), nullptr);
        EXPECT_TRUE(m_Device->uploadsCube.empty());
        ASSERT_EQ(LogCapture::s_Entries.size(), 1u) << log.AllText();
        EXPECT_NE(LogCapture::s_Entries[0].message.find("Texture '' has"), std::string::npos);
    }
}
