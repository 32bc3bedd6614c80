/*
 * Starts and ends the ES 3.0 device, forwards its texture uploads and skinning calls, and rebuilds
 * its GL objects after a context loss. CreateGfxDeviceForAPILevel picks the device by level. The
 * constructor puts a placeholder back buffer pair in place, which the destructor deletes after the
 * cached framebuffers. ReloadResources depends on its order, since objects of the lost context
 * must be let go before new ones are made.
 */
#include "GfxDevice/GLES/GLESIncludes.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "GfxDevice/GLES30/TexturesGLES30.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GLES/GfxDeviceGLES.h"
#include "GfxDevice/GLES/GLESCaps.h"
#include "GfxDevice/GLES/GLESDebug.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GraphicsCaps.h"

#include "Foundation/Memory/Allocation.h"

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLESBase(kGfxRendererOpenGLES30, "Creating OpenGL ES 3.0 graphics device\n")
{
    // Until the app shell registers its buffers: two surfaces without storage on the window
    // system's framebuffer.
    RenderSurfaceGLES30* depth = ORBEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice)();
    // Marks the wrapped surface as depth, as the two dummies are otherwise made alike.
    depth->colorSurface = false;
    m_BackColor = ORBEL_NEW(BackBufferSurfaceGLES30, kMemGfxDevice)(ORBEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice)());
    m_BackDepth = ORBEL_NEW(BackBufferSurfaceGLES30, kMemGfxDevice)(depth);
    SetBackBuffer(m_BackColor, m_BackDepth);
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    ReleaseSkinningShaders();
    for (auto& entry : m_Framebuffers)
    {
        // Framebuffers of the app shell are not owned: their entry is freed but their GL name
        // stays.
        if (entry.second->owned)
            glDeleteFramebuffers(1, &entry.second->name);
        ORBEL_DELETE(entry.second, kMemGfxDevice);
    }
    m_Framebuffers.clear();
    for (auto& entry : m_TemporaryRenderbuffers)
        ORBEL_DELETE(entry.second, kMemGfxDevice);
    m_TemporaryRenderbuffers.clear();
    ORBEL_DELETE(m_BackColor, kMemGfxDevice);
    ORBEL_DELETE(m_BackDepth, kMemGfxDevice);
}

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t, int skipMipLevels, int, int colorSpace)
{
    UploadTexture2DGLES30(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels, colorSpace);
}

void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int)
{
    UploadTextureSubData2DGLES30(*this, texture, data, dataSize, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES30(*this, texture, data, dataSize, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t)
{
    UploadTexture3DGLES30(*this, texture, data, dataSize, width, height, depth, format, mipCount);
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    // Asked before the base call, after which the texture's name may be gone.
    const bool had = GetGLTextureName(texture) != 0;
    GfxDeviceGLESBase::DeleteTexture(texture);
    // The emulator reuses a deleted name at once unless another is taken first.
    if (had && gGraphicsCaps.isEmulator)
    {
        // Takes the name just freed and leaves it unbound, so the next texture gets another;
        // glGenTextures alone gives it no storage.
        unsigned unused = 0;
        GLES_CHK(glGenTextures(1, &unused));
    }
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    // Null tells the caller that this device cannot skin; the skin and update calls below accept
    // it and do nothing.
    if (!gGraphicsCaps.hasTransformFeedbackSkinning)
        return nullptr;
    return ORBEL_NEW(TransformFeedbackSkinningInfo, kMemGfxDevice)();
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    // The cast is right only for an info made by this device's CreateGPUSkinningInfo.
    ORBEL_DELETE(static_cast<TransformFeedbackSkinningInfo*>(info), kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info)
        static_cast<TransformFeedbackSkinningInfo*>(info)->Skin(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertData, const void* skinData, bool dirty)
{
    if (info)
        static_cast<TransformFeedbackSkinningInfo*>(info)->UpdateSourceData(vertData, skinData, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses)
{
    if (info)
        static_cast<TransformFeedbackSkinningInfo*>(info)->UpdateBonePoses(boneCount, poses);
}

void GfxDeviceGLES30::ReloadResources()
{
    // Skinning starts afresh with the next source and pose updates of each skinned mesh.
    ForgetSkinningGLObjects();
    // The buffers are made again from their copies, after the pool let go of its buffers.
    if (m_DynamicVBO)
        m_DynamicVBO->RecreateChunkBuffers();
    // Reaches only buffers the pool holds, so the streaming buffer had to return its own first.
    // One left out would later delete its old name in the new context.
    GetBufferManager().ReleaseAll();
    // Anything acquired from the pool before ReleaseAll could carry a name of the lost context, so
    // rebuilding follows it.
    RebuildAllVBOs();
    ReloadGraphicsResources(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    PurgeGeneratedPrograms();
    ForgetAllFramebuffers();
    BindFramebuffer(m_BackBufferFramebuffer);
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES30()
{
    // The device's methods, such as CreateGPUSkinningInfo, read gGraphicsCaps, so it is filled
    // first.
    InitGLES30Caps(gGraphicsCaps);
    return new (kMemGfxDevice, true, 16, "", __LINE__) GfxDeviceGLES30();
}

GfxDevice* CreateGfxDeviceForAPILevel(int apiLevel)
{
    if (apiLevel == 3)
        return CreateGfxDeviceGLES30();
    if (apiLevel == 2)
        return CreateGfxDeviceGLES20();
    // Other levels give null, so the caller has to check.
    return nullptr;
}
