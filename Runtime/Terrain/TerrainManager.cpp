#include "Terrain/TerrainManager.h"

#include "Terrain/TerrainData.h"

#include "Foundation/Memory/Allocation.h"

void* TerrainManager::GetHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

int TerrainManager::GetMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::GetInterpolatedHeight(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point, float& height)
{
    if (terrainData == nullptr || !terrainData->Is<TerrainData>())
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (point.x - terrainPosition.x) / size.x;
    const float v = (point.z - terrainPosition.z) / size.z;
    // Also false for NaN and for a terrain of no extent.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void CreateTerrainManager()
{
    SetTerrainInterface(ORBEL_NEW(TerrainManager, kMemTerrain)());
}

void DestroyTerrainManager()
{
    ITerrainManager* manager = GetTerrainInterface();
    SetTerrainInterface(nullptr);
    ORBEL_DELETE(static_cast<TerrainManager*>(manager), kMemTerrain);
}
