#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/Tests/DeviceTestFixture.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GLES20/DynamicVBOGLES2.h"
#include "GfxDevice/GLES20/VBOGLES2.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/DynamicVBOGLES3.h"
#include "GfxDevice/GLES30/VBOGLES3.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/GpuProgram.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector3.h"

#include <cstring>
#include <memory>

namespace
{
// A rectangle in clip space as four corners (counter-clockwise from the bottom left).
struct Rect
{
    float x0, y0, x1, y1;
};
const Rect kLeft = {-1, -1, 0, 1};
const Rect kRight = {0, -1, 1, 1};

// Indices of the four corners for a topology.
std::vector<uint16_t> CornerIndices(int topology)
{
    switch (topology)
    {
        case kPrimitiveTriangleStrip: return {0, 1, 3, 2};
        case kPrimitiveQuads: return {0, 1, 2, 3};
        default: return {0, 1, 2, 0, 2, 3};
    }
}

void WriteCorners(StrideIterator<Vector3f> position, const Rect& r, int count = 4)
{
    const float corners[4][2] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    for (int i = 0; i < count; ++i)
        position[i] = Vector3f{corners[i % 4][0], corners[i % 4][1], 0};
}

void WriteColors(StrideIterator<ColorRGBA32> color, const uint8_t rgba[4], int count = 4)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(&color[i], rgba, 4);
}

// Position and colour of the four corners, in one stream or two.
void MakeRectData(VertexData& data, const Rect& r, const uint8_t rgba[4], bool split, uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskColor)
{
    ASSERT_TRUE(data.Resize(4, mask, split ? VertexData::kStreamsLayoutSplit : VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull));
    WriteCorners(data.GetChannelIteratorVector3(kVertexChannelPosition), r);
    if (mask & kVertexChannelMaskColor)
        WriteColors(data.GetChannelIteratorColor(kVertexChannelColor), rgba);
}

VertexChannelBinding PositionColorBinding()
{
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelColor, 2);
    return binding;
}

struct VBODeleter
{
    void operator()(VBO* vbo) const { GetGfxDevice().DeleteVBO(vbo); }
};
using VBOPtr = std::unique_ptr<VBO, VBODeleter>;

class VertexBufferTest : public DrawTest
{
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        m_Caps = gGraphicsCaps;
        m_Program = std::make_unique<MadeProgram>(ProgramText(kPassVertex, kPassFragment));
        Bind(*m_Program);
    }
    void TearDown() override
    {
        gGraphicsCaps = m_Caps;
        Device().DestroyDynamicVBO();
        m_Program.reset();
        DrawTest::TearDown();
    }

    // A vertex buffer of the rectangle with its stream modes and indices for the topology.
    static VBOPtr MakeRect(const Rect& r, const uint8_t rgba[4], int topology, bool split, int mode)
    {
        VBOPtr vbo(Device().CreateVBO());
        for (unsigned s = 0; s < kMaxVertexStreams; ++s)
            vbo->SetStreamMode(s, mode);
        VertexData data;
        MakeRectData(data, r, rgba, split);
        vbo->SetVertexData(data);
        const std::vector<uint16_t> indices = CornerIndices(topology);
        vbo->SetIndexData(indices.data(), uint32_t(indices.size()));
        return vbo;
    }
    static void DrawAll(VBO& vbo, int topology, const VertexChannelBinding& binding = PositionColorBinding())
    {
        vbo.DrawRange(binding, 0, uint32_t(CornerIndices(topology).size()), topology, 0, 4);
    }
    static void ExpectHalves(const uint8_t left[4], const uint8_t right[4])
    {
        EXPECT_TRUE(PixelNear(16, 32, left[0], left[1], left[2], left[3])) << PixelText(16, 32);
        EXPECT_TRUE(PixelNear(48, 32, right[0], right[1], right[2], right[3])) << PixelText(48, 32);
    }

    GraphicsCaps m_Caps;
    std::unique_ptr<MadeProgram> m_Program;
};

const uint8_t kBlack[4] = {0, 0, 0, 255};
const uint8_t kBlue[4] = {0, 0, 255, 255};

// Every stream mode and layout draws each topology's rectangle where it lies, and the draw is
// counted with its primitives.
TEST_F(VertexBufferTest, MeshesDrawFromTheirBuffers)
{
    const struct
    {
        int topology;
        bool split;
        int mode;
    } cases[] = {{kPrimitiveTriangles, false, kStreamModeNoAccess},     {kPrimitiveTriangles, true, kStreamModeWritePersist},
                 {kPrimitiveTriangleStrip, true, kStreamModeDynamic},   {kPrimitiveQuads, false, kStreamModeDynamic},
                 {kPrimitiveQuads, true, kStreamModeNoAccess},          {kPrimitiveTriangleStrip, false, kStreamModeWritePersist}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "topology " << c.topology << " split " << c.split << " mode " << c.mode);
        ResetStates(0, 0, 0);
        Device().ResetFrameStats();
        VBOPtr vbo = MakeRect(kLeft, kRed, c.topology, c.split, c.mode);
        DrawAll(*vbo, c.topology);
        ExpectHalves(kRed, kBlack);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
        EXPECT_EQ(Device().GetFrameStats().triangles, 2);
        EXPECT_EQ(Device().GetFrameStats().vertices, 4);
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
    EXPECT_EQ(Device().GetVBOCount(), 0u);
}

// The generated fixed-function programs draw meshes too (vertex colours on).
TEST_F(VertexBufferTest, GeneratedProgramsDrawMeshes)
{
    Device().SetShadersThreadable(nullptr, nullptr, nullptr);
    VBOPtr vbo = MakeRect(kRight, kGreen, kPrimitiveTriangles, true, kStreamModeNoAccess);
    DrawAll(*vbo, kPrimitiveTriangles);
    ExpectHalves(kBlack, kGreen);
}

// Two sub-mesh ranges of one buffer; quads of 8 indices draw 12 indices as 4 triangles.
TEST_F(VertexBufferTest, RangesAndQuadsOfSubMeshes)
{
    VBOPtr vbo(Device().CreateVBO());
    VertexData data;
    ASSERT_TRUE(data.Resize(8, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull));
    WriteCorners(data.GetChannelIteratorVector3(kVertexChannelPosition), kLeft);
    WriteCorners(data.GetChannelIteratorVector3(kVertexChannelPosition) + 4, kRight);
    WriteColors(data.GetChannelIteratorColor(kVertexChannelColor), kRed);
    WriteColors(data.GetChannelIteratorColor(kVertexChannelColor) + 4, kBlue);
    vbo->SetVertexData(data);
    const uint16_t indices[] = {0, 1, 2, 3, 4, 5, 6, 7};
    vbo->SetIndexData(indices, 8);

    vbo->DrawRange(PositionColorBinding(), 8, 4, kPrimitiveQuads, 4, 4);
    ExpectHalves(kBlack, kBlue);
    vbo->DrawRange(PositionColorBinding(), 0, 8, kPrimitiveQuads, 0, 8);
    ExpectHalves(kRed, kBlue);
    EXPECT_EQ(Device().GetFrameStats().triangles, 2 + 4);
}

// A mesh with positions only draws with attribute 0 alone: the shader's colour input is left
// disabled, and no error is raised.
TEST_F(VertexBufferTest, MissingChannelsLeaveTheirAttributesDisabled)
{
    VBOPtr vbo(Device().CreateVBO());
    VertexData data;
    MakeRectData(data, kLeft, kRed, false, kVertexChannelMaskPosition);
    vbo->SetVertexData(data);
    const std::vector<uint16_t> indices = CornerIndices(kPrimitiveTriangles);
    vbo->SetIndexData(indices.data(), 6);
    VertexChannelBinding binding = PositionColorBinding();
    binding.Bind(kShaderChannelNormal, 3);
    DrawAll(*vbo, kPrimitiveTriangles, binding);
    if (IsES3())
    {
        // The attributes were set in the buffer's vertex array object, which the draw unbinds.
        GLint vertexArray = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        EXPECT_EQ(vertexArray, 0);
        EXPECT_TRUE(Errors().empty());
        return;
    }
    GLint enabled[3] = {};
    for (GLuint location = 0; location < 3; ++location)
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[location]);
    EXPECT_EQ(enabled[0], 1);
    EXPECT_EQ(enabled[1], 0);
    EXPECT_EQ(enabled[2], 0);
    EXPECT_EQ(Device().GetState().enabledAttributes, 1u);
    EXPECT_TRUE(Errors().empty());
}

// Locked streams are rewritten in place: the positions of one stream, the colours of the
// other, for each writable mode, with and without GL mapping.
TEST_F(VertexBufferTest, LockedStreamsAreRewritten)
{
    for (bool mapping : {true, false})
        for (int mode : {kStreamModeWritePersist, kStreamModeDynamic})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " mapping " << mapping);
            gGraphicsCaps.hasMapBufferRange = mapping && m_Caps.hasMapBufferRange;
            gGraphicsCaps.hasMapBufferOES = mapping && m_Caps.hasMapBufferOES;
            gGraphicsCaps.mapBuffersByRange = mapping && m_Caps.mapBuffersByRange;
            ResetStates(0, 0, 0);
            VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveTriangles, true, mode);
            VertexStreamData stream;
            ASSERT_TRUE(vbo->LockStream(stream, 0));
            EXPECT_TRUE(vbo->IsStreamLocked(0));
            EXPECT_EQ(stream.vertexCount, 4u);
            EXPECT_EQ(stream.channelMask, uint32_t(kVertexChannelMaskPosition));
            WriteCorners(StrideIterator<Vector3f>(stream.buffer, int(stream.stride)), kRight);
            vbo->UnlockStream(0);
            EXPECT_FALSE(vbo->IsStreamLocked(0));
            ASSERT_TRUE(vbo->LockStream(stream, 1));
            WriteColors(StrideIterator<ColorRGBA32>(stream.buffer, int(stream.stride)), kGreen);
            vbo->UnlockStream(1);
            DrawAll(*vbo, kPrimitiveTriangles);
            ExpectHalves(kBlack, kGreen);
        }
}

// A static stream cannot be written without GL mapping (its copy is gone).
TEST_F(VertexBufferTest, StaticStreamsWithoutMappingRefuseLocks)
{
    if (IsES3())
        GTEST_SKIP() << "ES 3.0 keeps a copy of every stream";
    gGraphicsCaps.hasMapBufferRange = gGraphicsCaps.hasMapBufferOES = false;
    VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveTriangles, false, kStreamModeNoAccess);
    VertexStreamData stream;
    EXPECT_FALSE(vbo->LockStream(stream, 0));
    EXPECT_FALSE(vbo->IsStreamLocked(0));
}

// ES 2.0: dynamic vertices of 1024 bytes or less are drawn from client memory when the driver
// prefers it; more go to a ring of three buffers, which locks rotate.
TEST_F(VertexBufferTest, SmallDynamicDataDrawsFromClientMemory)
{
    if (IsES3())
        GTEST_SKIP() << "ES 2.0 rule";
    gGraphicsCaps.preferClientArraysForDynamicData = true;
    // 16 bytes a vertex (position and colour): 64 vertices are 1024 bytes, 65 are 1040.
    for (int vertices : {64, 65})
    {
        SCOPED_TRACE(vertices);
        ResetStates(0, 0, 0);
        VBOPtr vbo(Device().CreateVBO());
        vbo->SetStreamMode(0, kStreamModeDynamic);
        VertexData data;
        ASSERT_TRUE(data.Resize(uint32_t(vertices), kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSingle,
                                VertexData::kChannelsLayoutFull));
        WriteCorners(data.GetChannelIteratorVector3(kVertexChannelPosition), kLeft, vertices);
        WriteColors(data.GetChannelIteratorColor(kVertexChannelColor), kRed, vertices);
        vbo->SetVertexData(data);
        const std::vector<uint16_t> indices = CornerIndices(kPrimitiveTriangles);
        vbo->SetIndexData(indices.data(), 6);
        GLES2VBO& gles2 = static_cast<GLES2VBO&>(*vbo);
        EXPECT_EQ(vbo->DrawsFromCpuVertices(), vertices == 64);
        EXPECT_EQ(gles2.GetVertexBuffer(2) != 0, vertices == 65);
        DrawAll(*vbo, kPrimitiveTriangles);
        ExpectHalves(kRed, kBlack);
        VertexStreamData stream;
        for (int expected : {1, 2, 0})
        {
            ASSERT_TRUE(vbo->LockStream(stream, 0));
            vbo->UnlockStream(0);
            EXPECT_EQ(gles2.GetCurrentBufferIndex(), expected);
        }
    }
}

// Client-memory draws are checked before GL reads: an index at or past the vertex count, an
// index range past the buffer's indices and an unknown topology draw nothing, with an error.
TEST_F(VertexBufferTest, DrawsThatWouldReadOutsideTheDataAreRefused)
{
    gGraphicsCaps.preferClientArraysForDynamicData = true;
    VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveTriangles, false, kStreamModeDynamic);
    const uint16_t bad[] = {0, 1, 4};
    vbo->DrawRange(PositionColorBinding(), 0, 7, kPrimitiveTriangles, 0, 4);
    vbo->DrawRange(PositionColorBinding(), 0, 6, 6, 0, 4);
    if (!IsES3())
        vbo->DrawWithIndices(PositionColorBinding(), bad, 3, kPrimitiveTriangles, 0, 4, 4);
    ExpectHalves(kBlack, kBlack);
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);
    EXPECT_EQ(Errors().size(), IsES3() ? 2u : 3u);
    EXPECT_TRUE(ErrorsContain("refused"));
}

// ES 3.0 rings move to the next buffer only while the current one may still be read by the GPU.
TEST_F(VertexBufferTest, RingsMoveOnlyWhileTheirBufferIsInUse)
{
    if (!IsES3())
        GTEST_SKIP() << "ES 3.0 rings";
    // Positions alone in stream 0: a lock hands out the whole stream to rewrite.
    VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveTriangles, true, kStreamModeDynamic);
    GLES3VBO& gles3 = static_cast<GLES3VBO&>(*vbo);
    Device().EndFrame();
    Device().EndFrame();
    VertexStreamData stream;
    ASSERT_TRUE(vbo->LockStream(stream, 0));
    vbo->UnlockStream(0);
    EXPECT_EQ(gles3.GetRingIndex(0), 0);
    DrawAll(*vbo, kPrimitiveTriangles);
    ASSERT_TRUE(vbo->LockStream(stream, 0));
    WriteCorners(StrideIterator<Vector3f>(stream.buffer, int(stream.stride)), kRight);
    vbo->UnlockStream(0);
    EXPECT_EQ(gles3.GetRingIndex(0), 1);
    ASSERT_NE(gles3.GetStreamBuffer(0, 1), nullptr);
    DrawAll(*vbo, kPrimitiveTriangles);
    Device().EndFrame();
    Device().EndFrame();
    ASSERT_TRUE(vbo->LockStream(stream, 0));
    WriteCorners(StrideIterator<Vector3f>(stream.buffer, int(stream.stride)), kRight);
    vbo->UnlockStream(0);
    EXPECT_EQ(gles3.GetRingIndex(0), 1);
    ResetStates(0, 0, 0);
    DrawAll(*vbo, kPrimitiveTriangles);
    ExpectHalves(kBlack, kRed);
}

// ES 3.0 caches eight vertex array objects a buffer; a ninth combination draws without one.
TEST_F(VertexBufferTest, NinthBindingDrawsWithoutAnArrayObject)
{
    if (!IsES3())
        GTEST_SKIP() << "ES 3.0 array objects";
    VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveTriangles, true, kStreamModeNoAccess);
    GLES3VBO& gles3 = static_cast<GLES3VBO&>(*vbo);
    // Each binding also asks for one more input the mesh lacks, so all nine differ.
    for (int extra = 4; extra <= 12; ++extra)
    {
        ResetStates(0, 0, 0);
        VertexChannelBinding binding = PositionColorBinding();
        if (extra > 4)
            binding.Bind(kShaderChannelTexCoord0, extra);
        DrawAll(*vbo, kPrimitiveTriangles, binding);
        ExpectHalves(kRed, kBlack);
        EXPECT_EQ(gles3.GetArrayObjectCount(), std::min(extra - 3, 8));
    }
    EXPECT_TRUE(Errors().empty());
}

// After the context-loss paths the same image is drawn: ES 2.0 buffers forget their names and
// are handed their data again, ES 3.0 buffers rebuild from their copies.
TEST_F(VertexBufferTest, ContextLossPathsDrawTheSameImage)
{
    VBOPtr vbo = MakeRect(kLeft, kRed, kPrimitiveQuads, true, kStreamModeWritePersist);
    DrawAll(*vbo, kPrimitiveQuads);
    ExpectHalves(kRed, kBlack);
    ResetStates(0, 0, 0);
    if (IsES3())
        Device().RebuildAllVBOs();
    else
    {
        Device().ForgetAllVBOBuffers();
        EXPECT_TRUE(vbo->HasLostVertexBuffer());
        EXPECT_TRUE(vbo->HasLostIndexBuffer());
        DrawAll(*vbo, kPrimitiveQuads);
        ExpectHalves(kBlack, kBlack);
        VertexData data;
        MakeRectData(data, kLeft, kRed, true);
        vbo->SetVertexData(data);
        const std::vector<uint16_t> indices = CornerIndices(kPrimitiveQuads);
        vbo->SetIndexData(indices.data(), 4);
    }
    EXPECT_FALSE(vbo->HasLostVertexBuffer());
    DrawAll(*vbo, kPrimitiveQuads);
    ExpectHalves(kRed, kBlack);
    EXPECT_TRUE(Errors().empty());
}

// Streaming chunks in each render mode draw the rectangle; the statistics count the mode's
// primitives.
class StreamingBufferTest : public VertexBufferTest
{
protected:
    // Reserves, writes the rectangle's corners (and indices for indexed modes) and commits.
    static void CommitRect(int mode, const Rect& r, const uint8_t rgba[4])
    {
        DynamicVBO& chunk = *Device().GetDynamicVBO();
        const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskColor;
        const std::vector<uint16_t> indices =
            mode == kDrawIndexedTriangleStrip ? CornerIndices(kPrimitiveTriangleStrip) : CornerIndices(kPrimitiveTriangles);
        const bool indexed = DynamicVBO::ModeUsesIndices(mode);
        void* vertices = nullptr;
        void* indexMemory = nullptr;
        ASSERT_TRUE(chunk.ReserveChunk(mask, 4, indexed ? uint32_t(indices.size()) : 0, mode, &vertices, &indexMemory));
        ASSERT_NE(vertices, nullptr);
        EXPECT_EQ(indexMemory != nullptr, indexed);
        const int stride = int(DynamicVBO::GetChunkVertexSize(mask));
        // Strips take the corners in zigzag order.
        Rect zig = r;
        WriteCorners(StrideIterator<Vector3f>(vertices, stride), zig);
        if (mode == kDrawTriangleStrip)
        {
            StrideIterator<Vector3f> p(vertices, stride);
            std::swap(p[2], p[3]);
        }
        WriteColors(StrideIterator<ColorRGBA32>(static_cast<uint8_t*>(vertices) + 12, stride), rgba);
        if (indexed)
            std::memcpy(indexMemory, indices.data(), indices.size() * 2);
        chunk.CommitChunk(4, indexed ? uint32_t(indices.size()) : 0);
    }
};

TEST_F(StreamingBufferTest, ChunksDrawInEveryRenderMode)
{
    for (bool rings : {false, true})
    {
        if (rings && IsES3())
            continue;
        gGraphicsCaps.clientMemoryStreamingBuffer = !rings;
        Device().DestroyDynamicVBO();
        for (int mode : {kDrawIndexedTriangles, kDrawTriangleStrip, kDrawQuads, kDrawIndexedTriangleStrip, kDrawIndexedQuads})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " rings " << rings);
            ResetStates(0, 0, 0);
            Device().ResetFrameStats();
            CommitRect(mode, kRight, kBlue);
            Device().GetDynamicVBO()->DrawCommittedChunk(PositionColorBinding());
            ExpectHalves(kBlack, kBlue);
            EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
            EXPECT_EQ(Device().GetFrameStats().triangles, 2);
        }
        if (!IsES3())
        {
            EXPECT_EQ(static_cast<DynamicGLES2VBO*>(Device().GetDynamicVBO())->UsesBufferRings(), rings);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

// The generated fixed-function program takes a chunk's colours only where the pass binds them:
// a position-only pass draws in the device colour (green), one that binds colours in the
// chunk's (blue), from client memory and from buffer rings alike.
TEST_F(StreamingBufferTest, GeneratedProgramsTakeChunkColoursOnlyWhereThePassBindsThem)
{
    VertexChannelBinding positionOnly;
    positionOnly.Bind(kShaderChannelVertex, 1);
    const struct
    {
        const VertexChannelBinding binding;
        const uint8_t* expected;
    } cases[] = {{positionOnly, kGreen}, {PositionColorBinding(), kBlue}};
    for (bool rings : {false, true})
    {
        if (rings && IsES3())
            continue;
        gGraphicsCaps.clientMemoryStreamingBuffer = !rings;
        Device().DestroyDynamicVBO();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "rings " << rings << " binds colours " << (c.expected == kBlue));
            ResetDrawState();
            Device().SetShadersThreadable(nullptr, nullptr, nullptr);
            Device().SetColor(ColorRGBAf{0, 1, 0, 1});
            CommitRect(kDrawQuads, kRight, kBlue);
            Device().GetDynamicVBO()->DrawCommittedChunk(c.binding);
            ExpectHalves(kBlack, c.expected);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

// Lines and points of 10 indices: ES 2.0 counts 5 lines and 10 points, ES 3.0 10 and 20.
TEST_F(StreamingBufferTest, LineAndPointChunksCountTheirPrimitives)
{
    for (int mode : {kDrawIndexedLines, kDrawIndexedPoints})
    {
        Device().ResetFrameStats();
        DynamicVBO& chunk = *Device().GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(chunk.ReserveChunk(kVertexChannelMaskPosition, 10, 10, mode, &vertices, &indices));
        std::memset(vertices, 0, 120);
        for (uint16_t i = 0; i < 10; ++i)
            static_cast<uint16_t*>(indices)[i] = i;
        chunk.CommitChunk(10, 10);
        chunk.DrawCommittedChunk(PositionColorBinding());
        const int expected = mode == kDrawIndexedLines ? (IsES3() ? 10 : 5) : (IsES3() ? 20 : 10);
        EXPECT_EQ(Device().GetFrameStats().primitives, expected);
    }
}

// Empty commits draw nothing; commits past the reservation are clamped to it with an error;
// indices past the chunk's vertices are refused.
TEST_F(StreamingBufferTest, CommitsAreCheckedAgainstTheirChunk)
{
    DynamicVBO& chunk = *Device().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(chunk.ReserveChunk(kVertexChannelMaskPosition | kVertexChannelMaskColor, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    chunk.CommitChunk(4, 0);
    chunk.DrawCommittedChunk(PositionColorBinding());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);

    CommitRect(kDrawIndexedTriangles, kLeft, kRed);
    ClearErrors();
    ASSERT_TRUE(chunk.ReserveChunk(kVertexChannelMaskPosition | kVertexChannelMaskColor, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    std::memset(vertices, 0, 64);
    const uint16_t pastTheEnd[6] = {0, 1, 2, 0, 2, 4};
    std::memcpy(indices, pastTheEnd, sizeof(pastTheEnd));
    chunk.CommitChunk(4, 6);
    chunk.DrawCommittedChunk(PositionColorBinding());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);
    EXPECT_TRUE(ErrorsContain("refused"));

    ClearErrors();
    CommitRect(kDrawQuads, kLeft, kRed);
    ASSERT_TRUE(chunk.ReserveChunk(kVertexChannelMaskPosition, 4, 0, kDrawQuads, &vertices, &indices));
    chunk.CommitChunk(400, 0);
    EXPECT_EQ(chunk.GetChunkVertexCount(), 4u);
    EXPECT_TRUE(ErrorsContain("reservation"));
}

// ES 3.0: chunks below 1 KB of vertices are drawn from client memory, from 1 KB from a pool
// buffer (mapped or filled at commit).
TEST_F(StreamingBufferTest, LargeChunksGoThroughPoolBuffers)
{
    if (!IsES3())
        GTEST_SKIP() << "ES 3.0 rule";
    for (bool mapping : {true, false})
        for (uint32_t vertices : {63u, 64u})
        {
            SCOPED_TRACE(testing::Message() << vertices << " vertices, mapping " << mapping);
            gGraphicsCaps.mapBuffersByRange = mapping;
            DynamicGLES3VBO& chunk = static_cast<DynamicGLES3VBO&>(*Device().GetDynamicVBO());
            void* memory = nullptr;
            const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskColor;   // 16 bytes a vertex
            ASSERT_TRUE(chunk.ReserveChunk(mask, vertices, 0, kDrawQuads, &memory, nullptr));
            WriteCorners(StrideIterator<Vector3f>(memory, 16), kLeft, int(vertices));
            WriteColors(StrideIterator<ColorRGBA32>(static_cast<uint8_t*>(memory) + 12, 16), kRed, int(vertices));
            chunk.CommitChunk(vertices, 0);
            EXPECT_EQ(chunk.GetChunkVertexBuffer() != nullptr, vertices == 64);
            ResetStates(0, 0, 0);
            chunk.DrawCommittedChunk(PositionColorBinding());
            ExpectHalves(kRed, kBlack);
            EXPECT_EQ(chunk.GetChunkVertexBuffer(), nullptr);
        }
}
}
