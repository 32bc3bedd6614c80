#pragma once

// The crowd: every navigation agent of the scene, addressed by slot, each following a path
// corridor planned through the path queue, steering along its next corners, keeping apart from
// its neighbours and the avoidance obstacles, crossing off-mesh connections one agent at a
// time. An update plans on the calling thread and runs its per-agent passes in slices on the
// job scheduler it is given. Operations return 1 or 0; arrays grow by doubling.

#include "Navigation/Tiles/NavMeshQuery.h"
#include "Navigation/Tiles/NavPathCorridor.h"
#include "Navigation/Tiles/NavPathQueue.h"
#include "Navigation/Tiles/NavSteering.h"

#include <cstdint>
#include <limits>

class dtNavMesh;
class dtHeightQuery;
class JobScheduler;

inline constexpr float kCrowdInfinity = std::numeric_limits<float>::infinity();

// The context a crowd update reports into.
class dtContext
{
public:
    virtual ~dtContext() = default;
    virtual void ResetLog() {}
    virtual void Log(const char*) {}
    virtual void ResetTimers() {}
    virtual void StartTimer(int) {}
    virtual void StopTimer(int) {}
    virtual int GetAccumulatedTime(int) const { return -1; }
    bool m_LogEnabled = true;
    bool m_TimerEnabled = true;
};

enum NavCrowdUpdateFlags : uint8_t
{
    kNavCrowdObstacleAvoidance = 1,
    kNavCrowdAutoTraverseOffMeshLink = 2,
    kNavCrowdAutoBraking = 4
};

enum NavCrowdAgentState : uint8_t
{
    kNavCrowdAgentIdle = 0,
    kNavCrowdAgentMoving = 1,
    kNavCrowdAgentOffMesh = 2,
    kNavCrowdAgentWaitingForLink = 3
};

// Straight-path corner flags the crowd looks at.
enum : uint8_t
{
    kNavCornerEnd = 2,
    kNavCornerOffMeshConnection = 4
};

struct NavCrowdAgentParams
{
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    // Higher is more important: an agent ignores neighbours of lower value.
    int priority = 49;
    uint8_t updateFlags = 0;
    uint8_t obstacleAvoidanceType = 0;
    uint32_t walkableMask = 0xFFFFFFFFu;
};

struct NavCrowdNeighbour
{
    int idx;
    float dist;
};

struct NavCrowdAgent
{
    static const int kMaxNeighbours = 8;
    static const int kMaxCorners = 4;

    NavPathCorridor corridor;
    NavLocalBoundary boundary;
    NavCrowdAgentParams params;
    NavCrowdNeighbour neis[kMaxNeighbours];
    // The neighbour count; while the slot is free, the next free slot.
    int neiCount = 0;
    NavPolyRef cornerPolys[kMaxCorners];
    float cornerVerts[kMaxCorners * 3];
    uint8_t cornerFlags[kMaxCorners];
    int cornerCount = 0;
    float npos[3];
    float disp[3];
    float dvel[3];
    float vel[3];
    float nvel[3];
    float mvel[3];
    float remainingDistance = -1.0f;
    float topologyOptTime = 0.0f;
    float desiredSpeed = 0.0f;
    uint8_t state = kNavCrowdAgentIdle;
    uint8_t active = 0;
    uint8_t stopped = 0;
    uint8_t braking = 0;
    uint8_t pending = 0;
    // Braking put the corridor on its target this update; the position follows at integration,
    // after the other agents have read this one's.
    uint8_t collapsed = 0;
};

struct NavCrowdLinkTraversal
{
    float initPos[3];
    float startPos[3];
    float endPos[3];
    NavPolyRef linkRef;
    float t;
    float length;
};

struct NavCrowdObstacle
{
    float pos[3];
    float vel[3];
    float radius;
    float height;
};

class NavCrowd
{
public:
    static constexpr int kPathMax = 256;
    static constexpr int kMaxSlices = 16;
    static constexpr int kSliceMinAgents = 50;

    NavCrowd();
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int Init(int capacity, int iterationsPerUpdate);
    int SetNavMesh(const dtNavMesh* mesh, float maxAgentRadius);
    void SetHeightQuery(const dtHeightQuery* heightQuery);
    // The scheduler the passes run on; null: the engine's when it exists, else the caller.
    void SetJobScheduler(JobScheduler* scheduler) { m_Scheduler = scheduler; }
    void Purge();

    int AddAgent(int* slot, const float* pos, const NavCrowdAgentParams& params);
    void RemoveAgent(int* slot);
    void UpdateAgentParameters(int slot, const NavCrowdAgentParams& params);
    int RequestMoveTarget(int slot, NavPolyRef ref, const float* pos);
    int AdjustMoveTarget(int slot, NavPolyRef ref, const float* pos);
    void ResetPath(int slot);
    // A ready path for the agent; 1 when it follows it, 0 (idle at its first polygon, the
    // corridor invalid) when the path is empty, does not pass its filter or does not reach it.
    int SetPath(int slot, const float* startPos, const float* endPos, const NavPolyRef* polys, int count, bool partial);
    void SetAgentPosition(int slot, const float* pos);
    void MoveAgentAlongSurface(int slot, const float* pos);
    int ReseatAgent(int slot);
    void StopAgent(int slot) { m_Agents[slot]->stopped = 1; }
    void ResumeAgent(int slot) { m_Agents[slot]->stopped = 0; }
    void CompleteOffMeshLink(int slot);
    void SetAgentVelocity(int slot, const float* vel);
    void SetAreaCost(int slot, int area, float cost);
    void SetAreaCostForAll(int area, float cost);
    void SetAreaCosts(int slot, const float* costs, int count);
    bool IsLinkOccupied(NavPolyRef ref) const;
    void MarkLinkOccupied(NavPolyRef ref);

    const NavCrowdAgent* GetAgent(int slot) const { return m_Agents[slot]; }
    NavCrowdAgent* GetAgent(int slot) { return m_Agents[slot]; }
    const dtQueryFilter* GetFilter(int slot) const { return &m_Filters[slot]; }
    const NavCrowdLinkTraversal* GetLinkTraversal(int slot) const { return &m_Traversals[slot]; }
    void SetLinkTraversalRef(int slot, NavPolyRef ref) { m_Traversals[slot].linkRef = ref; }
    void GetSteeringTarget(int slot, float* pos) const;
    float GetRemainingDistance(int slot) const;
    void SetAvoidanceParams(int quality, const NavAvoidanceParams& params);
    const NavAvoidanceParams* GetAvoidanceParams(int quality) const;

    int AddObstacle(int* slot);
    void RemoveObstacle(int* slot);
    void SetObstaclePosition(int slot, const float* pos);
    void SetObstacleVelocity(int slot, const float* vel);
    void SetObstacleShape(int slot, float radius, float height);

    void Update(float dt, dtContext* context);

    int GetAgentCapacity() const { return m_AgentCapacity; }
    int GetObstacleCapacity() const { return m_ObstacleCapacity; }
    int GetActiveAgentCount() const { return m_ActiveAgentCount; }
    const dtNavMeshQuery* GetQuery() const { return m_Query; }
    dtNavMeshQuery* GetQuery() { return m_Query; }
    const float* GetQueryExtents() const { return m_Extents; }
    // The slices of the last update's per-agent passes and the agents of each.
    int GetLastSliceCount() const { return m_SliceCount; }
    int GetLastSliceSize(int slice) const { return m_SliceEnd[slice] - m_SliceBegin[slice]; }
    bool IsPathStale(int slot) const { return m_Agents[slot]->corridor.IsStale(); }

private:
    struct MoveRequest
    {
        static const int kMaxTemp = 32;
        uint8_t state;
        int idx;
        NavPolyRef ref;
        float pos[3];
        uint32_t handle;
        NavPolyRef aref;
        float apos[3];
        NavPolyRef temp[kMaxTemp];
        int ntemp;
    };
    enum : uint8_t
    {
        kRequestFailed = 0,
        kRequestValid = 1,
        kRequestRequesting = 2,
        kRequestWaitingForPath = 3,
        kRequestAdjustment = 4
    };
    struct SliceJob
    {
        NavCrowd* crowd;
        int slice;
        float dt;
        void (NavCrowd::*pass)(int slice, float dt);
    };

    int GrowAgents(int capacity);
    int GrowObstacles(int capacity);
    int InitProximityGrid();
    MoveRequest* FindOrAppendRequest(int slot);
    void MarkAgentPathStale(int slot);
    // The agent back at its first polygon at `pos`, idle, the corridor invalid.
    int FailPath(int slot, NavPolyRef first, const float* pos);
    // Corners of the new corridor; the agent moves along it.
    int FollowNewPath(int slot);

    // Planning, on the calling thread.
    bool GrowPlainOccupancy(int capacity);
    void ProcessMoveRequests();
    bool ApplyPathResult(MoveRequest& request, NavStatus searchStatus);
    void OptimizeTopology(float dt);
    void BuildProximityGrid();

    // The per-agent passes of one slice, and the serial passes. A pass of a few arithmetic steps per
    // agent is lighter than handing its slices to the workers and waiting for them: it runs its
    // slices in order on the calling thread, with the same results.
    enum PassWeight
    {
        kPassOnWorkers,
        kPassInline,
    };
    void RunSliced(void (NavCrowd::*pass)(int slice, float dt), float dt, PassWeight weight = kPassOnWorkers);
    static int RunSliceJob(void* job);
    void ComputeSlices();
    void PassNeighboursAndCorners(int slice, float dt);
    void UpdateNeighbours(int agentIndex);
    void UpdateBoundary(NavCrowdAgent& agent, int slot, int slice);
    void UpdateCornersAndValidity(NavCrowdAgent& agent, int slot, int slice);
    void PassTriggerOffMeshLinks();
    void PassDesiredVelocity(int slice, float dt);
    void ApplyBraking(NavCrowdAgent& agent, float dt);
    void ApplySeparation(NavCrowdAgent& agent);
    void PassAvoidance(int slice, float dt);
    void PassIntegrate(int slice, float dt);
    void PassResolveCollisions();
    void PassTraverseLinks(float dt);
    void PassFollowCorridors(int slice, float dt);
    float ComputeRemainingDistance(const NavCrowdAgent& agent, const float* corners, const uint8_t* flags, int count) const;

    // Helpers for the neighbour tables (index into the active list, or an obstacle after it).
    const float* NeighbourPos(int idx) const;
    float NeighbourRadius(int idx) const;
    const float* NeighbourVel(int idx) const;

    int m_AgentCapacity = 0;
    int m_FreeList = 0;
    int m_IterationsPerUpdate = 100;
    NavCrowdAgent** m_Agents = nullptr;
    NavCrowdLinkTraversal* m_Traversals = nullptr;
    dtQueryFilter* m_Filters = nullptr;
    NavPathQueue m_PathQueue;
    NavAvoidanceParams m_AvoidanceParams[5];
    NavProximityGrid m_Grid;
    NavPolyRef* m_PathResult = nullptr;
    NavPolyRef* m_LinkOccupancy = nullptr;
    int m_LinkOccupancyCapacity = 0;
    int m_LinkOccupancyCount = 0;
    int* m_ActiveAgents = nullptr;
    int m_ActiveAgentCount = 0;
    int* m_ActiveObstacles = nullptr;
    int m_ActiveObstacleCount = 0;
    int m_ObstacleCapacity = 0;
    int m_ObstaclesInUse = 0;
    uint8_t* m_ObstacleInUse = nullptr;
    NavCrowdObstacle* m_Obstacles = nullptr;
    float m_Extents[3] = {0, 0, 0};
    dtNavMeshQuery* m_Query = nullptr;
    const dtNavMesh* m_Mesh = nullptr;
    MoveRequest* m_Requests = nullptr;
    int m_RequestCount = 0;

    // Per slice: its own query and avoidance query; the slice table of the running update.
    dtNavMeshQuery* m_WorkerQueries[kMaxSlices] = {};
    NavObstacleAvoidanceQuery m_AvoidanceQueries[kMaxSlices];
    int m_SliceBegin[kMaxSlices] = {};
    int m_SliceEnd[kMaxSlices] = {};
    int m_SliceCount = 0;
    SliceJob m_SliceJobs[kMaxSlices];
    JobScheduler* m_Scheduler = nullptr;
    JobScheduler* m_ActiveScheduler = nullptr;
};
