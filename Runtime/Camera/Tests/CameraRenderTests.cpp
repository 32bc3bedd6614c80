// Cameras rendering mesh renderers on the device through the camera loops: depth order with
// off-screen cameras first, the render queue's parts and custom render objects, passes the
// forward path runs or leaves out, merged small meshes, the camera's calls around its render
// and the render queue's bad input. The suite also runs on the ES 2.0 device.
#include "TestSupport/CameraDeviceFixture.h"

#include "Camera/ForwardRenderLoop.h"
#include "Camera/Light.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/QualitySettings.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"
#include "Shaders/Vexil/Pass.h"

#include "TestSupport/HeadlessDevice.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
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
class CameraRenderTest : public CameraDeviceTest
{
protected:
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_RenderWatcher();
    }
    void SetUp() override
    {
        gEvents.clear();
        CameraDeviceTest::SetUp();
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

// Renderers of one material on both sides of one of another, at another queue: each draws with
// its own material and queue, the queue of the one between not taken for its neighbours'.
TEST_F(CameraRenderTest, EachRendererDrawsWithItsOwnMaterialBetweenOthers)
{
    Viewer("Eye", {0, 0, 0});
    Material& red = Unlit({255, 0, 0});
    Material& blue = Unlit({0, 0, 255}, "Transparent");
    Place("Left", Square(2.0f), &red, {-3, 0, 0});
    Place("Middle", Square(2.0f), &blue, {0, 0, 0});
    Place("Right", Square(2.0f), &red, {3, 0, 0});
    RenderFrame();
    ExpectPixelColor({255, 0, 0}, kViewSize / 2 - 8, kViewSize / 2, "a red square");
    ExpectPixelColor({0, 0, 255}, kViewSize / 2, kViewSize / 2, "the blue square between");
    ExpectPixelColor({255, 0, 0}, kViewSize / 2 + 8, kViewSize / 2, "the other red square");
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
    // No material, or one whose shader is gone: the queue takes the default material; a zero
    // scale leaves the object out.
    Place("Plain", Square(4.0f), nullptr, {0, 0, 0});
    Material& shaderless = Unlit({0, 0, 255});
    shaderless.SetShader(nullptr);
    Place("Shaderless", Square(4.0f), &shaderless, {0, 0, 0});
    Place("Flat", Square(4.0f), &Unlit({255, 0, 0}), {0, 0, -1}, {0, 0, 0});
    RenderFrame();
    const RenderQueue& queue = camera.GetRenderLoop().GetOpaqueQueue();
    ASSERT_EQ(2u, queue.size());
    EXPECT_EQ(Material::GetDefaultMaterial(), queue[0].material);
    EXPECT_EQ(Material::GetDefaultMaterial(), queue[1].material);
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

TEST_F(CameraRenderTest, PointLightAddsItsPassOnlyInsideItsScissorRectangle)
{
    GetQualitySettingsPtr()->SetPixelLightCount(4);
    Viewer("Eye", {0, 0, 0});
    // The base pass draws dark red; the additive pass adds full blue wherever it draws, so the
    // blue pixels show where the scissor let it through.
    Material& lit = *Material::CreateWithShaderText("Shader \"BaseAddBlue\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Cull Off "
                                                    "Color (0.5, 0, 0, 1) } Pass { Tags { \"LightMode\"=\"ForwardAdd\" } Cull Off ZTest LEqual "
                                                    "Blend One One Color (0, 0, 1, 1) } } }",
                                                    0);
    Place("Wall", Square(12.0f), &lit, {0, 0, 0});
    Light& point = MakeSceneLight(kLightTypePoint, {2, 0, 0});
    point.SetRange(1.0f);
    EXPECT_EQ(2, RenderFrame()) << "the base pass and one additive pass";
    EXPECT_FALSE(GetGfxDevice().IsScissorEnabled()) << "the scissor is given back";

    // The light's volume is the box of its range around it; the face toward the camera, 9 in front
    // of it, spans x 1 to 3 and y -1 to 1, seen through a 60 degree field of view on 32 pixels.
    const float unitsPerHalfView = 9.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    auto pixel = [unitsPerHalfView](float world) { return (world / unitsPerHalfView + 1.0f) * 0.5f * kViewSize; };
    const int left = int(std::ceil(pixel(1.0f))) + 1, right = int(std::floor(pixel(3.0f))) - 1;
    const int bottom = int(std::ceil(pixel(-1.0f))) + 1, top = int(std::floor(pixel(1.0f))) - 1;
    ASSERT_LT(left, right);
    for (int x = left; x <= right; ++x)
        for (int y = bottom; y <= top; ++y)
            ExpectPixelColor({128, 0, 255}, x, y, "inside the light's rectangle");
    const int middleX = (left + right) / 2, middleY = (bottom + top) / 2;
    for (const auto& outside : {std::array<int, 2>{left - 3, middleY}, {right + 3, middleY}, {middleX, bottom - 3}, {middleX, top + 3}, {4, 4}})
        ExpectPixelColor({128, 0, 0}, outside[0], outside[1], "outside the light's rectangle");

    // Without a pixel light there is no additive pass.
    GetQualitySettingsPtr()->SetPixelLightCount(0);
    EXPECT_EQ(1, RenderFrame());
    ExpectPixelColor({128, 0, 0}, middleX, middleY, "the base pass only");
}

// Two entries that differ in one key, and which of them each path's ordering puts first: the
// forward and vertex-lit opaque and transparent orderings over pass records, then the light
// pre-pass ordering over entries (0: neither, the pre-pass leaves the order open).
TEST_F(CameraRenderTest, EachPathOrdersEntriesByItsOwnKeys)
{
    Material* one = &Unlit({1, 0, 0});
    Material* other = &Unlit({2, 0, 0});
    if (one->GetInstanceID() > other->GetInstanceID())
        std::swap(one, other);
    Material& low = *one;
    Material& high = *other;
    ASSERT_LT(low.GetShader()->GetInstanceID(), high.GetShader()->GetInstanceID());
    struct Side
    {
        RenderQueueEntry entry;
        uint32_t forwardKey, vertexLitKey;
    };
    enum { kFirstPass = 1, kSecondPass = 2 };
    const int a = -1, b = 1, open = 0;
    const struct
    {
        const char* what;
        void (*change)(Side& first, Side& second, Material& low, Material& high);
        int forwardOpaque, forwardTransparent, vertexLitOpaque, vertexLitTransparent, prePass;
    } cases[] = {
        {"sorting layer", [](Side& x, Side& y, Material&, Material&) { x.entry.layering = 0; y.entry.layering = 1; }, a, a, a, a, a},
        {"sorting order", [](Side& x, Side& y, Material&, Material&) { x.entry.layering = 1u << 16; y.entry.layering = 2u << 16; }, a, a, a, a, a},
        {"negative sorting order", [](Side& x, Side& y, Material&, Material&) { x.entry.layering = 0xFFFFu << 16; y.entry.layering = 0; }, a, a, a, a, a},
        {"queue", [](Side& x, Side& y, Material&, Material&) { x.entry.queue = 2000; y.entry.queue = 2100; }, a, a, a, a, a},
        {"first pass", [](Side& x, Side&, Material&, Material&) { x.forwardKey |= kForwardFirstPassBit; x.vertexLitKey |= kVertexLitFirstPassBit; }, a, a, a, a, open},
        {"lightmap", [](Side& x, Side& y, Material&, Material&) { x.entry.lightmapIndex = 0; y.entry.lightmapIndex = 1; }, a, a, a, a, a},
        {"static batch", [](Side& x, Side& y, Material&, Material&) { x.entry.staticBatch = 5; y.entry.staticBatch = 3; }, a, a, b, b, a},
        {"material slot", [](Side& x, Side& y, Material&, Material&) { x.entry.materialSlot = 0; y.entry.materialSlot = 1; }, a, a, a, a, open},
        {"material", [](Side& x, Side& y, Material& l, Material& h) { x.entry.material = &l; y.entry.material = &h; }, a, a, a, a, a},
        // The vertex-lit orderings leave the shader out: the entry index decides.
        {"shader", [](Side& x, Side& y, Material& l, Material& h) { x.entry.shader = l.GetShader(); y.entry.shader = h.GetShader(); }, a, a, b, b, open},
        {"pass", [](Side& x, Side& y, Material&, Material&) { x.forwardKey = x.vertexLitKey = kFirstPass; y.forwardKey = y.vertexLitKey = kSecondPass; }, a, a, a, a, open},
        {"distance", [](Side& x, Side& y, Material&, Material&) { x.entry.sortDistance = -1; y.entry.sortDistance = -4; }, a, b, a, b, a},
        // Transparent parts weigh the distance before the first-pass bit.
        {"distance before first pass", [](Side& x, Side& y, Material&, Material&) {
             x.entry.sortDistance = -1;
             y.entry.sortDistance = -4;
             y.forwardKey |= kForwardFirstPassBit;
             y.vertexLitKey |= kVertexLitFirstPassBit;
         }, b, b, b, b, a},
    };
    for (const auto& c : cases)
    {
        RenderQueueEntry plain = {};
        plain.material = &low;
        plain.shader = low.GetShader();
        plain.queue = 2000;
        Side first{plain, 0, 0}, second{plain, 0, 0};
        c.change(first, second, low, high);
        // The second entry comes first in the queue, so the entry index alone would put it first.
        const RenderQueue queue = {second.entry, first.entry};
        const RenderPassRecord forwardA{1, first.forwardKey}, forwardB{0, second.forwardKey};
        const RenderPassRecord vertexA{1, first.vertexLitKey}, vertexB{0, second.vertexLitKey};
        auto order = [](bool aFirst, bool bFirst) { return aFirst ? -1 : (bFirst ? 1 : 0); };
        EXPECT_EQ(c.forwardOpaque, order(ForwardOpaqueLess(queue, forwardA, forwardB), ForwardOpaqueLess(queue, forwardB, forwardA))) << c.what;
        EXPECT_EQ(c.forwardTransparent, order(ForwardTransparentLess(queue, forwardA, forwardB), ForwardTransparentLess(queue, forwardB, forwardA)))
            << c.what;
        EXPECT_EQ(c.vertexLitOpaque, order(VertexLitOpaqueLess(queue, vertexA, vertexB), VertexLitOpaqueLess(queue, vertexB, vertexA))) << c.what;
        EXPECT_EQ(c.vertexLitTransparent,
                  order(VertexLitTransparentLess(queue, vertexA, vertexB), VertexLitTransparentLess(queue, vertexB, vertexA)))
            << c.what;
        EXPECT_EQ(c.prePass, order(PrePassLess(first.entry, second.entry), PrePassLess(second.entry, first.entry))) << c.what;
    }
}
