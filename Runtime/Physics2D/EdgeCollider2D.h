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
    // The most points a line holds. The physics library pairs the box of each edge that moves
    // with every other box it overlaps, in a buffer it sizes in 32-bit counts: a line folded into
    // a small area pairs each of its edges with all the others (and its back chain's), so the
    // points bound that buffer, here to some 33 million pairs at worst.
    static const int kMostPoints = 4096;

    // False and no change for fewer than 2 points or more than the most; otherwise the points
    // are replaced and the fixtures rebuilt with their contacts kept.
    bool SetPoints(const Vector2f* points, int count);

private:
    void SetDefaultPoints();

    dynamic_array<Vector2f> m_Points{kMemPhysics};
};

// The points mapped through the matrix (x and y kept), each dropped when it lies within the
// squared distance of the last point kept; the first is always kept.
void TransformPoints2D(const Vector2f* points, int count, const Matrix4x4f& toBody, float dropDistanceSquared, std::vector<Vector2f>& out);

ORBEL_DECLARE_CLASS_ENTRY(EdgeCollider2D);
