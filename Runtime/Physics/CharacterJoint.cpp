/*
 * Sets up a kit D6 joint whose anchor is locked and whose twist and two swings are limited. Create
 * fills a descriptor from the stored fields and hands it to the base class. The limit setters
 * store their value and call UpdateLimits, which reads the live joint's descriptor back, rewrites
 * the limits and loads it again. A change of the swing axis goes through ApplyFrames instead.
 */
#include "Physics/CharacterJoint.h"

#include "Physics/Kit/PhysicsKit.h"

#include "Foundation/Math/Matrix3x3.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <algorithm>
#include <utility>

namespace
{
// Compared with a squared length for the axis, so axes shorter than about 0.003 count as zero, but
// with the plain magnitude for a target rotation.
const float kDegenerate = 1e-5f;

// Only the angle and the bounciness of a limit are handed on. An angle of 70 degrees becomes about
// 1.22 radians.
KitJointLimit KitAngleLimit(const SoftJointLimit& limit)
{
    return {JointDegreesToRadians(limit.limit), limit.bounciness, 1.0f};
}
} // namespace

ORBEL_IMPLEMENT_CLASS(CharacterJoint)

template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferBaseFields(transfer, kLayoutFull);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreakFields(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_RotationDriveType(0), m_TargetRotation(Quaternionf::identity()), m_TargetAngularVelocity{0.0f, 0.0f, 0.0f},
      m_JointFrameRotation(Quaternionf::identity()), m_SwingAxis{0.0f, 1.0f, 0.0f}, m_RotationDrive{0, 50.0f, 5.0f, 20.0f},
      m_LowTwistLimit{-20.0f, 0.0f, 0.0f, 0.0f}, m_HighTwistLimit{70.0f, 0.0f, 0.0f, 0.0f}, m_Swing1Limit{40.0f, 0.0f, 0.0f, 0.0f},
      m_Swing2Limit{0.0f, 0.0f, 0.0f, 0.0f}
{
}

// The drive and limit values repeat those of the constructor and must change with them.
void CharacterJoint::Reset()
{
    Super::Reset();
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit = {-20.0f, 0.0f, 0.0f, 0.0f};
    m_HighTwistLimit = {70.0f, 0.0f, 0.0f, 0.0f};
    m_Swing1Limit = {40.0f, 0.0f, 0.0f, 0.0f};
    m_Swing2Limit = {0.0f, 0.0f, 0.0f, 0.0f};
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Twist limits are signed angles, while swing limits start at 0. A low limit above the high
    // one is left as it is here; WriteLimits puts the pair in order.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

int CharacterJoint::GetKitJointType() const
{
    return kKitJointD6;
}

void CharacterJoint::ReassertFixedSettings(KitJointDesc& desc)
{
    desc.twistMotion = desc.swing1Motion = desc.swing2Motion = kKitMotionLimited;
}

// Answers the anchor and two perpendicular axes in world space and refreshes m_JointFrameRotation
// on the way. Without a Transform the local values are taken as global.
void CharacterJoint::CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal)
{
    Vector3f axis = m_Axis;
    // An axis of almost no length has no direction to normalise, so x takes its place.
    if (SqrMagnitude(axis) < kDegenerate)
        axis = {1.0f, 0.0f, 0.0f};
    Vector3f normal = m_SwingAxis;
    OrthoNormalizeVectors(axis, normal);
    Transform* transform = GetTransform();
    globalAnchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    globalAxis = transform != nullptr ? transform->TransformDirection(axis) : axis;
    globalNormal = transform != nullptr ? transform->TransformDirection(normal) : normal;
    // The rotation taking the global axis onto x and the global normal onto y, seen from the body.
    Matrix3x3f frame;
    frame.SetRows(globalAxis, globalNormal, Cross(globalAxis, globalNormal));
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    m_JointFrameRotation = MatrixToQuaternion(frame) * Conjugate(rotation);
}

void CharacterJoint::WriteLimits(KitJointDesc& desc) const
{
    desc.twistLowLimit = KitAngleLimit(m_LowTwistLimit);
    desc.twistHighLimit = KitAngleLimit(m_HighTwistLimit);
    // Whole limits are swapped, so each bounciness stays with its angle. Low 30 and high -10 reach
    // the kit as -10 and 30, while the stored fields keep their order.
    if (desc.twistLowLimit.value > desc.twistHighLimit.value)
        std::swap(desc.twistLowLimit, desc.twistHighLimit);
    desc.swing1Limit = KitAngleLimit(m_Swing1Limit);
    desc.swing2Limit = KitAngleLimit(m_Swing2Limit);
}

void CharacterJoint::Create()
{
    KitJointDesc desc;
    BeginDescriptor(desc);
    // Locking all three linear axes is what holds the anchor in place.
    desc.xMotion = desc.yMotion = desc.zMotion = kKitMotionLocked;
    WriteLimits(desc);
    ReassertFixedSettings(desc);
    FinishCreate(desc, 0);
    // Has to follow FinishCreate, because SetTargetRotation ignores calls made while no kit joint
    // exists.
    if (Transform* transform = GetTransform())
        SetTargetRotation(transform->GetRotation());
}

void CharacterJoint::UpdateLimits()
{
    KitJointDesc desc;
    // If there is no descriptor to read back, the new limits stay in the fields until Create
    // writes them.
    if (!ReadBack(desc))
        return;
    WriteLimits(desc);
    LoadLive(desc);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ApplyFrames(kFrameAxes);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    UpdateLimits();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    UpdateLimits();
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    UpdateLimits();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    UpdateLimits();
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (m_Joint == nullptr)
        return;
    // A quaternion of almost no length cannot be normalised, so identity is kept instead.
    m_TargetRotation = Magnitude(rotation) < kDegenerate ? Quaternionf::identity() : Normalize(rotation);
}
