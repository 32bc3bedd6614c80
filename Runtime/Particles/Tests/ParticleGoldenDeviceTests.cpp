// The five render modes drawn through the camera's real render path into a render texture, each
// against its golden image: the shape the mode's description gives, worked out here from the
// particle's settings, projected by the camera and filled at pixel centres. Pixels next to the
// shape's edges may go either way. A pixel belongs to the shape when it is not the blue
// background; the suite also runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Camera/Camera.h"
#include "Camera/CameraTargets.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Textures/RenderTexture.h"

#include <cmath>
#include <vector>

namespace
{
class ParticleGoldenDeviceTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_ParticleSystem();
        RegisterClass_ParticleSystemRenderer();
    }

    // One white particle drawn by a renderer in the mode, at the origin.
    ParticleSystemRenderer& Particle(int mode, float size, float rotation, const Vector3f& velocity = {0, 0, 0})
    {
        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& object = CreateGameObject("Particle", components);
        ParticleSystem& system = *object.GetComponent<ParticleSystem>();
        ParticleSystemParticle p{};
        p.velocity = velocity;
        p.axisOfRotation = Vector3f{0, 0, 1};
        p.rotation = rotation;
        p.size = size;
        p.color = ColorRGBA32{255, 255, 255, 255};
        p.randomSeed = 5;
        p.lifetime = p.startLifetime = 5.0f;
        system.SetParticles(&p, 1, 1);
        ParticleSystemRenderer& renderer = *object.GetComponent<ParticleSystemRenderer>();
        renderer.m_RenderMode = mode;
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(&Unlit({255, 255, 255})), 0);
        // Bounds the camera keeps.
        renderer.SetLocalAABB(AABB{Vector3f{0, 0, 0}, Vector3f{10, 10, 10}});
        return renderer;
    }

    // The frame the camera renders into its target texture.
    std::vector<Color3> RenderIntoTexture(Camera& camera)
    {
        // The camera module's own targets: the texture makes its surfaces when the camera takes it.
        InstallRenderTextureTargets();
        RenderTexture& texture = *CreateObjectFromCode<RenderTexture>();
        texture.SetWidth(kViewSize);
        texture.SetHeight(kViewSize);
        camera.SetTargetTexture(PPtr<RenderTexture>(&texture));
        EXPECT_TRUE(texture.IsCreated());
        EXPECT_EQ(1, RenderFrame());
        // Answers whether the binding changed: the camera may have left the texture bound.
        RenderTexture::SetActive(&texture);
        std::vector<uint8_t> rgba(size_t(kViewSize * kViewSize * 4));
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kViewSize, kViewSize, rgba.data()));
        RenderTexture::SetActive(nullptr);
        std::vector<Color3> pixels;
        for (size_t i = 0; i < rgba.size(); i += 4)
            pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
        return pixels;
    }
};

// The golden image of a convex shape given by its world corners: white where a pixel's centre
// lies inside the projected shape, black outside; `edge` marks pixels within a pixel of an edge.
struct GoldenImage
{
    std::vector<bool> inside, edge;
};

GoldenImage MakeGolden(const Camera& camera, const std::vector<Vector3f>& corners)
{
    std::vector<Vector3f> screen;
    for (const Vector3f& c : corners)
        screen.push_back(camera.WorldToScreenPoint(c));
    GoldenImage golden{std::vector<bool>(size_t(kViewSize * kViewSize)), std::vector<bool>(size_t(kViewSize * kViewSize))};
    const size_t n = screen.size();
    float area = 0;
    for (size_t i = 0; i < n; ++i)
        area += screen[i].x * screen[(i + 1) % n].y - screen[(i + 1) % n].x * screen[i].y;
    for (int y = 0; y < kViewSize; ++y)
        for (int x = 0; x < kViewSize; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            bool in = n >= 3;
            float nearest = 1e9f;
            for (size_t i = 0; i < n; ++i)
            {
                const Vector3f& a = screen[i];
                const Vector3f& b = screen[(i + 1) % n];
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float cross = ex * (py - a.y) - ey * (px - a.x);
                if (area > 0 ? cross < 0 : cross > 0)
                    in = false;
                const float length2 = ex * ex + ey * ey;
                const float t = length2 > 0 ? std::min(std::max(((px - a.x) * ex + (py - a.y) * ey) / length2, 0.0f), 1.0f) : 0.0f;
                nearest = std::min(nearest, std::hypot(px - (a.x + t * ex), py - (a.y + t * ey)));
            }
            golden.inside[size_t(y * kViewSize + x)] = in;
            golden.edge[size_t(y * kViewSize + x)] = nearest <= 1.0f;
        }
    return golden;
}

// Every pixel away from the edges as the golden image has it; the shape is not empty.
void ExpectMatchesGolden(const std::vector<Color3>& frame, const GoldenImage& golden, const char* mode)
{
    int wrong = 0, inside = 0;
    for (size_t i = 0; i < frame.size(); ++i)
    {
        const bool lit = frame[i] != Color3{0, 0, 255};
        inside += golden.inside[i];
        if (!golden.edge[i] && lit != golden.inside[i])
            ++wrong;
    }
    EXPECT_GT(inside, 8) << mode;
    EXPECT_EQ(0, wrong) << mode;
    if (wrong)
        for (int y = kViewSize - 1; y >= 0; --y)
        {
            std::string row;
            for (int x = 0; x < kViewSize; ++x)
            {
                const size_t i = size_t(y * kViewSize + x);
                const bool lit = frame[i] != Color3{0, 0, 255};
                row += lit ? (golden.inside[i] ? '#' : '+') : (golden.inside[i] ? 'o' : '.');
            }
            printf("%s\n", row.c_str());
        }
}

std::vector<Vector3f> BillboardCorners(const Vector3f& p, float size, float theta)
{
    const float h = size / 2, s = std::sin(theta), k = std::cos(theta);
    return {p + Vector3f{s - k, s + k, 0} * h, p + Vector3f{s + k, k - s, 0} * h, p - Vector3f{s - k, s + k, 0} * h,
            p - Vector3f{s + k, k - s, 0} * h};
}
} // namespace

const Vector3f kGoldenOrigin{0, 0, 0};

TEST_F(ParticleGoldenDeviceTest, BillboardMatchesItsGolden)
{
    // A square of side 4 in the camera plane, turned by 30 degrees.
    Camera& camera = Viewer("Front", {0, 0, 255});
    Particle(kParticleRenderBillboard, 4.0f, 0.5235988f);
    ExpectMatchesGolden(RenderIntoTexture(camera), MakeGolden(camera, BillboardCorners(kGoldenOrigin, 4.0f, 0.5235988f)), "billboard");
}

TEST_F(ParticleGoldenDeviceTest, StretchedMatchesItsGolden)
{
    // One size (2) wide, from the particle back along its velocity by lengthScale × size = 4.
    Camera& camera = Viewer("Front", {0, 0, 255});
    Particle(kParticleRenderStretched, 2.0f, 0.0f, Vector3f{3, 0, 0});
    const std::vector<Vector3f> corners = {{0, 1, 0}, {-4, 1, 0}, {-4, -1, 0}, {0, -1, 0}};
    ExpectMatchesGolden(RenderIntoTexture(camera), MakeGolden(camera, corners), "stretched");
}

TEST_F(ParticleGoldenDeviceTest, HorizontalMatchesItsGolden)
{
    // Seen from above: a square of side 4 / √2 in the x-z plane, its corners along the
    // diagonals at 2 from the centre.
    Camera& camera = TopViewer();
    camera.SetBackgroundColor({0, 0, 1, 1});
    Particle(kParticleRenderHorizontal, 4.0f, 0.0f);
    const float d = 2.0f / std::sqrt(2.0f);
    const std::vector<Vector3f> corners = {{-d, 0, d}, {d, 0, d}, {d, 0, -d}, {-d, 0, -d}};
    ExpectMatchesGolden(RenderIntoTexture(camera), MakeGolden(camera, corners), "horizontal");
}

TEST_F(ParticleGoldenDeviceTest, VerticalMatchesItsGolden)
{
    // Facing the camera about the world's up axis: the same square, upright.
    Camera& camera = Viewer("Front", {0, 0, 255});
    Particle(kParticleRenderVertical, 4.0f, 0.0f);
    const float d = 2.0f / std::sqrt(2.0f);
    const std::vector<Vector3f> corners = {{-d, d, 0}, {d, d, 0}, {d, -d, 0}, {-d, -d, 0}};
    ExpectMatchesGolden(RenderIntoTexture(camera), MakeGolden(camera, corners), "vertical");
}

TEST_F(ParticleGoldenDeviceTest, MeshMatchesItsGolden)
{
    // A square mesh of side 1 at render size 3, turned 30 degrees about the particle's z axis.
    Camera& camera = Viewer("Front", {0, 0, 255});
    ParticleSystemRenderer& renderer = Particle(kParticleRenderMesh, 3.0f, 0.5235988f);
    renderer.SetMesh(PPtr<Mesh>(&Square(1.0f)));
    const float c = std::cos(0.5235988f) * 1.5f, s = std::sin(0.5235988f) * 1.5f;
    const std::vector<Vector3f> corners = {{-c + s, -s - c, 0}, {c + s, s - c, 0}, {c - s, s + c, 0}, {-c - s, -s + c, 0}};
    ExpectMatchesGolden(RenderIntoTexture(camera), MakeGolden(camera, corners), "mesh");
}
