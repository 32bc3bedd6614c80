#include "Camera/CameraTargets.h"

#include "ObjectModel/RenderTextureReference.h"

namespace
{
ICameraTargetTextures* gTargetTextures = nullptr;
}

ICameraTargetTextures::~ICameraTargetTextures() = default;

void SetCameraTargetTextures(ICameraTargetTextures* textures)
{
    gTargetTextures = textures;
}

ICameraTargetTextures* GetCameraTargetTextures()
{
    return gTargetTextures;
}

Object* ResolveTargetTexture(int renderTextureInstanceID)
{
    return ResolveInstanceID(renderTextureInstanceID, PPtrTargetClass<RenderTexture>::kClassID);
}

bool GetCameraTargetInfo(int renderTextureInstanceID, CameraTargetInfo& out)
{
    if (renderTextureInstanceID == 0 || gTargetTextures == nullptr)
        return false;
    Object* texture = ResolveTargetTexture(renderTextureInstanceID);
    return texture != nullptr && gTargetTextures->GetTargetInfo(*texture, out);
}
