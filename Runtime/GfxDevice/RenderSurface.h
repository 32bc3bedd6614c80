#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

// Creation flags of render surfaces.
enum RenderSurfaceCreateFlags : uint32_t
{
    kSurfaceCreateMipmap = 2,            // the texture has mip levels
    kSurfaceCreateSRGB = 4,              // sRGB colour
    kSurfaceCreateShadowMap = 8,         // the depth texture is compared on sampling
    kSurfaceCreateNeverUsed = 0x40,      // no GL storage
    kSurfaceCreateAutoGenMips = 0x80,    // mip levels made after rendering (with kSurfaceCreateMipmap)
};

// One colour or depth surface a device renders into: the handle the engine holds. The devices
// derive their own records from it; the back buffer's pair stands for the buffers the app
// shell made and is never destroyed by the device.
struct RenderSurfaceBase
{
    TextureID textureID = 0;   // 0 when the surface has no texture
    int width = 0;
    int height = 0;
    int samples = 1;
    uint32_t flags = 0;        // creation flags
    bool colorSurface = true;  // else depth
    bool backBuffer = false;
    bool shouldDiscard = false;   // contents to discard at the next switch
    bool shouldClear = false;     // contents to clear at the next bind
};
