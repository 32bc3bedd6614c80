#pragma once
// What the C# camera tests cannot set up through the script API: the render manager's window,
// the engine's own conversions to compare with, device capabilities and the quality settings.
#include "Foundation/Math/Vector3.h"

class Camera;
class RenderTexture;
class Flare;
class LensFlare;

void CameraTest_SetWindowSize(int width, int height);
// Nothing written for a null camera or an unknown conversion.
void CameraTest_EngineConversion(Camera* camera, int conversion, const Vector3f* point, Vector3f* result);
void CameraTest_OverrideCaps(int shaderLevel, bool lightPrePass, bool hdrFormat);
void CameraTest_OverrideEffectCaps(bool imageEffects, bool renderTextures, int shaderLevel, bool compute, bool depthFormat,
                                   bool hdrFormat);
// Whether the device renders the render-texture format, as another device answers (RestoreCaps
// gives the real answer back).
void CameraTest_OverrideRenderTextureFormat(int format, bool supported);
void CameraTest_RestoreCaps();
int CameraTest_FreeTemporaryCount();
void CameraTest_SetUpsideDown(RenderTexture* texture, bool upsideDown);
void CameraTest_SetAntiAliasing(int samples);
float CameraTest_FlareRecordBrightness(LensFlare* flare);
Flare* CameraTest_NewFlare();
