/*
 * Lets shader passes reach the current camera, the active render texture and the pool of temporary
 * textures through the Vexil::IPassRenderContext interface. The one context object holds no state:
 * each query asks the managers at the time of the call, so the answers follow the render in
 * progress. Install puts the object into the shader module's slot and Remove takes it out again.
 */
#include "Camera/CameraPassContext.h"

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Camera/RenderSettings.h"

#include "Shaders/Vexil/PassRenderContext.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <cstring>

namespace
{
class CameraPassContext final : public Vexil::IPassRenderContext
{
public:
    int GetSceneFogMode() override { return GetCurrentFogMode(); }

    bool GetCurrentCamera(Vexil::PassCameraInfo& out) override
    {
        const Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
        // On false nothing has been written to out, so the caller must check the result before
        // reading it.
        if (camera == nullptr)
            return false;
        const Rectf rect = camera->GetPixelRect();
        out.pixelRect[0] = rect.x;
        out.pixelRect[1] = rect.y;
        out.pixelRect[2] = rect.width;
        out.pixelRect[3] = rect.height;
        out.hdr = camera->GetUsesHDR();
        std::memcpy(out.projection, camera->GetProjectionMatrix().m_Data, sizeof(out.projection));
        return true;
    }

    bool GetActiveRenderTextureSize(int& outWidth, int& outHeight) override
    {
        const RenderTexture* active = RenderTexture::GetActive();
        if (active == nullptr)
            return false;
        outWidth = active->GetWidth();
        outHeight = active->GetHeight();
        return true;
    }

    void* GetTemporaryTexture(int width, int height, int depthBits, int format, int flags, int readWrite, int antiAliasing) override
    {
        // The pool may be absent; then no texture is handed out and a release does nothing.
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
        return pool ? pool->Get(width, height, depthBits, format, uint32_t(flags), readWrite, antiAliasing) : nullptr;
    }

    void ReleaseTemporaryTexture(void* texture) override
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
            pool->Release(static_cast<RenderTexture*>(texture));
    }

    void GrabScreen(void* texture, int x, int y, int width, int height) override
    {
        // The pointer is dereferenced unchecked: callers must pass a live RenderTexture, so a null
        // from GetTemporaryTexture has to be caught before grabbing or publishing.
        RenderTexture& target = *static_cast<RenderTexture*>(texture);
        target.GrabPixels(x, y, width, height);
        target.CorrectVerticalTexelSize(false);
    }

    void PublishGrabTexture(void* texture, FastPropertyName name) override
    {
        RenderTexture& target = *static_cast<RenderTexture*>(texture);
        target.SetFilterMode(1);
        target.SetGlobalShaderProperty(name);
    }
};

CameraPassContext gCameraPassContext;
} // namespace

void InstallCameraPassContext()
{
    Vexil::SetPassRenderContext(&gCameraPassContext);
}

void RemoveCameraPassContext()
{
    // The slot is emptied only while it still holds this object, so a context installed later by
    // someone else stays in place.
    if (Vexil::GetPassRenderContext() == &gCameraPassContext)
        Vexil::SetPassRenderContext(nullptr);
}
