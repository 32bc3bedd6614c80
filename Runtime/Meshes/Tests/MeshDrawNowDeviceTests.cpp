// Immediate mesh draws on a headless device at the level of this run (ES 3.0, or 2.0 when the
// driver is told so): the sub-meshes asked for appear where the matrix puts them, seen through
// the current camera's view when there is one, and the device's matrices are as they were.
#include "MeshTestSupport.h"

#include "Meshes/MeshDrawing.h"
#include "ObjectModel/ClassRegistry.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/RenderStates.h"

#include "Foundation/Math/Quaternion.h"
#include "TestSupport/HeadlessDevice.h"

#include <string>
#include <vector>

namespace
{
const int kDrawNowScreen = 32;

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m;
    m.MakeTranslation(Vector3f{x, y, 0});
    return m;
}


// Three sub-meshes, squares of 0.25 clip units around x = -0.5, 0 and 0.5 on the y axis,
// red, green and blue.
Mesh* MakeThreeSquares()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    const ColorRGBA32 kColors[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int s = 0; s < 3; ++s)
    {
        const float x = -0.5f + 0.5f * float(s);
        for (const Vector3f& corner : {Vector3f{-0.125f, -0.125f, 0}, Vector3f{0.125f, -0.125f, 0}, Vector3f{0.125f, 0.125f, 0},
                                       Vector3f{-0.125f, 0.125f, 0}})
        {
            positions.push_back(Vector3f{x + corner.x, corner.y, 0});
            colors.push_back(kColors[s]);
        }
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetColors32(colors.data(), uint32_t(colors.size()));
    mesh->SetSubMeshCount(3);
    for (int s = 0; s < 3; ++s)
    {
        const int32_t b = 4 * s;
        const int32_t triangles[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        EXPECT_TRUE(mesh->SetIndicesFromScript(triangles, 6, uint32_t(s), kTopologyTriangles));
    }
    return mesh;
}

Matrix4x4f g_CameraView;
bool g_HasCamera = false;
bool FakeCameraView(Matrix4x4f& outView)
{
    if (g_HasCamera)
        outView = g_CameraView;
    return g_HasCamera;
}

class MeshDeviceDrawNowTest : public HeadlessDeviceSuite<MeshTest, kDrawNowScreen>
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        SetHeadlessDrawStates(kCullOff);
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
        ASSERT_NE(m_Output.channelBinding, nullptr);
        SetCurrentCameraViewQuery(FakeCameraView);
        g_HasCamera = false;
        m_Mesh = MakeThreeSquares();
    }
    void TearDown() override
    {
        SetCurrentCameraViewQuery(nullptr);
        MeshTest::TearDown();
        ReleaseHeadlessProgram(m_Program);
        GetGfxDevice().SetWorldMatrixAndType(Matrix4x4f().SetIdentity(), 0);
    }

    // The colour at a point of clip space: 'r', 'g', 'b', '.' for black or '?' for anything else.
    static char At(float x, float y)
    {
        uint8_t p[4] = {};
        const int px = int((x + 1.0f) * 0.5f * kDrawNowScreen), py = int((y + 1.0f) * 0.5f * kDrawNowScreen);
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(px, py, 1, 1, p));
        if (p[0] > 250 && p[1] < 5 && p[2] < 5)
            return 'r';
        if (p[1] > 250 && p[0] < 5 && p[2] < 5)
            return 'g';
        if (p[2] > 250 && p[0] < 5 && p[1] < 5)
            return 'b';
        return p[0] + p[1] + p[2] < 5 ? '.' : '?';
    }
    // What lies at the three squares' places moved by (dx, dy).
    static std::string Row(float dx, float dy)
    {
        return {At(-0.5f + dx, dy), At(dx, dy), At(0.5f + dx, dy)};
    }
    static void Clear() { GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0); }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
    Mesh* m_Mesh = nullptr;
};
} // namespace

TEST_F(MeshDeviceDrawNowTest, DrawsTheSubMeshesAskedForAtTheMatrix)
{
    struct Case
    {
        int subMesh;
        const char* row;
    };
    const Case cases[] = {{-1, "rgb"}, {0, "r.."}, {1, ".g."}, {2, "..b"}, {7, "..b"}, {-3, "..b"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sub-mesh " << c.subMesh);
        Clear();
        DrawMeshNowWithMatrix(*m_Output.channelBinding, *m_Mesh, Translation(0.0f, 0.5f), c.subMesh);
        EXPECT_EQ(Row(0.0f, 0.5f), c.row);
        EXPECT_EQ(Row(0.0f, 0.0f), "...") << "nothing where the mesh lies without its matrix";
    }
}

TEST_F(MeshDeviceDrawNowTest, TheViewIsTheCurrentCamerasAndBothMatricesComeBack)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f deviceView = Translation(0.0f, -0.5f);
    const Matrix4x4f deviceWorld = Translation(0.25f, 0.25f);
    for (bool camera : {false, true})
    {
        SCOPED_TRACE(camera ? "with a camera" : "without a camera");
        g_HasCamera = camera;
        g_CameraView = Translation(0.0f, 0.25f);
        device.SetViewMatrix(deviceView);
        device.SetWorldMatrix(deviceWorld);
        Clear();
        DrawMeshNow(*m_Output.channelBinding, *m_Mesh, Translation(0.0f, 0.5f), -1, 1);
        // The world matrix moves up by 0.5; the view by 0.25 (camera) or down by 0.5 (device).
        EXPECT_EQ(Row(0.0f, camera ? 0.75f : 0.0f), "rgb");
        EXPECT_EQ(Row(0.0f, camera ? 0.0f : 0.75f), "...");
        Matrix4x4f view, world;
        device.GetViewMatrix(view);
        device.GetWorldMatrix(world);
        EXPECT_TRUE(CompareMatricesApproximately(view, deviceView, 1e-6f));
        EXPECT_TRUE(CompareMatricesApproximately(world, deviceWorld, 1e-6f));
    }
}

TEST_F(MeshDeviceDrawNowTest, PositionAndRotationPlaceTheMesh)
{
    // A quarter turn about z puts the row of squares on the y axis: red below, blue above.
    const float half = 0.70710678f;
    Clear();
    DrawMeshNowWithPositionRotation(*m_Output.channelBinding, *m_Mesh, Vector3f{0.25f, 0, 0}, Quaternionf{0, 0, half, half}, -1);
    EXPECT_EQ(std::string({At(0.25f, -0.5f), At(0.25f, 0.0f), At(0.25f, 0.5f)}), "rgb");
    EXPECT_EQ(At(-0.5f, 0.0f), '.');
    Clear();
    DrawMeshNowWithPositionRotation(*m_Output.channelBinding, *m_Mesh, Vector3f{0.25f, 0, 0}, Quaternionf{0, 0, half, half}, 2);
    EXPECT_EQ(std::string({At(0.25f, -0.5f), At(0.25f, 0.0f), At(0.25f, 0.5f)}), "..b");
}

TEST_F(MeshDeviceDrawNowTest, AMeshWithoutSubMeshesDrawsNothing)
{
    VBO* vbo = m_Mesh->GetSharedVBO(m_Output.channelBinding->sourceMask);
    ASSERT_NE(vbo, nullptr);
    m_Mesh->SetSubMeshCount(0);
    GetGfxDevice().ResetFrameStats();
    Clear();
    for (int subMesh : {0, -1, 3})
        DrawVBOSubmesh(*vbo, *m_Mesh, *m_Output.channelBinding, subMesh);
    DrawMeshNowWithMatrix(*m_Output.channelBinding, *m_Mesh, Translation(0, 0), -1);
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 0);
    EXPECT_EQ(Row(0.0f, 0.0f), "...");
}
