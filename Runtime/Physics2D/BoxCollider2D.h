/*
 * Declares the box collider, whose setters rebuild the physics shape when a value really changes,
 * so the fields must not be written around them.
 */
#pragma once

#include "Physics2D/Collider2D.h"

// A box in the collider's local space: size and centre.
class BoxCollider2D : public Collider2D
{
    ORBEL_CLASS(BoxCollider2D, Collider2D, 61)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void Reset() override;
    void ResetForOwner() override;
    void CheckConsistency() override;
    void CreateShape(Rigidbody2D* excluded) override;

    Vector2f GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size);
    Vector2f GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    // Zero is only the constructed state; Reset, ResetForOwner or loading supplies a usable size.
    Vector2f m_Size = {0.0f, 0.0f};
    Vector2f m_Center = {0.0f, 0.0f};
};

ORBEL_DECLARE_CLASS_ENTRY(BoxCollider2D);
