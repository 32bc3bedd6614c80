#pragma once
// Native side of the terrain data's script members that check their arguments or build arrays.
// Two- and three-dimensional arrays are [rows along z, columns along x(, layers)].
#include "Mono/ScriptingTypes.h"
#include "Physics/PhysicMaterial.h"
#include "Scene/GameObject.h"
#include "Terrain/TerrainData.h"
#include "Textures/Texture2D.h"

#include <vector>

void TerrainDataBindings_Create(ScriptingObjectPtr wrapper);
bool TerrainDataBindings_HasUser(TerrainData* self, GameObject* user);
void TerrainDataBindings_AddUser(TerrainData* self, GameObject* user);
void TerrainDataBindings_RemoveUser(TerrainData* self, GameObject* user);
// ArgumentException for a negative or non-finite component.
void TerrainDataBindings_SetSize(TerrainData* self, const Vector3f& size);
float TerrainDataBindings_GetHeight(TerrainData* self, int x, int y);
float TerrainDataBindings_GetInterpolatedHeight(TerrainData* self, float x, float y);
// ArgumentException "Trying to access out-of-bounds terrain height information." for a block
// outside the heightmap; else a new float[height, width].
ScriptingObjectPtr TerrainDataBindings_GetHeights(TerrainData* self, int xBase, int yBase, int width, int height);
// The block must lie inside the heightmap and the array hold it (ArgumentException otherwise).
void TerrainDataBindings_SetHeights(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights);
void TerrainDataBindings_SetHeightsDelayLOD(TerrainData* self, int xBase, int yBase, int width, int height, ScriptingObjectPtr heights);
float TerrainDataBindings_GetSteepness(TerrainData* self, float x, float y);
Vector3f TerrainDataBindings_GetInterpolatedNormal(TerrainData* self, float x, float y);
int TerrainDataBindings_GetAdjustedSize(int size);
// ArgumentException for a negative detail resolution or a resolution per patch below 1, and for
// more than 1024 patches a side; else the detail database's resolution setter.
void TerrainDataBindings_SetDetailResolution(TerrainData* self, int detailResolution, int resolutionPerPatch);
void TerrainDataBindings_ResetDirtyDetails(TerrainData* self);
// The detail prototypes rebuilt, then the tree prototypes.
void TerrainDataBindings_RefreshPrototypes(TerrainData* self);
// The prototype arrays as new script records; setting converts every element first (a null
// element raises NullReferenceException and changes nothing; a null array sets none).
ScriptingArrayPtr TerrainDataBindings_GetDetailPrototypes(TerrainData* self);
void TerrainDataBindings_SetDetailPrototypes(TerrainData* self, ScriptingArrayPtr prototypes);
ScriptingArrayPtr TerrainDataBindings_GetTreePrototypes(TerrainData* self);
void TerrainDataBindings_SetTreePrototypes(TerrainData* self, ScriptingArrayPtr prototypes);
ScriptingArrayPtr TerrainDataBindings_GetSplatPrototypes(TerrainData* self);
void TerrainDataBindings_SetSplatPrototypes(TerrainData* self, ScriptingArrayPtr prototypes);
// Detail blocks must lie inside the detail resolution and the layer be a detail prototype's
// index (ArgumentException otherwise, nothing read or written).
std::vector<int> TerrainDataBindings_GetSupportedLayers(TerrainData* self, int xBase, int yBase, int totalWidth, int totalHeight);
// A new int[height, width] of the layer's counts.
ScriptingObjectPtr TerrainDataBindings_GetDetailLayer(TerrainData* self, int xBase, int yBase, int width, int height, int layer);
void TerrainDataBindings_SetDetailLayer(TerrainData* self, int xBase, int yBase, int width, int height, int layer, ScriptingObjectPtr details);
std::vector<TreeInstance> TerrainDataBindings_GetTreeInstances(TerrainData* self);
template <class Array> void TerrainDataBindings_SetTreeInstances(TerrainData* self, const Array& instances)
{
    self->GetTreeDatabase().SetTreeInstances(std::vector<TreeInstance>(instances.begin(), instances.end()));
}
void TerrainDataBindings_RecalculateTreePositions(TerrainData* self);
// Both log "only implemented in editor" and change nothing.
void TerrainDataBindings_RemoveTreePrototype(TerrainData* self, int index);
void TerrainDataBindings_RemoveDetailPrototype(TerrainData* self, int index);
// ArgumentException "Invalid argument for GetAlphaMaps" for a block not inside the alpha maps.
ScriptingObjectPtr TerrainDataBindings_GetAlphamaps(TerrainData* self, int x, int y, int width, int height);
void TerrainDataBindings_SetAlphamaps(TerrainData* self, int x, int y, int width, int height, ScriptingObjectPtr map);
void TerrainDataBindings_RecalculateBasemapIfDirty(TerrainData* self);
void TerrainDataBindings_SetBasemapDirty(TerrainData* self, bool dirty);
// ArgumentException for an index outside the alpha maps.
Texture2D* TerrainDataBindings_GetAlphamapTexture(TerrainData* self, int index);
bool TerrainDataBindings_HasTreeInstances(TerrainData* self);
void TerrainDataBindings_AddTree(TerrainData* self, TreeInstance* tree);
int TerrainDataBindings_RemoveTrees(TerrainData* self, Vector2f* position, float radius, int prototypeIndex);
