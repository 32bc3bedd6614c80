#pragma once

#include "GfxDevice/GLES/GfxDeviceGLESBase.h"
#include "GfxDevice/GLES20/RenderSurfaceGLES20.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Memory/StlAllocator.h"

#include <map>

// The OpenGL ES 2.0 device. Render targets bind lazily: SetRenderTargets records the set,
// the next draw, clear or read binds its framebuffer (one per distinct set, kept in a map).
class GfxDeviceGLES20 : public GfxDeviceGLESBase
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height) override;
    bool ReadbackImage(ImageBuffer& image, int left, int bottom, int width, int height, int destX, int destY) override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    int GetDefaultRTFormat() const override;

    void BeginFrame() override;
    void EndFrame() override;
    void ReloadResources() override;

    // The app shell's buffers as the back buffer (see GfxDeviceGLES.h).
    RenderSurfaceHandle CreateBackBufferColorSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
    RenderSurfaceHandle CreateBackBufferDepthSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, bool flag, int samples, bool backBuffer);
    void MapSurfacesToFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
    void SetBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    void DestroyBackBufferSurface(RenderSurfaceHandle surface);

    // Queries of the render-target layer.
    bool IsColorTargetMultisampled() const;
    int GetActiveColorFormat() const;
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    const RenderTargetSetGLES20& GetBoundTargets() const { return m_Bound; }

protected:
    void BindRequestedTargets() override;

private:
    struct SetLess
    {
        bool operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const;
    };
    typedef std::map<RenderTargetSetGLES20, unsigned, SetLess, LabelledAllocator<std::pair<const RenderTargetSetGLES20, unsigned>, kMemGfxDevice>> FramebufferMap;

    RenderSurfaceGLES20* FillBackBufferSurface(RenderSurfaceHandle existing, unsigned textureName, unsigned renderBuffer, int width, int height, int samples, bool color, bool backBuffer);
    RenderTargetSetGLES20 BackBufferSet() const;
    void RequestTargets(const RenderTargetSetGLES20& set);
    unsigned GetFramebuffer(const RenderTargetSetGLES20& set);
    unsigned MakeFramebuffer(const RenderTargetSetGLES20& set);
    void CaptureDefaultFramebuffer();
    void ApplyPendingDiscards();
    // Resolves a multisampled bound colour into a temporary surface bound for reading (null
    // when the target is single-sampled).
    RenderSurfaceGLES20* ResolveBoundIntoTemporary();
    void DestroySurfaceRecord(RenderSurfaceGLES20* surface);
    unsigned GetOrCreateAuxFramebuffer(int index);

    // The back buffer's clears that allow it wait for its next use (GfxDeviceGLESBase): the
    // frame's first clear (at the back buffer's first bind) and ClearAllPlanes while the back
    // buffer is bound; made at the next bind of a target with the back buffer's colour or depth,
    // a draw or clear while one is bound, a read, copy, resolve, discard, the frame's end or
    // present, or a change of the back buffer or of any surface.
    bool HoldOnBoundFramebuffer() override;
    bool BoundTargetUsesBackBuffer() const override;
    bool BindHeldClearFramebuffer() override;
    void RebindAfterHeldClear() override;
    RenderTargetSetGLES20 m_BoundBeforeHeldClear;
    unsigned m_FramebufferBeforeHeldClear = 0;

    RenderSurfaceGLES20 m_BackBufferColor;
    RenderSurfaceGLES20 m_BackBufferDepth;
    RenderTargetSetGLES20 m_Requested;
    RenderTargetSetGLES20 m_Bound;
    FramebufferMap m_Framebuffers;
    unsigned m_BoundFramebuffer = 0;
    bool m_DefaultCaptured = false;
    int m_BackBufferFormat = 0;
    // Framebuffers made on first use for resolves and readbacks.
    unsigned m_AuxFramebuffers[2] = {0, 0};
};
