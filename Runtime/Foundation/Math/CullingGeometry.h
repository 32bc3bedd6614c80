#pragma once

// The geometry visibility decisions rest on: boxes in two forms, planes and plane sets,
// view-volume corners and slices, ray, sphere and overlap tests, polygon clipping and the few
// constructions lights and shadows build from them. Free functions on value types: none keeps
// state or allocates (only ClipFrustumToBoundsTowardLight appends to the caller's vector), and
// all may run on any thread.

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Plane.h"
#include "Foundation/Math/Ray.h"

#include <cstdint>
#include <vector>

struct Matrix4x4f;
struct Quaternionf;

// A box as its two corners. Empty: minimum (+inf, +inf, +inf), maximum (-inf, -inf, -inf).
struct AABBMinMax
{
    Vector3f m_Min;
    Vector3f m_Max;

    static AABBMinMax Empty();
    bool IsEmpty() const;
    AABB ToAABB() const;
};

// Eight corners: 0-3 the near face, 4-7 the far face, each face in the clip-space order
// (-1, -1), (1, -1), (1, 1), (-1, 1).
struct FrustumCorners
{
    Vector3f m_Corners[8];
    Vector3f& operator[](int i) { return m_Corners[i]; }
    const Vector3f& operator[](int i) const { return m_Corners[i]; }
};

struct Sphere
{
    Vector3f m_Center;
    float m_Radius;
};

// Signed distance of a point: inside when >= 0.
inline float GetPointDistance(const Plane& plane, const Vector3f& p) { return Dot(plane.m_Normal, p) + plane.m_Distance; }

// --- boxes and points
float SqrDistancePointAABB(const Vector3f& p, const AABB& box);
void CalculateClosestPointAABB(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
bool AABBContainsPoint(const AABB& box, const Vector3f& p);
void EncapsulatePointAABB(AABB& box, const Vector3f& p);
void MergeAABBMinMax(AABBMinMax& out, const AABBMinMax& a, const AABBMinMax& b);
// Corner i adds +extent on x for bit 0 of i, on y for bit 1, on z for bit 2 (else -extent).
void GetAABBCorners(const AABB& box, Vector3f out[8]);
void GetAABBMinMaxCorners(const AABBMinMax& box, Vector3f out[8]);
bool IntersectAABBs(const AABB& a, const AABB& b);
bool IntersectAABBsStrict(const AABB& a, const AABB& b);
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// --- box transforms (TransformAABB itself lives with AABB)
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBWithPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseTransformAABBWithPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);

// --- plane tests
// False as soon as the box lies wholly outside one plane.
bool TestPlanesAABB(const AABB& box, const Plane* planes, int count = 6);
// The planes whose bit is set, lowest first.
bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask);
// Mask 63 for six planes, else the first min(count, 32).
bool TestPlanesAABBByCount(const Plane* planes, int count, const AABB& box);
// How far outside the nearest violated plane the point lies (positive), 0 inside all.
float PointDistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count);
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);
// Slab method; the entry may be negative when the origin lies inside.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEntry, float& outExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEntry);

// --- view volumes and light volumes
// Corners of the clip cube through a clip-to-world matrix; a corner with |w| <= 1e-7 is the origin.
void GetFrustumCorners(const Matrix4x4f& clipToWorld, FrustumCorners& out);
void GetFrustumSlice(const FrustumCorners& corners, FrustumCorners& out, float t0, float t1);
void CalculateSliceBoundingSphere(const FrustumCorners& slice, Vector3f& outCenter, float& outRadius);
// The sphere through four points; false for four coplanar points (nothing written).
bool CircumscribedSphere(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, Vector3f& outCenter,
                         float& outRadius);
void CalculateSpotPyramidCorners(float distance, float ratio, const Matrix4x4f& lightToWorld, Vector3f out[5]);
// One step of parametric clipping: false when the interval [entry, exit] vanished.
bool ClipSlabParameter(float p, float q, float& inOutEntry, float& inOutExit);
// Clips a convex polygon; new intersection points are also appended to `intersections` (its
// count in `intersectionCount`, which the caller sizes). False when nothing is left.
bool ClipPolygonAgainstPlane(const Vector3f* polygon, int count, const Plane& plane, Vector3f* outPolygon, uint8_t& outCount,
                             Vector3f* intersections, uint8_t& intersectionCount);
// Grows `inOutBounds` (clip space) by the polygons clipped against the plane; x and y stay in [-1, 1].
void CalculatePolygonsScreenBounds(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount, const Plane& clipPlane,
                                   const Matrix4x4f& worldToClip, AABBMinMax& inOutBounds);
// The view volume cut to the scene box, each point with its extrusion toward the light.
void ClipFrustumToBoundsTowardLight(const FrustumCorners& corners, const Vector3f& lightDirection, const AABBMinMax& sceneBounds,
                                    std::vector<Vector3f>& outPoints);
