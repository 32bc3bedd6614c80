// Particle renderers drawing on a headless device at the level of this run (ES 3.0, or 2.0 when
// the driver is told so) with a program that places vertices by the model-view-projection
// matrix and colours them with their vertex colours; identity view and projection, so camera
// space x and y in [-1, 1] cover the 32 × 32 back buffer.
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/SceneRuntime.h"

#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/GraphicsSettings.h"
#include "ObjectModel/PlayerSettings.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/DestroyObject.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Textures/RenderTexture.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const int kParticleScreen = 32;

class ParticleDeviceTest : public HeadlessDeviceSuite<::testing::Test, kParticleScreen>
{
public:
    void SetUp() override
    {
        StartSceneRuntime({&RegisterClass_GameManager, &RegisterClass_GlobalGameManager, &RegisterClass_NamedObject, &RegisterClass_Behaviour,
                           &RegisterClass_Transform, &RegisterClass_TimeManager, &RegisterCameraClasses, &RegisterClass_GraphicsSettings,
                           &RegisterClass_PlayerSettings, &RegisterClass_Texture, &RegisterClass_Texture2D, &RegisterClass_RenderTexture,
                           &RegisterClass_Renderer, &RegisterClass_Mesh, &RegisterClass_ParticleSystem,
                           &RegisterClass_ParticleSystemRenderer});
        InitManagerContext();
        SetHeadlessDrawStates(kCullOff);
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
        MakeCamera();
    }
    void TearDown() override
    {
        ReleaseHeadlessProgram(m_Program);
        ParticleSystem::SyncUpdateJobs();
        Renderer::FlushPendingRenderers();
        StopSceneRuntime();
    }
    const VertexChannelBinding& Binding() const { return *m_Output.channelBinding; }

    // An orthographic camera 10 units wide, so the size limit (half of it) stays out of the way.
    static void MakeCamera()
    {
        const char* components[] = {"Transform", "Camera", nullptr};
        GameObject& object = CreateGameObject("Eye", components);
        Camera& camera = *object.GetComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        GetRenderManager().SetCurrentCamera(&camera);
    }

    // A system with a renderer holding the particles (size, colour) at the positions.
    static ParticleSystemRenderer& MakeParticles(const char* name, const std::vector<Vector3f>& positions, float size = 0.5f,
                                                 ColorRGBA32 color = {255, 255, 255, 255}, Transform* parent = nullptr)
    {
        return *MakeSystem(name, positions, size, color, parent, true).GetComponent<ParticleSystemRenderer>();
    }
    static ParticleSystem& MakeSystem(const char* name, const std::vector<Vector3f>& positions, float size, ColorRGBA32 color,
                                      Transform* parent, bool withRenderer)
    {
        // The system adds its renderer.
        const char* components[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& object = CreateGameObject(name, components);
        if (!withRenderer)
            DestroyObjectWithChecks(object.GetComponent<ParticleSystemRenderer>(), false);
        if (parent)
            object.GetComponent<Transform>()->SetParent(parent);
        ParticleSystem& system = *object.GetComponent<ParticleSystem>();
        std::vector<ParticleSystemParticle> records(positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            ParticleSystemParticle& p = records[i];
            p = ParticleSystemParticle{};
            p.position = positions[i];
            p.axisOfRotation = Vector3f{0, 1, 0};
            p.size = size;
            p.color = color;
            p.randomSeed = uint32_t(1000 + i * 7919);
            p.lifetime = p.startLifetime = 5.0f;
        }
        system.SetParticles(records.data(), int(records.size()), int(records.size()));
        return system;
    }

    static void ClearScreen()
    {
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        GetGfxDevice().ResetFrameStats();
    }
    static std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> pixels(size_t(kParticleScreen * kParticleScreen * 4));
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kParticleScreen, kParticleScreen, pixels.data()));
        return pixels;
    }
    static std::vector<int> PixelAt(const std::vector<uint8_t>& screen, int x, int y)
    {
        const uint8_t* p = &screen[size_t((y * kParticleScreen + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    static bool Lit(const std::vector<uint8_t>& screen, int x, int y) { return PixelAt(screen, x, y) != std::vector<int>{0, 0, 0}; }
    static int DrawCalls() { return GetGfxDevice().GetFrameStats().drawCalls; }
    static BatchInstanceData EntryOf(ParticleSystemRenderer& renderer)
    {
        return BatchInstanceData{renderer.GetWorldMatrix(), &renderer, 0, renderer.GetTransformType()};
    }

    // A square mesh of the side in the x-y plane in one colour; `subMeshes` copies of its triangles.
    static Mesh& SquareMesh(float side, ColorRGBA32 color, int subMeshes = 1)
    {
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const float h = side * 0.5f;
        const Vector3f positions[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        const ColorRGBA32 colors[4] = {color, color, color, color};
        mesh.SetVertices(positions, 4);
        mesh.SetColors32(colors, 4);
        const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetSubMeshCount(uint32_t(subMeshes));
        for (int s = 0; s < subMeshes; ++s)
            mesh.SetIndicesFromScript(triangles, 6, uint32_t(s), kTopologyTriangles);
        return mesh;
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};

// Width in pixels of the lit run through the middle row.
int LitWidth(const std::vector<uint8_t>& screen, int row)
{
    int lit = 0;
    for (int x = 0; x < kParticleScreen; ++x)
        lit += ParticleDeviceTest::Lit(screen, x, row);
    return lit;
}
} // namespace

TEST_F(ParticleDeviceTest, BillboardsDrawTheirSquaresInChunks)
{
    // One particle of size 1 at the centre: 16 × 16 pixels.
    ParticleSystemRenderer& renderer = MakeParticles("One", {{0, 0, 0}}, 1.0f, ColorRGBA32{255, 0, 0, 255});
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(1, DrawCalls());
    std::vector<uint8_t> screen = Screen();
    EXPECT_EQ((std::vector<int>{255, 0, 0}), PixelAt(screen, 16, 16));
    EXPECT_EQ(16, LitWidth(screen, 16));
    EXPECT_FALSE(Lit(screen, 4, 4));

    // 5,334 particles: a chunk of 5,333 and one of 1.
    ParticleSystemRenderer& many = MakeParticles("Many", std::vector<Vector3f>(5334, Vector3f{0.5f, 0.5f, 0}), 0.1f);
    ClearScreen();
    many.Render(0, Binding());
    EXPECT_EQ(2, DrawCalls());
    EXPECT_EQ(2 * 5334, GetGfxDevice().GetFrameStats().triangles);
}

TEST_F(ParticleDeviceTest, RenderColoursAndSizesComeFromTheModules)
{
    ParticleSystemRenderer& renderer = MakeParticles("Tinted", {{0, 0, 0}}, 0.5f, ColorRGBA32{200, 200, 200, 255});
    ParticleSystem& system = *renderer.GetComponent<ParticleSystem>();
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.maxColor = ColorRGBA32{255, 128, 0, 255};
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().curve.scalar = 2.0f;
    ClearScreen();
    renderer.Render(0, Binding());
    std::vector<uint8_t> screen = Screen();
    EXPECT_EQ((std::vector<int>{200, 100, 0}), PixelAt(screen, 16, 16));
    EXPECT_EQ(16, LitWidth(screen, 16));
    // The stored colour and size stay; switching the modules off restores them.
    EXPECT_EQ((ColorRGBA32{200, 200, 200, 255}), system.GetParticlesStorage().color[0]);
    EXPECT_EQ(0.5f, system.GetParticlesStorage().size[0]);
    system.GetColorModule().enabled = false;
    system.GetSizeModule().curve.scalar = -1.0f;
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_FALSE(Lit(Screen(), 16, 16));
}

TEST_F(ParticleDeviceTest, SortedParticlesDrawFarthestFirst)
{
    // Red at z = -0.2 over blue at z = -0.9 (every depth passes: the last drawn stays).
    ParticleSystemRenderer& renderer = MakeParticles("Sorted", {{0, 0, -0.2f}, {0, 0, -0.9f}}, 1.0f);
    ParticleSystem& system = *renderer.GetComponent<ParticleSystem>();
    system.GetParticlesStorage().color[0] = ColorRGBA32{255, 0, 0, 255};
    system.GetParticlesStorage().color[1] = ColorRGBA32{0, 0, 255, 255};
    renderer.m_SortMode = 1;
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ((std::vector<int>{255, 0, 0}), PixelAt(Screen(), 16, 16));
    EXPECT_EQ(-0.9f, system.GetParticlesStorage().position[0].z);
    // Unknown modes: sort modes leave the order, render modes draw nothing.
    renderer.m_SortMode = 9;
    renderer.m_RenderMode = 7;
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(0, DrawCalls());
}

TEST_F(ParticleDeviceTest, ChildSystemsWithoutARendererDrawWithTheirParent)
{
    ParticleSystemRenderer& root = MakeParticles("Root", {{-0.5f, 0, 0}}, 0.25f);
    Transform* rootTransform = root.GetComponent<Transform>();
    MakeSystem("Child", {{0.5f, 0, 0}}, 0.25f, ColorRGBA32{0, 255, 0, 255}, rootTransform, false);
    ParticleSystemRenderer& own = MakeParticles("Own", {{0, 0.5f, 0}}, 0.25f, ColorRGBA32{0, 0, 255, 255}, rootTransform);
    // Below a game object without a system: not drawn by the root.
    const char* plain[] = {"Transform", nullptr};
    GameObject& gap = CreateGameObject("Gap", plain);
    gap.GetComponent<Transform>()->SetParent(rootTransform);
    MakeSystem("Below", {{0, -0.5f, 0}}, 0.25f, ColorRGBA32{255, 0, 255, 255}, gap.GetComponent<Transform>(), false);

    ParticleSystem& rootSystem = *root.GetComponent<ParticleSystem>();
    EXPECT_EQ(2u, ParticleSystemRenderer::CountDrawnParticles(rootSystem));
    ClearScreen();
    root.Render(0, Binding());
    std::vector<uint8_t> screen = Screen();
    EXPECT_TRUE(Lit(screen, 8, 16));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), PixelAt(screen, 24, 16));
    EXPECT_FALSE(Lit(screen, 16, 24));
    EXPECT_FALSE(Lit(screen, 16, 8));
    (void)own;
}

TEST_F(ParticleDeviceTest, BatchesShareADrawUpToTheChunkSize)
{
    ParticleSystemRenderer& a = MakeParticles("A", {{-0.5f, 0, 0}}, 0.25f);
    ParticleSystemRenderer& b = MakeParticles("B", {{0.5f, 0, 0}}, 0.25f);
    ParticleSystemRenderer& big = MakeParticles("Big", std::vector<Vector3f>(5400, Vector3f{0, 0.5f, 0}), 0.2f);
    ParticleSystemRenderer& c = MakeParticles("C", {{0, -0.5f, 0}}, 0.25f);
    const BatchInstanceData two[] = {EntryOf(a), EntryOf(b)};
    ClearScreen();
    ParticleSystemRenderer::RenderBatch(two, 2, Binding());
    EXPECT_EQ(1, DrawCalls());
    std::vector<uint8_t> screen = Screen();
    EXPECT_TRUE(Lit(screen, 8, 16));
    EXPECT_TRUE(Lit(screen, 24, 16));

    // The big one draws by itself in its two chunks; the batch goes on after it.
    const BatchInstanceData four[] = {EntryOf(a), EntryOf(big), EntryOf(b), EntryOf(c)};
    ClearScreen();
    ParticleSystemRenderer::RenderBatch(four, 4, Binding());
    EXPECT_EQ(1 + 2 + 1, DrawCalls());
    screen = Screen();
    EXPECT_TRUE(Lit(screen, 16, 24));
    EXPECT_TRUE(Lit(screen, 16, 8));
    EXPECT_TRUE(Lit(screen, 24, 16));

    // Mesh renderers never join a batch.
    b.m_RenderMode = kParticleRenderMesh;
    ClearScreen();
    ParticleSystemRenderer::RenderBatch(two, 2, Binding());
    EXPECT_EQ(1, DrawCalls()); // b has no mesh: only a's batch draws
}

TEST_F(ParticleDeviceTest, MeshParticlesDrawTheirCachedMeshes)
{
    ParticleSystemRenderer& renderer = MakeParticles("Meshes", {{0, 0, 0}}, 2.0f);
    renderer.m_RenderMode = kParticleRenderMesh;
    // A mesh of two sub-meshes is never cached nor drawn.
    Mesh& twoParts = SquareMesh(0.25f, ColorRGBA32{255, 255, 255, 255}, 2);
    renderer.SetMesh(PPtr<Mesh>(&twoParts));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(0, DrawCalls());

    // Render size 2 doubles a 0.25 mesh: 0.5 units, 8 pixels; the camera's size limit does not apply.
    Mesh& square = SquareMesh(0.25f, ColorRGBA32{255, 255, 255, 255});
    renderer.SetMesh(PPtr<Mesh>(&square));
    renderer.m_MaxParticleSize = 0.0f;
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(1, DrawCalls());
    EXPECT_EQ(8, LitWidth(Screen(), 16));

    // Indices past the vertices: a mesh that shrank since it was cached is not drawn, and is
    // not cached again.
    Mesh& shrinking = SquareMesh(0.25f, ColorRGBA32{255, 255, 255, 255});
    renderer.SetMesh(PPtr<Mesh>(&shrinking));
    ASSERT_EQ(&shrinking, renderer.GetCachedMesh(0));
    shrinking.ResizeVertices(3, shrinking.GetAvailableChannels());
    ASSERT_EQ(3u, shrinking.GetVertexCount());
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(0, DrawCalls());
    renderer.RefreshMeshCache();
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    renderer.SetMesh(PPtr<Mesh>(&square));

    // The mesh deleted: its entry empties and nothing is drawn.
    DestroyObjectWithChecks(&square, false);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    ClearScreen();
    renderer.Render(0, Binding());
    EXPECT_EQ(0, DrawCalls());
}

TEST_F(ParticleDeviceTest, EachMeshParticleKeepsItsMesh)
{
    std::vector<Vector3f> positions;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            positions.push_back(Vector3f{-0.75f + 0.5f * float(i), -0.75f + 0.5f * float(j), 0});
    ParticleSystemRenderer& renderer = MakeParticles("Three", positions, 1.0f);
    renderer.m_RenderMode = kParticleRenderMesh;
    const ColorRGBA32 colors[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int k = 0; k < 3; ++k)
        renderer.m_Mesh[k] = PPtr<Mesh>(&SquareMesh(0.25f, colors[k]));
    renderer.RefreshMeshCache();
    ClearScreen();
    renderer.Render(0, Binding());
    const std::vector<uint8_t> first = Screen();
    // Next frame, the particles aged and in another order: each still shows its mesh.
    ParticleSystemParticles& ps = renderer.GetComponent<ParticleSystem>()->GetParticlesStorage();
    ps.Swap(0, 15);
    ps.Swap(3, 7);
    for (uint32_t i = 0; i < ps.GetParticleCount(); ++i)
        ps.lifetime[i] -= 1.0f;
    ClearScreen();
    renderer.Render(0, Binding());
    const std::vector<uint8_t> second = Screen();
    std::vector<int> seen(3, 0);
    for (const Vector3f& p : positions)
    {
        const int x = int((p.x + 1.0f) * 16.0f), y = int((p.y + 1.0f) * 16.0f);
        EXPECT_EQ(PixelAt(first, x, y), PixelAt(second, x, y)) << x << "," << y;
        for (int k = 0; k < 3; ++k)
            seen[k] += PixelAt(first, x, y) == std::vector<int>{colors[k].r, colors[k].g, colors[k].b};
    }
    EXPECT_EQ(16, seen[0] + seen[1] + seen[2]);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}
