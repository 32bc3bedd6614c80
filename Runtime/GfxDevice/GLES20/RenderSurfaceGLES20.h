#pragma once

#include "GfxDevice/RenderSurface.h"

// A render surface of the ES 2.0 device: its renderbuffer (0 when it is a texture or has no
// storage), its format code (colour: the render-texture format; depth: 0 none, 1 16-bit, 2
// 24-bit), its texture dimension (colour) and whether it has stencil (depth).
struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    unsigned renderBuffer = 0;
    int format = 0;
    int dimension = 2;
    bool hasStencil = false;
};

// What a framebuffer binds: up to four colour surfaces, a depth surface, and the mip level
// and cube face rendered into. Compared member by member (the key of the framebuffer map).
struct RenderTargetSetGLES20
{
    enum { kMaxColors = 4 };
    int count = 0;
    RenderSurfaceGLES20* colors[kMaxColors] = {};
    RenderSurfaceGLES20* depth = nullptr;
    int mipLevel = 0;
    int face = 0;

    bool Uses(const RenderSurfaceBase* surface) const;
    bool operator==(const RenderTargetSetGLES20& other) const;
    bool operator!=(const RenderTargetSetGLES20& other) const { return !(*this == other); }
};
