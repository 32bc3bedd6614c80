#pragma once

#include "ObjectModel/ModuleInterfaces.h"

// The terrain module's object in the core: height fields for the terrain collider and terrain
// heights for navigation, reached through the terrain interface slot.
class TerrainManager final : public ITerrainManager
{
public:
    void* GetHeightField(Heightmap& heightmap) override;
    int GetMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(Heightmap& heightmap) override;
    bool GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point, float& height) override;
};

// Make the manager and install it in the terrain slot; delete the installed one and empty it.
void CreateTerrainManager();
void DestroyTerrainManager();
