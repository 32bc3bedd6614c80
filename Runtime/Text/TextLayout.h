#pragma once

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Rect.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"
#include "RichText/TextFormatChange.h"

#include <cstdint>
#include <vector>

class Font;

// One vertex of laid-out text: position, colour and texture coordinate, 24 bytes back to back.
struct TextVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(TextVertex) == 24, "text vertices are 24 bytes");

// Lays a UTF-16 text out in a font: four vertices per character (and four for the end of the
// text), triangle lists for up to eight materials, the pen position and advance of every
// character, the lines and the bounds. Layout space: x to the right, y downwards from the top
// of the first line, one unit per font pixel at the requested size.
class TextLayout
{
public:
    enum
    {
        kMaxMaterials = 8,
        // 4 * count + 4 vertices must fit 16-bit indices.
        kMaxCharacters = 16382,
    };
    struct Line
    {
        int start = 0;
        float height = 0;
    };

    void Init(const uint16_t* text, int length, Font& font, ColorRGBA32 color, int size, Vector2f extents, bool richText,
              int style, float lineSpacing, int alignment, int tabSize, bool pixelCorrect, float scale,
              std::vector<TextVertex>& vertexOutput);
    // Parses the markup, requests the glyphs and sizes the outputs; false when one line does
    // not fit the height, in which case a layout that refuses such a text requests no glyphs.
    bool Prepare(bool refuseTooTall = false);
    // Lays every character out; false when the height limit stopped the text before its end.
    bool Run();
    bool Layout(bool checkHeight);
    Rectf GetBounds() const;

    int GetCharacterCount() const { return m_Count; }
    int GetVertexCount() const { return m_VertexCount; }
    int GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    const std::vector<Vector2f>& GetPositions() const { return m_Positions; }
    const std::vector<float>& GetAdvances() const { return m_Advances; }
    const std::vector<Line>& GetLines() const { return m_Lines; }
    const std::vector<TextFormatChange>& GetFormatChanges() const { return m_FormatChanges; }
    float GetBaseLineHeight() const { return m_BaseLineHeight; }
    float GetAscentShift() const { return m_AscentShift; }

private:
    struct FormatState
    {
        int style;
        ColorRGBA32 color;
        int size;
        int material;
    };

    float Round(float v) const;
    float TopLineHeight() const;
    void ProcessFormatChanges(int& i);
    void EmitCollapsedQuad(int i);
    void AddQuadIndices(int material, int k);
    void PlaceInlineImage(int i, const TextFormatChange& change);
    bool AddCharacter(int i, int c);
    void AddSpace(int i);
    void AddTab(int i);
    bool AddLineFeed(int i);
    void AlignLine(float width, int first, int count);
    void MoveCharacters(int first, int last, float dx, float dy);
    float LargestLineHeight(int first, int end) const;

    std::vector<uint16_t> m_Text;
    Font* m_Font = nullptr;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    int m_Size = 0;
    Vector2f m_Extents{0, 0};
    bool m_RichText = false;
    int m_Style = 0;
    float m_LineSpacing = 1;
    int m_Alignment = 0;
    int m_TabSize = 0;
    bool m_PixelCorrect = false;
    float m_Scale = 1;
    std::vector<TextVertex>* m_Vertices = nullptr;

    int m_PixelSize = 0;
    int m_Count = 0;
    int m_MaterialCount = 1;
    std::vector<TextFormatChange> m_FormatChanges;
    size_t m_NextChange = 0;
    std::vector<FormatState> m_Stack;
    std::vector<uint16_t> m_Indices[kMaxMaterials];

    Vector3f m_Pen{0, 0, 0};
    int m_Previous = -1;
    int m_WordStart = 0, m_LineStart = 0, m_BreakIndex = 0;
    float m_BreakX = 0, m_WordX = 0;
    float m_PendingWhitespace = 0;
    float m_WordWidth = 0, m_LineWidth = 0, m_MaxLineWidth = 0;
    float m_LineHeight = 0, m_BaseLineHeight = 0, m_AscentShift = 0;
    bool m_FirstLine = true;
    int m_VertexCount = 0;
    std::vector<float> m_LineHeights;
    std::vector<Vector2f> m_Positions;
    std::vector<float> m_Advances;
    std::vector<Line> m_Lines;
};
