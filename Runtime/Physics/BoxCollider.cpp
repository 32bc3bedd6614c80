/*
 * Keeps a box's local size and centre and turns them into a kit shape with world-scaled
 * half-extents. Create builds the shape from the stored fields, and the setters store first and
 * then pass the change on, so values set before a shape exists are picked up later. Size changes
 * go straight to the shape, while centre changes go through TransformChanged because they affect
 * the pose.
 */
#include "Physics/BoxCollider.h"

#include "Physics/Kit/PhysicsKit.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <cmath>

ORBEL_IMPLEMENT_CLASS(BoxCollider)

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    // The size is stored before the centre.
    transfer.Transfer(m_Size, "m_Size", 0x200800);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center{0.0f, 0.0f, 0.0f}, m_Size{0.0f, 0.0f, 0.0f}
{
}

void BoxCollider::Reset()
{
    // Writes the fields directly and leaves an existing shape alone, whereas ResetForOwner goes
    // through the setters.
    Super::Reset();
    m_Center = {0.0f, 0.0f, 0.0f};
    m_Size = {1.0f, 1.0f, 1.0f};
}

void BoxCollider::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // The bounds hold half-sizes, so extents of (0.5, 1, 2) become a size of (1, 2, 4).
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize({1.0f, 1.0f, 1.0f});
    SetCenter({0.0f, 0.0f, 0.0f});
}

void BoxCollider::OnLoadedOrCreated(int awakeMode)
{
    // Loading fills the fields without calling the setters, so an existing shape has to be given
    // the values again.
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

Vector3f BoxCollider::GetGlobalExtents()
{
    Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f{1.0f, 1.0f, 1.0f};
    // Abs keeps the extents positive under a mirrored scale: size 1 with scale -3 gives 1.5.
    return Abs(Scale(scale, m_Size) * 0.5f);
}

void BoxCollider::Create(Rigidbody* ignore)
{
    // The old shape goes first, so a collider without a Transform ends up with none.
    ReleaseShape();
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    KitShapeDesc desc;
    desc.type = kKitBoxShape;
    desc.dimensions = GetGlobalExtents();
    CreateShapeAt(desc, WorldPoseWithCenter(*transform, m_Center), ignore);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetDimensions(GetGlobalExtents());
    UpdateCCDSkeleton();
}

bool BoxCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose)
{
    return GetRelativePoseWithCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->SetDimensions(GetGlobalExtents());
    ShapeSizeChanged();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

KitCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f e = GetGlobalExtents() * scale;
    // The corner index adds 4 for -x, 2 for +y and 1 for +z, so corner 6 is (-x, +y, -z). The
    // triangle table relies on this order, with two triangles for each face.
    const Vector3f points[8] = {{e.x, -e.y, -e.z}, {e.x, -e.y, e.z},  {e.x, e.y, -e.z},  {e.x, e.y, e.z},
                                {-e.x, -e.y, -e.z}, {-e.x, -e.y, e.z}, {-e.x, e.y, -e.z}, {-e.x, e.y, e.z}};
    static const uint32_t kTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                            4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return MakeSkeleton(points, 8, kTriangles, 12);
}
