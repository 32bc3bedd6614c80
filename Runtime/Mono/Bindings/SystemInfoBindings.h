#pragma once
// Native side of OrbelEngine.SystemInfo: the host's facts and the graphics capabilities the
// device recorded when it started (the start values while no device exists).
#include <string>

struct GraphicsCaps;

const GraphicsCaps& ScriptGraphicsCaps();

// Whether render textures can be made: the render-texture module's answer once it installs its
// query, else whether the device renders to textures at all.
typedef bool (*RenderTexturesEnabledQuery)();
void SetScriptRenderTexturesEnabledQuery(RenderTexturesEnabledQuery query);
bool ScriptRenderTexturesAvailable();

std::string ScriptSystemInfo_GetOperatingSystem();
std::string ScriptSystemInfo_GetProcessorType();
int ScriptSystemInfo_GetProcessorCount();
int ScriptSystemInfo_GetSystemMemorySize();
bool ScriptSystemInfo_SupportsShadows();
// Formats above 20 or negative raise ArgumentException and answer false.
bool ScriptSystemInfo_SupportsRenderTextureFormat(int format);
std::string ScriptSystemInfo_GetDeviceUniqueIdentifier();
std::string ScriptSystemInfo_GetDeviceName();
std::string ScriptSystemInfo_GetDeviceModel();
bool ScriptSystemInfo_SupportsGyroscope();
bool ScriptSystemInfo_SupportsVibration();
