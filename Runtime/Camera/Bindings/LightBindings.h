#pragma once
// Native side of the light members of scripts that need more than one engine call:
// OrbelEngine.Light, LightProbeGroup and LightProbes.
#include "Camera/Bindings/SettingsBindings.h"

#include "Mono/ScriptingTypes.h"

#include <vector>

class Light;
class LightProbes;
class Renderer;
struct Vector3f;

// ArgumentException "Invalid value for renderMode" for codes outside 0 to 2, the light unchanged.
void ScriptLight_SetRenderMode(Light* self, int mode);
// A new Light array of the registered lights of the type whose culling mask has the layer's bit.
ScriptingArrayPtr ScriptLight_GetLights(int type, int layer);

// A new, empty Vector3 array.
ScriptingArrayPtr ScriptLightProbeGroup_GetProbePositions(ScriptingObjectPtr group);

// ArgumentException "Coefficients array must have 9*3 elements" unless the array holds 27 floats,
// before `self` is converted (NullReferenceException for a null or destroyed set); then the
// array receives the coefficients blended at the position.
void ScriptLightProbes_GetInterpolatedLightProbe(ScriptingObjectPtr self, Vector3f* position, Renderer* renderer, ScriptingArrayPtr coefficients);
// Every probe's 27 coefficients in probe order.
std::vector<float> ScriptLightProbes_GetCoefficients(LightProbes* self);
// ArgumentException "Coefficients array must have probeCount*9*3 elements" unless the array holds
// 27 floats a probe; a missing array with no probes reaches the set's own error.
void ScriptLightProbes_SetCoefficients(LightProbes* self, ScriptingArrayPtr coefficients);
