#pragma once

#include "Text/UTF16String.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

class Font;
class Mesh;
class TextLayout;
class VertexChannelBinding;

// Copies the mesh's vertices (the mask's channels packed at the stride) and 16-bit triangles into
// a chunk of the device's streaming buffer and draws it; nothing when no chunk is granted.
void DrawMeshImmediate(const Mesh& mesh, const VertexChannelBinding& binding, uint32_t channelMask, uint32_t stride);

// The built-in font "Arial.ttf" (looked up once and remembered), or none.
Font* GetBuiltinTextFont();

// The laid-out mesh of one text with its parameters, kept in a process-wide cache: the same
// text, font and parameters asked for again return the cached generator. Generators unused for
// more than five frames are collected once a frame; all are dropped when a font texture is
// rebuilt and when objects are unloaded.
class TextMeshGenerator
{
public:
    enum { kAnchorAny = 9, kAlignmentFollowsAnchor = 3 };

    static TextMeshGenerator* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                                  int fontSize = 0, int fontStyle = 0);
    static void GarbageCollect();
    static void Flush();
    static int GetCachedCount();

    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndex(const Rectf& rect, Vector2f point) const;

    // Draws the mesh at once through the device's streaming buffer and stamps the generator as
    // used this frame.
    void Render(const VertexChannelBinding& binding);

    Mesh* GetMesh() const;
    const Rectf& GetRect() const { return m_Rect; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    Font* GetFont() const;

    ~TextMeshGenerator();

private:
    TextMeshGenerator() = default;
    void Generate();
    void BuildMesh(const TextLayout& layout, int vertexCount, const void* vertices);

    float m_WrapWidth = 0;
    int m_Anchor = 0;
    int m_Alignment = 0;
    float m_LineSpacing = 1;
    float m_TabSize = 4;
    bool m_RichText = false;
    int m_Font = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = false;
    Rectf m_Rect{0, 0, 0, 0};
    UTF16String m_Text;
    int m_MeshID = 0;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};
