/*
 * Starts and stops the object runtime around each mesh test and builds the sample objects the
 * tests share. Mesh messages are routed to Record, which writes their names into the
 * MeshUserRecorder that received them.
 */
#include "MeshTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GameManager.h"
#include "Scene/MessageHandler.h"
#include "Serialization/Persistent/PersistentManager.h"
#include "TestSupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>

ORBEL_IMPLEMENT_CLASS(MeshUserRecorder)

namespace
{
// The message is a template argument, so each registration gets its own plain function that knows
// which name to record.
template<const MessageIdentifier* Message>
void Record(Object* receiver, int, MessageData&)
{
    static_cast<MeshUserRecorder*>(receiver)->heard.push_back(Message->name);
    // Unlinks the user once the mesh goes, so a second release reaches it only if it was added
    // again.
    if (Message == &kOnDidModifyMeshDelete)
        static_cast<MeshUserRecorder*>(receiver)->node.RemoveFromList();
}
}

void MeshTest::SetUp()
{
    InitObjectRuntime();
    RegisterClass_Mesh();
    RegisterClass_MeshUserRecorder();
    RunClassRegistrations();
    RunClassInitCallbacks();
    InitManagerContext();
    CreatePersistentManager();
    CreateMessageHandler();
    RegisterMessageHandler(MeshUserRecorder::kClassID, kOnDidModifyMesh, &Record<&kOnDidModifyMesh>, 0);
    RegisterMessageHandler(MeshUserRecorder::kClassID, kOnDidModifyMeshBounds, &Record<&kOnDidModifyMeshBounds>, 0);
    RegisterMessageHandler(MeshUserRecorder::kClassID, kOnDidModifyMeshDelete, &Record<&kOnDidModifyMeshDelete>, Mesh::kClassID);
    // Comes after the three registrations, so that the table includes them.
    BuildMessageTable();
    m_Folder = MakeTemporaryFolder("orbel-meshes-");
}

void MeshTest::TearDown()
{
    // Collects first and deletes afterwards, since deleting changes the set of live objects. This
    // happens while the message handler still exists, because a mesh being released sends messages
    // to its users.
    std::vector<Object*> live;
    Object::CollectDerivedObjects(Object::kClassID, live, false);
    for (Object* object : live)
        DeleteObjectNow(object);
    DestroyMessageHandler();
    CleanupPersistentManager();
    RunClassCleanupCallbacks();
    CleanupObjectRuntime();
    std::filesystem::remove_all(m_Folder);
}

Mesh* MeshTest::NewMesh()
{
    return CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
}

MeshUserRecorder* MeshTest::NewUser(Mesh& mesh)
{
    MeshUserRecorder* user = static_cast<MeshUserRecorder*>(Object::CreateObjectOfClass(MeshUserRecorder::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh.AddObjectUser(user->node);
    return user;
}

void MeshTest::FillQuad(Mesh& mesh)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 8, 7, 6}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetUv(0, uvs, 4);
    mesh.SetColors32(colors, 4);
    ASSERT_TRUE(mesh.SetIndicesFromScript(triangles, 6, 0, kTopologyTriangles));
}

std::vector<Vector3f> SamplePositions(uint32_t count)
{
    std::vector<Vector3f> positions(count);
    // Vertex 8, for example, is (8, 0.5, -2): 8 % 7 is 1, halved, and 8 % 3 is 2, negated.
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f{float(i), float(i % 7) * 0.5f, -float(i % 3)};
    return positions;
}
