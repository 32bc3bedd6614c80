#pragma once

#include <cstdint>
#include <vector>

class GLContext;
class Image;

struct RenderSurfaceBase;

// The GL objects of a display's rendering surface. The system framebuffer is what is shown: the
// main display's is its context's back buffer (the window's, or the headless layer's own
// framebuffer object) at the view's pixel size. When the rendering size differs, the engine
// renders into an off-screen target (a texture) that is drawn over the system framebuffer before
// present; with multisampling it renders into a multisampled framebuffer that is resolved into
// the target (or the system framebuffer) first.
struct OrbelRenderingSurface
{
    GLContext* context = nullptr;
    int apiLevel = 0;
    unsigned systemFB = 0;
    unsigned systemColorRB = 0;   // the colour renderbuffer behind systemFB when this surface made it
    unsigned targetFB = 0;        // 0 when the rendering size is the system size
    unsigned targetColorRT = 0;   // the texture attached to targetFB
    unsigned msaaFB = 0;
    unsigned msaaColorRB = 0;
    unsigned depthRB = 0;         // 0 while the system framebuffer's own depth serves
    bool systemFBHasDepth = true; // a context's back buffer has depth; an external display's layer none
    unsigned systemW = 0, systemH = 0;
    unsigned targetW = 0, targetH = 0;
    unsigned colorFormat = 0;
    unsigned depthFormat = 0;
    int msaaSamples = 0;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool allowScreenshot = false;

    // The device's surfaces: what the engine renders into, and (only with an off-screen or a
    // multisampled framebuffer) the system framebuffer's colour and a depth surface without a
    // GL object, which the blit draws into.
    RenderSurfaceBase* orbelColorBuffer = nullptr;
    RenderSurfaceBase* orbelDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;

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

// Builds the off-screen target (when targetW x targetH, 0 meaning the system size, differs from
// systemW x systemH), the multisampled framebuffer (when asked and supported) and the depth
// buffer they share, for a surface whose systemFB and system size are set; answers the
// framebuffer the engine renders into.
unsigned CreateRenderingSurface(OrbelRenderingSurface& surface);
void DestroyRenderingSurface(OrbelRenderingSurface& surface);

class GfxDevice;
// Wraps the surface's framebuffers in device surfaces (after every CreateRenderingSurface while
// the device exists): as the device's back buffer for the main display, else as surfaces of
// their own that cameras can be given.
void RegisterRenderingSurface(OrbelRenderingSurface& surface, GfxDevice& device, bool asBackBuffer = true);
// Releases the device's records of the surface's buffers (not the back buffer's own), before the
// surface or the device goes.
void ReleaseRenderingSurfaceBuffers(OrbelRenderingSurface& surface, GfxDevice& device);

// Draws the GL texture (targetW x targetH) over the whole bound system framebuffer through the
// screen manager's blit texture and the engine's blit, colour cleared first, depth off.
void BlitToSystemBuffer(unsigned texture, unsigned targetW, unsigned targetH, unsigned systemW, unsigned systemH);

// Before present: the screenshot a script asked for (and the kept frame) from the frame as the
// device reads it back (resolved when multisampled), resolve, the blit of an off-screen target to
// the system framebuffer, discard of buffers not needed any more. The main context is current;
// for an external display's surface, main is the main display's, whose framebuffer the engine
// renders into again afterwards.
void PreparePresentRenderingSurface(OrbelRenderingSurface& surface, const OrbelRenderingSurface* main = nullptr);
// The framebuffer the engine renders into.
unsigned EngineFramebuffer(const OrbelRenderingSurface& surface);
// The device's back buffer the render target again and the surface's engine framebuffer bound:
// the engine renders its next draws into that surface. Its context is current.
void RenderIntoEngineFramebuffer(const OrbelRenderingSurface& surface);
// Prepares and shows the frame.
void PresentRenderingSurface(OrbelRenderingSurface& surface);

// Sample count clamped to 0..4.
int ClampMSAASampleCount(int samples);
