/*
 * Takes an engine mesh to a kit mesh in stages: the geometry is extracted and welded, cooked into
 * a stream, and read back from it by the SDK. CreateCollisionMesh runs every stage over a
 * temporary stream, while CookCollisionMeshToStream stops after cooking so that the kit mesh can
 * be made later. Kit meshes travel as void pointers and the convex flag alone picks their type, so
 * cooking, creation and release of one mesh must be given the same flag.
 */
#include "Physics/MeshCooking.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/MemoryStream.h"
#include "Physics/PhysicsModule.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"
#include "Meshes/Mesh.h"
#include "Meshes/TriangleStrips.h"
#include "Scene/Transform.h"
#include "VertexData/WeldVertices.h"

namespace
{
const char kNonAccessible[] = "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible";
const char kNonTriangle[] = "Failed to extract collision data: non-triangle mesh.";
const char kBadIndices[] = "Failed to extract collision data: the mesh's indices name vertices it does not have.";
} // namespace

// On false the output vectors may already hold part of the data and must not be used.
bool ExtractCollisionMeshData(Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices,
                              std::vector<uint16_t>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.GetIsReadable())
    {
        ErrorStringObject(kNonAccessible, mesh.GetInstanceID());
        return false;
    }
    vertices.resize(vertexCount);
    mesh.GetVertices(vertices.data());
    indices.clear();
    // The index buffer is measured in bytes and an index takes two. A buffer of 24 bytes holds 12
    // indices, so a sub-mesh with firstByte 12 and indexCount 9 would end at 6 + 9 = 15 and is
    // refused below.
    const size_t bufferIndices = mesh.GetIndexBuffer().size() / 2;
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        // Skipped before the topology test, so an empty sub-mesh of lines does not fail the whole
        // mesh.
        if (subMesh.indexCount == 0)
            continue;
        if (subMesh.topology != kTopologyTriangles && subMesh.topology != kTopologyTriangleStrip)
        {
            ErrorStringObject(kNonTriangle, mesh.GetInstanceID());
            return false;
        }
        const uint16_t* source = mesh.GetSubMeshIndexPointer(s);
        // A stored mesh whose sub-mesh runs past its index buffer is refused, not read beyond.
        if (source == nullptr || subMesh.firstByte / 2 + size_t(subMesh.indexCount) > bufferIndices)
        {
            ErrorStringObject(kBadIndices, mesh.GetInstanceID());
            return false;
        }
        // The division drops an incomplete last triangle: of 8 indices, 6 are copied.
        if (subMesh.topology == kTopologyTriangles)
            indices.insert(indices.end(), source, source + subMesh.indexCount / 3 * 3);
        else
        {
            const size_t start = indices.size();
            // The converter writes straight into the vector, so room for the counted triangles has
            // to exist first. A strip of 5 indices without degenerate triangles gives 3 triangles,
            // hence 9 more indices.
            indices.resize(start + size_t(CountTrianglesInStrip(source, int(subMesh.indexCount))) * 3);
            ConvertStripToTriangleList(source, int(subMesh.indexCount), indices.data() + start);
        }
    }
    // Has to run before welding, which looks each index up in a table with one entry per old
    // vertex. With 4 vertices, 3 passes and 4 is refused.
    for (uint16_t index : indices)
        if (index >= vertexCount)
        {
            ErrorStringObject(kBadIndices, mesh.GetInstanceID());
            return false;
        }
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind, KitStream& stream)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices, remap;
    if (!ExtractCollisionMeshData(mesh, vertices, indices, remap))
        return false;
    if (scaleKind != 0)
        for (Vector3f& vertex : vertices)
            vertex = scale.MultiplyPoint3(vertex);
    // A single triangle goes to the kit twice.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    if (convex)
    {
        KitConvexMeshDesc desc;
        desc.numVertices = uint32_t(vertices.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.triangleStrideBytes = 0;
        desc.points = vertices.data();
        // The kit works the hull out from the points alone, so the extracted triangles are not
        // passed on.
        desc.flags = kKitConvexComputeHull;
        return KitCookConvexMesh(desc, stream);
    }
    KitTriangleMeshDesc desc;
    desc.numVertices = uint32_t(vertices.size());
    desc.numTriangles = uint32_t(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    // A mirroring scale such as (-1, 1, 1) reverses the winding of the triangles, which would
    // leave their normals facing the wrong side without the flip.
    desc.flags = kKitMesh16BitIndices | ((scaleKind & kOddNegativeScaleTransform) ? uint32_t(kKitMeshFlipNormals) : 0u);
    return KitCookTriangleMesh(desc, stream);
}

void* CreateCollisionMeshFromStream(bool convex, MemoryStream& stream)
{
    KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    stream.RewindForReading();
    if (convex)
        return sdk->CreateConvexMesh(stream);
    return sdk->CreateTriangleMesh(stream);
}

void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind)
{
    // Tested before cooking, whose result would be of no use without an SDK.
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookCollisionMesh(mesh, convex, scale, scaleKind, stream))
        return nullptr;
    return CreateCollisionMeshFromStream(convex, stream);
}

MemoryStream* CookCollisionMeshToStream(Mesh& mesh, bool convex)
{
    MemoryStream* stream = ORBEL_NEW(MemoryStream, kMemPhysics)(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Scale kind 0 means the points are not multiplied; the identity only fills the parameter.
    CookCollisionMesh(mesh, convex, identity, 0, *stream);
    return stream;
}

void ReleaseCollisionMesh(bool convex, void* kitMesh)
{
    KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || kitMesh == nullptr)
        return;
    if (convex)
        sdk->ReleaseConvexMesh(*static_cast<KitConvexMesh*>(kitMesh));
    else
        sdk->ReleaseTriangleMesh(*static_cast<KitTriangleMesh*>(kitMesh));
}
