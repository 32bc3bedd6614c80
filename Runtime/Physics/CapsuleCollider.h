#pragma once

#include "Physics/Collider.h"

// A capsule collider: radius, total height (caps included), axis (0 X, 1 Y, 2 Z) and centre in
// the Transform's local space.
class CapsuleCollider : public Collider
{
    ORBEL_CLASS(CapsuleCollider, Collider, 136)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    AABB GetWorldBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override { ApplyTransformChange(mask); }
    void SyncShapePose() override;
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit radius and the kit height (between the centres of the caps).
    void GetGlobalRadiusAndHeight(float& radius, float& height);
    // World position of the centre and the world rotation turned onto the capsule's axis.
    KitPose GetWorldPose();

private:
    void ApplySize();

    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center;
};

// A capsule's kit radius and height (between the centres of its caps) under a lossy scale: the
// radius follows the larger of the X and Z scales, the height the Y scale, whatever the capsule's
// direction; both are at least 0.00001.
void ScaledCapsuleRadiusAndHeight(float radius, float height, const Vector3f& scale, float& kitRadius, float& kitHeight);

ORBEL_DECLARE_CLASS_ENTRY(CapsuleCollider);
