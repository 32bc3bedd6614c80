// The light pre-pass on the headless device: a Diffuse floor seen from above and lit by a
// directional light through the light buffer comes out as the Diffuse formula gives it (and as the
// forward path draws it), objects without a pre-pass subshader are drawn by the forward path in
// the same frame, a scene without per-pixel lights reads a neutral light buffer, a shadow falls
// where the cube hides the light; and the stencil bookkeeping of the path. The device suite also
// runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/Light.h"
#include "Camera/LightProbes.h"
#include "Camera/LightmapSettings.h"
#include "Camera/PrePassRenderLoop.h"
#include "Camera/RenderSettings.h"
#include "Camera/Shadows.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"
#include "Camera/CameraTargets.h"

#include "LightProbeTestSupport.h"
#include "TestSupport/ShaderAssetSupport.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace
{
class PrePassDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterClass_ScriptMapper();
        RegisterClass_LightmapSettings();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        InitializeBuiltinTextures();
        DisableShadowKeywords();
        // The render textures answer for themselves: the path's textures are real.
        InstallRenderTextureTargets();
        ScriptMapper& mapper = *static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, &mapper);
        const char* const hidden[][2] = {{"Builtin/BlitCopy.shader", "Hidden/BlitCopy"},
                                          {"Builtin/Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
                                          {"Builtin/Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
                                          {"Builtin/Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
                                          {"Builtin/Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
                                          {"Builtin/Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
                                          {"Builtin/Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"}};
        for (const auto& entry : hidden)
        {
            Shader& shader = *CreateObjectFromCode<Shader>();
            shader.SetScript(ShaderObjects::ReadSource(entry[0]));
            mapper.AddShader(PPtr<Shader>(&shader), entry[1]);
        }
        m_Settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::kClassID));
        SetManagerInContext(kRenderSettingsIndex, m_Settings);
        m_Settings->SetAmbientLight({0.2f, 0.2f, 0.2f, 1.0f});
        m_Diffuse = Material::CreateWithShaderText(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"), 0);
        m_Diffuse->SetColor(FastPropertyName("_Color"), {0.8f, 0.6f, 0.4f, 1.0f});
    }
    void TearDown() override
    {
        // Nothing the path asks of the device is refused.
        EXPECT_EQ(std::string::npos, m_Log->AllText().find("OpenGL error")) << m_Log->AllText();
        DisableShadowKeywords();
        SetManagerInContext(kRenderSettingsIndex, nullptr);
        SetManagerInContext(kScriptMapperIndex, nullptr);
        RemoveRenderTextureTargets();
        CleanupBuiltinTextures();
        CameraDeviceTest::TearDown();
    }

    // The top camera on the path (when the device has it).
    Camera& PrePassViewer()
    {
        Camera& camera = TopViewer();
        camera.SetRenderingPath(kRenderPathPrePass);
        return camera;
    }
    // A directional light whose forward axis is turned 60 degrees down from +z: it meets the
    // floor at n.l = sin 60.
    static Light& Sun(float intensity)
    {
        Light& light = MakeSceneLight(kLightTypeDirectional, {0, 6, -3});
        light.GetComponent<Transform>()->SetLocalEulerAngles({60, 0, 0});
        light.SetColor({1, 1, 1, 1});
        light.SetIntensity(intensity);
        return light;
    }
    // What suns of this intensity in all give the floor: intensity x sin 60.
    static float SunOnFloor(float intensity) { return intensity * std::sin(60.0f * 3.14159265f / 180.0f); }
    // What Diffuse gives the floor: albedo x (light x n.l + ambient), in bytes.
    Color3 Expected(float light) const
    {
        const float albedo[3] = {0.8f, 0.6f, 0.4f};
        Color3 out;
        for (int c = 0; c < 3; ++c)
            out[c] = int(std::lround(std::min(1.0f, albedo[c] * (light + 0.2f)) * 255.0f));
        return out;
    }

    RenderSettings* m_Settings = nullptr;
    Material* m_Diffuse = nullptr;
};

void ExpectColorNear(const Color3& expected, const Color3& actual, int tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(expected[c], actual[c], tolerance) << what << ": " << ColorText(actual) << " against " << ColorText(expected);
}
} // namespace

TEST_F(PrePassDeviceTest, TheDeviceOffersThePathAndTheCameraKeepsIt)
{
    ASSERT_TRUE(gGraphicsCaps.hasLightPrePass);
    EXPECT_EQ(kRenderPathPrePass, PrePassViewer().GetRenderingPath());
}

// The floor lit through the light buffer (2^-light in eight bits) against the Diffuse formula and
// against the forward path's frame of the same scene; the unlit square beside it has no pre-pass
// subshader and is drawn by the forward path after the pre-pass.
TEST_F(PrePassDeviceTest, ADirectionalLightLightsTheFloorAsTheForwardPathDoes)
{
    Camera& camera = PrePassViewer();
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    Material& green = Unlit({0, 255, 0});
    Place("Marker", Floor(2.0f), &green, {-3, 1, 0});
    Sun(0.5f);
    const float light = SunOnFloor(0.5f);

    RenderFrame();
    const Color3 lit = PixelOf(24, 16);
    ExpectColorNear(Expected(light), lit, 2, "the floor on the pre-pass path");
    ExpectPixelColor({0, 255, 0}, 8, 16, "the unlit marker");
    // The final pass read the frame's light buffer and the lighting the base pass's normals.
    Vexil::PropertySheet* global = Vexil::GetGlobalProperties();
    ASSERT_NE(global, nullptr);
    EXPECT_NE(global->GetTexEnv(FastPropertyName("_LightBuffer")), nullptr);
    EXPECT_NE(global->GetTexEnv(FastPropertyName("_CameraNormalsTexture")), nullptr);

    camera.SetRenderingPath(kRenderPathForward);
    RenderFrame();
    ExpectColorNear(PixelOf(24, 16), lit, 2, "the floor on both paths");
}

// Without a per-pixel light the final pass reads a 16 x 16 light buffer of no light: the floor
// shows its albedo under the ambient alone, in low and (where the device renders it) high
// dynamic range.
TEST_F(PrePassDeviceTest, WithoutPerPixelLightsTheFinalPassReadsANeutralLightBuffer)
{
    Camera& camera = PrePassViewer();
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    for (bool hdr : {false, true})
    {
        camera.SetHDR(hdr);
        if (hdr && !camera.GetUsesHDR())
        {
            // Half-float targets, which the ES 3.0 device always has.
            EXPECT_NE(kGfxRendererOpenGLES30, GetGfxDevice().GetRenderer());
            continue;
        }
        RenderFrame();
        ExpectColorNear(Expected(0.0f), PixelOf(16, 16), 1, hdr ? "HDR" : "LDR");
    }
    // A light that is off adds nothing either.
    Sun(0.5f).SetEnabled(false);
    camera.SetHDR(false);
    RenderFrame();
    ExpectColorNear(Expected(0.0f), PixelOf(16, 16), 1, "a disabled light");
}

TEST_F(PrePassDeviceTest, LightsAddUpInTheLightBufferInEitherRange)
{
    Camera& camera = PrePassViewer();
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    Sun(0.25f);
    Sun(0.25f);
    const float light = SunOnFloor(0.5f);
    for (bool hdr : {false, true})
    {
        camera.SetHDR(hdr);
        if (hdr && !camera.GetUsesHDR())
            continue;
        RenderFrame();
        ExpectColorNear(Expected(light), PixelOf(16, 20), 2, hdr ? "HDR" : "LDR");
    }
}

// Spot and point lights whose volume holds the camera are drawn as screen quads: each lights the
// floor as the forward path's additive pass does, fading with distance.
TEST_F(PrePassDeviceTest, LightsAroundTheCameraAreDrawnAsScreenQuadsAndLightAsInTheForwardPath)
{
    Camera& camera = PrePassViewer();
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    for (int type : {kLightTypePoint, kLightTypeSpot})
    {
        Light& light = MakeSceneLight(type, {0, 11, 0});
        light.GetComponent<Transform>()->SetLocalEulerAngles({90, 0, 0});
        light.SetColor({1, 1, 1, 1});
        light.SetIntensity(1.0f);
        light.SetRange(30.0f);
        light.SetSpotAngle(90.0f);
        // A white cookie: the spot's cone alone bounds it.
        if (type == kLightTypeSpot)
            light.SetCookie(GetBuiltinWhiteTexture());
        camera.SetRenderingPath(kRenderPathForward);
        RenderFrame();
        const Color3 forward[3] = {PixelOf(16, 16), PixelOf(4, 16), PixelOf(28, 28)};
        camera.SetRenderingPath(kRenderPathPrePass);
        RenderFrame();
        const char* name = type == kLightTypePoint ? "point light" : "spot light";
        ExpectColorNear(forward[0], PixelOf(16, 16), 2, std::string(name) + " below it");
        ExpectColorNear(forward[1], PixelOf(4, 16), 2, std::string(name) + " to the side");
        ExpectColorNear(forward[2], PixelOf(28, 28), 2, std::string(name) + " in the corner");
        // The light reaches the floor at all: brighter than the ambient alone.
        EXPECT_GT(PixelOf(16, 16)[0], Expected(0.0f)[0] + 10) << name;
        light.SetEnabled(false);
    }
}

// A light whose culling mask leaves out a layer lights nothing on it: the base pass marks the
// layer's objects in the stencil and the light's draws skip them, as the forward path leaves them
// unlit.
TEST_F(PrePassDeviceTest, ALightLeavesTheLayersItsCullingMaskLeavesOutUnlit)
{
    Camera& camera = PrePassViewer();
    Place("Left", Floor(7.0f), m_Diffuse, {-3.5f, 0, 0});
    MeshRenderer& right = Place("Right", Floor(7.0f), m_Diffuse, {3.5f, 0, 0});
    right.GetGameObject().SetLayer(8);
    Light& sun = Sun(0.5f);
    sun.SetCullingMask(~(1u << 8));
    const float light = SunOnFloor(0.5f);
    for (int path : {kRenderPathPrePass, kRenderPathForward})
    {
        camera.SetRenderingPath(path);
        RenderFrame();
        const char* name = path == kRenderPathPrePass ? "pre-pass" : "forward";
        ExpectColorNear(Expected(light), PixelOf(8, 16), 2, std::string(name) + ": the lit layer");
        ExpectColorNear(Expected(0.0f), PixelOf(24, 16), 1, std::string(name) + ": the layer the light leaves out");
    }
}

// The final pass lights a renderer that uses light probes by their blend at its centre besides the
// ambient: probes of one colour each add that colour to the floor lit by the sun; a renderer not
// using them is left as it was.
TEST_F(PrePassDeviceTest, TheFinalPassAddsTheLightProbesOfRenderersThatUseThem)
{
    PrePassViewer();
    LightProbes& probes = *CreateObjectFromCode<LightProbes>();
    Tetrahedron shape;
    shape.Fill(probes);
    // Every probe's constant term is 0.1 x 2 sqrt(pi) in each channel: a colour of 0.1 whatever
    // the normal and wherever the blend is taken.
    std::vector<float> coefficients(4 * 27, 0.0f);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            coefficients[size_t(i * 27 + c)] = 0.1f * 3.5449078f;
    probes.SetCoefficients(coefficients.data(), int(coefficients.size()));
    LightmapSettings* lightmaps = CreateObjectFromCode<LightmapSettings>();
    lightmaps->SetLightProbes(&probes);
    SetManagerInContext(kLightmapSettingsIndex, lightmaps);

    MeshRenderer& left = Place("Left", Floor(7.0f), m_Diffuse, {-3.5f, 0, 0});
    Place("Right", Floor(7.0f), m_Diffuse, {3.5f, 0, 0});
    left.SetUseLightProbes(true);
    Sun(0.5f);
    const float light = SunOnFloor(0.5f);
    RenderFrame();
    ExpectColorNear(Expected(light + 0.1f), PixelOf(8, 16), 2, "the probe-lit floor");
    ExpectColorNear(Expected(light), PixelOf(24, 16), 2, "the floor without probes");
    SetManagerInContext(kLightmapSettingsIndex, nullptr);
}

// With single lightmaps, a light baked into them lights only the objects the base pass marked as
// lit dynamically: the lightmapped floor keeps what its lightmaps and the ambient give it, the
// other floor takes the light.
TEST_F(PrePassDeviceTest, ALightBakedIntoSingleLightmapsSkipsTheLightmappedObjects)
{
    PrePassViewer();
    LightmapSettings* lightmaps = CreateObjectFromCode<LightmapSettings>();
    lightmaps->SetLightmapsMode(0);
    SetManagerInContext(kLightmapSettingsIndex, lightmaps);
    MeshRenderer& left = Place("Left", Floor(7.0f), m_Diffuse, {-3.5f, 0, 0});
    Place("Right", Floor(7.0f), m_Diffuse, {3.5f, 0, 0});
    left.SetLightmapIndex(0);
    Light& sun = Sun(0.5f);
    sun.SetLightmappingMode(1);
    sun.SetActuallyLightmapped(true);
    const float light = SunOnFloor(0.5f);
    RenderFrame();
    ExpectColorNear(Expected(0.0f), PixelOf(8, 16), 1, "the lightmapped floor");
    ExpectColorNear(Expected(light), PixelOf(24, 16), 2, "the dynamically lit floor");
    SetManagerInContext(kLightmapSettingsIndex, nullptr);
}

// The cube over the floor hides the light from the floor behind it (toward +z), and nothing else
// changes.
TEST_F(PrePassDeviceTest, TheCubeShadowsTheFloorWhereItsShadowFalls)
{
    PrePassViewer();
    // Under a dim ambient the shadow is well below a third of the lit floor.
    m_Settings->SetAmbientLight({0.1f, 0.1f, 0.1f, 1.0f});
    GetQualitySettings().SetShadowDistance(25.0f);
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    Place("Cube", Cube(2.0f), m_Diffuse, {0, 3, 0});
    Light& light = Sun(0.5f);
    light.GetShadowsForWrite().m_Bias = 0.4f;
    // Worked out from the light's direction through the cube's edges (as for the forward path):
    // the shadow holds x in (-0.6, 0.6), z in (2, 3), and lies within |x| < 1.8.
    const ShadowedPixels pixels = MeasureCubeShadow(light, 2.0f, 3.0f, 1.8f);
    EXPECT_GT(pixels.inside, 0);
    EXPECT_EQ(pixels.inside, pixels.darkened) << "pixels of the shadow left lit";
    EXPECT_EQ(0, pixels.changedOutside) << "pixels darkened outside the shadow";
}

// Soft shadows at the best quality level: the screen-space shadows go through the blur on the
// ES 3.0 device (which allows soft shadows) and stay hard on ES 2.0; either way the middle of the
// shadow is dark and the floor far from it keeps its light.
TEST_F(PrePassDeviceTest, SoftShadowsAreBlurredWhereTheDeviceAllowsThem)
{
    PrePassViewer();
    GetQualitySettings().SetCurrentIndex(QualitySettings::kBuiltinLevelCount - 1, false);
    GetQualitySettings().SetShadowDistance(25.0f);
    m_Settings->SetAmbientLight({0.1f, 0.1f, 0.1f, 1.0f});
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    Place("Cube", Cube(2.0f), m_Diffuse, {0, 3, 0});
    Light& light = Sun(0.5f);
    light.GetShadowsForWrite().m_Bias = 0.4f;
    // Blur taps within half a pixel of this small view: the shadow, 3 pixels across, keeps its
    // middle.
    light.GetShadowsForWrite().m_Softness = 0.5f;
    RenderFrame();
    const Color3 litMiddle = PixelOf(16, 25), litFar = PixelOf(4, 4);
    light.SetShadowType(2);
    RenderFrame();
    // Floor z = 2.5 (the middle of the shadow) is pixel row 16 + 2.5 / 0.36.
    EXPECT_LT(PixelOf(16, 23)[0], litMiddle[0] / 2) << ColorText(PixelOf(16, 23));
    ExpectColorNear(litFar, PixelOf(4, 4), 1, "far from the shadow");
}

// A transparent shader that shows the camera's depth-normals texture at its pixels, its program
// written once for both devices.
std::string ShowDepthNormalsShader()
{
    const char* const program = R"(#ifdef VERTEX
IN vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
OUT highp vec4 xlv_SCREEN;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
}
#endif
#ifdef FRAGMENT
FRAGIN highp vec4 xlv_SCREEN;
uniform highp sampler2D _CameraDepthNormalsTexture;
FRAGDECL
void main ()
{
  FRAGOUT = TEX2D (_CameraDepthNormalsTexture, xlv_SCREEN.xy / xlv_SCREEN.w);
}
#endif)";
    auto level = [&](bool es3) {
        std::string text = program;
        // The longer words first: they hold the shorter ones.
        const std::pair<const char*, const char*> words[] = {
            {"FRAGIN", es3 ? "in" : "varying"},
            {"FRAGOUT", es3 ? "_glesFragData" : "gl_FragData[0]"},
            {"FRAGDECL", es3 ? "out mediump vec4 _glesFragData;" : ""},
            {"IN", es3 ? "in" : "attribute"},
            {"OUT", es3 ? "out" : "varying"},
            {"TEX2D", es3 ? "texture" : "texture2D"},
        };
        for (const auto& [from, to] : words)
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + std::strlen(to)))
                text.replace(at, std::strlen(from), to);
        return std::string("SubProgram \"") + (es3 ? "gles3" : "gles") + " \" { Keywords { } Bind \"vertex\" Vertex \"" +
               (es3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n") + text + "\" }";
    };
    return std::string("Shader \"Test/ShowDepthNormals\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass {\n"
                       "ZTest Always ZWrite Off Cull Off\nProgram \"vp\" { ") +
           level(false) + " " + level(true) +
           " }\nProgram \"fp\" { SubProgram \"gles \" { Keywords { } SetTexture 0 [_CameraDepthNormalsTexture] 2D \"!!GLES\" } "
           "SubProgram \"gles3 \" { Keywords { } SetTexture 0 [_CameraDepthNormalsTexture] 2D \"!!GLES3\" } } } } }";
}

// A camera asking for depth and normals gets the combined texture as a global after the final
// pass, in time for the transparent part: under the camera looking straight down, the floor's
// normal points at the camera (x and y 0, so 0.5 each) and its depth is 10 over the far plane in
// the high and low parts.
TEST_F(PrePassDeviceTest, ACameraAskingForDepthNormalsGetsTheCombinedTexture)
{
    Camera& camera = PrePassViewer();
    camera.SetDepthTextureMode(kDepthTextureModeDepthNormals);
    Place("Floor", Floor(14.0f), m_Diffuse, {0, 0, 0});
    Material* show = Material::CreateWithShaderText(ShowDepthNormalsShader(), 0);
    ASSERT_NE(show, nullptr);
    Place("Window", Floor(4.0f), show, {0, 1, 0});
    Sun(0.5f);
    RenderFrame();
    const float depth = 10.0f / camera.GetFar();
    const float high = depth - std::fmod(depth * 255.0f, 1.0f) / 255.0f;
    ExpectColorNear({128, 128, int(std::lround(high * 255.0f))}, PixelOf(16, 16), 2, "the floor's depth and normal");
}

// With more than four excluded layers only the first four get stencil bits, from bit 3 down;
// lights with no layer at all are left out of the union.
TEST(PrePassStencil, OnlyTheFirstFourExcludedLayersGetStencilBits)
{
    const uint32_t masks[] = {~((1u << 2) | (1u << 9)), 0u, ~((1u << 5) | (1u << 30) | (1u << 31)), 0xFFFFFFFFu};
    LightLayerTable table;
    BuildLightLayerTable(masks, 4, table);
    EXPECT_EQ(5, table.count);
    const int expected[][2] = {{2, 3}, {5, 2}, {9, 1}, {30, 0}, {31, -1}, {0, -1}, {4, -1}};
    for (const auto& e : expected)
        EXPECT_EQ(e[1], table.stencilBit[e[0]]) << "layer " << e[0];
    // A light that leaves out layers 9 and 31: bit 1 alone (31 has none).
    EXPECT_EQ(0x02u, ExcludedLayerStencilBits(table, ~((1u << 9) | (1u << 31))));
    EXPECT_EQ(0u, ExcludedLayerStencilBits(table, 0xFFFFFFFFu));

    const struct
    {
        bool dynamic, inRange;
        int layer;
        uint32_t reference;
    } references[] = {
        {true, true, 0, 0xC0}, {false, true, 0, 0x80}, {true, false, 0, 0xE0}, {false, false, 2, 0xA8}, {true, true, 30, 0xC1}, {true, true, 31, 0xC0},
    };
    for (const auto& r : references)
        EXPECT_EQ(r.reference, PrePassStencilReference(r.dynamic, r.inRange, table, r.layer))
            << r.dynamic << " " << r.inRange << " layer " << r.layer;
}

// Unbaked lights light every base-pass pixel once; lights baked into single lightmaps only the
// dynamically lit objects; the others twice, the second time the lightmapped objects within the
// shadow range.
TEST(PrePassStencil, LightsDrawOnceOrTwiceByTheirLightmapping)
{
    const struct
    {
        int lightmapping;
        bool dual;
        int count;
        uint32_t reference[2], readMask[2];
    } cases[] = {
        {0, false, 1, {0x80}, {0x80}},
        {0, true, 1, {0x80}, {0x80}},
        {1, false, 1, {0xC0}, {0xC0}},
        {1, true, 2, {0xC0, 0x80}, {0xC0, 0xE0}},
        {2, false, 2, {0xC0, 0x80}, {0xC0, 0xE0}},
    };
    for (const auto& c : cases)
    {
        PrePassLightDraw draws[2];
        ASSERT_EQ(c.count, GetPrePassLightDraws(c.lightmapping, c.dual, draws)) << c.lightmapping << " " << c.dual;
        for (int d = 0; d < c.count; ++d)
        {
            EXPECT_EQ(c.reference[d], draws[d].reference) << c.lightmapping << " " << c.dual << " draw " << d;
            EXPECT_EQ(c.readMask[d], draws[d].readMask) << c.lightmapping << " " << c.dual << " draw " << d;
        }
    }
}
