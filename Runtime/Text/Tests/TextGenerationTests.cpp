#include "FontTestSupport.h"

#include "Text/TextGeneration.h"
#include "Text/TextMeshGenerator.h"
#include "Text/UTF16String.h"

#include <algorithm>
#include <cmath>

namespace
{
CharacterInfo PopulationGlyph(int ch, float advance)
{
    CharacterInfo info;
    info.index = ch;
    info.width = advance;
    info.vert = Rectf{0, 0, advance, -8};
    return info;
}

class TextGenerationTest : public FontTest
{
public:
    void TearDown() override
    {
        TextMeshGenerator::Flush();
        FontTest::TearDown();
    }
    // Glyphs 'a' and 'b' of advance 10 and 8 rows, lines 10 apart.
    Font& BitmapFont()
    {
        Font& font = MakeBitmapFont({PopulationGlyph('a', 10), PopulationGlyph('b', 10)});
        font.SetLineSpacing(10);
        font.SetFontSize(10);
        return font;
    }
};

TextGeneratorOutput Populate(Font& font, const char* text, int fitMode, int anchor, Vector2f extents, Vector2f pivot = {0, 1},
                             int size = 0)
{
    TextGeneratorOutput out;
    PopulateTextGenerator(out, text, &font, ColorRGBA32{255, 255, 255, 255}, size, 0, false, fitMode, anchor, extents, pivot);
    return out;
}

struct Span
{
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

Span SpanOf(const TextGeneratorOutput& out)
{
    Span s;
    for (int v = 0; v < out.vertexCount; ++v)
    {
        const Vector3f& p = out.vertices[size_t(v)].position;
        s.left = std::min(s.left, p.x);
        s.right = std::max(s.right, p.x);
        s.bottom = std::min(s.bottom, p.y);
        s.top = std::max(s.top, p.y);
    }
    return s;
}

// Whether the text fits the extents at a size when laid out from a start size, as the fit modes
// lay it out: the start's size scaled, the height checked (or not, for growing's first try).
bool FitsAt(Font& font, const std::string& text, int start, int at, Vector2f extents, bool checkHeight = true)
{
    const UTF16String units(text);
    std::vector<TextVertex> vertices;
    TextLayout layout;
    layout.Init(units.text, units.length, font, ColorRGBA32{255, 255, 255, 255}, start, extents, false, 0, 1.0f, 0, 4, false,
                float(at) / float(start), vertices);
    return layout.Layout(checkHeight);
}

// The size each fit mode ends on, stepping one size at a time from the start: shrinking down to
// the first size that fits (0: none), growing up to the size before the first that does not fit
// (or the first fitting size from 1000 on), the best fit growing from a start that fits and
// shrinking from one that does not.
int WalkedShrink(Font& font, const std::string& text, int start, int from, Vector2f extents)
{
    for (int at = from; at > 0; --at)
        if (FitsAt(font, text, start, at, extents))
            return at;
    return 0;
}

int WalkedGrow(Font& font, const std::string& text, int start, Vector2f extents)
{
    int at = start;
    while (at < 1000 && FitsAt(font, text, start, at + 1, extents))
        ++at;
    return at < 1000 ? at : 1000;
}

int WalkedSize(Font& font, const std::string& text, int mode, int start, Vector2f extents)
{
    if (mode == kTextFitShrink)
        return WalkedShrink(font, text, start, start, extents);
    if (mode == kTextFitGrow)
        return FitsAt(font, text, start, start, extents, false) ? WalkedGrow(font, text, start, extents) : start;
    return FitsAt(font, text, start, start, extents) ? WalkedGrow(font, text, start, extents)
                                                     : WalkedShrink(font, text, start, start - 1, extents);
}

bool SameVertices(const TextGeneratorOutput& a, const TextGeneratorOutput& b)
{
    if (a.vertexCount != b.vertexCount)
        return false;
    for (int v = 0; v < a.vertexCount; ++v)
        if (!(a.vertices[size_t(v)].position == b.vertices[size_t(v)].position))
            return false;
    return true;
}
} // namespace

TEST(TextGenerationAnchorOffset, ColumnsRowsPivotAndRounding)
{
    struct Case
    {
        int anchor;
        Vector2f pivot;
        bool pixelCorrect;
        Vector3f expected;
    };
    // Extents (100, 50), free height 21: columns at 0, 50, 100, rows at 0, 10.5, 21; the pivot
    // moves by -100 px and -50 (1 - py).
    const Case cases[] = {
        {0, {0, 1}, false, {0, 0, 0}},         {1, {0, 1}, false, {50, 0, 0}},     {2, {0, 1}, false, {100, 0, 0}},
        {3, {0, 1}, false, {0, 10.5f, 0}},     {7, {0, 1}, false, {50, 21, 0}},    {8, {0, 1}, false, {100, 21, 0}},
        {4, {0, 1}, true, {50, 11, 0}},        {9, {0, 1}, false, {0, 0, 0}},      {-1, {0, 1}, false, {0, 0, 0}},
        {0, {0.5f, 0.5f}, false, {-50, -25, 0}}, {8, {1, 0}, false, {0, -29, 0}},
    };
    for (const Case& c : cases)
    {
        const Vector3f got = GetAnchorOffset(Vector2f{100, 50}, 21, c.anchor, c.pivot, c.pixelCorrect);
        EXPECT_EQ(got, c.expected) << "anchor " << c.anchor;
    }
}

TEST_F(TextGenerationTest, PivotAndAnchorPlaceTheTextInYUpCoordinates)
{
    Font& font = BitmapFont();
    // Pivot in the middle of (100, 50), anchor upper left: the first line's top at y = 25, its
    // left edge at x = -50.
    const TextGeneratorOutput out = Populate(font, "ab", kTextFitWrap, 0, Vector2f{100, 50}, Vector2f{0.5f, 0.5f});
    ASSERT_TRUE(out.success);
    const Span s = SpanOf(out);
    EXPECT_EQ(s.left, -50.0f);
    EXPECT_EQ(s.top, 25.0f);
    EXPECT_EQ(s.right, -30.0f);
    EXPECT_EQ(s.bottom, 17.0f);
    ASSERT_EQ(out.characters.size(), 3u);
    EXPECT_EQ(out.characters[1].x, -40.0f);
    EXPECT_EQ(out.characters[1].y, 25.0f);
    EXPECT_EQ(out.characters[1].advance, 10.0f);
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].start, 0);
    EXPECT_EQ(out.lines[0].height, 10);
    EXPECT_EQ(out.extents, (Vector2f{100, 50}));

    // Lower right with a bottom-left pivot: the line stands in the extents' bottom-right corner
    // (its glyphs end 2 above the line's bottom).
    const Span lower = SpanOf(Populate(font, "ab", kTextFitWrap, 8, Vector2f{100, 50}, Vector2f{0, 0}));
    EXPECT_EQ(lower.right, 100.0f);
    EXPECT_EQ(lower.bottom, 2.0f);

    // Unbounded: the extents become the text's rounded size.
    EXPECT_EQ(Populate(font, "abab", kTextFitUnbounded, 0, Vector2f{5, 5}).extents, (Vector2f{40, 10}));
}

TEST_F(TextGenerationTest, FitModesOnABitmapFontAndOutOfRangeModesWrap)
{
    Font& font = BitmapFont();
    const TextGeneratorOutput wrapped = Populate(font, "ab ab ab", kTextFitWrap, 0, Vector2f{30, 100});
    ASSERT_TRUE(wrapped.success);
    EXPECT_EQ(wrapped.lines.size(), 3u);
    for (int mode : {int(kTextFitShrink), int(kTextFitGrow), int(kTextFitBest), 5, -1, 1000})
    {
        const TextGeneratorOutput out = Populate(font, "ab ab ab", mode, 0, Vector2f{30, 100});
        EXPECT_TRUE(out.success) << "mode " << mode;
        EXPECT_TRUE(SameVertices(out, wrapped)) << "mode " << mode;
    }
    // No font, or extents that are no number: no output.
    TextGeneratorOutput none;
    PopulateTextGenerator(none, "ab", nullptr, ColorRGBA32{255, 255, 255, 255}, 0, 0, false, 0, 0, Vector2f{30, 30}, Vector2f{0, 1});
    EXPECT_FALSE(none.success);
    const TextGeneratorOutput nan = Populate(font, "ab", kTextFitWrap, 0, Vector2f{NAN, 30});
    EXPECT_FALSE(nan.success);
    EXPECT_EQ(nan.vertexCount, 0);
}

TEST_F(TextGenerationTest, DynamicFontsShrinkAndGrowToTheExtents)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    // DejaVu Sans's line at 16 pixels: ascender and descender, 1.164 em.
    font.SetLineSpacing(18.6f);
    // A text that never fits: every size down to 1 fails, and so does the population.
    EXPECT_FALSE(Populate(font, "Ride", kTextFitShrink, 0, Vector2f{200, 0.5f}, Vector2f{0, 1}, 20).success);

    // Shrinking to a height of 12 ends on a line that fits.
    const TextGeneratorOutput shrunk = Populate(font, "Ride", kTextFitShrink, 0, Vector2f{200, 12}, Vector2f{0, 1}, 20);
    ASSERT_TRUE(shrunk.success);
    ASSERT_EQ(shrunk.lines.size(), 1u);
    EXPECT_LE(shrunk.lines[0].height, 12);

    // Growing into a height of 40 from size 10 ends taller than at the start, still fitting.
    const TextGeneratorOutput start = Populate(font, "Ride", kTextFitWrap, 0, Vector2f{1000, 40}, Vector2f{0, 1}, 10);
    const TextGeneratorOutput grown = Populate(font, "Ride", kTextFitGrow, 0, Vector2f{1000, 40}, Vector2f{0, 1}, 10);
    ASSERT_TRUE(grown.success);
    EXPECT_GT(grown.lines[0].height, start.lines[0].height);
    EXPECT_LE(grown.lines[0].height, 40);
    // The best fit tries once, then grows as well.
    const TextGeneratorOutput best = Populate(font, "Ride", kTextFitBest, 0, Vector2f{1000, 40}, Vector2f{0, 1}, 10);
    EXPECT_EQ(best.lines[0].height, grown.lines[0].height);

    // A text already overflowing at the start size keeps that first result.
    const TextGeneratorOutput over = Populate(font, "Ride Ride", kTextFitGrow, 0, Vector2f{30, 10}, Vector2f{0, 1}, 20);
    const TextGeneratorOutput first = Populate(font, "Ride Ride", kTextFitWrap, 0, Vector2f{30, 10}, Vector2f{0, 1}, 20);
    EXPECT_TRUE(over.success);
    EXPECT_TRUE(SameVertices(over, first));

    // An empty text fits at any size: growing stops instead of searching without end.
    EXPECT_TRUE(Populate(font, "", kTextFitGrow, 0, Vector2f{100, 100}).success);

    // The limit on growing does not refuse a start size above it: every mode lays the text out.
    for (int mode : {int(kTextFitWrap), int(kTextFitUnbounded), int(kTextFitShrink), int(kTextFitGrow), int(kTextFitBest)})
        EXPECT_TRUE(Populate(font, "", mode, 0, Vector2f{100, 100}, Vector2f{0, 1}, 1200).success) << "mode " << mode;
}

// A bitmap font given a start size above the largest size growing reaches lays its text out as at
// any other size (its glyphs keep their own size).
TEST_F(TextGenerationTest, StartSizesAboveTheLargestGrowingSizeAreLaidOut)
{
    Font& font = BitmapFont();
    for (int mode : {int(kTextFitWrap), int(kTextFitUnbounded), int(kTextFitGrow)})
    {
        const TextGeneratorOutput large = Populate(font, "ab", mode, 0, Vector2f{1000, 1000}, Vector2f{0, 1}, 1200);
        ASSERT_TRUE(large.success) << "mode " << mode;
        EXPECT_TRUE(SameVertices(large, Populate(font, "ab", mode, 0, Vector2f{1000, 1000}, Vector2f{0, 1}, 20))) << "mode " << mode;
    }
}

// Shrinking, growing and the best fit end on the size that stepping one size at a time reaches,
// with the same layout as wrapping at that size.
TEST_F(TextGenerationTest, FitModesEndOnTheSizeSteppingReaches)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    font.SetLineSpacing(18.6f);
    const char* const texts[] = {"Hello world", "Ride the hill, mind the jump and land it", "a\nbb ccc\ndddd eeeee", "Supercalifragilistic"};
    const Vector2f boxes[] = {{200, 12}, {60, 40}, {30, 100}, {240, 90}, {80, 25}, {4, 4}};
    for (const char* text : texts)
        for (const Vector2f& box : boxes)
            for (int start : {17, 45})
                for (int mode : {int(kTextFitShrink), int(kTextFitGrow), int(kTextFitBest)})
                {
                    const int walked = WalkedSize(font, text, mode, start, box);
                    const TextGeneratorOutput out = Populate(font, text, mode, 0, box, Vector2f{0, 1}, start);
                    SCOPED_TRACE(::testing::Message() << "\"" << text << "\" in " << box.x << " x " << box.y << " from " << start
                                                      << ", mode " << mode << ", walked to " << walked);
                    ASSERT_EQ(out.success, walked != 0);
                    if (walked == 0 || !FitsAt(font, text, walked, walked, box))
                        continue;
                    const TextGeneratorOutput wrapped = Populate(font, text, kTextFitWrap, 0, box, Vector2f{0, 1}, walked);
                    EXPECT_TRUE(SameVertices(out, wrapped));
                    EXPECT_EQ(out.lines.size(), wrapped.lines.size());
                }
}

// A start size far above what the extents hold: every size above 34 has a line taller than 40
// (18.6 / 16 of the size), so shrinking from 100000 ends where shrinking from 60 does; into
// 1 x 1 nothing fits. Both come back after a few layouts, not one for each size, and the font
// is asked for no glyph of a size whose line does not fit.
TEST_F(TextGenerationTest, ShrinkingFromAHugeSizeEndsWhereSteppingWould)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    font.SetLineSpacing(18.6f);
    for (int mode : {int(kTextFitShrink), int(kTextFitBest)})
    {
        EXPECT_FALSE(Populate(font, "Hello world", mode, 0, Vector2f{1, 1}, Vector2f{0, 1}, 100000).success) << "mode " << mode;
        const int walked = WalkedShrink(font, "Hello world", 60, 60, Vector2f{200, 40});
        ASSERT_GT(walked, 0);
        const TextGeneratorOutput out = Populate(font, "Hello world", mode, 0, Vector2f{200, 40}, Vector2f{0, 1}, 100000);
        ASSERT_TRUE(out.success) << "mode " << mode;
        EXPECT_TRUE(SameVertices(out, Populate(font, "Hello world", kTextFitWrap, 0, Vector2f{200, 40}, Vector2f{0, 1}, walked)))
            << "mode " << mode;
    }
    int largest = 0;
    for (const CharacterInfo& glyph : font.GetCharacterRects())
        largest = std::max(largest, glyph.size);
    EXPECT_LE(largest, 34);
}
