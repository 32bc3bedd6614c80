// Lightmap settings (their stored form, texture-ID table and append limit) and the per-object
// keyword setup: lightmap keywords and textures, the quality filter of passes, the checked pass
// call of scripts and the shader warm-up.
#include "TestSupport/ShaderAssetSupport.h"

#include "Camera/LightmapSettings.h"
#include "Camera/ShaderKeywordSetup.h"
#include "Renderers/MeshRenderer.h"
#include "Serialization/Persistent/PostLoadAwakeQueue.h"

#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/ShaderKeywords.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/QualitySettings.h"
#include "TestSupport/SettingsTestSupport.h"
#include "Images/TextureFormat.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector4.h"
#include "TestSupport/LogCapture.h"

#include <cstring>

namespace
{
// Gives each test the object classes, class callbacks and builtin textures it needs on top of the
// shader objects of the base fixture. GlobalShaderKeywords and the manager slots outlive a single
// statement block, so a test that changes them puts them back itself before it ends.
class LightmapSetupTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, the classes are registered before
        // RunClassRegistrations and RunClassInitCallbacks process them, and the builtin textures
        // come last because they are textures themselves. A test that creates objects of a further
        // class needs its RegisterClass call above RunClassRegistrations.
        ShaderObjectsTest::SetUp();
        RegisterClass_Material();
        RegisterClass_Texture2D();
        RegisterClass_Texture3D();
        RegisterClass_Cubemap();
        RegisterClass_LightmapSettings();
        RegisterClass_QualitySettings();
        RegisterClass_Renderer();
        RegisterClass_MeshRenderer();
        RunClassRegistrations();
        RunClassInitCallbacks();
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        // Runs in the reverse order of SetUp, so the builtin textures are cleaned up while the
        // base fixture's environment still exists.
        CleanupBuiltinTextures();
        ShaderObjectsTest::TearDown();
    }
    // Makes a small 4x4 texture and uploads it, so that tests can compare its GetTextureID with
    // the IDs in the settings' table and in the device's texture slots.
    static Texture2D* MakeTexture()
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        texture->UploadToGfxDevice();
        return texture;
    }
    // Builds count lightmap sets that all point to the same texture. With the default null texture
    // the sets are empty, which is enough for tests that look only at counts and indices. The
    // count is cast to size_t, so it must not be negative.
    static std::vector<LightmapData> Sets(int count, Texture2D* texture = nullptr)
    {
        std::vector<LightmapData> sets(static_cast<size_t>(count));
        for (LightmapData& set : sets)
            set.m_Lightmap = PPtr<Texture2D>(texture);
        return sets;
    }
    // Returns a reference to the device's own slot rather than a copy, so the value seen is
    // whatever the latest SetupObjectLightmaps call bound there.
    static TexEnv& BuiltinTexture(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexture(name, index)) << name;
        return GetGfxDevice().GetBuiltinValues().textures[index];
    }
};

// An append that does not fit is cut short, not refused: with 250 sets present and 10 added there
// is room for 254 - 250 = 4, so 4 go in and one message reports it. A full list takes 0 and still
// reports, while 10 + 5 = 15 fits and stays silent.
TEST_F(LightmapSetupTest, AppendingStopsAtTheLimitOf254)
{
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    const struct
    {
        int existing, added, expectedCount;
        const char* message;
    } cases[] = {
        {250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps."},
        {254, 3, 254, "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps."},
        {10, 5, 15, nullptr},
    };
    for (const auto& c : cases)
    {
        // SetLightmaps replaces the whole list, which is what makes the cases independent: the
        // third starts from 10 sets although the second left 254.
        settings->SetLightmaps(Sets(c.existing));
        // The captured entries are static, so the expected count of one message per case relies on
        // each new capture starting empty.
        LogCapture log;
        settings->AppendLightmaps(Sets(c.added));
        EXPECT_EQ(int(settings->GetLightmaps().size()), c.expectedCount) << c.existing;
        // The texture-ID table must keep one entry per set, also when the append was cut short,
        // because both are looked up by the same lightmap index.
        EXPECT_EQ(int(settings->GetTextureIDs().size()), c.expectedCount) << c.existing;
        if (c.message)
        {
            ASSERT_EQ(LogCapture::s_Entries.size(), 1u) << c.existing;
            // rfind with position 0 can only match at the start, so this is a prefix test and text
            // after the expected message is allowed.
            EXPECT_EQ(LogCapture::s_Entries[0].message.rfind(c.message, 0), 0u) << LogCapture::s_Entries[0].message;
        }
        else
            EXPECT_TRUE(LogCapture::s_Entries.empty());
    }
}

TEST_F(LightmapSetupTest, TheTableHoldsEachSetsTextureIDsAndTheStoredFormKeepsTheFields)
{
    Texture2D* first = MakeTexture();
    Texture2D* second = MakeTexture();
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    // Newly created settings start in the dual mode, not in the mode with value 0.
    EXPECT_EQ(settings->GetLightmapsMode(), kDualLightmapsMode);
    std::vector<LightmapData> sets(2);
    sets[0].m_Lightmap = PPtr<Texture2D>(first);
    sets[0].m_IndirectLightmap = PPtr<Texture2D>(second);
    // No object has this instance ID, so the reference is set but resolves to nothing. The table
    // entry must then be 0 instead of the lookup failing.
    sets[1].m_IndirectLightmap = PPtr<Texture2D>(987654);
    settings->SetLightmaps(sets);
    ASSERT_EQ(settings->GetTextureIDs().size(), 2u);
    EXPECT_EQ(settings->GetTextureIDs()[0].lightmap, first->GetTextureID());
    EXPECT_EQ(settings->GetTextureIDs()[0].indirect, second->GetTextureID());
    EXPECT_EQ(settings->GetTextureIDs()[1].indirect, 0) << "a texture that is not there";

    settings->SetLightmapsMode(kDirectionalLightmapsMode);
    settings->SetBakedColorSpace(1);
    settings->SetUseDualLightmapsInForwardFlag(true);
    LightmapSettings* read = static_cast<LightmapSettings*>(Object::CreateObjectOfClass(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Round trip through the stored form. The size must be a multiple of four even though a bool
    // is among the fields, and the reader must consume exactly as many bytes as were written,
    // which shows that both directions agree on the layout.
    const std::vector<uint8_t> bytes = WriteObjectBytes(*settings);
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(ReadObjectBytes(bytes, *read), bytes.size());
    // The texture IDs are derived from the texture references, so the table is checked only after
    // this load step has run on the freshly read object.
    read->OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(read->GetLightmapsMode(), kDirectionalLightmapsMode);
    EXPECT_EQ(read->GetBakedColorSpace(), 1);
    ASSERT_EQ(read->GetLightmaps().size(), 2u);
    EXPECT_EQ(read->GetTextureIDs()[0].lightmap, first->GetTextureID()) << "loading rebuilds the table";

    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, read, sizeof(*read));
    read->TransferTypeTree(builder);
    // These names and types describe the stored form. Renaming a field or changing its type alters
    // the layout that the type tree reports, and this list then has to change with it.
    const struct
    {
        const char* path;
        const char* type;
    } fields[] = {{"m_LightProbes", "PPtr<LightProbes>"}, {"m_Lightmaps", "vector"}, {"m_LightmapsMode", "int"},
                  {"m_BakedColorSpace", "int"}, {"m_UseDualLightmapsInForward", "bool"}};
    for (const auto& field : fields)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(node->m_Type, field.type) << field.path;
    }

    // Dual lightmaps in the forward path only in the dual mode with the flag.
    const struct
    {
        int mode;
        bool flag, expected;
    } dual[] = {{1, true, true}, {1, false, false}, {0, true, false}, {2, true, false}};
    // The flag and the mode are set separately and the getter combines them: mode 1 is the dual
    // mode, so only {1, true} gives true. With the flag set, modes 0 and 2 still give false.
    for (const auto& c : dual)
    {
        settings->SetLightmapsMode(c.mode);
        settings->SetUseDualLightmapsInForwardFlag(c.flag);
        EXPECT_EQ(settings->UseDualLightmapsInForward(), c.expected) << c.mode << " " << c.flag;
    }
    EXPECT_STREQ(GetLightmapsModeName(2), "Directional Lightmaps");
}

TEST_F(LightmapSetupTest, ObjectLightmapsSetKeywordsTexturesAndTheTilingMatrix)
{
    Texture2D* lightmap = MakeTexture();
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    settings->SetLightmaps(Sets(1, lightmap));
    settings->SetLightmapsMode(kDirectionalLightmapsMode);
    // Keywords are global state that every SetupObjectLightmaps call below changes, so the set is
    // saved here and put back at the end for the tests that follow.
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    // The first two components scale the lightmap coordinates and the last two offset them. A
    // coordinate of (0.5, 0.5) becomes (2 * 0.5 + 0.25, 3 * 0.5 + 0.5) = (1.25, 2.0).
    const Vector4f st{2.0f, 3.0f, 0.25f, 0.5f};

    EXPECT_TRUE(SetupObjectLightmaps(settings, 0, st, true));
    // Each On keyword has an Off partner, and setup must switch both: enabling one without
    // disabling the other would leave a contradictory pair for variant selection.
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordLightmapOn));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordLightmapOff));
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOn));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOff));
    EXPECT_EQ(BuiltinTexture("orbel_Lightmap").m_TextureID, lightmap->GetTextureID());
    // Only m_Lightmap was filled in by Sets, so the other two slots have no texture of their own.
    // Binding black replaces whatever an earlier object left there.
    EXPECT_EQ(BuiltinTexture("orbel_LightmapInd").m_TextureID, GetBuiltinBlackTextureID()) << "a missing indirect lightmap binds black";
    EXPECT_EQ(BuiltinTexture("orbel_LightmapThird").m_TextureID, GetBuiltinBlackTextureID());
    BuiltinShaderValues& values = GetGfxDevice().GetBuiltinValues();
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("orbel_LightmapST", index));
    EXPECT_EQ(std::memcmp(values.GetVector(index), &st.x, 16), 0);
    ASSERT_TRUE(FindBuiltinMatrix("orbel_LightmapMatrix", index));
    const float* m = values.GetMatrix(index);
    // The same scale and offset as a matrix, stored column by column: the scale 2 and 3 sits on
    // the diagonal and the offset 0.25 and 0.5 in elements 12 and 13, the translation column.
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1};
    EXPECT_EQ(std::memcmp(m, expected, sizeof(expected)), 0);

    // The dual mode keeps directional lightmaps off; indices without a lightmap turn both off.
    settings->SetLightmapsMode(kDualLightmapsMode);
    EXPECT_TRUE(SetupObjectLightmaps(settings, 0, st, false));
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOff));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOn));
    // There is one set, so index 0 is the only usable one: 1 is just past the end, -1 is below the
    // range, and 254 and 255 lie above the highest index, 253, that a full list can have.
    for (int none : {255, 254, 1, -1})
    {
        EXPECT_FALSE(SetupObjectLightmaps(settings, none, st, false)) << none;
        EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordLightmapOff));
        EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOff));
        EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordLightmapOn));
        EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordDirLightmapOn));
    }
    // Null settings are accepted and count as having no lightmap.
    EXPECT_FALSE(SetupObjectLightmaps(nullptr, 0, st, false));
    GlobalShaderKeywords = saved;
}

TEST_F(LightmapSetupTest, ScriptPassCallsCheckTheIndexAndTheQualityLevel)
{
    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    // GetSoftVegetation and the pass filter take no settings argument, so the object has to be
    // installed as the current quality settings. The slot is cleared again at the end of the test.
    SetManagerInContext(kQualitySettingsIndex, quality);
    quality->SetSoftVegetation(false);
    // Pass 0 has no requirement and pass 1 asks for soft vegetation, so the setting decides only
    // about pass 1.
    Shader& shader = m_Objects.Make("Shader \"Vegetation\" { SubShader { Pass { } Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } } } }");
    Material* material = Material::CreateMaterial(&shader, 0);
    material->SetName("Leaves");

    LogCapture log;
    // A pass filtered out by quality and an index out of range both return false, but only the
    // latter is an error worth a message. The index 1 is valid here, hence the silence.
    EXPECT_FALSE(SetMaterialPassFromScript(*material, 1)) << "left out on this quality level";
    EXPECT_TRUE(LogCapture::s_Entries.empty()) << "without a message";
    EXPECT_TRUE(IsPassEnabledForQuality(0, *material));
    quality->SetSoftVegetation(true);
    EXPECT_TRUE(GetSoftVegetation());
    EXPECT_TRUE(IsPassEnabledForQuality(1, *material));

    // Two passes make 0 and 1 valid, so 2 is the first bad index. The single entry expected next
    // also shows that none of the calls before it logged anything.
    EXPECT_FALSE(SetMaterialPassFromScript(*material, 2));
    ASSERT_EQ(LogCapture::s_Entries.size(), 1u);
    EXPECT_EQ(LogCapture::s_Entries[0].message, "Trying to access pass 2, but material 'Leaves' subshader (0) has only 2 valid passes.");
    SetManagerInContext(kQualitySettingsIndex, nullptr);
}

TEST_F(LightmapSetupTest, WarmupAppliesEveryVariantOnceAndPrintsTheCounts)
{
    // Vertex program with 4 variants, fragment program with 2: the longer list counts.
    auto sub = [](const char* keywords, const char* body) {
        // Emits each variant twice, for gles and gles3, with the same keywords and body, so the
        // variant count is the same on either renderer. The fragment code sits in the vertex
        // program's text behind FRAGMENT, and the differing colours make the sources differ.
        return std::string("SubProgram \"gles \" { Keywords { ") + keywords + " } Bind \"vertex\" Vertex \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
               "void main () { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\nvoid main () { gl_FragColor = " + body + "; }\n#endif\" } "
               "SubProgram \"gles3 \" { Keywords { " + keywords + " } Bind \"vertex\" Vertex \"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin vec4 _glesVertex;\n"
               "void main () { gl_Position = _glesVertex; }\n#endif\n#ifdef FRAGMENT\nout mediump vec4 o;\nvoid main () { o = " + body + "; }\n#endif\" } ";
    };
    // These fragment entries carry only keywords and an empty program header, since the fragment
    // code is already part of the vertex entries.
    const std::string fp = "SubProgram \"gles \" { Keywords { \"A\" } \"!!GLES\" } SubProgram \"gles3 \" { Keywords { \"A\" } \"!!GLES3\" } "
                           "SubProgram \"gles \" { Keywords { \"B\" } \"!!GLES\" } SubProgram \"gles3 \" { Keywords { \"B\" } \"!!GLES3\" } ";
    const std::string vp = sub("\"A\"", "vec4 (1.0)") + sub("\"B\"", "vec4 (0.5)") + sub("\"C\"", "vec4 (0.25)") + sub("\"D\"", "vec4 (0.0)");
    // The expected combinations come from here: MAIN has 4 vertex and 2 fragment variants and
    // counts max(4, 2) = 4, and the second pass, which has no programs, counts 1. That makes 5.
    Shader& variants = m_Objects.Make("Shader \"Variants\" { SubShader { Pass { Name \"MAIN\" Program \"vp\" { " + vp + "} Program \"fp\" { " +
                                      fp + "} } Pass { Color (1, 1, 1, 1) } } Fallback Off }");
    ASSERT_TRUE(variants.IsSupported());
    // The same pass used again by another shader is warmed once: the shader counts, its pass not.
    m_Objects.InstallScriptMapper().AddShader(PPtr<Shader>(&variants), "Variants");
    // UsePass finds its source by shader name, so "Variants" must be in the script mapper before
    // this shader is made.
    Shader& user = m_Objects.Make("Shader \"User\" { SubShader { UsePass \"Variants/MAIN\" } Fallback Off }");
    ASSERT_TRUE(user.IsSupported());
    m_Objects.Make("Shader \"Broken\" { SubShader { Pass { ZWrite Perhaps } } }");   // no runtime shader without the error shader

    GfxDevice& device = GetGfxDevice();
    // Three different matrices, so that one left changed by the warm-up, or restored into the
    // wrong slot, shows up in the comparisons at the end.
    Matrix4x4f projection, view, world;
    projection.MakePerspective(60.0f, 1.5f, 0.5f, 50.0f);
    view.MakeTranslation({1, 2, 3});
    world.MakeTranslation({-4, 5, -6});
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    const ShaderKeywordSet keywords = GlobalShaderKeywords;
    LogCapture log;
    WarmupAllShaders();
    // The warm-up goes through keyword variants, yet the global keywords must come out as they
    // went in, or later drawing would select other variants.
    EXPECT_TRUE(GlobalShaderKeywords == keywords);
    bool printed = false;
    // Two shaders are Variants and User. User adds no combinations because its only pass was
    // already warmed, and Broken is not counted. Only the start of the line is compared, as the
    // text after the counts is left open.
    for (const LogCapture::Printed& line : LogCapture::s_Printed)
        if (line.text.rfind("Shader warmup: 2 shaders 5 combinations ", 0) == 0)
            printed = true;
    EXPECT_TRUE(printed) << log.AllText();

    // The device's matrices are the caller's again.
    Matrix4x4f after;
    device.GetProjectionMatrix(after);
    EXPECT_EQ(std::memcmp(after.m_Data, projection.m_Data, sizeof(after.m_Data)), 0);
    device.GetViewMatrix(after);
    EXPECT_EQ(std::memcmp(after.m_Data, view.m_Data, sizeof(after.m_Data)), 0);
    device.GetWorldMatrix(after);
    EXPECT_EQ(std::memcmp(after.m_Data, world.m_Data, sizeof(after.m_Data)), 0);
}
}

// The present level has 2 sets, so loaded indices move up by 2: 0 becomes 2, 3 becomes 5 and 253
// becomes 255. The indices 254 and 255 stay as they are, since they refer to no lightmap. When the
// loaded settings bring no sets, nothing moves and a differing mode is not reported.
TEST_F(LightmapSetupTest, AnAdditiveLoadShiftsItsRenderersPastTheLightmapsAlreadyPresent)
{
    LightmapSettings* current = CreateObjectFromCode<LightmapSettings>();
    // The merge receives only the queue and finds the present settings through this manager slot.
    SetManagerInContext(kLightmapSettingsIndex, current);
    const char* const kMismatch = "The loaded level has a different lightmaps mode than the current one. Current: Single Lightmaps. "
                                  "Loaded: Dual Lightmaps. Will use: Single Lightmaps.";
    const struct
    {
        const char* what;
        int loadedMode;
        int loadedSets;
        std::vector<int> after;   // of the indices 0, 3, 253, 254 and 255
        int sets;
        const char* warning;
    } cases[] = {
        {"same mode", kSingleLightmapsMode, 3, {2, 5, 255, 254, 255}, 5, nullptr},
        {"other mode", kDualLightmapsMode, 1, {2, 5, 255, 254, 255}, 3, kMismatch},
        {"no lightmaps", kDualLightmapsMode, 0, {0, 3, 253, 254, 255}, 2, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case appends to the present settings, so the two sets and the single mode are
        // restored first; otherwise the shift would grow from case to case.
        current->SetLightmaps(Sets(2));
        current->SetLightmapsMode(kSingleLightmapsMode);
        LightmapSettings* loaded = CreateObjectFromCode<LightmapSettings>();
        loaded->SetLightmaps(Sets(c.loadedSets));
        loaded->SetLightmapsMode(c.loadedMode);
        // Taken before the merge, because the merge destroys the loaded settings and the pointer
        // must not be used afterwards.
        const int loadedID = loaded->GetInstanceID();
        PostLoadAwakeQueue queue(kMemTempAlloc);
        queue.Add(*loaded);
        std::vector<MeshRenderer*> renderers;
        for (int index : {0, 3, 253, 254, 255})
        {
            renderers.push_back(CreateObjectFromCode<MeshRenderer>());
            renderers.back()->SetLightmapIndex(index);
            queue.Add(*renderers.back());
        }
        LogCapture log;
        MergeLoadedLightmapSettings(queue);
        std::vector<int> after;
        for (MeshRenderer* renderer : renderers)
        {
            after.push_back(renderer->GetLightmapIndexInt());
            DeleteObjectNow(renderer);
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(int(current->GetLightmaps().size()), c.sets);
        // On a mode mismatch the sets are still appended, but the mode of the present settings
        // wins.
        EXPECT_EQ(current->GetLightmapsMode(), kSingleLightmapsMode);
        // The loaded settings are gone either way.
        EXPECT_EQ(FindObjectByInstanceID(loadedID), nullptr);
        std::vector<std::string> warnings;
        for (const LogCapture::Entry& entry : LogCapture::s_Entries)
            warnings.push_back(entry.message);
        // Compares the complete list of messages, so an unexpected extra one fails the case as
        // well as a missing one.
        EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
    // The slot is emptied before the object is deleted, so it never points to a deleted manager.
    SetManagerInContext(kLightmapSettingsIndex, nullptr);
    DeleteObjectNow(current);
}
