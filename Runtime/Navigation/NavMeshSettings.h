#pragma once

// The scene's level manager for navigation: it names the scene's navigation mesh and, woken
// with the scene, hands the live mesh to the navigation manager; destroyed, it unloads it. Its
// class brings up the navigation manager.

#include "Navigation/NavMesh.h"
#include "Navigation/Tiles/NavStatus.h"
#include "ObjectModel/GameManager.h"
#include "ObjectModel/PPtr.h"

class dtNavMesh;

class NavMeshSettings : public LevelGameManager
{
    ORBEL_CLASS(NavMeshSettings, LevelGameManager, 196)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshSettings() override;
    static void InitializeClass();
    static void CleanupClass();

    void OnLoadedOrCreated(int awakeMode) override;

    NavMesh* GetNavMesh() const { return m_NavMesh.Resolve(); }
    void SetNavMesh(NavMesh* mesh) { m_NavMesh = PPtr<NavMesh>(mesh); }
    dtNavMesh* GetTileMesh() const;

    bool SetOffMeshLinkUserId(uint32_t ref, uint32_t userId);
    NavStatus SetOffMeshLinkCost(uint32_t ref, float cost);
    NavStatus SetOffMeshLinkActivated(uint32_t ref, bool activated);

private:
    PPtr<NavMesh> m_NavMesh;
};

// The manager at context slot 21, null when the scene has none.
NavMeshSettings* GetNavMeshSettings();

ORBEL_DECLARE_CLASS_ENTRY(NavMeshSettings);
