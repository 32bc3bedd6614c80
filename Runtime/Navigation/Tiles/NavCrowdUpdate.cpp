// The crowd's once-per-frame step: planning on the calling thread (active lists, link
// occupancy, move requests through the path queue, topology optimisation, the proximity grid),
// then the per-agent passes, the parallel ones in slices on the job scheduler.
//
// A slice writes only its own agents. Every pass that reads other agents' positions or
// velocities reads them as the previous pass left them: avoidance runs for every agent before
// any agent integrates, and the braking stop moves an agent onto its target at integration.
// The result is then the same for every slice count.

#include "Navigation/Tiles/NavCrowd.h"

#include "Foundation/Threads/JobScheduler.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const int kMaxNeighbourCandidates = 64;
// Grid ids are 16 bits wide. With at most 65535 items the highest id is 65534, so the cast in
// BuildProximityGrid cannot wrap one item onto another.
const int kMaxGridItems = 65535;

float Length3(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The x-z box an agent or obstacle sweeps in the next 2 s, widened by its radius: min x, min z,
// max x, max z.
void SweptBox(const float* pos, const float* vel, float radius, float* box)
{
    // At x 10 with a velocity of 3 and a radius of 0.5 the box runs from 9.5 to 16.5. The min and
    // max keep it ordered when the velocity is negative.
    box[0] = std::min(pos[0], pos[0] + 2.0f * vel[0]) - radius;
    box[1] = std::min(pos[2], pos[2] + 2.0f * vel[2]) - radius;
    box[2] = std::max(pos[0], pos[0] + 2.0f * vel[0]) + radius;
    box[3] = std::max(pos[2], pos[2] + 2.0f * vel[2]) + radius;
}

// How strongly an agent yields to a neighbour: `equal` between equals, `lower` when its own
// priority is the lower one, nothing when it is the higher one. Callers choose both strengths, so
// own 49 against 60 gives 1.0 in avoidance and 2.0 in separation.
float PriorityWeight(int own, int other, float equal, float lower)
{
    return own == other ? equal : (own < other ? lower : 0.0f);
}
} // namespace

void NavCrowd::Update(float dt, dtContext* context)
{
    // Cleared before the early return, so an update without agents or without a query reports no
    // slices.
    m_SliceCount = 0;
    m_ActiveAgentCount = 0;
    // The list comes out in slot order. Neighbour and grid ids are positions in this list, not
    // slots, and it must not change until the update ends.
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[i]->active)
            m_ActiveAgents[m_ActiveAgentCount++] = i;
    if (m_ActiveAgentCount == 0 || !m_Query)
        return;
    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleInUse[i])
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;

    // Occupancy is rebuilt on each update from the links the agents are crossing. A link becomes
    // free once no traversal record names it, without a separate release step.
    m_LinkOccupancyCount = 0;
    if (m_LinkOccupancyCapacity < m_ActiveAgentCount &&
        GrowPlainOccupancy(m_ActiveAgentCount))
        m_LinkOccupancyCapacity = m_ActiveAgentCount;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
        if (NavPolyRef ref = m_Traversals[m_ActiveAgents[i]].linkRef)
            MarkLinkOccupied(ref);

    const bool timers = context && context->m_TimerEnabled;
    if (timers)
        context->StartTimer(6);
    // Planning shares m_Query and the m_PathResult scratch array, so it stays on the calling
    // thread and is finished before any slice starts.
    ProcessMoveRequests();
    OptimizeTopology(dt);
    if (timers)
    {
        context->StopTimer(6);
        context->StartTimer(4);
    }
    // The grid must be filled after the active lists are complete and before the first pass
    // queries it. It holds the positions and velocities the agents have at the start of the
    // update.
    BuildProximityGrid();
    if (timers)
        context->StopTimer(4);

    ComputeSlices();
    RunSliced(&NavCrowd::PassNeighboursAndCorners, dt);
    // Serial because agents compete for links through the shared occupancy list. Walking the
    // active list in order gives a contested link to the lowest slot, whatever the slice count.
    PassTriggerOffMeshLinks();
    RunSliced(&NavCrowd::PassDesiredVelocity, dt, kPassInline);
    RunSliced(&NavCrowd::PassAvoidance, dt);
    RunSliced(&NavCrowd::PassIntegrate, dt, kPassInline);
    // Serial because every round reads positions that the round before it wrote, across slice
    // borders.
    PassResolveCollisions();
    PassTraverseLinks(dt);
    RunSliced(&NavCrowd::PassFollowCorridors, dt);
}

// The old contents are dropped, not copied, so the list must be empty when this is called; Update
// resets the count first. When the allocation fails, the old array and its capacity stay in use.
bool NavCrowd::GrowPlainOccupancy(int capacity)
{
    NavPolyRef* grown = static_cast<NavPolyRef*>(NavAllocMayFail(sizeof(NavPolyRef) * size_t(capacity)));
    if (!grown)
        return false;
    NavFree(m_LinkOccupancy);
    m_LinkOccupancy = grown;
    return true;
}

// Planning.

void NavCrowd::ProcessMoveRequests()
{
    // Requests go through three steps: apply goal adjustments and submit new searches, advance the
    // queue once, then collect results and compact the list. Submitting first lets a new search
    // use this update's iterations.
    for (int i = 0; i < m_RequestCount; ++i)
    {
        MoveRequest& request = m_Requests[i];
        NavCrowdAgent& agent = *m_Agents[request.idx];
        const dtQueryFilter* filter = &m_Filters[request.idx];
        // The agent was removed or its request was withdrawn. Marking the request failed lets the
        // last loop drop it, so this loop never changes the list while walking it.
        if (!agent.active || !agent.pending)
        {
            request.state = kRequestFailed;
            continue;
        }
        if (request.aref)
        {
            // An adjustment request needs no search: the end of the existing corridor is moved and
            // the request is finished. Otherwise a new path is still being requested or searched
            // for, and the goal of that request moves instead.
            if (request.state == kRequestAdjustment)
            {
                agent.corridor.MoveTargetPosition(request.apos, m_Query, filter);
                request.state = kRequestValid;
            }
            else
            {
                // The goal follows the adjustment along the surface before the search starts.
                float result[3];
                // The walk starts in the last polygon of temp, where the goal stands now, and the
                // polygons crossed are merged into temp. If the search is already running it keeps
                // its original goal, and ApplyPathResult uses temp to carry the result on to the
                // moved one.
                NavPolyRef visited[16];
                int nvisited = 0;
                const NavStatus status = m_Query->MoveAlongSurface(request.temp[request.ntemp - 1], request.pos, request.apos,
                                                                   filter, result, visited, &nvisited, 16);
                if (NavStatusSucceeded(status))
                {
                    request.ntemp = NavMergeCorridorEndMoved(request.temp, request.ntemp, MoveRequest::kMaxTemp, visited,
                                                             nvisited);
                    NavCopy(request.pos, result);
                    request.ref = request.temp[request.ntemp - 1];
                }
            }
            // The adjustment is used up even when the move failed; the goal then stays where it
            // was.
            request.aref = 0;
        }
        if (request.state == kRequestRequesting)
        {
            const NavPolyRef first = agent.corridor.GetFirstPoly();
            // A zero handle means the queue did not take the request. The state stays as it is and
            // the request is submitted again on the next update.
            request.handle = m_PathQueue.Request(first, request.ref, agent.corridor.GetPos(), request.pos, filter);
            if (request.handle)
            {
                // While the search runs the corridor is only the polygon the search starts from,
                // with the agent's own position as target. ApplyPathResult relies on this polygon
                // remaining the last one when it joins the result on.
                agent.corridor.SetCorridor(agent.corridor.GetPos(), m_Query, &first, 1, false);
                request.state = kRequestWaitingForPath;
            }
        }
    }

    // One iteration budget covers all searches in the queue. A request whose search is neither
    // failed nor complete afterwards stays in the list for the next update.
    m_PathQueue.Update(m_IterationsPerUpdate);

    int kept = 0;
    for (int i = 0; i < m_RequestCount; ++i)
    {
        MoveRequest& request = m_Requests[i];
        if (request.state == kRequestWaitingForPath)
        {
            const NavStatus status = m_PathQueue.GetRequestStatus(request.handle);
            if (NavStatusFailed(status))
            {
                request.handle = 0;
                request.state = kRequestFailed;
                m_Agents[request.idx]->corridor.SetValid(false);
            }
            else if (NavStatusSucceeded(status))
                request.state = ApplyPathResult(request, status) ? kRequestValid : kRequestFailed;
        }
        // Both outcomes end the request and clear the agent's pending flag. The remaining requests
        // move down in their old order: when the second of three is done, the third goes to index
        // 1.
        if (request.state == kRequestFailed || request.state == kRequestValid)
        {
            m_Agents[request.idx]->pending = 0;
            continue;
        }
        if (kept != i)
            m_Requests[kept] = request;
        ++kept;
    }
    m_RequestCount = kept;
}

// Joins a finished search to the agent's corridor and installs it as the new path. Returns false,
// leaving the corridor as it was, when the result cannot be fetched, is empty, does not start at
// the corridor's last polygon or has no reachable target point.
bool NavCrowd::ApplyPathResult(MoveRequest& request, NavStatus searchStatus)
{
    NavCrowdAgent& agent = *m_Agents[request.idx];
    int npath = 0;
    uint32_t stamp = 0;
    const NavStatus fetched = m_PathQueue.GetPathResult(request.handle, m_PathResult, &npath, &stamp, kPathMax);
    request.handle = 0;
    if (!NavStatusSucceeded(fetched))
        return false;
    // More than one polygon in temp means the goal has moved into other polygons, so the end of
    // the result is carried along them.
    if (request.ntemp > 1)
        npath = NavMergeCorridorEndMoved(m_PathResult, npath, kPathMax, request.temp, request.ntemp);
    NavPathCorridor& corridor = agent.corridor;
    // The join needs a shared polygon: the first of the result must be the last of the corridor,
    // or the two pieces would not connect.
    if (npath <= 0 || m_PathResult[0] != corridor.GetLastPoly())
        return false;

    // The corridor up to its last polygon goes in front of the result, cut to fit.
    const int prefix = corridor.GetPathCount() - 1;
    if (prefix > 0)
    {
        // The front part has precedence because it leads from the agent to the start of the
        // search. With 3 polygons in front and 255 found, the result is cut to 253 and the total
        // is 256.
        if (prefix + npath > kPathMax)
            npath = kPathMax - prefix;
        // The result has to be shifted before the front part is written over its beginning, and
        // the two ranges can overlap, hence memmove.
        std::memmove(m_PathResult + prefix, m_PathResult, sizeof(NavPolyRef) * size_t(npath));
        std::memcpy(m_PathResult, corridor.GetPath(), sizeof(NavPolyRef) * size_t(prefix));
        npath += prefix;
    }
    float target[3];
    NavCopy(target, request.pos);
    // A partial or shortened path ends in a different polygon than the goal's. The target is then
    // the point of that last polygon closest to the goal, so that it lies inside the corridor.
    if (m_PathResult[npath - 1] != request.ref &&
        !NavStatusSucceeded(m_Query->ClosestPointOnPoly(m_PathResult[npath - 1], request.pos, target)))
        return false;
    corridor.SetCorridor(target, m_Query, m_PathResult, npath, (searchStatus & NavPartialResult) != 0);
    corridor.SetStamp(stamp);
    return true;
}

// Optimises one corridor per update at most, the one that has waited longest beyond 0.5 s, which
// bounds the cost in a large crowd. With waits of 0.6 s and 0.9 s the second agent is served and
// the first keeps its 0.6 s and goes on counting.
void NavCrowd::OptimizeTopology(float dt)
{
    int best = -1;
    float bestTime = 0.5f;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        // Agents that are not moving, or whose path has at most two polygons, neither compete nor
        // gain time, but keep the time they have gathered.
        if (agent.state != kNavCrowdAgentMoving || agent.corridor.GetPathCount() <= 2)
            continue;
        agent.topologyOptTime += dt;
        if (agent.topologyOptTime > bestTime)
        {
            bestTime = agent.topologyOptTime;
            best = m_ActiveAgents[i];
        }
    }
    if (best < 0)
        return;
    m_Agents[best]->corridor.OptimizePathTopology(m_Query, &m_Filters[best]);
    m_Agents[best]->topologyOptTime = 0.0f;
}

void NavCrowd::BuildProximityGrid()
{
    // Agents take the id range first and obstacles get what is left of it, so a very large crowd
    // pushes obstacles out of the grid rather than overflowing the ids.
    const int agents = std::min(m_ActiveAgentCount, kMaxGridItems);
    const int obstacles = std::min(m_ActiveObstacleCount, kMaxGridItems - agents);
    // A cell is as large as the largest swept box on each axis, so one item touches few cells. A
    // radius of 0.5 and a speed of 3.5 along x need 1 + 7 = 8.
    float cellX = 0.0f, cellZ = 0.0f;
    for (int i = 0; i < agents; ++i)
    {
        const NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        cellX = std::max(cellX, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.vel[0]));
        cellZ = std::max(cellZ, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.vel[2]));
    }
    for (int j = 0; j < obstacles; ++j)
    {
        const NavCrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        cellX = std::max(cellX, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.vel[0]));
        cellZ = std::max(cellZ, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.vel[2]));
    }
    // A crowd of zero-sized still items still needs a finite grid.
    m_Grid.Clear(cellX > 0.0f ? cellX : 1.0f, cellZ > 0.0f ? cellZ : 1.0f);
    auto add = [this](int id, const float* pos, const float* vel, float radius) {
        float box[4];
        SweptBox(pos, vel, radius, box);
        m_Grid.AddItem(uint16_t(id), box[0], box[1], box[2], box[3]);
    };
    for (int i = 0; i < agents; ++i)
    {
        const NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        add(i, agent.npos, agent.vel, agent.params.radius);
    }
    for (int j = 0; j < obstacles; ++j)
    {
        const NavCrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        // Obstacle ids start at the full active count. An obstacle is added only when every agent
        // fitted into the id range, so the two kinds cannot collide.
        add(m_ActiveAgentCount + j, obstacle.pos, obstacle.vel, obstacle.radius);
    }
}

// Slices.

void NavCrowd::ComputeSlices()
{
    // The choice is fixed for the whole update, so all its passes run on the same scheduler.
    JobScheduler* scheduler = m_Scheduler ? m_Scheduler : (HasJobScheduler() ? &GetJobScheduler() : nullptr);
    m_ActiveScheduler = scheduler;
    const int workers = scheduler ? scheduler->GetWorkerCount() : 0;
    int n = 1;
    // Few agents or no workers give one slice. 250 agents on 8 workers allow 36 slices by workers,
    // 16 by the table and 5 by the minimum of 50 agents, so 5 are used.
    if (workers > 0 && m_ActiveAgentCount >= kSliceMinAgents)
        n = std::max(1, std::min(std::min(4 + 4 * workers, kMaxSlices), m_ActiveAgentCount / kSliceMinAgents));
    m_SliceCount = n;
    int begin = 0;
    for (int k = 0; k < n; ++k)
    {
        m_SliceBegin[k] = begin;
        // Dividing what is left by the slices left keeps sizes within one agent of each other: 203
        // agents in 4 slices become 50, 51, 51 and 51, with no remainder to place.
        begin += (m_ActiveAgentCount - begin) / (n - k);
        m_SliceEnd[k] = begin;
    }
}

// A static entry point, because the scheduler takes a plain function with a data pointer; the
// record restores the object, the pass and the slice.
int NavCrowd::RunSliceJob(void* data)
{
    SliceJob& job = *static_cast<SliceJob*>(data);
    (job.crowd->*job.pass)(job.slice, job.dt);
    return 0;
}

void NavCrowd::RunSliced(void (NavCrowd::*pass)(int slice, float dt), float dt, PassWeight weight)
{
    // A negative group means running here: the pass is light, there is one slice, there is no
    // scheduler, or no group could be reserved. The loop below then covers the same slices in
    // order.
    const int group = weight == kPassOnWorkers && m_SliceCount > 1 && m_ActiveScheduler ? m_ActiveScheduler->ReserveGroup(m_SliceCount) : -1;
    if (group < 0)
    {
        for (int k = 0; k < m_SliceCount; ++k)
            (this->*pass)(k, dt);
        return;
    }
    for (int k = 0; k < m_SliceCount; ++k)
    {
        // The job records are members, so the pointers given to the workers outlive this loop. The
        // next pass overwrites them, which is possible only because the group is finished first.
        m_SliceJobs[k] = SliceJob{this, k, dt, pass};
        m_ActiveScheduler->AddJobToGroup(group, &NavCrowd::RunSliceJob, &m_SliceJobs[k], nullptr);
    }
    m_ActiveScheduler->FinishGroup(group);
}

// Neighbour lookups: an index below the active count is an agent of the active list, the rest
// obstacles of the active obstacle list.

const float* NavCrowd::NeighbourPos(int idx) const
{
    // An index is valid only within the running update, because both active lists are rebuilt by
    // the next one.
    return idx < m_ActiveAgentCount ? m_Agents[m_ActiveAgents[idx]]->npos
                                    : m_Obstacles[m_ActiveObstacles[idx - m_ActiveAgentCount]].pos;
}

const float* NavCrowd::NeighbourVel(int idx) const
{
    return idx < m_ActiveAgentCount ? m_Agents[m_ActiveAgents[idx]]->vel
                                    : m_Obstacles[m_ActiveObstacles[idx - m_ActiveAgentCount]].vel;
}

float NavCrowd::NeighbourRadius(int idx) const
{
    return idx < m_ActiveAgentCount ? m_Agents[m_ActiveAgents[idx]]->params.radius
                                    : m_Obstacles[m_ActiveObstacles[idx - m_ActiveAgentCount]].radius;
}

// a. and b.

void NavCrowd::PassNeighboursAndCorners(int slice, float)
{
    // Neighbours and boundaries come first and read the corners left by the previous update; the
    // second loop then replaces those corners for moving agents.
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        if (agent.state == kNavCrowdAgentOffMesh || !(agent.params.updateFlags & kNavCrowdObstacleAvoidance))
        {
            // The empty list also switches off separation and collision response for this agent,
            // since both walk it. Other agents can still list this one as their neighbour.
            agent.neiCount = 0;
            continue;
        }
        UpdateNeighbours(i);
        UpdateBoundary(agent, slot, slice);
    }
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        if (agent.state == kNavCrowdAgentMoving)
            UpdateCornersAndValidity(agent, slot, slice);
    }
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        // Runs after the corner search so that a moving agent is checked against its new next
        // corner. Without corners the polygon passed is 0.
        agent.corridor.CheckValidity(m_WorkerQueries[slice], &m_Filters[slot], agent.cornerCount > 0 ? agent.cornerPolys[0] : 0);
    }
}

// Collects the up to 8 agents and obstacles this agent will meet soonest, from the grid
// candidates. Writes only this agent's table, so slices can run it side by side.
void NavCrowd::UpdateNeighbours(int agentIndex)
{
    NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[agentIndex]];
    const float* pos = agent.npos;
    const float* vel = agent.vel;
    const float r = agent.params.radius;
    float box[4];
    SweptBox(pos, vel, r, box);
    // Value 1 marks motion towards negative x and 2 towards negative z; a velocity of (-1, 0, -2)
    // gives 3.
    const int directions = (vel[0] < 0.0f ? 1 : 0) | (vel[2] < 0.0f ? 2 : 0);
    uint16_t ids[kMaxNeighbourCandidates];
    const int n = m_Grid.QueryItems(box[0], box[1], box[2], box[3], ids, kMaxNeighbourCandidates, directions);

    agent.neiCount = 0;
    for (int k = 0; k < n; ++k)
    {
        const int id = ids[k];
        const float* otherPos;
        const float* otherVel;
        float otherRadius, otherHeight;
        if (id < m_ActiveAgentCount)
        {
            if (id == agentIndex)
                continue;
            const NavCrowdAgent& other = *m_Agents[m_ActiveAgents[id]];
            // The relation is one-sided: an agent of priority 49 lists one of 60, but the 60 does
            // not list the 49 and so does not give way to it.
            if (other.params.priority < agent.params.priority)
                continue;
            otherPos = other.npos;
            otherVel = other.vel;
            otherRadius = other.params.radius;
            otherHeight = other.params.height;
        }
        else
        {
            if (id - m_ActiveAgentCount >= m_ActiveObstacleCount)
                continue;
            const NavCrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveAgentCount]];
            otherPos = obstacle.pos;
            otherVel = obstacle.vel;
            otherRadius = obstacle.radius;
            otherHeight = obstacle.height;
        }
        // The two height spans must overlap or touch. An agent 2 high at y 0 ignores another at y
        // 3, such as one on the floor above.
        if (pos[1] > otherPos[1] + otherHeight || otherPos[1] > pos[1] + agent.params.height)
            continue;
        float time = 0.0f;
        if (!NavNeighbourTime(pos, vel, r, otherPos, otherVel, otherRadius, &time))
            continue;
        // Sorted by time, the 8 soonest kept; an equal time goes after those already there.
        int at = agent.neiCount;
        while (at > 0 && agent.neis[at - 1].dist > time)
            --at;
        // The table is full and this neighbour comes later than all 8 in it.
        if (at >= NavCrowdAgent::kMaxNeighbours)
            continue;
        // The shift starts at the first free entry, or at the last one when the table is full.
        // Inserting at 3 into a full table moves entries 3 to 6 up by one and drops the old entry
        // 7.
        const int last = std::min(agent.neiCount, NavCrowdAgent::kMaxNeighbours - 1);
        for (int m = last; m > at; --m)
            agent.neis[m] = agent.neis[m - 1];
        // The field `dist` holds the meeting time, not a distance.
        agent.neis[at] = NavCrowdNeighbour{id, time};
        agent.neiCount = std::min(agent.neiCount + 1, int(NavCrowdAgent::kMaxNeighbours));
    }
}

void NavCrowd::UpdateBoundary(NavCrowdAgent& agent, int slot, int slice)
{
    const NavPathCorridor& corridor = agent.corridor;
    // Wall segments are not gathered when there is no path, the path starts and ends in the same
    // polygon, or the next corner is the end or an off-mesh connection.
    if (corridor.GetPathCount() == 0 || corridor.GetFirstPoly() == corridor.GetLastPoly() ||
        (agent.cornerCount > 0 && (agent.cornerFlags[0] & (kNavCornerEnd | kNavCornerOffMeshConnection))))
    {
        agent.boundary.Reset();
        return;
    }
    // The range covers 2 s of motion plus the radius, and the segments are gathered again only
    // after moving a quarter of it. At speed 3.5 and radius 0.5 the range is 7.5, renewed after
    // 1.875. Doubles keep the squares finite even for a centre at the limit of float.
    const float range = 2.0f * Length3(agent.vel) + agent.params.radius;
    const float* center = agent.boundary.GetCenter();
    const double dx = double(center[0]) - agent.npos[0], dz = double(center[2]) - agent.npos[2];
    const double quarter = range * 0.25;
    if (dx * dx + dz * dz >= quarter * quarter)
        agent.boundary.Update(corridor.GetFirstPoly(), agent.npos, range, m_WorkerQueries[slice], &m_Filters[slot]);
}

// Finds the next corners and tries to straighten the path towards them. Only the agent's own
// corridor and corner arrays are written, and the query is the slice's own.
void NavCrowd::UpdateCornersAndValidity(NavCrowdAgent& agent, int slot, int slice)
{
    const dtNavMeshQuery* query = m_WorkerQueries[slice];
    const dtQueryFilter* filter = &m_Filters[slot];
    NavPathCorridor& corridor = agent.corridor;
    const NavStatus status =
        corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, &agent.cornerCount, 3, query);
    const float* pos = corridor.GetPos();
    // With a single corner, a partial result makes the corridor invalid. Otherwise the path is
    // shortened towards that corner, unless the agent is already within 0.01 of it.
    if (agent.cornerCount == 1)
    {
        if (status & NavPartialResult)
            corridor.SetValid(false);
        else if (NavDistSqr2D(agent.cornerVerts, pos) >= 0.0001f)
            corridor.OptimizePathVisibility(agent.cornerVerts, query, filter);
    }
    else if (agent.cornerCount >= 2)
    {
        const float* first = agent.cornerVerts;
        const float* second = agent.cornerVerts + 3;
        if (NavDistSqr2D(second, pos) < 0.0001f)
            return;
        float t = 0.0f, normal[3], direct = 0.0f, toFirst = 0.0f, onward = 0.0f;
        uint32_t flags = 0;
        const NavStatus ray = query->RaycastWithCost(corridor.GetFirstPoly(), pos, second, filter, &t, normal, &flags, &direct, nullptr);
        // Skipping the first corner is considered only when the straight ray reaches the second
        // one, which is a t of exactly 1.
        if (!NavStatusSucceeded(ray) || t != 1.0f)
            return;
        // The ray being clear is not enough, since areas differ in cost. If the direct line costs
        // 12 and the way round the first corner 4 + 5 = 9, the corner is kept.
        query->RaycastWithCost(corridor.GetFirstPoly(), pos, first, filter, &t, normal, &flags, &toFirst, nullptr);
        query->RaycastWithCost(agent.cornerPolys[0], first, second, filter, &t, normal, &flags, &onward, nullptr);
        if (direct < toFirst + onward)
        {
            float next[3];
            NavCopy(next, second);
            corridor.OptimizePathVisibility(next, query, filter);
        }
    }
}

// c.

void NavCrowd::PassTriggerOffMeshLinks()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        if (agent.state == kNavCrowdAgentOffMesh)
            continue;
        const int last = agent.cornerCount - 1;
        // With a radius of 0.5 the crossing triggers within 1.125 of the connection's corner, in
        // the x-z plane.
        const float trigger = 2.25f * agent.params.radius;
        const bool near = last >= 0 && (agent.cornerFlags[last] & kNavCornerOffMeshConnection) &&
                          NavDistSqr2D(&agent.cornerVerts[last * 3], agent.npos) < trigger * trigger;
        if (!near)
        {
            // The agent was pushed away from the link or its path changed, so it goes back to
            // walking.
            if (agent.state == kNavCrowdAgentWaitingForLink)
                agent.state = kNavCrowdAgentMoving;
            continue;
        }
        // Waiting is set before the checks. An agent that finds the link taken stays in this
        // state, is held at zero speed by PassDesiredVelocity and tries again on the next update.
        agent.state = kNavCrowdAgentWaitingForLink;
        const NavPolyRef ref = agent.cornerPolys[last];
        if (IsLinkOccupied(ref))
            continue;
        NavCrowdLinkTraversal& traversal = m_Traversals[slot];
        float start[3], end[3];
        if (!agent.corridor.MoveOverOffmeshConnection(ref, start, end, m_Query))
        {
            agent.corridor.SetValid(false);
            continue;
        }
        // Marked at once, so that agents later in this same loop already see the link as taken.
        MarkLinkOccupied(ref);
        // The crossing starts from where the agent stands, which can be a trigger distance away
        // from the link's start; PassTraverseLinks blends between the two.
        NavCopy(traversal.initPos, agent.npos);
        NavCopy(traversal.startPos, start);
        NavCopy(traversal.endPos, end);
        traversal.linkRef = ref;
        traversal.t = 0.0f;
        traversal.length = std::sqrt(NavDistSqr2D(start, end));
        agent.state = kNavCrowdAgentOffMesh;
        // Empty corner and neighbour lists keep the later passes of this update from steering or
        // pushing an agent that is on a link.
        agent.cornerCount = 0;
        agent.neiCount = 0;
    }
}

// d.

void NavCrowd::PassDesiredVelocity(int slice, float dt)
{
    // Other agents are read only for position and priority in this pass. Braking can therefore
    // clear an agent's velocity here, but it has to leave npos alone until PassIntegrate.
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        agent.braking = 0;
        agent.collapsed = 0;
        if (agent.state == kNavCrowdAgentIdle || agent.state == kNavCrowdAgentOffMesh)
        {
            agent.desiredSpeed = 0.0f;
            agent.dvel[0] = agent.dvel[1] = agent.dvel[2] = 0.0f;
        }
        else
        {
            float dir[3] = {0.0f, 0.0f, 0.0f};
            if (agent.state == kNavCrowdAgentMoving)
            {
                // Steers for the next corner, or for the corridor's target when there are no
                // corners. With neither, or when already on the point, the direction is zero.
                const float* target = agent.cornerCount > 0 ? agent.cornerVerts
                                      : agent.corridor.GetPathCount() > 0 ? agent.corridor.GetTarget()
                                                                          : nullptr;
                if (target)
                {
                    dir[0] = target[0] - agent.npos[0];
                    dir[2] = target[2] - agent.npos[2];
                    const float len = std::sqrt(dir[0] * dir[0] + dir[2] * dir[2]);
                    if (len > 0.0f)
                    {
                        dir[0] /= len;
                        dir[2] /= len;
                    }
                }
            }
            agent.desiredSpeed = agent.stopped || agent.state == kNavCrowdAgentWaitingForLink ? 0.0f : agent.params.maxSpeed;
            // Has to come before dvel is built, because braking can lower desiredSpeed.
            if (agent.params.updateFlags & kNavCrowdAutoBraking)
                ApplyBraking(agent, dt);
            agent.dvel[0] = dir[0] * agent.desiredSpeed;
            agent.dvel[1] = 0.0f;
            agent.dvel[2] = dir[2] * agent.desiredSpeed;
        }
        ApplySeparation(agent);
    }
}

void NavCrowd::ApplyBraking(NavCrowdAgent& agent, float dt)
{
    // R is the braking distance, one agent diameter, and s the distance covered in this step at
    // the present speed.
    const float R = 2.0f * agent.params.radius;
    const float v = Length3(agent.vel);
    const float s = v * dt;
    // The x-z distance to the end of the path, capped at L.
    auto distanceToEnd = [&agent](float L) {
        // When the end of the path is not among the known corners, the cap itself is returned,
        // which the tests below read as not near.
        const float* end = nullptr;
        if (agent.cornerCount == 0)
            end = agent.corridor.GetTarget();
        else if (agent.cornerFlags[agent.cornerCount - 1] & kNavCornerEnd)
            end = &agent.cornerVerts[(agent.cornerCount - 1) * 3];
        if (!end)
            return L;
        return std::min(L, std::sqrt(NavDistSqr2D(agent.npos, end)));
    };
    // Between the cap and the stop, an agent brakes once it is faster than maxSpeed * dR / R. With
    // R 1, maxSpeed 3.5 and 0.5 to go that limit is 1.75. At speed 3 and a dt of 0.02 the new
    // speed is 3 - 9 * 0.02 / 1 = 2.82, the deceleration that would stop it within dR.
    const float dR = distanceToEnd(R);
    // Stops when this step would reach the end. The second test serves steps longer than R: at
    // speed 20 and a dt of 0.1, s is 2, and an end 1.5 away is capped to R in dR but found by
    // measuring again up to s.
    if ((dR < s + 0.0001f && dR < R) || (s > R && distanceToEnd(s) < s))
    {
        agent.desiredSpeed = 0.0f;
        agent.corridor.CollapseToTarget();
        agent.vel[0] = agent.vel[1] = agent.vel[2] = 0.0f;
        agent.boundary.Reset();
        agent.braking = 1;
        agent.collapsed = 1;
    }
    else if (dR < R && dR * agent.params.maxSpeed < R * v)
    {
        // Slowing down never speeds up an agent that is held.
        agent.desiredSpeed = std::min(agent.desiredSpeed, v - v * v * dt / (2.0f * dR));
        agent.boundary.Reset();
        agent.braking = 1;
    }
}

void NavCrowd::ApplySeparation(NavCrowdAgent& agent)
{
    // Adds a push away from nearby agents to the desired velocity, within 1.25 for a radius of
    // 0.5. Obstacles are left to avoidance and collision.
    const float range = 2.5f * agent.params.radius;
    float sum[2] = {0.0f, 0.0f};
    float count = 0.0f;
    for (int k = 0; k < agent.neiCount; ++k)
    {
        const int idx = agent.neis[k].idx;
        if (idx >= m_ActiveAgentCount)
            continue;
        const NavCrowdAgent& other = *m_Agents[m_ActiveAgents[idx]];
        const float dx = agent.npos[0] - other.npos[0], dz = agent.npos[2] - other.npos[2];
        const float d2 = dx * dx + dz * dz;
        // Agents on nearly the same spot give no usable direction to divide by;
        // PassResolveCollisions handles those.
        if (d2 < 0.00001f || d2 > range * range)
            continue;
        const float d = std::sqrt(d2);
        // The push fades to nothing at the edge of the range. At half the range it is 0.75 * 0.7 =
        // 0.525 against an equal and 1.05 against a more important agent.
        const float w = (1.0f - (d / range) * (d / range)) * 0.7f *
                        PriorityWeight(agent.params.priority, other.params.priority, 1.0f, 2.0f);
        sum[0] += dx * w / d;
        sum[1] += dz * w / d;
        count += 1.0f;
    }
    if (count <= 0.0001f)
        return;
    agent.dvel[0] += sum[0] / count;
    agent.dvel[2] += sum[1] / count;
    const float len2 = agent.dvel[0] * agent.dvel[0] + agent.dvel[2] * agent.dvel[2];
    const float speed2 = agent.desiredSpeed * agent.desiredSpeed;
    // Separation may turn the agent but must not raise its speed above the desired one. With a
    // desired speed of 0 the push is scaled away completely, so it does not move a held agent.
    if (len2 > speed2)
    {
        agent.dvel[0] *= speed2 / len2;
        agent.dvel[2] *= speed2 / len2;
    }
}

// e.

void NavCrowd::PassAvoidance(int slice, float)
{
    // The query collects circles and segments for one agent at a time, so each slice needs its
    // own. The pass writes only nvel and reads the others' npos, vel and dvel, which stay fixed
    // meanwhile.
    NavObstacleAvoidanceQuery& avoidance = m_AvoidanceQueries[slice];
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        if (agent.state == kNavCrowdAgentOffMesh)
            continue;
        if (!(agent.params.updateFlags & kNavCrowdObstacleAvoidance))
        {
            NavCopy(agent.nvel, agent.dvel);
            continue;
        }
        avoidance.Reset();
        for (int k = 0; k < agent.neiCount; ++k)
        {
            const int idx = agent.neis[k].idx;
            if (idx < m_ActiveAgentCount)
            {
                const NavCrowdAgent& other = *m_Agents[m_ActiveAgents[idx]];
                // Equals carry half the weight each because both will dodge. A more important
                // agent or an obstacle gets 1.0, as this agent alone has to give way.
                avoidance.AddCircle(other.npos, other.params.radius,
                                    PriorityWeight(agent.params.priority, other.params.priority, 0.5f, 1.0f), other.vel,
                                    other.dvel);
            }
            else
                avoidance.AddCircle(NeighbourPos(idx), NeighbourRadius(idx), 1.0f, NeighbourVel(idx), NeighbourVel(idx));
        }
        const float* p = agent.npos;
        for (int k = 0; k < agent.boundary.GetSegmentCount(); ++k)
        {
            const float* s = agent.boundary.GetSegment(k);
            // The sign tells on which side of the wall segment the agent stands in the x-z plane.
            // From the origin, a segment from (-1, 2) to (1, 2) gives 4 and is kept; with its ends
            // swapped it gives -4 and is skipped.
            const float area = (s[2] - p[2]) * (s[3] - p[0]) - (s[5] - p[2]) * (s[0] - p[0]);
            if (area >= 0.0f)
                avoidance.AddSegment(s, s + 3);
        }
        // The table of avoidance settings has five entries, so higher types use the last one.
        const int quality = std::min<int>(agent.params.obstacleAvoidanceType, 4);
        avoidance.SampleVelocityAdaptive(agent.npos, agent.params.radius, agent.desiredSpeed, agent.vel, agent.dvel,
                                         agent.nvel, m_AvoidanceParams[quality]);
    }
}

void NavCrowd::PassIntegrate(int slice, float dt)
{
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
        // The stop decided in ApplyBraking takes effect here, now that no other agent reads the
        // old position for steering or avoidance.
        if (agent.collapsed)
            NavCopy(agent.npos, agent.corridor.GetPos());
        // Until PassFollowCorridors, mvel holds the position before the move; that pass turns the
        // difference into a velocity. Off-mesh agents need it too, so it is stored before they are
        // skipped.
        NavCopy(agent.mvel, agent.npos);
        if (agent.state == kNavCrowdAgentOffMesh)
            continue;
        // The position advances with the velocity from before this step; the velocity is changed
        // afterwards.
        for (int k = 0; k < 3; ++k)
            agent.npos[k] += agent.vel[k] * dt;
        // A braking agent follows its desired velocity and ignores the avoidance result, which
        // could carry it past the end.
        const float* target = agent.braking ? agent.dvel : agent.nvel;
        const float maxDelta = agent.params.maxAcceleration * dt;
        float dv[3] = {target[0] - agent.vel[0], target[1] - agent.vel[1], target[2] - agent.vel[2]};
        // Slowing down for the end is not bound by maxAcceleration, otherwise the agent could
        // overshoot. Only a braking agent that has to speed up goes through the limit below.
        if (agent.braking && Length3(agent.dvel) <= Length3(agent.vel))
        {
            NavCopy(agent.vel, agent.dvel);
            NavCopy(agent.nvel, agent.dvel);
            continue;
        }
        const float len = Length3(dv);
        // An acceleration of 8 and a dt of 0.02 allow a change of 0.16 per step; a wanted change
        // of 0.5 is scaled down to that, keeping its direction.
        if (len > maxDelta && len > 0.0f)
            for (float& c : dv)
                c *= maxDelta / len;
        for (int k = 0; k < 3; ++k)
            agent.vel[k] += dv[k];
        if (agent.braking)
        {
            NavCopy(agent.dvel, agent.vel);
            NavCopy(agent.nvel, agent.vel);
        }
    }
}

// f.

void NavCrowd::PassResolveCollisions()
{
    // Each of the four rounds computes all displacements from the same positions and only then
    // applies them. Moving agents at once would make the outcome depend on their order.
    for (int iteration = 0; iteration < 4; ++iteration)
    {
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
            if (agent.state == kNavCrowdAgentOffMesh)
                continue;
            agent.disp[0] = agent.disp[1] = agent.disp[2] = 0.0f;
            float count = 0.0f;
            for (int k = 0; k < agent.neiCount; ++k)
            {
                const int idx = agent.neis[k].idx;
                const bool isAgent = idx < m_ActiveAgentCount;
                const float* otherPos = NeighbourPos(idx);
                const float sumRadii = agent.params.radius + NeighbourRadius(idx);
                const float dx = agent.npos[0] - otherPos[0], dz = agent.npos[2] - otherPos[2];
                const float d2 = dx * dx + dz * dz;
                if (d2 > sumRadii * sumRadii)
                    continue;
                const float d = std::sqrt(d2);
                if (d < 0.0001f)
                {
                    // Without a direction between them, the agents step sideways from their
                    // desired velocity, with opposite signs by list position: of agents 3 and 7,
                    // the first gets -1 and the second +1. An obstacle counts as later than every
                    // agent.
                    const int compared = isAgent ? idx : m_ActiveAgentCount;
                    const float sign = compared < i ? 1.0f : -1.0f;
                    agent.disp[0] += -agent.dvel[2] * sign * 0.01f;
                    agent.disp[2] += agent.dvel[0] * sign * 0.01f;
                }
                else
                {
                    // An obstacle cannot be pushed, so it takes part as priority 255 and an agent
                    // below that value makes the whole correction itself.
                    const int otherPriority = isAgent ? m_Agents[m_ActiveAgents[idx]]->params.priority : 255;
                    const float w = PriorityWeight(agent.params.priority, otherPriority, 0.5f, 1.0f);
                    // Two equals of radius 0.5 at distance 0.8 overlap by 0.2 and each moves 0.2 *
                    // 0.5 * 0.7 = 0.07. Dividing by d makes dx and dz a unit direction.
                    const float push = (sumRadii - d) * w * 0.7f / d;
                    agent.disp[0] += dx * push;
                    agent.disp[2] += dz * push;
                }
                count += 1.0f;
            }
            if (count > 0.0001f)
            {
                // The average, so that an agent wedged between several neighbours is not thrown
                // out by the sum of their pushes.
                agent.disp[0] /= count;
                agent.disp[2] /= count;
            }
        }
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            NavCrowdAgent& agent = *m_Agents[m_ActiveAgents[i]];
            if (agent.state == kNavCrowdAgentOffMesh)
                continue;
            for (int k = 0; k < 3; ++k)
                agent.npos[k] += agent.disp[k];
        }
    }
}

// g.

void NavCrowd::PassTraverseLinks(float dt)
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        NavCrowdLinkTraversal& traversal = m_Traversals[slot];
        // A stopped agent holds its place on the link. Without the auto-traverse flag the crossing
        // is not advanced here.
        if (agent.stopped || !traversal.linkRef || !(agent.params.updateFlags & kNavCrowdAutoTraverseOffMeshLink))
            continue;
        // t is a distance along the link and grows at twice maxSpeed: 0.14 for a maxSpeed of 3.5
        // and a dt of 0.02.
        traversal.t += dt * 2.0f * agent.params.maxSpeed;
        // Copied before CompleteOffMeshLink can run, so the position and velocity below use this
        // step's values whatever that call does to the record.
        const NavCrowdLinkTraversal at = traversal;
        if (at.t > at.length)
            CompleteOffMeshLink(slot);
        // The first part of the crossing leads from where the agent stood to the link's start, the
        // rest along the link. For a length of 4 and a radius of 0.5, a is min(1.125, 0.6) = 0.6.
        // A length of zero gives an a of zero and goes to the last branch, so nothing is divided
        // by zero.
        const float a = std::min(2.25f * agent.params.radius, 0.15f * at.length);
        if (at.t < a)
        {
            for (int k = 0; k < 3; ++k)
                agent.npos[k] = at.initPos[k] + (at.t / a) * (at.startPos[k] - at.initPos[k]);
        }
        else if (at.length - a > 0.0f)
        {
            const float u = (at.t - a) / (at.length - a);
            for (int k = 0; k < 3; ++k)
                agent.npos[k] = at.startPos[k] + u * (at.endPos[k] - at.startPos[k]);
        }
        else
            NavCopy(agent.npos, at.endPos);
        // The velocity is set along the link rather than measured. The next update uses it to size
        // this agent's swept box and to predict when others will meet it.
        float dir[2] = {at.endPos[0] - at.startPos[0], at.endPos[2] - at.startPos[2]};
        const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]);
        agent.vel[0] = len > 0.0f ? dir[0] / len * agent.params.maxSpeed : 0.0f;
        agent.vel[1] = 0.0f;
        agent.vel[2] = len > 0.0f ? dir[1] / len * agent.params.maxSpeed : 0.0f;
    }
}

// h.

void NavCrowd::PassFollowCorridors(int slice, float dt)
{
    const dtNavMeshQuery* query = m_WorkerQueries[slice];
    for (int i = m_SliceBegin[slice]; i < m_SliceEnd[slice]; ++i)
    {
        const int slot = m_ActiveAgents[i];
        NavCrowdAgent& agent = *m_Agents[slot];
        // The velocity the agent really had, including collision pushes and link movement, but
        // before the corridor corrects the position. A dt of zero gives zero.
        for (int k = 0; k < 3; ++k)
            agent.mvel[k] = dt > 0.0f ? (agent.npos[k] - agent.mvel[k]) / dt : 0.0f;
        if (agent.state == kNavCrowdAgentOffMesh)
        {
            // The distance along the path is not known during a crossing, and the corridor is not
            // moved along.
            agent.remainingDistance = kCrowdInfinity;
            continue;
        }
        // The corridor takes the agent's position along the walkable surface. Its own position is
        // read back afterwards because it can differ from the one asked for, and the two must
        // agree.
        agent.corridor.MovePosition(agent.npos, query, &m_Filters[slot]);
        NavCopy(agent.npos, agent.corridor.GetPos());
        // The corners are searched from the corrected position. An agent waiting for a link gets
        // no search at the start of the next update, so PassTriggerOffMeshLinks judges it by
        // these.
        agent.corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, &agent.cornerCount,
                                   NavCrowdAgent::kMaxCorners, query);
        agent.remainingDistance = ComputeRemainingDistance(agent, agent.cornerVerts, agent.cornerFlags, agent.cornerCount);
    }
}
