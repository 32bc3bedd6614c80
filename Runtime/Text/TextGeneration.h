#pragma once

#include "Text/TextLayout.h"

#include "Foundation/Math/Color.h"
#include "Foundation/Math/Vector2.h"
#include "Foundation/Math/Vector3.h"

#include <string>
#include <vector>

class Font;

// What a script's text generator gets back from laying a text out into a rectangle, in y-up
// coordinates placed by an anchor and a pivot. The caller keeps it between populations.
struct TextGeneratorOutput
{
    struct Character
    {
        float x, y, advance;
    };
    struct LineInfo
    {
        int start, height;
    };
    std::vector<TextVertex> vertices;
    std::vector<Character> characters;
    std::vector<LineInfo> lines;
    bool success = false;
    Vector2f extents{0, 0};
    int vertexCount = 0;
};

enum TextFitMode
{
    kTextFitWrap = 0,        // wrap and stop at the height
    kTextFitUnbounded = 1,   // no limits; the extents become the text's rounded size
    kTextFitShrink = 2,      // smaller sizes until the text fits
    kTextFitGrow = 3,        // larger sizes while the text fits
    kTextFitBest = 4,        // one try, then grow if it fitted, else shrink
};

// Lays the text out into the extents (size 0: the font's own; shrinking and growing only with a
// dynamic font; other fit modes act as wrapping) and places it by the anchor (0..8, rows upper,
// middle, lower) and the pivot. Success stays false without a font, when no size fits and for
// extents that are not numbers.
void PopulateTextGenerator(TextGeneratorOutput& output, const std::string& text, Font* font, ColorRGBA32 color, int size,
                           int style, bool richText, int fitMode, int anchor, Vector2f extents, Vector2f pivot);

// The move that puts the anchor's point of a block of the extents at the pivot's point; the free
// height is what the block leaves of the extents' height.
Vector3f GetAnchorOffset(Vector2f extents, float freeHeight, int anchor, Vector2f pivot, bool pixelCorrect);
