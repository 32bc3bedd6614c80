using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Text fields, password fields and scroll bars through real GUI passes, the keyboard fed by
    // the input natives' `keyboard` lines and the step timer on a clock the tests set.
    [TestFixture]
    public class GUITextFieldTests : GUIPassFixture
    {
        static readonly DateTime Start = new DateTime(2026, 1, 1, 12, 0, 0);
        static readonly Rect NameRect = new Rect(10, 10, 200, 30);
        static readonly Vector2 InName = new Vector2(20, 20);
        DateTime m_Now;

        [SetUp]
        public void StartTheKeyboardAndClock()
        {
            KeyboardTestPlatform.Start(480, 320, 960, 640, 326);
            m_Now = Start;
            SystemClock.source = () => m_Now;
            // No scroll bar's button was held last (the GUI's statics outlive a test).
            GUI.scrollControlID = 0;
        }

        [TearDown]
        public void RestoreTheClock()
        {
            SystemClock.source = null;
        }

        static void Type(string lines)
        {
            Assert.IsTrue(KeyboardTestPlatform.Feed(lines), lines);
        }

        [Test]
        public void FieldsCutToMaxLengthOnEveryEvent()
        {
            // text, maxLength -> the result on each kind of event
            object[][] cases = {
                new object[] { "abcdef", 3, "abc" },
                new object[] { "abcdef", -1, "abcdef" },
                new object[] { "abcdef", -7, "abcdef" },
                new object[] { "abcdef", 0, "" },
                new object[] { null, 4, "" },
                new object[] { "ab\uD83D\uDE00c", 3, "ab" },
            };
            foreach (EventType type in new[] { EventType.Layout, EventType.MouseDown, EventType.Repaint, EventType.KeyDown })
            {
                foreach (object[] c in cases)
                {
                    string field = "unset", area = "unset";
                    GUIPass.Run(type, Away, () => {
                        field = GUI.TextField(NameRect, (string)c[0], (int)c[1]);
                        area = GUI.TextArea(new Rect(0, 50, 200, 80), (string)c[0], (int)c[1]);
                    });
                    Assert.AreEqual((string)c[2], field, type + " " + c[0] + " cut at " + c[1]);
                    Assert.AreEqual((string)c[2], area);
                }
            }
            string fromContent = "unset", fromNull = "unset";
            GUIPass.Run(EventType.Repaint, Away, () => {
                fromContent = GUI.TextField(NameRect, new GUIContent("abcdef"), 4, GUI.skin.textField);
                fromNull = GUI.TextField(NameRect, (GUIContent)null, 4, GUI.skin.textField);
            });
            Assert.AreEqual("abcd", fromContent);
            Assert.AreEqual("", fromNull);
        }

        // A field's text that is not whole UTF-16 (a lone surrogate, the only such text a script
        // can make) is laid out and drawn as U+FFFD in its place; the field's value keeps it.
        [Test]
        public void ALoneSurrogateIsShownAsTheReplacementCharacter()
        {
            string field = "unset";
            Vector2 lone = Vector2.zero, replaced = Vector2.one;
            GUIPass.Run(EventType.Repaint, Away, () => {
                field = GUI.TextField(NameRect, "a\uD800b");
                lone = GUI.skin.textField.CalcSize(new GUIContent("a\uD800b"));
                replaced = GUI.skin.textField.CalcSize(new GUIContent("a\uFFFDb"));
            });
            Assert.AreEqual("a\uD800b", field);
            Assert.AreEqual(replaced, lone);
        }

        [Test]
        public void TypedTextAppearsEachRepaintAndChangedOnlyWhenDone()
        {
            string name = "";
            bool changed = false;
            Action onGUI = () => {
                name = GUI.TextField(NameRect, name, 12);
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, InName, onGUI);
            KeyboardTestPlatform.Settle();
            Assert.AreEqual("type 0 autocorrection 0 appearance 0 secure False multiline False placeholder ''", KeyboardTestPlatform.Describe());
            Assert.AreEqual(GUIUtility.hotControl, GUIUtility.keyboardControl, "the field takes the keyboard");
            Type("frame 0 keyboard text Ace");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual("Ace", name);
            Assert.IsFalse(changed, "not done yet");
            Type("frame 0 keyboard text  rider of the long valley road");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual("Ace rider of", name, "cut at 12");
            Type("frame 0 keyboard done");
            GUIPass.Run(EventType.Layout, Away, onGUI);
            Assert.IsFalse(changed, "only a repaint reads the keyboard");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.IsTrue(changed);
            Assert.AreEqual("Ace rider of", name);
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.IsFalse(changed, "on that repaint only");
            Assert.AreEqual("Ace rider of", name);
        }

        [Test]
        public void ASecondFieldTakesTheKeyboard()
        {
            string first = "one", second = "two";
            var secondRect = new Rect(10, 60, 200, 30);
            Action onGUI = () => {
                first = GUI.TextField(NameRect, first);
                second = GUI.TextField(secondRect, second);
            };
            GUIPass.Run(EventType.MouseDown, InName, onGUI);
            int firstID = GUIUtility.keyboardControl;
            var firstEditor = (TextEditor)GUIUtility.FindControlState(typeof(TextEditor), firstID);
            Assert.IsNotNull(firstEditor.screenKeyboard);
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 70), onGUI);
            Assert.AreNotEqual(firstID, GUIUtility.keyboardControl);
            Assert.IsNull(firstEditor.screenKeyboard, "the first field let its keyboard go");
            KeyboardTestPlatform.Settle();
            Type("frame 0 keyboard text !\nframe 0 keyboard done");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual("one", first);
            Assert.AreEqual("two!", second);
        }

        [Test]
        public void APasswordIsMaskedOpenedSecureWithoutAutocorrectionAndNotKept()
        {
            string password = "secret";
            string shownOnDown = null, shownOnLayout = null;
            bool changed = false;
            Action onGUI = () => {
                shownOnDown = GUI.PasswordFieldGetStrToShow(password, '*');
                password = GUI.PasswordField(NameRect, password, '*', 10);
                changed = GUI.changed;
            };
            GUIPass.Run(EventType.MouseDown, InName, onGUI);
            Assert.AreEqual("******", shownOnDown);
            GUIPass.Run(EventType.Layout, Away, () => { shownOnLayout = GUI.PasswordFieldGetStrToShow(password, '*'); });
            Assert.AreEqual("secret", shownOnLayout);
            int id = GUIUtility.keyboardControl;
            KeyboardTestPlatform.Settle();
            Assert.AreEqual("type 0 autocorrection 1 appearance 0 secure True multiline False placeholder ''", KeyboardTestPlatform.Describe());
            var editor = (TextEditor)GUIUtility.FindControlState(typeof(TextEditor), id);
            Assert.AreEqual("secret", editor.screenKeyboard.text, "the keyboard has the real password");
            Assert.IsNull(editor.content.text, "the editor keeps no copy");
            Assert.IsNull(editor.backupText);

            Type("frame 0 keyboard text 42");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual("secret", password, "unchanged until done");
            Assert.IsFalse(changed);
            Assert.IsNull(editor.content.text);
            Type("frame 0 keyboard text 12345\nframe 0 keyboard done");
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.IsTrue(changed);
            Assert.AreEqual("secret4212", password, "the typed password, cut at 10");
            Assert.IsNull(editor.content.text);
            Assert.IsNull(editor.backupText);
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual("secret4212", password);
        }

        static GUIStyle Fixed(float width)
        {
            var style = new GUIStyle();
            style.fixedWidth = width;
            style.fixedHeight = width;
            return style;
        }

        [Test]
        public void AHeldStepButtonStepsAtOnceThenAfter250ThenEvery30Milliseconds()
        {
            // 10-pixel buttons at both ends of a 120-pixel bar; each step is 10.
            var bar = new Rect(0, 0, 120, 20);
            var right = new Vector2(115, 10);
            float value = 0;
            Action onGUI = () => { value = GUI.Scroller(bar, value, 10, 0, 100, new GUIStyle(), Fixed(10), Fixed(10), Fixed(10), true); };
            GUIPass.Run(EventType.MouseDown, right, onGUI);
            Assert.AreEqual(0, value, "the press itself");
            object[][] steps = {
                new object[] { 0, 10f },
                new object[] { 100, 10f },
                new object[] { 249, 10f },
                new object[] { 250, 20f },
                new object[] { 279, 20f },
                new object[] { 280, 30f },
                new object[] { 310, 40f },
                new object[] { 311, 40f },
            };
            foreach (object[] s in steps)
            {
                m_Now = Start.AddMilliseconds((int)s[0]);
                GUIPass.Run(EventType.Repaint, right, onGUI);
                Assert.AreEqual((float)s[1], value, "at " + s[0] + " ms");
            }
            GUIPass.Run(EventType.MouseUp, right, onGUI);
            Assert.AreEqual(40, value, "released before the next step");
            // The release was the bar's: the next press is a first click again.
            GUIPass.Run(EventType.MouseDown, right, onGUI);
            GUIPass.Run(EventType.Repaint, right, onGUI);
            Assert.AreEqual(50, value);

            // A release the bar did not take keeps the wait running.
            NativeGUI.SetHotControl(0);
            GUIPass.Run(EventType.MouseUp, right, onGUI);
            GUIPass.Run(EventType.MouseDown, right, onGUI);
            GUIPass.Run(EventType.Repaint, right, onGUI);
            Assert.AreEqual(50, value, "inside the 250 ms wait");
        }

        [Test]
        public void AReversedScrollBarStepsTheOtherWayAndClampsToItsRange()
        {
            var bar = new Rect(0, 0, 120, 20);
            float value = 85;
            Action onGUI = () => { value = GUI.Scroller(bar, value, 10, 100, 0, new GUIStyle(), Fixed(10), Fixed(10), Fixed(10), true); };
            GUIPass.Run(EventType.Layout, Away, onGUI);
            Assert.AreEqual(85, value);
            GUIPass.Run(EventType.MouseDown, new Vector2(5, 10), onGUI);
            GUIPass.Run(EventType.Repaint, new Vector2(5, 10), onGUI);
            Assert.AreEqual(90, value, "the left button raises a reversed bar");
            m_Now = Start.AddSeconds(1);
            GUIPass.Run(EventType.Repaint, new Vector2(5, 10), onGUI);
            Assert.AreEqual(90, value, "clamped to the left value less the size");
            GUIPass.Run(EventType.MouseUp, new Vector2(5, 10), onGUI);
            value = float.NaN;
            GUIPass.Run(EventType.Layout, Away, onGUI);
            Assert.AreEqual(90, value, "a NaN value is the range's start, clamped");
        }

        [Test]
        public void ScrollBarStylesAreFoundByTheirSuffixes()
        {
            GUIPass.Run(EventType.Repaint, Away, () => {
                GUISkin skin = GUI.skin;
                GUIStyle bar = skin.horizontalScrollbar;
                Assert.AreSame(skin.horizontalScrollbarThumb, skin.GetStyle(bar.name + GUIConstants.ScrollbarThumbSuffix));
                Assert.AreSame(skin.horizontalScrollbarLeftButton, skin.GetStyle(bar.name + GUIConstants.ScrollbarLeftButtonSuffix));
                Assert.AreSame(skin.horizontalScrollbarRightButton, skin.GetStyle(bar.name + GUIConstants.ScrollbarRightButtonSuffix));
                GUIStyle vertical = skin.verticalScrollbar;
                Assert.AreSame(skin.verticalScrollbarUpButton, skin.GetStyle(vertical.name + GUIConstants.ScrollbarUpButtonSuffix));
                Assert.AreSame(skin.verticalScrollbarDownButton, skin.GetStyle(vertical.name + GUIConstants.ScrollbarDownButtonSuffix));
                Assert.AreEqual(30, GUI.HorizontalScrollbar(new Rect(0, 0, 200, 20), 30, 10, 0, 100, bar));
                Assert.AreEqual(30, GUI.VerticalScrollbar(new Rect(0, 0, 20, 200), 30, 10, 0, 100));
            });
        }
    }
}
