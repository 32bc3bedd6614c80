/*
 * Manages the slots, paths and movement requests of a crowd of agents, and the obstacles beside
 * them. Init allocates the arrays and SetNavMesh creates the queries; AddAgent needs both before
 * it can place an agent. A slot index ties together an agent, its filter and its link traversal,
 * and free agent slots form a list threaded through neiCount. Move requests are only recorded
 * here, while SetPath installs a ready path at once. Calls that change an agent's path or position
 * reset its cached remaining distance or mark its corridor stale, and those that abandon a path
 * first finish any off-mesh link under way.
 */
#include "Navigation/Tiles/NavCrowd.h"

#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace
{

// Grows a plain array from `oldCount` to `newCount` entries, keeping the old ones; false (the
// array untouched) when the memory cannot be had.
template<class T> bool GrowPlainArray(T*& array, int oldCount, int newCount)
{
    // Entries are moved as raw bytes and the new tail is left uninitialised, so the caller must
    // fill it. Pointers into the old array are dead after success.
    T* grown = static_cast<T*>(NavAllocMayFail(sizeof(T) * size_t(newCount)));
    if (!grown)
        return false;
    if (array && oldCount > 0)
        std::memcpy(static_cast<void*>(grown), array, sizeof(T) * size_t(oldCount));
    NavFree(array);
    array = grown;
    return true;
}

void ZeroVector(float* v)
{
    v[0] = v[1] = v[2] = 0.0f;
}
} // namespace

NavCrowd::NavCrowd() = default;

NavCrowd::~NavCrowd()
{
    Purge();
}

void NavCrowd::Purge()
{
    // Agents were built with placement new, so each needs its destructor run before its block is
    // freed. The loop counts on every slot below m_AgentCapacity holding a built agent.
    for (int i = 0; i < m_AgentCapacity; ++i)
    {
        m_Agents[i]->~NavCrowdAgent();
        NavFree(m_Agents[i]);
    }
    NavFree(m_Agents);
    NavFree(m_Traversals);
    NavFree(m_Filters);
    NavFree(m_ActiveAgents);
    NavFree(m_Requests);
    NavFree(m_PathResult);
    NavFree(m_LinkOccupancy);
    NavFree(m_ActiveObstacles);
    NavFree(m_ObstacleInUse);
    NavFree(m_Obstacles);
    m_Agents = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_ActiveAgents = nullptr;
    m_Requests = nullptr;
    m_PathResult = nullptr;
    m_LinkOccupancy = nullptr;
    m_ActiveObstacles = nullptr;
    m_ObstacleInUse = nullptr;
    m_Obstacles = nullptr;
    // Clearing the pointers and counts along with the memory lets Init build on the object again
    // and the destructor purge it a second time.
    m_AgentCapacity = m_FreeList = 0;
    m_ObstacleCapacity = m_ObstaclesInUse = 0;
    m_ActiveAgentCount = m_ActiveObstacleCount = 0;
    m_LinkOccupancyCapacity = m_LinkOccupancyCount = 0;
    m_RequestCount = 0;
    dtNavMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    for (dtNavMeshQuery*& query : m_WorkerQueries)
    {
        dtNavMeshQuery::Destroy(query);
        query = nullptr;
    }
    m_PathQueue.Init(0, 0, nullptr);
    m_Mesh = nullptr;
}

int NavCrowd::Init(int capacity, int iterationsPerUpdate)
{
    // Starts from nothing, so a second Init drops all agents, obstacles and queries; SetNavMesh
    // must be called again.
    Purge();
    m_IterationsPerUpdate = iterationsPerUpdate;
    for (NavAvoidanceParams& params : m_AvoidanceParams)
        params = NavAvoidanceParams();
    if (capacity < 1)
        capacity = 1;
    // On failure, whatever was obtained stays in the members for the next Purge to release.
    if (!GrowAgents(capacity) || !GrowObstacles(capacity))
        return 0;
    m_PathResult = static_cast<NavPolyRef*>(NavAllocMayFail(sizeof(NavPolyRef) * kPathMax));
    return m_PathResult ? 1 : 0;
}

// Call this only when the free list is empty, as AddAgent and Init do: the list is restarted at
// the first new slot, and free slots still on it would be lost. Agents are held by pointer, so
// references to them survive growth, while those to filters and traversals do not.
int NavCrowd::GrowAgents(int capacity)
{
    const int old = m_AgentCapacity;
    if (capacity <= old)
        return 1;
    if (!GrowPlainArray(m_Agents, old, capacity))
        return 0;
    // Every array takes the new size before any slot is made, so a failure leaves the crowd
    // with its old capacity.
    if (!GrowPlainArray(m_Traversals, old, capacity) || !GrowPlainArray(m_Filters, old, capacity) ||
        !GrowPlainArray(m_ActiveAgents, old, capacity) || !GrowPlainArray(m_Requests, old, capacity))
        return 0;
    for (int i = old; i < capacity; ++i)
    {
        void* block = NavAllocMayFail(sizeof(NavCrowdAgent));
        if (!block)
        {
            // Unbuilds just the agents made in this call; the capacity has not been raised yet, so
            // Purge would not find them.
            for (int k = old; k < i; ++k)
            {
                m_Agents[k]->~NavCrowdAgent();
                NavFree(m_Agents[k]);
            }
            return 0;
        }
        m_Agents[i] = new (block) NavCrowdAgent();
    }
    for (int i = old; i < capacity; ++i)
    {
        NavCrowdAgent& agent = *m_Agents[i];
        // Links each new slot to the next. Growing from 4 to 8 gives 4, 5, 6, 7 and then 8, which
        // equals the capacity and so reads as an empty list.
        agent.neiCount = i + 1;
        ZeroVector(agent.npos);
        ZeroVector(agent.disp);
        ZeroVector(agent.dvel);
        ZeroVector(agent.vel);
        ZeroVector(agent.nvel);
        ZeroVector(agent.mvel);
        m_Filters[i] = dtQueryFilter();
        std::memset(&m_Traversals[i], 0, sizeof(NavCrowdLinkTraversal));
    }
    m_FreeList = old;
    m_AgentCapacity = capacity;
    return InitProximityGrid();
}

int NavCrowd::GrowObstacles(int capacity)
{
    const int old = m_ObstacleCapacity;
    if (capacity <= old)
        return 1;
    if (!GrowPlainArray(m_ObstacleInUse, old, capacity) || !GrowPlainArray(m_Obstacles, old, capacity) ||
        !GrowPlainArray(m_ActiveObstacles, old, capacity))
        return 0;
    // The flags take one byte per slot, so the count of new slots is also the size to clear.
    std::memset(m_ObstacleInUse + old, 0, size_t(capacity - old));
    std::memset(static_cast<void*>(m_Obstacles + old), 0, sizeof(NavCrowdObstacle) * size_t(capacity - old));
    m_ObstacleCapacity = capacity;
    return InitProximityGrid();
}

int NavCrowd::InitProximityGrid()
{
    // Sized from both capacities, so it is run again whenever either grows.
    return m_Grid.Init((m_AgentCapacity + m_ObstacleCapacity) * 4);
}

int NavCrowd::SetNavMesh(const dtNavMesh* mesh, float maxAgentRadius)
{
    // Set even when the mesh is null, which makes AddAgent refuse new agents. A failure further
    // down returns before the later steps, leaving search extents and corridors as they were.
    m_Mesh = mesh;
    if (!mesh || !m_PathQueue.Init(kPathMax, 4096, mesh))
        return 0;
    dtNavMeshQuery::Destroy(m_Query);
    m_Query = dtNavMeshQuery::Create(mesh, 512);
    if (!m_Query)
        return 0;
    for (dtNavMeshQuery*& query : m_WorkerQueries)
    {
        dtNavMeshQuery::Destroy(query);
        query = dtNavMeshQuery::Create(mesh, 0);
        if (!query)
            return 0;
    }
    // The reach of the nearest-polygon search along x, y and z: a largest radius of 0.5 gives 1,
    // 0.75 and 1.
    m_Extents[0] = m_Extents[2] = 2.0f * maxAgentRadius;
    m_Extents[1] = 1.5f * maxAgentRadius;
    // Agents already in the crowd are moved over to the new mesh; free slots get their corridor
    // set up in AddAgent.
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[i]->active)
            m_Agents[i]->corridor.SetMesh(mesh);
    return 1;
}

// Call after SetNavMesh, which replaces the query objects and does not hand the height query on to
// the new ones.
void NavCrowd::SetHeightQuery(const dtHeightQuery* heightQuery)
{
    if (m_Query)
        m_Query->SetHeightQuery(heightQuery);
    m_PathQueue.SetHeightQuery(heightQuery);
    for (dtNavMeshQuery* query : m_WorkerQueries)
        if (query)
            query->SetHeightQuery(heightQuery);
}

int NavCrowd::AddAgent(int* slot, const float* pos, const NavCrowdAgentParams& params)
{
    *slot = -1;
    // An empty list means doubling the capacity. The references below are taken afterwards, since
    // growth moves the filter array.
    if (m_FreeList >= m_AgentCapacity && !GrowAgents(m_AgentCapacity > 0 ? m_AgentCapacity * 2 : 1))
        return 0;
    const int idx = m_FreeList;
    NavCrowdAgent& agent = *m_Agents[idx];
    dtQueryFilter& filter = m_Filters[idx];
    // Clears the area costs left by the slot's last user.
    filter = dtQueryFilter();
    filter.areaMask = params.walkableMask;

    // Nothing is taken from the free list until the agent stands on the mesh.
    NavPolyRef ref = 0;
    float nearest[3];
    if (!m_Query || !m_Mesh)
        return 0;
    m_Query->findNearestPoly(pos, m_Extents, &filter, &ref, nearest);
    if (!ref || !agent.corridor.Init(m_Mesh, kPathMax))
        return 0;
    agent.corridor.Reset(ref, nearest);

    // neiCount still holds the next free slot here; it has to be read before it is set to 0 as a
    // neighbour count.
    m_FreeList = agent.neiCount;
    agent.boundary.Reset();
    agent.params = params;
    agent.neiCount = 0;
    agent.cornerCount = 0;
    ZeroVector(agent.disp);
    ZeroVector(agent.dvel);
    ZeroVector(agent.vel);
    ZeroVector(agent.nvel);
    ZeroVector(agent.mvel);
    NavCopy(agent.npos, nearest);
    // Negative means not known, and makes GetRemainingDistance work it out.
    agent.remainingDistance = -1.0f;
    agent.topologyOptTime = 0.0f;
    agent.desiredSpeed = 0.0f;
    agent.state = kNavCrowdAgentIdle;
    agent.active = 1;
    agent.stopped = 0;
    agent.braking = 0;
    agent.pending = 0;
    agent.collapsed = 0;
    *slot = idx;
    return 1;
}

void NavCrowd::RemoveAgent(int* slot)
{
    const int idx = *slot;
    // Also catches the -1 left by an earlier removal, so repeating the call with the same variable
    // does nothing.
    if (idx < 0 || idx >= m_AgentCapacity)
        return;
    // Releases the link the agent was crossing; otherwise it would stay marked as occupied.
    CompleteOffMeshLink(idx);
    NavCrowdAgent& agent = *m_Agents[idx];
    agent.active = 0;
    agent.pending = 0;
    agent.corridor.FreePath();
    // The slot goes to the front of the list and is the next one AddAgent hands out.
    agent.neiCount = m_FreeList;
    m_FreeList = idx;
    *slot = -1;
}

void NavCrowd::UpdateAgentParameters(int slot, const NavCrowdAgentParams& params)
{
    m_Agents[slot]->params = params;
    // Compares with the filter because the old params are already overwritten. The path is marked
    // stale only when the mask really changes.
    if (m_Filters[slot].areaMask != params.walkableMask)
    {
        m_Filters[slot].areaMask = params.walkableMask;
        MarkAgentPathStale(slot);
    }
}

NavCrowd::MoveRequest* NavCrowd::FindOrAppendRequest(int slot)
{
    // Keeps one request per agent, so a newer target overwrites the older one. A new entry starts
    // as an adjustment, and RequestMoveTarget raises it to a full request. Returns null when the
    // array is full.
    for (int i = 0; i < m_RequestCount; ++i)
        if (m_Requests[i].idx == slot)
            return &m_Requests[i];
    if (m_RequestCount >= m_AgentCapacity)
        return nullptr;
    MoveRequest& request = m_Requests[m_RequestCount++];
    std::memset(&request, 0, sizeof(request));
    request.idx = slot;
    request.state = kRequestAdjustment;
    return &request;
}

int NavCrowd::RequestMoveTarget(int slot, NavPolyRef ref, const float* pos)
{
    MoveRequest* request = FindOrAppendRequest(slot);
    if (!request)
        return 0;
    request->ref = ref;
    NavCopy(request->pos, pos);
    // Starts over: the earlier queue handle is forgotten and a waiting adjustment is dropped.
    request->handle = 0;
    request->state = kRequestRequesting;
    request->aref = 0;
    request->temp[0] = ref;
    request->ntemp = 1;
    NavCrowdAgent& agent = *m_Agents[slot];
    // An agent on a link keeps that state, so the crossing is not broken off. Returning 1 means
    // that the request was recorded, not that a path exists.
    if (agent.state != kNavCrowdAgentOffMesh)
        agent.state = kNavCrowdAgentMoving;
    agent.pending = 1;
    return 1;
}

int NavCrowd::AdjustMoveTarget(int slot, NavPolyRef ref, const float* pos)
{
    MoveRequest* request = FindOrAppendRequest(slot);
    if (!request)
        return 0;
    // Writes only the adjusted target, so a request already under way keeps its state and handle.
    request->aref = ref;
    NavCopy(request->apos, pos);
    NavCrowdAgent& agent = *m_Agents[slot];
    if (agent.state != kNavCrowdAgentOffMesh)
        agent.state = kNavCrowdAgentMoving;
    agent.pending = 1;
    return 1;
}

void NavCrowd::ResetPath(int slot)
{
    // Comes first because it moves the agent to the link's end and sets it moving; the reset below
    // then uses that position and ends in the idle state.
    CompleteOffMeshLink(slot);
    NavCrowdAgent& agent = *m_Agents[slot];
    agent.cornerCount = 0;
    agent.pending = 0;
    agent.corridor.Reset(agent.corridor.GetFirstPoly(), agent.npos);
    agent.state = kNavCrowdAgentIdle;
    agent.remainingDistance = -1.0f;
    ZeroVector(agent.dvel);
}

// Leaves the agent idle on one polygon with its corridor marked invalid. Returns 0 so that SetPath
// can pass the failure straight on.
int NavCrowd::FailPath(int slot, NavPolyRef first, const float* pos)
{
    NavCrowdAgent& agent = *m_Agents[slot];
    agent.corridor.Reset(first, pos);
    agent.corridor.SetValid(false);
    agent.state = kNavCrowdAgentIdle;
    agent.remainingDistance = -1.0f;
    return 0;
}

int NavCrowd::FollowNewPath(int slot)
{
    NavCrowdAgent& agent = *m_Agents[slot];
    // The corners are found at once, so GetSteeringTarget answers for the new path rather than
    // falling back on the corridor's target.
    agent.corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, &agent.cornerCount,
                               NavCrowdAgent::kMaxCorners, m_Query);
    agent.state = kNavCrowdAgentMoving;
    agent.remainingDistance = -1.0f;
    return 1;
}

int NavCrowd::SetPath(int slot, const float* startPos, const float* endPos, const NavPolyRef* polys, int count, bool partial)
{
    // May move the agent to the far end of a link, so it precedes reading its polygon and
    // position.
    CompleteOffMeshLink(slot);
    NavCrowdAgent& agent = *m_Agents[slot];
    agent.cornerCount = 0;
    const NavPolyRef first = agent.corridor.GetFirstPoly();
    float position[3];
    NavCopy(position, agent.npos);
    if (count <= 0 || !polys || !m_Query)
        return FailPath(slot, first, position);
    if (count > agent.corridor.GetMaxPath())
        count = agent.corridor.GetMaxPath();
    // Where the agent's polygon stands in the path (0 when it has none).
    int at = 0;
    if (first)
        for (at = 0; at < count && polys[at] != first; ++at)
        {
        }
    // Polygons behind the agent are neither tested nor kept. For the path 10, 11, 12, 13 with the
    // agent on 12, at is 2 and the corridor gets 12, 13.
    for (int k = at; k < count; ++k)
        if (!m_Query->PassFilter(polys[k], &m_Filters[slot]))
            return FailPath(slot, first, position);
    if (at < count)
    {
        agent.corridor.SetCorridor(endPos, m_Query, polys + at, count - at, partial);
        return FollowNewPath(slot);
    }
    // The path starts elsewhere: its start walks to the agent and must arrive on its polygon.
    agent.corridor.SetCorridor(endPos, m_Query, polys, count, partial);
    agent.corridor.SetPos(startPos);
    agent.corridor.MovePosition(position, m_Query, &m_Filters[slot]);
    if (agent.corridor.GetFirstPoly() != first)
        return FailPath(slot, first, position);
    return FollowNewPath(slot);
}

void NavCrowd::SetAgentPosition(int slot, const float* pos)
{
    NavCrowdAgent& agent = *m_Agents[slot];
    NavCopy(agent.npos, pos);
    agent.remainingDistance = -1.0f;
    // An agent that is not idle gets only the new position; its corridor and path are left alone.
    if (agent.state != kNavCrowdAgentIdle || !m_Query)
        return;
    // Moves the corridor first, then cuts it to the polygon reached. The final position is the
    // corridor's, which can differ from the one asked for.
    agent.corridor.MovePosition(pos, m_Query, &m_Filters[slot]);
    agent.corridor.Reset(agent.corridor.GetFirstPoly(), agent.corridor.GetPos());
    NavCopy(agent.npos, agent.corridor.GetPos());
    agent.cornerCount = 0;
}

void NavCrowd::MoveAgentAlongSurface(int slot, const float* pos)
{
    // Unlike SetAgentPosition, this works in any state and keeps the path: the corridor follows
    // the move and the agent takes the position it arrives at.
    NavCrowdAgent& agent = *m_Agents[slot];
    if (m_Query)
        agent.corridor.MovePosition(pos, m_Query, &m_Filters[slot]);
    NavCopy(agent.npos, agent.corridor.GetPos());
    agent.remainingDistance = -1.0f;
}

// Puts an agent back on the mesh near its corridor position. Without a polygon in reach, the path
// is reset and marked invalid and the result is 0. Otherwise the agent stands on one polygon with
// a stale, partial corridor.
int NavCrowd::ReseatAgent(int slot)
{
    NavCrowdAgent& agent = *m_Agents[slot];
    const dtQueryFilter* filter = &m_Filters[slot];
    NavPolyRef ref = 0;
    float nearest[3];
    if (m_Query)
        m_Query->findNearestPoly(agent.corridor.GetPos(), m_Extents, filter, &ref, nearest);
    if (!ref)
    {
        ResetPath(slot);
        agent.corridor.SetValid(false);
        agent.cornerCount = 0;
        return 0;
    }
    NavCopy(agent.npos, nearest);
    agent.corridor.Reset(ref, nearest);
    agent.corridor.SetStale(true);
    agent.corridor.SetPartial(true);
    if (agent.cornerCount == 0)
        return 1;

    // One corner is kept: as far towards the old first corner as the surface reaches.
    float t = 0.0f, normal[3];
    NavPolyRef crossed[32];
    int ncrossed = 0;
    m_Query->Raycast(ref, nearest, agent.cornerVerts, filter, &t, nullptr, normal, crossed, &ncrossed, 32);
    if (ncrossed > 0)
    {
        // t is the fraction of the ray travelled before a hit and can exceed 1 when nothing was
        // hit. From x = 2 towards a corner at x = 10, t = 0.25 puts the new corner at x = 4.
        const float f = t < 1.0f ? t : 1.0f;
        float corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = nearest[k] + (agent.cornerVerts[k] - nearest[k]) * f;
        agent.corridor.SetCorridor(corner, m_Query, crossed, ncrossed, true);
        NavCopy(agent.cornerVerts, corner);
        agent.cornerPolys[0] = crossed[ncrossed - 1];
    }
    else
    {
        // The ray crossed nothing, so the corner falls on the agent itself.
        NavCopy(agent.cornerVerts, nearest);
        agent.cornerPolys[0] = ref;
    }
    agent.cornerFlags[0] = kNavCornerEnd;
    agent.cornerCount = 1;
    return 1;
}

// Does nothing for an agent without a link, so the other methods call it unconditionally. With
// one, the agent lands at the link's end and is set moving; callers that want it idle must set
// that afterwards.
void NavCrowd::CompleteOffMeshLink(int slot)
{
    NavCrowdLinkTraversal& traversal = m_Traversals[slot];
    if (!traversal.linkRef)
        return;
    for (int i = 0; i < m_LinkOccupancyCount; ++i)
        if (m_LinkOccupancy[i] == traversal.linkRef)
        {
            // The last entry fills the gap, as the order of occupied links has no meaning.
            m_LinkOccupancy[i] = m_LinkOccupancy[--m_LinkOccupancyCount];
            break;
        }
    traversal.linkRef = 0;
    NavCrowdAgent& agent = *m_Agents[slot];
    agent.state = kNavCrowdAgentMoving;
    NavCopy(agent.npos, traversal.endPos);
}

void NavCrowd::SetAgentVelocity(int slot, const float* vel)
{
    NavCopy(m_Agents[slot]->vel, vel);
}

void NavCrowd::SetAreaCost(int slot, int area, float cost)
{
    if (area < 0 || area >= 32)
        return;
    float& stored = m_Filters[slot].areaCosts[area];
    // An unchanged cost leaves the path alone, so setting the same value repeatedly causes no
    // replanning.
    if (stored == cost)
        return;
    stored = cost;
    MarkAgentPathStale(slot);
}

void NavCrowd::SetAreaCostForAll(int area, float cost)
{
    // Covers free slots too, but AddAgent resets the filter, so agents added later do not inherit
    // this cost.
    for (int i = 0; i < m_AgentCapacity; ++i)
        SetAreaCost(i, area, cost);
}

void NavCrowd::SetAreaCosts(int slot, const float* costs, int count)
{
    const int n = count < 32 ? count : 32;
    // Unlike SetAreaCost, this does not mark the path stale; a path already found stays in use.
    for (int i = 0; i < n; ++i)
        m_Filters[slot].areaCosts[i] = costs[i];
}

void NavCrowd::MarkAgentPathStale(int slot)
{
    NavCrowdAgent& agent = *m_Agents[slot];
    // An agent on a single polygon, with no corners and a complete path, has nothing to replan.
    if (agent.cornerCount > 0 || agent.corridor.GetPathCount() > 1 || agent.corridor.IsPartial())
        agent.corridor.SetStale(true);
    if (!agent.pending)
        return;
    // A search already in the queue began with the old filter, so its result is marked too. A
    // handle of 0 means there is no queued search.
    for (int i = 0; i < m_RequestCount; ++i)
        if (m_Requests[i].idx == slot && m_Requests[i].handle)
            m_PathQueue.MarkStale(m_Requests[i].handle);
}

bool NavCrowd::IsLinkOccupied(NavPolyRef ref) const
{
    for (int i = 0; i < m_LinkOccupancyCount; ++i)
        if (m_LinkOccupancy[i] == ref)
            return true;
    return false;
}

void NavCrowd::MarkLinkOccupied(NavPolyRef ref)
{
    // A link is listed once at most, because CompleteOffMeshLink removes a single entry. When the
    // list is full the link is not recorded.
    if (IsLinkOccupied(ref) || m_LinkOccupancyCount >= m_LinkOccupancyCapacity)
        return;
    m_LinkOccupancy[m_LinkOccupancyCount++] = ref;
}

void NavCrowd::GetSteeringTarget(int slot, float* pos) const
{
    const NavCrowdAgent& agent = *m_Agents[slot];
    // Gives the first corner when there is one, else the end of the corridor.
    NavCopy(pos, agent.cornerCount > 0 ? agent.cornerVerts : agent.corridor.GetTarget());
}

float NavCrowd::ComputeRemainingDistance(const NavCrowdAgent& agent, const float* corners, const uint8_t* flags,
                                         int count) const
{
    // Without corners the distance is known only when agent and target share the corridor's one
    // polygon; a straight line then serves.
    if (count == 0)
        return agent.corridor.GetPathCount() == 1 ? std::sqrt(NavDistSqr3D(agent.npos, agent.corridor.GetTarget()))
                                                  : kCrowdInfinity;
    // The last corner is not the end of the path, so the corners cover only part of the way.
    if (!(flags[count - 1] & kNavCornerEnd))
        return kCrowdInfinity;
    float sum = 0.0f;
    const float* from = agent.npos;
    for (int i = 0; i < count; ++i)
    {
        // From (0, 0, 0) through (3, 0, 4) to (3, 0, 10) the sum is 5 + 6 = 11.
        sum += std::sqrt(NavDistSqr3D(from, &corners[i * 3]));
        from = &corners[i * 3];
    }
    return sum;
}

float NavCrowd::GetRemainingDistance(int slot) const
{
    const NavCrowdAgent& agent = *m_Agents[slot];
    // Uses the cached value if there is one. Otherwise the corners are found into local arrays,
    // and neither they nor the result are stored in the agent.
    if (agent.remainingDistance >= 0.0f)
        return agent.remainingDistance;
    if (agent.state == kNavCrowdAgentOffMesh)
        return kCrowdInfinity;
    if (!m_Query)
        return kCrowdInfinity;
    float corners[NavCrowdAgent::kMaxCorners * 3];
    uint8_t flags[NavCrowdAgent::kMaxCorners];
    NavPolyRef polys[NavCrowdAgent::kMaxCorners];
    int count = 0;
    agent.corridor.FindCorners(corners, flags, polys, &count, NavCrowdAgent::kMaxCorners, m_Query);
    return ComputeRemainingDistance(agent, corners, flags, count);
}

void NavCrowd::SetAvoidanceParams(int quality, const NavAvoidanceParams& params)
{
    if (quality >= 0 && quality < 5)
        m_AvoidanceParams[quality] = params;
}

const NavAvoidanceParams* NavCrowd::GetAvoidanceParams(int quality) const
{
    // The pointer leads into the crowd's own table, so it shows later changes made by
    // SetAvoidanceParams or Init.
    return quality >= 0 && quality < 5 ? &m_AvoidanceParams[quality] : nullptr;
}

int NavCrowd::AddObstacle(int* slot)
{
    *slot = -1;
    int idx = 0;
    while (idx < m_ObstacleCapacity && m_ObstacleInUse[idx])
        ++idx;
    // With no free slot, idx equals the old capacity, which is the first slot added by growing: 4
    // full slots become 8 and the obstacle takes slot 4.
    if (idx == m_ObstacleCapacity && !GrowObstacles(m_ObstacleCapacity > 0 ? m_ObstacleCapacity * 2 : 1))
        return 0;
    m_ObstacleInUse[idx] = 1;
    // A reused slot still holds its former obstacle's position, velocity and shape.
    std::memset(&m_Obstacles[idx], 0, sizeof(NavCrowdObstacle));
    ++m_ObstaclesInUse;
    *slot = idx;
    return 1;
}

void NavCrowd::RemoveObstacle(int* slot)
{
    const int idx = *slot;
    // The in-use test keeps a second removal from lowering the count again.
    if (idx < 0 || idx >= m_ObstacleCapacity || !m_ObstacleInUse[idx])
        return;
    m_ObstacleInUse[idx] = 0;
    --m_ObstaclesInUse;
    *slot = -1;
}

void NavCrowd::SetObstaclePosition(int slot, const float* pos)
{
    // The slot is not checked in this setter or the two below, so it must be one that AddObstacle
    // returned.
    NavCopy(m_Obstacles[slot].pos, pos);
}

void NavCrowd::SetObstacleVelocity(int slot, const float* vel)
{
    NavCopy(m_Obstacles[slot].vel, vel);
}

void NavCrowd::SetObstacleShape(int slot, float radius, float height)
{
    m_Obstacles[slot].radius = radius;
    m_Obstacles[slot].height = height;
}
