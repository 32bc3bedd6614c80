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
float NavDistancePtSegSqr2D(const float* p, const float* a, const float* b, float& t);
bool NavClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
bool NavPointInPolygon(const float* p, const float* verts, int count);
bool NavDistancePtPolyEdgesSqr(const float* p, const float* verts, int count, float* edgeDistances, float* edgeParams);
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
