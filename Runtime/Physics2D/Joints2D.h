#pragma once

#include "Physics2D/Joint2D.h"

// Keeps the anchors at a distance, or (max distance only) at most that distance.
class DistanceJoint2D : public AnchoredJoint2D
{
    ORBEL_CLASS(DistanceJoint2D, AnchoredJoint2D, 232)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool maxOnly);

private:
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};

// A damped spring of a rest length between the anchors; frequency 0 holds the length rigidly.
class SpringJoint2D : public AnchoredJoint2D
{
    ORBEL_CLASS(SpringJoint2D, AnchoredJoint2D, 231)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency);

private:
    // The frequency and damping ratio as the library's stiffness and damping, on the live joint.
    void ApplySpring();

    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};

// Pins the anchors together: the bodies turn about one point, with a motor and angle limits.
class HingeJoint2D : public AnchoredJoint2D
{
    ORBEL_CLASS(HingeJoint2D, AnchoredJoint2D, 233)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;
    void DestroyJoint(bool keepReferenceAngle) override;

    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    const JointAngleLimit2D& GetLimits() const { return m_AngleLimits; }
    void SetLimits(const JointAngleLimit2D& limits);

    float GetMotorTorque(float timeStep) const;
    // 0 inactive, 1 at the lower limit, 2 at the upper, 3 equal limits.
    int GetLimitState() const;
    float GetReferenceAngle() const;
    float GetJointAngle() const;
    float GetJointSpeed() const;

private:
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimit2D m_AngleLimits;
    bool m_HasKeptReferenceAngle = false;
    float m_KeptReferenceAngle = 0.0f;
};

// Lets the anchors move along one axis fixed in the own body, with a motor and limits.
class SliderJoint2D : public AnchoredJoint2D
{
    ORBEL_CLASS(SliderJoint2D, AnchoredJoint2D, 234)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SliderJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;
    void DestroyJoint(bool keepReferenceAngle) override;

    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);
    const JointTranslationLimits2D& GetLimits() const { return m_TranslationLimits; }
    void SetLimits(const JointTranslationLimits2D& limits);

    float GetMotorForce(float timeStep) const;
    int GetLimitState() const;
    float GetReferenceAngle() const;
    float GetJointTranslation() const;
    float GetJointSpeed() const;

private:
    float m_Angle = 0.0f;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_HasKeptReferenceAngle = false;
    float m_KeptReferenceAngle = 0.0f;
};

// A wheel on a sprung suspension axis of the own body; the connected body turns freely, with a
// motor. Never attaches to the ground body.
class WheelJoint2D : public AnchoredJoint2D
{
    ORBEL_CLASS(WheelJoint2D, AnchoredJoint2D, 235)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    WheelJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    const JointSuspension2D& GetSuspension() const { return m_Suspension; }
    // Stored as given; the live joint gets the values within their consistency bounds.
    void SetSuspension(const JointSuspension2D& suspension);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    const JointMotor2D& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor2D& motor);

    float GetMotorTorque(float timeStep) const;
    float GetJointTranslation() const;
    float GetJointSpeed() const;

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};

ORBEL_DECLARE_CLASS_ENTRY(DistanceJoint2D);
ORBEL_DECLARE_CLASS_ENTRY(SpringJoint2D);
ORBEL_DECLARE_CLASS_ENTRY(HingeJoint2D);
ORBEL_DECLARE_CLASS_ENTRY(SliderJoint2D);
ORBEL_DECLARE_CLASS_ENTRY(WheelJoint2D);
