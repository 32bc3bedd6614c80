/*
 * Renders single glyphs through Font::RenderGlyph and compares them pixel by pixel with FreeType's
 * own output for the same file, size and load flags. A test first chooses the system font folders,
 * then makes a font, and Render copies the result into a RenderedGlyph for ExpectSameGlyph. Which
 * reference file matches shows which face the font picked: embedded, system, fallback family or
 * borrowed from another font. The face cache is inspected as well, to see under which keys faces
 * were kept.
 */
#include "FontTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"

#include "Text/FontRasterizer.h"
#include "ObjectModel/ClassRegistry.h"
#include "Text/SystemFonts.h"

#include <filesystem>
#include <limits>
#include <set>

namespace
{
// The pixels are a tight copy, width bytes per row, so they can be compared directly with
// ReferenceGlyph and do not depend on the buffer the font returned.
struct RenderedGlyph
{
    std::vector<uint8_t> pixels;
    unsigned width = 0, height = 0;
    Rectf vert{0, 0, 0, 0};
    float advance = 0;
    bool hasBitmap = false;
};

// A size of 0 asks for the font's own size. A null result from RenderGlyph leaves the pixels
// empty, while the advance is still reported, as a space needs.
RenderedGlyph Render(Font& font, int ch, int size, int style)
{
    RenderedGlyph glyph;
    unsigned pitch = 0;
    const uint8_t* bits = font.RenderGlyph(ch, size, style, glyph.width, glyph.height, pitch, glyph.vert, glyph.advance);
    glyph.hasBitmap = bits != nullptr;
    // Rows start pitch bytes apart, which may be more than the width; copying only width bytes
    // keeps row padding out of the comparison.
    for (unsigned j = 0; bits && j < glyph.height; ++j)
        glyph.pixels.insert(glyph.pixels.end(), bits + j * pitch, bits + j * pitch + glyph.width);
    return glyph;
}

// The top is not compared, because vert.y is relative to the font's ascent and the reference knows
// no ascent. The assertion stops this helper when the reference failed to render, so empty results
// cannot match each other.
void ExpectSameGlyph(const RenderedGlyph& glyph, const ReferenceGlyph& reference, const char* what)
{
    ASSERT_TRUE(reference.rendered) << what;
    EXPECT_EQ(int(glyph.width), reference.width) << what;
    EXPECT_EQ(int(glyph.height), reference.rows) << what;
    EXPECT_EQ(glyph.vert.x, float(reference.left)) << what;
    EXPECT_EQ(glyph.advance, reference.advance) << what;
    EXPECT_EQ(glyph.pixels, reference.pixels) << what;
}
} // namespace

TEST_F(FontTest, RenderingModesChooseTheirLoadFlags)
{
    LogCapture log;
    // The flags are FreeType load flags: 2 turns hinting off, 0 is the default with hinting, and
    // 0x20000 targets monochrome output. Modes 0 and 3 share the unhinted flags, which an unknown
    // mode also gets, but with an error.
    const struct
    {
        int mode;
        uint32_t flags;
    } cases[] = {{0, 2}, {1, 0}, {2, 0x20000}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(RenderingModeToLoadFlags(c.mode), c.flags) << "mode " << c.mode;
    EXPECT_TRUE(LoggedErrors().empty());
    EXPECT_EQ(RenderingModeToLoadFlags(7), 2u);
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_EQ(LoggedErrors()[0], "Unknown font rendering mode.");
}

TEST_F(FontTest, GlyphsAreFreeTypesCoverageInEachMode)
{
    const std::string path = DejaVuPath("DejaVuSans.ttf");
    Font& smooth = MakeDynamicFont(path, 16, {"DejaVu Sans"}, 0);
    ExpectSameGlyph(Render(smooth, 'g', 0, 0), RenderReferenceGlyph(path, 'g', 16), "unhinted");
    Font& hinted = MakeDynamicFont(path, 16, {"DejaVu Sans"}, 1);
    ExpectSameGlyph(Render(hinted, 'g', 24, 0), RenderReferenceGlyph(path, 'g', 24, false, false, 0), "hinted at 24 px");
    Font& mono = MakeDynamicFont(path, 16, {"DejaVu Sans"}, 2);
    const RenderedGlyph monoGlyph = Render(mono, 'g', 0, 0);
    ExpectSameGlyph(monoGlyph, RenderReferenceGlyph(path, 'g', 16, false, false, 0x20000), "monochrome");
    const std::set<uint8_t> values(monoGlyph.pixels.begin(), monoGlyph.pixels.end());
    EXPECT_EQ(values, (std::set<uint8_t>{0, 255})) << "a 1-bit glyph comes out as 0 and 255";

    // A space has nothing to draw, so there is no bitmap, yet its advance must still move the text
    // on.
    const RenderedGlyph space = Render(smooth, ' ', 0, 0);
    EXPECT_FALSE(space.hasBitmap);
    EXPECT_GT(space.advance, 0.0f);
    smooth.SetAscent(15.0f);
    const RenderedGlyph shifted = Render(smooth, 'g', 0, 0);
    EXPECT_EQ(shifted.vert.y, float(RenderReferenceGlyph(path, 'g', 16).top) - 15.0f) << "tops are relative to the ascent";
    EXPECT_EQ(shifted.vert.height, -float(shifted.height));
}

TEST_F(FontTest, BoldAndItalicAreSynthesizedOnlyWhereNoStyledFaceExists)
{
    const std::string regular = DejaVuPath("DejaVuSans.ttf");
    // No system fonts: bold and italic come from the regular face, stretched and slanted.
    SetSystemFontDirectories({Folder()});
    Font& alone = MakeDynamicFont(regular, 16, {"DejaVu Sans"});
    // The reference takes the same regular file with FreeType's transform on: a 1.25 stretch for
    // bold, a 0.25 slant for italic.
    ExpectSameGlyph(Render(alone, 'H', 0, Font::kStyleBold), RenderReferenceGlyph(regular, 'H', 16, true, false), "synthetic bold");
    ExpectSameGlyph(Render(alone, 'H', 0, Font::kStyleItalic), RenderReferenceGlyph(regular, 'H', 16, false, true), "synthetic italic");
    // With the system's folder the family has a bold face, used as it is.
    SetSystemFontDirectories({kDejaVuFolder});
    // A new font is made so that faces the first one cached for bold and italic play no part in
    // the choice.
    Font& withSystem = MakeDynamicFont(regular, 16, {"DejaVu Sans"});
    ExpectSameGlyph(Render(withSystem, 'H', 0, Font::kStyleBold), RenderReferenceGlyph(DejaVuPath("DejaVuSans-Bold.ttf"), 'H', 16),
                    "the bold face");
}

TEST_F(FontTest, NamesWithBoldFindTheFamilyWithTheBoldStyle)
{
    // A system folder with DejaVu's bold face under a catalogued name: family "Arial", bold.
    std::filesystem::copy_file(DejaVuPath("DejaVuSans-Bold.ttf"), Folder() + "/ArialBold.ttf");
    SetSystemFontDirectories({Folder()});
    // The empty path gives the font no bytes of its own, so the face has to come from the system
    // folder. No face is listed under "Arial Bold" with style 0; the name is then taken as "Arial"
    // with the bold style, which is the key cached below.
    Font& font = MakeDynamicFont("", 16, {"Arial Bold"});
    ExpectSameGlyph(Render(font, 'k', 0, 0), RenderReferenceGlyph(DejaVuPath("DejaVuSans-Bold.ttf"), 'k', 16), "Arial with style 1");
    ASSERT_EQ(font.GetFaceCache().count(FontFaceKey("Arial", Font::kStyleBold)), 1u);
    EXPECT_EQ(font.GetFaceCache().count(FontFaceKey("Arial Bold", 0)), 0u) << "an absent system key caches nothing";
}

TEST_F(FontTest, EmbeddedFontsRegisterTheirFacesAndNames)
{
    LogCapture log;
    // A bold-only embedded font answers plain requests with its bold face.
    Font& bold = MakeDynamicFont(DejaVuPath("DejaVuSans-Bold.ttf"), 16, {"Mine"});
    EXPECT_EQ(bold.GetFontNames(), (std::vector<std::string>{"DejaVu Sans", "Mine"})) << "the family goes first";
    EXPECT_EQ(bold.GetFaceCache().count(FontFaceKey("DejaVu Sans", Font::kStyleBold)), 1u);
    // The same bold face is registered under the plain style too, since the embedded file has no
    // regular face to answer with.
    EXPECT_EQ(bold.GetFaceCache().count(FontFaceKey("DejaVu Sans", 0)), 1u);
    EXPECT_TRUE(LoggedErrors().empty());

    // With no names given the load logs an error and carries on: the embedded family goes first
    // and "Arial" is added after it.
    Font& unnamed = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16);
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_EQ(LoggedErrors()[0], "Font does not contain font names!");
    EXPECT_EQ(unnamed.GetFontNames(), (std::vector<std::string>{"DejaVu Sans", "Arial"}));
}

TEST_F(FontTest, CorruptFontBytesFallBackToTheSystemsFamilies)
{
    LogCapture log;
    // The system's fonts: DejaVu Sans alone (other DejaVu packages add more faces of the family).
    std::filesystem::copy_file(DejaVuPath("DejaVuSans.ttf"), Folder() + "/DejaVuSans.ttf");
    SetSystemFontDirectories({Folder()});
    // Made without MakeDynamicFont, which would load the whole file; here the bytes must be cut
    // short before the font is awoken.
    Font& font = *static_cast<Font*>(ProduceObjectOfClass<Font>(kMemFont, kCreateObjectDefault));
    font.AssignNewInstanceID();
    font.Reset();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    // A family the folder does not have, so neither the font's name nor its damaged bytes can
    // supply the glyph.
    font.GetFontNamesRef() = {"Nothing Like It"};
    std::vector<uint8_t> bytes = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    bytes.resize(200);   // truncated
    font.GetFontData() = bytes;
    font.OnLoadedOrCreated(kDidLoadFromMainThread);
    ASSERT_FALSE(LoggedErrors().empty());
    EXPECT_EQ(LoggedErrors()[0], "Failed to load font from memory");
    EXPECT_TRUE(font.GetFaceCache().empty());
    // "DejaVu Sans", last of the fallback families, draws the glyph.
    ExpectSameGlyph(Render(font, 'x', 0, 0), RenderReferenceGlyph(DejaVuPath("DejaVuSans.ttf"), 'x', 16), "fallback family");
}

TEST_F(FontTest, UnrenderableRequestsGiveNoBitmap)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // Sizes that are negative, extreme or too large for a texture, and a private-use code the
    // fonts lack. The advance must be 0 as well, so a failed glyph takes up no room in the text.
    const struct
    {
        int ch, size;
        const char* what;
    } cases[] = {{'A', -5, "negative size"}, {'A', std::numeric_limits<int>::min(), "the lowest size"}, {'A', 100000, "size past every texture"},
                 {0xE000, 16, "a code no face holds"}};
    for (const auto& c : cases)
    {
        const RenderedGlyph glyph = Render(font, c.ch, c.size, 0);
        EXPECT_FALSE(glyph.hasBitmap) << c.what;
        EXPECT_EQ(glyph.advance, 0.0f) << c.what;
    }
}

TEST_F(FontTest, FallbackFontsLendOnlyTheFacesTheyOpened)
{
    SetSystemFontDirectories({Folder()});
    Font& lender = MakeDynamicFont(DejaVuPath("DejaVuSansMono.ttf"), 16, {"DejaVu Sans Mono"});
    // The borrower has neither bytes nor a system file for the name, as the folder is empty. The
    // lender opened its face from its own bytes while loading, so the fallback list is the one way
    // to reach it.
    Font& borrower = MakeDynamicFont("", 16, {"DejaVu Sans Mono"});
    borrower.GetFallbackFonts().push_back(PPtr<Font>(&lender));
    ExpectSameGlyph(Render(borrower, 'm', 0, 0), RenderReferenceGlyph(DejaVuPath("DejaVuSansMono.ttf"), 'm', 16), "borrowed face");
    EXPECT_TRUE(borrower.GetFaceCache().empty()) << "a borrowed face stays its lender's";
}
