#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Physics/Joint.h"
#include "Physics/JointDrive.h"
#include "Physics/SoftJointLimit.h"

#include <cstdint>

// A ball-and-socket joint for ragdoll limbs: the anchor is held, the body twists about the axis
// between a low and a high limit and swings about the swing axis and the axis perpendicular to
// both within two limits. Its rotation drive and targets are kept and handed on with a drive type
// that leaves them inactive. Angles are degrees; the kit works in radians.
class CharacterJoint : public Joint
{
    ORBEL_CLASS(CharacterJoint, Joint, 144)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal) override;
    void Create() override;

    Vector3f GetSwingAxis() const { return m_SwingAxis; }
    virtual void SetSwingAxis(const Vector3f& axis);
    SoftJointLimit GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    SoftJointLimit GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    SoftJointLimit GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    SoftJointLimit GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    Quaternionf GetTargetRotation() const { return m_TargetRotation; }
    // Kept only while a kit joint exists, normalised.
    void SetTargetRotation(const Quaternionf& rotation);
    Vector3f GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity) { m_TargetAngularVelocity = velocity; }
    JointDrive GetRotationDrive() const { return m_RotationDrive; }
    void SetRotationDrive(const JointDrive& drive) { m_RotationDrive = drive; }

protected:
    int GetKitJointType() const override;
    void ReassertFixedSettings(KitJointDesc& desc) override;

private:
    void WriteLimits(KitJointDesc& desc) const;
    void UpdateLimits();

    // The drive type the drives would get: 0, no drive, which nothing changes; so the drive and
    // its targets are kept for scripts and never act.
    uint8_t m_RotationDriveType;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    Quaternionf m_JointFrameRotation;
    Vector3f m_SwingAxis;
    JointDrive m_RotationDrive;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

ORBEL_DECLARE_CLASS_ENTRY(CharacterJoint);
