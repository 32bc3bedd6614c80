#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

class Object;

// What cameras need of a render texture: its size and its surfaces, made on first use.
struct CameraTargetInfo
{
    int width = 0;
    int height = 0;
    RenderSurfaceHandle color = nullptr;
    RenderSurfaceHandle depth = nullptr;
};

// Answers what cameras need of their target textures. The camera class fills the slot with the
// render textures' own answers while it is registered (tests may put their own in); while the
// slot is empty no target texture resolves and every camera renders to the back buffer.
class ICameraTargetTextures
{
public:
    virtual ~ICameraTargetTextures();
    // False when the object is no render texture or its surfaces cannot be created.
    virtual bool GetTargetInfo(Object& renderTexture, CameraTargetInfo& out) = 0;
};

void SetCameraTargetTextures(ICameraTargetTextures* textures);
ICameraTargetTextures* GetCameraTargetTextures();
// The render texture of the instance ID, or null.
Object* ResolveTargetTexture(int renderTextureInstanceID);
// The texture's size and surfaces; false for no texture or one that cannot be made.
bool GetCameraTargetInfo(int renderTextureInstanceID, CameraTargetInfo& out);

// Puts the render textures' own answers into the slot above, and the current camera and window
// into the render textures' slot; the removal empties each slot it filled.
void InstallRenderTextureTargets();
void RemoveRenderTextureTargets();
