#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"

#include <cstring>

namespace
{
struct BackBufferRecord
{
    unsigned framebuffer = 0;
    int width = 0;
    int height = 0;
};
BackBufferRecord g_BackBuffer;
PresentFrameToScreenFunc g_PresentFrameToScreen = nullptr;

}

void SetGLESBackBuffer(unsigned framebuffer, int width, int height)
{
    g_BackBuffer = {framebuffer, width, height};
}

void SetPresentFrameToScreen(PresentFrameToScreenFunc present)
{
    g_PresentFrameToScreen = present;
}

GfxDeviceGLESBase::GfxDeviceGLESBase(int renderer, const char* creationMessage)
{
    ConsolePrintf("%s", creationMessage);
    ResetBaseState();

    m_World.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();

    // The framebuffer made for the screen, as the default colour and depth surfaces.
    m_BackBufferColorSurface.width = m_BackBufferDepthSurface.width = g_BackBuffer.width;
    m_BackBufferColorSurface.height = m_BackBufferDepthSurface.height = g_BackBuffer.height;
    m_BackBufferColorSurface.framebuffer = m_BackBufferDepthSurface.framebuffer = g_BackBuffer.framebuffer;
    m_BackBufferColorSurface.backBuffer = m_BackBufferDepthSurface.backBuffer = true;
    m_BackBufferDepthSurface.colorSurface = false;
    m_BackBufferDepthFormat = 2;   // 24-bit depth with stencil
    SetBackBufferColorSurface(&m_BackBufferColorSurface);
    SetBackBufferDepthSurface(&m_BackBufferDepthSurface);
    m_ActiveColor = &m_BackBufferColorSurface;
    m_ActiveDepth = &m_BackBufferDepthSurface;

    InvalidateState();

    m_Renderer = renderer;
    m_IsThreadable = true;
    m_UsesOpenGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    SetViewport(0, 0, g_BackBuffer.width, g_BackBuffer.height);
}

GfxDeviceGLESBase::~GfxDeviceGLESBase() = default;

void GfxDeviceGLESBase::BindFramebufferOf(const RenderSurfaceBase* surface)
{
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface ? surface->framebuffer : g_BackBuffer.framebuffer));
}

void GfxDeviceGLESBase::InvalidateState()
{
    // Known GL defaults for what this device sends; the state cache builds on these.
    BindFramebufferOf(m_ActiveColor);
    GLES_CHK(glDisable(GL_BLEND));
    GLES_CHK(glDisable(GL_SCISSOR_TEST));
    m_ScissorEnabled = false;
    GLES_CHK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GLES_CHK(glDepthMask(GL_TRUE));
    GLES_CHK(glStencilMask(0xFFFFFFFFu));
}

void GfxDeviceGLESBase::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    GLbitfield mask = 0;
    if (clearFlags & kGfxClearColor)
    {
        GLES_CHK(glClearColor(color.r, color.g, color.b, color.a));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        GLES_CHK(glClearDepthf(depth));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        GLES_CHK(glClearStencil(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask)
        GLES_CHK(glClear(mask));
}

void GfxDeviceGLESBase::SetWorldMatrix(const Matrix4x4f& matrix) { m_World = matrix; }
void GfxDeviceGLESBase::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    std::memcpy(m_BuiltinValues.matrices[kShaderMatView], matrix.m_Data, sizeof(matrix.m_Data));
}
void GfxDeviceGLESBase::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    std::memcpy(m_BuiltinValues.matrices[kShaderMatProj], matrix.m_Data, sizeof(matrix.m_Data));
}
void GfxDeviceGLESBase::GetWorldViewMatrix(Matrix4x4f& outMatrix) const { MultiplyMatrices4x4NEON(&m_View, &m_World, &outMatrix); }
void GfxDeviceGLESBase::GetWorldMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_World; }
void GfxDeviceGLESBase::GetViewMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_View; }
void GfxDeviceGLESBase::GetProjectionMatrix(Matrix4x4f& outMatrix) const { outMatrix = m_Projection; }
void GfxDeviceGLESBase::GetDeviceProjectionMatrix(Matrix4x4f& outMatrix) const
{
    GetGPUProjectionMatrix(m_Projection, m_UsesOpenGLClipSpace, m_InvertProjection, outMatrix);
}

void GfxDeviceGLESBase::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x; m_Viewport[1] = y; m_Viewport[2] = width; m_Viewport[3] = height;
    GLES_CHK(glViewport(x, y, width, height));
}
void GfxDeviceGLESBase::GetViewport(int outRect[4]) const { std::memcpy(outRect, m_Viewport, sizeof(m_Viewport)); }

void GfxDeviceGLESBase::SetScissorRect(int x, int y, int width, int height)
{
    m_Scissor[0] = x; m_Scissor[1] = y; m_Scissor[2] = width; m_Scissor[3] = height;
    GLES_CHK(glScissor(x, y, width, height));
    if (!m_ScissorEnabled)
    {
        GLES_CHK(glEnable(GL_SCISSOR_TEST));
        m_ScissorEnabled = true;
    }
}
void GfxDeviceGLESBase::DisableScissor()
{
    if (m_ScissorEnabled)
    {
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
        m_ScissorEnabled = false;
    }
}
void GfxDeviceGLESBase::GetScissorRect(int outRect[4]) const { std::memcpy(outRect, m_Scissor, sizeof(m_Scissor)); }

void GfxDeviceGLESBase::SetLight(int light, const GfxLight& data)
{
    if (light >= 0 && light < gGraphicsCaps.maxLights)
        SetupLightBuiltins(light, data);
}

void GfxDeviceGLESBase::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, int)
{
    RenderSurfaceBase* color = count > 0 && colors ? colors[0] : nullptr;
    m_ActiveColor = color ? color : &m_BackBufferColorSurface;
    m_ActiveDepth = depth ? depth : &m_BackBufferDepthSurface;
    BindFramebufferOf(m_ActiveColor);
}

void GfxDeviceGLESBase::BeginFrame()
{
    m_InsideFrame = true;
    BindFramebufferOf(m_ActiveColor);
}

void GfxDeviceGLESBase::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceGLESBase::PresentFrame()
{
    if (g_PresentFrameToScreen)
    {
        GfxFrameRecord frame;
        frame.stats = m_FrameStats;
        g_PresentFrameToScreen(frame);
    }
}

void GfxDeviceGLESBase::FinishRendering()
{
    GLES_CHK(glFinish());
}

bool GfxDeviceGLESBase::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    if (!rgba32 || width <= 0 || height <= 0)
        return false;
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, g_BackBuffer.framebuffer));
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    const bool ok = CheckOpenGLError("glReadPixels", __FILE__, __LINE__) == 0;
    BindFramebufferOf(m_ActiveColor);
    return ok;
}

void GfxDeviceGLESBase::ReloadResources()
{
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    InvalidateState();
}
