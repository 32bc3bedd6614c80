/*
 * Gives the app shell plain functions for back buffer surfaces and passes each call to the ES 3.0
 * or ES 2.0 device behind the GfxDevice reference. The choice is made on every call from the
 * device's renderer type, and arguments go through unchanged. RegisterGLESBackBuffer combines
 * these functions to set up a whole framebuffer.
 */
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"

// The app shell's entry points reach the device of its API level.
namespace
{
GfxDeviceGLES30* AsES3(GfxDevice& device)
{
    // static_cast checks nothing at run time, so the renderer type is compared first. Null tells
    // the caller to take the ES 2.0 path.
    return device.GetRenderer() == kGfxRendererOpenGLES30 ? static_cast<GfxDeviceGLES30*>(&device) : nullptr;
}
// Called after AsES3 has returned null. Whatever is not ES 3.0 is taken to be ES 2.0, so no other
// kind of device may be passed to these functions.
GfxDeviceGLES20& AsES2(GfxDevice& device) { return static_cast<GfxDeviceGLES20&>(device); }
}

RenderSurfaceHandle CreateBackBufferColorSurface(GfxDevice& device, RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer)
{
    if (GfxDeviceGLES30* es3 = AsES3(device))
        return es3->CreateBackBufferColorSurface(existing, textureName, renderBuffer, width, height, flag, samples, backBuffer);
    return AsES2(device).CreateBackBufferColorSurface(existing, textureName, renderBuffer, width, height, flag, samples, backBuffer);
}

RenderSurfaceHandle CreateBackBufferDepthSurface(GfxDevice& device, RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer)
{
    if (GfxDeviceGLES30* es3 = AsES3(device))
        return es3->CreateBackBufferDepthSurface(existing, textureName, renderBuffer, width, height, flag, samples, backBuffer);
    return AsES2(device).CreateBackBufferDepthSurface(existing, textureName, renderBuffer, width, height, flag, samples, backBuffer);
}

void MapSurfacesToFramebuffer(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    if (GfxDeviceGLES30* es3 = AsES3(device))
        es3->MapSurfacesToFramebuffer(color, depth, framebuffer);
    else
        AsES2(device).MapSurfacesToFramebuffer(color, depth, framebuffer);
}

void SetBackBuffer(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (GfxDeviceGLES30* es3 = AsES3(device))
        es3->SetBackBuffer(color, depth);
    else
        AsES2(device).SetBackBuffer(color, depth);
}

void DestroyBackBufferSurface(GfxDevice& device, RenderSurfaceHandle surface)
{
    if (GfxDeviceGLES30* es3 = AsES3(device))
        es3->DestroyBackBufferSurface(surface);
    else
        AsES2(device).DestroyBackBufferSurface(surface);
}

void RegisterGLESBackBuffer(GfxDevice& device, unsigned framebuffer, int width, int height, int samples)
{
    // The device's current surfaces are passed as the existing ones, and colour and depth get the
    // same size and sample count. Both handles are needed before they can be mapped to the
    // framebuffer and then set as the back buffer.
    RenderSurfaceHandle color = CreateBackBufferColorSurface(device, device.GetBackBufferColorSurface(), 0, 0, width, height, true, samples, true);
    RenderSurfaceHandle depth = CreateBackBufferDepthSurface(device, device.GetBackBufferDepthSurface(), 0, 0, width, height, true, samples, true);
    MapSurfacesToFramebuffer(device, color, depth, framebuffer);
    SetBackBuffer(device, color, depth);
}

void MapTextureIDToGLName(GfxDevice& device, TextureID texture, unsigned glName)
{
    // Goes through the base class, so one call serves both API levels; the device must still be a
    // GLES one.
    static_cast<GfxDeviceGLESBase&>(device).SetGLTextureName(texture, glName);
}
