/*
 * Drives SparseTexture against the recording graphics device, covering creation checks, mip counts
 * and tile ranges, and tile uploads with their data checks and colour conversion. The fixture
 * switches the needed capabilities on before a test body runs, and a test that wants a refusal
 * switches them off again. Results are read from two places: the captured log for the error texts,
 * and the device's tileUploads for what got through. Create has to come before the tile calls,
 * since validating a tile of an uncreated texture fails with an error.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/SparseTexture.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <string>
#include <vector>

namespace
{
// A device with sparse textures (tiles of 128 x 128) for every uncompressed format and DXT1.
class SparseTextureTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        gGraphicsCaps.hasSparseTextures = 1;
        // ETC2_RGB is not in this list, and the last refusal in CreateChecksFormatDeviceAndSize
        // depends on that.
        for (int format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatDXT1})
            gGraphicsCaps.supportsSparseTextureFormat[format] = true;
    }
    static SparseTexture& NewSparse() { return *CreateObjectFromCode<SparseTexture>(); }
};

// Searches everything the capture holds, so a message logged earlier under the same capture still
// matches. A check for a fresh message needs a new capture or a text that has not come up yet.
bool HasLogged(const LogCapture& log, const char* text) { return log.AllText().find(text) != std::string::npos; }
} // namespace

TEST_F(SparseTextureTest, CreateChecksFormatDeviceAndSize)
{
    struct Case
    {
        int width, height, format;
        bool sparseDevice;
        const char* error;
    } cases[] = {
        {64, 64, 0, true, "Invalid texture format for SparseTexture"},
        {64, 64, kTexFormatRGBA32, false, "Sparse textures are not supported"},
        {16385, 16, kTexFormatRGBA32, true, "SparseTexture has out of range width / height"},
        {16, 0, kTexFormatRGBA32, true, "SparseTexture has out of range width / height"},
        {64, 64, kTexFormatETC2_RGB, true, "SparseTexture format is not supported on this platform"},
    };
    for (const Case& c : cases)
    {
        // Set again for each row, because the row before may have turned the capability off.
        gGraphicsCaps.hasSparseTextures = c.sparseDevice ? 1 : 0;
        SparseTexture& texture = NewSparse();
        // A new capture for each row keeps one row from passing on the message of another.
        LogCapture log;
        EXPECT_FALSE(texture.Create(c.width, c.height, c.format, 1, false)) << c.error;
        EXPECT_TRUE(HasLogged(log, c.error)) << c.error << ": " << log.AllText();
        EXPECT_FALSE(texture.IsCreated());
        DeleteObjectNow(&texture);
    }
    // Without sparse textures tile calls return silently.
    gGraphicsCaps.hasSparseTextures = 0;
    SparseTexture& refused = NewSparse();
    LogCapture log;
    // The texture was not created either, yet nothing is logged, whereas ValidateTile on a capable
    // device reports an uncreated texture.
    refused.UnloadTile(0, 0, 0);
    EXPECT_EQ(log.AllText(), "");
    EXPECT_TRUE(m_Device->tileUploads.empty());
}

TEST_F(SparseTextureTest, MipCountsAndTileRanges)
{
    SparseTexture& texture = NewSparse();
    ASSERT_TRUE(texture.Create(300, 200, kTexFormatRGBA32, -1, false));
    EXPECT_EQ(texture.GetMipmapCount(), 9);   // floor(log2(300)) + 1
    EXPECT_EQ(texture.GetTileWidth(), 128);
    // The last argument of Create comes out inverted: false is stored as 1, and true as 0 for the
    // clamped texture below.
    EXPECT_EQ(texture.GetStoredColorSpace(), 1);
    EXPECT_EQ(Texture::FindTextureByID(texture.GetTextureID()), &texture);
    // Three tiles across 300 texels (and two up 200) at every level.
    for (int level = 0; level < 9; ++level)
    {
        // The range does not shrink with the level: level 8 is a single texel, and tile (2, 1) is
        // still accepted there.
        EXPECT_TRUE(texture.ValidateTile(2, 1, level)) << level;
        LogCapture log;
        EXPECT_FALSE(texture.ValidateTile(3, 0, level)) << level;
        EXPECT_TRUE(HasLogged(log, "Invalid tile X index for sparse texture tile upload"));
        EXPECT_FALSE(texture.ValidateTile(0, 2, level));
        EXPECT_TRUE(HasLogged(log, "Invalid tile Y index for sparse texture tile upload"));
    }
    LogCapture log;
    EXPECT_FALSE(texture.ValidateTile(0, 0, 9));
    EXPECT_TRUE(HasLogged(log, "Invalid mip level for sparse texture tile upload"));
    SparseTexture& clamped = NewSparse();
    // Forty levels are asked for, but 16, 8, 4, 2, 1 gives five, so the count is cut to that.
    ASSERT_TRUE(clamped.Create(16, 16, kTexFormatRGBA32, 40, true));
    EXPECT_EQ(clamped.GetMipmapCount(), 5);
    EXPECT_EQ(clamped.GetStoredColorSpace(), 0);
    SparseTexture& notCreated = NewSparse();
    EXPECT_FALSE(notCreated.ValidateTile(0, 0, 0));
    EXPECT_TRUE(HasLogged(log, "Uploading sparse texture tile before the texture is initialized!"));
}

TEST_F(SparseTextureTest, TileUploadsCheckTheirDataAndConvertColours)
{
    SparseTexture& texture = NewSparse();
    ASSERT_TRUE(texture.Create(300, 200, kTexFormatRGB24, 1, false));
    // The last column of tiles is 128 wide too: the extent is the level's size capped at the tile.
    const std::vector<ColorRGBA32> colors(128 * 128, ColorRGBA32{10, 20, 30, 40});
    LogCapture log;
    // One colour short of the 16384 a full tile takes, so the upload is refused before it reaches
    // the device.
    texture.UpdateTile(0, 0, 0, colors.data(), 128 * 128 - 1);
    EXPECT_TRUE(HasLogged(log, "Not enough data passed for sparse texture tile upload"));
    EXPECT_TRUE(m_Device->tileUploads.empty());
    // The last argument counts colours here, not bytes; for UpdateTileRaw below it is the byte
    // size.
    texture.UpdateTile(1, 0, 0, colors.data(), int(colors.size()));
    ASSERT_EQ(m_Device->tileUploads.size(), 1u);
    EXPECT_EQ(m_Device->tileUploads[0].dataSize, 128 * 128 * 3);   // converted to RGB24
    EXPECT_EQ(m_Device->tileUploads[0].rowPitch, 128 * 3);
    EXPECT_EQ(m_Device->tileUploads[0].tileX, 1);
    texture.UpdateTileRaw(0, 0, 0, nullptr, 0);   // unloading needs no data
    texture.UnloadTile(2, 1, 0);
    ASSERT_EQ(m_Device->tileUploads.size(), 3u);
    EXPECT_FALSE(m_Device->tileUploads[2].hasData);
    std::vector<uint8_t> raw(100);
    // A full RGB24 tile needs 49152 bytes, so 100 are refused and the count of uploads stays at
    // three.
    texture.UpdateTileRaw(0, 0, 0, raw.data(), int(raw.size()));
    EXPECT_EQ(m_Device->tileUploads.size(), 3u);

    SparseTexture& compressed = NewSparse();
    ASSERT_TRUE(compressed.Create(256, 256, kTexFormatDXT1, 1, false));
    // There are enough colours for a whole tile, so it is the compressed format that causes the
    // refusal.
    compressed.UpdateTile(0, 0, 0, colors.data(), int(colors.size()));
    EXPECT_TRUE(HasLogged(log, "Can't upload color data into a compressed sparse texture"));
    EXPECT_EQ(m_Device->tileUploads.size(), 3u);
    // Destroying a created texture deletes its device texture.
    const TextureID id = compressed.GetTextureID();
    // The id was copied beforehand because the object can't be asked for it after this call.
    DeleteObjectNow(&compressed);
    ASSERT_FALSE(m_Device->deleted.empty());
    EXPECT_EQ(m_Device->deleted.back(), id);
}
