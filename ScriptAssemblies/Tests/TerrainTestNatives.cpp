/*
 * Makes terrain data with predictable contents and reads back what the engine holds for a terrain
 * component. The readers first map the script component to its engine instance through InstanceOf,
 * and answer a negative number when there is none. The tree functions report the compiled layout
 * of TreeInstance, for comparison with a layout declared elsewhere.
 */
#include "TerrainTestNatives.h"

#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Terrain/TerrainData.h"

#include <vector>

TerrainData* TerrainTest_MakeSlope(int resolution, float sizeX, float sizeY, float sizeZ)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    if (data == nullptr)
        return nullptr;
    data->SetName("Slope");
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(resolution);
    heightmap.SetSize({sizeX, sizeY, sizeZ});
    // The width is read back from the heightmap, not taken from `resolution`, so the array matches
    // whatever size the heightmap settled on.
    const int side = heightmap.GetWidth();
    std::vector<float> heights(size_t(side) * size_t(side));
    // Rows run along z and each one is the same ramp: with a side of 5 the heights are 0, 0.25,
    // 0.5, 0.75 and 1, as fractions of the full height.
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            heights[size_t(z) * size_t(side) + size_t(x)] = float(x) / float(side - 1);
    heightmap.SetHeights(0, 0, side, side, heights.data(), false);
    return data;
}

#include "Images/TextureFormat.h"
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptBindingRegistry.h"
#include "Mono/ScriptingAPI.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainRenderer.h"
#include "Textures/Texture2D.h"

#include <cstddef>

namespace
{
TerrainInstance* InstanceOf(MonoBehaviour* terrain)
{
    TerrainManager* manager = GetTerrainManager();
    if (manager == nullptr || terrain == nullptr)
        return nullptr;
    // The owner is compared by instance ID, in a walk over the manager's instances.
    for (TerrainInstance* instance : manager->GetInstances())
        if (instance->GetOwner().GetInstanceID() == terrain->GetInstanceID())
            return instance;
    return nullptr;
}
} // namespace

void TerrainTest_AddLayers(TerrainData* data, int count)
{
    if (data == nullptr)
        return;
    std::vector<SplatPrototype> layers(static_cast<size_t>(count));
    for (SplatPrototype& layer : layers)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>(kDidCreateFromCode);
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        layer.texture = PPtr<Texture2D>(texture);
    }
    data->GetSplatDatabase().SetSplatPrototypes(layers);
}

int TerrainTest_TreeInstanceSize()
{
    return int(sizeof(TreeInstance));
}

int TerrainTest_TreeInstanceColorOffset()
{
    return int(offsetof(TreeInstance, color));
}

int TerrainTest_TreeInstanceIndexOffset()
{
    return int(offsetof(TreeInstance, index));
}

float TerrainTest_NativeDetailDensity(MonoBehaviour* terrain)
{
    TerrainInstance* instance = InstanceOf(terrain);
    return instance != nullptr ? instance->GetDetailObjectDensity() : -1.0f;
}

int TerrainTest_NativeLightmapIndex(MonoBehaviour* terrain)
{
    TerrainInstance* instance = InstanceOf(terrain);
    return instance != nullptr ? instance->GetLightmapIndex() : -2;
}

int TerrainTest_RendererLightmapIndex(MonoBehaviour* terrain)
{
    TerrainInstance* instance = InstanceOf(terrain);
    // The first renderer set answers for the terrain, so there must be at least one.
    if (instance == nullptr || instance->GetRendererSets().empty())
        return -2;
    return instance->GetRendererSets()[0].terrain->GetLightmapIndex();
}

std::string TerrainTest_RegisteredCalls(const std::string& wanted)
{
    std::string joined;
    // The class name must be followed directly by "::". With "Terrain" wanted, "Terrain::Flush"
    // adds "Flush", while "TerrainData::Flush" is passed over because "Data" follows the prefix.
    for (const std::string& name : GetInternalCallsInRegistrationOrder())
        if (name.compare(0, wanted.size(), wanted) == 0 && name.find("::", wanted.size()) == wanted.size())
            joined += (joined.empty() ? "" : " ") + name.substr(wanted.size() + 2);
    return joined;
}
