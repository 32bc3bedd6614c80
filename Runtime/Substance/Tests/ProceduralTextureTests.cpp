// Procedural textures, substance archives and the system's life with the engine's objects: the
// texture calls on a recording device, the stored forms through our writer, and the uploads on
// the headless device at the run's level (ES 3.0, or 2.0 when the driver is told so).

#include "TestSupport/SubstanceTestMaterial.h"
#include "TestSupport/SubstanceTestObjects.h"

#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/TextureSampling.h"
#include "TestSupport/TextureTestSupport.h"

#include "Foundation/Math/Color.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PPtr.h"
#include "ObjectModel/PlayerLoopSteps.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Substance/ProceduralMaterial.h"
#include "Substance/ProceduralTexture.h"
#include "Substance/SubstanceArchive.h"
#include "Substance/SubstanceModule.h"
#include "Textures/TexturesModule.h"
#include "Transfer/Cache/MemoryCache.h"
#include "Transfer/Transfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

// Exercises procedural textures, their materials, archives and the background queue through two
// fixtures that register the classes before a test and destroy the remaining objects after it, so
// a test may leave what Make returned to it. The first fixture installs a recording device whose
// lists of uploads and deletions the tests inspect; the second draws a texture through a sampler
// program and compares the pixels. Tests that need the global system start it with
// RunClassPostInitCallbacks, while the last test builds a local one and runs the worker pass
// itself. Buffers made by KitRecord stay with the test, which frees them after the upload.
ORBEL_DECLARE_CLASS_ENTRY(Material);

namespace
{
typedef std::vector<uint8_t> Bytes;

// The order matters: the object runtime comes first, then the class entries, then the two passes
// that act on those entries. Post-init callbacks are left to the tests, so GetSubstanceSystem()
// stays null until a test runs them.
void StartSubstanceClasses()
{
    InitObjectRuntime();
    RegisterTextureClasses();
    RegisterClass_Material();
    RegisterSubstanceClasses();
    RunClassRegistrations();
    RunClassInitCallbacks();
}

void StopSubstanceClasses()
{
    // The objects are gathered into a list before the first deletion, because deleting changes the
    // set that would otherwise be walked. The loop relies on no deletion also destroying another
    // object of the list, since its pointer would then dangle.
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    // The master limit is static state that outlives the objects, so a value set by one test would
    // make the next one skip levels.
    Texture::SetMasterTextureLimit(0, false);
    // Class cleanup runs after the objects are gone and before the runtime that the classes were
    // registered with is shut down.
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
}

// A record the way the kit hands one over: pixels of the whole chain from the substance
// allocator, the caller owning them.
SubstanceTexture KitRecord(int width, int height, int mipCount, uint8_t fill)
{
    // Counts the levels down to 1 x 1 by halving the longer side: 512 x 256 takes nine halvings,
    // which gives 10 levels.
    int levels = 1;
    for (int side = width > height ? width : height; side > 1; side /= 2)
        ++levels;
    // An explicit count replaces the full chain, so the buffer holds just the levels asked for.
    if (mipCount != 0)
        levels = mipCount;
    // Sums four bytes a pixel over the levels, with each side held at 1 once it gets there: 4 x 4
    // with three levels takes 64 + 16 + 4 = 84 bytes.
    size_t bytes = 0;
    for (int level = 0, w = width, h = height; level < levels; ++level, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        bytes += size_t(w) * size_t(h) * 4;
    SubstanceTexture record = {};
    // The memory comes from the system's own allocator, so it has to go back through
    // SubstanceSystem::OnFree and not through free or delete.
    record.buffer = SubstanceSystem::OnMalloc(bytes, 16);
    std::memset(record.buffer, fill, bytes);
    // The record stores sizes in 16 bits and the level count in 8, so larger arguments would be
    // cut off without notice.
    record.width = uint16_t(width);
    record.height = uint16_t(height);
    record.pixelFormat = kSubstancePixelRGBA8;
    // Stores the requested count and not the computed one: a 0 stays 0 although the buffer holds
    // the full chain, which leaves the upload to work out the number of levels.
    record.mipmapCount = uint8_t(mipCount);
    return record;
}

bool LoggedContaining(const char* text)
{
    return LogCapture::Contains(text);
}

class ProceduralTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSubstanceClasses();
        m_Device = new RecordingGfxDevice();
        // From here on a texture that is made uploads its placeholder to the recorder, so a test
        // that counts later uploads has to clear the records first.
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // The objects go while the device is still installed, so whatever their destruction
        // releases has a device to go to. The global pointer is then cleared before the device
        // behind it is deleted.
        StopSubstanceClasses();
        SetGfxDevice(nullptr);
        delete m_Device;
    }
    // An output of a raw (uncompressed with alpha) material.
    ProceduralTexture& NewOutput(ProceduralMaterial* material = nullptr, int format = 1)
    {
        ProceduralTexture& texture = Make<ProceduralTexture>();
        // Setting 0 is compressed with alpha, 1 raw with alpha, 2 compressed without alpha and 3
        // raw without alpha; the stored-form test checks how they map to upload formats.
        texture.SetFormatSetting(format);
        if (material)
            material->AddTexture(&texture);
        return texture;
    }
    // Owned by the fixture and replaced for each test.
    RecordingGfxDevice* m_Device = nullptr;
};
} // namespace

TEST_F(ProceduralTextureTest, AFreshOutputShowsTheBluePlaceholder)
{
    // Making the object is enough to cause the upload; the test calls no upload method itself.
    ProceduralTexture& texture = NewOutput();
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    const RecordedUpload& upload = m_Device->uploads2D[0];
    EXPECT_EQ(upload.width, 1);
    EXPECT_EQ(upload.height, 1);
    EXPECT_EQ(upload.format, kTexFormatARGB32);
    // ARGB32 puts alpha first, so these bytes read as alpha 255, red 0, green 0 and blue 255.
    EXPECT_EQ(upload.pixels, (Bytes{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(upload.colorSpace, 0);
    EXPECT_EQ(texture.GetState(), ProceduralTexture::kStatePlaceholder);
    EXPECT_FALSE(texture.HasBeenGenerated());
    EXPECT_EQ(Texture::FindTextureByID(texture.GetTextureID()), &texture);
}

TEST_F(ProceduralTextureTest, GeneratedUploadsRefillOrRecreateTheDeviceTexture)
{
    ProceduralTexture& texture = NewOutput();
    m_Device->ClearRecords();
    // Each step is judged against the device texture the previous one left. The first replaces the
    // 1 x 1 placeholder, the second matches and refills, the third changes the width, the fourth
    // changes only the level count, and the fifth matches again. The steps therefore cannot be
    // reordered without changing the expected flags.
    struct Step
    {
        int width, height, mips;
        bool recreated;
    } steps[] = {{4, 4, 1, true}, {4, 4, 1, false}, {8, 4, 1, true}, {8, 4, 2, true}, {8, 4, 2, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.width << "x" << step.height << " mips " << step.mips);
        m_Device->ClearRecords();
        SubstanceTexture record = KitRecord(step.width, step.height, step.mips, 0x40);
        texture.UploadSubstanceData(record);
        // The buffer is freed right after the call, so the texture must not hold on to a pointer
        // into it.
        SubstanceSystem::OnFree(record.buffer);
        ASSERT_EQ(m_Device->uploads2D.size(), 1u);
        // The lowest bit of the upload flags is read here as the mark of a newly created device
        // texture.
        EXPECT_EQ((m_Device->uploads2D[0].flags & 1) != 0, step.recreated);
        EXPECT_EQ(m_Device->deleted.size(), step.recreated ? 1u : 0u) << "a recreation deletes the old device texture first";
        EXPECT_EQ(m_Device->uploads2D[0].format, kTexFormatRGBA32);
        EXPECT_EQ(texture.GetDataWidth(), step.width);
        EXPECT_EQ(texture.GetMipmapCount(), step.mips);
        EXPECT_TRUE(texture.HasBeenGenerated());
    }
}

TEST_F(ProceduralTextureTest, AFullChainIsUploadedForMipCountZeroAndTheLimitSkipsLevels)
{
    ProceduralTexture& texture = NewOutput();
    // 512 x 256: levels down to 1 x 1 are 10, of w x h x 4 bytes each.
    m_Device->ClearRecords();
    SubstanceTexture record = KitRecord(512, 256, 0, 1);
    texture.UploadSubstanceData(record);
    SubstanceSystem::OnFree(record.buffer);
    // The upload takes the record by reference and writes the resolved level count back: it went
    // in as 0 and comes out as 10.
    EXPECT_EQ(record.mipmapCount, 10);
    int chainBytes = 0;
    // The size is computed here independently of KitRecord. The break comes after the addition so
    // that the 1 x 1 level is counted too; the sum is 174763 pixels, or 699052 bytes.
    for (int w = 512, h = 256;; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
    {
        chainBytes += w * h * 4;
        if (w == 1 && h == 1)
            break;
    }
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    EXPECT_EQ(m_Device->uploads2D[0].mipCount, 10);
    EXPECT_EQ(m_Device->uploads2D[0].dataSize, chainBytes);

    // The skipped count is the smaller of the limit and the level count minus one, so that one
    // level is left to upload. Two levels with limit 5 skip 1, four levels with limit 2 skip 2,
    // and a single level skips nothing whatever the limit.
    const struct
    {
        int mips, limit, skipped;
    } cases[] = {{1, 2, 0}, {4, 2, 2}, {2, 5, 1}, {3, 0, 0}};
    for (const auto& c : cases)
    {
        Texture::SetMasterTextureLimit(c.limit, false);
        m_Device->ClearRecords();
        SubstanceTexture limited = KitRecord(16, 16, c.mips, 2);
        texture.UploadSubstanceData(limited);
        SubstanceSystem::OnFree(limited.buffer);
        ASSERT_EQ(m_Device->uploads2D.size(), 1u);
        EXPECT_EQ(m_Device->uploads2D[0].skipMipLevels, c.skipped) << c.mips << " mips, limit " << c.limit;
    }
}

TEST_F(ProceduralTextureTest, BakedPixelsUploadOnlyWhenTheyMatchTheirParameters)
{
    // Each refused case breaks one rule and is otherwise acceptable. The chain of three levels
    // needs 84 bytes, so 83 is one short; the 10001 wide image has exactly the bytes it needs, so
    // only its width can refuse it; a 4 x 4 image has three levels, so a fourth is refused
    // although 100 bytes would cover it.
    struct Case
    {
        const char* name;
        TextureParameters parameters;
        size_t bytes;
        bool uploads;
    } cases[] = {
        {"4 x 4 RGBA32 with 3 levels", {4, 4, 3, kTexFormatRGBA32}, 84, true},
        {"longer data than the chain", {4, 4, 1, kTexFormatRGBA32}, 100, true},
        {"shorter than the chain", {4, 4, 3, kTexFormatRGBA32}, 83, false},
        {"wider than 10000", {10001, 1, 1, kTexFormatAlpha8}, 10001, false},
        {"no height", {4, 0, 1, kTexFormatRGBA32}, 64, false},
        {"an invalid format", {4, 4, 1, 999}, 64, false},
        {"more levels than the size has", {4, 4, 4, kTexFormatRGBA32}, 100, false},
        {"no level", {4, 4, 0, kTexFormatRGBA32}, 64, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ProceduralTexture& texture = Make<ProceduralTexture>();
        texture.SetName("Baked");
        Bytes pixels(c.bytes);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i);
        // The pixels are set before the load callback, since that callback is what checks them
        // against the parameters and picks between them and the placeholder.
        texture.SetBakedData(pixels.data(), pixels.size(), c.parameters);
        // Making the texture has already uploaded a placeholder; clearing it leaves only the
        // upload caused by the load callback to be counted.
        m_Device->ClearRecords();
        texture.OnLoadedOrCreated(kDidLoadFromMainThread);
        ASSERT_EQ(m_Device->uploads2D.size(), 1u);
        const RecordedUpload& upload = m_Device->uploads2D[0];
        if (c.uploads)
        {
            EXPECT_EQ(upload.width, c.parameters.width);
            EXPECT_EQ(upload.mipCount, c.parameters.mipLevels);
            // The comparison covers the whole array, so in the case with 100 bytes the surplus
            // beyond the 64 needed is expected in the recorded upload as well.
            EXPECT_EQ(upload.pixels, pixels);
            EXPECT_EQ(texture.GetState(), ProceduralTexture::kStateBaked);
            EXPECT_EQ(texture.GetUploadedFormat(), c.parameters.textureFormat);
            EXPECT_TRUE(log.AllText().empty()) << log.AllText();
        }
        else
        {
            EXPECT_EQ(upload.pixels, (Bytes{0xFF, 0x00, 0x00, 0xFF})) << "the placeholder shows";
            EXPECT_EQ(texture.GetState(), ProceduralTexture::kStatePlaceholder);
            EXPECT_TRUE(LoggedContaining("ProceduralTexture 'Baked' has baked pixels with")) << log.AllText();
        }
        EXPECT_TRUE(texture.GetBakedData().empty()) << "baked pixels leave memory once used";
    }
}

TEST_F(ProceduralTextureTest, StoredFormRoundTripsAndFormatsAboveThreeReadAsZero)
{
    ProceduralMaterial& material = Make<ProceduralMaterial>();
    ProceduralTexture& written = NewOutput(&material, 3);
    // The two halves of the 64-bit value differ so that a swap would show: the low word is read
    // back as the linked output UID and the high word as the stored one.
    written.SetSubstanceTextureUID(0x1122334455667788ull);
    written.SetProceduralOutputType(5);
    written.SetAlphaSource(2);
    // The value lies entirely above the low 32 bits, so a field cut to 32 bits on the way would
    // read back as 0.
    written.SetAlphaSourceUID(0xAABBull << 32);
    written.SetMipmapsSetting(1);
    const uint8_t baked[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    written.SetBakedData(baked, sizeof(baked), TextureParameters{2, 2, 1, kTexFormatRGBA32});
    SerializedFileWriter writer;
    const Bytes bytes = writer.WriteObjectData(written);
    ProceduralTexture& copy = ReadObject<ProceduralTexture>(bytes);
    EXPECT_EQ(copy.GetSubstanceTextureUID(), 0x1122334455667788ull);
    EXPECT_EQ(copy.GetLinkedOutputUID(), 0x55667788u);
    EXPECT_EQ(copy.GetStoredOutputUID(), 0x11223344u);
    EXPECT_EQ(copy.GetProceduralOutputType(), 5);
    EXPECT_EQ(copy.GetAlphaSource(), 2);
    EXPECT_EQ(copy.GetAlphaSourceUID(), 0xAABBull << 32);
    EXPECT_EQ(copy.GetMipmapsSetting(), 1);
    EXPECT_EQ(copy.GetFormatSetting(), 3);
    EXPECT_EQ(copy.GetBakedData().size(), 16u);
    EXPECT_EQ(copy.GetBakedParameters().width, 2);

    // The stored "Format" sits 4 bytes before the sampler settings (four words) and the pixels;
    // found by its value 3 followed by the default settings.
    const int32_t settings[4] = {1, 1, 0, 0};
    // Offset 0 doubles as the mark for not found, which the assertion after the loop relies on.
    size_t formatOffset = 0;
    // The bound leaves room for the format word and the four settings words, 20 bytes in all. The
    // comparison itself covers the first two settings, both 1, and when several places match the
    // last one is kept.
    for (size_t o = 0; o + 20 <= bytes.size(); o += 4)
    {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + o, 4);
        if (value == 3 && std::memcmp(bytes.data() + o + 4, settings, 8) == 0)
            formatOffset = o;
    }
    ASSERT_NE(formatOffset, 0u);
    // Values from 0 to 3 are kept, and both 7 and -1 read as 0, which then gives the compressed
    // format with alpha.
    const struct
    {
        int32_t stored, read;
        bool hasAlpha;
        int uploadFormat;
    } cases[] = {{0, 0, true, kTexFormatPVRTC_RGBA4}, {1, 1, true, kTexFormatRGBA32}, {2, 2, false, kTexFormatPVRTC_RGB4},
                 {3, 3, false, kTexFormatRGBA32}, {7, 0, true, kTexFormatPVRTC_RGBA4}, {-1, 0, true, kTexFormatPVRTC_RGBA4}};
    for (const auto& c : cases)
    {
        // Each case patches a fresh copy, so the format word is the only difference from the bytes
        // that were written.
        Bytes patched = bytes;
        std::memcpy(patched.data() + formatOffset, &c.stored, 4);
        ProceduralTexture& read = ReadObject<ProceduralTexture>(patched);
        read.ComputeFormat();
        EXPECT_EQ(read.GetFormatSetting(), c.read) << c.stored;
        EXPECT_EQ(read.HasAlpha(), c.hasAlpha) << c.stored;
        EXPECT_EQ(read.GetUploadFormat(), c.uploadFormat) << c.stored;
    }
}

TEST_F(ProceduralTextureTest, GetPixels32CopiesTheKeptPixelsThatFit)
{
    ProceduralMaterial& readable = Make<ProceduralMaterial>();
    readable.SetName("Readable");
    readable.SetFlag(kProceduralFlagReadable);
    ProceduralMaterial& unreadable = Make<ProceduralMaterial>();
    unreadable.SetName("Plain");
    // Three outputs, one for each reason to refuse: this one is acceptable but has no generated
    // pixels yet, the next has a compressed format, and the last belongs to a material without the
    // readable flag.
    ProceduralTexture& raw = NewOutput(&readable, 1);
    ProceduralTexture& compressed = NewOutput(&readable, 0);
    ProceduralTexture& notKept = NewOutput(&unreadable, 1);

    std::vector<ColorRGBA32> colors(16);
    {
        LogCapture log;
        EXPECT_FALSE(raw.GetPixels32(0, 0, colors.data(), 4, 4)) << "nothing before a generation";
        EXPECT_FALSE(compressed.GetPixels32(0, 0, colors.data(), 4, 4));
        EXPECT_TRUE(LoggedContaining("Substance Readable should be set to RAW in order to use GetPixels32 on its texture outputs."));
        EXPECT_FALSE(notKept.GetPixels32(0, 0, colors.data(), 4, 4));
        EXPECT_TRUE(LoggedContaining("The isReadable property of Substance Plain should be set to true"));
    }

    // A 4 x 4 generation with pixel (x, y) = (x, y, 10 x + y, 255).
    SubstanceTexture record = KitRecord(4, 4, 1, 0);
    uint8_t* p = static_cast<uint8_t*>(record.buffer);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* q = p + (y * 4 + x) * 4;
            q[0] = uint8_t(x);
            q[1] = uint8_t(y);
            q[2] = uint8_t(10 * x + y);
            q[3] = 255;
        }
    // Both outputs get the same record, which is freed before any pixels are read, so GetPixels32
    // has to work from a copy the texture made during the upload.
    raw.UploadSubstanceData(record);
    notKept.UploadSubstanceData(record);
    SubstanceSystem::OnFree(record.buffer);
    EXPECT_TRUE(notKept.GetBakedData().empty()) << "only readable materials keep pixels";

    ASSERT_TRUE(raw.GetPixels32(0, 0, colors.data(), 4, 4));
    // Index 6 in a row width of 4 is pixel (2, 1), whose blue is 10 * 2 + 1 = 21.
    EXPECT_EQ(colors[6].r, 2);
    EXPECT_EQ(colors[6].g, 1);
    EXPECT_EQ(colors[6].b, 21);
    EXPECT_EQ(colors[6].a, 255);

    // A 2 x 3 array gets the part that fits, row by row; the guard colours after it stay.
    std::vector<ColorRGBA32> small(6 + 2, ColorRGBA32{9, 9, 9, 9});
    // Rows in the destination follow its own width of 2 and not the image's 4, so pixel (1, 2)
    // lands at index 5. Without that the third row would run over the guard colours.
    ASSERT_TRUE(raw.GetPixels32(0, 0, small.data(), 2, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(small[size_t(y * 2 + x)].b, 10 * x + y) << x << "," << y;
    EXPECT_EQ(small[6].r, 9);
    EXPECT_EQ(small[7].a, 9);

    // A 3 x 3 block from (2, 1) gets the 2 x 3 pixels inside the image; its third column stays.
    std::vector<ColorRGBA32> offset(9, ColorRGBA32{9, 9, 9, 9});
    // The destination keeps its stride of 3 although two columns are filled: index 4 gets image
    // pixel (3, 2), blue 32, while index 2 would be column 4 of the image and keeps its 9.
    ASSERT_TRUE(raw.GetPixels32(2, 1, offset.data(), 3, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(offset[size_t(y * 3 + x)].b, x < 2 ? 10 * (x + 2) + (y + 1) : 9) << x << "," << y;
    // Column 4 is the first one past a 4 pixel wide image, so nothing of the block overlaps and
    // the call reports failure instead of copying nothing.
    EXPECT_FALSE(raw.GetPixels32(4, 0, offset.data(), 1, 1)) << "a block starting outside the image";
    EXPECT_FALSE(raw.GetPixels32(-1, 0, offset.data(), 1, 1));
}

TEST_F(ProceduralTextureTest, ACloneTakesThePrototypesOutputAndWaitsToBeRebound)
{
    ProceduralMaterial& source = Make<ProceduralMaterial>();
    ProceduralMaterial& copy = Make<ProceduralMaterial>();
    ProceduralTexture& prototype = NewOutput(&source, 3);
    prototype.SetName("Diffuse");
    prototype.SetSubstanceTextureUID(0x0000000700000009ull);
    prototype.SetProceduralOutputType(1);
    prototype.SetAlphaSource(4);
    prototype.SetAlphaSourceUID(0x0000000300000005ull);
    prototype.SetMipmapsSetting(1);
    prototype.SetUsageMode(2);
    prototype.SetStoredColorSpace(1);
    // The second argument becomes the owner in place of the prototype's own material, and the
    // clone refers to it both directly and by instance ID.
    ProceduralTexture* clone = ProceduralTexture::Clone(prototype, &copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetMaterial(), &copy);
    EXPECT_EQ(clone->GetMaterialReference().GetInstanceID(), copy.GetInstanceID());
    EXPECT_EQ(clone->GetSubstanceTextureUID(), 0x0000000700000009ull);
    EXPECT_EQ(clone->GetProceduralOutputType(), 1);
    EXPECT_EQ(clone->GetAlphaSource(), 4);
    EXPECT_EQ(clone->GetAlphaSourceUID(), 0x0000000300000005ull);
    EXPECT_EQ(clone->GetFormatSetting(), 3);
    EXPECT_EQ(clone->GetUploadFormat(), kTexFormatRGBA32);
    EXPECT_STREQ(clone->GetName(), "Diffuse");
    EXPECT_EQ(clone->GetUsageMode(), 2);
    EXPECT_EQ(clone->GetStoredColorSpace(), 1);
    // The clone has a texture ID of its own and remembers the prototype's as the one it replaces.
    // The rebind flag stays set until the first upload.
    EXPECT_EQ(clone->GetReplacedTextureID(), prototype.GetTextureID());
    EXPECT_NE(clone->GetTextureID(), prototype.GetTextureID());
    EXPECT_TRUE(clone->GetRuntimeFlags() & ProceduralTexture::kRebindInMaterial);
    EXPECT_TRUE(clone->GetBakedData().empty());

    SubstanceTexture record = KitRecord(2, 2, 1, 7);
    clone->UploadSubstanceData(record);
    SubstanceSystem::OnFree(record.buffer);
    EXPECT_FALSE(clone->GetRuntimeFlags() & ProceduralTexture::kRebindInMaterial) << "the first upload rebinds";
}

TEST_F(ProceduralTextureTest, GraphicsStartUpMakesTheSystemAndCleanupEndsIt)
{
    // The fixture has registered and initialised the classes, but the system is made by the
    // post-init callbacks alone.
    EXPECT_EQ(GetSubstanceSystem(), nullptr);
    RunClassPostInitCallbacks();
    SubstanceSystem* system = GetSubstanceSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->GetThread().GetName(), "OrbelSubstanceThread");
    EXPECT_TRUE(system->GetThread().IsRunning());
    EXPECT_NE(GetPlayerLoopStep(kStepProceduralTextures), nullptr);
    EXPECT_NE(GetProceduralTextureLoading(), nullptr);
    // One level load raises the sequence to 1, and a material made afterwards takes that number
    // over.
    GetProceduralTextureLoading()->BeginLevelLoad();
    EXPECT_EQ(system->GetLoadSequence(), 1u);
    EXPECT_EQ(Make<ProceduralMaterial>().GetLoadSequence(), 1u) << "materials carry the load that made them";
    // Runs the step with nothing queued, which has to return without waiting for work.
    RunPlayerLoopStep(kStepProceduralTextures);

    // Stops the classes inside the test so that what cleanup removed can be checked while the test
    // still runs.
    StopSubstanceClasses();
    EXPECT_EQ(GetSubstanceSystem(), nullptr);
    EXPECT_EQ(GetPlayerLoopStep(kStepProceduralTextures), nullptr);
    EXPECT_EQ(GetProceduralTextureLoading(), nullptr);
    // TearDown stops the classes once more, so they have to be running again when the test ends.
    StartSubstanceClasses();
}

TEST_F(ProceduralTextureTest, DestroyedMaterialsAndTexturesLeaveTheSystem)
{
    RunClassPostInitCallbacks();
    SubstanceSystem& system = *GetSubstanceSystem();
    // One record on the stack serves both cases, so its count must not fall to zero, where the
    // system would try to free it.
    SubstanceHandle record;
    for (bool viaTexture : {false, true})
    {
        SCOPED_TRACE(viaTexture ? "through its texture" : "the material itself");
        ProceduralMaterial& material = Make<ProceduralMaterial>();
        ProceduralTexture& texture = NewOutput(&material);
        material.SetMaterialFlags(0); // made empty, it was marked unsupported
        material.SetSubstanceHandle(&record);
        record.refCount = 2; // not the last user: the record is not freed
        system.QueueSubstance(&material);
        ASSERT_TRUE(system.IsMaterialQueued(&material));
        // The casts give both branches the common type Object*, which the conditional operator
        // needs. Destroying the texture must take its material out of the queue as well, though
        // the material itself lives on.
        DeleteObjectNow(viaTexture ? static_cast<Object*>(&texture) : static_cast<Object*>(&material));
        EXPECT_TRUE(system.IsIdle());
        EXPECT_EQ(record.refCount, viaTexture ? 2 : 1) << "a destroyed material gives its share of the handle back";
        // When only the texture was destroyed, the material survives until TearDown, by which time
        // the record has left the stack. It has to give up the handle here.
        if (viaTexture)
            material.ReleaseHandle();
    }
}

// A file whose procedural material is stored under another class (the plain material's, the
// archive's): the texture referencing it loads without a material and is destroyed without
// treating the object of the other class as one.
TEST_F(ProceduralTextureTest, AMaterialStoredUnderAnotherClassIsNeverTakenForTheTexturesMaterial)
{
    CreatePersistentManager();
    for (const int storedClass : {int(Material::kClassID), int(SubstanceArchive::kClassID)})
    {
        SCOPED_TRACE(storedClass);
        ScopedTempFolder folder;
        const std::string path = folder / "swapped.assets";
        {
            ProceduralMaterial& material = Make<ProceduralMaterial>();
            ProceduralTexture& texture = NewOutput(&material);
            SerializedFileWriter writer;
            // The texture gets local ID 2, and its reference to the material is mapped to local ID
            // 1, where the material's bytes are then stored under the wrong class.
            writer.AddObject(&texture, 2);
            writer.MapExternalObject(material.GetInstanceID(), 0, 1);
            writer.AddRawObject(1, storedClass, writer.WriteObjectData(material));
            ASSERT_TRUE(writer.WriteToFile(path));
            // The originals are destroyed before loading, so that what the manager resolves comes
            // from the file.
            DeleteObjectNow(&texture);
            DeleteObjectNow(&material);
        }
        PersistentManager& pm = GetPersistentManager();
        LogCapture log;
        // The bytes were written for another class, so this object may fail to load; null is
        // accepted here and checked for before the deletion below.
        Object* stored = PPtr<Object>(pm.InstanceIDFromPathAndLocalID(path, 1)).Resolve();
        ProceduralTexture* loaded = PPtr<ProceduralTexture>(pm.InstanceIDFromPathAndLocalID(path, 2)).Resolve();
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(stored == nullptr || !stored->Is<ProceduralMaterial>());
        EXPECT_EQ(loaded->GetMaterial(), nullptr);
        // The texture goes first, while the object of the other class is still alive, so its
        // destruction has the chance to mistake that object for its material.
        DeleteObjectNow(loaded);
        if (stored)
            DeleteObjectNow(stored);
        // The manager is told to let go of the file before the temporary folder goes out of scope
        // at the end of the iteration.
        pm.UnloadUnusedFiles();
    }
    CleanupPersistentManager();
}

TEST_F(ProceduralTextureTest, ArchivesKeepLinkedDataOncePerPrototype)
{
    SubstanceArchive& archive = Make<SubstanceArchive>();
    const uint8_t first[3] = {1, 2, 3}, second[2] = {9, 9};
    LogCapture log;
    EXPECT_TRUE(archive.SaveLinkedData("Bricks", first, 3));
    EXPECT_FALSE(archive.SaveLinkedData("Bricks", second, 2));
    EXPECT_TRUE(LoggedContaining("Trying to save linked substance data to a package that already has it"));
    EXPECT_TRUE(archive.HasLinkedData("Bricks"));
    EXPECT_FALSE(archive.HasLinkedData("Tiles"));
    // The first bytes survive the refused second save, and the archive's copy starts on a 32-byte
    // boundary.
    EXPECT_EQ(std::memcmp(archive.GetLinkedData("Bricks"), first, 3), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(archive.GetLinkedData("Bricks")) % 32, 0u);
    EXPECT_EQ(archive.GetLinkedData("Tiles"), nullptr);
}

TEST_F(ProceduralTextureTest, ArchivesStoreTheirPackageBytes)
{
    // An empty name (4 bytes), then the count and the bytes, padded to 4.
    const struct
    {
        size_t packageSize, storedSize;
    } cases[] = {{0, 8}, {5, 16}, {8, 16}};
    for (const auto& c : cases)
    {
        SubstanceArchive& archive = Make<SubstanceArchive>();
        Bytes package(c.packageSize);
        for (size_t i = 0; i < package.size(); ++i)
            package[i] = uint8_t(100 + i);
        archive.SetPackageData(package.data(), package.size());
        SerializedFileWriter writer;
        const Bytes bytes = writer.WriteObjectData(archive);
        // Five package bytes take 4 + 4 + 5 = 13 bytes, padded to 16; eight take exactly 16 and
        // need no padding.
        EXPECT_EQ(bytes.size(), c.storedSize) << c.packageSize;
        SubstanceArchive& copy = ReadObject<SubstanceArchive>(bytes);
        ASSERT_EQ(copy.GetPackageSize(), c.packageSize);
        // An empty package is settled by its size alone, because memcmp must not be given the null
        // pointers that empty data may have.
        EXPECT_TRUE(c.packageSize == 0 || std::memcmp(copy.GetPackageData(), package.data(), c.packageSize) == 0);
    }
}

TEST_F(ProceduralTextureTest, DestroyingAnArchiveRemovesItsMaterialsFromEveryQueue)
{
    RunClassPostInitCallbacks();
    SubstanceSystem& system = *GetSubstanceSystem();
    SubstanceArchive& archive = Make<SubstanceArchive>();
    SubstanceArchive& other = Make<SubstanceArchive>();
    // Declared before the materials that point to it, so it is destroyed after them.
    SubstanceHandle record;
    // One material waits for computation and one for linking, both from the doomed archive; the
    // third belongs to another archive and shows that the removal is selective.
    TestMaterial queued, linking, kept;
    queued.SetArchive(&archive);
    queued.SetSubstanceHandle(&record);
    linking.SetArchive(&archive);
    kept.SetArchive(&other);
    kept.SetSubstanceHandle(&record);
    kept.result = false;
    system.QueueSubstance(&queued);
    system.QueueForLinking(&linking);
    system.QueueSubstance(&kept);
    DeleteObjectNow(&archive);
    EXPECT_FALSE(system.IsMaterialQueued(&queued));
    EXPECT_FALSE(system.IsMaterialQueued(&linking));
    EXPECT_TRUE(system.IsMaterialQueued(&kept));
    // This material is still queued and lives on the stack, so the test waits for it before it
    // goes out of scope.
    system.WaitForMaterial(&kept);
    EXPECT_EQ(queued.computations.load(), 0);
}

TEST_F(ProceduralTextureTest, AnArchiveBeingDestroyedCannotBeResolvedWhileItsRemovalWaits)
{
    // The worker computes a material of the archive; the archive is destroyed meanwhile. The
    // worker looks the archive up as soon as the destruction has begun: the lookup waits for the
    // object-table lock, which the removal gives up while it waits for the computation, and
    // finds nothing.
    RunClassPostInitCallbacks();
    SubstanceSystem& system = *GetSubstanceSystem();
    SubstanceArchive& archive = Make<SubstanceArchive>();
    const int archiveID = archive.GetInstanceID();
    // Static so that the callback can reach it without a capture, which a lambda needs in order to
    // convert to a plain function pointer. It keeps its value between repeated runs, hence the
    // reset.
    static std::atomic<bool> sDestroying;
    sDestroying = false;
    archive.AddEventCallback([](void*, Object*, int type) {
        if (type == kObjectEventWillDestroy)
            sDestroying = true;
    }, nullptr);
    SubstanceHandle record;
    TestMaterial material;
    material.SetArchive(&archive);
    material.SetSubstanceHandle(&record);
    std::atomic<bool> started{false};
    // The starting value is neither null nor a real object, so a lookup that never ran cannot pass
    // for one that found nothing. It is compared and never dereferenced.
    Object* foundDuringRemoval = reinterpret_cast<Object*>(1);
    // Runs on the worker and holds the computation open until the destruction has begun. If the
    // removal kept the object-table lock while waiting, the lookup would block for good and the
    // test would hang.
    material.compute = [&](SubstanceSystem&) {
        started = true;
        while (!sDestroying)
            std::this_thread::yield();
        foundDuringRemoval = FindObjectByInstanceIDLocked(archiveID);
        return false;
    };
    system.QueueSubstance(&material);
    system.Update(false);
    // The computation must be under way before the archive is deleted; otherwise the removal could
    // take the material off the queue and the lookup would never happen.
    while (!started)
        std::this_thread::yield();
    DeleteObjectNow(&archive);
    // Reading this plain variable is sound because the deletion returns only after the computation
    // that writes it has ended.
    EXPECT_EQ(foundDuringRemoval, nullptr);
    EXPECT_EQ(material.computations.load(), 1);
}

// ---- on the headless device

namespace
{
class ProceduralTextureDeviceTest : public HeadlessDeviceSuite<::testing::Test, 64>
{
protected:
    void SetUp() override { StartSubstanceClasses(); }
    void TearDown() override { StopSubstanceClasses(); }
};

::testing::AssertionResult AllPixelsAre(const Bytes& pixels, const uint8_t rgba[4], int tolerance = 0)
{
    // Walks four bytes at a time, so the size has to be a multiple of four. The first channel out
    // of tolerance ends the check, and an empty array passes.
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(pixels[i + size_t(c)]) - int(rgba[c])) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << i / 4 << " channel " << c << " is " << int(pixels[i + size_t(c)]);
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(ProceduralTextureDeviceTest, ThePlaceholderSamplesOpaqueBlue)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    texture.SetFilterMode(0);
    SamplerProgram program(kSample2D);
    const uint8_t blue[4] = {0, 0, 255, 255};
    EXPECT_TRUE(AllPixelsAre(program.Draw(texture.GetTextureID(), 4, 4), blue));
}

TEST_F(ProceduralTextureDeviceTest, BakedPixelsSampleAsStored)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    // The pattern steps by 7 modulo 256, so all 128 bytes differ and a shifted or swapped texel
    // would show. The draw below has the texture's own 8 x 4 size, one pixel for each texel.
    Bytes pixels(8 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + 3);
    texture.SetBakedData(pixels.data(), pixels.size(), TextureParameters{8, 4, 1, kTexFormatRGBA32});
    texture.SetFilterMode(0);
    texture.UploadBakedData();
    ASSERT_EQ(texture.GetState(), ProceduralTexture::kStateBaked);
    SamplerProgram program(kSample2D);
    EXPECT_EQ(program.Draw(texture.GetTextureID(), 8, 4), pixels);
}

TEST_F(ProceduralTextureDeviceTest, KitOutputsSampleAsTheKitComputedThem)
{
    // A checker of red and blue, 4 cells a side, into an 8 x 8 output, computed by the kit and
    // uploaded by the texture; level 1 (4 x 4) averages each 2 x 2 cell.
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    const SubstancePackage package = SingleNodePackage(kSubstanceNodeChecker, red, blue, 4, 11, 8, 8);

    // This system is driven by hand on the test's thread. It is declared before the batch and the
    // material, so it is destroyed after both.
    SubstanceSystem system(false);
    KitBatch batch;
    ASSERT_TRUE(batch.Link(system, package));
    TestMaterial material;
    material.SetSubstanceHandle(&batch.record);
    ProceduralTexture& texture = Make<ProceduralTexture>();
    texture.SetFormatSetting(1);
    texture.SetFilterMode(0);
    // Both halves are 11, the UID given to the package's output, so the linked and the stored UID
    // agree.
    texture.SetSubstanceTextureUID(uint64_t(11) << 32 | 11);
    // The texture is entered under its UID before the output is pushed and computed, so that the
    // finished output can find its way to it.
    material.compute = [&](SubstanceSystem& s) {
        unsigned int uid = 11;
        s.GetOutputTextures()[uid] = &texture;
        substanceHandlePushOutputs(batch.record.handle, kSubstanceOutputListByUid, &uid, 1, 0);
        return substanceHandleCompute(batch.record.handle, 0) == kSubstanceOk;
    };
    system.QueueSubstance(&material);
    // The worker pass does the computation and the update after it delivers the result, so
    // swapping the two would leave the texture without its pixels.
    system.RunWorkerPass();
    system.Update(false);
    ASSERT_TRUE(texture.HasBeenGenerated());
    // An 8 x 8 output has the levels 8, 4, 2 and 1.
    EXPECT_EQ(texture.GetMipmapCount(), 4);

    SamplerProgram program(kSample2D);
    const Bytes level0 = program.Draw(texture.GetTextureID(), 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Four cells over 8 pixels make a cell 2 pixels wide, and an odd sum of cell indices
            // means the second colour: pixel (2, 0) gives 1 + 0 and is blue, while (2, 2) gives 1
            // + 1 and is red.
            const bool second = ((x / 2) + (y / 2)) % 2 == 1;
            const uint8_t* p = &level0[size_t(y * 8 + x) * 4];
            EXPECT_EQ(p[0], second ? 0 : 255) << x << "," << y;
            EXPECT_EQ(p[2], second ? 255 : 0) << x << "," << y;
            EXPECT_EQ(p[3], 255);
        }
}
