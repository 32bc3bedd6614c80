#pragma once
// The internal calls of the managed Gradient, which owns one engine gradient record.
#include "Foundation/Math/Color.h"
#include "Mono/ScriptingTypes.h"

void ScriptGradient_Init(ScriptingObjectPtr self);
void ScriptGradient_Cleanup(ScriptingObjectPtr self);
ColorRGBAf ScriptGradient_Evaluate(ScriptingObjectPtr self, float time);
ScriptingArrayPtr ScriptGradient_GetColorKeys(ScriptingObjectPtr self);
void ScriptGradient_SetColorKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys);
ScriptingArrayPtr ScriptGradient_GetAlphaKeys(ScriptingObjectPtr self);
void ScriptGradient_SetAlphaKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys);
void ScriptGradient_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys);

// Frees the records whose managed gradients were finalised on another thread (main thread only);
// the number freed.
int ReleaseQueuedGradientRecords();
