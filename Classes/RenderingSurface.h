#pragma once

#include <cstdint>
#include <vector>

class GLContext;
class Image;

// The GL objects of a display's rendering surface. The system framebuffer is the context's
// back buffer (the window's, or the headless layer's own framebuffer object). With
// multisampling the engine renders into a multisampled framebuffer that is resolved into the
// system framebuffer before present.
struct OrbelRenderingSurface
{
    GLContext* context = nullptr;
    int apiLevel = 0;
    unsigned systemFB = 0;
    unsigned msaaFB = 0;
    unsigned msaaColorRB = 0;
    unsigned depthRB = 0;
    unsigned systemW = 0, systemH = 0;
    unsigned targetW = 0, targetH = 0;
    unsigned colorFormat = 0;
    unsigned depthFormat = 0;
    int msaaSamples = 0;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool allowScreenshot = false;

    // The next present keeps its frame (the player's --screenshot): read back as RGBA32, bottom
    // row first, owned by the surface until it is handed to the screenshot writer.
    bool screenshotPending = false;
    Image* lastFrame = nullptr;
};

// Frees the kept frame.
void ReleaseLastFrame(OrbelRenderingSurface& surface);

// Extension flags of the context, set once: all true on ES 3, else what the driver advertises.
struct GLESExtensionFlags
{
    bool discard = false;
    bool multisample = false;
    bool packedDepthStencil = false;
};
void InitGLESExtensions(int apiLevel);
const GLESExtensionFlags& GetGLESExtensionFlags();

// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error.
void CheckGLError(const char* file, int line);

// Builds the multisampled framebuffer and its depth buffer (when asked and supported) and
// answers the framebuffer the engine renders into.
unsigned CreateRenderingSurface(OrbelRenderingSurface& surface);
void DestroyRenderingSurface(OrbelRenderingSurface& surface);

class GfxDevice;
// Registers the surface's framebuffer and buffers as the device's back buffer (after every
// CreateRenderingSurface while the device exists).
void RegisterRenderingSurface(OrbelRenderingSurface& surface, GfxDevice& device);

// Before present: the screenshot a script asked for (and the kept frame) from the frame as the
// device reads it back (resolved when multisampled), resolve, discard of buffers not needed any
// more.
void PreparePresentRenderingSurface(OrbelRenderingSurface& surface);
// Prepares and shows the frame.
void PresentRenderingSurface(OrbelRenderingSurface& surface);

// Sample count clamped to 0..4.
int ClampMSAASampleCount(int samples);
