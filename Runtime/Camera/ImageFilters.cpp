/*
 * Runs a camera's image filters and provides the blits they draw with. Prepare takes the scene
 * textures from a pool, DoRender runs the after-opaque list and later the final list, each filter
 * reading what the one before it wrote, and the final run gives the scene textures back. The chain
 * being run is kept in a global so that GetRenderTextureSurfaces can pair its destination with the
 * depth of its source. The blits share RunBlit, which opens a frame if needed, binds the target
 * and source, sets the projection and restores the matrices afterwards.
 */
#include "Camera/ImageFilters.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtility.h"
#include "Camera/RenderLoop.h"
#include "Camera/RenderManager.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Vector2.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GraphicsCaps.h"
#include "GfxDevice/RenderSurface.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "Scene/GameObject.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/RenderTexture.h"
#include "Textures/TemporaryRenderTexturePool.h"

#include <algorithm>

namespace
{
// The chain being run: GetRenderTextureSurfaces pairs its final destination with its source's
// depth surface.
struct FilterChainState
{
    // A null destination stands for the back buffer, so the pointers alone cannot tell an idle
    // state from a running chain.
    bool running = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
FilterChainState gFilterChain;

// Resolved on each use, so a material that has since been destroyed is made again by
// GetDefaultBlitMaterial.
PPtr<Material> gDefaultBlitMaterial;
bool gReportedNoFilterTextures = false;
const int kMaxBlitTaps = 8;

// Looked up on each use: the name table may be made again (a restarted shader system).
FastPropertyName MainTexName()
{
    return FastPropertyName("_MainTex");
}

// Answers -1 without a component or game object, which sorts such a filter ahead of those with a
// real index.
int ComponentIndexOf(const Component* component)
{
    GameObject* gameObject = component != nullptr ? const_cast<Component*>(component)->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

bool FilterTexturesSupported()
{
    return gGraphicsCaps.npotRenderTextureSupport > 0 && RenderTexture::IsEnabled();
}

// A camera-sized texture from the pool: the device's high-range format when asked, else its
// default one; sRGB reads and writes in linear colour space for the low range.
RenderTexture* GetFilterTexture(bool depth, bool hdr, int antiAliasing)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (pool == nullptr || device == nullptr)
        return nullptr;
    const bool linear = GetActiveColorSpace() == 1;
    const int format = hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat();
    const int readWrite = linear && !hdr ? TemporaryRenderTexturePool::kReadWriteSRGB : TemporaryRenderTexturePool::kReadWriteLinear;
    RenderTexture* texture =
        pool->Get(0, 0, depth ? RenderTexture::kDepthFormat24 : RenderTexture::kDepthFormatNone, format, 0, readWrite, antiAliasing);
    // BeginBlit reads the sign of the vertical texel size to decide on flipping, so it is set
    // right before the texture is used.
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

// Clears the caller's pointer as well, so a second release through the same variable does nothing.
void ReleaseFilterTexture(RenderTexture*& texture)
{
    if (texture != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
            pool->Release(texture);
    texture = nullptr;
}

bool IsBackBufferColor(RenderSurfaceHandle surface)
{
    return surface == nullptr || surface->backBuffer;
}

// Binds the texture (the back buffer for null) with its filter pairing; inside a chain the back
// buffer is drawn over the current camera's viewport only.
void BindFilterTarget(RenderTexture* texture, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetRenderTextureSurfaces(texture, color, depth);
    // With neither surface there is nothing to bind, and the current target stays.
    if (color == nullptr && depth == nullptr)
        return;
    RenderTexture::SetActiveBuffers(1, &color, depth, texture, 0, 0, flags);
    // Done after the bind, as the viewport belongs to the target just set. Outside a chain, or
    // without a current camera, the viewport is left as the bind made it.
    if (texture == nullptr && gFilterChain.running)
        if (Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr)
            SetDeviceViewportFromRect(camera->GetPixelRect(false), device);
}

// Binds the destination of a blit, resolving the current target first when it is multisampled.
void SetBlitTarget(RenderTexture* destination)
{
    RenderTexture* active = RenderTexture::GetActive();
    const uint32_t flags = active != nullptr && active->GetAntiAliasing() > 1 ? RenderTexture::kFlagForceResolve : 0;
    BindFilterTarget(destination, flags);
}

// Common start of the blits: the frame, the target, the source as "_MainTex", the [0, 1]
// orthographic projection. Answers whether the source is stored upside down.
bool BeginBlit(Texture* source, RenderTexture* destination, Material& material, bool setTarget)
{
    // Even a caller that asked to keep the current target gets the destination bound when the
    // active texture is multisampled, since that bind is what carries the resolve flag.
    if (setTarget)
        SetBlitTarget(destination);
    else if (RenderTexture* active = RenderTexture::GetActive(); active != nullptr && active->GetAntiAliasing() > 1)
        SetBlitTarget(destination);
    // Without a source the material keeps the texture it already has, and nothing is flipped.
    if (source == nullptr)
        return false;
    if (material.HasProperty(MainTexName()))
        material.SetTexture(MainTexName(), source);
    return source->GetTexelSizeY() < 0.0f;
}

int BlitSubShaderOf(Material& material)
{
    Shader* shader = material.GetShader();
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}

// Component order of the filter relative to the list.
void InsertInComponentOrder(ImageFilters::FilterList& list, const ImageFilter& filter)
{
    // Searches from the back for the last filter whose index is not greater and inserts behind it,
    // so filters of equal index keep the order in which they were added. With indices 1, 3, 3, a
    // new 2 goes after the 1 and a new 3 goes to the end; a new 0 finds no match and goes to the
    // front.
    const int index = ComponentIndexOf(filter.component);
    auto position = list.begin();
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        if (ComponentIndexOf(it->component) <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

// The behaviour's camera takes the script filters.
class CameraImageFilterRegistry final : public IImageFilterRegistry
{
public:
    void AddImageFilter(Component& behaviour, ImageFilterCallback callback, bool transformsToLDR, bool afterOpaque) override
    {
        // A behaviour whose game object has no camera is ignored, here and on removal.
        if (Camera* camera = behaviour.GetComponent<Camera>())
        {
            ImageFilter filter;
            filter.component = &behaviour;
            filter.callback = callback;
            filter.transformsToLDR = transformsToLDR;
            filter.afterOpaque = afterOpaque;
            camera->AddImageFilter(filter);
        }
    }
    void RemoveImageFilter(Component& behaviour, ImageFilterCallback callback) override
    {
        if (Camera* camera = behaviour.GetComponent<Camera>())
            camera->RemoveImageFilter(behaviour, callback);
    }
};
CameraImageFilterRegistry gImageFilterRegistry;
} // namespace

ImageFilters::~ImageFilters()
{
    ReleaseSceneTextures();
}

void ImageFilters::Add(const ImageFilter& filter)
{
    InsertInComponentOrder(filter.afterOpaque ? m_AfterOpaque : m_Final, filter);
}

// Both lists are searched because the caller does not say which one holds the filter. Component
// and callback must both match, so other callbacks of the same component stay; repeated entries go
// together.
void ImageFilters::Remove(const Component* component, ImageFilterCallback callback)
{
    for (FilterList* list : {&m_AfterOpaque, &m_Final})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const ImageFilter& f) { return f.component == component && f.callback == callback; }),
                    list->end());
}

// Textures left from an earlier call go back to the pool first, so calling this again does not
// hold on to two sets. When there are no filters and nothing is forced, both pointers stay null.
void ImageFilters::Prepare(bool force, bool hdr, int antiAliasing)
{
    ReleaseSceneTextures();
    if (IsEmpty() && !force)
        return;
    if (!FilterTexturesSupported())
    {
        if (!gReportedNoFilterTextures)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        gReportedNoFilterTextures = true;
        return;
    }
    m_SceneTexture = GetFilterTexture(true, hdr, antiAliasing);
    // One after-opaque filter that converts to low range is enough: what reaches the second
    // texture has then passed through it and needs no high-range format.
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_AfterOpaque)
        if (filter.transformsToLDR)
            secondHDR = false;
    // B takes A's depth surface when the scene continues in it: the same sample count.
    m_SecondSceneTexture = GetFilterTexture(false, secondHDR, antiAliasing);
}

void ImageFilters::ReleaseSceneTextures()
{
    ReleaseFilterTexture(m_SceneTexture);
    ReleaseFilterTexture(m_SecondSceneTexture);
}

// Without after-opaque filters the scene simply goes on in its first texture. Otherwise the result
// goes to the second texture if a later step still has to read it (final filters that are not
// bypassed by `direct`, or `force`), and straight to the destination if not.
RenderTexture* ImageFilters::GetTargetAfterOpaque(RenderTexture* destination, bool force, bool direct) const
{
    if (m_AfterOpaque.empty())
        return m_SceneTexture;
    return (!m_Final.empty() && !direct) || force ? m_SecondSceneTexture : destination;
}

// Must mirror the choice in GetTargetAfterOpaque: the final run has to read the texture in which
// the after-opaque run left its result.
RenderTexture* ImageFilters::GetFinalSource(bool force, bool direct) const
{
    return !m_AfterOpaque.empty() && ((!m_Final.empty() && !direct) || force) ? m_SecondSceneTexture : m_SceneTexture;
}

// Three filters run as source to T1, T1 to T2, T2 to final, where T1 and T2 are pooled and
// released as soon as the filter reading them returns. An empty list draws nothing, except that a
// forced final run copies the source to the destination.
void ImageFilters::DoRender(RenderTexture* destination, bool force, bool afterOpaque, bool direct, bool hdr)
{
    if (!FilterTexturesSupported())
        return;
    // Stays the answer if this run draws nothing; replaced below once something has been written
    // to the final target.
    m_LastTarget = RenderTexture::GetActive();
    RenderTexture* const source = afterOpaque ? m_SceneTexture : GetFinalSource(force, direct);
    RenderTexture* const final = afterOpaque ? GetTargetAfterOpaque(destination, force, direct) : destination;
    // Put back at the end rather than cleared, so a chain started from within a filter leaves the
    // outer one as it was.
    const FilterChainState saved = gFilterChain;
    gFilterChain = {true, source, final};

    GfxDevice& device = GetGfxDevice();
    const int hdrFormat = device.GetDefaultHDRRTFormat();
    const FilterList& list = afterOpaque ? m_AfterOpaque : m_Final;
    // Copied: a filter may enable or disable filters of this camera while the chain runs.
    const FilterList filters(list);
    RenderTexture* input = source;
    // The request for high range counts only if the input really has that format. Once one filter
    // converts to low range, the later intermediates are low range too.
    bool inputHDR = hdr && input != nullptr && input->GetColorFormat() == hdrFormat;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        const bool last = i + 1 == filters.size();
        bool outputHDR = inputHDR;
        if (inputHDR && filter.transformsToLDR)
            outputHDR = false;
        RenderTexture* output = last ? final : GetFilterTexture(false, outputHDR, 1);
        // If the pool has no texture to give, this filter writes to the final target and the check
        // at the loop's end stops the chain, skipping the remaining filters.
        if (!last && output == nullptr)
            output = final;
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetRenderTextureSurfaces(output, color, depth);
        // The old contents of the output are not needed. Its depth is dropped only when it is the
        // texture's own: a depth surface paired in from the source still holds the scene's depth.
        if (output != nullptr && !IsBackBufferColor(color))
            output->DiscardContents(true, depth == output->GetDepthSurfaceHandle());
        BindFilterTarget(output, 0);
        if (filter.callback != nullptr && filter.component != nullptr)
            filter.callback(*filter.component, input, output);
        // Only intermediates taken in this loop may be released here. The source, the final target
        // and the two scene textures belong to others and outlive the step.
        if (input != source && input != final && input != m_SceneTexture && input != m_SecondSceneTexture)
            ReleaseFilterTexture(input);
        input = output;
        inputHDR = outputHDR;
        if (input != nullptr)
            input->CorrectVerticalTexelSize(true);
        if (output == final)
            break;
    }
    // Runs while the chain state is still set, so the copy's target gets the same depth pairing
    // and viewport as a filter's would.
    if (!afterOpaque && filters.empty() && force && source != nullptr)
        BlitTexture(source, final);
    if (!filters.empty() || (!afterOpaque && force))
        m_LastTarget = final;
    // After the opaque run the scene may still be drawn into these textures and the final run
    // reads one of them, so they are kept until then.
    if (!afterOpaque)
        ReleaseSceneTextures();
    gFilterChain = saved;
}

// Answers the texture's own surfaces, or the back buffer's for null, and creates the texture first
// if needed. For the destination of the running chain the source's depth takes the place of its
// own, so that drawing can continue against the scene's depth.
void GetRenderTextureSurfaces(RenderTexture* texture, RenderSurfaceHandle& outColor, RenderSurfaceHandle& outDepth)
{
    GfxDevice& device = GetGfxDevice();
    if (texture == nullptr)
    {
        outColor = device.GetBackBufferColorSurface();
        outDepth = device.GetBackBufferDepthSurface();
        return;
    }
    if (!texture->IsCreated())
        texture->Create();
    outColor = texture->GetColorSurfaceHandle();
    outDepth = texture->GetDepthSurfaceHandle();
    const RenderTexture* source = gFilterChain.source;
    if (!gFilterChain.running || texture != gFilterChain.destination || source == nullptr || source == texture)
        return;
    // Colour and depth bound together must agree in width, height and sample count; if one
    // differs, the texture keeps its own depth. This is why Prepare asks for both scene textures
    // with the same antialiasing.
    RenderSurfaceHandle sourceDepth = source->GetDepthSurfaceHandle();
    if (sourceDepth != nullptr && outColor != nullptr && sourceDepth->width == outColor->width && sourceDepth->height == outColor->height &&
        sourceDepth->samples == outColor->samples)
        outDepth = sourceDepth;
}

// Answers null while the shader is not found and looks again on the next call; RunBlit then draws
// nothing.
Material* GetDefaultBlitMaterial()
{
    if (Material* material = gDefaultBlitMaterial.Resolve())
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, 13);
    gDefaultBlitMaterial = PPtr<Material>(material);
    return material;
}

// Corners run over the unit square that the [0, 1] projection maps to the whole viewport. Flipping
// changes the v coordinate alone: the corner at (0, 0) then samples v = 1, while the positions and
// the winding stay the same.
void DrawFullscreenQuad(bool flip)
{
    GfxDevice& device = GetGfxDevice();
    static const float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : kCorners)
    {
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateTexCoordAll(corner[0], flip ? 1.0f - corner[1] : corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

namespace
{
// The frame (begun when none is open), the target, the source and the [0, 1] orthographic
// projection around the draws of one blit; the device's matrices are given back afterwards.
template<class DrawPasses>
void RunBlit(Texture* source, RenderTexture* destination, Material* material, bool setTarget, DrawPasses drawPasses)
{
    GfxDevice* devicePtr = GetGfxDeviceUnchecked();
    if (devicePtr == nullptr || material == nullptr)
        return;
    GfxDevice& device = *devicePtr;
    // Remembered so that a frame opened by the caller is not ended here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const bool flip = BeginBlit(source, destination, *material, setTarget);
    SavedDeviceMatrices saved(device);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, device);
    drawPasses(device, *material, BlitSubShaderOf(*material), flip);
    saved.Restore();
    if (beganFrame)
        device.EndFrame();
}
} // namespace

namespace
{
// A source that is also the blit's target cannot be sampled while it is drawn into: the blit reads
// a pooled copy of it instead, released when the blit is done.
class SourceApartFromTarget
{
public:
    // The given source is kept unless it is the destination itself and a copy could be made; when
    // the pool has no texture, the blit goes on with the original.
    SourceApartFromTarget(Texture* source, RenderTexture* destination) : m_Source(source)
    {
        if (source == nullptr || destination == nullptr || static_cast<Texture*>(destination) != source ||
            GetGfxDeviceUnchecked() == nullptr)
            return;
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr();
        if (pool == nullptr)
            return;
        // Matches the target in size, format and sRGB handling, so the copy samples like the
        // original, but has one sample and no depth.
        m_Copy = pool->Get(destination->GetWidth(), destination->GetHeight(), RenderTexture::kDepthFormatNone,
                           destination->GetColorFormat(), 0,
                           destination->GetSRGBReadWrite() ? TemporaryRenderTexturePool::kReadWriteSRGB
                                                           : TemporaryRenderTexturePool::kReadWriteLinear,
                           1);
        if (m_Copy == nullptr)
            return;
        // This nested blit builds a SourceApartFromTarget of its own, but its destination is the
        // copy and differs from the source, so the recursion ends there.
        BlitTexture(source, m_Copy);
        m_Source = m_Copy;
    }
    // Runs when the enclosing blit returns, after its draws have been issued.
    ~SourceApartFromTarget()
    {
        if (m_Copy != nullptr)
            if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolPtr())
                pool->Release(m_Copy);
    }
    // Copies are forbidden because two objects holding one pooled texture would release it twice.
    SourceApartFromTarget(const SourceApartFromTarget&) = delete;
    SourceApartFromTarget& operator=(const SourceApartFromTarget&) = delete;
    Texture* Get() const { return m_Source; }

private:
    Texture* m_Source;
    RenderTexture* m_Copy = nullptr;
};
} // namespace

void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget)
{
    // Without a material RunBlit draws nothing, so no copy is made in that case.
    const SourceApartFromTarget apart(material != nullptr ? source : nullptr, destination);
    source = material != nullptr ? apart.Get() : source;
    RunBlit(source, destination, material, setTarget, [pass](GfxDevice&, Material& m, int subShader, bool flip) {
        const int passCount = m.GetPassCount();
        // Checked inside the draw callback, so an invalid pass still leaves the target bound and
        // the source set on the material; only the drawing is left out.
        if (pass < -1 || pass >= passCount)
        {
            ErrorStringObject("Invalid pass number for Graphics.Blit", m.GetInstanceID());
            return;
        }
        // With three passes, -1 draws 0, 1 and 2, while 1 draws that pass alone. A pass that
        // cannot be set is skipped and the next one still runs.
        for (int i = pass == -1 ? 0 : pass; i < (pass == -1 ? passCount : pass + 1); ++i)
            if (m.SetPass(i, subShader) != nullptr)
                DrawFullscreenQuad(flip);
    });
}

void BlitTexture(Texture* source, RenderTexture* destination)
{
    Blit(source, destination, GetDefaultBlitMaterial(), -1, true);
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets, int offsetCount)
{
    const SourceApartFromTarget apart(material != nullptr ? source : nullptr, destination);
    source = material != nullptr ? apart.Get() : source;
    // A null array gives no taps, a negative count becomes 0 and a count of 12 becomes 8.
    const int taps = offsets != nullptr ? std::clamp(offsetCount, 0, kMaxBlitTaps) : 0;
    const float texelX = source != nullptr ? source->GetTexelSizeX() : 0.0f;
    // An upside-down source has a negative vertical texel size. The sign is dropped here because
    // `flip` already accounts for it when the coordinates are made.
    const float texelY = source != nullptr ? std::abs(source->GetTexelSizeY()) : 0.0f;
    RunBlit(source, destination, material, true, [&](GfxDevice& device, Material& m, int subShader, bool flip) {
        const FastPropertyName blurOffsets("_BlurOffsets");
        static const float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < m.GetPassCount(); ++i)
        {
            // Passes the first offset in texels, unscaled, and tells the shader in the last
            // component whether the source is flipped. It is set before SetPass so that the pass
            // is set up with it.
            if (taps > 0)
                m.SetColor(blurOffsets, ColorRGBAf{offsets[0].x, offsets[0].y, 0.0f, flip ? 1.0f : 0.0f});
            if (m.SetPass(i, subShader) == nullptr)
                continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& corner : kCorners)
            {
                const float u = corner[0];
                const float v = flip ? 1.0f - corner[1] : corner[1];
                device.ImmediateColor(1, 1, 1, 1);
                // Each tap has its own texture coordinate, moved by its offset in texels. The
                // vertical offset turns with the image: with a texel height of 0.01 and an offset
                // of 2, the corner at v = 0 samples 0.02, and flipped it samples 1 - 0.02 = 0.98,
                // the same distance into the picture.
                for (int k = 0; k < taps; ++k)
                    device.ImmediateTexCoord(k, u + offsets[k].x * texelX, v + (flip ? -offsets[k].y : offsets[k].y) * texelY, 0.0f);
                device.ImmediateVertex(corner[0], corner[1], 0.1f);
            }
            device.ImmediateEnd();
        }
    });
}

void InstallImageFilterRegistry()
{
    SetImageFilterRegistry(&gImageFilterRegistry);
}

void RemoveImageFilterRegistry()
{
    // Another registry may have been installed since, and that one must stay.
    if (GetImageFilterRegistry() == &gImageFilterRegistry)
        SetImageFilterRegistry(nullptr);
    // The material went with the objects; a later start makes it again.
    gDefaultBlitMaterial = PPtr<Material>();
    // Lets the missing support be reported once more after a new start.
    gReportedNoFilterTextures = false;
}
