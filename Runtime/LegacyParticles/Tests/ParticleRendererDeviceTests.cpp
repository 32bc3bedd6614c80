// The legacy particle renderer drawn through a camera's render path on the headless device (ES
// 3.0, and ES 2.0 in the suite's second run), each frame against a golden image worked out here:
// every pixel centre taken back to the particle's plane through the camera, inside the quad the
// mode describes or not. Pixels within a pixel of the quad's edges may go either way.
#include "TestSupport/CameraDeviceFixture.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/ParticleRenderer.h"

#include "Camera/Camera.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
class LegacyParticleDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_ParticleEmitter();
        RegisterClass_EllipsoidParticleEmitter();
        RegisterClass_ParticleRenderer();
    }

    // One white particle at the origin drawn in the mode (rotation in degrees).
    ParticleRenderer& Particle(int mode, float size, float degrees, const Vector3f& velocity = {0, 0, 0})
    {
        const char* components[] = {"Transform", "EllipsoidParticleEmitter", "ParticleRenderer", nullptr};
        GameObject& object = CreateGameObject("Particle", components);
        EllipsoidParticleEmitter& emitter = *object.GetComponent<EllipsoidParticleEmitter>();
        emitter.m_Emit = false;
        emitter.EmitOne(Vector3f{0, 0, 0}, velocity, size, 5.0f, ColorRGBA32{255, 255, 255, 255}, degrees, 0.0f);
        ParticleRenderer& renderer = *object.GetComponent<ParticleRenderer>();
        renderer.m_StretchParticles = mode;
        renderer.m_MaxParticleSize = 1.0f; // the size limit out of the way
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(&Unlit({255, 255, 255})), 0);
        emitter.UpdateParticleSystem(0.0f); // the emitter asks for new bounds
        return renderer;
    }
};

// A point of the plane, in the plane's two axes.
struct PlanePoint
{
    float a, b;
};

// The frame against the convex quad given by its corners in the plane at `depth` in front of
// the camera; `axes` picks the two world axes of that plane.
void ExpectFrameShowsQuad(const Camera& camera, float depth, int axisA, int axisB, const std::vector<PlanePoint>& quad,
                          const std::string& what)
{
    auto onPlane = [&](float x, float y) {
        const Vector3f w = camera.ScreenToWorldPoint(Vector3f{x, y, depth});
        return PlanePoint{(&w.x)[axisA], (&w.x)[axisB]};
    };
    // Signed distances to the edges, in plane units; inside when all agree in sign.
    float turn = 0;
    for (size_t i = 0; i < quad.size(); ++i)
    {
        const PlanePoint& p = quad[i];
        const PlanePoint& q = quad[(i + 1) % quad.size()];
        turn += p.a * q.b - q.a * p.b;
    }
    const PlanePoint origin = onPlane(0, 0), step = onPlane(1, 0);
    const float pixel = std::hypot(step.a - origin.a, step.b - origin.b);
    int inside = 0, wrong = 0;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
        {
            const PlanePoint c = onPlane(float(x) + 0.5f, float(y) + 0.5f);
            float nearest = 1e9f;
            bool in = true;
            for (size_t i = 0; i < quad.size(); ++i)
            {
                const PlanePoint& p = quad[i];
                const PlanePoint& q = quad[(i + 1) % quad.size()];
                const float ea = q.a - p.a, eb = q.b - p.b;
                const float side = (ea * (c.b - p.b) - eb * (c.a - p.a)) / std::hypot(ea, eb);
                in = in && (turn > 0 ? side >= 0 : side <= 0);
                nearest = std::min(nearest, std::fabs(side));
            }
            const bool lit = PixelOf(x, y) != Color3{0, 0, 255};
            inside += in;
            if (nearest > pixel && lit != in)
                ++wrong;
        }
    EXPECT_GT(inside, 8) << what;
    EXPECT_EQ(0, wrong) << what;
}

TEST_F(LegacyParticleDeviceTest, BillboardMatchesItsGolden)
{
    // A square of side 4 facing the camera, turned by 30 degrees (its corners turned clockwise).
    Camera& camera = Viewer("Front", {0, 0, 255});
    Particle(kLegacyBillboard, 4.0f, 30.0f);
    EXPECT_EQ(1, RenderFrame());
    std::vector<PlanePoint> quad;
    const float offsets[4][2] = {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}};
    const float t = -0.5235988f;
    for (const auto& o : offsets)
        quad.push_back({o[0] * std::cos(t) - o[1] * std::sin(t), o[0] * std::sin(t) + o[1] * std::cos(t)});
    ExpectFrameShowsQuad(camera, 10.0f, 0, 1, quad, "billboard");
}

TEST_F(LegacyParticleDeviceTest, HorizontalBillboardMatchesItsGolden)
{
    // Seen from above: a square of side 4 in the x-z plane.
    Camera& camera = TopViewer();
    camera.SetBackgroundColor({0, 0, 1, 1});
    Particle(kLegacyHorizontalBillboard, 4.0f, 0.0f);
    EXPECT_EQ(1, RenderFrame());
    ExpectFrameShowsQuad(camera, 10.0f, 0, 2, {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}}, "horizontal");
}

TEST_F(LegacyParticleDeviceTest, StretchedMatchesItsGolden)
{
    // Size 2, speed 3, length scale 2: from the particle back along its velocity by 2 × 2, one
    // size wide.
    Camera& camera = Viewer("Front", {0, 0, 255});
    Particle(kLegacyStretched, 2.0f, 0.0f, Vector3f{3, 0, 0});
    EXPECT_EQ(1, RenderFrame());
    ExpectFrameShowsQuad(camera, 10.0f, 0, 1, {{0, 1}, {-4, 1}, {-4, -1}, {0, -1}}, "stretched");
}

TEST_F(LegacyParticleDeviceTest, NoParticlesDrawNothing)
{
    Viewer("Front", {0, 0, 255});
    ParticleRenderer& renderer = Particle(kLegacyBillboard, 4.0f, 0.0f);
    EllipsoidParticleEmitter& emitter = *renderer.GetComponent<EllipsoidParticleEmitter>();
    emitter.ClearParticles();
    emitter.UpdateParticleSystem(0.0f);
    EXPECT_EQ(0, RenderFrame());
    ExpectPixelColor({0, 0, 255}, kViewSize / 2, kViewSize / 2, "no particles");
}
} // namespace
