#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

// One colour or depth surface a device renders into; the back buffer's pair describes the
// framebuffer the platform layer made.
struct RenderSurfaceBase
{
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    int format = 0;
    bool colorSurface = true;
    bool backBuffer = false;
    unsigned framebuffer = 0;   // GL framebuffer name (the back buffer's own)
};
