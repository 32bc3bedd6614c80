/*
 * Puts textured rectangles with a vertex colour on the screen, either as a scene element placed by
 * its transform or through free functions that take a rectangle. Both ways build their vertices on
 * the CPU, send them through DrawGUIChunk and choose between padded and plain textures in
 * BindMainTexture. The element binds its texture in its own copy of the shared material's property
 * sheet, while the free functions write into the sheet of the material they draw with.
 * UpdateMaterial must have built the element's copy before a draw, so RenderGUIElement calls it
 * again when the copy is absent or the texture's size or mip skip has changed.
 */
#include "IMGUI/GUITexture.h"

#include "IMGUI/GUIStyle.h"

#include "Camera/CameraUtility.h"
#include "Foundation/Logging/LogAssert.h"
#include "GfxDevice/DynamicVBO.h"
#include "GfxDevice/FastPropertyName.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"
#include "Serialization/Resources/BuiltinResources.h"
#include "Shaders/Material.h"
#include "Shaders/PropertySheet.h"
#include "Shaders/Shader.h"
#include "Textures/Texture.h"
#include "Transfer/SerializeTraits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(GUITexture, nullptr, nullptr, &GUITexture::CleanupClass)

namespace
{
// Hidden, not saved, not editable.
const int kGUITextureMaterialHideFlags = 13;
// These channels describe the fields of GUIVertex, so change the two together: DrawGUIChunk
// compares only the total size.
const uint32_t kGUITextureChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// An instance ID rather than a pointer, so a material destroyed elsewhere is found missing and
// made again; 0 means none has been made.
int gGUITextureMaterial = 0;

// Looked up per use: the shader system's name table starts afresh when the system restarts.
FastPropertyName MainTexName()
{
    return FastPropertyName("_MainTex");
}

// What a texture the device padded to a power of two covers of its padded size: (1, 1) for a
// texture used at its own size.
Vector2f PaddedTextureFactors(const Texture& texture, int width, int height)
{
    // Sizes below 1 are tested as 1, which is itself a power of two (2 to the 0).
    const bool npot = !IsPowerOfTwoSide(std::max(width, 1)) || !IsPowerOfTwoSide(std::max(height, 1));
    if (texture.GetDimension() != kTexDim2D || !npot || texture.CanUseNonPowerOfTwoSize())
        return Vector2f{1, 1};
    // Only a texture with mip maps loses its top levels to the global limit. The cap of 31 keeps
    // the shifts below defined for a 32-bit int.
    const int shift = std::min(texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0, 31);
    const int paddedWidth = texture.GetGLWidth() >> shift, paddedHeight = texture.GetGLHeight() >> shift;
    // Both sizes are shifted before dividing, so the ratio matches the mip level in use. Data 101
    // wide padded to 128 with a shift of 1 gives 50 / 64 = 0.78125, not 101 / 128 = 0.789. A
    // padded side shifted down to nothing counts as fully covered.
    const float sx = paddedWidth < 1 ? 1.0f : float(width >> shift) / float(paddedWidth);
    const float sy = paddedHeight < 1 ? 1.0f : float(height >> shift) / float(paddedHeight);
    return Vector2f{sx, sy};
}

// Binds the texture to "_MainTex". A texture the device padded to a power of two is sampled from
// its padded copy (the data at the bottom left; the main copy stretches the data over the whole
// size), narrowed to the data and scaled by the texture's UV scale. Otherwise the environment's
// own scale is (1, 1): the environment takes the texture's UV scale itself when given the texture.
void BindMainTexture(Vexil::PropertySheet& sheet, Texture& texture, Vector2f factors)
{
    if (factors.x != 1.0f || factors.y != 1.0f)
    {
        // The size and its reciprocals are those of the padded copy, not of the data; the lower
        // bound of 1 avoids dividing by zero.
        sheet.SetTextureWithID(MainTexName(), texture.GetUnscaledTextureID(), texture.GetGLWidth(), texture.GetGLHeight(),
                               1.0f / float(std::max(texture.GetGLWidth(), 1)), 1.0f / float(std::max(texture.GetGLHeight(), 1)), 1, 1);
        sheet.SetTextureScale(MainTexName(), factors.x * texture.GetUVScaleX(), factors.y * texture.GetUVScaleY());
        sheet.SetTextureOffset(MainTexName(), 0, 0);
    }
    else
        sheet.SetTextureWithPlacement(MainTexName(), &texture, 1, 1, 0, 0);
}

// One vertex of the chunk: position, colour, one texture coordinate.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinate. DrawGUIChunk copies the array
// byte for byte, so padding here would shift every later vertex.
static_assert(sizeof(GUIVertex) == 24, "the chunk's layout of position, colour and texture coordinate");

// The 4 x 4 grid of a nine-slice rectangle: vertex 4 x row + column; 9 cells of two triangles.
void FillNineSliceIndices(uint16_t* indices)
{
    // Writes 9 x 6 = 54 indices, so the caller's array must hold that many.
    int at = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The cell's first corner. Row 1, column 2 gives b = 6 and the triangles 6, 10, 7 and
            // 7, 10, 11; the last cell starts at 10 and ends at 15, the grid's last vertex.
            const uint16_t b = uint16_t(4 * row + column);
            const uint16_t cell[6] = {b, uint16_t(b + 4), uint16_t(b + 1), uint16_t(b + 1), uint16_t(b + 4), uint16_t(b + 5)};
            std::memcpy(indices + at, cell, sizeof(cell));
            at += 6;
        }
}

// The column picks x with u and the row picks y with v, so each position array must run in step
// with its coordinate array. Both callers list their rows from the bottom of the screen to the
// top, which gives the shared indices the same winding in y-up and y-down space.
void FillGrid(GUIVertex* out, const float xs[4], const float us[4], const float ys[4], const float vs[4], ColorRGBA32 color)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[4 * row + column] = GUIVertex{xs[column], ys[row], 0, color, us[column], vs[row]};
}

// Writes the vertices and indices to a chunk of the device's streaming buffer and draws it with
// the binding; nothing when no chunk is granted.
void DrawGUIChunk(const GUIVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount, const VertexChannelBinding& binding)
{
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    // The layout size is tested before ReserveChunk, so a mismatch leaves no chunk reserved
    // without a commit.
    if (vbo == nullptr || DynamicVBO::GetChunkVertexSize(kGUITextureChannels) != sizeof(GUIVertex) ||
        !vbo->ReserveChunk(kGUITextureChannels, uint32_t(vertexCount), uint32_t(indexCount), kDrawIndexedTriangles, &vertexOut, &indexOut) ||
        vertexOut == nullptr || indexOut == nullptr)
        return;
    std::memcpy(vertexOut, vertices, sizeof(GUIVertex) * size_t(vertexCount));
    std::memcpy(indexOut, indices, sizeof(uint16_t) * size_t(indexCount));
    vbo->CommitChunk(uint32_t(vertexCount), uint32_t(indexCount));
    vbo->DrawCommittedChunk(binding);
}

ColorRGBA32 ToColor32(const ColorRGBAf& c)
{
    auto channel = [](float v) {
        // NaN is turned into 0 first, because clamping would not reliably remove it and lround has
        // no defined result for it. A channel of 0.5 becomes 127.5 and rounds to 128.
        const float clamped = std::isnan(v) ? 0.0f : std::min(std::max(v, 0.0f), 1.0f);
        return uint8_t(std::lround(clamped * 255.0f));
    };
    return ColorRGBA32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}
} // namespace

// Answers the material whose ID the caller keeps in cachedMaterial, or makes one from the named
// built-in shader and stores its ID there. The cast turns down an ID that now belongs to another
// kind of object.
Material* GetBuiltinGUIMaterial(const char* shaderFile, int& cachedMaterial)
{
    if (Material* material = cachedMaterial ? dynamic_cast<Material*>(FindObjectByInstanceID(cachedMaterial)) : nullptr)
        return material;
    // Looked up in the table directly: a missing shader answers null on every draw and must not
    // log on every draw.
    Shader* shader = nullptr;
    // The loop does not stop at a match, so the last entry with this name decides.
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
        if (entry.classID == Shader::kClassID && std::strcmp(entry.fileName, shaderFile) == 0)
            shader = static_cast<Shader*>(ResolveInstanceID(entry.instanceID, Shader::kClassID));
    // The cached ID is left as it was, so the next call searches again and picks the shader up
    // once it can be resolved.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kGUITextureMaterialHideFlags);
    cachedMaterial = material ? material->GetInstanceID() : 0;
    return material;
}

Material* GetGUITextureMaterial()
{
    return GetBuiltinGUIMaterial("Internal-GUITexture.shader", gGUITextureMaterial);
}

void GUITexture::CleanupClass()
{
    // Only the ID is forgotten; the next GetGUITextureMaterial call makes a new material.
    gGUITextureMaterial = 0;
}

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode)
{
    m_TextureMipSkip = Texture::GetMasterTextureLimit();
}

GUITexture::~GUITexture()
{
    // UpdateMaterial creates the sheet with new, and this element gives up its hold through
    // Release rather than delete.
    if (m_PropertySheet)
        m_PropertySheet->Release();
}

void GUITexture::Reset()
{
    GUIElement::Reset();
    // Half in each channel reaches the vertices as 128 after ToColor32.
    m_Color = ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f};
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf{0, 0, 0, 0};
}

void GUITexture::OnLoadedOrCreated(int awakeMode)
{
    GUIElement::OnLoadedOrCreated(awakeMode);
    // The sheet is built with the texture size stored so far. If the loaded texture differs,
    // RenderGUIElement takes the new size and builds the sheet again before drawing.
    UpdateMaterial();
}

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    // The stored texture size, mip skip and property sheet are not transferred: they are derived
    // from the texture and rebuilt when needed.
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaTransformValue);
    transfer.Transfer(m_Color, "m_Color", kMetaTransformValue | 0x200000);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

Texture* GUITexture::GetTexture() const { return m_Texture.Resolve(); }

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    if (texture != nullptr)
    {
        // The sizes are taken before UpdateMaterial, which works out the padding factors from
        // them.
        m_TextureWidth = texture->GetDataWidth();
        m_TextureHeight = texture->GetDataHeight();
        // A texture without mip maps stores 0, so a change of the global limit does not cause a
        // rebuild. RenderGUIElement must compute its value by the same rule.
        m_TextureMipSkip = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    }
    else
        m_TextureMipSkip = Texture::GetMasterTextureLimit();
    UpdateMaterial();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdateMaterial();
}

// The borders are read at each draw, so the sheet needs no rebuild. Each number serves both as
// screen pixels and, divided by the texture size, as a distance in the texture.
void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

// Gives the element its own sheet, so that elements sharing one material can show different
// textures. Each early return comes before the Release and keeps the previous sheet.
void GUITexture::UpdateMaterial()
{
    Material* material = GetGUITextureMaterial();
    Texture* texture = m_Texture.Resolve();
    Shader* shader = material ? material->GetShader() : nullptr;
    if (texture == nullptr || shader == nullptr)
        return;
    Vexil::PropertySheet* defaults = material->GetPropertySheet();
    if (defaults == nullptr)
        return;
    if (m_PropertySheet)
        m_PropertySheet->Release();
    // The shader's properties as the material built them, then this element's texture.
    m_PropertySheet = new Vexil::PropertySheet(*defaults);
    BindMainTexture(*m_PropertySheet, *texture, PaddedTextureFactors(*texture, m_TextureWidth, m_TextureHeight));
}

Rectf GUITexture::GetScreenRect(const Rectf& viewport)
{
    const Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return Rectf{0, 0, 0, 0};
    const Vector3f p = transform->GetPosition();
    const Vector3f s = transform->GetWorldScaleLossy();
    const float W = viewport.width, H = viewport.height;
    // The transform's position is the centre and its scale the size, both as fractions of the
    // viewport; the inset adds pixels. With p.x 0.5, s.x 0.2, a width of 800 and an inset of x 10,
    // width 20, the left edge is 0.4 x 800 + 10 = 330, the right edge 0.6 x 800 + 30 = 510, and
    // the width 180.
    const float x = (p.x - s.x / 2) * W + m_PixelInset.x;
    const float right = (p.x + s.x / 2) * W + m_PixelInset.x + m_PixelInset.width;
    const float y = (p.y - s.y / 2) * H + m_PixelInset.y;
    const float top = (p.y + s.y / 2) * H + m_PixelInset.y + m_PixelInset.height;
    return Rectf{x, y, right - x, top - y};
}

void GUITexture::RenderGUIElement(const Rectf& viewport)
{
    Texture* texture = m_Texture.Resolve();
    Material* material = GetGUITextureMaterial();
    Shader* shader = material ? material->GetShader() : nullptr;
    if (texture == nullptr || shader == nullptr)
        return;
    const int mipSkip = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    // The texture can be resized or the global mip limit changed without a call to this element,
    // so the stored values are compared at each draw.
    if (texture->GetDataWidth() != m_TextureWidth || texture->GetDataHeight() != m_TextureHeight || mipSkip != m_TextureMipSkip ||
        m_PropertySheet == nullptr)
    {
        m_TextureWidth = texture->GetDataWidth();
        m_TextureHeight = texture->GetDataHeight();
        m_TextureMipSkip = mipSkip;
        UpdateMaterial();
    }
    // UpdateMaterial can return without making a sheet, when the material has no property sheet to
    // copy.
    if (m_PropertySheet == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    // Taken before LoadPixelMatrix replaces the matrices; both ways out below restore them.
    SavedDeviceMatrices saved(device);
    LoadPixelMatrix(Rectf{0, 0, viewport.width, viewport.height}, device, true, false);
    const Rectf r = GetScreenRect(viewport);
    // A rectangle or border that is not a number places no vertex anywhere.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
    {
        saved.Restore();
        return;
    }
    // The edges are rounded rather than the size, so two rectangles whose shared edge has the same
    // value meet on the same pixel.
    const float xMin = RoundGUIPixel(r.x), xMax = RoundGUIPixel(r.x + r.width);
    const float yMin = RoundGUIPixel(r.y), yMax = RoundGUIPixel(r.y + r.height);
    const float w = float(std::max(m_TextureWidth, 1)), h = float(std::max(m_TextureHeight, 1));
    // Borders keep their pixel size while the middle stretches. From 100 to 300 with borders 10
    // and 20 the columns stand at 100, 110, 280 and 300; in a texture 100 wide their u values are
    // 0, 0.1, 0.8 and 1. A border of 0 gives its cells no area.
    const float xs[4] = {xMin, xMin + m_LeftBorder, xMax - m_RightBorder, xMax};
    const float us[4] = {0, m_LeftBorder / w, 1 - m_RightBorder / w, 1};
    // y grows upward in this projection: the bottom border lies at yMin.
    const float ys[4] = {yMin, yMin + m_BottomBorder, yMax - m_TopBorder, yMax};
    const float vs[4] = {0, m_BottomBorder / h, 1 - m_TopBorder / h, 1};
    GUIVertex vertices[16];
    FillGrid(vertices, xs, us, ys, vs, ToColor32(m_Color));
    uint16_t indices[54];
    FillNineSliceIndices(indices);

    const int subShader = shader->GetActiveSubShaderIndex();
    const int passCount = material->GetPassCount();
    // The pass is applied through the shader because this element's own sheet must be used instead
    // of the material's. A pass without a binding is skipped.
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelBinding* binding = shader->ApplyPass(subShader, pass, material->GetPropertiesHash(), m_PropertySheet))
            DrawGUIChunk(vertices, 16, indices, 54, *binding);
    saved.Restore();
}

void BindGUITexture(Vexil::PropertySheet& sheet, Texture* texture)
{
    // A null texture leaves the sheet with what it already holds.
    if (texture == nullptr)
        return;
    BindMainTexture(sheet, *texture, PaddedTextureFactors(*texture, texture->GetDataWidth(), texture->GetDataHeight()));
}

// Draws under the matrices already in force and sets none itself, so the caller must have set up a
// pixel space whose y grows downward. The source rectangle is in texture coordinates, with 0 to 1
// for the whole texture, while the borders are in pixels.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material)
{
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    // Without a device there is nothing to draw on.
    if (GetGfxDeviceUnchecked() == nullptr)
        return;
    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr)
        return;
    // Rectangles and sources that are not numbers place nothing.
    const float values[8] = {screenRect.x, screenRect.y, screenRect.width, screenRect.height,
                             sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height};
    for (float v : values)
        if (!std::isfinite(v))
            return;
    const float xMin = RoundGUIPixel(screenRect.x), xMax = RoundGUIPixel(screenRect.x + screenRect.width);
    const float yMin = RoundGUIPixel(screenRect.y), yMax = RoundGUIPixel(screenRect.y + screenRect.height);
    const float uMin = sourceRect.x, vMin = sourceRect.y;
    const float uMax = sourceRect.x + sourceRect.width, vMax = sourceRect.y + sourceRect.height;
    const float w = float(std::max(texture->GetDataWidth(), 1)), h = float(std::max(texture->GetDataHeight(), 1));

    GUIVertex vertices[16];
    uint16_t indices[54];
    int vertexCount = 4, indexCount = 6;
    // Without borders four vertices are enough; a single border that is not 0 selects the full
    // grid.
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        // The bottom edge comes first and takes vMin, since yMax is the lower edge on screen. The
        // quad's indices then wind the same way as a cell of the grid.
        vertices[0] = GUIVertex{xMin, yMax, 0, color, uMin, vMin};
        vertices[1] = GUIVertex{xMax, yMax, 0, color, uMax, vMin};
        vertices[2] = GUIVertex{xMin, yMin, 0, color, uMin, vMax};
        vertices[3] = GUIVertex{xMax, yMin, 0, color, uMax, vMax};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(indices, quad, sizeof(quad));
    }
    else
    {
        // In GUI space y grows downward: the top border lies at yMin.
        const float xs[4] = {xMin, xMin + left, xMax - right, xMax};
        // Borders are measured against the whole texture, not the source part. A source starting
        // at 0.5 in a texture 200 wide with a left border of 20 has its second column at 0.5 + 20
        // / 200 = 0.6.
        const float us[4] = {uMin, uMin + left / w, uMax - right / w, uMax};
        const float ys[4] = {yMax, yMax - bottom, yMin + top, yMin};
        const float vs[4] = {vMin, vMin + bottom / h, vMax - top / h, vMax};
        FillGrid(vertices, xs, us, ys, vs, color);
        FillNineSliceIndices(indices);
        vertexCount = 16;
        indexCount = 54;
    }

    Vexil::PropertySheet* sheet = material->GetPropertySheet();
    if (sheet == nullptr)
        return;
    // The sheet is about to be written directly, so the material is told of the change before
    // SetPass uses it. The texture stays bound in the material's sheet after the draw.
    material->SetPropertiesChanged();
    BindGUITexture(*sheet, texture);
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelBinding* binding = material->SetPass(pass))
            DrawGUIChunk(vertices, vertexCount, indices, indexCount, *binding);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    // The whole texture with no borders, which takes the four-vertex path.
    DrawGUITexture(screenRect, texture, Rectf{0, 0, 1, 1}, 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 color,
                    Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf{0, 0, 1, 1}, left, right, top, bottom, color, material);
}
