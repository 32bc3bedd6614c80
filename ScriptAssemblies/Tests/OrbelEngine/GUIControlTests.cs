using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // The basic controls run through real GUI passes: buttons, repeat buttons, toggles, grids,
    // texture rectangles and their warnings.
    [TestFixture]
    public class GUIControlTests : GUIPassFixture
    {
        [Test]
        public void TextureRectanglesFollowTheScaleMode()
        {
            // A 200 x 100 image (aspect 2) into a 100 x 100 square, and a 1 x 2 image into it.
            var cases = new[] {
                new { mode = ScaleMode.StretchToFill, aspect = 2f, screen = new Rect(0, 0, 100, 100), source = new Rect(0, 0, 1, 1) },
                new { mode = ScaleMode.ScaleToFit, aspect = 2f, screen = new Rect(0, 25, 100, 50), source = new Rect(0, 0, 1, 1) },
                new { mode = ScaleMode.ScaleAndCrop, aspect = 2f, screen = new Rect(0, 0, 100, 100), source = new Rect(0.25f, 0, 0.5f, 1) },
                new { mode = ScaleMode.ScaleToFit, aspect = 0.5f, screen = new Rect(25, 0, 50, 100), source = new Rect(0, 0, 1, 1) },
                new { mode = ScaleMode.ScaleAndCrop, aspect = 0.5f, screen = new Rect(0, 0, 100, 100), source = new Rect(0, 0.25f, 1, 0.5f) },
            };
            foreach (var c in cases)
            {
                Rect screen, source;
                Assert.IsTrue(GUI.CalculateScaledTextureRects(new Rect(0, 0, 100, 100), c.mode, c.aspect, out screen, out source));
                Assert.AreEqual(c.screen, screen, c.mode + " at aspect " + c.aspect);
                Assert.AreEqual(c.source, source, c.mode + " at aspect " + c.aspect);
            }
            Rect unused1, unused2;
            Assert.IsFalse(GUI.CalculateScaledTextureRects(new Rect(0, 0, 1, 1), (ScaleMode)7, 1, out unused1, out unused2));
        }

        [Test]
        public void ANullTextureWarnsOnlyInARepaint()
        {
            NativeLog.BeginCapture();
            GUIPass.Run(EventType.MouseDown, Away, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null));
            NativeLog.EndCapture();
            Assert.AreEqual(0, NativeLog.WarningCount());
            NativeLog.BeginCapture();
            GUIPass.Run(EventType.Repaint, Away, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null));
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.WarningCount());
            var destroyed = new Texture2D(2, 2);
            Object.DestroyImmediate(destroyed);
            NativeLog.BeginCapture();
            GUIPass.Run(EventType.Repaint, Away, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), destroyed, ScaleMode.ScaleToFit));
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.WarningCount(), "a destroyed texture likewise");
        }

        [Test]
        public void AButtonClicksOnAReleaseOverItAndAToggleFlips()
        {
            var rect = new Rect(10, 10, 50, 20);
            var inside = new Vector2(20, 15);
            var clicks = new List<bool>();
            bool value = false;
            bool changed = false;
            Action onGUI = () => {
                clicks.Add(GUI.Button(rect, "OK"));
                value = GUI.Toggle(new Rect(100, 10, 20, 20), value, "on");
                changed = GUI.changed;
            };
            GUIPass.Click(inside, onGUI);
            Assert.AreEqual(new[] { false, true }, clicks.ToArray());
            Assert.IsTrue(changed);
            Assert.IsFalse(value, "the toggle was not pressed");
            GUIPass.Click(new Vector2(105, 15), onGUI);
            Assert.IsTrue(value);
            GUIPass.Run(EventType.MouseDown, inside, onGUI);
            GUIPass.Run(EventType.MouseUp, Away, onGUI);
            Assert.IsFalse(clicks[clicks.Count - 1], "released away from it");
        }

        [Test]
        public void ARepeatButtonReportsEachRepaintWhileHeldOverIt()
        {
            var rect = new Rect(0, 0, 40, 40);
            var over = new Vector2(10, 10);
            bool result = true;
            Action onGUI = () => { result = GUI.RepeatButton(rect, "+"); };
            GUIPass.Run(EventType.MouseDown, over, onGUI);
            Assert.IsFalse(result, "the press itself");
            Assert.AreNotEqual(0, GUIUtility.hotControl);
            GUIPass.Run(EventType.Repaint, over, onGUI);
            Assert.IsTrue(result);
            GUIPass.Run(EventType.Repaint, over, onGUI);
            Assert.IsTrue(result, "every repaint");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.IsFalse(result, "the pointer left");
            Assert.AreNotEqual(0, GUIUtility.hotControl, "still hot");
            GUIPass.Run(EventType.MouseUp, over, onGUI);
            Assert.IsTrue(result, "released over it");
            Assert.AreEqual(0, GUIUtility.hotControl);
            Assert.IsFalse(GUI.changed, "a repeat button never sets changed");
        }

        [Test]
        public void GridElementsSitOnWholePixelsInRows()
        {
            var style = new GUIStyle();
            style.margin = new RectOffset(3, 3, 2, 2);
            // 5 elements, 2 a row: 3 rows. Width (101 - 3) / 2 = 49, height (70 - 2 * 2) / 3 = 22.
            Rect[] rects = GUI.CalcMouseRects(new Rect(0.4f, 0, 101, 70), 5, 2, 49f, 22f, style, style, style, style, false);
            Assert.AreEqual(5, rects.Length);
            var expected = new[] {
                new Rect(0, 0, 49, 22), new Rect(52, 0, 49, 22),
                new Rect(0, 24, 49, 22), new Rect(52, 24, 49, 22),
                new Rect(0, 48, 49, 22),
            };
            Assert.AreEqual(expected, rects);
            Assert.AreEqual(3f, (float)GUI.CalcTotalHorizSpacing(2, style, style, style, style));

            // The nearest element of a point outside them all, the earliest of equal distances.
            Assert.AreEqual(-1, GUI.GetButtonGridMouseSelection(rects, new Vector2(200, 60), false));
            Assert.AreEqual(4, GUI.GetButtonGridMouseSelection(rects, new Vector2(10, 200), true));
            Assert.AreEqual(0, GUI.GetButtonGridMouseSelection(rects, new Vector2(50.5f, 5), true), "between 0 and 1: the earlier");
            Assert.AreEqual(-1, GUI.GetButtonGridMouseSelection(new Rect[0], Vector2.zero, true));
        }

        [Test]
        public void AGridSelectsTheElementNearestItsRelease()
        {
            var rect = new Rect(0, 0, 100, 40);
            string[] texts = { "a", "b", "c", "d" };
            int selected = 3;
            bool changed = false;
            Action onGUI = () => {
                selected = GUI.SelectionGrid(rect, selected, texts, 2);
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, new Vector2(5, 5), onGUI);
            Assert.AreEqual(3, selected, "a press selects nothing yet");
            GUIPass.Run(EventType.MouseUp, new Vector2(500, -50), onGUI);
            Assert.AreEqual(1, selected, "the top right element is nearest");
            Assert.IsTrue(changed);
            GUIPass.Run(EventType.Repaint, new Vector2(5, 5), onGUI);
            Assert.AreEqual(1, selected);
        }

        [Test]
        public void EmptyAndBadGridsTakeNoIDAndKeepTheSelection()
        {
            int withGrid = 0, without = 0, bad = 0;
            GUIPass.Run(EventType.Repaint, Away, 1, '\0', () => {
                Assert.AreEqual(2, GUI.SelectionGrid(new Rect(0, 0, 10, 10), 2, new string[0], 2));
                withGrid = GUIUtility.GetControlID(99, FocusType.Passive);
            });
            GUIPass.Run(EventType.Repaint, Away, 1, '\0', () => { without = GUIUtility.GetControlID(99, FocusType.Passive); });
            Assert.AreEqual(without, withGrid, "the later control keeps its ID");

            NativeLog.BeginCapture();
            GUIPass.Run(EventType.Repaint, Away, () => { bad = GUI.SelectionGrid(new Rect(0, 0, 10, 10), 1, new[] { "x" }, 0); });
            NativeLog.EndCapture();
            Assert.AreEqual(1, bad);
            Assert.AreEqual(1, NativeLog.WarningCount());
            Assert.Throws<NullReferenceException>(() => GUIPass.Run(EventType.Repaint, Away, () => GUI.Toolbar(new Rect(0, 0, 1, 1), 0, (string[])null)));
        }

        [Test]
        public void AToolbarFindsItsEndStylesByName()
        {
            GUIPass.Run(EventType.Repaint, Away, () => {
                var skin = ScriptableObject.CreateInstance<GUISkin>();
                try
                {
                    var plain = new GUIStyle();
                    plain.name = "tab";
                    var left = new GUIStyle();
                    left.name = "tableft";
                    var mid = new GUIStyle();
                    mid.name = "tabmid";
                    skin.customStyles = new[] { plain, left, mid };
                    GUI.skin = skin;
                    GUIStyle style = plain, first, middle, last;
                    GUI.FindStyles(ref style, out first, out middle, out last, GUIConstants.ToolbarFirstSuffix,
                                   GUIConstants.ToolbarMiddleSuffix, GUIConstants.ToolbarLastSuffix);
                    Assert.AreSame(left, first);
                    Assert.AreSame(mid, middle);
                    Assert.AreSame(mid, last, "no right style: the middle one");
                    style = null;
                    GUI.FindStyles(ref style, out first, out middle, out last, "left", "mid", "right");
                    Assert.AreSame(skin.button, style);
                    Assert.AreSame(skin.button, middle);
                    Assert.AreEqual(0, GUI.Toolbar(new Rect(0, 0, 10, 10), 0, new[] { "one" }, plain));
                }
                finally
                {
                    GUI.skin = null;
                    Object.DestroyImmediate(skin);
                }
            });
        }

        [Test]
        public void LabelsTakeNoIDAndBoxesTheirOwn()
        {
            int afterLabel = 0, alone = 0;
            var afterBox = new List<int>();
            GUIPass.Run(EventType.Repaint, Away, 1, '\0', () => { alone = GUIUtility.GetControlID(5, FocusType.Passive); });
            GUIPass.Run(EventType.Repaint, Away, 1, '\0', () => {
                GUI.Label(new Rect(0, 0, 10, 10), "label");
                afterLabel = GUIUtility.GetControlID(5, FocusType.Passive);
            });
            Assert.AreEqual(alone, afterLabel);
            foreach (EventType type in new[] { EventType.Layout, EventType.MouseDown, EventType.Repaint })
            {
                GUIPass.Run(type, Away, 1, '\0', () => {
                    GUI.Box(new Rect(0, 0, 10, 10), "box");
                    afterBox.Add(GUIUtility.GetControlID(5, FocusType.Passive));
                });
            }
            Assert.AreEqual(afterBox[0], afterBox[1], "the box asks in every event");
            Assert.AreEqual(afterBox[0], afterBox[2]);
        }
    }
}
