#include "TerrainTestNatives.h"

#include "Mono/ScriptingObjectWrapper.h"
#include "ObjectModel/ClassRegistry.h"
#include "Terrain/TerrainData.h"

#include <vector>

ScriptingObjectPtr TerrainTest_MakeSlope(int resolution, float sizeX, float sizeY, float sizeZ)
{
    TerrainData* data = CreateObjectFromCode<TerrainData>(kDidCopyOrCreate);
    if (data == nullptr)
        return nullptr;
    data->SetName("Slope");
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(resolution);
    heightmap.SetSize({sizeX, sizeY, sizeZ});
    const int side = heightmap.GetWidth();
    std::vector<float> heights(size_t(side) * size_t(side));
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            heights[size_t(z) * size_t(side) + size_t(x)] = float(x) / float(side - 1);
    heightmap.SetHeights(0, 0, side, side, heights.data(), false);
    return ObjectToScriptingObject(data);
}
