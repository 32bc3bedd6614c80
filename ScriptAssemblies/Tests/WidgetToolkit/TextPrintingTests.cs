using System;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A scene with a small bitmap font made in the test: on a 64 x 64 sheet, 'a' to 'd', 'n' (stored
    // with a negative width) and U+4E00 are 8 x 10 glyphs drawn one pixel right and two below the
    // line top, advancing 10; 'i' is 2 x 10 advancing 3; a space advances 5; '_' and '-' are 6 x 2 bars.
    public class TextFontScene : ToolkitScene
    {
        protected UIBitmapFont font;

        protected static BMGlyph AddGlyph(UIBitmapFont f, int code, int x, int y, int w, int h, int dx, int dy, int advance)
        {
            BMGlyph g = f.glyphData.FindGlyph(code, true);
            g.x = x; g.y = y; g.width = w; g.height = h;
            g.drawOffsetX = dx; g.drawOffsetY = dy; g.xAdvance = advance;
            return g;
        }

        protected UIBitmapFont MakeGlyphFont(string name)
        {
            UIBitmapFont f = Make(name).AddComponent<UIBitmapFont>();
            f.glyphData.textureWidth = 64;
            f.glyphData.textureHeight = 64;
            f.glyphData.glyphSize = 16;
            int column = 0;
            foreach (int code in new[] { 'a', 'b', 'c', 'd', 0x4E00 })
                AddGlyph(f, code, 8 * column++, 0, 8, 10, 1, 2, 10);
            AddGlyph(f, 'n', 0, 16, -3, 10, 1, 2, 10);
            AddGlyph(f, 'i', 16, 16, 2, 10, 0, 2, 3);
            AddGlyph(f, ' ', 0, 0, 0, 0, 0, 0, 5);
            AddGlyph(f, '_', 0, 32, 6, 2, 0, 14, 6);
            AddGlyph(f, '-', 16, 32, 6, 2, 0, 8, 6);
            return f;
        }

        // A label of the test font on an object of its own under the parent.
        protected UITextLabel MakeFontLabel(string name, GameObject parent, UIPivot pivot, int width, int height)
        {
            UITextLabel label = Make(name, parent).AddComponent<UITextLabel>();
            label.pivot = pivot;
            label.width = width;
            label.height = height;
            label.SetToolkitFont(font);
            return label;
        }

        [SetUp]
        public void UseGlyphFont()
        {
            font = MakeGlyphFont("Glyphs");
            ResetLayout();
            UITextLayout.atlasFont = font;
            UITextLayout.Refresh();
        }

        [TearDown]
        public void ReleaseGlyphFont()
        {
            ResetLayout();
        }

        public static void ResetLayout()
        {
            UITextLayout.atlasFont = null;
            UITextLayout.engineFont = null;
            UITextLayout.nominalSize = 16;
            UITextLayout.glyphScale = 1f;
            UITextLayout.renderDensity = 1f;
            UITextLayout.extraAdvance = 0f;
            UITextLayout.extraLineGap = 0f;
            UITextLayout.boxWidth = 1000000;
            UITextLayout.boxHeight = 1000000;
            UITextLayout.lineLimit = 0;
            UITextLayout.alignMode = UITextLayout.AlignMode.Left;
            UITextLayout.markupOn = false;
            UITextLayout.useGradient = false;
            UITextLayout.gradientLow = Color.white;
            UITextLayout.gradientHigh = Color.white;
            UITextLayout.tintColor = Color.white;
            UITextLayout.symbolMode = UITextLayout.SymbolMode.Off;
            UITextLayout.markupAlpha = 1f;
            UITextLayout.Refresh();
        }
    }

    // Measuring, fitting and wrapping with the test font.
    [TestFixture]
    public class TextMeasuringTests : TextFontScene
    {
        [Test]
        public void MeasuringGivesTheWidestLineAndTheLineCount()
        {
            UITextLayout.extraAdvance = 2f;
            UITextLayout.Refresh();
            // Each glyph takes 12 with the spacing; the last one of a line loses its trailing 2.
            var cases = new[]
            {
                new { text = "", box = 1000000, size = new Vector2(0, 0) },
                new { text = "a", box = 1000000, size = new Vector2(10, 16) },
                new { text = "a?b", box = 1000000, size = new Vector2(22, 16) },
                new { text = "a\nab", box = 1000000, size = new Vector2(22, 32) },
                // A line ended by a newline keeps its trailing spacing in the widest width.
                new { text = "ab\na", box = 1000000, size = new Vector2(24, 32) },
                // The third glyph overflows a 25 box: the first line measures 22.
                new { text = "aaa", box = 25, size = new Vector2(22, 32) },
            };
            foreach (var c in cases)
            {
                UITextLayout.boxWidth = c.box;
                Assert.AreEqual(c.size, UITextLayout.MeasureText(c.text), c.text);
            }
            UITextLayout.markupOn = true;
            UITextLayout.boxWidth = 1000000;
            Assert.AreEqual(new Vector2(22, 16), UITextLayout.MeasureText("[ff0000]a[b]b"), "tags take no width");
        }

        [Test]
        public void FitStartIndexFindsTheTailThatFitsOneLine()
        {
            // Glyphs 10 wide, spacing -5: 5 each.
            UITextLayout.extraAdvance = -5f;
            UITextLayout.Refresh();
            UITextLayout.boxWidth = 12;
            Assert.AreEqual(1, UITextLayout.FitStartIndex("abc"));
            Assert.AreEqual("bc", UITextLayout.TailThatFits("abc"));
            Assert.AreEqual(0, UITextLayout.FitStartIndex("ab"));
            Assert.AreEqual(0, UITextLayout.FitStartIndex(""));
            UITextLayout.boxWidth = 10;
            Assert.AreEqual(1, UITextLayout.FitStartIndex("abc"), "exactly filling the box");
            UITextLayout.boxWidth = 0;
            Assert.AreEqual(0, UITextLayout.FitStartIndex("abc"));
            Assert.AreEqual(0, UITextLayout.advanceList.count);
        }

        [Test]
        public void WrappingBreaksAtSpacesAndCutsWhatDoesNotFit()
        {
            const string cjk = "\u4E00";
            // Spaces advance 5, glyphs 10.
            var cases = new[]
            {
                new { text = "ab cd", box = 30, lines = 0, keep = false, wrapped = "ab\ncd", fits = true },
                new { text = "ab cd", box = 30, lines = 0, keep = true, wrapped = "ab\ncd", fits = true },
                // The first word is wider than the box: broken at the overflowing glyph.
                new { text = "abcd", box = 25, lines = 0, keep = false, wrapped = "ab\ncd", fits = false },
                new { text = "abcd", box = 25, lines = 0, keep = true, wrapped = "abcd", fits = false },
                // One line: cut at the first glyph that overflows, also inside the second word.
                new { text = "ab cd", box = 35, lines = 1, keep = false, wrapped = "ab c", fits = false },
                new { text = "", box = 30, lines = 0, keep = false, wrapped = " ", fits = true },
                new { text = "ab", box = 0, lines = 0, keep = false, wrapped = "", fits = false },
                new { text = "ab\ncd", box = 100, lines = 0, keep = false, wrapped = "ab\ncd", fits = true },
                // Eastern text breaks anywhere: the space does not end a word, and it still fits.
                new { text = cjk + cjk + " " + cjk + cjk, box = 25, lines = 0, keep = false,
                      wrapped = cjk + cjk + "\n" + cjk + cjk, fits = true },
            };
            foreach (var c in cases)
            {
                UITextLayout.boxWidth = c.box;
                UITextLayout.lineLimit = c.lines;
                UITextLayout.Refresh();
                string wrapped;
                Assert.AreEqual(c.fits, UITextLayout.Wrap(c.text, out wrapped, c.keep), c.text + " in " + c.box);
                Assert.AreEqual(c.wrapped, wrapped, c.text + " in " + c.box);
                if (c.keep)
                    Assert.AreEqual(c.text.Length, wrapped.Length);
            }
        }

        [Test]
        public void WrappingStopsAtTheBoxHeightAndKeepsTags()
        {
            string wrapped;
            UITextLayout.boxWidth = 30;
            UITextLayout.boxHeight = 40;
            UITextLayout.markupOn = true;
            Assert.IsFalse(UITextLayout.Wrap("ab cd ab", out wrapped), "two lines of 16 fit 40");
            Assert.AreEqual("ab\ncd ", wrapped, "the last line keeps the space before the cut word");
            Assert.IsTrue(UITextLayout.Wrap("[ff0000]ab[-] cd", out wrapped));
            Assert.AreEqual("[ff0000]ab[-]\ncd", wrapped);
            UITextLayout.boxHeight = 10;
            Assert.IsFalse(UITextLayout.Wrap("ab", out wrapped), "not one line fits");
            Assert.AreEqual("", wrapped);
        }
    }

    // Printing glyph quads, character positions and carets with the test font.
    [TestFixture]
    public class TextPrintingTests : TextFontScene
    {
        BetterList<Vector3> verts;
        BetterList<Vector2> uvs;
        BetterList<Color32> cols;

        [SetUp]
        public void MakeLists()
        {
            verts = new BetterList<Vector3>();
            uvs = new BetterList<Vector2>();
            cols = new BetterList<Color32>();
        }

        void Print(string text)
        {
            verts.Clear();
            uvs.Clear();
            cols.Clear();
            UITextLayout.PrintText(text, verts, uvs, cols);
        }

        static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

        [Test]
        public void GlyphsBecomeQuadsWithSheetCoordinates()
        {
            Print("ab");
            Assert.AreEqual(8, verts.count);
            Assert.AreEqual(8, uvs.count);
            Assert.AreEqual(8, cols.count);
            // 'a': one right and two below the line top, 8 x 10; 'b' one advance (10) further.
            CollectionAssert.AreEqual(new[] { new Vector3(1, -12, 0), new Vector3(1, -2, 0), new Vector3(9, -2, 0), new Vector3(9, -12, 0),
                                              new Vector3(11, -12, 0) },
                                      new[] { verts[0], verts[1], verts[2], verts[3], verts[4] });
            // 'a' covers sheet pixels 0..8 x 0..10 of 64 x 64; v counts up from the sheet's bottom.
            CollectionAssert.AreEqual(new[] { new Vector2(0, 0.84375f), new Vector2(0, 1), new Vector2(0.125f, 1), new Vector2(0.125f, 0.84375f) },
                                      new[] { uvs[0], uvs[1], uvs[2], uvs[3] });
            Assert.AreEqual(new Vector2(0.125f, 0.84375f), uvs[4], "'b' starts where 'a' ends on the sheet");
            Assert.AreEqual(kWhite, cols[7]);

            Print("a?n b");
            Assert.AreEqual(8, verts.count, "a missing character and a negative-size glyph draw nothing; a space neither");
            Assert.AreEqual(26f, verts[4].x, "the pen still moved past them: 10 + 10 + 5, plus the offset 1");

            UITextLayout.markupOn = true;
            Print("[b]ab");
            Assert.AreEqual(32, verts.count);
            Assert.AreEqual(32, uvs.count);
            Assert.AreEqual(32, cols.count);
            Print("");
            Assert.AreEqual(0, verts.count);
        }

        [Test]
        public void UnderlinedTextGetsOneDashPerCharacter()
        {
            UITextLayout.markupOn = true;
            foreach (bool bold in new[] { false, true })
            {
                Print((bold ? "[b]" : "") + "[u]a b");
                int glyphVerts = bold ? 16 : 4;
                // a, the space drawn as part of the line, b; each followed by its dash.
                Assert.AreEqual(3 * (glyphVerts + 4), verts.count, "bold " + bold);
                Assert.AreEqual(verts.count, cols.count);
                Assert.AreEqual(verts.count, uvs.count);
                // The first dash runs from the pen before 'a' to the pen after it, at the '_' glyph's height.
                int d = glyphVerts;
                CollectionAssert.AreEqual(new[] { new Vector3(0, -16, 0), new Vector3(0, -14, 0), new Vector3(10, -14, 0), new Vector3(10, -16, 0) },
                                          new[] { verts[d], verts[d + 1], verts[d + 2], verts[d + 3] });
                // The dash samples the middle column of '_' (sheet x 0..6, so u = 3 / 64).
                Assert.AreEqual(3f / 64f, uvs[d].x);
                Assert.AreEqual(uvs[d].x, uvs[d + 2].x);
            }
            Print("[s]a");
            Assert.AreEqual(-10f, verts[4].y, "strike-through at the '-' glyph's height");
        }

        [Test]
        public void ColourAndAlphaTagsChangeTheFollowingGlyphs()
        {
            UITextLayout.markupOn = true;
            Print("[ff0000]a[-]b");
            Assert.AreEqual(new Color32(255, 0, 0, 255), cols[0]);
            Assert.AreEqual(kWhite, cols[4], "the pop restores the colour below");

            // A six-digit colour keeps the alpha of the colour below it (0x80).
            Print("[ff000080][00ff00]a");
            Assert.AreEqual(new Color32(0, 255, 0, 128), cols[0]);

            Print("[80]a[ff0000]b");
            Assert.AreEqual(new Color32(255, 255, 255, 128), cols[0]);
            Assert.AreEqual(new Color32(255, 0, 0, 128), cols[4], "the alpha tag stays in effect for later tags");
            Print("[ff0000]a");
            Assert.AreEqual(new Color32(255, 0, 0, 255), cols[0], "a new call starts at alpha 1");
            Assert.AreEqual(0, UITextLayout.colorStack.count);

            UITextLayout.tintColor = new Color(1f, 1f, 1f, 0.5f);
            Print("[ff0000]a");
            Assert.AreEqual(new Color32(255, 0, 0, 127), cols[0], "the tint multiplies tag colours");
        }

        [Test]
        public void ScriptGradientAndPackedChannelsShapeGlyphs()
        {
            UITextLayout.markupOn = true;
            // Subscript: corners times 0.75, lowered by 16 x 0.4; the pen moves 7.5.
            Print("[sub]aa");
            Assert.AreEqual(0.75f, verts[0].x);
            Assert.AreEqual(-15.4f, verts[0].y, 1e-5f);
            Assert.AreEqual(6.75f, verts[2].x);
            Assert.AreEqual(-7.9f, verts[2].y, 1e-5f);
            Assert.AreEqual(8.25f, verts[4].x);
            // Superscript: raised by 16 x 0.05.
            Print("[sup]a");
            Assert.AreEqual(-8.2f, verts[0].y, 1e-5f);

            // Gradient black (bottom) to white (top) over the em box of 16: 'a' spans 4 .. 14 above
            // the box's bottom, so its corners get 0.25 and 0.875 of the way (byte channels truncated).
            UITextLayout.useGradient = true;
            UITextLayout.gradientLow = Color.black;
            Print("a");
            Assert.AreEqual(new Color32(63, 63, 63, 255), cols[0]);
            Assert.AreEqual(new Color32(223, 223, 223, 255), cols[1]);
            Assert.AreEqual(cols[1], cols[2]);
            Assert.AreEqual(cols[0], cols[3]);
            UITextLayout.useGradient = false;

            // A glyph in the blue channel of a packed sheet: 0.49 of the colour plus 0.51 blue.
            font.glyphData.FindGlyph('c').channelMask = 1;
            Print("c");
            Assert.AreEqual(new Color32(124, 124, 255, 124), cols[0]);
        }

        [Test]
        public void LinesAreAlignedAndBrokenAtTheBox()
        {
            UITextLayout.boxWidth = 100;
            UITextLayout.alignMode = UITextLayout.AlignMode.Right;
            Print("aaaa");
            Assert.AreEqual(61f, verts[0].x, "a line 40 wide moves right by 60");

            UITextLayout.alignMode = UITextLayout.AlignMode.Left;
            UITextLayout.boxWidth = 25;
            Print("aaa");
            Assert.AreEqual(new Vector3(1, -28, 0), verts[8], "the third glyph goes to the next line's start");

            UITextLayout.markupOn = true;
            UITextLayout.boxWidth = 5;
            Print("[ff0000]aa");
            Assert.AreEqual(0, verts.count, "a glyph wider than the line stops printing");
            Assert.AreEqual(0, UITextLayout.colorStack.count);
        }

        [Test]
        public void PositionsMarkEachCharactersEdges()
        {
            UITextLayout.extraAdvance = 2f;
            UITextLayout.Refresh();
            var points = new BetterList<Vector3>();
            var indices = new BetterList<int>();
            UITextLayout.PrintPositions("ab", points, indices);
            CollectionAssert.AreEqual(new[] { new Vector3(0, -8, 0), new Vector3(12, -8, 0), new Vector3(12, -8, 0), new Vector3(24, -8, 0) },
                                      points.ToArray());
            CollectionAssert.AreEqual(new[] { 0, 1, 1, 2 }, indices.ToArray());

            points.Clear();
            indices.Clear();
            UITextLayout.PrintPositions("a\nb", points, indices);
            Assert.AreEqual(new Vector3(0, -24, 0), points[3], "the second line's middle");
            CollectionAssert.AreEqual(new[] { 0, 1, 1, 2, 3 }, indices.ToArray(), "a newline has only its start point");
        }

        [Test]
        public void CaretAndSelectionQuads()
        {
            var caret = new BetterList<Vector3>();
            var sel = new BetterList<Vector3>();
            UITextLayout.PrintCaret("ab", 0, 0, caret, sel);
            CollectionAssert.AreEqual(new[] { new Vector3(-1, -16, 0), new Vector3(-1, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -16, 0) },
                                      caret.ToArray());
            Assert.AreEqual(0, sel.count);

            // A selection over the whole first line and its newline: one quad, no line-end mark.
            caret.Clear();
            UITextLayout.PrintCaret("ab\ncd", 0, 3, caret, sel);
            CollectionAssert.AreEqual(new[] { new Vector3(0, -16, 0), new Vector3(0, 0, 0), new Vector3(20, 0, 0), new Vector3(20, -16, 0) },
                                      sel.ToArray());
            Assert.AreEqual(new Vector3(-1, -32, 0), caret[0], "the caret at index 3 starts the second line");

            // Selecting only an empty line's newline marks it 2 wide.
            sel.Clear();
            UITextLayout.PrintCaret("a\n\nb", 2, 3, null, sel);
            CollectionAssert.AreEqual(new[] { new Vector3(0, -32, 0), new Vector3(0, -16, 0), new Vector3(2, -16, 0), new Vector3(2, -32, 0) },
                                      sel.ToArray());

            // A reversed range selects the same; the caret goes to the given end.
            sel.Clear();
            caret.Clear();
            UITextLayout.PrintCaret("abc", 3, 1, caret, sel);
            Assert.AreEqual(new Vector3(9, -16, 0), caret[0]);
            Assert.AreEqual(new Vector3(10, -16, 0), sel[0]);
            Assert.AreEqual(new Vector3(30, -16, 0), sel[3]);
        }
    }
}
