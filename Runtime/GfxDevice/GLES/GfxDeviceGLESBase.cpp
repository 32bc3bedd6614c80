/*
 * Sets up and tears down what the ES 2.0 and ES 3.0 devices share, and implements their fog
 * settings, constant buffer registration, colour target test and frame end. The constructor makes
 * the helper objects the device owns and installs its state cache as the current one; the
 * destructor releases them and withdraws the cache. Presenting and finishing both make a held
 * back-buffer clear first.
 */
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
// Shared by all devices of the process; while it is null, PresentFrame shows nothing.
PresentFrameToScreenFunc g_PresentFrameToScreen = nullptr;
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
        // The state cache only borrows this pointer; the device owns the object and clears the
        // copy when deleting it.
        m_State.uniformBuffers = m_UniformBuffers;
    }
    SetCurrentGLESState(&m_State);
    ConsolePrintf("%s", creationMessage);
    ResetBaseState();

    m_World.SetIdentity();
    m_PreviousWorld.SetIdentity();
    m_View.SetIdentity();
    m_Projection.SetIdentity();

    m_BackBufferDepthFormat = 2;   // 24-bit depth with stencil
    // During construction a virtual call runs this class's version, not an override of a derived
    // device.
    InvalidateState();

    m_Renderer = renderer;
    m_IsThreadable = true;
    m_UsesOpenGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    m_State.blendState = nullptr;
    m_State.stencilState = nullptr;
    m_State.rasterState = nullptr;
}

GfxDeviceGLESBase::~GfxDeviceGLESBase()
{
    // The generated programs are deleted while the caches that list them still exist.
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
    // Another device may have installed its state since; only this device's own is withdrawn.
    if (GetCurrentGLESState() == &m_State)
        SetCurrentGLESState(nullptr);
}

void GfxDeviceGLESBase::SetConstantBufferInfo(int id, int size)
{
    // The ES 2.0 device has no uniform buffers and ignores the call.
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
    // Start, end and colour keep their last values; only mode and density are reset.
    if (m_FogMode != 0)
    {
        m_FogMode = 0;
        m_FogDensity = 0.0f;
    }
}

bool GfxDeviceGLESBase::HasColorTarget() const
{
    // A null surface counts as having colour, so the result is false only for a bound surface that
    // is neither the back buffer nor a colour surface.
    return !m_ActiveColor || m_ActiveColor->backBuffer || m_ActiveColor->colorSurface;
}

void GfxDeviceGLESBase::PresentFrame()
{
    // Must precede the callback, or a frame that was only cleared would be shown without its
    // clear.
    IssueHeldBackBufferClear();
    if (g_PresentFrameToScreen)
    {
        g_PresentFrameToScreen(GfxFrameRecord::FromStats(m_FrameStats));
    }
}

void GfxDeviceGLESBase::FinishRendering()
{
    // glFinish waits only for commands already issued, so the held clear has to be issued before
    // it.
    IssueHeldBackBufferClear();
    GLES_CHK(glFinish());
}
