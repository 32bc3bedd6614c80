#include "IMGUI/GUIText.h"

#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"
#include "Text/UTF16String.h"

#include "Camera/CameraUtility.h"
#include "Camera/RenderManager.h"
#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Math/Matrix4x4.h"
#include "GfxDevice/GfxDevice.h"
#include "Meshes/Mesh.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/ObjectSerialize.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Transfer/SerializeTraits.h"

#include <cmath>

ORBEL_IMPLEMENT_CLASS(GUIText)

namespace
{
// The default font whose missing material was last reported, so that it is reported once.
int gGUITextReportedDefaultFont = 0;

// The built-in default font (kept once found; a failed look-up is tried again at the next need)
// and its material; false with the message when the font cannot be found or its material does
// not resolve.
bool GetGUITextDefaultFont(Font*& font, Material*& material)
{
    Font* found = GetBuiltinTextFont();
    if (found == nullptr)
    {
        LogString("Couldn't load default font!");
        return false;
    }
    Material* foundMaterial = found->GetMaterial().Resolve();
    if (foundMaterial == nullptr)
    {
        if (gGUITextReportedDefaultFont != found->GetInstanceID())
            LogString("Couldn't load default font material!");
        gGUITextReportedDefaultFont = found->GetInstanceID();
        return false;
    }
    font = found;
    material = foundMaterial;
    return true;
}

bool IsFinite(float v) { return std::isfinite(v); }
} // namespace

struct GUIText::Placement
{
    TextMeshGenerator* generator = nullptr;
    Font* font = nullptr;
    Material* material = nullptr;
    float w = 0, h = 0;
    Vector2f off{0, 0};
    Vector3f position{0, 0, 0};
    // The unit-square mode's scale of the generator's pixels.
    float sx = 0, sy = 0;
};

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

void GUIText::Reset()
{
    GUIElement::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1;
    m_TabSize = 4;
    m_PixelOffset = Vector2f{0, 0};
}

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaTransformValue);
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaTransformValue);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaTransformValue);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

ORBEL_IMPLEMENT_OBJECT_SERIALIZE(GUIText)

Font* GUIText::GetFont() const
{
    if (Font* font = m_Font.Resolve())
        return font;
    return GetBuiltinTextFont();
}

bool GUIText::GetFontAndMaterial(Font*& font, Material*& material) const
{
    font = m_Font.Resolve();
    material = m_Material.Resolve();
    if (material == nullptr && font != nullptr)
        material = font->GetMaterial().Resolve();
    if (font == nullptr || material == nullptr)
    {
        Font* defaultFont = nullptr;
        Material* defaultMaterial = nullptr;
        if (!GetGUITextDefaultFont(defaultFont, defaultMaterial))
        {
            font = nullptr;
            material = nullptr;
            return false;
        }
        if (font == nullptr)
            font = defaultFont;
        if (material == nullptr)
            material = defaultMaterial;
    }
    return font != nullptr && material != nullptr;
}

Material* GUIText::GetMaterial() const
{
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

bool GUIText::Place(Placement& out)
{
    if (m_Text.empty())
        return false;
    // The screen rect needs only the font, but the font comes from the same choice as drawing's.
    GetFontAndMaterial(out.font, out.material);
    if (out.font == nullptr)
        return false;
    const Transform* transform = GetComponent<Transform>();
    if (transform == nullptr)
        return false;
    out.position = transform->GetPosition();
    // Values that are not numbers would place the block nowhere (and never match a cached
    // generator): nothing is placed.
    if (!IsFinite(m_LineSpacing) || !IsFinite(m_TabSize) || !IsFinite(out.position.x) || !IsFinite(out.position.y))
        return false;
    if (m_PixelCorrect)
    {
        if (!IsFinite(m_PixelOffset.x) || !IsFinite(m_PixelOffset.y))
            return false;
    }
    else
    {
        const Vector3f scale = transform->GetWorldScaleLossy();
        out.sx = scale.x * out.font->GetPixelScale() * 0.05f;
        out.sy = scale.y * out.font->GetPixelScale() * -0.05f;
        if (!IsFinite(out.sx) || !IsFinite(out.sy))
            return false;
    }

    // Stored anchors and alignments outside their ranges are kept but ask for no offset and no
    // alignment (rather than the generator's "any anchor" and "alignment from the anchor").
    const int anchor = m_Anchor >= 0 && m_Anchor <= 8 ? m_Anchor : -1;
    const int alignment = m_Alignment >= 0 && m_Alignment <= 2 ? m_Alignment : -1;
    {
        const UTF16String text(m_Text);
        out.generator = TextMeshGenerator::Get(text, out.font, anchor, alignment, 0, m_TabSize, m_LineSpacing, m_RichText,
                                               m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
    }
    if (out.generator == nullptr)
        return false;
    out.w = out.generator->GetRect().width;
    out.h = out.generator->GetRect().height;
    out.off = out.generator->GetTextOffset(Rectf{0, 0, -out.w, 2 * out.h});
    return true;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    Placement place;
    if (!Place(place) || place.material == nullptr)
        return;
    Mesh* mesh = place.generator->GetMesh();
    if (mesh == nullptr || mesh->GetVertexCount() == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved(device);
    // The generator centres lines about x = 0 and ends right-aligned ones there: the shift puts
    // the block's left edge where the anchor offset expects it.
    Vector2f off = place.off;
    if (m_Alignment == 1)
        off.x += m_PixelCorrect ? std::floor(place.w / 2 + 0.5f) : place.w / 2;
    else if (m_Alignment == 2)
        off.x += place.w;

    Matrix4x4f view;
    view.SetIdentity();
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf{0, 0, cameraRect.width, cameraRect.height}, device, true, false);
        const float x = std::floor(place.position.x * cameraRect.width + m_PixelOffset.x + 0.5f);
        const float y = std::floor(place.position.y * cameraRect.height + m_PixelOffset.y + 0.5f);
        // Translation(x, y) x Scale(1, -1) x Translation(off.x, -off.y): the generator's rows
        // run down the screen.
        view.Get(1, 1) = -1;
        view.Get(0, 3) = x + off.x;
        view.Get(1, 3) = y + off.y;
    }
    else
    {
        Matrix4x4f projection;
        projection.MakeOrthographic(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(projection);
        view.Get(0, 0) = place.sx;
        view.Get(1, 1) = place.sy;
        view.Get(0, 3) = place.position.x + off.x * place.sx;
        view.Get(1, 3) = place.position.y - off.y * place.sy;
    }
    device.SetViewMatrix(view);
    // The last scene object's placement must not move the text.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);

    const int passCount = place.material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const VertexChannelBinding* binding = place.material->SetPass(pass))
            place.generator->Render(*binding);
    saved.Restore();
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    Placement place;
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr || !Place(place))
        return Rectf{0, 0, 0, 0};
    const float W = manager->GetWindowRect().width, H = manager->GetWindowRect().height;
    if (m_PixelCorrect)
    {
        const float x = std::floor(W * place.position.x + m_PixelOffset.x + 0.5f);
        const float y = std::floor(H * place.position.y + m_PixelOffset.y + 0.5f);
        return Rectf{x + place.off.x, y + place.off.y - place.h, place.w, place.h};
    }
    const float x = (place.position.x + place.off.x * place.sx) * W;
    const float y0 = (place.position.y - place.off.y * place.sy) * H;
    const float width = place.w * place.sx * W;
    const float height = place.h * place.sy * H;
    if (height < 0)
        return Rectf{x, y0 + height, width, -height};
    return Rectf{x, y0, width, height};
}
