/*
 * Uploads and draws meshes on a headless device, then judges the result by the device's frame
 * counters and by pixels read back. A test edits a mesh, asks for its shared buffer, directly or
 * through DrawWith, and that request is the moment at which pending edits are uploaded. DrawWith
 * builds a small program that shows one vertex attribute as colour, so the centre pixel tells
 * which data the buffer really held. The graphics caps are global, so the fixture saves them
 * before each test and puts them back afterwards.
 */
#include "MeshTestSupport.h"

#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/VBO.h"

#include "TestSupport/HeadlessDevice.h"
#include "GLContext/GLContext.h"

#include <cstdlib>
#include <memory>

namespace
{
const int kSize = 32;

// Meshes drawn by a headless device at the level of this run (ES 3.0, or 2.0 when the driver
// is told so).
class MeshDeviceTest : public HeadlessDeviceSuite<MeshTest, kSize>
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        m_Caps = gGraphicsCaps;
        // With culling off the winding of the test triangles does not matter.
        SetHeadlessDrawStates(kCullOff);
        GfxDevice& device = GetGfxDevice();
        device.Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // Reset last, so that the counters a test reads do not include the work of the setup.
        device.ResetFrameStats();
    }
    void TearDown() override
    {
        // Meshes give their buffers back before the device state is touched again.
        MeshTest::TearDown();
        Threadable().SetShadersThreadable(nullptr, nullptr, nullptr);
        gGraphicsCaps = m_Caps;
    }

    // The cast is unchecked, so the current device must really be a GfxThreadableDevice.
    static GfxThreadableDevice& Threadable() { return static_cast<GfxThreadableDevice&>(GetGfxDevice()); }
    static bool IsES3() { return HeadlessDeviceAPILevel() >= 3; }
    static GfxDeviceStats& Stats() { return GetGfxDevice().GetFrameStats(); }

    // Draws the whole mesh as one sub-mesh with a program whose colour is the given expression
    // of its inputs (v_in holds the attribute named by `attribute`).
    void DrawWith(Mesh& mesh, const char* attribute, uint32_t channels)
    {
        const bool es3 = IsES3();
        // In GLSL ES the version directive has to come before any other code, so it follows the
        // prefix directly and the two stage sections come after it.
        std::string text = es3 ? "!!GLES3#version 300 es\n" : "!!GLES";
        const std::string in = es3 ? "in " : "attribute ";
        const std::string out = es3 ? "out " : "varying ";
        text += "#ifdef VERTEX\n" + in + "vec4 _glesVertex;\n" + in + "vec4 " + attribute + ";\n" + out +
                "lowp vec4 v_in;\nvoid main() { gl_Position = vec4(_glesVertex.xy * 2.0 - 1.0, 0.0, 1.0); v_in = " + attribute +
                "; }\n#endif\n#ifdef FRAGMENT\n";
        // Alpha is fixed at 1, so expected pixels end in 255 whatever the attribute's fourth
        // component is.
        text += es3 ? "out lowp vec4 _glesFragColor;\nin lowp vec4 v_in;\nvoid main() { _glesFragColor = vec4(v_in.xyz, 1.0); }\n"
                    : "varying lowp vec4 v_in;\nvoid main() { gl_FragColor = vec4(v_in.xyz, 1.0); }\n";
        text += "#endif\n";
        PropertyUsage usage;
        GpuProgramCreateOutput output;
        output.propertyUsage = &usage;
        GpuProgram* program = GetGfxDevice().CreateGpuProgram(text.c_str(), output);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(output.channelBinding, nullptr);
        // Only the vertex slot is filled, as the one program was created from a text that contains
        // both stages. The other slots stay null.
        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        Threadable().SetShadersThreadable(programs, params, buffers);
        // The request comes before the sub-mesh is read and drawn, because it is what brings the
        // buffer up to date with the mesh.
        VBO* vbo = mesh.GetSharedVBO(channels);
        ASSERT_NE(vbo, nullptr);
        const SubMesh& subMesh = mesh.GetSubMesh(0);
        vbo->DrawRange(*output.channelBinding, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex, subMesh.vertexCount);
        ReleaseHeadlessProgram(program);
    }
    static std::vector<int> Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(x, y, 1, 1, rgba));
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    static void ExpectPixelNear(const std::vector<int>& expected)
    {
        // Reads the centre, pixel 16 of 32 each way. The tolerance of 2 covers rounding: 0.5 * 255
        // is 127.5 and may come back as 127 or 128.
        const std::vector<int> pixel = Pixel(kSize / 2, kSize / 2);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 2) << "channel " << c;
    }

    GraphicsCaps m_Caps;
};
} // namespace

TEST_F(MeshDeviceTest, SecondRequestUploadsNothingAndEditsUploadOnceEach)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    ASSERT_NE(mesh->GetSharedVBO(kVertexChannelMaskPosition), nullptr);
    EXPECT_GT(Stats().vertexUploads, 0);
    EXPECT_FALSE(mesh->AreVerticesDirty() || mesh->AreIndicesDirty());

    GetGfxDevice().ResetFrameStats();
    VBO* vbo = mesh->GetSharedVBO(kVertexChannelMaskPosition);
    // Asking for no particular channel returns the existing buffer as it stands.
    EXPECT_EQ(mesh->GetSharedVBO(0), vbo);
    EXPECT_EQ(Stats().vertexUploads, 0);
    EXPECT_EQ(Stats().indexUploads, 0);

    // Any number of edits: one vertex and one index upload at the next request.
    std::vector<Vector3f> positions(4);
    mesh->GetVertices(positions.data());
    mesh->SetVertices(positions.data(), 4);
    mesh->SetVertices(positions.data(), 4);
    const int32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    // The counters start again after the edits, so the single uploads counted below belong to the
    // one request that follows four setter calls.
    GetGfxDevice().ResetFrameStats();
    EXPECT_EQ(mesh->GetSharedVBO(kVertexChannelMaskPosition), vbo);
    EXPECT_EQ(Stats().indexUploads, 1);
    EXPECT_EQ(Stats().vertexUploads, 1);

    // A pass with fewer channels reuses the buffer with more.
    mesh->GetSharedVBO(kVertexChannelMaskPosition | kVertexChannelMaskNormal);
    const uint32_t grown = mesh->GetVBOChannels();
    // If a smaller request shrank the buffer, passes with different needs that take turns would
    // cause a new upload each time.
    mesh->GetSharedVBO(kVertexChannelMaskPosition);
    EXPECT_EQ(mesh->GetVBOChannels(), grown);
}

TEST_F(MeshDeviceTest, PassReadingUv2OrColourGetsUvAndWhite)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // All corners share one value, so interpolation cannot change the pixel. A uv has no third
    // component and GL supplies 0 for it, hence 0.5, 0.25, 0 becomes 128, 64, 0.
    const Vector2f uvs[4] = {{0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.25f}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetUv(0, uvs, 4);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));

    DrawWith(*mesh, "_glesMultiTexCoord1", kVertexChannelMaskPosition | kVertexChannelMaskTexCoord1);
    ExpectPixelNear({128, 64, 0, 255});
    // The first uv set stands in for the second at draw time only, and the mesh gains no channel.
    // The missing colour below is handled differently: it is added to the mesh itself.
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelTexCoord1));

    GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    DrawWith(*mesh, "_glesColor", kVertexChannelMaskPosition | kVertexChannelMaskColor);
    ExpectPixelNear({255, 255, 255, 255});
    // The white channel stays.
    EXPECT_TRUE(mesh->GetVertexData().HasChannel(kVertexChannelColor));
    std::vector<ColorRGBA32> colors(4);
    mesh->GetColors32(colors.data());
    EXPECT_EQ(colors[3].GetUInt32(), 0xFFFFFFFFu);
}

TEST_F(MeshDeviceTest, ColourEditsEachFrameDrawTheLastColoursInTheSameAndAGrownLayout)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
    const uint32_t channels = kVertexChannelMaskPosition | kVertexChannelMaskColor;
    // Red, then green in the same layout (the buffer is refilled in place of its old bytes), then
    // blue after a uv channel widened every vertex.
    const struct
    {
        ColorRGBA32 colour;
        bool addUv;
        std::vector<int> expected;
    } frames[] = {{{255, 0, 0, 255}, false, {255, 0, 0, 255}},
                  {{0, 255, 0, 255}, false, {0, 255, 0, 255}},
                  {{0, 0, 255, 255}, true, {0, 0, 255, 255}}};
    for (const auto& frame : frames)
    {
        const ColorRGBA32 colours[4] = {frame.colour, frame.colour, frame.colour, frame.colour};
        // The uv channel is added before the colours are set and drawn, so the wider vertex layout
        // and the new colour reach the buffer in the same request.
        if (frame.addUv)
        {
            const Vector2f uvs[4] = {};
            mesh->SetUv(0, uvs, 4);
        }
        mesh->SetColors32(colours, 4);
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        DrawWith(*mesh, "_glesColor", channels);
        ExpectPixelNear(frame.expected);
        // The frame ends only after the pixel has been read, which puts the next colour edit in a
        // new frame.
        GetGfxDevice().EndFrame();
    }
}

TEST_F(MeshDeviceTest, ClearedIndicesDeleteTheBufferAtTheNextUpdate)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    // A buffer must exist first, otherwise the null at the end would say nothing about its
    // removal.
    ASSERT_NE(mesh->GetSharedVBO(0), nullptr);
    mesh->SetSubMeshCount(1);
    // C++ has no arrays of length zero, so one unused element gives a valid pointer to pass with a
    // count of 0.
    const int32_t none[1] = {0};
    ASSERT_TRUE(mesh->SetIndicesFromScript(none, 0, 0, kTopologyTriangles));
    EXPECT_EQ(mesh->GetSharedVBO(0), nullptr);
}

TEST_F(MeshDeviceTest, NonReadableMeshesDropTheirCpuDataUnlessKeptOrSkinned)
{
    struct Case
    {
        const char* what;
        bool keepVertices, keepIndices, skinned;
    };
    const Case cases[] = {{"plain", false, false, false}, {"vertices kept", true, false, false},
                          {"indices kept", false, true, false}, {"skinned", false, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh* mesh = NewMesh();
        FillQuad(*mesh);
        mesh->SetKeepVertices(c.keepVertices);
        mesh->SetKeepIndices(c.keepIndices);
        if (c.skinned)
        {
            // Zeroed influences are enough here: what counts is that the mesh has skin data, not
            // what the weights are.
            const BoneInfluence skin[4] = {};
            ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
        }
        mesh->UploadToDevice(true);
        EXPECT_FALSE(mesh->CanAccessFromScript());
        // The plain mesh loses its vertices at either API level, but its 6 indices go only below
        // ES 3.0. A skinned mesh keeps both.
        const bool verticesGone = !c.keepVertices && !c.skinned;
        EXPECT_EQ(mesh->GetVertexCount(), verticesGone ? 0u : 4u);
        // What scripts read still holds without the CPU copy: the count and the bounds.
        EXPECT_EQ(mesh->GetReportedVertexCount(), 4u);
        EXPECT_EQ(mesh->GetBounds().GetMin(), (Vector3f{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(mesh->GetBounds().GetMax(), (Vector3f{1.0f, 1.0f, 0.0f}));
        // The ES 3.0 buffer draws from the caller's indices, so they stay there.
        const bool indicesGone = !c.keepIndices && !c.skinned && !IsES3();
        EXPECT_EQ(mesh->GetTotalIndexCount(), indicesGone ? 0u : 6u);
        if (c.skinned)
        {
            // For the skinned mesh the upload left the vertices marked as changed, and the drawing
            // check is skipped.
            EXPECT_TRUE(mesh->AreVerticesDirty());
            continue;
        }
        // The buffer made before the data went is what draws, colours included.
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        // The plain mesh has no vertices left to build a buffer from, so this draw works only if
        // the earlier upload already included the colours.
        DrawWith(*mesh, "_glesColor", kVertexChannelMaskPosition | kVertexChannelMaskColor);
        const std::vector<int> pixel = Pixel(kSize / 2, kSize / 2);
        // Alpha is left out of the sum because the clear colour already has it at full, so the sum
        // would be above zero even with nothing drawn.
        EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0);
        DeleteObjectNow(mesh);
    }
}

TEST_F(MeshDeviceTest, DynamicMeshesAskForStreamingBuffersAndExternalUploadsLeaveTheMeshAlone)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    // Marked before the first request, so the buffer is created with the streaming mode already
    // known.
    mesh->MarkDynamic();
    VBO* vbo = mesh->GetSharedVBO(0);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetStreamMode(0), int(kStreamModeDynamic));

    Mesh* other = NewMesh();
    FillQuad(*other);
    VBO* external = GetGfxDevice().CreateVBO();
    GetGfxDevice().ResetFrameStats();
    EXPECT_TRUE(other->UploadToExternalVBO(kVertexChannelMaskPosition, *external));
    EXPECT_EQ(Stats().vertexUploads, 1);
    // Filling a buffer that belongs to the caller must not count as the mesh's own upload. If the
    // dirty state were cleared here, a later shared request would take its data for current.
    EXPECT_TRUE(other->AreVerticesDirty());
    EXPECT_EQ(other->GetVBOChannels(), 0u);
    other->Clear(false);
    // A cleared mesh has nothing to upload, which is reported as false.
    EXPECT_FALSE(other->UploadToExternalVBO(kVertexChannelMaskPosition, *external));
    // The test created this buffer itself, so it also has to delete it.
    GetGfxDevice().DeleteVBO(external);
}
