#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>

#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "ObjectModel/QualitySettings.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Serialization/Persistent/GlobalManagerLoading.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "TestSupport/TempFolder.h"

namespace
{
// The start-up managers registered as the engine registers them, with a persistent
// manager, recording stand-ins for the preferences and the graphics device, and a
// temporary folder for "mainData".
class StartupDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitObjectRuntime();
        RegisterClass_InputManager();
        RegisterClass_PlayerSettings();
        RegisterClass_QualitySettings();
        RegisterClass_GraphicsSettings();
        RunClassRegistrations();
        InitManagerContext();
        RunClassInitCallbacks();
        CreatePersistentManager();
        SetPlayerPrefsInterface(&prefs);
        gfx.Install();
        folder = MakeTemporaryFolder("startupdata");
    }
    void TearDown() override
    {
        std::vector<Object*> live;
        Object::CollectDerivedObjects(Object::kClassID, live, false);
        for (Object* object : live)
            DeleteObjectNow(object);
        SetPlayerPrefsInterface(nullptr);
        RecordingGfx::Uninstall();
        CleanupPersistentManager();
        RunClassCleanupCallbacks();
        CleanupObjectRuntime();
        std::filesystem::remove_all(folder);
    }
    template<class T> T& Make() { return *static_cast<T*>(CreateGameManagerFromCode(T::kClassID)); }

    RecordingPrefs prefs;
    RecordingGfx gfx;
    std::string folder;
};
} // namespace

TEST_F(StartupDataTest, AxesTravelWithKeyNames)
{
    InputManager& source = Make<InputManager>();
    source.m_Axes.resize(2);
    InputAxis& custom = source.m_Axes[1];
    custom.m_Name = "Brake";
    custom.negativeButton = KeyCodeFromName("left shift");
    custom.altPositiveButton = 37; // a code without a name is stored as an empty name
    custom.gravity = 2.5f;
    custom.invert = true;
    custom.type = InputAxis::kJoystickAxis;
    custom.axis = 4;
    custom.joyNum = 3;
    custom.value = 0.7f;
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);

    // Count, then per axis seven strings, three floats, two bytes padded to four, three ints.
    size_t expected = 4;
    for (const InputAxis& axis : source.m_Axes)
    {
        const std::string names[] = {axis.m_Name, axis.descriptiveName, axis.descriptiveNegativeName,
                                     KeyNameFromCode(axis.negativeButton), KeyNameFromCode(axis.positiveButton),
                                     KeyNameFromCode(axis.altNegativeButton), KeyNameFromCode(axis.altPositiveButton)};
        for (const std::string& text : names)
            expected += 4 + ((text.size() + 3) & ~size_t(3));
        expected += 12 + 4 + 12;
    }
    EXPECT_EQ(expected, bytes.size());

    InputManager& loaded = Make<InputManager>();
    EXPECT_EQ(bytes.size(), ReadObjectBytes(bytes, loaded));
    ASSERT_EQ(2u, loaded.m_Axes.size());
    EXPECT_EQ(KeyCodeFromName("right"), loaded.m_Axes[0].positiveButton);
    const InputAxis& back = loaded.m_Axes[1];
    EXPECT_EQ("Brake", back.m_Name);
    EXPECT_EQ(KeyCodeFromName("left shift"), back.negativeButton);
    EXPECT_EQ(0, back.altPositiveButton);
    EXPECT_EQ(2.5f, back.gravity);
    EXPECT_TRUE(back.invert);
    EXPECT_EQ(4, back.axis);
    EXPECT_EQ(3, back.joyNum);
    EXPECT_EQ(0.0f, back.value) << "values are not stored";

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    loaded.TransferTypeTree(builder);
    const TypeTree& axes = tree.m_Children.front();
    EXPECT_EQ("m_Axes", axes.m_Name);
    const TypeTree& axisType = axes.m_Children.front().m_Children.back();
    EXPECT_EQ("InputAxis", axisType.m_Type);
    EXPECT_EQ(3, axisType.m_Version);
    const char* const order[] = {"m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
                                 "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead",
                                 "sensitivity", "snap", "invert", "type", "axis", "joyNum"};
    ASSERT_EQ(15u, axisType.m_Children.size());
    auto field = axisType.m_Children.begin();
    for (const char* name : order)
        EXPECT_EQ(name, (field++)->m_Name);
}

TEST_F(StartupDataTest, MainDataLoadsWithRepairsAndTheQualityLevelPersists)
{
    InputManager& input = Make<InputManager>();
    input.m_Axes.resize(1);
    input.m_Axes[0].positiveButton = KeyCodeFromName("space");
    PlayerSettings& player = Make<PlayerSettings>();
    player.targetResolution = 1;
    player.productName = "Side Rider";
    QualitySettings& quality = Make<QualitySettings>();
    quality.m_QualitySettings.clear(); // a stored empty level list
    quality.m_CurrentQuality = 2;
    GraphicsSettings& graphics = Make<GraphicsSettings>();

    SerializedFileWriter writer;
    writer.AddObject(&player, 1);
    writer.AddObject(&input, 2);
    writer.AddObject(&graphics, 3);
    writer.AddObject(&quality, 4);
    const std::string path = folder + "/mainData";
    ASSERT_TRUE(writer.WriteToFile(path));
    for (Object* object : std::initializer_list<Object*>{&input, &player, &quality, &graphics})
        DeleteObjectNow(object);
    prefs.values.clear();

    ASSERT_EQ("", PlayerLoadGlobalManagers(path));
    InputManager* loadedInput = GetInputManagerPtr();
    PlayerSettings* loadedPlayer = GetPlayerSettingsPtr();
    QualitySettings* loadedQuality = GetQualitySettingsPtr();
    ASSERT_TRUE(loadedInput && loadedPlayer && loadedQuality && GetGraphicsSettingsPtr());
    for (Object* manager : std::initializer_list<Object*>{loadedInput, loadedPlayer, loadedQuality})
        EXPECT_TRUE(manager->IsPersistent());

    ASSERT_EQ(1u, loadedInput->m_Axes.size());
    EXPECT_EQ(KeyCodeFromName("space"), loadedInput->m_Axes[0].positiveButton);
    EXPECT_EQ(6, loadedPlayer->targetResolution);
    EXPECT_EQ("Side Rider", loadedPlayer->productName);
    ASSERT_EQ(1u, loadedQuality->m_QualitySettings.size());
    EXPECT_EQ("Good", loadedQuality->GetCurrent().name);
    EXPECT_EQ(0, loadedQuality->GetCurrentIndex());
    EXPECT_EQ(1.0f, gfx.lodBias);

    // Switching the level remembers it; the after-load step picks the remembered level.
    loadedQuality->m_QualitySettings.assign({QualitySettings::GetBuiltinLevel(0), QualitySettings::GetBuiltinLevel(4)});
    loadedQuality->SetCurrentIndex(1, true);
    EXPECT_EQ(1, prefs.values[kGraphicsQualityPreference]);
    EXPECT_EQ(1, gfx.resolutionApplied);
    loadedQuality->OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(1, loadedQuality->GetCurrentIndex());
}
