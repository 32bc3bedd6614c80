/*
 * Turns a capsule's local radius, total height, axis and centre into the kit's form, where the
 * height runs between the cap centres and the axis is local Y. Sizes go through
 * ScaledCapsuleRadiusAndHeight, while the axis and centre go into the world pose, which shape
 * creation, bounds and the relative pose all share. The setters store their value first and touch
 * the kit shape only if there is one.
 */
#include "Physics/CapsuleCollider.h"

#include "Physics/Kit/PhysicsKit.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lower limit that keeps the kit radius and height above zero.
const float kMinimumSize = 0.00001f;

// Turns the kit capsule's axis (its local Y) onto the chosen axis.
Quaternionf AxisRotation(int direction)
{
    switch (direction)
    {
    // A quarter turn about Z takes Y to -X. The sign doesn't matter, since a capsule is the same
    // from both ends.
    case 0:
        return {0.0f, 0.0f, 0.70710677f, 0.70710677f};
    case 2:
        return {0.70710677f, 0.0f, 0.0f, 0.70710677f};
    // Covers direction 1 and any value other than 0 and 2. It is a half turn about X, which leaves
    // the capsule along Y with its ends swapped.
    default:
        return {1.0f, 0.0f, 0.0f, -4.371139e-8f};
    }
}
} // namespace

ORBEL_IMPLEMENT_CLASS(CapsuleCollider)

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(1);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center", 0x200000);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Center{0.0f, 0.0f, 0.0f} {}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = {0.0f, 0.0f, 0.0f};
}

void CapsuleCollider::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // The wider of the X and Z half-sizes becomes the radius. Extents of (0.5, 1, 0.3) give
        // radius 0.5 and total height 2.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter({0.0f, 0.0f, 0.0f});
}

void CapsuleCollider::OnLoadedOrCreated(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // The direction is loaded too but isn't covered by the three setters above, so this sends
        // the same notice as SetDirection.
        TransformChanged(kGeometryChanged);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

void ScaledCapsuleRadiusAndHeight(float radius, float height, const Vector3f& scale, float& kitRadius, float& kitHeight)
{
    const float scaledRadius = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    kitRadius = std::max(scaledRadius, kMinimumSize);
    // Takes both caps off the scaled total height. Radius 0.5 and height 2 under scale (1, 3, -2)
    // give radius 1 and 6 - 2 = 4. With radius 0.5 and height 1 at unit scale nothing is left, so
    // the minimum applies and the shape is practically a sphere.
    kitHeight = std::max(std::max(std::fabs(height * scale.y), kMinimumSize) - 2.0f * scaledRadius, kMinimumSize);
}

void CapsuleCollider::GetGlobalRadiusAndHeight(float& radius, float& height)
{
    Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f{1.0f, 1.0f, 1.0f};
    ScaledCapsuleRadiusAndHeight(m_Radius, m_Height, scale, radius, height);
}

KitPose CapsuleCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return KitPose::Identity();
    return {transform->TransformPoint(m_Center), transform->GetRotation() * AxisRotation(m_Direction)};
}

AABB CapsuleCollider::GetWorldBounds()
{
    if (m_Shape == nullptr || GetTransform() == nullptr)
        return Collider::GetWorldBounds();
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    const KitPose pose = GetWorldPose();
    // Only the half segment between the cap centres needs rotating; the round caps then add the
    // radius equally on each axis. Kit height 4 and radius 1 standing upright give extents of (1,
    // 3, 1).
    const Vector3f up = RotateVectorByQuat(pose.rotation, {0.0f, height * 0.5f, 0.0f});
    return {pose.position, Abs(up) + Vector3f{radius, radius, radius}};
}

void CapsuleCollider::Create(Rigidbody* ignore)
{
    ReleaseShape();
    if (GetTransform() == nullptr)
        return;
    KitShapeDesc desc;
    desc.type = kKitCapsuleShape;
    GetGlobalRadiusAndHeight(desc.radius, desc.height);
    CreateShapeAt(desc, GetWorldPose(), ignore);
}

void CapsuleCollider::ApplySize()
{
    // Uses m_Shape without a check, so callers must test it first, as ScaleChanged and SetRadius
    // do.
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    m_Shape->SetRadius(radius);
    m_Shape->SetHeight(height);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        ApplySize();
    UpdateCCDSkeleton();
}

bool CapsuleCollider::GetRelativePose(Transform&, Transform& bodyTransform, KitPose& pose)
{
    // The collider's Transform parameter goes unused because GetWorldPose fetches it and already
    // includes the centre and axis.
    return RelativePose(GetWorldPose(), bodyTransform, pose);
}

void CapsuleCollider::SyncShapePose()
{
    // The capsule moves its static actor; its shape stays at the actor's origin.
    if (m_Shape != nullptr)
        MoveStaticActorTo(GetWorldPose());
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // The kit height depends on the radius too.
    ApplySize();
    ShapeSizeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    float radius, kitHeight;
    GetGlobalRadiusAndHeight(radius, kitHeight);
    // The kit radius doesn't depend on the height, so the height alone is sent.
    m_Shape->SetHeight(kitHeight);
    ShapeSizeChanged();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    // The axis belongs to the pose and not to the kit sizes, so this goes through TransformChanged
    // instead of ApplySize.
    TransformChanged(kGeometryChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    TransformChanged(kGeometryChanged | kPositionChanged | kRotationChanged);
}

KitCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    const float a = scale * radius, x = scale * height;
    const Vector3f points[10] = {{0.0f, -(a + x), 0.0f}, {-a, -x, 0.0f}, {0.0f, -x, -a}, {a, -x, 0.0f}, {0.0f, -x, a},
                                 {-a, x, 0.0f},          {0.0f, x, -a},  {a, x, 0.0f},  {0.0f, x, a},  {0.0f, x + a, 0.0f}};
    // Points 0 and 9 are the tips, 1 to 4 the lower ring and 5 to 8 the upper one. Four triangles
    // close each end and eight join the rings, 16 in all, so the point order must stay as it is.
    static const uint32_t kTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                            3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return MakeSkeleton(points, 10, kTriangles, 16);
}
