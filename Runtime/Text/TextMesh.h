#pragma once

#include "Scene/GameObject.h"

#include "Foundation/Math/Color.h"
#include "ObjectModel/PPtr.h"

#include <cstdint>
#include <string>

class Font;
class Mesh;

// A text standing in the scene as a mesh: the text's laid-out quads from the text-mesh cache,
// scaled by the character size and the font's pixel scale, placed by the anchor and moved along
// z, kept in a hidden mesh of its own that the game object's mesh renderer draws. Every setter
// that changes a value rebuilds the mesh at once.
class TextMesh : public Component
{
    ORBEL_CLASS(TextMesh, Component, 102)
    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;
    ORBEL_DECLARE_OBJECT_SERIALIZE()

    void OnLoadedOrCreated(int awakeMode) override;
    void Reset() override;

    // The mesh the text is written into, made on first use.
    Mesh* GetMesh();
    // The referenced font, else the built-in "Arial.ttf".
    Font* GetFont() const;
    // Hands the text mesh to the game object's mesh renderer when the game object is active.
    void SetupMeshRenderer();
    // Lays the text out again into the mesh and hands it to the mesh renderer.
    void ApplyToMesh();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    PPtr<Font> GetFontReference() const { return m_Font; }
    void SetFont(PPtr<Font> font);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment);
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color);

    // The stored placement, sizes and colour at once, without laying the text out: for writers of
    // data that only a loaded copy shows.
    void SetStoredLayoutForWrite(int16_t anchor, int16_t alignment, float characterSize, int fontSize, ColorRGBA32 color)
    {
        m_Anchor = anchor;
        m_Alignment = alignment;
        m_CharacterSize = characterSize;
        m_FontSize = fontSize;
        m_Color = color;
    }

    // How many times the mesh was laid out again (what setters that change nothing must not do).
    int GetRebuildCount() const { return m_RebuildCount; }

    static void InitializeClass();

private:
    std::string m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1;
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_RichText = true;
    int m_MeshID = 0;
    int m_RebuildCount = 0;
};

ORBEL_DECLARE_CLASS_ENTRY(TextMesh);

// Every text mesh in memory lays its text out again (after a font texture was rebuilt).
void RebuildAllTextMeshes();
