/*
 * Keeps each setting as a plain field and passes changes on to the kit joint by one of two routes.
 * A setter built on SetProperty stores its value and refreshes the live joint through
 * UpdateKitJoint, while Rebuild drops the kit joint and makes a new one with fresh frames. The
 * base class reaches in through the virtual methods: it asks for the kit's joint type, the body's
 * slot and the hinge space when it fills a descriptor, and it calls Create when the joint has to
 * be built.
 */
#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Physics/Joint.h"
#include "Physics/JointDrive.h"
#include "Physics/SoftJointLimit.h"

#include <cstdint>

// The six-axis joint with every degree of freedom configurable: each of the three linear and three
// angular ones locked, limited or free, soft limits, position and velocity drives toward targets
// (or one slerp drive for the rotation) and projection. The axes may be given in world space and
// the two bodies may swap their slots in the kit joint; either switch builds the joint anew.
// Angles are degrees; the kit works in radians.
class ConfigurableJoint : public Joint
{
    ORBEL_CLASS(ConfigurableJoint, Joint, 153)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Motions, with the kit's values.
    enum { kMotionLocked = 0, kMotionLimited = 1, kMotionFree = 2 };

    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Joint::CalculateLocalFrames takes these three results as world-space values and converts
    // them into each body's frame, so an anchor or axis left in local space would end up
    // misplaced.
    void CalculateGlobalHingeSpace(Vector3f& globalAnchor, Vector3f& globalAxis, Vector3f& globalNormal) override;
    // Joint calls this when an active object is loaded and when its connected body changes, so a
    // kit joint may already exist on entry.
    void Create() override;

    Vector3f GetSecondaryAxis() const { return m_SecondaryAxis; }
    virtual void SetSecondaryAxis(const Vector3f& axis);

    int GetXMotion() const { return m_XMotion; }
    void SetXMotion(int motion) { SetMotion(m_XMotion, motion); }
    int GetYMotion() const { return m_YMotion; }
    void SetYMotion(int motion) { SetMotion(m_YMotion, motion); }
    int GetZMotion() const { return m_ZMotion; }
    void SetZMotion(int motion) { SetMotion(m_ZMotion, motion); }
    int GetAngularXMotion() const { return m_AngularXMotion; }
    void SetAngularXMotion(int motion) { SetMotion(m_AngularXMotion, motion); }
    int GetAngularYMotion() const { return m_AngularYMotion; }
    void SetAngularYMotion(int motion) { SetMotion(m_AngularYMotion, motion); }
    int GetAngularZMotion() const { return m_AngularZMotion; }
    void SetAngularZMotion(int motion) { SetMotion(m_AngularZMotion, motion); }

    // The limits and drives are returned as copies: changing one has no effect until it is passed
    // back through its setter.
    SoftJointLimit GetLinearLimit() const { return m_LinearLimit; }
    void SetLinearLimit(const SoftJointLimit& limit) { SetProperty(m_LinearLimit, limit); }
    SoftJointLimit GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    // The two ends of the X range are set one at a time, and each call runs the update. Going from
    // -10..10 to 20..40 with the low end first, UpdateKitJoint runs once with 20 as low and 10 as
    // high before the second call stores 40.
    void SetLowAngularXLimit(const SoftJointLimit& limit) { SetProperty(m_LowAngularXLimit, limit); }
    SoftJointLimit GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { SetProperty(m_HighAngularXLimit, limit); }
    SoftJointLimit GetAngularYLimit() const { return m_AngularYLimit; }
    void SetAngularYLimit(const SoftJointLimit& limit) { SetProperty(m_AngularYLimit, limit); }
    SoftJointLimit GetAngularZLimit() const { return m_AngularZLimit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { SetProperty(m_AngularZLimit, limit); }

    JointDrive GetXDrive() const { return m_XDrive; }
    void SetXDrive(const JointDrive& drive) { SetDrive(m_XDrive, drive); }
    JointDrive GetYDrive() const { return m_YDrive; }
    void SetYDrive(const JointDrive& drive) { SetDrive(m_YDrive, drive); }
    JointDrive GetZDrive() const { return m_ZDrive; }
    void SetZDrive(const JointDrive& drive) { SetDrive(m_ZDrive, drive); }
    JointDrive GetAngularXDrive() const { return m_AngularXDrive; }
    void SetAngularXDrive(const JointDrive& drive) { SetDrive(m_AngularXDrive, drive); }
    JointDrive GetAngularYZDrive() const { return m_AngularYZDrive; }
    void SetAngularYZDrive(const JointDrive& drive) { SetDrive(m_AngularYZDrive, drive); }
    JointDrive GetSlerpDrive() const { return m_SlerpDrive; }
    void SetSlerpDrive(const JointDrive& drive) { SetDrive(m_SlerpDrive, drive); }

    int GetRotationDriveMode() const { return m_RotationDriveMode; }
    // SetProperty deduces T from both of its arguments, so the value is cast to the field's own
    // type.
    void SetRotationDriveMode(int mode) { SetProperty(m_RotationDriveMode, int32_t(mode)); }
    int GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionMode(int mode) { SetProperty(m_ProjectionMode, int32_t(mode)); }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionDistance(float distance) { SetProperty(m_ProjectionDistance, distance); }
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    void SetProjectionAngle(float angle) { SetProperty(m_ProjectionAngle, angle); }

    Vector3f GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(const Vector3f& position);
    Quaternionf GetTargetRotation() const { return m_TargetRotation; }
    // Handed on as it is, not normalised.
    void SetTargetRotation(const Quaternionf& rotation);
    Vector3f GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetVelocity(const Vector3f& velocity);
    Vector3f GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool worldSpace);
    bool GetSwapBodies() const { return m_SwapBodies; }
    void SetSwapBodies(bool swap);

protected:
    int GetKitJointType() const override;
    // Joint uses this as an index into the descriptor's two-entry frame arrays and takes 1 minus
    // it for the other body, so only 0 and 1 are usable. The index given to FinishCreate has to
    // match, or frames and actors would land in different slots.
    int GetOwnSlot() const override { return m_SwapBodies ? 1 : 0; }

private:
    template<class T>
    void SetProperty(T& field, const T& value)
    {
        // The field is written first because UpdateKitJoint takes no value and works from what is
        // stored. Nothing is compared, so setting an unchanged value still runs the update.
        field = value;
        UpdateKitJoint();
    }
    void SetMotion(int32_t& field, int motion);
    void SetDrive(JointDrive& field, const JointDrive& drive);
    void FillDescriptor(KitJointDesc& desc) const;
    // The stored settings into the live kit joint; bodies and frames stay.
    void UpdateKitJoint();
    // Releases the kit joint and, while active, builds a new one with fresh frames.
    void Rebuild();

    int32_t m_XMotion;
    int32_t m_YMotion;
    int32_t m_ZMotion;
    int32_t m_AngularXMotion;
    int32_t m_AngularYMotion;
    int32_t m_AngularZMotion;
    // One linear limit serves x, y and z together, whereas the angular X axis has a separate low
    // and high end and angular Y and Z have one limit each.
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    JointDrive m_XDrive;
    JointDrive m_YDrive;
    JointDrive m_ZDrive;
    JointDrive m_AngularYZDrive;
    JointDrive m_AngularXDrive;
    JointDrive m_SlerpDrive;
    int32_t m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    int32_t m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;
    Vector3f m_SecondaryAxis;
};

ORBEL_DECLARE_CLASS_ENTRY(ConfigurableJoint);
