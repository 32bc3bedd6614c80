/*
 * Ties the navigation manager's lifetime to this class and feeds it the scene's mesh. Class
 * initialisation creates the manager and class cleanup destroys it, while waking resolves the mesh
 * reference, builds the mesh and hands its tile mesh and height query over. The off-mesh link
 * setters forward to that same tile mesh and answer false or 0 when there is none.
 */
#include "Navigation/NavMeshSettings.h"

#include "Navigation/NavMeshManager.h"
#include "Navigation/Tiles/NavMesh.h"

#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshSettings, &NavMeshSettings::InitializeClass, nullptr,
                                     &NavMeshSettings::CleanupClass)

template<class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_NavMesh);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(NavMeshSettings)

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavMeshManager();
}

NavMeshSettings::NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

NavMeshSettings::~NavMeshSettings()
{
    // Leaving the scene takes every agent off the crowd before the mesh can go.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

void NavMeshSettings::OnLoadedOrCreated(int awakeMode)
{
    Super::OnLoadedOrCreated(awakeMode);
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager)
        return;
    if (NavMesh* mesh = m_NavMesh.Resolve())
    {
        // Create comes before the two getters so that the manager receives the rebuilt mesh.
        // Rebuilding also unloads a crowd that still stood on the old one.
        mesh->Create();
        manager->LoadNavMesh(mesh->GetTileMesh(), mesh->GetHeightMeshQuery());
        return;
    }
    manager->UnloadNavMesh();
    manager->LoadNavMesh(nullptr, nullptr);
}

dtNavMesh* NavMeshSettings::GetTileMesh() const
{
    NavMesh* mesh = GetNavMesh();
    return mesh ? mesh->GetTileMesh() : nullptr;
}

bool NavMeshSettings::SetOffMeshLinkUserId(uint32_t ref, uint32_t userId)
{
    dtNavMesh* mesh = GetTileMesh();
    // No mesh and a refused reference both come back as false, on which OffMeshLink skips setting
    // the cost and activation.
    return mesh && mesh->SetLinkUserId(ref, userId) == NavSuccess;
}

NavStatus NavMeshSettings::SetOffMeshLinkCost(uint32_t ref, float cost)
{
    dtNavMesh* mesh = GetTileMesh();
    return mesh ? mesh->SetLinkCostOverride(ref, cost) : 0;
}

NavStatus NavMeshSettings::SetOffMeshLinkActivated(uint32_t ref, bool activated)
{
    dtNavMesh* mesh = GetTileMesh();
    return mesh ? mesh->SetLinkActive(ref, activated) : 0;
}

NavMeshSettings* GetNavMeshSettings()
{
    return GetManagerOfClass<NavMeshSettings>(kNavMeshSettingsIndex);
}
