#pragma once
// Native side of the terrain component's script members. The script keeps the engine's terrain
// object as a plain pointer; every call checks it against the terrain manager's live objects
// (NullReferenceException for one it does not know) before using it.
#include "Mono/MonoBehaviour.h"
#include "Mono/ScriptingTypes.h"
#include "Shaders/Material.h"
#include "ObjectModel/PPtr.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TreeDatabase.h"
#include "Terrain/Tree.h"

struct Vector2f;
struct Vector3f;

void TerrainBindings_MakeSureObjectIsAlive(MonoBehaviour* component);
// NullReferenceException when the component has no native behaviour.
void* TerrainBindings_Construct(MonoBehaviour* component);
// Nothing for zero.
void TerrainBindings_Cleanup(void* instance);
void TerrainBindings_OnEnable(void* instance);
void TerrainBindings_OnDisable(void* instance);
int TerrainBindings_GetEditorRenderFlags(void* instance);
void TerrainBindings_SetEditorRenderFlags(void* instance, int flags);
TerrainData* TerrainBindings_GetTerrainData(void* instance);
void TerrainBindings_SetTerrainData(void* instance, PPtr<TerrainData> data);
float TerrainBindings_GetTreeDistance(void* instance);
void TerrainBindings_SetTreeDistance(void* instance, float value);
float TerrainBindings_GetTreeBillboardDistance(void* instance);
void TerrainBindings_SetTreeBillboardDistance(void* instance, float value);
float TerrainBindings_GetTreeCrossFadeLength(void* instance);
void TerrainBindings_SetTreeCrossFadeLength(void* instance, float value);
int TerrainBindings_GetTreeMaximumFullLODCount(void* instance);
void TerrainBindings_SetTreeMaximumFullLODCount(void* instance, int value);
float TerrainBindings_GetDetailObjectDistance(void* instance);
void TerrainBindings_SetDetailObjectDistance(void* instance, float value);
float TerrainBindings_GetDetailObjectDensity(void* instance);
void TerrainBindings_SetDetailObjectDensity(void* instance, float value);
float TerrainBindings_GetHeightmapPixelError(void* instance);
void TerrainBindings_SetHeightmapPixelError(void* instance, float value);
int TerrainBindings_GetHeightmapMaximumLOD(void* instance);
void TerrainBindings_SetHeightmapMaximumLOD(void* instance, int value);
float TerrainBindings_GetBasemapDistance(void* instance);
void TerrainBindings_SetBasemapDistance(void* instance, float value);
int TerrainBindings_GetLightmapIndex(void* instance);
void TerrainBindings_SetLightmapIndex(void* instance, int value);
int TerrainBindings_GetLightmapSize(void* instance);
// Stores nothing: the size is kept for scripts only.
void TerrainBindings_SetLightmapSize(void* instance, int value);
bool TerrainBindings_GetCastShadows(void* instance);
void TerrainBindings_SetCastShadows(void* instance, bool value);
Material* TerrainBindings_GetMaterialTemplate(void* instance);
void TerrainBindings_SetMaterialTemplate(void* instance, PPtr<Material> material);
bool TerrainBindings_GetDrawTreesAndFoliage(void* instance);
void TerrainBindings_SetDrawTreesAndFoliage(void* instance, bool value);
bool TerrainBindings_GetCollectDetailPatches(void* instance);
void TerrainBindings_SetCollectDetailPatches(void* instance, bool value);
float TerrainBindings_SampleHeight(ScriptingObjectPtr self, void* instance, Vector3f* position);
void TerrainBindings_ApplyDelayedHeightmapModification(void* instance);
void TerrainBindings_AddTreeInstance(ScriptingObjectPtr self, void* instance, TreeInstance* tree);
// Zero neighbours are none; unknown ones raise like the instance.
void TerrainBindings_SetNeighbors(void* instance, void* left, void* top, void* right, void* bottom);
Vector3f TerrainBindings_GetPosition(void* instance);
void TerrainBindings_Flush(void* instance);
void TerrainBindings_RemoveTrees(ScriptingObjectPtr self, void* instance, Vector2f* position, float radius, int prototypeIndex);
void TerrainBindings_OnTerrainChanged(void* instance, int flags);
// The Terrain component of the active terrain, or null; all enabled ones in enabling order.
ScriptingObjectPtr TerrainBindings_GetActiveTerrain();
ScriptingArrayPtr TerrainBindings_GetActiveTerrains();
// Always null; NullReferenceException for a destroyed tree component (by the conversion).
ScriptingObjectPtr TerrainBindings_GetTreeData(Tree* tree);
