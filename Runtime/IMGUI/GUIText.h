#pragma once
// The GUI element that shows one string in screen space: its font, anchor, alignment and
// colour, placed on whole pixels of the camera (pixel-correct) or in the unit square of the
// screen scaled by its transform. The text mesh comes from the text-mesh cache.

#include "IMGUI/GUIElement.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <string>

class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
    ORBEL_CLASS(GUIText, GUIElement, 132)
    GUIText(MemoryLabel label, ObjectCreationMode mode);
    ~GUIText() override = default;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The referenced font when it resolves, else the built-in default font (null when there is
    // none; nothing is logged).
    Font* GetFont() const;
    // The material drawing uses: the referenced one, else the font's default material.
    Material* GetMaterial() const;
    void SetFont(PPtr<Font> font) { m_Font = font; }
    void SetMaterial(PPtr<Material> material) { m_Material = material; }
    PPtr<Font> GetFontReference() const { return m_Font; }
    PPtr<Material> GetMaterialReference() const { return m_Material; }

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    Vector2f GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }

private:
    // The text's laid-out block for the current values: its generator, size, anchor offset and
    // where it stands; false when there is nothing to place.
    struct Placement;
    bool Place(Placement& out);
    // The font and material drawing uses; false, with the default font's message, when either
    // cannot be found.
    bool GetFontAndMaterial(Font*& font, Material*& material) const;

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0, 0};
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

ORBEL_DECLARE_CLASS_ENTRY(GUIText);
