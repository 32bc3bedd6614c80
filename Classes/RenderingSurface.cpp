#include "RenderingSurface.h"
#include "GameView/RenderPluginDelegate.h"

#include "Camera/RenderManager.h"
#include "Camera/Screenshot.h"
#include "Images/Image.h"

#include "GLContext/GLContext.h"
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"


#define CHECK_GL() CheckGLError(__FILE__, __LINE__)

namespace
{
GLESExtensionFlags gFlags;
}

void InitGLESExtensions(int apiLevel)
{
    if (apiLevel >= 3)
    {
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

void CheckGLError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        ConsolePrintf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

int ClampMSAASampleCount(int samples)
{
    return samples < 0 ? 0 : samples > 4 ? 4 : samples;
}

unsigned CreateRenderingSurface(OrbelRenderingSurface& s)
{
    DestroyRenderingSurface(s);
    s.systemFB = GetGLContextBackBuffer(s.context);
    s.systemW = s.targetW = unsigned(GetGLContextWidth(s.context));
    s.systemH = s.targetH = unsigned(GetGLContextHeight(s.context));
    s.colorFormat = s.use32bitColor ? GL_RGBA8 : GL_RGB565;
    // The multisampled path needs core multisample storage: the extension's entry points are
    // not loaded here, so at ES 2 the surface renders single-sampled.
    const bool multisample = gFlags.multisample && s.apiLevel >= 3 && s.msaaSamples > 1;
    if (!multisample)
        return s.systemFB;

    s.depthFormat = !s.use24bitDepth ? GL_DEPTH_COMPONENT16 : gFlags.packedDepthStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    glGenRenderbuffers(1, &s.msaaColorRB);
    glBindRenderbuffer(GL_RENDERBUFFER, s.msaaColorRB);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, s.colorFormat, s.targetW, s.targetH);
    CHECK_GL();
    glGenFramebuffers(1, &s.msaaFB);
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColorRB);
    glGenRenderbuffers(1, &s.depthRB);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthRB);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, s.depthFormat, s.targetW, s.targetH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    if (s.depthFormat == GL_DEPTH24_STENCIL8)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthRB);
    CHECK_GL();
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return s.msaaFB;
}

void RegisterRenderingSurface(OrbelRenderingSurface& s, GfxDevice& device)
{
    // The multisampled buffers are ours; the system framebuffer's belong to the context.
    const bool multisampled = s.msaaFB != 0;
    const int samples = multisampled ? s.msaaSamples : 1;
    RenderSurfaceHandle color = CreateBackBufferColorSurface(device, device.GetBackBufferColorSurface(), 0, multisampled ? s.msaaColorRB : 0,
                                                             int(s.targetW), int(s.targetH), s.use32bitColor, samples, true);
    RenderSurfaceHandle depth = CreateBackBufferDepthSurface(device, device.GetBackBufferDepthSurface(), 0, multisampled ? s.depthRB : 0,
                                                             int(s.targetW), int(s.targetH), s.use24bitDepth, samples, true);
    MapSurfacesToFramebuffer(device, color, depth, multisampled ? s.msaaFB : s.systemFB);
    SetBackBuffer(device, color, depth);
    // Screen cameras measure their viewports against the view's size.
    if (RenderManager* cameras = GetRenderManagerPtr())
        cameras->SetWindowRect({0.0f, 0.0f, float(s.targetW), float(s.targetH)});
}

void DestroyRenderingSurface(OrbelRenderingSurface& s)
{
    if (s.msaaFB)
        glDeleteFramebuffers(1, &s.msaaFB);
    if (s.msaaColorRB)
        glDeleteRenderbuffers(1, &s.msaaColorRB);
    if (s.depthRB)
        glDeleteRenderbuffers(1, &s.depthRB);
    s.msaaFB = s.msaaColorRB = s.depthRB = 0;
}

namespace
{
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

void PreparePresentRenderingSurface(OrbelRenderingSurface& s)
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
            ReleaseLastFrame(s);
            s.lastFrame = CaptureScreenImage(0);
        }
        CHECK_GL();
    }
    if (s.msaaFB)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFB);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.systemFB);
        glBlitFramebuffer(0, 0, s.targetW, s.targetH, 0, 0, s.targetW, s.targetH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        CHECK_GL();
    }
    CallRenderDelegate(RenderPluginDelegate::kOnFrameResolved);
    if (gFlags.discard)
    {
        if (s.msaaFB)
            Discard(s.msaaFB, true, s.apiLevel);
        Discard(s.systemFB, false, s.apiLevel);
    }
    // The engine renders the next frame into the framebuffer it was given.
    glBindFramebuffer(GL_FRAMEBUFFER, s.msaaFB ? s.msaaFB : s.systemFB);
}

void ReleaseLastFrame(OrbelRenderingSurface& s)
{
    delete s.lastFrame;
    s.lastFrame = nullptr;
}

void PresentRenderingSurface(OrbelRenderingSurface& s)
{
    PreparePresentRenderingSurface(s);
    PresentGLContext(s.context);
}
