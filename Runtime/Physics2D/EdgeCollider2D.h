#pragma once

#include "Physics2D/Collider2D.h"

#include "Foundation/Utilities/dynamic_array.h"

// An open polyline in the collider's local space: ground lines and outlines. It has no area: it
// never contains a point and gives a body no mass, and it collides from both sides.
class EdgeCollider2D : public Collider2D
{
    ORBEL_CLASS(EdgeCollider2D, Collider2D, 68)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    void Reset() override;
    void ResetForOwner() override;
    void CreateShape(Rigidbody2D* excluded) override;

    int GetPointCount() const { return int(m_Points.size()); }
    int GetEdgeCount() const { return int(m_Points.size()) - 1; }
    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    // False and no change for fewer than 2 points; otherwise the points are replaced and the
    // fixtures rebuilt with their contacts kept.
    bool SetPoints(const Vector2f* points, int count);

private:
    void SetDefaultPoints();

    dynamic_array<Vector2f> m_Points{kMemPhysics};
};

// The points mapped through the matrix (x and y kept), each dropped when it lies within the
// squared distance of the last point kept; the first is always kept.
void TransformPoints2D(const Vector2f* points, int count, const Matrix4x4f& toBody, float dropDistanceSquared, std::vector<Vector2f>& out);

ORBEL_DECLARE_CLASS_ENTRY(EdgeCollider2D);
