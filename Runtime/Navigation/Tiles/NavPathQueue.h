#pragma once

// Path requests searched a slice at a time: 8 slots sharing one query and one iteration budget
// per update. Handles are never 0; a finished result is kept for two more updates.

#include "Navigation/Tiles/NavMeshQuery.h"

class dtNavMesh;
class dtHeightQuery;

class NavPathQueue
{
public:
    static const int kSlots = 8;

    NavPathQueue() = default;
    ~NavPathQueue();
    NavPathQueue(const NavPathQueue&) = delete;
    NavPathQueue& operator=(const NavPathQueue&) = delete;

    // 1 on success, 0 when the query or a buffer cannot be had.
    int Init(int maxPathSize, int maxSearchNodes, const dtNavMesh* mesh);
    // The request's handle, or 0 when every slot is busy.
    uint32_t Request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                     const dtQueryFilter* filter);
    void Update(int maxIterations);
    NavStatus GetRequestStatus(uint32_t handle) const;
    NavStatus GetPathResult(uint32_t handle, NavPolyRef* path, int* pathSize, uint32_t* stamp, int maxPath);
    void MarkStale(uint32_t handle);
    // Ground heights of the queue's searches come from this query (not owned).
    void SetHeightQuery(const dtHeightQuery* heightQuery);

private:
    struct Slot
    {
        uint32_t handle = 0;
        float startPos[3] = {0, 0, 0};
        float endPos[3] = {0, 0, 0};
        NavPolyRef startRef = 0;
        NavPolyRef endRef = 0;
        NavPolyRef* path = nullptr;
        int pathCount = 0;
        NavStatus status = 0;
        int keepAlive = 0;
        uint32_t stamp = 0;
        dtQueryFilter filter;
    };
    void Purge();

    Slot m_Slots[kSlots];
    uint32_t m_NextHandle = 1;
    int m_MaxPathSize = 0;
    int m_Head = 0;
    dtNavMeshQuery* m_Query = nullptr;
    const dtNavMesh* m_Mesh = nullptr;
};
