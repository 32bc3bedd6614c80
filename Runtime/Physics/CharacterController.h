#pragma once

#include "Physics/Collider.h"

class KitController;
struct AnimatorMoveData;

// What one move of a controller touched, as "OnControllerColliderHit" reports it.
struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// Moves its game object by given displacements as an upright capsule that slides along walls,
// climbs steps up to the step offset and walks slopes up to the slope limit; reports what each
// move touched. Not a body: the capsule is a kinematic actor of its own, which rays and
// triggers meet. Never a trigger. Main thread only.
class CharacterController : public Collider
{
    ORBEL_CLASS(CharacterController, Collider, 143)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Collision flags of a move.
    enum
    {
        kCollidedSides = 1,
        kCollidedAbove = 2,
        kCollidedBelow = 4,
    };

    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    static void InitializeClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    void SetIsTrigger(bool trigger) override;
    AABB GetWorldBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void TransformChanged(int mask) override;

    // Answers the collision flags; 0 without a live capsule (disabled or inactive).
    int Move(const Vector3f& displacement);
    // Moves at the speed (units per second) with gravity; in the air the horizontal speed of the
    // last grounded call stays. Answers whether the controller is grounded afterwards.
    bool SimpleMove(const Vector3f& speed);
    void ApplyRootMotion(AnimatorMoveData& data);
    bool IsGrounded() const { return (m_CollisionFlags & kCollidedBelow) != 0; }
    Vector3f GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetVerticalSpeed() const { return m_VerticalSpeed; }

    // The kit radius and height (between the centres of the caps) under the Transform's scale.
    void GetGlobalRadiusAndHeight(float& radius, float& height);
    // The cosine the kit takes for a slope limit in degrees: 0 from 90 degrees on.
    static float SlopeLimitCosine(float degrees);
    KitController* GetKitController() const { return m_Controller; }

private:
    void ApplyRadiusAndHeight();

    KitController* m_Controller = nullptr;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_SimpleMoveVelocity;
    int m_CollisionFlags = 0;
};

// The controller manager of the process: made by the physics module's start-up, released by its
// shut-down.
void CreateControllerManager();
void DestroyControllerManager();

// Turns a hit into the script object "OnControllerColliderHit" hands to scripts; the script
// bindings install it. Without one the message carries no object.
typedef void* (*ControllerHitConverter)(CharacterController& controller, const ControllerHitRecord& hit);
void SetControllerHitConverter(ControllerHitConverter converter);

ORBEL_DECLARE_CLASS_ENTRY(CharacterController);
