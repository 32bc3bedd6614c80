/*
 * Turns a text and its settings into a hidden mesh that the mesh renderer on the same game object
 * draws. A setter that changes a value calls ApplyToMesh, which asks TextMeshGenerator for the
 * laid-out quads and copies them through a matrix made of the scale, the anchor offset and the
 * depth. The generator comes from a shared cache, so the component writes only to a mesh of its
 * own, which it remembers by instance ID. Loading on an active game object takes the same path.
 */
#include "Text/TextMesh.h"

#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Text/UTF16String.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Renderers/MeshRenderer.h"
#include "Scene/DestroyObject.h"
#include "Scene/MessageHandler.h"
#include "Serialization/SerializedFile/SerializedFile.h"
#include "Transfer/SerializeTraits.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Hidden, not saved, not editable.
const int kTextMeshHideFlags = 13;

// The unchecked cast relies on InitializeClass registering this handler under TextMesh's own class
// ID.
void HandleTextMeshDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
}

// Null without a game object or without a renderer of exactly this class, so callers test the
// result.
MeshRenderer* TextMeshRendererOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<MeshRenderer*>(gameObject->FindComponentOfExactClass(MeshRenderer::kClassID)) : nullptr;
}

bool TextMeshObjectActive(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject && gameObject->IsActiveInHierarchy();
}
} // namespace

ORBEL_IMPLEMENT_CLASS_WITH_CALLBACKS(TextMesh, &TextMesh::InitializeClass, nullptr, nullptr)

void TextMesh::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleTextMeshDidAddComponent, Component::kClassID);
}

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh()
{
    // Looked up by ID: unloading every object may have destroyed the mesh first.
    if (Object* mesh = m_MeshID ? FindObjectByInstanceID(m_MeshID) : nullptr)
        DestroyObjectWithChecks(mesh, true);
}

// Sets placement and spacing only; text, font, font size, style, colour and rich text keep their
// values. Nothing is laid out here, so the mesh follows at the next ApplyToMesh.
void TextMesh::Reset()
{
    Component::Reset();
    m_OffsetZ = 0;
    m_Alignment = 0;
    m_Anchor = 0;
    m_CharacterSize = 1;
    m_LineSpacing = 1;
    m_TabSize = 4;
}

void TextMesh::OnLoadedOrCreated(int awakeMode)
{
    Component::OnLoadedOrCreated(awakeMode);
    if (TextMeshObjectActive(*this))
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

// The ID is resolved on each call, so a mesh destroyed elsewhere is replaced by a new one instead
// of leaving a dangling pointer.
Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = m_MeshID ? dynamic_cast<Mesh*>(FindObjectByInstanceID(m_MeshID)) : nullptr)
        return mesh;
    Mesh* mesh = CreateObjectFromCode<Mesh>(kDidCopyOrCreate);
    mesh->SetHideFlags(kTextMeshHideFlags);
    m_MeshID = mesh->GetInstanceID();
    return mesh;
}

// Can still be null when the built-in font cannot be loaded; ApplyToMesh then uses a pixel scale
// of 1.
Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font.Resolve())
        return font;
    return GetBuiltinTextFont();
}

// Lays nothing out: a mesh first created here stays empty until ApplyToMesh fills it.
void TextMesh::SetupMeshRenderer()
{
    if (!TextMeshObjectActive(*this))
        return;
    if (MeshRenderer* renderer = TextMeshRendererOf(*this))
        renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

void TextMesh::ApplyToMesh()
{
    ++m_RebuildCount;
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    // A size, depth, line spacing or tab size that is not a finite number places no vertex
    // anywhere: the mesh is left empty.
    const float s = m_CharacterSize * (font ? font->GetPixelScale() : 1.0f);
    // Testing the product also catches an overflow of two finite factors: 1e38 times a pixel scale
    // of 10 is infinite.
    if (!std::isfinite(s) || !std::isfinite(m_OffsetZ) || !std::isfinite(m_LineSpacing) || !std::isfinite(m_TabSize))
    {
        mesh->Clear(false);
        if (MeshRenderer* renderer = TextMeshRendererOf(*this))
            renderer->SetSharedMesh(PPtr<Mesh>(mesh));
        return;
    }
    // The cache owns the generator and may delete it in a later GarbageCollect or Flush, so the
    // pointer is used here and not stored.
    TextMeshGenerator* g;
    {
        const UTF16String text(m_Text);
        g = TextMeshGenerator::Get(text, font, m_Anchor, m_Alignment, 0, m_TabSize, m_LineSpacing, m_RichText, false, m_Color,
                                   m_FontSize, m_FontStyle);
    }
    // The generator centres or right-aligns its lines around x = 0; this puts the block's left
    // edge at 0 before the anchor places the block against the origin.
    const float w = g->GetRect().width, h = g->GetRect().height;
    // The odd rectangle makes the anchor arithmetic yield offsets from the origin. For w = 100 and
    // h = 20, anchor 0 gives (0, 0), anchor 4 gives (-50, 10) and anchor 8 gives (-100, 20).
    Vector2f offset = g->GetTextOffset(Rectf{0, 0, -w, 2 * h});
    // With w = 100, centred lines and anchor 4, -50 + 50 gives 0: lines already centred around x =
    // 0 stay there.
    if (m_Alignment == 1)
        offset.x += w / 2;
    else if (m_Alignment == 2)
        offset.x += w;

    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = s;
    // Layout y runs downwards, so it is negated. With h = 20 and anchor 4, y = 0 lands at 10 * s
    // and y = 20 at -10 * s, which centres the block vertically.
    matrix.Get(1, 1) = -s;
    matrix.Get(2, 2) = s;
    matrix.Get(0, 3) = s * offset.x;
    matrix.Get(1, 3) = s * offset.y;
    // Unlike the anchor offset, the depth is not multiplied by s.
    matrix.Get(2, 3) = m_OffsetZ;

    Mesh* source = g->GetMesh();
    // Null when the generator found no font and so built no mesh.
    if (source)
    {
        // Copied rather than changed in place, because other texts with the same key share the
        // generator's mesh.
        mesh->CopyTransformed(*source, matrix);
        mesh->SetBounds(TransformAABB(source->GetBounds(), matrix));
    }
    else
        mesh->Clear(false);
    if (MeshRenderer* renderer = TextMeshRendererOf(*this))
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
}

void TextMesh::SetText(const std::string& text)
{
    // Sizes are compared first, so memcmp never reads past the shorter text.
    if (text.size() == m_Text.size() && std::memcmp(text.data(), m_Text.data(), text.size()) == 0)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetFont(PPtr<Font> font)
{
    if (font.GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    ApplyToMesh();
}

namespace
{
// Returns whether the field changed; the setters rebuild the mesh only on true.
template<class T> bool StoreTextMeshValue(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Floats compare by their bits, so that a NaN stored once is not rebuilt on every assignment.
bool StoreTextMeshFloat(float& field, float value)
{
    // By bits 0.0f and -0.0f differ too, so going from one to the other rebuilds.
    if (std::memcmp(&field, &value, sizeof(float)) == 0)
        return false;
    field = value;
    return true;
}
} // namespace

// For a font that is not dynamic the generator replaces size and style with 0, so the rebuild ends
// in the same layout.
void TextMesh::SetFontSize(int size)
{
    if (StoreTextMeshValue(m_FontSize, size))
        ApplyToMesh();
}

void TextMesh::SetFontStyle(int style)
{
    if (StoreTextMeshValue(m_FontStyle, style))
        ApplyToMesh();
}

void TextMesh::SetOffsetZ(float offset)
{
    if (StoreTextMeshFloat(m_OffsetZ, offset))
        ApplyToMesh();
}

void TextMesh::SetAlignment(int16_t alignment)
{
    if (StoreTextMeshValue(m_Alignment, alignment))
        ApplyToMesh();
}

// Anchors 0 to 8 run row by row: 5 is the right column (5 % 3 = 2) of the middle row (5 / 3 = 1).
void TextMesh::SetAnchor(int16_t anchor)
{
    if (StoreTextMeshValue(m_Anchor, anchor))
        ApplyToMesh();
}

void TextMesh::SetCharacterSize(float size)
{
    if (StoreTextMeshFloat(m_CharacterSize, size))
        ApplyToMesh();
}

void TextMesh::SetLineSpacing(float spacing)
{
    if (StoreTextMeshFloat(m_LineSpacing, spacing))
        ApplyToMesh();
}

// The layout truncates the value to an integer, so 4.7 gives the stops of 4, yet both are separate
// cache keys.
void TextMesh::SetTabSize(float size)
{
    if (StoreTextMeshFloat(m_TabSize, size))
        ApplyToMesh();
}

void TextMesh::SetRichText(bool richText)
{
    if (StoreTextMeshValue(m_RichText, richText))
        ApplyToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    if (StoreTextMeshValue(m_Color, color))
        ApplyToMesh();
}

// The order of the calls is the order of the stored data, so moving one changes the format.
template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

void RebuildAllTextMeshes()
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(TextMesh::kClassID, &ids, false);
    // Each ID is resolved again, which skips a text mesh destroyed during the loop. The generator
    // cache is not flushed here: ApplyToMesh reuses a cached layout whose key matches.
    for (int id : ids)
        if (TextMesh* textMesh = dynamic_cast<TextMesh*>(FindObjectByInstanceID(id)))
            textMesh->ApplyToMesh();
}
