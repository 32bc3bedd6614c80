// The legacy particle renderer's corners, texture coordinates, size limit, depth order, frame
// table, bounds and stored form, worked out on the CPU from the modes' descriptions.
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TransferTestSupport.h"

#include "LegacyParticles/EllipsoidParticleEmitter.h"
#include "LegacyParticles/ParticleRenderer.h"

#include "ObjectModel/ClassRegistry.h"
#include "Renderers/Renderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
void ExpectNearVector(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

Particle LegacyQuadParticle(const Vector3f& position, float size, float rotation = 0.0f, const Vector3f& velocity = {0, 0, 0})
{
    Particle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    p.rotation = rotation;
    p.energy = p.startEnergy = 1.0f;
    p.color = ColorRGBA32{10, 20, 30, 40};
    return p;
}

// Settings with the identity model-view and an orthographic limit out of the way.
LegacyParticleQuadSettings PlainQuadSettings(int mode)
{
    LegacyParticleQuadSettings s;
    s.mode = mode;
    s.modelView.SetIdentity();
    s.orthographic = true;
    s.sizeLimit = 1000.0f;
    return s;
}

std::vector<LegacyParticleVertex> Quads(const std::vector<Particle>& particles, const LegacyParticleQuadSettings& s)
{
    std::vector<LegacyParticleVertex> out(4 * particles.size());
    BuildLegacyParticleQuads(particles.data(), uint32_t(particles.size()), s, out.data());
    return out;
}

void ExpectCorners(const std::vector<Vector3f>& expected, const LegacyParticleVertex* v, const char* what)
{
    for (int k = 0; k < 4; ++k)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR((&expected[size_t(k)].x)[axis], (&v[k].position.x)[axis], 1e-5f) << what << " corner " << k << " axis " << axis;
}

TEST(LegacyParticleQuads, BillboardCornersTexturesAndColours)
{
    const std::vector<LegacyParticleVertex> v = Quads({LegacyQuadParticle({1, 2, -3}, 2.0f)}, PlainQuadSettings(kLegacyBillboard));
    ExpectCorners({{0, 3, -3}, {2, 3, -3}, {2, 1, -3}, {0, 1, -3}}, v.data(), "unturned");
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(uv[k][0], v[size_t(k)].uv[0]);
        EXPECT_EQ(uv[k][1], v[size_t(k)].uv[1]);
        EXPECT_EQ((Vector3f{0, 0, 1}), v[size_t(k)].normal);
        EXPECT_EQ((ColorRGBA32{10, 20, 30, 40}), v[size_t(k)].color);
    }

    // Turned by θ: the unturned corners turned by −θ about the particle (the sorted mode too).
    const float theta = 0.3f;
    for (int mode : {kLegacyBillboard, kLegacySortedBillboard})
    {
        const std::vector<LegacyParticleVertex> t = Quads({LegacyQuadParticle({1, 2, -3}, 2.0f, theta)}, PlainQuadSettings(mode));
        const float offsets[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        std::vector<Vector3f> expected;
        for (const auto& o : offsets)
            expected.push_back(Vector3f{1 + o[0] * std::cos(-theta) - o[1] * std::sin(-theta),
                                        2 + o[0] * std::sin(-theta) + o[1] * std::cos(-theta), -3});
        ExpectCorners(expected, t.data(), "turned");
    }
}

TEST(LegacyParticleQuads, FlatAndUprightSquares)
{
    // Horizontal, unturned: a square of side 2 in the x-z plane through the particle.
    const std::vector<LegacyParticleVertex> flat =
        Quads({LegacyQuadParticle({0, 1, -5}, 2.0f)}, PlainQuadSettings(kLegacyHorizontalBillboard));
    ExpectCorners({{-1, 1, -4}, {1, 1, -4}, {1, 1, -6}, {-1, 1, -6}}, flat.data(), "horizontal");
    // Turned: the corners lie at half the size from the particle, still in its plane.
    const std::vector<LegacyParticleVertex> turned =
        Quads({LegacyQuadParticle({0, 1, -5}, 2.0f, 0.7f)}, PlainQuadSettings(kLegacyHorizontalBillboard));
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(1.0f, Magnitude(turned[size_t(k)].position - Vector3f{0, 1, -5}), 1e-5f);
        EXPECT_NEAR(1.0f, turned[size_t(k)].position.y, 1e-5f);
    }
    // Upright with the axes the renderer gives it: the same square in the x-y plane.
    LegacyParticleQuadSettings upright = PlainQuadSettings(kLegacyVerticalBillboard);
    upright.axisU = Vector3f{1, 0, 0};
    upright.axisW = Vector3f{0, 1, 0};
    ExpectCorners({{-1, 2, -5}, {1, 2, -5}, {1, 0, -5}, {-1, 0, -5}}, Quads({LegacyQuadParticle({0, 1, -5}, 2.0f)}, upright).data(),
                  "vertical");
    // Any other mode: all corners at the camera.
    ExpectCorners({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, Quads({LegacyQuadParticle({3, 1, -5}, 2.0f)}, PlainQuadSettings(9)).data(),
                  "unknown mode");
}

TEST(LegacyParticleQuads, StretchedQuadsRunAlongTheRelativeVelocity)
{
    // Size 1, speed 2, length scale 2: the far end lies 2 × 1 / 2 = 1 speed-lengths, 2 units, off.
    const Particle moving = LegacyQuadParticle({0, 0, -10}, 1.0f, 0.0f, {2, 0, 0});
    ExpectCorners({{0, -0.5f, -10}, {-2, -0.5f, -10}, {-2, 0.5f, -10}, {0, 0.5f, -10}},
                  Quads({moving}, PlainQuadSettings(kLegacyStretched)).data(), "stretched back");
    ExpectCorners({{0, 0.5f, -10}, {2, 0.5f, -10}, {2, -0.5f, -10}, {0, -0.5f, -10}},
                  Quads({moving}, PlainQuadSettings(kLegacyStretchedAhead)).data(), "stretched ahead");
    // The camera moving with the particle: no relative velocity, a quad of no area.
    LegacyParticleQuadSettings following = PlainQuadSettings(kLegacyStretched);
    following.cameraVelocity = Vector3f{2, 0, 0};
    following.cameraVelocityScale = 1.0f;
    const std::vector<LegacyParticleVertex> still = Quads({moving}, following);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ((Vector3f{0, 0, -10}), still[size_t(k)].position);
}

TEST(LegacyParticleQuads, PerspectiveSizeLimitGrowsWithDepth)
{
    LegacyParticleQuadSettings s = PlainQuadSettings(kLegacyBillboard);
    s.orthographic = false;
    s.sizeLimit = 0.05f; // per unit of depth
    const std::vector<LegacyParticleVertex> v = Quads({LegacyQuadParticle({0, 0, -4}, 1.0f), LegacyQuadParticle({0, 0, -40}, 1.0f)}, s);
    EXPECT_NEAR(0.2f, v[1].position.x - v[0].position.x, 1e-6f); // 4 × 0.05
    EXPECT_NEAR(1.0f, v[5].position.x - v[4].position.x, 1e-6f); // its own size below 40 × 0.05
}

class LegacyRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_Transform, &RegisterClass_Renderer, &RegisterClass_EllipsoidParticleEmitter,
                           &RegisterClass_ParticleRenderer});
    }
    void TearDown() override
    {
        Renderer::FlushPendingRenderers();
        StopSceneRuntime();
    }
    // An emitter that emits nothing by itself, with a renderer.
    static EllipsoidParticleEmitter& Emitter(const char* name)
    {
        const char* components[] = {"Transform", "EllipsoidParticleEmitter", "ParticleRenderer", nullptr};
        EllipsoidParticleEmitter& emitter = *CreateGameObject(name, components).GetComponent<EllipsoidParticleEmitter>();
        emitter.m_Emit = false;
        return emitter;
    }
    static ParticleRenderer& RendererOf(ParticleEmitter& emitter) { return *emitter.GetComponent<ParticleRenderer>(); }
};

TEST_F(LegacyRendererTest, SheetFramesFollowTheEnergyLeft)
{
    ParticleRenderer& renderer = RendererOf(Emitter("Sheet"));
    renderer.SetUVAnimationXTile(4);
    ASSERT_EQ(4, renderer.GetFrameCount());
    LegacyParticleQuadSettings s = PlainQuadSettings(kLegacyBillboard);
    s.frames = renderer.GetFrames();
    s.frameCount = renderer.GetFrameCount();
    const struct
    {
        float energy, startEnergy, cycles;
        float u0;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 0.0f},   // new: frame 0
        {0.5f, 1.0f, 1.0f, 0.5f},   // half its life: frame 2
        {2.0f, 1.0f, 1.0f, 0.0f},   // more energy than it started with counts as new
        {-1.0f, 1.0f, 1.0f, 0.0f},  // at its end: frame 4, the first again
        {0.0f, 0.0f, 1.0f, 0.0f},   // neither: frame 0
        {0.75f, 1.0f, 2.0f, 0.5f},  // twice through the sheet: a quarter of life is two frames
    };
    for (const auto& c : cases)
    {
        Particle p = LegacyQuadParticle({0, 0, -1}, 1.0f);
        p.energy = c.energy;
        p.startEnergy = c.startEnergy;
        s.cycles = c.cycles;
        const std::vector<LegacyParticleVertex> v = Quads({p}, s);
        EXPECT_FLOAT_EQ(c.u0, v[0].uv[0]) << c.energy << " of " << c.startEnergy;
        EXPECT_FLOAT_EQ(c.u0 + 0.25f, v[1].uv[0]) << c.energy << " of " << c.startEnergy;
        EXPECT_FLOAT_EQ(1.0f, v[0].uv[1]);
        EXPECT_FLOAT_EQ(0.0f, v[2].uv[1]);
    }

    // A 2 × 2 sheet: frame 0 top left, frames along the rows.
    renderer.SetUVAnimationYTile(2);
    renderer.SetUVAnimationXTile(2);
    ASSERT_EQ(4, renderer.GetFrameCount());
    const Rectf expected[4] = {{0, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        const Rectf& got = renderer.GetFrames()[i];
        EXPECT_FLOAT_EQ(expected[i].x, got.x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, got.y) << i;
        EXPECT_FLOAT_EQ(expected[i].width, got.width) << i;
        EXPECT_FLOAT_EQ(expected[i].height, got.height) << i;
    }
    // Tiles of 0 from a script store 1; one tile is no sheet.
    renderer.SetUVAnimationXTile(0);
    renderer.SetUVAnimationYTile(-3);
    EXPECT_EQ(1, renderer.GetUVAnimationXTile());
    EXPECT_EQ(1, renderer.GetUVAnimationYTile());
    EXPECT_EQ(0, renderer.GetFrameCount());
    renderer.SetUVAnimationCycles(-2.0f);
    EXPECT_EQ(0.0f, renderer.GetUVAnimationCycles());
    // Frames given by a script replace the table; the tiles stay.
    renderer.SetFrames(expected, 3);
    EXPECT_EQ(3, renderer.GetFrameCount());
    EXPECT_EQ(1, renderer.GetUVAnimationXTile());
}

TEST_F(LegacyRendererTest, SortedModeKeepsTheParticlesFarthestFirst)
{
    // Camera looking down -z: depths are the z values; two pairs of equal depth.
    EllipsoidParticleEmitter& emitter = Emitter("Sorted");
    const float zs[6] = {-3, -8, -3, -1, -8, -5};
    for (int i = 0; i < 6; ++i)
        emitter.EmitOne(Vector3f{float(i), 0, zs[i]}, Vector3f{0, 0, 0}, 1, 1, ColorRGBA32{}, 0, 0);
    Matrix4x4f view;
    view.SetIdentity();
    view.m_Data[12] = 100.0f; // a translation does not change the order
    SortLegacyParticlesByDepth(emitter.GetParticles(), view);
    const float expectedX[6] = {1, 4, 5, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expectedX[i], emitter.GetParticles()[uint32_t(i)].position.x) << i;
    // Sorted again with nothing moved, the array stays as it is.
    SortLegacyParticlesByDepth(emitter.GetParticles(), view);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expectedX[i], emitter.GetParticles()[uint32_t(i)].position.x) << i;
    // Seen from the other side, the order turns round (equal depths still in their order).
    Matrix4x4f behind;
    behind.SetIdentity();
    behind.m_Data[10] = -1.0f;
    SortLegacyParticlesByDepth(emitter.GetParticles(), behind);
    const float behindX[6] = {3, 0, 2, 5, 1, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(behindX[i], emitter.GetParticles()[uint32_t(i)].position.x) << i;
}

TEST_F(LegacyRendererTest, BoundsComeFromTheParticleBox)
{
    EllipsoidParticleEmitter& emitter = Emitter("Bounds");
    emitter.m_MaxSize = 1.0f;
    ParticleRenderer& renderer = RendererOf(emitter);
    emitter.GetComponent<Transform>()->SetPosition(Vector3f{10, 0, 0});
    emitter.EmitOne(Vector3f{0, 0, 0}, Vector3f{0, 0, 0}, 1, 1, ColorRGBA32{}, 0, 0);
    emitter.EmitOne(Vector3f{2, 4, 0}, Vector3f{3, 0, 0}, 1, 1, ColorRGBA32{}, 0, 0);
    emitter.UpdateParticleSystem(0.02f); // the largest size, 1, pads the box by 0.7071
    Renderer::FlushPendingRenderers();
    EXPECT_TRUE(renderer.GetRenderable());
    const float pad = 0.70710677f;
    // World-space particles: the box is the world box.
    AABB world = renderer.GetWorldAABB();
    ExpectNearVector(Vector3f{1, 2, 0}, world.m_Center);
    ExpectNearVector(Vector3f{1 + pad, 2 + pad, pad}, world.m_Extent);
    ExpectNearVector(Vector3f{-9, 2, 0}, renderer.GetLocalAABB().m_Center);

    // Stretched back: the moving particle's far end, 2 × 1 / 3 speed-lengths back, at x 0.
    renderer.m_StretchParticles = kLegacyStretched;
    renderer.m_LengthScale = 6.0f;
    renderer.m_VelocityScale = 0.5f;
    renderer.MarkBoundsDirty();
    world = renderer.GetWorldAABB();
    // End: 2 − 3 × (0.5 + 6 × 1 / 3) = −5.5.
    ExpectNearVector(Vector3f{(-5.5f + 2) / 2, 2, 0}, world.m_Center);

    // Local-space particles: the box is the local one, carried to the emitter's place.
    renderer.m_StretchParticles = kLegacyBillboard;
    emitter.m_UseWorldSpace = false;
    emitter.UpdateParticleSystem(0.02f);
    Renderer::FlushPendingRenderers();
    renderer.MarkBoundsDirty();
    world = renderer.GetWorldAABB();
    ExpectNearVector(Vector3f{1, 2, 0}, renderer.GetLocalAABB().m_Center);
    ExpectNearVector(Vector3f{11, 2, 0}, world.m_Center);

    // No particles: not drawn.
    emitter.ClearParticles();
    emitter.UpdateParticleSystem(0.02f);
    Renderer::FlushPendingRenderers();
    EXPECT_FALSE(renderer.GetRenderable());
}

TEST_F(LegacyRendererTest, StoredFormAndRepairs)
{
    ParticleRenderer& renderer = RendererOf(Emitter("Stored"));
    renderer.m_StretchParticles = kLegacyHorizontalBillboard;
    renderer.m_LengthScale = 3.0f;
    renderer.m_CameraVelocityScale = 0.5f;
    renderer.m_MaxParticleSize = -1.0f;
    renderer.m_UVAnimation.xTile = 0;
    renderer.m_UVAnimation.yTile = 3;
    renderer.m_UVAnimation.cycles = std::numeric_limits<float>::quiet_NaN();
    ParticleRenderer& read = RendererOf(Emitter("Read"));
    ReadTransferBytes(WriteTransferBytes(renderer), read);
    read.CheckConsistency();
    read.OnLoadedOrCreated(0);
    EXPECT_EQ(kLegacyHorizontalBillboard, read.m_StretchParticles);
    EXPECT_EQ(3.0f, read.m_LengthScale);
    EXPECT_EQ(0.5f, read.m_CameraVelocityScale);
    EXPECT_EQ(0.0f, read.m_MaxParticleSize);
    EXPECT_EQ(1, read.GetUVAnimationXTile());
    EXPECT_EQ(3, read.GetUVAnimationYTile());
    EXPECT_EQ(0.0f, read.GetUVAnimationCycles());
    EXPECT_EQ(3, read.GetFrameCount());
    read.Reset();
    EXPECT_EQ(0.25f, read.m_MaxParticleSize);
    EXPECT_EQ(2.0f, read.m_LengthScale);
    EXPECT_EQ(kLegacyBillboard, read.m_StretchParticles);

    // A sheet too large for a frame table is drawn whole, with an error.
    LogCapture log;
    read.SetUVAnimationXTile(1000);
    read.SetUVAnimationYTile(1000);
    EXPECT_EQ(0, read.GetFrameCount());
    EXPECT_TRUE(log.Contains("has more than 65536 frames"));
}
} // namespace
