using System;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Text labels with the test bitmap font (native size 16) and with an engine dynamic font:
    // settings, fitting by overflow mode, effects, queries and font texture tracking.
    [TestFixture]
    public class TextLabelTests : TextFontScene
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        UITextLabel MakeLabel(string text, int width, int height)
        {
            UITextLabel label = Make("Label").AddComponent<UITextLabel>();
            label.pivot = UIPivot.TopLeft;
            label.width = width;
            label.height = height;
            label.SetToolkitFont(font);
            label.SetText(text);
            return label;
        }

        static int Fill(UITextLabel label, out BetterList<Vector3> v, out BetterList<Color32> c)
        {
            v = new BetterList<Vector3>();
            c = new BetterList<Color32>();
            label.EmitGeometry(v, new BetterList<Vector2>(), c);
            return v.count;
        }

        [Test]
        public void SettersClampAndSkipUnchangedValues()
        {
            UITextLabel label = MakeLabel("aa", 100, 20);
            label.SetTextSize(300);
            Assert.AreEqual(256, label.textSize);
            label.SetTextSize(-5);
            Assert.AreEqual(0, label.textSize);
            Assert.AreEqual("", label.GetProcessedText(), "size 0 prints nothing");
            label.SetTextSize(16);
            label.SetOverflow(UITextOverflow.Truncate);
            label.SetAllowedLines(-3);
            Assert.AreEqual(0, label.allowedLines);
            label.SetMultiLine(false);
            Assert.AreEqual(1, label.allowedLines);
            Assert.IsFalse(label.IsMultiLine());

            label.GetProcessedText();
            Assert.IsFalse(label.needsRebuild);
            label.SetText("aa");
            Assert.IsFalse(label.needsRebuild, "the same text changes nothing");
            label.SetText(null);
            Assert.AreEqual("", label.text);
            label.SetText(null);
            Assert.AreEqual("", label.text);
            label.SetText("b");
            Assert.AreEqual("b", label.GetProcessedText());
        }

        [Test]
        public void OverflowModesFitTheTextToTheRectangle()
        {
            // Eight glyphs of 10 at 16: 5 units a glyph per 8 sizes. Shrinking tries 16, 14 .. by
            // two; 7 would fit the 35 box, so stepping by two ends at 6.
            UITextLabel label = MakeLabel("aaaaaaaa", 35, 16);
            Assert.AreEqual("aaaaaaaa", label.GetProcessedText());
            Assert.AreEqual(6f / 16f, label.fitScale);
            Assert.AreEqual(new Vector2(30, 6), label.GetTextExtent());

            // Twenty glyphs never fit 10: given up at size 2, and measured there (8 glyphs of 1.25
            // a line, three lines of 2).
            label.SetText("aaaaaaaaaaaaaaaaaaaa");
            label.width = 10;
            label.GetProcessedText();
            Assert.AreEqual(2f / 16f, label.fitScale);
            Assert.AreEqual(new Vector2(10, 6), label.textExtent);

            // Growing to the text: 33 x 17 becomes 34 x 18.
            UITextLabel grown = MakeLabel("aaai", 10, 10);
            grown.SetLineSpacing(1);
            grown.SetOverflow(UITextOverflow.Grow);
            grown.GetProcessedText();
            Assert.AreEqual(new Vector2(33, 17), grown.textExtent);
            Assert.AreEqual(34, grown.width);
            Assert.AreEqual(18, grown.height);

            // Its rectangle read as the two corners that span it, before anything printed it,
            // has grown already.
            UITextLabel unread = MakeLabel("aaai", 10, 10);
            unread.SetLineSpacing(1);
            unread.SetOverflow(UITextOverflow.Grow);
            float x0, y0, x1, y1;
            unread.GetLocalRect(out x0, out y0, out x1, out y1);
            Assert.AreEqual(new Vector4(0, -18, 34, 0), new Vector4(x0, y0, x1, y1));

            UITextLabel taller = MakeLabel("aa aa", 25, 10);
            taller.SetOverflow(UITextOverflow.GrowHeight);
            Assert.AreEqual("aa\naa", taller.GetProcessedText());
            Assert.AreEqual(25, taller.width);
            Assert.AreEqual(32, taller.height);

            UITextLabel cut = MakeLabel("aa aa", 25, 16);
            cut.SetOverflow(UITextOverflow.Truncate);
            Assert.AreEqual("aa", cut.GetProcessedText());
            Assert.AreEqual(1f, cut.fitScale);
        }

        [Test]
        public void EffectsDrawPassesUnderTheText()
        {
            UITextLabel label = MakeLabel("aaaaaaaaaa", 200, 40);
            BetterList<Vector3> v;
            BetterList<Color32> c;
            Assert.AreEqual(40, Fill(label, out v, out c));
            Vector3 first = v[0];
            int filledFrom = -1;
            label.onFilled = (w, offset, verts, uvs, cols) => filledFrom = offset;

            label.SetEffect(UITextEffect.Shadow);
            Assert.AreEqual(80, Fill(label, out v, out c));
            Assert.AreEqual(0, filledFrom);
            Assert.AreEqual(first, v[40], "the text comes last, where it was");
            Assert.AreEqual(first + new Vector3(1, -1, 0), v[0], "the shadow one right and one down");
            Assert.AreEqual(new Color32(0, 0, 0, 255), c[0]);
            Assert.AreEqual(new Color32(255, 255, 255, 255), c[40]);

            label.SetEffect(UITextEffect.Outline);
            Assert.AreEqual(200, Fill(label, out v, out c));
            Assert.AreEqual(first, v[160]);
            Assert.AreEqual(new Color32(255, 255, 255, 255), c[199]);
            Assert.AreEqual(new Color32(0, 0, 0, 255), c[159]);
            Assert.AreEqual(120, filledFrom, "the start of the fourth pass's range");

            // A font on the packed-channel shader draws no effects and calls nothing back.
            Material packed = Keep(new Material(NativeDrawing.ToolkitShaderSource("Unlit-Transparent-Colored.shader")
                                                    .Replace("Unlit Transparent Colored", "Unlit Transparent Packed")));
            font.SetMaterial(packed);
            filledFrom = -1;
            Assert.AreEqual(40, Fill(label, out v, out c));
            Assert.AreEqual(-1, filledFrom);
        }

        [Test]
        public void PivotsPlaceThePrintedBlock()
        {
            UITextLabel label = MakeLabel("a", 40, 20);
            BetterList<Vector3> v;
            BetterList<Color32> c;
            var cases = new[]
            {
                // The glyph spans x 1 .. 9 and y -12 .. -2 below a top-left origin; the text is 16
                // high and 10 wide. A centre pivot also centres the line in the box (15 to the
                // right), a right pivot aligns it right (30).
                new { pivot = UIPivot.TopLeft, x = 1f, top = -2f },
                new { pivot = UIPivot.Center, x = 1f + 15f - 20f, top = -2f + 10f - 2f },
                new { pivot = UIPivot.BottomRight, x = 1f + 30f - 40f, top = -2f + 20f - 4f },
            };
            foreach (var k in cases)
            {
                label.pivot = k.pivot;
                Fill(label, out v, out c);
                Assert.AreEqual(k.x, v[0].x, k.pivot.ToString());
                Assert.AreEqual(k.top, v[1].y, k.pivot.ToString());
            }
        }

        [Test]
        public void CharacterAndCaretQueriesFollowTheWrappedText()
        {
            UITextLabel label = MakeLabel("aa aa", 25, 40);
            label.SetOverflow(UITextOverflow.Truncate);
            Assert.AreEqual("aa\naa", label.GetProcessedText());
            // Lines' middles at y -8 and -24; edges every 10 units.
            Assert.AreEqual(1, label.CharacterIndexAt(new Vector2(12, -8)));
            Assert.AreEqual(4, label.CharacterIndexAt(new Vector2(8, -30)));
            Assert.AreEqual(label.CharacterIndexAt(new Vector2(8, -30)),
                            label.CharacterIndexAt(label.transform.TransformPoint(new Vector3(8, -30, 0))));

            Assert.AreEqual(0, label.CharacterIndexAfterKey(1, KeyCode.UpArrow), "up on the first line");
            Assert.AreEqual(5, label.CharacterIndexAfterKey(4, KeyCode.DownArrow), "down on the last line");
            Assert.AreEqual(4, label.CharacterIndexAfterKey(1, KeyCode.DownArrow));
            Assert.AreEqual(0, label.CharacterIndexAfterKey(1, KeyCode.Home));
            Assert.AreEqual(2, label.CharacterIndexAfterKey(0, KeyCode.End), "the end of the first line");
            Assert.AreEqual(3, label.CharacterIndexAfterKey(3, KeyCode.A));

            var caret = new UIGeometryBuffer();
            var selection = new UIGeometryBuffer();
            label.DrawCaretAndSelection(0, 2, caret, selection, Color.white, new Color(0, 0, 1, 0.5f));
            Assert.AreEqual(4, caret.vertexList.count);
            Assert.AreEqual(new Vector3(19, -16, 0), caret.vertexList[0], "the caret at the end of 'aa'");
            Assert.AreEqual(4, selection.vertexList.count);
            Assert.AreEqual(new Color32(0, 0, 255, 127), selection.colorList[0]);
            Assert.AreEqual(new Vector2(0.5f, 0.5f), selection.uvList[3]);

            UITextLabel bare = Make("Bare").AddComponent<UITextLabel>();
            bare.SetText("abc");
            Assert.AreEqual(0, bare.CharacterIndexAt(Vector2.zero));
            Assert.AreEqual(2, bare.CharacterIndexAfterKey(2, KeyCode.UpArrow), "no font: the index stays");
        }

        [Test]
        public void WordsAndLinksAreFoundInTheRawText()
        {
            UITextLabel label = MakeLabel("see [url=dest]here[/url] now", 400, 20);
            var cases = new[]
            {
                new { index = 0, word = "see", link = (string)null },
                new { index = 15, word = "here", link = "dest" },
                new { index = 8, word = "here", link = "dest" },
                new { index = 7, word = "here", link = (string)null },
                new { index = 3, word = (string)null, link = (string)null },
                new { index = -1, word = (string)null, link = (string)null },
                new { index = 28, word = (string)null, link = (string)null },
            };
            foreach (var k in cases)
            {
                Assert.AreEqual(k.word, label.WordAtCharacter(k.index), "word at " + k.index);
                Assert.AreEqual(k.link, label.LinkAtCharacter(k.index), "link at " + k.index);
            }
            label.SetText("[url=open ended");
            Assert.IsNull(label.LinkAtCharacter(8));
        }

        [Test]
        public void GrowingGivesWayToAnchorsAndHandlersShowValues()
        {
            GameObject holder = Make("Holder");
            UITextLabel label = Make("Anchored", holder).AddComponent<UITextLabel>();
            label.SetToolkitFont(font);
            label.overflow = UITextOverflow.Grow;
            Assert.IsTrue(label.HasHorizontalAnchor() && label.HasVerticalAnchor());
            foreach (UIAnchoredRect.EdgeAnchor a in new[] { label.anchorLeft, label.anchorRight, label.anchorBottom, label.anchorTop })
                a.target = holder.transform;
            label.ApplyAnchors();
            Assert.AreEqual(UITextOverflow.Shrink, label.overflow);

            UIValueBar bar = Make("Bar").AddComponent<UIValueBar>();
            bar.numberOfSteps = 5;
            UIEventCallback.Add(bar.changeCallbacks, label.ShowBarPercent);
            bar.SetValue(0.3f);
            Assert.AreEqual("25%", label.text, "0.3 snaps to the step 0.25");
            Assert.IsNull(UIValueBar.current);

            UIPopupMenu menu = Make("Menu").AddComponent<UIPopupMenu>();
            menu.selection = "Easy";
            menu.isLocalized = true;
            UIPopupMenu.current = menu;
            try
            {
                label.ShowPopupSelection();
            }
            finally
            {
                UIPopupMenu.current = null;
            }
            Assert.AreEqual("Easy", label.text);
        }

        [Test]
        public void DynamicFontLabelsAreTrackedAndReRequestTheirTextOnARebuild()
        {
            Font engine = Keep(NativeFonts.MakeDynamicFont(kDejaVuSans, 16));
            // In a panel of the test's own: a label finding none would make one that outlives the test.
            UIPanel panel = MakePanel("Panel");
            UITextLabel one = Make("One", panel.gameObject).AddComponent<UITextLabel>();
            UITextLabel two = Make("Two", panel.gameObject).AddComponent<UITextLabel>();
            foreach (UITextLabel l in new[] { one, two })
            {
                l.width = 200;
                l.height = 40;
                l.SetDirectFont(engine);
            }
            one.SetText("Distance 12.3");
            two.SetText("xyz");
            Frame();
            Assert.AreEqual(2, UITextLabel.fontUseCounts[engine]);
            BetterList<Vector3> v;
            BetterList<Color32> c;
            Assert.AreEqual(12 * 4, Fill(one, out v, out c), "a quad for each glyph but the space");

            // At 120 pixels one glyph fills each of the four cells of the first texture: the fifth
            // makes the engine rebuild it.
            one.GetProcessedText();
            Assert.IsFalse(one.needsRebuild);
            engine.RequestCharactersInTexture("ABCD", 120);
            engine.RequestCharactersInTexture("E", 120);
            Assert.IsTrue(one.needsRebuild && two.needsRebuild, "both labels refill");
            CharacterInfo info;
            foreach (char ch in "Distance12.3xyz")
                Assert.IsTrue(engine.GetCharacterInfo(ch, out info, 16, 0), "'" + ch + "' requested again");

            two.enabled = false;
            Assert.AreEqual(1, UITextLabel.fontUseCounts[engine]);
            one.SetToolkitFont(font);
            Assert.IsFalse(UITextLabel.fontUseCounts.ContainsKey(engine), "no label counts under the font any more");
            Assert.IsNull(engine.textureRebuildCallback);

            two.enabled = true;
            two.SetTextSize(0);
            Assert.AreEqual(0, Fill(two, out v, out c), "size 0 prints nothing");
        }
    }

    // A label drawn through the engine's own draw path into a render texture on the headless
    // device: a screen root of 64 units over 64 pixels, so one unit is one pixel.
    [TestFixture]
    [Category("Drawing")]
    public class TextLabelDrawingTests : TextFontScene
    {
        const int kLayer = 8;
        const int kSize = 64;

        [Test]
        public void ALabelCoversItsGlyphQuadsPixelsAndNoOthers()
        {
            Camera cam;
            RenderTexture target;
            UIPanel panel = MakeDrawnPanel(kSize, kLayer, out cam, out target);

            Material sheet = MakeWhiteMaterial("Glyph Sheet");
            font.SetMaterial(sheet);

            UITextLabel label = Make("Label", panel.gameObject).AddComponent<UITextLabel>();
            label.pivot = UIPivot.TopLeft;
            label.width = 40;
            label.height = 20;
            label.transform.localPosition = new Vector3(-20, 10, 0);
            label.SetToolkitFont(font);
            label.SetText("ab");
            Frame();
            Assert.AreEqual(1, panel.batches.count);
            cam.Render();
            Color32[] pixels = RendererTestSupport.ReadBack(target);

            // From the font's table: 'a' and 'b' are 8 x 10, one unit right of the pen and two
            // below the line top, the pen moving 10: from the label's corner (-20, 10) they cover
            // x -19 .. -11 and -9 .. -1, y -2 .. 8. Pixel (i, j) covers units i - 32 .. i - 31.
            int wrong = 0;
            string first = null;
            for (int j = 0; j < kSize; ++j)
            {
                for (int i = 0; i < kSize; ++i)
                {
                    float x = i - kSize / 2 + 0.5f, y = j - kSize / 2 + 0.5f;
                    bool inside = y > -2 && y < 8 && ((x > -19 && x < -11) || (x > -9 && x < -1));
                    Color32 p = pixels[j * kSize + i];
                    bool lit = p.r > 200 && p.g > 200 && p.b > 200;
                    bool dark = p.r < 8 && p.g < 8 && p.b < 8;
                    if (inside ? lit : dark)
                        continue;
                    ++wrong;
                    if (first == null)
                        first = "(" + x + ", " + y + "): " + p.r + " " + p.g + " " + p.b;
                }
            }
            Assert.AreEqual(0, wrong, "pixels off the glyph quads' coverage, first at " + first);
        }
    }
}
