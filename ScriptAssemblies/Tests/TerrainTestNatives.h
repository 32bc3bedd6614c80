#pragma once
// Terrain data the C# terrain tests cannot make through the script API.
#include "Mono/ScriptingTypes.h"

#include <string>

// Terrain data of the requested resolution and size whose heights rise along x from 0 to the
// full height.
class TerrainData;
TerrainData* TerrainTest_MakeSlope(int resolution, float sizeX, float sizeY, float sizeZ);

class MonoBehaviour;
class TerrainData;

// Gives the terrain data `count` texture layers of plain textures.
void TerrainTest_AddLayers(TerrainData* data, int count);
// The engine's own record of a tree: its size and the offsets of its colour and prototype index.
int TerrainTest_TreeInstanceSize();
int TerrainTest_TreeInstanceColorOffset();
int TerrainTest_TreeInstanceIndexOffset();
// The engine terrain object of a terrain component: its detail density and lightmap index, and
// the lightmap index of each of its camera renderers (-2 when it has none).
float TerrainTest_NativeDetailDensity(MonoBehaviour* terrain);
int TerrainTest_NativeLightmapIndex(MonoBehaviour* terrain);
int TerrainTest_RendererLightmapIndex(MonoBehaviour* terrain);
// The internal calls of a class as they are registered, in order, joined by spaces.
std::string TerrainTest_RegisteredCalls(const std::string& className);
