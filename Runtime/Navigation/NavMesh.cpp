/*
 * Turns a stored tile set into a live mesh with its query and answers path, ray and
 * nearest-position questions against it. Create starts from Clear, then builds the mesh, the query
 * over it and, where needed, the height query attached to that query. Path, ray and edge questions
 * first snap their points to a polygon through FindNearest, whose search box Create takes from the
 * first tile; polygon 0 means no answer. Without a query the path methods return 0 and the hit
 * methods give a no-hit record. The asset owns the three live objects, and the manager is told
 * before the mesh is deleted.
 */
#include "Navigation/NavMesh.h"

#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshManager.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"
#include "Navigation/Tiles/NavMeshQuery.h"

#include "Foundation/Logging/LogAssert.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "ObjectModel/PPtr.h"

#include <cmath>
#include <limits>
#include <new>

ORBEL_IMPLEMENT_CLASS(NavMesh)

template<class TransferFunction> void HeightmapData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position");
    // The struct holds a bare instance ID, while the stored form is an object reference. The
    // temporary PPtr carries the ID out when writing, and the copy back afterwards takes over the
    // ID that reading produced.
    PPtr<Object> data(terrainData);
    transfer.Transfer(data, "terrainData");
    terrainData = data.GetInstanceID();
}

template<class TransferFunction> void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    // The byte array can end at any offset, so the stream is aligned before the heightmaps. Moving
    // or dropping this step changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

namespace
{
const float kInf = std::numeric_limits<float>::infinity();
const int kAssetQueryNodes = 2048;

float Distance(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Reads three consecutive floats, so the pointer must have at least three elements left.
Vector3f ToVector(const float* p)
{
    return Vector3f{p[0], p[1], p[2]};
}
} // namespace

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

NavMesh::~NavMesh()
{
    Clear();
}

void NavMesh::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    // A level wakes its managers before its assets: when the scene's settings already put the
    // crowd on this asset's mesh, the rebuilt mesh goes back to the crowd.
    NavMeshManager* manager = GetNavMeshManager();
    // Must be worked out before Create, whose Clear makes the manager forget the old mesh and
    // deletes it. The test for a null m_TileMesh keeps an asset with no mesh from matching a crowd
    // that has none either.
    const bool underCrowd = manager && m_TileMesh && manager->GetCrowdTileMesh() == m_TileMesh;
    Create();
    if (underCrowd)
        manager->LoadNavMesh(m_TileMesh, m_HeightMeshQuery);
}

// Takes the live objects down in order of dependence: the manager lets go while the mesh still
// exists, the query drops its height query, and the query goes before the mesh it reads. The
// pointers end up null, so a second call finds nothing to delete.
void NavMesh::Clear()
{
    if (m_TileMesh)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->ForgetMesh(m_TileMesh);
    if (m_Query)
        m_Query->SetHeightQuery(nullptr);
    dtNavMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    if (m_TileMesh)
    {
        // The object was built by placement new in a NavAllocMayFail block, so the destructor and
        // the release are two separate steps; a plain delete would not match that allocation.
        m_TileMesh->~dtNavMesh();
        NavFree(m_TileMesh);
        m_TileMesh = nullptr;
    }
    if (m_HeightMeshQuery)
    {
        m_HeightMeshQuery->~HeightMeshQuery();
        NavFree(m_HeightMeshQuery);
        m_HeightMeshQuery = nullptr;
    }
}

void NavMesh::Create()
{
    Clear();
    // An asset without stored data is a valid empty state: it stays cleared and logs nothing.
    if (m_MeshData.empty())
        return;
    void* block = NavAllocMayFail(sizeof(dtNavMesh));
    if (!block)
    {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        return;
    }
    m_TileMesh = new (block) dtNavMesh();
    // The mesh object is already constructed here, so a failed load goes through Clear, which
    // destroys it and returns its block.
    if (NavStatusFailed(dtNavMesh::LoadTileSet(*m_TileMesh, m_MeshData.data(), m_MeshData.size())))
    {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Clear();
        return;
    }
    // A set that loads but has room for no tiles is dropped without an error, which leaves the
    // same state as empty data.
    if (m_TileMesh->GetMaxTiles() == 0)
    {
        Clear();
        return;
    }
    m_Query = dtNavMeshQuery::Create(m_TileMesh, kAssetQueryNodes);
    if (!m_Query)
    {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Clear();
        return;
    }
    const dtMeshTile* tile = m_TileMesh->GetTile(0);
    const NavTileHeader* header = tile ? tile->header : nullptr;
    if (!header)
    {
        // Without a header in the first tile there are no agent sizes to read, so the box falls
        // back to one unit each way. The query stays usable, but no height query is attached.
        m_QueryExtents = Vector3f{1.0f, 1.0f, 1.0f};
        return;
    }
    // The search box follows the size the mesh was built for: radius sideways, height up and down.
    // With radius 0.5 and height 2, FindNearest looks 0.5 along x and z and 2 along y.
    m_QueryExtents = Vector3f{header->walkableRadius, header->walkableHeight, header->walkableRadius};
    if ((header->flags & 1u) || !m_Heightmaps.empty())
    {
        if (!m_HeightMeshQuery)
        {
            void* queryBlock = NavAllocMayFail(sizeof(HeightMeshQuery));
            // Running out of memory here keeps the mesh and the plain query; only the finer
            // heights are lost.
            if (!queryBlock)
                return;
            m_HeightMeshQuery = new (queryBlock) HeightMeshQuery();
        }
        // The height query gets the climb with five percent on top, so a walkableClimb of 0.4 is
        // passed as 0.42. It also receives the address of m_Heightmaps.
        m_HeightMeshQuery->Init(&m_Heightmaps, header->walkableClimb * 1.05f);
        m_Query->SetHeightQuery(m_HeightMeshQuery);
    }
}

uint32_t NavMesh::FindNearest(const Vector3f& position, const dtQueryFilter& filter, float* nearest) const
{
    if (!m_Query)
        return 0;
    NavPolyRef ref = 0;
    const float extents[3] = {m_QueryExtents.x, m_QueryExtents.y, m_QueryExtents.z};
    // Passing &position.x as an array relies on x, y and z lying next to each other in Vector3f.
    // Callers must test the returned reference before they read nearest.
    m_Query->findNearestPoly(&position.x, extents, &filter, &ref, nearest);
    return ref;
}

// Runs the sliced search to its end in a single call. When either end has no polygon nearby it
// returns 0 and leaves the record untouched, so callers must check the count before they read the
// path.
int NavMesh::CalculatePath(NavMeshPathData* path, const Vector3f& source, const Vector3f& target,
                           const dtQueryFilter& filter) const
{
    if (!m_Query)
        return 0;
    float targetPoint[3], sourcePoint[3];
    const NavPolyRef targetRef = FindNearest(target, filter, targetPoint);
    if (!targetRef)
        return 0;
    const NavPolyRef sourceRef = FindNearest(source, filter, sourcePoint);
    if (!sourceRef)
        return 0;

    // The include mask is the caller's; the costs always the layer table's.
    dtQueryFilter costs = filter;
    if (const NavMeshLayers* layers = GetNavMeshLayers())
        layers->GetLayerCosts(costs.areaCosts);

    int count = 0;
    NavStatus status = m_Query->InitSlicedFindPath(sourceRef, targetRef, sourcePoint, targetPoint, &costs);
    // Each step runs only if the one before it did not fail; otherwise count stays 0 and the
    // record ends as invalid.
    if (!NavStatusFailed(status))
        status = m_Query->UpdateSlicedFindPath(65535, nullptr);
    if (!NavStatusFailed(status))
        status = m_Query->FinalizeSlicedFindPath(path->polygons, &count, NavMeshPathData::kMaxPolygons);

    path->timeStamp = m_TileMesh->GetChangeStamp();
    path->polygonCount = uint32_t(count);
    path->sourcePosition = ToVector(sourcePoint);
    path->targetPosition = ToVector(targetPoint);
    if (NavStatusSucceeded(status) && count > 0)
    {
        if (!(status & NavPartialResult))
        {
            path->status = NavMeshPathData::kPathComplete;
            return count;
        }
        float closest[3];
        // A partial path stops at the last polygon reached, so its target is moved to the point of
        // that polygon closest to the wanted one. If that point can't be found, the path counts as
        // invalid.
        if (NavStatusSucceeded(m_Query->ClosestPointOnPoly(path->polygons[count - 1], targetPoint, closest)))
        {
            path->targetPosition = ToVector(closest);
            path->status = NavMeshPathData::kPathPartial;
            return count;
        }
    }
    path->status = NavMeshPathData::kPathInvalid;
    return 0;
}

int NavMesh::CalculateCorners(const NavMeshPathData& path, Vector3f* corners, int maxCorners) const
{
    if (!m_Query)
        return 0;
    int count = 0;
    const NavStatus status =
        m_Query->FindStraightPath(&path.sourcePosition.x, &path.targetPosition.x, path.polygons, int(path.polygonCount),
                                  &corners[0].x, nullptr, nullptr, &count, maxCorners);
    // Only the bare success value counts; a status with further bits set gives 0, even if corners
    // were written.
    return status == NavSuccess ? count : 0;
}

void NavMesh::Triangulate(NavMeshTriangulation& result) const
{
    result.indices.clear();
    result.vertices.clear();
    if (!m_TileMesh)
        return;
    for (int t = 0; t < m_TileMesh->GetMaxTiles(); ++t)
    {
        const dtMeshTile* tile = m_TileMesh->GetTile(t);
        if (!tile || !tile->header)
            continue;
        const NavPolyRef base = m_TileMesh->GetPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const NavPoly& poly = tile->polys[p];
            if (poly.vertCount <= 2)
                continue;
            const int first = int(result.vertices.size());
            for (int v = 0; v < poly.vertCount; ++v)
            {
                const float* vert = &tile->verts[poly.verts[v] * 3];
                Vector3f point = ToVector(vert);
                float height;
                // The polygon index is combined with the tile's base reference to name the
                // polygon. If no height comes back, the vertex keeps its stored y.
                if (m_Query && m_Query->GetPolyHeight(base | NavPolyRef(p), vert, &height) == NavSuccess)
                    point.y = height;
                result.vertices.push_back(point);
            }
            // Splits the polygon into a fan around its first vertex: four vertices starting at
            // index 8 give the triangles 8, 9, 10 and 8, 10, 11.
            for (int k = 1; k + 1 < poly.vertCount; ++k)
            {
                result.indices.insert(result.indices.end(), {first, first + k, first + k + 1});
                result.layers.push_back(poly.GetArea());
            }
        }
    }
}

void NavMesh::SetNoHit(NavMeshHit* hit)
{
    hit->position = Vector3f{kInf, kInf, kInf};
    hit->normal = Vector3f{0.0f, 0.0f, 0.0f};
    hit->distance = kInf;
    hit->mask = 0;
    hit->hit = 0;
}

// Returns true only when the ray is blocked. False covers both a clear ray and a start without a
// polygon; infinite distance in the record marks the second.
bool NavMesh::Raycast(NavMeshHit* hit, const Vector3f& source, const Vector3f& target, const dtQueryFilter& filter) const
{
    float nearest[3];
    const NavPolyRef ref = FindNearest(source, filter, nearest);
    if (!ref)
    {
        SetNoHit(hit);
        return false;
    }
    float t = 0.0f, normal[3] = {0, 0, 0}, height = kInf;
    uint32_t flags = 0;
    if (NavStatusFailed(m_Query->RaycastWithCost(ref, nearest, &target.x, &filter, &t, normal, &flags, nullptr, &height)))
    {
        SetNoHit(hit);
        return false;
    }
    const bool blocked = t < 1.0f;
    Vector3f position = target;
    // The ray starts at the snapped point, so t is applied from there: from x = 0 to x = 10, t =
    // 0.4 gives x = 4. The distance is still measured from the caller's source.
    if (blocked)
        position = Vector3f{nearest[0] + t * (target.x - nearest[0]), nearest[1] + t * (target.y - nearest[1]),
                            nearest[2] + t * (target.z - nearest[2])};
    if (height != kInf)
        position.y = height;
    hit->position = position;
    hit->normal = ToVector(normal);
    hit->mask = flags;
    hit->hit = blocked ? 1 : 0;
    hit->distance = Distance(source, position);
    return blocked;
}

bool NavMesh::SamplePosition(NavMeshHit* hit, const Vector3f& position, const dtQueryFilter& filter, float maxDistance) const
{
    NavPolyRef ref = 0;
    float nearest[3];
    if (m_Query && maxDistance >= 0.0f)
    {
        const float extents[3] = {maxDistance, maxDistance, maxDistance};
        m_Query->findNearestPoly(&position.x, extents, &filter, &ref, nearest);
    }
    const float distance = ref ? Distance(position, ToVector(nearest)) : kInf;
    // The search covers a box, so its corners reach beyond maxDistance. With a limit of 1, a point
    // 0.9 away on both x and z is 1.27 away and is refused. The negated comparison refuses NaN as
    // well.
    if (!ref || !(distance <= maxDistance))
    {
        SetNoHit(hit);
        return false;
    }
    hit->position = ToVector(nearest);
    hit->normal = Vector3f{0.0f, 0.0f, 0.0f};
    hit->distance = distance;
    hit->mask = m_Query->GetPolyFlags(ref);
    hit->hit = 1;
    return true;
}

bool NavMesh::FindClosestEdge(NavMeshHit* hit, const Vector3f& position, const dtQueryFilter& filter) const
{
    float nearest[3];
    const NavPolyRef ref = FindNearest(position, filter, nearest);
    float normal[3], edge[3];
    uint32_t flags = 0;
    // A non-zero ref also proves that m_Query exists, since FindNearest returns 0 without one.
    if (!ref || !NavStatusSucceeded(m_Query->FindClosestEdge(ref, nearest, &filter, &flags, normal, edge)))
    {
        SetNoHit(hit);
        return false;
    }
    hit->position = ToVector(edge);
    hit->normal = ToVector(normal);
    hit->mask = flags;
    hit->distance = Distance(position, hit->position);
    hit->hit = 1;
    return true;
}
