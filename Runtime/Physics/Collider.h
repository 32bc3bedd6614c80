#pragma once

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Quaternion.h"
#include "ObjectModel/PPtr.h"
#include "Renderers/LocalBounds.h"
#include "Scene/GameObject.h"

class KitCCDSkeleton;
class KitShape;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct KitPose;
struct Ray;
struct RaycastHit;
struct KitShapeDesc;

// Base of every collider kind: owns at most one kit shape, placed on the actor of the nearest
// active Rigidbody of its game object or an ancestor, or on a static actor of its own. Keeps the
// shape in step with activation, layer, parenting, trigger and material. Main thread only.
class Collider : public Component
{
    ORBEL_ABSTRACT_CLASS(Collider, Component, 56)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    // Set by a collider on itself with the Transform's change bits: its own geometry changed.
    static constexpr int kGeometryChanged = int(0x80000000u);

    Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Collider() override;

    void OnLoadedOrCreated(int awakeMode) override;
    void SetGameObjectMessageInterest(uint32_t mask) override { MessageInterestChanged(mask); }
    void Deactivate(int operation) override;
    static void InitializeClass();

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual AABB GetWorldBounds();
    // Each kind fills its shape description and calls CreateShape.
    virtual void Create(Rigidbody* ignore) = 0;
    virtual void ScaleChanged() = 0;
    virtual void ReleaseShape();
    virtual void RecreateShape();
    // The collider's pose in the body's frame, scale left out; false (logged) for infinity or NaN.
    virtual bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose);
    virtual void TransformChanged(int mask);
    virtual void SyncShapePose();
    virtual KitCCDSkeleton* CreateCCDSkeleton(float scale);
    // The texture coordinate of a ray hit on this collider, from the hit's barycentric (u, v),
    // point, triangle and texture set; (0, 0) for the kinds without coordinates.
    virtual Vector2f GetRaycastTextureCoord(const Vector2f& uv, const Vector3f& point, uint32_t face, int channel) const;

    KitShape* GetShape() const { return m_Shape; }
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignore);
    // The body whose actor holds the shape; null without a shape or on a static actor.
    Rigidbody* GetAttachedRigidbody() const;
    uint16_t GetMaterialIndex() const;
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterialPPtr() const { return m_Material; }
    KitShape* CreateIfNeeded();
    void CreateIgnoringBody(Rigidbody* body);
    void ClosestPointOnBounds(const Vector3f& position, Vector3f& point, float& sqrDistance);
    // The collider's shape alone against the ray.
    bool Raycast(const Ray& ray, float distance, RaycastHit& hit);
    void MessageInterestChanged(uint32_t mask);
    void HandleLayersChanged();
    void HandleForceRecreate();

protected:
    // The shared creation path: the kind has filled the geometry and its world pose.
    void CreateShape(KitShapeDesc& desc, bool setMaterial, Rigidbody* ignore);
    bool GetRelativePoseWithCenter(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& center, KitPose& pose);
    // A world pose in the frame of the body's Transform (position and rotation only).
    static bool RelativePose(const KitPose& world, Transform& bodyTransform, KitPose& pose);
    // The kind's geometry is in the description: the shape is made with its material at the pose.
    void CreateShapeAt(KitShapeDesc& desc, const KitPose& worldPose, Rigidbody* ignore);
    // After a size change of the live shape: the body's mass and the skeleton follow.
    void ShapeSizeChanged();
    void SyncShapePoseWithCenter(const Vector3f& center);
    // Kinds whose shape sits at its static actor's origin move the actor to the shape's pose.
    void MoveStaticActorTo(const KitPose& pose);
    void UpdateBodyMass();
    void UpdateCCDSkeleton();
    // The standard handling of transform changes of the primitive kinds.
    void ApplyTransformChange(int mask);
    // A closed triangle mesh as a skeleton of the SDK; null when there is none.
    static KitCCDSkeleton* MakeSkeleton(const Vector3f* points, int pointCount, const uint32_t* indices, int triangleCount);
    Transform* GetTransform();
    bool IsActiveAndEnabled();

    PPtr<PhysicMaterial> m_Material;
    KitShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

// The point of the box (min, max) nearest to the position (the position itself inside).
Vector3f ClosestPointOnBox(const Vector3f& position, const Vector3f& min, const Vector3f& max);

// The pose of a Transform-relative point: the world position of `center` and the world rotation.
KitPose WorldPoseWithCenter(Transform& transform, const Vector3f& center);
// Whether every value of a pose is finite; logs "Invalid parameter because it was infinity or nan." otherwise.
bool CheckPoseFinite(const KitPose& pose);

ORBEL_DECLARE_CLASS_ENTRY(Collider);
