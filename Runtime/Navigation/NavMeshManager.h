#pragma once

// The navigation run time: the crowd on the scene's navigation mesh, the carving state and the
// registries of the enabled agents, links and obstacles. It loads and unloads the crowd with the scene's mesh, puts every registered
// agent on a new crowd, and runs the navigation step once per frame from the player loop,
// before the scripts' update: carving obstacles cut the mesh, the links follow, the crowd moves, then every agent applies its stopping rule and
// writes its transform.

#include "Navigation/Tiles/NavCrowd.h"

#include <vector>

class dtHeightQuery;
class dtNavMesh;
class dtNavMeshQuery;
class JobScheduler;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;

// The context handed to every crowd update; it records nothing.
class CrowdProfiler : public dtContext
{
};

class NavMeshManager
{
public:
    static const int kInitialCapacity = 4;
    static const int kPathIterationsPerUpdate = 100;

    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // Appends the agent and writes its place into `index`; unregistering moves the last agent
    // into the freed place (and tells it) and writes -1.
    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    const std::vector<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    // The off-mesh link components, kept the same way; each is stepped once per frame.
    void RegisterLink(OffMeshLink& link, int& index);
    void UnregisterLink(int& index);
    const std::vector<OffMeshLink*>& GetLinks() const { return m_Links; }
    // The obstacles, kept the same way.
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);
    const std::vector<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }

    // Builds the crowd on the mesh, or re-points the one there is, and puts every registered
    // agent on it. A null mesh, or one without a first tile, unloads.
    void LoadNavMesh(const dtNavMesh* tileMesh, const dtHeightQuery* heightQuery);
    void UnloadNavMesh();
    // Unloads when the crowd stands on this mesh (it is about to go).
    void ForgetMesh(const dtNavMesh* tileMesh);

    NavCrowd* GetCrowd() const { return m_Crowd; }
    // The carving obstacles' state, made with the first mesh load.
    NavMeshCarving* GetCarving() const { return m_Carving; }
    const dtNavMeshQuery* GetCrowdQuery() const { return m_Crowd ? m_Crowd->GetQuery() : nullptr; }
    const dtNavMesh* GetCrowdTileMesh() const;
    void SetLayerCost(int layer, float cost);
    // The scheduler the crowd's passes run on (null: the engine's).
    void SetJobScheduler(JobScheduler* scheduler);

    // The per-frame step.
    virtual void Update();

private:
    // Off-mesh connections agents are crossing, to find again after the links were updated.
    struct TraversalRecord
    {
        int agentIndex;
        int tileIndex;
        int connectionIndex;
        uint32_t userId;
    };
    void RememberTraversals();
    void ReanchorTraversals();

    std::vector<NavMeshAgent*> m_Agents;
    std::vector<OffMeshLink*> m_Links;
    std::vector<NavMeshObstacle*> m_Obstacles;
    std::vector<TraversalRecord> m_Traversals;
    NavCrowd* m_Crowd = nullptr;
    NavMeshCarving* m_Carving = nullptr;
    CrowdProfiler* m_Profiler = nullptr;
    JobScheduler* m_Scheduler = nullptr;
};

// The singleton: made by the navigation settings' class and filling the player loop's
// navigation hook; null before and after.
NavMeshManager* GetNavMeshManager();
void CreateNavMeshManager();
void DestroyNavMeshManager();
