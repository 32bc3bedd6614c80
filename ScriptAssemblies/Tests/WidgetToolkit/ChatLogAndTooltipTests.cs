using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The scrolling text log over a label of the test bitmap font (lines of 16), and the tooltip
    // box placed at the pointer of the 960 x 640 screen.
    [TestFixture]
    public class ChatLogAndTooltipTests : TextFontScene
    {
        [SetUp]
        public void StartInput()
        {
            Assert.AreEqual("", NativeInput.Play(""));
            NativeCameras.SetWindowSize(960, 640);
        }

        [TearDown]
        public void RestoreWindow()
        {
            NativeCameras.SetWindowSize(-1, -1);
        }

        UIChatLog MakeLog(UIChatLogStyle style, int visibleLines, UIValueBar bar)
        {
            GameObject go = MakeInPanel("Log");
            MakeFontLabel("Lines", go, UIPivot.Center, 400, 16 * visibleLines + 8);
            UIChatLog log = go.AddComponent<UIChatLog>();
            log.style = style;
            log.scrollControl = bar;
            Frame();
            return log;
        }

        // Paragraph i (from 1) is i letters a, one line each.
        static void AddLines(UIChatLog log, int n)
        {
            for (int i = 1; i <= n; ++i)
                log.AddParagraph(new string('a', i));
        }

        static string Lines(int first, int last)
        {
            var lines = new List<string>();
            for (int i = first; i <= last; ++i)
                lines.Add(new string('a', i));
            return string.Join("\n", lines.ToArray());
        }

        [Test]
        public void TheLabelShowsTheWindowOfLinesAtTheScrollPosition()
        {
            UIChatLog log = MakeLog(UIChatLogStyle.Text, 4, null);
            Assert.AreEqual(UIPivot.TopLeft, log.outputLabel.GetPivot());
            Assert.AreEqual(UITextOverflow.Truncate, log.outputLabel.overflow);
            AddLines(log, 10);
            Assert.AreEqual(10, log.totalLines);
            Assert.AreEqual(6, log.ScrollableLines());
            var cases = new[]
            {
                new { scroll = 0f, shown = Lines(1, 4) },
                new { scroll = 1f, shown = Lines(7, 10) },
                new { scroll = 0.5f, shown = Lines(4, 7) },
                new { scroll = 2f, shown = Lines(7, 10) },
                new { scroll = 0.25f, shown = Lines(3, 6) },
            };
            foreach (var c in cases)
            {
                log.SetScroll(c.scroll);
                Assert.AreEqual(c.shown, log.outputLabel.GetText(), "scroll " + c.scroll);
            }

            // The wheel moves by a line's height over the scrollable lines, a drag the other way.
            log.SetScroll(1f);
            log.OnWheelScrolled(0.1875f);
            Assert.AreEqual(0.5f, log.GetScroll(), 1e-5f);
            log.OnDragMoved(new Vector2(0, 16));
            Assert.AreEqual(0.5f + 1f / 6f, log.GetScroll(), 1e-5f);

            // A paragraph wider than the label wraps into more lines.
            log.outputLabel.width = 25;
            Frame();
            Assert.AreEqual(1 + 1 + 2 + 2 + 3 + 3 + 4 + 4 + 5 + 5, log.totalLines, "wrapped at two glyphs a line");

            log.ClearParagraphs();
            Assert.AreEqual("", log.outputLabel.GetText());
        }

        [Test]
        public void WheelAndDragDoNothingWhileEveryLineFits()
        {
            UIChatLog log = MakeLog(UIChatLogStyle.Text, 4, null);
            AddLines(log, 3);
            log.OnWheelScrolled(-1f);
            log.OnDragMoved(new Vector2(0, -50));
            Assert.AreEqual(0f, log.GetScroll());
            Assert.AreEqual(Lines(1, 3), log.outputLabel.GetText());
        }

        [Test]
        public void TheLogKeepsAtMostItsParagraphsAndAChatStartsAtTheBottom()
        {
            UIChatLog log = MakeLog(UIChatLogStyle.Chat, 4, null);
            Assert.AreEqual(UIPivot.BottomLeft, log.outputLabel.GetPivot());
            Assert.AreEqual(1f, log.GetScroll());
            for (int i = 0; i < 51; ++i)
                log.AddParagraph("p" + i);
            Assert.AreEqual(50, log.paragraphs.count);
            Assert.AreEqual("p1", log.paragraphs[0].text, "the oldest went");
            Assert.AreEqual("p50", log.paragraphs[49].text);

            // A stored history of 0 or less keeps none; a shorter one set later drops the oldest
            // down to it.
            foreach (int none in new[] { 0, -4 })
            {
                UIChatLog empty = MakeLog(UIChatLogStyle.Text, 4, null);
                empty.maxParagraphs = none;
                empty.AddParagraph("gone");
                Assert.AreEqual(0, empty.paragraphs.count);
                Assert.AreEqual("", empty.outputLabel.GetText());
            }
            log.maxParagraphs = 3;
            log.AddParagraph("p51");
            CollectionAssert.AreEqual(new[] { "p49", "p50", "p51" }, new[] { log.paragraphs[0].text, log.paragraphs[1].text, log.paragraphs[2].text });
            Assert.AreEqual(3, log.paragraphs.count);
        }

        [Test]
        public void AScrollBarCarriesTheScrollAndShowsTheVisibleShare()
        {
            UIScrollbarControl bar = MakeInPanel("Bar").AddComponent<UIScrollbarControl>();
            UIChatLog log = MakeLog(UIChatLogStyle.Chat, 4, bar);
            AddLines(log, 10);
            Assert.AreEqual(0.4f, bar.GetBarSize(), 1e-5f);
            Assert.AreEqual(Lines(7, 10), log.outputLabel.GetText());
            log.SetScroll(0f);
            Assert.AreEqual(0f, bar.GetValue());
            Assert.AreEqual(Lines(1, 4), log.outputLabel.GetText());
            bar.SetValue(0.5f);
            Assert.AreEqual(0.5f, log.GetScroll());
            Assert.AreEqual(Lines(4, 7), log.outputLabel.GetText());
        }

        // --- Tooltip -----------------------------------------------------------------------------

        // A tooltip whose label sits inside a background with a border of 4 on every side: 4 letters
        // make a box of 40 + 8 by 16 + 8.
        UITooltipBox MakeTooltip(bool withCamera)
        {
            GameObject go = MakeInPanel("Tooltip");
            go.layer = 9;
            if (withCamera)
            {
                GameObject camObject = Make("TooltipCamera");
                camObject.transform.position = new Vector3(0, 0, -100);
                Camera cam = camObject.AddComponent<Camera>();
                cam.orthographic = true;
                cam.orthographicSize = 320;
                cam.cullingMask = 1 << 9;
            }
            UITextureQuad background = Make("Background", go).AddComponent<UITextureQuad>();
            background.border = new Vector4(4, 4, 4, 4);
            background.pivot = UIPivot.TopLeft;
            UITextLabel label = MakeFontLabel("Text", go, UIPivot.TopLeft, 300, 40);
            label.transform.localPosition = new Vector3(4, -4, 0);
            UITooltipBox tip = go.AddComponent<UITooltipBox>();
            tip.outputLabel = label;
            tip.background = background;
            Frame();
            return tip;
        }

        static void PointAt(float x, float y)
        {
            NativeInput.SetMousePosition(x, y);
            Assert.AreEqual(new Vector3(x, y, 0), Input.mousePosition);
        }

        [Test]
        public void ATooltipAtAScreenCornerStaysOnTheScreen()
        {
            var corners = new[]
            {
                new { x = 5f, y = 635f, expected = new Vector2(-475, 315) },
                new { x = 950f, y = 630f, expected = new Vector2(432, 310) },
                new { x = 5f, y = 5f, expected = new Vector2(-475, -296) },
                new { x = 955f, y = 2f, expected = new Vector2(432, -296) },
                new { x = 480f, y = 320f, expected = new Vector2(0, 0) },
            };
            foreach (bool withCamera in new[] { false, true })
            {
                UITooltipBox tip = MakeTooltip(withCamera);
                Assert.AreEqual(withCamera, tip.tooltipCamera != null);
                foreach (var c in corners)
                {
                    string what = (withCamera ? "camera, " : "no camera, ") + c.x + ", " + c.y;
                    PointAt(c.x, c.y);
                    tip.SetTooltipText("aaaa");
                    Assert.AreEqual(new Vector3(48, 24, 0), tip.boxSize, what);
                    Assert.AreEqual(48, tip.background.width, what);
                    Assert.AreEqual(24, tip.background.height, what);
                    Assert.AreEqual(c.expected.x, tip.anchorPosition.x, 1e-3f, what);
                    Assert.AreEqual(c.expected.y, tip.anchorPosition.y, 1e-3f, what);
                    // The box hangs right and down from its anchor, inside the screen.
                    Assert.LessOrEqual(tip.anchorPosition.x + tip.boxSize.x, 480f, what);
                    Assert.GreaterOrEqual(tip.anchorPosition.y - tip.boxSize.y, -320f, what);
                }
                OrbelEngine.Object.DestroyImmediate(tip.gameObject);
            }
        }

        [Test]
        public void ATooltipFadesInWhileItShrinksIntoPlaceAndFadesOutWhereItIs()
        {
            UITooltipBox tip = MakeTooltip(false);
            Assert.AreSame(tip, UITooltipBox.activeTooltip);
            Assert.AreEqual(0f, tip.outputLabel.GetColor().a, "hidden at start");
            // The clock's first frames after its start carry no real-time step.
            Frame();
            Frame();
            PointAt(100, 300);
            UITooltipBox.DisplayTooltip("aaaa");
            Assert.IsTrue(UITooltipBox.IsTooltipVisible());
            // Half a frame's way at speed 10 in 0.05 s.
            NativePlayer.StepFrameOf(0.05);
            float a = tip.currentAlpha;
            Assert.AreEqual(0.5f, a, 1e-5f);
            Assert.AreEqual(a, tip.outputLabel.GetColor().a, 1e-6f);
            Assert.AreEqual(1.5f - a * 0.5f, tip.transform.localScale.x, 1e-5f);
            Vector3 start = tip.anchorPosition - new Vector3(12, -6, 0);
            Vector3 expected = Vector3.Lerp(start, tip.anchorPosition, a);
            Assert.AreEqual(expected.x, tip.transform.localPosition.x, 1e-3f);
            Assert.AreEqual(expected.y, tip.transform.localPosition.y, 1e-3f);
            NativePlayer.StepFrameOf(0.0999);
            Assert.AreEqual(1f, tip.currentAlpha, "snapped to the target");
            Assert.AreEqual(Vector3.one, tip.transform.localScale);
            Vector3 shown = tip.anchorPosition;

            // A second text re-places the box without restarting the fade.
            PointAt(200, 300);
            tip.SetTooltipText("aa");
            Assert.AreEqual(1f, tip.currentAlpha);
            Assert.AreEqual(new Vector3(28, 24, 0), tip.boxSize);

            PointAt(900, 50);
            Vector3 before = tip.anchorPosition;
            UITooltipBox.DisplayTooltip("");
            Assert.IsFalse(UITooltipBox.IsTooltipVisible());
            Assert.AreEqual(before, tip.anchorPosition, "an empty text does not move the box");
            NativePlayer.StepFrameOf(0.1);
            Assert.AreEqual(0f, tip.currentAlpha);
            Assert.AreNotEqual(shown, before);

            // Without the transition only the alpha changes.
            tip.scaleTransition = false;
            tip.transform.localPosition = new Vector3(7, 7, 0);
            tip.transform.localScale = Vector3.one;
            tip.SetTooltipText("aaaa");
            NativePlayer.StepFrameOf(0.1);
            Assert.AreEqual(1f, tip.currentAlpha);
            Assert.AreEqual(new Vector3(7, 7, 0), tip.transform.localPosition);
            Assert.AreEqual(Vector3.one, tip.transform.localScale);
        }
    }
}
