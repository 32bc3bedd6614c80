#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/UniformBuffersGLES30.h"
#include "GfxDevice/GLES/GfxDeviceGLESImmediate.h"
#include "GfxDevice/GLES/TextureIDMapGLES.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Color.h"
#include "Foundation/Memory/Allocation.h"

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
    : m_IsES3(renderer == kGfxRendererOpenGLES30)
{
    m_StateObjects = CreateStateObjectMaps();
    m_GeneratedPrograms = CreateGeneratedProgramCaches();
    m_Immediate = ORBEL_NEW(ImmediateModeGLES, kMemGfxDevice)();
    m_TextureIDs = ORBEL_NEW(TextureIDMapGLES, kMemGfxDevice)();
    if (m_IsES3)
    {
        m_UniformBuffers = ORBEL_NEW(UniformBuffersGLES30, kMemGfxDevice)();
        m_State.uniformBuffers = m_UniformBuffers;
    }
    SetCurrentGLESState(&m_State);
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
    m_ActiveColor = &m_BackBufferColorSurface;
    m_ActiveDepth = &m_BackBufferDepthSurface;
    BindFramebufferOf(m_ActiveColor);

    InvalidateState();

    m_Renderer = renderer;
    m_IsThreadable = true;
    m_UsesOpenGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    m_State.blendState = nullptr;
    m_State.stencilState = nullptr;
    m_State.rasterState = nullptr;
    SetBackBufferColorSurface(&m_BackBufferColorSurface);
    SetBackBufferDepthSurface(&m_BackBufferDepthSurface);
    SetViewport(0, 0, g_BackBuffer.width, g_BackBuffer.height);
}

GfxDeviceGLESBase::~GfxDeviceGLESBase()
{
    PurgeGeneratedPrograms();
    DestroyGeneratedProgramCaches(m_GeneratedPrograms);
    ORBEL_DELETE(m_Immediate, kMemGfxDevice);
    ORBEL_DELETE(m_TextureIDs, kMemGfxDevice);
    DestroyDynamicVBO();
    if (m_IsES3)
        DestroyBufferManager();
    ORBEL_DELETE(m_UniformBuffers, kMemGfxDevice);
    m_State.uniformBuffers = nullptr;
    DestroyStateObjectMaps(m_StateObjects);
    if (GetCurrentGLESState() == &m_State)
        SetCurrentGLESState(nullptr);
}

void GfxDeviceGLESBase::BindFramebufferOf(const RenderSurfaceBase* surface)
{
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface ? surface->framebuffer : g_BackBuffer.framebuffer));
}

void GfxDeviceGLESBase::SetConstantBufferInfo(int id, int size)
{
    if (m_UniformBuffers)
        m_UniformBuffers->Acquire(id, size);
}

void GfxDeviceGLESBase::EnableFog(int fogMode, float fogStart, float fogEnd, float fogDensity, const ColorRGBAf& fogColor)
{
    m_FogMode = fogMode;
    m_FogStart = fogStart;
    m_FogEnd = fogEnd;
    m_FogDensity = fogDensity;
    m_FogColor[0] = fogColor.r;
    m_FogColor[1] = fogColor.g;
    m_FogColor[2] = fogColor.b;
    m_FogColor[3] = fogColor.a;
}

void GfxDeviceGLESBase::DisableFog()
{
    if (m_FogMode != 0)
    {
        m_FogMode = 0;
        m_FogDensity = 0.0f;
    }
}

void GfxDeviceGLESBase::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, int)
{
    RenderSurfaceBase* color = count > 0 && colors && colors[0] ? colors[0] : &m_BackBufferColorSurface;
    RenderSurfaceBase* depthSurface = depth ? depth : &m_BackBufferDepthSurface;
    if (color == m_ActiveColor && depthSurface == m_ActiveDepth)
        return;
    m_ActiveColor = color;
    m_ActiveDepth = depthSurface;
    // ES 3.0 binds at once; ES 2.0 binds before the next use, then sends the rectangles again.
    if (m_IsES3)
        BindFramebufferOf(m_ActiveColor);
    else
        m_RenderTargetPending = true;
}

void GfxDeviceGLESBase::BindPendingRenderTarget()
{
    if (!m_RenderTargetPending)
        return;
    m_RenderTargetPending = false;
    BindFramebufferOf(m_ActiveColor);
    const int* v = m_State.viewport;
    const int* s = m_State.scissor;
    GLES_CHK(glViewport(v[0], v[1], v[2], v[3]));
    GLES_CHK(glScissor(s[0], s[1], s[2], s[3]));
}

bool GfxDeviceGLESBase::HasColorTarget() const
{
    return !m_ActiveColor || m_ActiveColor->backBuffer || m_ActiveColor->colorSurface;
}

void GfxDeviceGLESBase::BeginFrame()
{
    m_InsideFrame = true;
    BindPendingRenderTarget();
}

void GfxDeviceGLESBase::EndFrame()
{
    if (m_IsES3)
        GetBufferManager().OnFrameEnd();
    m_InsideFrame = false;
}

void GfxDeviceGLESBase::PresentFrame()
{
    if (g_PresentFrameToScreen)
    {
        g_PresentFrameToScreen(GfxFrameRecord::FromStats(m_FrameStats));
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
    BindPendingRenderTarget();
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, g_BackBuffer.framebuffer));
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    const bool ok = CheckOpenGLError("glReadPixels", __FILE__, __LINE__) == 0;
    BindFramebufferOf(m_ActiveColor);
    return ok;
}

void GfxDeviceGLESBase::ReloadResources()
{
    PurgeGeneratedPrograms();
    // ES 2.0 buffers forget their names (their owners hand their data in again); ES 3.0
    // buffers are made again from their copies, after the pool let go of its buffers.
    if (m_IsES3)
    {
        if (m_DynamicVBO)
            m_DynamicVBO->RecreateChunkBuffers();
        GetBufferManager().ReleaseAll();
        RebuildAllVBOs();
    }
    else
    {
        ForgetAllVBOBuffers();
        if (m_DynamicVBO)
            m_DynamicVBO->RecreateChunkBuffers();
    }
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    InvalidateState();
}
