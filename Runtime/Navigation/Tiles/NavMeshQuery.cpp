/*
 * Runs an A* path search over a tiled navigation mesh in slices and answers position queries about
 * single polygons. InitSlicedFindPath prepares one search, UpdateSlicedFindPath expands a bounded
 * number of nodes per call, and a Finalize method turns the parent chain into a list of
 * references. The search lives in m_Query, the node pool, the open list and the per-node notes, so
 * a query object carries one search at a time. The position queries are const and leave that state
 * alone; closest-point and height lookups share ClosestPointInPoly and PolyHeight. Filter, cost
 * and portal steps accept run-time links as well as tile polygons.
 */
#include "Navigation/Tiles/NavMeshQuery.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavHeightQuery.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/Tiles/NavNodes.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <type_traits>

namespace
{
// Keeps the estimate slightly under the straight-line distance: 100 units count as 99.9.
const float kQueryHeuristicScale = 0.999f;
// Portal bytes are 0..255 along an edge.
const float kQueryPortalByteScale = 0.003921569f;
const int kQueryTinyPoolNodes = 64;
const int kQueryTinyPoolBuckets = 32;

// Gives the smallest power of two that is not below v: 25 gives 32, while 0 and 1 give 1. The loop
// stops at 1 << 30 because one more shift would not fit in an int.
int QueryNextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

bool QueryFinite3(const float* p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

float QueryDist3D(const float* a, const float* b)
{
    return std::sqrt(NavDistSqr3D(a, b));
}

void QueryLerp3(float* out, const float* a, const float* b, float t)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + (b[k] - a[k]) * t;
}

// True when all the polygon's vertices lie at one height.
bool QueryLevelPoly(const dtMeshTile* tile, const NavPoly* poly)
{
    // The comparison is exact on purpose: the shortcut in Heuristic holds only if an edge point
    // already has the polygon's one height.
    const float y = tile->verts[poly->verts[0] * 3 + 1];
    for (int i = 1; i < poly->vertCount; ++i)
        if (tile->verts[poly->verts[i] * 3 + 1] != y)
            return false;
    return true;
}

// The polygon's vertices gathered into one array.
int QueryGatherVerts(const dtMeshTile* tile, const NavPoly* poly, float* verts)
{
    // The caller's array must have room for vertCount * 3 floats.
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i)
        NavCopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return nv;
}
} // namespace

// Returns null when memory runs out or SetUp refuses its arguments. The object is built by
// placement new in memory from NavAllocMayFail, so it must be released with Destroy and not with
// delete.
dtNavMeshQuery* dtNavMeshQuery::Create(const dtNavMesh* mesh, int maxNodes)
{
    void* block = NavAllocMayFail(sizeof(dtNavMeshQuery));
    if (!block)
        return nullptr;
    dtNavMeshQuery* query = new (block) dtNavMeshQuery();
    // SetUp stores each piece in its member as soon as it is built, so after a failure halfway the
    // destructor finds and releases what was already made.
    if (NavStatusFailed(query->SetUp(mesh, maxNodes)))
    {
        Destroy(query);
        return nullptr;
    }
    return query;
}

void dtNavMeshQuery::Destroy(dtNavMeshQuery* query)
{
    if (!query)
        return;
    query->~dtNavMeshQuery();
    NavFree(query);
}

dtNavMeshQuery::~dtNavMeshQuery()
{
    // Reverses placement new: the destructor runs first, then the raw memory goes back to NavFree.
    // The null test covers pieces that SetUp did not reach or did not need.
    auto drop = [](auto*& object) {
        if (object)
        {
            using T = std::remove_reference_t<decltype(*object)>;
            object->~T();
            NavFree(object);
            object = nullptr;
        }
    };
    drop(m_TinyNodePool);
    drop(m_NodePool);
    drop(m_OpenList);
    NavFree(m_NodeNotes);
}

// Accepts maxNodes from 0 to 65534. The mesh is kept by pointer and must outlive the query. With
// maxNodes at 0 the call succeeds without a main pool, and such a query serves position lookups
// but InitSlicedFindPath refuses it.
NavStatus dtNavMeshQuery::SetUp(const dtNavMesh* mesh, int maxNodes)
{
    if (!mesh || maxNodes < 0 || maxNodes >= 65535)
        return NavFailure | NavInvalidParam;
    m_Mesh = mesh;
    void* tiny = NavAllocMayFail(sizeof(NavNodePool));
    if (!tiny)
        return NavFailure | NavOutOfMemory;
    m_TinyNodePool = new (tiny) NavNodePool(kQueryTinyPoolNodes, kQueryTinyPoolBuckets);
    // A constructor cannot return a status, so a pool that failed to get its own memory is found
    // by asking it. The member is already set, which leaves the cleanup to the destructor.
    if (!m_TinyNodePool->IsValid())
        return NavFailure | NavOutOfMemory;
    if (maxNodes == 0)
        return NavSuccess;
    void* pool = NavAllocMayFail(sizeof(NavNodePool));
    if (!pool)
        return NavFailure | NavOutOfMemory;
    // Aims at about four nodes per bucket, rounded up to a power of two: 2048 nodes give 512
    // buckets, 100 nodes give 25 and so 32. The lower bound of 1 covers pools of fewer than eight
    // nodes.
    const int buckets = QueryNextPowerOfTwo(maxNodes / 4 > 1 ? maxNodes / 4 : 1);
    m_NodePool = new (pool) NavNodePool(maxNodes, buckets);
    if (!m_NodePool->IsValid())
        return NavFailure | NavOutOfMemory;
    void* open = NavAllocMayFail(sizeof(NavNodeQueue));
    if (!open)
        return NavFailure | NavOutOfMemory;
    m_OpenList = new (open) NavNodeQueue(maxNodes);
    if (m_OpenList->GetCapacity() != maxNodes)
        return NavFailure | NavOutOfMemory;
    // One note per pool node. Node indices start at 1, so the note of a node is at its index minus
    // one.
    m_NodeNotes = static_cast<NodeNote*>(NavAllocMayFail(sizeof(NodeNote) * size_t(maxNodes)));
    if (!m_NodeNotes)
        return NavFailure | NavOutOfMemory;
    // A stamp of 0 means "not checked yet", because UpdateSlicedFindPath never works with the
    // count at 0.
    for (int i = 0; i < maxNodes; ++i)
        m_NodeNotes[i] = NodeNote{0.0f, 0};
    return NavSuccess;
}

// ---------------------------------------------------------------------------------------------
// Filter, costs and portals.

const NavRuntimeLink* dtNavMeshQuery::GetLiveRuntimeLink(NavPolyRef ref) const
{
    const dtMeshTile* tile = m_Mesh->GetTileByRef(ref);
    // A reference whose polygon index is below polyCount names a polygon stored in the tile, so it
    // cannot be a run-time link.
    if (!tile || m_Mesh->DecodePolyIdPoly(ref) < uint32_t(tile->header->polyCount))
        return nullptr;
    uint32_t userId;
    uint16_t linkType;
    int activated;
    // Only the verdict of GetLinkInfo matters here; the three values it fills in are dropped.
    if (!m_Mesh->GetLinkInfo(ref, &userId, &linkType, &activated))
        return nullptr;
    return m_Mesh->GetRuntimeLink(ref);
}

bool dtNavMeshQuery::PassFilter(NavPolyRef ref, const dtQueryFilter* filter) const
{
    // Without a filter nothing passes.
    if (!filter)
        return false;
    const dtMeshTile* tile;
    const NavPoly* poly;
    // One shared bit between the mask and the polygon's flags is enough.
    if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) == NavSuccess)
        return (filter->areaMask & poly->flags) != 0;
    if (const NavRuntimeLink* link = GetLiveRuntimeLink(ref))
        return link->area < 32 && (filter->areaMask & (1u << link->area)) != 0 && link->firstLink != -1;
    return false;
}

// Gives the cost per unit of distance inside a polygon. An off-mesh connection may carry its own
// factor, with -1 meaning it has none; otherwise the filter's factor for the area applies.
float dtNavMeshQuery::PolyCost(const dtQueryFilter* filter, const dtMeshTile* tile, const NavPoly* poly)
{
    if (poly->areaAndType >> 6 == 1)
    {
        // Off-mesh polygons sit together from offMeshBase on, in the order of offMeshCons: with a
        // base of 40, polygon 42 uses connection 2. The range test guards the array against a
        // polygon outside that block.
        const int index = int(poly - tile->polys) - tile->header->offMeshBase;
        if (index >= 0 && index < tile->header->offMeshConCount && tile->offMeshCons[index].costOverride != -1.0f)
            return tile->offMeshCons[index].costOverride;
    }
    // The mask keeps the index within 0..31 whatever area is stored.
    return filter->areaCosts[poly->GetArea() & 31];
}

float dtNavMeshQuery::GetCost(const dtQueryFilter* filter, NavPolyRef ref) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) == NavSuccess)
        return PolyCost(filter, tile, poly);
    if (const NavRuntimeLink* link = GetLiveRuntimeLink(ref))
        return link->costOverride != -1.0f ? link->costOverride : filter->areaCosts[link->area & 31];
    // A reference that no longer resolves gets a prohibitive cost instead of an error.
    return FLT_MAX;
}

// Both sides tile polygons: the link from one to the other names the edge and its shared part.
NavStatus dtNavMeshQuery::PolyPortalPoints(NavPolyRef from, const dtMeshTile* fromTile, const NavPoly* fromPoly, NavPolyRef to,
                                           const dtMeshTile* toTile, const NavPoly* toPoly, float* left, float* right)
{
    // When several links lead to the same polygon, the first one in the list is taken.
    const NavLink* link = nullptr;
    for (uint32_t l = fromPoly->firstLink; l != kNavNullLink; l = fromTile->links[l].next)
        if (fromTile->links[l].ref == to)
        {
            link = &fromTile->links[l];
            break;
        }
    if (!link)
        return NavFailure | NavInvalidParam;
    return LinkPortalPoints(*link, from, fromTile, fromPoly, toTile, toPoly, left, right);
}

// Writes the two ends of the passage that a link opens. For an off-mesh connection on either side
// the passage is a single point, so left and right come out equal.
NavStatus dtNavMeshQuery::LinkPortalPoints(const NavLink& link, NavPolyRef from, const dtMeshTile* fromTile, const NavPoly* fromPoly,
                                           const dtMeshTile* toTile, const NavPoly* toPoly, float* left, float* right)
{
    if (fromPoly->GetType() == kNavPolyTypeOffMeshConnection)
    {
        // Here the link's edge number tells which end of the connection is meant: 0 for its first
        // vertex, 1 for its second.
        const float* v = &fromTile->verts[fromPoly->verts[link.edge & 1] * 3];
        NavCopy(left, v);
        NavCopy(right, v);
        return NavSuccess;
    }
    if (toPoly->GetType() == kNavPolyTypeOffMeshConnection)
    {
        // The ground polygon's link does not say which end of the connection it touches. The
        // connection's link back to the ground polygon does, so the list is searched for that one,
        // and without it there is no portal.
        for (uint32_t l = toPoly->firstLink; l != kNavNullLink; l = toTile->links[l].next)
            if (toTile->links[l].ref == from)
            {
                const float* v = &toTile->verts[toPoly->verts[toTile->links[l].edge & 1] * 3];
                NavCopy(left, v);
                NavCopy(right, v);
                return NavSuccess;
            }
        return NavFailure | NavInvalidParam;
    }
    const int nv = fromPoly->vertCount;
    if (link.edge >= nv)
        return NavFailure | NavInvalidParam;
    const float* a = &fromTile->verts[fromPoly->verts[link.edge] * 3];
    const float* b = &fromTile->verts[fromPoly->verts[(link.edge + 1) % nv] * 3];
    NavCopy(left, a);
    NavCopy(right, b);
    // A link across a tile border may cover only part of the edge. With bmin 51 and bmax 204 on an
    // edge from x = 0 to x = 10, the portal runs from x = 2 to x = 8. Links inside a tile have
    // side 0xff and keep the full edge, as do links spanning 0..255.
    if (link.side != 0xff && !(link.bmin == 0 && link.bmax == 255))
    {
        float s = link.bmin * kQueryPortalByteScale, e = link.bmax * kQueryPortalByteScale;
        s = s < 0.0f ? 0.0f : s;
        // The byte scale is a rounded 1/255, so 255 times it can land just above 1; the clamp
        // keeps the point on the edge.
        e = e > 1.0f ? 1.0f : e;
        QueryLerp3(left, a, b, s);
        QueryLerp3(right, a, b, e);
    }
    return NavSuccess;
}

// Resolves both references first, each as a tile polygon or else as a run-time link, and fails if
// either is neither. The type outputs are optional and report a run-time link as 1, the same value
// as an off-mesh connection. They are filled before the portal is looked up, so they may be set
// even when the call then fails.
NavStatus dtNavMeshQuery::GetPortalPoints(NavPolyRef from, NavPolyRef to, float* left, float* right,
                                          unsigned char* fromType, unsigned char* toType) const
{
    const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
    const NavPoly *fromPoly = nullptr, *toPoly = nullptr;
    const bool fromIsPoly = m_Mesh->GetTileAndPolyByRef(from, &fromTile, &fromPoly) == NavSuccess;
    const NavRuntimeLink* fromLink = fromIsPoly ? nullptr : GetLiveRuntimeLink(from);
    if (!fromIsPoly && !fromLink)
        return NavFailure | NavInvalidParam;
    const bool toIsPoly = m_Mesh->GetTileAndPolyByRef(to, &toTile, &toPoly) == NavSuccess;
    const NavRuntimeLink* toLink = toIsPoly ? nullptr : GetLiveRuntimeLink(to);
    if (!toIsPoly && !toLink)
        return NavFailure | NavInvalidParam;
    if (fromType)
        *fromType = fromIsPoly ? uint8_t(fromPoly->areaAndType >> 6) : 1;
    if (toType)
        *toType = toIsPoly ? uint8_t(toPoly->areaAndType >> 6) : 1;

    if (fromIsPoly && toIsPoly)
        return PolyPortalPoints(from, fromTile, fromPoly, to, toTile, toPoly, left, right);

    // A run-time link on either side: its pool link toward the other names the end used.
    const int tileIndex = int(m_Mesh->DecodePolyIdTile(from));
    for (const NavLink* l = m_Mesh->GetFirstLink(tileIndex, from); l; l = m_Mesh->GetNextLink(tileIndex, l))
    {
        if (l->ref != to)
            continue;
        // If both sides are run-time links, the positions come from the one being left.
        const NavRuntimeLink* record = fromLink ? fromLink : toLink;
        const float* p = l->edge == 0 ? record->snappedStart : record->snappedEnd;
        NavCopy(left, p);
        NavCopy(right, p);
        return NavSuccess;
    }
    return NavFailure;
}

// ---------------------------------------------------------------------------------------------
// Sliced path search.

void dtNavMeshQuery::ClearSearch()
{
    m_Query = SearchState{};
}

// Starts a search and drops the one before it. The positions are copied, but the filter is kept by
// pointer and must stay alive until the path is finalized.
NavStatus dtNavMeshQuery::InitSlicedFindPath(NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                                             const float* endPos, const dtQueryFilter* filter)
{
    ClearSearch();
    // Set before the checks, so that an early return leaves a search that Update will not advance
    // and Finalize turns down.
    m_Query.status = NavFailure;
    m_Query.startRef = startRef;
    m_Query.endRef = endRef;
    if (startPos)
        NavCopy(m_Query.startPos, startPos);
    if (endPos)
        NavCopy(m_Query.endPos, endPos);
    m_Query.filter = filter;
    // A query without a main pool cannot search; positions from outside must be finite.
    if (!m_NodePool || !filter || !startPos || !endPos || !QueryFinite3(startPos) || !QueryFinite3(endPos))
        return NavFailure | NavInvalidParam;
    if (!startRef || !endRef || !m_Mesh->IsValidPolyRef(startRef) || !m_Mesh->IsValidPolyRef(endRef))
        return NavFailure | NavInvalidParam;
    if (!PassFilter(startRef, filter))
        return NavFailure;
    // Nothing to search: the nodes stay untouched and lastBestNode stays null. The Finalize
    // methods test for equal references themselves and write the single polygon.
    if (startRef == endRef)
    {
        m_Query.status = NavSuccess;
        return NavSuccess;
    }
    m_NodePool->Clear();
    m_OpenList->Clear();
    float closest[3];
    ClosestPointOnPoly(startRef, endPos, closest);
    NavNode* start = m_NodePool->GetNode(startRef);
    NavCopy(start->pos, startPos);
    start->cost = 0.0f;
    // The start has cost 0, so its total is the estimate alone. It also becomes the value that
    // later nodes must beat to count as closest to the goal.
    start->total = QueryDist3D(closest, endPos) * kQueryHeuristicScale;
    start->id = startRef;
    start->flags = kNavNodeOpen;
    m_OpenList->Push(start);
    m_Query.lastBestNode = start;
    m_Query.lastBestNodeCost = start->total;
    m_Query.status = NavInProgress;
    return m_Query.status;
}

// Estimates the distance left from the polygon's point nearest to the goal, not from where the
// path enters it. The result thus depends only on the polygon and the goal, which lets
// ExpandNeighbour store it with the node. A null poly means that ref may be a run-time link.
float dtNavMeshQuery::Heuristic(NavPolyRef ref, const dtMeshTile* tile, const NavPoly* poly) const
{
    float closest[3];
    if (poly)
    {
        // A level ground polygon in a tile without detail vertices: its detail triangles (or
        // its fan) are made of its own vertices, so any height found under a point of its edge
        // is the polygon's one height, which the edge point has already. Only the sign of a
        // zero height can differ, and the distance does not see it. A goal inside the polygon
        // keeps its own height unless a triangle is found under it: the full steps decide.
        if (!m_HeightQuery && poly->GetType() == kNavPolyTypeGround && tile->header->detailVertCount == 0 &&
            QueryLevelPoly(tile, poly) && !ClosestPointOnGroundBoundary(tile, poly, m_Query.endPos, closest))
            return QueryDist3D(closest, m_Query.endPos) * kQueryHeuristicScale;
        ClosestPointInPoly(tile, poly, m_Query.endPos, closest);
        return QueryDist3D(closest, m_Query.endPos) * kQueryHeuristicScale;
    }
    if (const NavRuntimeLink* link = GetLiveRuntimeLink(ref))
    {
        // A link can be left at either end, so the nearer one gives the estimate.
        const float ds = QueryDist3D(m_Query.endPos, link->snappedStart);
        const float de = QueryDist3D(m_Query.endPos, link->snappedEnd);
        return ds < de ? ds : de;
    }
    return 0.0f;
}

// Offers one neighbour to the search: checks it, finds its entry point, works out its cost, and
// opens it if this route is cheaper than the known one. link is null for entries of the mesh's
// link pool, whose portal is then found by reference.
void dtNavMeshQuery::ExpandNeighbour(const Expansion& from, const NavLink* link, NavPolyRef neighbourRef)
{
    NavNode* current = from.node;
    const dtMeshTile* tile = from.tile;
    const NavPoly* poly = from.poly;
    // Skips empty links and the step straight back to where the current node was reached from.
    if (!neighbourRef || neighbourRef == from.parentRef)
        return;
    // The bucket is worked out once and used for both the lookup and the insertion.
    const uint32_t bucket = m_NodePool->BucketOf(neighbourRef);
    NavNode* node = m_NodePool->FindInBucket(neighbourRef, bucket);
    const dtMeshTile* toTile = nullptr;
    const NavPoly* toPoly = nullptr;
    // An open or closed node whose polygon passed the filter in this update call passes it
    // still; any other is looked up and checked before it gets (or keeps) a node.
    const bool known = node && (node->flags & (kNavNodeOpen | kNavNodeClosed)) &&
                       m_NodeNotes[m_NodePool->GetNodeIdx(node) - 1].passedInUpdate == m_UpdateCount;
    if (!known)
    {
        if (m_Mesh->GetTileAndPolyByRef(neighbourRef, &toTile, &toPoly) != NavSuccess)
            toPoly = nullptr;
        if (toPoly ? (m_Query.filter->areaMask & toPoly->flags) == 0 : !PassFilter(neighbourRef, m_Query.filter))
            return;
        if (!node)
            node = m_NodePool->AddToBucket(neighbourRef, bucket);
        if (!node)
        {
            // Running out of nodes does not end the search. The flag stays in the status while the
            // nodes already in the pool are expanded further, and it reaches the caller with the
            // result.
            m_Query.status |= NavOutOfNodes;
            return;
        }
        m_NodeNotes[m_NodePool->GetNodeIdx(node) - 1].passedInUpdate = m_UpdateCount;
    }
    NodeNote& note = m_NodeNotes[m_NodePool->GetNodeIdx(node) - 1];
    // The entry point is chosen when the node is first reached. A later, cheaper route through
    // another polygon keeps this position, and its cost is measured to the same point.
    if (!(node->flags & (kNavNodeOpen | kNavNodeClosed)))
    {
        float left[3], right[3];
        // The polygon's own link to a neighbour met for the first time is the first in its list
        // with that reference, the one the portal lookup by reference would find.
        NavStatus portal;
        if (poly && toPoly)
            portal = link ? LinkPortalPoints(*link, current->id, tile, poly, toTile, toPoly, left, right)
                          : PolyPortalPoints(current->id, tile, poly, neighbourRef, toTile, toPoly, left, right);
        else
            portal = GetPortalPoints(current->id, neighbourRef, left, right, nullptr, nullptr);
        if (NavStatusFailed(portal))
            return;
        const float d[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Portals up to 0.01 long are treated as a point, which also avoids dividing by a length
        // near zero.
        if (dd > 0.0001f)
        {
            // Projects the current position onto the portal and stays 5% away from its ends. On a
            // portal from x = 0 to x = 10 with the current node at x = 12, t is 1.2, is cut to
            // 0.95, and the node is placed at x = 9.5.
            float t = ((current->pos[0] - left[0]) * d[0] + (current->pos[1] - left[1]) * d[1] +
                       (current->pos[2] - left[2]) * d[2]) /
                      dd;
            t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
            QueryLerp3(node->pos, left, right, t);
        }
        else
            NavCopy(node->pos, left);
    }
    // The stretch up to the portal lies in the polygon being left, so that polygon's factor
    // applies: 5 units at factor 2 add 10.
    float cost = current->cost + QueryDist3D(current->pos, node->pos) * from.leavingCost;
    float heuristic;
    if (neighbourRef == m_Query.endRef)
    {
        // The known path skipped the lookup above, so the polygon has to be fetched here for its
        // cost.
        if (known && m_Mesh->GetTileAndPolyByRef(neighbourRef, &toTile, &toPoly) != NavSuccess)
            toPoly = nullptr;
        const float entering = toPoly ? PolyCost(m_Query.filter, toTile, toPoly) : GetCost(m_Query.filter, neighbourRef);
        // Adds the last stretch from the entry point to the goal position at the goal polygon's
        // own factor. The cost is then complete, and the estimate is 0.
        cost += QueryDist3D(node->pos, m_Query.endPos) * entering;
        heuristic = 0.0f;
    }
    else
    {
        // A node reached before keeps the heuristic worked out then: it depends only on the
        // polygon and the goal position, which hold for the whole search.
        if (!(node->flags & (kNavNodeOpen | kNavNodeClosed)))
            note.heuristic = Heuristic(neighbourRef, toTile, toPoly);
        heuristic = note.heuristic;
    }
    // Remembers the node closest to the goal, so that a search that never reaches it can still
    // return a path towards it. On a tie the earlier node stays.
    if (heuristic < m_Query.lastBestNodeCost)
    {
        m_Query.lastBestNodeCost = heuristic;
        m_Query.lastBestNode = node;
    }
    const float total = cost + heuristic;
    // An equal total changes nothing; only a strictly cheaper route replaces the parent.
    if ((node->flags & (kNavNodeOpen | kNavNodeClosed)) && total >= node->total)
        return;
    node->SetParent(from.nodeIndex);
    node->id = neighbourRef;
    node->cost = cost;
    node->total = total;
    // A closed node that turns out cheaper is opened again, so that the saving reaches its
    // neighbours too.
    node->flags &= ~kNavNodeClosed;
    if (node->flags & kNavNodeOpen)
        m_OpenList->Modify(node);
    else
    {
        node->flags |= kNavNodeOpen;
        m_OpenList->Push(node);
    }
}

// Expands at most maxIterations nodes and returns the status. It can be called again while that is
// in progress; once the search has ended, it just repeats the final status.
NavStatus dtNavMeshQuery::UpdateSlicedFindPath(int maxIterations, int* doneIterations)
{
    if (doneIterations)
        *doneIterations = 0;
    if (!NavStatusInProgress(m_Query.status))
        return m_Query.status;
    // The mesh can change between calls, so both ends are checked again each time.
    if (!m_Mesh->IsValidPolyRef(m_Query.startRef) || !m_Mesh->IsValidPolyRef(m_Query.endRef))
    {
        m_Query.status = NavFailure;
        return m_Query.status;
    }
    // This call's number; when the count comes round to 0 again, no node keeps an older call's.
    if (++m_UpdateCount == 0)
    {
        // Without this reset, a stamp left from long ago could match a reused number and let a
        // polygon skip its filter check.
        for (int i = 0; i < m_NodePool->GetMaxNodes(); ++i)
            m_NodeNotes[i].passedInUpdate = 0;
        m_UpdateCount = 1;
    }
    // The low 24 bits carry detail flags such as NavOutOfNodes. They are kept when the state in
    // the high bits changes.
    const NavStatus details = 0x00FFFFFFu;
    int iterations = 0;
    while (iterations < maxIterations && !m_OpenList->Empty())
    {
        NavNode* best = m_OpenList->Pop();
        best->flags = (best->flags & ~kNavNodeOpen) | kNavNodeClosed;
        ++iterations;
        // The search ends when the goal is taken from the queue, not when it is first seen,
        // because a cheaper route to it may turn up until then.
        if (best->id == m_Query.endRef)
        {
            m_Query.lastBestNode = best;
            m_Query.status = NavSuccess | (m_Query.status & details);
            if (doneIterations)
                *doneIterations = iterations;
            return m_Query.status;
        }
        const NavPolyRef ref = best->id;
        const dtMeshTile* tile = nullptr;
        const NavPoly* poly = nullptr;
        if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) != NavSuccess)
        {
            // No polygon with a live run-time link is a normal case: the tile is kept and poly
            // stays null. If neither exists, the place has gone from the mesh since the node was
            // opened, and the search fails.
            poly = nullptr;
            tile = GetLiveRuntimeLink(ref) ? m_Mesh->GetTileByRef(ref) : nullptr;
        }
        if (!tile)
        {
            m_Query.status = NavFailure;
            return m_Query.status;
        }
        NavPolyRef parentRef = 0;
        if (const NavNode* parent = m_NodePool->GetNodeAtIdx(best->GetParent()))
        {
            parentRef = parent->id;
            // A valid polygon has its tile; a run-time link needs its tile looked up.
            const bool stillThere = m_Mesh->IsValidPolyRef(parentRef) ||
                                    (m_Mesh->GetTileByRef(parentRef) && GetLiveRuntimeLink(parentRef));
            if (!stillThere)
            {
                m_Query.status = NavFailure;
                return m_Query.status;
            }
        }
        // The factor of the polygon being left is the same for every neighbour.
        const Expansion from{best, m_NodePool->GetNodeIdx(best), tile, poly, parentRef,
                             poly ? PolyCost(m_Query.filter, tile, poly) : GetCost(m_Query.filter, ref)};
        const int tileIndex = int(m_Mesh->DecodePolyIdTile(ref));
        // The mesh's link pool comes first and is the only source of neighbours for a run-time
        // link. A polygon's own links follow, passed along so that their portals need no search.
        for (const NavLink* l = m_Mesh->GetFirstLink(tileIndex, ref); l; l = m_Mesh->GetNextLink(tileIndex, l))
            ExpandNeighbour(from, nullptr, l->ref);
        if (poly)
            for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
                ExpandNeighbour(from, &tile->links[l], tile->links[l].ref);
    }
    // The queue ran dry without reaching the goal. This still counts as success;
    // FinalizeSlicedFindPath sees that the best node is not the goal and adds NavPartialResult.
    if (m_OpenList->Empty())
        m_Query.status = NavSuccess | (m_Query.status & details);
    if (doneIterations)
        *doneIterations = iterations;
    return m_Query.status;
}

// Writes the references from the start to last. The parent links in the pool are turned round for
// this, so the chain can be written only once per search. If the buffer is short, the part nearest
// the start is kept.
NavStatus dtNavMeshQuery::WriteChain(NavNodePool& pool, NavNode* last, NavPolyRef* path, int* pathCount, int maxPath)
{
    // Reverse the parent links so that the chain runs from the start.
    NavNode* prev = nullptr;
    NavNode* node = last;
    do
    {
        NavNode* next = pool.GetNodeAtIdx(node->GetParent());
        // prev is null on the first pass, which gives last the parent index 0 and ends the second
        // loop there. For A, B, C with C last, the parents C to B to A become A to B to C, and
        // prev ends at A.
        node->SetParent(pool.GetNodeIdx(prev));
        prev = node;
        node = next;
    } while (node);
    NavStatus status = 0;
    int n = 0;
    for (node = prev; node; node = pool.GetNodeAtIdx(node->GetParent()))
    {
        if (n >= maxPath)
        {
            status |= NavBufferTooSmall;
            break;
        }
        path[n++] = node->id;
        // A path that exactly fills the buffer is flagged as well; WriteStartOnly follows the same
        // rule when maxPath is 1.
        if (n >= maxPath)
        {
            status |= NavBufferTooSmall;
            break;
        }
    }
    *pathCount = n;
    return status;
}

// Covers a search that starts and ends in the same polygon. With no room it leaves pathCount
// alone, so callers set that to 0 first.
NavStatus dtNavMeshQuery::WriteStartOnly(NavPolyRef* path, int* pathCount, int maxPath) const
{
    if (maxPath < 1)
        return NavBufferTooSmall;
    path[0] = m_Query.startRef;
    *pathCount = 1;
    return maxPath == 1 ? NavBufferTooSmall : 0;
}

// Collects the result and resets the search. A search still in progress is accepted too and yields
// the path to the node closest to the goal so far.
NavStatus dtNavMeshQuery::FinalizeSlicedFindPath(NavPolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavStatusFailed(m_Query.status) || (!m_Query.lastBestNode && m_Query.startRef != m_Query.endRef) ||
        m_Query.status == 0)
    {
        ClearSearch();
        return NavFailure;
    }
    NavStatus details = m_Query.status & 0x00FFFFFFu;
    if (m_Query.startRef == m_Query.endRef)
        details |= WriteStartOnly(path, pathCount, maxPath);
    else
    {
        if (m_Query.lastBestNode->id != m_Query.endRef)
            details |= NavPartialResult;
        details |= WriteChain(*m_NodePool, m_Query.lastBestNode, path, pathCount, maxPath);
    }
    ClearSearch();
    return NavSuccess | details;
}

// Ends the path at the last polygon of an earlier path that this search also has a node for. With
// an existing path A, B, C, D and nodes for A, B and C, the result leads from the start to C. An
// empty existing path is refused before the search is touched, so the search can go on.
NavStatus dtNavMeshQuery::FinalizeSlicedFindPathPartial(const NavPolyRef* existing, int existingSize, NavPolyRef* path,
                                                        int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (existingSize <= 0 || !existing)
        return NavFailure;
    if (NavStatusFailed(m_Query.status) || m_Query.status == 0)
    {
        ClearSearch();
        return NavFailure;
    }
    NavStatus details = m_Query.status & 0x00FFFFFFu;
    if (m_Query.startRef == m_Query.endRef)
        details |= WriteStartOnly(path, pathCount, maxPath);
    else
    {
        NavNode* node = nullptr;
        // Runs from the far end, so the first hit is the furthest reuse of the earlier path.
        for (int i = existingSize - 1; i >= 0 && !node; --i)
            node = m_NodePool->FindNode(existing[i]);
        if (!node)
            return NavFailure;
        details |= WriteChain(*m_NodePool, node, path, pathCount, maxPath);
    }
    ClearSearch();
    return NavSuccess | details;
}

// ---------------------------------------------------------------------------------------------
// Position queries.

namespace
{
// Keeps the nearest passing polygon over the batches handed to Process. The query, filter and
// centre are held by reference or pointer and must outlive the object.
class NearestOfQuery : public dtQueryCallback
{
public:
    NearestOfQuery(const dtNavMeshQuery& query, const dtQueryFilter* filter, const float* center)
        : m_Query(query), m_Filter(filter), m_Center(center)
    {
    }
    void Process(const dtMeshTile*, const NavPolyRef* refs, const NavPoly* const* polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            if (!m_Filter || (m_Filter->areaMask & polys[i]->flags) == 0)
                continue;
            float closest[3];
            if (m_Query.ClosestPointOnPoly(refs[i], m_Center, closest) != NavSuccess)
                continue;
            const float d = NavDistSqr3D(m_Center, closest);
            // ref, point and distance change together. On equal distance the polygon seen first
            // stays.
            if (d < m_Distance)
            {
                m_Distance = d;
                ref = refs[i];
                NavCopy(point, closest);
            }
        }
    }
    NavPolyRef ref = 0;
    float point[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& m_Query;
    const dtQueryFilter* m_Filter;
    const float* m_Center;
    float m_Distance = FLT_MAX;
};
} // namespace

// Returns NavSuccess even when nothing was found; callers must check nearestRef for 0, in which
// case the point is (0, 0, 0).
NavStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* extents, const dtQueryFilter* filter,
                                          NavPolyRef* nearestRef, float* nearestPt) const
{
    NearestOfQuery collector(*this, filter, center);
    // Non-finite or negative sizes from scripts find nothing.
    const bool usable = QueryFinite3(center) && QueryFinite3(extents) && extents[0] >= 0.0f && extents[1] >= 0.0f &&
                        extents[2] >= 0.0f;
    if (usable)
        m_Mesh->QueryPolygons(center, extents, collector);
    if (nearestRef)
        *nearestRef = collector.ref;
    if (nearestPt)
        NavCopy(nearestPt, collector.point);
    return NavSuccess;
}

// Returns true when pos is inside the polygon and is handed back unchanged, height included.
// Returns false when closest was moved to the boundary.
bool dtNavMeshQuery::ClosestPointOnGroundBoundary(const dtMeshTile* tile, const NavPoly* poly, const float* pos,
                                                  float* closest) const
{
    float verts[kNavMaxPolyVerts * 3], edged[kNavMaxPolyVerts], edget[kNavMaxPolyVerts];
    const int nv = QueryGatherVerts(tile, poly, verts);
    // Without an edge to measure against, the lone vertex is the answer, or pos itself if there
    // are no vertices.
    if (nv < 2)
    {
        NavCopy(closest, nv == 1 ? verts : pos);
        return nv == 0;
    }
    if (NavDistancePtPolyEdgesSqr(pos, verts, nv, edged, edget))
    {
        NavCopy(closest, pos);
        return true;
    }
    int best = 0;
    for (int i = 1; i < nv; ++i)
        if (edged[i] < edged[best])
            best = i;
    // edget says how far along its edge the nearest point lies: 0.4 on an edge from x = 0 to x =
    // 10 gives x = 4.
    QueryLerp3(closest, &verts[best * 3], &verts[((best + 1) % nv) * 3], edget[best]);
    return false;
}

// The common entry check of the position queries. Only tile polygons pass, and pos must be neither
// null nor non-finite.
bool dtNavMeshQuery::LookUpAt(NavPolyRef ref, const float* pos, const dtMeshTile** tile, const NavPoly** poly) const
{
    return m_Mesh->GetTileAndPolyByRef(ref, tile, poly) == NavSuccess && pos && QueryFinite3(pos);
}

NavStatus dtNavMeshQuery::ClosestPointOnPoly(NavPolyRef ref, const float* pos, float* closest) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (!LookUpAt(ref, pos, &tile, &poly))
        return NavFailure | NavInvalidParam;
    ClosestPointInPoly(tile, poly, pos, closest);
    return NavSuccess;
}

// Finds the nearest point in two steps: first the position within the outline, then the height of
// the surface there. An off-mesh connection has no surface, so its nearer end is the answer.
void dtNavMeshQuery::ClosestPointInPoly(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* closest) const
{
    if (poly->GetType() == kNavPolyTypeOffMeshConnection)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        NavCopy(closest, NavDistSqr3D(pos, v0) < NavDistSqr3D(pos, v1) ? v0 : v1);
        return;
    }
    ClosestPointOnGroundBoundary(tile, poly, pos, closest);
    float h;
    // The height is asked for at the moved point, not at pos, which may lie outside the polygon.
    // If no height is found, the one from the boundary step stays.
    if (QueryFinite3(closest) && PolyHeight(tile, poly, closest, &h) == NavSuccess)
        closest[1] = h;
    else if (tile->header->flags & kNavTileNoDetail)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        // A tile without detail has no triangles to ask, so the polygon is split into a fan round
        // its first vertex: a quad gives 0, 1, 2 and 0, 2, 3.
        for (int i = 2; i < poly->vertCount; ++i)
            if (NavClosestHeightPointTriangle(closest, v0, &tile->verts[poly->verts[i - 1] * 3],
                                              &tile->verts[poly->verts[i] * 3], h))
            {
                closest[1] = h;
                break;
            }
    }
}

// Unlike ClosestPointOnPoly, this does not correct the height: an edge point gets the height of
// the straight edge, and a point inside keeps its own.
NavStatus dtNavMeshQuery::ClosestPointOnPolyBoundary(NavPolyRef ref, const float* pos, float* closest) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (!LookUpAt(ref, pos, &tile, &poly))
        return NavFailure | NavInvalidParam;
    ClosestPointOnGroundBoundary(tile, poly, pos, closest);
    return NavSuccess;
}

NavStatus dtNavMeshQuery::GetPolyHeight(NavPolyRef ref, const float* pos, float* height) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (!LookUpAt(ref, pos, &tile, &poly))
        return NavFailure | NavInvalidParam;
    return PolyHeight(tile, poly, pos, height);
}

// Takes the height from the first source that applies: the ends of an off-mesh connection, the
// attached height query, or the detail triangles. height may be null if only the status matters.
NavStatus dtNavMeshQuery::PolyHeight(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* height) const
{
    if (poly->GetType() == kNavPolyTypeOffMeshConnection)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        const float ds = QueryDist3D(pos, v0), de = QueryDist3D(pos, v1);
        // Blends the end heights by the distances to both ends: with heights 0 and 10 and
        // distances 3 and 1, the result is 7.5. If both distances are 0, the first end's height is
        // used to avoid dividing by zero.
        if (height)
            *height = ds + de > 0.0f ? v0[1] + (v1[1] - v0[1]) * ds / (ds + de) : v0[1];
        return NavSuccess;
    }
    if (m_HeightQuery)
    {
        // Starts from the height of pos, so that h has a defined value even if the height query
        // leaves it alone; it is handed out whatever the status.
        float h = pos[1];
        const NavStatus status = m_HeightQuery->GetHeight(tile, poly, pos, &h);
        if (height)
            *height = h;
        return status;
    }
    // ClosestPointInPoly meets this failure with its own triangle fan.
    if (tile->header->flags & kNavTileNoDetail)
        return NavFailure;
    // Detail meshes share the polygon's index within the tile.
    const int ip = int(poly - tile->polys);
    if (ip >= tile->header->detailMeshCount || tile->detailMeshes[ip].triCount == 0)
        return NavFailure | NavInvalidParam;
    const NavPolyDetail& dm = tile->detailMeshes[ip];
    for (int j = 0; j < dm.triCount; ++j)
    {
        const float* v[3];
        NavDetailTriangle(tile, poly, dm, j, v);
        float h;
        if (NavClosestHeightPointTriangle(pos, v[0], v[1], v[2], h))
        {
            if (height)
                *height = h;
            return NavSuccess;
        }
    }
    return NavFailure | NavInvalidParam;
}

uint32_t dtNavMeshQuery::GetPolyFlags(NavPolyRef ref) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    // An unresolved reference gives 0xFFFF, not 0, so a test for zero flags does not detect it.
    if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) != NavSuccess)
        return 0xFFFF;
    return poly->flags;
}

// Returns 1 and the edge's two ends, or 0 with the outputs untouched. The last edge wraps round to
// vertex 0.
int dtNavMeshQuery::GetPolyEdge(NavPolyRef ref, int edge, float* start, float* end) const
{
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) != NavSuccess || edge < 0 || edge >= poly->vertCount)
        return 0;
    NavCopy(start, &tile->verts[poly->verts[edge] * 3]);
    NavCopy(end, &tile->verts[poly->verts[(edge + 1) % poly->vertCount] * 3]);
    return 1;
}

// Lists the parts of the polygon's outline that are walls, six floats per segment. When
// segmentRefs is given, passages are listed too, with the neighbour's reference, and walls get 0.
NavStatus dtNavMeshQuery::GetPolyWallSegments(NavPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                              NavPolyRef* segmentRefs, int* segmentCount, int maxSegments) const
{
    *segmentCount = 0;
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly) != NavSuccess || !filter)
        return NavFailure | NavInvalidParam;
    NavStatus status = NavSuccess;
    int n = 0;
    const bool storeRefs = segmentRefs != nullptr;
    auto emit = [&](const float* a, const float* b, float s, float e, NavPolyRef segRef) {
        // A full buffer does not stop the walk; further segments are dropped and the status says
        // so.
        if (n >= maxSegments || !segmentVerts)
        {
            status |= NavBufferTooSmall;
            return;
        }
        QueryLerp3(&segmentVerts[n * 6], a, b, s);
        QueryLerp3(&segmentVerts[n * 6 + 3], a, b, e);
        if (storeRefs)
            segmentRefs[n] = segRef;
        ++n;
    };
    struct Interval
    {
        int lo, hi;
        NavPolyRef ref;
    };
    const NavPolyRef base = m_Mesh->GetPolyRefBase(tile);
    const int nv = poly->vertCount;
    for (int j = 0; j < nv; ++j)
    {
        const float* a = &tile->verts[poly->verts[j] * 3];
        const float* b = &tile->verts[poly->verts[(j + 1) % nv] * 3];
        const uint16_t nei = poly->neis[j];
        if (nei & kNavExtLink)
        {
            // The portals of the edge, sorted by where they start, between two sentinels.
            const int kMaxIntervals = 16;
            Interval ints[kMaxIntervals + 2];
            int count = 0;
            // Insertion sort by start. An entry goes behind those with an equal start, so the
            // closing sentinel ends up last even if a portal begins at 255.
            auto insert = [&](int lo, int hi, NavPolyRef r) {
                if (count >= kMaxIntervals + 2)
                    return;
                int at = 0;
                while (at < count && lo >= ints[at].lo)
                    ++at;
                for (int k = count; k > at; --k)
                    ints[k] = ints[k - 1];
                ints[at] = Interval{lo, hi, r};
                ++count;
            };
            int portals = 0;
            for (uint32_t l = poly->firstLink; l != kNavNullLink; l = tile->links[l].next)
            {
                const NavLink& link = tile->links[l];
                // Stopping at kMaxIntervals portals keeps two places free for the sentinels.
                if (link.edge != j || portals >= kMaxIntervals)
                    continue;
                const dtMeshTile* nt;
                const NavPoly* np;
                // A portal the filter rejects is left out, and its stretch of the edge then shows
                // up as a wall.
                if (m_Mesh->GetTileAndPolyByRef(link.ref, &nt, &np) != NavSuccess || (filter->areaMask & np->flags) == 0)
                    continue;
                insert(link.bmin, link.bmax, link.ref);
                ++portals;
            }
            insert(-1, 0, 0);
            insert(255, 256, 0);
            // Each gap between neighbouring intervals is a wall. Portals 51..102 and 153..204
            // leave walls at 0 to 0.2, 0.4 to 0.6 and 0.8 to 1 of the edge. One portal over 0..255
            // touches both sentinels and leaves none.
            for (int k = 1; k < count; ++k)
            {
                if (storeRefs && ints[k].ref)
                    emit(a, b, ints[k].lo / 255.0f, ints[k].hi / 255.0f, ints[k].ref);
                if (ints[k - 1].hi != ints[k].lo)
                    emit(a, b, ints[k - 1].hi / 255.0f, ints[k].lo / 255.0f, 0);
            }
        }
        else if (nei != 0)
        {
            // Neighbours inside the tile are stored as index plus one, with 0 for no neighbour: a
            // value of 5 means polygon 4.
            const NavPolyRef neighbour = base | NavPolyRef(nei - 1);
            if (storeRefs)
                emit(a, b, 0.0f, 1.0f, neighbour);
            else if (!PassFilter(neighbour, filter))
                emit(a, b, 0.0f, 1.0f, 0);
        }
        else
            emit(a, b, 0.0f, 1.0f, 0);
    }
    *segmentCount = n;
    return status;
}
