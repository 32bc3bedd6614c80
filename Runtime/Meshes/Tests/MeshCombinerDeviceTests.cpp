// A combined mesh drawn by a headless device at the level of this run (ES 3.0, or 2.0 when the
// driver is told so) gives the pixels of its parts drawn one by one with their matrices, back
// faces culled: a mirrored part and a triangle strip included.
#include "MeshTestSupport.h"

#include "Meshes/MeshCombiner.h"
#include "ObjectModel/ClassRegistry.h"

#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/VBO.h"
#include "Scene/Transform.h"

#include "TestSupport/HeadlessDevice.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kCombineScreen = 32;
const uint32_t kCombineChannels = kVertexChannelMaskPosition | kVertexChannelMaskColor;

class MeshDeviceCombineTest : public HeadlessDeviceSuite<MeshTest, kCombineScreen>
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        SetHeadlessDrawStates(kCullBack);
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
        ASSERT_NE(m_Output.channelBinding, nullptr);
    }
    void TearDown() override
    {
        MeshTest::TearDown();
        ReleaseHeadlessProgram(m_Program);
        GetGfxDevice().SetWorldMatrixAndType(Matrix4x4f().SetIdentity(), 0);
    }

    void Draw(Mesh& mesh, const Matrix4x4f& world)
    {
        const bool mirrored = world.GetDeterminant() < 0.0;
        GetGfxDevice().SetWorldMatrixAndType(world, mirrored ? kOddNegativeScaleTransform : 0);
        VBO* vbo = mesh.GetSharedVBO(kCombineChannels);
        ASSERT_NE(vbo, nullptr);
        for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        {
            const SubMesh& subMesh = mesh.GetSubMesh(s);
            vbo->DrawRange(*m_Output.channelBinding, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex, subMesh.vertexCount);
        }
    }
    static std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> pixels(size_t(kCombineScreen * kCombineScreen * 4));
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kCombineScreen, kCombineScreen, pixels.data()));
        return pixels;
    }
    static void Clear() { GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0); }
    static bool Lit(const std::vector<uint8_t>& screen, int x, int y)
    {
        const uint8_t* p = &screen[size_t((y * kCombineScreen + x) * 4)];
        return p[0] + p[1] + p[2] > 0;
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};

// Corners turning clockwise on screen, the side this device draws with back faces culled.
Mesh* MakeColouredSquare()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    const Vector3f positions[4] = {{0, 0, 0}, {0.25f, 0, 0}, {0.25f, 0.25f, 0}, {0, 0.25f, 0}};
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const int32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetColors32(colors, 4);
    EXPECT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    return mesh;
}

// A band as one strip, pairs of vertices along x like the demo ground, no colours (white).
Mesh* MakeBandStrip()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    std::vector<Vector3f> positions;
    std::vector<int32_t> strip;
    for (int i = 0; i < 4; ++i)
    {
        positions.push_back(Vector3f{0.125f * float(i), 0, 0});
        positions.push_back(Vector3f{0.125f * float(i), 0.25f, 0});
        strip.push_back(2 * i);
        strip.push_back(2 * i + 1);
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    EXPECT_TRUE(mesh->SetIndicesFromScript(strip.data(), uint32_t(strip.size()), 0, kTopologyTriangleStrip));
    return mesh;
}

Matrix4x4f Placement(const Vector3f& position, const Vector3f& scale)
{
    Matrix4x4f m;
    m.MakeTranslation(position);
    m.Scale(scale);
    return m;
}
} // namespace

TEST_F(MeshDeviceCombineTest, CombinedMeshDrawsThePixelsOfItsPartsDrawnOneByOne)
{
    Mesh* square = MakeColouredSquare();
    Mesh* band = MakeBandStrip();
    // Positions on sixteenths of the screen, so both ways place every vertex exactly.
    const struct
    {
        Mesh* mesh;
        Matrix4x4f world;
        int litX, litY; // a pixel inside the part
    } parts[] = {
        {square, Placement(Vector3f{-0.875f, -0.875f, 0}, Vector3f{2, 2, 1}), 4, 4},
        {square, Placement(Vector3f{0.75f, -0.875f, 0}, Vector3f{-2, 2, 1}), 20, 4},
        {band, Placement(Vector3f{-0.75f, 0.25f, 0}, Vector3f{4, 1, 1}), 10, 22},
        {square, Placement(Vector3f{0.5f, 1.0f, 0}, Vector3f{1, -1, 1}), 26, 30},
    };
    // Combined before the band is first drawn: the band brings no colours of its own.
    CombineInstances instances;
    for (const auto& part : parts)
    {
        CombineInstance instance;
        instance.mesh = part.mesh;
        instance.transform = part.world;
        instances.push_back(instance);
    }
    Mesh* combined = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    ASSERT_TRUE(CombineMeshes(instances, *combined, true, true));

    Clear();
    for (const auto& part : parts)
        Draw(*part.mesh, part.world);
    const std::vector<uint8_t> oneByOne = Screen();
    for (const auto& part : parts)
        EXPECT_TRUE(Lit(oneByOne, part.litX, part.litY)) << part.litX << ", " << part.litY;

    Clear();
    Draw(*combined, Matrix4x4f().SetIdentity());
    const std::vector<uint8_t> together = Screen();
    int differing = 0, lit = 0;
    for (size_t i = 0; i < oneByOne.size(); i += 4)
    {
        for (size_t c = 0; c < 3; ++c)
            differing += std::abs(int(oneByOne[i + c]) - int(together[i + c])) > 2;
        lit += oneByOne[i] + oneByOne[i + 1] + oneByOne[i + 2] > 0;
    }
    EXPECT_EQ(differing, 0);
    // Two squares of 8 x 8 pixels, the band of 24 x 4 and a square of 4 x 4.
    EXPECT_EQ(lit, 64 + 64 + 96 + 16);
}
