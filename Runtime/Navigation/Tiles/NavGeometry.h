#pragma once

// Geometric primitives of the tile library on 3-float points (y up; the 2D tests use x and z),
// and its allocation: 16-byte aligned blocks under the "Navigation" label. The tolerances are
// part of every query that uses them.

#include <cstddef>

void* NavAlloc(size_t size);
// Returns null instead of reporting when the block cannot be had.
void* NavAllocMayFail(size_t size);
void* NavRealloc(void* block, size_t size);
void NavFree(void* block);

void NavClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
bool NavIntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int count, float& tmin, float& tmax,
                               int& segMin, int& segMax);
// Inline, as are the two edge and height tests below: the path search runs them for the
// heuristic of every polygon it meets.
inline float NavDistancePtSegSqr2D(const float* p, const float* a, const float* b, float& t)
{
    const float pqx = b[0] - a[0], pqz = b[2] - a[2];
    float dx = p[0] - a[0], dz = p[2] - a[2];
    const float den = pqx * pqx + pqz * pqz;
    if (den == 0.0f)
    {
        t = 0.0f;
        return dx * dx + dz * dz;
    }
    t = (pqx * dx + pqz * dz) / den;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    dx = a[0] + t * pqx - p[0];
    dz = a[2] + t * pqz - p[2];
    return dx * dx + dz * dz;
}

inline bool NavClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h)
{
    const float ex = c[0] - a[0], ez = c[2] - a[2];
    const float fx = b[0] - a[0], fz = b[2] - a[2];
    const float gx = p[0] - a[0], gz = p[2] - a[2];
    const float ee = ex * ex + ez * ez, ef = ex * fx + ez * fz, eg = ex * gx + ez * gz;
    const float ff = fx * fx + fz * fz, fg = fx * gx + fz * gz;
    const float inv = 1.0f / (ee * ff - ef * ef);
    const float u = (ff * eg - ef * fg) * inv;
    const float v = (ee * fg - ef * eg) * inv;
    const float eps = 1e-4f;
    if (u >= -eps && v >= -eps && (u + v) <= 1.0f + eps)
    {
        h = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
        return true;
    }
    return false;
}

bool NavPointInPolygon(const float* p, const float* verts, int count);
inline bool NavDistancePtPolyEdgesSqr(const float* p, const float* verts, int count, float* edgeDistances, float* edgeParams)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        edgeDistances[j] = NavDistancePtSegSqr2D(p, vj, vi, edgeParams[j]);
    }
    return inside;
}

bool NavOverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB);
// Side 0-7 of the neighbouring cell the point lies toward, 255 inside the bounds.
unsigned char NavClassifyPointOutsideBounds(const float* p, const float* bmin, const float* bmax);

inline float NavDistSqr3D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float NavDistSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline void NavCopy(float* dest, const float* src)
{
    dest[0] = src[0];
    dest[1] = src[1];
    dest[2] = src[2];
}
inline int NavOppositeSide(int side)
{
    return (side + 4) & 7;
}
