#pragma once
// Native side of the light members of scripts that need more than one engine call:
// OrbelEngine.Light and LightProbeGroup.
#include "SettingsBindings.h"

#include "Mono/ScriptingTypes.h"

class Light;

// ArgumentException "Invalid value for renderMode" for codes outside 0 to 2, the light unchanged.
void ScriptLight_SetRenderMode(Light* self, int mode);
// A new Light array of the registered lights of the type whose culling mask has the layer's bit.
ScriptingArrayPtr ScriptLight_GetLights(int type, int layer);

// A new, empty Vector3 array.
ScriptingArrayPtr ScriptLightProbeGroup_GetProbePositions(ScriptingObjectPtr group);
