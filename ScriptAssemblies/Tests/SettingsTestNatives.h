#pragma once
// What the C# settings, light and LOD tests cannot read back through the script API: the fog the
// device's built-in values hold, quality settings as a new process starts them, the LOD manager's
// records and a light's flare record.
#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector4.h"

class Cubemap;
class Light;
class LightProbes;
class LODGroup;

// The scene fog mode passes fall back on, then start, end and density in x, y, z and the colour
// as the device's built-in vectors hold them (all zero without a device).
int SettingsTest_DeviceFogMode();
void SettingsTest_DeviceFog(Vector4f* startEndDensity, ColorRGBAf* color);
// The preferences are written to their file and read again from it, and the quality settings are
// made anew from code, reading their level from the preferences as at a start.
void SettingsTest_RestartQualitySettings();
// The LOD manager's bias and, for the group, its record's forced mask (-1 while the group holds
// no record of its own).
float SettingsTest_LODBias();
int SettingsTest_ForcedLODMask(LODGroup* group);
// The group's record index (-1 while not registered, 0 when registered without levels).
int SettingsTest_LODGroupHandle(LODGroup* group);
// The brightness the flare manager holds for the light's flare, -1 while it holds no record.
float SettingsTest_LightFlareBrightness(Light* light);
// A new cube map of six size x size faces.
Cubemap* SettingsTest_NewCubemap(int size);
// Four probes, at the origin (the last) and one unit along x, y and z (the first three), forming
// one cell and nothing outside it, every coefficient 0. In this cell a point's first three
// weights are its x, y and z and the last one 1 - x - y - z.
LightProbes* SettingsTest_NewLightProbes();
