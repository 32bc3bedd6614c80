#pragma once

// The carving state of the navigation manager: one record per carving obstacle (its box as last
// carved) and the bounds of carves that must be undone. Once per frame it redoes the records
// whose obstacle moved, turned or grew far enough, puts every tile under an old or new carve back
// from the baked tile set and cuts the current obstacles into it.
//
// Cutting one tile: each obstacle's box, grown by the agent size the tile was baked for, becomes a
// convex hull of planes; the hulls are cut out of the tile's ground polygons in a working mesh and
// a new tile (no bounding-volume tree; portals, detail meshes and off-mesh connections carried
// over) replaces the old one in its slot under the same reference. The new tile is built and
// checked first: when it cannot be had the tile in the slot stays.

#include "Foundation/Utilities/dynamic_array.h"

#include <cstddef>
#include <cstdint>

class dtNavMesh;
class NavCarveMesh;
class NavMeshObstacle;
struct dtMeshTile;
struct NavCarveHull;

class NavMeshCarving
{
public:
    struct CarveRecord
    {
        float matrix[16];
        float extents[3];
        float boundsMin[3];
        float boundsMax[3];
        NavMeshObstacle* obstacle;
    };
    struct DirtyBounds
    {
        float boundsMin[3];
        float boundsMax[3];
    };

    // Appends a record for the obstacle and gives back its index.
    int AddObstacle(NavMeshObstacle& obstacle);
    // Marks the record's carved bounds for restoring, moves the last record into its place
    // (that obstacle's index follows) and writes -1.
    void RemoveObstacle(int& index);
    // Redoes what changed and rebuilds the tiles concerned; true when tiles were restored.
    bool Update();

    uint32_t GetRecordCount() const { return m_Records.size(); }
    const CarveRecord& GetRecord(uint32_t i) const { return m_Records[i]; }
    uint32_t GetDirtyCount() const { return m_Dirty.size(); }

    // Rebuilds one tile with the given obstacles (three parallel arrays: 16-float matrices,
    // 3-float half extents, 6-float world bounds min then max).
    static void CarveTile(dtMeshTile* tile, dtNavMesh& mesh, int count, const float* matrices, const float* extents,
                          const float* bounds);
    // The obstacle's hull relative to the tile centre; false for a degenerate or non-finite box.
    static bool BuildHull(NavCarveHull& hull, const float* matrix, const float* extents, const float* bounds,
                          const float* centre, float walkableHeight, float walkableRadius);
    static bool BuildCarveMesh(const dtMeshTile* tile, NavCarveMesh& mesh, const float* centre);
    // The new tile's bytes in one block of the tile library; null (size 0) when the block cannot
    // be had.
    static unsigned char* BuildCarvedTileData(const NavCarveMesh& mesh, const dtMeshTile* oldTile, const float* centre,
                                              int* size);

    // Test hook: the allocator of new tile data (null restores the tile library's).
    typedef void* (*TileAllocator)(size_t size);
    static void SetTileAllocator(TileAllocator allocator);

private:
    bool NeedsRedo(const CarveRecord& record) const;
    void Redo(CarveRecord& record);

    dynamic_array<CarveRecord> m_Records;
    dynamic_array<DirtyBounds> m_Dirty;
};
