/*
 * Builds the GL framebuffers a display is rendered through, describes them to the graphics device,
 * and turns each finished frame into a presentable one. A frame may pass through up to three
 * framebuffers: multisampled, off-screen at the rendering size, and the system's own;
 * EngineFramebuffer picks the first that exists. InitGLESExtensions comes first because the later
 * steps read its flags, then CreateRenderingSurface makes the GL objects and
 * RegisterRenderingSurface wraps them in device records. At the end of a frame the preparation
 * captures, resolves, scales and discards in that order, and the context is presented after it.
 */
#include "RenderingSurface.h"
#include "GameView/RenderPluginDelegate.h"

#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Camera/Screenshot.h"
#include "Images/Image.h"

#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderStates.h"
#include "GfxDevice/RenderSurface.h"
#include "GfxDevice/ScreenManager.h"
#include "Textures/LowerResBlitTexture.h"

#include "Foundation/Logging/LogAssert.h"


#define CHECK_GL() CheckGLError(__FILE__, __LINE__)

namespace
{
// All false until InitGLESExtensions runs. A surface created before that gets no multisampling and
// no packed depth and stencil, and presenting discards nothing.
GLESExtensionFlags gFlags;
}

void InitGLESExtensions(int apiLevel)
{
    if (apiLevel >= 3)
    {
        // All three are core features from ES 3 on, so the extension string is not asked.
        gFlags.discard = gFlags.multisample = gFlags.packedDepthStencil = true;
        return;
    }
    gFlags.discard = IsGLExtensionSupported("GL_EXT_discard_framebuffer");
    gFlags.multisample = IsGLExtensionSupported("GL_APPLE_framebuffer_multisample");
    gFlags.packedDepthStencil = IsGLExtensionSupported("GL_OES_packed_depth_stencil");
}

const GLESExtensionFlags& GetGLESExtensionFlags()
{
    return gFlags;
}

// Takes one recorded error per call. The reported line is that of the check: the failing call can
// be any GL call since the error was last read.
void CheckGLError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        ConsolePrintf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

int ClampMSAASampleCount(int samples)
{
    // -1 becomes 0 and 8 becomes 4. A result of 1 passes through and counts as single-sampled,
    // since the surface code tests for more than 1.
    return samples < 0 ? 0 : samples > 4 ? 4 : samples;
}

namespace
{
// Storage of the bound renderbuffer, multisampled when asked.
void RenderbufferStorage(int samples, unsigned format, unsigned width, unsigned height)
{
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, GLsizei(width), GLsizei(height));
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, GLsizei(width), GLsizei(height));
}
}

// Makes the GL objects the surface needs and returns the framebuffer the engine renders into. With
// a 1920x1080 system size, a 1280x720 target and 4 samples at ES 3, it makes a 1280x720 texture in
// targetFB, a 4-sample colour buffer in msaaFB and a 4-sample depth buffer, and returns msaaFB.
// When the sizes match and there is one sample, it makes at most a depth buffer.
unsigned CreateRenderingSurface(OrbelRenderingSurface& s)
{
    // Frees the objects of an earlier create, so the function can be called again after a size or
    // format change without leaking them.
    DestroyRenderingSurface(s);
    // No rendering size was asked for, so the system size is used and the off-screen target below
    // is not made. The size is written back into the surface: a later create with a new system
    // size keeps this one unless the caller sets it again.
    if (s.targetW == 0 || s.targetH == 0)
    {
        s.targetW = s.systemW;
        s.targetH = s.systemH;
    }
    // The multisampled buffer uses this format, and the texture below is given the matching one. A
    // multisample resolve in ES 3 fails when the two formats differ.
    s.colorFormat = s.use32bitColor ? GL_RGBA8 : GL_RGB565;
    if (s.targetW != s.systemW || s.targetH != s.systemH)
    {
        // The off-screen target: a texture the blit samples, linear and clamped.
        glGenTextures(1, &s.targetColorRT);
        glBindTexture(GL_TEXTURE_2D, s.targetColorRT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (s.use32bitColor)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(s.targetW), GLsizei(s.targetH), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(s.targetW), GLsizei(s.targetH), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
        CHECK_GL();
        glGenFramebuffers(1, &s.targetFB);
        glBindFramebuffer(GL_FRAMEBUFFER, s.targetFB);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.targetColorRT, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        CHECK_GL();
    }
    // The multisampled path needs core multisample storage: the extension's entry points are
    // not loaded here, so at ES 2 the surface renders single-sampled.
    const bool multisample = gFlags.multisample && s.apiLevel >= 3 && s.msaaSamples > 1;
    if (multisample)
    {
        glGenRenderbuffers(1, &s.msaaColorRB);
        glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColorRB);
        RenderbufferStorage(s.msaaSamples, s.colorFormat, s.targetW, s.targetH);
        CHECK_GL();
        glGenFramebuffers(1, &s.msaaFB);
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColorRB);
    }
    // Evaluated only now because the result depends on which framebuffers were made above.
    const unsigned engineFB = EngineFramebuffer(s);
    // Rendering goes straight into a system framebuffer that brings its own depth, so none is
    // added.
    if (engineFB == s.systemFB && s.systemFBHasDepth)
        return engineFB;

    // The depth buffer of the framebuffer the engine renders into, at the rendering size.
    s.depthFormat = !s.use24bitDepth ? GL_DEPTH_COMPONENT16 : gFlags.packedDepthStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    glGenRenderbuffers(1, &s.depthRB);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthRB);
    // The sample count has to equal that of the colour buffer, or the framebuffer is incomplete.
    RenderbufferStorage(multisample ? s.msaaSamples : 1, s.depthFormat, s.targetW, s.targetH);
    glBindFramebuffer(GL_FRAMEBUFFER, engineFB);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    // The packed format holds both, so one renderbuffer serves both attachment points. With the
    // other depth formats this surface gets no stencil.
    if (s.depthFormat == GL_DEPTH24_STENCIL8)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    CHECK_GL();
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return engineFB;
}

// Wraps the surface's GL objects in device records and ties them to their framebuffer. Run it
// after CreateRenderingSurface, whose object names and sizes it reads. As the back buffer it hands
// the device's existing records to the create calls; otherwise it destroys the surface's own and
// makes new ones.
void RegisterRenderingSurface(OrbelRenderingSurface& s, GfxDevice& device, bool asBackBuffer)
{
    // The engine renders into the multisampled framebuffer, else the target's texture, else the
    // system framebuffer (whose buffers belong to the context, or to the display).
    const int samples = s.msaaFB ? s.msaaSamples : 1;
    const unsigned framebuffer = EngineFramebuffer(s);
    // At most one of the colour texture and the colour renderbuffer is non-zero: multisampled
    // gives the renderbuffer, off-screen alone gives the texture, and neither gives the system's
    // renderbuffer.
    const unsigned colorTexture = s.msaaFB ? 0 : s.targetColorRT;
    const unsigned colorBuffer = s.msaaFB ? s.msaaColorRB : s.targetFB ? 0 : s.systemColorRB;
    RenderSurfaceHandle existingColor = asBackBuffer ? device.GetBackBufferColorSurface() : nullptr;
    RenderSurfaceHandle existingDepth = asBackBuffer ? device.GetBackBufferDepthSurface() : nullptr;
    if (!asBackBuffer)
    {
        DestroyBackBufferSurface(device, s.orbelColorBuffer);
        DestroyBackBufferSurface(device, s.orbelDepthBuffer);
    }
    RenderSurfaceHandle color = CreateBackBufferColorSurface(device, existingColor, colorTexture, colorBuffer, int(s.targetW), int(s.targetH),
                                                             s.use32bitColor, samples, asBackBuffer);
    RenderSurfaceHandle depth = CreateBackBufferDepthSurface(device, existingDepth, 0, s.depthRB, int(s.targetW), int(s.targetH),
                                                             s.use24bitDepth, samples, asBackBuffer);
    MapSurfacesToFramebuffer(device, color, depth, framebuffer);
    if (asBackBuffer)
    {
        SetBackBuffer(device, color, depth);
        // The device may keep its own records of the back buffer.
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    s.orbelColorBuffer = color;
    s.orbelDepthBuffer = depth;

    if (s.msaaFB || s.targetFB)
    {
        // The system framebuffer as the blit's target: its colour, and a depth surface without a
        // GL object (nothing depth-tests there). Made once and resized in place: they own no GL
        // objects, and the system framebuffer keeps its name.
        if (!s.systemColorBuffer)
        {
            s.systemColorBuffer = CreateBackBufferColorSurface(device, nullptr, 0, s.systemColorRB, int(s.systemW), int(s.systemH),
                                                               s.use32bitColor, 1, true);
            s.systemDepthBuffer = CreateBackBufferDepthSurface(device, nullptr, 0, 0, int(s.systemW), int(s.systemH), s.use24bitDepth, 1, true);
        }
        s.systemColorBuffer->width = s.systemDepthBuffer->width = int(s.systemW);
        s.systemColorBuffer->height = s.systemDepthBuffer->height = int(s.systemH);
        MapSurfacesToFramebuffer(device, s.systemColorBuffer, s.systemDepthBuffer, s.systemFB);
    }
    else
    {
        // Nothing is blitted when the engine draws straight into the system framebuffer, so
        // records left from an earlier set-up are dropped.
        DestroyBackBufferSurface(device, s.systemColorBuffer);
        DestroyBackBufferSurface(device, s.systemDepthBuffer);
        s.systemColorBuffer = s.systemDepthBuffer = nullptr;
    }
    // Screen cameras measure their viewports against the view's size.
    if (asBackBuffer)
        if (RenderManager* cameras = GetRenderManagerPtr())
            cameras->SetWindowRect({0.0f, 0.0f, float(s.targetW), float(s.targetH)});
}

void ReleaseRenderingSurfaceBuffers(OrbelRenderingSurface& s, GfxDevice& device)
{
    // The device's records only: the GL objects are the surface's, deleted with it. The back
    // buffer's records are the device's own.
    for (RenderSurfaceBase** handle : {&s.orbelColorBuffer, &s.orbelDepthBuffer, &s.systemColorBuffer, &s.systemDepthBuffer})
    {
        DestroyBackBufferSurface(device, *handle);
        *handle = nullptr;
    }
}

void DestroyRenderingSurface(OrbelRenderingSurface& s)
{
    if (s.targetColorRT)
        glDeleteTextures(1, &s.targetColorRT);
    if (s.targetFB)
        glDeleteFramebuffers(1, &s.targetFB);
    if (s.msaaFB)
        glDeleteFramebuffers(1, &s.msaaFB);
    if (s.msaaColorRB)
        glDeleteRenderbuffers(1, &s.msaaColorRB);
    if (s.depthRB)
        glDeleteRenderbuffers(1, &s.depthRB);
    // Zero means "not made" to the tests above and to EngineFramebuffer, so a second call deletes
    // nothing and the surface falls back to its system framebuffer. The sizes and the formats are
    // kept.
    s.targetColorRT = s.targetFB = s.msaaFB = s.msaaColorRB = s.depthRB = 0;
}

// Draws the texture over the whole system-sized viewport of the render target that is active on
// entry, so the caller sets that target first. Returns without drawing when the device, the blit
// texture or either target dimension is missing.
void BlitToSystemBuffer(unsigned texture, unsigned targetW, unsigned targetH, unsigned systemW, unsigned systemH)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    ScreenManager* screen = GetScreenManagerUnchecked();
    LowerResBlitTexture* blit = screen ? static_cast<LowerResBlitTexture*>(screen->GetLowerResBlitTexture()) : nullptr;
    if (!device || !blit || targetW == 0 || targetH == 0)
        return;
    RenderManager* cameras = GetRenderManagerPtr();
    // Saved because the cameras' window is set to the system size for the blit alone, and put back
    // at the end.
    const Rectf window = cameras ? cameras->GetWindowRect() : Rectf{};
    if (cameras)
        cameras->SetWindowRect({0.0f, 0.0f, float(systemW), float(systemH)});
    blit->SetSize(int(targetW), int(targetH));
    blit->SetTexelSize(1.0f / float(targetW), 1.0f / float(targetH));
    // Lets the engine's blit texture stand for the caller's GL texture by redirecting its ID, so
    // no pixels are copied before the draw.
    MapTextureIDToGLName(*device, blit->GetTextureID(), texture);

    // The frame has ended: the blit runs in one more device frame, which must not clear the back
    // buffer the blit reads from, and draws into the system framebuffer bound before it.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
    {
        // The active targets are read before BeginFrame and set again after it, so the blit
        // reaches the caller's target whatever a new frame starts with.
        RenderSurfaceHandle color = device->GetActiveRenderColorSurface(0);
        RenderSurfaceHandle depth = device->GetActiveRenderDepthSurface();
        const bool clear = gGraphicsCaps.clearOnFrameBegin;
        gGraphicsCaps.clearOnFrameBegin = false;
        device->BeginFrame();
        // Put back at once, so that the frames after this one keep their own setting.
        gGraphicsCaps.clearOnFrameBegin = clear;
        device->SetRenderTargets(1, &color, depth, 0, 0);
    }
    device->SetViewport(0, 0, int(systemW), int(systemH));
    device->Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 0}, 1.0f, 0);
    DepthStateDesc noDepth;   // no depth test, no depth writes
    device->SetDepthState(device->CreateDepthState(noDepth));
    Blit(blit, nullptr, GetDefaultBlitMaterial(), -1, false);
    // Ends only a frame begun here; a caller already inside one keeps it open.
    if (beganFrame)
        device->EndFrame();
    if (cameras)
        cameras->SetWindowRect(window);
}

namespace
{
// Tells the driver that the contents are no longer needed, which can spare tile-based GPUs from
// storing them. With framebuffer 0 and color false the list is GL_DEPTH and GL_STENCIL, so count
// is 2. At ES 2 without the extension's entry point, nothing is discarded. The framebuffer stays
// bound on return, so callers rebind what they need.
void Discard(unsigned framebuffer, bool color, int apiLevel)
{
    GLenum attachments[3];
    int count = 0;
    // The default framebuffer names its buffers differently from framebuffer objects.
    if (framebuffer == 0)
    {
        if (color)
            attachments[count++] = GL_COLOR;
        attachments[count++] = GL_DEPTH;
        attachments[count++] = GL_STENCIL;
    }
    else
    {
        if (color)
            attachments[count++] = GL_COLOR_ATTACHMENT0;
        attachments[count++] = GL_DEPTH_ATTACHMENT;
        attachments[count++] = GL_STENCIL_ATTACHMENT;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (apiLevel >= 3)
        glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    else if (gGLES2.glDiscardFramebufferEXT)
        gGLES2.glDiscardFramebufferEXT(GL_FRAMEBUFFER, count, attachments);
    CHECK_GL();
}
}

unsigned EngineFramebuffer(const OrbelRenderingSurface& s)
{
    // Multisampled first, as its contents are resolved into the other two, then the off-screen
    // target.
    return s.msaaFB ? s.msaaFB : s.targetFB ? s.targetFB : s.systemFB;
}

// Makes the back buffer the device's render target and then binds the framebuffer in GL directly.
// The direct bind comes last and also works without a device, so GL ends on the surface's
// framebuffer either way.
void RenderIntoEngineFramebuffer(const OrbelRenderingSurface& s)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        RenderSurfaceHandle color = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &color, device->GetBackBufferDepthSurface(), 0, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, EngineFramebuffer(s));
}

// Turns the rendered frame into what the system framebuffer shows, without presenting it. Each
// step reads what the one before left: capture, resolve, plugin callback, scaling, then discard.
// Afterwards rendering is directed at main's framebuffer, or at this surface's own when main is
// null.
void PreparePresentRenderingSurface(OrbelRenderingSurface& s, const OrbelRenderingSurface* main)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (s.allowScreenshot && device && (s.screenshotPending || IsScreenshotRequested()))
    {
        // The frame as the device reads its back buffer back (resolved when multisampled).
        RenderSurfaceHandle color = device->GetBackBufferColorSurface();
        device->SetRenderTargets(1, &color, device->GetBackBufferDepthSurface(), 0, 0);
        CaptureRequestedScreenshot();
        if (s.screenshotPending)
        {
            s.screenshotPending = false;
            // The surface owns its last image, so the previous one is deleted before the pointer
            // is overwritten.
            ReleaseLastFrame(s);
            s.lastFrame = CaptureScreenImage(0);
        }
        CHECK_GL();
    }
    if (s.msaaFB)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFB);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.targetFB ? s.targetFB : s.systemFB);
        // Resolves the samples into one colour per pixel. ES 3 requires equal rectangles for this,
        // hence the rendering size on both sides. Without an off-screen target that size equals
        // the system size, so it fits the system framebuffer too.
        glBlitFramebuffer(0, 0, s.targetW, s.targetH, 0, 0, s.targetW, s.targetH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
        CHECK_GL();
    }
    // Called on every pass, multisampled or not, after the resolve and before the picture is
    // scaled to the system size.
    CallRenderDelegate(RenderPluginDelegate::kOnFrameResolved);
    // The records come from RegisterRenderingSurface. If it has not run for an off-screen surface,
    // the scaling step is skipped and an assertion logged.
    if (s.targetColorRT && device && (!s.systemColorBuffer || !s.systemDepthBuffer))
        LogMessage("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0 in PreparePresentRenderingSurface", 0, __FILE__, __LINE__,
                   kLogModeAssert, 0, 0);
    else if (s.targetColorRT && device)
    {
        RenderSurfaceHandle color = s.systemColorBuffer;
        device->SetRenderTargets(1, &color, s.systemDepthBuffer, 0, 0);
        BlitToSystemBuffer(s.targetColorRT, s.targetW, s.targetH, s.systemW, s.systemH);
        CHECK_GL();
    }
    // Has to follow the resolve and the scaling, which read these buffers. The system framebuffer
    // keeps its colour, since that is the picture about to be presented, and loses only depth and
    // stencil.
    if (gFlags.discard)
    {
        if (s.msaaFB)
            Discard(s.msaaFB, true, s.apiLevel);
        if (s.targetFB)
            Discard(s.targetFB, true, s.apiLevel);
        Discard(s.systemFB, false, s.apiLevel);
    }
    // The engine renders the next frame into the main display's framebuffer, bound for real
    // after the binds above.
    RenderIntoEngineFramebuffer(main ? *main : s);
}

// Deleting a null pointer does nothing, so this may be called with no image held, and more than
// once.
void ReleaseLastFrame(OrbelRenderingSurface& s)
{
    delete s.lastFrame;
    s.lastFrame = nullptr;
}

void PresentRenderingSurface(OrbelRenderingSurface& s)
{
    PreparePresentRenderingSurface(s);
    // Comes last, once the system framebuffer holds the finished picture.
    PresentGLContext(s.context);
}
