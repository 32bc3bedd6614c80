#pragma once

#include "ObjectModel/NamedObject.h"

// The two surface values of 2D colliders. Fixtures read them when they are built; a later change
// reaches a collider only when it builds its fixtures again.
class PhysicsMaterial2D : public NamedObject
{
    ORBEL_CLASS(PhysicsMaterial2D, NamedObject, 62)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void Reset() override;
    void CheckConsistency() override;

    float GetFriction() const { return m_Friction; }
    // Clamped to [0, 100000].
    void SetFriction(float friction);
    float GetBounciness() const { return m_Bounciness; }
    // Clamped to [0, 1].
    void SetBounciness(float bounciness);

private:
    float m_Friction = 0.4f;
    float m_Bounciness = 0.0f;
};

ORBEL_DECLARE_CLASS_ENTRY(PhysicsMaterial2D);
