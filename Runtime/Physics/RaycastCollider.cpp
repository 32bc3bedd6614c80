/*
 * Represents a downward line probe as a very thin capsule in the physics kit. Length and centre
 * are kept in the Transform's local space; the world pose and height are derived from them
 * whenever the shape is created or something moves. The setters, loading and transform messages
 * all lead to TransformChanged, which places the shape relative to its body or moves its static
 * actor.
 */
#include "Physics/RaycastCollider.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/Rigidbody.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kMinimumLength = 0.00001f;
const float kProbeRadius = 0.00001f;
const float kTriggerProbeRadius = 0.05f;
// A half turn about X.
const Quaternionf kDownward = {1.0f, 0.0f, 0.0f, -4.371139e-8f};
} // namespace

ORBEL_IMPLEMENT_CLASS(RaycastCollider)

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", 0x800);
    transfer.Transfer(m_Length, "m_Length", 0x800);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Center{0.0f, 0.0f, 0.0f} {}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = {0.0f, 0.0f, 0.0f};
    m_Length = 1.0f;
}

void RaycastCollider::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // The fallback for an object without bounds is the same length and centre that Reset gives.
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
        return;
    }
    SetLength(1.0f);
    SetCenter({0.0f, 0.0f, 0.0f});
}

void RaycastCollider::OnLoadedOrCreated(int awakeMode)
{
    if (m_Shape != nullptr)
    {
        // The loaded values reach the live shape (the setters skip values they already hold).
        m_Shape->SetHeight(GetGlobalLength());
        TransformChanged(kPositionChanged | kRotationChanged);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

float RaycastCollider::GetGlobalLength()
{
    Transform* transform = GetTransform();
    const float scaleY = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    // A length of 2 under a Y scale of -1.5 gives 3. A zero length or scale gives the minimum, so
    // the capsule's height is never 0.
    return std::max(std::fabs(m_Length * scaleY), kMinimumLength);
}

KitPose RaycastCollider::GetWorldPose()
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return KitPose::Identity();
    // The kit places a capsule by its middle, while m_Center is the segment's upper end. With
    // centre Y 0 and length 1 the middle is at -0.5 and the segment runs from 0 to -1. The offset
    // is made in local space, so TransformPoint applies the scale to it.
    const Vector3f middle = {m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z};
    return {transform->TransformPoint(middle), transform->GetRotation() * kDownward};
}

void RaycastCollider::Create(Rigidbody* ignore)
{
    // The old shape goes even when there is no transform to build a new one from.
    ReleaseShape();
    if (GetTransform() == nullptr)
        return;
    KitShapeDesc desc;
    desc.type = kKitCapsuleShape;
    desc.radius = m_IsTrigger ? kTriggerProbeRadius : kProbeRadius;
    desc.height = GetGlobalLength();
    CreateShapeAt(desc, GetWorldPose(), ignore);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetHeight(GetGlobalLength());
}

bool RaycastCollider::GetRelativePose(Transform&, Transform& bodyTransform, KitPose& pose)
{
    // The collider's own transform argument is not needed, since GetWorldPose looks it up itself.
    return RelativePose(GetWorldPose(), bodyTransform, pose);
}

void RaycastCollider::SyncShapePose()
{
    // The probe moves its static actor; its shape stays at the actor's origin.
    if (m_Shape != nullptr)
        MoveStaticActorTo(GetWorldPose());
}

void RaycastCollider::TransformChanged(int mask)
{
    // A new parent that brings another body moves the shape there (the base); no change touches
    // the body's mass.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    // On a body the shape's pose is local to that body; without one the static actor itself is
    // moved.
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        Transform* bodyTransform = body->GetTransform();
        KitPose pose;
        if (Transform* transform = GetTransform(); transform != nullptr && bodyTransform != nullptr && GetRelativePose(*transform, *bodyTransform, pose))
            m_Shape->SetLocalPose(pose);
    }
    else
        SyncShapePose();
    // Only the height is left to do here: the pose set above already includes the new scale.
    if (mask & kScaleChanged)
        ScaleChanged();
}

void RaycastCollider::SetLength(float length)
{
    if (length == m_Length)
        return;
    // Stored before the calls below, because GetGlobalLength and GetWorldPose both read it.
    m_Length = length;
    if (m_Shape != nullptr)
    {
        m_Shape->SetHeight(GetGlobalLength());
        // The segment hangs from its centre: its middle moves with the length.
        TransformChanged(kPositionChanged | kRotationChanged);
    }
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center.x == m_Center.x && center.y == m_Center.y && center.z == m_Center.z)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}
