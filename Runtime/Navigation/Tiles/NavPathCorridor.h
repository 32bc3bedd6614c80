#pragma once

// The polygons an agent follows, from the one under its position to the one holding its
// target, kept short and valid as both move. Three merges join a walk's visited polygons onto
// the path: after the position moved, after the target moved, and after a shortcut.

#include "Navigation/Tiles/NavMeshQuery.h"

class dtNavMesh;

class NavPathCorridor
{
public:
    enum : uint8_t
    {
        kValid = 1,
        kPartial = 2
    };

    NavPathCorridor() = default;
    ~NavPathCorridor();
    NavPathCorridor(const NavPathCorridor&) = delete;
    NavPathCorridor& operator=(const NavPathCorridor&) = delete;

    // 1 on success, 0 when the path cannot be had.
    int Init(const dtNavMesh* mesh, int maxPath);
    void Reset(NavPolyRef ref, const float* pos);
    void SetCorridor(const float* target, const dtNavMeshQuery* query, const NavPolyRef* polys, int npolys, bool partial);
    void CollapseToTarget();
    void FreePath();

    NavStatus FindCorners(float* cornerVerts, unsigned char* cornerFlags, NavPolyRef* cornerPolys, int* cornerCount,
                          int maxCorners, const dtNavMeshQuery* query) const;
    void OptimizePathVisibility(const float* next, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    bool OptimizePathTopology(dtNavMeshQuery* query, const dtQueryFilter* filter);
    bool MoveOverOffmeshConnection(NavPolyRef offMeshConRef, float* startPos, float* endPos, const dtNavMeshQuery* query);
    void MovePosition(const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    void MoveTargetPosition(const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    void CheckValidity(const dtNavMeshQuery* query, const dtQueryFilter* filter, NavPolyRef firstCornerRef);

    bool IsStale() const;
    void SetStale(bool stale);
    // The change stamp of the search that made the path.
    void SetStamp(uint32_t stamp) { m_Stamp = stamp; }
    uint32_t GetStamp() const { return m_Stamp; }
    // Puts the position at a point without walking there (the path is not changed).
    void SetPos(const float* pos) { m_Pos[0] = pos[0], m_Pos[1] = pos[1], m_Pos[2] = pos[2]; }
    // The mesh moved under the path (the crowd was pointed at another mesh).
    void SetMesh(const dtNavMesh* mesh) { m_Mesh = mesh; }
    void SetValid(bool valid) { m_Flags = uint8_t(valid ? (m_Flags | kValid) : (m_Flags & ~kValid)); }
    void SetPartial(bool partial) { m_Flags = uint8_t(partial ? (m_Flags | kPartial) : (m_Flags & ~kPartial)); }
    bool IsValid() const { return (m_Flags & kValid) != 0; }
    bool IsPartial() const { return (m_Flags & kPartial) != 0; }

    const float* GetPos() const { return m_Pos; }
    const float* GetTarget() const { return m_Target; }
    NavPolyRef GetFirstPoly() const { return m_PathCount ? m_Path[0] : 0; }
    NavPolyRef GetLastPoly() const { return m_PathCount ? m_Path[m_PathCount - 1] : 0; }
    const NavPolyRef* GetPath() const { return m_Path; }
    int GetPathCount() const { return m_PathCount; }
    int GetMaxPath() const { return m_MaxPath; }

private:
    void MoveEnd(bool atStart, const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter);

    float m_Pos[3] = {0, 0, 0};
    float m_Target[3] = {0, 0, 0};
    const dtNavMesh* m_Mesh = nullptr;
    NavPolyRef* m_Path = nullptr;
    int m_PathCount = 0;
    int m_MaxPath = 0;
    uint8_t m_Flags = 0;
    uint32_t m_Stamp = 0;
};

// The merges, on a path of `npath` polygons with room for `maxPath`; each returns the new length.
int NavMergeCorridorStartMoved(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited);
int NavMergeCorridorEndMoved(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited);
int NavMergeCorridorStartShortcut(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited);
