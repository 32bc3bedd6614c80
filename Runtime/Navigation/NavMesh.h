#pragma once

// A scene's baked navigation data as one asset: the stored tile set and the terrains whose
// heights it follows. Woken up, it builds the live tiled mesh with its query and, where the
// tiles need one, the height query; and it answers the scene-level queries (paths, corners,
// triangulation, rays, nearest positions, distance to the edge).

#include "Foundation/Math/Vector3.h"
#include "Navigation/HeightMeshQuery.h"
#include "Navigation/Tiles/NavStatus.h"
#include "ObjectModel/NamedObject.h"

#include <cstdint>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
struct dtQueryFilter;

// The native record behind a script path.
struct NavMeshPathData
{
    enum
    {
        kMaxPolygons = 256
    };
    enum Status
    {
        kPathComplete = 0,
        kPathPartial = 1,
        kPathInvalid = 2
    };
    uint32_t timeStamp = 0;
    uint32_t status = kPathInvalid;
    uint32_t polygons[kMaxPolygons] = {};
    uint32_t polygonCount = 0;
    Vector3f sourcePosition = Vector3f{0.0f, 0.0f, 0.0f};
    Vector3f targetPosition = Vector3f{0.0f, 0.0f, 0.0f};
};

// The result of the hit queries.
struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    uint32_t mask;
    uint32_t hit;
};

struct NavMeshTriangulation
{
    std::vector<int> layers;
    std::vector<int> indices;
    std::vector<Vector3f> vertices;
};

class NavMesh : public NamedObject
{
    ORBEL_CLASS(NavMesh, NamedObject, 194)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;

    void OnLoadedOrCreated(int awakeMode) override;

    // Rebuilds the live objects from the stored tile set; a set the tile library refuses logs
    // "Creating NavMesh failed" and leaves the asset cleared.
    void Create();
    // Tells the manager the live mesh goes away, then deletes it with its queries.
    void Clear();

    dtNavMesh* GetTileMesh() const { return m_TileMesh; }
    dtNavMeshQuery* GetQuery() const { return m_Query; }
    HeightMeshQuery* GetHeightMeshQuery() const { return m_HeightMeshQuery; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }

    void SetMeshData(const std::vector<uint8_t>& data) { m_MeshData = data; }
    const std::vector<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetHeightmaps(const std::vector<HeightmapData>& heightmaps) { m_Heightmaps = heightmaps; }
    const std::vector<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }

    int CalculatePath(NavMeshPathData* path, const Vector3f& source, const Vector3f& target, const dtQueryFilter& filter) const;
    int CalculateCorners(const NavMeshPathData& path, Vector3f* corners, int maxCorners) const;
    void Triangulate(NavMeshTriangulation& result) const;
    bool Raycast(NavMeshHit* hit, const Vector3f& source, const Vector3f& target, const dtQueryFilter& filter) const;
    bool SamplePosition(NavMeshHit* hit, const Vector3f& position, const dtQueryFilter& filter, float maxDistance) const;
    bool FindClosestEdge(NavMeshHit* hit, const Vector3f& position, const dtQueryFilter& filter) const;
    static void SetNoHit(NavMeshHit* hit);

private:
    // The nearest polygon within the query extents; 0 when none (or no query).
    uint32_t FindNearest(const Vector3f& position, const dtQueryFilter& filter, float* nearest) const;

    Vector3f m_QueryExtents = Vector3f{1.0f, 1.0f, 1.0f};
    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    dtNavMesh* m_TileMesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightMeshQuery = nullptr;
};

ORBEL_DECLARE_CLASS_ENTRY(NavMesh);
