/*
 * Exercises the glyph cache of a dynamic font by requesting characters and then inspecting the
 * records, the packed rectangles and the texels that result. Request puts text into the cache,
 * Stored finds the record of one glyph, and ExpectGlyphsInTexture uses that record to compare the
 * texture with a reference rendering, reading texels through a TexelReader so that one check
 * serves both image and device textures. Announcements logs the hooks called on a texture rebuild
 * into static state shared between tests, so a test has to clear it before counting events.
 * NextFrame matters as well: glyphs used in the current frame survive a refill, while older ones
 * may go.
 */
#include "FontTestSupport.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/SceneRuntime.h"
#include "TestSupport/TextureSampling.h"

#include "RichText/RichTextParser.h"
#include "RichText/TextFormatChange.h"
#include "Text/TextModule.h"

#include "GfxDevice/GfxDevice.h"
#include "Images/ImageBuffer.h"
#include "Textures/Texture2D.h"

#include <cmath>
#include <string>

namespace
{
// Widens each char to one UTF-16 unit, which is right for ASCII only. Other characters, such as
// 0x2014, are built from their code directly.
std::u16string Text(const char* ascii) { return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii)); }

// Size 0 stands for the font's own size, and a null change list means that the whole text has the
// one size and style.
bool Request(Font& font, const std::u16string& text, int size = 0, int style = 0, const std::vector<TextFormatChange>* changes = nullptr)
{
    return font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), size, style, changes);
}

// Returns null if there is no such record. The pointer leads into the font's own container, so use
// it before the next request, which may add or drop records.
const CharacterInfo* Stored(const Font& font, int ch, int size = 0, int style = 0)
{
    // Glyphs of the font's own size are recorded under size 0. For a 16-pixel font, 16 is looked
    // up as 0, while 120 stays 120.
    const int key = size == font.GetFontSize() ? 0 : size;
    for (const CharacterInfo& info : font.GetCharacterRects())
        if (info.index == ch && info.size == key && info.style == style)
            return &info;
    return nullptr;
}

// The cast is unchecked and the result is dereferenced, so the font must have a texture and it
// must be a Texture2D.
Texture2D& FontTexture(const Font& font) { return *static_cast<Texture2D*>(font.GetTexture().Resolve()); }

// The texture's alpha at (x, y): from its image, or from what the device samples.
typedef std::function<int(int, int)> TexelReader;

// The reader holds a reference to the texture, so it must not outlive it. It fetches the image on
// each call and therefore sees glyphs added after it was made.
TexelReader ImageReader(const Font& font)
{
    const Texture2D& texture = FontTexture(font);
    // Alpha8 has one byte per texel, in rows of the data width: at width 256, texel (3, 2) is byte
    // 2 * 256 + 3 = 515.
    return [&texture](int x, int y) { return int(texture.GetRawImageData(0)[size_t(y) * size_t(texture.GetDataWidth()) + size_t(x)]); };
}

// Every pixel of FreeType's rendering of each glyph lies at its place in the texture.
void ExpectGlyphsInTexture(const Font& font, const TexelReader& texel, const std::string& path, const std::u16string& text, int size)
{
    for (char16_t ch : text)
    {
        const CharacterInfo* info = Stored(font, ch, size);
        // A fatal assertion in a helper ends only the helper. The calling test goes on, with the
        // failure recorded.
        ASSERT_NE(info, nullptr) << char(ch);
        // The reference renderer needs a real pixel size, so 0 is replaced by the font's size
        // here, the reverse of the mapping in Stored.
        const ReferenceGlyph reference = RenderReferenceGlyph(path, ch, size == 0 ? font.GetFontSize() : size);
        ASSERT_TRUE(reference.rendered);
        // Differing pixels are counted, so that a misplaced glyph gives one failure instead of one
        // for each pixel.
        int mismatches = 0;
        for (int j = 0; j < reference.rows; ++j)
            for (int i = 0; i < reference.width; ++i)
            {
                int tx = 0, ty = 0;
                // Maps pixel (i, j) of the upright reference to its texel through the record and
                // the padding. Turned glyphs go through the same call, so the loop needs no case
                // for them.
                GlyphTexel(*info, font.GetTexWidth(), font.GetTexHeight(), font.GetCharacterPadding(), i, j, reference.width, reference.rows, tx, ty);
                mismatches += texel(tx, ty) != reference.pixels[size_t(j * reference.width + i)];
            }
        EXPECT_EQ(mismatches, 0) << "glyph " << char(ch) << " at size " << size;
    }
}

// The hooks are plain functions without a context argument, so everything they record or need is
// static and outlasts a single test.
struct Announcements
{
    static std::vector<std::string> s_Events;
    static Font* s_RebuildInCallback;
    static void Flush() { s_Events.push_back("flush"); }
    static void Rebuild() { s_Events.push_back("rebuild"); }
    static void Script(Font& font)
    {
        s_Events.push_back("script");
        if (Font* again = s_RebuildInCallback)
        {
            // Cleared before the requests below, so that a further call of this callback only logs
            // its event and doesn't start another round of requests.
            s_RebuildInCallback = nullptr;
            // Fills the texture once more from inside the callback: its rebuild comes after.
            for (int ch = 'a'; ch <= 'z'; ++ch)
                Request(*again, std::u16string(1, char16_t(ch)), 120);
            // Marks the end of the nested requests. A "script" event logged before this one would
            // mean that the callback had been entered again while still running.
            s_Events.push_back("callback returns");
        }
        (void)font;
    }
};
std::vector<std::string> Announcements::s_Events;
Font* Announcements::s_RebuildInCallback = nullptr;
} // namespace

TEST_F(FontTest, FreshDynamicFontPacksIntoCellsOfEightTimesItsSize)
{
    Font& sixteen = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // 16 * 8 = 128.
    EXPECT_EQ(sixteen.GetCellSize(), 128);
    // The texture is 256 wide, so there are two cells across and two down.
    EXPECT_EQ(sixteen.GetTexWidth() / 128 * (sixteen.GetTexHeight() / 128), 4u);
    Texture2D& texture = FontTexture(sixteen);
    EXPECT_EQ(texture.GetDataWidth(), 256);
    EXPECT_EQ(texture.GetTextureFormat(), 1) << "Alpha8";
    EXPECT_TRUE(texture.IsReadable()) << "without a device the glyphs live in the image";
    Font& sizeless = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 0, {"DejaVu Sans"});
    EXPECT_EQ(sizeless.GetCellSize(), 1) << "size 0 leaves the cell as it was";
}

TEST_F(FontTest, GlyphsArePackedFromTheCellsCorner)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    ASSERT_TRUE(Request(font, Text("l")));
    ASSERT_EQ(font.GetPlacedRects().size(), 1u);
    // Copied, because the second request adds to the list and could move its entries.
    const Font::PackedRect first = font.GetPlacedRects()[0];
    const ReferenceGlyph l = RenderReferenceGlyph(DejaVuPath("DejaVuSans.ttf"), 'l', 16);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.width, l.width + 1) << "the glyph and one pixel of spacing";
    EXPECT_EQ(first.height, l.rows + 1);
    ASSERT_TRUE(Request(font, Text("o")));
    // After the first glyph the free corners are (w, 0) and (0, h). As "l" is narrower than it is
    // tall, (w, 0) has the smaller sum.
    const Font::PackedRect second = font.GetPlacedRects()[1];
    // The next candidate with the smallest x + y: (w, 0) for a glyph taller than wide.
    EXPECT_EQ(second.x, first.width);
    EXPECT_EQ(second.y, 0);
    const CharacterInfo* o = Stored(font, 'o');
    ASSERT_NE(o, nullptr);
    // The uv rectangle is in fractions of the texture, here 256 texels wide.
    EXPECT_FLOAT_EQ(o->uv.x, float(first.width) / 256.0f);
    // A negative height means that the rectangle runs from its y towards smaller values.
    EXPECT_LT(o->uv.height, 0.0f);
    ExpectGlyphsInTexture(font, ImageReader(font), DejaVuPath("DejaVuSans.ttf"), Text("lo"), 0);
}

TEST_F(FontTest, WideGlyphsAreStoredTurned)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // The padding is set and the texture reset before any glyph is requested, so the dash is the
    // first glyph packed with it.
    font.SetCharacterPadding(2);
    ASSERT_TRUE(font.ResetCachedTexture());
    const std::u16string dash(1, char16_t(0x2014));
    const ReferenceGlyph reference = RenderReferenceGlyph(DejaVuPath("DejaVuSans.ttf"), 0x2014, 16);
    // The turned layout is expected for a glyph wider than tall, so the test first makes sure that
    // the dash is one.
    ASSERT_GT(reference.width, reference.rows);
    ASSERT_TRUE(Request(font, dash));
    const CharacterInfo* info = Stored(font, 0x2014);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->flipped);
    // The 4 is the padding of 2 on both sides, and the 1 is the spacing.
    EXPECT_EQ(font.GetPlacedRects()[0].width, reference.rows + 1 + 4) << "turned: the rows across, spacing and padding";
    EXPECT_EQ(font.GetPlacedRects()[0].height, reference.width + 1 + 4);
    // The quad includes the padding but not the spacing pixel, which only keeps neighbours in the
    // texture apart.
    EXPECT_EQ(info->vert.width, float(reference.width + 4)) << "the quad keeps the glyph's own orientation";
    // Padding on the left moves the quad's edge out by 2.
    EXPECT_EQ(info->vert.x, float(reference.left - 2));
    ExpectGlyphsInTexture(font, ImageReader(font), DejaVuPath("DejaVuSans.ttf"), dash, 0);
}

TEST_F(FontTest, RequestsShareGlyphsAndSkipControlCharacters)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // Asks for size 16 by number, the next request for size 0. Both must lead to the same two
    // records.
    ASSERT_TRUE(Request(font, Text("a\n\tb"), 16));
    EXPECT_EQ(font.GetCharacterRects().size(), 2u) << "line feed and tab never enter the texture";
    ASSERT_TRUE(Request(font, Text("ab"), 0));
    EXPECT_EQ(font.GetCharacterRects().size(), 2u) << "the font's own size is size 0";
    // The style is part of a record's key, so bold "a" gets a record beside the regular one.
    ASSERT_TRUE(Request(font, Text("a"), 0, Font::kStyleBold));
    EXPECT_NE(Stored(font, 'a', 0, Font::kStyleBold), nullptr);
    EXPECT_TRUE(font.HasCharacter('a', 16, 0));
    EXPECT_FALSE(font.HasCharacter('c', 0, 0)) << "never requested";
    EXPECT_FALSE(font.HasCharacter('a', 20, 0)) << "requested at another size only";
}

TEST_F(FontTest, FormatChangesGiveTheirCharactersStyleAndSize)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // "x<b>y<size=30>z</size></b>w": tags at 1 (3 long), 5 (9), 15 (7), 22 (4).
    const std::u16string text = Text("x<b>y<size=30>z</size></b>w");
    std::vector<TextFormatChange> changes;
    ParseRichTextFormat(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), changes, 1.0f);
    ASSERT_EQ(4u, changes.size());
    // The base size and style are both 0, so any other value in a record comes from the tags.
    ASSERT_TRUE(Request(font, text, 0, 0, &changes));
    EXPECT_NE(Stored(font, 'x'), nullptr);
    EXPECT_NE(Stored(font, 'y', 0, Font::kStyleBold), nullptr);
    // The tags nest: "z" takes 30 from the size tag and keeps bold from the tag around it.
    EXPECT_NE(Stored(font, 'z', 30, Font::kStyleBold), nullptr);
    EXPECT_NE(Stored(font, 'w'), nullptr);
    EXPECT_EQ(font.GetCharacterRects().size(), 4u) << "tag characters are skipped";
}

TEST_F(FontTest, FullTextureIsRefilledThenGrown)
{
    Announcements::s_Events.clear();
    SetTextMeshGeneratorFlushHook(&Announcements::Flush);
    SetRebuildAllTextMeshesHook(&Announcements::Rebuild);
    SetFontTextureRebuiltScriptCallback(&Announcements::Script);
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // At 120 px no two of these glyphs share a 128-pixel cell: four fit the texture.
    ASSERT_TRUE(Request(font, Text("AB"), 120));
    ASSERT_TRUE(Request(font, Text("CD"), 120));
    EXPECT_TRUE(Announcements::s_Events.empty()) << "nothing was missing room";
    // The fifth glyph finds all four places taken. A to E are all in use this frame, so a refill
    // can't drop any of them and only growth makes room.
    ASSERT_TRUE(Request(font, Text("E"), 120));
    EXPECT_EQ(font.GetTexWidth(), 256u);
    EXPECT_EQ(font.GetTexHeight(), 512u) << "refilling with the glyphs in use did not fit: the texture grew";
    EXPECT_EQ(font.GetCellSize(), 256);
    EXPECT_EQ(FontTexture(font).GetDataHeight(), 512);
    for (char ch : std::string("ABCDE"))
        EXPECT_TRUE(font.HasCharacter(ch, 120)) << "glyph " << ch << " used this frame stays";
    // One announcement covers the refill and the growth together, with the script callback last,
    // after the meshes were rebuilt.
    EXPECT_EQ(Announcements::s_Events, (std::vector<std::string>{"flush", "rebuild", "script"}));
    ExpectGlyphsInTexture(font, ImageReader(font), DejaVuPath("DejaVuSans.ttf"), Text("ABCDE"), 120);

    // In a later frame the earlier glyphs are not in use: a full texture is refilled in place.
    NextFrame();
    Announcements::s_Events.clear();
    // At 256 x 512 there is room for eight such glyphs and five places are taken. These eight
    // therefore overflow the texture, but fit once A to E are dropped.
    for (char ch = 'F'; ch <= 'M'; ++ch)
        ASSERT_TRUE(Request(font, std::u16string(1, char16_t(ch)), 120));
    EXPECT_EQ(font.GetTexHeight(), 512u);
    EXPECT_FALSE(Announcements::s_Events.empty());
    EXPECT_FALSE(font.HasCharacter('A', 120)) << "not used this frame: gone with the refill";
}

TEST_F(FontTest, RebuildDuringTheScriptCallbackIsAnnouncedAfterItReturns)
{
    Announcements::s_Events.clear();
    SetFontTextureRebuiltScriptCallback(&Announcements::Script);
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // Fills the four places without a rebuild, so that the "E" below is what sets off the first
    // one.
    ASSERT_TRUE(Request(font, Text("ABCD"), 120));
    // Set only after the texture is full, since the first script callback uses it up.
    Announcements::s_RebuildInCallback = &font;
    // Puts A to D out of use, which lets the refill for "E" drop them.
    NextFrame();
    ASSERT_TRUE(Request(font, Text("E"), 120));
    // However many rebuilds the 26 nested requests cause, they add a single announcement. The list
    // has no flush or rebuild, so those hooks must not be installed here.
    EXPECT_EQ(Announcements::s_Events, (std::vector<std::string>{"script", "callback returns", "script"}));
}

TEST_F(FontTest, TextureBeyondTheLimitFailsTheReset)
{
    LogCapture log;
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // Grows without a reset in between, until the width is past the limit of 4096.
    while (font.GetTexWidth() <= 4096)
        font.GrowTexture(16);
    // No glyph was requested, so it is the size alone that makes the reset fail.
    EXPECT_FALSE(font.ResetCachedTexture());
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_EQ(LoggedErrors()[0],
              "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. Try using "
              "less text or a smaller font size.");
    // The failed reset leaves the dimensions at the limit, not at the larger size reached by
    // growing.
    EXPECT_EQ(font.GetTexWidth(), 4096u);
    EXPECT_EQ(font.GetTexHeight(), 4096u);
    EXPECT_TRUE(font.GetCharacterRects().empty());
}

// Ten capitals at 2000 pixels (each near 1500 square) do not fit the largest texture (4096 x 4096
// holds four): the
// first request of a frame rebuilds and fails with its error, later ones in that frame go without
// rebuilding, and the next frame tries once more.
TEST_F(FontTest, ATextThatCannotFitRebuildsTheTextureOnceAFrame)
{
    Announcements::s_Events.clear();
    SetTextMeshGeneratorFlushHook(&Announcements::Flush);
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    const std::u16string text = Text("ABCDEFGHIJ");
    LogCapture log;
    EXPECT_FALSE(Request(font, text, 2000));
    ASSERT_EQ(LoggedErrors().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(LoggedErrors()[0].rfind("Failed to generate dynamic font texture", 0), 0u);
    for (int request = 0; request < 3; ++request)
        EXPECT_FALSE(Request(font, text, 2000));
    EXPECT_EQ(LoggedErrors().size(), 1u) << "no rebuild again in the same frame";
    // A rebuild that fails doesn't flush the text meshes.
    EXPECT_TRUE(Announcements::s_Events.empty());
    NextFrame();
    EXPECT_FALSE(Request(font, text, 2000));
    EXPECT_EQ(LoggedErrors().size(), 2u) << "the next frame rebuilds once more";
}

TEST_F(FontTest, GlyphsNoTextureHoldsAreStoredEmpty)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // The request succeeds although the glyph is too large for any texture. Its record is stored
    // with zero sizes, so later lookups find it.
    ASSERT_TRUE(Request(font, Text("W"), 5000));
    const CharacterInfo* info = Stored(font, 'W', 5000);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 0.0f);
    EXPECT_EQ(info->vert.width, 0.0f);
    // A negative size gets a record too, under the size as given.
    ASSERT_TRUE(Request(font, Text("Q"), -3));
    EXPECT_NE(Stored(font, 'Q', -3), nullptr);
    EXPECT_EQ(font.GetTexWidth(), 256u) << "no growth for them";
}

TEST_F(FontTest, BitmapFontsAndFontsWithoutTextureAnswerAtOnce)
{
    Font& bitmap = MakeBitmapFont({});
    // True even though the font has no glyph for these characters: there is nothing to render into
    // a texture.
    EXPECT_TRUE(Request(bitmap, Text("abc")));
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    // From here on FontTexture must not be called on this font, as it would dereference a null
    // texture.
    font.SetTexture(PPtr<Texture>());
    EXPECT_FALSE(font.ResetCachedTexture());
    EXPECT_FALSE(Request(font, Text("abc")));
}

// Runs the FontTest fixture with a headless device, which changes where a dynamic font keeps its
// glyphs.
class FontDeviceTest : public HeadlessDeviceSuite<FontTest, 256>
{
public:
};

TEST_F(FontDeviceTest, DeviceTextureHoldsEachGlyphsCoverage)
{
    Font& font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
    Texture2D& texture = FontTexture(font);
    EXPECT_FALSE(texture.IsReadable()) << "on the device the glyphs go straight to the texture";
    const std::u16string text = Text("Ag@") + std::u16string(1, char16_t(0x2014));
    ASSERT_TRUE(Request(font, text));
    // Adds a second size to the same texture. Both sizes are checked below, so the later glyphs
    // must leave the earlier ones intact.
    ASSERT_TRUE(Request(font, Text("Ag"), 30));
    SamplerProgram sampler(kSample2D);
    // The texture can't be read directly, so it is drawn at its own size of 256 x 256, one pixel
    // for each texel, and the result is read back.
    const std::vector<uint8_t> pixels = sampler.Draw(texture.GetTextureID(), 256, 256);
    ASSERT_EQ(pixels.size(), size_t(256 * 256 * 4));
    // Four bytes per pixel with alpha last: texel (3, 2) is byte (2 * 256 + 3) * 4 + 3 = 2063.
    const TexelReader texel = [&pixels](int x, int y) { return int(pixels[(size_t(y) * 256 + size_t(x)) * 4 + 3]); };
    ExpectGlyphsInTexture(font, texel, DejaVuPath("DejaVuSans.ttf"), text, 0);
    ExpectGlyphsInTexture(font, texel, DejaVuPath("DejaVuSans.ttf"), Text("Ag"), 30);
    EXPECT_EQ(texel(255, 255), 0) << "the rest of the texture was cleared";
}
