/*
 * Checks the pixels, sizes and settings of the textures the engine builds for itself, and the
 * device slots, texel-size vectors and per-dimension defaults that refer to them. Capabilities
 * must be set before InitializeBuiltinTextures, which chooses formats and decides on volume
 * textures; a later change shows only after CleanupBuiltinTextures and a new start. Textures are
 * reached by accessor, by dimension, or from a slot name through its index to the texture ID the
 * device holds. The last test does without the fixture and starts the object runtime itself with
 * fewer classes.
 */
#include "TestSupport/TextureTestSupport.h"

#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include "Foundation/Memory/Allocation.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"

#include <cstring>

namespace
{
class BuiltinTextures : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16] = true;
    }
    // Going through the stored ID shows that the slot refers to a registered texture. Callers cast
    // the result to the class they expect.
    static Texture* InSlot(int slot)
    {
        return Texture::FindTextureByID(GetGfxDevice().GetBuiltinValues().textures[slot].m_TextureID);
    }
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning int does not allow.
    static int Slot(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexture(name, index)) << name;
        return index;
    }
};

// x counts texels, hence the factor 2. memcpy reads the value in the machine's byte order without
// needing an aligned pointer.
uint16_t Texel16(const Texture2D& texture, int x)
{
    uint16_t value;
    std::memcpy(&value, texture.GetRawImageData() + x * 2, 2);
    return value;
}
} // namespace

TEST_F(BuiltinTextures, AttenuationFollowsTheLightFalloffIn16And8Bits)
{
    InitializeBuiltinTextures();
    Texture2D* attenuation = GetBuiltinAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha16);
    EXPECT_EQ(attenuation->GetWrapMode(), 1);
    EXPECT_EQ(Texel16(*attenuation, 0), 65535);
    EXPECT_EQ(Texel16(*attenuation, 256), 9039); // d = 0.25: floor(65535 / 7.25 + 0.5)
    EXPECT_EQ(Texel16(*attenuation, 1023), 7);

    // A second InitializeBuiltinTextures makes nothing while the textures exist, so the clean-up
    // has to come before the changed capability can take effect.
    CleanupBuiltinTextures();
    gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16] = false;
    InitializeBuiltinTextures();
    attenuation = GetBuiltinAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(attenuation->GetRawImageData()[0], 255);
    // The 8-bit table uses the same divisor: 255 / 7.25 = 35.17, stored as 35. The last texel, 7
    // of 65535, is far below one 8-bit step and becomes 0.
    EXPECT_EQ(attenuation->GetRawImageData()[256], 35);
    EXPECT_EQ(attenuation->GetRawImageData()[1023], 0);
}

TEST_F(BuiltinTextures, HaloFallsOffFromTheCentre)
{
    InitializeBuiltinTextures();
    const uint8_t* halo = GetBuiltinHaloTexture()->GetRawImageData();
    // Row 32, column 32 is the centre of the 64-wide image. Column 48 is 16 texels out, half the
    // radius, and 191 fits 255 x (1 - 0.5 x 0.5) = 191.25. Column 0 is a full radius out.
    EXPECT_EQ(halo[32 * 64 + 32], 255);
    EXPECT_EQ(halo[32 * 64 + 0], 0);
    EXPECT_EQ(halo[0], 0);
    EXPECT_EQ(halo[32 * 64 + 48], 191);
}

TEST_F(BuiltinTextures, TheSlotsHoldTheirValuesAndTexelSizes)
{
    InitializeBuiltinTextures();
    struct Case
    {
        const char* slot;
        int width, height;
        uint8_t rgba[4];
    } cases[] = {
        {"white", 4, 4, {255, 255, 255, 255}}, {"black", 4, 4, {0, 0, 0, 0}},       {"red", 4, 4, {255, 0, 0, 0}},
        {"gray", 4, 4, {127, 127, 127, 127}},  {"grey", 4, 4, {127, 127, 127, 127}}, {"bump", 4, 4, {127, 127, 255, 127}},
        {"lightmap", 4, 4, {0, 0, 0, 0}},      {"orbel_LightmapThird", 4, 4, {0, 0, 0, 0}},
        {"grayscaleRamp", 256, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        auto* texture = static_cast<Texture2D*>(InSlot(Slot(c.slot)));
        ASSERT_NE(texture, nullptr) << c.slot;
        EXPECT_EQ(texture->GetDataWidth(), c.width) << c.slot;
        EXPECT_EQ(texture->GetHideFlags(), 13);
        EXPECT_EQ(texture->GetAnisoLevel(), 0);
        EXPECT_EQ(std::memcmp(texture->GetRawImageData(), c.rgba, 4), 0) << c.slot;
        // The companion vector holds 1 / width first and width and height last: 1/256, 256 and 2
        // for the ramp. Exact float comparison works because the widths are powers of two.
        int vector = -1;
        ASSERT_TRUE(FindBuiltinVector((std::string(c.slot) + "_TexelSize").c_str(), vector));
        const float* texel = GetGfxDevice().GetBuiltinValues().vectors[vector];
        EXPECT_EQ(texel[0], 1.0f / c.width) << c.slot;
        EXPECT_EQ(texel[2], float(c.width)) << c.slot;
        EXPECT_EQ(texel[3], float(c.height)) << c.slot;
    }
    auto* red = static_cast<Texture2D*>(InSlot(Slot("red")));
    EXPECT_TRUE(red->HasMipMap());
    auto* ramp = static_cast<Texture2D*>(InSlot(Slot("greyscaleRamp")));
    // This is the alpha byte of texel 200 in the second row, so the ramp's value is its column.
    EXPECT_EQ(ramp->GetRawImageData()[(256 + 200) * 4 + 3], 200);
    EXPECT_EQ(ramp->GetWrapMode(), 1);
}

TEST_F(BuiltinTextures, RandomRotationIsTheSameEveryRun)
{
    InitializeBuiltinTextures();
    auto* rotation = static_cast<Texture2D*>(InSlot(Slot("orbel_RandomRotation16")));
    ASSERT_NE(rotation, nullptr);
    // The bytes are copied because the texture is not kept across the clean-up below.
    const std::vector<uint8_t> first(rotation->GetRawImageData(), rotation->GetRawImageData() + 16 * 16 * 4);
    // Bytes 0 and 3 must match, as the two diagonal entries of a 2 x 2 rotation matrix do.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(first[i * 4], first[i * 4 + 3]) << i;
    CleanupBuiltinTextures();
    InitializeBuiltinTextures();
    rotation = static_cast<Texture2D*>(InSlot(Slot("orbel_RandomRotation16")));
    EXPECT_EQ(std::vector<uint8_t>(rotation->GetRawImageData(), rotation->GetRawImageData() + 16 * 16 * 4), first);
}

TEST_F(BuiltinTextures, DitherMaskSlicesAreComplements)
{
    InitializeBuiltinTextures();
    auto* dither = static_cast<Texture3D*>(InSlot(Slot("_DitherMaskLOD")));
    ASSERT_NE(dither, nullptr);
    EXPECT_EQ(dither->GetFilterMode(), 0);
    // Texel j of slice k is at k * 16 + j, one byte each.
    const uint8_t* slices = dither->GetImageData();
    int slice8 = 0;
    for (int j = 0; j < 16; ++j)
    {
        EXPECT_EQ(slices[j], 0);
        EXPECT_EQ(slices[15 * 16 + j], 255);
        slice8 += slices[8 * 16 + j] == 255;
    }
    // Slice 8 has 9 of its 16 texels set; as slices k and 15 - k are complements, slice 7 has the
    // other 7.
    EXPECT_EQ(slice8, 9);
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(slices[k * 16 + j] ^ slices[(15 - k) * 16 + j], 255) << k << " " << j;
}

TEST_F(BuiltinTextures, DefaultsByDimensionAndMadeOnce)
{
    InitializeBuiltinTextures();
    const int live = GetLiveObjectCount();
    InitializeBuiltinTextures();
    EXPECT_EQ(GetLiveObjectCount(), live);

    Texture* default2D = Texture::FindTextureByID(GetDefaultTextureID(kTexDim2D));
    ASSERT_NE(default2D, nullptr);
    EXPECT_EQ(default2D->GetDataWidth(), 16);
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), GetDefaultTextureID(kTexDim2D));
    EXPECT_EQ(Texture::FindTextureByID(GetDefaultTextureID(kTexDim3D))->GetDimension(), kTexDim3D);
    auto* cube = static_cast<Cubemap*>(Texture::FindTextureByID(GetDefaultTextureID(kTexDimCUBE)));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetWrapMode(), 1);
    EXPECT_EQ(cube->GetRawImageData(5)[0], 128);
    // A dimension without a default answers ID 0, not a fallback texture.
    EXPECT_EQ(GetDefaultTextureID(0), 0);
    EXPECT_EQ(GetDefaultTextureID(1), 0);
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDimCUBE), cube->GetTextureID());
    EXPECT_EQ(GetBuiltinBlackTextureID(), GetBuiltinBlackTexture()->GetTextureID());
}

TEST_F(BuiltinTextures, WithoutVolumeTexturesThereAreNoVolumeBuiltins)
{
    gGraphicsCaps.has3DTextures = false;
    InitializeBuiltinTextures();
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0);
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().textures[Slot("_DitherMaskLOD")].m_TextureID, 0);
    EXPECT_TRUE(m_Device->uploads3D.empty());
    EXPECT_NE(GetBuiltinWhiteTexture(), nullptr);
}

// A player whose build registers the 2D texture class but neither the cube map nor the volume
// class: the built-ins of those kinds are left out, their slots and defaults empty.
TEST(BuiltinTexturesOfAPartialBuild, WithoutCubemapAndVolumeClassesTheirBuiltinsAreSkipped)
{
    // Without the fixture the test saves and restores the global capabilities itself. Volume
    // support is switched on so that the unregistered class is the only reason for a missing
    // volume texture.
    const GraphicsCaps savedCaps = gGraphicsCaps;
    gGraphicsCaps.has3DTextures = true;
    InitObjectRuntime();
    RegisterClass_Texture();
    RegisterClass_Texture2D();
    RunClassRegistrations();
    RunClassInitCallbacks();
    RecordingGfxDevice* device = ORBEL_NEW(RecordingGfxDevice, kMemGfxDevice)();
    SetGfxDevice(device);

    InitializeBuiltinTextures();
    EXPECT_EQ(GetDefaultTextureID(kTexDimCUBE), 0);
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0);
    int dither = -1;
    ASSERT_TRUE(FindBuiltinTexture("_DitherMaskLOD", dither));
    EXPECT_EQ(device->GetBuiltinValues().textures[dither].m_TextureID, 0);
    EXPECT_TRUE(device->uploadsCube.empty());
    EXPECT_TRUE(device->uploads3D.empty());
    Texture* default2D = Texture::FindTextureByID(GetDefaultTextureID(kTexDim2D));
    ASSERT_NE(default2D, nullptr);
    EXPECT_EQ(default2D->GetDataWidth(), 16);
    ASSERT_NE(GetBuiltinHaloTexture(), nullptr);
    EXPECT_EQ(GetBuiltinHaloTexture()->GetWrapMode(), 1);

    // The texture classes stop while the device is still set, and the global pointer is cleared
    // before the device is deleted, so it never points at freed memory.
    StopTextureClasses();
    SetGfxDevice(nullptr);
    ORBEL_DELETE(device, kMemGfxDevice);
    gGraphicsCaps = savedCaps;
}
