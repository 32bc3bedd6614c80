/*
 * Checks where TextLayout puts characters, by laying out short texts in fonts with simple metrics
 * and comparing pens, quads, indices and bounds with worked-out values. A test makes a font on the
 * fixture and hands it to RunLayout with a text and options; the layout and its vertices come back
 * in a LayoutRun. Characters, markup included, own four vertices each, so character i starts at
 * vertex 4 * i, and a layout that runs to its end adds one collapsed closing quad. Pens start at y
 * 0 and grow downwards by line. The last three tests take a dynamic font and compare with
 * reference or font metrics.
 */
#include "FontTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Text/TextLayout.h"

#include <cmath>
#include <string>

namespace
{
// A bitmap glyph whose quad starts at the pen and reaches 8 pixels up, with its own advance.
CharacterInfo LayoutGlyph(int ch, float advance, float quadWidth = -1)
{
    CharacterInfo info;
    info.index = ch;
    info.width = advance;
    // The glyph's y points up while layout y points down, so a top of 8 and a height of -8 become
    // -8 to 0 around a pen at y 0. The x of 1 keeps the quad apart from the pen, so mixing up the
    // two shows in the expected numbers.
    info.vert = Rectf{1, 8, quadWidth < 0 ? advance : quadWidth, -8};
    info.uv = Rectf{0.25f, 0.5f, 0.125f, 0.25f};
    return info;
}

// The test fonts' metrics, chosen here: 'a' and 'b' advance 10, the space 5, 'w' 40, 'x' 101,
// 'f' 10.4, the half-pixel space of 'h' 5.5; lines are 10 pixels apart.
Font& MakeLayoutFont(FontTest& test)
{
    Font& font = test.MakeBitmapFont({LayoutGlyph('a', 10), LayoutGlyph('b', 10), LayoutGlyph(' ', 5), LayoutGlyph('w', 40),
                                      LayoutGlyph('x', 101), LayoutGlyph('f', 10.4f)});
    // The spacing is both the step between lines and the height of a one-line text. The ascent
    // decides the size of the inline image in the quad tag test.
    font.SetLineSpacing(10);
    font.SetAscent(8);
    return font;
}

// One layout with its output. The vertex array is handed to the layout by RunLayout, and being
// declared first it is destroyed after the layout.
struct LayoutRun
{
    std::vector<TextVertex> vertices;
    TextLayout layout;
    bool result = false;
};

// The defaults switch the limits off: a wrap width of 0 does not wrap, and no test text comes near
// a height of 1e9. A size of 0 takes the font's own size, so a 16 pixel font at scale 2 gives text
// of 32.
struct LayoutOptions
{
    float wrapWidth = 0;
    float maxHeight = 1e9f;
    bool richText = false;
    int alignment = 0;
    int tabSize = 4;
    bool pixelCorrect = false;
    float scale = 1;
    int size = 0;
};

// Init must come before Layout, as it supplies the text, the limits and the vertex array. The
// length is passed explicitly, in UTF-16 units, and the text is white so that a colour tag's
// effect stands out. The result is false when the height limit stops the layout.
void RunLayout(LayoutRun& run, Font& font, const std::u16string& text, const LayoutOptions& o = {})
{
    run.layout.Init(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), font, ColorRGBA32{255, 255, 255, 255},
                    o.size, Vector2f{o.wrapWidth, o.maxHeight}, o.richText, 0, 1.0f, o.alignment, o.tabSize,
                    o.pixelCorrect, o.scale, run.vertices);
    run.result = run.layout.Layout(true);
}

// Compares without tolerance, which works because the expected edges are whole or half pixels and
// such values are exact in a float.
void ExpectLayoutRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

// The index counts every character of the source text, tags and line feeds too, not only the
// visible ones.
float PenX(const LayoutRun& run, int i) { return run.layout.GetPositions()[i].x; }
float PenY(const LayoutRun& run, int i) { return run.layout.GetPositions()[i].y; }
} // namespace

TEST_F(FontTest, EmptyTextIsOneClosingLineOfTheBaseHeight)
{
    Font& font = MakeLayoutFont(*this);
    LayoutRun run;
    RunLayout(run, font, u"");
    EXPECT_TRUE(run.result);
    // No characters, so only the closing quad's four vertices: 0 * 4 + 4.
    EXPECT_EQ(run.layout.GetVertexCount(), 4);
    ASSERT_EQ(run.vertices.size(), 4u);
    for (const TextVertex& v : run.vertices)
        EXPECT_EQ(v.position, (Vector3f{0, 0, 0}));
    ASSERT_EQ(run.layout.GetLines().size(), 1u);
    EXPECT_EQ(run.layout.GetLines()[0].start, 0);
    EXPECT_EQ(run.layout.GetLines()[0].height, 10.0f);
    const Rectf bounds = run.layout.GetBounds();
    ExpectLayoutRect(bounds, Rectf{0, 0, 0, 10});
    EXPECT_EQ(run.layout.GetMaterialCount(), 1);
    // The closing quad has vertices but no indices, so it draws nothing.
    EXPECT_TRUE(run.layout.GetIndices(0).empty());
}

TEST_F(FontTest, GlyphQuadsFollowThePenAndTheGlyphsRectangles)
{
    Font& font = MakeLayoutFont(*this);
    LayoutRun run;
    RunLayout(run, font, u"ab");
    ASSERT_TRUE(run.result);
    ASSERT_EQ(run.layout.GetVertexCount(), 12);
    // 'b' at pen 10: its quad from x 11 (1 to the right of the pen) to 21, from y -8 to 0.
    const TextVertex* b = &run.vertices[4];
    EXPECT_EQ(b[0].position, (Vector3f{11, -8, 0}));
    EXPECT_EQ(b[1].position, (Vector3f{21, -8, 0}));
    EXPECT_EQ(b[2].position, (Vector3f{21, 0, 0}));
    EXPECT_EQ(b[3].position, (Vector3f{11, 0, 0}));
    // Vertices run from the top left clockwise on screen. The top edge takes the larger v, 0.5 +
    // 0.25 = 0.75, because v grows upwards while y grows downwards.
    EXPECT_EQ(b[0].uv, (Vector2f{0.25f, 0.75f}));
    EXPECT_EQ(b[1].uv, (Vector2f{0.375f, 0.75f}));
    EXPECT_EQ(b[2].uv, (Vector2f{0.375f, 0.5f}));
    EXPECT_EQ(b[3].uv, (Vector2f{0.25f, 0.5f}));
    // Each quad is two triangles in the pattern 1 2 0, 2 3 0 plus its first vertex; for 'b' that
    // is 4, giving 5 6 4, 6 7 4. The closing quad at 8 to 11 does not appear.
    const std::vector<uint16_t> expected{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    EXPECT_EQ(run.layout.GetIndices(0), expected);
    EXPECT_EQ(run.layout.GetAdvances()[1], 10.0f);
    // The bounds come from advances and line height: 10 + 10 = 20 wide, although the quad of 'b'
    // reaches x 21.
    ExpectLayoutRect(run.layout.GetBounds(), Rectf{0, 0, 20, 10});
}

TEST_F(FontTest, TabsMoveToTheNextStopAndASizeBelowOneAddsNothing)
{
    Font& font = MakeBitmapFont({LayoutGlyph('3', 3), LayoutGlyph('4', 4), LayoutGlyph('5', 5), LayoutGlyph('b', 10)});
    font.SetLineSpacing(10);
    // Stops lie at multiples of tabSize in pixels, and a tab goes to the first one beyond the pen.
    // From 3 that is 4, but from 4, already on a stop, it is 8. Two tabs from 5 pass 8 and end at
    // 12.
    struct Case
    {
        const char16_t* text;
        int tabSize;
        float bX;
    } cases[] = {
        {u"3\tb", 4, 4}, {u"4\tb", 4, 8}, {u"5\tb", 4, 8}, {u"5\tb", 7, 7}, {u"5\t\tb", 4, 12}, {u"\tb", 4, 4},
        {u"5\tb", 0, 5},   // no stops: no advance, and no division by zero
    };
    for (const Case& c : cases)
    {
        LayoutRun run;
        LayoutOptions o;
        o.tabSize = c.tabSize;
        RunLayout(run, font, c.text, o);
        // 'b' is the last character in each case, so its pen shows where the tabs ended.
        const int b = int(std::u16string(c.text).size()) - 1;
        EXPECT_TRUE(run.result);
        EXPECT_EQ(PenX(run, b), c.bX) << "case " << (&c - cases);
        // The closing quad is included, since a bad tab advance would carry on into everything
        // after it.
        for (int i = 0; i < run.layout.GetVertexCount(); ++i)
            EXPECT_FALSE(std::isnan(run.vertices[i].position.x));
    }
}

TEST_F(FontTest, WrappingMovesTheWordThatDoesNotFitToTheNextLine)
{
    Font& font = MakeLayoutFont(*this);
    // In "aa bb" the first 'b' would span 25 to 35, past the width of 30, so its word moves down.
    // In "aaaa" the third 'a' would end at 30, past 25, and with no space to break at the word
    // itself is split.
    struct Case
    {
        const char16_t* text;
        float wrap;
        int alignment;
        std::vector<Vector2f> pens;
    } cases[] = {
        // The second word starts the next line at x 0.
        {u"aa bb", 30, 0, {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}}},
        // Centred: the first line by half its width before the space (20), the second by half of 20.
        {u"aa bb", 30, 1, {{-10, 0}, {0, 0}, {10, 0}, {-10, 10}, {0, 10}}},
        // A word longer than the width breaks before the first character that does not fit.
        {u"aaaa", 25, 0, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
        // A glyph wider than the width at the start of a line leaves an empty line above it.
        {u"w", 25, 0, {{0, 10}}},
    };
    for (const Case& c : cases)
    {
        LayoutRun run;
        LayoutOptions o;
        o.wrapWidth = c.wrap;
        o.alignment = c.alignment;
        RunLayout(run, font, c.text, o);
        EXPECT_TRUE(run.result);
        for (size_t i = 0; i < c.pens.size(); ++i)
        {
            EXPECT_EQ(PenX(run, int(i)), c.pens[i].x) << "case " << (&c - cases) << " character " << i;
            EXPECT_EQ(PenY(run, int(i)), c.pens[i].y) << "case " << (&c - cases) << " character " << i;
        }
        // Holds for each case, the single 'w' included: its first line is empty and its second
        // holds the glyph.
        EXPECT_EQ(run.layout.GetLines().size(), 2u);
    }
}

TEST_F(FontTest, KerningAppliesAcrossSpacesTabsAndLineFeeds)
{
    Font& font = MakeLayoutFont(*this);
    // The pair is ordered: 'a' followed by 'b' moves 'b' left by 2, while "ba" keeps its plain
    // advance of 10.
    font.GetKerningPairs() = {{{uint16_t('a'), uint16_t('b')}, -2.0f}};
    // Whitespace does not end a pair. "a b" gives 10 + 5 - 2 = 13, and after a line feed 'b'
    // starts at 0 - 2 = -2, left of the line's origin.
    struct Case
    {
        const char16_t* text;
        Vector2f b;
    } cases[] = {{u"ab", {8, 0}}, {u"a b", {13, 0}}, {u"a\tb", {10, 0}}, {u"a\nb", {-2, 10}}, {u"ba", {10, 0}}};
    for (const Case& c : cases)
    {
        LayoutRun run;
        RunLayout(run, font, c.text);
        const int last = int(std::u16string(c.text).size()) - 1;
        // the tab's stop lies at 12; the pair moves 'b' back by 2
        EXPECT_EQ((Vector2f{PenX(run, last), PenY(run, last)}), c.b) << "case " << (&c - cases);
    }
}

// The advance of 101 is odd, so half of it, 50.5, falls between two pixels and shows which way
// each value is rounded.
TEST_F(FontTest, CentringRoundsHalfPixelsOnlyWhenPixelCorrect)
{
    Font& font = MakeLayoutFont(*this);
    for (bool pixelCorrect : {true, false})
    {
        LayoutRun run;
        LayoutOptions o;
        o.alignment = 1;
        o.pixelCorrect = pixelCorrect;
        RunLayout(run, font, u"x", o);
        const float shift = pixelCorrect ? -50.0f : -50.5f;
        EXPECT_EQ(PenX(run, 0), shift);
        EXPECT_EQ(run.vertices[0].position.x, shift + 1);
        const Rectf bounds = run.layout.GetBounds();
        // The bounds do not follow the pen here: with pixelCorrect the same -50.5 becomes -51 for
        // the bounds and -50 for the pen.
        EXPECT_EQ(bounds.x, pixelCorrect ? -51.0f : -50.5f);
        EXPECT_EQ(bounds.width, 101.0f);
    }
    LayoutRun right;
    LayoutOptions o;
    o.alignment = 2;
    RunLayout(right, font, u"x", o);
    EXPECT_EQ(PenX(right, 0), -101.0f);
    ExpectLayoutRect(right.layout.GetBounds(), Rectf{-101, 0, 101, 10});
    // An alignment outside 0-2 aligns nothing and has no width.
    o.alignment = 7;
    LayoutRun other;
    RunLayout(other, font, u"x", o);
    EXPECT_EQ(PenX(other, 0), 0.0f);
    ExpectLayoutRect(other.layout.GetBounds(), Rectf{0, 0, 0, 10});
}

// 'f' rounds from 10.4 to 10 while the space keeps 5.5, so the second 'f' stands at 15.5 rather
// than on a whole pixel. The line spacing of 10.3 is rounded too. The comparisons allow for float
// error because 10.4 and 10.3 have no exact float value.
TEST_F(FontTest, PixelCorrectRoundsAdvancesButNotSpaces)
{
    Font& font = MakeBitmapFont({LayoutGlyph('f', 10.4f), LayoutGlyph(' ', 5.5f)});
    font.SetLineSpacing(10.3f);
    for (bool pixelCorrect : {true, false})
    {
        LayoutRun run;
        LayoutOptions o;
        o.pixelCorrect = pixelCorrect;
        RunLayout(run, font, u"f f", o);
        EXPECT_FLOAT_EQ(run.layout.GetAdvances()[0], pixelCorrect ? 10.0f : 10.4f);
        EXPECT_FLOAT_EQ(run.layout.GetAdvances()[1], 5.5f);
        EXPECT_FLOAT_EQ(PenX(run, 2), pixelCorrect ? 15.5f : 15.9f);
        EXPECT_FLOAT_EQ(run.layout.GetBaseLineHeight(), pixelCorrect ? 10.0f : 10.3f);
    }
}

TEST_F(FontTest, MarkupCharactersKeepCollapsedQuadsAndTheirFormatApplies)
{
    Font& font = MakeLayoutFont(*this);
    LayoutRun run;
    LayoutOptions o;
    o.richText = true;
    const std::u16string text = u"<color=red>a</color>b";
    RunLayout(run, font, text, o);
    ASSERT_TRUE(run.result);
    // Markup keeps its vertices, so source indices and vertex indices stay in step: 21 characters
    // give 84 vertices, plus 4 for the closing quad.
    EXPECT_EQ(run.layout.GetVertexCount(), int(text.size()) * 4 + 4);
    // The opening tag is characters 0 to 10. Its quads collapse at the origin because the pen has
    // not moved yet.
    for (int k = 0; k < 11; ++k)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(run.vertices[k * 4 + v].position, (Vector3f{0, 0, 0}));
    // 'a' (character 11) is red and at x 0; 'b' (character 20) is white and at x 10.
    EXPECT_EQ(run.vertices[44].color, (ColorRGBA32{255, 0, 0, 255}));
    EXPECT_EQ(run.vertices[44].position, (Vector3f{1, -8, 0}));
    EXPECT_EQ(run.vertices[80].color, (ColorRGBA32{255, 255, 255, 255}));
    EXPECT_EQ(PenX(run, 20), 10.0f);

    // Tags that do not nest are not interpreted: every character is a glyph (here of advance 0,
    // as the font has no such glyphs) and 'a' keeps the initial colour.
    LayoutRun broken;
    RunLayout(broken, font, u"<color=red>a</b>", o);
    EXPECT_TRUE(broken.layout.GetFormatChanges().empty());
    EXPECT_EQ(broken.vertices[44].color, (ColorRGBA32{255, 255, 255, 255}));
    // All 16 characters get six indices, the tags' letters included. Interpreted tags would have
    // left indices for 'a' alone.
    EXPECT_EQ(broken.layout.GetIndices(0).size(), 16u * 6);
}

TEST_F(FontTest, MaterialTagsChooseIndexListsUpToEight)
{
    Font& font = MakeLayoutFont(*this);
    LayoutOptions o;
    o.richText = true;
    LayoutRun run;
    RunLayout(run, font, u"<material=2>a</material>b", o);
    // The count is the highest material used plus one, so list 1 exists although no character
    // chose it.
    EXPECT_EQ(run.layout.GetMaterialCount(), 3);
    // The opening tag has 12 characters, so 'a' begins at vertex 48.
    const std::vector<uint16_t> a{49, 50, 48, 50, 51, 48};
    EXPECT_EQ(run.layout.GetIndices(2), a);
    EXPECT_EQ(run.layout.GetIndices(0).size(), 6u);

    // The capture has to exist before the layout runs, or the message is missed.
    LogCapture log;
    LayoutRun tooMany;
    RunLayout(tooMany, font, u"<material=8>a</material>", o);
    EXPECT_NE(log.AllText().find("Only 8 materials are allowed per TextMesh."), std::string::npos);
    // Valid numbers are 0 to 7. With 8 the tag still disappears from the text but changes nothing,
    // so 'a' stays in list 0.
    EXPECT_EQ(tooMany.layout.GetMaterialCount(), 1);
    EXPECT_EQ(tooMany.layout.GetIndices(0).size(), 6u);
}

TEST_F(FontTest, InlineImageReplacesTheTagsLastQuad)
{
    Font& font = MakeLayoutFont(*this);
    LayoutOptions o;
    o.richText = true;
    LayoutRun run;
    const std::u16string text = u"<quad width=0.5>a";
    RunLayout(run, font, text, o);
    ASSERT_TRUE(run.result);
    // Ascent 8, width half the height: a 4 x 8 quad standing on the ascent line.
    const TextVertex* image = &run.vertices[15 * 4];
    EXPECT_EQ(image[0].position, (Vector3f{0, 0, 0}));
    EXPECT_EQ(image[1].position, (Vector3f{4, 0, 0}));
    EXPECT_EQ(image[2].position, (Vector3f{4, 8, 0}));
    EXPECT_EQ(image[3].position, (Vector3f{0, 8, 0}));
    EXPECT_EQ(image[0].uv, (Vector2f{0, 1}));
    EXPECT_EQ(image[2].uv, (Vector2f{0.5f, 0}));
    EXPECT_EQ(PenX(run, 16), 4.0f);
    const std::vector<uint16_t> expected{61, 62, 60, 62, 63, 60, 65, 66, 64, 66, 67, 64};
    EXPECT_EQ(run.layout.GetIndices(0), expected);
}

TEST_F(FontTest, HeightLimitStopsTheLayout)
{
    Font& font = MakeLayoutFont(*this);
    LayoutOptions o;
    // Room for one line of 10 but not for a second, which would end at 20.
    o.maxHeight = 15;
    LayoutRun stopped;
    RunLayout(stopped, font, u"a\nb", o);
    EXPECT_FALSE(stopped.result);
    // 'a' and the line feed keep their quads. A stopped layout has no closing quad, or there would
    // be 12 vertices.
    EXPECT_EQ(stopped.layout.GetVertexCount(), 8);

    LayoutRun fits;
    RunLayout(fits, font, u"ab", o);
    EXPECT_TRUE(fits.result);

    // A wrapped word past the limit is taken back.
    o.wrapWidth = 30;
    LayoutRun wrapped;
    RunLayout(wrapped, font, u"aa bb", o);
    EXPECT_FALSE(wrapped.result);
    // The two 'a' and the space remain, 3 * 4 vertices; the word that wrapped onto the second line
    // is gone.
    EXPECT_EQ(wrapped.layout.GetVertexCount(), 12);

    // Less than one line, so not even the first character is kept.
    o.maxHeight = 5;
    LayoutRun none;
    RunLayout(none, font, u"a", o);
    EXPECT_FALSE(none.result);
    EXPECT_EQ(none.layout.GetVertexCount(), 0);
}

// Indices are 16 bits wide and can address 65536 vertices, which four per character use up
// quickly. Cutting is not a failure: the result stays true and the closing quad is still added, at
// the end of the shortened text.
TEST_F(FontTest, TextsPastTheLimitAreCut)
{
    Font& font = MakeLayoutFont(*this);
    LayoutRun run;
    RunLayout(run, font, std::u16string(TextLayout::kMaxCharacters + 10, u'a'));
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.layout.GetCharacterCount(), TextLayout::kMaxCharacters);
    EXPECT_EQ(run.vertices.size(), size_t(TextLayout::kMaxCharacters) * 4 + 4);
    EXPECT_EQ(run.vertices.back().position.x, float(TextLayout::kMaxCharacters) * 10.0f);
}

TEST_F(FontTest, DynamicGlyphQuadsMatchFreeTypesMetrics)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    LayoutRun run;
    RunLayout(run, font, u"AV");
    ASSERT_TRUE(run.result);
    const ReferenceGlyph a = RenderReferenceGlyph(DejaVuPath("DejaVuSans.ttf"), 'A', 16);
    const ReferenceGlyph v = RenderReferenceGlyph(DejaVuPath("DejaVuSans.ttf"), 'V', 16);
    const float ascent = font.GetAscent();
    // The advance is rounded to the nearest pixel although pixelCorrect is off, and no kerning is
    // added between the two letters.
    const float vx = std::floor(a.advance + 0.5f);
    EXPECT_EQ(PenX(run, 1), vx);
    // The quad's top edge lies at the glyph's top below the ascent line; its bottom rows below.
    const TextVertex* quad = &run.vertices[4];
    EXPECT_FLOAT_EQ(quad[0].position.x, vx + v.left);
    EXPECT_FLOAT_EQ(quad[0].position.y, ascent - v.top);
    EXPECT_FLOAT_EQ(quad[2].position.x, vx + v.left + v.width);
    EXPECT_FLOAT_EQ(quad[2].position.y, ascent - v.top + v.rows);
}

TEST_F(FontTest, DoubledSizeOnTheFirstLineMovesItDownByTheAscent)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    LayoutOptions o;
    o.richText = true;
    LayoutRun run;
    RunLayout(run, font, u"<size=32>a</size>", o);
    ASSERT_TRUE(run.result);
    // At 32 the ascent is twice that of the 16 pixel font, so the first line moves down by the
    // difference, one font ascent. The glyph's pen, at character 9 after the tag, moves by the
    // same amount.
    EXPECT_FLOAT_EQ(run.layout.GetAscentShift(), font.GetAscent());
    EXPECT_FLOAT_EQ(PenY(run, 9), font.GetAscent());
    const Rectf bounds = run.layout.GetBounds();
    EXPECT_FLOAT_EQ(bounds.height, run.layout.GetBaseLineHeight());
}

TEST_F(FontTest, SizeTagsAreScaledOnceByTheParser)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    LayoutOptions o;
    o.richText = true;
    o.scale = 2;
    LayoutRun run;
    RunLayout(run, font, u"<size=10>a</size>b", o);
    // The tag's 10 at scale 2 is 20 pixels, the smallest size of the text (the text's own is 32).
    EXPECT_FLOAT_EQ(run.layout.GetBaseLineHeight(), font.GetLineSpacingField() * 20.0f / 16.0f);
}
