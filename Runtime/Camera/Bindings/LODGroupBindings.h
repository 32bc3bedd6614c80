#pragma once
// Native side of OrbelEngine.LODGroup's level list and the two calls that reach the LOD manager.
#include "Mono/ScriptingTypes.h"

class LODGroup;

void ScriptLODGroup_RecalculateBounds(LODGroup* self);
// Reads the managed LOD values (a float height, then a Renderer array) at the runtime's layout;
// renderer elements that are null, destroyed or not renderers become empty references.
void ScriptLODGroup_SetLODS(ScriptingObjectPtr self, ScriptingArrayPtr levels);
void ScriptLODGroup_ForceLOD(LODGroup* self, int index);
