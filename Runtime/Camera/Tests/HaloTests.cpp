// Halos: the records' handles, the strip of 21 vertices per halo with its near fade, the
// per-frame limit, lights' halos, and on the device the halo drawn by the cameras (also on the
// ES 2.0 device).
#include "TestSupport/CameraDeviceFixture.h"
#include "TestSupport/ShaderAssetSupport.h"

#include "Camera/Halo.h"
#include "Camera/Light.h"
#include "Camera/RenderManager.h"
#include "Camera/RenderSettings.h"

#include "GfxDevice/GfxDevice.h"
#include "Images/TextureFormat.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Puts the halo shader, the render settings and a new halo manager in place for each test. Tests
// either drive m_Manager directly or go through Halo and Light components, which keep their
// records in that same manager.
class HaloTest : public CameraDeviceTest
{
protected:
    // SetUp creates the script mapper by class ID and UseFlatFalloff creates a texture, so both
    // classes must be known.
    void RegisterMoreClasses() override
    {
        CameraDeviceTest::RegisterMoreClasses();
        RegisterClass_Texture2D();
        RegisterClass_ScriptMapper();
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ScriptMapper::kClassID));
        SetManagerInContext(kScriptMapperIndex, mapper);
        Shader* shader = static_cast<Shader*>(Object::CreateObjectOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->SetScript(ShaderObjects::ReadSource("Builtin/Internal-Halo.shader"));
        mapper->AddShader(PPtr<Shader>(shader), "Hidden/Internal-Halo");
        m_Settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(RenderSettings::kClassID));
        SetManagerInContext(kRenderSettingsIndex, m_Settings);
        m_Manager = static_cast<HaloManager*>(CreateGameManagerFromCode(HaloManager::kClassID));
        SetManagerInContext(kHaloManagerIndex, m_Manager);
    }
    // Empties the slots in the reverse order of SetUp, with the base fixture last.
    void TearDown() override
    {
        SetManagerInContext(kHaloManagerIndex, nullptr);
        SetManagerInContext(kRenderSettingsIndex, nullptr);
        SetManagerInContext(kScriptMapperIndex, nullptr);
        CameraDeviceTest::TearDown();
    }
    Halo& MakeHalo(const Vector3f& position, float size, const ColorRGBA32& color)
    {
        static const char* const kComponents[] = {"Transform", "Halo", nullptr};
        GameObject& object = CreateGameObject("Glow", kComponents);
        object.GetComponent<Transform>()->SetPosition(position);
        Halo& halo = *object.GetComponent<Halo>();
        // The component already holds its record at this point, so size and colour reach the
        // manager as updates.
        halo.SetSize(size);
        halo.SetColor(color);
        return halo;
    }
    // A falloff of 1 everywhere, so a halo's pixels show its colour.
    void UseFlatFalloff()
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        texture->InitTexture(2, 2, kTexFormatAlpha8, 0, 1);
        // Alpha8 takes one byte a texel, so 2 x 2 texels are 4 bytes.
        std::memset(texture->GetRawImageData(), 255, 4);
        texture->UpdateImageData();
        m_Settings->SetHaloTexture(texture);
    }
    RenderSettings* m_Settings = nullptr;
    HaloManager* m_Manager = nullptr;
};

// The default mask of 1 is layer 0. The channels all differ, so a swapped pair would show; the
// handle is fixed at 1.
HaloRecord Record(const Vector3f& position, float size, int layerMask = 1)
{
    return {position, {200, 100, 50, 255}, size, 1, layerMask};
}
} // namespace

TEST_F(HaloTest, HandlesGrowFromTheLastRecordAndDeletingKeepsTheOrder)
{
    // Handles start at 1, as 0 means no record. A new one is the last record's handle plus one.
    EXPECT_EQ(1, m_Manager->AddHalo());
    EXPECT_EQ(2, m_Manager->AddHalo());
    EXPECT_EQ(3, m_Manager->AddHalo());
    m_Manager->DeleteHalo(2);
    ASSERT_EQ(2u, m_Manager->GetRecords().size());
    // Handle 3 moves down to index 1, so a handle is an identity to search for, not an index.
    EXPECT_EQ(3, m_Manager->GetRecords()[1].handle);
    m_Manager->DeleteHalo(3);
    // The last handle is taken again.
    EXPECT_EQ(2, m_Manager->AddHalo());
    const HaloRecord& fresh = m_Manager->GetRecords().back();
    EXPECT_EQ((ColorRGBA32{0, 0, 0, 255}), fresh.color);
    EXPECT_EQ(1.0f, fresh.size);
    EXPECT_EQ(1, fresh.layerMask);
    // No record has handle 7, so the update is ignored and the last record keeps its size of 1.
    m_Manager->UpdateHalo(7, {1, 2, 3}, {1, 2, 3, 4}, 9.0f, 2);
    EXPECT_EQ(1.0f, m_Manager->GetRecords().back().size);

    // A halo component holds a record while it runs.
    Halo& halo = MakeHalo({4, 5, 6}, 2.5f, {10, 20, 30, 40});
    halo.GetGameObject().SetLayer(3);
    halo.GetComponent<Transform>()->SetPosition({4, 5, 7});
    ASSERT_NE(0, halo.GetHandle());
    const HaloRecord& record = m_Manager->GetRecords().back();
    EXPECT_EQ(halo.GetHandle(), record.handle);
    EXPECT_EQ(7.0f, record.position.z);
    EXPECT_EQ(2.5f, record.size);
    EXPECT_EQ((ColorRGBA32{10, 20, 30, 40}), record.color);
    // The component's layer number is stored as a bit, 8 for layer 3.
    EXPECT_EQ(1 << 3, record.layerMask);
    halo.SetEnabled(false);
    EXPECT_EQ(0, halo.GetHandle());
    EXPECT_EQ(2u, m_Manager->GetRecords().size());
}

TEST_F(HaloTest, TheStripFadesBetweenOneAndTwoSizesAndSkipsWhatIsTooNear)
{
    // With an identity view, positions are already in view space, where the camera looks along -z:
    // z = -1.5 is 1.5 in front.
    Matrix4x4f view;
    view.SetIdentity();
    // A NaN makes every ordered comparison false, so a plain check for being too near would let
    // such a halo through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        HaloRecord record;
        // The near limit is inclusive: at exactly one size the halo still takes its vertices, with
        // a colour faded to zero.
        bool drawn;
        // All four channels fade, alpha included. Half-way between one and two sizes the factor is
        // 129 / 256: 200 * 129 = 25800, shifted right by 8, gives 100, so the whole colour is
        // (100, 50, 25, 128).
        ColorRGBA32 color;
        const char* what;
    } cases[] = {
        {Record({0, 0, -1.5f}, 1.0f), true, {(200 * 129) >> 8, (100 * 129) >> 8, (50 * 129) >> 8, (255 * 129) >> 8}, "1.5 sizes away"},
        {Record({0, 0, -2.0f}, 1.0f), true, {200, 100, 50, 255}, "2 sizes away"},
        {Record({0, 0, -30.0f}, 1.0f), true, {200, 100, 50, 255}, "far away"},
        {Record({0, 0, -1.0f}, 1.0f), true, {0, 0, 0, 0}, "exactly one size away"},
        {Record({0, 0, -0.9f}, 1.0f), false, {}, "closer than its size"},
        {Record({0, 0, 5.0f}, 1.0f), false, {}, "behind the camera"},
        {Record({0, 0, -5.0f}, 1.0f, 1 << 4), false, {}, "on a culled layer"},
        {Record({0, 0, -5.0f}, nan), false, {}, "a size that is not a number"},
    };
    for (const auto& c : cases)
    {
        HaloVertex vertices[kHaloStripVertices];
        // The result counts halos, not vertices. A skipped halo leaves the array unwritten, so the
        // colours are read only for drawn cases.
        ASSERT_EQ(c.drawn ? 1 : 0, WriteHaloStrip(&c.record, 1, view, ~(1u << 4), vertices)) << c.what;
        if (c.drawn)
        {
            for (const HaloVertex& vertex : vertices)
                EXPECT_EQ(c.color, vertex.color) << c.what;
        }
    }

    // The 21 vertices around the centre, from a camera at (0, 0, 10) looking along -z.
    view.MakeTranslation({0, 0, -10});
    HaloRecord record = Record({1, 2, -2}, 2.0f);
    HaloVertex strip[kHaloStripVertices];
    ASSERT_EQ(1, WriteHaloStrip(&record, 1, view, ~0u, strip));
    // The view moves z = -2 to -12, six sizes away and so unfaded. The centre is pulled a third of
    // the size towards the camera, to about -11.33, which makes the halo a shallow cone.
    const float z = -12.0f, cz = -12.0f + 0.333f * 2.0f;
    // Each row is x, y, z, u, v. The centre comes between neighbouring rim points, so a triangle
    // strip acts as a fan: eight triangles have area and the others collapse. The first rim point
    // returns at the end to close the ring, and the doubled centre at both ends would join strips
    // without visible triangles. Rim points lie one size from the centre on each axis, so x from
    // -1 to 3 maps to u from 0 to 1.
    const float expected[kHaloStripVertices][5] = {
        {1, 2, cz, 0.5f, 0.5f}, {1, 2, cz, 0.5f, 0.5f}, {-1, 2, z, 0, 0.5f}, {1, 2, cz, 0.5f, 0.5f}, {-1, 0, z, 0, 0},
        {1, 2, cz, 0.5f, 0.5f}, {1, 0, z, 0.5f, 0},     {1, 2, cz, 0.5f, 0.5f}, {3, 0, z, 1, 0},      {1, 2, cz, 0.5f, 0.5f},
        {3, 2, z, 1, 0.5f},     {1, 2, cz, 0.5f, 0.5f}, {3, 4, z, 1, 1},        {1, 2, cz, 0.5f, 0.5f}, {1, 4, z, 0.5f, 1},
        {1, 2, cz, 0.5f, 0.5f}, {-1, 4, z, 0, 1},       {1, 2, cz, 0.5f, 0.5f}, {-1, 2, z, 0, 0.5f},  {1, 2, cz, 0.5f, 0.5f},
        {1, 2, cz, 0.5f, 0.5f},
    };
    for (int i = 0; i < kHaloStripVertices; ++i)
    {
        const HaloVertex& v = strip[i];
        EXPECT_NEAR(expected[i][0], v.position.x, 1e-5f) << i;
        EXPECT_NEAR(expected[i][1], v.position.y, 1e-5f) << i;
        EXPECT_NEAR(expected[i][2], v.position.z, 1e-5f) << i;
        // The texture coordinates are the constants 0, 0.5 and 1, so they are compared exactly.
        EXPECT_EQ(expected[i][3], v.u) << i;
        EXPECT_EQ(expected[i][4], v.v) << i;
    }
}

TEST_F(HaloTest, CamerasDrawTheHaloFadedByDepthAndNeverTooNear)
{
    UseFlatFalloff();
    Camera& camera = Viewer("Eye", {0, 0, 0});
    // At (0, 0, 5) the halo is 15 in front of the camera.
    Halo& halo = MakeHalo({0, 0, 5}, 4.0f, {200, 100, 50, 255});
    const struct
    {
        // The depth stays 15 and the size changes: 15 / 4 = 3.75 sizes, 15 / 10 = 1.5 and 15 / 16
        // is below one.
        float size;
        Color3 expected;
        const char* what;
    } cases[] = {
        {4.0f, {200, 100, 50}, "more than two sizes away"},
        {10.0f, {(200 * 129) >> 8, (100 * 129) >> 8, (50 * 129) >> 8}, "1.5 sizes away"},
        {16.0f, {0, 0, 0}, "nearer than its size"},
    };
    for (const auto& c : cases)
    {
        halo.SetSize(c.size);
        RenderFrame();
        ExpectPixelColor(c.expected, kViewSize / 2, kViewSize / 2, c.what);
    }
    // A layer the camera culls, and a render with a replacement shader, draw no halo.
    halo.SetSize(4.0f);
    halo.GetGameObject().SetLayer(6);
    camera.SetCullingMask(~(1u << 6));
    RenderFrame();
    ExpectPixelColor({0, 0, 0}, kViewSize / 2, kViewSize / 2, "culled layer");
    // Bringing the layer back shows that the mask alone had hidden the halo.
    camera.SetCullingMask(~0u);
    RenderFrame();
    ExpectPixelColor({200, 100, 50}, kViewSize / 2, kViewSize / 2, "layer rendered again");
    // Disabled, so that the explicit Render below is the only one.
    camera.SetEnabled(false);
    // Wipes the halo of the previous frame, which could otherwise be taken for one drawn by the
    // replacement render.
    GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    camera.Render(0, Unlit({0, 0, 255}).GetShader());
    ExpectPixelColor({0, 0, 0}, kViewSize / 2, kViewSize / 2, "replacement render");
}

TEST_F(HaloTest, AtMost3120HalosAreDrawnInAFrame)
{
    Viewer("Eye", {0, 0, 0});
    // One halo more than the limit. At a depth of 30 and a size of 0.1, none is dropped for being
    // too near.
    for (int i = 0; i < 3121; ++i)
        m_Manager->UpdateHalo(m_Manager->AddHalo(), {0, 0, 20}, {1, 1, 1, 255}, 0.1f, 1);
    GfxDevice& device = GetGfxDevice();
    device.ResetFrameStats();
    Manager().RenderFrame();
    // The scene has nothing else to draw, so the count is 3120 * 21 = 65520. The extra halo would
    // have made it 65541, past the 65536 vertices that 16-bit indices can address.
    EXPECT_EQ(3120 * kHaloStripVertices, device.GetFrameStats().vertices);
}

TEST_F(HaloTest, LightsWithAHaloRegisterItWithTheirColourAndRange)
{
    Light& light = MakeSceneLight(kLightTypePoint, {1, 2, 3});
    EXPECT_EQ(0, light.GetHaloHandle());
    m_Settings->SetHaloStrength(0.5f);
    light.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    light.SetIntensity(1.0f);
    light.SetRange(8.0f);
    light.SetDrawHalo(true);
    // Asserted first, because back() needs at least one record.
    ASSERT_NE(0, light.GetHaloHandle());
    const HaloRecord& record = m_Manager->GetRecords().back();
    EXPECT_EQ(light.GetHaloHandle(), record.handle);
    // The size is the halo strength times the light's range: 0.5 * 8.
    EXPECT_EQ(4.0f, record.size);
    EXPECT_EQ(3.0f, record.position.z);
    // Each component times strength, intensity and alpha: 0.5, 0.25, 0, 0.5.
    EXPECT_EQ((ColorRGBA32{128, 64, 0, 128}), record.color);
    light.SetEnabled(false);
    EXPECT_EQ(0, light.GetHaloHandle());
    // The light held the only record, so turning it off leaves the manager empty.
    EXPECT_TRUE(m_Manager->GetRecords().empty());
}
