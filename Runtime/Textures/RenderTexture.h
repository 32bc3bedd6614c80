#pragma once

#include "Textures/Texture.h"

#include <cstdint>

// What render textures need of the cameras above them: the camera being rendered and the
// window rectangle the back buffer is restored to. The camera module fills the slot; while
// it is empty there is no current camera and the back buffer's whole size is the window.
class IRenderTextureCameraContext
{
public:
    virtual ~IRenderTextureCameraContext();
    // The current camera's viewport in whole pixels; false when no camera is rendering.
    virtual bool GetCurrentCameraPixelSize(int& outWidth, int& outHeight) = 0;
    // (x, y, width, height) of the current window rectangle.
    virtual void GetCurrentWindowRect(int outRect[4]) = 0;
    // The origin of the current viewport in the back buffer, added to the back buffer's read-back
    // coordinates.
    virtual void GetCurrentViewportOrigin(int& outX, int& outY) = 0;
};
void SetRenderTextureCameraContext(IRenderTextureCameraContext* context);
IRenderTextureCameraContext* GetRenderTextureCameraContext();

// A texture the graphics device renders into: a colour surface (with a resolved colour surface
// when multisampled without automatic resolve) and a depth surface, made from parameters that
// may change only while no surfaces exist.
class RenderTexture : public Texture
{
    ORBEL_CLASS(RenderTexture, Texture, 84)
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    ORBEL_DECLARE_OBJECT_SERIALIZE()

    enum DepthFormat
    {
        kDepthFormatNone = 0,
        kDepthFormat16 = 1,
        kDepthFormat24 = 2,   // with stencil
    };
    enum Flags
    {
        kFlagNoViewport = 1,       // SetActive: leave the viewport alone
        kFlagForceResolve = 2,     // resolve the previous target and rebind even when unchanged
        kFlagDontRestore = 4,
        kFlagDontRestoreColor = 8,
    };

    bool ReleaseRuntimeResources() override;
    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;
    int GetMemorySize() const override;

    // --- Texture's operations
    int GetDimension() const override { return m_Dimension; }
    bool CopyToImage(const ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetMipmapCount() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // --- parameters; each refused change logs an error and keeps the value
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetWidth(int width);
    void SetHeight(int height);
    // 0, 1 (16 bits) or 2 (24 bits with stencil); the script form maps bits with DepthFormatFromBits.
    void SetDepthFormat(int format);
    int GetDepthFormat() const { return m_DepthFormat; }
    static int DepthFormatFromBits(int bits) { return bits <= 0 ? 0 : (bits <= 16 ? 1 : 2); }
    static int DepthBitsFromFormat(int format) { return format == 0 ? 0 : (format == 1 ? 16 : 24); }
    void SetColorFormat(int format);
    int GetColorFormat() const { return m_ColorFormat; }
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    int GetVolumeDepth() const { return m_VolumeDepth; }
    void SetAntiAliasing(int samples);
    int GetAntiAliasing() const { return m_AntiAliasing; }
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    bool GetGenerateMips() const { return m_GenerateMips; }
    void SetSRGBReadWrite(bool sRGB);
    bool GetSRGBReadWrite() const { return m_SRGB; }
    void SetEnableRandomWrite(bool enable);
    bool GetEnableRandomWrite() const { return m_RandomWrite; }
    bool IsPowerOfTwo() const { return IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height); }
    // Set by the temporary pool.
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }
    void SetUseDepthSurfaceFlag(bool use) { m_DepthSurfaceFlag = use; }
    bool GetUseDepthSurfaceFlag() const { return m_DepthSurfaceFlag; }
    void SetFlipWhenBound(bool flip) { m_FlipWhenBound = flip; }

    // --- surfaces
    bool Create();
    bool IsCreated() const { return m_ColorHandle || m_DepthHandle; }
    // Logs when the texture is the active target (which then becomes the back buffer).
    void Release();
    void DestroySurfaces();
    void DiscardContents(bool color, bool depth);
    void DiscardContents() { DiscardContents(true, true); }
    // Discards the back buffer's surfaces when texture is null.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    void MarkRestoreExpected() {}
    // The surfaces, created when none exist.
    RenderSurfaceHandle GetColorBuffer();
    RenderSurfaceHandle GetDepthBuffer();
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolvedColorSurfaceHandle() const { return m_ResolvedColorHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsSecondaryTextureIDUsed() const { return m_SecondaryTexIDUsed; }
    int64_t GetRegisteredSize() const { return m_RegisteredSize; }

    // Copies a rectangle of the current render target into the texture.
    void GrabPixels(int x, int y, int width, int height);
    // Binds the texture to the global shader property of that name.
    void SetGlobalShaderProperty(FastPropertyName name);
    void CorrectVerticalTexelSize(bool upright);

    // --- the active target
    // Binds the texture (created on demand), or the back buffer for null. True when the bound
    // target changed.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = 0, uint32_t flags = 0);
    static bool SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture, int mipLevel,
                                 int face, uint32_t flags);
    static RenderTexture* GetActive();
    static void SetSRGBWrite(RenderTexture* texture);
    static bool SupportsStencil(RenderTexture* texture);

    // --- process-wide
    static bool IsEnabled();
    // Off binds the back buffer and releases every render texture first.
    static void SetEnabled(bool enabled);
    // Binds the back buffer and releases every render texture (the device rebuilds its resources).
    static void ReleaseAll();
    static int GetRenderTextureCount();

    // Bytes per pixel of a render-texture format code (0 for codes outside the table).
    static int GetColorFormatBytes(int format);
    static bool IsDepthColorFormat(int format) { return format == 1 || format == 3; }
    // The bytes a render texture of these parameters takes on the device: no colour bytes for
    // depth formats the device keeps as depth textures, six faces for cubes, a third more with
    // mips where render textures have them, plus the depth buffer.
    static int64_t EstimateMemorySize(int width, int height, int volumeDepth, int format, int depthFormat, int dimension, bool mipMap);

private:
    void UpdateTexelSize();
    int64_t ComputeMemoryFootprint() const;
    bool EffectiveMipMap(bool asked) const;
    // Logs the message and answers false while surfaces exist.
    bool CanChange(const char* refusal) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = kDepthFormat24;
    int m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_RandomWrite = false;
    bool m_CreatedFromScript = false;
    bool m_DepthSurfaceFlag = false;
    bool m_FlipWhenBound = true;
    bool m_SecondaryTexIDUsed = false;
    bool m_InList = false;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_ResolvedColorHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
    int64_t m_RegisteredSize = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(RenderTexture);
