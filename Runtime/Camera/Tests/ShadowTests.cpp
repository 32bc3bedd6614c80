// Shadows on the headless device: a cube over a plane, seen from above and lit by a directional,
// a spot or a point light that casts shadows, darkens the plane where its shadow falls and
// nowhere else; the receivers' keywords follow the device. The suite also runs on the ES 2.0
// device.
#include "CameraDeviceFixture.h"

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

#include "ShaderAssetSupport.h"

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

    // A cube of the side centred on the origin, its faces turned outwards.
    static Mesh& Cube(float side)
    {
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const float h = side / 2.0f;
        std::vector<Vector3f> positions, normals;
        std::vector<int32_t> indices;
        const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a)
            for (float sign : {-1.0f, 1.0f})
            {
                const Vector3f n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
                const int first = int(positions.size());
                const Vector3f corners[4] = {n * h - u * h - v * h, n * h + u * h - v * h, n * h + u * h + v * h, n * h - u * h + v * h};
                for (const Vector3f& c : corners)
                {
                    positions.push_back(c);
                    normals.push_back(n);
                }
                // Both windings: the test does not depend on which one the device culls.
                const int32_t quad[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
                for (int32_t q : quad)
                    indices.push_back(first + q);
            }
        mesh.SetVertices(positions.data(), int(positions.size()));
        mesh.SetNormals(normals.data(), int(normals.size()));
        EXPECT_TRUE(mesh.SetIndicesFromScript(indices.data(), int(indices.size()), 0, kTopologyTriangles));
        return mesh;
    }
    // A square of the side in the x-z plane, facing up.
    static Mesh& Floor(float side)
    {
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const float h = side / 2.0f;
        const Vector3f positions[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        const Vector3f normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const int32_t triangles[12] = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 12, 0, kTopologyTriangles));
        return mesh;
    }
    // A camera 10 above the origin looking straight down: screen x is world x, screen y world
    // z, 2.77 pixels a unit around the centre.
    Camera& TopViewer()
    {
        Camera& camera = Viewer("Top", {0, 0, 0});
        Transform& transform = *camera.GetComponent<Transform>();
        transform.SetPosition({0, 10, 0});
        transform.SetLocalEulerAngles({90, 0, 0});
        return camera;
    }
};

int Brightness(const Color3& c)
{
    return c[0] + c[1] + c[2];
}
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
    const float unitsPerPixel = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f) / 16.0f;
    for (const auto& l : lights)
    {
        Light& light = MakeSceneLight(l.type, l.position);
        light.GetComponent<Transform>()->SetLocalEulerAngles(l.angles);
        light.SetColor({1, 1, 1, 1});
        light.SetIntensity(l.type == kLightTypeDirectional ? 0.5f : 1.0f);
        light.SetRange(60.0f);
        light.SetSpotAngle(100.0f);
        light.GetShadowsForWrite().m_Bias = 0.4f;

        Color3 unshadowed[kViewSize][kViewSize];
        light.SetShadowType(0);
        RenderFrame();
        for (int y = 0; y < kViewSize; ++y)
            for (int x = 0; x < kViewSize; ++x)
                unshadowed[y][x] = PixelOf(x, y);
        light.SetShadowType(1);
        RenderFrame();
        int darkened = 0, inside = 0, changedOutside = 0;
        for (int y = 0; y < kViewSize; ++y)
            for (int x = 0; x < kViewSize; ++x)
            {
                const float wx = (float(x) + 0.5f - 16.0f) * unitsPerPixel, wz = (float(y) + 0.5f - 16.0f) * unitsPerPixel;
                const Color3 shadowed = PixelOf(x, y);
                if (std::fabs(wx) < 0.6f && wz > l.zMin && wz < l.zMax)
                {
                    ++inside;
                    if (Brightness(shadowed) < Brightness(unshadowed[y][x]) / 3 && Brightness(unshadowed[y][x]) > 60)
                        ++darkened;
                }
                else if (std::fabs(wx) > l.edgeX || wz < -1.8f)
                {
                    if (std::abs(Brightness(shadowed) - Brightness(unshadowed[y][x])) > 6)
                        ++changedOutside;
                }
            }
        EXPECT_GT(inside, 0) << l.name;
        EXPECT_EQ(inside, darkened) << l.name << " light: pixels of the shadow left lit";
        // The point light's cube faces are 32 texels wide in this view: the plane, seen at a slant
        // from the light, shadows itself on a few pixels.
        EXPECT_LE(changedOutside, l.type == kLightTypePoint ? 16 : 0) << l.name << " light: pixels darkened outside the shadow";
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
