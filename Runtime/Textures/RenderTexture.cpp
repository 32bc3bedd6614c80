/*
 * Manages a texture the GPU renders into, from its settings to its device surfaces and its binding
 * as the target. The setters refuse changes while surfaces exist; Create turns the settings into a
 * colour surface, a depth surface and, where samples must be resolved by hand, a second colour
 * surface, and Release gives these back but keeps the settings. SetActive creates on demand, falls
 * back to the back buffer, and passes on to SetActiveBuffers, which resolves the outgoing target
 * before binding the new one. Awoken textures share one list, through which ReleaseAll reaches
 * them.
 */
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/PropertySheetLookups.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"

#include <algorithm>
#include <vector>

namespace
{
// Not owned. It supplies the window rectangle when the back buffer is bound; while null, the
// viewport covers the whole back buffer.
IRenderTextureCameraContext* g_CameraContext = nullptr;
bool g_RenderTexturesEnabled = true;

// Every awoken render texture, in the order they joined (main thread).
std::vector<RenderTexture*>& RenderTextureList()
{
    static std::vector<RenderTexture*> list;
    return list;
}

// Bytes per pixel, indexed by colour format 0 to 20. GetColorFormatBytes gives 0 for a number
// outside the table, so a new format needs an entry here to be counted.
const int kColorFormatBytes[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
const int kDepthFormatBytes[] = {0, 2, 4};

// Formats that filter linearly only where the device says so.
bool NeedsFilteringCapability(int format) { return format == 1 || format == 2 || format == 3 || format == 13 || format == 15; }

int DefaultRTFormat()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device ? device->GetDefaultRTFormat() : 0;
}

int DefaultHDRRTFormat()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device ? device->GetDefaultHDRRTFormat() : 2;
}

bool IsBackBufferSurface(RenderSurfaceHandle surface) { return !surface || surface->backBuffer; }

// Counts the halvings of the longer side down to 1: 256 by 64 gives 8, and a side of 100 gives 6
// (50, 25, 12, 6, 3, 1). A null or back buffer surface has level 0 only.
int HighestMipLevel(RenderSurfaceHandle surface)
{
    if (IsBackBufferSurface(surface))
        return 0;
    int side = std::max(surface->width, surface->height);
    int level = 0;
    while (side > 1)
    {
        side >>= 1;
        ++level;
    }
    return level;
}

void InitializeRenderTextureClass()
{
    // The hooks are read, changed and written back whole, so that entries set by others are kept.
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.releaseAllRenderTextures = &RenderTexture::ReleaseAll;
    SetGraphicsResourceReloadHooks(hooks);
    CreateTemporaryRenderTexturePool();
}

void CleanupRenderTextureClass()
{
    DestroyTemporaryRenderTexturePool();
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    // Cleared only while it is still this class's function; another one set since then stays.
    if (hooks.releaseAllRenderTextures == &RenderTexture::ReleaseAll)
        hooks.releaseAllRenderTextures = nullptr;
    SetGraphicsResourceReloadHooks(hooks);
    g_RenderTexturesEnabled = true;
}
} // namespace

IRenderTextureCameraContext::~IRenderTextureCameraContext() = default;
void SetRenderTextureCameraContext(IRenderTextureCameraContext* context) { g_CameraContext = context; }
IRenderTextureCameraContext* GetRenderTextureCameraContext() { return g_CameraContext; }

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(RenderTexture, &InitializeRenderTextureClass, nullptr, &CleanupRenderTextureClass)

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_SecondaryTexID(CreateDeviceTextureID())
{
    m_TextureSettings.m_WrapMode = 1;
}

RenderTexture::~RenderTexture()
{
    // Release comes first because it also unbinds this texture if it is active; otherwise the
    // device would keep a pointer to a destroyed object.
    Release();
    if (m_InList)
    {
        std::vector<RenderTexture*>& list = RenderTextureList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FreeDeviceTextureID(m_SecondaryTexID);
}

bool RenderTexture::ReleaseRuntimeResources()
{
    Release();
    return Texture::ReleaseRuntimeResources();
}

void RenderTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
    m_TextureSettings.m_WrapMode = 1;
}

int RenderTexture::GetColorFormatBytes(int format)
{
    return format >= 0 && format < int(sizeof(kColorFormatBytes) / sizeof(int)) ? kColorFormatBytes[format] : 0;
}

// The estimate is for one sample. Sizes are widened to 64 bits before multiplying, so large
// targets do not overflow. A 256 by 256 2D target with 4 colour bytes, depth format 2 and no mips
// gives 262144 + 262144 = 524288. The depth part is counted once, also for cubes and volumes.
int64_t RenderTexture::EstimateMemorySize(int width, int height, int volumeDepth, int format, int depthFormat, int dimension, bool mipMap)
{
    int colorBytes = GetColorFormatBytes(format);
    // These formats live in the depth surface when the device supports them natively, so no colour
    // memory is counted.
    if ((format == 1 && gGraphicsCaps.hasNativeDepthTexture) || (format == 3 && gGraphicsCaps.hasNativeShadowMap))
        colorBytes = 0;
    const int64_t pixels = int64_t(width) * height;
    int64_t color = pixels * colorBytes;
    if (dimension == kTexDimCUBE)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= volumeDepth;
    // Levels of a quarter the size each add up to about a third: 262144 grows to 349525.
    if (gGraphicsCaps.hasMipMappedRenderTextures && mipMap)
        color += color / 3;
    const int depthBytes = depthFormat >= 0 && depthFormat <= 2 ? kDepthFormatBytes[depthFormat] : 0;
    return color + pixels * depthBytes;
}

int64_t RenderTexture::ComputeMemoryFootprint() const
{
    return EstimateMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_Dimension, m_MipMap) * m_AntiAliasing;
}

// Capped because the footprint may pass what an int holds: 16384 by 16384 at 16 bytes is
// 4294967296 and is reported as 2147483647.
int RenderTexture::GetMemorySize() const { return int(std::min<int64_t>(ComputeMemoryFootprint(), INT32_MAX)); }

// The common guard of the setters: with surfaces alive, a change would leave settings that no
// longer describe them, so it is refused with the given error. SetWidth and its like test for an
// equal value first, so repeating the current value on a created texture logs nothing.
bool RenderTexture::CanChange(const char* refusal) const
{
    if (!IsCreated())
        return true;
    ErrorStringObject(refusal, GetInstanceID());
    return false;
}

// ---- parameters

void RenderTexture::SetWidth(int width)
{
    if (width == m_Width || !CanChange("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (height == m_Height || !CanChange("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (format == m_DepthFormat || !CanChange("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = std::clamp(format, 0, 2);
}

void RenderTexture::SetColorFormat(int format)
{
    // Format 7 means the device's default and is replaced before the comparison, so asking for the
    // default again, once it is in place, is silent.
    if (format == 7)
        format = DefaultRTFormat();
    if (format == m_ColorFormat || !CanChange("Changing format of render texture that is loaded not supported!"))
        return;
    m_ColorFormat = format;
    if (IsDepthColorFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension || !CanChange("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (depth == m_VolumeDepth || !CanChange("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (!CanChange("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

// What the device can really do with a wish for mips. The result depends on the current dimension,
// which may change after SetMipMap, so Create asks again.
bool RenderTexture::EffectiveMipMap(bool asked) const
{
    if (!asked || !gGraphicsCaps.hasMipMappedRenderTextures)
        return false;
    if (m_Dimension == kTexDimCUBE && gGraphicsCaps.hasBrokenMipMappedCubeRT)
        return false;
    return !(m_Dimension == kTexDim3D && gGraphicsCaps.hasBrokenMipMappedVolumeRT);
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // Compared after filtering: asking for mips on a device without them equals a stored false and
    // passes without an error, even on a created texture.
    const bool effective = EffectiveMipMap(mipMap);
    if (effective == m_MipMap || !CanChange("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips || !CanChange("Can't change mipmap generation of already created RenderTexture"))
        return;
    // Manual mips and a depth buffer exclude each other, so the request is turned back to
    // automatic generation with a warning.
    if (!generate && m_MipMap && m_DepthFormat != kDepthFormatNone)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer", GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (!CanChange("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // Decided from the colour space and format at the time of the call, so the colour format has
    // to be set first. The default HDR format gets no sRGB here.
    m_SRGB = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != DefaultHDRRTFormat();
}

void RenderTexture::SetEnableRandomWrite(bool enable)
{
    if (enable == m_RandomWrite || !CanChange("Can't change random write mode of already created render texture!"))
        return;
    m_RandomWrite = enable;
}

// ---- creation

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    // A zero side would divide by zero, so the old texel size stays. A 256 by 128 texture gets
    // 0.00390625 and 0.0078125. The vertical value comes out positive, undoing an earlier
    // CorrectVerticalTexelSize.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

void RenderTexture::ApplySettings()
{
    if (IsDepthColorFormat(m_ColorFormat) || m_SecondaryTexIDUsed)
        m_TextureSettings.m_Aniso = 0;
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetUploadColorSpace());
    if (m_SecondaryTexIDUsed)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), GetUploadColorSpace());
    NotifyMipBiasChanged();
}

namespace
{
// Why the device cannot make a render texture of the format, dimension and sizes (the error
// RenderTexture.Create reports), or null when it can.
const char* UnsupportedRenderTextureReason(const GraphicsCaps& caps, int colorFormat, int dimension, bool powerOfTwo)
{
    if (colorFormat < 0 || colorFormat >= GraphicsCaps::kRenderTextureFormatCount || !caps.supportsRenderTextureFormat[colorFormat])
        return "RenderTexture.Create failed: format unsupported.";
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
        return "RenderTexture.Create failed: non-power-of-two sizes not supported.";
    if (dimension == kTexDimCUBE && (!caps.hasRenderToCubemap || RenderTexture::IsDepthColorFormat(colorFormat)))
        return "RenderTexture.Create failed: cubemap not supported.";
    if (dimension == kTexDim3D && (!caps.has3DTextures || !caps.hasRenderToVolume))
        return "RenderTexture.Create failed: volume texture not supported.";
    return nullptr;
}
} // namespace

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = gGraphicsCaps;
    // Surfaces from an earlier Create go first, so calling it again neither leaks them nor counts
    // their bytes twice.
    DestroySurfaces();
    const int id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", id);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!IsPowerOfTwo() || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height", id);
        return false;
    }
    // Power-of-two sizes are halved until the device accepts them; others fail at once. With a
    // limit of 2048, 8192 by 4096 ends as 2048 by 1024. The smaller size is stored in the texture
    // itself, and the size first asked for is not kept.
    while (!device.IsRenderTextureSizeSupported(m_Width, m_Height))
    {
        if (!IsPowerOfTwo())
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", id);
            return false;
        }
        // Halving stops at 4, so with a limit below that the loop would never end.
        if (caps.maxRenderTextureSize < 4)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", id);
            return false;
        }
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    const bool powerOfTwo = IsPowerOfTwo();
    if (const char* reason = UnsupportedRenderTextureReason(caps, m_ColorFormat, m_Dimension, powerOfTwo))
    {
        ErrorStringObject(reason, id);
        return false;
    }

    // Only the local count drops to 1 on devices without multisampling or for cubes and volumes;
    // m_AntiAliasing keeps the value asked for.
    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (!caps.hasMultiSample || m_Dimension != kTexDim2D)
        samples = 1;

    EnsureTextureID();
    if (m_SecondaryTexID == 0)
        m_SecondaryTexID = CreateDeviceTextureID();
    TextureID colorTexture = 0, resolvedTexture = 0, depthTexture = 0;
    m_SecondaryTexIDUsed = false;
    const bool resolveSeparately = samples > 1 && !caps.hasMultiSampleAutoResolve;
    // m_TexID is what shaders sample, so it goes to the surface that ends up with the final
    // picture: the depth surface for native depth formats, the resolved surface when samples are
    // resolved by hand, else the colour surface.
    if ((m_ColorFormat == 1 && caps.hasNativeDepthTexture) || (m_ColorFormat == 3 && caps.hasNativeShadowMap))
        depthTexture = m_TexID;
    else
    {
        if (resolveSeparately)
            resolvedTexture = m_TexID;
        else
            colorTexture = m_TexID;
        // The second ID lets shaders read the depth buffer of an ordinary 2D colour target; it is
        // used only with one sample and where the device supports it.
        if (m_Dimension == kTexDim2D && m_DepthFormat != kDepthFormatNone && caps.hasSampleRenderTextureDepth && samples == 1 &&
            !caps.hasBrokenDepthWithColorRT)
        {
            depthTexture = m_SecondaryTexID;
            m_SecondaryTexIDUsed = true;
        }
    }

    uint32_t colorFlags = 0;
    if (powerOfTwo && !(m_Dimension == kTexDim3D && caps.hasBrokenMipMappedVolumeRT) && EffectiveMipMap(m_MipMap) && samples == 1)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    if (m_RandomWrite)
        colorFlags |= 0x10;
    // With one sample and no texture, nothing can sample this colour surface: this is the case
    // where depth took m_TexID.
    if (colorTexture == 0 && samples == 1)
        colorFlags |= kSurfaceCreateNeverUsed;

    m_ColorHandle = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, m_ColorFormat, colorFlags);
    if (resolveSeparately)
        m_ResolvedColorHandle = device.CreateRenderColorSurface(resolvedTexture, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension, m_ColorFormat, colorFlags);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == 3)
        depthFlags |= kSurfaceCreateShadowMap;
    if (m_DepthSurfaceFlag)
        depthFlags |= 0x20;
    m_DepthHandle = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);

    if (!m_ColorHandle && !m_DepthHandle)
    {
        if (m_ResolvedColorHandle)
            device.DestroyRenderSurface(m_ResolvedColorHandle);
        ErrorStringObject("RenderTexture.Create failed", id);
        return false;
    }
    // Remembered so that DestroySurfaces takes off exactly what was added here.
    m_RegisteredSize = ComputeMemoryFootprint();
    device.GetFrameStats().renderTextureBytes += m_RegisteredSize;
    if (m_CreatedFromScript)
    {
        if (m_ColorHandle)
            device.SetRenderSurfaceFlags(m_ColorHandle, 2);
        if (m_DepthHandle)
            device.SetRenderSurfaceFlags(m_DepthHandle, 2);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    // Repeated because the loop above may have halved the size.
    UpdateTexelSize();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    if (!m_ColorHandle && !m_ResolvedColorHandle && !m_DepthHandle)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
    {
        m_ColorHandle = m_ResolvedColorHandle = m_DepthHandle = nullptr;
        m_RegisteredSize = 0;
        return;
    }
    device->GetFrameStats().renderTextureBytes -= m_RegisteredSize;
    m_RegisteredSize = 0;
    for (RenderSurfaceHandle* surface : {&m_ColorHandle, &m_ResolvedColorHandle, &m_DepthHandle})
        if (*surface)
            device->DestroyRenderSurface(*surface);
    m_ColorHandle = m_ResolvedColorHandle = m_DepthHandle = nullptr;
}

void RenderTexture::Release()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Clears only the device's active pointer and logs an error; ReleaseAll avoids this by binding
    // the back buffer beforehand.
    if (device && device->GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device->SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (IsCreated())
        DiscardContents(this, color, depth);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!device)
        return;
    RenderSurfaceHandle colorSurface = texture ? texture->m_ColorHandle : device->GetBackBufferColorSurface();
    RenderSurfaceHandle resolved = texture ? texture->m_ResolvedColorHandle : nullptr;
    RenderSurfaceHandle depthSurface = texture ? texture->m_DepthHandle : device->GetBackBufferDepthSurface();
    if (color && colorSurface)
        device->DiscardContents(colorSurface);
    if (color && resolved)
        device->DiscardContents(resolved);
    if (depth && depthSurface)
        device->DiscardContents(depthSurface);
}

RenderSurfaceHandle RenderTexture::GetColorBuffer()
{
    if (!IsCreated())
        Create();
    return m_ColorHandle;
}

RenderSurfaceHandle RenderTexture::GetDepthBuffer()
{
    if (!IsCreated())
        Create();
    return m_DepthHandle;
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    // The surface that carries the texture: the resolved one of a multisampled target, else the
    // colour surface (also when the device resolves by itself or took one sample).
    RenderSurfaceHandle target = m_ResolvedColorHandle ? m_ResolvedColorHandle : m_ColorHandle;
    if (!target)
        return;
    ClipPixelRectToOrigin(x, y, width, height);
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthHandle, x, y, width, height);
    device.GetFrameStats().renderTextureGrabs++;
}

void RenderTexture::SetGlobalShaderProperty(FastPropertyName name)
{
    if (IPropertySheetLookups* lookups = GetPropertySheetLookups())
        lookups->SetGlobalTexture(name, this);
}

void RenderTexture::CorrectVerticalTexelSize(bool upright)
{
    if (gGraphicsCaps.renderTexturesSampledUpright)
        return;
    // Taking the magnitude first keeps repeated calls from flipping the sign back and forth:
    // height 128 gives -0.0078125 each time when not upright.
    const float size = std::abs(m_TexelSizeY);
    SetTexelSize(m_TexelSizeX, upright ? size : -size);
}

// ---- the active target

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device ? static_cast<RenderTexture*>(device->GetActiveRenderTexture()) : nullptr;
}

// Binds a texture, or the back buffer when the texture is null, rendering to textures is off or
// creation fails. The return value does not tell of a fallback; it is false only when the same
// texture surfaces were already bound.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    if (texture && IsEnabled())
    {
        if (!texture->m_ColorHandle && !texture->m_DepthHandle)
            texture->Create();
        if (texture->m_ColorHandle || texture->m_DepthHandle)
        {
            color = texture->m_ColorHandle;
            depth = texture->m_DepthHandle;
            if (!texture->HasMipMap())
                mipLevel = 0;
        }
        else
            texture = nullptr;
    }
    else
        texture = nullptr;
    if (!texture)
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveBuffers(1, &color, depth, texture, mipLevel, face, flags);
}

bool RenderTexture::SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture, int mipLevel,
                                     int face, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    if (!IsEnabled())
    {
        count = 1;
        colors = &backColor;
        depth = device.GetBackBufferDepthSurface();
        texture = nullptr;
    }
    // The array must hold at least one entry, if only a null one; with null the level becomes 0.
    mipLevel = std::clamp(mipLevel, 0, HighestMipLevel(colors[0]));

    RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    // Runs before the new targets are set, while GetActive still names the outgoing texture, so
    // its samples reach the texture that shaders read. A forced resolve does this even when the
    // colour surface stays the same.
    if (colors[0] != previousColor || (flags & kFlagForceResolve))
    {
        RenderTexture* previous = GetActive();
        if (previous && previous->m_AntiAliasing > 1 && previous->m_ColorHandle && previous->m_ResolvedColorHandle)
            device.ResolveColorSurface(previous->m_ColorHandle, previous->m_ResolvedColorHandle);
    }
    uint32_t deviceFlags = 0;
    if (flags & kFlagForceResolve)
        deviceFlags |= 8;
    if (flags & kFlagDontRestore)
        deviceFlags |= 1;
    if (flags & kFlagDontRestoreColor)
        deviceFlags |= 2;
    device.SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, deviceFlags);
    // With the same texture surfaces, the active texture, viewport and projection are left alone.
    // The back buffer goes on regardless, because its window rectangle can change while its
    // surfaces do not.
    if (colors[0] == previousColor && depth == previousDepth && !IsBackBufferSurface(colors[0]))
        return false;

    device.SetActiveRenderTexture(texture);
    if (!(flags & kFlagNoViewport))
    {
        // The viewport shrinks with the level: 1024 by 512 at level 2 gives 256 by 128. A
        // depth-only target takes its size from the depth surface.
        if (texture && colors[0])
            device.SetViewport(0, 0, colors[0]->width >> mipLevel, colors[0]->height >> mipLevel);
        else if (texture && depth)
            device.SetViewport(0, 0, depth->width >> mipLevel, depth->height >> mipLevel);
        else
        {
            int rect[4] = {0, 0, backColor ? backColor->width : 0, backColor ? backColor->height : 0};
            if (g_CameraContext)
                g_CameraContext->GetCurrentWindowRect(rect);
            device.SetViewport(rect[0], rect[1], rect[2], rect[3]);
        }
    }
    device.SetInvertProjectionMatrix(texture ? (texture->m_FlipWhenBound && !gGraphicsCaps.renderTexturesSampledUpright) : false);
    return true;
}

void RenderTexture::SetSRGBWrite(RenderTexture* texture)
{
    // The back buffer counts as sRGB whenever the colour space is 1; a texture also needs its own
    // flag.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->SetSRGBWrite(GetActiveColorSpace() == 1 && (!texture || texture->m_SRGB));
}

bool RenderTexture::SupportsStencil(RenderTexture* texture)
{
    if (!gGraphicsCaps.hasStencil)
        return false;
    // Of the depth formats 0 to 2, only 2 counts as carrying stencil.
    if (texture)
        return texture->m_DepthFormat > 1;
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device && device->GetBackBufferDepthFormat() > 1;
}

// ---- process-wide

bool RenderTexture::IsEnabled() { return gGraphicsCaps.hasRenderToTexture && g_RenderTexturesEnabled; }

void RenderTexture::ReleaseAll()
{
    // Binding the back buffer first keeps Release from finding an active texture and logging its
    // error.
    if (GetGfxDeviceUnchecked())
        SetActive(nullptr);
    // Releasing never adds or removes list members, but copy in case a release destroys one.
    const std::vector<RenderTexture*> list = RenderTextureList();
    for (RenderTexture* texture : list)
        texture->Release();
}

void RenderTexture::SetEnabled(bool enabled)
{
    // Turning off drops the surfaces of the listed textures; turning on creates none, as SetActive
    // and the buffer getters make them when next needed.
    if (!enabled)
        ReleaseAll();
    g_RenderTexturesEnabled = enabled;
}

int RenderTexture::GetRenderTextureCount() { return int(RenderTextureList().size()); }

// ---- loading

void RenderTexture::OnLoadedOrCreated(int awakeMode)
{
    Texture::OnLoadedOrCreated(awakeMode);
    // Loaded values have not passed through the setters, so limits are applied here.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    m_DepthFormat = std::clamp(m_DepthFormat, 0, 2);
    if (IsDepthColorFormat(m_ColorFormat))
        m_MipMap = false;
    // Done before the texel size is computed, which reads the height.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if (!IsPowerOfTwo() && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthColorFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    if (NeedsFilteringCapability(m_ColorFormat) && !gGraphicsCaps.hasDepthAndHalfRTFiltering)
        m_TextureSettings.m_FilterMode = 0;
    // The flag keeps the object in the list once, even if this runs again, and tells the
    // destructor whether there is an entry to remove.
    if (!m_InList)
    {
        RenderTextureList().push_back(this);
        m_InList = true;
    }
    UpdateTexelSize();
}

template<class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so fields cannot be moved freely. Align pads
    // after the three flags, before the settings begin.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 0);
    transfer.Transfer(m_Height, "m_Height", 0);
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing", 0);
    transfer.Transfer(m_DepthFormat, "m_DepthFormat", 0);
    transfer.Transfer(m_ColorFormat, "m_ColorFormat", 0);
    transfer.Transfer(m_MipMap, "m_MipMap", 0);
    transfer.Transfer(m_GenerateMips, "m_GenerateMips", 0);
    transfer.Transfer(m_SRGB, "m_SRGB", 0);
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)
