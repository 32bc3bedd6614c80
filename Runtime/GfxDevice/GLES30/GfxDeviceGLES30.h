#pragma once

#include "GfxDevice/GLES/GfxDeviceGLESBase.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/StlAllocator.h"

#include <map>
#include <tuple>

class RenderSurfaceGLES30;
class RenderBufferGLES30;
class BackBufferSurfaceGLES30;

// What a framebuffer of the ES 3.0 device binds: colour surfaces, depth surface and cube face
// (-1 none); level 0 is always attached. Ordered by count, depth, face, then the colours.
struct FramebufferKeyGLES30
{
    enum { kMaxColors = 4 };
    int count = 0;
    RenderSurfaceGLES30* colors[kMaxColors] = {};
    RenderSurfaceGLES30* depth = nullptr;
    int face = -1;

    bool Uses(const RenderSurfaceBase* surface) const;
    bool operator<(const FramebufferKeyGLES30& other) const;
};

// A GL framebuffer and the surfaces it binds.
struct FramebufferGLES30
{
    unsigned name = 0;
    FramebufferKeyGLES30 key;
    bool owned = true;   // made by the device (else the app shell's, never deleted here)
};

// The OpenGL ES 3.0 device: render targets bind at once through a framebuffer cache.
class GfxDeviceGLES30 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    bool ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;

    // GPU skinning by transform feedback (null infos where the capability is off).
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertData, const void* skinData, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses) override;

    void BeginFrame() override;
    void EndFrame() override;
    void ReloadResources() override;

    // The app shell's buffers as the back buffer (see GfxDeviceGLES.h).
    RenderSurfaceHandle CreateBackBufferColorSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
    RenderSurfaceHandle CreateBackBufferDepthSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
    void MapSurfacesToFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
    void SetBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    void DestroyBackBufferSurface(RenderSurfaceHandle surface);

    // A framebuffer of plain renderbuffers of the formats (0: none) and size, each made once.
    FramebufferGLES30* GetTemporaryFramebuffer(unsigned colorFormat, unsigned depthFormat, int width, int height);
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    const FramebufferGLES30* GetBoundFramebuffer() const { return m_Bound; }

private:
    typedef std::map<FramebufferKeyGLES30, FramebufferGLES30*, std::less<FramebufferKeyGLES30>, LabelledAllocator<std::pair<const FramebufferKeyGLES30, FramebufferGLES30*>, kMemGfxDevice>> FramebufferMap;
    typedef std::tuple<unsigned, int, int> RenderbufferKey;
    typedef std::map<RenderbufferKey, RenderBufferGLES30*, std::less<RenderbufferKey>, LabelledAllocator<std::pair<const RenderbufferKey, RenderBufferGLES30*>, kMemGfxDevice>> RenderbufferMap;

    // A surface of the app shell's texture (or renderbuffer) name; the name stays the app shell's.
    RenderSurfaceGLES30* WrapBackBufferSurface(unsigned textureName, unsigned renderBuffer, int width, int height, unsigned internal, int samples, bool color, bool backBuffer);
    FramebufferGLES30* GetFramebuffer(const FramebufferKeyGLES30& key);
    FramebufferGLES30* OneColorFramebuffer(RenderSurfaceGLES30* color);
    void BindFramebuffer(FramebufferGLES30* framebuffer);
    void Rebind(FramebufferGLES30* framebuffer);
    // Deletes the framebuffers that use the surface (the app shell's own are only forgotten).
    void DropFramebuffersOf(const RenderSurfaceBase* surface);
    bool IsWindowFramebuffer(const FramebufferGLES30* framebuffer) const { return framebuffer && framebuffer->name == 0; }
    void ForgetAllFramebuffers();

    // The back buffer's whole clears wait for its next use (GfxDeviceGLESBase); the held one is
    // made on the framebuffer bound when it was held (null: none held).
    bool HoldOnBoundFramebuffer() override;
    bool BoundTargetUsesBackBuffer() const override;
    bool BindHeldClearFramebuffer() override;
    void RebindAfterHeldClear() override;
    bool UsesBackBuffer(const FramebufferGLES30* framebuffer) const;
    FramebufferGLES30* m_HeldClearFramebuffer = nullptr;
    FramebufferGLES30* m_BoundBeforeHeldClear = nullptr;

    BackBufferSurfaceGLES30* m_BackColor = nullptr;
    BackBufferSurfaceGLES30* m_BackDepth = nullptr;
    FramebufferMap m_Framebuffers;
    RenderbufferMap m_TemporaryRenderbuffers;
    FramebufferGLES30* m_Bound = nullptr;
    FramebufferGLES30* m_BackBufferFramebuffer = nullptr;
};
