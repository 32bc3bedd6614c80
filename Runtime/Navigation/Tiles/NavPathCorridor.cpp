/*
 * Keeps an agent's corridor: its position, its target and the polygons leading from one to the
 * other. Init provides the path buffer, Reset places the agent, and SetCorridor takes in a search
 * result. After that, moving either end walks the mesh surface and merges the polygons crossed,
 * while the two optimising calls splice better stretches into the front. The merge functions edit
 * the caller's array in place, cap it at maxPath and return the new count. The valid flag and the
 * mesh change stamp are separate signals: one concerns the path, the other whether the mesh has
 * changed since it was last stamped.
 */
#include "Navigation/Tiles/NavPathCorridor.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cstring>

namespace
{
const int kCorridorMaxVisited = 16;
const int kCorridorMaxRayVisited = 32;
const int kCorridorTopologyIterations = 8;
const int kCorridorTopologyPath = 8;

// The furthest polygon the path and the visited list share: path index i (searched from the end
// backwards, or from the start forwards) and the lowest visited index j holding it.
bool FindCommonPolygon(const NavPolyRef* path, int npath, const NavPolyRef* visited, int nvisited, bool fromEnd,
                       int& i, int& j)
{
    for (int k = 0; k < npath; ++k)
    {
        const int pi = fromEnd ? npath - 1 - k : k;
        int found = -1;
        // The scan runs down to 0 without stopping, so a polygon visited twice yields its lowest
        // index. When nothing is shared, i and j stay unset and must not be read.
        for (int v = nvisited - 1; v >= 0; --v)
            if (path[pi] == visited[v])
                found = v;
        if (found >= 0)
        {
            i = pi;
            j = found;
            return true;
        }
    }
    return false;
}

int ClampNonNegative(int v)
{
    return v < 0 ? 0 : v;
}
} // namespace

// Puts the visited polygons, newest first, before the rest of the path. Path A B C with visited A
// X Y shares A (i = 0, j = 0), so req is 3 and the result is Y X A B C. With visited A B the
// shared polygon is B, and the path shrinks to B C.
int NavMergeCorridorStartMoved(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited)
{
    int i, j;
    if (!FindCommonPolygon(path, npath, visited, nvisited, true, i, j))
        return npath;
    int req = nvisited - j;
    req = req > maxPath ? maxPath : req;
    const int orig = i + 1 < npath ? i + 1 : npath;
    int size = ClampNonNegative(npath - orig);
    // When room runs out, the polygons nearest the target are dropped, never the agent's end.
    if (req + size > maxPath)
        size = ClampNonNegative(maxPath - req);
    // The tail moves before the front is written, which would otherwise overwrite it; the ranges
    // can overlap, hence memmove.
    if (size)
        std::memmove(path + req, path + orig, size_t(size) * sizeof(NavPolyRef));
    for (int k = 0; k < req; ++k)
        path[k] = visited[nvisited - 1 - k];
    return req + size;
}

// Mirror case for the target. Path A B C with visited C D E becomes A B C D E; with visited C B
// the first shared polygon is B, so nothing is appended and the path is cut to A B.
int NavMergeCorridorEndMoved(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited)
{
    int i, j;
    if (!FindCommonPolygon(path, npath, visited, nvisited, false, i, j))
        return npath;
    const int ppos = i + 1, vpos = j + 1;
    int count = ClampNonNegative(nvisited - vpos);
    if (ppos + count > maxPath)
        count = ClampNonNegative(maxPath - ppos);
    if (count)
        std::memcpy(path + ppos, visited + vpos, size_t(count) * sizeof(NavPolyRef));
    return ppos + count;
}

// Replaces everything before the shared polygon with the visited polygons that lead to it. Path A
// B C D with visited A X D gives i = 3, j = 2 and the result A X D. A j of 0 means no polygon
// leads to the shared one, so the path stays.
int NavMergeCorridorStartShortcut(NavPolyRef* path, int npath, int maxPath, const NavPolyRef* visited, int nvisited)
{
    int i, j;
    if (!FindCommonPolygon(path, npath, visited, nvisited, true, i, j) || j == 0)
        return npath;
    j = j > maxPath ? maxPath : j;
    int size = ClampNonNegative(npath - i);
    if (j + size > maxPath)
        size = ClampNonNegative(maxPath - j);
    if (size)
        std::memmove(path + j, path + i, size_t(size) * sizeof(NavPolyRef));
    std::memcpy(path, visited, size_t(j) * sizeof(NavPolyRef));
    return j + size;
}

NavPathCorridor::~NavPathCorridor()
{
    FreePath();
}

// Returns 1 on success and 0 on a null mesh, a maxPath below 1 or failed allocation. An earlier
// path is released in each case, and the position and target are not set here.
int NavPathCorridor::Init(const dtNavMesh* mesh, int maxPath)
{
    FreePath();
    m_Mesh = mesh;
    if (!mesh || maxPath < 1)
        return 0;
    m_Path = static_cast<NavPolyRef*>(NavAllocMayFail(sizeof(NavPolyRef) * size_t(maxPath)));
    if (!m_Path)
        return 0;
    m_MaxPath = maxPath;
    m_PathCount = 0;
    m_Flags = kValid;
    m_Stamp = mesh->GetChangeStamp();
    return 1;
}

void NavPathCorridor::FreePath()
{
    NavFree(m_Path);
    m_Path = nullptr;
    m_PathCount = 0;
    m_MaxPath = 0;
}

void NavPathCorridor::Reset(NavPolyRef ref, const float* pos)
{
    NavCopy(m_Pos, pos);
    NavCopy(m_Target, pos);
    // Without a buffer the two positions are still stored, but the path stays empty.
    if (m_MaxPath > 0)
    {
        m_Path[0] = ref;
        m_PathCount = 1;
    }
    m_Flags = kValid;
    SetStale(false);
}

// Leaves the position and the change stamp as they are. A path longer than the buffer loses its
// far end, and an empty one changes nothing.
void NavPathCorridor::SetCorridor(const float* target, const dtNavMeshQuery* query, const NavPolyRef* polys, int npolys,
                                  bool partial)
{
    if (npolys < 1 || !m_Path)
        return;
    NavCopy(m_Target, target);
    const int n = npolys < m_MaxPath ? npolys : m_MaxPath;
    std::memcpy(m_Path, polys, size_t(n) * sizeof(NavPolyRef));
    m_PathCount = n;
    m_Flags = uint8_t(kValid | (partial ? kPartial : 0));
    float h;
    // The height is read from the last polygon kept; if that fails, the target keeps the height it
    // was given.
    if (query && query->GetPolyHeight(m_Path[n - 1], m_Target, &h) == NavSuccess)
        m_Target[1] = h;
}

void NavPathCorridor::CollapseToTarget()
{
    NavCopy(m_Pos, m_Target);
    if (m_PathCount > 1)
    {
        // The last polygon is the one kept, since the position now equals the target.
        m_Path[0] = m_Path[m_PathCount - 1];
        m_PathCount = 1;
    }
}

NavStatus NavPathCorridor::FindCorners(float* cornerVerts, unsigned char* cornerFlags, NavPolyRef* cornerPolys,
                                       int* cornerCount, int maxCorners, const dtNavMeshQuery* query) const
{
    *cornerCount = 0;
    int n = 0;
    const NavStatus status = query->FindStraightPath(m_Pos, m_Target, m_Path, m_PathCount, cornerVerts, cornerFlags,
                                                     cornerPolys, &n, maxCorners);
    if (NavStatusFailed(status))
        return status;
    if (n == 0)
        return NavSuccess;
    // Corners the agent already stands on go, unless they start an off-mesh connection.
    int first = 0;
    // The limit is a squared distance, so corners within 0.01 units on the ground plane count as
    // reached. Without cornerFlags, connection starts cannot be recognised and are skipped like
    // other near corners.
    while (first < n && !(cornerFlags && cornerFlags[first] == 4) &&
           NavDistSqr2D(&cornerVerts[first * 3], m_Pos) <= 0.0001f)
        ++first;
    if (first)
    {
        n -= first;
        std::memmove(cornerVerts, cornerVerts + first * 3, size_t(n) * 3 * sizeof(float));
        if (cornerFlags)
            std::memmove(cornerFlags, cornerFlags + first, size_t(n));
        if (cornerPolys)
            std::memmove(cornerPolys, cornerPolys + first, size_t(n) * sizeof(NavPolyRef));
    }
    // The list ends at the first off-mesh connection, because the agent has to cross it before
    // later corners matter.
    if (cornerFlags)
        for (int k = 0; k < n; ++k)
            if (cornerFlags[k] == 4)
            {
                n = k + 1;
                break;
            }
    *cornerCount = n;
    return NavSuccess | (status & NavPartialResult);
}

void NavPathCorridor::OptimizePathVisibility(const float* next, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    if (!m_PathCount)
        return;
    NavPolyRef visited[kCorridorMaxRayVisited];
    int nvisited = 0;
    float t, hitPos[3], normal[3];
    if (NavStatusFailed(query->Raycast(m_Path[0], m_Pos, next, filter, &t, hitPos, normal, visited, &nvisited,
                                       kCorridorMaxRayVisited)))
        return;
    // A ray that stops short proves no straight way to next, and one that stays in a single
    // polygon offers nothing to splice.
    if (nvisited > 1 && t > 0.99f)
        m_PathCount = NavMergeCorridorStartShortcut(m_Path, m_PathCount, m_MaxPath, visited, nvisited);
}

// Searches briefly from the first to the last polygon, and takes over the search state of the
// query, so it must not run between the slices of another search there. True means a result was
// merged, not that the path differs.
bool NavPathCorridor::OptimizePathTopology(dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    if (m_PathCount < 3)
        return false;
    NavPolyRef res[kCorridorTopologyPath];
    int nres = 0;
    query->InitSlicedFindPath(m_Path[0], m_Path[m_PathCount - 1], m_Pos, m_Target, filter);
    query->UpdateSlicedFindPath(kCorridorTopologyIterations, nullptr);
    // The statuses of the two calls before are not looked at; the outcome is judged here, against
    // the existing path.
    const NavStatus status = query->FinalizeSlicedFindPathPartial(m_Path, m_PathCount, res, &nres, kCorridorTopologyPath);
    if (NavStatusSucceeded(status) && nres > 0)
    {
        m_PathCount = NavMergeCorridorStartShortcut(m_Path, m_PathCount, m_MaxPath, res, nres);
        return true;
    }
    return false;
}

// Drops the path up to and including the connection and puts the agent at its far end. For A B O C
// D with connection O, prev is B and C D remains.
bool NavPathCorridor::MoveOverOffmeshConnection(NavPolyRef offMeshConRef, float* startPos, float* endPos,
                                                const dtNavMeshQuery* query)
{
    NavPolyRef prev = 0;
    int n = 0;
    bool found = false;
    while (n < m_PathCount)
    {
        const NavPolyRef ref = m_Path[n++];
        if (ref == offMeshConRef)
        {
            found = true;
            break;
        }
        prev = ref;
    }
    // A connection that is absent or last in the path returns false before the path is touched.
    if (!found || n >= m_PathCount)
        return false;
    std::memmove(m_Path, m_Path + n, size_t(m_PathCount - n) * sizeof(NavPolyRef));
    m_PathCount -= n;
    const dtNavMesh* mesh = query ? query->GetMesh() : m_Mesh;
    if (mesh->GetOffMeshConnectionPolyEndPoints(prev, offMeshConRef, startPos, endPos) != NavSuccess)
        return false;
    NavCopy(m_Pos, endPos);
    return true;
}

// Moves one end of the corridor along the surface and merges the polygons crossed; a failed
// move only clears the valid flag.
void NavPathCorridor::MoveEnd(bool atStart, const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    if (!m_PathCount)
    {
        SetValid(false);
        return;
    }
    float* end = atStart ? m_Pos : m_Target;
    float result[3];
    NavPolyRef visited[kCorridorMaxVisited];
    int nvisited = 0;
    const NavPolyRef from = atStart ? m_Path[0] : m_Path[m_PathCount - 1];
    if (NavStatusFailed(query->MoveAlongSurface(from, end, npos, filter, result, visited, &nvisited, kCorridorMaxVisited)))
    {
        SetValid(false);
        return;
    }
    // The merge comes before the height query, so that the height is read from the polygon the end
    // now stands on.
    m_PathCount = atStart ? NavMergeCorridorStartMoved(m_Path, m_PathCount, m_MaxPath, visited, nvisited)
                          : NavMergeCorridorEndMoved(m_Path, m_PathCount, m_MaxPath, visited, nvisited);
    float h;
    const NavPolyRef onto = atStart ? m_Path[0] : m_Path[m_PathCount - 1];
    // If no height is found, the end keeps its previous one.
    result[1] = query->GetPolyHeight(onto, result, &h) == NavSuccess ? h : end[1];
    NavCopy(end, result);
}

void NavPathCorridor::MovePosition(const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    // Height is not compared, so a purely vertical change does not count as a move.
    if (npos[0] == m_Pos[0] && npos[2] == m_Pos[2])
        return;
    MoveEnd(true, npos, query, filter);
}

void NavPathCorridor::MoveTargetPosition(const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    MoveEnd(false, npos, query, filter);
}

// Checks the path from the agent up to the target polygon only. It can clear the valid flag but
// not restore it, as an invalid corridor returns at once.
void NavPathCorridor::CheckValidity(const dtNavMeshQuery* query, const dtQueryFilter* filter, NavPolyRef firstCornerRef)
{
    if (!IsValid() || !m_PathCount)
        return;
    const NavPolyRef target = firstCornerRef ? firstCornerRef : (m_PathCount > 1 ? m_Path[1] : m_Path[0]);
    if (!target)
        return;
    bool valid = true;
    for (int k = 0; k < m_PathCount && valid; ++k)
    {
        valid = query->PassFilter(m_Path[k], filter);
        // For path A B C D and corner C, the filter is asked about A, B and C, then the link from
        // B into C is tested. If the target is not on the path, each polygon is filtered and no
        // link is tested.
        if (valid && m_Path[k] == target)
        {
            if (k > 0)
                valid = query->GetMesh()->IsLinkedTo(m_Path[k - 1], target) != 0;
            break;
        }
    }
    SetValid(valid);
}

bool NavPathCorridor::IsStale() const
{
    return m_Stamp == 0 || !m_Mesh || m_Stamp != m_Mesh->GetChangeStamp();
}

void NavPathCorridor::SetStale(bool stale)
{
    // Stamp 0 marks the corridor stale, so without a mesh it stays stale even when asked to be
    // fresh.
    m_Stamp = stale || !m_Mesh ? 0 : m_Mesh->GetChangeStamp();
}
