// The walks of the mesh query around one place: a move along the surface and the
// neighbourhood of an agent on the small node pool, and the closest edge of the walkable area
// on the main pool.

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/Tiles/NavMeshQuery.h"
#include "Navigation/Tiles/NavNodes.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// Breadth-first walks list at most this many polygons.
const int kLocalMaxStack = 48;
// One border edge can link to several polygons of the next tile; links past this count are left
// out of the move.
const int kLocalMaxEdgeNeighbours = 8;

// A null pointer counts as not finite, so callers need no separate null check.
bool LocalFinite3(const float* p)
{
    return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

void LocalLerp(float* out, const float* a, const float* b, float t)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + (b[k] - a[k]) * t;
}

// The caller's buffer needs room for kNavMaxPolyVerts * 3 floats.
int LocalVerts(const dtMeshTile* tile, const NavPoly* poly, float* verts)
{
    for (int i = 0; i < poly->vertCount; ++i)
        NavCopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return poly->vertCount;
}

// The first-in, first-out list of a breadth-first walk.
struct LocalStack
{
    NavNode* nodes[kLocalMaxStack];
    int count = 0;
    // A fresh walk of the small pool from its closed start polygon.
    void Start(NavNodePool& pool, NavPolyRef ref)
    {
        // Clearing drops the nodes of the previous walk, so no node pointer or parent index may be
        // kept from one walk to the next.
        pool.Clear();
        NavNode* start = pool.GetNode(ref);
        start->SetParent(0);
        start->id = ref;
        start->flags = kNavNodeClosed;
        Push(start);
    }
    bool Push(NavNode* node)
    {
        if (count >= kLocalMaxStack)
            return false;
        nodes[count++] = node;
        return true;
    }
    // Needs count > 0. Shifting the rest down keeps arrival order, which makes the walk
    // breadth-first, and frees a place at the end; with at most 48 entries the shift stays short.
    NavNode* Take()
    {
        NavNode* first = nodes[0];
        for (int i = 1; i < count; ++i)
            nodes[i - 1] = nodes[i];
        --count;
        return first;
    }
};

// The search for the closest edge has no use for a node's position, so the edge index is kept in
// the bits of pos[0]. Copying bytes instead of converting keeps values such as -1 exact.
int EdgeIndexOf(const NavNode& node)
{
    int32_t edge;
    std::memcpy(&edge, &node.pos[0], sizeof edge);
    return edge;
}

void SetEdgeIndex(NavNode& node, int32_t edge)
{
    std::memcpy(&node.pos[0], &edge, sizeof edge);
}
} // namespace

// Walks outward from the start polygon until one holds endPos, or else settles for the point
// nearest to endPos on the edges it has seen. The height of the result is that of endPos itself in
// the first case and interpolated along the edge in the second. visitedCount and resultPos must
// not be null; visited may be.
NavStatus dtNavMeshQuery::MoveAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos,
                                           const dtQueryFilter* filter, float* resultPos, NavPolyRef* visited,
                                           int* visitedCount, int maxVisited) const
{
    *visitedCount = 0;
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef) || !filter || !LocalFinite3(startPos) || !LocalFinite3(endPos))
        return NavFailure | NavInvalidParam;
    if (!PassFilter(startRef, filter))
        return NavFailure;
    NavNodePool& pool = *m_TinyNodePool;
    LocalStack stack;
    stack.Start(pool, startRef);

    float bestPos[3];
    NavCopy(bestPos, startPos);
    float bestDist = FLT_MAX;
    NavNode* bestNode = nullptr;
    float searchPos[3];
    // The walk stays within a circle around the middle of the move that just takes in both ends.
    // Moving from (0,0,0) to (4,0,0) gives the centre (2,0,0) and a radius of 2.001.
    LocalLerp(searchPos, startPos, endPos, 0.5f);
    const float radius = std::sqrt(NavDistSqr3D(startPos, endPos)) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;

    while (stack.count)
    {
        NavNode* cur = stack.Take();
        const dtMeshTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur->id, &tile, &poly);
        float verts[kNavMaxPolyVerts * 3];
        const int nv = LocalVerts(tile, poly, verts);
        // Later polygons cannot improve on reaching the target itself, so the walk ends here.
        if (NavPointInPolygon(endPos, verts, nv))
        {
            bestNode = cur;
            NavCopy(bestPos, endPos);
            break;
        }
        const NavPolyRef base = m_Mesh->GetPolyRefBase(tile);
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            NavPolyRef neighbours[kLocalMaxEdgeNeighbours];
            int nneis = 0;
            // Neighbours across a tile border are found through the links, those inside the tile
            // straight from neis.
            if (poly->neis[j] & kNavExtLink)
            {
                for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
                {
                    const NavLink& link = tile->links[l];
                    if (link.edge == j && link.ref && nneis < kLocalMaxEdgeNeighbours && PassFilter(link.ref, filter))
                        neighbours[nneis++] = link.ref;
                }
            }
            else if (poly->neis[j])
            {
                // neis holds the neighbour's index plus one, leaving 0 for a wall: a value of 5
                // means polygon 4 of the same tile.
                const NavPolyRef ref = base | NavPolyRef(poly->neis[j] - 1);
                if (PassFilter(ref, filter))
                    neighbours[nneis++] = ref;
            }
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float tseg;
            // Edges with a neighbour count as well as walls. On equal distance the earlier polygon
            // is kept, as the comparison is strict.
            const float distSqr = NavDistancePtSegSqr2D(endPos, vj, vi, tseg);
            if (distSqr < bestDist)
            {
                LocalLerp(bestPos, vj, vi, tseg);
                bestDist = distSqr;
                bestNode = cur;
            }
            for (int k = 0; k < nneis; ++k)
            {
                NavNode* node = pool.GetNode(neighbours[k]);
                if (!node || (node->flags & kNavNodeClosed))
                    continue;
                float t;
                // Tests the edge, not the neighbour polygon, so the walk passes only through
                // openings that touch the circle.
                if (NavDistancePtSegSqr2D(searchPos, vj, vi, t) > radiusSqr)
                    continue;
                // Has to come before the node is closed: a polygon dropped here for lack of room
                // can still be reached later through another edge.
                if (stack.count >= kLocalMaxStack)
                    continue;
                node->SetParent(pool.GetNodeIdx(cur));
                node->id = neighbours[k];
                node->flags |= kNavNodeClosed;
                stack.Push(node);
            }
        }
    }
    NavCopy(resultPos, bestPos);
    NavStatus status = NavSuccess;
    // The parent indices set during the walk let WriteChain recover the polygons between the start
    // and bestNode. A null visited is passed on with no room.
    if (bestNode)
        status |= WriteChain(pool, bestNode, visited, visitedCount, visited ? maxVisited : 0);
    return status;
}

// Lists the polygons around a centre by walking through portals that come within the radius, each
// with the polygon it was reached from. Listed polygons do not lie over one another in plan, apart
// from the pairs the linked test below passes over. resultParents may be null.
NavStatus dtNavMeshQuery::FindLocalNeighbourhood(NavPolyRef startRef, const float* centerPos, float radius,
                                                 const dtQueryFilter* filter, NavPolyRef* resultRefs,
                                                 NavPolyRef* resultParents, int* resultCount, int maxResult) const
{
    *resultCount = 0;
    if (!startRef || !m_Mesh->IsValidPolyRef(startRef) || !filter || !LocalFinite3(centerPos) ||
        !std::isfinite(radius) || radius < 0.0f || (maxResult > 0 && !resultRefs))
        return NavFailure | NavInvalidParam;
    NavNodePool& pool = *m_TinyNodePool;
    LocalStack stack;
    stack.Start(pool, startRef);
    NavStatus status = NavSuccess;
    int n = 0;
    // The start is listed first, with parent 0, and is not held against the filter. With no room
    // at all the walk still runs, but the status reports it.
    if (maxResult >= 1)
    {
        resultRefs[n] = startRef;
        if (resultParents)
            resultParents[n] = 0;
        ++n;
    }
    else
        status |= NavBufferTooSmall;
    const float radiusSqr = radius * radius;

    while (stack.count)
    {
        NavNode* cur = stack.Take();
        const dtMeshTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(cur->id, &tile, &poly);
        for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
        {
            const NavPolyRef ref = tile->links[l].ref;
            if (!ref)
                continue;
            NavNode* node = pool.GetNode(ref);
            if (!node || (node->flags & kNavNodeClosed))
                continue;
            const dtMeshTile* ntile;
            const NavPoly* npoly;
            // Off-mesh connections are links between places and not ground, so they never enter
            // the neighbourhood.
            if (m_Mesh->GetTileAndPolyByRef(ref, &ntile, &npoly) != NavSuccess ||
                npoly->GetType() == kNavPolyTypeOffMeshConnection || (filter->areaMask & npoly->flags) == 0)
                continue;
            float left[3], right[3], t;
            if (NavStatusFailed(GetPortalPoints(cur->id, ref, left, right, nullptr, nullptr)))
                continue;
            // Measures to the shared portal: a polygon that comes within the radius only behind a
            // wall is not entered from here.
            if (NavDistancePtSegSqr2D(centerPos, left, right, t) > radiusSqr)
                continue;
            // Closed before the overlap test, so a polygon refused there is neither tested again
            // from another side nor walked through.
            node->flags |= kNavNodeClosed;
            node->id = ref;
            node->SetParent(pool.GetNodeIdx(cur));

            // Polygons of other layers over the same ground are left out.
            float verts[kNavMaxPolyVerts * 3];
            const int nv = LocalVerts(ntile, npoly, verts);
            bool overlap = false;
            for (int k = 0; k < n && !overlap; ++k)
            {
                bool connected = false;
                // Looks through the links of the polygon being expanded. Results it is joined to
                // are taken as lying beside the new one and skip the costlier overlap test.
                for (uint32_t m = poly->firstLink; m != kNavNullLink && !connected; m = tile->links[m].next)
                    connected = tile->links[m].ref == resultRefs[k];
                if (connected)
                    continue;
                const dtMeshTile* ptile;
                const NavPoly* ppoly;
                m_Mesh->GetTileAndPolyByRefUnsafe(resultRefs[k], &ptile, &ppoly);
                float pverts[kNavMaxPolyVerts * 3];
                const int pnv = LocalVerts(ptile, ppoly, pverts);
                overlap = NavOverlapPolyPoly2D(verts, nv, pverts, pnv);
            }
            if (overlap)
                continue;
            // A full result buffer does not stop the walk; it only sets the status bit.
            if (n < maxResult)
            {
                resultRefs[n] = ref;
                if (resultParents)
                    resultParents[n] = cur->id;
                ++n;
            }
            else
                status |= NavBufferTooSmall;
            // When the list is full the push does nothing: the polygon stays in the result but the
            // walk does not go on from it.
            stack.Push(node);
        }
    }
    *resultCount = n;
    return status;
}

// A best-first search over edges. Each node stands for what lies behind an edge and is ordered by
// the distance from pos to that edge, so the first one popped that cannot be walked on gives the
// closest boundary. normal and edgePos must not be null; hitFlags may be.
NavStatus dtNavMeshQuery::FindClosestEdge(NavPolyRef startRef, const float* pos, const dtQueryFilter* filter,
                                          uint32_t* hitFlags, float* normal, float* edgePos)
{
    if (!m_NodePool || !filter || !LocalFinite3(pos) || !m_Mesh->IsValidPolyRef(startRef))
        return NavFailure;
    // A start the filter refuses has no parent edge to report.
    if (!PassFilter(startRef, filter))
        return NavFailure;
    m_NodePool->Clear();
    m_OpenList->Clear();
    NavNode* start = m_NodePool->GetNode(startRef);
    start->SetParent(0);
    start->id = startRef;
    start->cost = start->total = 0.0f;
    start->flags = kNavNodeOpen;
    // The start was not entered through an edge, and -1 says so.
    SetEdgeIndex(*start, -1);
    m_OpenList->Push(start);

    while (!m_OpenList->Empty())
    {
        NavNode* best = m_OpenList->Pop();
        best->flags = (best->flags & ~kNavNodeOpen) | kNavNodeClosed;
        const dtMeshTile* tile = nullptr;
        const NavPoly* poly = nullptr;
        const bool isPoly = best->id && m_Mesh->GetTileAndPolyByRef(best->id, &tile, &poly) == NavSuccess;
        if (!isPoly || (filter->areaMask & poly->flags) == 0)
        {
            // The blocking edge belongs to the parent, the walkable polygon it was seen from,
            // which is why the node carries both the parent and the edge index.
            const NavNode* parent = m_NodePool->GetNodeAtIdx(best->GetParent());
            float a[3], b[3];
            if (!parent || !GetPolyEdge(parent->id, EdgeIndexOf(*best), a, b))
                return NavFailure;
            // Flags of the refused polygon behind the edge, or 0 where there is none.
            if (hitFlags)
                *hitFlags = isPoly ? poly->flags : 0;
            float t;
            NavDistancePtSegSqr2D(pos, a, b, t);
            LocalLerp(edgePos, a, b, t);
            // The edge turned a quarter in the xz plane: from (0,0,0) to (0,0,2) the normal is
            // (1,0,0). An edge without horizontal length gives a zero normal.
            const float dx = b[0] - a[0], dz = b[2] - a[2];
            const float len = std::sqrt(dx * dx + dz * dz);
            normal[0] = len > 0.0f ? dz / len : 0.0f;
            normal[1] = 0.0f;
            normal[2] = len > 0.0f ? -dx / len : 0.0f;
            return NavSuccess;
        }
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i)
        {
            // Stays 0 for a wall. All walls therefore share the node of reference 0, which keeps
            // the nearest wall edge found so far.
            NavPolyRef behind = 0;
            for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
                if (tile->links[l].edge == i)
                    behind = tile->links[l].ref;
            const NavNode* known = m_NodePool->FindNode(behind);
            if (known && (known->flags & kNavNodeClosed))
                continue;
            const float* a = &tile->verts[poly->verts[i] * 3];
            const float* b = &tile->verts[poly->verts[(i + 1) % nv] * 3];
            float t, point[3];
            NavDistancePtSegSqr2D(pos, a, b, t);
            LocalLerp(point, a, b, t);
            const float dist = std::sqrt(NavDistSqr3D(pos, point));
            NavNode* node = m_NodePool->GetNode(behind);
            if (!node)
                continue;
            // Has to read the old total before it is overwritten below; only a nearer edge may
            // replace the one already waiting.
            if ((node->flags & kNavNodeOpen) && dist >= node->total)
                continue;
            node->id = behind;
            node->total = dist;
            node->SetParent(m_NodePool->GetNodeIdx(best));
            SetEdgeIndex(*node, i);
            // A node already in the open list has just had its total lowered, so it is moved
            // within the list and not pushed twice.
            if (node->flags & kNavNodeOpen)
                m_OpenList->Modify(node);
            else
            {
                node->flags |= kNavNodeOpen;
                m_OpenList->Push(node);
            }
        }
    }
    // The list ran empty without meeting a boundary, as can happen when the pool has no more
    // nodes; the outputs keep what the caller put in them.
    return NavSuccess;
}
