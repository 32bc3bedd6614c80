/*
 * Connects cameras and render textures in both directions through two slots. Cameras ask
 * GetCameraTargetInfo, which resolves an instance ID and passes the object to whatever sits in the
 * target slot; render textures ask the context object for the current camera's size, the window
 * and the viewport. Both installed objects are static and hold no state, so the slots can keep
 * plain pointers to them.
 */
#include "Camera/CameraTargets.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"

#include "GfxDevice/GfxDevice.h"
#include "ObjectModel/RenderTextureReference.h"
#include "Textures/RenderTexture.h"

#include <cmath>

namespace
{
ICameraTargetTextures* gTargetTextures = nullptr;

// A render texture's size and surfaces, its surfaces made on first use; none without a device.
class RenderTextureTargets final : public ICameraTargetTextures
{
public:
    bool GetTargetInfo(Object& object, CameraTargetInfo& out) override
    {
        // The cast is unchecked. GetCameraTargetInfo meets its condition by resolving the ID
        // against the render texture class first.
        RenderTexture& texture = static_cast<RenderTexture&>(object);
        if (GetGfxDeviceUnchecked() == nullptr || (!texture.IsCreated() && !texture.Create()))
            return false;
        out.width = texture.GetWidth();
        out.height = texture.GetHeight();
        out.color = texture.GetColorSurfaceHandle();
        out.depth = texture.GetDepthSurfaceHandle();
        return true;
    }
};
RenderTextureTargets gRenderTextureTargets;

// The camera being rendered and the window rectangle, from the render manager.
class CameraContextForRenderTextures final : public IRenderTextureCameraContext
{
public:
    bool GetCurrentCameraPixelSize(int& outWidth, int& outHeight) override
    {
        const Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        const Rectf rect = camera->GetPixelRect();
        // Rounds to nearest with halves up: 99.5 becomes 100 and 99.4 becomes 99.
        outWidth = int(std::floor(rect.width + 0.5f));
        outHeight = int(std::floor(rect.height + 0.5f));
        return true;
    }
    void GetCurrentWindowRect(int outRect[4]) override
    {
        // Without a manager outRect keeps the caller's values, unlike the viewport origin below,
        // which is set to 0, 0 first.
        if (GetRenderManagerPtr() == nullptr)
            return;
        const Rectf& window = GetRenderManager().GetWindowRect();
        const float values[4] = {window.x, window.y, window.width, window.height};
        for (int i = 0; i < 4; ++i)
            outRect[i] = int(std::floor(values[i] + 0.5f));
    }
    void GetCurrentViewportOrigin(int& outX, int& outY) override
    {
        outX = outY = 0;
        if (GetRenderManagerPtr() == nullptr)
            return;
        outX = GetRenderManager().GetCurrentViewPort().x;
        outY = GetRenderManager().GetCurrentViewPort().y;
    }
};
CameraContextForRenderTextures gCameraContext;
} // namespace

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
    // ID 0 stands for no texture. This test and the failed lookup below both give false, which
    // makes SetupRender use the camera's own buffers.
    if (renderTextureInstanceID == 0 || gTargetTextures == nullptr)
        return false;
    Object* texture = ResolveTargetTexture(renderTextureInstanceID);
    return texture != nullptr && gTargetTextures->GetTargetInfo(*texture, out);
}

void InstallRenderTextureTargets()
{
    SetCameraTargetTextures(&gRenderTextureTargets);
    SetRenderTextureCameraContext(&gCameraContext);
}

void RemoveRenderTextureTargets()
{
    // Each slot is cleared only if it still holds the object installed here, so a replacement put
    // in by a test survives the removal.
    if (gTargetTextures == &gRenderTextureTargets)
        gTargetTextures = nullptr;
    if (GetRenderTextureCameraContext() == &gCameraContext)
        SetRenderTextureCameraContext(nullptr);
}
