// Shadows on the headless device: a cube over a plane, seen from above and lit by a directional,
// a spot or a point light that casts shadows, darkens the plane where its shadow falls and
// nowhere else; the receivers' keywords follow the device. The suite also runs on the ES 2.0
// device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/Light.h"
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
#include "Shaders/ShaderKeywords.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/Texture2D.h"

#include "TestSupport/ShaderAssetSupport.h"

#include <cmath>
#include <vector>

namespace
{
class ShadowDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        InitializeBuiltinTextures();
        DisableShadowKeywords();
    }
    void TearDown() override
    {
        DisableShadowKeywords();
        CleanupBuiltinTextures();
        CameraDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(ShadowDeviceTest, ACubeShadowsThePlaneWhereItsShadowFallsAndNowhereElse)
{
    TopViewer();
    // The small test view gets a 128-texel map: a shadow distance of 25 and a bias of 0.4 keep
    // the plane from shadowing itself at that size.
    GetQualitySettings().SetShadowDistance(25.0f);
    Material& white = *Material::CreateWithShaderText(ShaderObjects::ReadSource("Builtin/Normal-Diffuse.shader"), 0);
    white.SetColor(FastPropertyName("_Color"), {1, 1, 1, 1});
    Place("Floor", Floor(14.0f), &white, {0, 0, 0});
    Place("Cube", Cube(2.0f), &white, {0, 3, 0});

    // Each light throws the cube's shadow onto the plane toward +z, behind what the cube's top
    // (1.66 units of plane on screen around the centre) hides. Worked out from the light's
    // position or direction through the cube's edges: the shadow holds the `inside` rectangle
    // (x from -0.6 to 0.6, z from zMin to zMax) and lies within |x| < edgeX, z > -1.8.
    const struct
    {
        const char* name;
        int type;
        Vector3f position;
        Vector3f angles;
        float zMin, zMax, edgeX;
    } lights[] = {
        {"directional", kLightTypeDirectional, {0, 6, -3}, {60, 0, 0}, 2.0f, 3.0f, 1.8f},
        {"spot", kLightTypeSpot, {0, 8, -4}, {53.13f, 0, 0}, 2.2f, 4.0f, 2.6f},
        {"point", kLightTypePoint, {0, 8, -4}, {0, 0, 0}, 2.2f, 4.0f, 2.6f},
    };
    for (const auto& l : lights)
    {
        Light& light = MakeSceneLight(l.type, l.position);
        light.GetComponent<Transform>()->SetLocalEulerAngles(l.angles);
        light.SetColor({1, 1, 1, 1});
        light.SetIntensity(l.type == kLightTypeDirectional ? 0.5f : 1.0f);
        light.SetRange(60.0f);
        light.SetSpotAngle(100.0f);
        light.GetShadowsForWrite().m_Bias = 0.4f;

        const ShadowedPixels pixels = MeasureCubeShadow(light, l.zMin, l.zMax, l.edgeX);
        EXPECT_GT(pixels.inside, 0) << l.name;
        EXPECT_EQ(pixels.inside, pixels.darkened) << l.name << " light: pixels of the shadow left lit";
        // The point light's cube faces are 32 texels wide in this view: the plane, seen at a slant
        // from the light, shadows itself on a few pixels.
        EXPECT_LE(pixels.changedOutside, l.type == kLightTypePoint ? 16 : 0) << l.name << " light: pixels darkened outside the shadow";
        light.SetEnabled(false);
    }
}

TEST_F(ShadowDeviceTest, NativeShadowMapsOnlyOnTheES3DeviceAndSoftShadowsNeverOnES2)
{
    const bool es3 = GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES30;
    EXPECT_EQ(es3, gGraphicsCaps.hasNativeShadowMap);
    GetQualitySettings().SetCurrentIndex(QualitySettings::kBuiltinLevelCount - 1, false);
    EXPECT_EQ(es3, SoftShadowsAllowed());
    const struct
    {
        int type, shadowType;
        bool screenSpace;
        int map;
    } cases[] = {
        {kLightTypeDirectional, 2, true, kKeywordShadowsScreen},
        {kLightTypeSpot, 2, false, kKeywordShadowsDepth},
        {kLightTypePoint, 1, false, kKeywordShadowsCube},
    };
    for (const auto& c : cases)
    {
        SetShadowKeywords(c.type, c.shadowType, c.screenSpace, SoftShadowsAllowed());
        EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(c.map)) << "light type " << c.type;
        EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(kKeywordShadowsOff)) << "light type " << c.type;
        // Point lights store distances in colour: never compared on sampling.
        EXPECT_EQ(es3 && c.type != kLightTypePoint, GlobalShaderKeywords.IsEnabled(kKeywordShadowsNative)) << "light type " << c.type;
        EXPECT_EQ(es3 && c.shadowType == 2, GlobalShaderKeywords.IsEnabled(kKeywordShadowsSoft)) << "light type " << c.type;
    }
    DisableShadowKeywords();
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kKeywordShadowsOff));
    for (int k : {kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft, kKeywordShadowsNative})
        EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(k));
}

// Maps halve until they fit 30 % of the video memory not yet in use, and a map that would end
// below 5 texels is none. The 2D maps hold depth alone (2 bytes a texel with the 16-bit depth
// buffer), the point light's cube 4 colour bytes on each of its six faces besides.
TEST_F(ShadowDeviceTest, MapsHalveToFitAThirdOfTheFreeVideoMemory)
{
    ASSERT_TRUE(gGraphicsCaps.hasNativeDepthTexture || gGraphicsCaps.hasNativeShadowMap);
    const GraphicsCaps saved = gGraphicsCaps;
    const int64_t usedKB = GetGfxDevice().GetFrameStats().renderTextureBytes / 1024;
    const int format2D = gGraphicsCaps.hasNativeShadowMap ? kShadowMapNative : kShadowMapDepth;
    const struct
    {
        const char* what;
        int freeKB;
        int format;
        bool cube;
        int size;
        bool fits;
    } cases[] = {
        // Budget 300 KB: 1024^2 x 2 = 2048 KB, 512^2: 512 KB, 256^2: 128 KB.
        {"2D map, 1000 KB free", 1000, format2D, false, 256, true},
        {"2D map, 10000 KB free", 10000, format2D, false, 1024, true},
        // 256^2 x (6 x 4 + 2) = 1664 KB, 128: 416 KB, 64: 104 KB.
        {"cube, 1000 KB free", 1000, kShadowMapColorCube, true, 64, true},
        // Nothing free: 8 x 8 still counts 0 KB, not below a budget of 0; the next halving ends
        // at 4.
        {"2D map, nothing free", 0, format2D, false, 4, false},
    };
    for (const auto& c : cases)
    {
        gGraphicsCaps.videoMemoryMB = float(usedKB + c.freeKB) / 1024.0f;
        int width = 1024, height = 1024;
        if (c.cube)
            width = height = 256;
        EXPECT_EQ(c.fits, FitShadowMapToMemoryBudget(width, height, c.format, c.cube)) << c.what;
        EXPECT_EQ(c.size, width) << c.what;
        EXPECT_EQ(c.size, height) << c.what;
    }
    gGraphicsCaps = saved;
}
