/*
 * Runs the navigation step through one global manager that the player loop reaches by a hook.
 * Agents, links and obstacles register as plain pointers, and each keeps its own place in the
 * array as an index. LoadNavMesh makes or re-points the crowd and puts the registered components
 * on it; UnloadNavMesh takes them off before the crowd is deleted. In Update the order matters:
 * link crossings are noted, tiles are carved, links are stepped and the crossings found again, and
 * only then does the crowd move.
 */
#include "Navigation/NavMeshManager.h"

#include "Navigation/NavMeshAgent.h"
#include "Navigation/NavMeshCarving.h"
#include "Navigation/NavMeshObstacle.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/OffMeshLink.h"
#include "Navigation/Tiles/NavGeometry.h"
#include "Navigation/Tiles/NavMesh.h"

#include "Player/PlayerLoop.h"
#include "Scene/TimeManager.h"

#include <new>

namespace
{
NavMeshManager* gNavMeshManager = nullptr;

void NavigationUpdateHook()
{
    // The hook is installed even when allocating the manager failed, so the pointer is tested
    // here.
    if (gNavMeshManager)
        gNavMeshManager->Update();
}

// The manager's own objects live under the navigation label.
template<class T> T* NewNavigationObject()
{
    // The block comes from the navigation allocator and may be null, which callers have to expect.
    // Such an object must go through DeleteNavigationObject, not delete.
    void* block = NavAllocMayFail(sizeof(T));
    return block ? new (block) T() : nullptr;
}

template<class T> void DeleteNavigationObject(T*& object)
{
    if (!object)
        return;
    // The pointer is cleared only after the destructor has run. The manager's destructor depends
    // on that: obstacles leaving the crowd still reach it through GetNavMeshManager.
    object->~T();
    NavFree(object);
    object = nullptr;
}

// The sampling patterns of the avoidance qualities 1 to 4 (divisions, rings, depth).
const uint8_t kAvoidancePatterns[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
} // namespace

NavMeshManager* GetNavMeshManager()
{
    return gNavMeshManager;
}

void CreateNavMeshManager()
{
    if (gNavMeshManager)
        return;
    gNavMeshManager = NewNavigationObject<NavMeshManager>();
    GetPlayerLoopModuleHooks().NavigationUpdate = &NavigationUpdateHook;
}

void DestroyNavMeshManager()
{
    // The hook is emptied only while it still holds this function, so one set by other code stays.
    if (GetPlayerLoopModuleHooks().NavigationUpdate == &NavigationUpdateHook)
        GetPlayerLoopModuleHooks().NavigationUpdate = nullptr;
    DeleteNavigationObject(gNavMeshManager);
}

NavMeshManager::NavMeshManager() : m_Profiler(NewNavigationObject<CrowdProfiler>()) {}

NavMeshManager::~NavMeshManager()
{
    // Unloading comes first, while the registries are full and the crowd exists, so that
    // components can give up their slots. The indexes are then set to -1 because components may
    // outlive the manager; obstacles lose their carve index too, as the records go with m_Carving.
    UnloadNavMesh();
    for (NavMeshAgent* agent : m_Agents)
        agent->SetRegistryIndex(-1);
    for (OffMeshLink* link : m_Links)
        link->SetRegistryIndex(-1);
    for (NavMeshObstacle* obstacle : m_Obstacles)
    {
        obstacle->SetRegistryIndex(-1);
        obstacle->SetCarveIndex(-1);
    }
    DeleteNavigationObject(m_Carving);
    DeleteNavigationObject(m_Profiler);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    index = int(m_Agents.size());
    m_Agents.push_back(&agent);
}

namespace
{
// Moves the last entry into the freed place (and tells it) and writes -1.
template<class T> void SwapRemove(std::vector<T*>& entries, int& index)
{
    if (index >= 0 && index < int(entries.size()))
    {
        // Removing place 0 of A, B, C gives C, B, and C is told 0. When the removed entry is
        // itself the last, it is told its old index again, so the -1 has to be written at the end.
        T* last = entries.back();
        entries[size_t(index)] = last;
        last->SetRegistryIndex(index);
        entries.pop_back();
    }
    index = -1;
}
} // namespace

void NavMeshManager::UnregisterAgent(int& index)
{
    SwapRemove(m_Agents, index);
}

void NavMeshManager::RegisterLink(OffMeshLink& link, int& index)
{
    index = int(m_Links.size());
    m_Links.push_back(&link);
}

void NavMeshManager::UnregisterLink(int& index)
{
    SwapRemove(m_Links, index);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    index = int(m_Obstacles.size());
    m_Obstacles.push_back(&obstacle);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    SwapRemove(m_Obstacles, index);
}

const dtNavMesh* NavMeshManager::GetCrowdTileMesh() const
{
    const dtNavMeshQuery* query = GetCrowdQuery();
    return query ? query->GetMesh() : nullptr;
}

void NavMeshManager::SetJobScheduler(JobScheduler* scheduler)
{
    m_Scheduler = scheduler;
    if (m_Crowd)
        m_Crowd->SetJobScheduler(scheduler);
}

void NavMeshManager::LoadNavMesh(const dtNavMesh* tileMesh, const dtHeightQuery* heightQuery)
{
    // Made before the mesh is tested and kept when a mesh is unloaded; only the destructor deletes
    // it.
    if (!m_Carving)
        m_Carving = NewNavigationObject<NavMeshCarving>();
    const dtMeshTile* first = tileMesh && tileMesh->GetMaxTiles() > 0 ? tileMesh->GetTile(0) : nullptr;
    if (!first || !first->header)
    {
        UnloadNavMesh();
        return;
    }
    if (!m_Crowd)
    {
        m_Crowd = NewNavigationObject<NavCrowd>();
        if (!m_Crowd || !m_Crowd->Init(kInitialCapacity, kPathIterationsPerUpdate))
        {
            UnloadNavMesh();
            return;
        }
    }
    // The distance passed is ten times the radius in the first tile's header: a radius of 0.5
    // gives 5.
    if (!m_Crowd->SetNavMesh(tileMesh, 10.0f * first->header->walkableRadius))
    {
        UnloadNavMesh();
        return;
    }
    m_Crowd->SetHeightQuery(heightQuery);
    m_Crowd->SetJobScheduler(m_Scheduler);
    for (int quality = 1; quality <= 4; ++quality)
    {
        // Each quality starts as a copy of entry 0, which this loop never writes, and only its
        // sampling pattern is replaced. Quality 1 takes row 0 of the table: 5, 2, 1.
        NavAvoidanceParams params = *m_Crowd->GetAvoidanceParams(0);
        params.adaptiveDivs = kAvoidancePatterns[quality - 1][0];
        params.adaptiveRings = kAvoidancePatterns[quality - 1][1];
        params.adaptiveDepth = kAvoidancePatterns[quality - 1][2];
        m_Crowd->SetAvoidanceParams(quality, params);
    }
    // An agent may leave the registry while it is placed (it is taken off the mesh).
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->EnsureInCrowd();
    // The new mesh has none of the old run-time links: the next step makes them again.
    for (OffMeshLink* link : m_Links)
        link->ResetRuntimeLink();
    // SyncCarving follows AddToCrowd because an obstacle that gets its carve record there leaves
    // the crowd again. It also raises the carve-now flag, so CarveNeedsRedo holds for the new mesh
    // even if nothing moved.
    for (NavMeshObstacle* obstacle : m_Obstacles)
    {
        obstacle->AddToCrowd();
        obstacle->SyncCarving();
    }
}

void NavMeshManager::UnloadNavMesh()
{
    // Also the way out of a failed load, so it has to work with no crowd or a half-made one. The
    // registries stay filled, which lets a later load place the same components again.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    for (OffMeshLink* link : m_Links)
        link->ClearRuntimeLink();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->RemoveFromCrowd();
    if (m_Crowd)
        m_Crowd->Purge();
    DeleteNavigationObject(m_Crowd);
}

void NavMeshManager::ForgetMesh(const dtNavMesh* tileMesh)
{
    // Without a crowd GetCrowdTileMesh gives null, which a null argument would match.
    if (tileMesh && GetCrowdTileMesh() == tileMesh)
        UnloadNavMesh();
}

void NavMeshManager::SetLayerCost(int layer, float cost)
{
    if (m_Crowd)
        m_Crowd->SetAreaCostForAll(layer, cost);
}

void NavMeshManager::RememberTraversals()
{
    // Carving and link steps can change polygon references, so a crossing is noted by what
    // outlasts them. The record {3, 12, 5, 0} means agent 3 on baked connection 5 of tile 12; {3,
    // 12, -1, 77} means agent 3 on the run-time link with user id 77. A link with user id 0 is not
    // noted.
    m_Traversals.clear();
    const dtNavMesh* mesh = GetCrowdTileMesh();
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const int slot = m_Agents[i]->GetCrowdSlot();
        if (slot < 0)
            continue;
        const NavPolyRef ref = m_Crowd->GetLinkTraversal(slot)->linkRef;
        if (!ref)
            continue;
        const int tile = int(mesh->DecodePolyIdTile(ref));
        const int connection = mesh->GetOffMeshConnectionIndex(ref);
        if (connection != -1)
        {
            m_Traversals.push_back(TraversalRecord{int(i), tile, connection, 0});
            continue;
        }
        uint32_t userId = 0;
        mesh->GetLinkUserId(ref, &userId);
        if (userId != 0)
            m_Traversals.push_back(TraversalRecord{int(i), tile, -1, userId});
    }
}

void NavMeshManager::ReanchorTraversals()
{
    const dtNavMesh* mesh = GetCrowdTileMesh();
    for (const TraversalRecord& record : m_Traversals)
    {
        // Run-time links are found again through their link components, which keep their
        // current reference; a baked connection by its tile and index under the tile's salt.
        if (record.agentIndex >= int(m_Agents.size()))
            continue;
        // The slot is looked up again, since agents may have been placed anew after the crossing
        // was noted.
        const int slot = m_Agents[size_t(record.agentIndex)]->GetCrowdSlot();
        NavPolyRef ref = 0;
        if (record.connectionIndex != -1)
            ref = mesh->GetOffMeshConnectionRef(record.tileIndex, record.connectionIndex);
        else if (const OffMeshLink* link = dynamic_cast<OffMeshLink*>(FindObjectByInstanceID(int(record.userId))))
            ref = link->GetRuntimeLink();
        // When no reference is found, or the agent is off the crowd, the traversal is left as it
        // was.
        if (ref && slot >= 0)
            m_Crowd->SetLinkTraversalRef(slot, ref);
    }
}

void NavMeshManager::Update()
{
    if (!m_Crowd || !m_Crowd->GetQuery())
        return;
    // Has to run before carving, while the references the agents hold still decode in the mesh.
    RememberTraversals();
    // Rebuilt tiles have none of the old run-time links, and agents on them are placed again.
    if (m_Carving && m_Carving->Update())
    {
        // The crowd only gives out a const mesh, so the one to change comes from the settings.
        if (NavMeshSettings* settings = GetNavMeshSettings())
            if (dtNavMesh* mesh = settings->GetTileMesh())
                mesh->ClearRuntimeLinks();
        for (OffMeshLink* link : m_Links)
            link->ResetRuntimeLink();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->EnsureInCrowd();
    }
    // A link may leave the registry in its step (deactivated): walk a copy.
    const std::vector<OffMeshLink*> links = m_Links;
    for (OffMeshLink* link : links)
        link->Update();
    // Must follow the link steps, as a run-time link that was reset has its new reference only
    // after its Update.
    ReanchorTraversals();
    const float dt = GetTimeManager().GetDeltaTime();
    // At a time step of 0 carving and links are still brought up to date, but no agent moves.
    if (dt != 0.0f)
    {
        m_Crowd->Update(dt, m_Profiler);
        // Two passes: every agent has applied its stopping rule before the first transform is
        // written.
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->PostCrowdUpdate();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->WriteBackTransform(dt);
    }
    m_Traversals.clear();
}
