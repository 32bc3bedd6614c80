// Cameras rendering mesh renderers on the device through the camera loops: depth order with
// off-screen cameras first, the render queue's parts and custom render objects, passes the
// forward path runs or leaves out, merged small meshes, the camera's calls around its render
// and the render queue's bad input. The suite also runs on the ES 2.0 device.
#include "CameraTestSupport.h"

#include "Camera/ForwardRenderLoop.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"

#include "HeadlessDevice.h"

#include <array>
#include <string>
#include <vector>

namespace
{
const int kViewSize = 32;
typedef std::array<int, 3> Color3;

Color3 PixelOf(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2]};
}

std::string ColorText(const Color3& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

void ExpectPixelColor(const Color3& expected, int x, int y, const std::string& where)
{
    const Color3 actual = PixelOf(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << where << " at " << x << "," << y << ": " << ColorText(actual);
}

// A custom render object that counts its calls per camera render.
struct CountingObject : CustomRenderObject
{
    int calls = 0;
    void RenderCustom(Camera&) override { ++calls; }
};

std::vector<std::string> gEvents;

void RecordPreRender(Object* receiver, int, MessageData&)
{
    gEvents.push_back(std::string(static_cast<Component*>(receiver)->GetGameObject().GetName()) + " pre");
}

void RecordPostRender(Object* receiver, int, MessageData&)
{
    gEvents.push_back(std::string(static_cast<Component*>(receiver)->GetGameObject().GetName()) + " post");
}
} // namespace

// A behaviour that hears its camera's pre- and post-render calls.
class RenderWatcher : public Behaviour
{
    ORBEL_CLASS(RenderWatcher, Behaviour, 226)
    RenderWatcher(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    static void InitializeClass()
    {
        RegisterMessageHandler(kClassID, kOnPreRender, &RecordPreRender, 0);
        RegisterMessageHandler(kClassID, kOnPostRender, &RecordPostRender, 0);
    }
};
ORBEL_DECLARE_CLASS_ENTRY(RenderWatcher);
ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(RenderWatcher, &RenderWatcher::InitializeClass, nullptr, nullptr)

namespace
{
class CameraRenderTest : public CameraTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessDevice(kViewSize, kViewSize)); }
    static void TearDownTestSuite() { StopHeadlessDevice(); }
    void RegisterMoreClasses() override
    {
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterClass_Renderer();
        RegisterClass_Mesh();
        RegisterClass_MeshFilter();
        RegisterClass_MeshRenderer();
        RegisterClass_BuildSettings();
        RegisterClass_RenderWatcher();
    }
    void SetUp() override
    {
        gEvents.clear();
        CameraTest::SetUp();
        Vexil::InitializeShaderSystem();
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        Manager().SetWindowRect({0, 0, kViewSize, kViewSize});
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
        device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
        device.SetViewport(0, 0, kViewSize, kViewSize);
        device.Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    }
    void TearDown() override
    {
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        CameraTest::TearDown();
        Vexil::CleanupShaderSystem();
    }

    // A material of one unlit pass in the colour, at the queue.
    static Material& Unlit(const Color3& c, const char* queue = "Geometry", const char* state = "")
    {
        const char* lightMode = "Always";
        auto unit = [](int v) { return std::to_string(float(v) / 255.0f); };
        const std::string text = std::string("Shader \"Unlit") + std::to_string(c[0]) + std::to_string(c[1]) + std::to_string(c[2]) + queue +
                                 lightMode + "\" { SubShader { Tags { \"Queue\"=\"" + queue + "\" } Pass { Tags { \"LightMode\"=\"" +
                                 lightMode + "\" } Cull Off " + state + " Color (" + unit(c[0]) + ", " + unit(c[1]) + ", " + unit(c[2]) + ", 1) } } }";
        Material* material = Material::CreateWithShaderText(text, 0);
        EXPECT_NE(material, nullptr);
        return *material;
    }
    // A square of the side in the x-y plane, centred on the origin.
    static Mesh& Square(float side)
    {
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const float h = side / 2.0f;
        const Vector3f positions[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(positions, 4);
        EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
        return mesh;
    }
    static MeshRenderer& Place(const char* name, Mesh& mesh, Material* material, const Vector3f& position, const Vector3f& scale = {1, 1, 1})
    {
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& object = CreateGameObject(name, kComponents);
        Transform& transform = *object.GetComponent<Transform>();
        transform.SetPosition(position);
        transform.SetLocalScale(scale);
        object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(&mesh));
        MeshRenderer& renderer = *object.GetComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material), 0);
        return renderer;
    }
    // A camera at z = -10 looking along +z at the origin, clearing to the colour.
    Camera& Viewer(const char* name, const Color3& background, float depth = 0.0f)
    {
        Camera& camera = MakeCamera(name, {0, 0, -10});
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor({background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1});
        camera.SetDepth(depth);
        return camera;
    }
    // One frame's render step, with the draw calls it took.
    static int RenderFrame()
    {
        GfxDevice& device = GetGfxDevice();
        device.ResetFrameStats();
        Manager().RenderFrame();
        return device.GetFrameStats().drawCalls;
    }
};
} // namespace

TEST_F(CameraRenderTest, CamerasDrawTheirObjectsOverTheirBackgroundInDepthOrder)
{
    Material& red = Unlit({255, 0, 0});
    Place("Square", Square(4.0f), &red, {0, 0, 0});
    Camera& back = Viewer("Back", {0, 0, 255}, 5.0f);
    Camera& front = Viewer("Front", {0, 255, 0}, 1.0f);
    // "Back" has the higher depth, so it draws last: its left half viewport covers "Front".
    back.SetNormalizedViewportRect({0, 0, 0.5f, 1});
    RenderFrame();
    EXPECT_EQ(2, Manager().GetCamerasRenderedLastFrame());
    ExpectPixelColor({255, 0, 0}, kViewSize / 2 + 1, kViewSize / 2, "the square, seen by the front camera");
    ExpectPixelColor({0, 255, 0}, kViewSize - 1, kViewSize - 1, "the front camera's background");
    ExpectPixelColor({0, 0, 255}, 0, kViewSize - 1, "the back camera's background");
    ExpectPixelColor({255, 0, 0}, kViewSize / 4, kViewSize / 2, "the square, seen by the back camera");

    // Raising the front camera's depth puts it last.
    front.SetDepth(9.0f);
    RenderFrame();
    ExpectPixelColor({0, 255, 0}, 0, kViewSize - 1, "the front camera now last");
    (void)back;
}

TEST_F(CameraRenderTest, OffscreenCamerasRenderFirstAndCustomObjectsOncePerPart)
{
    Camera& screen = Viewer("Screen", {0, 0, 0}, -5.0f);
    RenderTexture& texture = MakeRenderTexture(16, 16);
    Camera& target = Viewer("Target", {0, 0, 0}, 10.0f);
    target.SetTargetTexture(PPtr<RenderTexture>(&texture));
    for (Camera* camera : {&screen, &target})
        AddComponentByClassID(camera->GetGameObject(), RenderWatcher::kClassID, nullptr);
    RenderFrame();
    EXPECT_EQ((std::vector<std::string>{"Target pre", "Target post", "Screen pre", "Screen post"}), gEvents);

    // Objects at 2450 (opaque part) and 3000 (transparent part) are called once per camera
    // render, at the end of their part when no entry follows them.
    target.SetEnabled(false);
    CountingObject opaque, transparent, outside;
    Manager().AddCustomRenderObject(&opaque, 2450);
    Manager().AddCustomRenderObject(&transparent, 3000);
    Manager().AddCustomRenderObject(&outside, 6000);
    RenderFrame();
    EXPECT_EQ(1, opaque.calls);
    EXPECT_EQ(1, transparent.calls);
    EXPECT_EQ(0, outside.calls);
    // With an entry after it in its part it is still called once.
    Place("Late", Square(1.0f), &Unlit({0, 255, 0}, "Geometry+600"), {0, 0, 0});
    RenderFrame();
    EXPECT_EQ(2, opaque.calls);
    EXPECT_EQ(2, transparent.calls);
    for (CountingObject* object : {&opaque, &transparent, &outside})
        Manager().RemoveCustomRenderObject(object);
}

TEST_F(CameraRenderTest, QueuesSplitAt2500AndTransparentDrawsFarthestFirst)
{
    Viewer("Eye", {0, 0, 0});
    // Two overlapping transparent squares drawn without a depth test: the farther one draws
    // first, so the nearer ends on top.
    Place("Near", Square(4.0f), &Unlit({255, 0, 0}, "Transparent", "ZTest Always"), {0, 0, -1});
    Place("Far", Square(4.0f), &Unlit({0, 0, 255}, "Transparent", "ZTest Always"), {0, 0, 1});
    RenderFrame();
    ExpectPixelColor({255, 0, 0}, kViewSize / 2, kViewSize / 2, "the nearer transparent square");

    // Render queue numbers: 2500 is opaque, 2501 transparent, a negative custom queue opaque, and
    // a custom queue outside the 16-bit range clamps instead of wrapping into the other part.
    Material& material = Unlit({0, 255, 0});
    const struct
    {
        int custom;
        int queue;
    } cases[] = {{2500, 2500}, {2501, 2501}, {-1, 2000}, {70000, 32767}};
    for (const auto& c : cases)
    {
        material.SetCustomRenderQueue(c.custom);
        EXPECT_EQ(c.queue, ComputeRenderQueue(material, nullptr, -1)) << c.custom;
    }
}

TEST_F(CameraRenderTest, ForwardPassesRunByLightModeAndSmallMeshesMerge)
{
    const int always = Vexil::kLightModeAlways, base = Vexil::kLightModeForwardBase, add = Vexil::kLightModeForwardAdd,
              vertex = Vexil::kLightModeVertex, vertexLM = Vexil::kLightModeVertexLM, caster = Vexil::kLightModeShadowCaster;
    const struct
    {
        uint32_t enabled, required;
        int mode;
        bool lightmapped, fallback, pixelLights, runs;
    } cases[] = {
        {0, 0, always, false, false, false, true},    {0, 0, base, false, false, false, true},
        {0, 0, add, false, false, false, false},      {0, 0, add, false, false, true, true},
        {0, 0, vertex, false, false, false, false},   {0, 0, caster, false, false, false, false},
        {0, 0, vertex, false, true, false, true},     {0, 0, vertex, true, true, false, false},
        {0, 0, vertexLM, true, true, false, true},    {0, 0, base, false, true, false, false},
        {0, 1, base, false, false, false, false},     {1, 1, base, false, false, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.runs, ForwardPassFilter(c.enabled, c.required, c.mode, c.lightmapped, false, c.fallback, c.pixelLights))
            << "mode " << c.mode << " lightmapped " << c.lightmapped << " fallback " << c.fallback << " pixel lights " << c.pixelLights;

    // An additive pass without a pixel light never draws: one draw for the object.
    Viewer("Eye", {0, 0, 0});
    Material& lit = *Material::CreateWithShaderText("Shader \"BaseAdd\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off "
                                                    "Color (1, 0, 0, 1) } Pass { Tags { \"LightMode\"=\"ForwardAdd\" } Cull Off Color (0, 0, 1, 1) } } }",
                                                    0);
    MeshRenderer& single = Place("Single", Square(2.0f), &lit, {0, 0, 0});
    EXPECT_EQ(1, RenderFrame());
    ExpectPixelColor({255, 0, 0}, kViewSize / 2, kViewSize / 2, "the base pass only");
    single.GetGameObject().SetActive(false);

    // Twelve small squares of one material draw in fewer calls than one each.
    Material& green = Unlit({0, 255, 0});
    Mesh& small = Square(0.5f);
    for (int i = 0; i < 12; ++i)
        Place("Small", small, &green, {float(i % 4) - 1.5f, float(i / 4) - 1.0f, 0});
    const int merged = RenderFrame();
    EXPECT_LT(merged, 12);
    EXPECT_GE(merged, 1);
    GetBuildSettings().enableDynamicBatching = false;
    EXPECT_EQ(12, RenderFrame());
    GetBuildSettings().enableDynamicBatching = true;
}

TEST_F(CameraRenderTest, MissingMaterialsZeroScalesAndReentrantRenders)
{
    Camera& camera = Viewer("Eye", {0, 0, 0});
    // No material: the queue takes the default material; a zero scale leaves the object out.
    Place("Plain", Square(4.0f), nullptr, {0, 0, 0});
    Place("Flat", Square(4.0f), &Unlit({255, 0, 0}), {0, 0, -1}, {0, 0, 0});
    RenderFrame();
    const RenderQueue& queue = camera.GetRenderLoop().GetOpaqueQueue();
    ASSERT_EQ(1u, queue.size());
    EXPECT_EQ(Material::GetDefaultMaterial(), queue[0].material);
    ExpectPixelColor({0, 0, 0}, kViewSize / 2, kViewSize / 2, "the zero-scale square left out");

    // Rendering the camera that renders: the warning, nothing drawn twice.
    static Camera* s_Camera = nullptr;
    s_Camera = &camera;
    struct Reenter : CustomRenderObject
    {
        void RenderCustom(Camera&) override { s_Camera->Render(kRenderFlagSetRenderTarget); }
    } reenter;
    Manager().AddCustomRenderObject(&reenter, 1000);
    LogCapture::s_Entries.clear();
    RenderFrame();
    EXPECT_NE(std::string::npos, m_Log->AllText().find("Attempting to render from a camera that is currently rendering. Create a copy of the "
                                                       "camera (Camear.CopyFrom) if you wish to do this."));
    Manager().RemoveCustomRenderObject(&reenter);

    // A camera that disables itself before its render stays current until its render ends.
    static Camera* s_Seen = nullptr;
    struct Disabler : CustomRenderObject
    {
        void RenderCustom(Camera& c) override
        {
            c.SetEnabled(false);
            s_Seen = GetRenderManager().GetCurrentCamera();
        }
    } disabler;
    Manager().AddCustomRenderObject(&disabler, 1000);
    RenderFrame();
    EXPECT_EQ(&camera, s_Seen);
    Manager().RemoveCustomRenderObject(&disabler);
    EXPECT_EQ(nullptr, Manager().GetCurrentCamera());
}
