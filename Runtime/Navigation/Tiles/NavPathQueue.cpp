/*
 * Runs path searches in slices against an iteration budget. Request parks a copy of its arguments
 * in a free slot, Update advances the slots in rotation on one shared query, and the caller polls
 * GetRequestStatus before GetPathResult copies the path out and frees the slot. Init has to
 * succeed first. A handle of 0 marks a free slot, and a status of 0 a request whose search has not
 * begun.
 */
#include "Navigation/Tiles/NavPathQueue.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

NavPathQueue::~NavPathQueue()
{
    Purge();
}

// Nulls what it frees, so it can run again, as when Init is followed by the destructor.
void NavPathQueue::Purge()
{
    dtNavMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    for (Slot& slot : m_Slots)
    {
        NavFree(slot.path);
        slot.path = nullptr;
    }
}

int NavPathQueue::Init(int maxPathSize, int maxSearchNodes, const dtNavMesh* mesh)
{
    Purge();
    m_Mesh = mesh;
    m_MaxPathSize = 0;
    if (!mesh || maxPathSize < 1)
        return 0;
    m_Query = dtNavMeshQuery::Create(mesh, maxSearchNodes);
    if (!m_Query)
        return 0;
    for (Slot& slot : m_Slots)
    {
        // Overwrites the path pointer, so Purge has to have freed the old buffer by now.
        slot = Slot{};
        slot.path = static_cast<NavPolyRef*>(NavAllocMayFail(sizeof(NavPolyRef) * size_t(maxPathSize)));
        if (!slot.path)
            return 0;
    }
    m_MaxPathSize = maxPathSize;
    m_Head = 0;
    return 1;
}

uint32_t NavPathQueue::Request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                               const dtQueryFilter* filter)
{
    if (!m_Query || !startPos || !endPos || !filter)
        return 0;
    for (Slot& slot : m_Slots)
    {
        if (slot.handle)
            continue;
        slot.handle = m_NextHandle;
        // Wraps from 0xFFFFFFFF to 1, since 0 stands for no request.
        m_NextHandle = m_NextHandle == 0xFFFFFFFFu ? 1u : m_NextHandle + 1;
        NavCopy(slot.startPos, startPos);
        NavCopy(slot.endPos, endPos);
        slot.startRef = startRef;
        slot.endRef = endRef;
        slot.filter = *filter;
        slot.status = 0;
        slot.pathCount = 0;
        slot.keepAlive = 0;
        return slot.handle;
    }
    return 0;
}

void NavPathQueue::Update(int maxIterations)
{
    if (!m_Query)
        return;
    int budget = maxIterations;
    for (int visited = 0; visited < kSlots; ++visited)
    {
        Slot& slot = m_Slots[m_Head % kSlots];
        if (slot.handle)
        {
            // A finished slot ages only when the rotation reaches it; an update that spends its
            // budget earlier leaves keepAlive as it was.
            if (NavStatusSucceeded(slot.status) || NavStatusFailed(slot.status))
            {
                // An unread result lives through the next two updates.
                if (++slot.keepAlive > 2)
                {
                    slot.handle = 0;
                    slot.status = 0;
                }
            }
            else
            {
                if (slot.status == 0)
                {
                    slot.status = m_Query->InitSlicedFindPath(slot.startRef, slot.endRef, slot.startPos, slot.endPos,
                                                              &slot.filter);
                    slot.stamp = m_Mesh->GetChangeStamp();
                }
                if (NavStatusInProgress(slot.status))
                {
                    int done = 0;
                    slot.status = m_Query->UpdateSlicedFindPath(budget, &done);
                    budget -= done;
                }
                // Runs in the same pass that ends the search; later passes take the finished
                // branch above, so a request is finalized once.
                if (NavStatusSucceeded(slot.status))
                    slot.status = m_Query->FinalizeSlicedFindPath(slot.path, &slot.pathCount, m_MaxPathSize);
                // Returns without moving m_Head, so the next update resumes here before it begins
                // another search on the shared query. With a budget of 100, slot 3 using 60 and
                // slot 4 the other 40, the next update starts at slot 4.
                if (budget <= 0)
                    return;
            }
        }
        m_Head = (m_Head + 1) % kSlots;
    }
}

NavStatus NavPathQueue::GetRequestStatus(uint32_t handle) const
{
    for (const Slot& slot : m_Slots)
        if (handle && slot.handle == handle)
            return slot.status;
    return NavFailure;
}

NavStatus NavPathQueue::GetPathResult(uint32_t handle, NavPolyRef* path, int* pathSize, uint32_t* stamp, int maxPath)
{
    for (Slot& slot : m_Slots)
    {
        if (!handle || slot.handle != handle)
            continue;
        slot.handle = 0;
        slot.status = 0;
        // Cuts a longer path to its first maxPath polygons; a negative maxPath copies none.
        const int n = slot.pathCount < maxPath ? slot.pathCount : (maxPath > 0 ? maxPath : 0);
        for (int i = 0; i < n; ++i)
            path[i] = slot.path[i];
        *pathSize = n;
        if (stamp)
            *stamp = slot.stamp;
        return NavSuccess;
    }
    return NavFailure;
}

// A request still waiting needs no mark, because Update takes a fresh stamp when its search
// begins.
void NavPathQueue::MarkStale(uint32_t handle)
{
    for (Slot& slot : m_Slots)
        if (slot.handle == handle && NavStatusInProgress(slot.status))
            slot.stamp = 0;
}

void NavPathQueue::SetHeightQuery(const dtHeightQuery* heightQuery)
{
    if (m_Query)
        m_Query->SetHeightQuery(heightQuery);
}
