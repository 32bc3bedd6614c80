/*
 * Checks how sampler settings, global limits and reloads travel from the texture classes to the
 * device and to the TexEnv objects linked to a texture. Tests change a setting on one texture or
 * on Texture as a whole, then read the result from the calls recorded by m_Device or from the
 * TexEnv. Preparing a texture may leave records of its own, so tests that count calls clear them
 * first. The anisotropy mode and limits and the master limit are static and shared by all
 * textures.
 */
#include "TestSupport/TextureTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Textures/Texture2D.h"

#include "GfxDevice/TexEnv.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ModuleInterfaces.h"

namespace
{
Texture2D& MakeTexture(int width, int height, bool mipMap = false)
{
    auto* texture = static_cast<Texture2D*>(Object::CreateObjectOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in
    // a function that returns a reference.
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, mipMap ? Texture2D::kMipmapMask : 0, 1));
    return *texture;
}

// Searches from the newest record, since a texture may have been sent several times. With no
// record the result is -1, which matches no expected level.
int LastAnisoOf(const RecordingGfxDevice& device, TextureID id)
{
    for (auto it = device.params.rbegin(); it != device.params.rend(); ++it)
        if (it->texture == id)
            return it->aniso;
    return -1;
}

class TextureSettings : public TextureTest
{
};
} // namespace

TEST_F(TextureSettings, AnisotropyFollowsTheModeTheLimitsAndTheTexture)
{
    struct Case
    {
        int mode, aniso, filter, expected;
    } cases[] = {
        {1, 4, 0, 1},   // nearest filtering never uses anisotropy
        {1, 0, 1, 1},   // 0 turns it off for the texture
        {1, 4, 1, 4},   {1, 32, 2, 16},
        {2, 1, 1, 9},   // forced on: at least the forced minimum
        {2, 32, 1, 16}, // and at most the global maximum
        {0, 8, 2, 1},   // disabled whatever the texture asks
    };
    for (const Case& c : cases)
    {
        Texture2D& texture = MakeTexture(4, 4);
        Texture::SetAnisotropicFilteringMode(c.mode);
        texture.GetSettingsForWrite().m_Aniso = c.aniso;
        texture.GetSettingsForWrite().m_FilterMode = c.filter;
        // Applied after both fields are set, so the newest record for this texture reflects them;
        // the mode change above may have sent an earlier one.
        texture.ApplySettings();
        EXPECT_EQ(LastAnisoOf(*m_Device, texture.GetTextureID()), c.expected) << "mode " << c.mode << " aniso " << c.aniso;
    }
}

TEST_F(TextureSettings, GlobalLimitsOfMinusOneRestoreTheDefaultsAndReapplyOnce)
{
    Texture2D& a = MakeTexture(4, 4);
    Texture2D& b = MakeTexture(4, 4);
    a.GetSettingsForWrite().m_Aniso = 1;
    b.GetSettingsForWrite().m_Aniso = 32;
    Texture::SetAnisotropicFilteringMode(2);
    // With mode 2 the limits act as a clamp: a asks for 1 and is raised to 4, b asks for 32 and is
    // cut to 8.
    Texture::SetGlobalAnisotropicFilteringLimits(4, 8);
    EXPECT_EQ(LastAnisoOf(*m_Device, a.GetTextureID()), 4);
    EXPECT_EQ(LastAnisoOf(*m_Device, b.GetTextureID()), 8);

    m_Device->ClearRecords();
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    EXPECT_EQ(m_Device->params.size(), 2u); // each texture once, although the mode stayed 2
    EXPECT_EQ(LastAnisoOf(*m_Device, a.GetTextureID()), 9);
    EXPECT_EQ(LastAnisoOf(*m_Device, b.GetTextureID()), 16);

    m_Device->ClearRecords();
    // Limits and mode are now what they already were, so no texture is sent again.
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    Texture::SetAnisotropicFilteringMode(2);
    EXPECT_TRUE(m_Device->params.empty());
}

TEST_F(TextureSettings, LimitsOutOfRangeAreReportedAndKept)
{
    LogCapture log;
    Texture::SetAnisoLimits(0, 17);
    int minimum = 0, maximum = 0;
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    const std::string text = log.AllText();
    EXPECT_NE(text.find("gUserMinAniso < 1"), std::string::npos);
    EXPECT_NE(text.find("gUserMaxAniso > 16"), std::string::npos);
}

TEST_F(TextureSettings, SettersCallTheDeviceOnlyWhenTheValueChanges)
{
    Texture2D& texture = MakeTexture(4, 4);
    m_Device->ClearRecords();
    // Each setter gets the texture's current value, so the check holds whatever the defaults are.
    texture.SetFilterMode(texture.GetFilterMode());
    texture.SetWrapMode(texture.GetWrapMode());
    texture.SetAnisoLevel(texture.GetAnisoLevel());
    texture.SetMipMapBias(texture.GetMipMapBias());
    EXPECT_TRUE(m_Device->params.empty());
    texture.SetWrapMode(1);
    ASSERT_EQ(m_Device->params.size(), 1u);
    EXPECT_EQ(m_Device->params[0].wrap, 1);
}

TEST_F(TextureSettings, ConsistencyClampsFilterAndWrapModes)
{
    Texture2D& texture = MakeTexture(4, 4);
    // Values past either end go to the nearest valid one: filter 7 becomes 2 and wrap -3 becomes
    // 0.
    texture.GetSettingsForWrite().m_FilterMode = 7;
    texture.GetSettingsForWrite().m_WrapMode = -3;
    texture.CheckConsistency();
    EXPECT_EQ(texture.GetFilterMode(), 2);
    EXPECT_EQ(texture.GetWrapMode(), 0);
}

TEST_F(TextureSettings, MasterLimitReuploadsOnlyWhenItChanges)
{
    Texture2D& texture = MakeTexture(16, 16, true);
    texture.UploadTexture(false);
    m_Device->ClearRecords();
    // 0 is already the current limit, so nothing is sent; 1 is a change.
    Texture::SetMasterTextureLimit(0, true);
    EXPECT_TRUE(m_Device->uploads2D.empty());
    Texture::SetMasterTextureLimit(1, true);
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    EXPECT_EQ(m_Device->uploads2D[0].skipMipLevels, 1);
    ASSERT_EQ(m_Device->deleted.size(), 1u); // unloaded first
}

TEST_F(TextureSettings, QualitySettingsAndTheDeviceReachTexturesThroughTheirSlots)
{
    Texture2D& texture = MakeTexture(8, 8, true);
    texture.UploadTexture(false);
    ASSERT_NE(GetTextureSettingsInterface(), nullptr);
    m_Device->ClearRecords();
    // Goes through the registered interface rather than Texture itself; the skipped levels in the
    // record show that the call arrived.
    GetTextureSettingsInterface()->SetMasterTextureLimit(2, true);
    ASSERT_EQ(m_Device->uploads2D.size(), 1u);
    EXPECT_EQ(m_Device->uploads2D[0].skipMipLevels, 2);

    m_Device->ClearRecords();
    ReloadGraphicsResources(kReloadTextures);
    EXPECT_EQ(m_Device->deleted.size(), 1u);
    EXPECT_EQ(m_Device->uploads2D.size(), 1u);
}

TEST_F(TextureSettings, ReleasedTexturesUnlinkTheirEnvironmentsAndLeaveTheRegistry)
{
    Texture2D& texture = MakeTexture(4, 4);
    texture.UploadTexture(false);
    // The ID is kept now because texture is a dangling reference once DeleteObjectNow has run.
    const TextureID id = texture.GetTextureID();
    EXPECT_EQ(Texture::FindTextureByID(id), &texture);
    // Two users show that the whole list is unlinked, not just one entry.
    TexEnv first, second;
    texture.AddTexEnvUser(&first);
    texture.AddTexEnvUser(&second);
    EXPECT_EQ(first.m_Texture, &texture);
    DeleteObjectNow(&texture);
    EXPECT_EQ(first.m_Texture, nullptr);
    EXPECT_EQ(second.m_Texture, nullptr);
    EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
}

TEST_F(TextureSettings, MipBiasAndUVScaleReachTheEnvironments)
{
    Texture2D& texture = MakeTexture(4, 4);
    TexEnv env;
    texture.AddTexEnvUser(&env);
    texture.SetMipMapBias(-0.5f);
    texture.SetUVScale(2.0f, 0.5f);
    EXPECT_EQ(env.m_MipBias, -0.5f);
    EXPECT_EQ(env.m_UVScale[0], 2.0f);
    EXPECT_EQ(env.m_UVScale[1], 0.5f);
    // env lives on the stack and the texture outlives it, so it must be unlinked before the test
    // returns.
    texture.RemoveTexEnvUser(env.m_TextureUserPosition);
}
