// Skyboxes drawn on the device: a six-pass material with one colour per face seen by cameras
// looking along each axis, the whole-cube form of other pass counts, the camera's choice of
// material and the component's stored form. The suite also runs on the ES 2.0 device.
#include "TestSupport/CameraTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/Skybox.h"

#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/ClassRegistry.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShaderSystem.h"

#include "Foundation/Math/Quaternion.h"

#include "TestSupport/HeadlessDevice.h"

#include <array>
#include <cmath>
#include <string>

namespace
{
const int kSize = 32;

typedef std::array<int, 3> RGB;
// The colour of each face of the cube table, in its order: +z, -z, +x, -x, +y, -y.
const RGB kFaceColors[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

std::string PassOf(const RGB& c)
{
    auto unit = [](int v) { return std::to_string(v / 255); };
    return "Pass { ZWrite Off Cull Off Color (" + unit(c[0]) + ", " + unit(c[1]) + ", " + unit(c[2]) + ", 1) } ";
}

RGB ReadSkyPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
    return {rgba[0], rgba[1], rgba[2]};
}

std::string Text(const RGB& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

void ExpectColor(const RGB& expected, const RGB& actual, const std::string& where)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << where << ": " << Text(actual);
}

class SkyboxTest : public HeadlessDeviceSuite<CameraTest, kSize>
{
protected:
    void RegisterMoreClasses() override
    {
        RegisterClass_Shader();
        RegisterClass_Material();
    }
    void SetUp() override
    {
        CameraTest::SetUp();
        Vexil::InitializeShaderSystem();
        Manager().SetWindowRect({0, 0, kSize, kSize});
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle colors[1] = {device.GetBackBufferColorSurface()};
        device.SetRenderTargets(1, colors, device.GetBackBufferDepthSurface(), 0, 0);
        device.SetViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        CameraTest::TearDown();
        Vexil::CleanupShaderSystem();
    }

    // A material whose shader has one pass per colour.
    static Material& MakeMaterial(const std::vector<RGB>& passes)
    {
        std::string text = "Shader \"Sky\" { SubShader { ";
        for (const RGB& color : passes)
            text += PassOf(color);
        text += "} }";
        Material* material = Material::CreateWithShaderText(text, 0);
        EXPECT_NE(material, nullptr);
        return *material;
    }
    // The camera, turned to look along `forward`, cleared black and then drawn its skybox.
    static void DrawLookingAlong(Camera& camera, const Vector3f& forward, const Vector3f& up)
    {
        Quaternionf rotation;
        ASSERT_TRUE(LookRotationToQuaternion(forward, up, rotation));
        Transform& transform = *camera.GetComponent<Transform>();
        transform.SetRotation(rotation);
        ExpectNear(forward, transform.TransformDirection({0, 0, 1}), 1e-4f);
        GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
        ClearWithSkybox(true, &camera);
    }
};

struct View
{
    Vector3f forward, up;
    int face;        // seen in the middle
    int upperFace;   // seen near the top edge with a 120-degree view, -1 for not checked
    int lowerFace;
};
const View kViews[] = {
    {{0, 0, 1}, {0, 1, 0}, 0, 4, 5},  {{0, 0, -1}, {0, 1, 0}, 1, 4, 5}, {{1, 0, 0}, {0, 1, 0}, 2, 4, 5},
    {{-1, 0, 0}, {0, 1, 0}, 3, 4, 5}, {{0, 1, 0}, {0, 0, 1}, 4, 0, 1},  {{0, -1, 0}, {0, 0, 1}, 5, 0, 1},
};
} // namespace

TEST_F(SkyboxTest, SixPassesDrawOneFaceEachWhereTheTablePutsIt)
{
    Camera& camera = MakeCamera("Eye", {3, -2, 7});
    camera.SetClearFlags(kCameraClearSkybox);
    Skybox& skybox = *static_cast<Skybox*>(AddComponentByClassID(camera.GetGameObject(), Skybox::kClassID, nullptr));
    skybox.SetMaterial(&MakeMaterial(std::vector<RGB>(std::begin(kFaceColors), std::end(kFaceColors))));
    ASSERT_EQ(skybox.GetMaterial(), camera.GetSkyboxMaterial());
    camera.SetFov(120.0f);
    for (const View& view : kViews)
    {
        const std::string where = "looking along face " + std::to_string(view.face);
        DrawLookingAlong(camera, view.forward, view.up);
        ExpectColor(kFaceColors[view.face], ReadSkyPixel(kSize / 2, kSize / 2), where);
        // Near the top edge of a 120-degree view the face above the view direction shows.
        ExpectColor(kFaceColors[view.upperFace], ReadSkyPixel(kSize / 2, kSize - 2), where + ", top");
        ExpectColor(kFaceColors[view.lowerFace], ReadSkyPixel(kSize / 2, 1), where + ", bottom");
    }
    // An orthographic camera draws the same cube in perspective: the face ahead fills the middle.
    camera.SetOrthographic(true);
    for (const View& view : kViews)
    {
        DrawLookingAlong(camera, view.forward, view.up);
        ExpectColor(kFaceColors[view.face], ReadSkyPixel(kSize / 2, kSize / 2), "orthographic, face " + std::to_string(view.face));
    }
    EXPECT_TRUE(LoggedErrors().empty());
}

TEST_F(SkyboxTest, OtherPassCountsDrawTheWholeCubeOncePerPass)
{
    Camera& camera = MakeCamera("Eye");
    Skybox& skybox = *static_cast<Skybox*>(AddComponentByClassID(camera.GetGameObject(), Skybox::kClassID, nullptr));
    for (int count : {5, 7})
    {
        // Every pass draws the whole cube, so the last pass's colour is seen in every direction.
        std::vector<RGB> passes(size_t(count), RGB{255, 0, 0});
        passes.back() = {0, 0, 255};
        skybox.SetMaterial(&MakeMaterial(passes));
        for (const View& view : kViews)
        {
            DrawLookingAlong(camera, view.forward, view.up);
            ExpectColor({0, 0, 255}, ReadSkyPixel(kSize / 2, kSize / 2), std::to_string(count) + " passes, face " + std::to_string(view.face));
        }
    }
}

TEST_F(SkyboxTest, TheCameraDrawsItsEnabledSkyboxAndRestoresTheMatrices)
{
    Camera& camera = MakeCamera("Eye");
    Skybox& skybox = *static_cast<Skybox*>(AddComponentByClassID(camera.GetGameObject(), Skybox::kClassID, nullptr));
    EXPECT_EQ(nullptr, camera.GetSkyboxMaterial());
    Material& material = MakeMaterial({{0, 255, 0}});
    skybox.SetMaterial(&material);
    EXPECT_EQ(&material, camera.GetSkyboxMaterial());
    skybox.SetEnabled(false);
    EXPECT_EQ(nullptr, camera.GetSkyboxMaterial());
    // Without a material nothing is drawn.
    GetGfxDevice().Clear(kGfxClearAll, {0, 0, 0, 1}, 1.0f, 0);
    ClearWithSkybox(true, &camera);
    RenderSkybox(nullptr, camera);
    ExpectColor({0, 0, 0}, ReadSkyPixel(kSize / 2, kSize / 2), "no material");

    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world, projection;
    world.SetIdentity();
    world.MakeTranslation({1, 2, 3});
    projection.SetIdentity();
    projection.Get(0, 0) = 0.5f;
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    RenderSkybox(&material, camera);
    ExpectColor({0, 255, 0}, ReadSkyPixel(kSize / 2, kSize / 2), "drawn");
    Matrix4x4f worldAfter, projectionAfter;
    device.GetWorldMatrix(worldAfter);
    device.GetProjectionMatrix(projectionAfter);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(world[i], worldAfter[i]) << i;
        EXPECT_FLOAT_EQ(projection[i], projectionAfter[i]) << i;
    }

    // The stored form keeps the material reference.
    skybox.SetEnabled(true);
    Skybox& loaded = *static_cast<Skybox*>(AddComponentByClassID(MakeCamera("Other").GetGameObject(), Skybox::kClassID, nullptr));
    ReadTransferBytes(WriteTransferBytes(skybox), loaded);
    EXPECT_EQ(&material, loaded.GetMaterial());
}
