/*
 * Keeps a sphere's radius and centre in local space and carries them into a kit shape. The shape
 * gets its radius from GetGlobalRadius, already scaled, while the centre stays local and enters
 * through the pose. SetRadius stores its value before looking for a shape, so it also works before
 * Create, and loading reuses both setters to refresh a live shape.
 */
#include "Physics/SphereCollider.h"

#include "Physics/Kit/PhysicsKit.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kMinimumRadius = 0.00001f;
}

ORBEL_IMPLEMENT_CLASS(SphereCollider)

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Center{0.0f, 0.0f, 0.0f} {}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = {0.0f, 0.0f, 0.0f};
}

void SphereCollider::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // The largest half extent wins: extents of (1, 2, 0.5) give radius 2, so the box's corners
        // may stick out of the sphere.
        SetRadius(std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter({0.0f, 0.0f, 0.0f});
}

void SphereCollider::OnLoadedOrCreated(int awakeMode)
{
    // Loading writes the fields directly, so an existing shape still has the old values; without
    // one, Create reads the fields later.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

float SphereCollider::GetGlobalRadius()
{
    Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? Abs(transform->GetWorldScaleLossy()) : Vector3f{1.0f, 1.0f, 1.0f};
    // A sphere can't stretch, so the largest axis counts: radius 0.5 under scale (1, -3, 2) gives
    // 1.5. A zero scale gives the minimum instead of zero.
    return std::max(std::fabs(m_Radius * std::max({scale.x, scale.y, scale.z})), kMinimumRadius);
}

AABB SphereCollider::GetWorldBounds()
{
    Transform* transform = GetTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetWorldBounds();
    const float radius = GetGlobalRadius();
    return {transform->TransformPoint(m_Center), {radius, radius, radius}};
}

void SphereCollider::Create(Rigidbody* ignore)
{
    // Releasing first lets Create rebuild an existing shape; without a Transform the collider then
    // stays shapeless.
    ReleaseShape();
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    KitShapeDesc desc;
    desc.type = kKitSphereShape;
    desc.radius = GetGlobalRadius();
    CreateShapeAt(desc, WorldPoseWithCenter(*transform, m_Center), ignore);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetRadius(GetGlobalRadius());
    UpdateCCDSkeleton();
}

bool SphereCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose)
{
    return GetRelativePoseWithCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->SetRadius(GetGlobalRadius());
    ShapeSizeChanged();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // A new centre shifts the shape's pose, so it takes the same path as a moved Transform.
    TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

KitCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    const float r = GetGlobalRadius() * scale;
    // An octahedron around the origin, without m_Center: point 0 is the bottom, 5 the top, 1 to 4
    // the ring between. Four triangles fan from each tip, all wound to face outwards, so
    // reordering points means reordering indices.
    const Vector3f points[6] = {{0.0f, -r, 0.0f}, {-r, 0.0f, 0.0f}, {0.0f, 0.0f, -r}, {r, 0.0f, 0.0f}, {0.0f, 0.0f, r}, {0.0f, r, 0.0f}};
    static const uint32_t kTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return MakeSkeleton(points, 6, kTriangles, 8);
}
