// The demo's terrain ground: one texture layer over the whole hill, and the terrain component
// that draws it with the component's own defaults.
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

std::vector<DemoScriptField> DemoHillTerrainFields()
{
    using F = DemoScriptField;
    // Terrain data, material template, tree distance, billboard distance, cross-fade length,
    // full-LOD tree count, detail distance, detail density, pixel error, base-map distance,
    // maximum LOD, cast shadows, lightmap index, lightmap size, trees and foliage, detail patches.
    return {F::TerrainDataOf(-1), F::None(), 5000.0f, 50.0f, 5.0f, F::Int(50), 80.0f, 1.0f, 5.0f, 1000.0f, F::Int(0),
            F::Bool(true), F::Int(-1), F::Int(1024), F::Bool(true), F::Bool(true)};
}
