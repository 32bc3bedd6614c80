/*
 * Checks how the quality settings object builds, repairs, selects and applies its list of levels.
 * A change of level ends up in the graphics layer and, as an index, in the player preferences;
 * RecordingGfx and RecordingPrefs stand at those two ends, and the tests read the result there.
 * Both are installed before an object is made, because loading already reads the preference and
 * applies a level. Create gives a finished object with the built-in levels, while Blank gives one
 * on which the test runs the repair or load step itself.
 */
#include "ObjectTestClasses.h"
#include "TestSupport/SettingsTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/QualitySettings.h"
#include "Transfer/Transfer.h"

#include <iterator>

namespace
{
class QualitySettingsTest : public ObjectRuntimeTest
{
protected:
    void SetUp() override
    {
        ObjectRuntimeTest::SetUp();
        RegisterClass_QualitySettings();
        RunClassRegistrations();
        SetPlayerPrefsInterface(&prefs);
        gfx.Install();
    }
    void TearDown() override
    {
        if (quality != nullptr)
            DeleteObjectNow(quality);
        SetPlayerPrefsInterface(nullptr);
        RecordingGfx::Uninstall();
        ObjectRuntimeTest::TearDown();
    }
    QualitySettings& Create()
    {
        quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::kClassID));
        return *quality;
    }
    // A fresh object as the factory makes it, before anything is read into it.
    QualitySettings& Blank()
    {
        quality = static_cast<QualitySettings*>(Object::CreateObjectOfClass(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *quality;
    }

    RecordingPrefs prefs;
    RecordingGfx gfx;
    // Holds one object per test: a second Create or Blank would overwrite the pointer, and
    // TearDown would delete the later object alone.
    QualitySettings* quality = nullptr;
};
} // namespace

TEST_F(QualitySettingsTest, CreatedFromCodeHasTheSixBuiltinLevelsAndAppliesGood)
{
    QualitySettings& q = Create();
    const std::vector<std::string> names = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    EXPECT_EQ(names, q.GetQualityNames());
    EXPECT_EQ(3, q.GetCurrentIndex());
    EXPECT_EQ(40.0f, q.GetCurrentShadowDistance());
    EXPECT_EQ(4096, q.m_QualitySettings[5].particleRaycastBudget);
    EXPECT_EQ(1, q.m_QualitySettings[0].textureQuality);
    // The after-load step applied the cheap settings of "Good".
    EXPECT_EQ(1, gfx.anisotropic);
    EXPECT_EQ(0, gfx.masterTextureLimit);
    EXPECT_TRUE(gfx.reloadRequested);
    EXPECT_EQ(1.0f, gfx.lodBias);
    // Loading applies a level without touching the display surface.
    EXPECT_EQ(0, gfx.resolutionApplied);
}

TEST_F(QualitySettingsTest, ConsistencyCheckClampsEveryField)
{
    QualitySettings& q = Blank();
    // The list is still empty here; the check adds one "Good" level so that index 0 is valid.
    q.CheckConsistency();
    ASSERT_EQ(1u, q.m_QualitySettings.size());
    EXPECT_EQ("Good", q.m_QualitySettings[0].name);
    EXPECT_EQ(0, q.GetCurrentIndex());

    // Input, then the result for antiAliasing, then for shadowCascades and blendWeights. Values
    // round down to an allowed step: 3 gives 2 and 5 gives 4. Antialiasing allows 0, 2, 4 and 8,
    // the other two 1, 2 and 4, so an input of 0 is raised to 1 there, and 9 ends at 8 and at 4.
    struct Case { int in, antiAliasing, oneTwoFour; };
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 2, 2}, {3, 2, 2}, {5, 4, 4}, {9, 8, 4}, {16, 8, 4}};
    for (const Case& c : cases)
    {
        QualitySetting& level = q.m_QualitySettings[0];
        level.antiAliasing = c.in;
        level.shadowCascades = c.in;
        level.blendWeights = c.in;
        q.CheckConsistency();
        EXPECT_EQ(c.antiAliasing, level.antiAliasing) << c.in;
        EXPECT_EQ(c.oneTwoFour, level.shadowCascades) << c.in;
        EXPECT_EQ(c.oneTwoFour, level.blendWeights) << c.in;
    }

    QualitySetting& level = q.m_QualitySettings[0];
    // Each value lies outside its range and is moved to the nearest end, for instance
    // textureQuality 11 to 10 and maximumLODLevel 8 to 7. The current index 5 falls to 0 because
    // there is one level.
    level.pixelLightCount = -3;
    level.shadows = 7;
    level.shadowResolution = -1;
    level.shadowDistance = -5;
    level.textureQuality = 11;
    level.anisotropicTextures = 4;
    level.vSyncCount = 3;
    level.lodBias = -0.5f;
    level.maximumLODLevel = 8;
    q.m_CurrentQuality = 5;
    q.CheckConsistency();
    EXPECT_EQ(0, level.pixelLightCount);
    EXPECT_EQ(2, level.shadows);
    EXPECT_EQ(0, level.shadowResolution);
    EXPECT_EQ(0.0f, level.shadowDistance);
    EXPECT_EQ(10, level.textureQuality);
    EXPECT_EQ(3, level.anisotropicTextures);
    EXPECT_EQ(2, level.vSyncCount);
    EXPECT_EQ(0.0f, level.lodBias);
    EXPECT_EQ(7, level.maximumLODLevel);
    EXPECT_EQ(0, q.GetCurrentIndex());
}

TEST_F(QualitySettingsTest, PreferenceChoosesTheLevelAfterLoading)
{
    QualitySettings& q = Blank();
    q.Reset();
    // Four levels make 3 the highest index, so a preference of 9 ends at 3 and -2 at 0.
    q.m_QualitySettings.resize(4);
    struct Case { int stored; int expected; };
    for (const Case& c : {Case{9, 3}, Case{-2, 0}, Case{1, 1}})
    {
        prefs.values[kGraphicsQualityPreference] = c.stored;
        q.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(c.expected, q.GetCurrentIndex()) << c.stored;
    }
    prefs.values.clear();
    q.m_CurrentQuality = 2;
    q.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(2, q.GetCurrentIndex()) << "without a preference the stored level stays";
}

TEST_F(QualitySettingsTest, StoredEmptyListIsRepairedBeforeTheLevelIsApplied)
{
    QualitySettings& q = Blank();
    q.m_CurrentQuality = 3;
    // Neither the stored index 3 nor the preference 4 fits the repaired list of one level. The
    // repair has to come first, or a level would be looked up in an empty list.
    prefs.values[kGraphicsQualityPreference] = 4;
    q.OnLoadedOrCreated(kDidLoadFromMainThread);
    ASSERT_EQ(1u, q.m_QualitySettings.size());
    EXPECT_EQ("Good", q.GetCurrent().name);
    EXPECT_EQ(0, q.GetCurrentIndex());
    EXPECT_EQ(1.0f, gfx.lodBias);
}

// The second argument allows the expensive part of a switch. Even then the surface is rebuilt only
// if antialiasing or vertical sync differs from the level before.
TEST_F(QualitySettingsTest, SwitchingLevelsPersistsAndRebuildsTheSurfaceOnlyWhenNeeded)
{
    QualitySettings& q = Create();
    q.SetCurrentIndex(4, true);
    EXPECT_EQ(4, prefs.values[kGraphicsQualityPreference]);
    EXPECT_EQ(1, gfx.resolutionApplied) << "antialiasing 0 -> 2";
    q.SetCurrentIndex(5, true);
    EXPECT_EQ(1, gfx.resolutionApplied) << "same antialiasing and vertical sync";
    q.SetCurrentIndex(0, false);
    EXPECT_EQ(1, gfx.resolutionApplied) << "cheap switch only";
    EXPECT_EQ(1, gfx.masterTextureLimit);
    // 99 is clamped to the last level before it is stored, so the preference holds 5.
    q.SetCurrentIndex(99, true);
    EXPECT_EQ(5, q.GetCurrentIndex());
    EXPECT_EQ(5, prefs.values[kGraphicsQualityPreference]);
    q.SetCurrentIndex(-4, false);
    EXPECT_EQ(0, q.GetCurrentIndex());

    // The stripped floor raises the maximum LOD level.
    q.m_StrippedMaximumLODLevel = 2;
    // Level 0 is current and its own limit is below 2, so the floor decides.
    q.ApplySettings(-1, false);
    EXPECT_EQ(2, gfx.maximumLODLevel);
}

TEST_F(QualitySettingsTest, SettersOfTheCurrentLevel)
{
    QualitySettings& q = Create();
    const int before = gfx.resolutionApplied;
    q.SetAntiAliasing(q.GetCurrent().antiAliasing);
    EXPECT_EQ(before, gfx.resolutionApplied) << "an unchanged value does nothing";
    // 3 is rounded down to 2, which differs from the 0 of "Good" and so rebuilds the surface once.
    q.SetAntiAliasing(3);
    EXPECT_EQ(2, q.GetCurrent().antiAliasing);
    EXPECT_EQ(before + 1, gfx.resolutionApplied);

    q.SetLODBias(2.5f);
    EXPECT_EQ(2.5f, gfx.lodBias);
    q.SetBlendWeights(3);
    EXPECT_EQ(2, q.GetCurrent().blendWeights);
    q.SetShadowCascades(3);
    EXPECT_EQ(2, q.GetCurrent().shadowCascades);
    q.SetShadowDistance(-1);
    EXPECT_EQ(0.0f, q.GetCurrent().shadowDistance);
    q.SetShadowProjection(5);
    EXPECT_EQ(1, q.GetCurrent().shadowProjection);
    // Unlike the setters above, this one does not clamp; -7 stays until CheckConsistency raises it
    // to 0.
    q.SetPixelLightCount(-7);
    EXPECT_EQ(-7, q.GetCurrent().pixelLightCount) << "stored as given";
}

TEST_F(QualitySettingsTest, StoredLayoutAndTypeTree)
{
    QualitySettings& q = Create();
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    q.TransferTypeTree(builder);
    EXPECT_EQ("QualitySettings", tree.m_Type);
    EXPECT_EQ(5, tree.m_Version);
    ASSERT_EQ(3u, tree.m_Children.size());
    const TypeTree* current = FindTypeTreeNodeByPath(tree, "m_CurrentQuality");
    ASSERT_NE(nullptr, current);
    // The mask keeps the low 14 bits of the meta flag, so higher bits do not affect the
    // comparison.
    EXPECT_EQ(0x800u, current->m_MetaFlag & 0x3FFFu);
    const TypeTree* stripped = FindTypeTreeNodeByPath(tree, "m_StrippedMaximumLODLevel");
    ASSERT_NE(nullptr, stripped);
    EXPECT_EQ(0u, stripped->m_MetaFlag & 0x3FFFu);
    EXPECT_EQ("m_StrippedMaximumLODLevel", tree.m_Children.back().m_Name);
    const TypeTree& array = *std::next(tree.m_Children.begin()); // "m_QualitySettings"
    // The list's node holds an array node with the size first and the element second, so this is
    // the description of one level.
    const TypeTree& record = *std::next(array.m_Children.front().m_Children.begin());
    EXPECT_EQ("QualitySetting", record.m_Type);
    EXPECT_EQ(2, record.m_Version);
    ASSERT_EQ(17u, record.m_Children.size());
    // Found by position, the thirteenth of 17 fields; a field added or moved before it shifts this
    // index and changes the stored layout.
    const TypeTree& softVegetation = *std::next(record.m_Children.begin(), 12);
    EXPECT_EQ("softVegetation", softVegetation.m_Name);
    EXPECT_EQ(0x801u, softVegetation.m_MetaFlag & 0x3FFFu);
}
