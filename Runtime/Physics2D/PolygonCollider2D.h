#pragma once

#include "Physics2D/Collider2D.h"

#include "GfxDevice/Polygon2D.h"

class b2PolygonShape;

// Turns outline paths (concave, self-touching, with holes by the odd rule) into convex pieces
// of at most 8 vertices, one fixture each.
class PolygonColliderBase2D : public Collider2D
{
    ORBEL_ABSTRACT_CLASS(PolygonColliderBase2D, Collider2D, 69)

    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void CreateShape(Rigidbody2D* excluded) override;
    virtual const Polygon2D& GetPolygon() const = 0;
};

// A polygon collider holding its own paths: stored, fitted to a sprite's outline or made as a
// regular polygon, and rebuilt when scripts change them.
class PolygonCollider2D : public PolygonColliderBase2D
{
    ORBEL_CLASS(PolygonCollider2D, PolygonColliderBase2D, 60)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode) {}

    void Reset() override;
    void ResetForOwner() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    Polygon2D& GetPolygon() { return m_Poly; }

    // Rebuilds the fixtures from the paths, keeping contacts.
    void RefreshShape();
    // A regular polygon as the one path (sides >= 3 and a positive scale: the caller checks),
    // then the rebuild.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset);

private:
    Polygon2D m_Poly;
};

// Path i of n points at (ox + sx sin t, oy + sy cos t), t stepping by 2 pi / n from 0: the
// first straight above the offset, clockwise. The polygon gets this one path.
void CreateRegularPolygonPath(int sides, const Vector2f& scale, const Vector2f& offset, Polygon2D& polygon);

// The convex pieces of the paths mapped into body space: the odd winding rule (a path inside
// another is a hole), each piece at most 8 vertices and valid for the library (IsValidPolygon2D).
// Answers the pieces' vertex lists in counter-clockwise order.
std::vector<std::vector<Vector2f>> DecomposePolygon2D(const Polygon2D& polygon, const Matrix4x4f& toBody);

ORBEL_DECLARE_CLASS_ENTRY(PolygonColliderBase2D);
ORBEL_DECLARE_CLASS_ENTRY(PolygonCollider2D);
