#pragma once

#include "Foundation/Math/Quaternion.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "Scene/GameObject.h"
#include "Scene/IntrusiveList.h"

#include <cstdint>

class b2Body;
class Transform;
struct AnimatorMoveData;

// Gives its game object a body in the 2D world: pose in the Transform's x, y and rotation about
// z. The body's mass is always the component's, whatever its colliders' sizes. Main thread only.
class Rigidbody2D : public Component
{
    ORBEL_CLASS(Rigidbody2D, Component, 50)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum Interpolation { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };
    enum SleepMode { kNeverSleep = 0, kStartAwake = 1, kStartAsleep = 2 };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void Reset() override;
    void CheckConsistency() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Deactivate(int mode) override;
    static void InitializeClass();

    void CreateBody();
    void ReleaseBody();
    b2Body* GetBody() const { return m_Body; }
    // Re-imposes the mass rule after the library recomputed the mass data.
    void ApplyMassRule();

    Vector2f GetPosition();
    void SetPosition(const Vector2f& position);
    float GetRotation();
    void SetRotation(float degrees);
    void MovePosition(const Vector2f& target);
    void MoveRotation(float degrees);
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    Vector2f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector2f& center);
    Vector2f GetWorldCenterOfMass() const;
    float GetInertia() const;
    void SetInertia(float inertia);
    float GetDrag() const { return m_LinearDrag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixed);
    bool IsSleeping() const;
    void SetSleeping(bool sleeping);
    bool IsSimulated() const;
    void SetSimulated(bool simulated);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    int GetSleepMode() const { return m_SleepingMode; }
    void SetSleepMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    // Mode 0 is a force for the next step, any other an impulse applied at once; dynamic bodies
    // only, woken first.
    void AddForce(const Vector2f& force, int mode);
    void AddRelativeForce(const Vector2f& force, int mode);
    void AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode);
    void AddTorque(float torque, int mode);

    // Between world and body space; velocities of the body's material at a point.
    Vector2f GetPoint(const Vector2f& worldPoint) const;
    Vector2f GetRelativePoint(const Vector2f& localPoint) const;
    Vector2f GetVector(const Vector2f& worldVector) const;
    Vector2f GetRelativeVector(const Vector2f& localVector) const;
    Vector2f GetPointVelocity(const Vector2f& worldPoint) const;
    Vector2f GetRelativePointVelocity(const Vector2f& localPoint) const;

    // Used by the step and the interpolation.
    void StorePreviousPose();
    Vector3f GetBodyPosition3D();
    Quaternionf GetBodyRotation3D();
    void FinishMovePosition();
    void FinishMoveRotation();
    void ResetNonFinitePose();
    void OnTransformChanged(int flags);
    void OnAnimatorMove(AnimatorMoveData* record);
    Transform* GetTransform();

    ListNode<Rigidbody2D>& GetInterpolationNode() { return m_InterpolationNode; }
    ListNode<Rigidbody2D>& GetDepthNode() { return m_DepthNode; }
    bool HasPreviousPose() const { return m_HasPreviousPose; }
    void SetHasPreviousPose(bool has) { m_HasPreviousPose = has; }
    const Vector3f& GetPreviousPosition() const { return m_PreviousPosition; }
    const Quaternionf& GetPreviousRotation() const { return m_PreviousRotation; }
    void SetWritingTransform(bool writing) { m_WritingTransform = writing; }
    void SetLastWrittenPosition(const Vector3f& position) { m_LastWrittenPosition = position; }

private:
    void ApplySerializedFields();
    void RecreateChildColliders();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    b2Body* m_Body = nullptr;
    ListNode<Rigidbody2D> m_InterpolationNode;
    Vector3f m_PreviousPosition = {0.0f, 0.0f, 0.0f};
    Quaternionf m_PreviousRotation = Quaternionf::identity();
    Vector3f m_LastWrittenPosition = {0.0f, 0.0f, 0.0f};
    Vector2f m_SavedVelocity = {0.0f, 0.0f};
    float m_SavedAngularVelocity = 0.0f;
    bool m_WritingTransform = false;
    bool m_HasPreviousPose = false;
    bool m_MovePositionPending = false;
    bool m_MoveRotationPending = false;
    ListNode<Rigidbody2D> m_DepthNode;
    Vector2f m_CenterOfMassOverride = {0.0f, 0.0f};
    float m_InertiaOverride = 1.0f;
    bool m_HasCenterOfMassOverride = false;
    bool m_HasInertiaOverride = false;
};

// The Rigidbody2D (exact class) of the game object or its nearest ancestor whose game object is
// active in the hierarchy and which is not the excluded one; null when none.
Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, Rigidbody2D* excluded);

ORBEL_DECLARE_CLASS_ENTRY(Rigidbody2D);
