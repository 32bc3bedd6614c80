#pragma once
// Terrain data the C# terrain tests cannot make through the script API.
#include "Mono/ScriptingTypes.h"

// Terrain data of the requested resolution and size whose heights rise along x from 0 to the
// full height; its managed wrapper.
ScriptingObjectPtr TerrainTest_MakeSlope(int resolution, float sizeX, float sizeY, float sizeZ);
