#pragma once

// What shader passes read of the camera being rendered and the scene: the scene's fog mode,
// the current camera, and the render textures grab passes copy the screen into. The camera
// module fills the slot while it exists; without it the scene has no fog and there is no
// current camera (grab passes then do nothing).

#include "GfxDevice/FastPropertyName.h"

namespace Vexil
{
struct PassCameraInfo
{
    float pixelRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // x, y, width, height
    bool hdr = false;
    float projection[16] = {};                       // column-major
};

class IPassRenderContext
{
public:
    virtual ~IPassRenderContext();
    // The render settings' fog mode (0 off, 1 linear, 2 exponential, 3 exponential squared).
    virtual int GetSceneFogMode() = 0;
    // False when no camera is rendering.
    virtual bool GetCurrentCamera(PassCameraInfo& out) = 0;
    // The active render texture's size; false on the back buffer.
    virtual bool GetActiveRenderTextureSize(int& outWidth, int& outHeight) = 0;
    // A render texture from the temporary pool, or null; given back with ReleaseTemporaryTexture.
    virtual void* GetTemporaryTexture(int width, int height, int depthBits, int format, int flags, int readWrite, int antiAliasing) = 0;
    virtual void ReleaseTemporaryTexture(void* texture) = 0;
    // Copies the rectangle of the current target into the texture and corrects the sign of
    // its vertical texel size.
    virtual void GrabScreen(void* texture, int x, int y, int width, int height) = 0;
    // Bilinear filtering, then the texture becomes the global texture property of the name.
    virtual void PublishGrabTexture(void* texture, FastPropertyName name) = 0;
};

void SetPassRenderContext(IPassRenderContext* context);
IPassRenderContext* GetPassRenderContext();
}
