#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Memory/Allocation.h"

// The OpenGL ES 2.0 device.
class GfxDeviceGLES20 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES20() : GfxDeviceGLESBase(kGfxRendererOpenGLES20Mobile, "Creating OpenGLES2.0 graphics device\n") {}

private:
    // Framebuffers made on first use for resolves and readbacks.
    unsigned m_ResolveFramebuffer = 0;
    unsigned m_ReadbackFramebuffer = 0;
};

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGLES20Caps(gGraphicsCaps);
    return new (kMemGfxDevice, true, 16, "", __LINE__) GfxDeviceGLES20();
}
