/*
 * Checks the texture that the screen manager makes on demand and the autorotation mask it works
 * out from the player settings. The fixture starts the manager after the texture test base and
 * releases it before that base goes. Two tests release or delete things themselves first, so the
 * fixture's release then runs a second time.
 */
#include "TestSupport/TextureTestSupport.h"

#include "Textures/LowerResBlitTexture.h"

#include "GfxDevice/ScreenManager.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"

namespace
{
class ScreenManagerTextureTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        InitScreenManager();
    }
    void TearDown() override
    {
        // Reverses the order of SetUp. The blit texture tests have released the manager already,
        // so this call must also cope with a manager that is gone.
        ReleaseScreenManager();
        TextureTest::TearDown();
    }
};
} // namespace

TEST_F(ScreenManagerTextureTest, BlitTextureIsMadeOnceAsALiveTwoDimensionalTexture)
{
    Texture* texture = GetScreenManager().GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(GetScreenManager().GetLowerResBlitTexture(), texture);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_NE(texture->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectByInstanceID(texture->GetInstanceID()), texture);
    EXPECT_TRUE(texture->IsDerivedFrom(Texture::kClassID));
    EXPECT_NE(texture->GetTextureID(), 0);

    // The app shell sizes it; sampler settings never reach the device.
    LowerResBlitTexture& blit = static_cast<LowerResBlitTexture&>(*texture);
    blit.SetSize(480, 320);
    EXPECT_EQ(blit.GetDataWidth(), 480);
    EXPECT_EQ(blit.GetDataHeight(), 320);
    // Counted after SetSize, so only the filter and wrap calls below could add a device parameter.
    const size_t params = m_Device->params.size();
    blit.SetFilterMode(0);
    blit.SetWrapMode(1);
    EXPECT_EQ(m_Device->params.size(), params);

    // Releasing the manager deletes it.
    const int id = texture->GetInstanceID();
    ReleaseScreenManager();
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
}

TEST_F(ScreenManagerTextureTest, ABlitTextureDeletedElsewhereIsMadeAgain)
{
    Texture* texture = GetScreenManager().GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    // The id is copied before the delete, because the pointer is dead afterwards and a new object
    // could even reuse its address.
    const int id = texture->GetInstanceID();
    DeleteObjectNow(texture);
    Texture* again = GetScreenManager().GetLowerResBlitTexture();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), id);
    EXPECT_EQ(GetScreenManager().GetLowerResBlitTexture(), again);
    // The object system deleting it at shutdown before the manager goes leaves nothing to delete twice.
    DeleteObjectNow(again);
    ReleaseScreenManager();
}

TEST_F(ScreenManagerTextureTest, AutorotationFromThePlayerSettings)
{
    ScreenManager& screen = GetScreenManager();
    screen.InitAutorotationFromPlayerSettings();
    EXPECT_EQ(screen.GetAutorotationMask(), 0) << "no player settings: nothing";

    // The class must be registered before the settings object can be created by its class id.
    RegisterClass_PlayerSettings();
    RunClassRegistrations();
    InitManagerContext();
    PlayerSettings* settings = static_cast<PlayerSettings*>(CreateGameManagerFromCode(PlayerSettings::kClassID));
    ASSERT_NE(settings, nullptr);
    SetManagerInContext(kPlayerSettingsIndex, settings);
    // The single-flag rows tie each setting to its own constant. The last row follows a mask of 15
    // and expects 0, so the mask must be rebuilt on every call and not merely added to.
    const struct
    {
        bool portrait, upsideDown, landscapeRight, landscapeLeft;
        int mask;
    } cases[] = {
        {true, false, false, false, kAutorotateToPortrait},
        {false, true, false, false, kAutorotateToPortraitUpsideDown},
        {false, false, true, false, kAutorotateToLandscapeRight},
        {false, false, false, true, kAutorotateToLandscapeLeft},
        {true, true, true, true, 15},
        {false, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        settings->allowedAutorotateToPortrait = c.portrait;
        settings->allowedAutorotateToPortraitUpsideDown = c.upsideDown;
        settings->allowedAutorotateToLandscapeRight = c.landscapeRight;
        settings->allowedAutorotateToLandscapeLeft = c.landscapeLeft;
        screen.InitAutorotationFromPlayerSettings();
        EXPECT_EQ(screen.GetAutorotationMask(), c.mask);
    }
    // Empties the slot so that the settings do not stay in the context after this test.
    SetManagerInContext(kPlayerSettingsIndex, nullptr);
}
