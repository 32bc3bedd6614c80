#include "GfxDevice/GLES/Tests/DeviceTestFixture.h"
#include "GfxDevice/DeviceBatching.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/VBO.h"
#include "VertexData/VertexData.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Vector3.h"
#include "Foundation/Threads/JobScheduler.h"

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <vector>

// The mesh module's skinning description as the tests' skinning routine reads it.
struct SkinMeshInfo
{
    uint32_t vertexCount = 0;
    float seed = 0;
    std::vector<float>* ownOutput = nullptr;   // positions when no vertex buffer is given
};

namespace
{
std::atomic<int> g_ScratchReleases{0};

// Positions of a fan of triangles around the seed, written to the locked stream (12 bytes a
// vertex) or to the description's own output.
void TestSkinMesh(const SkinMeshInfo& info, void* output)
{
    float* positions = output ? static_cast<float*>(output) : info.ownOutput->data();
    for (uint32_t v = 0; v < info.vertexCount; ++v)
    {
        positions[v * 3 + 0] = info.seed + float(v % 7) * 0.125f;
        positions[v * 3 + 1] = float(v / 7) * 0.0625f - 1.0f;
        positions[v * 3 + 2] = 0.0f;
    }
}
void TestReleaseScratch(const SkinMeshInfo&) { ++g_ScratchReleases; }
const SkinningRoutines kTestSkinning = {TestSkinMesh, TestReleaseScratch};

const uint8_t kBlue[4] = {0, 0, 255, 255};

VertexChannelBinding PositionColor()
{
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 1);
    binding.Bind(kShaderChannelColor, 2);
    return binding;
}

// A rectangle of four corners from (x, y) to (x + 0.5, y + 0.5), in one colour.
void MakeRect(VertexData& data, float x, float y, const uint8_t rgba[4])
{
    ASSERT_TRUE(data.Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSingle,
                            VertexData::kChannelsLayoutFull));
    const float corners[4][2] = {{x, y}, {x + 0.5f, y}, {x + 0.5f, y + 0.5f}, {x, y + 0.5f}};
    for (int i = 0; i < 4; ++i)
    {
        data.GetChannelIteratorVector3(kVertexChannelPosition)[i] = Vector3f{corners[i][0], corners[i][1], 0};
        std::memcpy(&data.GetChannelIteratorColor(kVertexChannelColor)[i], rgba, 4);
    }
}

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = x;
    m.m_Data[13] = y;
    return m;
}

// Drawn with the generated programs, so world matrices apply.
class BatchingTest : public DrawTest
{
protected:
    // The pixels at the centres of a 4 x 4 grid of rectangles over the screen.
    static std::vector<std::vector<uint8_t>> Grid()
    {
        std::vector<std::vector<uint8_t>> pixels;
        for (int y = 4; y < kHeight; y += 8)
            for (int x = 4; x < kWidth; x += 8)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // The grid after the rectangle in `vbo` is drawn with `indices` on cleared states, one draw
    // under each world matrix: what a batch of those meshes must give.
    static std::vector<std::vector<uint8_t>> GridDrawnOneByOne(VBO& vbo, const std::vector<uint16_t>& indices, int topology,
                                                               std::initializer_list<Matrix4x4f> matrices)
    {
        const uint32_t count = uint32_t(indices.size());
        vbo.SetIndexData(indices.data(), count);
        ResetStates(0, 0, 0);
        for (const Matrix4x4f& m : matrices)
        {
            Device().SetWorldMatrix(m);
            vbo.DrawRange(PositionColor(), 0, count, topology, 0, 4);
        }
        return Grid();
    }
};

// Static batches of strips and quads give the pixels of their meshes drawn one by one, and
// count one batch of two meshes.
TEST_F(BatchingTest, StaticBatchesDrawAsTheirMeshes)
{
    VertexData data;
    ASSERT_TRUE(data.Resize(8, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSingle,
                            VertexData::kChannelsLayoutFull));
    VertexData first, second;
    MakeRect(first, -0.75f, -0.75f, kRed);
    MakeRect(second, 0.25f, 0.0f, kBlue);
    std::memcpy(data.GetDataPtr(), first.GetDataPtr(), 64);
    std::memcpy(data.GetDataPtr() + 64, second.GetDataPtr(), 64);
    VBO* vbo = Device().CreateVBO();
    vbo->SetVertexData(data);
    const struct
    {
        int topology;
        std::vector<uint16_t> indices;   // two sub-meshes of equal length
    } cases[] = {{kPrimitiveTriangleStrip, {0, 1, 3, 2, 4, 5, 7, 6}}, {kPrimitiveQuads, {0, 1, 2, 3, 4, 5, 6, 7}},
                 {kPrimitiveTriangles, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.topology);
        vbo->SetIndexData(c.indices.data(), uint32_t(c.indices.size()));
        const uint32_t half = uint32_t(c.indices.size() / 2);
        ResetStates(0, 0, 0);
        vbo->DrawRange(PositionColor(), 0, half, c.topology, 0, 4);
        vbo->DrawRange(PositionColor(), half * 2, half, c.topology, 4, 4);
        const auto oneByOne = Grid();
        ResetStates(0, 0, 0);
        Device().ResetFrameStats();
        Device().BeginStaticBatching(PositionColor(), c.topology);
        EXPECT_EQ(Device().StaticBatchMesh(0, 4, c.indices.data(), 0, half), 1);
        EXPECT_EQ(Device().StaticBatchMesh(4, 4, c.indices.data(), half * 2, half), 2);
        Device().EndStaticBatching(*vbo, Matrix4x4f().SetIdentity(), 0);
        EXPECT_EQ(Grid(), oneByOne);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
        EXPECT_EQ(Device().GetFrameStats().batches, 1);
        EXPECT_EQ(Device().GetFrameStats().batchedDrawCalls, 2);
        EXPECT_EQ(Device().GetFrameStats().batchedVertices, 8);
    }
    Device().DeleteVBO(vbo);
    EXPECT_TRUE(Errors().empty());
}

// Dynamic batches transform each mesh by its matrix on the CPU: the same pixels as the meshes
// drawn one by one with their world matrices; quads of 8 indices become 4 triangles.
TEST_F(BatchingTest, DynamicBatchesDrawAsTheirMeshes)
{
    VertexData rect;
    MakeRect(rect, -0.75f, -0.75f, kGreen);
    VBO* vbo = Device().CreateVBO();
    vbo->SetVertexData(rect);
    const struct
    {
        int topology;
        std::vector<uint16_t> indices;
    } cases[] = {{kPrimitiveTriangleStrip, {0, 1, 3, 2}}, {kPrimitiveQuads, {0, 1, 2, 3}}, {kPrimitiveTriangles, {0, 1, 2, 0, 2, 3}}};
    const Matrix4x4f matrices[2] = {Translation(0, 0), Translation(1.0f, 0.75f)};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.topology);
        const uint32_t count = uint32_t(c.indices.size());
        const auto oneByOne = GridDrawnOneByOne(*vbo, c.indices, c.topology, {matrices[0], matrices[1]});
        ResetStates(0, 0, 0);
        Device().ResetFrameStats();
        ASSERT_TRUE(Device().BeginDynamicBatching(PositionColor(), kVertexChannelMaskPosition | kVertexChannelMaskColor, 8, count * 2 + 2, c.topology));
        for (const Matrix4x4f& m : matrices)
            Device().DynamicBatchMesh(m, rect, 0, 4, c.indices.data(), 0, count);
        Device().EndDynamicBatching(0);
        EXPECT_EQ(Grid(), oneByOne);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
        EXPECT_EQ(Device().GetFrameStats().batchedDrawCalls, 2);
        EXPECT_EQ(Device().GetFrameStats().batchedTriangles, c.topology == kPrimitiveTriangleStrip ? 8 : 4);
        EXPECT_EQ(Device().GetFrameStats().triangles, c.topology == kPrimitiveTriangleStrip ? 8 : 4);
    }
    Device().DeleteVBO(vbo);
    EXPECT_TRUE(Errors().empty());
}

// Sprites batch with their colour.
TEST_F(BatchingTest, SpritesBatchWithTheirColour)
{
    const float sprite[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const uint32_t mask = kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    ASSERT_TRUE(Device().BeginDynamicBatching(PositionColor(), mask, 4, 6, kPrimitiveTriangles));
    EXPECT_EQ(Device().DynamicBatchSprite(Translation(-1, -1), sprite, 4, indices, 6, ColorRGBA32{0, 255, 0, 255}), 1);
    Device().EndDynamicBatching(0);
    EXPECT_TRUE(PixelNear(16, 16, 0, 255, 0, 255)) << PixelText(16, 16);
    EXPECT_TRUE(PixelNear(48, 48, 0, 0, 0, 255)) << PixelText(48, 48);
}

// What does not fit is left out with an error and the batch goes on: the static scratch of
// 49152 indices, the dynamic maxima, meshes lacking a channel, indices outside the mesh.
TEST_F(BatchingTest, MeshesThatDoNotFitAreLeftOut)
{
    std::vector<uint16_t> many(49152 - 2, 0);
    Device().BeginStaticBatching(PositionColor(), kPrimitiveTriangles);
    EXPECT_EQ(Device().StaticBatchMesh(0, 1, many.data(), 0, uint32_t(many.size())), 1);
    EXPECT_EQ(Device().StaticBatchMesh(0, 1, many.data(), 0, 3), 1);
    EXPECT_TRUE(ErrorsContain("Static batch is full"));

    VertexData rect, positions;
    MakeRect(rect, -0.75f, -0.75f, kRed);
    ASSERT_TRUE(positions.Resize(4, kVertexChannelMaskPosition, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull));
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    const uint16_t outside[] = {0, 1, 4};
    ClearErrors();
    ASSERT_TRUE(Device().BeginDynamicBatching(PositionColor(), kVertexChannelMaskPosition | kVertexChannelMaskColor, 6, 9, kPrimitiveTriangles));
    const Matrix4x4f identity = Translation(0, 0);
    EXPECT_EQ(Device().DynamicBatchMesh(identity, rect, 0, 4, indices, 0, 6), 1);
    EXPECT_EQ(Device().DynamicBatchMesh(identity, rect, 0, 4, indices, 0, 6), 1);       // 8 vertices
    EXPECT_EQ(Device().DynamicBatchMesh(identity, positions, 0, 2, indices, 0, 3), 1);  // no colours
    EXPECT_EQ(Device().DynamicBatchMesh(identity, rect, 0, 2, outside, 0, 3), 1);
    Device().EndDynamicBatching(0);
    EXPECT_TRUE(ErrorsContain("Dynamic batch is full"));
    EXPECT_TRUE(ErrorsContain("refused"));
    EXPECT_TRUE(PixelNear(16, 16, 255, 0, 0, 255)) << PixelText(16, 16);
}

// A mesh refused for an index outside its vertices leaves nothing in the batch, in lists (whose
// indices are written while they are checked) and in strips: the mesh after it draws as it does
// alone, and only its triangles count.
TEST_F(BatchingTest, RefusedMeshesLeaveNothingBehind)
{
    VertexData rect;
    MakeRect(rect, -0.75f, -0.75f, kBlue);
    VBO* vbo = Device().CreateVBO();
    vbo->SetVertexData(rect);
    const struct
    {
        int topology;
        std::vector<uint16_t> indices, outside;
    } cases[] = {{kPrimitiveTriangles, {0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 4}}, {kPrimitiveTriangleStrip, {0, 1, 3, 2}, {0, 1, 3, 4}}};
    const Matrix4x4f moved = Translation(1.0f, 0.75f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.topology);
        const uint32_t count = uint32_t(c.indices.size());
        const auto alone = GridDrawnOneByOne(*vbo, c.indices, c.topology, {moved});
        ResetStates(0, 0, 0);
        Device().ResetFrameStats();
        ClearErrors();
        ASSERT_TRUE(Device().BeginDynamicBatching(PositionColor(), kVertexChannelMaskPosition | kVertexChannelMaskColor, 8, count * 2 + 2, c.topology));
        EXPECT_EQ(Device().DynamicBatchMesh(Translation(0, 0), rect, 0, 4, c.outside.data(), 0, count), 0);
        EXPECT_EQ(Device().DynamicBatchMesh(moved, rect, 0, 4, c.indices.data(), 0, count), 1);
        Device().EndDynamicBatching(0);
        EXPECT_TRUE(ErrorsContain("index 4 is outside its vertices 0 to 4"));
        EXPECT_EQ(Grid(), alone);
        EXPECT_EQ(Device().GetFrameStats().batchedDrawCalls, 1);
        EXPECT_EQ(Device().GetFrameStats().batchedTriangles, 2);
    }
    Device().DeleteVBO(vbo);
}

// CPU skinning gives identical streams with 0 and 4 workers, and writes vertex buffers in place.
TEST_F(BatchingTest, SkinningJobsGiveTheSameStreamsWithAnyWorkerCount)
{
    SetSkinningRoutines(&kTestSkinning);
    const int kMeshes = 12;
    std::vector<std::vector<float>> results[2];
    int worker = 0;
    for (int workers : {0, 4})
    {
        JobScheduler scheduler(workers);
        SetSkinningJobScheduler(&scheduler);
        std::vector<SkinMeshInfo> infos(kMeshes);
        results[worker].assign(kMeshes, std::vector<float>(300 * 3, -5.0f));
        g_ScratchReleases = 0;
        Device().BeginSkinning(kMeshes);
        for (int m = 0; m < kMeshes; ++m)
        {
            infos[m].vertexCount = 300;
            infos[m].seed = float(m) * 0.01f;
            infos[m].ownOutput = &results[worker][m];
            EXPECT_TRUE(Device().SkinMesh(infos[m], nullptr));
        }
        Device().EndSkinning();
        EXPECT_EQ(g_ScratchReleases.load(), kMeshes);
        SetSkinningJobScheduler(nullptr);
        ++worker;
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FLOAT_EQ(results[1][3][3], 0.03f + 0.125f);

    // Into stream 0 of a dynamic buffer, locked while the job runs and drawn afterwards with
    // the colours of stream 1.
    JobScheduler scheduler(2);
    SetSkinningJobScheduler(&scheduler);
    VBO* vbo = Device().CreateVBO();
    vbo->SetStreamMode(0, kStreamModeDynamic);
    VertexData data;
    ASSERT_TRUE(data.Resize(4, kVertexChannelMaskPosition | kVertexChannelMaskColor, VertexData::kStreamsLayoutSplit,
                            VertexData::kChannelsLayoutFull));
    for (int i = 0; i < 4; ++i)
        std::memcpy(&data.GetChannelIteratorColor(kVertexChannelColor)[i], kRed, 4);
    vbo->SetVertexData(data);
    const uint16_t indices[] = {0, 1, 2};
    vbo->SetIndexData(indices, 3);
    SkinMeshInfo info;
    info.vertexCount = 4;
    info.seed = -1.0f;
    Device().BeginSkinning(1);
    EXPECT_TRUE(Device().SkinMesh(info, vbo));
    EXPECT_TRUE(vbo->IsStreamLocked(0));
    Device().EndSkinning();
    EXPECT_FALSE(vbo->IsStreamLocked(0));
    Device().SetWorldMatrix(Translation(0, 0));
    vbo->DrawRange(PositionColor(), 0, 3, kPrimitiveTriangles, 0, 4);
    Device().DeleteVBO(vbo);
    SetSkinningJobScheduler(nullptr);
    SetSkinningRoutines(nullptr);
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
    EXPECT_TRUE(Errors().empty());
}
}
