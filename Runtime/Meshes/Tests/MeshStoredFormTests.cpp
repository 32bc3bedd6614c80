/*
 * Pins down how a Mesh is stored: the tests write one to bytes, read bytes back into a new Mesh,
 * and compare both the bytes and the loaded parts. MakeFullMesh supplies a mesh with all its
 * optional parts filled. The damage tests change one thing in that mesh or its bytes and expect
 * loading to end in an empty mesh and one logged error. The last two tests go beyond bytes: one
 * loads from a file on the main and loading threads, with RecordingPhysics noting the collision
 * calls in order, and one follows what a release tells the mesh's users.
 */
#include "MeshTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TransferTestSupport.h"

#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/PPtr.h"
#include "Serialization/Copy/CopySerializedState.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <cstring>
#include <functional>

namespace
{
// Little-endian stored values, appended one after another.
struct Bytes
{
    std::vector<uint8_t> data;
    // Splits the value by shifts, so the result does not depend on the host's byte order: 0xABCD
    // is appended as CD AB 00 00.
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // Goes through the bit pattern, not a numeric conversion: 1.0f is 0x3F800000 and is appended
    // as 00 00 80 3F.
    Bytes& F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // Pads with zeros to a multiple of four counted from the start of data, not from the last
    // value. Five bytes grow to eight, and eight stay eight.
    Bytes& Align()
    {
        while (data.size() % 4)
            data.push_back(0);
        return *this;
    }
    // The added bytes keep the padding they were written with, so they only match a nested value
    // if data is already a multiple of four long here.
    Bytes& Append(const std::vector<uint8_t>& more)
    {
        data.insert(data.end(), more.begin(), more.end());
        return *this;
    }
};

std::vector<uint8_t> WriteMesh(Mesh& mesh, uint32_t options = 0)
{
    return WriteTransferBytes(mesh, options);
}

// Loads into a newly created object, so nothing from the written mesh can leak into the result.
// The caller holds the returned mesh; tests that call this in a loop delete it on each pass.
Mesh* ReadMesh(const std::vector<uint8_t>& bytes)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadTransferBytes(bytes, *mesh);
    return mesh;
}

// Records what the mesh asks of the physics module, cooking numbered fake handles.
struct RecordingPhysics : IPhysics
{
    // One text per call in the order made. Tests compare the whole list, so an extra, missing or
    // reordered call fails.
    std::vector<std::string> calls;
    // Starts above zero so that no handle is null, and goes up by one for each, so handles differ.
    // They are numbers posing as pointers and must not be dereferenced.
    uintptr_t next = 0x100;

    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    RigidbodyState GetRigidbodyState(Rigidbody&) override { return {}; }
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return {}; }
    Vector3f GetGravity() override { return {}; }
    void SetCapsuleColliderHeight(CapsuleCollider&, float) override {}
    int GetColliderMaterial(Collider&) override { return 0; }

    // The vertex count is part of the text to show that the vertices were already loaded when
    // cooking was asked for: a non-convex cook of the quad reads "cook 0 4".
    void* CookCollisionMeshToStream(Mesh& mesh, bool convex) override
    {
        calls.push_back("cook " + std::to_string(int(convex)) + " " + std::to_string(mesh.GetVertexCount()));
        return reinterpret_cast<void*>(next++);
    }
    // Has its own text, so cooking directly from the mesh can be told from going through a stream.
    void* CreateCollisionMesh(Mesh&, bool convex, const Matrix4x4f&, int) override
    {
        calls.push_back("create " + std::to_string(int(convex)));
        return reinterpret_cast<void*>(next++);
    }
    void* CreateCollisionMeshFromStream(int kind, void*) override
    {
        calls.push_back("from stream " + std::to_string(kind));
        return reinterpret_cast<void*>(next++);
    }
    // The release calls only note their kind. The handles own no memory, so there is nothing to
    // free.
    void ReleaseCookedStream(void*) override { calls.push_back("delete stream"); }
    void ReleaseTriangleMesh(void*) override { calls.push_back("release triangles"); }
    void ReleaseConvexMesh(void*) override { calls.push_back("release convex"); }
};

class MeshStoredFormTest : public MeshTest
{
protected:
    // Every stored part used: two sub-meshes, skin, bind poses, bone hashes and blend shapes.
    Mesh* MakeFullMesh()
    {
        Mesh* mesh = NewMesh();
        mesh->SetName("Rider");
        FillQuad(*mesh);
        // Makes the second sub-mesh that the line indices go into. The quad's six triangle indices
        // stay in sub-mesh 0, which makes eight indices, or 16 bytes, in all.
        mesh->SetSubMeshCount(2);
        const int32_t line[2] = {1, 3};
        EXPECT_TRUE(mesh->SetIndicesFromScript(line, 2, 1, kTopologyLines));
        // One influence per vertex, four weights followed by four bone indices. Each set of
        // weights adds up to 1, and the bones named are 0 and 1, matching the two bind poses.
        const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                       {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                       {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                       {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 0, 1}}};
        EXPECT_TRUE(mesh->SetBoneWeights(skin, 4));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        // Moves the second pose by 2 along x, so that it differs from the identity pose before it
        // and a swap or loss shows after loading.
        poses[1].Get(0, 3) = 2.0f;
        mesh->SetBindPoses(poses, 2);
        mesh->GetBoneNameHashes().push_back(0xABCD);
        mesh->GetBoneNameHashes().push_back(0x1234);
        mesh->SetRootBoneNameHash(0xABCD);
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        // One offset for vertex 0, used by one shape that covers the range starting at 0 with
        // length 1 and has normals but no tangents. The damage cases push exactly these numbers
        // out of range.
        shapes.vertices.push_back({{0, 10, 0}, {0, 0, 1}, {1, 0, 0}, 0});
        shapes.shapes.push_back({0, 1, true, false});
        MeshBlendShapeChannel channel;
        channel.name.Assign("Smile", kMemGeometry);
        channel.nameHash = 77;
        // The channel covers shapes from 0, one in all, and fullWeights below gets one entry to
        // match the one shape. Loading refuses a mesh where these counts disagree.
        channel.frameIndex = 0;
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
        shapes.fullWeights.push_back(100.0f);
        // Comes after the skin is set, because the round-trip test expects the layout of a skinned
        // mesh, with channels in stream 1 as well.
        mesh->UpdateVertexLayout();
        mesh->SetMeshUsageFlags(6);
        // A new mesh stores this setting as 0, so turning it on here covers the other value.
        mesh->SetKeepIndices(true);
        mesh->RecalculateBounds();
        return mesh;
    }
};
} // namespace

TEST_F(MeshStoredFormTest, NewMeshHasOneEmptySubMeshZeroBoundsAndIsReadableAndDirty)
{
    Mesh* mesh = NewMesh();
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    // Joins the five fields with OR, so one comparison with zero proves that each of them is zero.
    EXPECT_EQ(subMesh.firstByte | subMesh.indexCount | uint32_t(subMesh.topology) | subMesh.firstVertex | subMesh.vertexCount, 0u);
    EXPECT_EQ(mesh->GetBounds().m_Center, (Vector3f{0, 0, 0}));
    EXPECT_EQ(mesh->GetBounds().m_Extent, (Vector3f{0, 0, 0}));
    EXPECT_TRUE(mesh->CanAccessFromScript());
    EXPECT_TRUE(mesh->AreVerticesDirty());
    EXPECT_TRUE(mesh->AreIndicesDirty());
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    // Zero is what a mesh reports after its runtime resources are released, so a live one must
    // have another value.
    EXPECT_NE(mesh->GetMeshID(), 0);
}

TEST_F(MeshStoredFormTest, SmallMeshWritesTheFieldsInTheirStoredOrder)
{
    Mesh* mesh = NewMesh();
    mesh->SetName("m");
    // Gives whole-number bounds: the corners are (0, 0, 0) and (2, 4, 6), so the centre is (1, 2,
    // 3) and the extent, half the size, is (1, 2, 3) too.
    const Vector3f positions[3] = {{0, 0, 0}, {2, 4, 6}, {1, 0, 0}};
    mesh->SetVertices(positions, 3);
    const int32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndicesFromScript(triangle, 3, 0, kTopologyTriangles));
    mesh->SetMeshUsageFlags(4);

    Bytes expected;
    // A string is its length, its characters and padding: 01 00 00 00, then 'm' and three zero
    // bytes.
    expected.U32(1).U8('m').Align();                                          // m_Name
    // The leading 1 is the number of sub-meshes. Of the five values after it, the index count and
    // the vertex count are 3 and the rest are zero.
    expected.U32(1).U32(0).U32(3).U32(0).U32(0).U32(3);                        // one sub-mesh
    expected.F32(1).F32(2).F32(3).F32(1).F32(2).F32(3);                        // its bounds
    // Four zero counts, one for each array in the blend-shape data.
    expected.U32(0).U32(0).U32(0).U32(0);                                      // empty blend shapes
    expected.U32(0).U32(0).U32(0);                                             // bind poses, hashes, root
    // Five one-byte settings share a single padding step, 5 bytes growing to 8. Only the readable
    // flag is set.
    expected.U8(0).U8(0).U8(1).U8(0).U8(0).Align();                            // settings
    // The count is in bytes, not indices: the three 16-bit indices 0, 1 and 2 take 6 bytes. With
    // the count that makes 10, padded to 12.
    expected.U32(6).U8(0).U8(0).U8(1).U8(0).U8(2).U8(0).Align();               // indices
    expected.U32(0);                                                           // skin
    // The vertex part is written by VertexData's own transfer instead of by hand, so this test
    // fixes its place within the mesh and not its inner form. One stream holding positions alone
    // leaves no gaps, which is why the array can be copied in whole.
    VertexData vertices;
    ASSERT_TRUE(vertices.Resize(3, kVertexChannelMaskPosition, VertexData::kStreamsLayoutSingle, VertexData::kChannelsLayoutFull));
    std::memcpy(vertices.GetDataPtr(), positions, sizeof(positions));
    expected.Append(WriteTransferBytes(vertices)).Align();
    // Each block pads on its own: a float kind takes 17 bytes padded to 20, an integer kind 9
    // padded to 12.
    for (int i = 0; i < 5; ++i)                                                // compressed: 5 float kinds
        expected.U32(0).F32(0).F32(0).U32(0).U8(0).Align();
    for (int i = 0; i < 6; ++i)                                                // and 6 integer kinds, empty
        expected.U32(0).U32(0).U8(0).Align();
    // Equal to the sub-mesh bounds above, since the single sub-mesh uses all three vertices.
    expected.F32(1).F32(2).F32(3).F32(1).F32(2).F32(3);                        // m_LocalAABB
    expected.U32(4);                                                           // m_MeshUsageFlags
    EXPECT_EQ(WriteMesh(*mesh), expected.data);
}

TEST_F(MeshStoredFormTest, TypeTreeNamesTheSeventeenFieldsAtVersionEight)
{
    Mesh* mesh = NewMesh();
    TypeTree root;
    GenerateObjectTypeTree(*mesh, root, 0);
    EXPECT_EQ(root.m_Type, "Mesh");
    EXPECT_EQ(root.m_Version, 8);
    std::vector<std::string> fields;
    // Joins name and type, so a renamed, retyped or moved field fails the comparison. Only direct
    // children are listed; fields nested inside them are not checked here.
    for (const TypeTree& child : root.m_Children)
        fields.push_back(child.m_Name + ":" + child.m_Type);
    const std::vector<std::string> expected = {
        "m_Name:string", "m_SubMeshes:vector", "m_Shapes:BlendShapeData", "m_BindPose:vector", "m_BoneNameHashes:vector",
        "m_RootBoneNameHash:unsigned int", "m_MeshCompression:UInt8", "m_StreamCompression:UInt8", "m_IsReadable:bool",
        "m_KeepVertices:bool", "m_KeepIndices:bool", "m_IndexBuffer:vector", "m_Skin:vector", "m_VertexData:VertexData",
        "m_CompressedMesh:CompressedMesh", "m_LocalAABB:AABB", "m_MeshUsageFlags:int"};
    EXPECT_EQ(fields, expected);
}

TEST_F(MeshStoredFormTest, FullMeshRoundTripsByteForByteAndKeepsEveryPart)
{
    Mesh* mesh = MakeFullMesh();
    const std::vector<uint8_t> bytes = WriteMesh(*mesh);
    Mesh* copy = ReadMesh(bytes);
    // Equal bytes alone would not notice a part that is lost on writing, as it would be missing
    // both times. The checks below therefore look at the loaded parts themselves.
    EXPECT_EQ(WriteMesh(*copy), bytes);

    EXPECT_STREQ(copy->GetName(), "Rider");
    ASSERT_EQ(copy->GetVertexCount(), 4u);
    EXPECT_EQ(copy->GetAvailableChannels(), mesh->GetAvailableChannels());
    std::vector<Vector3f> positions(4);
    copy->GetVertices(positions.data());
    EXPECT_EQ(positions[2], (Vector3f{1, 1, 0}));
    ASSERT_EQ(copy->GetSubMeshCount(), 2u);
    // The lines follow the six triangle indices of two bytes each, so they start at byte 12.
    EXPECT_EQ(copy->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(copy->GetSubMesh(1).topology, int(kTopologyLines));
    EXPECT_EQ(copy->GetSkin().size(), 4u);
    EXPECT_EQ(copy->GetSkin()[3].boneIndex[3], 1);
    ASSERT_EQ(copy->GetBindPoses().size(), 2u);
    EXPECT_EQ(copy->GetBindPoses()[1].Get(0, 3), 2.0f);
    EXPECT_EQ(copy->GetBoneNameHashes().size(), 2u);
    EXPECT_EQ(copy->GetRootBoneNameHash(), 0xABCDu);
    ASSERT_EQ(copy->GetBlendShapeData().channels.size(), 1u);
    EXPECT_STREQ(copy->GetBlendShapeData().channels[0].name.c_str(), "Smile");
    EXPECT_TRUE(copy->GetBlendShapeData().shapes[0].hasNormals);
    EXPECT_EQ(copy->GetBounds().m_Extent.y, mesh->GetBounds().m_Extent.y);
    EXPECT_EQ(copy->GetMeshUsageFlags(), 6);
    // A skinned mesh's channels live in two streams.
    EXPECT_NE(copy->GetVertexData().GetStream(1).channelMask, 0u);
}

TEST_F(MeshStoredFormTest, BlendShapeRecordTakesTwelveBytes)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    const size_t before = WriteMesh(*mesh).size();
    // The shape covers no vertices, so the growth is that of the record alone: two 32-bit numbers,
    // two flag bytes and padding to a multiple of four, 4 + 4 + 1 + 1 + 2 = 12.
    mesh->GetBlendShapeData().shapes.push_back({0, 0, true, true});
    EXPECT_EQ(WriteMesh(*mesh).size(), before + 12);
}

TEST_F(MeshStoredFormTest, ObjectCopyCarriesTheData)
{
    Mesh* mesh = MakeFullMesh();
    Mesh* copy = NewMesh();
    ASSERT_TRUE(CopySerializedState(*mesh, *copy));
    EXPECT_EQ(copy->GetVertexCount(), 4u);
    // Six triangle indices and two line indices.
    EXPECT_EQ(copy->GetTotalIndexCount(), 8u);
}

TEST_F(MeshStoredFormTest, InconsistentMeshLoadsEmptyWithOneErrorNamingIt)
{
    struct Case
    {
        const char* what;
        // Breaks one rule in a mesh that is otherwise consistent, so the error can only come from
        // that rule.
        std::function<void(Mesh&)> spoil;
    };
    // The full mesh has 4 vertices and 16 index bytes, and each case steps just outside one limit
    // or far outside it. Three indices from byte 12 would end at byte 18. A first vertex of
    // 0xffffffff plus a count of 2 wraps to 1 in 32 bits and would pass a check that adds without
    // widening. Changing the first index byte to 4 names a fifth vertex, and one more index byte
    // makes 17, which is no whole number of 16-bit indices.
    const std::vector<Case> cases = {
        {"sub-mesh at an odd byte", [](Mesh& m) { m.GetSubMeshForWriting(1).firstByte = 13; }},
        {"sub-mesh past the index buffer", [](Mesh& m) { m.GetSubMeshForWriting(1).indexCount = 3; }},
        {"unknown topology", [](Mesh& m) { m.GetSubMeshForWriting(0).topology = 9; }},
        {"vertex range past the vertices", [](Mesh& m) { m.GetSubMeshForWriting(0).vertexCount = 5; }},
        {"vertex count of 0x7fffffff", [](Mesh& m) { m.GetSubMeshForWriting(1).vertexCount = 0x7fffffffu; }},
        {"first vertex of 0x80000000", [](Mesh& m) { m.GetSubMeshForWriting(0).firstVertex = 0x80000000u; }},
        {"range that wraps 32 bits", [](Mesh& m) { m.GetSubMeshForWriting(0).firstVertex = 0xffffffffu; m.GetSubMeshForWriting(0).vertexCount = 2; }},
        {"index past the vertex count", [](Mesh& m) { const_cast<MeshIndexBuffer&>(m.GetIndexBuffer())[0] = 4; }},
        {"odd index buffer", [](Mesh& m) { const_cast<MeshIndexBuffer&>(m.GetIndexBuffer()).push_back(0); }},
        {"skin of the wrong size", [](Mesh& m) { const_cast<dynamic_array<BoneInfluence>&>(m.GetSkin()).pop_back(); }},
        {"blend-shape vertex past the vertices", [](Mesh& m) { m.GetBlendShapeData().vertices[0].index = 4; }},
        {"blend shape past its vertices", [](Mesh& m) { m.GetBlendShapeData().shapes[0].vertexCount = 2; }},
        {"channel past its shapes", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameCount = 2; }},
        {"negative channel range", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameIndex = -1; }},
        {"weights that do not match", [](Mesh& m) { m.GetBlendShapeData().fullWeights.push_back(1.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that damage from one does not carry into the next.
        Mesh* mesh = MakeFullMesh();
        c.spoil(*mesh);
        const std::vector<uint8_t> bytes = WriteMesh(*mesh);
        // Starts after the mesh is written, so what is counted comes from reading.
        LogCapture log;
        Mesh* copy = ReadMesh(bytes);
        // Has to stop the test on failure, because the next line looks into the first entry.
        ASSERT_EQ(log.s_Entries.size(), 1u) << log.AllText();
        EXPECT_NE(log.s_Entries[0].message.find("'Rider'"), std::string::npos) << log.s_Entries[0].message;
        EXPECT_EQ(copy->GetVertexCount(), 0u);
        EXPECT_EQ(copy->GetTotalIndexCount(), 0u);
        // An emptied mesh still has one sub-mesh, as a newly created one does.
        EXPECT_EQ(copy->GetSubMeshCount(), 1u);
        EXPECT_TRUE(copy->GetSkin().empty());
        EXPECT_TRUE(copy->GetBlendShapeData().shapes.empty());
        DeleteObjectNow(mesh);
        DeleteObjectNow(copy);
    }
}

TEST_F(MeshStoredFormTest, VertexBlobShorterThanItsLayoutLoadsEmpty)
{
    Mesh* mesh = MakeFullMesh();
    std::vector<uint8_t> bytes = WriteMesh(*mesh);
    // The stored vertex count sits at the start of the vertex data: claim one vertex more.
    const std::vector<uint8_t> vertexBytes = WriteTransferBytes(const_cast<VertexData&>(mesh->GetVertexData()));
    // Finds the vertex data by its own bytes, so the test needs no fixed offset that would shift
    // whenever an earlier field changes.
    auto at = std::search(bytes.begin(), bytes.end(), vertexBytes.begin(), vertexBytes.end());
    // Guards the write below, which would go through the end iterator if nothing was found.
    ASSERT_NE(at, bytes.end());
    // Skips the first four bytes of the vertex data. Changing the low byte is enough to turn 4
    // into 5, while the stored vertex bytes still suffice for only four.
    at[4] = 5;
    LogCapture log;
    Mesh* copy = ReadMesh(bytes);
    EXPECT_EQ(log.s_Entries.size(), 1u) << log.AllText();
    EXPECT_NE(log.AllText().find("shorter than its layout"), std::string::npos) << log.AllText();
    EXPECT_EQ(copy->GetVertexCount(), 0u);
}

// A vertex count needs no vertex bytes when no channel is present; counts past what 16-bit
// indices address are refused all the same, so a few stored bytes cannot claim billions of vertices.
TEST_F(MeshStoredFormTest, VertexCountPastTheIndexRangeLoadsEmpty)
{
    // Takes the last count accepted, the first one refused and the largest a 32-bit field can
    // hold.
    for (const uint32_t count : {65535u, 65536u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(count);
        Mesh* mesh = NewMesh();
        std::vector<uint8_t> bytes = WriteMesh(*mesh);
        const std::vector<uint8_t> vertexBytes = WriteTransferBytes(const_cast<VertexData&>(mesh->GetVertexData()));
        auto at = std::search(bytes.begin(), bytes.end(), vertexBytes.begin(), vertexBytes.end());
        ASSERT_NE(at, bytes.end());
        // Replaces all four bytes, because 65536 is stored as 00 00 01 00 and differs from a small
        // count only in its third byte.
        std::memcpy(&at[4], &count, 4);
        LogCapture log;
        Mesh* copy = ReadMesh(bytes);
        if (count <= 65535u)
        {
            EXPECT_TRUE(log.s_Entries.empty()) << log.AllText();
            EXPECT_EQ(copy->GetVertexCount(), count);
        }
        else
        {
            EXPECT_EQ(log.s_Entries.size(), 1u) << log.AllText();
            EXPECT_EQ(copy->GetVertexCount(), 0u);
        }
        DeleteObjectNow(mesh);
        DeleteObjectNow(copy);
    }
}

TEST_F(MeshStoredFormTest, EveryTruncationReadsSafely)
{
    Mesh* mesh = MakeFullMesh();
    const std::vector<uint8_t> bytes = WriteMesh(*mesh);
    LogCapture log;
    // Steps of three make the cuts fall at every position within a 4-byte value: 0, 3, 6 and 9
    // leave remainders 0, 3, 2 and 1. The number of log entries is not checked. The range check
    // below adds in 64 bits, so a huge index count cannot wrap round to a small sum and pass.
    for (size_t length = 0; length < bytes.size(); length += 3)
    {
        Mesh* copy = ReadMesh(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        // Whatever loads keeps the invariants the drawing code relies on.
        for (uint32_t s = 0; s < copy->GetSubMeshCount(); ++s)
            EXPECT_LE(uint64_t(copy->GetSubMesh(s).firstByte) + 2ull * copy->GetSubMesh(s).indexCount, copy->GetIndexBuffer().size());
        // A skin is either absent or has exactly one influence per vertex; a partly read one must
        // not remain.
        EXPECT_TRUE(copy->GetSkin().empty() || copy->GetSkin().size() == copy->GetVertexCount());
        DeleteObjectNow(copy);
    }
}

TEST_F(MeshStoredFormTest, LoadsFromAFileOnBothThreadsAndCooksCollisionOnTheLoadingThread)
{
    RecordingPhysics physics;
    // Set before any loading, so the recorder hears all that the loads ask for.
    SetPhysicsInterface(&physics);
    Mesh* mesh = MakeFullMesh();
    SerializedFileWriter writer;
    // The 2 is the object's ID within the file, and both lookups below use it to find the mesh
    // again.
    writer.AddObject(mesh, 2);
    // Kept because the mesh is deleted before loading, so that what is resolved later comes from
    // the file. Both loaded meshes are compared with these bytes.
    const std::vector<uint8_t> stored = writer.WriteObjectData(*mesh);
    ASSERT_TRUE(writer.WriteToFile(PathOf("meshes.assets")));
    DeleteObjectNow(mesh);
    PersistentManager& pm = GetPersistentManager();

    // Main thread: nothing is cooked ahead.
    const int id = pm.InstanceIDFromPathAndLocalID(PathOf("meshes.assets"), 2);
    Mesh* loaded = PPtr<Mesh>(id).Resolve();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetVertexCount(), 4u);
    EXPECT_EQ(SerializedFileWriter().WriteObjectData(*loaded), stored);
    EXPECT_TRUE(physics.calls.empty());
    DeleteObjectNow(loaded);
    // With the first loaded mesh deleted and the file let go, the threaded load below starts
    // afresh and cannot find the earlier object.
    pm.UnloadUnusedFiles();

    // Loading thread: both kinds cooked there, turned into kit meshes by the main-thread awake.
    const int threadID = pm.InstanceIDFromPathAndLocalID(PathOf("meshes.assets"), 2);
    pm.LoadObjectsThreaded(&threadID, 1, nullptr);
    // Checked before integration, so at this point both cooks must be done and no stream turned
    // into a mesh yet.
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"cook 0 4", "cook 1 4"}));
    pm.IntegrateThreadLoadedObjects(100.0f);
    Mesh* threaded = PPtr<Mesh>(threadID).Resolve();
    ASSERT_NE(threaded, nullptr);
    // The list still holds the two cooks. Each stream is deleted right after its mesh is made,
    // before the other stream is touched.
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"cook 0 4", "cook 1 4", "from stream 0", "delete stream", "from stream 1", "delete stream"}));
    EXPECT_NE(threaded->GetCollisionMeshCache().triangleMesh, nullptr);
    EXPECT_NE(threaded->GetCollisionMeshCache().convexMesh, nullptr);
    // The stream pointer is cleared once used, which keeps a later release from handing it back a
    // second time.
    EXPECT_EQ(threaded->GetCollisionMeshCache().triangleStream, nullptr);
    EXPECT_FALSE(threaded->IsCollisionMeshStale());
    EXPECT_EQ(SerializedFileWriter().WriteObjectData(*threaded), stored);

    // An awake that is no load marks the kit meshes stale; release hands both back.
    threaded->OnLoadedOrCreated(kDidCopyOrCreate);
    EXPECT_TRUE(threaded->IsCollisionMeshStale());
    physics.calls.clear();
    DeleteObjectNow(threaded);
    // Stale collision meshes are still owned by the mesh and must be released with it, once each
    // and without a new cook.
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"release triangles", "release convex"}));
    // The recorder is a local of this test, so the global pointer to it is cleared before it goes
    // out of scope.
    SetPhysicsInterface(nullptr);
}

TEST_F(MeshStoredFormTest, ReleaseTellsUsersAndQueuedRenderersAndIsSafeTwice)
{
    Mesh* mesh = NewMesh();
    FillQuad(*mesh);
    MeshUserRecorder* first = NewUser(*mesh);
    MeshUserRecorder* second = NewUser(*mesh);
    IntermediateRecorder queued;
    queued.mesh = mesh;
    mesh->AddIntermediateUser(queued.node);
    // Drops whatever was heard during setup, so the lists below hold only what the release sends.
    first->heard.clear();
    second->heard.clear();
    // Saved now because the release resets the mesh's own copy to 0, and the last check needs the
    // old value.
    const int id = mesh->GetMeshID();
    EXPECT_NE(id, 0);

    mesh->ReleaseRuntimeResources();
    EXPECT_EQ(first->heard, std::vector<std::string>{"OnDidModifyMeshDelete"});
    EXPECT_EQ(second->heard, std::vector<std::string>{"OnDidModifyMeshDelete"});
    EXPECT_EQ(queued.mesh, nullptr);
    EXPECT_EQ(mesh->GetMeshID(), 0);

    // The recorders left the list when told; a user still listed hears the second release too.
    mesh->AddObjectUser(first->node);
    mesh->ReleaseRuntimeResources();
    // The first user has one entry from each release. The second left the list during the first
    // release, so it stays at one.
    EXPECT_EQ(first->heard.size(), 2u);
    EXPECT_EQ(second->heard.size(), 1u);

    // The freed ID is the next one handed out.
    Mesh* next = NewMesh();
    EXPECT_EQ(next->GetMeshID(), id);
}
