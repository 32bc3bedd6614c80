// Render settings: the stored form with its load-time clamps and the old ambient name, fog into
// the built-in vectors and the scene fog mode, the device ambient in both colour spaces, the fog
// factor, the global light textures, the default spot cookie and the vertex lights.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/ShaderTestSupport.h"

#include "Camera/Camera.h"
#include "Camera/Light.h"
#include "Camera/RenderSettings.h"

#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PlayerSettings.h"
#include "Scene/GameObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "TestSupport/SettingsTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
// Installs a fresh RenderSettings object as the scene's manager and checks what its values turn
// into. Tests set fields through the setters, or load them from bytes or a level file, and then
// read the result from the device's built-in shader vectors, the global property sheet, a light or
// the current fog mode. Colours are checked in gamma space and, inside a LinearColorSpaceScope, in
// linear space. The class registration, the manager context and the settings object have to be set
// up in that order, and the manager slot is emptied before the runtime stops.
class RenderSettingsTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        // Classes are registered before any object is made, since the tests create settings,
        // textures, lights and shaders through them.
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Light, &RegisterClass_RenderSettings, &RegisterClass_Texture2D,
                           &RegisterClass_Texture3D, &RegisterClass_Cubemap, &RegisterClass_PlayerSettings, &RegisterClass_Camera,
                           &RegisterClass_Shader});
        InitManagerContext();
        m_Settings = CreateObjectFromCode<RenderSettings>();
        // From here on, code that looks up the render settings through the manager context finds
        // this object.
        SetManagerInContext(kRenderSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // Clears the slot first, so that the context does not refer to the settings while the
        // runtime is being stopped.
        SetManagerInContext(kRenderSettingsIndex, nullptr);
        StopSceneRuntime();
        ShaderDeviceTest::TearDown();
    }
    // Looks the vector up by name and returns a pointer into the device's own values, so a later
    // change on the device shows through it. An unknown name is recorded as a failure and gives
    // null.
    static const float* Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index < 0 ? nullptr : GetGfxDevice().GetBuiltinValues().GetVector(index);
    }
    // The assertion on null leaves only this helper, and the calling test goes on. Callers pass a
    // wider tolerance where the expected numbers are rounded results of a colour space conversion.
    static void ExpectVector(const char* name, float x, float y, float z, float w, float tolerance = 1e-5f)
    {
        const float* v = Builtin(name);
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v[0], x, tolerance) << name;
        EXPECT_NEAR(v[1], y, tolerance) << name;
        EXPECT_NEAR(v[2], z, tolerance) << name;
        EXPECT_NEAR(v[3], w, tolerance) << name;
    }

    RenderSettings* m_Settings = nullptr;
};

TEST_F(RenderSettingsTest, TheStoredFormKeepsTheFieldOrderAndLoadingClampsWhatScriptsMaySet)
{
    // These are the defaults of a new object, read before anything is set.
    EXPECT_EQ(m_Settings->GetFogMode(), 3);
    EXPECT_EQ(m_Settings->GetLinearFogEnd(), 300.0f);
    EXPECT_EQ(m_Settings->GetAmbientLight().r, 0.2f);
    EXPECT_EQ(m_Settings->GetHaloStrength(), 0.5f);

    TypeTree tree;
    // StoredFields returns the fields as type and name in stored order and also fills the tree,
    // which the flag checks below go through.
    EXPECT_EQ(StoredFields(*m_Settings, tree),
              (std::vector<std::string>{"bool m_Fog", "ColorRGBA m_FogColor", "int m_FogMode", "float m_FogDensity", "float m_LinearFogStart",
                                        "float m_LinearFogEnd", "ColorRGBA m_AmbientLight", "PPtr<Material> m_SkyboxMaterial",
                                        "float m_HaloStrength", "float m_FlareStrength", "float m_FlareFadeSpeed",
                                        "PPtr<Texture2D> m_HaloTexture", "PPtr<Texture2D> m_SpotCookie"}));
    ASSERT_EQ(tree.m_Children.size(), 13u);
    // Only bit 2048 of each field's flags is compared. The first eight fields, m_Fog to
    // m_SkyboxMaterial, carry it and the remaining five do not.
    std::vector<uint32_t> flags;
    for (const TypeTree& child : tree.m_Children)
        flags.push_back(child.m_MetaFlag & 2048);
    EXPECT_EQ(flags, (std::vector<uint32_t>{2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 0, 0, 0, 0, 0}));
    // Data that stores the ambient colour as m_Ambient is read into m_AmbientLight.
    const std::vector<std::string>* oldNames = GetFieldNameConversions("RenderSettings", "m_AmbientLight");
    ASSERT_NE(oldNames, nullptr);
    EXPECT_EQ(*oldNames, std::vector<std::string>{"m_Ambient"});

    // Scripts set any value; a load clamps density and halo strength into [0, 1].
    m_Settings->SetFogDensity(2);
    m_Settings->SetHaloStrength(-1);
    m_Settings->SetUseFog(true);
    m_Settings->SetAmbientLight({0.1f, 0.3f, 0.5f, 1});
    // The setters store out-of-range values as they are, so the bytes written below hold 2 and -1.
    EXPECT_EQ(m_Settings->GetFogDensity(), 2.0f);
    EXPECT_EQ(m_Settings->GetHaloStrength(), -1.0f);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*m_Settings);
    // The first field is a single bool, yet the total size must still be a multiple of four.
    EXPECT_EQ(bytes.size() % 4, 0u);
    RenderSettings* read = static_cast<RenderSettings*>(Object::CreateObjectOfClass(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reading has to consume exactly the bytes that were written. A different count would mean
    // that the two directions disagree about the layout.
    EXPECT_EQ(ReadObjectBytes(bytes, *read), bytes.size());
    // Clamping happens in this step: density 2 becomes 1 and halo strength -1 becomes 0, while
    // values in range pass through.
    read->CheckConsistency();
    EXPECT_EQ(read->GetFogDensity(), 1.0f);
    EXPECT_EQ(read->GetHaloStrength(), 0.0f);
    EXPECT_TRUE(read->GetUseFog());
    EXPECT_EQ(read->GetAmbientLight().b, 0.5f);
    // The test made this second object itself, so it also deletes it.
    DeleteObjectNow(read);
}

TEST_F(RenderSettingsTest, SettingsReadFromALevelFileAreClampedAndPushFogOffIntoTheBuiltins)
{
    m_Settings->SetUseFog(false);
    m_Settings->SetFogDensity(2);
    m_Settings->SetHaloStrength(-1);
    // A mode is stored although fog is off. The current fog mode must still come out as 0 after
    // loading.
    m_Settings->SetFogMode(1);
    m_Settings->SetLinearFogStart(5);
    m_Settings->SetFogColor({0.5f, 0.25f, 1.0f, 0.75f});
    m_Settings->SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    SerializedFileWriter writer;
    writer.AddObject(m_Settings, 1);
    const std::string path = MakeTemporaryFolder("orbel-rendersettings-") + "/level1";
    ASSERT_TRUE(writer.WriteToFile(path));
    // Another scene's fog was on before this level's settings wake.
    m_Settings->SetUseFog(true);

    // The scope has to begin before the file is read, because waking the settings pushes the fog
    // colour in whichever colour space is active then.
    LinearColorSpaceScope linear;
    const std::vector<Object*> objects = ReadLevelFile(path);
    // The objects are already in memory, so the folder can go before the checks, where a failed
    // assertion would leave it behind.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    ASSERT_EQ(objects.size(), 1u);
    RenderSettings& read = *static_cast<RenderSettings*>(objects[0]);
    EXPECT_EQ(read.GetFogDensity(), 1.0f);
    EXPECT_EQ(read.GetHaloStrength(), 0.0f);
    // The loaded object keeps its own fog start of 5, even though the built-in vector below holds
    // 10000 while fog is off.
    EXPECT_EQ(read.GetLinearFogStart(), 5.0f);
    EXPECT_EQ(GetCurrentFogMode(), 0);
    // With fog off, start and end are moved far away and density is zero, so neither
    // distance-based nor density-based fog shows at ordinary distances.
    ExpectVector("orbel_FogStart", 10000, 10000, 10000, 10000);
    ExpectVector("orbel_FogEnd", 20000, 20000, 20000, 20000);
    ExpectVector("orbel_FogDensity", 0, 0, 0, 0);
    // The colour channels are converted from gamma to linear, 0.5 to 0.2140 and 0.25 to 0.0508,
    // while alpha keeps its 0.75.
    ExpectVector("orbel_FogColor", 0.2140f, 0.0508f, 1.0f, 0.75f, 1e-3f);
    read.SetupAmbient();
    // Ambient 0.5 becomes 0.214 in linear space and is then halved to 0.107. Alpha is only halved,
    // from 1 to 0.5.
    ExpectVector("glstate_lightmodel_ambient", 0.107f, 0.107f, 0.107f, 0.5f, 1e-3f);
}

TEST_F(RenderSettingsTest, FogReachesTheBuiltinsAndTheSceneFogMode)
{
    m_Settings->SetFogColor({0.5f, 0.25f, 1.0f, 0.75f});
    m_Settings->SetLinearFogStart(5);
    m_Settings->SetLinearFogEnd(50);
    m_Settings->SetFogDensity(0.2f);
    m_Settings->SetFogMode(1);
    const struct
    {
        bool fog;
        int mode;
        // Fog is off in the first case and on in the second, so the second also shows that the
        // stored 5, 50 and 0.2 survive while the off values are in the vectors.
        float start, end, density;
    } cases[] = {{false, 0, 10000, 20000, 0}, {true, 1, 5, 50, 0.2f}};
    for (const auto& c : cases)
    {
        // The vector checks fail inside a shared helper, so the trace is what tells which case was
        // running.
        SCOPED_TRACE(c.fog);
        m_Settings->SetUseFog(c.fog);
        EXPECT_EQ(GetCurrentFogMode(), c.mode);
        ExpectVector("orbel_FogStart", c.start, c.start, c.start, c.start);
        ExpectVector("orbel_FogEnd", c.end, c.end, c.end, c.end);
        ExpectVector("orbel_FogDensity", c.density, c.density, c.density, c.density);
        ExpectVector("orbel_FogColor", 0.5f, 0.25f, 1.0f, 0.75f);   // with fog on or off
    }
    LinearColorSpaceScope linear;
    // The colour was last pushed in gamma space, so it is applied again for the scope to have an
    // effect.
    m_Settings->ApplyFog();
    ExpectVector("orbel_FogColor", 0.2140f, 0.0508f, 1.0f, 0.75f, 1e-3f);
}

TEST_F(RenderSettingsTest, PassesWithoutAFogOfTheirOwnFollowTheScenesFog)
{
    Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Pass 0 says nothing about fog, while pass 1 turns it off itself.
    ASSERT_TRUE(shader->SetScript("Shader \"Fogged\" { SubShader { Pass { } Pass { Fog { Mode Off } } } }"));
    GfxDevice& device = GetGfxDevice();
    m_Settings->SetFogMode(2);
    const struct
    {
        bool fog;
        int pass, expected;
    } cases[] = {{true, 0, 2}, {false, 0, 0}, {true, 1, 0}};
    // With scene fog on in mode 2, pass 0 takes over the 2 but pass 1 stays at 0, so a pass's own
    // setting wins over the scene's.
    for (const auto& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        shader->ApplyPass(shader->GetActiveSubShaderIndex(), c.pass, 0, nullptr);
        EXPECT_EQ(device.GetFogMode(), c.expected) << c.fog << " " << c.pass;
    }
    // Leaves the device without fog, so that the state of the last pass does not carry over.
    device.DisableFog();
    DeleteObjectNow(shader);
}

TEST_F(RenderSettingsTest, TheDeviceAmbientIsHalfTheAmbientInTheActiveColourSpace)
{
    m_Settings->SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    m_Settings->SetupAmbient();
    ExpectVector("glstate_lightmodel_ambient", 0.25f, 0.25f, 0.25f, 0.5f);
    LinearColorSpaceScope linear;
    // The setting is untouched since the first check and only the colour space differs, so the
    // conversion is made in SetupAmbient and not when the colour is set.
    m_Settings->SetupAmbient();
    ExpectVector("glstate_lightmodel_ambient", 0.107f, 0.107f, 0.107f, 0.5f, 1e-3f);
}

TEST_F(RenderSettingsTest, FogFactorIsExponentialSquaredWhateverTheMode)
{
    m_Settings->SetFogDensity(0.01f);
    // The factor is 1 - exp(-(distance * density)^2). With density 0.01, distance 100 gives 1 -
    // exp(-1), about 0.632, in modes 1 and 3 alike, and distance 300 gives 1 - exp(-9). Distance 0
    // or fog switched off gives 0.
    const struct
    {
        bool fog;
        int mode;
        float distance, expected;
    } cases[] = {{true, 3, 100, 1.0f - std::exp(-1.0f)}, {true, 1, 100, 1.0f - std::exp(-1.0f)}, {true, 2, 0, 0.0f},
                 {true, 3, 300, 1.0f - std::exp(-9.0f)}, {false, 3, 100, 0.0f}};
    for (const auto& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        m_Settings->SetFogMode(c.mode);
        EXPECT_NEAR(m_Settings->CalcFogFactor(c.distance), c.expected, 1e-6f) << c.mode << " " << c.distance;
    }
}

TEST_F(RenderSettingsTest, AwakingPublishesTheLightTexturesAndSpotLightsTakeTheDefaultCookie)
{
    // Nothing is assigned in this test before the first checks, so the textures found here were
    // published when SetUp created the settings.
    Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    ASSERT_NE(global, nullptr);
    const TexEnv* attenuation = global->GetTexEnv(FastPropertyName("_LightTextureB0"));
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->m_AssignedTextureID, GetBuiltinAttenuationTexture()->GetTextureID());
    const TexEnv* halo = global->GetTexEnv(FastPropertyName("_HaloFalloff"));
    ASSERT_NE(halo, nullptr);
    // Without a halo texture of its own, the settings publish the built-in one.
    EXPECT_EQ(halo->m_AssignedTextureID, GetBuiltinHaloTexture()->GetTextureID());
    Texture2D* own = CreateObjectFromCode<Texture2D>();
    own->InitTexture(8, 8, kTexFormatAlpha8, 0, 1);
    m_Settings->SetHaloTexture(own);
    // Setting a halo texture replaces the global entry at once, with no further call. The entry is
    // looked up again rather than reused.
    EXPECT_EQ(global->GetTexEnv(FastPropertyName("_HaloFalloff"))->m_AssignedTextureID, own->GetTextureID());

    Light& spot = MakeSceneLight(kLightTypeSpot, {0, 0, 0});
    EXPECT_EQ(spot.GetLightTextureInstanceID(), 0) << "no cookie anywhere: no light texture";
    m_Settings->SetSpotCookie(own);
    // The light was made before the default cookie was set, so its derived state is worked out
    // again to pick the cookie up.
    spot.UpdateDerived();
    EXPECT_EQ(spot.GetLightTextureInstanceID(), own->GetInstanceID());
    EXPECT_EQ(spot.GetCookie(), nullptr) << "the default is not the light's own cookie";
}

TEST_F(RenderSettingsTest, VertexLightsFillTheDeviceSlotsInOrderAndSwitchOffTheRest)
{
    m_Settings->SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    Light& red = MakeSceneLight(kLightTypePoint, {1, 0, 0});
    red.SetColor({1, 0, 0, 1});
    Light& green = MakeSceneLight(kLightTypeDirectional, {0, 0, 0});
    green.SetColor({0, 1, 0, 1});
    green.SetIntensity(0.5f);
    // The null entry is skipped without leaving a gap: red goes to slot 0 and green to slot 1.
    SetupVertexLights({&red, nullptr, &green});
    const BuiltinShaderValues& values = GetGfxDevice().GetBuiltinValues();
    // The ambient is expected on the device too, halved from 0.5 to 0.25, although this test makes
    // no SetupAmbient call of its own.
    EXPECT_EQ(values.vectors[kShaderVecLightModelAmbient][0], 0.25f);
    EXPECT_EQ(values.vectors[kShaderVecLightColor0 + 0][0], 1.0f);
    // The slot holds colour times intensity, so green 1 at intensity 0.5 gives 0.5.
    EXPECT_EQ(values.vectors[kShaderVecLightColor0 + 1][1], 0.5f) << "the null entry takes no slot";
    // Slots without a light must read zero, so that no light from an earlier setup keeps shining.
    for (int slot = 2; slot < 4; ++slot)
        EXPECT_EQ(values.vectors[kShaderVecLightColor0 + slot][1], 0.0f) << slot;
}
} // namespace
