using System;
using System.Text;
using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // The text layout's shared settings, inline markup, colour codes and line alignment.
    [TestFixture]
    public class TextLayoutTests
    {
        [SetUp]
        [TearDown]
        public void DefaultSettings()
        {
            TextFontScene.ResetLayout();
        }

        [Test]
        public void RefreshDerivesRequestSizeAndLineStep()
        {
            UITextLayout.nominalSize = 24;
            UITextLayout.renderDensity = 2f;
            UITextLayout.extraLineGap = 2f;
            UITextLayout.glyphScale = 0.5f;
            UITextLayout.extraAdvance = 3f;
            UITextLayout.Refresh();
            Assert.AreEqual(12, UITextLayout.requestSize);
            Assert.AreEqual(13f, UITextLayout.lineStep);
            Assert.AreEqual(1.5f, UITextLayout.scaledAdvance);
        }

        [Test]
        public void TagsAreRecognisedByFormAndConsumed()
        {
            // text, whether a tag is read at 0, the index after it (0 when refused).
            var cases = new[]
            {
                new { text = "[b]x", ok = true, end = 3 },
                new { text = "[/u]", ok = true, end = 4 },
                new { text = "[sup]2", ok = true, end = 5 },
                new { text = "[/sub]", ok = true, end = 6 },
                new { text = "[/url]", ok = true, end = 6 },
                new { text = "[url=http://a]link", ok = true, end = 14 },
                new { text = "[url=never closed", ok = true, end = 17 },
                new { text = "[ff8000]", ok = true, end = 8 },
                new { text = "[ff8000cc]", ok = true, end = 10 },
                new { text = "[ff00zz]", ok = false, end = 0 },
                new { text = "[ab", ok = false, end = 0 },
                new { text = "[x]yz", ok = false, end = 0 },
                new { text = "[B]", ok = false, end = 0 },
                new { text = "x[b]", ok = false, end = 0 },
            };
            foreach (var c in cases)
            {
                int index = 0;
                Assert.AreEqual(c.ok, UITextLayout.ReadTag(c.text, ref index), c.text);
                Assert.AreEqual(c.end, index, c.text);
            }
        }

        [Test]
        public void StyleScriptAndAlphaTagsSetTheirOutputs()
        {
            int script = 0, index = 0;
            bool bold = false, italic = false, underline = false, strike = false;
            string text = "[b][i][u][s][sub][/i]";
            for (int n = 0; n < 5; ++n)
                Assert.IsTrue(UITextLayout.ReadTag(text, ref index, null, false, ref script, ref bold, ref italic, ref underline, ref strike));
            Assert.IsTrue(bold && italic && underline && strike);
            Assert.AreEqual(1, script);
            Assert.IsTrue(UITextLayout.ReadTag(text, ref index, null, false, ref script, ref bold, ref italic, ref underline, ref strike));
            Assert.IsFalse(italic);
            Assert.AreEqual(text.Length, index);

            int at = 0;
            Assert.IsTrue(UITextLayout.ReadTag("[80]", ref at));
            Assert.AreEqual(128f / 255f, UITextLayout.markupAlpha, 1e-6f);
            at = 0;
            Assert.IsTrue(UITextLayout.ReadTag("[zz]", ref at), "no closing style tag: an alpha tag, non-digits count as 15");
            Assert.AreEqual(1f, UITextLayout.markupAlpha, 1e-6f);
        }

        [Test]
        public void ColourTagsPushAndPopTheColourList()
        {
            var colors = new BetterList<Color>();
            colors.Add(new Color(1f, 1f, 1f, 0.5f));
            int script = 0, index = 0;
            bool b = false, i = false, u = false, s = false;
            Assert.IsTrue(UITextLayout.ReadTag("[-]", ref index, colors, false, ref script, ref b, ref i, ref u, ref s));
            Assert.AreEqual(3, index);
            Assert.AreEqual(1, colors.count, "the first colour is never popped");

            index = 0;
            UITextLayout.ReadTag("[FF0000]", ref index, colors, false, ref script, ref b, ref i, ref u, ref s);
            Assert.AreEqual(new Color(1f, 0f, 0f, 0.5f), colors[1], "six digits take the top colour's alpha");
            index = 0;
            UITextLayout.ReadTag("[ff0000]", ref index, colors, true, ref script, ref b, ref i, ref u, ref s);
            Assert.AreEqual(new Color(0.5f, 0f, 0f, 0.25f), colors[2], "premultiplied: halfway from clear");
            index = 0;
            UITextLayout.ReadTag("[0000ff33]", ref index, colors, false, ref script, ref b, ref i, ref u, ref s);
            Assert.AreEqual(0.2f, colors[3].a, 1e-6f, "eight digits keep their own alpha (0x33 / 255)");
            index = 0;
            UITextLayout.ReadTag("[-]", ref index, colors, false, ref script, ref b, ref i, ref u, ref s);
            Assert.AreEqual(3, colors.count);
        }

        [Test]
        public void RemovingTagsKeepsTextAndIncompleteTags()
        {
            Assert.AreEqual("Hi there link", UITextLayout.RemoveTags("[b]Hi[/b] [ff0000]there[-] [url=x]link[/url]"));
            Assert.AreEqual("Hi [ff00", UITextLayout.RemoveTags("Hi [ff00"));
            Assert.AreEqual("[nope] !", UITextLayout.RemoveTags("[nope] [80]!"));
            Assert.IsNull(UITextLayout.RemoveTags(null));
        }

        [Test]
        public void HexadecimalColourCodesReadAndWrite()
        {
            Color c = UITextLayout.ReadHexColor24("ff8000", 0);
            Assert.AreEqual(1f, c.r, 1e-6f);
            Assert.AreEqual(128f / 255f, c.g, 1e-6f);
            Assert.AreEqual(1f, c.a);
            Assert.AreEqual(0x40 / 255f, UITextLayout.ReadHexColor32("00000040", 0).a, 1e-6f);
            Assert.AreEqual(128f / 255f, UITextLayout.ReadHexAlpha("[80]", 0), 1e-6f);
            // 0.5 x 255 = 127.5, which rounds to the even 128.
            Assert.AreEqual("FF8000", UITextLayout.WriteHexColor(new Color(1f, 0.5f, 0f, 0.2f)));
            Assert.AreEqual("0000FFFF", UITextLayout.WriteHexColor32(new Color(0f, 0f, 1f, 1f)));
            var alphas = new[] { new { a = 0.5f, hex = "80" }, new { a = 2f, hex = "FF" }, new { a = -1f, hex = "00" } };
            foreach (var a in alphas)
                Assert.AreEqual(a.hex, UITextLayout.WriteHexAlpha(a.a), "alpha " + a.a);
        }

        static BetterList<Vector3> Quads(params float[] edges)
        {
            // Each pair of x values is one glyph quad's left and right edge, four vertices.
            var v = new BetterList<Vector3>();
            for (int i = 0; i < edges.Length; i += 2)
            {
                v.Add(new Vector3(edges[i], 0, 0));
                v.Add(new Vector3(edges[i], 10, 0));
                v.Add(new Vector3(edges[i + 1], 10, 0));
                v.Add(new Vector3(edges[i + 1], 0, 0));
            }
            return v;
        }

        [Test]
        public void LinesAreAlignedInTheBox()
        {
            UITextLayout.boxWidth = 100;
            var cases = new[]
            {
                // Centre: (100 - 51) / 2 = 24.5, plus half a glyph scale as 49 is odd and 100 even.
                new { mode = UITextLayout.AlignMode.Center, scale = 1f, width = 51f, shift = 25f },
                new { mode = UITextLayout.AlignMode.Center, scale = 2f, width = 51f, shift = 25.5f },
                new { mode = UITextLayout.AlignMode.Center, scale = 1f, width = 50f, shift = 25f },
                new { mode = UITextLayout.AlignMode.Right, scale = 1f, width = 60f, shift = 40f },
                new { mode = UITextLayout.AlignMode.Right, scale = 1f, width = 120f, shift = 0f },
                new { mode = UITextLayout.AlignMode.Left, scale = 1f, width = 60f, shift = 0f },
                new { mode = UITextLayout.AlignMode.Justified, scale = 1f, width = 60f, shift = 0f },
            };
            foreach (var c in cases)
            {
                UITextLayout.alignMode = c.mode;
                UITextLayout.glyphScale = c.scale;
                BetterList<Vector3> v = Quads(0, 5, 7, 12);
                UITextLayout.AlignLine(v, 4, c.width);
                Assert.AreEqual(0f, v[0].x, "vertices before the line stay");
                Assert.AreEqual(7f + c.shift, v[4].x, c.mode + " " + c.width);
                Assert.AreEqual(12f + c.shift, v[7].x, c.mode + " " + c.width);
            }

            // Justified 0..10, 30..40, 60..70 in 100: scale 100/70; the middle quad goes halfway
            // between its scaled left and right placements (42.9 .. 47.1 -> 45), the last to the edge.
            UITextLayout.alignMode = UITextLayout.AlignMode.Justified;
            UITextLayout.glyphScale = 1f;
            BetterList<Vector3> line = Quads(0, 10, 30, 40, 60, 70);
            UITextLayout.AlignLine(line, 0, 70f);
            CollectionAssert.AreEqual(new[] { 0f, 10f, 45f, 55f, 90f, 100f },
                                      new[] { line[0].x, line[2].x, line[4].x, line[6].x, line[8].x, line[10].x });
        }

        [Test]
        public void NearestVertexPrefersTheNearestRow()
        {
            var v = new BetterList<Vector3>();
            Assert.AreEqual(0, UITextLayout.NearestVertex(v, new Vector2(5, 5)));
            v.Add(new Vector3(0, 0, 0));
            v.Add(new Vector3(10, 0, 0));
            v.Add(new Vector3(0, -16, 0));
            v.Add(new Vector3(10, -16, 0));
            Assert.AreEqual(3, UITextLayout.NearestVertex(v, new Vector2(8, -12)));
            Assert.AreEqual(2, UITextLayout.NearestVertex(v, new Vector2(-50, -9)), "row first, even when far along it");
            Assert.AreEqual(0, UITextLayout.NearestVertex(v, new Vector2(-5, 100)));
        }

        [Test]
        public void LineEndsReplaceATrailingBreakSpace()
        {
            var cases = new[]
            {
                new { text = "ab ", closed = "ab\n", inPlace = "ab\n" },
                new { text = "ab\u200B", closed = "ab\n", inPlace = "ab\n" },
                new { text = "ab", closed = "ab\n", inPlace = "ab" },
                new { text = " ", closed = " \n", inPlace = " " },
            };
            foreach (var c in cases)
            {
                var sb = new StringBuilder(c.text);
                UITextLayout.CloseLine(ref sb);
                Assert.AreEqual(c.closed, sb.ToString());
                sb = new StringBuilder(c.text);
                UITextLayout.CloseLineInPlace(ref sb);
                Assert.AreEqual(c.inPlace, sb.ToString());
            }
            Assert.IsTrue(UITextLayout.IsBreakSpace(8202));
            Assert.IsFalse(UITextLayout.IsBreakSpace('\t'));
        }
    }
}
