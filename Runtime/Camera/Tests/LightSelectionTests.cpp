// Per-object light selection: the split into main, per-pixel, vertex and spherical-harmonics
// lights with the fades at the borders, the vertex-lit lists, the SH block and its shader
// constants, and the "Diffuse" forward base pass lit by a selection on the device.
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/ShaderAssetSupport.h"

#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/LightSelection.h"
#include "Camera/RenderSettings.h"

#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/ShaderKeywords.h"
#include "Shaders/ShaderSystem.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/Transform.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace
{
// White lights at the object's centre, so that a light's importance is its intensity.
struct SelectionScene
{
    VisibleLightSet set;

    // The entry holds its own copies of type and render mode, so changing the light afterwards
    // leaves the entry as it was, and tests of culled state edit set.lights directly. The returned
    // reference is to the light, not the entry, so it outlives a reallocation of the vector.
    Light& Add(int type, float intensity, int renderMode = kLightRenderModeAuto)
    {
        Light* light = CreateObjectFromCode<Light>();
        light->SetType(type);
        light->SetIntensity(intensity);
        light->SetRenderMode(renderMode);
        VisibleLight entry;
        entry.light = light;
        entry.type = type;
        entry.renderMode = renderMode;
        // All layer bits are set, so a light reaches an object of any layer until a test narrows
        // the mask.
        entry.cullingMask = 0xFFFFFFFFu;
        entry.onScreen = true;
        set.lights.push_back(entry);
        return *light;
    }
    std::vector<int> All() const
    {
        std::vector<int> indices;
        for (int i = 0; i < int(set.lights.size()); ++i)
            indices.push_back(i);
        return indices;
    }
    // The set indices of the record's lights: pixel lights, then vertex lights.
    std::vector<int> Lights(const ObjectLightSelection& selection) const
    {
        // The record holds pointers into set.lights, so subtracting the start of the vector gives
        // the index. This works only while nothing has been added to the set since the selection
        // was made.
        std::vector<int> out;
        for (int i = 0; i < selection.pixelCount + selection.vertexCount; ++i)
            out.push_back(int(selection.GetLights()[i] - set.lights.data()));
        return out;
    }
};

class LightSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override { StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Light, &RegisterClass_RenderSettings}); }
    void TearDown() override { StopSceneRuntime(); }

    // Runs the selection over the whole set with a fixed ambient of (0.2, 0.4, 0.6). The result
    // lives in m_Buffer and is found by the returned offset, so the tests read or copy what they
    // need from one record before they select again.
    const ObjectLightSelection& Select(int maxPixelLights, bool lightmapped = false, bool vertexLit = false, bool noAdditive = false)
    {
        const std::vector<int> indices = m_Scene.All();
        const size_t offset = SelectForwardLights(m_Buffer, indices.data(), int(indices.size()), m_Scene.set, m_Object, lightmapped, false,
                                                  vertexLit, maxPixelLights, noAdditive, ColorRGBAf{0.2f, 0.4f, 0.6f, 1});
        return GetLightSelection(m_Buffer, offset);
    }

    SelectionScene m_Scene;
    LightSelectionObject m_Object;
    LightSelectionBuffer m_Buffer;
};

// Sorted by intensity the set reads 1 (3), 2 (2), 0 (1). With two pixel lights allowed, light 2 is
// the last one drawn per pixel. It also opens the vertex list, where it carries the part of its
// light that the pixel fade takes away.
TEST_F(LightSelectionTest, TheLastPixelLightFadesAndIsRepeatedAsTheFirstVertexLight)
{
    m_Scene.Add(kLightTypePoint, 1);
    m_Scene.Add(kLightTypePoint, 3);
    m_Scene.Add(kLightTypePoint, 2);
    const ObjectLightSelection& s = Select(2);
    EXPECT_EQ(s.mainLight, nullptr);
    EXPECT_EQ(s.pixelCount, 2);
    EXPECT_EQ(s.vertexCount, 2);
    EXPECT_EQ(m_Scene.Lights(s), (std::vector<int>{1, 2, 2, 0}));
    // The fade is (last pixel light - first light left out) / (light before the last - first light
    // left out + 0.001), here 1 / 2.001 = 0.49975. The 0.001 keeps the divisor above zero when the
    // importances are equal.
    EXPECT_NEAR(s.pixelFade, (2.0f - 1.0f) / (3.0f - 1.0f + 0.001f), 1e-6f);
    // No light is left over behind the vertex lights, so there is nothing to fade towards.
    EXPECT_EQ(s.vertexFade, 1.0f);
}

// Each row builds a fresh set, selects once and compares the whole outcome. The expected list
// holds pixel lights first and vertex lights after them, so pixelCount tells where one ends and
// the other starts.
TEST_F(LightSelectionTest, CategoriesFollowRenderModesLimitsAndLightmaps)
{
    const struct
    {
        const char* what;
        // Type and render mode travel as floats to share the array with the intensity; they are
        // small whole numbers, so the casts back to int are exact. In the third row mode 1 puts a
        // light of intensity 1 ahead of one of intensity 2, and the border light is not repeated
        // because its fade is 1.
        std::vector<std::array<float, 3>> lights;   // type, intensity, render mode
        int maxPixel;
        bool lightmapped, vertexLit, noAdditive;
        int main;   // set index, -1 none
        int pixelCount;
        std::vector<int> expected;
        // In the row with six lights the vertex border lies between intensities 3 and 2, and the
        // light before the last has 4, which gives 1 / 2.001. The lightmapped row reaches the same
        // 0.49975 for its pixel fade, yet its border light is not repeated, as there are no vertex
        // lights to take it.
        float pixelFade, vertexFade;
    } cases[] = {
        {"a forced-vertex directional light is never per pixel",
         {{kLightTypeDirectional, 1, 2}, {kLightTypePoint, 0.5f, 0}}, 4, false, false, false, -1, 1, {1}, 1, 1},
        {"the first directional light becomes the main light",
         {{kLightTypePoint, 2, 0}, {kLightTypeDirectional, 1, 0}}, 4, false, false, false, 1, 1, {0}, 1, 1},
        {"differences of 1000 across the border leave the fade at 1",
         {{kLightTypePoint, 1, 1}, {kLightTypePoint, 2, 0}, {kLightTypePoint, 1, 2}}, 2, false, false, false, -1, 2, {0, 1, 2}, 1, 1},
        {"four vertex lights at most, the fifth and sixth go to the SH; the last vertex light fades",
         {{kLightTypePoint, 6, 0}, {kLightTypePoint, 5, 0}, {kLightTypePoint, 4, 0}, {kLightTypePoint, 3, 0}, {kLightTypePoint, 2, 0},
          {kLightTypePoint, 1, 0}},
         0, false, false, false, -1, 0, {0, 1, 2, 3}, 1, (3.0f - 2.0f) / (4.0f - 2.0f + 0.001f)},
        {"without an additive pass every light is a vertex light",
         {{kLightTypePoint, 2, 1}, {kLightTypePoint, 1, 0}}, 4, false, false, true, -1, 0, {0, 1}, 1, 1},
        {"lightmapped objects get no vertex lights",
         {{kLightTypePoint, 3, 0}, {kLightTypePoint, 2, 0}, {kLightTypePoint, 1, 0}}, 2, true, false, false, -1, 2, {0, 1}, 0.49975f, 1},
        {"a vertex-lit pass takes the sorted lights as vertex lights",
         {{kLightTypePoint, 1, 0}, {kLightTypeDirectional, 2, 0}}, 4, false, true, false, -1, 0, {1, 0}, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Scene = SelectionScene();
        for (const auto& l : c.lights)
            m_Scene.Add(int(l[0]), l[1], int(l[2]));
        const ObjectLightSelection& s = Select(c.maxPixel, c.lightmapped, c.vertexLit, c.noAdditive);
        // The main light is compared by address, so it must be the entry of the set itself and not
        // a copy. It is not counted among the pixel lights: in the second row only the point light
        // is listed.
        EXPECT_EQ(s.mainLight, c.main < 0 ? nullptr : &m_Scene.set.lights[c.main]);
        EXPECT_EQ(s.pixelCount, c.pixelCount);
        EXPECT_EQ(m_Scene.Lights(s), c.expected);
        EXPECT_NEAR(s.pixelFade, c.pixelFade, 1e-5f);
        EXPECT_NEAR(s.vertexFade, c.vertexFade, 1e-5f);
        // Destroys the lights of this row. The set still refers to them until the next row
        // replaces the scene, so nothing may select from it in between.
        DeleteLiveObjects();
    }
}

// The intensities run from 0.2 to 8 in steps of 0.2, which stays within the limit of 8 that
// SetIntensity clamps to; larger steps would make the brightest lights equal and their order
// meaningless. Forty lights are far more than the pixel and vertex lists take together.
TEST_F(LightSelectionTest, ManyLightsKeepTheirOrderPastTheFewTheSelectionHoldsOnTheStack)
{
    // Forty point lights of intensities 1 to 40, the brightest last in the set.
    for (int i = 1; i <= 40; ++i)
        m_Scene.Add(kLightTypePoint, float(i) * 0.2f);
    const ObjectLightSelection& s = Select(20);
    ASSERT_EQ(s.pixelCount, 20);
    ASSERT_EQ(s.vertexCount, 4);
    // The indices are copied out before the vertex-lit selection below writes to the same buffer;
    // the record is not read after that.
    const std::vector<int> lights = m_Scene.Lights(s);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(lights[size_t(k)], 39 - k) << "pixel light " << k;
    // The border light (the twentieth) is repeated first among the vertex lights.
    EXPECT_EQ(lights[20], 20);
    // Light 20 has been repeated, so the next new one is 19, the brightest light that got no pixel
    // slot.
    EXPECT_EQ(lights[21], 19);
    const std::vector<int> all = m_Scene.All();
    const VertexLitLightList& list = GetVertexLitLights(m_Buffer, SelectVertexLitLights(m_Buffer, all.data(), 40, m_Scene.set, m_Object));
    // The list is cut at what the graphics device supports, and at eight even where it supports
    // more.
    ASSERT_EQ(list.count, std::min(gGraphicsCaps.maxLights, 8));
    EXPECT_EQ(list.GetLights()[0], &m_Scene.set.lights[39]);
}

// With hasMainLight set, entry 0 is the set's main light. The test first lets it match the
// object's layer, then gives it a cookie, while the off-screen point light shows which passes
// still take it.
TEST_F(LightSelectionTest, TheSetsMainLightNeedsTheLayerAndNoCookieAndOffScreenLightsWaitForVertexLitPasses)
{
    m_Scene.Add(kLightTypeDirectional, 1);
    m_Scene.Add(kLightTypePoint, 2);
    m_Scene.set.hasMainLight = true;
    // Light and object share only bit 4, so the match comes from this one layer.
    m_Scene.set.lights[0].cullingMask = 1u << 4;
    m_Scene.set.lights[1].offScreen = true;
    m_Object.layerBit = 1u << 4;
    EXPECT_EQ(Select(4).mainLight, &m_Scene.set.lights[0]);
    EXPECT_EQ(Select(4).pixelCount, 0) << "the off-screen light is left to vertex-lit passes";
    // The vertex-lit selection takes both lights as vertex lights: the off-screen one counts here,
    // and the directional one is no longer set apart as the main light.
    EXPECT_EQ(Select(4, false, true).vertexCount, 2);
    // The flag is set on the entry alone; the light has no cookie texture. The selection therefore
    // goes by what the set recorded.
    m_Scene.set.lights[0].hasCookie = true;
    EXPECT_EQ(Select(4).mainLight, nullptr) << "a cookie is drawn per pixel";

    std::vector<int> indices = m_Scene.All();
    const VertexLitLightList& list = GetVertexLitLights(m_Buffer, SelectVertexLitLights(m_Buffer, indices.data(), 2, m_Scene.set, m_Object));
    ASSERT_EQ(list.count, 2);
    // The point light has intensity 2 against 1 for the directional light, so it comes first
    // although it is off screen and later in the set.
    EXPECT_EQ(list.GetLights()[0], &m_Scene.set.lights[1]) << "sorted, off-screen lights included";
}

// The block is 27 floats: nine coefficients with r, g and b side by side, so coefficient i of
// channel c sits at i * 3 + c. The steps go from ambient alone to a directional light, a point
// light outside the object and one inside it.
TEST_F(LightSelectionTest, AmbientAndLightsAddUpInTheSHBlockAndItsConstants)
{
    // The set is empty here, so the selection runs with no indices and the block holds nothing but
    // the ambient.
    const ObjectLightSelection& ambientOnly = Select(4);
    // SH[0] = ambient x 2 sqrt(pi); the constant term of "orbel_SHAr" gives the ambient back.
    EXPECT_NEAR(ambientOnly.sh[0], 0.2f * 2.0f * std::sqrt(3.14159265f), 1e-5f);
    // Blue is the third float of the constant term, and 3.5449078 is 2 sqrt(pi), so the value is
    // about 2.127.
    EXPECT_NEAR(ambientOnly.sh[2], 0.6f * 3.5449078f, 1e-5f);
    // Ambient light has no direction, so the eight coefficients behind the constant one stay
    // exactly zero.
    for (int i = 3; i < 27; ++i)
        EXPECT_EQ(ambientOnly.sh[i], 0.0f) << i;

    // A white directional light shining along +z (from -z) into an empty block.
    Light& light = m_Scene.Add(kLightTypeDirectional, 1);
    float sh[27] = {};
    // The last argument scales the light, here by one half. With it k is 16 pi / 17, about 2.957,
    // and the constant term about 0.834.
    AddLightToSH(m_Object, light, sh, 0.5f);
    const float k = 2.0f * 0.5f * 16.0f * 3.14159265f / 17.0f;
    EXPECT_NEAR(sh[0], k * 0.2820948f, 1e-5f);
    EXPECT_NEAR(sh[2 * 3], k * 0.4886025f * -1.0f, 1e-5f) << "the direction towards the light is -z";
    // Coefficient 6 is the z squared term. For a direction along z it is 0.9461747 x 2/3, about
    // 0.631, and times k about 1.865.
    EXPECT_NEAR(sh[6 * 3], k * 0.9461747f * (1.0f - 1.0f / 3.0f), 1e-5f);
    // The direction has no part along the axis of coefficient 1, so the term is exactly zero.
    EXPECT_EQ(sh[1 * 3], 0.0f);

    // A point light 2 units away with range 4: attenuation 1 / (1 + 4 x 25 / 16).
    Light& point = m_Scene.Add(kLightTypePoint, 1);
    point.SetRange(4);
    // Moving the bounds rather than the light sets the distance: its square is 4, so the
    // attenuation is 1 / 7.25, about 0.138.
    m_Object.worldBounds.m_Center = {0, -2, 0};
    float near[27] = {};
    AddLightToSH(m_Object, point, near, 1.0f);
    EXPECT_NEAR(near[0], 2.0f * 16.0f * 3.14159265f / 17.0f * 0.2820948f / (1.0f + 4.0f * 25.0f / 16.0f), 1e-5f);
    // A big object around the light: the light reaches it as far as its half-diagonal.
    m_Object.worldBounds.m_Center = {0, 0, 0};
    m_Object.localBounds.m_Extent = {4, 4, 4};
    // An inverse scale of 0.5 means the object is twice its local size. The half-extent of 4
    // becomes 8 in the world, and the squared half-diagonal is 3 x 64 = 192.
    m_Object.inverseScale = 0.5f;
    float big[27] = {};
    AddLightToSH(m_Object, point, big, 1.0f);
    // The squared half-diagonal takes the place of the squared distance, which is zero here, and
    // the light is also weakened by range squared over it, 16 / 192. The result is about 0.00046,
    // hence the tighter tolerance.
    const float s = 3.0f * 64.0f;
    EXPECT_NEAR(big[0], 2.0f * 16.0f * 3.14159265f / 17.0f * 0.2820948f * (16.0f / s) / (1.0f + s * 25.0f / 16.0f), 1e-6f);
}

// The "Diffuse" forward base pass on the device, lit by a selection's main light and ambient.
class LightSelectionDeviceTest : public ShaderObjectsTest
{
protected:
    // The classes must be registered and their init callbacks run before the built-in textures are
    // made, as those are objects of the classes registered here.
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        RegisterClass_Material();
        RegisterClass_Texture2D();
        RegisterClass_Texture3D();
        RegisterClass_Cubemap();
        RegisterClass_Transform();
        RegisterClass_Light();
        RunClassRegistrations();
        RunClassInitCallbacks();
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the textures go while the base fixture's state is still up.
        CleanupBuiltinTextures();
        ShaderObjectsTest::TearDown();
    }
};

TEST_F(LightSelectionDeviceTest, TheDiffuseBasePassShowsTheMainLightAndTheAmbient)
{
    Shader& shader = m_Objects.Make(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"));
    ASSERT_TRUE(shader.IsSupported());
    Material* material = Material::CreateMaterial(&shader, 0);

    // An unrotated light shines along +z: the quad faces it with its normal (0, 0, -1).
    SelectionScene scene;
    Light& sun = scene.Add(kLightTypeDirectional, 1);
    sun.SetColor({0.5f, 0.25f, 0.125f, 1});
    // Marks entry 0 as the main light, which the base pass then receives through the directional
    // keyword instead of the vertex light slots.
    scene.set.hasMainLight = true;
    const std::vector<int> indices = scene.All();
    LightSelectionBuffer buffer;
    const size_t offset = SelectForwardLights(buffer, indices.data(), 1, scene.set, LightSelectionObject(), false, false, false, 4, false,
                                              ColorRGBAf{0.2f, 0.2f, 0.2f, 1});
    // The keywords are global to the process, so the set is saved here and put back after the
    // draw; otherwise later tests would start with this one's shader variant.
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    GlobalShaderKeywords.Enable(kKeywordLightmapOff);
    SetupForwardBaseLights(GetLightSelection(buffer, offset));
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordDirectional));
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordVertexLightOn));

    GfxDevice& device = GetGfxDevice();
    // With all three matrices at identity the quad's positions and normal pass through unchanged.
    device.SetWorldMatrix(Matrix4x4f().SetIdentity());
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    device.SetProjectionMatrix(Matrix4x4f().SetIdentity());
    uint8_t rgba[4] = {};
    ASSERT_TRUE(DrawQuadThroughPass(*material, 0, -1.0f, rgba));
    GlobalShaderKeywords = saved;
    // white x (light colour x cos 0 + ambient)
    const double expected[3] = {0.5 + 0.2, 0.25 + 0.2, 0.125 + 0.2};
    // The expected bytes are 178.5, 114.75 and 82.875. The tolerance of 2 absorbs rounding in the
    // shader and in the eight-bit target.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgba[i], expected[i] * 255.0, 2.0) << "channel " << i;
}
} // namespace

namespace
{
// Intensities 3, 2 and 1 with two pixel lights give the vertex list {1, 2}. The light of intensity
// 2 is the faded border light, so it fills slot 0 with only the rest of its light, and the other
// two slots stay empty.
TEST_F(LightSelectionDeviceTest, VertexLightsOfABaseSelectionCarryTheirFadesAndTheEmptySlotsAreOff)
{
    SelectionScene scene;
    scene.Add(kLightTypePoint, 3);
    scene.Add(kLightTypePoint, 2).SetRange(5);
    scene.Add(kLightTypePoint, 1);
    const std::vector<int> indices = scene.All();
    LightSelectionBuffer buffer;
    const size_t offset = SelectForwardLights(buffer, indices.data(), 3, scene.set, LightSelectionObject(), false, false, false, 2, false,
                                              ColorRGBAf{0, 0, 0, 1});
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    SetupForwardBaseLights(GetLightSelection(buffer, offset));
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordVertexLightOn));
    GlobalShaderKeywords = saved;
    // The pixel fade of the border light, (2 - 1) / (3 - 1 + 0.001). Its vertex copy gets the
    // remainder, so slot 0 holds 4 x 0.50025, about 2.001.
    const float pixelFade = 1.0f / 2.001f;
    const struct
    {
        const char* name;
        float x;
    } expected[] = {
        {"orbel_LightColor0", 2.0f * 2.0f * (1.0f - pixelFade)},   // the repeated border light
        {"orbel_LightColor1", 2.0f * 1.0f},                         // the last vertex light, fade 1
        {"orbel_LightColor2", 0.0f},
        {"orbel_4LightAtten0", 25.0f / 25.0f},                      // range 5
    };
    for (const auto& e : expected)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinVector(e.name, index));
        EXPECT_NEAR(GetGfxDevice().GetBuiltinValues().GetVector(index)[0], e.x, 1e-4f) << e.name;
    }
    int atten = -1;
    FindBuiltinVector("orbel_4LightAtten0", atten);
    // An empty slot keeps an attenuation factor of 1, not 0; what turns it off is its black
    // colour, checked above.
    EXPECT_EQ(GetGfxDevice().GetBuiltinValues().GetVector(atten)[2], 1.0f) << "an empty slot";
}
} // namespace

namespace
{
// Passes a hand-made light list, with no selection before it, so the fade on the entry is the only
// scaling besides the intensity.
TEST_F(LightSelectionDeviceTest, VertexLitLightsFillTheFixedFunctionSlotsScaledByTheirFades)
{
    SelectionScene scene;
    scene.Add(kLightTypePoint, 1).SetColor({1, 0.5f, 0, 1});
    scene.Add(kLightTypeDirectional, 0.5f);
    scene.set.lights[0].fade = 0.5f;
    const VisibleLight* lights[2] = {&scene.set.lights[0], &scene.set.lights[1]};
    SetupObjectVertexLights(2, lights);
    const BuiltinShaderValues& values = GetGfxDevice().GetBuiltinValues();
    // r, g and b scaled by the fade, alpha as it is.
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0 + 0][0], 0.5f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0 + 0][1], 0.25f);
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0 + 0][3], 1.0f);
    // The second entry keeps its default fade, so this 0.5 comes from the intensity alone.
    EXPECT_FLOAT_EQ(values.vectors[kShaderVecLightColor0 + 1][0], 0.5f);
    // Two lights were given, yet the remaining slots must read black, or a light set for an
    // earlier object would go on shining on this one.
    for (int slot = 2; slot < 4; ++slot)
        EXPECT_EQ(values.vectors[kShaderVecLightColor0 + slot][0], 0.0f) << "slot " << slot << " is off";
}

TEST_F(LightSelectionDeviceTest, TheDiffuseAddPassLightsWithAPointCookieOnlyWithinTheLightsRange)
{
    Shader& shader = m_Objects.Make(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"));
    ASSERT_TRUE(shader.IsSupported());
    Material* material = Material::CreateMaterial(&shader, 0);
    Cubemap* cookie = CreateObjectFromCode<Cubemap>();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    // Every texel is 255, so the cookie multiplies by one and the pixels show the attenuation
    // alone.
    std::memset(cookie->GetRawImageData(), 255, cookie->GetRawImageDataSize());
    cookie->UploadToGfxDevice();
    // The render settings publish the attenuation texture as "_LightTextureB0" when they wake.
    Vexil::GetGlobalProperties()->SetTexture(FastPropertyName("_LightTextureB0"), GetBuiltinAttenuationTexture());

    // A white point light at the origin with a white cube cookie; the quad 2 units away faces it.
    Light* light = CreateObjectFromCode<Light>();
    light->SetCookie(cookie);
    // Checked at once because a light drops a cookie of the wrong kind; without one the point
    // cookie keyword asserted below would not be chosen.
    ASSERT_EQ(light->GetCookie(), cookie);
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world, projection;
    world.MakeTranslation({0, 0, -2});
    // The depth range reaches 10 units to both sides, so the quad at z = -2 is not clipped, and an
    // orthographic view keeps its size independent of distance.
    projection.MakeOrthographic(-1, 1, -1, 1, -10, 10);
    // At distance 2 and range 4 the result is 1 / 7.25, about 35 of 255. With range 1.5 the quad
    // lies beyond the light and must be black, where the bare formula would still give about 0.02.
    const struct
    {
        float range;
        double expected;   // 1 / (1 + 25 d^2 / range^2) inside the range, 0 beyond it
    } cases[] = {{4.0f, 1.0 / (1.0 + 25.0 * 4.0 / 16.0)}, {1.5f, 0.0}};
    const ShaderKeywordSet saved = GlobalShaderKeywords;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.range);
        light->SetRange(c.range);
        // Called anew for each range, after SetRange, because the shader constants are taken from
        // the light at this point.
        SetupForwardAddLight(*light, 1.0f);
        EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordPointCookie));
        // Setting the view resets the world matrix: view first.
        device.SetViewMatrix(Matrix4x4f().SetIdentity());
        device.SetWorldMatrix(world);
        device.SetProjectionMatrix(projection);
        uint8_t rgba[4] = {};
        // Pass 1 is the additive pass. The normal points along +z, from the quad towards the light
        // at the origin.
        ASSERT_TRUE(DrawQuadThroughPass(*material, 1, 1.0f, rgba));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgba[i], c.expected * 255.0, 2.0) << "channel " << i;
    }
    GlobalShaderKeywords = saved;
}
} // namespace
