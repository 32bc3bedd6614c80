#pragma once

#include "ObjectModel/ModuleInterfaces.h"

#include <vector>

class TerrainInstance;

// The terrain module's object in the core, reached through the terrain interface slot: height
// fields for the terrain collider, terrain heights for navigation, and each camera's terrain
// culling. Keeps the enabled terrains in enabling order, the active terrain, and every live
// instance (script pointers are checked against them).
class TerrainManager final : public ITerrainManager
{
public:
    void* GetHeightField(Heightmap& heightmap) override;
    int GetMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(Heightmap& heightmap) override;
    bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point, float& height) override;
    void CullAllTerrains(int cullingMask) override;
    void CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) override;
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override;

    void SetLightmapIndexOnAllTerrains(int lightmapIndex);
    void AddTerrainAndSetActive(TerrainInstance& terrain);
    void RemoveTerrain(TerrainInstance& terrain);
    TerrainInstance* GetActiveTerrain() const { return m_ActiveTerrain; }
    const std::vector<TerrainInstance*>& GetActiveTerrains() const { return m_Terrains; }

    void RegisterInstance(TerrainInstance& instance);
    // Also drops every neighbour link to the instance.
    void UnregisterInstance(TerrainInstance& instance);
    bool IsLiveInstance(const TerrainInstance* instance) const;
    const std::vector<TerrainInstance*>& GetInstances() const { return m_Instances; }
    // Frees the instances whose script component is gone: one made by a member used after the
    // component's destruction has no destruction of its own to free it.
    void DestroyOrphans();
    ~TerrainManager() override;

private:
    std::vector<TerrainInstance*> m_TempCulledTerrains;
    std::vector<TerrainInstance*> m_Terrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
    std::vector<TerrainInstance*> m_Instances;
};

// Make the manager and install it in the terrain slot; delete the installed one and empty it.
void CreateTerrainManager();
void DestroyTerrainManager();
// The installed manager, or null.
TerrainManager* GetTerrainManager();
