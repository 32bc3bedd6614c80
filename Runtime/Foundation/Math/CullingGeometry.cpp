/*
 * Geometry tests and constructions for culling: boxes, planes, rays, frustums, polygon clipping
 * and bounding spheres. Boxes come in two forms, centre with extent for the tests and min with max
 * for accumulating points, and ToAABB leads from the second to the first. Planes keep the side
 * where the signed distance is zero or more, and the box tests, the polygon clip and the light
 * sweep all depend on that sign. Frustum corners keep one order throughout: 0 to 3 around one
 * face, 4 to 7 around the opposite one, with i and i + 4 on the same edge. Functions hold no state
 * between calls, but some add to counters, bounds or lists that the caller must have initialised.
 */
#include "Foundation/Math/CullingGeometry.h"

#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>

const AABB AABB::zero = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

Vector3f Min(const Vector3f& a, const Vector3f& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3f Max(const Vector3f& a, const Vector3f& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Rotated box: centre' = R * centre + offset, extent' = |R| * extent.
void RotateAABB(const AABB& box, const Matrix3x3f& r, const Vector3f& centre, AABB& out)
{
    // The absolute values give the widest reach of any corner: a box of extent 1 turned 45 degrees
    // about z reaches 0.707 + 0.707 = 1.414 on x. out must not be the box itself, since it is
    // written axis by axis while box is still read.
    for (int i = 0; i < 3; ++i)
    {
        out.m_Center[i] = r.Get(i, 0) * centre.x + r.Get(i, 1) * centre.y + r.Get(i, 2) * centre.z;
        out.m_Extent[i] = std::fabs(r.Get(i, 0)) * box.m_Extent.x + std::fabs(r.Get(i, 1)) * box.m_Extent.y +
                          std::fabs(r.Get(i, 2)) * box.m_Extent.z;
    }
}

// Signed distance of the box's nearest point to the far side: negative when wholly outside.
inline float BoxPlaneDistance(const AABB& box, const Plane& p)
{
    // The absolute normal components project the extent onto the normal. With normal (1, 0, 0),
    // distance 0, centre x = -2 and extent 1 the result is -2 + 1 = -1, so the box is outside.
    const Vector3f& n = p.m_Normal;
    return Dot(n, box.m_Center) + p.m_Distance + std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y +
           std::fabs(n.z) * box.m_Extent.z;
}

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of four rows (c0, c1, c2, c3) by expansion along the last column.
double Det4(const double rows[4][4])
{
    double sum = 0.0;
    for (int r = 0; r < 4; ++r)
    {
        double minor[9];
        int k = 0;
        for (int rr = 0; rr < 4; ++rr)
        {
            if (rr == r)
                continue;
            for (int c = 0; c < 3; ++c)
                minor[k++] = rows[rr][c];
        }
        double m = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
        // Cofactor sign for column 3: plus for odd rows, minus for even ones.
        double sign = ((r + 3) % 2 == 0) ? 1.0 : -1.0;
        sum += sign * rows[r][3] * m;
    }
    return sum;
}
} // namespace

AABBMinMax AABBMinMax::Empty()
{
    // Inverted infinities are the neutral start for Min and Max: the first point added replaces
    // both corners.
    return {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
}

bool AABBMinMax::IsEmpty() const
{
    // One corner at its starting value is enough to count as empty.
    return m_Min == Vector3f{kInf, kInf, kInf} || m_Max == Vector3f{-kInf, -kInf, -kInf};
}

AABB AABBMinMax::ToAABB() const
{
    // Needs a box that holds something: on Empty() the centre is infinity minus infinity, which is
    // NaN.
    return {(m_Min + m_Max) * 0.5f, (m_Max - m_Min) * 0.5f};
}

float SqrDistancePointAABB(const Vector3f& p, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float offset = p[i] - box.m_Center[i];
        // clamp needs its low bound not above its high one, so extents must not be negative. An
        // offset of 3 against extent 1 leaves an excess of 2 and adds 4 to the sum.
        float clamped = std::clamp(offset, -box.m_Extent[i], box.m_Extent[i]);
        float excess = offset - clamped;
        sum += excess * excess;
    }
    return sum;
}

void CalculateClosestPointAABB(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f clamped;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float offset = p[i] - box.m_Center[i];
        clamped[i] = std::clamp(offset, -box.m_Extent[i], box.m_Extent[i]);
        float excess = offset - clamped[i];
        sum += excess * excess;
    }
    outSqrDistance = sum;
    // A point inside is returned as given, which avoids the rounding of subtracting the centre and
    // adding it back.
    outPoint = sum == 0.0f ? p : box.m_Center + clamped;
}

bool AABBContainsPoint(const AABB& box, const Vector3f& p)
{
    // Points on a face count as inside. The negated form also makes a NaN coordinate fail.
    for (int i = 0; i < 3; ++i)
        if (!(box.m_Center[i] - box.m_Extent[i] <= p[i] && p[i] <= box.m_Center[i] + box.m_Extent[i]))
            return false;
    return true;
}

void EncapsulatePointAABB(AABB& box, const Vector3f& p)
{
    // The centre shifts as the box grows: an axis spanning -1 to 1 that takes in 3 becomes centre
    // 1, extent 2.
    Vector3f lo = Min(box.GetMin(), p), hi = Max(box.GetMax(), p);
    box = AABBMinMax{lo, hi}.ToAABB();
}

void MergeAABBMinMax(AABBMinMax& out, const AABBMinMax& a, const AABBMinMax& b)
{
    // Building the result locally lets out be the same object as a or b. Two empty inputs leave it
    // empty.
    AABBMinMax result = AABBMinMax::Empty();
    if (!a.IsEmpty())
        result = a;
    if (!b.IsEmpty())
    {
        // Both corners of b go into both the minimum and the maximum, so b widens the result
        // correctly even if its corners are swapped on some axis.
        result.m_Min = Min(Min(result.m_Min, b.m_Min), b.m_Max);
        result.m_Max = Max(Max(result.m_Max, b.m_Min), b.m_Max);
    }
    out = result;
}

void GetAABBCorners(const AABB& box, Vector3f out[8])
{
    // Bits 0, 1 and 2 of the index choose the positive side of x, y and z: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        out[i] = box.m_Center + Vector3f{(i & 1) ? box.m_Extent.x : -box.m_Extent.x, (i & 2) ? box.m_Extent.y : -box.m_Extent.y,
                                         (i & 4) ? box.m_Extent.z : -box.m_Extent.z};
}

void GetAABBMinMaxCorners(const AABBMinMax& box, Vector3f out[8])
{
    const Vector3f& a = box.m_Min;
    const Vector3f& b = box.m_Max;
    // This order runs around the min z face and then around the max z face, as frustum corners do,
    // and differs from the bit order of GetAABBCorners.
    out[0] = {a.x, a.y, a.z};
    out[1] = {b.x, a.y, a.z};
    out[2] = {b.x, b.y, a.z};
    out[3] = {a.x, b.y, a.z};
    out[4] = {a.x, a.y, b.z};
    out[5] = {b.x, a.y, b.z};
    out[6] = {b.x, b.y, b.z};
    out[7] = {a.x, b.y, b.z};
}

bool IntersectAABBs(const AABB& a, const AABB& b)
{
    // Touching boxes intersect: centres 2 apart with extents 1 and 1 give 2 <= 2. The strict
    // variant rejects that case.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBsStrict(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // A sphere that just touches the box does not count, and neither does one of radius 0.
    return SqrDistancePointAABB(sphere.m_Center, box) < sphere.m_Radius * sphere.m_Radius;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The cross product's length is the area of the parallelogram on the two edges; the triangle
    // is half of it.
    return Magnitude(Cross(b - a, c - a)) * 0.5f;
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    AABBMinMax bounds = AABBMinMax::Empty();
    for (const Vector3f& corner : corners)
    {
        Vector3f p = m.MultiplyPoint3(corner);
        bounds.m_Min = Min(bounds.m_Min, p);
        bounds.m_Max = Max(bounds.m_Max, p);
    }
    // Written only after the corners have been read, so out may be the input box.
    out = bounds.ToAABB();
}

void TransformAABBWithPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    // Rotation comes first and the position is added afterwards; the inverse below subtracts the
    // position before rotating back.
    RotateAABB(box, r, box.m_Center, out);
    out.m_Center += position;
}

void InverseTransformAABBWithPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    // The conjugate undoes the rotation only for a unit quaternion.
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    RotateAABB(box, r, box.m_Center - position, out);
}

bool TestPlanesAABB(const AABB& box, const Plane* planes, int count)
{
    // A box is rejected only when it lies wholly behind a single plane, so one near a corner of
    // the volume can pass while being outside it. With no planes the answer is true.
    for (int i = 0; i < count; ++i)
        if (BoxPlaneDistance(box, planes[i]) < 0.0f)
            return false;
    return true;
}

bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    // Bit i stands for planes[i]: mask 5 tests planes 0 and 2. The loop stops once no bits remain,
    // so planes past the highest set bit are not read, and mask 0 passes the box.
    for (int i = 0; i < 32 && mask != 0; ++i, mask >>= 1)
        if ((mask & 1u) != 0 && BoxPlaneDistance(box, planes[i]) < 0.0f)
            return false;
    return true;
}

bool TestPlanesAABBByCount(const Plane* planes, int count, const AABB& box)
{
    uint32_t mask;
    if (count == 6)
        mask = 63u;
    else
    {
        int n = std::clamp(count, 0, 32);
        // Shifting a 32-bit value by 32 is undefined, so the full mask is given directly. For a
        // count of 3 the formula yields 7.
        mask = n == 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
    }
    return TestPlanesAABBMasked(box, planes, mask);
}

float PointDistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count)
{
    float closest = -kInf;
    for (int i = 0; i < count; ++i)
    {
        // Keeps the smallest distance among the planes the point is behind: distances -3, -1 and 2
        // return 1. A point behind none returns 0.
        float d = GetPointDistance(planes[i], p);
        if (d < 0.0f && d > closest)
            closest = d;
    }
    return closest == -kInf ? 0.0f : -closest;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    float denominator = Dot(plane.m_Normal, ray.m_Direction);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // Solves the plane equation for origin + t * direction. outT is written even when the hit lies
    // behind the origin and the result is false.
    outT = (-Dot(plane.m_Normal, ray.m_Origin) - plane.m_Distance) / denominator;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint)
{
    Vector3f d = b - a;
    float denominator = Dot(d, plane.m_Normal);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // d is not normalised, so t runs from 0 at a to 1 at b.
    float t = (-Dot(a, plane.m_Normal) - plane.m_Distance) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = a + d * t;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEntry, float& outExit)
{
    float entry = -kInf, exit = kInf;
    Vector3f offset = box.m_Center - ray.m_Origin;
    for (int axis = 0; axis < 3; ++axis)
    {
        // A zero direction component gives an infinite inverse. With the origin strictly between
        // the two faces the interval becomes minus to plus infinity and leaves the other axes to
        // decide.
        float inv = 1.0f / ray.m_Direction[axis];
        float t1 = (offset[axis] - box.m_Extent[axis]) * inv;
        float t2 = (offset[axis] + box.m_Extent[axis]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        exit = std::min(exit, t2);
        entry = std::max(entry, t1);
        // The ray misses when the slab intervals do not overlap or all end behind the origin.
        // Entry may be negative, which means the origin is already inside. The outputs are left
        // alone on a miss.
        if (exit < entry || exit < 0.0f)
            return false;
    }
    outEntry = entry;
    outExit = exit;
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outEntry)
{
    float exit;
    return IntersectRayAABB(ray, box, outEntry, exit);
}

void GetFrustumCorners(const Matrix4x4f& m, FrustumCorners& out)
{
    static const float kXY[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int face = 0; face < 2; ++face)
    {
        float z = face == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 4; ++i)
        {
            float x = kXY[i][0], y = kXY[i][1];
            // The corners of the -1 to 1 cube go through m with the perspective divide, so m has
            // to map from clip space to the space wanted. A w near 0 has no finite point and
            // yields the origin.
            float w = m[3] * x + m[7] * y + m[11] * z + m[15];
            Vector3f& corner = out[face * 4 + i];
            if (std::fabs(w) > 1e-7f)
                corner = m.MultiplyPoint3({x, y, z}) / w;
            else
                corner = {0.0f, 0.0f, 0.0f};
        }
    }
}

void GetFrustumSlice(const FrustumCorners& corners, FrustumCorners& out, float t0, float t1)
{
    FrustumCorners result;
    for (int i = 0; i < 4; ++i)
    {
        // t0 and t1 are fractions along the four edges joining the faces. The local result lets
        // out be the same array as corners.
        result[i] = Lerp(corners[i], corners[i + 4], t0);
        result[i + 4] = Lerp(corners[i], corners[i + 4], t1);
    }
    out = result;
}

bool CircumscribedSphere(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3, Vector3f& outCenter,
                         float& outRadius)
{
    const Vector3f* points[4] = {&p0, &p1, &p2, &p3};
    double x[4], y[4], z[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = points[i]->x;
        y[i] = points[i]->y;
        z[i] = points[i]->z;
        s[i] = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
    }
    // Takes columns and lays them out as the rows that Det4 expects, one row per point.
    auto det = [](const double* c0, const double* c1, const double* c2, const double* c3) {
        double rows[4][4];
        for (int r = 0; r < 4; ++r)
        {
            rows[r][0] = c0[r];
            rows[r][1] = c1[r];
            rows[r][2] = c2[r];
            rows[r][3] = c3[r];
        }
        return Det4(rows);
    };
    const double one[4] = {1, 1, 1, 1};
    // Six times the signed volume of the tetrahedron, so it is zero when the points are coplanar
    // and no unique sphere exists. The outputs are then untouched.
    double a = det(x, y, z, one);
    if (a == 0.0)
        return false;
    double cx = 0.5 * det(s, y, z, one) / a;
    double cy = 0.5 * det(x, s, z, one) / a;
    double cz = 0.5 * det(x, y, s, one) / a;
    // The sphere satisfies s - 2(cx x + cy y + cz z) + c = 0, so the squared radius is the squared
    // length of the centre minus c. Rounding could push that below 0, hence the max before the
    // root.
    double c = det(s, x, y, z) / a;
    outCenter = {float(cx), float(cy), float(cz)};
    outRadius = float(std::sqrt(std::max(0.0, cx * cx + cy * cy + cz * cz - c)));
    return true;
}

void CalculateSliceBoundingSphere(const FrustumCorners& slice, Vector3f& outCenter, float& outRadius)
{
    const Vector3f& c0 = slice[0];
    const Vector3f& c3 = slice[3];
    const Vector3f& c5 = slice[5];
    const Vector3f& c7 = slice[7];
    // The sphere with the segment from corner 5 to corner 7 as its diameter. Both ends lie on it
    // by construction, so only corners 0 and 3 need checking.
    Vector3f centre = (c5 + c7) * 0.5f;
    float r2 = SqrMagnitude(c5 - centre);
    if (SqrMagnitude(c0 - centre) <= r2 && SqrMagnitude(c3 - centre) <= r2)
    {
        outCenter = centre;
        outRadius = std::sqrt(r2);
        return;
    }
    centre = (c0 + c3) * 0.5f;
    r2 = SqrMagnitude(c0 - centre);
    if (SqrMagnitude(c5 - centre) <= r2 && SqrMagnitude(c7 - centre) <= r2)
    {
        outCenter = centre;
        outRadius = std::sqrt(r2);
        return;
    }
    // Coplanar corners have no circumscribed sphere: the larger of the two candidates, grown
    // to hold all four, stands in.
    if (!CircumscribedSphere(c0, c3, c5, c7, outCenter, outRadius))
    {
        // The centre is the mean of the four corners and the radius reaches the farthest of them,
        // so all four are held.
        Vector3f mid = (c0 + c3 + c5 + c7) * 0.25f;
        float r = 0.0f;
        for (const Vector3f* p : {&c0, &c3, &c5, &c7})
            r = std::max(r, Magnitude(*p - mid));
        outCenter = mid;
        outRadius = r;
    }
}

void CalculateSpotPyramidCorners(float distance, float ratio, const Matrix4x4f& lightToWorld, Vector3f out[5])
{
    Vector3f right = lightToWorld.GetAxisX(), up = lightToWorld.GetAxisY(), forward = lightToWorld.GetAxisZ();
    Vector3f position = lightToWorld.GetPosition();
    // Half the side of the square base: distance 10 with ratio 2 gives 5. The ratio must not be 0.
    float f = distance / ratio;
    Vector3f tip = position + forward * distance;
    // The apex comes first, then the base corners in the same order around as a frustum face.
    out[0] = position;
    out[1] = tip - right * f - up * f;
    out[2] = tip + right * f - up * f;
    out[3] = tip + right * f + up * f;
    out[4] = tip - right * f + up * f;
}

bool ClipSlabParameter(float p, float q, float& inOutEntry, float& inOutExit)
{
    // Narrows the range of t to where p * t <= q. A negative p raises the entry, a positive one
    // lowers the exit: p = 2, q = 6 caps it at 3. For p near 0 this quotient goes unused, and q
    // alone decides.
    float t = q / p;
    if (p < -1e-10f)
    {
        if (t > inOutExit)
            return false;
        inOutEntry = std::max(inOutEntry, t);
        return true;
    }
    if (p > 1e-10f)
    {
        if (t < inOutEntry)
            return false;
        inOutExit = std::min(inOutExit, t);
        return true;
    }
    return q >= 0.0f;
}

bool ClipPolygonAgainstPlane(const Vector3f* polygon, int count, const Plane& plane, Vector3f* outPolygon, uint8_t& outCount,
                             Vector3f* intersections, uint8_t& intersectionCount)
{
    // outCount restarts with each call but intersectionCount does not, so cuts from several
    // polygons can gather in one array. The caller must set that counter to 0 first and leave room
    // in both arrays.
    outCount = 0;
    if (count < 3)
        return false;
    int emitted = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& a = polygon[i];
        const Vector3f& b = polygon[(i + 1) % count];
        bool aOut = GetPointDistance(plane, a) < 0.0f;
        bool bOut = GetPointDistance(plane, b) < 0.0f;
        Vector3f hit;
        // Each edge emits its end point when that is inside, plus the crossing if it has one. A
        // triangle with one vertex behind the plane thus becomes a quad, and an uncut polygon
        // comes out starting from its second vertex.
        if (!aOut && !bOut)
            outPolygon[emitted++] = b;
        else if (!aOut && bOut)
        {
            if (IntersectSegmentPlane(a, b, plane, hit))
            {
                outPolygon[emitted++] = hit;
                intersections[intersectionCount++] = hit;
            }
        }
        else if (aOut && !bOut)
        {
            if (IntersectSegmentPlane(a, b, plane, hit))
            {
                outPolygon[emitted++] = hit;
                intersections[intersectionCount++] = hit;
            }
            outPolygon[emitted++] = b;
        }
    }
    outCount = uint8_t(emitted);
    return emitted > 0;
}

void CalculatePolygonsScreenBounds(const Vector3f* vertices, const uint8_t* polygonVertexCounts, int polygonCount, const Plane& clipPlane,
                                   const Matrix4x4f& m, AABBMinMax& inOutBounds)
{
    // A convex polygon of n vertices gains at most one vertex per plane.
    std::vector<Vector3f> clipped, intersections;
    // first is the offset of polygon p in the shared vertex array. The count is added before p
    // advances, and this also happens when the polygon is skipped by continue.
    for (int p = 0, first = 0; p < polygonCount; first += polygonVertexCounts[p], ++p)
    {
        int n = polygonVertexCounts[p];
        clipped.resize(size_t(n) * 2 + 2);
        intersections.resize(size_t(n) * 2 + 2);
        uint8_t clippedCount = 0, intersectionCount = 0;
        // Clipping is done in the vertices' own space, before the divide by w.
        if (!ClipPolygonAgainstPlane(vertices + first, n, clipPlane, clipped.data(), clippedCount, intersections.data(), intersectionCount))
            continue;
        for (int i = 0; i < clippedCount; ++i)
        {
            const Vector3f& v = clipped[i];
            float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
            Vector3f projected = std::fabs(w) > 1e-7f ? m.MultiplyPoint3(v) / w : Vector3f{0.0f, 0.0f, 0.0f};
            inOutBounds.m_Min = Min(inOutBounds.m_Min, projected);
            inOutBounds.m_Max = Max(inOutBounds.m_Max, projected);
        }
    }
    // Only x and y are limited to the screen; z stays as gathered. Bounds that began empty and met
    // no vertex stay empty, and a polygon spanning x from 1.5 to 2 ends with min 1.5 above max 1.
    inOutBounds.m_Min.x = std::max(inOutBounds.m_Min.x, -1.0f);
    inOutBounds.m_Min.y = std::max(inOutBounds.m_Min.y, -1.0f);
    inOutBounds.m_Max.x = std::min(inOutBounds.m_Max.x, 1.0f);
    inOutBounds.m_Max.y = std::min(inOutBounds.m_Max.y, 1.0f);
}

void ClipFrustumToBoundsTowardLight(const FrustumCorners& corners, const Vector3f& lightDirection, const AABBMinMax& box,
                                    std::vector<Vector3f>& outPoints)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<std::vector<Vector3f>> faces;
    for (const auto& face : kFaces)
        faces.push_back({corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});

    // Normals point into the box, so the kept side is the inside: the first plane measures y -
    // min.y.
    const Plane planes[6] = {
        {{0, 1, 0}, -box.m_Min.y}, {{0, -1, 0}, box.m_Max.y}, {{1, 0, 0}, -box.m_Min.x},
        {{-1, 0, 0}, box.m_Max.x}, {{0, 0, 1}, -box.m_Min.z}, {{0, 0, -1}, box.m_Max.z},
    };
    for (int p = 0; p < 6; ++p)
    {
        std::vector<std::vector<Vector3f>> next;
        size_t intersectionCapacity = 0;
        // Reserves one entry per vertex plus one for each face; six quads give 6 * 5 = 30.
        for (const auto& face : faces)
            intersectionCapacity += face.size() + 1;
        // The one-byte counters of the clip limit a plane's new points to 255.
        std::vector<Vector3f> intersections(std::min<size_t>(intersectionCapacity, 255));
        uint8_t intersectionCount = 0;
        for (const auto& face : faces)
        {
            // A face is left out when its cuts might not fit in the remaining entries, which keeps
            // the clip from writing past the array.
            if (face.size() > 127 || intersectionCount + face.size() + 1 > intersections.size())
                continue;
            std::vector<Vector3f> out(face.size() + 1);
            uint8_t count = 0;
            if (ClipPolygonAgainstPlane(face.data(), int(face.size()), planes[p], out.data(), count, intersections.data(), intersectionCount))
            {
                out.resize(count);
                next.push_back(std::move(out));
            }
        }
        // The points cut by this plane form a face of their own, so that later planes cut the new
        // side too. After the last plane this is unnecessary, as the clipped faces already contain
        // those points.
        if (p < 5 && intersectionCount > 0)
            next.emplace_back(intersections.begin(), intersections.begin() + intersectionCount);
        faces = std::move(next);
    }

    size_t vertexCount = 0;
    for (const auto& face : faces)
        vertexCount += face.size();
    // Results are appended to what the list already holds. Each vertex adds itself and at most one
    // swept point, and corners shared by faces appear more than once.
    outPoints.reserve(outPoints.size() + vertexCount * 2);
    const Vector3f& l = lightDirection;
    for (const auto& face : faces)
        for (const Vector3f& p : face)
        {
            outPoints.push_back(p);
            float entry = 0.0f, exit = 1e30f;
            // Finds how far p can move against the light direction before leaving the box. With
            // light (0, -1, 0), p.y = 2 and a box top at 10, exit is 8 and the added point has y =
            // 10. A vertex that fails a slab adds only itself.
            bool kept = ClipSlabParameter(l.z, p.z - box.m_Min.z, entry, exit) && ClipSlabParameter(-l.z, box.m_Max.z - p.z, entry, exit) &&
                        ClipSlabParameter(l.y, p.y - box.m_Min.y, entry, exit) && ClipSlabParameter(-l.y, box.m_Max.y - p.y, entry, exit) &&
                        ClipSlabParameter(l.x, p.x - box.m_Min.x, entry, exit) && ClipSlabParameter(-l.x, box.m_Max.x - p.x, entry, exit);
            if (kept && exit >= 0.0f)
                outPoints.push_back(p - l * exit);
        }
}
