/*
 * Checks the saved view, world and projection matrices of the device, and the counting and refusal
 * of procedural draws. The fixture empties the matrix stacks before and after a test and restores
 * the graphics capabilities, which the drawing test overwrites. Matrices are told apart by
 * numbered translations, so a value read back from the device shows which set call it came from.
 */
#include "DeviceTestFixture.h"

#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/MatrixStack.h"
#include "GfxDevice/ProceduralDrawing.h"

namespace
{
// A translation that tells which one it is.
Matrix4x4f Numbered(int n)
{
    // Numbered(10) moves by (10, 20, 30), far outside the 1e-6 tolerance of any other number.
    Matrix4x4f m;
    m.MakeTranslation(Vector3f{float(n), float(2 * n), float(3 * n)});
    return m;
}

bool Same(const Matrix4x4f& a, const Matrix4x4f& b) { return CompareMatricesApproximately(a, b, 1e-6f); }

struct DeviceMatrices
{
    Matrix4x4f view, world, projection;
};

DeviceMatrices Read(GfxDevice& device)
{
    DeviceMatrices m;
    device.GetViewMatrix(m.view);
    device.GetWorldMatrix(m.world);
    device.GetProjectionMatrix(m.projection);
    return m;
}

// Gives the three matrices consecutive numbers, so 10 means view 10, world 11 and projection 12.
// Callers step by ten, so a mix-up between matrices or between levels shows.
void Set(GfxDevice& device, int n)
{
    device.SetViewMatrix(Numbered(n));
    device.SetWorldMatrix(Numbered(n + 1));
    device.SetProjectionMatrix(Numbered(n + 2));
}

class DeviceMatrixStackTest : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ResetDeviceMatrixStacks();
        // Copied before a test body runs, because the capabilities are global and would otherwise
        // carry over into later tests.
        m_Caps = gGraphicsCaps;
    }
    void TearDown() override
    {
        ResetDeviceMatrixStacks();
        gGraphicsCaps = m_Caps;
        DeviceTest::TearDown();
    }
    GraphicsCaps m_Caps;
};

TEST_F(DeviceMatrixStackTest, PopMatrixRestoresViewWorldAndProjectionInReverseOrder)
{
    GfxDevice& device = Device();
    Set(device, 10);
    PushDeviceMatrices();
    Set(device, 20);
    PushDeviceMatrices();
    Set(device, 30);
    // Two pushes give a depth of 3, so a freshly reset stack already counts as depth 1.
    EXPECT_EQ(GetViewMatrixStack().GetDepth(), 3);

    PopDeviceMatrices();
    DeviceMatrices m = Read(device);
    EXPECT_TRUE(Same(m.view, Numbered(20)));
    EXPECT_TRUE(Same(m.world, Numbered(21)));
    EXPECT_TRUE(Same(m.projection, Numbered(22)));
    PopDeviceMatrices();
    m = Read(device);
    EXPECT_TRUE(Same(m.view, Numbered(10)));
    EXPECT_TRUE(Same(m.world, Numbered(11)));
    EXPECT_TRUE(Same(m.projection, Numbered(12)));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DeviceMatrixStackTest, PushingPastTheDepthAndPoppingNothingSavedLogOncePerStack)
{
    GfxDevice& device = Device();
    // Starting from depth 1, fifteen pushes reach 16 without an error. The sixteenth push is
    // refused by the view, world and projection stacks, which gives three messages.
    for (int n = 0; n < 15; ++n)
        PushDeviceMatrices();
    EXPECT_TRUE(Errors().empty());
    PushDeviceMatrices();
    ASSERT_EQ(Errors().size(), 3u);
    for (const std::string& error : Errors())
        EXPECT_EQ(error, "Matrix stack full depth reached");

    ResetDeviceMatrixStacks();
    ClearErrors();
    Set(device, 40);
    // With nothing saved, the pop logs and loads identity; translations 40 to 42 do not survive
    // it.
    PopDeviceMatrices();
    ASSERT_EQ(Errors().size(), 3u);
    for (const std::string& error : Errors())
        EXPECT_EQ(error, "Matrix stack empty");
    const DeviceMatrices m = Read(device);
    EXPECT_TRUE(m.view.IsIdentity());
    EXPECT_TRUE(m.world.IsIdentity());
    EXPECT_TRUE(m.projection.IsIdentity());
}

TEST_F(DeviceMatrixStackTest, ProceduralDrawsAreCountedOrRefused)
{
    GfxDeviceStats& stats = Device().GetFrameStats();
    struct Case
    {
        const char* name;
        bool instancing, compute, indirect;
        int vertices, instances;
        ComputeBufferID buffer;
        const char* error;
        int drawCalls, counted;
    };
    // The counted value is vertices times instances: 6 x 3 gives 18, and 100000 x 100000 is
    // clamped to the largest int. Zero instances still count as a draw call. An accepted indirect
    // draw counts as 1, and its buffer is checked only after the capabilities.
    const Case cases[] = {
        {"one instance", false, false, false, 6, 1, 0, nullptr, 1, 6},
        {"no instances", false, false, false, 6, 0, 0, nullptr, 1, 0},
        {"instances without instancing", false, false, false, 6, 2, 0, "Can't do instanced Graphics.DrawProcedural", 0, 0},
        {"instances with instancing", true, false, false, 6, 3, 0, nullptr, 1, 18},
        {"a negative count", true, false, false, -6, 3, 0, "Graphics.DrawProcedural with a negative vertex or instance count", 0, 0},
        {"a saturated product", true, false, false, 100000, 100000, 0, nullptr, 1, 2147483647},
        {"indirect on this device", false, false, true, 0, 0, 5, "Can't do indirect Graphics.DrawProcedural", 0, 0},
        {"indirect without compute", true, false, true, 0, 0, 5, "Can't do indirect Graphics.DrawProcedural", 0, 0},
        {"indirect without a buffer", true, true, true, 0, 0, 0, "Graphics.DrawProcedural with invalid buffer", 0, 0},
        {"indirect", true, true, true, 0, 0, 5, nullptr, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gGraphicsCaps.hasInstancing = c.instancing;
        gGraphicsCaps.hasComputeShaders = c.compute;
        ClearErrors();
        // The counters add up over draws, so each case starts from zero. The reference taken above
        // sees the reset values.
        Device().ResetFrameStats();
        if (c.indirect)
            DrawProceduralIndirect(kPrimitiveTriangles, c.buffer, 0);
        else
            DrawProcedural(kPrimitiveTriangles, c.vertices, c.instances);
        if (c.error)
        {
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_EQ(Errors()[0], c.error);
        }
        else
            EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.triangles, c.counted);
        EXPECT_EQ(stats.primitives, c.counted);
        EXPECT_EQ(stats.vertices, c.counted);
    }
}
} // namespace
