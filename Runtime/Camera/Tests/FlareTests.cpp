// Lens flares: the atlas layouts, the records and cameras' brightness arrays, the visibility
// fade with the raycast (a test double standing in for physics), lights' flares, and on the
// device the elements drawn along the line through the screen centre, dimmed by fog (also on
// the ES 2.0 device).
#include "TestSupport/CameraDeviceFixture.h"
#include "TestSupport/ShaderAssetSupport.h"

#include "Camera/Flare.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Camera/RenderSettings.h"

#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/TimeManager.h"
#include "Scene/Transform.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Ray.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Colliders on one layer between the camera and everything: a ray hits when its mask has it.
struct BlockingRaycast : IRaycast
{
    // Batches of segments report no hits and leave the output array untouched, so Raycast below is
    // the only query here that can hide a flare.
    int BatchIntersectSegments(const RaycastSegment*, int, SegmentBatchHit*, int, bool) override { return 0; }
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHitRecord&) override
    {
        // The cast is noted before the answer is worked out, so a test can check a ray's arguments
        // and also that no ray was sent.
        rays.push_back({ray, maxDistance, layerMask});
        // The check for a negative layer comes first because a shift by -1 is undefined. With the
        // mask ~6, a blocker on layer 1 finds its bit clear and the ray misses, while one on layer
        // 0 finds its bit set and the ray hits. The hit record is not filled in.
        return blockerLayer >= 0 && (uint32_t(layerMask) & (1u << blockerLayer)) != 0;
    }
    struct Cast
    {
        Ray ray;
        float distance;
        int mask;
    };
    std::vector<Cast> rays;
    // -1 means that nothing blocks.
    int blockerLayer = -1;
};

// Holds what a flare needs for a frame: its shader, the render settings, a clock with fixed steps
// and the raycast double. A test makes a viewer and a source, stores the source's handle in
// m_Handle and then steps time and rendering together with RunFrames.
class FlareTest : public CameraDeviceTest
{
protected:
    // SetUp creates the script mapper and time manager by class ID and MakeFlare creates textures,
    // so their classes are added to those of the base fixture.
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterClass_ScriptMapper();
        RegisterClass_TimeManager();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
        Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->SetScript(ShaderObjects::ReadSource("Builtin/Internal-Flare.shader"));
        mapper->AddShader(PPtr<Shader>(shader), "Hidden/Internal-Flare");
        m_Settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::kClassID));
        SetManagerInContext(kRenderSettingsIndex, m_Settings);
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::kClassID));
        SetManagerInContext(kTimeManagerIndex, m_Time);
        // A fixed capture rate makes the frame delta independent of the wall clock: at 10 frames a
        // second each update advances 0.1 s, so fades take the same steps on every run.
        m_Time->SetCaptureFramerate(10);
        // The interface is a member of the fixture, so TearDown has to unset it before the fixture
        // is destroyed.
        SetRaycastInterface(&m_Raycast);
    }
    // Clears the context slots in the reverse order of SetUp, before the base fixture is torn
    // down, so none is left pointing at a manager of a finished test.
    void TearDown() override
    {
        SetRaycastInterface(nullptr);
        SetManagerInContext(kTimeManagerIndex, nullptr);
        SetManagerInContext(kRenderSettingsIndex, nullptr);
        SetManagerInContext(kScriptMapperIndex, nullptr);
        CameraDeviceTest::TearDown();
    }
    // A flare of the elements over a white texture used whole (layout 2: a 1 x 1 grid).
    static Flare& MakeFlare(const std::vector<FlareElement>& elements)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1);
        // The 16 bytes are 2 x 2 texels of 4 bytes. White texels let an element show its own
        // colour unchanged.
        std::memset(texture->GetRawImageData(), 255, 16);
        texture->UpdateImageData();
        Flare* flare = CreateObjectFromCode<Flare>();
        flare->SetTexture(texture);
        flare->SetTextureLayout(2);
        flare->GetElements() = elements;
        return *flare;
    }
    // By default an element ignores the source's colour but follows its fade.
    static FlareElement Element(float position, float size, const ColorRGBAf& color, bool useLightColor = false, bool fade = true)
    {
        FlareElement e;
        e.m_Position = position;
        e.m_Size = size;
        e.m_Color = color;
        e.m_UseLightColor = useLightColor;
        e.m_Fade = fade;
        e.m_Zoom = false;
        return e;
    }
    // The position is set once the component already exists, so it reaches the flare record
    // through the transform's change. The flare may be null: the source still gets a record.
    LensFlare& MakeSource(Flare* flare, const Vector3f& position)
    {
        static const char* const kComponents[] = {"Transform", "LensFlare", nullptr};
        GameObject& object = CreateGameObject("Source", kComponents);
        object.GetComponent<Transform>()->SetPosition(position);
        LensFlare& source = *object.GetComponent<LensFlare>();
        source.SetFlare(flare);
        return source;
    }
    Camera& FlareViewer()
    {
        Camera& camera = Viewer("Eye", {0, 0, 0});
        // The flare layer is what gives the camera a brightness array, which RunFrames reads.
        AddComponentByClassID(camera.GetGameObject(), FlareLayer::kClassID, nullptr);
        return camera;
    }
    // Frames until the brightness stops changing; answers the brightness of record 0 each frame.
    std::vector<float> RunFrames(Camera& camera, int frames)
    {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i)
        {
            // Time moves before the render, so each frame fades by a fresh delta.
            m_Time->Update();
            RenderFrame();
            // The array is indexed by the source's handle. It is null for a camera without an
            // enabled flare layer, so a test that has disabled the layer must call RenderFrame
            // directly.
            seen.push_back(GetFlareManager().GetCameraBrightness(camera)->at(size_t(m_Handle)));
        }
        return seen;
    }
    RenderSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    BlockingRaycast m_Raycast;
    int m_Handle = 0;
};

void ExpectRect(const FlareImageRect& expected, const FlareImageRect& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.u0, actual.u0) << what;
    EXPECT_FLOAT_EQ(expected.u1, actual.u1) << what;
    EXPECT_FLOAT_EQ(expected.vBottom, actual.vBottom) << what;
    EXPECT_FLOAT_EQ(expected.vTop, actual.vTop) << what;
}
} // namespace

// The layout function is pure arithmetic, so this test needs no device or scene.
TEST(FlareLayout, ImagesAreCutFromTheAtlasAsTheLayoutSays)
{
    const struct
    {
        int layout;
        unsigned image;
        // Half a texel in u and in v, by which edges are pulled in. The expected values differ by
        // image: the small image of layout 0 is inset on all four sides, the top half of layout 1
        // only on its right and bottom.
        float hx, hy;
        // From layout 2 on, the atlas is a grid of layout - 1 cells a side, counted from the top
        // left while v grows upwards. Layout 5 has 4 cells a side, so image 5 is column 1 and row
        // 1: u from 0.25 to 0.5, v from 0.5 to 0.75.
        FlareImageRect rect;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, {0, 1, 0.5f, 1}, "layout 0: the top half"},
        {0, 1, 0, 0, {0, 0.5f, 0.25f, 0.5f}, "layout 0: the first quarter below"},
        {0, 4, 0.01f, 0.02f, {0.51f, 0.99f, 0.02f, 0.23f}, "layout 0: the last quarter, inset by the half texel"},
        {-5, 1, 0, 0, {0, 0.5f, 0.25f, 0.5f}, "a negative layout reads as 0"},
        {1, 0, 0.01f, 0.02f, {0, 0.99f, 0.52f, 1}, "layout 1: the top half"},
        {1, 2, 0, 0, {0, 0.5f, 0, 0.25f}, "layout 1: the lower left"},
        {1, 6, 0, 0, {0.75f, 1, 0.25f, 0.375f}, "layout 1: a small image"},
        {2, 0, 0, 0, {0, 1, 0, 1}, "layout 2: the whole atlas"},
        {3, 3, 0, 0, {0.5f, 1, 0, 0.5f}, "layout 3: image 3 is the bottom-right quarter"},
        {5, 5, 0, 0, {0.25f, 0.5f, 0.5f, 0.75f}, "layout 5: row 1, column 1 of a 4 x 4 grid"},
    };
    for (const auto& c : cases)
        ExpectRect(c.rect, GetFlareImageRect(c.layout, c.image, c.hx, c.hy), c.what);
}

TEST_F(FlareTest, RecordsAreReusedAndOnlyFlareCamerasHaveBrightness)
{
    Camera& plain = Viewer("Plain", {0, 0, 0});
    Camera& camera = FlareViewer();
    FlareManager& manager = GetFlareManager();
    EXPECT_EQ(nullptr, manager.GetCameraBrightness(plain));
    ASSERT_NE(nullptr, manager.GetCameraBrightness(camera));
    LensFlare& first = MakeSource(nullptr, {0, 0, 0});
    LensFlare& second = MakeSource(nullptr, {1, 1, 1});
    ASSERT_NE(-1, first.GetHandle());
    EXPECT_NE(first.GetHandle(), second.GetHandle());
    // The array is indexed by handle, so its size must exceed the largest handle in use.
    EXPECT_GT(manager.GetCameraBrightness(camera)->size(), size_t(second.GetHandle()));
    // Kept aside because disabling the source resets its own handle to -1.
    const int handle = first.GetHandle();
    first.SetEnabled(false);
    EXPECT_EQ(-1, first.GetHandle());
    // The record stays in place and is only marked free; removing it would shift the records
    // behind it and break their handles.
    EXPECT_FALSE(manager.GetRecords()[size_t(handle)].inUse);
    // The freed record is taken by the next source.
    LensFlare& third = MakeSource(nullptr, {2, 2, 2});
    EXPECT_EQ(handle, third.GetHandle());
    third.GetGameObject().SetLayer(4);
    third.SetIgnoreLayers(0);
    third.SetBrightness(0.25f);
    const FlareRecord& record = manager.GetRecords()[size_t(handle)];
    // The object's layer number becomes a single bit, here 16 for layer 4.
    EXPECT_EQ(1u << 4, record.layerMask);
    EXPECT_EQ(0.25f, record.brightness);
    EXPECT_EQ(2.0f, record.position.z);
    camera.GetComponent<FlareLayer>()->SetEnabled(false);
    EXPECT_EQ(nullptr, manager.GetCameraBrightness(camera));
}

TEST_F(FlareTest, FlaresFadeInOnScreenAndOutAtHalfSpeedBehindColliders)
{
    Camera& camera = FlareViewer();
    LensFlare& source = MakeSource(&MakeFlare({Element(0, 5, {1, 1, 1, 1})}), {0, 0, 20});
    source.SetFadeSpeed(4.0f);
    m_Handle = source.GetHandle();
    m_Time->Update();
    // With a delta of 0.1 s the step is 0.4, so the brightness should go 0.4, 0.8 and then stop at
    // 1.
    const float step = 4.0f * m_Time->GetDeltaTime();
    // A zero step would make the frame counts below divide by zero.
    ASSERT_GT(step, 0.0f);
    std::vector<float> seen = RunFrames(camera, 3);
    EXPECT_NEAR(step, seen[0], 1e-5f);
    EXPECT_NEAR(std::min(2 * step, 1.0f), seen[1], 1e-5f);
    // The ray goes from the camera to the source for exactly the distance, against all layers
    // but the ignored ones (1 and 2 by default).
    ASSERT_FALSE(m_Raycast.rays.empty());
    // The camera stands at z = -10 and the source at z = 20.
    EXPECT_NEAR(30.0f, m_Raycast.rays.back().distance, 1e-4f);
    EXPECT_NEAR(1.0f, m_Raycast.rays.back().ray.m_Direction.z, 1e-5f);
    EXPECT_EQ(~6, m_Raycast.rays.back().mask);
    // Fading at half speed takes 2 / step frames to cross the whole range from 0 to 1, so this
    // count, with one to spare for rounding, is enough in either direction.
    seen = RunFrames(camera, int(2 / step) + 1);
    EXPECT_FLOAT_EQ(1.0f, seen.back());

    // A collider on an ignored layer hides nothing; on another layer the flare fades at half speed.
    m_Raycast.blockerLayer = 1;
    EXPECT_FLOAT_EQ(1.0f, RunFrames(camera, 1).back());
    m_Raycast.blockerLayer = 0;
    seen = RunFrames(camera, 2);
    // Half a step is 0.2, so the two blocked frames give 0.8 and 0.6.
    EXPECT_NEAR(1.0f - step * 0.5f, seen[0], 1e-5f);
    EXPECT_NEAR(1.0f - step, seen[1], 1e-5f);
    seen = RunFrames(camera, int(2 / step) + 1);
    EXPECT_FLOAT_EQ(0.0f, seen.back());

    // Off screen it fades out too, without a ray.
    m_Raycast.blockerLayer = -1;
    RunFrames(camera, int(2 / step) + 1);
    source.GetComponent<Transform>()->SetPosition({0, 0, -30});
    // Emptied after the source has moved behind the camera, so any ray found below was sent by the
    // next frame.
    m_Raycast.rays.clear();
    EXPECT_NEAR(1.0f - step * 0.5f, RunFrames(camera, 1).back(), 1e-5f);
    EXPECT_TRUE(m_Raycast.rays.empty());

    // A negative fade speed never takes the brightness out of [0, 1].
    source.SetFadeSpeed(-4.0f);
    source.GetComponent<Transform>()->SetPosition({0, 0, 20});
    for (float b : RunFrames(camera, 3))
        EXPECT_TRUE(b >= 0.0f && b <= 1.0f) << b;
}

TEST_F(FlareTest, DirectionalSourcesAreTestedFarAwayAgainstTheirDirection)
{
    Camera& camera = FlareViewer();
    LensFlare& source = MakeSource(&MakeFlare({Element(0, 50, {1, 1, 1, 1})}), {0, 0, 0});
    source.SetDirectional(true);
    // Shining along -z, so the source lies ahead of the camera.
    source.GetComponent<Transform>()->SetRotation(FromToRotationQuaternion({0, 0, 1}, {0, 0, -1}));
    m_Handle = source.GetHandle();
    EXPECT_FLOAT_EQ(1.0f, RunFrames(camera, 10).back());
    ASSERT_FALSE(m_Raycast.rays.empty());
    // A directional source has no distance of its own, so a fixed 10000 is used, along the reverse
    // of the direction it shines in.
    EXPECT_FLOAT_EQ(10000.0f, m_Raycast.rays.back().distance);
    EXPECT_NEAR(1.0f, m_Raycast.rays.back().ray.m_Direction.z, 1e-5f);
    ExpectPixelColor({255, 255, 255}, kViewSize / 2, kViewSize / 2, "the source ahead");
    // Shining along +z it lies behind the camera: not on screen.
    source.GetComponent<Transform>()->SetRotation({0, 0, 0, 1});
    m_Raycast.rays.clear();
    // The 40 frames leave ample time to fade out at half speed, and not one of them may cast a
    // ray.
    RunFrames(camera, 40);
    EXPECT_TRUE(m_Raycast.rays.empty());
    ExpectPixelColor({0, 0, 0}, kViewSize / 2, kViewSize / 2, "the source behind");
    (void)camera;
}

TEST_F(FlareTest, ElementsLieAlongTheLineThroughTheCentreAndTakeTheirColours)
{
    Camera& camera = FlareViewer();
    // The source sits half-way to the right edge of the view.
    const float halfWidth = 30.0f * std::tan(0.5236f);
    LensFlare& source = MakeSource(&MakeFlare({Element(0, 10, {1, 0, 0, 1}), Element(1, 10, {0, 1, 0, 1}), Element(2, 10, {0, 0, 1, 1})}),
                                   {halfWidth * 0.5f, 0, 20});
    m_Handle = source.GetHandle();
    RunFrames(camera, 10);
    // An element's offset from the centre is (1 - position) times that of the source. The source
    // is 8 pixels right of the centre at 16, so positions 0, 1 and 2 land at 24, 16 and 8.
    ExpectPixelColor({255, 0, 0}, 24, kViewSize / 2, "position 0 on the source");
    ExpectPixelColor({0, 255, 0}, 16, kViewSize / 2, "position 1 on the centre");
    ExpectPixelColor({0, 0, 255}, 7, kViewSize / 2, "position 2 mirrored");

    // At brightness 0.5 an element without the light colour is dimmed whatever its fade says; one
    // with the light colour and no fade keeps it whole.
    source.SetBrightness(0.5f);
    source.SetColor({1, 1, 0, 1});
    source.GetFlare()->GetElements() = {Element(0, 10, {1, 1, 1, 1}, false, false), Element(2, 10, {1, 0.5f, 1, 1}, true, false)};
    // One frame is enough, since the visibility fade has already ended.
    RunFrames(camera, 1);
    ExpectPixelColor({128, 128, 128}, 24, kViewSize / 2, "dimmed");
    // The element's (1, 0.5, 1) times the light's (1, 1, 0) gives (1, 0.5, 0). With the fade
    // switched on below, the brightness of 0.5 halves that to (128, 64, 0).
    ExpectPixelColor({255, 128, 0}, 7, kViewSize / 2, "light colour, no fade");
    source.GetFlare()->GetElements()[1].m_Fade = true;
    RunFrames(camera, 1);
    ExpectPixelColor({128, 64, 0}, 7, kViewSize / 2, "light colour, faded");

    // A camera without a flare layer draws no flares.
    camera.GetComponent<FlareLayer>()->SetEnabled(false);
    // RunFrames can't be used here, because the brightness array went away with the layer.
    RenderFrame();
    ExpectPixelColor({0, 0, 0}, 24, kViewSize / 2, "no flare layer");
}

TEST_F(FlareTest, FogDimsFlaresByTheFogFactorOfTheirDepth)
{
    Camera& camera = FlareViewer();
    // Keeps the far plane well beyond the source, whose depth is 100.
    camera.SetFar(1000.0f);
    LensFlare& source = MakeSource(&MakeFlare({Element(0, 20, {1, 1, 1, 1})}), {0, 0, 90});
    m_Handle = source.GetHandle();
    m_Settings->SetFogDensity(0.01f);
    m_Settings->SetUseFog(true);
    RunFrames(camera, 10);
    // 100 in front of the camera at density 0.01: 1 - (1 - e^-1), about 37 %.
    const int expected = int(std::exp(-1.0) * 255.0 + 0.5);
    ExpectPixelColor({expected, expected, expected}, kViewSize / 2, kViewSize / 2, "in fog");
    source.GetFlare()->SetUseFog(false);
    RunFrames(camera, 1);
    ExpectPixelColor({255, 255, 255}, kViewSize / 2, kViewSize / 2, "a flare that ignores fog");
}

TEST_F(FlareTest, LightsWithAFlareRegisterItWithTheRenderSettingsStrength)
{
    Light& light = MakeSceneLight(kLightTypeDirectional, {1, 2, 3});
    EXPECT_EQ(-1, light.GetFlareHandle());
    // Strength and fade speed are set before the light gets its flare, so they are in place when
    // the record is made.
    m_Settings->SetFlareStrength(0.75f);
    m_Settings->SetFlareFadeSpeed(5.0f);
    light.SetColor({1, 0.5f, 0.25f, 1});
    light.SetFlare(&MakeFlare({Element(0, 1, {1, 1, 1, 1})}));
    // An assertion, because a handle of -1 turned into an index would read far outside the
    // records.
    ASSERT_NE(-1, light.GetFlareHandle());
    const FlareRecord& record = GetFlareManager().GetRecords()[size_t(light.GetFlareHandle())];
    EXPECT_TRUE(record.directional);
    EXPECT_EQ(0.75f, record.brightness);
    EXPECT_EQ(5.0f, record.fadeSpeed);
    // Bits 1 and 2, the same layers a flare component ignores by default.
    EXPECT_EQ(6u, record.ignoreLayers);
    EXPECT_FLOAT_EQ(light.GetFinalColor().g, record.color.g);
    // For a directional light the record's position holds the direction it shines in, not the
    // place of the light, whose z is 3.
    EXPECT_NEAR(1.0f, record.position.z, 1e-5f);
    const int handle = light.GetFlareHandle();
    light.SetEnabled(false);
    EXPECT_EQ(-1, light.GetFlareHandle());
    EXPECT_FALSE(GetFlareManager().GetRecords()[size_t(handle)].inUse);
}
