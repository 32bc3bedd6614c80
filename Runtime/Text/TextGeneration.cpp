#include "Text/TextGeneration.h"

#include "Text/Font.h"
#include "Text/UTF16String.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Growing stops here: a text that fits at every size (an empty one, or extents too tall to fill)
// would otherwise be laid out again without end. A start size above it is laid out as it is.
const int kLargestFitSize = 1000;

float RoundAnchorValue(float v) { return std::floor(v + 0.5f); }

// The largest size between a size that fits (0: none known) and a larger one that does not,
// found by halving the range: a text that fits at a size fits at every smaller one, so this is
// the size stepping by one from either end reaches, in a number of layouts that grows with the
// logarithm of the range instead of with the range.
template <class Fits> int LargestFittingSize(int fitting, int failing, Fits fits)
{
    while (failing - fitting > 1)
    {
        const int middle = fitting + (failing - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            failing = middle;
    }
    return fitting;
}
} // namespace

Vector3f GetAnchorOffset(Vector2f extents, float freeHeight, int anchor, Vector2f pivot, bool pixelCorrect)
{
    float x = 0, y = 0;
    if (anchor >= 0 && anchor <= 8)
    {
        const int column = anchor % 3, row = anchor / 3;
        x = column == 0 ? 0 : column == 1 ? extents.x / 2 : extents.x;
        y = row == 0 ? 0 : row == 1 ? freeHeight / 2 : freeHeight;
        if (pixelCorrect)
        {
            x = RoundAnchorValue(x);
            y = RoundAnchorValue(y);
        }
    }
    return Vector3f{x - extents.x * pivot.x, y - extents.y * (1 - pivot.y), 0};
}

void PopulateTextGenerator(TextGeneratorOutput& output, const std::string& text, Font* font, ColorRGBA32 color, int size,
                           int style, bool richText, int fitMode, int anchor, Vector2f extents, Vector2f pivot)
{
    output.success = false;
    output.vertexCount = 0;
    output.vertices.clear();
    output.characters.clear();
    output.lines.clear();
    if (!font || std::isnan(extents.x) || std::isnan(extents.y) || std::isnan(pivot.x) || std::isnan(pivot.y))
        return;
    const int alignment = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
    if (size == 0)
        size = font->GetFontSize();
    if (size <= 0)
        return;
    int mode = fitMode >= kTextFitWrap && fitMode <= kTextFitBest ? fitMode : kTextFitWrap;
    if (mode >= kTextFitShrink && !font->IsDynamic())
        mode = kTextFitWrap;

    const UTF16String units(text);
    const int length = std::min(units.length, int(TextLayout::kMaxCharacters));
    const Vector2f layoutExtents = mode == kTextFitUnbounded ? Vector2f{FLT_MAX, FLT_MAX} : extents;
    std::vector<TextVertex>& vertices = output.vertices;

    TextLayout layout;
    int laidOutSize = 0;
    bool laidOutChecked = false;
    // Lays the text out at one size; true when it fits.
    auto layOutAt = [&](int at, bool checkHeight) {
        laidOutSize = at;
        laidOutChecked = checkHeight;
        layout = TextLayout();
        vertices.clear();
        vertices.reserve(size_t(4 * length + 4));
        layout.Init(units.text, units.length, *font, color, size, layoutExtents, richText, style, 1.0f, alignment, 4, false,
                    float(at) / float(size), vertices);
        return layout.Layout(checkHeight);
    };
    auto fitsAt = [&](int at) { return layOutAt(at, true); };
    // Ends on the height-checked layout at the size a search found (laid out again unless it was
    // the last one tried).
    auto finishAt = [&](int at) {
        if (laidOutSize != at || !laidOutChecked)
            layOutAt(at, true);
    };

    if (mode == kTextFitShrink || mode == kTextFitGrow || mode == kTextFitBest)
    {
        // The start size first: shrinking and the best fit check the height, growing's first
        // try does not (a text overflowing there is the result).
        const bool ok = layOutAt(size, mode != kTextFitGrow);
        if (!ok && mode != kTextFitGrow)
        {
            // Shrinking: the largest smaller size that fits; none down to 1 leaves no output.
            const int fitting = LargestFittingSize(0, size, fitsAt);
            if (fitting == 0)
                return;
            finishAt(fitting);
        }
        else if (ok && mode != kTextFitShrink && size < kLargestFitSize)
        {
            // Growing: the size before the first larger one that does not fit, at most the
            // largest fit size.
            finishAt(LargestFittingSize(size, kLargestFitSize + 1, fitsAt));
        }
    }
    else
        layOutAt(size, false);

    // A first line taller than the extents is placed from the top.
    if (layout.GetBaseLineHeight() > extents.y && anchor >= 3 && anchor <= 8)
        anchor %= 3;
    const Rectf bounds = layout.GetBounds();
    output.extents = extents;
    if (mode == kTextFitUnbounded)
        output.extents = Vector2f{std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f)};
    const Vector3f offset = GetAnchorOffset(output.extents, std::max(0.0f, output.extents.y - bounds.height), anchor, pivot, false);

    for (TextVertex& v : vertices)
        v.position = Vector3f{v.position.x + offset.x, -(v.position.y + offset.y), v.position.z + offset.z};
    const std::vector<Vector2f>& pens = layout.GetPositions();
    const std::vector<float>& advances = layout.GetAdvances();
    output.characters.reserve(pens.size());
    for (size_t i = 0; i < pens.size(); ++i)
        output.characters.push_back(
            TextGeneratorOutput::Character{pens[i].x + offset.x, -(pens[i].y + offset.y), i < advances.size() ? advances[i] : 0.0f});
    for (const TextLayout::Line& line : layout.GetLines())
        output.lines.push_back(TextGeneratorOutput::LineInfo{line.start, int(line.height)});
    output.vertexCount = layout.GetVertexCount();
    output.success = true;
}
