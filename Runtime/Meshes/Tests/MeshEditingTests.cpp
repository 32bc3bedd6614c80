/*
 * Exercises every kind of edit a Mesh takes (vertices, channels, indices, sub-meshes, skin,
 * compression, transformed copies) and checks what the getters, bounds, error log and listeners
 * report afterwards. Most tests take a mesh from NewMesh, fill it with FillQuad or
 * SamplePositions, edit it, and compare exact values, so the expected numbers depend on those
 * helpers' data. Refusals are checked in pairs: the one message logged, and the mesh state that
 * must have survived. The only state shared between tests is gGraphicsCaps, which the fixture
 * saves and puts back. Within a test, later blocks often build on the mesh the earlier ones left
 * behind, so their order matters.
 */
#include "MeshTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Math/Half.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// A test may overwrite gGraphicsCaps to pretend the device has or lacks a feature. The fixture
// keeps a copy so that the change ends with the test.
class MeshEditingTest : public MeshTest
{
protected:
    void SetUp() override
    {
        // The base runs first, so the copy taken next includes whatever its set-up did to the
        // caps.
        MeshTest::SetUp();
        m_Caps = gGraphicsCaps;
    }
    void TearDown() override
    {
        // Put back before the base tears down, so that it sees the same caps its own set-up left.
        gGraphicsCaps = m_Caps;
        MeshTest::TearDown();
    }

    // Flattens the triangles of all sub-meshes into one std::vector, which gtest can compare with
    // a literal list and print on failure.
    static std::vector<uint32_t> Triangles(const Mesh& mesh)
    {
        MeshIndexList list;
        mesh.GetTriangles(list);
        return std::vector<uint32_t>(list.begin(), list.end());
    }
    // Expects exactly one captured entry and returns its text. The count check does not stop the
    // test, so an empty log has to be handled here: it gives an empty string, and the caller's
    // comparison then fails too instead of reading past the end.
    static std::string OnlyError(const LogCapture& log)
    {
        EXPECT_EQ(log.s_Entries.size(), 1u) << log.AllText();
        return log.s_Entries.empty() ? std::string() : log.s_Entries[0].message;
    }

    GraphicsCaps m_Caps;
};

// A box that no point has entered has its minimum at plus infinity and its maximum at minus
// infinity.
const float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST_F(MeshEditingTest, VertexCountLimitsAndShrinkingBelowUsedIndices)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> many = SamplePositions(65536);
    // 65535 vertices are accepted, which makes 65534 the highest index, still within 16 bits. One
    // vertex more is refused and the old count stays.
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 65536);
        EXPECT_EQ(OnlyError(log), "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    }

    // This replaces the 65535 vertices by four, with triangles that use the last of them. Cutting
    // to three would leave an index without its vertex, so the call is refused.
    FillQuad(*mesh);
    {
        LogCapture log;
        mesh->SetVertices(many.data(), 3);
        EXPECT_EQ(OnlyError(log),
                  "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.");
        EXPECT_EQ(mesh->GetVertexCount(), 4u);
    }
    // With no sub-mesh left, nothing refers to vertex 3 and the same three positions are now
    // accepted.
    mesh->SetSubMeshCount(0);
    mesh->SetVertices(many.data(), 3);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
}

TEST_F(MeshEditingTest, PositionsAtTheSameCountLeaveTheBoundsAndANewCountRecalculatesThem)
{
    Mesh* mesh = NewMesh();
    const Vector3f first[2] = {{0, 0, 0}, {2, 4, 6}};
    MeshUserRecorder* user = NewUser(*mesh);
    IntermediateRecorder queued;
    mesh->AddIntermediateUser(queued.node);
    mesh->SetVertices(first, 2);
    // The box runs from (0, 0, 0) to (2, 4, 6). The extent is half its size, which is why it
    // equals the centre here.
    EXPECT_EQ(mesh->GetBounds().m_Center, (Vector3f{1, 2, 3}));
    EXPECT_EQ(mesh->GetBounds().m_Extent, (Vector3f{1, 2, 3}));
    // Setting vertices tells of the mesh first and of the bounds second; setting indices does it
    // the other way round (see UsersHearEveryEditWithItsMessages). The comparison is sensitive to
    // that order.
    EXPECT_EQ(user->heard, (std::vector<std::string>{"OnDidModifyMesh", "OnDidModifyMeshBounds"}));
    // Two messages but one change: the intermediate user counts the bounds change and not the edit
    // of the data.
    EXPECT_EQ(queued.changes, 1);

    user->heard.clear();
    const Vector3f moved[2] = {{10, 10, 10}, {20, 20, 20}};
    // Still two vertices, so the bounds stay around the old positions until someone calls
    // RecalculateBounds, and no bounds message is sent.
    mesh->SetVertices(moved, 2);
    EXPECT_EQ(mesh->GetBounds().m_Center, (Vector3f{1, 2, 3}));
    EXPECT_EQ(user->heard, std::vector<std::string>{"OnDidModifyMesh"});

    const Vector3f three[3] = {{0, 0, 0}, {2, 0, 0}, {0, -2, 0}};
    mesh->SetVertices(three, 3);
    // The count went from 2 to 3, so the box is computed anew: x 0..2 and y -2..0 give the centre
    // (1, -1, 0).
    EXPECT_EQ(mesh->GetBounds().m_Center, (Vector3f{1, -1, 0}));
}

TEST_F(MeshEditingTest, GrowingKeepsOldVerticesAndGivesNewOnesTheDefaults)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    std::vector<Vector3f> positions = SamplePositions(6);
    mesh->SetVertices(positions.data(), 6);
    std::vector<ColorRGBA32> colors(6);
    mesh->GetColors32(colors.data());
    // Vertex 3 is the last of the quad's four and keeps its colour. Vertices 4 and 5 are new:
    // opaque white, and a zero normal rather than some unit vector.
    EXPECT_EQ(colors[3].GetUInt32(), (ColorRGBA32{9, 8, 7, 6}).GetUInt32());
    EXPECT_EQ(colors[5].GetUInt32(), 0xFFFFFFFFu);
    std::vector<Vector3f> normals(6);
    mesh->GetNormals(normals.data());
    EXPECT_EQ(normals[0], (Vector3f{0, 0, -1}));
    EXPECT_EQ(normals[4], (Vector3f{0, 0, 0}));
}

TEST_F(MeshEditingTest, ChannelSettersRemoveWithEmptyArraysAndRefuseOtherSizes)
{
    // Every source array holds three elements. The mesh has four vertices for the refusal and
    // three for the success, so the very same call is tried both ways.
    const std::vector<Vector3f> vectors(3, Vector3f{0, 1, 0});
    const std::vector<Vector4f> tangents(3, Vector4f{1, 0, 0, 1});
    const std::vector<Vector2f> uvs(3, Vector2f{0.5f, 0.5f});
    const std::vector<ColorRGBA32> colors32(3, ColorRGBA32{1, 2, 3, 4});
    const std::vector<ColorRGBAf> colors(3, ColorRGBAf{1, 0, 0, 1});
    struct Case
    {
        const char* name;
        int channel;
        std::function<void(Mesh&, uint32_t)> set;
    };
    // Each setter gets a null pointer when the count is 0, the form that removes a channel.
    // Colours appear twice because the byte and the float setter write the same channel and share
    // one message.
    const std::vector<Case> cases = {
        {"normals", kVertexChannelNormal, [&](Mesh& m, uint32_t n) { m.SetNormals(n ? vectors.data() : nullptr, n); }},
        {"tangents", kVertexChannelTangent, [&](Mesh& m, uint32_t n) { m.SetTangents(n ? tangents.data() : nullptr, n); }},
        {"uv", kVertexChannelTexCoord0, [&](Mesh& m, uint32_t n) { m.SetUv(0, n ? uvs.data() : nullptr, n); }},
        {"uv2", kVertexChannelTexCoord1, [&](Mesh& m, uint32_t n) { m.SetUv(1, n ? uvs.data() : nullptr, n); }},
        {"colors", kVertexChannelColor, [&](Mesh& m, uint32_t n) { m.SetColors32(n ? colors32.data() : nullptr, n); }},
        {"colors", kVertexChannelColor, [&](Mesh& m, uint32_t n) { m.SetColors(n ? colors.data() : nullptr, n); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.channel);
        Mesh* mesh = NewMesh();
        const std::vector<Vector3f> positions = SamplePositions(4);
        mesh->SetVertices(positions.data(), 4);
        {
            LogCapture log;
            c.set(*mesh, 3);
            EXPECT_EQ(OnlyError(log), std::string("Mesh.") + c.name +
                                          " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
            // A refused array must not leave an empty channel behind.
            EXPECT_FALSE(mesh->GetVertexData().HasChannel(c.channel));
        }
        // No triangles were set, so shrinking from four vertices to three is allowed, and the
        // array size now matches.
        mesh->SetVertices(positions.data(), 3);
        c.set(*mesh, 3);
        EXPECT_TRUE(mesh->GetVertexData().HasChannel(c.channel));
        c.set(*mesh, 0);
        EXPECT_FALSE(mesh->GetVertexData().HasChannel(c.channel));
        EXPECT_TRUE(mesh->GetVertexData().HasChannel(kVertexChannelPosition));
    }
}

TEST_F(MeshEditingTest, FloatColoursAreClampedAndRounded)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> positions = SamplePositions(2);
    mesh->SetVertices(positions.data(), 2);
    // Values outside 0..1 are clamped: 1.5 becomes 255 and -0.2 becomes 0. The rest are rounded:
    // 0.5 * 255 = 127.5 gives 128 and 0.999 * 255 = 254.7 gives 255, where truncation would give
    // 127 and 254.
    const ColorRGBAf colors[2] = {{1.5f, -0.2f, 0.5f, 1.0f}, {0.2f, 0.0f, 1.0f, 0.999f}};
    mesh->SetColors(colors, 2);
    std::vector<ColorRGBA32> bytes(2);
    mesh->GetColors32(bytes.data());
    EXPECT_EQ(bytes[0].r, 255);
    EXPECT_EQ(bytes[0].g, 0);
    EXPECT_EQ(bytes[0].b, 128);
    EXPECT_EQ(bytes[1].r, 51);
    EXPECT_EQ(bytes[1].a, 255);
    std::vector<ColorRGBAf> back(2);
    mesh->GetColors(back.data());
    // Colours are kept as bytes, so the 0.5 that went in comes back as 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(back[0].b, 128.0f / 255.0f);
}

TEST_F(MeshEditingTest, IndexRefusalsLeaveTheMeshUnchanged)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    const int32_t four[4] = {0, 1, 2, 3};
    // The quad has vertices 0 to 3, so 4 is the first index out of range.
    const int32_t outside[3] = {0, 1, 4};
    struct Case
    {
        const void* indices;
        uint32_t count, subMesh;
        int topology;
        const char* message;
    };
    // Each row breaks one rule only: a null array with a count above zero, sub-mesh 1 where only 0
    // exists, four indices for triangles, and an index past the last vertex. That way the message
    // shows which check answered.
    const Case cases[] = {
        {nullptr, 3, 0, kTopologyTriangles, "failed setting triangles. triangles is NULL"},
        {four, 3, 1, kTopologyTriangles, "Failed setting triangles. Submesh index is out of bounds."},
        {four, 4, 0, kTopologyTriangles, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {outside, 3, 0, kTopologyTriangles, "Failed setting triangles. Some indices are referencing out of bounds vertices."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(mesh->SetIndices(c.indices, c.count, c.subMesh, c.topology, 0));
        EXPECT_EQ(OnlyError(log), c.message);
        // The quad's two triangles are still there after each refusal, which also lets the next
        // row start from the same mesh.
        EXPECT_EQ(mesh->GetTotalIndexCount(), 6u);
    }
    // Other topologies take any count; 16-bit input is read as such.
    EXPECT_TRUE(mesh->SetIndicesFromScript(four, 4, 0, kTopologyLines));
    const uint16_t strip[5] = {0, 1, 2, 3, 0};
    // Without the 16-bit flag the input is taken as 32-bit values, as in the loop above, and these
    // five would be misread.
    EXPECT_TRUE(mesh->SetIndices(strip, 5, 0, kTopologyTriangleStrip, Mesh::kIndices16Bit));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 5u);
    // The count covers the range of vertices used, 0 to 3, and not the five indices.
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
}

TEST_F(MeshEditingTest, IndexEditsMoveLaterSubMeshesAndKeepTheirIndices)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    mesh->SetSubMeshCount(2);
    // Offsets are in bytes of 16-bit indices: the quad's six take 12 bytes, and the new empty
    // sub-mesh begins after them.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    const int32_t line[2] = {3, 1};
    // Sub-mesh 1 is filled before sub-mesh 0 is edited, so that its two indices have to be carried
    // along, first down (12 to 6 bytes when three indices remain) and then up again (6 to 12).
    ASSERT_TRUE(mesh->SetIndicesFromScript(line, 2, 1, kTopologyLines));
    const int32_t one[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndicesFromScript(one, 3, 0, kTopologyTriangles));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    const int32_t two[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_TRUE(mesh->SetIndicesFromScript(two, 6, 0, kTopologyTriangles));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    MeshIndexList indices;
    mesh->GetIndices(indices, 1);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()), (std::vector<uint32_t>{3, 1}));
    // Indices 3 and 1 span vertices 1 to 3. The range has no gaps, so vertex 2 counts although it
    // is not named.
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);

    // Fewer sub-meshes cut the index buffer where the first dropped one began.
    mesh->SetSubMeshCount(1);
    // Of the eight indices, the two of sub-mesh 1 are gone.
    EXPECT_EQ(mesh->GetTotalIndexCount(), 6u);
    LogCapture log;
    mesh->GetIndices(indices, 1);
    EXPECT_EQ(OnlyError(log), "Failed getting indices. Submesh index is out of bounds.");
}

TEST_F(MeshEditingTest, TrianglesFromEveryTopology)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> positions = SamplePositions(8);
    mesh->SetVertices(positions.data(), 8);
    struct Case
    {
        int topology;
        std::vector<int32_t> indices;
        std::vector<uint32_t> triangles;
    };
    // A strip yields one triangle per window of three indices, and odd windows swap their first
    // two to keep the winding: {0, 1, 2, 3} gives 0 1 2, then 2 1 3 instead of 1 2 3. A window
    // with a repeated index yields nothing but still counts for odd and even. A quad a b c d
    // becomes a b c and a c d.
    const Case cases[] = {
        {kTopologyTriangleStrip, {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {kTopologyTriangleStrip, {0, 1, 1, 2}, {}},
        // Joined strips: the windows at 1 and 2 are degenerate, the one at 3 is odd.
        {kTopologyTriangleStrip, {0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {kTopologyQuads, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}},
        // An incomplete group of four adds nothing.
        {kTopologyQuads, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 0, 2, 3}},
        {kTopologyTriangles, {5, 6, 7}, {5, 6, 7}},
    };
    // Each case replaces sub-mesh 0. The last one, triangle 5 6 7, stays and is the start of the
    // list expected further down, so the order of the cases matters.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.topology);
        ASSERT_TRUE(mesh->SetIndicesFromScript(c.indices.data(), uint32_t(c.indices.size()), 0, c.topology));
        EXPECT_EQ(Triangles(*mesh), c.triangles);
    }

    // All sub-meshes in order; lines add nothing but their message.
    mesh->SetSubMeshCount(3);
    const int32_t quad[4] = {4, 5, 6, 7};
    const int32_t line[2] = {0, 1};
    ASSERT_TRUE(mesh->SetIndicesFromScript(quad, 4, 1, kTopologyQuads));
    ASSERT_TRUE(mesh->SetIndicesFromScript(line, 2, 2, kTopologyLines));
    LogCapture log;
    EXPECT_EQ(Triangles(*mesh), (std::vector<uint32_t>{5, 6, 7, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(OnlyError(log), "Failed getting triangles. Submesh topology is lines or points.");
    uint32_t triangle[3];
    // Triangles are numbered across sub-meshes: 0 is 5 6 7, 1 is 4 5 6 and 2 is 4 6 7. The lines
    // have none, so 3 is past the end.
    EXPECT_TRUE(mesh->GetTriangle(2, triangle));
    EXPECT_EQ(triangle[2], 7u);
    EXPECT_FALSE(mesh->GetTriangle(3, triangle));
}

TEST_F(MeshEditingTest, PrimitiveCountsByTopology)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> positions = SamplePositions(8);
    mesh->SetVertices(positions.data(), 8);
    const std::vector<int32_t> indices = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3};
    // Incomplete groups are dropped: 7 line indices make 3 lines. Strips lose their lead-in: 7
    // indices make 5 triangles or 6 line segments. Quads count as two triangles each, so 10
    // indices are 2 whole quads and 4 primitives.
    const struct
    {
        int topology;
        uint32_t count, primitives;
    } cases[] = {{kTopologyTriangles, 12, 4}, {kTopologyTriangleStrip, 7, 5}, {kTopologyQuads, 10, 4},
                 {kTopologyLines, 7, 3},      {kTopologyLineStrip, 7, 6},     {kTopologyPoints, 5, 5}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(mesh->SetIndicesFromScript(indices.data(), c.count, 0, c.topology));
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives) << c.topology;
    }
}

TEST_F(MeshEditingTest, ClearLeavesOneEmptySubMeshAndKeepsTheBounds)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    mesh->SetSubMeshCount(2);
    const AABB bounds = mesh->GetBounds();
    const uint32_t channels = mesh->GetAvailableChannels();
    // With true, the vertices and indices go but the set of channels stays, ready for new data.
    // The bounds stay as well and are then out of step with the empty mesh until they are set or
    // recalculated.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetAvailableChannels(), channels);
    EXPECT_EQ(mesh->GetBounds().m_Extent, bounds.m_Extent);
    // Filled again so that the second Clear has channels to drop.
    FillQuad(*mesh);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetAvailableChannels(), 0u);
}

TEST_F(MeshEditingTest, BoneWeightsSplitTheStreamsAndFeedTheCaches)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    // Asked once before there is a skin, so that an answer remembered from here would show up as
    // wrong after SetBoneWeights.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0u);
    // Each entry is four weights, then four bone indices. The first one's weights add up to 4 and
    // not 1, and the last one has no weight at all but names bone 7.
    const BoneInfluence skin[4] = {{{3, 1, 0, 0}, {2, 5, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                   {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 7}}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    const uint32_t second = mesh->GetVertexData().GetStream(1).channelMask;
    // Skinning moves colour and texture coordinates, which it does not change, to a second stream.
    // Removing the skin brings everything back to one stream.
    EXPECT_EQ(second, uint32_t(kVertexChannelMaskColor | kVertexChannelMaskTexCoord0));
    // Bone 7 counts although its weight is zero: the maximum is over the indices alone.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    // The two-bone form is normalised: 3 / (3 + 1) = 0.75.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_EQ(two[0].boneIndex[1], 5);
    // A vertex without weight gets none, not a division by zero.
    EXPECT_EQ(two[3].weight[0], 0.0f);
    // The one-bone form is a bare bone index per vertex. There is no form for three bones, and
    // asking for it gives null.
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneWeights(1))[1], 1);
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    // The data survived the move to two streams.
    std::vector<Vector2f> uvs(4);
    mesh->GetUv(0, uvs.data());
    EXPECT_EQ(uvs[2].x, 1.0f);

    LogCapture log;
    EXPECT_FALSE(mesh->SetBoneWeights(skin, 3));
    EXPECT_EQ(OnlyError(log), "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0u);
}

TEST_F(MeshEditingTest, StreamCompressionChoosesTheLayoutAndFreezesTheChannels)
{
    // Packed data as a file would hold it: byte normals and half-float texture coordinates.
    Mesh* mesh = NewMesh();
    mesh->SetStreamCompression(2);
    // Set by hand, so that the test takes this path whatever the real device can do.
    gGraphicsCaps.hasVertexHalfFloat = true;
    VertexData& data = mesh->GetVertexDataForWriting();
    const uint32_t channels = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0;
    ASSERT_TRUE(data.Resize(2, channels, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutPacked));
    for (int i = 0; i < 2; ++i)
    {
        data.GetChannelIteratorVector3(kVertexChannelPosition)[i] = Vector3f{float(i), 0, 0};
        // Packed normals are signed bytes, where 127 stands for 1.0. The fourth byte only fills
        // the element and is cleared with the others.
        int8_t* normal = static_cast<int8_t*>(data.GetChannelPointer(kVertexChannelNormal)) + i * data.GetChannelStride(kVertexChannelNormal);
        normal[0] = normal[1] = normal[3] = 0;
        normal[2] = 127;
        uint16_t* uv = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(data.GetChannelPointer(kVertexChannelTexCoord0)) + i * data.GetChannelStride(kVertexChannelTexCoord0));
        // 0.5 and 0.25 are exact in half precision, so the checks below can ask for equality after
        // any conversion.
        uv[0] = FloatToHalf(0.5f);
        uv[1] = FloatToHalf(0.25f);
    }
    // Reads through the public getters, which give floats whatever the layout in memory. The same
    // check therefore serves both the packed and the full layout.
    auto expectData = [&] {
        std::vector<Vector3f> normals(2);
        std::vector<Vector2f> uvs(2);
        mesh->GetNormals(normals.data());
        mesh->GetUv(0, uvs.data());
        EXPECT_EQ(normals[1], (Vector3f{0, 0, 1}));
        EXPECT_EQ(uvs[1].x, 0.5f);
        EXPECT_EQ(uvs[1].y, 0.25f);
    };
    mesh->UploadToDevice(false);
    EXPECT_TRUE(mesh->GetVertexData().ChannelsMatchLayout(VertexData::kChannelsLayoutPacked));
    expectData();

    // The channel setters and the normal computation leave a stream-compressed mesh alone.
    const Vector3f up[2] = {{0, 1, 0}, {0, 1, 0}};
    // Each of these calls would show on an ordinary mesh: the first would turn the normals up, the
    // second would remove the channel, and the third would leave zero normals, as there are no
    // triangles.
    mesh->SetNormals(up, 2);
    mesh->SetNormals(nullptr, 0);
    mesh->RecalculateNormals();
    expectData();

    // Without half-float vertex support the data is laid out in floats.
    gGraphicsCaps.hasVertexHalfFloat = false;
    // The upload itself converts the mesh's data from packed to full, and the values must come
    // through unchanged.
    mesh->UploadToDevice(false);
    EXPECT_TRUE(mesh->GetVertexData().ChannelsMatchLayout(VertexData::kChannelsLayoutFull));
    expectData();
}

TEST_F(MeshEditingTest, InstantiateForOwnerCopiesOnceAndReusesEmptyMeshes)
{
    Mesh* shared = NewMesh();
    shared->SetName("Wheel");
    FillQuad(*shared);
    Mesh* owner = NewMesh();
    owner->SetName("Bike");
    Mesh* copy = Mesh::InstantiateForOwner(shared, *owner);
    ASSERT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Wheel Instance");
    EXPECT_EQ(copy->GetOwner(), owner->GetInstanceID());
    EXPECT_EQ(copy->GetVertexCount(), 4u);
    // The copy already belongs to this owner, so asking again gives the same mesh. Otherwise each
    // access would make another copy.
    EXPECT_EQ(Mesh::InstantiateForOwner(copy, *owner), copy);

    Mesh* empty = NewMesh();
    // An empty mesh has nothing to share, so it is taken over instead of copied, and it gets the
    // owner's name without "Instance".
    EXPECT_EQ(Mesh::InstantiateForOwner(empty, *owner), empty);
    EXPECT_STREQ(empty->GetName(), "Bike");
    // A null source is allowed and gives a new mesh that already belongs to the owner.
    Mesh* fresh = Mesh::InstantiateForOwner(nullptr, *owner);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetOwner(), owner->GetInstanceID());
}

// ---- Geometry

TEST_F(MeshEditingTest, SubMeshBoxAndRangeComeFromTheNamedVerticesOnly)
{
    // 40 vertices; the sub-mesh names a scattered few, with repeats, and never vertex 0 or 39
    // (which lie outside the box of the named ones).
    Mesh* mesh = NewMesh();
    std::vector<Vector3f> positions = SamplePositions(40);
    positions[0] = Vector3f{-100, 100, 100};
    positions[39] = Vector3f{100, -100, -100};
    mesh->SetVertices(positions.data(), 40);
    // The lowest index is 3 and the highest 30, hence a range of 30 - 3 + 1 = 28 vertices. Twelve
    // indices are one group of eight and a remainder.
    const int32_t named[12] = {3, 17, 9, 9, 17, 30, 30, 3, 22, 5, 22, 17};
    uint16_t named16[12];
    for (int i = 0; i < 12; ++i)
        named16[i] = uint16_t(named[i]);
    // The expected box is worked out one vertex at a time. It starts from vertex 3, which is one
    // of the named, so the start value cannot widen it.
    Vector3f low = positions[3], high = positions[3];
    for (int32_t v : named)
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], positions[v][k]);
            high[k] = std::max(high[k], positions[v][k]);
        }
    // The same list as 16-bit and as 32-bit input must give the same range and box.
    for (bool sixteenBit : {false, true})
    {
        ASSERT_TRUE(sixteenBit ? mesh->SetIndices(named16, 12, 0, kTopologyTriangles, Mesh::kIndices16Bit)
                               : mesh->SetIndicesFromScript(named, 12, 0, kTopologyTriangles));
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        EXPECT_EQ(subMesh.firstVertex, 3u) << sixteenBit;
        EXPECT_EQ(subMesh.vertexCount, 28u) << sixteenBit;
        EXPECT_EQ(subMesh.localAABB.GetMin(), low) << sixteenBit;
        EXPECT_EQ(subMesh.localAABB.GetMax(), high) << sixteenBit;
    }
    // A negative or too large index anywhere in a long list (among the first eight, past them, in
    // the last few) is refused and leaves the indices as they were.
    for (int32_t bad : {-1, 40, int32_t(0x80000000)})
        for (int at : {2, 13, 28})
        {
            // All indices are 5, which is valid, except the one at the tested place. 40 is one
            // past the last vertex. 0x80000000 would become a harmless 0 if cut to 16 bits, so the
            // range has to be checked on the full value.
            std::vector<int32_t> list(30, 5);
            list[at] = bad;
            LogCapture log;
            EXPECT_FALSE(mesh->SetIndicesFromScript(list.data(), 30, 0, kTopologyTriangles)) << bad << " at " << at;
            EXPECT_EQ(OnlyError(log), "Failed setting triangles. Some indices are referencing out of bounds vertices.");
            // These are the twelve indices from the last round of the loop above.
            EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 12u);
            EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 3u);
        }
    // A list naming every vertex (runs of eight named together) spans them all and boxes them all.
    std::vector<int32_t> every;
    for (int32_t v = 0; v < 40; ++v)
        every.push_back(v);
    // 40 indices are no whole number of triangles; two more make 42.
    every.insert(every.end(), {0, 1});
    ASSERT_TRUE(mesh->SetIndicesFromScript(every.data(), uint32_t(every.size()), 0, kTopologyTriangles));
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 40u);
    // Vertices 0 and 39 are named now, and between them they reach both -100 and 100 on every
    // axis.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetMin(), (Vector3f{-100, -100, -100}));
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.GetMax(), (Vector3f{100, 100, 100}));
}

TEST_F(MeshEditingTest, BoundsOfEmptyMeshesSubMeshesAndBlendShapes)
{
    Mesh* mesh = NewMesh();
    // No vertices give a box of zero size, not an inside-out infinite one. The same holds for the
    // empty sub-mesh 0 below.
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetBounds().m_Extent, (Vector3f{0, 0, 0}));

    const std::vector<Vector3f> positions = SamplePositions(8);
    mesh->SetVertices(positions.data(), 8);
    mesh->SetSubMeshCount(2);
    const int32_t indices[3] = {5, 7, 6};
    ASSERT_TRUE(mesh->SetIndicesFromScript(indices, 3, 1, kTopologyTriangles));
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Extent, (Vector3f{0, 0, 0}));
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 5u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);
    // Positions 5, 6, 7: x 5..7, y 2.5, 3, 0, z -2, 0, -1.
    EXPECT_EQ(mesh->GetSubMesh(1).localAABB.m_Center, (Vector3f{6, 1.5f, -1}));

    const float top = mesh->GetBounds().GetMax().y;
    // A blend shape vertex that moves vertex 0 up by 10. It is written straight into the data, so
    // the bounds take it in only once they are recalculated.
    mesh->GetBlendShapeData().vertices.push_back({{0, 10, 0}, {}, {}, 0});
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetBounds().GetMax().y, std::max(top, positions[0].y + 10));

    // A NaN coordinate never becomes a bound.
    std::vector<Vector3f> withNaN = positions;
    withNaN[3].x = std::nanf("");
    mesh->SetVertices(withNaN.data(), 8);
    // Needed because setting eight positions over eight leaves the bounds alone.
    mesh->RecalculateBounds();
    EXPECT_FALSE(std::isnan(mesh->GetBounds().m_Center.x));
}

TEST_F(MeshEditingTest, NormalsFromTriangles)
{
    Mesh* mesh = NewMesh();
    // The edges from vertex 0 are z and x, and z cross x is +y. Vertex 3 is in no triangle and
    // gets a zero normal.
    const Vector3f positions[4] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
    mesh->SetVertices(positions, 4);
    const int32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));
    mesh->RecalculateNormals();
    std::vector<Vector3f> normals(4);
    mesh->GetNormals(normals.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(normals[i], (Vector3f{0, 1, 0})) << i;
    EXPECT_EQ(normals[3], (Vector3f{0, 0, 0}));
}

TEST_F(MeshEditingTest, TransformedCopiesScalePositionsAndKeepUnitNormals)
{
    Mesh* source = NewMesh();
    FillQuad(*source);
    const Vector4f tangents[4] = {{1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, -1}};
    source->SetTangents(tangents, 4);
    Matrix4x4f scale;
    scale.SetIdentity();
    // Scales by 2 and moves x by 1, so the corner (1, 1, 0) goes to (3, 2, 0). Normals and
    // tangents come out with unit length again, and the tangent's w, a sign, is copied as it is.
    scale.Get(0, 0) = scale.Get(1, 1) = scale.Get(2, 2) = 2.0f;
    scale.Get(0, 3) = 1.0f;
    Mesh* copy = NewMesh();
    copy->CopyTransformed(*source, scale);
    std::vector<Vector3f> positions(4), normals(4);
    copy->GetVertices(positions.data());
    copy->GetNormals(normals.data());
    EXPECT_EQ(positions[2], (Vector3f{3, 2, 0}));
    EXPECT_EQ(normals[0], (Vector3f{0, 0, -1}));
    std::vector<Vector4f> copiedTangents(4);
    copy->GetTangents(copiedTangents.data());
    EXPECT_EQ(copiedTangents[1].x, 1.0f);
    EXPECT_EQ(copiedTangents[1].w, -1.0f);
    EXPECT_EQ(Triangles(*copy), Triangles(*source));
    // Bounds are the callers' to set.
    EXPECT_EQ(copy->GetBounds().m_Center, source->GetBounds().m_Center);

    // A normal shrunk to 0.00001 or less becomes zero.
    Matrix4x4f huge;
    huge.SetIdentity();
    // Normals go through the inverse transpose, so stretching z by 1e6 shrinks a z normal to 1e-6,
    // below the limit.
    huge.Get(2, 2) = 1e6f;
    copy->CopyTransformed(*source, huge);
    copy->GetNormals(normals.data());
    EXPECT_EQ(normals[0], (Vector3f{0, 0, 0}));
}

TEST_F(MeshEditingTest, BoneBoundsSkipUnweightedInfluencesAndBonesPastTheBindPoses)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[3] = {{1, 2, 3}, {-1, 0, 0}, {7, 7, 7}};
    mesh->SetVertices(positions, 3);
    Matrix4x4f poses[3];
    for (Matrix4x4f& pose : poses)
        pose.SetIdentity();
    // Bone 1's bind pose adds 10 to x, so the boxes of bones 0 and 1 can be told apart: each lies
    // in its own bone's space.
    poses[1].Get(0, 3) = 10.0f;
    mesh->SetBindPoses(poses, 3);
    const BoneInfluence skin[3] = {{{1, 0, 0, 0}, {1, 0, 0, 0}},
                                   {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                   // no weight, and a bone with no bind pose
                                   {{0, 1, 0, 0}, {0, 9, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 3));
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    ASSERT_EQ(boxes.size(), 3u);
    // Only vertex 1 has weight on bone 0. Vertex 0 names it too, in its unused slots with weight
    // 0, and must not widen the box.
    EXPECT_EQ(boxes[0].m_Min, (Vector3f{-1, 0, 0}));
    EXPECT_EQ(boxes[0].m_Max, (Vector3f{-1, 0, 0}));
    // Vertex 0 lands at (11, 2, 3) and vertex 1 at (9, 0, 0).
    EXPECT_EQ(boxes[1].m_Min, (Vector3f{9, 0, 0}));
    EXPECT_EQ(boxes[1].m_Max, (Vector3f{11, 2, 3}));
    // No vertex is weighted to bone 2, so its box stays inside out. Whoever uses the boxes has to
    // expect that.
    EXPECT_EQ(boxes[2].m_Min.x, kInf);
    EXPECT_EQ(boxes[2].m_Max.x, -kInf);

    // With a blend shape both corners of the moved vertex reach the bone.
    mesh->GetBlendShapeData().vertices.push_back({{0, -5, 0}, {}, {}, 0});
    // The positions are the same; the call is here as an edit after the blend shape data was
    // changed directly, so that the boxes are computed with it. Vertex 0 now reaches from y = 2
    // down to 2 - 5 = -3.
    mesh->SetVertices(positions, 3);
    const dynamic_array<MinMaxAABB>& shaped = mesh->GetCachedBonesBounds();
    EXPECT_EQ(shaped[1].m_Min, (Vector3f{9, -3, 0}));
    EXPECT_EQ(shaped[1].m_Max, (Vector3f{11, 2, 3}));
}

TEST_F(MeshEditingTest, UsersHearEveryEditWithItsMessages)
{
    const Vector3f normals[4] = {};
    const int32_t triangle[3] = {0, 1, 2};
    const BoneInfluence skin[4] = {};
    const std::vector<std::string> modify = {"OnDidModifyMesh"};
    const std::vector<std::string> bounds = {"OnDidModifyMeshBounds"};
    const std::vector<std::string> boundsThenModify = {"OnDidModifyMeshBounds", "OnDidModifyMesh"};
    struct Case
    {
        const char* what;
        std::function<void(Mesh&)> edit;
        std::vector<std::string> heard;
        int queuedChanges;
    };
    // The queued count follows the bounds messages: 1 where the bounds are announced, 0 where only
    // the data changed. Removing all sub-meshes is silent, and Clear(true) says nothing of bounds
    // because it keeps them.
    const std::vector<Case> cases = {
        {"normals", [&](Mesh& m) { m.SetNormals(normals, 4); }, modify, 0},
        {"indices", [&](Mesh& m) { m.SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles); }, boundsThenModify, 1},
        {"bounds", [](Mesh& m) { m.SetBounds(AABB()); }, bounds, 1},
        {"more sub-meshes", [](Mesh& m) { m.SetSubMeshCount(3); }, bounds, 1},
        {"no sub-meshes", [](Mesh& m) { m.SetSubMeshCount(0); }, {}, 0},
        {"normals computed", [](Mesh& m) { m.RecalculateNormals(); }, modify, 0},
        {"bounds computed", [](Mesh& m) { m.RecalculateBounds(); }, bounds, 1},
        {"bone weights", [&](Mesh& m) { m.SetBoneWeights(skin, 4); }, modify, 0},
        {"clear", [](Mesh& m) { m.Clear(true); }, modify, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh* mesh = NewMesh();
        FillQuad(*mesh);
        // The listeners join after FillQuad, so its own edits are not among the messages compared.
        MeshUserRecorder* user = NewUser(*mesh);
        IntermediateRecorder queued;
        mesh->AddIntermediateUser(queued.node);
        c.edit(*mesh);
        EXPECT_EQ(user->heard, c.heard);
        EXPECT_EQ(queued.changes, c.queuedChanges);
        // The node is part of a local object but linked into the mesh's list, so it is taken out
        // before the mesh is deleted and before it goes out of scope itself.
        queued.node.RemoveFromList();
        DeleteObjectNow(mesh);
    }
}
