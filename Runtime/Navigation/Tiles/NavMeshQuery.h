#pragma once

// Queries over one live tiled mesh: the A* polygon search run in slices across frames, portal
// points between neighbours, and the position queries (nearest polygon, closest points,
// surface heights). A query object holds one search at a time and serves one thread; one made
// with 0 search nodes runs only the queries that need no main node pool.

#include "Navigation/Tiles/NavStatus.h"
#include "Navigation/Tiles/NavTileFormat.h"

class dtNavMesh;
class dtHeightQuery;
class NavNodePool;
class NavNodeQueue;
struct NavNode;
struct dtMeshTile;
struct NavPoly;
struct NavLink;

// Which polygons may be entered and what each area costs per unit of distance.
struct dtQueryFilter
{
    float areaCosts[32];
    uint32_t areaMask;

    dtQueryFilter() : areaMask(0xFFFFFFFFu)
    {
        for (float& cost : areaCosts)
            cost = 1.0f;
    }
};

class dtNavMeshQuery
{
public:
    // The query over `mesh` with `maxNodes` search nodes (0: no main pool), or null when its
    // memory cannot be had.
    static dtNavMeshQuery* Create(const dtNavMesh* mesh, int maxNodes);
    static void Destroy(dtNavMeshQuery* query);

    // Ground heights come from this query when set (not owned).
    void SetHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtNavMesh* GetMesh() const { return m_Mesh; }

    // Sliced path search.
    NavStatus InitSlicedFindPath(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                                 const dtQueryFilter* filter);
    NavStatus UpdateSlicedFindPath(int maxIterations, int* doneIterations);
    NavStatus FinalizeSlicedFindPath(NavPolyRef* path, int* pathCount, int maxPath);
    NavStatus FinalizeSlicedFindPathPartial(const NavPolyRef* existing, int existingSize, NavPolyRef* path, int* pathCount,
                                            int maxPath);

    NavStatus GetPortalPoints(NavPolyRef from, NavPolyRef to, float* left, float* right, unsigned char* fromType,
                              unsigned char* toType) const;
    bool PassFilter(NavPolyRef ref, const dtQueryFilter* filter) const;
    float GetCost(const dtQueryFilter* filter, NavPolyRef ref) const;

    // Position queries.
    NavStatus findNearestPoly(const float* center, const float* extents, const dtQueryFilter* filter, NavPolyRef* nearestRef,
                              float* nearestPt) const;
    NavStatus ClosestPointOnPoly(NavPolyRef ref, const float* pos, float* closest) const;
    NavStatus ClosestPointOnPolyBoundary(NavPolyRef ref, const float* pos, float* closest) const;
    NavStatus GetPolyHeight(NavPolyRef ref, const float* pos, float* height) const;
    uint32_t GetPolyFlags(NavPolyRef ref) const;
    int GetPolyEdge(NavPolyRef ref, int edge, float* start, float* end) const;

    // Straight paths and ray casts over the surface.
    NavStatus FindStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathSize,
                               float* straightPath, unsigned char* straightPathFlags, NavPolyRef* straightPathRefs,
                               int* straightPathCount, int maxStraightPath) const;
    NavStatus Raycast(NavPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter, float* t,
                      float* hitPos, float* hitNormal, NavPolyRef* path, int* pathCount, int maxPath) const;
    NavStatus RaycastWithCost(NavPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter,
                              float* t, float* hitNormal, uint32_t* hitFlags, float* cost, float* hitHeight) const;
    NavStatus MoveAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter,
                               float* resultPos, NavPolyRef* visited, int* visitedCount, int maxVisited) const;
    NavStatus FindLocalNeighbourhood(NavPolyRef startRef, const float* centerPos, float radius, const dtQueryFilter* filter,
                                     NavPolyRef* resultRefs, NavPolyRef* resultParents, int* resultCount,
                                     int maxResult) const;
    // Runs on the main pool: not between the slices of a search of this query.
    NavStatus FindClosestEdge(NavPolyRef startRef, const float* pos, const dtQueryFilter* filter, uint32_t* hitFlags,
                              float* normal, float* edgePos);
    // Wall and portal segments of one polygon (6 floats each).
    NavStatus GetPolyWallSegments(NavPolyRef ref, const dtQueryFilter* filter, float* segmentVerts, NavPolyRef* segmentRefs,
                                  int* segmentCount, int maxSegments) const;

    bool IsInProgress() const { return (m_Query.status & NavInProgress) != 0; }

private:
    dtNavMeshQuery() = default;
    ~dtNavMeshQuery();
    NavStatus SetUp(const dtNavMesh* mesh, int maxNodes);

    // A live run-time link reference (not a tile polygon).
    const struct NavRuntimeLink* GetLiveRuntimeLink(NavPolyRef ref) const;
    // The search's steps take the tile and polygon of each reference looked up once; a null
    // polygon stands for a run-time link, which the reference-based calls handle.
    float Heuristic(NavPolyRef ref, const dtMeshTile* tile, const NavPoly* poly) const;
    // The node being expanded, its pool index + 1, its tile and polygon, its parent's reference
    // and the cost factor of leaving it, worked out once for all its neighbours.
    struct Expansion
    {
        NavNode* node;
        uint32_t nodeIndex;
        const dtMeshTile* tile;
        const NavPoly* poly;
        NavPolyRef parentRef;
        float leavingCost;
    };
    // `link`: the expanded polygon's own link to the neighbour, or null for a pool link.
    void ExpandNeighbour(const Expansion& from, const NavLink* link, NavPolyRef neighbourRef);
    static float PolyCost(const dtQueryFilter* filter, const dtMeshTile* tile, const NavPoly* poly);
    // The portal of one link of `fromPoly` toward `toPoly`.
    static NavStatus LinkPortalPoints(const NavLink& link, NavPolyRef from, const dtMeshTile* fromTile, const NavPoly* fromPoly,
                                      const dtMeshTile* toTile, const NavPoly* toPoly, float* left, float* right);
    static NavStatus PolyPortalPoints(NavPolyRef from, const dtMeshTile* fromTile, const NavPoly* fromPoly, NavPolyRef to,
                                      const dtMeshTile* toTile, const NavPoly* toPoly, float* left, float* right);
    void ClosestPointInPoly(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* closest) const;
    NavStatus PolyHeight(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* height) const;
    // Reverses the parent chain ending at `last` and writes it from its start.
    static NavStatus WriteChain(NavNodePool& pool, NavNode* last, NavPolyRef* path, int* pathCount, int maxPath);
    NavStatus WriteStartOnly(NavPolyRef* path, int* pathCount, int maxPath) const;
    void ClearSearch();
    // The tile and polygon of a valid reference, queried at a finite position.
    bool LookUpAt(NavPolyRef ref, const float* pos, const dtMeshTile** tile, const NavPoly** poly) const;
    // Ground polygon: the position inside it, else the nearest edge point (3D). True when the
    // point is the position itself.
    bool ClosestPointOnGroundBoundary(const dtMeshTile* tile, const NavPoly* poly, const float* pos, float* closest) const;

    struct SearchState
    {
        NavStatus status;
        NavNode* lastBestNode;
        float lastBestNodeCost;
        NavPolyRef startRef;
        NavPolyRef endRef;
        float startPos[3];
        float endPos[3];
        const dtQueryFilter* filter;
    };

    const dtNavMesh* m_Mesh = nullptr;
    const dtHeightQuery* m_HeightQuery = nullptr;
    SearchState m_Query{};
    NavNodePool* m_TinyNodePool = nullptr;
    NavNodePool* m_NodePool = nullptr;
    NavNodeQueue* m_OpenList = nullptr;
    // What the search keeps of each main-pool node, by node index: its heuristic, worked out on
    // the node's first visit, and the update call in which its polygon last passed the filter.
    // Within one update call the mesh and the filter cannot change, so a node that passed then
    // is not looked up again in that call; a later call looks it up afresh.
    struct NodeNote
    {
        float heuristic;
        uint32_t passedInUpdate;
    };
    NodeNote* m_NodeNotes = nullptr;
    // Counts the update calls; 0 is never a call's number.
    uint32_t m_UpdateCount = 0;
};
