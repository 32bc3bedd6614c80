// The first level as the data builder writes it, culled by the level's camera and drawn renderer
// by renderer through each visible one's Render with a test pass, on the headless device at the
// level of this run (ES 3.0, or 2.0 when the driver is told so).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DemoData/DemoDataWriter.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/PixelCoverage.h"
#include "RegisterCoreEngineClasses.h"
#include "TestSupport/SceneRuntime.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/CullResults.h"
#include "Camera/RenderManager.h"
#include "Foundation/Files/PathUtilities.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Renderers/SkinnedMeshRenderer.h"
#include "Scene/GameObject.h"
#include "Scene/Transform.h"
#include "Foundation/Math/Quaternion.h"
#include "Scene/GameObjectUtility.h"
#include "Scene/MessageHandler.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

namespace
{
const int kScreen = 128;

class DemoSceneDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTemporaryFolder("demoscenedraw");
        InitObjectRuntime();
        // The camera classes first: the camera's class hook installs the render manager that
        // the graphics settings' own hook then makes.
        RegisterCameraClasses();
        RegisterCoreEngineClasses();
        RegisterClass_Mesh();
        RegisterClass_Renderer();
        RegisterClass_MeshFilter();
        RegisterClass_MeshRenderer();
        RegisterClass_SkinnedMeshRenderer();
        RunClassRegistrations();
        InitManagerContext();
        std::string error;
        ASSERT_TRUE(WriteDemoDataFolder(m_Folder, DemoDataOptions(), &error)) << error;
        // Then the engine as it runs: the class hooks (the render manager, the renderer scene),
        // the messages and the loader.
        CreateMessageHandler();
        RunClassInitCallbacks();
        RunClassPostInitCallbacks();
        BuildMessageTable();
        CreatePersistentManager();
        m_BaseFolder = GetBaseFolder();
        SetBaseFolder(m_Folder);
        ORBEL_START_HEADLESS_DEVICE(kScreen, kScreen);
    }
    void TearDown() override
    {
        // The loaded meshes let go of their device buffers before the device goes.
        DeleteLiveObjects();
        CleanupPersistentManager();
        StopHeadlessDevice();
        SetBaseFolder(m_BaseFolder);
        RunClassCleanupCallbacks();
        DestroyMessageHandler();
        CleanupObjectRuntime();
        std::filesystem::remove_all(m_Folder);
    }

    // The level's game objects by name, read as a level is read; the shared assets they name
    // load from the data folder.
    std::map<std::string, GameObject*> LoadFirstLevel()
    {
        std::map<std::string, GameObject*> byName;
        for (Object* object : ReadLevelFile(m_Folder + "/mainData"))
            if (object->GetClassID() == GameObject::kClassID)
                byName[object->GetName()] = static_cast<GameObject*>(object);
        return byName;
    }

    std::string m_Folder;
    std::string m_BaseFolder;
};

// Where a world point lands on the screen through the camera, in pixels from the bottom left.
void ProjectToPixel(const Camera& camera, const Vector3f& point, int& x, int& y)
{
    const Vector3f view = camera.GetWorldToCameraMatrix().MultiplyPoint3(point);
    const Matrix4x4f& projection = camera.GetProjectionMatrix();
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = projection.Get(row, 0) * view.x + projection.Get(row, 1) * view.y + projection.Get(row, 2) * view.z + projection.Get(row, 3);
    x = int((clip[0] / clip[3] * 0.5f + 0.5f) * kScreen);
    y = int((clip[1] / clip[3] * 0.5f + 0.5f) * kScreen);
}
} // namespace

TEST_F(DemoSceneDrawTest, TheFirstLevelCulledByItsCameraShowsEachMeshThroughFilterAndRenderer)
{
    std::map<std::string, GameObject*> level = LoadFirstLevel();
    ASSERT_EQ(level.count("Main Camera"), 1u);
    GameObject& eye = *level["Main Camera"];
    Camera* camera = eye.GetComponent<Camera>();
    if (camera == nullptr)
        camera = static_cast<Camera*>(AddComponentByName(eye, "Camera", nullptr));
    ASSERT_NE(camera, nullptr);
    GetRenderManager().SetWindowRect({0, 0, float(kScreen), float(kScreen)});

    // Each renderer draws in a colour of its own, through its property block.
    const std::map<std::string, ColorRGBAf> colors = {{"Ground", {1, 0, 0, 1}},
                                                      {"Body", {0, 1, 0, 1}},
                                                      {"Wheel Front", {0, 0, 1, 1}},
                                                      {"Wheel Back", {1, 1, 0, 1}}};
    for (const auto& [name, color] : colors)
    {
        ASSERT_EQ(level.count(name), 1u) << name;
        Renderer* renderer = level[name]->GetComponent<Renderer>();
        ASSERT_NE(renderer, nullptr) << name;
        MaterialPropertyBlock block;
        const float tint[4] = {color.r, color.g, color.b, color.a};
        block.AddVector(FastPropertyName("_Tint"), tint);
        renderer->SetPropertyBlock(block);
    }

    Renderer::FlushPendingRenderers();
    CullResults culled;
    CullCamera(*camera, culled);
    std::map<std::string, Renderer*> visible;
    for (const VisibleNode& node : culled.nodes)
    {
        Renderer* renderer = static_cast<Renderer*>(node.renderer);
        visible[renderer->GetGameObject().GetName()] = renderer;
    }
    for (const auto& [name, color] : colors)
        EXPECT_EQ(visible.count(name), 1u) << name;

    // The test pass stands in for the renderers' materials: the tint alone, depth tested.
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    SetHeadlessDrawStates(kCullOff);
    DepthStateDesc depth;
    depth.depthWrite = 1;
    depth.depthFunc = kFuncLess;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    PropertyUsage usage;
    GpuProgramCreateOutput pass;
    pass.propertyUsage = &usage;
    GpuProgram* program = UseHeadlessVertexColorProgram(pass, false);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(pass.channelBinding, nullptr);
    for (const VisibleNode& node : culled.nodes)
    {
        device.SetWorldMatrixAndType(node.transformInfo.worldMatrix, node.transformInfo.transformType);
        for (int slot = 0; slot < node.renderer->GetMaterialCount(); ++slot)
            node.renderer->Render(node.renderer->GetSubsetIndex(slot), *pass.channelBinding);
    }
    std::vector<uint8_t> screen(size_t(kScreen * kScreen * 4));
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, kScreen, kScreen, screen.data()));
    static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(nullptr, nullptr, nullptr);
    device.DestroyGpuProgram(program);

    // Each mesh shows its renderer's colour at the centre of its bounds and low on their near
    // side (where the wheels stand before the ground behind them): nothing else in the level
    // stands before those points from where the camera looks.
    for (const auto& [name, color] : colors)
    {
        SCOPED_TRACE(name);
        if (visible.count(name) == 0)
            continue;
        const AABB& bounds = visible[name]->GetWorldAABB();
        const Vector3f low = bounds.m_Center - Vector3f{0, 0.8f * bounds.m_Extent.y, 0.8f * bounds.m_Extent.z};
        for (const Vector3f& point : {bounds.m_Center, low})
        {
            int x = 0, y = 0;
            ProjectToPixel(*camera, point, x, y);
            ASSERT_TRUE(x >= 0 && x < kScreen && y >= 0 && y < kScreen) << x << "," << y;
            const uint8_t* pixel = &screen[size_t((y * kScreen + x) * 4)];
            EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}),
                      (std::vector<int>{int(color.r * 255), int(color.g * 255), int(color.b * 255)}))
                << "at " << x << "," << y;
        }
    }
}

// The rider's skinned body with its front bone turned: the pixels drawn are those of the bent
// shape, each vertex placed by its bones' world matrices and bind poses as worked out here.
TEST_F(DemoSceneDrawTest, TheRidersBodyDrawnWithABoneTurnedCoversItsBentShape)
{
    std::map<std::string, GameObject*> level = LoadFirstLevel();
    ASSERT_EQ(level.count("Body"), 1u);
    ASSERT_EQ(level.count("Body Front Bone"), 1u);
    SkinnedMeshRenderer* body = level["Body"]->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    Camera* camera = level["Main Camera"]->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    GetRenderManager().SetWindowRect({0, 0, float(kScreen), float(kScreen)});
    // Closer than the level places it, so the body covers enough pixels to judge.
    static_cast<Transform*>(level["Main Camera"]->GetTransformPtr())->SetLocalPosition(Vector3f{0, 2, -3});
    Transform* front = static_cast<Transform*>(level["Body Front Bone"]->GetTransformPtr());
    const float angle = 0.6f;   // radians about z: the front half lifts
    front->SetLocalRotation(Quaternionf{0, 0, std::sin(angle * 0.5f), std::cos(angle * 0.5f)});

    Mesh* mesh = body->GetCachedMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(body->GetBones().size(), 2u);
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->GetVertices(positions.data());
    std::vector<float> corners;
    {
        Matrix4x4f skin[2];
        for (int b = 0; b < 2; ++b)
        {
            skin[b] = body->GetBones()[size_t(b)].Resolve()->GetLocalToWorldMatrix();
            skin[b].MultiplyInPlace(mesh->GetBindPoses()[uint32_t(b)]);
        }
        std::vector<Vector3f> world(positions.size());
        for (size_t v = 0; v < positions.size(); ++v)
        {
            const BoneInfluence& influence = mesh->GetSkin()[uint32_t(v)];
            world[v] = Vector3f{0, 0, 0};
            for (int k = 0; k < 4; ++k)
                if (influence.weight[k] > 0)
                    world[v] = world[v] + skin[influence.boneIndex[k]].MultiplyPoint3(positions[v]) * influence.weight[k];
        }
        MeshIndexList triangles;
        mesh->GetTriangles(triangles);
        for (uint32_t index : triangles)
        {
            const Vector3f view = camera->GetWorldToCameraMatrix().MultiplyPoint3(world[index]);
            const Matrix4x4f& projection = camera->GetProjectionMatrix();
            float clip[4];
            for (int row = 0; row < 4; ++row)
                clip[row] = projection.Get(row, 0) * view.x + projection.Get(row, 1) * view.y + projection.Get(row, 2) * view.z + projection.Get(row, 3);
            corners.push_back((clip[0] / clip[3] * 0.5f + 0.5f) * kScreen);
            corners.push_back((clip[1] / clip[3] * 0.5f + 0.5f) * kScreen);
        }
    }

    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    SetHeadlessDrawStates(kCullOff);
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    PropertyUsage usage;
    GpuProgramCreateOutput pass;
    pass.propertyUsage = &usage;
    GpuProgram* program = UseHeadlessVertexColorProgram(pass, false);
    ASSERT_NE(program, nullptr);
    body->GetWorldAABB();
    device.SetWorldMatrixAndType(body->GetWorldMatrix(), body->GetTransformType());
    body->Render(0, *pass.channelBinding);
    std::vector<uint8_t> screen(size_t(kScreen * kScreen * 4));
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, kScreen, kScreen, screen.data()));
    static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(nullptr, nullptr, nullptr);
    device.DestroyGpuProgram(program);

    std::vector<bool> lit(size_t(kScreen * kScreen));
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = screen[i * 4] + screen[i * 4 + 1] + screen[i * 4 + 2] > 0;
    int inside = 0;
    EXPECT_EQ(CountCoverageMismatches(lit, kScreen, kScreen, corners, inside, 1.5f), 0);
    EXPECT_GT(inside, 200);
}
