#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Memory/Allocation.h"

// The OpenGL ES 3.0 device.
class GfxDeviceGLES30 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES30() : GfxDeviceGLESBase(kGfxRendererOpenGLES30, "Creating OpenGL ES 3.0 graphics device\n") {}
};

GfxDevice* CreateGfxDeviceGLES30()
{
    InitGLES30Caps(gGraphicsCaps);
    return new (kMemGfxDevice, true, 16, "", __LINE__) GfxDeviceGLES30();
}

GfxDevice* CreateGfxDeviceForAPILevel(int apiLevel)
{
    if (apiLevel == 3)
        return CreateGfxDeviceGLES30();
    if (apiLevel == 2)
        return CreateGfxDeviceGLES20();
    return nullptr;
}
