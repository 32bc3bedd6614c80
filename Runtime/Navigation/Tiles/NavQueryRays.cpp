// The straight-path funnel over a polygon corridor and the two ray casts along the surface.

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/Tiles/NavMeshQuery.h"

#include <cfloat>
#include <cmath>

namespace
{
// Two corners closer than 1/16384 are one.
const float kStraightEqualSqr = 3.7252903e-9f;
// 1/255, which turns a link's bmin and bmax bytes into fractions of the edge from 0 to 1.
const float kRayPortalByteScale = 0.003921569f;

// Twice the signed area in the xz plane; height plays no part. With a = (0,0,0), b = (0,0,1) and c
// = (1,0,0) it is 1, so a positive value puts c on the +x side when looking along +z. The funnel
// treats that as its right.
float TriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// Compares in 3D, so two points one above the other stay apart.
bool SamePoint(const float* a, const float* b)
{
    return NavDistSqr3D(a, b) < kStraightEqualSqr;
}

bool RayFinite3(const float* p)
{
    return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Writes the corners of a straight path, never past its maximum.
struct StraightWriter
{
    // points has to be there; flags and refs may each be null.
    float* points;
    unsigned char* flags;
    NavPolyRef* refs;
    int count;
    int max;

    bool Full() const { return count >= max; }
    void Append(const float* p, unsigned char flag, NavPolyRef ref)
    {
        if (Full())
            return;
        NavCopy(&points[count * 3], p);
        if (flags)
            flags[count] = flag;
        if (refs)
            refs[count] = ref;
        ++count;
    }
    // Needs at least one point, which FindStraightPath ensures by writing the start first.
    const float* Last() const { return &points[(count - 1) * 3]; }
    // For a corner that falls on the last point: the point stays and takes the newer flag and
    // polygon.
    void Overwrite(unsigned char flag, NavPolyRef ref)
    {
        if (flags)
            flags[count - 1] = flag;
        if (refs)
            refs[count - 1] = ref;
    }
};

// Bounds a walk from polygon to polygon by the polygons of the tiles it has entered: a walk
// cannot visit more polygons than those without going round in a circle (as a ray through a
// vertex shared by thin polygons can, handing back and forth at one parameter).
class WalkBound
{
public:
    explicit WalkBound(const dtNavMesh& mesh) : m_Mesh(mesh) {}
    // False once the walk has taken more steps than the polygons of its tiles.
    bool Step(const dtMeshTile* tile)
    {
        bool known = false;
        for (int i = 0; i < m_TileCount; ++i)
            known = known || m_Tiles[i] == tile;
        if (!known)
        {
            // Each tile adds its polygons once. A walk that has entered tiles of 40 and 25
            // polygons may take 65 steps in all.
            if (m_TileCount < kTiles)
            {
                m_Tiles[m_TileCount++] = tile;
                m_Limit += tile->header->polyCount;
            }
            else if (!m_Whole)
            {
                // Too many tiles to remember: every loaded tile's polygons bound the walk.
                m_Whole = true;
                // Starts over from zero because the sum below takes in the tiles counted so far;
                // from here on the limit no longer changes.
                m_Limit = 0;
                for (int i = 0; i < m_Mesh.GetMaxTiles(); ++i)
                    if (const dtMeshTile* t = m_Mesh.GetTile(i); t && t->header)
                        m_Limit += t->header->polyCount;
            }
        }
        return ++m_Steps <= m_Limit;
    }

private:
    static const int kTiles = 32;
    const dtNavMesh& m_Mesh;
    const dtMeshTile* m_Tiles[kTiles] = {};
    int m_TileCount = 0;
    long long m_Limit = 0;
    long long m_Steps = 0;
    bool m_Whole = false;
};
} // namespace

// Pulls a string through the corridor: from an apex, a left and a right side narrow portal by
// portal, and when one crosses the other, the side crossed becomes a corner and the next apex.
// Corner flags are 1 for the start, 2 for the end, 4 where the path enters a polygon of type 1,
// and 0 otherwise. straightPathCount must not be null.
NavStatus dtNavMeshQuery::FindStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathSize,
                                           float* straightPath, unsigned char* straightPathFlags,
                                           NavPolyRef* straightPathRefs, int* straightPathCount, int maxStraightPath) const
{
    *straightPathCount = 0;
    if (!path || pathSize < 1 || !path[0] || !RayFinite3(startPos) || !RayFinite3(endPos))
        return NavFailure | NavInvalidParam;
    // Room for the start and the end is the least a path needs.
    if (maxStraightPath < 2 || !straightPath)
        return NavFailure | NavBufferTooSmall;
    StraightWriter out{straightPath, straightPathFlags, straightPathRefs, 0, maxStraightPath};
    out.Append(startPos, 1, path[0]);

    if (pathSize > 1)
    {
        float apex[3], left[3], right[3];
        NavCopy(apex, startPos);
        NavCopy(left, startPos);
        NavCopy(right, startPos);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        unsigned char leftType = 0, rightType = 0;
        NavPolyRef leftRef = path[0], rightRef = path[0];
        // Portal i lies between path[i] and path[i + 1]. The last round uses endPos for both
        // sides, which closes the funnel on the target.
        for (int i = 0; i < pathSize; ++i)
        {
            float portalLeft[3], portalRight[3];
            unsigned char fromType = 0, toType = 0;
            if (i + 1 < pathSize)
            {
                if (NavStatusFailed(GetPortalPoints(path[i], path[i + 1], portalLeft, portalRight, &fromType, &toType)))
                {
                    // The corridor breaks here: end on the boundary of the last good polygon.
                    float closest[3];
                    if (NavStatusFailed(ClosestPointOnPolyBoundary(path[i], endPos, closest)))
                        return NavFailure | NavInvalidParam;
                    out.Append(closest, 0, path[i]);
                    *straightPathCount = out.count;
                    return NavSuccess | NavPartialResult | (out.Full() ? NavBufferTooSmall : 0);
                }
                if (i == 0)
                {
                    float t;
                    // A start within about 0.001 of the first portal lies on it, and the sides
                    // seen from there would give no usable angle, so that portal is passed over.
                    if (NavDistancePtSegSqr2D(apex, portalLeft, portalRight, t) < 1.0000001e-6f)
                        continue;
                }
            }
            else
            {
                NavCopy(portalLeft, endPos);
                NavCopy(portalRight, endPos);
                fromType = toType = 0;
            }
            // A reference of 0 marks the end of the path, and the corner code below turns it into
            // flag 2.
            const NavPolyRef nextRef = i + 1 < pathSize ? path[i + 1] : 0;

            // A side of the funnel that crosses over the other turns it into a corner.
            auto corner = [&](const float* p, NavPolyRef ref, unsigned char type, int index) -> bool {
                // Returns true when the path is finished, either at its end or because the buffer
                // is full; the caller then returns at once.
                NavCopy(apex, p);
                apexIndex = index;
                const unsigned char flag = ref == 0 ? 2 : (type == 1 ? 4 : 0);
                if (!SamePoint(out.Last(), apex))
                {
                    out.Append(apex, flag, ref);
                    if (flag == 2 || out.Full())
                        return true;
                }
                else
                    out.Overwrite(flag, ref);
                // Both sides fall back onto the apex, which the SamePoint tests below take as a
                // fresh funnel that the next portal may set freely.
                NavCopy(left, apex);
                NavCopy(right, apex);
                leftIndex = rightIndex = apexIndex;
                // Winds the outer loop back to the portal that gave the corner. If that was portal
                // 2 and the crossing showed at portal 5, the caller's continue goes on with portal
                // 3.
                i = apexIndex;
                return false;
            };

            // The new right point lies on or inside the right side, so it may narrow the funnel; a
            // point that would widen it is ignored.
            if (TriArea2D(apex, right, portalRight) <= 0.0f)
            {
                // Narrows as long as the new point is still to the right of the left side; past
                // it, the left point is the corner to go round.
                if (SamePoint(apex, right) || TriArea2D(apex, left, portalRight) > 0.0f)
                {
                    NavCopy(right, portalRight);
                    rightRef = nextRef;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    if (corner(left, leftRef, leftType, leftIndex))
                    {
                        *straightPathCount = out.count;
                        return NavSuccess | (out.Full() ? NavBufferTooSmall : 0);
                    }
                    continue;
                }
            }
            // The mirror image for the left side, with the signs turned.
            if (TriArea2D(apex, left, portalLeft) >= 0.0f)
            {
                if (SamePoint(apex, left) || TriArea2D(apex, right, portalLeft) < 0.0f)
                {
                    NavCopy(left, portalLeft);
                    leftRef = nextRef;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    if (corner(right, rightRef, rightType, rightIndex))
                    {
                        *straightPathCount = out.count;
                        return NavSuccess | (out.Full() ? NavBufferTooSmall : 0);
                    }
                    continue;
                }
            }
        }
    }

    // Replaces a corner that sits on the target, so the end appears once and carries flag 2. When
    // start and target coincide, this leaves a single point flagged as the end.
    if (SamePoint(out.Last(), endPos))
        --out.count;
    out.Append(endPos, 2, 0);
    *straightPathCount = out.count;
    // NavBufferTooSmall means that the buffer is full, which is also the case when the path fits
    // exactly. The flag of the last corner tells whether the end was reached.
    return NavSuccess | (out.Full() ? NavBufferTooSmall : 0);
}

// Follows the segment from polygon to polygon through the edge it leaves by. On return t is
// FLT_MAX when the end was reached, otherwise the fraction at which the ray stopped. t and
// hitNormal must not be null; hitPos, path and pathCount may be. hitPos is written only at a wall.
NavStatus dtNavMeshQuery::Raycast(NavPolyRef startRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter* filter, float* t, float* hitPos, float* hitNormal, NavPolyRef* path,
                                  int* pathCount, int maxPath) const
{
    *t = 0.0f;
    if (pathCount)
        *pathCount = 0;
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef) || !filter || !RayFinite3(startPos) || !RayFinite3(endPos))
        return NavFailure | NavInvalidParam;
    hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
    NavStatus status = NavSuccess;
    int n = 0;
    WalkBound bound(*m_Mesh);
    NavPolyRef cur = startRef;
    while (cur)
    {
        const dtMeshTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur, &tile, &poly);
        float verts[kNavMaxPolyVerts * 3];
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i)
            NavCopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        float tmin, tmax;
        int segMin, segMax;
        if (!NavIntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax))
            break;
        *t = tmax > *t ? tmax : *t;
        // A missing path buffer also sets the bit; the ray itself goes on either way.
        if (path && n < maxPath)
            path[n++] = cur;
        else
            status |= NavBufferTooSmall;
        // The segment leaves through no edge, so it ends inside this polygon.
        if (segMax == -1)
        {
            *t = FLT_MAX;
            break;
        }
        NavPolyRef next = 0;
        // Once the bound is used up no neighbour is looked for, and the ray ends below as if at a
        // wall.
        if (bound.Step(tile))
        {
            for (uint32_t l = poly->firstLink; l != kNavNullLink && !next; l = tile->links[l].next)
            {
                const NavLink& link = tile->links[l];
                if (link.edge != segMax)
                    continue;
                const dtMeshTile* nextTile;
                const NavPoly* nextPoly;
                if (m_Mesh->GetTileAndPolyByRef(link.ref, &nextTile, &nextPoly) != NavSuccess ||
                    nextPoly->GetType() == kNavPolyTypeOffMeshConnection || (filter->areaMask & nextPoly->flags) == 0)
                    continue;
                // Such a link spans the whole edge, so the crossing point needs no check; setting
                // next ends the loop.
                if (link.side == 0xff || (link.bmin == 0 && link.bmax == 255))
                {
                    next = link.ref;
                    continue;
                }
                // Picks the coordinate that varies along the tile border: z for sides 0 and 4, x
                // for sides 2 and 6. Links on other sides are not followed.
                const int axis = (link.side == 0 || link.side == 4) ? 2 : ((link.side == 2 || link.side == 6) ? 0 : -1);
                if (axis < 0)
                    continue;
                const float* a = &verts[segMax * 3];
                const float* b = &verts[((segMax + 1) % nv) * 3];
                // The link opens only part of the edge. On an edge running from z = 0 to z = 10,
                // bmin 51 and bmax 102 open z = 2 to 4, so a ray crossing at z = 3 passes and one
                // at z = 5 does not.
                float lo = a[axis] + (b[axis] - a[axis]) * (link.bmin * kRayPortalByteScale);
                float hi = a[axis] + (b[axis] - a[axis]) * (link.bmax * kRayPortalByteScale);
                // The edge may run towards smaller coordinates, which would leave the range empty.
                if (lo > hi)
                    std::swap(lo, hi);
                const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
                if (at >= lo && at <= hi)
                    next = link.ref;
            }
        }
        if (!next)
        {
            // A wall: its horizontal normal and the hit at the wall's height.
            const float* a = &verts[segMax * 3];
            const float* b = &verts[((segMax + 1) % nv) * 3];
            const float dx = b[0] - a[0], dz = b[2] - a[2];
            const float len = std::sqrt(dx * dx + dz * dz);
            if (len > 0.0f)
            {
                hitNormal[0] = dz / len;
                hitNormal[2] = -dx / len;
            }
            if (hitPos)
            {
                for (int k = 0; k < 3; ++k)
                    hitPos[k] = startPos[k] + (endPos[k] - startPos[k]) * *t;
                if (len > 0.0f)
                {
                    // Distance from a along the wall in the xz plane, used to interpolate its
                    // height. For a wall from (0,0,0) to (4,2,0) hit at x = 1, along is 1 and the
                    // height 0.5.
                    const float along = ((hitPos[0] - a[0]) * dx + (hitPos[2] - a[2]) * dz) / len;
                    hitPos[1] = a[1] + along * (b[1] - a[1]) / len;
                }
            }
            break;
        }
        cur = next;
    }
    if (pathCount)
        *pathCount = n;
    return status;
}

// Like Raycast, but adds up the area cost on the way and reports a reached end as t = 1 instead of
// FLT_MAX. Only t among the outputs has to be given, and invalid input leaves them all unwritten.
NavStatus dtNavMeshQuery::RaycastWithCost(NavPolyRef startRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter* filter, float* t, float* hitNormal, uint32_t* hitFlags,
                                          float* cost, float* hitHeight) const
{
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef) || !filter || !RayFinite3(startPos) || !RayFinite3(endPos))
        return NavFailure | NavInvalidParam;
    // Length and cost are measured in the xz plane, so slopes add nothing.
    const float d[3] = {endPos[0] - startPos[0], 0.0f, endPos[2] - startPos[2]};
    const float dd = d[0] * d[0] + d[2] * d[2];
    const float length = std::sqrt(dd);
    float tt = 0.0f, total = 0.0f, edge[2] = {0.0f, 0.0f};
    uint32_t flags = 0;
    NavPolyRef cur = startRef, last = startRef;
    WalkBound bound(*m_Mesh);
    while (cur)
    {
        last = cur;
        const dtMeshTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur, &tile, &poly);
        // Checked on entry, so t stays at the edge through which the refused polygon was reached.
        // The cost becomes FLT_MAX, and the flags tell the caller what stood in the way.
        if ((filter->areaMask & poly->flags) == 0)
        {
            total = FLT_MAX;
            flags = poly->flags;
            break;
        }
        float exitT = 1.0f;
        NavPolyRef next = 0;
        const int nv = poly->vertCount;
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float* wj = &tile->verts[poly->verts[j] * 3];
            const float* wi = &tile->verts[poly->verts[i] * 3];
            // Relative to the start, the ray runs through the origin, and the signs of cj and ci
            // tell on which side of it each end of the edge lies.
            const float vj[2] = {wj[0] - startPos[0], wj[2] - startPos[2]};
            const float vi[2] = {wi[0] - startPos[0], wi[2] - startPos[2]};
            const float cj = d[0] * vj[1] - d[2] * vj[0];
            const float ci = d[0] * vi[1] - d[2] * vi[0];
            // Keeps only edges crossed in the leaving direction; the tolerance drops edges that
            // merely lie along the ray. A ray without horizontal length crosses nothing and ends
            // at t = 1 with no cost.
            if (!((cj > 0.0001f && ci <= 0.0f) || (cj >= 0.0f && ci < -0.0001f)) || dd <= 0.0f)
                continue;
            const float dvi = d[0] * vi[0] + d[2] * vi[1], dvj = d[0] * vj[0] + d[2] * vj[1];
            // Where the edge crosses the ray, as a fraction of its length. For d = (4,0,0) and an
            // edge from (2,1) to (2,-1) in xz, cj is 4, ci is -4 and both projections are 8, which
            // gives 8 / 16 = 0.5.
            const float param = ((cj * dvi - ci * dvj) / (cj - ci)) / dd;
            // The nearest exit wins. At a vertex two edges can give the same fraction, and then
            // the second may replace one that leads nowhere.
            if (param < exitT || (param == exitT && !next))
            {
                exitT = param;
                next = 0;
                for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
                    if (tile->links[l].edge == j)
                    {
                        next = tile->links[l].ref;
                        break;
                    }
                // The edge's normal before scaling. It outlives this round, so a polygon refused
                // on entry still reports the edge the ray came through.
                edge[0] = vi[1] - vj[1];
                edge[1] = vj[0] - vi[0];
            }
        }
        // Charges the stretch inside this polygon. On a ray of length 10, the first 0.4 at cost 2
        // and the rest at cost 1 come to 8 + 6 = 14.
        total += filter->areaCosts[poly->GetArea() & 31] * length * (exitT - tt);
        // An exit this close to the end counts as arrival, so rounding at the last edge does not
        // pull in another polygon.
        if (exitT > 0.9999f)
        {
            tt = 1.0f;
            flags = poly->flags;
            break;
        }
        // A start slightly outside its polygon can put the exit behind it; t does not go below 0.
        tt = exitT > 0.0f ? exitT : 0.0f;
        if (!next)
        {
            flags = 0;
            break;
        }
        // The reference has to be checked here, because the next round looks it up without a
        // check.
        if (!m_Mesh->IsValidPolyRef(next) || !bound.Step(tile))
        {
            // A link into nothing, or a walk round in a circle: a wall.
            flags = 0;
            break;
        }
        cur = next;
    }
    *t = tt;
    if (hitFlags)
        *hitFlags = flags;
    if (hitNormal)
    {
        hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
        const float len = std::sqrt(edge[0] * edge[0] + edge[1] * edge[1]);
        // A ray that reached its end hit nothing, so its normal stays zero.
        if (tt != 1.0f && len > 0.0f)
        {
            hitNormal[0] = edge[0] / len;
            hitNormal[2] = edge[1] / len;
        }
    }
    if (cost)
        *cost = total;
    if (hitHeight)
    {
        float at[3], h;
        for (int k = 0; k < 3; ++k)
            at[k] = startPos[k] + (endPos[k] - startPos[k]) * tt;
        // Takes the height from the last polygon entered, at the point where the ray stopped; when
        // that fails, hitHeight keeps its old value.
        if (GetPolyHeight(last, at, &h) == NavSuccess)
            *hitHeight = h;
    }
    return NavSuccess;
}
