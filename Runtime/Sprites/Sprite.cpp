/*
 * Holds a textured rectangle and the geometry that draws it, either loaded or built by Initialize.
 * Loaded geometry is checked in OnLoadedOrCreated before texture coordinates are derived from the
 * vertex positions and uvTransform. Initialize only marks the coordinates dirty, so
 * OnLoadedOrCreated has to run after it to fill them in. Geometry that fails a check is emptied,
 * which HasDrawableGeometry then reports. The rectangle and offset are in pixels, while vertices
 * and bounds are in units around the pivot.
 */
#include "Sprites/Sprite.h"

#include "Textures/Texture2D.h"

#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"

#include <string>

namespace
{
// Only the position of a sprite vertex is stored; the texture coordinate is derived on load.
struct StoredSpriteVertex
{
    Vector3f pos;
    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(pos, "pos");
    }
};

// A power of two shares no bits with the number below it: 64 & 63 is 0, but 96 & 95 is 64. Zero
// passes as well.
bool IsPowerOfTwoOrZero(int value) { return (value & (value - 1)) == 0; }

const uint32_t kMaxIndexableSpriteVertices = 65535;
} // namespace

template<class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    // The texture is the only reference to another object, so remapping ends here.
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        std::vector<StoredSpriteVertex, LabelledAllocator<StoredSpriteVertex, kMemTempAlloc>> stored;
        if constexpr (TransferFunction::IsWriting())
            for (const SpriteVertex& v : vertices)
                stored.push_back(StoredSpriteVertex{v.pos});
        transfer.Transfer(stored, "vertices");
        if constexpr (TransferFunction::IsReading())
        {
            vertices.clear();
            vertices.reserve(stored.size());
            // The coordinates start at zero and stay so until UpdateUVs computes them.
            for (const StoredSpriteVertex& v : stored)
                vertices.push_back(SpriteVertex{v.pos, Vector2f{0, 0}});
        }
        transfer.Transfer(indices, "indices");
        // Indices are two bytes each, so three of them take 6 bytes; the stream is realigned
        // before the floats.
        transfer.Align();
        TRANSFER(textureRect);
        TRANSFER(textureRectOffset);
        TRANSFER(settingsRaw);
        TRANSFER(uvTransform);
    }
}

ORBEL_IMPLEMENT_CLASS(Sprite)

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Sprite::~Sprite()
{
    // The handle belongs to the graphics device, which may already be gone at shutdown, so it is
    // released only while the device exists.
    if (m_CacheHeld && m_DeviceCacheHandle && IsGfxDeviceCreated())
        GetGfxDevice().ReleaseGeometryCacheHandle(m_DeviceCacheHandle);
    m_DeviceCacheHandle = nullptr;
    m_CacheHeld = false;
    // Users hold the sprite by reference and find it gone; the list only lets them go.
    m_Users.Clear();
}

template<class TransferFunction> void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapping())
    {
        TRANSFER(m_Rect);
        TRANSFER(m_Offset);
        TRANSFER(m_Border);
        TRANSFER(m_PixelsToUnits);
        TRANSFER(m_Extrude);
    }
    // Stays outside the condition because the texture reference inside has to be remapped too.
    TRANSFER(m_RD);
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(Sprite)

void Sprite::OnLoadedOrCreated(int awakeMode)
{
    NamedObject::OnLoadedOrCreated(awakeMode);
    // Validation comes first so that coordinates are computed only for geometry that was accepted.
    ValidateGeometry();
    UpdateUVs();
}

// Empties vertices and indices together, so no index can outlive the vertex it names. The texture
// and rectangles are kept.
void Sprite::DropGeometry(const char* why)
{
    ErrorStringObject((std::string("Sprite '") + GetName() + "' cannot be drawn: " + why).c_str(), GetInstanceID());
    m_RD.vertices.clear();
    m_RD.indices.clear();
}

// Empty geometry passes every test without an error. Each failure returns at once, so at most one
// message is logged here.
void Sprite::ValidateGeometry()
{
    if (m_RD.vertices.size() > kMaxIndexableSpriteVertices)
        return DropGeometry("it has more vertices than 16-bit indices reach");
    if (m_RD.indices.size() % 3 != 0)
        return DropGeometry("its index count is not a multiple of 3");
    // DropGeometry clears the very array this loop walks, so returning immediately is required;
    // another step would use invalid iterators.
    for (uint16_t index : m_RD.indices)
        if (index >= m_RD.vertices.size())
            return DropGeometry("an index lies past its vertices");
}

void Sprite::UpdateUVs()
{
    if (!m_UVsDirty)
        return;
    // Without this flag uvTransform does not apply, and the coordinates are left as they are and
    // counted as done.
    if (!(m_RD.settingsRaw & SpriteRenderData::kUVsFromTransform))
    {
        m_UVsDirty = false;
        return;
    }
    Texture2D* texture = m_RD.texture.Resolve();
    // The dirty mark is kept when the texture does not resolve, so the coordinates are not
    // mistaken for finished and a later call can still compute them.
    if (!texture)
        return;
    int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    // One side that is not a power of two is enough to switch both divisors to the GL size,
    // provided the texture cannot use such a size.
    if (texture->GetDimension() == 2 && !(IsPowerOfTwoOrZero(width) && IsPowerOfTwoOrZero(height)) && !texture->CanUseNonPowerOfTwoSize())
    {
        width = texture->GetGLWidth();
        height = texture->GetGLHeight();
    }
    const Rectf& r = m_RD.textureRect;
    // Applies only to loaded sprites that have indices, and compares with the data size even if
    // the divisors were switched above. After a drop the loop below finds no vertices and the
    // dirty mark is still cleared.
    if (!m_Created && !m_RD.indices.empty() && (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > float(texture->GetDataWidth()) ||
                                  r.y + r.height > float(texture->GetDataHeight())))
        DropGeometry("its texture rectangle lies outside the texture");
    const Vector4f& t = m_RD.uvTransform;
    for (SpriteVertex& v : m_RD.vertices)
    {
        // Scale and offset lead from units back to texture pixels, and the division makes them a
        // fraction. With x terms (100, 42), a vertex at -0.32 lands on pixel 10, or 10 / 128 =
        // 0.078 in a texture 128 wide. A zero size gives 0 instead of a division by zero.
        v.uv.x = width > 0 ? (t.x * v.pos.x + t.y) / float(width) : 0.0f;
        v.uv.y = height > 0 ? (t.z * v.pos.y + t.w) / float(height) : 0.0f;
    }
    m_UVsDirty = false;
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, unsigned extrusion, int meshType,
                        const Vector4f& border)
{
    m_Created = true;
    m_Rect = rect;
    // The pivot is a fraction of the rectangle and the offset its distance from the centre in
    // pixels. In a 64 x 32 rectangle, pivot (0, 0) gives (-32, -16) and pivot (0.5, 0.5) gives (0,
    // 0), wherever the rectangle lies.
    m_Offset = Vector2f{rect.x + rect.width * pivot.x - (rect.x + rect.width * 0.5f), rect.y + rect.height * pivot.y - (rect.y + rect.height * 0.5f)};
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrusion;
    m_Border = border;
    m_RD.texture = PPtr<Texture2D>(texture);

    const bool tight = meshType == 1 && rect.width >= 32 && rect.height >= 32 && texture && texture->GetRawImageData() != nullptr;
    if (tight)
    {
        // An unreadable texture leaves the outputs as they are: no geometry.
        m_RD.vertices.clear();
        m_RD.indices.clear();
        m_RD.uvTransform = Vector4f{1, 0, 1, 0};
        Rectf covered{0, 0, 0, 0};
        GenerateSpriteMesh(texture, m_PixelsToUnits, m_Rect, m_Offset, -1.0f, 0, true, m_Extrude, nullptr, &m_RD.vertices, &m_RD.indices,
                           &covered, &m_RD.uvTransform);
        // The covered area comes back relative to the sprite's rectangle, so the origin is added
        // to get texture pixels.
        m_RD.textureRect = Rectf{covered.x + rect.x, covered.y + rect.y, covered.width, covered.height};
        m_RD.settingsRaw |= SpriteRenderData::kMeshTight;
    }
    else
    {
        GenerateFullRectMesh();
        m_RD.textureRect = rect;
        m_RD.settingsRaw &= ~uint32_t(SpriteRenderData::kMeshTight);
    }
    m_RD.settingsRaw |= SpriteRenderData::kUVsFromTransform;
    // Needs the final textureRect, so it follows both branches. It is zero for the full rectangle.
    m_RD.textureRectOffset = Vector2f{m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y};
    m_UVsDirty = true;
}

// Replaces the vertices, indices and uvTransform only; Initialize sets the texture rectangle,
// flags and dirty mark itself.
void Sprite::GenerateFullRectMesh()
{
    GenerateFullRectSpriteMesh(m_Rect, m_Offset, m_PixelsToUnits, m_RD.vertices, m_RD.indices, m_RD.uvTransform);
}

void Sprite::GenerateOutline(float detail, uint8_t alphaTolerance, bool holes, SpritePathArray& paths, int extrusion)
{
    const unsigned grow = extrusion < 0 ? m_Extrude : unsigned(extrusion);
    // Passing null for the mesh outputs leaves the sprite's own geometry untouched, and only the
    // paths are written.
    GenerateSpriteMesh(m_RD.texture.Resolve(), m_PixelsToUnits, m_Rect, m_Offset, detail, alphaTolerance, holes, grow, &paths, nullptr,
                       nullptr, nullptr, nullptr);
}

// Computed from the rectangle and not the vertices, so a tight mesh reports the same box as a full
// one. A centred 64 x 32 sprite at 100 pixels per unit has extent (0.32, 0.16, 0.1); the last
// value gives the flat sprite some depth. The scale must not be zero.
AABB Sprite::GetBounds(float dx, float dy) const
{
    const float w = m_Rect.width, h = m_Rect.height, p = m_PixelsToUnits;
    const float x0 = dx + (-w / 2 - m_Offset.x) / p, x1 = dx + (w / 2 - m_Offset.x) / p;
    const float y0 = dy + (-h / 2 - m_Offset.y) / p, y1 = dy + (h / 2 - m_Offset.y) / p;
    AABB box;
    box.m_Center = Vector3f{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f};
    box.m_Extent = Vector3f{(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0.1f};
    return box;
}

// The result is minimum x, y, then maximum x, y. Without a texture it is the whole 0 to 1 range.
Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = m_RD.texture.Resolve();
    if (!texture)
        return Vector4f{0, 0, 1, 1};
    const Rectf& r = m_RD.textureRect;
    const float w = float(texture->GetGLWidth()), h = float(texture->GetGLHeight());
    return Vector4f{r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = m_RD.texture.Resolve();
    if (!texture)
        return Vector4f{0, 0, 1, 1};
    const Rectf& r = m_RD.textureRect;
    const Vector2f& t = m_RD.textureRectOffset;
    const Vector4f& b = m_Border;
    const float w = float(texture->GetDataWidth()), h = float(texture->GetDataHeight());
    return Vector4f{(r.x + t.x + b.x) / w, (r.y + t.y + b.y) / h, (r.x + r.width - b.z) / w, (r.y + r.height - b.w) / h};
}

// The margins are left, bottom, right and top, in pixels. A 64 x 64 sprite whose 40 x 50 texture
// rectangle starts at offset (10, 6) has padding (10, 6, 14, 8).
Vector4f Sprite::GetPadding() const
{
    const Rectf& r = m_RD.textureRect;
    const Vector2f& t = m_RD.textureRectOffset;
    return Vector4f{t.x, t.y, m_Rect.width - (t.x + r.width), m_Rect.height - (t.y + r.height)};
}

uint32_t GetSpriteChannelMask(uint32_t passChannels)
{
    uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    // Normal and tangent are added only if the pass asks for them; other requested channels are
    // masked out.
    return mask | (passChannels & ((1u << kShaderChannelNormal) | (1u << kShaderChannelTangent)));
}
