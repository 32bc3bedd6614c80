// The arithmetic of shadows, worked out by hand: cascade borders, map sizes by light kind,
// view and device, the planes that bound the casters of a light, the culling sphere's offset and
// the fade values, and the shadow range a camera's cull records.
#include "TestSupport/CameraTestSupport.h"

#include "Camera/Light.h"
#include "Camera/Shadows.h"

#include "Foundation/Math/CullingGeometry.h"
#include "GfxDevice/GraphicsCaps.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Scene/Transform.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
class ShadowArithmeticTest : public CameraTest
{
protected:
    void RegisterMoreClasses() override { RegisterClass_QualitySettings(); }
    void SetUp() override
    {
        CameraTest::SetUp();
        SetManagerInContext(kQualitySettingsIndex, CreateGameManagerFromCode(QualitySettings::kClassID));
        m_SavedCaps = gGraphicsCaps;
    }
    void TearDown() override
    {
        gGraphicsCaps = m_SavedCaps;
        SetManagerInContext(kQualitySettingsIndex, nullptr);
        CameraTest::TearDown();
    }
    GraphicsCaps m_SavedCaps;
};

// What the borders past the cascade count hold: the calculation must leave them alone.
const float kUnwritten = std::numeric_limits<float>::quiet_NaN();

void ExpectPlane(const Plane& expected, const Plane& actual, const char* what)
{
    EXPECT_NEAR(expected.m_Normal.x, actual.m_Normal.x, 1e-4f) << what;
    EXPECT_NEAR(expected.m_Normal.y, actual.m_Normal.y, 1e-4f) << what;
    EXPECT_NEAR(expected.m_Normal.z, actual.m_Normal.z, 1e-4f) << what;
    EXPECT_NEAR(expected.m_Distance, actual.m_Distance, 1e-4f) << what;
}
} // namespace

TEST_F(ShadowArithmeticTest, CascadeBordersSplitTheRangeInFifteenthsOrThirds)
{
    const struct
    {
        float nearDistance, farDistance;
        int count;
        // Entries past count + 1 must stay as they were (NaN here).
        std::vector<float> distances, fractions;
    } cases[] = {
        {0.3f, 150.0f, 4, {0.3f, 10.28f, 30.24f, 70.16f, 150.0f}, {0.0f, 1.0f / 15.0f, 0.2f, 7.0f / 15.0f, 1.0f}},
        {1.0f, 31.0f, 2, {1.0f, 11.0f, 31.0f}, {0.0f, 1.0f / 3.0f, 1.0f}},
        {0.3f, 150.0f, 1, {0.3f, 150.0f}, {0.0f, 1.0f}},
        // Three cascades have no borders of their own: one cascade, nothing else written.
        {0.3f, 150.0f, 3, {0.3f, 150.0f}, {0.0f, 1.0f}},
        {0.3f, 150.0f, 0, {0.3f, 150.0f}, {0.0f, 1.0f}},
        {0.3f, 150.0f, -2, {0.3f, 150.0f}, {0.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        float distances[5] = {kUnwritten, kUnwritten, kUnwritten, kUnwritten, kUnwritten};
        float fractions[5] = {kUnwritten, kUnwritten, kUnwritten, kUnwritten, kUnwritten};
        CalculateCascadeDistances(c.nearDistance, c.farDistance, c.count, distances, fractions);
        for (size_t i = 0; i < 5; ++i)
        {
            if (i < c.distances.size())
            {
                EXPECT_NEAR(c.distances[i], distances[i], 1e-3f) << c.count << " cascades, border " << i;
                EXPECT_NEAR(c.fractions[i], fractions[i], 1e-6f) << c.count << " cascades, border " << i;
            }
            else
            {
                EXPECT_TRUE(std::isnan(distances[i])) << c.count << " cascades wrote border " << i;
                EXPECT_TRUE(std::isnan(fractions[i])) << c.count << " cascades wrote border " << i;
            }
        }
    }
}

TEST_F(ShadowArithmeticTest, MapSizesFollowTheViewTheLightsRectangleAndTheDevice)
{
    const struct
    {
        const char* what;
        int type;
        float viewWidth, viewHeight, rectWidth, rectHeight;
        int shift, cascades;
        float videoMemoryMB;
        int maxRenderTexture, maxCube;
        int width, height;
    } cases[] = {
        // 1024 x 3.8 = 3891 -> 4096 with 480 MB or more, else 2048.
        {"directional, very high, much memory", kLightTypeDirectional, 1024, 768, 1, 1, 0, 1, 512, 8192, 8192, 4096, 4096},
        {"directional, very high, less memory", kLightTypeDirectional, 1024, 768, 1, 1, 0, 1, 256, 8192, 8192, 2048, 2048},
        {"directional, low", kLightTypeDirectional, 1024, 768, 1, 1, 3, 1, 512, 8192, 8192, 512, 512},
        {"directional, the device's limit", kLightTypeDirectional, 1024, 768, 1, 1, 0, 1, 512, 1024, 8192, 1024, 1024},
        // 4 x 3.8 = 15 -> 16, / 8 = 2: below the minimum of 32.
        {"directional, tiny view, low", kLightTypeDirectional, 4, 4, 1, 1, 3, 1, 512, 8192, 8192, 32, 32},
        {"directional, two cascades", kLightTypeDirectional, 1024, 768, 1, 1, 1, 2, 512, 8192, 8192, 2048, 1024},
        // 2 x 0.1 x 1024 = 204.8 -> 204 -> 256.
        {"spot, tenth of the view, very high", kLightTypeSpot, 1024, 768, 0.1f, 0.05f, 0, 1, 512, 8192, 8192, 256, 256},
        {"spot, tenth of the view, high", kLightTypeSpot, 1024, 768, 0.1f, 0.05f, 1, 1, 512, 8192, 8192, 128, 128},
        {"spot, whole view, less memory", kLightTypeSpot, 1024, 768, 1, 1, 0, 1, 256, 8192, 8192, 1024, 1024},
        {"spot, tiny", kLightTypeSpot, 1024, 768, 0.001f, 0.001f, 0, 1, 512, 8192, 8192, 16, 16},
        // max(0.5 x 512, 0.25 x 512) = 256.
        {"point, half the view", kLightTypePoint, 512, 512, 0.5f, 0.25f, 0, 1, 512, 8192, 8192, 256, 256},
        {"point, whole view, much memory", kLightTypePoint, 2048, 2048, 1, 1, 0, 1, 512, 8192, 8192, 1024, 1024},
        {"point, whole view, less memory", kLightTypePoint, 2048, 2048, 1, 1, 0, 1, 256, 8192, 8192, 512, 512},
        {"point, the device's cube limit", kLightTypePoint, 2048, 2048, 1, 1, 0, 1, 512, 8192, 128, 128, 128},
        {"an area light", kLightTypeArea, 1024, 768, 1, 1, 0, 1, 512, 8192, 8192, 128, 128},
    };
    for (const auto& c : cases)
    {
        gGraphicsCaps.videoMemoryMB = c.videoMemoryMB;
        gGraphicsCaps.maxRenderTextureSize = c.maxRenderTexture;
        gGraphicsCaps.maxCubeMapSize = c.maxCube;
        int width = 0, height = 0;
        CalculateShadowMapSize(c.type, c.viewWidth, c.viewHeight, c.rectWidth, c.rectHeight, c.shift, c.cascades, width, height);
        EXPECT_EQ(c.width, width) << c.what;
        EXPECT_EQ(c.height, height) << c.what;
    }
}

TEST_F(ShadowArithmeticTest, ResolutionLevelsOutsideZeroToThreeAreClamped)
{
    Light& light = MakeSceneLight(kLightTypeSpot);
    const struct
    {
        int lightResolution, qualityResolution, shift;
    } cases[] = {{3, 0, 0}, {0, 3, 3}, {-1, 2, 1}, {-1, -7, 3}, {-5, 1, 3}, {9, 0, 0}, {-1, 40, 0}};
    for (const auto& c : cases)
    {
        light.GetShadowsForWrite().m_Resolution = c.lightResolution;
        GetQualitySettings().m_QualitySettings[size_t(GetQualitySettings().m_CurrentQuality)].shadowResolution = c.qualityResolution;
        EXPECT_EQ(c.shift, GetShadowResolutionShift(light)) << c.lightResolution << " / " << c.qualityResolution;
    }
}

// The caster planes around the cube [-1, 1]^3 (clip space is world space here), seen from point
// and directional lights. Planes keep what lies on their positive side.
TEST_F(ShadowArithmeticTest, CasterPlanesKeepTheVolumeAndWhatLiesTowardTheLight)
{
    const Plane cube[6] = {{{1, 0, 0}, 1}, {{-1, 0, 0}, 1}, {{0, 1, 0}, 1}, {{0, -1, 0}, 1}, {{0, 0, 1}, 1}, {{0, 0, -1}, 1}};
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool none[6] = {};
    const float s5 = std::sqrt(5.0f);
    const struct
    {
        const char* what;
        int type;
        Vector3f light;
        int count;
        // Planes checked by index, worked out by hand.
        std::vector<std::pair<int, Plane>> expected;
    } cases[] = {
        // Inside: the six planes of the volume and no silhouette.
        {"point inside", kLightTypePoint, {0, 0, 0}, 6, {{1, cube[1]}, {5, cube[5]}}},
        // Beyond the right plane: it is dropped; the light sees the bottom-right and top-right
        // edges from the side and the near-right and far-right edges from the front and back.
        // The plane through the bottom-right edge (x = 1, y = -1) and the light (3, 0, 0) has
        // the normal (-1, 2, 0) / sqrt 5 and keeps the origin.
        {"point beyond the right plane", kLightTypePoint, {3, 0, 0}, 9, {{0, cube[0]}, {5, {{-1.0f / s5, 2.0f / s5, 0}, 3.0f / s5}}}},
        // Within 0.01 outside: kept, moved to pass through the light, no silhouette edges.
        {"point just outside the right plane", kLightTypePoint, {1.005f, 0, 0}, 6, {{1, {{-1, 0, 0}, 1.005f}}}},
        // Within 0.01 inside: kept as it is, no silhouette edges.
        {"point just inside the right plane", kLightTypePoint, {0.995f, 0, 0}, 6, {{1, cube[1]}}},
        {"point 0.02 outside the right plane", kLightTypePoint, {1.02f, 0, 0}, 9, {}},
        // Shining along +x: the right plane faces the light; the silhouette adds the planes of
        // the bottom, top, near and far faces (the volume swept toward the light).
        {"directional along +x", kLightTypeDirectional, {1, 0, 0}, 5, {{0, cube[1]}, {1, cube[2]}, {2, cube[3]}, {3, cube[4]}, {4, cube[5]}}},
        // Shining almost along the side edges: only the left and far planes face it; the
        // left-bottom and top-left edges run parallel to it and add nothing, the near-left and
        // far-bottom, far-right and far-top edges add one plane each.
        {"directional along the side edges", kLightTypeDirectional, {-1e-5f, 0, 1}, 6, {{0, cube[0]}, {1, cube[5]}}},
    };
    for (const auto& c : cases)
    {
        ShadowCasterPlanes planes;
        CalculateShadowCasterCullPlanes(cube, identity, {0, 0, 0}, 1.0f, 1.0f, c.type, c.light, planes, none);
        EXPECT_EQ(c.count, planes.count) << c.what;
        for (const auto& [index, plane] : c.expected)
            if (index < planes.count)
                ExpectPlane(plane, planes.planes[index], c.what);
        // Whatever is added keeps the inside of the volume.
        for (int i = 0; i < planes.count; ++i)
            EXPECT_GE(GetPointDistance(planes.planes[i], {0, 0, 0}), -1e-5f) << c.what << " plane " << i;
    }

    // Facing that alternates around the volume would give 3 planes and 8 edges: ten at most.
    const Vector3f f = Normalize(Vector3f{1, 1, 1});
    const Plane alternating[6] = {{-f, 1}, {-f, 1}, {f, 1}, {f, 1}, {-f, 1}, {f, 1}};
    ShadowCasterPlanes planes;
    CalculateShadowCasterCullPlanes(alternating, identity, {0, 0, 0}, 1.0f, 1.0f, kLightTypeDirectional, f, planes, none);
    EXPECT_EQ(ShadowCasterPlanes::kMaxPlanes, planes.count);

    // Skipped planes are neither added nor used for their side edges.
    const bool skipRight[6] = {false, true, false, false, false, false};
    CalculateShadowCasterCullPlanes(cube, identity, {0, 0, 0}, 1.0f, 1.0f, kLightTypeDirectional, {1, 0, 0}, planes, skipRight);
    EXPECT_EQ(3, planes.count) << "the bottom-right edge only, and the near-right and far-right edges";
}

TEST_F(ShadowArithmeticTest, TheCullingSphereMovesForwardByTheFieldOfView)
{
    Camera& camera = MakeCamera("Eye", {1, 2, 3});
    const struct
    {
        float fov, k;
    } factors[] = {{0, 0.4f}, {90, 0.2f}, {60, 0.4f * 2.0f / 3.0f}, {180, 0}, {200, 0}};
    for (const auto& f : factors)
    {
        camera.SetFov(f.fov);
        EXPECT_NEAR(f.k, ShadowSphereOffsetFactor(camera), 1e-6f) << f.fov;
    }

    QualitySettings& quality = GetQualitySettings();
    quality.SetShadowDistance(50.0f);
    camera.SetFar(100.0f);
    camera.SetFov(90.0f);
    Vector3f center{0, 0, 0};
    float radius = 7.0f;
    quality.SetShadowProjection(0);
    EXPECT_FALSE(CalculateShadowSphere(camera, center, radius));
    EXPECT_EQ(7.0f, radius);
    // Stable fit: 50 units of range, k = 0.2: centred 10 ahead of the camera (it looks along +z),
    // 40 in radius.
    quality.SetShadowProjection(1);
    EXPECT_TRUE(CalculateShadowSphere(camera, center, radius));
    ExpectNear({1, 2, 13}, center);
    EXPECT_NEAR(40.0f, radius, 1e-4f);

    // The fade runs over the last fifth of the range: from 30 to 40 around the sphere with a far
    // clip of 100 and a range of 50: (1 - 0.75, 100 / 50, 1 / 10, -30 / 10).
    float fade[4], fadeCenter[4];
    EXPECT_TRUE(CalculateShadowFadeParameters(camera, 0.75f, fade, fadeCenter));
    const float expected[4] = {0.25f, 2.0f, 0.1f, -3.0f}, expectedCenter[4] = {1, 2, 13, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(expected[i], fade[i], 1e-5f) << i;
        EXPECT_NEAR(expectedCenter[i], fadeCenter[i], 1e-4f) << i;
    }
    // Close fit: around the camera, out to the range (40 to 50).
    quality.SetShadowProjection(0);
    EXPECT_FALSE(CalculateShadowFadeParameters(camera, 1.0f, fade, fadeCenter));
    EXPECT_NEAR(-4.0f, fade[3], 1e-5f);
    EXPECT_EQ(0.0f, fadeCenter[3]);
    // No range at all: nothing fades in.
    quality.SetShadowDistance(0.0f);
    CalculateShadowFadeParameters(camera, 1.0f, fade, fadeCenter);
    EXPECT_TRUE(std::isinf(fade[1]));
    EXPECT_EQ(0.0f, fade[2]);
    EXPECT_EQ(1.0f, fade[3]);
}

TEST_F(ShadowArithmeticTest, TheShadowRangeIsTheShadowDistanceWithinTheFarClip)
{
    Camera& camera = MakeCamera("Eye");
    QualitySettings& quality = GetQualitySettings();
    quality.SetShadowDistance(50.0f);
    quality.SetShadowProjection(0);
    const struct
    {
        float farClip, range, fraction;
    } cases[] = {{100.0f, 50.0f, 0.5f}, {20.0f, 20.0f, 1.0f}};
    for (const auto& c : cases)
    {
        camera.SetFar(c.farClip);
        ShadowCullContext context;
        SetupShadowCullContext(camera, camera.GetPosition(), nullptr, 0, false, nullptr, context);
        EXPECT_EQ(c.range, context.shadowRange) << c.farClip;
        EXPECT_NEAR(c.fraction, context.rangeFraction, 1e-6f) << c.farClip;
        ExpectNear({0, 0, 1}, context.viewDirection);
        // Close fit uses no sphere: boxes are tested against the far shadow plane alone, so one
        // behind the camera is in range and one past the range is not.
        EXPECT_FALSE(context.useSphere);
        EXPECT_EQ(1e15f, context.sphereRadius);
        EXPECT_TRUE(IsInShadowRange(context, (AABB{{0, 0, c.range - 1.0f}, {0.5f, 0.5f, 0.5f}})));
        EXPECT_TRUE(IsInShadowRange(context, (AABB{{0, 0, -30.0f}, {0.5f, 0.5f, 0.5f}})));
        EXPECT_FALSE(IsInShadowRange(context, (AABB{{0, 0, c.range + 1.0f}, {0.5f, 0.5f, 0.5f}})));
    }
    // Stable fit, the default 60 degrees: k = 0.4 x 2/3, so the sphere is centred 13.3 ahead and
    // 36.7 in radius; a box behind the camera beyond the sphere is out of range.
    camera.SetFar(100.0f);
    quality.SetShadowProjection(1);
    ShadowCullContext context;
    SetupShadowCullContext(camera, camera.GetPosition(), nullptr, 0, false, nullptr, context);
    ASSERT_TRUE(context.useSphere);
    const float k = 0.4f * 2.0f / 3.0f;
    ExpectNear({0, 0, 50.0f * k}, context.sphereCenter);
    EXPECT_NEAR(50.0f * (1.0f - k), context.sphereRadius, 1e-4f);
    EXPECT_TRUE(IsInShadowRange(context, (AABB{{0, 0, -15.0f}, {0.5f, 0.5f, 0.5f}})));
    EXPECT_FALSE(IsInShadowRange(context, (AABB{{0, 0, -40.0f}, {0.5f, 0.5f, 0.5f}})));
    // A box whose centre is outside but which reaches into the sphere.
    EXPECT_TRUE(IsInShadowRange(context, (AABB{{0, 0, -23.5f}, {1.0f, 1.0f, 1.0f}})));
}
