#pragma once
// Native side of the settings classes of scripts: OrbelEngine.RenderSettings, QualitySettings and
// LightmapSettings. Each reaches its manager in the context; a script that runs before a level
// gave it one gets a manager made from code and put in the context, as a level load makes the
// managers its files lack.
#include "Mono/ScriptingTypes.h"

class LightmapSettings;
class QualitySettings;
class RenderSettings;

RenderSettings& ScriptRenderSettings();
QualitySettings& ScriptQualitySettings();
LightmapSettings& ScriptLightmapSettings();

// ---- QualitySettings
int ScriptQuality_GetQualityLevel();
void ScriptQuality_SetQualityLevel(int index, bool applyExpensiveChanges);
void ScriptQuality_IncreaseLevel(bool applyExpensiveChanges);
void ScriptQuality_DecreaseLevel(bool applyExpensiveChanges);
int ScriptQuality_GetMaxQueuedFrames();
// Into [-1, 10]; nothing without a graphics device.
void ScriptQuality_SetMaxQueuedFrames(int frames);
int ScriptQuality_GetDesiredColorSpace();

// ---- LightmapSettings
// A new LightmapData array, one object per lightmap set (its constructor not run), holding the
// wrappers of the set's first and second textures (null when unset or gone).
ScriptingArrayPtr ScriptLightmapSettings_GetLightmaps();
// A null array empties the list; a null element raises NullReferenceException "(null)" and the
// list stays as it was. A texture that is not a live 2D texture is stored as none.
void ScriptLightmapSettings_SetLightmaps(ScriptingArrayPtr lightmaps);
// ArgumentException "Invalid value for lightmapsmode" outside 0 to 3.
void ScriptLightmapSettings_SetLightmapsMode(int mode);
