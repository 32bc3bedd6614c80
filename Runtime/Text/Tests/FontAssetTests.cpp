/*
 * Makes bitmap and dynamic fonts through the fixture and checks what a font holds and answers:
 * defaults, glyph lookup, widths, line spacing, kerning pairs, the stored form and the conversion
 * of an old pixel scale. Glyph tables are set before the font is awoken, and the getters are asked
 * afterwards. The storage tests pass a font through bytes with WriteFont and ReadFont; the copy
 * comes back not yet awoken, so a test can look at the stored values themselves or awaken it to
 * see what loading changes. Where a refusal is expected, LogCapture collects the errors to
 * compare.
 */
#include "FontTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/SettingsTestSupport.h"

#include "ObjectModel/ClassRegistry.h"
#include "Textures/Texture2D.h"
#include "Transfer/TypeTree/TypeTree.h"

#include <cmath>

namespace
{
// The quad is as wide as the advance and 10 units tall; its height is negative because glyph
// rectangles run downwards from their top. An index of -1 leaves the entry unnumbered, to be
// numbered by its position in the table.
CharacterInfo Glyph(int index, float width, int size = 0, int style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    info.vert = Rectf{0, 0, width, -10};
    return info;
}

std::vector<uint8_t> WriteFont(Font& font) { return WriteObjectBytes(font); }

// Returns the font with its fields read but without calling OnLoadedOrCreated, so checks made at
// load have not touched the values yet. A test that needs a working font must make that call
// itself.
Font& ReadFont(const std::vector<uint8_t>& bytes)
{
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    ReadObjectBytes(bytes, font);
    return font;
}
} // namespace

TEST_F(FontTest, NewFontHasTheResetAndConstructorDefaults)
{
    Font& font = MakeBitmapFont({});
    EXPECT_EQ(font.GetKerning(), 1.0f);
    EXPECT_FLOAT_EQ(font.GetLineSpacingField(), 0.1f);
    EXPECT_EQ(font.GetCharacterSpacing(), 1);
    EXPECT_EQ(font.GetCharacterPadding(), 0);
    EXPECT_FLOAT_EQ(font.GetPixelScale(), 0.1f);
    EXPECT_EQ(font.GetTexWidth(), 256u);
    EXPECT_EQ(font.GetTexHeight(), 256u);
    EXPECT_EQ(font.GetCellSize(), 1);
    EXPECT_FALSE(font.HasCharacter('A'));
    Rectf vert, uv;
    // Starts as true so that the check below proves the call writes the flag even for a character
    // the font lacks.
    bool flipped = true;
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0.0f);
    EXPECT_FALSE(flipped);
}

TEST_F(FontTest, CharacterIndexFollowsCaseConversionAndStartOffset)
{
    // Conversion 0 subtracts the start offset, so 'A' (65) with offset 32 gives 33. Conversions 1
    // and 2 change the case of the low byte: 0x161 has the low byte 'a' and becomes 'A'. That byte
    // is signed, which is why 0xC1 (193) comes out as -63. With -2 the code passes through whole,
    // so 0x141 stays 0x141.
    struct Case
    {
        int convertCase, startOffset, ch, index;
    } cases[] = {
        {0, 0, 'a', 'a'},       {0, 0, 0x141, 0x141},   {0, 32, 'A', 33},        {1, 0, 'a', 'A'},   {1, 0, 'A', 'A'},
        {1, 0, 0x141, 'A'},     {1, 0, 0x161, 'A'},     {2, 0, 'A', 'a'},        {2, 0, 'Z', 'z'},   {2, 0, '[', '['},
        {2, 0, 0xC1, -63},      {1, 0, '{', '{'},       {-2, 0, 0x141, 0x141},
    };
    for (const Case& c : cases)
    {
        Font& font = MakeBitmapFont({}, c.convertCase, c.startOffset);
        EXPECT_EQ(font.GetCharacterIndex(c.ch), c.index) << "case " << c.convertCase << " offset " << c.startOffset << " ch " << c.ch;
    }
}

TEST_F(FontTest, GlyphTablesKeepTheLastAsciiEntryAndTheFirstCacheEntry)
{
    std::vector<CharacterInfo> rects = {Glyph('A', 5), Glyph('A', 7), Glyph(300, 3), Glyph(300, 4)};
    CharacterInfo unnumbered = Glyph(-1, 9);
    // Four entries exist already, so this adds codes 404, 405 and 406 and puts the unnumbered
    // glyph at position 7. Its index must then become 7, a value no other entry uses.
    while (rects.size() < 7)
        rects.push_back(Glyph(400 + int(rects.size()), 1));
    rects.push_back(unnumbered);   // position 7
    Font& font = MakeBitmapFont(rects);
    EXPECT_EQ(font.GetCharacterWidth('A'), 7.0f) << "the last ASCII entry wins";
    EXPECT_EQ(font.GetCharacterWidth(300), 3.0f) << "the first cache entry wins";
    EXPECT_EQ(font.GetCharacterRects()[7].index, 7);
    EXPECT_EQ(font.GetCharacterWidth(7), 9.0f);
    // Kerning multiplies the advance at lookup, so the width of 7 reads as 14 without the glyph
    // table being set again.
    font.SetKerning(2.0f);
    EXPECT_EQ(font.GetCharacterWidth('A'), 14.0f) << "the advance multiplier";
}

TEST_F(FontTest, BitmapFontWithStartOffsetAndUpperCaseConversionFindsItsGlyphs)
{
    // Entry i gets the width i + 1, so a width tells which entry was read: 'A' is 65, less the
    // offset 32 is entry 33, and that one is 34 wide.
    std::vector<CharacterInfo> rects(40);
    for (size_t i = 0; i < rects.size(); ++i)
        rects[i] = Glyph(-1, float(i + 1));
    Font& offset = MakeBitmapFont(rects, 0, 32);
    EXPECT_EQ(offset.GetCharacterWidth('A'), 34.0f) << "'A' reads entry 33";
    std::vector<CharacterInfo> upper = {Glyph('A', 6)};
    Font& converting = MakeBitmapFont(upper, 1);
    EXPECT_TRUE(converting.HasCharacter('a'));
    EXPECT_TRUE(converting.HasCharacter(0x141));
    EXPECT_FALSE(converting.HasCharacter('B'));
}

TEST_F(FontTest, SizeAndStyleOverridesOnBitmapFontsAreRefused)
{
    LogCapture log;
    Font& font = MakeBitmapFont({Glyph('A', 5)});
    // The refusal is not fatal: the size and style are ignored with one logged error, and the
    // glyph's plain width of 5 is still returned.
    EXPECT_EQ(font.GetCharacterWidth('A', 20, 1), 5.0f);
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_EQ(LoggedErrors()[0], "Font size and style overrides are only supported for dynamic fonts.");
    font.SetFontNames({"Other"});
    EXPECT_EQ(LoggedErrors().back(), "Font.names can only be set for dynamic fonts.");
}

TEST_F(FontTest, LineSpacingScalesWithSizeOnlyWhenBothSizesAreKnown)
{
    Font& font = MakeBitmapFont({});
    font.SetLineSpacing(20);
    EXPECT_EQ(font.GetLineSpacing(0), 20.0f);
    EXPECT_EQ(font.GetLineSpacing(32), 20.0f) << "font size 0";
    // From here the spacing scales by requested size over font size: 20 * 32 / 16 = 40.
    // GetSizeForLineHeight goes the other way, 40 * 16 / 20 = 32. Before this call the font size
    // is 0 and the spacing stays unscaled.
    font.SetFontSize(16);
    EXPECT_EQ(font.GetLineSpacing(32), 40.0f);
    EXPECT_EQ(font.GetSizeForLineHeight(40.0f), 32.0f);
}

TEST_F(FontTest, KerningPairsMatchOnTheLowBytesOfBothCodes)
{
    Font& font = MakeBitmapFont({});
    // Sorted by the signed low bytes: 'A'/'V', 'T'/'o', then 0xE9 (negative) sorts first.
    font.GetKerningPairs() = {{{0xE9, 'a'}, -3.0f}, {{'A', 'V'}, -1.5f}, {{'T', 'o'}, -2.0f}};
    float value = 0;
    EXPECT_TRUE(font.GetKerningValue('A', 'V', value));
    EXPECT_EQ(value, -1.5f);
    EXPECT_TRUE(font.GetKerningValue(0x154, 'o', value)) << "0x154 shares the low byte of 'T'";
    EXPECT_EQ(value, -2.0f);
    EXPECT_TRUE(font.GetKerningValue(0xE9, 'a', value));
    EXPECT_EQ(value, -3.0f);
    // A pair is ordered: an entry for 'A' before 'V' says nothing about 'V' before 'A'.
    EXPECT_FALSE(font.GetKerningValue('V', 'A', value));
}

TEST_F(FontTest, StoredFormKeepsTheFieldsAndDropsADynamicFontsGlyphs)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 12, {"DejaVu Sans"});
    const uint16_t text[] = {'H', 'i'};
    // Glyphs have to be present before writing; otherwise the copy's empty table would not show
    // that storing drops them.
    ASSERT_TRUE(font.CacheFontForText(text, 2));
    ASSERT_FALSE(font.GetCharacterRects().empty());
    font.GetKerningPairs() = {{{'A', 'V'}, -1.0f}};
    font.SetAscent(11.5f);
    font.SetDefaultStyle(2);
    font.SetFontRenderingMode(1);
    Font& copy = ReadFont(WriteFont(font));
    EXPECT_TRUE(copy.IsDynamic());
    EXPECT_TRUE(copy.GetCharacterRects().empty()) << "a dynamic font's glyphs are never stored";
    EXPECT_EQ(copy.GetFontSize(), 12) << "the size goes out as a float and comes back whole";
    EXPECT_EQ(copy.GetFontData(), font.GetFontData());
    EXPECT_EQ(copy.GetFontNames(), font.GetFontNames());
    EXPECT_EQ(copy.GetAscent(), 11.5f);
    EXPECT_EQ(copy.GetDefaultStyle(), 2u);
    EXPECT_EQ(copy.GetFontRenderingMode(), 1);
    ASSERT_EQ(copy.GetKerningPairs().size(), 1u);
    EXPECT_EQ(copy.GetKerningPairs()[0].second, -1.0f);
    EXPECT_EQ(copy.GetTexture(), font.GetTexture());

    // The counterpart: a bitmap font's glyph table cannot be rendered again from font data, so it
    // has to survive the round trip.
    Font& bitmap = MakeBitmapFont({Glyph('A', 5), Glyph('B', 6)});
    Font& bitmapCopy = ReadFont(WriteFont(bitmap));
    ASSERT_EQ(bitmapCopy.GetCharacterRects().size(), 2u);
    EXPECT_EQ(bitmapCopy.GetCharacterRects()[1].width, 6.0f);
}

// A stored font's glyph spacing and padding are checked as it loads: a value outside 0 to 16 is
// refused with an error and the nearest bound kept, so its glyphs still find their place.
TEST_F(FontTest, StoredGlyphGapsOutsideTheirRangeAreRefusedAndBounded)
{
    struct Case
    {
        int spacing, padding;
        int keptSpacing, keptPadding;
        std::vector<std::string> errors;
    };
    // Covers both fields, both bounds and the two ends of the int range. The lowest int is written
    // as a subtraction because 2147483648 does not fit an int before the minus sign applies. When
    // both values are wrong, the spacing error comes before the padding error.
    const Case cases[] = {
        {1, 0x7fffffff, 1, 16, {"Font character padding 2147483647 is outside 0 to 16; 16 is used."}},
        {1000, 0, 16, 0, {"Font character spacing 1000 is outside 0 to 16; 16 is used."}},
        {-3, -2147483647 - 1, 0, 0,
         {"Font character spacing -3 is outside 0 to 16; 0 is used.",
          "Font character padding -2147483648 is outside 0 to 16; 0 is used."}},
        {16, 16, 16, 16, {}},
    };
    for (const Case& c : cases)
    {
        Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 12, {"DejaVu Sans"});
        // The values are set after MakeDynamicFont has awoken the font, so its load check has
        // already run and the bad numbers reach the stored bytes unchanged.
        font.SetCharacterSpacing(c.spacing);
        font.SetCharacterPadding(c.padding);
        Font& copy = ReadFont(WriteFont(font));
        // Capture begins after the font is made and read, so what it holds comes from the copy's
        // own load and the glyph caching after it.
        LogCapture log;
        copy.OnLoadedOrCreated(kDidLoadFromMainThread);
        EXPECT_EQ(LoggedErrors(), c.errors) << c.spacing << " " << c.padding;
        EXPECT_EQ(copy.GetCharacterSpacing(), c.keptSpacing);
        EXPECT_EQ(copy.GetCharacterPadding(), c.keptPadding);
        const uint16_t text[] = {'H', 'i'};
        EXPECT_TRUE(copy.CacheFontForText(text, 2)) << c.spacing << " " << c.padding;
        EXPECT_TRUE(copy.HasCharacter('H'));
        EXPECT_EQ(LoggedErrors().size(), c.errors.size()) << "the glyphs fit without a further error";
    }
}

TEST_F(FontTest, TypeTreeIsVersionFourWithTheStoredFieldOrder)
{
    Font& font = MakeBitmapFont({});
    TypeTree tree;
    // Type and name of the fields in stored order. Stored data follows this layout, so a field
    // added, moved, renamed or given another type has to show up here.
    const std::vector<std::string> expected = {
        "string m_Name", "int m_AsciiStartOffset", "float m_Kerning", "float m_LineSpacing", "int m_CharacterSpacing",
        "int m_CharacterPadding", "int m_ConvertCase", "PPtr<Material> m_DefaultMaterial", "vector m_CharacterRects",
        "PPtr<Texture> m_Texture", "map m_KerningValues", "float m_PixelScale", "vector m_FontData", "float m_FontSize",
        "float m_Ascent", "unsigned int m_DefaultStyle", "vector m_FontNames", "vector m_FallbackFonts", "int m_FontRenderingMode"};
    EXPECT_EQ(StoredFields(font, tree), expected);
    EXPECT_EQ(tree.m_Version, 4);
    const TypeTree* kerning = FindTypeTreeNodeByPath(tree, "m_KerningValues");
    ASSERT_NE(kerning, nullptr);
    EXPECT_EQ(kerning->m_MetaFlag & 1u, 1u);
    const TypeTree* rectIndex = FindTypeTreeNodeByPath(tree, "m_CharacterRects.Array.data.index");
    ASSERT_NE(rectIndex, nullptr);
    EXPECT_EQ(rectIndex->m_Type, "unsigned int");
}

TEST_F(FontTest, LegacyPixelScaleIsConvertedAgainstTheTextureWidth)
{
    Texture2D& texture = *CreateObjectFromCode<Texture2D>(kDidCopyOrCreate);
    ASSERT_TRUE(texture.InitTexture(128, 64, 1, 0, 1));
    // Built by hand because MakeBitmapFont awakens the font before returning, and the conversion
    // at load needs the texture, the negative scale and the glyphs in place by then.
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    font.Reset();
    font.SetTexture(PPtr<Texture>(&texture));
    font.SetPixelScale(-64.0f);   // new scale 64 / 128 = 0.5
    font.SetLineSpacing(10.0f);
    font.SetCharacterRects({Glyph('A', 4)});
    font.OnLoadedOrCreated(kDidLoadFromMainThread);
    EXPECT_EQ(font.GetPixelScale(), 0.5f);
    // At the new scale of 0.5 the line spacing of 10 and the advance of 4 both double, to 20 and
    // 8. The quad does not follow that factor: its height goes from -10 to -2.
    EXPECT_EQ(font.GetLineSpacingField(), 20.0f);
    EXPECT_EQ(font.GetCharacterWidth('A'), 8.0f);
    const Rectf& vert = font.GetCharacterRects()[0].vert;
    EXPECT_EQ(vert.width, 2.0f);
    EXPECT_EQ(vert.height, -2.0f);
}
