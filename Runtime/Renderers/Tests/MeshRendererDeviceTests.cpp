/*
 * Draws small coloured squares with mesh renderers on a headless device and reads the pixels back,
 * so that batching, scaled copies and property blocks are judged by what reaches the screen. The
 * fixture puts the build settings, a draw state without culling and the vertex colour program in
 * place before a test, and takes program and settings away before the base tears down. A test
 * makes a mesh, places renderers that show it, then either turns them into entries for one queue
 * run or sets the world matrix and calls Render itself. Positions are clip coordinates.
 */
#include "TestSupport/RendererTestSupport.h"

#include "TestSupport/HeadlessDevice.h"
#include "GLContext/GLContext.h"

#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Shaders/MaterialPropertyBlock.h"

#include "Foundation/Math/Color.h"

#include <string>
#include <vector>

namespace
{
// Side of the square target in pixels. Clip -1 to 1 spans it, so a square of side 0.5 is 8 pixels
// wide.
const int kSize = 32;

// Mesh renderers drawn by a headless device at the level of this run (ES 3.0, or 2.0 when the
// driver is told so) with a program that places vertices by the model-view-projection matrix
// and colours them with their vertex colours times a tint (white unless a draw's properties
// say otherwise).
class MeshRendererDeviceTest : public HeadlessDeviceSuite<RendererTest, kSize>
{
public:
    // The settings have to be in place before a test switches batching through GetBuildSettings.
    // BuildProgram comes last: a fatal failure in it makes the test framework skip the test body,
    // which would dereference the missing binding.
    void SetUp() override
    {
        RendererTest::SetUp();
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        SetHeadlessDrawStates(kCullOff);
        BuildProgram();
    }
    void TearDown() override
    {
        ReleaseHeadlessProgram(m_Program);
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        RendererTest::TearDown();
    }


    void BuildProgram()
    {
        m_Output.propertyUsage = &m_Usage;
        m_Program = UseHeadlessVertexColorProgram(m_Output);
        ASSERT_NE(m_Program, nullptr);
        ASSERT_NE(m_Output.channelBinding, nullptr);
    }
    const VertexChannelBinding& Binding() const { return *m_Output.channelBinding; }

    // A square of side `size` at the origin, one colour per corner.
    static Mesh& MakeSquare(float size)
    {
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        const Vector3f positions[4] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
        const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        // The two triangles share the diagonal from the red corner to the blue one, so no green
        // reaches the pixels on it.
        const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetVertices(positions, 4);
        mesh.SetColors32(colors, 4);
        EXPECT_TRUE(mesh.SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
        return mesh;
    }
    MeshRenderer& Place(Mesh& mesh, Vector3f position, Vector3f scale = Vector3f{1, 1, 1})
    {
        GameObject& object = MakeObject("M", {"MeshFilter", "MeshRenderer"});
        Transform& transform = *static_cast<Transform*>(object.GetTransformPtr());
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(&mesh));
        return *object.GetComponent<MeshRenderer>();
    }
    static BatchInstanceData EntryOf(MeshRenderer& renderer)
    {
        // The box is dropped. The call comes first so that the matrix and the transform type are
        // read after the renderer has caught up with its transform.
        renderer.GetWorldAABB();
        return BatchInstanceData{renderer.GetWorldMatrix(), &renderer, 0, renderer.GetTransformType()};
    }

    // The back buffer cleared, the run drawn; its pixels and the draw calls it took.
    std::vector<uint8_t> DrawRun(const std::vector<BatchInstanceData>& entries, int& drawCalls)
    {
        GfxDevice& device = GetGfxDevice();
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // Reset right before the run and read before the screen is captured, so the count covers
        // the run's draws alone.
        device.ResetFrameStats();
        MeshRenderer::DrawQueueRun(entries.data(), int(entries.size()), Binding());
        drawCalls = device.GetFrameStats().drawCalls;
        return Screen();
    }
    static std::vector<uint8_t> Screen()
    {
        std::vector<uint8_t> pixels(size_t(kSize * kSize * 4));
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        return pixels;
    }
    static std::vector<int> PixelAt(const std::vector<uint8_t>& screen, int x, int y)
    {
        // Row 0 is at clip y -1 and a pixel takes four bytes: x 28, y 12 starts at (12 * 32 + 28)
        // * 4 = 1648. Alpha is left out.
        const uint8_t* p = &screen[size_t((y * kSize + x) * 4)];
        return {p[0], p[1], p[2]};
    }

    PropertyUsage m_Usage;
    GpuProgramCreateOutput m_Output;
    GpuProgram* m_Program = nullptr;
};
} // namespace

TEST_F(MeshRendererDeviceTest, BatchedPairDrawsThePixelsOfTheTwoDrawnOneByOneInOneCall)
{
    Mesh& square = MakeSquare(0.5f);
    std::vector<BatchInstanceData> entries = {EntryOf(Place(square, Vector3f{-0.75f, -0.75f, 0})),
                                              EntryOf(Place(square, Vector3f{0.1f, 0.2f, 0}))};
    int singleCalls = 0, batchedCalls = 0;
    GetBuildSettings().enableDynamicBatching = false;
    const std::vector<uint8_t> single = DrawRun(entries, singleCalls);
    GetBuildSettings().enableDynamicBatching = true;
    const std::vector<uint8_t> batched = DrawRun(entries, batchedCalls);
    EXPECT_EQ(singleCalls, 2);
    EXPECT_EQ(batchedCalls, 1);
    int differing = 0, lit = 0;
    for (size_t i = 0; i < single.size(); i += 4)
    {
        // Counts colour channels, not pixels; a difference of up to 2 in 255 passes as rounding.
        for (size_t c = 0; c < 3; ++c)
            differing += std::abs(int(single[i + c]) - int(batched[i + c])) > 2;
        // The sum is taken before the comparison, so a pixel adds one at most. Without this count
        // two black screens would pass as equal.
        lit += single[i] + single[i + 1] + single[i + 2] > 0;
    }
    EXPECT_EQ(differing, 0);
    // Two squares of a quarter of the screen's side each: an eighth of its pixels.
    EXPECT_NEAR(lit, kSize * kSize / 8, kSize);
}

TEST_F(MeshRendererDeviceTest, RenderDrawsTheScaledCopyUnderNonUniformScale)
{
    Mesh& square = MakeSquare(0.5f);
    MeshRenderer& renderer = Place(square, Vector3f{-0.5f, -0.5f, 0}, Vector3f{3, 1, 1});
    renderer.GetWorldAABB();
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    device.SetWorldMatrixAndType(renderer.GetWorldMatrix(), renderer.GetTransformType());
    renderer.Render(0, Binding());
    ASSERT_NE(renderer.GetScaledMesh(), nullptr);
    const std::vector<uint8_t> screen = Screen();
    // Stretched three times along x: from clip x -0.5 to 1.0 (pixel 8 to 32), y -0.5 to 0.
    const std::vector<int> black = {0, 0, 0};
    // Unstretched, the square would end at clip x 0, pixel 16, and leave pixel 28 black. The other
    // two points lie above its top edge at row 16 and left of its start at column 8.
    EXPECT_NE(PixelAt(screen, 28, 12), black);
    EXPECT_EQ(PixelAt(screen, 28, 20), black);
    EXPECT_EQ(PixelAt(screen, 4, 12), black);
}

TEST_F(MeshRendererDeviceTest, TheRenderersPropertyBlockTintsItsOwnDrawsOnly)
{
    Mesh& square = MakeSquare(0.5f);
    MeshRenderer& tinted = Place(square, Vector3f{-0.75f, -0.75f, 0});
    MeshRenderer& plain = Place(square, Vector3f{0.1f, 0.2f, 0});
    MaterialPropertyBlock block;
    const float green[4] = {0, 1, 0, 1};
    block.AddVector(FastPropertyName("_Tint"), green);
    tinted.SetPropertyBlock(block);

    // Lit pixels of the square at the origin (x, y in clip units): how many, and how many of them
    // have red or blue left.
    auto count = [](const std::vector<uint8_t>& screen, float x, float y, int& lit, int& redOrBlue) {
        lit = redOrBlue = 0;
        // The corner is cut down to a whole pixel: -0.75 gives 4, while 0.1 gives 17 from 17.6.
        // The 8 by 8 box can thus miss an edge of the square, which is why the checks below use
        // lower bounds and not exact counts.
        const int x0 = int((x + 1) * kSize / 2), y0 = int((y + 1) * kSize / 2);
        for (int py = y0; py < y0 + kSize / 4; ++py)
            for (int px = x0; px < x0 + kSize / 4; ++px)
            {
                const std::vector<int> p = PixelAt(screen, px, py);
                lit += p[0] + p[1] + p[2] > 0;
                redOrBlue += p[0] + p[2] > 0;
            }
    };
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    // The tinted renderer draws first, so a tint left behind on the device would show on the plain
    // square.
    for (MeshRenderer* renderer : {&tinted, &plain})
    {
        renderer->GetWorldAABB();
        device.SetWorldMatrixAndType(renderer->GetWorldMatrix(), renderer->GetTransformType());
        renderer->Render(0, Binding());
    }
    int lit = 0, redOrBlue = 0;
    const std::vector<uint8_t> single = Screen();
    count(single, -0.75f, -0.75f, lit, redOrBlue);
    // Half of the box's 64 pixels. The tint leaves the green channel alone, so the diagonal
    // without green turns black and the square is not lit throughout.
    EXPECT_GT(lit, kSize * kSize / 32);
    EXPECT_EQ(redOrBlue, 0) << "tinted green";
    count(single, 0.1f, 0.2f, lit, redOrBlue);
    EXPECT_GT(redOrBlue, kSize * kSize / 64) << "the plain square keeps its colours";

    // A run of tinted entries, batched or one by one, is tinted throughout.
    MeshRenderer& other = Place(square, Vector3f{0.1f, 0.2f, 0});
    other.SetPropertyBlock(block);
    const std::vector<BatchInstanceData> entries = {EntryOf(tinted), EntryOf(other)};
    for (bool batching : {true, false})
    {
        SCOPED_TRACE(batching ? "batched" : "one by one");
        GetBuildSettings().enableDynamicBatching = batching;
        int calls = 0;
        const std::vector<uint8_t> run = DrawRun(entries, calls);
        EXPECT_EQ(calls, batching ? 1 : 2);
        for (float at : {-0.75f, 0.1f})
        {
            // Maps the loop value to the square's y: the squares stand at (-0.75, -0.75) and (0.1,
            // 0.2). The exact comparison holds because both sides are the same float literal.
            count(run, at, at == 0.1f ? 0.2f : at, lit, redOrBlue);
            EXPECT_GT(lit, kSize * kSize / 32) << at;
            EXPECT_EQ(redOrBlue, 0) << at;
        }
    }
}
