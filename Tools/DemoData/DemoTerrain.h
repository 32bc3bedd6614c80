#pragma once

// The demo's terrain data from its content file Terrain.yaml (DemoTerrain.cpp), and the hill's
// plants the builder's code makes by name (DemoHillPlants.cpp).

#include <functional>
#include <map>
#include <string>
#include <vector>

class Object;
class Shader;
class TerrainData;
class Texture2D;
struct TreeInstance;

// The terrain data's content file in the demo's content folder: an assets file of TerrainData.
extern const char kTerrainContentFile[];

// What a terrain's content names that the folder holds: a texture by name (null when it has none
// of that name), and the shader the trees' material is drawn with. Without `texture` (the texture
// classes are not written) the texture layers are left out.
struct DemoTerrainAssets
{
    std::function<Texture2D*(const std::string& name)> texture;
    Shader* treeShader = nullptr;
};
// Makes the terrain data of Terrain.yaml's asset `name` (in `contentFolder`): its heightmap, its
// texture layers, its detail prototypes and counts and its trees; the objects its plants are made
// of are appended to `stored`, to be stored after the terrain data. False with "file:line:col: ..."
// for a file that cannot be read, no asset of that name, a misspelt key or procedure, a missing or
// ill-typed value, a texture or plant the folder does not hold, or a value the terrain's setters
// would change or refuse (a heightmap side it does not keep, a negative size, a resolution or a
// render mode outside their ranges). Null `out` (and true) when the terrain classes are not
// registered; on a fault, `out` is the data made so far.
bool MakeDemoTerrainData(const std::string& contentFolder, const std::string& name, const DemoTerrainAssets& assets, TerrainData*& out,
                         std::vector<Object*>& stored, std::string* error);

// The hill's plants by name: the objects a prototype names (the grass texture "Grass Blades", the
// tree prefab "Hill Tree" with its mesh and material), each made once as first named, with what
// it is made of appended to `stored`; and the generated placements (the grass's detail counts over
// a square of `resolution` samples, and the trees). Empty when the classes the plants need are not
// registered.
struct DemoHillPlantProcedures
{
    std::map<std::string, std::function<Object*(Shader* treeShader, std::vector<Object*>& stored)>> objects;
    std::map<std::string, std::function<std::vector<int>(int resolution)>> detailCounts;
    std::map<std::string, std::function<std::vector<TreeInstance>()>> trees;
};
DemoHillPlantProcedures GetDemoHillPlantProcedures();
