#pragma once

#include "Physics/Collider.h"

// A sphere collider: radius and centre in the Transform's local space.
class SphereCollider : public Collider
{
    ORBEL_CLASS(SphereCollider, Collider, 135)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    AABB GetWorldBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override { ApplyTransformChange(mask); }
    void SyncShapePose() override { SyncShapePoseWithCenter(m_Center); }
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit radius under the Transform's largest lossy scale, at least 0.00001.
    float GetGlobalRadius();

private:
    float m_Radius = 0.5f;
    Vector3f m_Center;
};

ORBEL_DECLARE_CLASS_ENTRY(SphereCollider);
