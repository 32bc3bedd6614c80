/*
 * Draws sprites with a per-renderer tint along two paths. Render writes one sprite into the
 * device's dynamic vertex buffer, while RenderBatch cuts a run of queue entries into batches and
 * passes each to DrawSpriteBatch. The texture reaches the shader through the property block, which
 * UpdateSpriteProperties refills after loading or a sprite change. The tint is turned into vertex
 * colours at draw time, so changing it needs no refresh. InitializeClass installs the batch
 * function, the default material callback and the sprite animation binding, and CleanupClass takes
 * them out again.
 */
#include "Sprites/SpriteRenderer.h"

#include "Sprites/Sprite.h"
#include "Textures/Texture2D.h"

#include "AnimationBinding/AnimationBinding.h"
#include "Camera/DynamicBatcher.h"
#include "Foundation/Math/CullingGeometry.h"
#include "GfxDevice/BatchGeometry.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/GlobalCallbacks.h"
#include "ObjectModel/ModuleInterfaces.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/Transform.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"
#include "Shaders/MaterialPropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A limit on joining, not on size: a single sprite with 3000 indices still draws, as a batch of
// its own.
const uint32_t kMaxSpriteBatchIndices = 2048;
// The custom animation binding type that swaps a sprite renderer's sprite.
const int kSpriteBindingType = 23;

// Empty until the graphics-ready callback has run, and again after CleanupClass.
PPtr<Material> gDefaultSpriteMaterial;

// Interned on first use, so a renderer made before the class start-up (as the data builder
// makes them) fills its block under the right names.
FastPropertyName MainTexName()
{
    static const FastPropertyName name("_MainTex");
    return name;
}
FastPropertyName MainTexTexelSizeName()
{
    static const FastPropertyName name("_MainTex_TexelSize");
    return name;
}

void LoadDefaultSpriteMaterial()
{
    gDefaultSpriteMaterial = PPtr<Material>(GetBuiltinResources().GetResource<Material>("Sprites-Default.mat"));
}

// The sRGB decoding curve: 0.5 becomes about 0.214. Values of 1 and above pass through unchanged
// and are clamped later by SpriteChannelByte.
float SpriteGammaToLinear(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    return v;
}

// Clamps first, because converting an out-of-range float to a byte is undefined. Adding a half
// rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t SpriteChannelByte(float v)
{
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The cast relies on RenderBatch being installed for kRendererSprite, the type the SpriteRenderer
// constructor passes to its base.
SpriteRenderer& SpriteRendererOf(const BatchInstanceData& entry)
{
    return *static_cast<SpriteRenderer*>(entry.renderer);
}

// The entry's sprite when it can be drawn.
const Sprite* DrawableSpriteOf(const BatchInstanceData& entry)
{
    const Sprite* sprite = SpriteRendererOf(entry).GetSprite().Resolve();
    return sprite && sprite->HasDrawableGeometry() ? sprite : nullptr;
}

// Object-reference curves on "m_Sprite" swap the sprite a renderer draws.
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    // A sprite is an object reference, so the float accessors have nothing to read or write.
    float GetFloat(const BoundGenericValue&) const override { return 0.0f; }
    void SetFloat(const BoundGenericValue&, float) const override {}
    // Goes through SetSprite so that the bounds and the property block follow the animated sprite.
    void SetObjectReference(const BoundGenericValue& bound, int instanceID) const override
    {
        if (SpriteRenderer* renderer = RendererOf(bound))
            renderer->SetSprite(PPtr<Sprite>(instanceID));
    }
    int GetObjectReference(const BoundGenericValue& bound) const override
    {
        const SpriteRenderer* renderer = RendererOf(bound);
        return renderer ? renderer->GetSprite().GetInstanceID() : 0;
    }
    bool MakeGenericBinding(const char* attribute, bool isPPtrCurve, GenericBinding& outBinding) const override
    {
        // Declines float curves and other attribute names; the null test must come before strcmp.
        if (!isPPtrCurve || !attribute || std::strcmp(attribute, "m_Sprite") != 0)
            return false;
        outBinding.attribute = 0;
        return true;
    }
    // Reports Sprite as the class of the bound value, since the curve holds references to sprites.
    int BindValue(Object&, const GenericBinding& binding, BoundGenericValue& outBound) const override
    {
        outBound.targetIndex = binding.attribute;
        return Sprite::kClassID;
    }

private:
    static SpriteRenderer* RendererOf(const BoundGenericValue& bound)
    {
        // The class check makes the downcast valid; a null target or another kind of object gives
        // null, which both callers handle.
        Object* target = bound.targetObject;
        return target && target->IsDerivedFrom(SpriteRenderer::kClassID) ? static_cast<SpriteRenderer*>(target) : nullptr;
    }
};

SpriteRendererAnimationBinding* gSpriteBinding = nullptr;

// The totals must be those of the drawable entries in this range, because the device is told them
// before any sprite is added. The range may also hold undrawable entries, which are skipped here
// by the same test RenderBatch counts with.
void DrawSpriteBatch(const BatchInstanceData* entries, int count, uint32_t vertexTotal, uint32_t indexTotal, const VertexChannelBinding& channels)
{
    if (count <= 0 || indexTotal == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // One property block serves the whole batch, taken from the first drawable entry. Entries
    // handed over together must therefore agree on their texture and other properties.
    for (int i = 0; i < count; ++i)
        if (DrawableSpriteOf(entries[i]))
        {
            if (const MaterialPropertyBlock* block = entries[i].renderer->GetCustomProperties())
                SetMaterialProperties(device, *block);
            break;
        }
    const uint32_t channelMask = GetSpriteChannelMask(channels.sourceMask);
    void* cacheHandle = device.GetGeometryCacheHandle();
    if (!device.BeginDynamicBatching(channels, channelMask, vertexTotal, indexTotal, kPrimitiveTriangles))
        return;
    for (int i = 0; i < count; ++i)
    {
        Sprite* sprite = SpriteRendererOf(entries[i]).GetSprite().Resolve();
        if (!sprite || !sprite->HasDrawableGeometry())
            continue;
        sprite->SetDeviceCacheHandle(cacheHandle);
        const SpriteRenderData& rd = sprite->GetRenderData();
        // The tint goes in per sprite as a vertex colour, so differently tinted sprites can share
        // a batch.
        device.DynamicBatchSprite(entries[i].xform, rd.vertices.data(), uint32_t(rd.vertices.size()), rd.indices.data(), uint32_t(rd.indices.size()),
                                  GetSpriteColor32(SpriteRendererOf(entries[i]).GetColor()));
    }
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
}
} // namespace

ColorRGBA32 GetSpriteColor32(const ColorRGBAf& c)
{
    // Alpha is coverage rather than light and skips the conversion. A red of 0.5 becomes byte 128
    // unconverted, but 55 in linear space (0.214 * 255 + 0.5, cut to a whole number).
    ColorRGBAf v = c;
    if (GetActiveColorSpace() == 1)
        v = ColorRGBAf{SpriteGammaToLinear(c.r), SpriteGammaToLinear(c.g), SpriteGammaToLinear(c.b), c.a};
    return ColorRGBA32{SpriteChannelByte(v.r), SpriteChannelByte(v.g), SpriteChannelByte(v.b), SpriteChannelByte(v.a)};
}

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(SpriteRenderer, &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass)

void SpriteRenderer::InitializeClass()
{
    MainTexName();
    MainTexTexelSizeName();
    // The material is fetched when the callback fires, not here, as class start-up may come before
    // graphics are ready.
    AddGlobalCallback(kGlobalCallbackGraphicsReady, &LoadDefaultSpriteMaterial);
    DynamicBatcher::SetBatchDrawing(kRendererSprite, &SpriteRenderer::RenderBatch);
    // Clips swap the sprite through this binding.
    if (!gSpriteBinding)
    {
        gSpriteBinding = ORBEL_NEW(SpriteRendererAnimationBinding, kMemRenderer)();
        RegisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kSpriteBindingType, gSpriteBinding);
    }
}

// The binding leaves the registry before it is deleted, so the registry holds no dangling pointer.
// Clearing the pointer lets a later InitializeClass register a new one.
void SpriteRenderer::CleanupClass()
{
    RemoveGlobalCallback(kGlobalCallbackGraphicsReady, &LoadDefaultSpriteMaterial);
    DynamicBatcher::SetBatchDrawing(kRendererSprite, nullptr);
    gDefaultSpriteMaterial = PPtr<Material>();
    if (gSpriteBinding)
    {
        UnregisterAnimationBinding(GetAnimationBindingRegistry(), kClassID, kSpriteBindingType);
        ORBEL_DELETE(gSpriteBinding, kMemRenderer);
        gSpriteBinding = nullptr;
    }
}

PPtr<Material> SpriteRenderer::GetDefaultSpriteMaterial()
{
    return gDefaultSpriteMaterial;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererSprite) {}

SpriteRenderer::~SpriteRenderer() = default;

// The order of the fields is the order of the serialized data. A remapping pass deals with object
// references, and the colour holds none, so it is left out there.
template<class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Sprite);
    if constexpr (!TransferFunction::IsRemapping())
    {
        TRANSFER(m_Color);
        transfer.Align();
    }
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

void SpriteRenderer::ResetForOwner()
{
    Renderer::ResetForOwner();
    SetMaterialCount(1);
    // Before graphics are ready this stores an empty material reference.
    SetMaterial(gDefaultSpriteMaterial, 0);
}

// Loading writes m_Sprite directly and bypasses SetSprite, so the bounds and the property block
// have to be brought up to date here.
void SpriteRenderer::OnLoadedOrCreated(int awakeMode)
{
    Renderer::OnLoadedOrCreated(awakeMode);
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

// Setting the same sprite again does nothing; if that sprite's texture has changed,
// UpdateSpriteProperties has to be called directly.
void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    if (sprite == m_Sprite)
        return;
    m_Sprite = sprite;
    MarkBoundsDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* sprite = m_Sprite.Resolve();
    // The block keeps its former texture when there is no sprite; both drawing paths skip such a
    // renderer.
    if (!sprite)
        return;
    MaterialPropertyBlock& block = GetOrCreatePropertyBlock();
    const Texture2D* texture = sprite->GetRenderData().texture.Resolve();
    // A sprite without a texture still overwrites the entry, with ID 0, so the previous sprite's
    // texture does not linger.
    block.ReplaceTexture(MainTexName(), texture ? texture->GetDimension() : 2, texture ? texture->GetTextureID() : 0);
    // Texel size in the first two components, data size in the last two: a 256 by 128 texture puts
    // 256 and 128 there.
    const float texel[4] = {texture ? texture->GetTexelSizeX() : 0.0f, texture ? texture->GetTexelSizeY() : 0.0f,
                            texture ? float(texture->GetDataWidth()) : 0.0f, texture ? float(texture->GetDataHeight()) : 0.0f};
    block.ReplaceVector(MainTexTexelSizeName(), texel);
    // Comes after both replacements so that the hash covers the new contents.
    UpdatePropertyBlockHash();
}

void SpriteRenderer::ComputeLocalBounds()
{
    const Sprite* sprite = m_Sprite.Resolve();
    // Without a sprite the box is a point at the local origin, which becomes the object's position
    // in world space.
    m_TransformInfo.localAABB = sprite ? sprite->GetBounds(0.0f, 0.0f) : AABB{{0, 0, 0}, {0, 0, 0}};
}

void SpriteRenderer::UpdateMatrixAndBounds()
{
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        if (Transform* transform = GetEffectiveTransform())
        {
            const int type = transform->CalculateLocalToWorldMatrix(info.worldMatrix);
            info.invScale = 1.0f;
            // Reports non-uniform scale whatever the transform's real scale is, and keeps the
            // other type bits as calculated.
            info.transformType = (type & ~(kUniformScaleTransform | kNonUniformScaleTransform)) | kNonUniformScaleTransform;
        }
    }
    // The local box must be current before its corners are transformed. The world box is rebuilt
    // on each call, so a moved object gets new bounds even when its local box is unchanged.
    if (m_BoundsDirty)
        ComputeLocalBounds();
    TransformAABBByCorners(info.localAABB, info.worldMatrix, info.worldAABB);
}

void SpriteRenderer::Render(int, const VertexChannelBinding& channels)
{
    const Sprite* sprite = m_Sprite.Resolve();
    if (!sprite || !sprite->HasDrawableGeometry())
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (!vbo)
        return;
    const SpriteRenderData& rd = sprite->GetRenderData();
    const uint32_t channelMask = GetSpriteChannelMask(channels.sourceMask);
    const uint32_t vertexCount = uint32_t(rd.vertices.size()), indexCount = uint32_t(rd.indices.size());
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->ReserveChunk(channelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices) || !vertices || !indices)
        return;
    // The identity leaves the vertices in local space, unlike the batch path, which passes each
    // entry's own matrix.
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool written = BatchSpriteGeometry(vertices, static_cast<uint16_t*>(indices), channelMask, identity, rd.vertices.data(), vertexCount,
                                             rd.indices.data(), indexCount, GetSpriteColor32(m_Color).GetUInt32(), 0);
    // A reserved chunk is committed even when writing failed, with zero counts, so that the
    // reservation does not stay open.
    vbo->CommitChunk(written ? vertexCount : 0, written ? indexCount : 0);
    if (!written)
        return;
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        SetMaterialProperties(device, *block);
    vbo->DrawCommittedChunk(channels);
}

// Greedy splitting in queue order: with sprites of 1500, 400 and 300 indices the first two add up
// to 1900, the third would make 2200, so the pair is drawn and the third starts a new batch.
void SpriteRenderer::RenderBatch(const BatchInstanceData* entries, int count, const VertexChannelBinding& channels)
{
    int batchStart = 0;
    uint32_t vertices = 0, indices = 0;
    for (int i = 0; i < count; ++i)
    {
        const Sprite* sprite = DrawableSpriteOf(entries[i]);
        // Undrawable entries add nothing to the totals and may stay inside a batch's range.
        if (!sprite)
            continue;
        const uint32_t spriteIndices = uint32_t(sprite->GetRenderData().indices.size());
        const uint32_t spriteVertices = uint32_t(sprite->GetRenderData().vertices.size());
        // A batch's vertices are indexed with 16 bits too.
        if (indices > 0 && (indices + spriteIndices > kMaxSpriteBatchIndices || vertices + spriteVertices > 65535))
        {
            DrawSpriteBatch(entries + batchStart, i - batchStart, vertices, indices, channels);
            batchStart = i;
            vertices = indices = 0;
        }
        // While nothing is counted yet, the start moves up to this entry, which leaves out
        // undrawable ones before it.
        if (indices == 0)
            batchStart = i;
        vertices += spriteVertices;
        indices += spriteIndices;
    }
    // Draws what is left after the last split. If no entry was drawable the index total is 0 and
    // the call returns at once.
    DrawSpriteBatch(entries + batchStart, count - batchStart, vertices, indices, channels);
}
