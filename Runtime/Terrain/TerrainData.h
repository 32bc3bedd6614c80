#pragma once

#include "ObjectModel/NamedObject.h"
#include "Terrain/DetailDatabase.h"
#include "Terrain/Heightmap.h"
#include "Terrain/SplatDatabase.h"
#include "Terrain/TreeDatabase.h"

#include <set>

class GameObject;

// The asset of one terrain: heightmap, texture layers, detail layers and trees. Terrains and
// terrain colliders register their game objects as its users; every change reaches them as the
// message "OnTerrainChanged" with the flags below. Its class brings up the terrain manager.
class TerrainData : public NamedObject
{
    ORBEL_CLASS(TerrainData, NamedObject, 156)
    ORBEL_DECLARE_OBJECT_SERIALIZE()

public:
    // The values of "OnTerrainChanged" (TerrainChangedFlags).
    enum TerrainChangedFlags
    {
        kHeightmapChanged = 1,
        kTreeInstancesChanged = 2,
        kHeightmapChangedDelayedLOD = 4,
        kFlushEverything = 8,
        kDetailsChanged = 16,
        kDataWillBeDestroyed = 256,
    };

    TerrainData(MemoryLabel label, ObjectCreationMode mode);
    ~TerrainData() override;
    static void InitializeClass();
    static void CleanupClass();

    void OnLoadedOrCreated(int awakeMode) override;
    void OnLoadedOnLoadingThread() override;
    void CheckConsistency() override;

    void AddUser(GameObject* user);
    int RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    const std::set<int>& GetUsers() const { return m_Users; }
    void NotifyUsers(int flags);

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    // After a read: refuses stored heights and patch tables that do not fit together.
    void CheckReadData();

    // Destroyed in the reverse order: the users first, then heightmap, details, trees, splats.
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;
};

// The module's classes: the terrain data (which installs the terrain manager) and the collider.
void RegisterTerrainClasses();

ORBEL_DECLARE_CLASS_ENTRY(TerrainData);
