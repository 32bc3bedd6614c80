#pragma once

#include "GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Creation of the OpenGL ES devices; the GL context must be current. Each fills the global
// capability record for its API and returns the new device.
GfxDevice* CreateGfxDeviceGLES20();
GfxDevice* CreateGfxDeviceGLES30();

// The app shell's choice: the ES 3.0 device for a context made at API level 3, the ES 2.0
// device at level 2, none otherwise.
GfxDevice* CreateGfxDeviceForAPILevel(int apiLevel);

// The app shell registers the buffers it made for the screen as the device's back buffer,
// in the form of the device's API level (the device must exist):
// - a colour surface of its texture name or renderbuffer name (32-bit colour when flag is
//   set, else 16-bit) and a depth surface (24-bit depth with stencil when flag is set, else
//   16-bit), each with its size and sample count; `existing` is a surface to fill again (the
//   device's current back-buffer surface) or null for a new one;
// - the framebuffer that binds them (MapSurfacesToFramebuffer);
// - then makes them the back buffer (SetBackBuffer), which is bound and cleared at its next use.
RenderSurfaceHandle CreateBackBufferColorSurface(GfxDevice& device, RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
RenderSurfaceHandle CreateBackBufferDepthSurface(GfxDevice& device, RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
void MapSurfacesToFramebuffer(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
void SetBackBuffer(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth);
// Forgets a surface made by the two creation calls that is not the back buffer (now): its
// framebuffer mappings and its record go, the app shell's GL objects stay.
void DestroyBackBufferSurface(GfxDevice& device, RenderSurfaceHandle surface);

// The four steps above for a framebuffer whose buffers the caller does not name (a headless
// context's own framebuffer object, or 0 for a window): 32-bit colour, 24-bit depth and stencil.
void RegisterGLESBackBuffer(GfxDevice& device, unsigned framebuffer, int width, int height, int samples = 1);

// Points an engine texture ID at a GL texture the app shell owns (the off-screen target a frame
// rendered below the screen's resolution is drawn from), inserting or updating the entry.
void MapTextureIDToGLName(GfxDevice& device, TextureID texture, unsigned glName);

// Called by PresentFrame with the frame's statistics: the app shell shows the frame.
typedef void (*PresentFrameToScreenFunc)(const GfxFrameRecord& frame);
void SetPresentFrameToScreen(PresentFrameToScreenFunc present);
