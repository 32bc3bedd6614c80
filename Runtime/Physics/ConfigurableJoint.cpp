/*
 * Turns the stored settings of a configurable joint into a D6 kit joint with three linear and
 * three angular degrees. Create opens a descriptor through the base class, lets FillDescriptor
 * translate the fields and passes it on to be finished; UpdateKitJoint runs the same translation
 * over a descriptor read back from the live joint. Targets go straight to the live joint, whereas
 * the world-space and body-swap settings rebuild it. Limit and projection angles are stored in
 * degrees and become radians in FillDescriptor.
 */
#include "Physics/ConfigurableJoint.h"

#include "Physics/Kit/PhysicsKit.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"

#include <utility>

namespace
{
const float kDegenerateSecondary = 1e-5f;
// Mode 0 means no drive. The force cap is the largest float, so a drive that is given a mode later
// is not held at zero force.
const JointDrive kNoDrive = {0, 0.0f, 0.0f, 3.4028235e38f};

KitJointLimit KitSoftLimit(const SoftJointLimit& limit, float value)
{
    KitJointLimit kit;
    // The value is passed in separately because its unit depends on the caller: a distance for the
    // linear limit, radians for the angular ones.
    kit.value = value;
    kit.restitution = limit.bounciness;
    kit.spring = limit.spring;
    kit.damping = limit.damper;
    return kit;
}

KitJointDrive KitDrive(const JointDrive& drive)
{
    // Filled by position, so the order here must match the members of KitJointDrive.
    return {drive.mode, drive.positionSpring, drive.positionDamper, drive.maximumForce};
}

bool IsJointMotion(int motion)
{
    return motion >= ConfigurableJoint::kMotionLocked && motion <= ConfigurableJoint::kMotionFree;
}

bool IsJointDriveMode(int mode)
{
    return mode >= 0 && mode <= 3;
}
} // namespace

ORBEL_IMPLEMENT_CLASS(ConfigurableJoint)

template<class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Where data is read by position, the order of these calls is the layout, so moving one would
    // misread what was saved earlier.
    TransferBaseFields(transfer, kLayoutFull);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferBreakFields(transfer);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

// Fields the reset sets start at their reset values too, so nothing is left undefined before it;
// the secondary axis starts at zero until the reset gives it (0, 1, 0).
ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_XMotion(kMotionFree), m_YMotion(kMotionFree), m_ZMotion(kMotionFree), m_AngularXMotion(kMotionFree),
      m_AngularYMotion(kMotionFree), m_AngularZMotion(kMotionFree), m_LinearLimit{}, m_LowAngularXLimit{}, m_HighAngularXLimit{},
      m_AngularYLimit{}, m_AngularZLimit{}, m_XDrive(kNoDrive), m_YDrive(kNoDrive), m_ZDrive(kNoDrive), m_AngularYZDrive(kNoDrive),
      m_AngularXDrive(kNoDrive), m_SlerpDrive(kNoDrive), m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5.0f),
      m_RotationDriveMode(0), m_ConfiguredInWorldSpace(false), m_SwapBodies(false), m_TargetPosition{0.0f, 0.0f, 0.0f},
      m_TargetRotation(Quaternionf::identity()), m_TargetVelocity{0.0f, 0.0f, 0.0f}, m_TargetAngularVelocity{0.0f, 0.0f, 0.0f},
      m_SecondaryAxis{0.0f, 0.0f, 0.0f}
{
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    // With the six motions free and the drives off, these settings restrain nothing until a motion
    // or a drive is set.
    m_XMotion = m_YMotion = m_ZMotion = kMotionFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kMotionFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit{};
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = kNoDrive;
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = {0.0f, 0.0f, 0.0f};
    m_TargetRotation = Quaternionf::identity();
    m_TargetVelocity = {0.0f, 0.0f, 0.0f};
    m_TargetAngularVelocity = {0.0f, 0.0f, 0.0f};
    m_SecondaryAxis = {0.0f, 1.0f, 0.0f};
}

void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Loaded motions and drive modes the kit has no meaning for leave the degree free and the
    // drive off.
    int32_t* motions[] = {&m_XMotion, &m_YMotion, &m_ZMotion, &m_AngularXMotion, &m_AngularYMotion, &m_AngularZMotion};
    // A loaded motion of 7 becomes 2 (free); otherwise FillDescriptor would cast it to a
    // KitJointMotion outside the accepted range.
    for (int32_t* motion : motions)
        if (!IsJointMotion(*motion))
            *motion = kMotionFree;
    JointDrive* drives[] = {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularYZDrive, &m_AngularXDrive, &m_SlerpDrive};
    // Just the mode is reset; spring, damper and maximum force keep their loaded values.
    for (JointDrive* drive : drives)
        if (!IsJointDriveMode(drive->mode))
            drive->mode = 0;
}

int ConfigurableJoint::GetKitJointType() const
{
    return kKitJointD6;
}

void ConfigurableJoint::CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal)
{
    Vector3f axis = m_Axis;
    if (SqrMagnitude(axis) < kDegenerateSecondary)
        axis = {1.0f, 0.0f, 0.0f};
    Vector3f normal = m_SecondaryAxis;
    // This works on local copies, so the stored axes keep the values they were given.
    OrthoNormalizeVectors(axis, normal);
    Transform* transform = GetTransform();
    // The anchor is always in the body's space; the axes may be world directions.
    globalAnchor = transform != nullptr ? transform->TransformPoint(m_Anchor) : m_Anchor;
    // World directions need no conversion, and without a Transform there is nothing to convert
    // with, so the axes are returned as they are.
    if (m_ConfiguredInWorldSpace || transform == nullptr)
    {
        globalAxis = axis;
        globalNormal = normal;
        return;
    }
    globalAxis = transform->TransformDirection(axis);
    globalNormal = transform->TransformDirection(normal);
}

void ConfigurableJoint::FillDescriptor(KitJointDesc& desc) const
{
    // X is the twist axis, Y and Z are the two swings, and the swings share one drive. The casts
    // rely on the range 0 to 2 that SetMotion and CheckConsistency enforce.
    desc.xMotion = KitJointMotion(m_XMotion);
    desc.yMotion = KitJointMotion(m_YMotion);
    desc.zMotion = KitJointMotion(m_ZMotion);
    desc.twistMotion = KitJointMotion(m_AngularXMotion);
    desc.swing1Motion = KitJointMotion(m_AngularYMotion);
    desc.swing2Motion = KitJointMotion(m_AngularZMotion);
    desc.linearLimit = KitSoftLimit(m_LinearLimit, m_LinearLimit.limit);
    // Angular limits are converted here, so 90 degrees becomes about 1.571; the linear limit above
    // is a distance and is not.
    desc.swing1Limit = KitSoftLimit(m_AngularYLimit, JointDegreesToRadians(m_AngularYLimit.limit));
    desc.swing2Limit = KitSoftLimit(m_AngularZLimit, JointDegreesToRadians(m_AngularZLimit.limit));
    desc.twistLowLimit = KitSoftLimit(m_LowAngularXLimit, JointDegreesToRadians(m_LowAngularXLimit.limit));
    desc.twistHighLimit = KitSoftLimit(m_HighAngularXLimit, JointDegreesToRadians(m_HighAngularXLimit.limit));
    // The kit gets the lower angle first: low 40 and high -20 become low -20 and high 40. Whole
    // limits are swapped, so each spring, damping and restitution stays with its angle. The fields
    // themselves are not reordered.
    if (desc.twistLowLimit.value > desc.twistHighLimit.value)
        std::swap(desc.twistLowLimit, desc.twistHighLimit);
    desc.xDrive = KitDrive(m_XDrive);
    desc.yDrive = KitDrive(m_YDrive);
    desc.zDrive = KitDrive(m_ZDrive);
    desc.twistDrive = KitDrive(m_AngularXDrive);
    desc.swingDrive = KitDrive(m_AngularYZDrive);
    desc.slerpDrive = KitDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    // A nonzero mode selects the slerp drive. The twist, swing and slerp drives are all written
    // either way, so this flag alone carries the choice.
    desc.d6Flags = m_RotationDriveMode != 0 ? uint32_t(kKitD6SlerpDrive) : 0u;
    // Targets are included so that values set while there was no joint reach the next one created.
    desc.drivePosition = m_TargetPosition;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
}

void ConfigurableJoint::Create()
{
    KitJointDesc desc;
    BeginDescriptor(desc);
    FillDescriptor(desc);
    FinishCreate(desc, GetOwnSlot());
}

void ConfigurableJoint::UpdateKitJoint()
{
    // A broken joint is left as it is; the changed settings remain in the fields.
    if (m_Joint == nullptr || m_Joint->GetState() == kKitJointBroken)
        return;
    KitJointDesc desc;
    // Reading back first gives the members FillDescriptor does not write their live values;
    // loading a fresh descriptor would replace them with defaults.
    ReadBack(desc);
    FillDescriptor(desc);
    LoadLive(desc);
}

void ConfigurableJoint::Rebuild()
{
    // The release happens even for an inactive object, which then has no joint until a later
    // Create builds one from the current fields.
    ReleaseKitJoint();
    if (IsActiveInHierarchyNow())
        Create();
}

void ConfigurableJoint::SetMotion(int32_t& field, int motion)
{
    // A bad value is refused and the old motion stays, unlike bad loaded data, which
    // CheckConsistency turns to free.
    if (!IsJointMotion(motion))
    {
        ErrorStringObject(FormatString("Joint motion %d is not one of 0 (locked), 1 (limited) and 2 (free).", motion).c_str(),
                          GetInstanceID());
        return;
    }
    SetProperty(field, int32_t(motion));
}

void ConfigurableJoint::SetDrive(JointDrive& field, const JointDrive& drive)
{
    // The mode alone is checked; spring, damper and force go on as given.
    if (!IsJointDriveMode(drive.mode))
    {
        ErrorStringObject(FormatString("Joint drive mode %d is not between 0 (no drive) and 3 (position and velocity).", drive.mode).c_str(),
                          GetInstanceID());
        return;
    }
    SetProperty(field, drive);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    // Stored as given, since CalculateGlobalHingeSpace makes the axes orthonormal when it needs
    // them.
    m_SecondaryAxis = axis;
    ApplyFrames(kFrameAxes);
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    m_TargetPosition = position;
    // Sends one value instead of reloading the whole descriptor. Without a joint the field is
    // enough, as FillDescriptor copies it at the next Create.
    if (m_Joint != nullptr)
        m_Joint->SetDrivePosition(position);
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    m_TargetRotation = rotation;
    // The rotation is not normalized here or in FillDescriptor, so callers should pass a unit
    // quaternion.
    if (m_Joint != nullptr)
        m_Joint->SetDriveOrientation(rotation);
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->SetDriveLinearVelocity(velocity);
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    // No conversion from degrees takes place, here or in FillDescriptor; both paths must keep
    // passing the same unit.
    if (m_Joint != nullptr)
        m_Joint->SetDriveAngularVelocity(velocity);
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    // The stored axes are not converted: (1, 0, 0) changes from the body's own x direction to the
    // world's. The frames have to be worked out again, so the joint is rebuilt.
    Rebuild();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    m_SwapBodies = swap;
    // FillDescriptor does not write this flag, so the change is taken up by a rebuild instead of
    // UpdateKitJoint.
    Rebuild();
}
