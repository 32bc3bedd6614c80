/*
 * Checks how mesh filters hand meshes to renderers and emitters, how stored filters load, and how
 * a mesh renderer works out its bounds, its scaled copy and its batches. The drawing tests use no
 * graphics hardware: a device and vertex buffer that write a text line for a call stand in for it,
 * and the lines are compared with the expected ones in order. The fixture installs that device and
 * points the shared log at its own vector for the length of a test. Entries for a queue run are
 * made from renderers whose x position tells them apart in the log.
 */
#include "TestSupport/RendererTestSupport.h"

#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TextureTestSupport.h"
#include "TestSupport/TransferTestSupport.h"

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/VBO.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/BuildSettings.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Renderers/MeshFilter.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/GameObjectUtility.h"
#include "Shaders/MaterialPropertyBlock.h"
#include "SerializedWriter/SerializedFileWriter.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/TypeTree/TypeTree.h"

#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector4.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/LevelFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace
{
// Points at the running test's log and is null outside it. A global, because vertex buffers are
// created by the device and hold no link to the fixture.
std::vector<std::string>* gLog = nullptr;

void Log(const std::string& line)
{
    // Without a log the line is dropped, so device calls made while the fixture's base sets up or
    // tears down are harmless.
    if (gLog)
        gLog->push_back(line);
}

// Stream output drops trailing zeros, so 1.0f becomes "1" and 0.5f "0.5", as the expected lines
// spell them; std::to_string would give "1.000000".
std::string Num(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// A vertex buffer that draws into the log.
class LoggingVBO : public VBO
{
public:
    void SetVertexData(const VertexBufferData&) override {}
    void SetIndexData(const uint16_t*, uint32_t) override {}
    void DrawRange(const VertexChannelBinding&, uint32_t firstIndexByte, uint32_t indexCount, int topology, uint32_t, uint32_t) override
    {
        // The first number is a byte offset, the second an index count: "draw 6+6" starts after
        // three 16-bit indices and draws six.
        Log("draw " + std::to_string(firstIndexByte) + "+" + std::to_string(indexCount) + " t" + std::to_string(topology));
    }
    void DrawWithIndices(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t, uint32_t) override {}
    bool LockStream(VertexStreamData&, unsigned) override { return false; }
    void UnlockStream(unsigned) override {}
    bool HasLostVertexBuffer() const override { return false; }
    int GetGpuMemorySize() const override { return 0; }
};

// The batch calls and single draws a run of the render queue makes, in order.
class BatchRecordingDevice : public RecordingGfxDevice
{
public:
    VBO* CreateVBO() override { return new LoggingVBO(); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type) override
    {
        // Element 12 of the matrix is the x translation, the mark by which a test recognises which
        // entry was drawn.
        Log("world x" + Num(matrix[12]) + " type " + std::to_string(type));
    }
    void SetInverseScale(float scale) override
    {
        // Passed on to the base as well as logged, so the device keeps the value it was given.
        // SetShaderProperties below does the same.
        GfxDevice::SetInverseScale(scale);
        Log("inverse scale " + Num(scale));
    }
    void BeginStaticBatching(const VertexChannelBinding&, int topology) override { Log("static begin t" + std::to_string(topology)); }
    int StaticBatchMesh(uint32_t, uint32_t, const uint16_t*, uint32_t firstIndexByte, uint32_t indexCount) override
    {
        Log("static mesh " + std::to_string(firstIndexByte) + "+" + std::to_string(indexCount));
        return 0;
    }
    void EndStaticBatching(VBO&, const Matrix4x4f& matrix, int type) override
    {
        Log("static end x" + Num(matrix[12]) + " type " + std::to_string(type));
    }
    bool BeginDynamicBatching(const VertexChannelBinding&, uint32_t channelMask, uint32_t vertices, uint32_t indices, int topology) override
    {
        // Logs the channel mask in decimal and the totals asked for up front. Two meshes of 4
        // vertices and 6 indices under mask 0x3 read "dynamic begin 3 8v 12i t0".
        Log("dynamic begin " + std::to_string(channelMask) + " " + std::to_string(vertices) + "v " + std::to_string(indices) + "i t" +
            std::to_string(topology));
        // Accepts the batch, so the run goes on to hand over its meshes one after another.
        return true;
    }
    int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData&, uint32_t, uint32_t, const uint16_t*, uint32_t, uint32_t) override
    {
        Log("dynamic mesh x" + Num(matrix[12]));
        return 0;
    }
    void EndDynamicBatching(int type) override { Log("dynamic end type " + std::to_string(type)); }
    void SetShaderProperties(const ShaderPropertyRecord* records, size_t count, const float* values, size_t valueCount) override
    {
        GfxDevice::SetShaderProperties(records, count, values, valueCount);
        // The first value alone is logged, which is enough for blocks that hold a single float; an
        // empty set reads as 0.
        Log("properties " + Num(valueCount ? values[0] : 0.0f));
    }
};

class MeshRendererTest : public RendererTest
{
public:
    void SetUp() override
    {
        // Saved before anything else runs, because a test may change the global capabilities;
        // TearDown puts them back.
        m_Caps = gGraphicsCaps;
        RendererTest::SetUp();
        SetManagerInContext(kBuildSettingsIndex, CreateGameManagerFromCode(BuildSettings::kClassID));
        SetGfxDevice(&m_Device);
        gLog = &m_Log;
    }
    void TearDown() override
    {
        // The log is detached first so that tear-down calls are not recorded. The device stays
        // installed until the base has finished, since objects going away may still need it to
        // delete their vertex buffers.
        gLog = nullptr;
        SetManagerInContext(kBuildSettingsIndex, nullptr);
        RendererTest::TearDown();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_Caps;
    }

    // A mesh of `vertices` vertices in a ladder and one sub-mesh per entry of `subMeshes`
    // (topology, index count), each reaching every vertex.
    static Mesh& MakeMesh(uint32_t vertices, std::vector<std::pair<int, int>> subMeshes = {{kTopologyTriangles, 6}}, bool tangents = false)
    {
        // Vertices climb in pairs: index i sits at (i % 2, i / 2), so with 4 vertices the last one
        // is (1, 1, 0). Tests that check scaled positions rely on this.
        Mesh& mesh = *CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
        std::vector<Vector3f> positions(vertices), normals(vertices, Vector3f{0, 0, 1});
        for (uint32_t i = 0; i < vertices; ++i)
            positions[i] = Vector3f{float(i % 2), float(i / 2), 0};
        mesh.SetVertices(positions.data(), vertices);
        mesh.SetNormals(normals.data(), vertices);
        if (tangents)
        {
            std::vector<Vector4f> values(vertices, Vector4f{1, 0, 0, 1});
            mesh.SetTangents(values.data(), vertices);
        }
        mesh.SetSubMeshCount(uint32_t(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s)
        {
            std::vector<int32_t> indices(size_t(subMeshes[s].second));
            for (size_t i = 0; i < indices.size(); ++i)
            {
                // First, middle and last vertex. With three or more indices a sub-mesh spans the
                // whole vertex range, so a batch has to count all vertices of the mesh: with 4
                // vertices the indices run 0, 2, 3 and repeat, and sub-mesh 1 starts at 2.
                const int32_t corners[3] = {0, int32_t(vertices / 2), int32_t(vertices - 1)};
                indices[i] = corners[(i + s) % 3];
            }
            EXPECT_TRUE(mesh.SetIndicesFromScript(indices.data(), uint32_t(indices.size()), uint32_t(s), subMeshes[s].first));
        }
        return mesh;
    }

    // The mesh may be null, which gives a renderer with nothing to draw. Position and scale are
    // set before the mesh is handed over.
    MeshRenderer& MakeMeshRenderer(Mesh* mesh, Vector3f position = Vector3f{0, 0, 0}, Vector3f scale = Vector3f{1, 1, 1})
    {
        GameObject& object = MakeObject("M", {"MeshFilter", "MeshRenderer"});
        Transform& transform = *static_cast<Transform*>(object.GetTransformPtr());
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        object.GetComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        return *object.GetComponent<MeshRenderer>();
    }

    static BatchInstanceData EntryOf(MeshRenderer& renderer, int subset = 0)
    {
        // Called for its effect on the renderer, not for the box: matrix and transform type are
        // read afterwards, so they match the transform as it stands now.
        renderer.GetWorldAABB();
        return BatchInstanceData{renderer.GetWorldMatrix(), &renderer, subset, renderer.GetTransformType()};
    }

    static VertexChannelBinding Binding(uint32_t channels)
    {
        VertexChannelBinding binding;
        // Bit c of the mask binds shader channel c, so 0x3 binds channels 0 and 1. The targets are
        // c + 1, which keeps them distinct.
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (channels & (1u << c))
                binding.Bind(c, c + 1);
        return binding;
    }

    BatchRecordingDevice m_Device;
    std::vector<std::string> m_Log;
    GraphicsCaps m_Caps;
};
} // namespace

// Follows one renderer through the life of its mesh: given on joining the object, replaced through
// the filter, then deleted.
TEST_F(MeshRendererTest, FilterHandsItsMeshToTheRendererWheneverItCan)
{
    Mesh& mesh = MakeMesh(4);
    GameObject& object = MakeObject("F", {"MeshFilter"});
    MeshFilter& filter = *object.GetComponent<MeshFilter>();
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    // A renderer added later gets the mesh without another call.
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(object, "MeshRenderer", nullptr));
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_EQ(renderer.GetMeshBatchKey(), mesh.GetMeshID());

    // A different mesh clears a static batch's sub-mesh assignment.
    Mesh& other = MakeMesh(4);
    // Assigning a sub-mesh ties the renderer to a static batch named by its current mesh's
    // instance ID. The assignment means nothing for another mesh, so the filter's next change has
    // to drop it.
    renderer.SetSubsetIndex(0, 0);
    EXPECT_EQ(renderer.GetStaticBatchIndex(), mesh.GetInstanceID());
    filter.SetSharedMesh(PPtr<Mesh>(&other));
    EXPECT_EQ(renderer.GetCachedMesh(), &other);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);

    // The mesh going away only clears the cache.
    DeleteObjectNow(&other);
    // The cache is a plain pointer, so it has to be emptied when the mesh is destroyed, or the
    // next draw would follow it into freed memory.
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetMeshBatchKey(), 0);
    EXPECT_EQ(renderer.GetDrawMesh(), nullptr);
}

TEST_F(MeshRendererTest, FilterKeepsTheMeshEmitterInStepLikeTheRenderer)
{
    Mesh& mesh = MakeMesh(4);
    // An emitter of a class derived from the emitter's and no renderer: the emitter alone
    // receives the mesh.
    GameObject& object = MakeObject("E", {"MeshFilter", "TestDerivedMeshEmitter"});
    MeshFilter& filter = *object.GetComponent<MeshFilter>();
    // Looked up by the base type although the object holds the derived one, so the lookup has to
    // accept derived classes.
    TestMeshEmitter& emitter = *object.GetComponent<TestMeshEmitter>();
    EXPECT_EQ(emitter.meshSets, 0) << "both without a mesh";
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(emitter.mesh.GetInstanceID(), mesh.GetInstanceID());
    // Setting the same mesh sets it again; a joining component and loading hand it on only
    // where it is missing.
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    // The count tells a repeated hand-over from none: two calls of SetSharedMesh make 2, even with
    // an equal mesh. Adding the renderer below leaves it at 2, because the emitter already has the
    // mesh.
    EXPECT_EQ(emitter.meshSets, 2);
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentByName(object, "MeshRenderer", nullptr));
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_EQ(emitter.meshSets, 2);
    // Cleared directly on the field, which does not count as a set. The filter's load then finds
    // the mesh missing and hands it on, making 3.
    emitter.mesh = PPtr<Mesh>();
    filter.OnLoadedOrCreated(kDidCopyOrCreate);
    EXPECT_EQ(emitter.mesh.GetInstanceID(), mesh.GetInstanceID());
    EXPECT_EQ(emitter.meshSets, 3);

    // Without the particle module only the renderer follows.
    SetMeshEmitterInterface(nullptr);
    filter.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(emitter.meshSets, 3);
}

TEST_F(MeshRendererTest, InstantiatedMeshIsTheFiltersOwnCopy)
{
    GameObject& object = MakeObject("F", {"MeshFilter", "MeshRenderer"});
    MeshFilter& filter = *object.GetComponent<MeshFilter>();
    // With no mesh assigned the filter makes one and stores it as its own shared mesh; asking
    // again returns that same object and not a further copy.
    Mesh* fresh = filter.GetInstantiatedMesh();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(filter.GetSharedMesh().GetInstanceID(), fresh->GetInstanceID());
    EXPECT_EQ(filter.GetInstantiatedMesh(), fresh);

    Mesh& mesh = MakeMesh(4);
    mesh.SetName("Box");
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    // The shared mesh belongs to others too, so the filter switches to a copy named after it, and
    // the renderer has to follow to the copy.
    Mesh* copy = filter.GetInstantiatedMesh();
    ASSERT_NE(copy, &mesh);
    EXPECT_STREQ(copy->GetName(), "Box Instance");
    EXPECT_EQ(object.GetComponent<MeshRenderer>()->GetCachedMesh(), copy);
}

TEST_F(MeshRendererTest, FilterStoredFormAndItsOldFieldName)
{
    GameObject& object = MakeObject("F", {"MeshFilter"});
    MeshFilter& filter = *object.GetComponent<MeshFilter>();
    TypeTree tree;
    EXPECT_EQ(StoredFields(filter, tree), std::vector<std::string>({"PPtr<GameObject> m_GameObject", "PPtr<Mesh> m_Mesh"}));
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Mesh")->m_MetaFlag & 0x800u, 0x800u);
    // Lists the former names under which stored data may hold this field, looked up by class and
    // current name.
    const std::vector<std::string>* renamed = GetFieldNameConversions("MeshFilter", "m_Mesh");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(*renamed, std::vector<std::string>({"m_LodMesh"}));
    const std::vector<std::string> types = GetTypeNameConversions("PPtr<LodMesh>");
    EXPECT_NE(std::find(types.begin(), types.end(), "PPtr<Mesh>"), types.end());

    Mesh& mesh = MakeMesh(4);
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    const std::vector<uint8_t> bytes = WriteTransferBytes(filter);
    // Created without a load call, so what the checks find in it came from the transfer alone.
    MeshFilter* read = static_cast<MeshFilter*>(Object::CreateObjectOfClass(MeshFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The reader must consume as many bytes as were written; a smaller number would mean that
    // fields were skipped.
    EXPECT_EQ(ReadTransferBytes(bytes, *read), bytes.size());
    EXPECT_EQ(read->GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    DeleteObjectNow(read);
}

// Writes a level by hand with path IDs 1 for the game object, 2 for its transform, 3 for the
// filter, 4 for the renderer and 5 for the mesh, then loads it into an emptied scene.
TEST_F(MeshRendererTest, OldFilterDataNamingItsMeshTheOldWayLoads)
{
    Mesh& mesh = MakeMesh(4);
    GameObject& object = MakeObject("Old", {"MeshFilter", "MeshRenderer"});
    SerializedFileWriter writer;
    writer.AddObject(&object, 1);
    // Component 0 is the transform, which the object has without being asked for it.
    writer.AddObject(object.GetComponentPtrAtIndex(0), 2);
    // The filter as older data holds it: its game object, then the mesh under "m_LodMesh" of
    // type "PPtr<LodMesh>", each a file ID and a path ID in this file.
    writer.MapExternalObject(object.GetComponent<MeshFilter>()->GetInstanceID(), 0, 3);
    // Two references of file ID and path ID: (0, 1) is the game object, (0, 5) the mesh.
    const uint32_t words[4] = {0, 1, 0, 5};
    writer.AddRawObject(3, MeshFilter::kClassID, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(words),
                                                                      reinterpret_cast<const uint8_t*>(words) + sizeof(words)));
    writer.AddObject(object.GetComponent<MeshRenderer>(), 4);
    writer.AddObject(&mesh, 5);
    const std::string path = MakeTemporaryFolder("orbel-oldfilter-") + "/level1";
    ASSERT_TRUE(writer.WriteToFile(path));
    // The objects just written go away first, so whatever is found below was read from the file.
    // References taken above, such as mesh and object, must not be used from here on.
    DeleteLiveObjects();

    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    for (Object* loaded : ReadLevelFile(path))
    {
        if (loaded->GetClassID() == MeshFilter::kClassID)
            filter = static_cast<MeshFilter*>(loaded);
        if (loaded->GetClassID() == MeshRenderer::kClassID)
            renderer = static_cast<MeshRenderer*>(loaded);
    }
    // Removed before the fatal checks, which would otherwise leave the folder behind when they
    // fail.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    Mesh* read = filter->GetSharedMesh().Resolve();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVertexCount(), 4u);
    EXPECT_EQ(filter->GetGameObjectPtr(), renderer->GetGameObjectPtr());
    // The stored renderer gets its mesh from the filter, so the hand-over has to work after
    // loading too.
    EXPECT_EQ(renderer->GetCachedMesh(), read);
}

TEST_F(MeshRendererTest, LocalBoundsFromTheMeshOrItsAssignedSubMeshes)
{
    Mesh& mesh = MakeMesh(8, {{kTopologyTriangles, 3}, {kTopologyTriangles, 3}, {kTopologyTriangles, 3}});
    // Boxes are centre and extent. They are set by hand and differ from one another and from the
    // mesh's own bounds, so a result shows which source was used.
    const AABB boxes[3] = {{{0, 0, 0}, {1, 1, 1}}, {{10, 0, 0}, {1, 2, 1}}, {{0, -10, 0}, {3, 1, 1}}};
    for (uint32_t s = 0; s < 3; ++s)
        mesh.GetSubMeshForWriting(s).localAABB = boxes[s];
    mesh.SetBounds(AABB{{1, 2, 3}, {4, 5, 6}});

    struct Case
    {
        const char* name;
        int materials;
        std::vector<uint32_t> subsets;
        AABB expected;
    };
    // The union of boxes 1 and 2 spans x from -3 to 11 and y from -11 to 2, hence centre (4, -4.5)
    // and extent (7, 6.5). Index 9 falls back to box 2: with box 0 that spans y from -11 to 1,
    // centre -5, extent 6.
    const Case cases[] = {
        {"the mesh's own", 2, {}, {{1, 2, 3}, {4, 5, 6}}},
        {"one slot", 1, {1}, boxes[1]},
        {"union of the slots", 2, {1, 2}, {{4, -4.5f, 0}, {7, 6.5f, 1}}},
        {"past the last is the last", 1, {7}, boxes[2]},
        {"past the last in a union", 2, {0, 9}, {{0, -5, 0}, {3, 6, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshRenderer& renderer = MakeMeshRenderer(&mesh);
        // The slot count is set to match the number of sub-meshes assigned next; the first case
        // has two slots and no assignment, and so uses the whole mesh.
        renderer.SetMaterialCount(c.materials);
        if (!c.subsets.empty())
            renderer.SetSubsetIndices(c.subsets.data(), int(c.subsets.size()));
        renderer.ComputeLocalBounds();
        ExpectVectorNear(renderer.GetLocalAABB().m_Center, c.expected.m_Center);
        ExpectVectorNear(renderer.GetLocalAABB().m_Extent, c.expected.m_Extent);
    }
    MeshRenderer& empty = MakeMeshRenderer(nullptr);
    empty.ComputeLocalBounds();
    ExpectVectorNear(empty.GetLocalAABB().m_Extent, Vector3f{0, 0, 0});
}

TEST_F(MeshRendererTest, NonUniformScaleDrawsAScaledCopyUntilTheScaleIsUniformAgain)
{
    Mesh& mesh = MakeMesh(4);
    MeshRenderer& renderer = MakeMeshRenderer(&mesh, Vector3f{3, 0, 0}, Vector3f{2, 3, 1});
    // Asking for the draw mesh is what makes the copy or brings it up to date, so the checks below
    // ask again after each change.
    Mesh* copy = renderer.GetDrawMesh();
    ASSERT_NE(copy, &mesh);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetHideFlags(), kOrphanHideFlags);
    std::vector<Vector3f> vertices(copy->GetVertexCount());
    copy->GetVertices(vertices.data());
    // Vertex 3 of the source is (1, 1, 0), scaled by (2, 3, 1).
    ExpectVectorNear(vertices[3], Vector3f{2, 3, 0});
    // Drawn with the matrix that has no scale left in it.
    renderer.GetWorldAABB();
    // The copy's vertices already hold the scale, so a matrix that kept it would apply it twice.
    // Elements 0 and 5 are the x and y scale, 12 the x position.
    EXPECT_NEAR(renderer.GetWorldMatrix()[0], 1.0f, 1e-6f);
    EXPECT_NEAR(renderer.GetWorldMatrix()[5], 1.0f, 1e-6f);
    EXPECT_NEAR(renderer.GetWorldMatrix()[12], 3.0f, 1e-6f);

    // A move keeps the copy; the same scale again keeps it; a mesh edit rebuilds it.
    Transform& transform = *static_cast<Transform*>(renderer.GetGameObject().GetTransformPtr());
    transform.SetLocalPosition(Vector3f{4, 0, 0});
    EXPECT_EQ(renderer.GetDrawMesh(), copy);
    transform.SetLocalScale(Vector3f{2, 3, 1});
    EXPECT_EQ(renderer.GetDrawMesh(), copy);
    const Vector3f moved[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 5}};
    mesh.SetVertices(moved, 4);
    // The edit is written into the same copy, not a new one. The check is fatal because the copy
    // is read through the old pointer next: (1, 1, 5) becomes (2, 3, 5).
    ASSERT_EQ(renderer.GetDrawMesh(), copy);
    copy->GetVertices(vertices.data());
    ExpectVectorNear(vertices[3], Vector3f{2, 3, 5});

    // Taken while the copy still exists. A uniform scale needs no copy, so it is destroyed, and
    // afterwards its ID is the one thing left to look it up by.
    const int copyID = copy->GetInstanceID();
    transform.SetLocalScale(Vector3f{2, 2, 2});
    EXPECT_EQ(renderer.GetDrawMesh(), &mesh);
    EXPECT_EQ(FindObjectByInstanceID(copyID), nullptr);
}

TEST_F(MeshRendererTest, DynamicBatchingTakesOnlySmallMeshes)
{
    struct Case
    {
        uint32_t vertices;
        uint32_t channels;
        bool expected;
    };
    // The limit is on vertices and on vertices times channels: 300 * 3 and 225 * 4 are both 900
    // and pass, 300 * 4 = 1200 does not. 301 vertices fail even with a single channel.
    const Case cases[] = {{301, 0x1, false}, {300, 0x7, true}, {300, 0xF, false}, {225, 0xF, true}, {4, 0x3F, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.vertices) + " " + std::to_string(c.channels));
        Mesh& mesh = MakeMesh(c.vertices);
        EXPECT_EQ(CanDynamicBatch(mesh, c.channels, c.vertices), c.expected);
    }
    Mesh& compressed = MakeMesh(4);
    compressed.SetStreamCompression(1);
    EXPECT_FALSE(CanDynamicBatch(compressed, 0x1, 4));
    Mesh& noIndices = MakeMesh(4);
    noIndices.SetIndicesFromScript(nullptr, 0, 0, kTopologyTriangles);
    EXPECT_FALSE(CanDynamicBatch(noIndices, 0x1, 4));
}

// Runs a table of entry lists through DrawQueueRun and compares the complete device log, so the
// order of calls matters as much as the calls. Entries are built by a function per case, which
// runs after that case's settings are applied.
TEST_F(MeshRendererTest, QueueRunsBatchAsTheRulesSay)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> expected;
        std::function<std::vector<BatchInstanceData>(MeshRendererTest&)> entries;
        uint32_t channels = 0x3;
        bool dynamicBatching = true;
        bool tangentVeto = false;
    };
    // Returns a function that makes the two renderers when called. The captured references name
    // the meshes themselves, so they stay valid after this call has returned.
    auto pair = [](Mesh& a, Mesh& b, Vector3f scaleB = Vector3f{1, 1, 1}) {
        return [&a, &b, scaleB](MeshRendererTest& t) {
            return std::vector<BatchInstanceData>{EntryOf(t.MakeMeshRenderer(&a, Vector3f{1, 0, 0})),
                                                  EntryOf(t.MakeMeshRenderer(&b, Vector3f{2, 0, 0}, scaleB))};
        };
    };
    Mesh& small = MakeMesh(4);
    Mesh& big = MakeMesh(301);
    Mesh& strips = MakeMesh(4, {{kTopologyTriangleStrip, 4}});
    Mesh& lineStrip = MakeMesh(4, {{kTopologyLineStrip, 4}});
    Mesh& tangents = MakeMesh(4, {{kTopologyTriangles, 6}}, true);
    Mesh& combined = MakeMesh(8, {{kTopologyTriangles, 3}, {kTopologyTriangles, 6}, {kTopologyTriangles, 3}});
    const std::vector<std::string> singlePair = {"inverse scale 1", "world x1 type 0", "draw 0+6 t0", "inverse scale 1", "world x2 type 0",
                                                 "draw 0+6 t0"};
    const std::vector<std::string> dynamicPair = {"dynamic begin 3 8v 12i t0", "dynamic mesh x1", "dynamic mesh x2", "inverse scale 1",
                                                  "dynamic end type 0"};
    // The renderers stand at x 1, 2 and 3, yet the expected lines say x0: in these cases the place
    // of a statically batched renderer does not enter its matrix.
    auto staticRun = [&combined](std::vector<int> subsets) {
        return [&combined, subsets](MeshRendererTest& t) {
            std::vector<BatchInstanceData> entries;
            for (int subset : subsets)
            {
                MeshRenderer& renderer = t.MakeMeshRenderer(&combined, Vector3f{float(entries.size() + 1), 0, 0});
                renderer.SetMaterialCount(3);
                renderer.SetSubsetIndex(0, subset);
                entries.push_back(EntryOf(renderer, renderer.GetSubsetIndex(0)));
            }
            return entries;
        };
    };
    std::vector<Case> cases;
    cases.push_back({"same small mesh", dynamicPair, pair(small, small)});
    // Scale 1 gives transform type 0 and scale 2 type 1. A batch ends with one type for all its
    // meshes, so these two are drawn singly.
    cases.push_back({"other transform types", {"inverse scale 1", "world x1 type 0", "draw 0+6 t0", "inverse scale 1", "world x2 type 1",
                                               "draw 0+6 t0"},
                     pair(small, small, Vector3f{2, 2, 2})});
    cases.push_back({"dynamic batching off", singlePair, pair(small, small), 0x3, false});
    cases.push_back({"too many vertices", {"inverse scale 1", "world x1 type 0", "draw 0+6 t0", "inverse scale 1", "world x2 type 0",
                                           "draw 0+6 t0"},
                     pair(big, big)});
    // Joining strips costs indices: 4 + 1 for the first and 4 + 3 for the second make the 12
    // requested.
    cases.push_back({"strips count one extra index, then three", {"dynamic begin 3 8v 12i t1", "dynamic mesh x1", "dynamic mesh x2",
                                                                  "inverse scale 1", "dynamic end type 0"},
                     pair(strips, strips)});
    cases.push_back({"line strips are never batched", {"inverse scale 1", "world x1 type 0", "draw 0+4 t4", "inverse scale 1",
                                                       "world x2 type 0", "draw 0+4 t4"},
                     pair(lineStrip, lineStrip)});
    // Both entries have type 1 but scale by 2 and 3, so no one factor fits the batch, and it ends
    // with type 2.
    cases.push_back({"uniform scale renormalises", {"dynamic begin 3 8v 12i t0", "dynamic mesh x1", "dynamic mesh x2", "inverse scale 1",
                                                    "dynamic end type 2"},
                     [&small](MeshRendererTest& t) {
                         return std::vector<BatchInstanceData>{EntryOf(t.MakeMeshRenderer(&small, Vector3f{1, 0, 0}, Vector3f{2, 2, 2})),
                                                               EntryOf(t.MakeMeshRenderer(&small, Vector3f{2, 0, 0}, Vector3f{3, 3, 3}))};
                     }});
    // Mask 0x23 is channels 0, 1 and 5, logged as 35. With the capability flag set the pair falls
    // back to single draws; the next case has the same entries without the flag and is batched.
    cases.push_back({"tangent passes on a device that vetoes them", {"inverse scale 1", "world x1 type 0", "draw 0+6 t0", "inverse scale 1",
                                                                     "world x2 type 0", "draw 0+6 t0"},
                     pair(tangents, tangents), 0x23, true, true});
    cases.push_back({"tangent passes elsewhere", {"dynamic begin 35 8v 12i t0", "dynamic mesh x1", "dynamic mesh x2", "inverse scale 1",
                                                  "dynamic end type 0"},
                     pair(tangents, tangents), 0x23});
    cases.push_back({"a missing mesh is skipped", {"inverse scale 1", "world x2 type 0", "draw 0+6 t0"},
                     [&small](MeshRendererTest& t) {
                         return std::vector<BatchInstanceData>{EntryOf(t.MakeMeshRenderer(nullptr, Vector3f{1, 0, 0})),
                                                               EntryOf(t.MakeMeshRenderer(&small, Vector3f{2, 0, 0}))};
                     }});
    // Sub-meshes of 3, 6 and 3 indices lie one after another in the index buffer, at two bytes an
    // index: offsets 0, 6 and 18.
    cases.push_back({"static batch of one combined mesh", {"static begin t0", "static mesh 0+3", "static mesh 6+6", "static mesh 18+3",
                                                           "static end x0 type 0"},
                     staticRun({0, 1, 2})});
    cases.push_back({"a static batch of one draws alone", {"inverse scale 1", "world x0 type 0", "draw 6+6 t0"}, staticRun({1})});
    // The static entry has no neighbour to batch with and draws alone; the two after it still form
    // a batch.
    cases.push_back({"static entry then dynamic ones", {"inverse scale 1", "world x0 type 0", "draw 0+3 t0", "dynamic begin 3 8v 12i t0",
                                                        "dynamic mesh x2", "dynamic mesh x3", "inverse scale 1", "dynamic end type 0"},
                     [&combined, &small](MeshRendererTest& t) {
                         MeshRenderer& batched = t.MakeMeshRenderer(&combined, Vector3f{1, 0, 0});
                         batched.SetSubsetIndex(0, 0);
                         return std::vector<BatchInstanceData>{EntryOf(batched), EntryOf(t.MakeMeshRenderer(&small, Vector3f{2, 0, 0})),
                                                               EntryOf(t.MakeMeshRenderer(&small, Vector3f{3, 0, 0}))};
                     }});

    // The first entry's property block goes to the device before the run and again before
    // each single draw (the render loop runs together only entries whose blocks hash alike).
    auto tinted = [&small](MeshRendererTest& t) {
        MaterialPropertyBlock block;
        block.AddFloat(FastPropertyName("_Tint"), 0.5f);
        std::vector<BatchInstanceData> entries;
        for (float x : {1.0f, 2.0f})
        {
            MeshRenderer& renderer = t.MakeMeshRenderer(&small, Vector3f{x, 0, 0});
            renderer.SetPropertyBlock(block);
            entries.push_back(EntryOf(renderer));
        }
        return entries;
    };
    cases.push_back({"a property block with the batch", {"properties 0.5", "dynamic begin 3 8v 12i t0", "dynamic mesh x1", "dynamic mesh x2",
                                                         "inverse scale 1", "dynamic end type 0"},
                     tinted});
    cases.push_back({"a property block with each single draw", {"properties 0.5", "properties 0.5", "inverse scale 1", "world x1 type 0",
                                                                "draw 0+6 t0", "properties 0.5", "inverse scale 1", "world x2 type 0",
                                                                "draw 0+6 t0"},
                     tinted, 0x3, false});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetBuildSettings().enableDynamicBatching = c.dynamicBatching;
        gGraphicsCaps.noDynamicBatchingWithTangents = c.tangentVeto;
        std::vector<BatchInstanceData> entries = c.entries(*this);
        // Each case starts from the same inverse scale, whatever the one before it left. The log
        // is cleared after this, so neither this call nor the making of the entries appears in the
        // comparison.
        m_Device.SetInverseScale(1.0f);
        m_Log.clear();
        MeshRenderer::DrawQueueRun(entries.data(), int(entries.size()), Binding(c.channels));
        EXPECT_EQ(m_Log, c.expected);
    }
}

// Fills batches exactly to a limit and adds one more entry. Dynamic batching is not switched on
// here: the cases rely on the setting a newly created build settings object has.
TEST_F(MeshRendererTest, QueueRunsStopAtTheBatchLimits)
{
    // Entries of these meshes in a row, each at x = its place + 1.
    auto rowOf = [this](std::vector<Mesh*> meshes) {
        std::vector<BatchInstanceData> entries;
        for (Mesh* mesh : meshes)
            entries.push_back(EntryOf(MakeMeshRenderer(mesh, Vector3f{float(entries.size() + 1), 0, 0})));
        return entries;
    };
    struct Case
    {
        const char* name;
        std::vector<BatchInstanceData> entries;
        std::vector<std::string> expected;   // without the per-mesh lines
    };
    std::vector<Case> cases;

    // Static batches hold at most 49152 indices.
    Mesh& combined = MakeMesh(8, {{kTopologyTriangles, 30000}, {kTopologyTriangles, 19152}, {kTopologyTriangles, 3}});
    std::vector<BatchInstanceData> batched;
    for (int subset = 0; subset < 3; ++subset)
    {
        MeshRenderer& renderer = MakeMeshRenderer(&combined);
        renderer.SetSubsetIndex(0, subset);
        batched.push_back(EntryOf(renderer, subset));
    }
    cases.push_back({"static, up to 49152 indices", batched,
                     {"static begin t0", "static end x0 type 0", "inverse scale 1", "world x0 type 0", "draw 98304+3 t0"}});

    // Dynamic batches hold at most 32000 indices...
    Mesh& lines = MakeMesh(8, {{kTopologyLines, 16000}});
    Mesh& pair = MakeMesh(8, {{kTopologyLines, 2}});
    cases.push_back({"dynamic, up to 32000 indices", rowOf({&lines, &lines, &pair}),
                     {"dynamic begin 3 16v 32000i t3", "inverse scale 1", "dynamic end type 0", "inverse scale 1", "world x3 type 0",
                      "draw 0+2 t3"}});
    // ... and fewer than 65536 vertices.
    Mesh& large = MakeMesh(300);
    // 218 renderers of one 300-vertex mesh make 65400 vertices and 1308 indices. A last mesh of
    // 136 would bring 65536 and is left out; one of 135 brings 65535 and 1314 indices and still
    // fits.
    std::vector<Mesh*> full(218, &large);
    for (uint32_t last : {136u, 135u})
    {
        std::vector<Mesh*> meshes = full;
        meshes.push_back(&MakeMesh(last));
        std::vector<std::string> expected;
        if (last == 136)
            expected = {"dynamic begin 3 65400v 1308i t0", "inverse scale 1", "dynamic end type 0", "inverse scale 1", "world x219 type 0",
                        "draw 0+6 t0"};
        else
            expected = {"dynamic begin 3 65535v 1314i t0", "inverse scale 1", "dynamic end type 0"};
        cases.push_back({last == 136 ? "dynamic, 65536 vertices" : "dynamic, 65535 vertices", rowOf(meshes), expected});
    }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.SetInverseScale(1.0f);
        m_Log.clear();
        MeshRenderer::DrawQueueRun(c.entries.data(), int(c.entries.size()), Binding(0x3));
        std::vector<std::string> calls;
        for (const std::string& line : m_Log)
            if (line.rfind("dynamic mesh", 0) != 0 && line.rfind("static mesh", 0) != 0)
                calls.push_back(line);
        EXPECT_EQ(calls, c.expected);
    }
}
