/*
 * Checks the player and graphics settings objects: their stored form, the clamping of bad values,
 * and the global state they drive, such as the active colour space and the default cursor. The
 * fixture registers the classes before an object is made and keeps created objects in one list for
 * TearDown to delete. Results also depend on the manager in the context slot and on the installed
 * RecordingGfx, so some tests ask the same question before and after setting these.
 */
#include "ObjectTestClasses.h"
#include "TestSupport/SettingsTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/CursorSettings.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PlayerSettings.h"

namespace
{
// A texture stand-in on the texture class ID, so the default cursor can resolve.
class TestCursorTexture : public EditorExtension
{
    ORBEL_CLASS(TestCursorTexture, EditorExtension, 28)
    TestCursorTexture(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};
ORBEL_IMPLEMENT_CLASS(TestCursorTexture)

struct CountingRenderManager : IRenderManagerModule
{
    void InitializeRenderManager() override { ++created; }
    void CleanupRenderManager() override { ++destroyed; }
    int created = 0;
    int destroyed = 0;
};

class PlayerSettingsTest : public ObjectRuntimeTest
{
protected:
    // Registration has to be complete before Make can create by class ID. The cursor state is
    // global, so it is cleared here as well as in TearDown.
    void SetUp() override
    {
        ObjectRuntimeTest::SetUp();
        RegisterClass_PlayerSettings();
        RegisterClass_GraphicsSettings();
        RegisterClass_TestCursorTexture();
        RunClassRegistrations();
        CleanupCursorSettings();
    }
    void TearDown() override
    {
        for (Object* object : made)
            DeleteObjectNow(object);
        RecordingGfx::Uninstall();
        CleanupCursorSettings();
        ObjectRuntimeTest::TearDown();
    }
    // Makes the manager the way code does, or a plain object of the class when that yields null.
    // The fixture owns the result, and a test may make several of one class.
    template<class T> T& Make()
    {
        T* object = static_cast<T*>(CreateGameManagerFromCode(T::kClassID));
        if (object == nullptr)
            object = static_cast<T*>(Object::CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        made.push_back(object);
        return *object;
    }
    std::vector<Object*> made;
};
} // namespace

TEST_F(PlayerSettingsTest, OldResolutionCodesAreRenumberedByEveryTransfer)
{
    struct Case { int stored, loaded; };
    for (const Case& c : {Case{1, 6}, Case{2, 0}, Case{3, 3}, Case{0, 0}})
    {
        PlayerSettings& source = Make<PlayerSettings>();
        source.targetResolution = c.stored;
        source.companyName = "Riders";
        source.cursorHotspot = {2.5f, 3.0f};
        source.m_SupportedAspectRatios.m_16_10 = false;
        source.metroEnableLowLatencyPresentationAPI = true;
        const std::vector<uint8_t> bytes = WriteObjectBytes(source);
        // The transfer changes the object it writes from: a source holding the old code 1 holds 6
        // afterwards.
        EXPECT_EQ(c.loaded, source.targetResolution) << "writing renumbers too";

        PlayerSettings& loaded = Make<PlayerSettings>();
        // Reading must use up exactly the bytes written, which catches a field that one direction
        // leaves out.
        EXPECT_EQ(bytes.size(), ReadObjectBytes(bytes, loaded));
        EXPECT_EQ(c.loaded, loaded.targetResolution) << c.stored;
        EXPECT_EQ("Riders", loaded.companyName);
        EXPECT_EQ(2.5f, loaded.cursorHotspot.x);
        EXPECT_FALSE(loaded.m_SupportedAspectRatios.m_16_10);
        EXPECT_TRUE(loaded.m_SupportedAspectRatios.m_16_9);
        EXPECT_TRUE(loaded.metroEnableLowLatencyPresentationAPI);
        // Not set by the test, so this is the default carried through the round trip.
        EXPECT_EQ("com.Company.ProductName", loaded.iPhoneBundleIdentifier);
    }
}

// Values outside the range go to its nearest end: rendering path 5 to 2 and -1 to 0, colour space
// 7 to 1.
TEST_F(PlayerSettingsTest, ConsistencyClampsRenderingPathAndColourSpace)
{
    PlayerSettings& settings = Make<PlayerSettings>();
    settings.m_RenderingPath = 5;
    settings.m_ActiveColorSpace = 7;
    settings.CheckConsistency();
    EXPECT_EQ(2, settings.m_RenderingPath);
    EXPECT_EQ(1, settings.m_ActiveColorSpace);
    settings.m_RenderingPath = -1;
    settings.CheckConsistency();
    EXPECT_EQ(0, settings.m_RenderingPath);
}

TEST_F(PlayerSettingsTest, AutorotationAndActiveColourSpace)
{
    EXPECT_EQ(-1, GetActiveColorSpace()) << "no player settings yet";
    PlayerSettings& settings = Make<PlayerSettings>();
    SetManagerInContext(kPlayerSettingsIndex, &settings);
    settings.allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings.IsAutorotationAllowed(0));
    // Index 3 is the one governed by allowedAutorotateToLandscapeLeft. Indexes run from 0 to 3, so
    // 4 below is refused with a log entry.
    EXPECT_FALSE(settings.IsAutorotationAllowed(3));
    {
        LogCapture capture;
        EXPECT_FALSE(settings.IsAutorotationAllowed(4));
        ASSERT_EQ(1u, LogCapture::s_Entries.size());
        EXPECT_EQ("orientation out of range", LogCapture::s_Entries[0].message);
    }

    // The stored value 1 counts only with a device whose srgb is on; otherwise the answer is 0.
    // Having no manager at all gives -1 instead.
    settings.m_ActiveColorSpace = 1;
    EXPECT_EQ(0, GetActiveColorSpace()) << "no graphics device";
    RecordingGfx gfx;
    gfx.Install();
    EXPECT_EQ(1, GetActiveColorSpace());
    gfx.srgb = false;
    EXPECT_EQ(0, GetActiveColorSpace());
}

// The cursor is applied when a graphics device exists and the load is reported from the main
// thread. The first two calls each lack one of these conditions, and the third meets both.
TEST_F(PlayerSettingsTest, DefaultCursorIsSetAfterLoadingOnceGraphicsExist)
{
    Object* texture = Object::CreateObjectOfClass(28, 0, kMemBaseObject, kCreateObjectDefault);
    made.push_back(texture);
    PlayerSettings& settings = Make<PlayerSettings>();
    settings.defaultCursor.SetInstanceID(texture->GetInstanceID());
    settings.cursorHotspot = {4, 5};

    settings.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_FALSE(CursorSettings::Get().m_DefaultSet) << "no graphics device yet";

    RecordingGfx gfx;
    gfx.Install();
    settings.OnLoadedOrCreated(kDidLoadThreaded);
    EXPECT_FALSE(CursorSettings::Get().m_DefaultSet);
    settings.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_TRUE(CursorSettings::Get().m_DefaultSet);
    EXPECT_EQ(texture->GetInstanceID(), CursorSettings::Get().m_CurrentCursor.textureInstanceID);
    EXPECT_EQ(5.0f, CursorSettings::Get().m_DefaultCursor.hotspotY);

    // The post-initialise callback does it again for the manager in the context.
    CleanupCursorSettings();
    // The callback finds the settings through this slot. The cursor state was cleared just before,
    // so the flag below can come from the callback alone.
    SetManagerInContext(kPlayerSettingsIndex, &settings);
    RunClassPostInitCallbacks();
    EXPECT_TRUE(CursorSettings::Get().m_DefaultSet);
}

TEST_F(PlayerSettingsTest, GraphicsSettingsKeepTheirShaderReferences)
{
    GraphicsSettings& created = Make<GraphicsSettings>();
    EXPECT_TRUE(created.m_AlwaysIncludedShaders.empty());
    // An empty list is stored as its 4-byte count and nothing else.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), WriteObjectBytes(created));

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    created.TransferTypeTree(builder);
    const TypeTree* shaders = FindTypeTreeNodeByPath(tree, "m_AlwaysIncludedShaders");
    ASSERT_NE(nullptr, shaders);
    EXPECT_EQ("vector", shaders->m_Type);
    // The vector node holds an array node, whose last child describes one element.
    EXPECT_EQ("PPtr<Shader>", shaders->m_Children.front().m_Children.back().m_Type);

    CountingRenderManager renderManager;
    SetRenderManagerModule(&renderManager);
    // The class callbacks reach the render manager through the installed module, and each must do
    // so exactly once.
    RunClassInitCallbacks();
    EXPECT_EQ(1, renderManager.created);
    RunClassCleanupCallbacks();
    EXPECT_EQ(1, renderManager.destroyed);
    // Unset before renderManager, a local, goes out of scope.
    SetRenderManagerModule(nullptr);
}
