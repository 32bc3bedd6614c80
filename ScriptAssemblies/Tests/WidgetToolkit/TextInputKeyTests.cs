using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // The selected text input's key events, delivered in real GUI passes: the caret keys, select
    // all, copy, cut and paste through the GUI's copy buffer under each platform's shortcut
    // modifier, and a password field that never lets its text out.
    [TestFixture]
    public class TextInputKeyTests : TextFontScene
    {
        const EventModifiers None = EventModifiers.None;
        const EventModifiers Shift = EventModifiers.Shift;
        const EventModifiers Ctrl = EventModifiers.Control;
        const EventModifiers Cmd = EventModifiers.Command;
        // A desktop platform code whose shortcut key is command.
        const int kDesktop = 0;

        string m_SavedBuffer;

        [SetUp]
        public void KeepTheCopyBuffer()
        {
            m_SavedBuffer = GUIUtility.systemCopyBuffer;
            NativeResources.UseDemoBuiltinResources();
            UITextInput.selectedInput = null;
            UITextInput.screenKeyboard = null;
            UITextInput.scrollOffset = 0;
        }

        [TearDown]
        public void RestoreTheCopyBuffer()
        {
            GUIUtility.systemCopyBuffer = m_SavedBuffer;
            UITextInput.selectedInput = null;
            NativeGUI.Reset();
            NativeResources.ClearResources();
        }

        UITextInput MakeField(string value, UIInputContent content)
        {
            GameObject field = MakeInPanel("Field");
            UITextLabel label = MakeFontLabel("Label", field, UIPivot.Left, 400, 20);
            label.SetAllowedLines(1);
            UITextInput input = field.AddComponent<UITextInput>();
            input.targetLabel = label;
            input.inputContent = content;
            input.SetValue(value);
            UITextInput.selectedInput = input;
            input.SetSelectionAnchor(value.Length);
            input.SetCaretIndex(value.Length);
            return input;
        }

        // Runs the code on one key-down event in a GUI pass.
        static bool InKeyPass(KeyCode key, EventModifiers modifiers, System.Func<Event, bool> code)
        {
            bool result = false;
            GUIPass.Run(EventType.KeyDown, new Vector2(-100, -100), 0, '\0', () =>
            {
                Event.current.keyCode = key;
                Event.current.modifiers = modifiers;
                result = code(Event.current);
            });
            return result;
        }

        // Whether the input handled the key under the platform code's modifier rule.
        static bool Press(UITextInput input, KeyCode key, EventModifiers modifiers, int platform)
        {
            return InKeyPass(key, modifiers, e => input.HandleKeyEvent(e, platform));
        }

        // The same through the input's GUI callback on this build's platform: whether it used the event.
        static bool PressThroughCallback(UITextInput input, KeyCode key, EventModifiers modifiers)
        {
            return InKeyPass(key, modifiers, e =>
            {
                input.OnGUI();
                return e.type == EventType.Used;
            });
        }

        [Test]
        public void TheClipboardIsTheGUIsCopyBuffer()
        {
            UIToolbox.SetClipboard("dab");
            Assert.AreEqual("dab", GUIUtility.systemCopyBuffer);
            GUIUtility.systemCopyBuffer = "cab";
            Assert.AreEqual("cab", UIToolbox.GetClipboard());
        }

        [Test]
        public void CaretKeysAndShortcutsOnADesktopPlatformCode()
        {
            UITextInput input = MakeField("abc dab", UIInputContent.Text);
            GUIUtility.systemCopyBuffer = "";
            // key, modifiers -> handled, value, anchor, caret, copy buffer.
            object[][] steps = {
                new object[] { KeyCode.Home, None, true, "abc dab", 0, 0, "" },
                new object[] { KeyCode.RightArrow, Shift, true, "abc dab", 0, 1, "" },
                new object[] { KeyCode.RightArrow, Shift, true, "abc dab", 0, 2, "" },
                new object[] { KeyCode.C, Cmd, true, "abc dab", 0, 2, "ab" },
                new object[] { KeyCode.End, None, true, "abc dab", 7, 7, "ab" },
                new object[] { KeyCode.RightArrow, None, true, "abc dab", 7, 7, "ab" },
                new object[] { KeyCode.V, Cmd, true, "abc dabab", 9, 9, "ab" },
                new object[] { KeyCode.LeftArrow, None, true, "abc dabab", 8, 8, "ab" },
                new object[] { KeyCode.LeftArrow, Shift, true, "abc dabab", 8, 7, "ab" },
                new object[] { KeyCode.X, Cmd, true, "abc dabb", 7, 7, "a" },
                new object[] { KeyCode.A, Cmd, true, "abc dabb", 0, 8, "a" },
                new object[] { KeyCode.C, Cmd | Shift, true, "abc dabb", 0, 8, "abc dabb" },
                new object[] { KeyCode.X, Cmd, true, "", 0, 0, "abc dabb" },
                new object[] { KeyCode.Home, None, true, "", 0, 0, "abc dabb" },
                new object[] { KeyCode.V, Cmd, true, "abc dabb", 8, 8, "abc dabb" },
                // Control is not this platform's shortcut key, and letters without it are typing.
                new object[] { KeyCode.A, Ctrl, false, "abc dabb", 8, 8, "abc dabb" },
                new object[] { KeyCode.X, None, false, "abc dabb", 8, 8, "abc dabb" },
                new object[] { KeyCode.Home, Shift, true, "abc dabb", 8, 0, "abc dabb" },
                new object[] { KeyCode.Backspace, None, true, "", 0, 0, "abc dabb" },
            };
            for (int i = 0; i < steps.Length; ++i)
            {
                object[] s = steps[i];
                string what = "step " + i + ": " + s[1] + "+" + s[0];
                Assert.AreEqual(s[2], Press(input, (KeyCode)s[0], (EventModifiers)s[1], kDesktop), what);
                Assert.AreEqual(s[3], input.value, what);
                Assert.AreEqual(s[4], input.selectionAnchor, what);
                Assert.AreEqual(s[5], input.caretIndex, what);
                Assert.AreEqual(s[6], GUIUtility.systemCopyBuffer, what);
            }
        }

        // A character of two units (a surrogate pair, here U+1F600) is one character to the caret
        // keys, Backspace and Delete, also from a caret a script put between its halves.
        [Test]
        public void CaretKeysAndDeletionsTakeSurrogatePairsWhole()
        {
            const string E = "\uD83D\uDE00";
            UITextInput input = MakeField("a" + E + "b", UIInputContent.Text);
            // key, modifiers, caret set first (-1: none) -> value, anchor, caret, copy buffer.
            object[][] steps = {
                new object[] { KeyCode.LeftArrow, None, -1, "a" + E + "b", 3, 3, "" },
                new object[] { KeyCode.LeftArrow, None, -1, "a" + E + "b", 1, 1, "" },
                new object[] { KeyCode.RightArrow, Shift, -1, "a" + E + "b", 1, 3, "" },
                new object[] { KeyCode.C, Cmd, -1, "a" + E + "b", 1, 3, E },
                new object[] { KeyCode.RightArrow, None, -1, "a" + E + "b", 4, 4, E },
                new object[] { KeyCode.LeftArrow, None, -1, "a" + E + "b", 3, 3, E },
                new object[] { KeyCode.Backspace, None, -1, "ab", 1, 1, E },
                new object[] { KeyCode.V, Cmd, -1, "a" + E + "b", 3, 3, E },
                new object[] { KeyCode.Backspace, None, 2, "ab", 1, 1, E },
                new object[] { KeyCode.V, Cmd, -1, "a" + E + "b", 3, 3, E },
                new object[] { KeyCode.Delete, None, 1, "ab", 1, 1, E },
                new object[] { KeyCode.V, Cmd, -1, "a" + E + "b", 3, 3, E },
                new object[] { KeyCode.Delete, None, 2, "ab", 1, 1, E },
            };
            for (int i = 0; i < steps.Length; ++i)
            {
                object[] s = steps[i];
                string what = "step " + i + ": " + s[1] + "+" + s[0];
                if ((int)s[2] >= 0)
                {
                    input.SetSelectionAnchor((int)s[2]);
                    input.SetCaretIndex((int)s[2]);
                }
                Assert.IsTrue(Press(input, (KeyCode)s[0], (EventModifiers)s[1], kDesktop), what);
                Assert.AreEqual(s[3], input.value, what);
                Assert.AreEqual(s[4], input.selectionAnchor, what);
                Assert.AreEqual(s[5], input.caretIndex, what);
                Assert.AreEqual(s[6], GUIUtility.systemCopyBuffer, what);
            }
        }

        [Test]
        public void TheGUICallbackUsesHandledKeysUnderThisPlatformsControlKey()
        {
            UITextInput input = MakeField("abcd", UIInputContent.Text);
            Assert.IsFalse(PressThroughCallback(input, KeyCode.A, Cmd), "command is no shortcut key here");
            Assert.AreEqual(4, input.selectionAnchor);
            Assert.IsTrue(PressThroughCallback(input, KeyCode.A, Ctrl));
            Assert.AreEqual(0, input.selectionAnchor);
            Assert.AreEqual(4, input.caretIndex);
            Assert.IsTrue(PressThroughCallback(input, KeyCode.Delete, None));
            Assert.AreEqual("", input.value);

            // Key events while no input is selected are left alone.
            input.SetValue("abcd");
            UITextInput.selectedInput = null;
            Assert.IsFalse(PressThroughCallback(input, KeyCode.Backspace, None));
            Assert.AreEqual("abcd", input.value);

            // A field without a label handles no key.
            UITextInput bare = Make("Bare").AddComponent<UITextInput>();
            UITextInput.selectedInput = bare;
            Assert.IsFalse(PressThroughCallback(bare, KeyCode.Backspace, None));
        }

        [Test]
        public void APasswordFieldNeitherCopiesNorCuts()
        {
            UITextInput input = MakeField("abcd", UIInputContent.Password);
            GUIUtility.systemCopyBuffer = "kept";
            Assert.IsTrue(Press(input, KeyCode.A, Cmd, kDesktop));
            Assert.AreEqual("abcd", input.SelectedText());
            foreach (KeyCode key in new[] { KeyCode.C, KeyCode.X })
            {
                Assert.IsTrue(Press(input, key, Cmd, kDesktop), key + " is taken");
                Assert.AreEqual("kept", GUIUtility.systemCopyBuffer, key.ToString());
                Assert.AreEqual("abcd", input.value, key.ToString());
            }
            // Pasting into it still works.
            Assert.IsTrue(Press(input, KeyCode.V, Cmd, kDesktop));
            Assert.AreEqual("kept", input.value);
        }
    }
}
