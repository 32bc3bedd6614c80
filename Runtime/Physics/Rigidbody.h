#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Scene/AnimatorMoveData.h"
#include "Scene/GameObject.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>

#include "Physics/RaycastHit.h"

class KitActor;
class Transform;
struct RigidbodyInterpolationInfo;


// Makes its game object a simulated body: owns one kit actor, kept in step with the settings,
// the game object's activation, the Transform and the colliders below it. Main thread only.
class Rigidbody : public Component
{
    ORBEL_CLASS(Rigidbody, Component, 54)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum Interpolation { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };
    enum { kConstraintsMask = 0x7e, kFreezeRotation = 0x70 };

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SetGameObjectMessageInterest(uint32_t mask) override { MessageInterestChanged(mask); }
    void Deactivate(int operation) override;
    static void InitializeClass();

    // Life of the actor.
    void Create(bool active);
    void ReleaseActor(bool recreateColliders);
    KitActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    void MessageInterestChanged(uint32_t mask);
    void UpdatePoseFromTransform();
    void TransformChanged(int mask);
    void ApplyAnimatorMove(AnimatorMoveData* data);
    void UpdateMassDistribution();
    void UpdateInterpolationEntry();
    void UpdateDepthOrdering();
    // Main scene and driven by its Transform: the step never writes this body's pose back.
    bool IsDrivenByTransform() const { return m_DrivenByTransform != 0; }
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_InterpolationInfo; }
    Transform* GetTransform();

    // Properties.
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    float GetMass() const;
    void SetMass(float mass);
    bool GetUseGravity() const;
    void SetUseGravity(bool use);
    bool GetIsKinematic() const;
    void SetIsKinematic(bool kinematic);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    int GetConstraints() const;
    void SetConstraints(int constraints);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetWorldCenterOfMass() const;
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& inertia);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int interpolation);
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);

    // Forces (mode: 0 force, 1 impulse, 2 velocity change, 3 smooth impulse, 4 smooth velocity
    // change, 5 acceleration); nothing happens to a kinematic body.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    // The closest point of the body's shapes' bounds (or of its centre of mass without shapes).
    void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance) const;
    void SetDensity(float density);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    void Sleep();
    bool IsSleeping() const;
    void WakeUp();
    // Sweeps the body's solid shapes along the direction (infinity sweeps 1,000,000 units).
    bool SweepTest(const Vector3f& direction, float distance, RaycastHit& hit);
    // Every hit; the array is shared by all bodies and valid until the next call.
    const RaycastHits& SweepTestAll(const Vector3f& direction, float distance);

    ListNode<Rigidbody>& GetDepthNode() { return m_DepthNode; }

private:
    bool IsKinematicInKit() const;

    ListNode<Rigidbody> m_DepthNode;
    KitActor* m_Actor = nullptr;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InMainScene = false;
    bool m_AutomaticMassDistribution = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_Interpolate = kNoInterpolation;
    int32_t m_DrivenByTransform = 0;
    RigidbodyInterpolationInfo* m_InterpolationInfo = nullptr;
};

// The quaternion of a rotation matrix by its trace (rows as in Matrix3x3f::Get).
Quaternionf RotationMatrixToQuaternion(const Matrix3x3f& m);

ORBEL_DECLARE_CLASS_ENTRY(Rigidbody);
