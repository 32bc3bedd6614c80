// Mesh combining: vertex and index concatenation with matrices, normal placement, mirrored
// winding, lightmap tiling, defaults for missing channels, skins and bind poses, and the checks
// that refuse a combination and leave the target as it was.
#include "MeshTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Meshes/MeshCombiner.h"

#include <cmath>
#include <vector>

namespace
{
// The helpers are static and the fixture adds no state of its own: they build the inputs and read
// a combined mesh back as plain vectors, so a test can compare a whole list at once.
class MeshCombinerTest : public MeshTest
{
protected:
    static Mesh* Quad(const char* name)
    {
        Mesh* mesh = NewMesh();
        mesh->SetName(name);
        FillQuad(*mesh);
        return mesh;
    }
    // The default matrix is a temporary that ends with the calling expression, so the record keeps
    // a copy. Fields not set here keep their defaults, which the tests rely on: vertices placed
    // from offset 0 and a lightmap tiling that changes nothing.
    static CombineInstance Instance(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f().SetIdentity())
    {
        CombineInstance instance;
        instance.mesh = mesh;
        instance.transform = transform;
        return instance;
    }
    static CombineInstances Instances(std::initializer_list<CombineInstance> list)
    {
        CombineInstances instances;
        for (const CombineInstance& instance : list)
            instances.push_back(instance);
        return instances;
    }
    // The values count from the start of the mesh's vertices, not of the sub-mesh: the second of
    // two unmerged quads reads 4, 5, 6 and not 0, 1, 2.
    static std::vector<uint32_t> Indices(const Mesh& mesh, uint32_t subMesh)
    {
        MeshIndexList list;
        mesh.GetIndices(list, subMesh);
        return std::vector<uint32_t>(list.begin(), list.end());
    }
    // The vector gets its full size first, because GetNormals writes one normal per vertex through
    // the bare pointer.
    static std::vector<Vector3f> Normals(const Mesh& mesh)
    {
        std::vector<Vector3f> normals(mesh.GetVertexCount());
        mesh.GetNormals(normals.data());
        return normals;
    }
    // The entries are static, so the capture itself is not read; taking it as a parameter makes
    // the caller have one at hand. Each comparison adds 0 or 1.
    static int CountEntries(const LogCapture&, int logType)
    {
        int count = 0;
        for (const LogCapture::Entry& entry : LogCapture::s_Entries)
            count += entry.logType == logType;
        return count;
    }
};

// Compares component by component with a tolerance, since normalized directions carry rounding
// from square roots and divisions.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(expected[k], actual[k], 1e-5f) << what << " component " << k;
}
} // namespace

// Both settings must give the same eight vertices; merging changes only how the indices are
// divided into sub-meshes.
TEST_F(MeshCombinerTest, TwoQuadsMergeIntoOneSubMeshOrKeepOneEach)
{
    Mesh* a = Quad("A");
    Mesh* b = Quad("B");
    Matrix4x4f moved;
    moved.MakeTranslation(Vector3f{3, 0, 0});
    for (bool merge : {true, false})
    {
        SCOPED_TRACE(merge ? "merging" : "not merging");
        Mesh* target = NewMesh();
        target->SetName("Target");
        // Made anew on every pass, so that messages of the merging pass are not counted against
        // the other one.
        LogCapture log;
        ASSERT_TRUE(CombineMeshes(Instances({Instance(a), Instance(b, moved)}), *target, merge, true));
        EXPECT_TRUE(LogCapture::s_Entries.empty()) << log.AllText();
        // The target keeps the name it had before; it takes none from its inputs.
        EXPECT_STREQ(target->GetName(), "Target");
        ASSERT_EQ(target->GetVertexCount(), 8u);
        EXPECT_EQ(target->GetAvailableChannels(), a->GetAvailableChannels());
        if (merge)
        {
            ASSERT_EQ(target->GetSubMeshCount(), 1u);
            // The second quad's 0, 1, 2, 0, 2, 3 are raised by the four vertices before it.
            EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
        }
        else
        {
            ASSERT_EQ(target->GetSubMeshCount(), 2u);
            EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
            EXPECT_EQ(Indices(*target, 1), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
        }
        std::vector<Vector3f> positions(8);
        target->GetVertices(positions.data());
        // Vertices 2 and 6 are the same corner of the two quads: (1, 1, 0) as it is, and moved by
        // 3 in x to (4, 1, 0).
        EXPECT_EQ(positions[2], (Vector3f{1, 1, 0}));
        EXPECT_EQ(positions[6], (Vector3f{4, 1, 0}));
        // The bounds cover both quads: x from 0 to 4.
        EXPECT_NEAR(target->GetBounds().m_Center.x, 2.0f, 1e-6f);
        // The extent is half the size: (4 - 0) / 2 = 2, which here happens to equal the centre.
        EXPECT_NEAR(target->GetBounds().m_Extent.x, 2.0f, 1e-6f);
        std::vector<ColorRGBA32> colors(8);
        target->GetColors32(colors.data());
        EXPECT_EQ(colors[7].GetUInt32(), (ColorRGBA32{9, 8, 7, 6}).GetUInt32());
    }
}

// The winding depends on the matrix's handedness even when the matrix is not applied to the
// vertices, so both settings expect the same indices.
TEST_F(MeshCombinerTest, MirroringPlacementsTurnTheTrianglesAroundWithOrWithoutMatrices)
{
    Mesh* quad = Quad("Q");
    Matrix4x4f mirror;
    // One negative axis gives a determinant of -1, which is what marks the placement as mirrored.
    mirror.MakeScale(Vector3f{-1, 1, 1});
    for (bool useMatrices : {true, false})
    {
        SCOPED_TRACE(useMatrices ? "matrices" : "no matrices");
        Mesh* target = NewMesh();
        ASSERT_TRUE(CombineMeshes(Instances({Instance(quad), Instance(quad, mirror)}), *target, true, useMatrices));
        // The mirrored copy's run 4, 5, 6, 4, 6, 7 is read from its end: 7, 6, 4, then 6, 5, 4.
        // That turns each triangle around and also swaps the order of the two.
        EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 7, 6, 4, 6, 5, 4}));
        std::vector<Vector3f> positions(8);
        target->GetVertices(positions.data());
        // Vertex 5 is the second quad's corner (1, 0, 0). Only with matrices does it land at x =
        // -1.
        EXPECT_EQ(positions[5], useMatrices ? (Vector3f{-1, 0, 0}) : (Vector3f{1, 0, 0}));
        // The normal (0, 0, -1) is not moved by a mirror in x.
        ExpectNear(Vector3f{0, 0, -1}, Normals(*target)[5], "mirrored normal");
    }
}

// Each tangent's direction starts out like a normal's, or zero, so one expected vector per case
// serves both. Vertex 1 has zero length on purpose: dividing by that length would give NaN.
TEST_F(MeshCombinerTest, NormalsAndTangentsFollowThePlacementAndKeepUnitLength)
{
    Mesh* mesh = NewMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float r = std::sqrt(0.5f);
    const Vector3f normals[3] = {{r, r, 0}, {0, 0, 0}, {0, 0, 1}};
    const Vector4f tangents[3] = {{r, r, 0, -1}, {0, 0, 0, 1}, {1, 0, 0, 1}};
    const int32_t triangle[3] = {0, 1, 2};
    mesh->SetVertices(positions, 3);
    mesh->SetNormals(normals, 3);
    mesh->SetTangents(tangents, 3);
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));

    // Expected directions worked out by hand: a rotation by 90 degrees about z scaled by 2 turns
    // (r, r, 0) into (-r, r, 0); scale (2, 1, 1) through the inverse transpose diag(0.5, 1, 1)
    // gives (0.5 r, r, 0), of unit length (1, 2, 0) / sqrt(5).
    Matrix4x4f rotatedScaled;
    rotatedScaled.SetIdentity();
    // Get takes row, then column. The x axis goes to (0, 2, 0) and the y axis to (-2, 0, 0), so
    // (r, r, 0) becomes (-2r, 2r, 0), and normalizing takes the 2 out again.
    rotatedScaled.Get(0, 0) = 0;
    rotatedScaled.Get(0, 1) = -2;
    rotatedScaled.Get(1, 0) = 2;
    rotatedScaled.Get(1, 1) = 0;
    rotatedScaled.Get(2, 2) = 2;
    Matrix4x4f stretched;
    stretched.MakeScale(Vector3f{2, 1, 1});
    const float s5 = 1.0f / std::sqrt(5.0f);
    const struct
    {
        const char* what;
        Matrix4x4f transform;
        Vector3f normal;
    } cases[] = {
        {"uniform scale", rotatedScaled, {-r, r, 0}},
        {"non-uniform scale", stretched, {s5, 2 * s5, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh* target = NewMesh();
        ASSERT_TRUE(CombineMeshes(Instances({Instance(mesh, c.transform)}), *target, true, true));
        const std::vector<Vector3f> combined = Normals(*target);
        ExpectNear(c.normal, combined[0], "normal");
        // A zero-length normal or tangent stays zero.
        ExpectNear(Vector3f{0, 0, 0}, combined[1], "zero normal");
        EXPECT_FALSE(std::isnan(combined[1].x));
        std::vector<Vector4f> t(3);
        target->GetTangents(t.data());
        // The tangent is expected along the normal's direction in the stretched case too, so it
        // also goes through the inverse transpose. The matrix itself would give (2, 1, 0) /
        // sqrt(5).
        ExpectNear(c.normal, Vector3f{t[0].x, t[0].y, t[0].z}, "tangent");
        // Only x, y and z are transformed; w is the handedness sign and must come through
        // unchanged.
        EXPECT_EQ(t[0].w, -1.0f);
        ExpectNear(Vector3f{0, 0, 0}, Vector3f{t[1].x, t[1].y, t[1].z}, "zero tangent");
        EXPECT_NEAR(Magnitude(combined[2]), 1.0f, 1e-5f);
    }
}

// One input with a channel is enough for the target to have it, and the inputs without it are then
// filled with defaults. The four inputs each lack something different.
TEST_F(MeshCombinerTest, MissingChannelsTakeTheirDefaultsAndLightmapTilingMovesTheSecondSet)
{
    // With positions only: the other inputs' channels are filled in for its vertices.
    Mesh* bare = NewMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const int32_t triangle[3] = {0, 1, 2};
    bare->SetVertices(positions, 3);
    ASSERT_TRUE(bare->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));
    Mesh* withUv2 = Quad("Lightmapped");
    const Vector2f uv2[4] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
    withUv2->SetUv(1, uv2, 4);
    const Vector4f tangents[4] = {{0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}};
    withUv2->SetTangents(tangents, 4);
    Mesh* plain = Quad("Plain");

    CombineInstance tiled = Instance(plain);
    // x and y scale the coordinates, z and w move them afterwards.
    tiled.lightmapTilingOffset = Vector4f{0.5f, 0.5f, 0.5f, 0.0f};
    Mesh* target = NewMesh();
    // The inputs' vertices follow one another in this order: 0 to 3 with a second set, 4 to 7
    // plain, 8 to 11 tiled, 12 to 14 bare. The indices checked below pick from these ranges.
    ASSERT_TRUE(CombineMeshes(Instances({Instance(withUv2), Instance(plain), tiled, Instance(bare)}), *target, true, true));
    ASSERT_EQ(target->GetVertexCount(), 15u);
    // The union of the inputs' channels: tangents and the second set come from the first input
    // alone.
    EXPECT_EQ(target->GetAvailableChannels(), kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskTangent |
                                                  kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 | kVertexChannelMaskTexCoord1);
    std::vector<Vector2f> second(15);
    target->GetUv(1, second.data());
    EXPECT_EQ(second[3], (Vector2f{0.7f, 0.8f})) << "its own second set";
    EXPECT_EQ(second[6], (Vector2f{1, 1})) << "the first set standing in";
    EXPECT_EQ(second[10], (Vector2f{1, 0.5f})) << "(1, 1) scaled by a half, moved by a half in u";
    EXPECT_EQ(second[13], (Vector2f{0, 0})) << "no coordinates at all";
    const std::vector<Vector3f> normals = Normals(*target);
    // A missing normal points up the y axis.
    EXPECT_EQ(normals[13], (Vector3f{0, 1, 0}));
    std::vector<Vector4f> t(15);
    target->GetTangents(t.data());
    EXPECT_EQ(t[0].w, -1.0f);
    // Vertex 5 belongs to the plain quad, which has no tangents, so it gets the default along x
    // with a positive sign.
    EXPECT_EQ((std::vector<float>{t[5].x, t[5].y, t[5].z, t[5].w}), (std::vector<float>{1, 0, 0, 1}));
    std::vector<ColorRGBA32> colors(15);
    target->GetColors32(colors.data());
    // The bare mesh's missing colour is opaque white, while vertex 4 below keeps the red of its
    // own quad.
    EXPECT_EQ(colors[14].GetUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(colors[4].GetUInt32(), (ColorRGBA32{255, 0, 0, 255}).GetUInt32());
}

// Bind poses are joined in input order, so an input's bone indices must grow by the number of
// poses before it. The first input brings two, the second none and the third one, which makes the
// third's bone 0 into bone 2.
TEST_F(MeshCombinerTest, SkinsRaiseTheirBoneIndicesPastTheBindPosesBefore)
{
    Matrix4x4f poses[3];
    for (int p = 0; p < 3; ++p)
        poses[p].MakeTranslation(Vector3f{float(p), 0, 0});
    const BoneInfluence skinA[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    const BoneInfluence skinC[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0.25f, 0.75f, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    Mesh* a = Quad("A");
    a->SetBindPoses(poses, 2);
    ASSERT_TRUE(a->SetBoneWeights(skinA, 4));
    const uint32_t hashesA[2] = {11, 12};
    a->GetBoneNameHashes().assign(hashesA, hashesA + 2);
    a->SetRootBoneNameHash(77);
    Mesh* b = Quad("B"); // no skin
    Mesh* c = Quad("C");
    c->SetBindPoses(poses + 2, 1);
    ASSERT_TRUE(c->SetBoneWeights(skinC, 4));
    // The third input has one bind pose and no hashes. A 0 stands in for the missing one, so that
    // hashes and bind poses stay the same length.
    c->SetRootBoneNameHash(88); // its hashes do not match its bind poses

    Mesh* target = NewMesh();
    ASSERT_TRUE(CombineMeshes(Instances({Instance(a), Instance(b), Instance(c)}), *target, true, true));
    const dynamic_array<BoneInfluence>& skin = target->GetSkin();
    ASSERT_EQ(skin.size(), 12u);
    // A vertex of the first input, with no poses before it: its bone index 1 stays 1.
    EXPECT_EQ(skin[1].boneIndex[1], 1);
    EXPECT_EQ(skin[5].weight[0], 0.0f) << "an input without a skin";
    EXPECT_EQ(skin[10].boneIndex[0], 2) << "past the two bind poses of the first";
    EXPECT_EQ(skin[10].weight[1], 0.75f);
    ASSERT_EQ(target->GetBindPoses().size(), 3u);
    EXPECT_EQ(target->GetBindPoses()[2].GetPosition(), (Vector3f{2, 0, 0}));
    const dynamic_array<uint32_t>& hashes = target->GetBoneNameHashes();
    EXPECT_EQ(std::vector<uint32_t>(hashes.begin(), hashes.end()), (std::vector<uint32_t>{11, 12, 0}));
    // The first input's root hash is taken; the third's 88 is dropped.
    EXPECT_EQ(target->GetRootBoneNameHash(), 77u);
    // Skinned vertices are laid out in the mesh's skinned streams.
    EXPECT_TRUE(target->GetVertexData().StreamsMatchLayout(VertexData::kStreamsLayoutSplit));
}

// Without merging, a skipped input still gets its own empty sub-mesh, so sub-mesh i goes on
// belonging to input i.
TEST_F(MeshCombinerTest, NullInstancesAndBadSubMeshesWarnAndAreSkipped)
{
    Mesh* a = Quad("A");
    Mesh* b = Quad("B");
    CombineInstance badSubMesh = Instance(b);
    badSubMesh.subMeshIndex = 3;
    Mesh* target = NewMesh();
    LogCapture log;
    ASSERT_TRUE(CombineMeshes(Instances({Instance(a), Instance(nullptr), badSubMesh, Instance(b)}), *target, false, true));
    // One warning for each skipped input, although an input matters to both the vertices and the
    // indices.
    EXPECT_EQ(CountEntries(log, kLogTypeWarning), 2) << log.AllText();
    EXPECT_NE(log.AllText().find("Combine mesh instance 1 is null."), std::string::npos) << log.AllText();
    EXPECT_NE(log.AllText().find("Submesh index 3 is invalid for mesh B."), std::string::npos) << log.AllText();
    // A skipped input brings no vertices either: only the first and last quads count, and the last
    // one starts at vertex 4.
    EXPECT_EQ(target->GetVertexCount(), 8u);
    ASSERT_EQ(target->GetSubMeshCount(), 4u);
    EXPECT_TRUE(Indices(*target, 1).empty());
    EXPECT_TRUE(Indices(*target, 2).empty());
    EXPECT_EQ(Indices(*target, 3), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(MeshCombinerTest, RefusedCombinationsLeaveTheTargetAsItWas)
{
    // The flags describe how the inputs and target are set up before the call, and message is the
    // part of the error text that must appear.
    struct Case
    {
        const char* what;
        const char* message;
        bool readableTarget, readableInput, targetAsInput, tooManyVertices;
    };
    const Case cases[] = {
        {"target not readable", "Cannot combine into mesh that does not allow access: Target", false, true, false, false},
        {"input not readable", "Cannot combine mesh that does not allow access: A", true, false, false, false},
        {"target among the inputs", "Cannot combine into a mesh that is also in the CombineInstances input: Target", true, true, true, false},
        // 2 x 40,000 vertices would wrap 16-bit indices.
        {"too many vertices", "Cannot combine into mesh Target: the meshes have 80000 vertices together", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh* input = Quad("A");
        if (c.tooManyVertices)
        {
            // The input is listed twice below, so 40,000 vertices make 80,000 together, more than
            // the 65,536 that 16-bit indices can tell apart.
            const std::vector<Vector3f> many = SamplePositions(40000);
            input->SetVertices(many.data(), 40000);
        }
        input->SetIsReadable(c.readableInput);
        Mesh* target = Quad("Target");
        target->SetIsReadable(c.readableTarget);
        // Held by value, so the comparison after the call is with the indices as they were before
        // it.
        const MeshIndexBuffer before = target->GetIndexBuffer();
        CombineInstances instances = Instances({Instance(input), Instance(input)});
        if (c.targetAsInput)
            instances.push_back(Instance(target));
        LogCapture log;
        EXPECT_FALSE(CombineMeshes(instances, *target, true, true));
        // Exactly one error: the first failing check ends the call.
        EXPECT_EQ(CountEntries(log, kLogTypeError), 1) << log.AllText();
        EXPECT_NE(log.AllText().find(c.message), std::string::npos) << log.AllText();
        EXPECT_EQ(target->GetVertexCount(), 4u);
        EXPECT_EQ(target->GetIndexBuffer(), before);
        EXPECT_STREQ(target->GetName(), "Target");
    }
}

// Vertices and indices can be combined in two separate calls. The second call relies on the
// vertices already being in the target, and each input's vertexOffset says where its own begin.
TEST_F(MeshCombinerTest, StoredOffsetsPlaceEachInputAndMayNotReachPastTheTarget)
{
    Mesh* quad = Quad("Q");
    Mesh* target = NewMesh();
    target->SetName("Batch");
    ASSERT_TRUE(CombineMeshVertices(Instances({Instance(quad), Instance(quad)}), "Batch", *target, true));
    EXPECT_EQ(target->GetTotalIndexCount(), 0u) << "the vertices alone leave no triangles";

    // Static batching names where each input's vertices start.
    CombineInstance second = Instance(quad);
    second.vertexOffset = 4;
    CombineInstance first = Instance(quad);
    // The inputs are listed against their vertex order: the list decides the sub-mesh, the stored
    // offset decides the vertices it draws.
    ASSERT_TRUE(CombineMeshIndices(Instances({second, first}), *target, false, true));
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(Indices(*target, 1), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    // The target has vertices 0 to 7. Offset 5 puts the quad's last corner at 5 + 3 = 8, just one
    // too far; -1 starts before the first vertex, and 70000 does not fit a 16-bit index.
    for (int offset : {5, -1, 70000})
    {
        SCOPED_TRACE(offset);
        CombineInstance past = Instance(quad);
        past.vertexOffset = offset;
        LogCapture log;
        // The good input comes first, so a check made only while writing would already have
        // changed the target. Merging would have left one sub-mesh, and the two found below show
        // that nothing was written.
        EXPECT_FALSE(CombineMeshIndices(Instances({first, past}), *target, true, true));
        EXPECT_EQ(CountEntries(log, kLogTypeError), 1) << log.AllText();
        EXPECT_NE(log.AllText().find("Cannot combine into mesh Batch:"), std::string::npos) << log.AllText();
        ASSERT_EQ(target->GetSubMeshCount(), 2u);
        EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    }
}

// Inputs of different topologies can share one sub-mesh only as a plain triangle list, so each is
// converted first.
TEST_F(MeshCombinerTest, StripsAndQuadsCombineAsTheTrianglesTheyDraw)
{
    Mesh* strip = NewMesh();
    const std::vector<Vector3f> positions = SamplePositions(5);
    strip->SetVertices(positions.data(), 5);
    const int32_t stripIndices[5] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(strip->SetIndicesFromScript(stripIndices, 5, 0, kTopologyTriangleStrip));
    Mesh* quads = NewMesh();
    quads->SetVertices(positions.data(), 4);
    const int32_t quadIndices[4] = {0, 1, 2, 3};
    ASSERT_TRUE(quads->SetIndicesFromScript(quadIndices, 4, 0, kTopologyQuads));
    Mesh* target = NewMesh();
    // Five strip indices draw 5 - 2 = 3 triangles and one quad draws 2, so 15 indices are
    // expected. The strip's middle window 1, 2, 3 becomes 2, 1, 3 to keep the winding of its
    // neighbours.
    ASSERT_TRUE(CombineMeshes(Instances({Instance(strip), Instance(quads)}), *target, true, true));
    EXPECT_EQ(target->GetSubMesh(0).topology, kTopologyTriangles);
    // Strip windows read with every other one turned, then the quad's two triangles after the
    // strip's five vertices.
    EXPECT_EQ(Indices(*target, 0), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 5, 6, 7, 5, 7, 8}));
}
