/*
 * Covers the lifetime, frame boundaries and context reload of the ES 2.0 device, and passes
 * texture uploads on to free functions. A frame starts by requesting the back buffer and ends by
 * making a clear that is still held and discarding depth and stencil. Framebuffers sit in a map
 * keyed by their set of surfaces, and the back buffer's entry is treated apart because its
 * framebuffer may belong to the app shell.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/TexturesGLES20.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES/GLExtensionFunctions.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Memory/Allocation.h"

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLESBase(kGfxRendererOpenGLES20Mobile, "Creating OpenGLES2.0 graphics device\n")
{
    // Until the app shell registers its buffers, the back buffer is the window system's.
    m_BackBufferColor.backBuffer = m_BackBufferDepth.backBuffer = true;
    m_BackBufferDepth.colorSurface = false;
    m_Requested = m_Bound = BackBufferSet();
    m_ActiveColor = &m_BackBufferColor;
    m_ActiveDepth = &m_BackBufferDepth;
    // GL name 0 is the window system's own framebuffer.
    m_Framebuffers[BackBufferSet()] = 0;
    SetBackBufferColorSurface(&m_BackBufferColor);
    SetBackBufferDepthSurface(&m_BackBufferDepth);
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // Framebuffers whose first colour is the back buffer are left alone, as the device does not
    // own them.
    for (const auto& entry : m_Framebuffers)
        if (entry.second != 0 && !entry.first.colors[0]->backBuffer)
            glDeleteFramebuffers(1, &entry.second);
    // GL ignores names of 0 here, so framebuffers that were not made need no test.
    glDeleteFramebuffers(2, m_AuxFramebuffers);
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t, int skipMipLevels, int, int colorSpace)
{
    // The unnamed parameters, the upload flags and the usage mode, have no effect on this device.
    UploadTexture2DGLES20(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels, colorSpace);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    UploadTextureSubData2DGLES20(*this, texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES20(*this, texture, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    RenderSurfaceHandle color = &m_BackBufferColor;
    SetRenderTargets(1, &color, &m_BackBufferDepth, 0, 0);
    if (gGraphicsCaps.clearOnFrameBegin)
    {
        m_BackBufferColor.shouldClear = m_BackBufferDepth.shouldClear = true;
        // Already bound from the last frame: bound (and cleared) again at the first use.
        m_RenderTargetPending = true;
    }
}

void GfxDeviceGLES20::EndFrame()
{
    // This has to come before the discard, as a clear made later would write to the attachments
    // again.
    IssueHeldBackBufferClear();
    // Depth and stencil are not needed after the frame, and discarding them spares tiled GPUs from
    // writing them to memory. It is done just when the back buffer's depth is really bound, since
    // a pending switch means the framebuffer is not the requested one.
    if (!m_RenderTargetPending && m_Bound.depth == &m_BackBufferDepth && gGraphicsCaps.hasDiscardFramebuffer)
    {
        // The extension names the attachments differently for framebuffer 0 than for framebuffer
        // objects.
        const bool window = m_BoundFramebuffer == 0;
        const GLenum attachments[2] = {GLenum(window ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT), GLenum(window ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT)};
        GLES_CHK(gGLES2.glDiscardFramebufferEXT(GL_FRAMEBUFFER, 2, attachments));
    }
    m_InsideFrame = false;
}

void GfxDeviceGLES20::ReloadResources()
{
    ForgetAllVBOBuffers();
    if (m_DynamicVBO)
        m_DynamicVBO->RecreateChunkBuffers();
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    PurgeGeneratedPrograms();
    // The names went with the old context; the back buffer keeps the app shell's framebuffer.
    const unsigned backBuffer = GetFramebuffer(BackBufferSet());
    // Cleared without deleting, because the new context may hand out the same numbers for other
    // framebuffers.
    m_Framebuffers.clear();
    m_Framebuffers[BackBufferSet()] = backBuffer;
    m_AuxFramebuffers[0] = m_AuxFramebuffers[1] = 0;
    RequestTargets(BackBufferSet());
    // The empty set no longer claims that the back buffer is bound, which would not be true in the
    // new context.
    m_Bound = RenderTargetSetGLES20();
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // The caps come first because device code, such as BeginFrame and the streaming buffer's
    // constructor, chooses its path by them.
    InitGLES20Caps(gGraphicsCaps);
    return new (kMemGfxDevice, true, 16, "", __LINE__) GfxDeviceGLES20();
}
