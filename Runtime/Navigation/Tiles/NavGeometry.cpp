/*
 * Answers closest-point, clipping, containment and overlap questions about triangles and convex
 * polygons, and sends navigation memory through one label. The segment and point tests share a
 * winding: a point is inside when its cross product with each edge is not negative. The overlap
 * test instead looks for a separating axis and does not depend on winding. Results go into buffers
 * the caller owns.
 */
#include "Navigation/Tiles/NavGeometry.h"

#include "Foundation/Memory/Allocation.h"

#include <cmath>

void* NavAlloc(size_t size)
{
    return MallocWithLabel(size, 16, kMemNavigation, kAllocateOptionNone, "", __LINE__);
}

void* NavAllocMayFail(size_t size)
{
    return MallocWithLabel(size, 16, kMemNavigation, kAllocateOptionMayFail, "", __LINE__);
}

void* NavRealloc(void* block, size_t size)
{
    return ReallocWithLabel(block, size, 16, kMemNavigation, kAllocateOptionNone, "", __LINE__);
}

void NavFree(void* block)
{
    // Blocks from the functions above all carry this label. dtNavMesh also passes null here, for
    // instance when it cleans up after a failed Init.
    FreeWithLabel(block, kMemNavigation);
}

namespace
{
inline void Sub(float* d, const float* a, const float* b)
{
    d[0] = a[0] - b[0];
    d[1] = a[1] - b[1];
    d[2] = a[2] - b[2];
}
inline float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void Mad(float* d, const float* a, const float* v, float s)
{
    d[0] = a[0] + v[0] * s;
    d[1] = a[1] + v[1] * s;
    d[2] = a[2] + v[2] * s;
}
} // namespace

// Tests the corner and edge regions of the triangle in turn and falls through to the interior. The
// t values are dot products of ab and ac with the vectors from each corner to p, so no normal or
// square root is needed.
void NavClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(ap, p, a);
    const float t1 = Dot(ab, ap), t2 = Dot(ac, ap);
    if (t1 <= 0.0f && t2 <= 0.0f)
    {
        NavCopy(closest, a);
        return;
    }
    float bp[3];
    Sub(bp, p, b);
    const float t3 = Dot(ab, bp), t4 = Dot(ac, bp);
    if (t3 >= 0.0f && t4 <= t3)
    {
        NavCopy(closest, b);
        return;
    }
    // vc, vb and va are unnormalised weights of c, b and a; one at or below zero puts p beyond the
    // opposite edge. With ab = (1,0,0), ac = (0,0,1) and p - a = (0.5,0,-1), t1 = 0.5, t2 = -1, t3
    // = -0.5 and t4 = -1, so vc = -1 and the result is a + ab * 0.5.
    const float vc = t1 * t4 - t3 * t2;
    if (vc <= 0.0f && t1 >= 0.0f && t3 <= 0.0f)
    {
        Mad(closest, a, ab, t1 / (t1 - t3));
        return;
    }
    float cp[3];
    Sub(cp, p, c);
    const float t5 = Dot(ab, cp), t6 = Dot(ac, cp);
    if (t6 >= 0.0f && t5 <= t6)
    {
        NavCopy(closest, c);
        return;
    }
    const float vb = t5 * t2 - t1 * t6;
    if (vb <= 0.0f && t2 >= 0.0f && t6 <= 0.0f)
    {
        Mad(closest, a, ac, t2 / (t2 - t6));
        return;
    }
    const float va = t3 * t6 - t5 * t4;
    if (va <= 0.0f && (t4 - t3) >= 0.0f && (t5 - t6) >= 0.0f)
    {
        float bc[3];
        Sub(bc, c, b);
        Mad(closest, b, bc, (t4 - t3) / ((t4 - t3) + (t5 - t6)));
        return;
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

// Narrows the range [tmin, tmax] edge by edge, so the polygon must be convex. For the x,z square
// (0,0), (0,2), (2,2), (2,0) and a segment from (-1,1) to (3,1), edge 0 gives -2 / -8 = 0.25 and
// edge 2 gives 6 / 8 = 0.75. An index left at -1 means that end of the segment was not clipped.
bool NavIntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                               int& segMin, int& segMax)
{
    tmin = 0.0f;
    tmax = 1.0f;
    segMin = -1;
    segMax = -1;
    const float dirX = p1[0] - p0[0], dirZ = p1[2] - p0[2];
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        const float ex = vi[0] - vj[0], ez = vi[2] - vj[2];
        const float n = ez * (p0[0] - vj[0]) - ex * (p0[2] - vj[2]);
        const float d = dirZ * ex - dirX * ez;
        // A segment parallel to the edge cannot cross it, so the start point alone decides:
        // outside this edge means outside the polygon.
        if (std::fabs(d) < 1e-8f)
        {
            if (n < 0.0f)
                return false;
            continue;
        }
        const float t = n / d;
        // The signed distance along the segment is n - t * d, so a negative d means entering
        // through this edge and a positive one means leaving.
        if (d < 0.0f)
        {
            if (t > tmin)
            {
                tmin = t;
                segMin = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else if (t < tmax)
        {
            tmax = t;
            segMax = j;
            if (tmax < tmin)
                return false;
        }
    }
    return true;
}

// Valid for convex polygons in the winding used above. The strict comparison counts points on an
// edge as inside.
bool NavPointInPolygon(const float* p, const float* verts, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if ((p[0] - vj[0]) * (vi[2] - vj[2]) < (p[2] - vj[2]) * (vi[0] - vj[0]))
            return false;
    }
    return true;
}

namespace
{
void ProjectPoly(float ax, float az, const float* poly, int count, float& rmin, float& rmax)
{
    rmin = rmax = ax * poly[0] + az * poly[2];
    for (int i = 1; i < count; ++i)
    {
        const float d = ax * poly[i * 3] + az * poly[i * 3 + 2];
        rmin = d < rmin ? d : rmin;
        rmax = d > rmax ? d : rmax;
    }
}

bool SeparatedOnEdges(const float* edgesOf, int edgeCount, const float* polyA, int countA, const float* polyB, int countB)
{
    const float eps = 1e-4f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* va = &edgesOf[j * 3];
        const float* vb = &edgesOf[i * 3];
        // Perpendicular to the edge in the xz plane and not normalised, so the projections, and
        // with them the weight of eps, scale with the edge length.
        const float ax = vb[2] - va[2], az = -(vb[0] - va[0]);
        float amin, amax, bmin, bmax;
        ProjectPoly(ax, az, polyA, countA, amin, amax);
        ProjectPoly(ax, az, polyB, countB, bmin, bmax);
        // Polygons that merely touch count as separated: with amin = 1 and bmax = 1, 1 < 1.0001
        // holds.
        if (bmax < amin + eps || bmin > amax - eps)
            return true;
    }
    return false;
}
} // namespace

bool NavOverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB)
{
    if (SeparatedOnEdges(polyA, countA, polyA, countA, polyB, countB))
        return false;
    return !SeparatedOnEdges(polyB, countB, polyA, countA, polyB, countB);
}

// The bounds are half open: a point exactly on bmax already belongs to the neighbour, one on bmin
// does not. Beyond +x and below -z gives 1 + 8 = 9, which is side 7.
unsigned char NavClassifyPointOutsideBounds(const float* p, const float* bmin, const float* bmax)
{
    int bits = 0;
    bits |= (p[0] >= bmax[0]) ? 1 : 0;
    bits |= (p[2] >= bmax[2]) ? 2 : 0;
    bits |= (p[0] < bmin[0]) ? 4 : 0;
    bits |= (p[2] < bmin[2]) ? 8 : 0;
    switch (bits)
    {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 6: return 3;
    case 4: return 4;
    case 12: return 5;
    case 8: return 6;
    case 9: return 7;
    default: return 255;
    }
}
