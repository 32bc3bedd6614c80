/*
 * Turns a Mesh into a physics shape and keeps the shape in step with the mesh, the collider's
 * settings and the Transform's scale. Create picks a kit mesh, either the mesh's own or one cooked
 * for this collider, and BuildShape wraps a shape around it. m_UsesSharedCookedMesh records which
 * kind is in use and decides whether the kit mesh is freed with the shape, so an old shape must be
 * released before the flag is rewritten. m_CurrentMeshID names the mesh that the last Create
 * resolved, which shows when the mesh reference has moved on since.
 */
#include "Physics/MeshCollider.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/MeshCooking.h"
#include "Physics/RaycastHit.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/MeshFilter.h"
#include "Scene/MessageHandler.h"
#include "Scene/Transform.h"

#include <vector>

namespace
{
const char kConcaveOnSimulatedBody[] =
    "A non-convex MeshCollider cannot be on a Rigidbody that is not kinematic: mark it convex or make the Rigidbody kinematic.";
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(MeshCollider, &MeshCollider::InitializeClass, nullptr, nullptr)

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete, [](Object* receiver, int, MessageData&) { static_cast<MeshCollider*>(receiver)->ReleaseShape(); },
        Mesh::kClassID);
}

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    // Pads after the bools so that the mesh reference starts aligned; reading and writing must
    // both do it or the fields after it would shift.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_MeshUserNode(this) {}

MeshCollider::~MeshCollider()
{
    // The base's destructor would release the shape without the private kit mesh.
    ReleaseShape();
}

void MeshCollider::Reset()
{
    Super::Reset();
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    GameObject* gameObject = GetGameObjectPtr();
    MeshFilter* filter = gameObject != nullptr ? gameObject->GetComponent<MeshFilter>() : nullptr;
    // Only an empty reference is filled from the MeshFilter; a mesh that is already assigned
    // survives the reset.
    if (filter != nullptr && m_Mesh.GetInstanceID() == 0)
        SetSharedMesh(filter->GetSharedMesh());
}

void MeshCollider::OnLoadedOrCreated(int awakeMode)
{
    // A live shape of another kind, smoothing or mesh than the loaded values is made again; the
    // base makes the shape when there is none.
    if (m_Shape != nullptr && IsActiveAndEnabled())
    {
        // The live shape is compared because loading writes the fields directly, past the setters
        // that would have rebuilt it. With m_Convex loaded as true over a triangle mesh shape this
        // is false != true, so the shape is made again.
        const bool kindDiffers = (m_Shape->GetType() == kKitConvexShape) != m_Convex;
        const bool smoothingDiffers = ((m_Shape->GetMeshFlags() & kKitMeshSmoothSphereCollisions) != 0) != m_SmoothSphereCollisions;
        if (kindDiffers || smoothingDiffers || m_Mesh.GetInstanceID() != m_CurrentMeshID)
            Create(nullptr);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Both tests are needed: while the collider is inactive m_Mesh can change without a Create,
    // and m_CurrentMeshID then still names the earlier mesh.
    if (mesh.GetInstanceID() == m_CurrentMeshID && m_Mesh == mesh)
        return;
    m_Mesh = mesh;
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    // Without a shape the flag is only stored, and the next Create uses it.
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::Create(Rigidbody* ignore)
{
    // Must come before m_UsesSharedCookedMesh is set below: the release reads the flag as it stood
    // for the old shape, and a changed flag would leak a private kit mesh or free the mesh's
    // shared one.
    if (m_Shape != nullptr)
        ReleaseShape();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
    {
        m_CurrentMeshID = 0;
        return;
    }
    // Set ahead of the early returns, so a mesh that yields no shape still counts as tried and
    // assigning it again through SetSharedMesh does not cook it again.
    m_CurrentMeshID = mesh->GetInstanceID();
    Transform* transform = GetTransform();
    if (transform == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;
    Matrix4x4f scale;
    const int scaleKind = transform->CalculateScaleMatrix(scale);
    void* kitMesh = nullptr;
    if (scaleKind != 0 || mesh->IsCollisionMeshStale())
    {
        m_UsesSharedCookedMesh = false;
        kitMesh = CreateCollisionMesh(*mesh, m_Convex, scale, scaleKind);
    }
    else
    {
        m_UsesSharedCookedMesh = true;
        kitMesh = m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
    }
    if (kitMesh == nullptr)
        return;
    if (!BuildShape(kitMesh, ignore))
    {
        // ReleaseShape finds the kit mesh through the shape, and here there is no shape, so a
        // private kit mesh has to be released by hand.
        ReleasePrivateMesh(kitMesh, m_Convex);
        return;
    }
    mesh->AddObjectUser(m_MeshUserNode);
}

// Does not release kitMesh itself: on false the caller still holds it and passes it to
// ReleasePrivateMesh. The pointer is cast by m_Convex, so it must be of the kind that m_Convex
// names.
bool MeshCollider::BuildShape(void* kitMesh, Rigidbody* ignore)
{
    Rigidbody* body = FindAttachedRigidbody(ignore);
    if (!m_Convex && body != nullptr && !body->GetIsKinematic())
    {
        ErrorStringObject(kConcaveOnSimulatedBody, GetInstanceID());
        return false;
    }
    KitShapeDesc desc;
    desc.type = m_Convex ? kKitConvexShape : kKitTriangleMeshShape;
    if (m_Convex)
        desc.convexMesh = static_cast<KitConvexMesh*>(kitMesh);
    else
        desc.triangleMesh = static_cast<KitTriangleMesh*>(kitMesh);
    desc.meshFlags = m_SmoothSphereCollisions ? uint32_t(kKitMeshSmoothSphereCollisions) : 0u;
    CreateShape(desc, true, ignore);
    return m_Shape != nullptr;
}

void MeshCollider::ReleasePrivateMesh(void* kitMesh, bool convex)
{
    if (!m_UsesSharedCookedMesh)
        ReleaseCollisionMesh(convex, kitMesh);
}

void MeshCollider::ReleaseShape()
{
    m_MeshUserNode.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    // The kind is asked of the shape, not of m_Convex: SetConvex has already changed m_Convex when
    // Create comes here, and a triangle mesh would be released as a convex one. Kind and kit mesh
    // are both read before the base destroys the shape, and the kit mesh is released only after
    // the shape that stands on it.
    const bool convex = m_Shape->GetType() == kKitConvexShape;
    void* kitMesh = convex ? static_cast<void*>(m_Shape->GetConvexMesh()) : static_cast<void*>(m_Shape->GetTriangleMesh());
    Collider::ReleaseShape();
    ReleasePrivateMesh(kitMesh, convex);
}

// Makes the shape again around the same kit mesh, which saves cooking. The calls to
// Collider::ReleaseShape are qualified because this class's own version would also release a
// private kit mesh and take the collider off the mesh's user list.
void MeshCollider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    const bool convex = m_Shape->GetType() == kKitConvexShape;
    void* kitMesh = convex ? static_cast<void*>(m_Shape->GetConvexMesh()) : static_cast<void*>(m_Shape->GetTriangleMesh());
    // The kit mesh outlives the shape: a private one is still the collider's own.
    Collider::ReleaseShape();
    if (!BuildShape(kitMesh, nullptr))
    {
        // The link that Create made is still in place here, and without a shape the collider is no
        // longer a user of the mesh.
        m_MeshUserNode.RemoveFromList();
        ReleasePrivateMesh(kitMesh, convex);
    }
}

void MeshCollider::ScaleChanged()
{
    // Scale is baked into the cooked mesh.
    Create(nullptr);
}

void MeshCollider::TransformChanged(int mask)
{
    if (m_Shape == nullptr)
    {
        // Cooking may have failed for the old scale; other changes would fail the same way again.
        Collider::TransformChanged(mask);
        if ((mask & kScaleChanged) && IsActiveAndEnabled())
            Create(nullptr);
        return;
    }
    ApplyTransformChange(mask);
}

Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f& point, uint32_t face, int channel)
{
    return collider != nullptr ? collider->GetRaycastTextureCoord(uv, point, face, channel) : Vector2f{0.0f, 0.0f};
}

Vector2f MeshCollider::GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const
{
    (void)point;
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
        return {0.0f, 0.0f};
    const VertexData& data = mesh->GetVertexData();
    // Channel 1 falls back to the first set when the mesh has no second one, and other channel
    // numbers read the first set too.
    const int set = channel == 1 && data.HasChannel(kVertexChannelTexCoord1) ? kVertexChannelTexCoord1 : kVertexChannelTexCoord0;
    uint32_t corners[3];
    if (!data.HasChannel(set) || !mesh->GetTriangle(face, corners))
        return {0.0f, 0.0f};
    Vector2f corner[3];
    const ChannelInfo& layout = data.GetChannel(set);
    // The iterator reads two floats straight from the vertex data, so the format and the dimension
    // must both allow it.
    if (layout.format == kChannelFormatFloat && layout.dimension >= 2)
    {
        const StrideIterator<Vector2f> coordinates = data.GetChannelIteratorVector2(set);
        for (int k = 0; k < 3; ++k)
            corner[k] = coordinates[corners[k]];
    }
    else
    {
        // Coordinates stored in another format are read through the mesh's conversion.
        std::vector<Vector2f> all(mesh->GetVertexCount());
        mesh->GetUv(set == kVertexChannelTexCoord1 ? 1 : 0, all.data());
        for (int k = 0; k < 3; ++k)
            corner[k] = all[corners[k]];
    }
    // uv holds the weights of the second and third corners, and the first gets the rest. With uv
    // (0.25, 0.5) w is 0.25, so corners (0, 0), (1, 0) and (0, 1) give (0.25, 0.5).
    const float w = 1.0f - uv.x - uv.y;
    return {w * corner[0].x + uv.x * corner[1].x + uv.y * corner[2].x, w * corner[0].y + uv.x * corner[1].y + uv.y * corner[2].y};
}
