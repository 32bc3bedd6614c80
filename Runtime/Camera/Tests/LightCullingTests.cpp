// Light culling: which lights a camera keeps and in what order, the main light, fades of lights
// just outside the view, screen rectangles, and the lights each renderer may receive.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/SceneRuntime.h"

#include "Camera/CameraUtility.h"
#include "Camera/Light.h"
#include "Camera/LightCulling.h"
#include "Camera/RenderSettings.h"
#include "Camera/ShadowCulling.h"

#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A camera at the origin looking down -z with a 90-degree view, near 0.1 and far 100.
class LightCullingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The three classes are registered before a test makes its lights, which need their
        // Transform and Light components.
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Light, &RegisterClass_RenderSettings});
        m_Projection.MakePerspective(90.0f, 1.0f, 0.1f, 100.0f);
        // The planes come from the projection alone, with no view matrix, so world space and view
        // space are the same here and a light's z can be read directly as minus its depth. The
        // projection has to be made before this line.
        ExtractProjectionPlanes(m_Projection, m_Planes);
        m_Context.shadowCullingMatrix = m_Projection;
        m_Context.viewDirection = {0, 0, -1};
        // Near and far repeat the numbers given to MakePerspective; change them together, or the
        // context describes another frustum than the planes.
        m_Context.projectionNear = 0.1f;
        m_Context.projectionFar = 100.0f;
        m_Context.shadowRange = 50.0f;
        m_Context.shadowRangePlanes[5] = {{0, 0, -1}, -50.0f};
    }
    void TearDown() override { StopSceneRuntime(); }

    // Culls the live lights against the six planes. The default mask has every layer bit set, so a
    // light is dropped for its layer only when a test passes a narrower mask.
    VisibleLightSet Cull(uint32_t cullingMask = 0xFFFFFFFFu)
    {
        VisibleLightSet set;
        FindVisibleLights({m_Planes, 6, cullingMask}, m_Context, set);
        return set;
    }
    // Reduces the set to its light pointers, so that one comparison checks both which lights were
    // kept and their order.
    static std::vector<Light*> Order(const VisibleLightSet& set)
    {
        std::vector<Light*> lights;
        for (const VisibleLight& entry : set.lights)
            lights.push_back(entry.light);
        return lights;
    }

    Matrix4x4f m_Projection;
    Plane m_Planes[6];
    ShadowCullContext m_Context;
};

// The lights are made in another order than the expected one, point before spot and dim before
// bright, so creation order alone cannot pass the test.
TEST_F(LightCullingTest, LightsComeInTheirGroupsWithTheBrightestDirectionalLightFirst)
{
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, -10});
    point.SetRange(1);
    Light& spot = MakeSceneLight(kLightTypeSpot, {0, 0, -20});   // points at the camera (+z)
    spot.SetRange(5);
    Light& dim = MakeSceneLight(kLightTypeDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = MakeSceneLight(kLightTypeDirectional);
    // Its bounds miss the left plane by more than the radius of 10 but less than twice that, so
    // the light is kept off screen with a partial fade.
    Light& fading = MakeSceneLight(kLightTypePoint, {-30, 0, -10});
    fading.SetRange(10);
    Light& behind = MakeSceneLight(kLightTypeSpot, {0, 0, 10});   // points away, in reach of the near plane
    behind.SetRange(20);

    const VisibleLightSet set = Cull();
    // The entries read by index below rely on this order: 3 is the on-screen point light, 4 the
    // spot behind the camera and 5 the fading point light.
    EXPECT_EQ(Order(set), (std::vector<Light*>{&bright, &dim, &spot, &point, &behind, &fading}));
    EXPECT_TRUE(set.hasMainLight);
    // The groups lie end to end, so the counts also give where each begins: spots at 2, points at
    // 3, off-screen spots at 4 and off-screen points at 5.
    EXPECT_EQ(set.directionalCount, 2);
    EXPECT_EQ(set.onScreenSpotCount, 1);
    EXPECT_EQ(set.onScreenPointCount, 1);
    EXPECT_EQ(set.offScreenSpotCount, 1);
    EXPECT_EQ(set.offScreenPointCount, 1);

    // The point light's nearest face at z = -9 spans x and y in +-1/9 of the view.
    const VisibleLight& p = set.lights[3];
    EXPECT_TRUE(p.onScreen);
    // The rectangle is in 0 to 1 screen units: -1/9 in the -1 to 1 view range becomes (1 - 1/9) /
    // 2, about 0.444, and the full width of 2/9 halves to 1/9.
    EXPECT_NEAR(p.screenRect.x, (1.0f - 1.0f / 9.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(p.screenRect.width, 1.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(p.screenRect.height, 1.0f / 9.0f, 1e-4f);
    EXPECT_EQ(p.fade, 1.0f);
    EXPECT_TRUE(p.withinShadowRange);
    EXPECT_FALSE(p.crossesNear);
    EXPECT_EQ(p.bounds.m_Extent.x, 1.0f);

    // 20/sqrt(2) outside the left plane with radius 10: fade 1 - (14.14 - 10) / 10.
    const VisibleLight& f = set.lights[5];
    EXPECT_TRUE(f.offScreen);
    EXPECT_FALSE(f.onScreen);
    // About 0.586. By this formula the fade falls from 1 at one radius outside the plane to 0 at
    // two.
    EXPECT_NEAR(f.fade, 2.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(f.screenRect.width, 0.0f);
    // Without a rectangle the spot light behind the camera is kept off screen at full weight.
    EXPECT_EQ(set.lights[4].fade, 1.0f);
    // From z = 10 a range of 20 passes the near plane at z = -0.1, only 10.1 away.
    EXPECT_TRUE(set.lights[4].crossesNear);

    const VisibleLight& sun = set.lights[0];
    // A directional light has no position to bound, so it covers the whole screen and its extent
    // is infinite.
    EXPECT_EQ(sun.screenRect.width, 1.0f);
    EXPECT_TRUE(std::isinf(sun.bounds.m_Extent.x));
}

TEST_F(LightCullingTest, TheMainLightIsTheFirstOfTheMostImportantAndNeverAForcedVertexLight)
{
    const struct
    {
        const char* what;
        float intensity[2];
        int renderMode[2];
        int shadows[2];
        // An index in creation order, not in the sorted set.
        int expectedMain;   // -1 none
    } cases[] = {
        {"equal lights: the earlier", {1, 1}, {0, 0}, {0, 0}, 0},
        {"brighter second", {0.5f, 1}, {0, 0}, {0, 0}, 1},
        {"shadows weigh 16 times", {1, 0.1f}, {0, 0}, {0, 1}, 1},
        {"force vertex never", {1, 0.5f}, {2, 0}, {0, 0}, 1},
        {"only force vertex: none", {1, 1}, {2, 2}, {0, 0}, -1},
    };
    // In the shadow case the second light scores 0.1 x 16 = 1.6 against 1 and wins although it is
    // dimmer.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Light* lights[2];
        for (int i = 0; i < 2; ++i)
        {
            lights[i] = &MakeSceneLight(kLightTypeDirectional);
            lights[i]->SetIntensity(c.intensity[i]);
            lights[i]->SetRenderMode(c.renderMode[i]);
            lights[i]->SetShadowType(c.shadows[i]);
        }
        const VisibleLightSet set = Cull();
        // Both lights stay in the set even when neither may be the main light. The check also
        // guards the access to the first entry below.
        ASSERT_EQ(set.lights.size(), 2u);
        EXPECT_EQ(set.hasMainLight, c.expectedMain >= 0);
        if (c.expectedMain >= 0)
        {
            // The main light has no index of its own in the set: when hasMainLight is true, it is
            // the first entry.
            EXPECT_EQ(set.lights[0].light, lights[c.expectedMain]);
        }
        // Without this the next case would also cull these two lights and find four.
        DeleteLiveObjects();
    }
}

TEST_F(LightCullingTest, LightsThatCannotLightAnythingAreLeftOut)
{
    const struct
    {
        const char* what;
        float intensity;
        bool lightmapped;
        int lightmapping;
        uint32_t mask;
        int type;
        float range;
        bool kept;
    } cases[] = {
        {"intensity 0.01", 0.01f, false, 1, ~0u, kLightTypeDirectional, 10, true},
        {"intensity 0.005", 0.005f, false, 1, ~0u, kLightTypeDirectional, 10, false},
        {"baked only", 1, true, 2, ~0u, kLightTypeDirectional, 10, false},
        {"baked, also realtime", 1, true, 1, ~0u, kLightTypeDirectional, 10, true},
        {"another layer", 1, false, 1, 1u << 5, kLightTypePoint, 10, false},
        {"area", 1, false, 1, ~0u, kLightTypeArea, 10, false},
        {"spot without range", 1, false, 1, ~0u, kLightTypeSpot, 0.0005f, false},
        {"point far outside", 1, false, 1, ~0u, kLightTypePoint, 0.5f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the small point light goes behind the camera, to z = 50, about 50 from the near
        // plane and far beyond any fade for a range of 0.5. The spot without range stays in front
        // at z = -10, so its range and not its place is what rules it out.
        Light& light = MakeSceneLight(c.type, {0, 0, c.range < 1 && c.type == kLightTypePoint ? 50.0f : -10.0f});
        light.SetIntensity(c.intensity);
        light.SetActuallyLightmapped(c.lightmapped);
        light.SetLightmappingMode(c.lightmapping);
        light.SetCullingMask(c.mask);
        light.SetRange(c.range);
        // The camera draws layer 0 only, so the mask 1 << 5 shares no bit with it, while ~0u does.
        EXPECT_EQ(Cull(1u).lights.size(), c.kept ? 1u : 0u);
        DeleteLiveObjects();
    }
    LogCapture log;
    MakeSceneLight(7, {0, 0, -10});
    EXPECT_TRUE(Cull().lights.empty());
    // Comparing the whole list also checks that the error is logged once and with no other.
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"Unsupported light type"});
}

TEST_F(LightCullingTest, EachRendererReceivesTheLightsThatReachIt)
{
    Light& sun = MakeSceneLight(kLightTypeDirectional);
    sun.SetActuallyLightmapped(true);   // baked, and realtime for dynamic objects
    Light& point = MakeSceneLight(kLightTypePoint, {0, 0, -10});
    point.SetRange(2);
    point.SetCullingMask(1u << 3);
    Light& spot = MakeSceneLight(kLightTypeSpot, {0, 0, -20});
    spot.SetRange(5);
    const VisibleLightSet set = Cull();
    // The expected numbers below are indices into this set: 0 the sun, 1 the spot, 2 the point
    // light. Another order would make every case meaningless, so the test stops here.
    ASSERT_EQ(Order(set), (std::vector<Light*>{&sun, &spot, &point}));

    // A half size small enough that each box acts almost as a point at its centre.
    const float e = 0.05f;
    const struct
    {
        const char* what;
        Vector3f center;
        uint32_t layerBit;
        bool lightmapped, dual;
        std::vector<int> expected;
    } cases[] = {
        {"inside the point light", {0, 0, -10.5f}, 1u << 3, false, false, {0, 2}},
        {"another layer", {0, 0, -10.5f}, 1u << 1, false, false, {0}},
        {"lightmapped: the baked light is left out", {0, 0, -10.5f}, 1u << 3, true, false, {2}},
        {"lightmapped with dual lightmaps", {0, 0, -10.5f}, 1u << 3, true, true, {0, 2}},
        {"in the spot cone", {0, 0, -17.5f}, 1u << 3, false, false, {0, 1}},
        {"in the cone's box, outside the cone", {1.2f, 0, -17.5f}, 1u << 3, false, false, {0}},
        {"far away", {0, 0, -60}, 1u << 3, false, false, {0}},
    };
    // The spot shines from z = -20 towards +z, so z = -17.5 is 2.5 along its axis. Moving 1.2
    // sideways there is about 26 degrees off the axis, outside the cone though still in its box.
    // The point light, 7.5 away with a range of 2, reaches neither place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix4x4f objectToWorld;
        objectToWorld.MakeTranslation(c.center);
        std::vector<int> indices;
        CullLightsForObject(set, {c.center, {e, e, e}}, {{0, 0, 0}, {e, e, e}}, objectToWorld, 1.0f, 0, c.layerBit, c.lightmapped, c.dual,
                            indices);
        EXPECT_EQ(indices, c.expected);
    }
    // A scaled object: the light comes into the object's space and its sphere shrinks with it.
    // The box's face at z = -11.8 lies 1.8 from the light, inside its range of 2.
    Matrix4x4f scaled;
    scaled.MakeTranslation({0, 0, -12.8f});
    scaled.Scale({2, 2, 2});
    std::vector<int> indices;
    // The 0.5 is the inverse of the scale of 2. In object space the light is 2.8 / 2 = 1.4 from
    // the centre, 0.9 from the box's face, and its range shrinks to 1, so it still reaches.
    CullLightsForObject(set, {{0, 0, -12.8f}, {1, 1, 1}}, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, scaled, 0.5f, 0, 1u << 3, false, false, indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 2}));
    // A box in the corner of the point light's bounds, out of its sphere: sprites take the box
    // test alone.
    const Vector3f corner{1.8f, 1.8f, -8.2f};
    // The box's nearest corner is 1.7 from the light on each axis: within 2 for the box test, but
    // 1.7 x sqrt(3), about 2.94, from the centre for the sphere test.
    Matrix4x4f at;
    at.MakeTranslation(corner);
    for (int type : {0, int(kSpriteRendererType)})
    {
        indices.clear();
        CullLightsForObject(set, {corner, {0.1f, 0.1f, 0.1f}}, {{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, at, 1.0f, type, 1u << 3, false, false, indices);
        EXPECT_EQ(indices, (type == kSpriteRendererType ? std::vector<int>{0, 2} : std::vector<int>{0})) << type;
    }
}
} // namespace
