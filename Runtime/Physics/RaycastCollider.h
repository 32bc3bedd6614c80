#pragma once

#include "Physics/Collider.h"

// A collider that is one line segment: a kit capsule of negligible radius hanging from its centre
// down the Transform's local -Y axis for its length, touching the world only along that segment,
// like a probe. Its shape never takes part in its body's mass.
class RaycastCollider : public Collider
{
    ORBEL_CLASS(RaycastCollider, Collider, 140)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    void ResetForOwner() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativePose(Transform& colliderTransform, Transform& bodyTransform, KitPose& pose) override;
    void TransformChanged(int mask) override;
    void SyncShapePose() override;

    float GetLength() const { return m_Length; }
    void SetLength(float length);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |length x the Y of the lossy scale|, at least 0.00001.
    float GetGlobalLength();
    // The segment's middle in the world, turned so the capsule's own +Y runs down the Transform's -Y.
    KitPose GetWorldPose();

private:
    Vector3f m_Center;
    float m_Length = 1.0f;
};

ORBEL_DECLARE_CLASS_ENTRY(RaycastCollider);
