#pragma once
// Native side of OrbelEngine.WebCamTexture: making the texture for a new wrapper, play state,
// the camera list and the pixel reads.
#include "Foundation/Math/Color.h"
#include "Mono/ScriptingTypes.h"

#include <string>
#include <vector>

class WebCamTexture;

void ScriptWebCamTexture_Create(ScriptingObjectPtr self, const std::string& device, int requestedWidth, int requestedHeight,
                                int maxFramerate);
void ScriptWebCamTexture_Play(WebCamTexture* self);
void ScriptWebCamTexture_Pause(WebCamTexture* self);
void ScriptWebCamTexture_Stop(WebCamTexture* self);
void ScriptWebCamTexture_MarkNonReadable(WebCamTexture* self);
std::vector<std::string> ScriptWebCamTexture_DeviceNames();
std::vector<int> ScriptWebCamTexture_DeviceFlags();
ColorRGBAf ScriptWebCamTexture_GetPixel(WebCamTexture* self, int x, int y);
std::vector<ColorRGBAf> ScriptWebCamTexture_GetPixels(WebCamTexture* self, int x, int y, int blockWidth, int blockHeight);
// Into the given array (of exactly width * height) or a new one; null when refused.
ScriptingArrayPtr ScriptWebCamTexture_GetPixels32(WebCamTexture* self, ScriptingArrayPtr colors);
