/*
 * Lays a UTF-16 text out into quads in coordinates where y grows downward, applying rich-text
 * formats and breaking lines at the right edge. Init stores the input, and Layout then runs
 * Prepare, which parses the tags and sizes the per-character arrays, and Run, which walks the text
 * and hands spaces, tabs, line feeds and other characters to their own methods. These share a pen,
 * a stack of formats and the start indices of the current line and word. Character i owns vertices
 * 4 * i to 4 * i + 3, so a finished line or a wrapped word can be moved afterwards by its index
 * range. Bounds and positions are meaningful only after Layout.
 */
#include "Text/TextLayout.h"

#include "Text/Font.h"

#include "Foundation/Logging/LogAssert.h"
#include "Foundation/Utilities/Word.h"
#include "RichText/RichTextParser.h"

#include <algorithm>
#include <cmath>

// Only a pointer to the font and to the vertex vector is kept, so both must outlive the layout.
// The pen and the line and word marks are not reset here, nor in Prepare or Run, so one object
// serves one run; PopulateTextGenerator assigns a fresh TextLayout before each attempt.
void TextLayout::Init(const uint16_t* text, int length, Font& font, ColorRGBA32 color, int size, Vector2f extents,
                      bool richText, int style, float lineSpacing, int alignment, int tabSize, bool pixelCorrect,
                      float scale, std::vector<TextVertex>& vertexOutput)
{
    m_Text.assign(text, text + std::max(length, 0));
    m_Font = &font;
    m_Color = color;
    m_Size = size;
    m_Extents = extents;
    m_RichText = richText;
    m_Style = style;
    m_LineSpacing = lineSpacing;
    m_Alignment = alignment;
    m_TabSize = tabSize;
    m_PixelCorrect = pixelCorrect;
    m_Scale = scale;
    m_Vertices = &vertexOutput;
    // Rounds half up: size 13 at scale 0.5 gives 6.5 and so 7 pixels. Size 0 stands for the font's
    // own size.
    m_PixelSize = int(std::floor(scale * float(size != 0 ? size : font.GetFontSize()) + 0.5f));
    m_Count = std::min(int(m_Text.size()), int(kMaxCharacters));
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2. Without pixel correction the
// value passes through unchanged.
float TextLayout::Round(float v) const { return m_PixelCorrect ? std::floor(v + 0.5f) : v; }

bool TextLayout::Prepare(bool refuseTooTall)
{
    m_FormatChanges.clear();
    if (m_RichText)
        ParseRichTextFormat(m_Text.data(), m_Count, m_FormatChanges, m_Scale);

    // The parser has already applied the scale to the sizes of size tags: they are used as given.
    int smallestSize = m_PixelSize;
    int largestMaterial = 0;
    for (TextFormatChange& change : m_FormatChanges)
    {
        if (change.m_Flags & TextFormatChange::kSize)
            smallestSize = std::min(smallestSize, change.m_Size != 0 ? int(change.m_Size) : m_PixelSize);
        if (change.m_Flags & (TextFormatChange::kMaterial | TextFormatChange::kImage))
        {
            // The index later selects a list in m_Indices, so an index out of range is replaced in
            // the stored change itself, before ProcessFormatChanges copies it into a format state.
            if (change.m_Material >= kMaxMaterials || change.m_Material < 0)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", int(kMaxMaterials)).c_str());
                change.m_Material = 0;
            }
            largestMaterial = std::max(largestMaterial, int(change.m_Material));
        }
    }
    // The count follows the highest index used, not the number of different ones: a text using
    // only materials 0 and 3 counts 4.
    m_MaterialCount = largestMaterial + 1;

    // The base height comes from the smallest size in the text, so taller formats can only add to
    // it. With a pixel size of 20 and a size tag of 10, it is the line spacing at 10.
    m_BaseLineHeight = Round(m_Font->GetLineSpacing(smallestSize) * m_LineSpacing);
    m_LineHeight = m_BaseLineHeight;
    const bool lineFits = m_BaseLineHeight <= m_Extents.y;
    // A layout that stops here asks the font for no glyphs: they would not be drawn, and a search
    // for the size that fits would fill the font's texture with glyphs of sizes that do not.
    if (lineFits || !refuseTooTall)
        m_Font->CacheFontForText(m_Text.data(), m_Count, m_PixelSize, m_Style, &m_FormatChanges);

    // One entry more than the text has characters: Run closes the last line with a line feed at
    // index m_Count, which needs its own position, height and quad.
    m_Positions.assign(m_Count + 1, Vector2f{0, 0});
    m_Advances.assign(m_Count + 1, 0.0f);
    m_LineHeights.assign(m_Count + 1, 0.0f);
    m_Vertices->resize(size_t(m_Count) * 4 + 4);
    for (auto& list : m_Indices)
        list.clear();
    m_Lines.clear();
    // The bottom state is the text's own format. Closing tags leave it in place, so m_Stack.back()
    // is valid throughout the run.
    m_Stack.assign(1, FormatState{m_Style, m_Color, m_PixelSize, 0});
    return lineFits;
}

bool TextLayout::Layout(bool checkHeight)
{
    if (!Prepare(checkHeight) && checkHeight)
        return false;
    return Run();
}

bool TextLayout::Run()
{
    m_NextChange = 0;
    // The extra step at m_Count acts as a line feed, so the last line gets aligned, recorded and
    // measured like the others. ProcessFormatChanges takes i by reference and moves it past tags,
    // so the character must be read after that call.
    for (int i = 0; i <= m_Count; ++i)
    {
        ProcessFormatChanges(i);
        const int c = i == m_Count ? 10 : m_Text[i];
        m_Positions[i] = Vector2f{m_Pen.x, m_Pen.y};
        if (c == 9)
            AddTab(i);
        else if (c == 32)
            AddSpace(i);
        else if (c == 10)
        {
            // AddLineFeed returns false when no further line fits below. At the end of the text
            // none is needed, so that still counts as fitting; at an earlier line feed text is
            // left over and the layout fails.
            if (!AddLineFeed(i))
                return i == m_Count;
        }
        else if (!AddCharacter(i, c))
            return false;
    }
    return true;
}

float TextLayout::TopLineHeight() const
{
    return Round(m_Font->GetLineSpacing(m_Stack.back().size) * m_LineSpacing);
}

// Gives a character that draws nothing four vertices at the pen, which keeps the vertex numbering
// in step with the characters. No indices are added for it. The vertex count is set from i rather
// than increased, so it stays right when a slot is written twice.
void TextLayout::EmitCollapsedQuad(int i)
{
    TextVertex* quad = m_Vertices->data() + size_t(i) * 4;
    for (int k = 0; k < 4; ++k)
        quad[k] = TextVertex{m_Pen, m_Stack.back().color, Vector2f{0, 0}};
    m_VertexCount = i * 4 + 4;
}

void TextLayout::ProcessFormatChanges(int& i)
{
    // Adjacent tags are consumed in one call, because i already stands on the next tag when the
    // condition is tested again: for two opening tags of 3 characters at 0 and 3, i goes from 0 to
    // 3 to 6.
    while (m_NextChange < m_FormatChanges.size() && m_FormatChanges[m_NextChange].m_StartIndex <= i)
    {
        const TextFormatChange& change = m_FormatChanges[m_NextChange++];
        const int tagStart = i;
        i += change.m_Length;
        // A tag reaching past the laid-out text ends it: i stops at the closing line feed and the
        // change is not applied.
        if (i > m_Count)
        {
            i = m_Count;
            break;
        }
        for (int k = tagStart; k < i; ++k)
        {
            m_Positions[k] = Vector2f{m_Pen.x, m_Pen.y};
            EmitCollapsedQuad(k);
            m_LineHeights[k] = m_LineHeight;
        }
        if (change.m_Flags & TextFormatChange::kClosing)
        {
            // A closing tag restores the state beneath it whatever kind of tag it closes. Surplus
            // closing tags are ignored.
            if (m_Stack.size() > 1)
                m_Stack.pop_back();
        }
        else
        {
            // The new state starts as a copy of the current one, so nested tags add up and popping
            // restores the earlier format whole.
            FormatState state = m_Stack.back();
            if (change.m_Flags & TextFormatChange::kBold)
                state.style |= Font::kStyleBold;
            if (change.m_Flags & TextFormatChange::kItalic)
                state.style |= Font::kStyleItalic;
            if (change.m_Flags & TextFormatChange::kColor)
                state.color = change.m_Color;
            if (change.m_Flags & TextFormatChange::kSize)
                state.size = change.m_Size != 0 ? int(change.m_Size) : m_PixelSize;
            if (change.m_Flags & (TextFormatChange::kMaterial | TextFormatChange::kImage))
                state.material = change.m_Material;
            m_Stack.push_back(state);
            // The image takes over the quad of the tag's last character. A tag without length has
            // no such slot, and i - 1 would then belong to the character before it.
            if ((change.m_Flags & TextFormatChange::kImage) && i > tagStart)
                PlaceInlineImage(i - 1, change);
        }
    }
    // Records the height of the format now in force, which AddCharacter, the wrapping code and
    // AddLineFeed read back by index.
    if (i <= m_Count)
        m_LineHeights[i] = TopLineHeight();
}

void TextLayout::PlaceInlineImage(int k, const TextFormatChange& change)
{
    const Font& font = *m_Font;
    const FormatState& top = m_Stack.back();
    const float a = font.GetAscent();
    float b = a;
    if (font.GetFontSize() != 0 || font.IsDynamic())
    {
        const float size = float(top.size != 0 ? top.size : font.GetFontSize());
        // The image height is the ascent scaled to the current size, and the width follows from
        // the rectangle's proportions. With ascent 8, font size 16 and current size 32 the height
        // is 16; a rectangle of 1 by 0.5 then gives a width of 32.
        b = font.GetFontSize() != 0 ? a * size / float(font.GetFontSize()) : a;
    }
    const Rectf& r = change.m_ImageRect;
    const float w = r.height != 0 ? b * r.width / r.height : 0.0f;
    const float x = m_Pen.x, y = m_Pen.y, z = m_Pen.z;
    TextVertex* quad = m_Vertices->data() + size_t(k) * 4;
    quad[0] = TextVertex{Vector3f{x, y + a - b, z}, top.color, Vector2f{r.x, r.y + r.height}};
    quad[1] = TextVertex{Vector3f{x + w, y + a - b, z}, top.color, Vector2f{r.x + r.width, r.y + r.height}};
    quad[2] = TextVertex{Vector3f{x + w, y + a, z}, top.color, Vector2f{r.x + r.width, r.y}};
    quad[3] = TextVertex{Vector3f{x, y + a, z}, top.color, Vector2f{r.x, r.y}};
    m_Pen.x += Round(w);
    m_LineWidth = m_Pen.x;
    m_LineHeight = std::max(m_LineHeight, w);
    AddQuadIndices(top.material, k);
}

void TextLayout::AddQuadIndices(int material, int k)
{
    std::vector<uint16_t>& list = m_Indices[material];
    // Indices are 16 bits wide, so k * 4 + 3 must not exceed 65535. Character 2 has base 8 and
    // yields the triangles 9, 10, 8 and 10, 11, 8.
    const uint16_t base = uint16_t(k * 4);
    const uint16_t order[6] = {1, 2, 0, 2, 3, 0};
    for (uint16_t o : order)
        list.push_back(uint16_t(base + o));
}

// The range includes last, and is empty when last is below first. The pen is not moved, so callers
// that go on writing on the same line must shift it themselves.
void TextLayout::MoveCharacters(int first, int last, float dx, float dy)
{
    for (int k = first; k <= last; ++k)
    {
        m_Positions[k].x += dx;
        m_Positions[k].y += dy;
        TextVertex* quad = m_Vertices->data() + size_t(k) * 4;
        for (int v = 0; v < 4; ++v)
        {
            quad[v].position.x += dx;
            quad[v].position.y += dy;
        }
    }
}

void TextLayout::AlignLine(float width, int first, int count)
{
    float dx;
    if (m_Alignment == 1)
        dx = Round(-width / 2);
    else if (m_Alignment == 2)
        dx = -width;
    else
        return;
    MoveCharacters(first, first + count - 1, dx, 0);
}

float TextLayout::LargestLineHeight(int first, int end) const
{
    // An empty range (a line broken before its first character) keeps the base height.
    float largest = first < end ? 0.0f : m_BaseLineHeight;
    for (int k = first; k < end; ++k)
        largest = std::max(largest, m_LineHeights[k]);
    return largest;
}

// Writes the quad at the pen first and only then tests the right edge. On overflow the current
// word, including this character, is moved to a new line. Returns false when that line does not
// fit the height.
bool TextLayout::AddCharacter(int i, int c)
{
    const FormatState& top = m_Stack.back();
    Rectf vert, uv;
    bool flipped = false;
    m_Font->GetCharacterRenderInfo(c, top.size, top.style, vert, uv, flipped);
    const float advance = Round(m_Font->GetCharacterWidth(c, top.size, top.style));
    m_Advances[i] = advance;
    if (m_PixelCorrect)
        vert = Rectf{Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height)};

    if (!m_Font->GetKerningPairs().empty() && m_Previous != -1)
    {
        float k = 0;
        if (m_Font->GetKerningValue(m_Previous, c, k))
        {
            // Kerning values are relative to the font's own size: a value of 2 at font size 16
            // becomes 4 when laid out at 32 pixels.
            if (m_PixelSize != 0 && m_Font->GetFontSize() != 0)
                k = k * float(m_PixelSize) / float(m_Font->GetFontSize());
            m_Pen.x += Round(k);
        }
    }
    // Run stored the position before kerning was applied, so it is stored again.
    m_Positions[i] = Vector2f{m_Pen.x, m_Pen.y};

    const float x = m_Pen.x, y = m_Pen.y, z = m_Pen.z;
    Vector2f tl{uv.x, uv.y + uv.height}, br{uv.x + uv.width, uv.y};
    // Exchanging two opposite corners while keeping the other two transposes the glyph's texture
    // coordinates.
    if (flipped)
        std::swap(tl, br);
    TextVertex* quad = m_Vertices->data() + size_t(i) * 4;
    // The glyph rectangle has y pointing up, hence the subtraction: a rectangle at y 0 with height
    // -8 covers the pen's y to y + 8.
    quad[0] = TextVertex{Vector3f{x + vert.x, y - vert.y, z}, top.color, tl};
    quad[1] = TextVertex{Vector3f{x + vert.x + vert.width, y - vert.y, z}, top.color, Vector2f{uv.x + uv.width, uv.y + uv.height}};
    quad[2] = TextVertex{Vector3f{x + vert.x + vert.width, y - vert.y - vert.height, z}, top.color, br};
    quad[3] = TextVertex{Vector3f{x + vert.x, y - vert.y - vert.height, z}, top.color, Vector2f{uv.x, uv.y}};
    m_VertexCount = i * 4 + 4;

    AddQuadIndices(top.material, i);

    m_LineHeight = std::max(m_LineHeight, m_LineHeights[i]);

    if (m_Extents.x > 0 && m_Pen.x + advance > m_Extents.x)
    {
        // The line holds a single word so far, so there is no earlier place to break and the word
        // is cut before this character. At width 25 with advances of 10, the third character would
        // end at 30 and starts the next line.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = i;
            m_WordWidth = 0;
            m_BreakX = m_WordX = m_Pen.x;
            m_BreakIndex = m_LineStart;
        }
        const float finished = LargestLineHeight(m_LineStart, m_WordStart);
        if (m_FirstLine && m_Font->IsDynamic())
        {
            // A first line in a larger size moves down by its extra ascent: with ascent 8, font
            // size 16 and a matching size of 32 the shift is 8. The pen moves along, and the
            // height tests and GetBounds subtract the shift again.
            m_AscentShift = Round(m_Font->GetAscent() * (m_Font->GetSizeForLineHeight(finished) / float(m_Font->GetFontSize()) - 1));
            MoveCharacters(m_LineStart, i, 0, m_AscentShift);
            m_Pen.y += m_AscentShift;
            m_FirstLine = false;
        }
        else if (finished > m_BaseLineHeight)
        {
            MoveCharacters(m_LineStart, i, 0, finished - m_BaseLineHeight);
            m_Pen.y += finished - m_BaseLineHeight;
        }
        float next = 0;
        for (int k = m_WordStart; k <= i; ++k)
            next = std::max(next, m_LineHeights[k]);
        m_LineHeight = next;
        m_Lines.push_back(Line{m_LineStart, next});
        // m_BreakX is the pen before the spaces that end the line, so they do not affect
        // alignment. In "ab cd" with advances of 10 it is 20, while the word "cd" starts at 30.
        AlignLine(m_BreakX, m_LineStart, m_WordStart - m_LineStart);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordX);
        m_Pen.y += next;
        if (m_Pen.y + next - m_AscentShift > m_Extents.y)
        {
            // Takes the unfinished word back out of the count, which becomes m_WordStart * 4.
            m_VertexCount -= (i - m_WordStart + 1) * 4;
            return false;
        }
        // The word moves to x = 0 on the new line and the pen follows. Word start and line start
        // are now equal, so a word wider than a whole line is cut on its next overflow.
        MoveCharacters(m_WordStart, i, -m_WordX, next);
        m_Pen.x -= m_WordX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_WordX = 0;
        m_PendingWhitespace = 0;
        m_BreakIndex = m_WordStart;
    }

    m_WordWidth += advance;
    m_Pen.x += advance;
    // Spaces join the line width only once a character follows them, so trailing spaces do not
    // widen a line.
    m_LineWidth += advance + m_PendingWhitespace;
    m_PendingWhitespace = 0;
    m_Previous = c;
    return true;
}

// A space does not test the right edge and may run past it; the next character does the wrapping.
// Only the first space of a run sets the break position.
void TextLayout::AddSpace(int i)
{
    EmitCollapsedQuad(i);
    const FormatState& top = m_Stack.back();
    const float advance = m_Font->GetCharacterWidth(32, top.size, top.style);
    m_Advances[i] = advance;
    if (m_PendingWhitespace == 0)
    {
        m_BreakX = m_Pen.x;
        m_BreakIndex = i;
    }
    m_PendingWhitespace += advance;
    m_WordStart = i + 1;
    m_WordWidth = 0;
    m_WordX = m_Pen.x = m_Pen.x + advance;
}

void TextLayout::AddTab(int i)
{
    if (m_PendingWhitespace == 0)
    {
        m_BreakX = m_Pen.x;
        m_BreakIndex = i;
    }
    m_PendingWhitespace = 0;
    const float tab = float(m_TabSize);
    // A tab size below one pixel has no stops (a stored fraction reads as 0): the tab adds no
    // advance instead of dividing by zero.
    if (tab < 1)
    {
        EmitCollapsedQuad(i);
        m_WordStart = i + 1;
        m_WordWidth = 0;
        m_WordX = m_Pen.x;
        return;
    }
    // Moves to the next stop strictly beyond the pen: with stops every 40, a pen at 55 goes to 80
    // and a pen at 80 goes to 120. Stops count from the unaligned line start, since alignment
    // comes later.
    const float stop = tab * (std::floor(m_Pen.x / tab) + 1);
    if (m_Extents.x > 0 && stop > m_Extents.x)
    {
        EmitCollapsedQuad(i);
        m_Advances[i] = 0;
        const float finishedWidth = m_LineWidth;
        AlignLine(m_LineWidth, m_LineStart, i - m_LineStart);
        m_Lines.push_back(Line{m_LineStart, m_LineHeight});
        m_LineHeight = m_BaseLineHeight;
        m_Pen.y += m_BaseLineHeight;
        // The tab that overflowed still takes effect on the new line, which begins at the first
        // stop.
        m_Pen.x = m_LineWidth = tab;
        m_MaxLineWidth = std::max(m_MaxLineWidth, finishedWidth);
        m_BreakIndex = m_WordStart = m_LineStart = i + 1;
        return;
    }
    m_Pen.x = m_LineWidth = stop;
    EmitCollapsedQuad(i);
    m_WordStart = i + 1;
    m_WordWidth = 0;
    m_WordX = stop;
}

bool TextLayout::AddLineFeed(int i)
{
    EmitCollapsedQuad(i);
    m_Advances[i] = 0;
    AlignLine(m_LineWidth, m_LineStart, i - m_LineStart + 1);
    float recorded;
    if (m_FirstLine && m_Font->IsDynamic())
    {
        m_AscentShift = Round(m_Font->GetAscent() * (m_Font->GetSizeForLineHeight(m_LineHeight) / float(m_Font->GetFontSize()) - 1));
        MoveCharacters(m_LineStart, i, 0, m_AscentShift);
        m_FirstLine = false;
        recorded = m_BaseLineHeight + m_AscentShift;
        m_Pen.y += m_AscentShift + m_BaseLineHeight;
    }
    else
    {
        if (m_LineHeight > m_BaseLineHeight)
            MoveCharacters(m_LineStart, i, 0, m_LineHeight - m_BaseLineHeight);
        recorded = m_LineHeight;
        // A line with nothing taller than the base takes the height of the format at its line
        // feed, so an empty line inside a larger size keeps that size's height, say 20 instead of
        // 10. This needs m_FirstLine to be cleared, which only the dynamic font branches do.
        if (m_LineHeight == m_BaseLineHeight && !m_FirstLine)
            recorded = m_LineHeight = m_LineHeights[i];
        m_Pen.y += recorded;
    }
    m_Lines.push_back(Line{m_LineStart, recorded});
    m_LineHeight = m_BaseLineHeight;
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    // Tests whether another line of base height fits below. On failure the line marks keep
    // describing the line just finished.
    if (m_Pen.y + m_BaseLineHeight - m_AscentShift > m_Extents.y)
        return false;
    m_Pen.x = m_LineWidth = m_PendingWhitespace = 0;
    m_BreakIndex = m_WordStart = m_LineStart = i + 1;
    return true;
}

// The left edge mirrors AlignLine: for a width of 20 it is 0, -10 or -20. An alignment outside 0
// to 2 reports no width but keeps the height.
Rectf TextLayout::GetBounds() const
{
    const float height = m_Pen.y - m_AscentShift;
    const float w = Round(m_MaxLineWidth);
    switch (m_Alignment)
    {
        case 0: return Rectf{0, 0, w, height};
        case 1: return m_PixelCorrect ? Rectf{-Round(w / 2), 0, Round(w), height} : Rectf{-w / 2, 0, w, height};
        case 2: return Rectf{-w, 0, std::fabs(w), height};
        default: return Rectf{0, 0, 0, height};
    }
}
