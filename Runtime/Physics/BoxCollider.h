/*
 * Stores a box in local units and overrides the Collider hooks for creation, scaling and posing,
 * so that the kit shape follows both the fields and the Transform.
 */
#pragma once

#include "Physics/Collider.h"

// A box collider: size and centre in the Transform's local space.
class BoxCollider : public Collider
{
    ORBEL_CLASS(BoxCollider, Collider, 65)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override { ApplyTransformChange(mask); }
    // The centre is passed along because the shape sits at an offset from the Transform's origin.
    void SyncShapePose() override { SyncShapePoseWithCenter(m_Center); }
    KitCCDSkeleton* CreateCCDSkeleton(float scale) override;

    Vector3f GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // The kit half-extents under the Transform's lossy scale.
    Vector3f GetGlobalExtents();

private:
    Vector3f m_Center;
    // Full edge lengths before scaling; GetGlobalExtents derives the kit's half-extents. Zero
    // after construction until Reset, loading or SetSize fills it.
    Vector3f m_Size;
};

ORBEL_DECLARE_CLASS_ENTRY(BoxCollider);
