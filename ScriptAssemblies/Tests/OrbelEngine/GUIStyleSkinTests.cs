using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Contents, style views and measuring, the cursor blink, skins and their lookups.
    [TestFixture]
    public class GUIStyleSkinTests
    {
        const string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

        Texture2D m_Image;

        [SetUp]
        public void MakeImage()
        {
            m_Image = new Texture2D(4, 4);
        }

        [TearDown]
        public void ResetGUI()
        {
            NativeGUI.Reset();
            Object.DestroyImmediate(m_Image);
        }

        [Test]
        public void TemporaryContentsAreSharedAndClearedInPlace()
        {
            GUIContent first = GUIContent.Temp("one");
            Assert.AreSame(first, GUIContent.Temp("two"));
            Assert.AreEqual("two", first.text);
            first.tooltip = "kept";
            GUIContent image = GUIContent.Temp(m_Image);
            GUIContent both = GUIContent.Temp("t", m_Image);
            Assert.AreNotSame(first, image);
            Assert.AreNotSame(image, both);
            GUIContent.ClearStaticCache();
            Assert.IsNull(first.text);
            Assert.AreEqual("kept", first.tooltip, "the tooltip is never reset");
            Assert.IsNull(image.image);
            Assert.IsNull(both.text);
            Assert.IsNull(both.image);
            first.tooltip = "";

            Assert.AreEqual(0, GUIContent.Temp(new string[0]).Length);
            GUIContent[] made = GUIContent.Temp(new[] { "a", "b" });
            Assert.AreEqual(new[] { "a", "b" }, new[] { made[0].text, made[1].text });
            Assert.AreNotSame(made[0], GUIContent.Temp("a"));
            Assert.Throws<NullReferenceException>(() => GUIContent.Temp((string[])null));

            Assert.AreEqual("", GUIContent.none.text);
            Assert.AreEqual("", new GUIContent().tooltip);
            var copy = new GUIContent(new GUIContent("x", m_Image, "tip"));
            Assert.AreEqual("tip", copy.tooltip);
            Assert.AreSame(m_Image, copy.image);
        }

        [Test]
        public void HashesDependOnTheTextAlone()
        {
            Assert.AreEqual(0, new GUIContent("").hash);
            Assert.AreEqual(0, new GUIContent((string)null).hash);
            Assert.AreEqual("OK".GetHashCode() * 37, new GUIContent("OK").hash);
            Assert.AreEqual(new GUIContent("OK", "one").hash, new GUIContent("OK", m_Image, "two").hash);
        }

        [Test]
        public void StateAndOffsetViewsAreSharedAndAssignmentCopies()
        {
            var style = new GUIStyle();
            var other = new GUIStyle();
            Assert.AreSame(style.normal, style.normal);
            Assert.AreSame(style.padding, style.padding);
            other.normal.textColor = Color.red;
            other.margin = new RectOffset(1, 2, 3, 4);
            style.normal = other.normal;
            style.margin = other.margin;
            Assert.AreEqual(Color.red, style.normal.textColor);
            Assert.AreEqual(3, style.margin.top);
            other.normal.textColor = Color.white;
            other.margin.top = 9;
            Assert.AreEqual(Color.red, style.normal.textColor, "the two stay independent");
            Assert.AreEqual(3, style.margin.top);
            Assert.AreNotSame(style.normal, other.normal);
            style.onActive.textColor = Color.white;
            Assert.AreEqual(Color.white, new GUIStyle(style).GetState(6).textColor, "onActive is slot 6");
            style.overflow.bottom = 5;
            Assert.AreEqual(5, style.GetOffset(3).bottom, "overflow is slot 3");

            Assert.AreSame(GUIStyle.none, GUIStyle.none);
            StringAssert.Contains("1", new RectOffset(1, 2, 3, 4).ToString());
            var offsets = new RectOffset(2, 3, 4, 5);
            Assert.AreEqual(new Rect(8, 6, 105, 59), offsets.Add(new Rect(10, 10, 100, 50)));
            Assert.AreEqual(new Rect(12, 14, 95, 41), offsets.Remove(new Rect(10, 10, 100, 50)));
        }

        [Test]
        public void ScreenSizesGrowByThePaddingUnlessFixed()
        {
            var style = new GUIStyle();
            style.padding = new RectOffset(2, 3, 1, 1);
            // (10.2, 7) grown by (5, 2) and rounded up.
            Assert.AreEqual(new Vector2(16, 9), style.CalcScreenSize(new Vector2(10.2f, 7)));
            Assert.AreEqual(new Vector2(15, 9), style.CalcScreenSize(new Vector2(10f, 7)), "a whole size stays");
            style.fixedWidth = 50;
            Assert.AreEqual(new Vector2(50, 9), style.CalcScreenSize(new Vector2(10.2f, 7)));

            // imagePosition, wordWrap, fixedHeight, expected
            var cases = new[] {
                new { position = ImagePosition.ImageLeft, wrap = true, fixedHeight = 0f, expected = true },
                new { position = ImagePosition.ImageOnly, wrap = true, fixedHeight = 0f, expected = false },
                new { position = ImagePosition.TextOnly, wrap = false, fixedHeight = 0f, expected = false },
                new { position = ImagePosition.ImageAbove, wrap = true, fixedHeight = 20f, expected = false },
            };
            foreach (var c in cases)
            {
                var s = new GUIStyle();
                s.imagePosition = (int)c.position;
                s.wordWrap = c.wrap;
                s.fixedHeight = c.fixedHeight;
                Assert.AreEqual(c.expected, s.isHeightDependentOnWidth, c.position + " wrap " + c.wrap + " fixed " + c.fixedHeight);
            }
        }

        [Test]
        public void TheCursorShowsInTheFirstHalfOfEachPeriod()
        {
            var settings = new GUISettings();
            settings.cursorColor = Color.red;
            settings.cursorFlashSpeed = 2f;
            // now, last press, visible
            var phases = new[] {
                new { now = 10f, offset = 10f, visible = true },
                new { now = 10.99f, offset = 10f, visible = true },
                new { now = 11f, offset = 10f, visible = false },
                new { now = 11.9f, offset = 10f, visible = false },
                new { now = 12.1f, offset = 10f, visible = true },
                new { now = 15.5f, offset = 12.5f, visible = false },
            };
            foreach (var p in phases)
            {
                Color color = GUIStyle.CursorColor(settings, p.now, p.offset);
                Assert.AreEqual(p.visible ? Color.red : new Color(0, 0, 0, 0), color, "at " + p.now + " after " + p.offset);
            }
            settings.cursorFlashSpeed = 0f;
            Assert.AreEqual(Color.red, GUIStyle.CursorColor(settings, 11f, 10f), "speed 0 always shows it");
        }

        [Test]
        public void TheFlashSpeedFallsBackToThePlatformsWhileNegative()
        {
            var settings = new GUISettings();
            Assert.AreEqual(2f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = 0.7f;
            Assert.AreEqual(0.7f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = -5f;
            Assert.AreEqual(2f, settings.cursorFlashSpeed);
            settings.cursorFlashSpeed = float.NaN;
            Assert.AreEqual(2f, settings.cursorFlashSpeed);
        }

        [Test]
        public void SkinsFindTheirStylesInAnyCaseAndHandOutTheErrorStyle()
        {
            var skin = ScriptableObject.CreateInstance<GUISkin>();
            try
            {
                var custom = new GUIStyle();
                custom.name = "Panel";
                var later = new GUIStyle();
                later.name = "panel";
                skin.customStyles = new[] { custom, null, later };
                Assert.IsNotNull(skin.button);
                Assert.AreSame(skin.button, skin.FindStyle("BUTTON"));
                Assert.AreEqual("button", skin.button.name);
                Assert.AreSame(skin.window, skin.FindStyle("window"));
                Assert.AreSame(later, skin.FindStyle("PANEL"), "the later of two names wins");
                Assert.IsNull(skin.FindStyle("nothing"));
                Assert.IsNull(skin.FindStyle(null));
                int count = 0;
                foreach (object style in skin)
                {
                    Assert.IsNotNull(style);
                    ++count;
                }
                Assert.AreEqual(21, count, "twenty built-in styles and one custom");

                NativeLog.BeginCapture();
                GUIStyle error = skin.GetStyle("nothing");
                NativeLog.EndCapture();
                Assert.AreSame(GUISkin.error, error);
                Assert.IsTrue(error.stretchHeight);
                Assert.AreEqual(Color.red, error.normal.textColor);
                Assert.AreEqual(1, NativeLog.WarningCount());
                StringAssert.Contains("nothing", NativeLog.Warning(0));

                NativeLog.BeginCapture();
                skin.customStyles = null;
                StringAssert.Contains("custom styles", NativeLog.EndCapture(), "the informational message");
                Assert.IsNotNull(skin.FindStyle("label"), "the built-in entries are still there");
                Assert.IsNull(skin.FindStyle("panel"));
            }
            finally
            {
                Object.DestroyImmediate(skin);
            }
        }

        [Test]
        public void AFailedLookupWithoutAnEventWarnsAndAnswersTheErrorStyle()
        {
            var skin = ScriptableObject.CreateInstance<GUISkin>();
            Event saved = Event.s_Current;
            try
            {
                Event.s_Current = null;
                NativeLog.BeginCapture();
                GUIStyle found = skin.GetStyle("missing");
                NativeLog.EndCapture();
                Assert.AreSame(GUISkin.error, found);
                Assert.AreEqual(1, NativeLog.WarningCount());
                StringAssert.Contains("missing", NativeLog.Warning(0));
            }
            finally
            {
                Event.s_Current = saved;
                Object.DestroyImmediate(skin);
            }
        }

        [Test]
        public void ADestroyedSkinFindsNothingAndNamesConvertThroughTheCurrentSkin()
        {
            var skin = ScriptableObject.CreateInstance<GUISkin>();
            skin.MakeCurrent();
            Assert.AreSame(skin.label, (GUIStyle)"Label");
            Object.DestroyImmediate(skin);
            NativeLog.BeginCapture();
            Assert.IsNull(skin.FindStyle("label"));
            GUIStyle converted = "label";
            NativeLog.EndCapture();
            Assert.AreSame(GUISkin.error, converted, "a destroyed current skin counts as none");
            Assert.AreEqual(2, NativeLog.ErrorCount());
        }

        [Test]
        public void OnlyTheCurrentSkinsFontBecomesTheDefaultFont()
        {
            Font small = NativeFonts.MakeDynamicFont(kDejaVuSans, 12);
            Font large = NativeFonts.MakeDynamicFont(kDejaVuSans, 40);
            var current = ScriptableObject.CreateInstance<GUISkin>();
            var other = ScriptableObject.CreateInstance<GUISkin>();
            try
            {
                var plain = new GUIStyle();
                // Text measured with the default font: its width grows with the font's size.
                var text = new GUIContent("Width");
                current.font = small;
                current.MakeCurrent();
                float smallWidth = plain.CalcSize(text).x;
                Assert.Greater(smallWidth, 0f);
                other.font = large;
                Assert.AreEqual(smallWidth, plain.CalcSize(text).x, "another skin's font changes nothing");
                current.font = large;
                Assert.Greater(plain.CalcSize(text).x, smallWidth * 2, "the current skin's font applies at once");
            }
            finally
            {
                GUIStyle.SetDefaultFont(null);
                Object.DestroyImmediate(current);
                Object.DestroyImmediate(other);
                Object.DestroyImmediate(small);
                Object.DestroyImmediate(large);
            }
        }
    }
}
