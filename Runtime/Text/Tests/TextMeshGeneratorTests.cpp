/*
 * Checks the cache of TextMeshGenerator: which requests share a generator, what its mesh and
 * cursor queries return, and when it is dropped. Tests ask for generators through Request, which
 * fixes the arguments they do not vary, and advance time with NextFrame. The cache is static and
 * shared by all tests, so the fixture flushes it after each one. Returned pointers belong to the
 * cache and must not be used after a flush or after a collection that removes them.
 */
#include "FontTestSupport.h"
#include "TestSupport/HeadlessDevice.h"
#include "TestSupport/LogCapture.h"

#include "Text/TextLayout.h"
#include "Text/TextMeshGenerator.h"
#include "Text/TextModule.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "Meshes/Mesh.h"
#include "Scene/TimeManager.h"

namespace
{
CharacterInfo GeneratorGlyph(int ch, float advance)
{
    CharacterInfo info;
    info.index = ch;
    info.width = advance;
    // The quad starts exactly at the pen, unlike a glyph with a side bearing, so its edges equal
    // the cursor positions.
    info.vert = Rectf{0, 8, advance, -8};
    return info;
}

// Glyphs 'a' and 'b' of advance 10, lines 10 apart.
Font& MakeGeneratorFont(FontTest& test)
{
    Font& font = test.MakeBitmapFont({GeneratorGlyph('a', 10), GeneratorGlyph('b', 10), GeneratorGlyph(' ', 5)});
    font.SetLineSpacing(10);
    return font;
}

// Get takes the anchor and alignment side by side, whereas here alignment comes last because few
// tests set it. The text goes in as UTF-8 and is converted to UTF-16 on the way.
TextMeshGenerator* Request(Font& font, const char* text, int anchor = 0, ColorRGBA32 color = {255, 255, 255, 255},
                           int size = 0, int alignment = 0)
{
    return TextMeshGenerator::Get(UTF16String(std::string(text)), &font, anchor, alignment, 0, 4, 1, false, false, color, size, 0);
}

class TextMeshGeneratorTest : public FontTest
{
public:
    // Flushes first, while the fixture's objects still exist. Generators left behind would also be
    // counted by the next test's GetCachedCount.
    void TearDown() override
    {
        TextMeshGenerator::Flush();
        FontTest::TearDown();
    }
};
} // namespace

TEST_F(TextMeshGeneratorTest, EqualRequestsShareAGeneratorAndAnyDifferenceMakesAnother)
{
    Font& font = MakeGeneratorFont(*this);
    TextMeshGenerator* first = Request(font, "ab");
    EXPECT_EQ(Request(font, "ab"), first);
    // Colour is part of the key because it is stored in the vertices, so a change of 1 in alpha
    // needs another mesh.
    EXPECT_NE(Request(font, "ab", 0, ColorRGBA32{255, 255, 255, 254}), first);   // alpha alone
    EXPECT_NE(Request(font, "ba"), first);
    EXPECT_NE(Request(font, "ab", 4), first);
    // Anchor 9 matches whatever anchor and alignment the cached one has.
    EXPECT_EQ(Request(font, "ba", 9), Request(font, "ba"));
    // The four are "ab", "ab" with alpha 254, "ba" and "ab" with anchor 4; repeated requests and
    // the one with anchor 9 added none. "ba" suits the anchor 9 check because only one generator
    // has that text.
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 4);
    // Alignment 3 follows the anchor's column.
    EXPECT_EQ(Request(font, "a", 5, ColorRGBA32{255, 255, 255, 255}, 0, 3)->GetAlignment(), 2);
    // A stored anchor 9 reads as 0.
    EXPECT_EQ(Request(font, "abab", 9)->GetAnchor(), 0);

    // A NaN in the key finds the generator made for it.
    const UTF16String text(std::string("ab"));
    const ColorRGBA32 white{255, 255, 255, 255};
    // NaN is unequal to itself, so comparing keys with == would miss here and add a generator on
    // every request.
    TextMeshGenerator* nan = TextMeshGenerator::Get(text, &font, 0, 0, NAN, NAN, NAN, false, false, white, 0, 0);
    EXPECT_EQ(TextMeshGenerator::Get(text, &font, 0, 0, NAN, NAN, NAN, false, false, white, 0, 0), nan);
    EXPECT_NE(nan, first);
}

TEST_F(TextMeshGeneratorTest, BitmapFontSizeRequestWarnsOnceAndSharesTheSizelessGenerator)
{
    Font& font = MakeGeneratorFont(*this);
    LogCapture log;
    // The sized request comes first: the size is dropped before the generator is stored, so the
    // sizeless request that follows finds it.
    TextMeshGenerator* sized = Request(font, "ab", 0, ColorRGBA32{255, 255, 255, 255}, 20);
    EXPECT_EQ(Request(font, "ab"), sized);
    EXPECT_EQ(Request(font, "ab", 0, ColorRGBA32{255, 255, 255, 255}, 20), sized);
    const std::string text = log.AllText();
    const std::string warning = "Font size and style overrides are only supported for dynamic fonts.";
    const size_t at = text.find(warning);
    ASSERT_NE(at, std::string::npos);
    // Searching again from one character further on proves that the third request did not repeat
    // the warning.
    EXPECT_EQ(text.find(warning, at + 1), std::string::npos);
}

TEST_F(TextMeshGeneratorTest, MeshHoldsTheLayoutsQuadsAndBounds)
{
    Font& font = MakeGeneratorFont(*this);
    TextMeshGenerator* g = Request(font, "ab");
    Mesh* mesh = g->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 12u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    // Two glyph quads of six indices each. The closing quad accounts for the last 4 of the 12
    // vertices but has no indices.
    EXPECT_EQ(mesh->GetTotalIndexCount(), 12u);
    EXPECT_EQ(g->GetRect().width, 20.0f);
    EXPECT_EQ(g->GetRect().height, 10.0f);
    EXPECT_EQ(mesh->GetBounds().m_Center, (Vector3f{10, 5, 0}));
    EXPECT_EQ(mesh->GetHideFlags(), 13);
    // One position per character plus one for the end of the text, here at 10 + 10 = 20.
    ASSERT_EQ(g->GetCursorPositions().size(), 3u);
    EXPECT_EQ(g->GetCursorPositions()[2].x, 20.0f);

    // Invalid UTF-8 is an empty text: only the end's cursor position.
    TextMeshGenerator* invalid = Request(font, "a\xff");
    EXPECT_EQ(invalid->GetCursorPositions().size(), 1u);
    EXPECT_EQ(invalid->GetCursorIndex(Rectf{0, 0, 100, 100}, Vector2f{50, 5}), 0);
}

TEST_F(TextMeshGeneratorTest, UnusedGeneratorsAreCollectedAfterFiveFramesAndFlushedOnTextureRebuild)
{
    // Moves well past frame 5, so that a generator still stamped with frame 0 counts as old.
    Font& font = MakeGeneratorFont(*this);
    for (int i = 0; i < 10; ++i)
        NextFrame();
    // A generator never used again keeps frame 0 and goes at the next collection.
    Request(font, "b");
    TextMeshGenerator* used = Request(font, "ab");
    // The second request finds the generator and stamps it with the current frame; the first only
    // created it.
    Request(font, "ab");
    TextMeshGenerator::GarbageCollect();
    ASSERT_EQ(TextMeshGenerator::GetCachedCount(), 1);
    // The generator survives while its age is at most 5 frames and goes at 6. Asking for it inside
    // the loop would renew its stamp.
    for (int frame = 1; frame <= 6; ++frame)
    {
        NextFrame();
        TextMeshGenerator::GarbageCollect();
        EXPECT_EQ(TextMeshGenerator::GetCachedCount(), frame <= 5 ? 1 : 0) << "frame " << frame;
    }
    // The font module's flush hook drops every generator.
    SetTextMeshGeneratorFlushHook(&TextMeshGenerator::Flush);
    TextMeshGenerator* before = Request(font, "ab");
    RunTextMeshGeneratorFlushHook();
    EXPECT_EQ(TextMeshGenerator::GetCachedCount(), 0);
    (void)before;
    (void)used;
}

TEST_F(TextMeshGeneratorTest, OffsetsCursorPositionsAndIndices)
{
    Font& font = MakeGeneratorFont(*this);
    const Rectf r{10, 20, 100, 50};
    // With the rectangle at 10, 20 and 100 by 50 in size, anchor 4 gives x 10 + 50 = 60 and y 20 +
    // (50 - 10) / 2 = 40. The text's height of 10 is subtracted, but its width of 20 is not.
    struct Case
    {
        int anchor;
        Vector2f offset;
    } cases[] = {{0, {10, 20}}, {1, {60, 20}}, {2, {110, 20}}, {4, {60, 40}}, {8, {110, 60}}};
    for (const Case& c : cases)
    {
        TextMeshGenerator* g = Request(font, "ab", c.anchor);
        EXPECT_EQ(g->GetTextOffset(r), c.offset) << "anchor " << c.anchor;
    }

    // Lines "ab" and "ab": positions (0,0) (10,0) (20,0) for the line feed, (0,10) (10,10) (20,10).
    TextMeshGenerator* g = Request(font, "ab\nab");
    const Rectf origin{0, 0, 100, 100};
    EXPECT_EQ(g->GetCursorPosition(origin, 4), (Vector2f{10, 10}));
    // Indices outside the text are clamped to its first and last cursor positions.
    EXPECT_EQ(g->GetCursorPosition(origin, -3), (Vector2f{0, 0}));
    EXPECT_EQ(g->GetCursorPosition(origin, 99), (Vector2f{20, 10}));
    EXPECT_EQ(g->GetCursorPosition(r, 1), (Vector2f{20, 20}));
    // The y picks the line, then the x picks the nearer side of a character: 'b' spans 10 to 20,
    // so 11 gives 1 and 16 gives 2. Past the end of the first line the answer is 2, the line feed,
    // not 3 on the next line.
    struct Point
    {
        Vector2f p;
        int index;
    } points[] = {
        {{-5, 15}, 3},   // left of the second line's first character
        {{100, 5}, 2},   // right of the first line's last character: its last cursor position
        {{11, 5}, 1}, {{16, 5}, 2}, {{4, 15}, 3}, {{6, 15}, 4}, {{100, 15}, 5},
    };
    for (const Point& p : points)
        EXPECT_EQ(g->GetCursorIndex(origin, p.p), p.index) << p.p.x << "," << p.p.y;
    EXPECT_EQ(Request(font, "")->GetCursorIndex(origin, Vector2f{3, 3}), 0);
}

namespace
{
class TextMeshGeneratorDeviceTest : public HeadlessDeviceSuite<TextMeshGeneratorTest, 64>
{
public:
};
} // namespace

TEST_F(TextMeshGeneratorDeviceTest, RenderDrawsTheQuadsAtOnceAndStampsTheGenerator)
{
    Font& font = MakeGeneratorFont(*this);
    TextMeshGenerator* g = Request(font, "ab");
    // Moves the frame count away from 0, the stamp of a generator requested only once, so that the
    // stamp made by Render can be told apart.
    for (int i = 0; i < 3; ++i)
        NextFrame();
    VertexChannelBinding binding;
    binding.Bind(kShaderChannelVertex, 0);
    binding.Bind(kShaderChannelColor, 2);
    binding.Bind(kShaderChannelTexCoord0, 3);
    GfxDevice& device = GetGfxDevice();
    // This must be a copy: a reference to the live counters would change with the draw and make
    // both differences 0.
    const GfxDeviceStats before = device.GetFrameStats();
    g->Render(binding);
    const GfxDeviceStats& after = device.GetFrameStats();
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
    // Two glyph quads; the end's collapsed quad has no triangles.
    EXPECT_EQ(after.triangles - before.triangles, 4);
    // Guards the next check, which would also pass without a stamp if the frame count were 0.
    EXPECT_GT(m_Time->GetFrameCount(), 0);
    EXPECT_EQ(g->GetLastUsedFrame(), m_Time->GetFrameCount());
}
