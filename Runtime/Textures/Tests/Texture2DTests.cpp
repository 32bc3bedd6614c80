/*
 * Follows 2D textures from allocation to the device: size and format checks, mip chain layout,
 * uploads where non-power-of-two sizes are restricted, storing and loading, freeing of pixels, and
 * the upload queue. A typical test builds a texture, writes known bytes into its raw image data,
 * triggers an upload or a read, and compares the result with what the recording device kept.
 * Pixels therefore have to be in place before the upload. Device capabilities are globals that a
 * test sets before it makes its textures, because wrap mode and device size are already checked
 * ahead of the upload. ClearRecords separates the uploads of the preparation from those being
 * tested.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/Texture2D.h"
#include "Textures/TextureUploadQueue.h"

#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"
#include "TestSupport/TempFolder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdlib.h>
#include <thread>

namespace
{
// Creates the object without any pixels; InitTexture or a read has to follow before its raw data
// can be used. The cast holds because the class asked for is Texture2D's own.
Texture2D& NewTexture()
{
    return *static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// EXPECT_TRUE is used because a fatal assertion can't stand in a function that returns a value. A
// failed InitTexture is thus reported, but the texture is still handed back. The pixels are not
// cleared: they hold 0xCD until the test writes them.
Texture2D& MakeTexture(int width, int height, int format, bool mipMap)
{
    Texture2D& texture = NewTexture();
    EXPECT_TRUE(texture.InitTexture(width, height, format, mipMap ? Texture2D::kMipmapMask : 0, 1));
    return texture;
}

// RGBA32 level 0 with pixel (x, y) = (x, y, 7, 255): every texel tells where it came from.
void FillCoordinates(Texture2D& texture)
{
    // Fills level 0 and nothing else, so the smaller levels keep their old bytes until
    // RebuildMipMap runs. The format must have four bytes per pixel.
    uint8_t* p = texture.GetRawImageData();
    for (int y = 0; y < texture.GetDataHeight(); ++y)
        for (int x = 0; x < texture.GetDataWidth(); ++x, p += 4)
        {
            // A coordinate fits its byte up to 255; the largest texture filled in these tests is
            // 100 x 60.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            p[3] = 255;
        }
}

// Addresses level 0 of an upload with four bytes per pixel. For example (127, 10) in a 128 wide
// upload is byte (10 * 128 + 127) * 4 = 5628. It doesn't work for block formats.
const uint8_t* Texel(const RecordedUpload& upload, int x, int y) { return upload.pixels.data() + (size_t(y) * upload.width + x) * 4; }

// Reads stored bytes into a fresh texture the way a file read does.
Texture2D& ReadTexture(const std::vector<uint8_t>& bytes)
{
    // Stops after the transfer: OnLoadedOrCreated is left to the caller, so a test can look at the
    // fields as they were read.
    Texture2D& texture = NewTexture();
    MemoryCacheReader cache(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetReader().InitRead(cache, 0, bytes.size());
    texture.TransferRead(transfer);
    return texture;
}

class Texture2DTest : public TextureTest
{
};
} // namespace

TEST_F(Texture2DTest, InitTextureChecksSizeAndFormat)
{
    LogCapture log;
    Texture2D& texture = NewTexture();
    // 10000 is the largest side accepted and 10001 the first refused. Alpha8 with a height of 1
    // keeps the allocation at 10000 bytes.
    EXPECT_TRUE(texture.InitTexture(10000, 1, kTexFormatAlpha8, 0, 1));
    EXPECT_FALSE(texture.InitTexture(10001, 1, kTexFormatAlpha8, 0, 1));
    EXPECT_FALSE(texture.InitTexture(4, 4, 15, 0, 1));
    EXPECT_EQ(texture.GetDataWidth(), 10000); // failures leave the texture as it was
    const std::string text = log.AllText();
    EXPECT_NE(text.find("Texture has out of range width / height"), std::string::npos);
    EXPECT_NE(text.find("TextureFormat is invalid!"), std::string::npos);
}

TEST_F(Texture2DTest, NewPixelsReadAsCDAndTheChainIsLaidOutByLevel)
{
    Texture2D& texture = MakeTexture(8, 4, kTexFormatRGBA32, true);
    EXPECT_EQ(texture.CountMipmaps(), 4);
    // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1, stored one after another without gaps: 43
    // pixels, 172 bytes. Level 2 therefore starts at byte 160.
    EXPECT_EQ(texture.GetCompleteImageSize(), (32 + 8 + 2 + 1) * 4);
    EXPECT_EQ(texture.GetMipLevelOffset(2), (32 + 8) * 4);
    // The fatal assertion stops at the first wrong byte instead of reporting up to 172 of them.
    for (int i = 0; i < texture.GetCompleteImageSize(); ++i)
        ASSERT_EQ(texture.GetRawImageData()[i], 0xCD) << i;
}

TEST_F(Texture2DTest, RestrictedNPOTWithoutMipsKeepsItsSizeAndClamps)
{
    gGraphicsCaps.npotSupport = 1;
    Texture2D& texture = MakeTexture(100, 60, kTexFormatRGBA32, false);
    // Nobody set the wrap mode: the texture took on clamping by itself because of its size and the
    // restricted device.
    EXPECT_EQ(texture.GetWrapMode(), 1);
    texture.UploadTexture(false);
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    EXPECT_EQ(m_Device->uploads2D[0].width, 100);
    EXPECT_EQ(m_Device->uploads2D[0].height, 60);
    // One upload at the original size is enough, so no second, unscaled texture exists and the
    // texel size stays 1 / 100.
    EXPECT_FALSE(texture.IsUnscaledUploaded());
    EXPECT_EQ(texture.GetTexelSizeX(), 1.0f / 100.0f);
}

TEST_F(Texture2DTest, MipMappedNPOTOnRestrictedDeviceGetsScaledAndUnscaledTextures)
{
    gGraphicsCaps.npotSupport = 1;
    Texture2D& texture = MakeTexture(100, 60, kTexFormatRGBA32, true);
    FillCoordinates(texture);
    // Needed before the upload: FillCoordinates wrote level 0 alone, and the level 1 check at the
    // end reads bytes that come from here.
    texture.RebuildMipMap();
    texture.UploadTexture(false);
    // The order matters to the references below: the scaled texture goes up first, then the
    // unscaled one.
    ASSERT_EQ(m_Device->uploads2D.size(), 2u);
    const RecordedUpload& scaled = m_Device->uploads2D[0];
    const RecordedUpload& unscaled = m_Device->uploads2D[1];
    EXPECT_EQ(scaled.texture, texture.GetTextureID());
    EXPECT_EQ(unscaled.texture, texture.GetUnscaledTextureIDRaw());
    EXPECT_EQ(texture.GetUnscaledTextureID(), texture.GetUnscaledTextureIDRaw());
    for (const RecordedUpload* upload : {&scaled, &unscaled})
    {
        // 100 x 60 is raised to the next powers of two, 128 x 64, which has eight levels down to 1
        // x 1. Both textures carry the whole chain, 10923 pixels or 43692 bytes.
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_EQ(upload->dataSize, CalculateFullMipChainSize(128, 64, kTexFormatRGBA32));
    }
    EXPECT_EQ(texture.GetTexelSizeX(), 1.0f / 128.0f);

    // The scaled texture stretches the pixels over the whole device size.
    EXPECT_EQ(Texel(scaled, 0, 0)[0], 0);
    // A lower bound rather than 99 and 59, since filtering may mix in neighbours of the last
    // column and row.
    EXPECT_GE(Texel(scaled, 127, 63)[0], 98);
    EXPECT_GE(Texel(scaled, 127, 63)[1], 58);
    // The unscaled one holds them top-left, the last column and row repeated beyond.
    for (auto [x, y, ex, ey] : {std::array<int, 4>{0, 0, 0, 0}, {99, 59, 99, 59}, {42, 17, 42, 17}, {127, 10, 99, 10}, {5, 63, 5, 59},
                                {127, 63, 99, 59}})
    {
        EXPECT_EQ(Texel(unscaled, x, y)[0], ex) << x << "," << y;
        EXPECT_EQ(Texel(unscaled, x, y)[1], ey) << x << "," << y;
    }
    // Device level 1 (64 x 32) comes from data level 1 (50 x 30).
    const uint8_t* level1 = unscaled.pixels.data() + 128 * 64 * 4;
    // This is the last texel of device level 1, beyond the 50 x 30 pixels of data, so it has to be
    // a repeated edge. Blue is 7 in every source pixel and stays 7 when averaged; bytes left
    // unwritten would show.
    EXPECT_EQ(level1[(31 * 64 + 63) * 4 + 2], 7);
}

TEST_F(Texture2DTest, RestrictedNPOTCoversCompressedFormatsUnlessTheDeviceExcludesThem)
{
    gGraphicsCaps.npotSupport = 1;
    struct Case { int format; bool excluded; bool direct; };
    // The third case shows that the exclusion touches compressed formats alone: RGBA32 is still
    // taken directly with the flag set.
    for (const Case c : {Case{kTexFormatDXT1, false, true}, Case{kTexFormatDXT1, true, false}, Case{kTexFormatRGBA32, true, true}})
    {
        // Set before the texture is made, so that its whole life sees the same device.
        gGraphicsCaps.npotCompressedExcluded = c.excluded;
        // 12 x 8: whole blocks, not a power of two, no mip maps.
        Texture2D& texture = MakeTexture(12, 8, c.format, false);
        EXPECT_EQ(texture.CanUseNonPowerOfTwoSize(), c.direct) << c.format << " " << c.excluded;
        // Drops the uploads of the case before, so that index 0 belongs to this one.
        m_Device->uploads2D.clear();
        texture.UploadTexture(false);
        // Taken as it is: the 12 x 8 data goes up in its own format; else a copy resampled to the
        // power-of-two device size, decompressed.
        ASSERT_FALSE(m_Device->uploads2D.empty());
        EXPECT_EQ(m_Device->uploads2D[0].format, c.direct ? c.format : int(kTexFormatRGBA32)) << c.format << " " << c.excluded;
        // 12 is raised to 16, while the height of 8 is a power of two already.
        EXPECT_EQ(m_Device->uploads2D[0].width, c.direct ? 12 : 16);
    }
}

TEST_F(Texture2DTest, CompressedNPOTCopiesItsBlocksIntoAZeroFilledGrid)
{
    gGraphicsCaps.npotSupport = 1;
    // 10 x 4: three blocks wide, raised to 12 and then to 16 on the device.
    Texture2D& texture = MakeTexture(10, 4, kTexFormatDXT1, false);
    EXPECT_EQ(texture.GetGLWidth(), 16);
    EXPECT_EQ(texture.GetGLHeight(), 4);
    // White, black, white opaque blocks.
    const uint8_t blocks[24] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    std::memcpy(texture.GetRawImageData(), blocks, 24);
    texture.UploadTexture(false);
    ASSERT_EQ(m_Device->uploads2D.size(), 2u);
    const RecordedUpload& scaled = m_Device->uploads2D[0];
    const RecordedUpload& unscaled = m_Device->uploads2D[1];
    EXPECT_EQ(scaled.format, kTexFormatRGBA32);
    EXPECT_EQ(scaled.width, 16);
    EXPECT_EQ(Texel(scaled, 0, 0)[0], 255);
    // Column 7 of 16 falls near the middle of the source, inside the black block that covers
    // columns 4 to 7.
    EXPECT_EQ(Texel(scaled, 7, 2)[0], 0);
    EXPECT_EQ(Texel(scaled, 15, 3)[0], 255);
    EXPECT_EQ(unscaled.format, kTexFormatDXT1);
    // The 16 x 4 device size takes four blocks of 8 bytes, but the texture has three. The first 24
    // bytes must be the original blocks untouched, and the fourth block must be zero.
    ASSERT_EQ(unscaled.pixels.size(), 32u);
    EXPECT_EQ(std::memcmp(unscaled.pixels.data(), blocks, 24), 0);
    EXPECT_EQ(std::vector<uint8_t>(unscaled.pixels.begin() + 24, unscaled.pixels.end()), std::vector<uint8_t>(8, 0));
}

TEST_F(Texture2DTest, MasterLimitSkipsLevelsButKeepsOne)
{
    Texture::SetMasterTextureLimit(2, false);
    MakeTexture(256, 256, kTexFormatRGBA32, true).UploadTexture(false);
    MakeTexture(2, 2, kTexFormatRGBA32, true).UploadTexture(false);
    MakeTexture(8, 8, kTexFormatRGBA32, false).UploadTexture(false);
    ASSERT_EQ(m_Device->uploads2D.size(), 3u);
    // The skip is the smaller of the limit and the level count less one. 256 x 256 has nine levels
    // and skips 2; 2 x 2 has two and skips 1; a texture without mip maps skips 0.
    EXPECT_EQ(m_Device->uploads2D[0].skipMipLevels, 2);
    EXPECT_EQ(m_Device->uploads2D[1].skipMipLevels, 1);
    EXPECT_EQ(m_Device->uploads2D[2].skipMipLevels, 0);
}

TEST_F(Texture2DTest, UploadFlagsRecreateFirstAndOnRequest)
{
    Texture2D& texture = NewTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kUploadFlagBit1, 1));
    texture.UploadTexture(false);
    texture.UploadTexture(false);
    texture.UploadTexture(true);
    ASSERT_EQ(m_Device->uploads2D.size(), 3u);
    // The texture's own flag arrives as 2 in all three uploads. The 1 for recreating joins it on
    // the first upload and when the argument asks for it, which gives 3, 2, 3.
    EXPECT_EQ(m_Device->uploads2D[0].flags, 3u);
    EXPECT_EQ(m_Device->uploads2D[1].flags, 2u);
    EXPECT_EQ(m_Device->uploads2D[2].flags, 3u);
}

TEST_F(Texture2DTest, ApplyMakingUnreadableFreesPixelsAndRefusesUnload)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32, true);
    // The second argument makes the texture unreadable, so its pixels are freed once they are on
    // the device.
    texture.Apply(true, true);
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
    EXPECT_EQ(texture.GetCompleteImageSize(), 0);
    EXPECT_TRUE(texture.IsUploaded());
    // Without the force argument the unload is refused: the pixels are gone and this texture has
    // no file to read them from, so the device copy is the last one.
    texture.UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_TRUE(m_Device->deleted.empty());
    // Removes the upload made by Apply, so that the next check sees new uploads only.
    m_Device->ClearRecords();
    texture.UploadToGfxDevice(); // cannot reload: nothing
    EXPECT_TRUE(m_Device->uploads2D.empty());
    // Forcing drops the device texture even though it can't be restored.
    texture.UnloadFromGfxDevice(true);
    EXPECT_FALSE(texture.IsUploaded());
}

TEST_F(Texture2DTest, AnUnreadableTextureIsReadAgainFromItsFileKeepingItsRunTimeSettings)
{
    const std::string folder = MakeTemporaryFolder("orbel-textures-");
    const std::string path = folder + "/textures.assets";
    {
        Texture2D& stored = MakeTexture(4, 4, kTexFormatRGBA32, false);
        FillCoordinates(stored);
        // Stored as unreadable, so the loaded texture drops its pixels after its first upload and
        // a later upload has to go back to the file.
        stored.SetIsReadable(false);
        SerializedFileWriter writer;
        // The local ID 1 given here is the one the lookup below uses together with the path.
        writer.AddObject(&stored, 1);
        ASSERT_TRUE(writer.WriteToFile(path));
        // The original goes away before the load, so the texture resolved below has to come from
        // the file.
        DeleteObjectNow(&stored);
    }
    CreatePersistentManager();
    Texture2D* texture = PPtr<Texture2D>(GetPersistentManager().InstanceIDFromPathAndLocalID(path, 1)).Resolve();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded()); // the load's awake uploaded it and dropped the pixels
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    // Changed after loading and not written to the file, so reading the file again must not bring
    // the stored value back.
    texture->SetFilterMode(0);
    // The same unforced call that is refused for a texture without a file works here, because the
    // pixels can be read again.
    texture->UnloadFromGfxDevice(false);
    EXPECT_FALSE(texture->IsUploaded());

    m_Device->ClearRecords();
    texture->UploadToGfxDevice();
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    // Pixel (3, 2) was stored as (3, 2, 7, 255), which shows that the new upload carries the
    // file's pixels.
    EXPECT_EQ(Texel(m_Device->uploads2D[0], 3, 2)[0], 3);
    EXPECT_EQ(Texel(m_Device->uploads2D[0], 3, 2)[1], 2);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetFilterMode(), 0);
    // The sampler settings have to be sent again after the reload, with the run-time filter mode.
    ASSERT_FALSE(m_Device->params.empty());
    EXPECT_EQ(m_Device->params.back().texture, texture->GetTextureID());
    EXPECT_EQ(m_Device->params.back().filter, 0);
    // The texture goes first, then the manager, and last the folder holding the file they read
    // from.
    DeleteObjectNow(texture);
    CleanupPersistentManager();
    std::filesystem::remove_all(folder);
}

TEST_F(Texture2DTest, RebuildMipMapAveragesAndRefusesCompressedFormats)
{
    Texture2D& texture = MakeTexture(2, 2, kTexFormatAlpha8, true);
    const uint8_t level0[4] = {0, 100, 100, 200};
    std::memcpy(texture.GetRawImageData(), level0, 4);
    texture.RebuildMipMap();
    // (0 + 100 + 100 + 200) / 4 = 100. Index 4 is the single pixel of level 1, right behind the
    // four bytes of level 0.
    EXPECT_EQ(texture.GetRawImageData()[4], 100);

    LogCapture log;
    MakeTexture(4, 4, kTexFormatDXT1, true).RebuildMipMap();
    EXPECT_NE(log.AllText().find("Rebuilding mipmaps of compressed textures is not supported"), std::string::npos);
}

TEST_F(Texture2DTest, StoredFormRoundTripsThroughOurWriter)
{
    Texture2D& written = MakeTexture(8, 4, kTexFormatRGBA32, true);
    // Levels 1 to 3 keep their 0xCD bytes, which is fine here: the comparison below wants equal
    // bytes over the whole chain, not a proper mip chain.
    FillCoordinates(written);
    written.SetName("ground");
    written.SetFilterMode(2);
    written.SetWrapMode(1);
    written.SetUsageMode(3);
    written.SetStoredColorSpace(1);
    written.SetIsReadable(false);
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(written);

    Texture2D& read = ReadTexture(bytes);
    EXPECT_STREQ(read.GetName(), "ground");
    EXPECT_EQ(read.GetDataWidth(), 8);
    EXPECT_EQ(read.GetDataHeight(), 4);
    EXPECT_TRUE(read.HasMipMap());
    EXPECT_FALSE(read.IsReadable());
    EXPECT_EQ(read.GetFilterMode(), 2);
    EXPECT_EQ(read.GetWrapMode(), 1);
    EXPECT_EQ(read.GetUsageMode(), 3);
    EXPECT_EQ(read.GetStoredColorSpace(), 1);
    EXPECT_EQ(read.GetDimension(), kTexDim2D);
    // Fatal, because the comparison after it would read past the shorter block if the sizes
    // differed.
    ASSERT_EQ(read.GetCompleteImageSize(), written.GetCompleteImageSize());
    EXPECT_EQ(std::memcmp(read.GetRawImageData(), written.GetRawImageData(), read.GetRawImageDataSize()), 0);
    // The texel size is not a stored field; it has to be worked out from the width that was read.
    EXPECT_EQ(read.GetTexelSizeX(), 1.0f / 8.0f);
}

TEST_F(Texture2DTest, BadStoredFieldsLoadWithoutPixelsAndOneError)
{
    // Offsets in the stored form after the name "Rock" (8 bytes): width, height, complete size,
    // format; then the bools, image count, dimension, the four sampler settings, usage mode,
    // colour space and the pixel blob's length.
    Texture2D& good = MakeTexture(4, 4, kTexFormatRGBA32, false);
    good.SetName("Rock");
    SerializedFileWriter writer;
    const std::vector<uint8_t> bytes = writer.WriteObjectData(good);
    const size_t kWidth = 8, kHeight = 12, kSize = 16, kFormat = 20, kImageCount = 28, kBlobLength = 60;
    // Copies the good bytes, cut to the first keep of them, and overwrites 32-bit fields at the
    // given offsets. The offsets must lie inside the part that is kept, as there is no check.
    auto patched = [&](std::initializer_list<std::pair<size_t, int32_t>> fields, size_t keep = SIZE_MAX) {
        std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + std::min(keep, bytes.size()));
        for (auto [offset, value] : fields)
            std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    // Guards the offsets above: 60 bytes of fields, 4 for the blob's length and 4 * 4 * 4 of
    // pixels make 128. If the stored layout changes, the test stops here instead of patching the
    // wrong fields.
    ASSERT_EQ(bytes.size(), kBlobLength + 4 + 64);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"negative width", patched({{kWidth, -4}})},
        {"width above 10000", patched({{kWidth, 10001}})},
        {"invalid format", patched({{kFormat, 16}})},
        {"complete size off", patched({{kSize, 60}})},
        {"image count off", patched({{kImageCount, 2}})},
        {"truncated blob", std::vector<uint8_t>(bytes.begin(), bytes.end() - 8)},
        {"height that changes the size", patched({{kHeight, 5}})},
        // No image and no pixels: the upload would read a whole image from the empty block.
        {"a size but no images", patched({{kImageCount, 0}, {kBlobLength, 0}}, kBlobLength + 4)},
    };
    // The size checks rest on the stored 64 bytes: a complete size of 60 contradicts them, and a
    // height of 5 would need 80. The truncated blob still announces 64 bytes but has 56 left.
    for (const Case& c : cases)
    {
        LogCapture log;
        m_Device->ClearRecords();
        Texture2D& read = ReadTexture(c.data);
        // ReadTexture does not run this step, and it is the one that would upload, so the check
        // for no uploads needs it.
        read.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(read.GetRawImageData(), nullptr) << c.what;
        EXPECT_TRUE(m_Device->uploads2D.empty()) << c.what;
        int naming = 0;
        // Counts error entries that name the texture, adding 0 or 1 for each. Exactly one must
        // appear: none would hide the bad data, and more would repeat the complaint.
        for (const LogCapture::Entry& entry : LogCapture::s_Entries)
            naming += entry.logType == kLogTypeError && entry.message.find("Texture 'Rock' has") != std::string::npos;
        EXPECT_EQ(naming, 1) << c.what << ": " << log.AllText();
    }
}

TEST_F(Texture2DTest, AwakeUploadsUnlessNothingIsThereOrItIsAlreadyUp)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatRGBA32, false);
    texture.OnLoadedOrCreated(kDidCopyOrCreate);
    EXPECT_EQ(m_Device->uploads2D.size(), 1u);
    // The texture is on the device already, so waking it again adds no upload.
    texture.OnLoadedOrCreated(kDidLoadThreaded);
    EXPECT_EQ(m_Device->uploads2D.size(), 1u);
    Texture2D& empty = NewTexture();
    empty.OnLoadedOrCreated(kDidCopyOrCreate);
    EXPECT_EQ(m_Device->uploads2D.size(), 1u);
}

TEST_F(Texture2DTest, TheUploadQueueUploadsTexturesWithPixels)
{
    Texture2D& small = MakeTexture(4, 4, kTexFormatRGBA32, false);
    Texture2D& large = MakeTexture(512, 512, kTexFormatRGBA32, false); // 1 MB: drained under the lock
    Texture2D& gone = MakeTexture(4, 4, kTexFormatRGBA32, false);
    Texture2D& unreadable = MakeTexture(4, 4, kTexFormatRGBA32, false);
    unreadable.SetIsReadable(false);
    // Uploading an unreadable texture frees its pixels, so it enters the queue with nothing to
    // send.
    unreadable.UploadTexture(false);
    m_Device->ClearRecords();
    for (Texture2D* texture : {&small, &large, &gone, &unreadable})
        QueueTextureForUpload(*texture);
    // Deleted while still queued: the drain has to pass over it without touching the object.
    DeleteObjectNow(&gone);
    UploadQueuedTextures();
    // Of the four queued, the two with pixels go up, in the order they were queued.
    ASSERT_EQ(m_Device->uploads2D.size(), 2u);
    EXPECT_EQ(m_Device->uploads2D[0].texture, small.GetTextureID());
    EXPECT_EQ(m_Device->uploads2D[1].texture, large.GetTextureID());
    // A second drain finds nothing, so uploaded textures do not stay in the queue.
    UploadQueuedTextures();
    EXPECT_EQ(m_Device->uploads2D.size(), 2u);
}

TEST_F(Texture2DTest, TheLoadingThreadQueuesDuringSmallDrainsAndWaitsOutLargeOnes)
{
    // A loading thread queues a texture from inside the drain's upload of a batch: below 512 KB
    // the queue is open meanwhile, above it the queue stays locked until the drain is done.
    struct Case
    {
        int side;
        bool queuedDuringUpload;
    } cases[] = {{256, true}, {512, false}}; // 256 KB and 1 MB of RGBA32
    for (const Case& c : cases)
    {
        Texture2D& batch = MakeTexture(c.side, c.side, kTexFormatRGBA32, false);
        Texture2D& late = MakeTexture(4, 4, kTexFormatRGBA32, false);
        QueueTextureForUpload(batch);
        std::mutex mutex;
        std::condition_variable changed;
        bool queued = false, queuedDuringUpload = false;
        std::thread loader;
        // Called by the device in the middle of the drain, on the draining thread, which is how
        // the test gets to act while a batch is being uploaded.
        m_Device->onUpload2D = [&](TextureID id) {
            // Reacts to the batch texture and just once. Assigning to a std::thread that is still
            // joinable would end the program.
            if (id != batch.GetTextureID() || loader.joinable())
                return;
            loader = std::thread([&] {
                // With the queue locked the loader blocks in this call, so queued stays false
                // until the drain lets go.
                QueueTextureForUpload(late);
                std::lock_guard<std::mutex> lock(mutex);
                queued = true;
                changed.notify_all();
            });
            // However long a locked queue is waited on, the loader stays out; an open one lets
            // it in at once.
            std::unique_lock<std::mutex> lock(mutex);
            // Returns the value of queued when the wait ends. The predicate covers a loader that
            // finished before the wait began. The open case may take up to 10 seconds on a slow
            // machine but normally ends early; the locked case uses up its full 100 ms.
            queuedDuringUpload = changed.wait_for(lock, std::chrono::milliseconds(c.queuedDuringUpload ? 10000 : 100), [&] { return queued; });
        };
        UploadQueuedTextures();
        ASSERT_TRUE(loader.joinable()) << c.side;
        // Joined after the drain, not in the callback: with the large batch the loader can't
        // finish until the drain has released the queue, so waiting for it there would hang.
        loader.join();
        // The callback holds references to locals of this pass and must be gone before they are.
        m_Device->onUpload2D = nullptr;
        EXPECT_EQ(queuedDuringUpload, c.queuedDuringUpload) << c.side;
        // What the loader queued goes up with the next drain.
        m_Device->ClearRecords();
        UploadQueuedTextures();
        ASSERT_EQ(m_Device->uploads2D.size(), 1u) << c.side;
        EXPECT_EQ(m_Device->uploads2D[0].texture, late.GetTextureID()) << c.side;
    }
}

TEST_F(Texture2DTest, CopyToImageScalesAndDecompresses)
{
    Texture2D& texture = MakeTexture(4, 4, kTexFormatDXT1, false);
    // Both end colours are 0xF800, low byte first, which is full red in 5:6:5, and the index bits
    // are all 0. This one block covers the whole 4 x 4 texture.
    const uint8_t red565[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    std::memcpy(texture.GetRawImageData(), red565, 8);
    uint8_t pixels[2 * 2 * 4] = {};
    // The 8 is the row length in bytes: two pixels of four bytes.
    ImageBuffer destination(2, 2, 8, kTexFormatRGBA32, pixels);
    ASSERT_TRUE(texture.CopyToImage(destination, 0));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 255);

    // PVRTC 4 bits per pixel, 8 x 8 (two blocks each way): every block's colours A and B opaque
    // red (5-5-5 with the opaque bit), modulation 0: red everywhere, resampled to 16 x 16.
    Texture2D& pvrtc = MakeTexture(8, 8, kTexFormatPVRTC_RGBA4, false);
    // The first four bytes are the modulation. Each colour is 0xFC00: the top bit marks it opaque,
    // the next five are red at 31, green and blue are 0.
    const uint8_t redBlock[8] = {0, 0, 0, 0, 0x00, 0xFC, 0x00, 0xFC};
    for (int block = 0; block < 4; ++block)
        std::memcpy(pvrtc.GetRawImageData() + block * 8, redBlock, 8);
    // Filled with 7, which is neither 255 nor 0, so a pixel the copy missed would fail the checks.
    std::vector<uint8_t> large(16 * 16 * 4, 7);
    ASSERT_TRUE(pvrtc.CopyToImage(ImageBuffer(16, 16, 64, kTexFormatRGBA32, large.data()), 0));
    // The first pixel, one from the inside (149, at x 5, y 9) and the last of the 256.
    for (int pixel : {0, 9 * 16 + 5, 255})
    {
        EXPECT_EQ(large[size_t(pixel) * 4 + 0], 255) << pixel;
        EXPECT_EQ(large[size_t(pixel) * 4 + 1], 0) << pixel;
        EXPECT_EQ(large[size_t(pixel) * 4 + 2], 0) << pixel;
        EXPECT_EQ(large[size_t(pixel) * 4 + 3], 255) << pixel;
    }

    LogCapture log;
    Texture2D& empty = NewTexture();
    // A texture without pixels answers false and logs an error.
    EXPECT_FALSE(empty.CopyToImage(destination, 0));
    EXPECT_NE(log.AllText().find("Texture is not accessible."), std::string::npos);
}
