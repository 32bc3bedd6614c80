// The vertex-lit path on the headless device: which passes it runs, the "Diffuse" shader's
// vertex pass lit by a point light through the device's fixed-function lights, and lightmapped
// objects without a lightmapped vertex pass. The suite also runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/Light.h"
#include "Camera/LightmapSettings.h"
#include "Camera/VertexLitRenderLoop.h"

#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshRenderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/Vexil/Pass.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"

#include "TestSupport/ShaderAssetSupport.h"

#include <cmath>

namespace
{
class VertexLitTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterClass_LightmapSettings();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        SetManagerInContext(kLightmapSettingsIndex, nullptr);
        CleanupBuiltinTextures();
        CameraDeviceTest::TearDown();
    }
    // A vertex-lit camera at z = -10 clearing to black.
    Camera& VertexLitViewer()
    {
        Camera& camera = Viewer("Eye", {0, 0, 0});
        camera.SetRenderingPath(kRenderPathVertex);
        return camera;
    }
};
} // namespace

TEST_F(VertexLitTest, PassesRunByLightModeAndLightmappedState)
{
    const int always = Vexil::kLightModeAlways, vertex = Vexil::kLightModeVertex, vertexLM = Vexil::kLightModeVertexLM,
              rgbm = Vexil::kLightModeVertexLMRGBM, base = Vexil::kLightModeForwardBase;
    const struct
    {
        uint32_t enabled, required;
        int mode;
        bool lightmapped, rgbmLightmaps, runs;
    } cases[] = {
        {0, 0, vertex, false, false, true},  {0, 0, vertex, true, false, false}, {0, 0, vertexLM, true, false, true},
        {0, 0, vertexLM, false, false, false}, {0, 0, vertexLM, true, true, false}, {0, 0, rgbm, true, true, true},
        {0, 0, rgbm, true, false, false},    {0, 0, always, true, false, true},  {0, 0, base, false, false, false},
        {0, 1, vertex, false, false, false}, {1, 1, vertex, false, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.runs, VertexLitPassFilter(c.enabled, c.required, c.mode, c.lightmapped, c.rgbmLightmaps))
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " rgbm " << c.rgbmLightmaps << " required " << c.required;
}

TEST_F(VertexLitTest, TheDiffuseVertexPassIsLitByAPointLight)
{
    VertexLitViewer();
    Material& diffuse = *Material::CreateWithShaderText(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"), 0);
    diffuse.SetColor(FastPropertyName("_Color"), {1.0f, 0.5f, 0.25f, 1.0f});
    Place("Wall", FrontSquare(4.0f), &diffuse, {0, 0, 0});
    EXPECT_EQ(1, RenderFrame());
    const Color3 unlit = PixelOf(kViewSize / 2, kViewSize / 2);

    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, -3});
    point.SetRange(10.0f);
    point.SetColor({1, 1, 1, 1});
    point.SetIntensity(1.0f);
    EXPECT_EQ(1, RenderFrame());
    const Color3 lit = PixelOf(kViewSize / 2, kViewSize / 2);

    // Every corner of the square sees the light alike, so the square is lit evenly: at a corner
    // (2, 2, 0) the light is sqrt(17) away, 3 of it along the normal, attenuated by
    // 1 / (1 + 25 * 17 / 100); the texture stage doubles the lit colour.
    const float distanceSquared = 17.0f;
    const float lambert = 3.0f / std::sqrt(distanceSquared);
    const float attenuation = 1.0f / (1.0f + 25.0f * distanceSquared / 100.0f);
    const float colour[3] = {1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(2.0f * 255.0f * colour[i] * lambert * attenuation, float(lit[i] - unlit[i]), 3.0f)
            << "channel " << i << ": lit " << ColorText(lit) << ", unlit " << ColorText(unlit);
    ExpectPixelColor(lit, 12, 20, "another point of the square");
}

TEST_F(VertexLitTest, ALightmappedObjectNeedsALightmappedVertexPass)
{
    VertexLitViewer();
    Texture2D& lightmap = *CreateObjectFromCode<Texture2D>();
    ASSERT_TRUE(lightmap.InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    lightmap.UploadToGfxDevice();
    LightmapSettings& settings = *CreateObjectFromCode<LightmapSettings>();
    std::vector<LightmapData> sets(1);
    sets[0].m_Lightmap = PPtr<Texture2D>(&lightmap);
    settings.SetLightmaps(sets);
    SetManagerInContext(kLightmapSettingsIndex, &settings);

    Material& vertexOnly = *Material::CreateWithShaderText(
        "Shader \"VertexOnly\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } Cull Off Color (0, 1, 0, 1) } } }", 0);
    MeshRenderer& renderer = Place("Wall", FrontSquare(4.0f), &vertexOnly, {0, 0, 0});
    // Lightmap 0 exists: the object is lightmapped and its shader has no pass for that. An index
    // past the lightmaps counts as not lightmapped here, as does none.
    const struct
    {
        int lightmapIndex;
        int draws;
    } cases[] = {{0, 0}, {1, 1}, {253, 1}, {255, 1}};
    for (const auto& c : cases)
    {
        renderer.SetLightmapIndex(c.lightmapIndex);
        EXPECT_EQ(c.draws, RenderFrame()) << "lightmap index " << c.lightmapIndex;
        ExpectPixelColor(c.draws != 0 ? Color3{0, 255, 0} : Color3{0, 0, 0}, kViewSize / 2, kViewSize / 2,
                         "lightmap index " + std::to_string(c.lightmapIndex));
    }
}

