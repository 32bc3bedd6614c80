#pragma once

#include "Physics2D/Collider2D.h"

// A circle in the collider's local space: radius and centre; scaled by the larger axis.
class CircleCollider2D : public Collider2D
{
    ORBEL_CLASS(CircleCollider2D, Collider2D, 58)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void Reset() override;
    void ResetForOwner() override;
    void CheckConsistency() override;
    void CreateShape(Rigidbody2D* excluded) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector2f GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    float m_Radius = 0.0f;
    Vector2f m_Center = {0.0f, 0.0f};
};

ORBEL_DECLARE_CLASS_ENTRY(CircleCollider2D);
