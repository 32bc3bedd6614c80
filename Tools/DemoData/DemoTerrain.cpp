// The demo's terrain ground: one texture layer over the whole hill.
#include "DemoDataWriter.h"

#include "Terrain/TerrainData.h"
#include "Textures/Texture2D.h"

const char* const kDemoEngineAssembly = "OrbelEngine.dll";
const char* const kDemoTerrainLayerTexture = "GroundChecker";

void AddDemoTerrainLayer(TerrainData& data, Texture2D* texture)
{
    if (texture == nullptr)
        return;
    SplatDatabase& splats = data.GetSplatDatabase();
    // Small maps: one layer weighs the same everywhere.
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    std::vector<SplatPrototype> layers(1);
    layers[0].texture = PPtr<Texture2D>(texture);
    // Eight repeats across the 64-unit hill.
    layers[0].tileSize = {8.0f, 8.0f};
    splats.SetSplatPrototypes(layers);
}
