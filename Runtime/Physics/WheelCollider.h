#pragma once

#include "Physics/Collider.h"
#include "Physics/JointSpring.h"
#include "Physics/WheelFrictionCurve.h"

class KitWheelShape;

// What a wheel stands on: the contact, the wheel's directions on the ground, the suspension's
// force, both slips and the collider touched.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    Collider* collider;
};

// A ray-cast wheel on the Rigidbody of its game object or an ancestor: a suspension along the
// wheel's local down axis, tire friction along and across the wheel through two curves, motor
// and brake torque and steering. The kit simulates it at every step. Without a body there is no
// wheel. Motor torque, brake torque and steer angle live on the live wheel only. Main thread only.
class WheelCollider : public Collider
{
    ORBEL_CLASS(WheelCollider, Collider, 146)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    bool SupportsMaterial() const override { return false; }
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override;
    void SyncShapePose() override { SyncShapePoseWithCenter(m_Center); }

    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    JointSpring GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    WheelFrictionCurve GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    WheelFrictionCurve GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);

    // On the live wheel only: 0 and ignored without one.
    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    // Degrees.
    float GetSteerAngle() const;
    void SetSteerAngle(float degrees);
    // Revolutions per minute of the axle.
    float GetRpm() const;
    bool IsGrounded() const;
    // False (and the record untouched) while the wheel touches nothing.
    bool GetGroundHit(WheelHit& hit) const;

    // Radius and travel under the Transform's Y scale, at least 0.00001.
    float GetGlobalRadius();
    float GetGlobalSuspensionDistance();

private:
    KitWheelShape* GetWheel() const;
    void WakeBody();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

ORBEL_DECLARE_CLASS_ENTRY(WheelCollider);
