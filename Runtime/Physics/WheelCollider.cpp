/*
 * Keeps a wheel's settings as component fields and mirrors them into a kit wheel shape on the
 * attached body. Create builds that shape from the fields; afterwards each setter stores its
 * value, passes it to the live shape if there is one, and wakes the body. Motor torque, brake
 * torque and steering have no field, so they exist only as long as the shape does. Radius and
 * travel are stored unscaled and go to the kit multiplied by the transform's Y scale. GetWheel is
 * the gate to the live wheel: when it gives null, getters return 0 and ground queries return
 * false.
 */
#include "Physics/WheelCollider.h"

#include "Physics/Kit/PhysicsKit.h"
#include "Physics/Rigidbody.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lower bound for radius, travel and mass as the kit sees them. It keeps the inverse mass finite:
// 1 / 0.00001 = 100000.
const float kMinimumWheelSize = 0.00001f;
const float kTwoPi = 6.2831855f;
// The frictionless material of every scene: the tire curves give a wheel all its friction.
const uint16_t kWheelMaterialIndex = 2;
const uint32_t kWheelFlags = 6;
// Read as two points: force 20000 at slip 1, falling to 10000 at slip 2, both multiplied by the
// last value, the stiffness.
const WheelFrictionCurve kDefaultCurve = {1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
// The kit's own tire defaults, which a new wheel holds until it is reset or loaded.
const WheelFrictionCurve kKitDefaultCurve = {1.0f, 0.02f, 2.0f, 0.01f, 1000000.0f};

KitTireFunction ToKit(const WheelFrictionCurve& curve)
{
    KitTireFunction function;
    function.extremumSlip = curve.extremumSlip;
    function.extremumValue = curve.extremumValue;
    function.asymptoteSlip = curve.asymptoteSlip;
    function.asymptoteValue = curve.asymptoteValue;
    function.stiffnessFactor = curve.stiffnessFactor;
    return function;
}

KitSpring ToKit(const JointSpring& spring)
{
    return {spring.spring, spring.damper, spring.targetPosition};
}

// Exact comparison is enough to detect a change. A curve holding NaN never equals anything, itself
// included, so it always counts as changed.
bool SameCurve(const WheelFrictionCurve& a, const WheelFrictionCurve& b)
{
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue && a.asymptoteSlip == b.asymptoteSlip &&
           a.asymptoteValue == b.asymptoteValue && a.stiffnessFactor == b.stiffnessFactor;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(WheelCollider)

template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // A wheel has no material and is never a trigger: it stores the component's fields, its own
    // and the enabled flag.
    Component::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(1);
    // The order of these calls is the order of the stored data; moving one changes the layout that
    // existing data was written with.
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 0x800);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 0x800);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center{0.0f, 0.0f, 0.0f}, m_SuspensionSpring{1.0f, 0.0f, 0.0f}, m_ForwardFriction(kKitDefaultCurve),
      m_SidewaysFriction(kKitDefaultCurve), m_Radius(1.0f), m_SuspensionDistance(0.1f), m_Mass(1.0f)
{
}

// Writes the fields directly and leaves the kit shape untouched, unlike ResetForOwner, whose
// setters also update a live wheel.
void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = {0.0f, 0.0f, 0.0f};
    m_SuspensionSpring = {1.0f, 0.0f, 0.0f};
    m_ForwardFriction = kDefaultCurve;
    m_SidewaysFriction = kDefaultCurve;
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::ResetForOwner()
{
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererOrMeshLocalAABB(*gameObject, bounds))
    {
        // Extents are half sizes, so a tire mesh 0.8 high gives radius 0.4 and travel 0.04. The
        // spring and the mass are not touched here.
        SetCenter(bounds.m_Center);
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter({0.0f, 0.0f, 0.0f});
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kDefaultCurve);
    SetSidewaysFriction(kDefaultCurve);
}

void WheelCollider::OnLoadedOrCreated(int awakeMode)
{
    // New field values may have arrived under a shape that already exists, so each one goes
    // through its setter to reach the kit. Without a shape there is nothing to update, as Create
    // reads the same fields.
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::OnLoadedOrCreated(awakeMode);
}

// The absolute value lets a mirrored object keep a positive radius: 0.5 at a Y scale of -2 gives
// 1.0. A zero radius or scale is raised to the minimum, while an infinite radius passes through.
float WheelCollider::GetGlobalRadius()
{
    Transform* transform = GetTransform();
    const float scaleY = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(std::fabs(m_Radius * scaleY), kMinimumWheelSize);
}

// Follows the same rule as the radius, so wheel size and travel keep their proportion under
// scaling: 0.25 at a Y scale of 2 gives 0.5.
float WheelCollider::GetGlobalSuspensionDistance()
{
    Transform* transform = GetTransform();
    const float scaleY = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    return std::max(std::fabs(m_SuspensionDistance * scaleY), kMinimumWheelSize);
}

void WheelCollider::Create(Rigidbody* ignore)
{
    // The old shape goes first, so every early return below leaves the collider without a shape
    // but with its fields intact for a later attempt.
    ReleaseShape();
    if (GetTransform() == nullptr)
        return;
    // Clears whatever a caller requested earlier, so a built wheel never reports itself as a
    // trigger.
    m_IsTrigger = false;
    if (FindAttachedRigidbody(ignore) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    KitWheelDesc wheel;
    wheel.suspensionTravel = GetGlobalSuspensionDistance();
    wheel.suspension = ToKit(m_SuspensionSpring);
    wheel.longitudinalTireForceFunction = ToKit(m_ForwardFriction);
    wheel.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    // The bound is repeated here because Transfer fills m_Mass without passing through SetMass, so
    // a stored zero could arrive. A mass of 5 gives 0.2.
    wheel.inverseWheelMass = 1.0f / std::max(m_Mass, kMinimumWheelSize);
    wheel.wheelFlags = kWheelFlags;
    KitShapeDesc desc;
    desc.type = kKitWheelShape;
    desc.radius = GetGlobalRadius();
    // The descriptor points at a local, so wheel must stay in scope until CreateShape has
    // returned.
    desc.wheel = &wheel;
    desc.materialIndex = kWheelMaterialIndex;
    CreateShape(desc, false, ignore);
}

KitWheelShape* WheelCollider::GetWheel() const
{
    return m_Shape != nullptr ? m_Shape->AsWheel() : nullptr;
}

// A sleeping body is not simulated, so a new torque or spring value would show no effect until
// something else woke it.
void WheelCollider::WakeBody()
{
    if (m_Shape != nullptr)
        m_Shape->GetActor().WakeUp(kKitWakeCounter);
}

bool WheelCollider::GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose)
{
    return GetRelativePoseWithCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void WheelCollider::TransformChanged(int mask)
{
    // A wheel keeps its shape across parent changes and leaves the body's mass alone.
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedRigidbody();
    Transform* transform = GetTransform();
    if (body != nullptr && transform != nullptr && body->GetTransform() != nullptr)
    {
        KitPose pose;
        // The pose is recomputed for any change in the mask, and is applied only when the call
        // succeeds. It includes m_Center, which is why SetCenter can come through here.
        if (GetRelativePose(*transform, *body->GetTransform(), pose))
            m_Shape->SetLocalPose(pose);
    }
    else
        SyncShapePose();
    // Radius and travel depend on scale alone, so a plain move or turn skips them.
    if (mask & kScaleChanged)
        ScaleChanged();
    WakeBody();
}

void WheelCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->SetRadius(GetGlobalRadius());
    if (KitWheelShape* wheel = GetWheel())
        wheel->SetSuspensionTravel(GetGlobalSuspensionDistance());
    WakeBody();
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The mask leaves out the scale bit: a new centre moves the shape but cannot change its size.
    if (m_Shape != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // The field keeps the plain radius and the kit gets the scaled one, so a later scale change
    // can start again from the unscaled value.
    m_Shape->SetRadius(GetGlobalRadius());
    WakeBody();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetSuspensionTravel(GetGlobalSuspensionDistance());
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    if (KitWheelShape* wheel = GetWheel())
    {
        // Unlike the travel, the spring values go to the kit without any scaling.
        wheel->SetSuspension(ToKit(spring));
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    // Only the store is skipped for an equal curve. The kit still gets it below, which
    // OnLoadedOrCreated needs: it passes the field itself, so the two are always equal there
    // unless a NaN is involved.
    if (!SameCurve(curve, m_ForwardFriction))
        m_ForwardFriction = curve;
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetLongitudinalTireForceFunction(ToKit(curve));
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!SameCurve(curve, m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetLateralTireForceFunction(ToKit(curve));
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass)
{
    // NaN fails the comparison and is kept as the smallest mass too.
    m_Mass = mass > kMinimumWheelSize ? mass : kMinimumWheelSize;
    if (KitWheelShape* wheel = GetWheel())
    {
        // m_Mass is already bounded at this point, so the division cannot be by zero: 2 gives 0.5.
        wheel->SetInverseWheelMass(1.0f / m_Mass);
        WakeBody();
    }
}

float WheelCollider::GetMotorTorque() const
{
    KitWheelShape* wheel = GetWheel();
    return wheel != nullptr ? wheel->GetMotorTorque() : 0.0f;
}

void WheelCollider::SetMotorTorque(float torque)
{
    // With no live wheel the torque is dropped, not kept for later, so a caller must set it again
    // after the shape has been rebuilt.
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetMotorTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    KitWheelShape* wheel = GetWheel();
    return wheel != nullptr ? wheel->GetBrakeTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetBrakeTorque(torque);
        WakeBody();
    }
}

float WheelCollider::GetSteerAngle() const
{
    KitWheelShape* wheel = GetWheel();
    // The kit works in radians: pi / 6 x 0.5 / pi x 360 = 30 degrees. This undoes the conversion
    // in SetSteerAngle up to float rounding.
    return wheel != nullptr ? wheel->GetSteerAngle() * 0.5f / 3.14159265f * 360.0f : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (KitWheelShape* wheel = GetWheel())
    {
        wheel->SetSteerAngle(degrees / 360.0f * kTwoPi);
        WakeBody();
    }
}

float WheelCollider::GetRpm() const
{
    KitWheelShape* wheel = GetWheel();
    // Axle speed is in radians per second: 15 / 6.283 x 60 is about 143 revolutions per minute.
    return wheel != nullptr ? wheel->GetAxleSpeed() / kTwoPi * 60.0f : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    KitWheelContact contact;
    KitWheelShape* wheel = GetWheel();
    return wheel != nullptr && wheel->GetContact(contact);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    KitWheelContact contact;
    KitWheelShape* wheel = GetWheel();
    // Leaves before any write, so on false the caller's record keeps its old contents.
    if (wheel == nullptr || !wheel->GetContact(contact))
        return false;
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.forwardDir = contact.longitudinalDirection;
    hit.sidewaysDir = contact.lateralDirection;
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudinalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    // The kit knows only shapes, so the way back to the component is userData, which has to hold a
    // Collider pointer for this cast to be valid. The collider is null when the contact names no
    // shape, even though the hit itself counts.
    hit.collider = contact.otherShape != nullptr ? static_cast<Collider*>(contact.otherShape->userData) : nullptr;
    return true;
}
