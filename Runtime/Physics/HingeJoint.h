#pragma once

#include "Physics/Joint.h"
#include "Physics/JointLimits.h"
#include "Physics/JointMotor.h"
#include "Physics/JointSpring.h"

// Lets its body turn about the joint axis only, with optional angle limits, a motor and a spring.
// Angles are degrees and speeds degrees per second; the kit works in radians.
class HingeJoint : public Joint
{
    ORBEL_CLASS(HingeJoint, Joint, 59)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    HingeJoint(MemoryLabel label, ObjectCreationMode mode);

    void Create() override;

    JointMotor GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    JointSpring GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    JointLimits GetLimits() const { return m_Limits; }
    void SetLimits(const JointLimits& limits);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use);
    // The live joint's speed (degrees per second) and angle (degrees); 0 without one.
    float GetVelocity() const;
    float GetAngle() const;

protected:
    int GetKitJointType() const override;

private:
    void WriteLimits(KitJointDesc& desc) const;
    void WriteMotor(KitJointDesc& desc) const;
    void SetRevoluteFlag(uint32_t flag, bool on);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
};

ORBEL_DECLARE_CLASS_ENTRY(HingeJoint);
