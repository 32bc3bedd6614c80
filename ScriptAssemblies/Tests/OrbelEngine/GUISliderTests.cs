using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Sliders through real GUI passes on a clock the tests set: thumbs for both range directions,
    // the grab box, drags, jumps, paging and where it stops, and empty sliders.
    [TestFixture]
    public class GUISliderTests : GUIPassFixture
    {
        static readonly DateTime Start = new DateTime(2026, 1, 1, 12, 0, 0);
        DateTime m_Now;

        [SetUp]
        public void InjectTheClock()
        {
            m_Now = Start;
            SystemClock.source = () => m_Now;
        }

        [TearDown]
        public void RestoreTheClock()
        {
            SystemClock.source = null;
        }

        // A trough without padding and a thumb of a fixed length along the slider.
        static GUIStyle Trough()
        {
            return new GUIStyle();
        }

        static GUIStyle Thumb(float length)
        {
            var thumb = new GUIStyle();
            thumb.fixedWidth = length;
            thumb.fixedHeight = length;
            return thumb;
        }

        [Test]
        public void ThumbsForBothRangeDirectionsAndEmptyRanges()
        {
            // A 110-pixel trough and a 10-pixel thumb: 100 pixels of travel.
            object[][] cases = {
                // value, size, start, end, horizontal -> the thumb rect
                new object[] { 50f, 0f, 0f, 100f, true, new Rect(50, 0, 10, 20) },
                new object[] { 30f, 0f, 100f, 0f, true, new Rect(70, 0, 10, 20) },
                new object[] { 40f, 20f, 0f, 100f, true, new Rect(40, 0, 30, 20) },
                new object[] { 40f, 20f, 100f, 0f, true, new Rect(40, 0, 30, 20) },
                new object[] { 95f, 20f, 0f, 100f, true, new Rect(80, 0, 30, 20) },
                new object[] { -5f, 0f, 0f, 100f, true, new Rect(0, 0, 10, 20) },
                new object[] { 5f, 0f, 5f, 5f, true, new Rect(0, 0, 10, 20) },
                new object[] { 9f, 3f, 5f, 5f, true, new Rect(0, 0, 10, 20) },
                new object[] { 25f, 0f, 0f, 50f, false, new Rect(0, 50, 20, 10) },
                new object[] { 25f, 0f, 50f, 0f, false, new Rect(0, 50, 20, 10) },
                new object[] { 7f, 0f, 7f, 7f, false, new Rect(0, 0, 20, 10) },
            };
            GUIPass.Run(EventType.Repaint, Away, () => {
                foreach (object[] c in cases)
                {
                    bool horizontal = (bool)c[4];
                    Rect trough = horizontal ? new Rect(0, 0, 110, 20) : new Rect(0, 0, 20, 110);
                    var handler = new SliderHandler(trough, (float)c[0], (float)c[1], (float)c[2], (float)c[3], Trough(), Thumb(10),
                                                    horizontal, 77);
                    Assert.AreEqual((Rect)c[5], handler.ThumbRect(), string.Join(" ", Array.ConvertAll(c, o => o.ToString())));
                }
            });
        }

        [Test]
        public void AThumbPressDragsAndANarrowThumbIsGrabbedWithinTwelvePixels()
        {
            var trough = new Rect(0, 0, 110, 20);
            float value = 50;
            bool changed = false;
            GUIStyle thumb = Thumb(10);
            Action onGUI = () => {
                value = GUI.HorizontalSlider(trough, value, 0, 100, Trough(), thumb);
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, new Vector2(55, 10), onGUI);
            Assert.AreEqual(50, value);
            Assert.IsFalse(changed, "a press on the thumb changes nothing yet");
            Assert.AreNotEqual(0, GUIUtility.hotControl);
            GUIPass.Run(EventType.MouseDrag, new Vector2(75, 10), onGUI);
            Assert.AreEqual(70, value);
            Assert.IsTrue(changed);
            GUIPass.Run(EventType.MouseDrag, new Vector2(500, 10), onGUI);
            Assert.AreEqual(100, value, "clamped to the end");
            GUIPass.Run(EventType.MouseUp, new Vector2(500, 10), onGUI);
            Assert.AreEqual(0, GUIUtility.hotControl);
            GUIPass.Run(EventType.MouseDrag, new Vector2(20, 10), onGUI);
            Assert.AreEqual(100, value, "no drag after the release");

            // A 4-pixel thumb at 53 (106 pixels of travel): a press at 50 is inside its 12-pixel box.
            thumb = Thumb(4);
            value = 50;
            GUIPass.Run(EventType.MouseDown, new Vector2(50, 10), onGUI);
            Assert.AreEqual(50, value, "grabbed, not jumped");
            GUIPass.Run(EventType.MouseDrag, new Vector2(50 + 10.6f, 10), onGUI);
            Assert.AreEqual(60, value, 0.001f);
        }

        [Test]
        public void ATroughPressWithoutAThumbSizeJumpsAndDrags()
        {
            var trough = new Rect(0, 0, 110, 20);
            float value = 10;
            Action onGUI = () => { value = GUI.HorizontalSlider(trough, value, 0, 100, Trough(), Thumb(10)); };
            GUIPass.Run(EventType.MouseDown, new Vector2(90, 10), onGUI);
            Assert.AreEqual(85, value, "the thumb's centre under the pointer");
            Assert.IsTrue(GUI.changed);
            GUIPass.Run(EventType.MouseDrag, new Vector2(80, 10), onGUI);
            Assert.AreEqual(75, value);
            m_Now = Start.AddSeconds(1);
            GUIPass.Run(EventType.Repaint, new Vector2(30, 10), onGUI);
            Assert.AreEqual(75, value, "no paging without a thumb size");

            // Reversed: the right end is 0.
            value = 10;
            GUIPass.Run(EventType.MouseUp, Away, onGUI);
            Action reversed = () => { value = GUI.HorizontalSlider(trough, value, 100, 0, Trough(), Thumb(10)); };
            GUIPass.Run(EventType.MouseDown, new Vector2(25, 10), reversed);
            Assert.AreEqual(80, value);
        }

        [Test]
        public void PagingRepeatsOnTheClockAndStopsAtTheLastThumbPosition()
        {
            // A scroll-bar thumb of 20 units: each page is 18.
            var trough = new Rect(0, 0, 110, 20);
            var pointer = new Vector2(109, 10);
            float value = 0;
            Action onGUI = () => {
                value = GUI.Slider(trough, value, 20, 0, 100, Trough(), Thumb(10), true,
                                   GUIUtility.GetControlID(GUI.sliderHint, FocusType.Native, trough));
            };
            GUIPass.Run(EventType.MouseDown, pointer, onGUI);
            Assert.AreEqual(18, value, "one page at once");
            object[][] steps = {
                // milliseconds after the press -> value after that repaint
                new object[] { 100, 18f },
                new object[] { 249, 18f },
                new object[] { 250, 36f },
                new object[] { 270, 36f },
                new object[] { 280, 54f },
                new object[] { 320, 72f },
                new object[] { 360, 80f },
            };
            foreach (object[] s in steps)
            {
                m_Now = Start.AddMilliseconds((int)s[0]);
                GUIPass.Run(EventType.Repaint, pointer, onGUI);
                Assert.AreEqual((float)s[1], value, "at " + s[0] + " ms");
            }
            Assert.AreNotEqual(0, GUIUtility.hotControl);
            m_Now = Start.AddMilliseconds(400);
            GUIPass.Run(EventType.Repaint, pointer, onGUI);
            Assert.AreEqual(80, value, "the maximum is the end less the thumb");
            Assert.AreEqual(0, GUIUtility.hotControl, "the thumb reached the pointer: paging stops");

            // A reversed range pages toward the right by lowering the value.
            value = 80;
            Action reversed = () => {
                value = GUI.Slider(trough, value, 20, 100, 0, Trough(), Thumb(10), true,
                                   GUIUtility.GetControlID(GUI.sliderHint, FocusType.Native, trough));
            };
            GUIPass.Run(EventType.MouseDown, pointer, reversed);
            Assert.AreEqual(62, value, 0.001f);
        }

        [Test]
        public void EmptySlidersAndNaNValuesStayPut()
        {
            var trough = new Rect(0, 0, 110, 20);
            float value = 5;
            Action onGUI = () => { value = GUI.HorizontalSlider(trough, value, 5, 5, Trough(), Thumb(10)); };
            GUIPass.Run(EventType.MouseDown, new Vector2(60, 10), onGUI);
            Assert.AreEqual(5, value);
            Assert.AreEqual(0, GUIUtility.hotControl, "the press is ignored");
            Assert.IsFalse(GUI.changed);
            GUIPass.Run(EventType.Repaint, new Vector2(60, 10), onGUI);
            Assert.AreEqual(5, value);

            value = float.NaN;
            Action full = () => { value = GUI.HorizontalSlider(trough, value, 3, 9, Trough(), Thumb(10)); };
            GUIPass.Run(EventType.Layout, Away, full);
            Assert.AreEqual(3, value, "a NaN value is the range's start");
            value = 4;
            Action nanRange = () => { value = GUI.HorizontalSlider(trough, value, 0, float.NaN, Trough(), Thumb(10)); };
            GUIPass.Run(EventType.MouseDown, new Vector2(60, 10), nanRange);
            Assert.AreEqual(4, value, "a NaN range cannot be moved");
            GUIPass.Run(EventType.Repaint, new Vector2(60, 10), nanRange);
            Assert.AreEqual(4, value);
        }
    }
}
