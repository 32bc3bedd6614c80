using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Text inputs with the test bitmap font: the filters and the length limit, Return, the caret
    // overlay and the mask, and editing through the platform's on-screen keyboard (opened, mirrored,
    // finished and cancelled by keyboard lines), with values kept in the player preferences.
    [TestFixture]
    public class TextInputTests : TextFontScene
    {
        const string kSaveKey = "TextInputTests.value";
        readonly List<string> m_Submitted = new List<string>();
        readonly List<string> m_Changed = new List<string>();

        [SetUp]
        public void StartKeyboardAndEvents()
        {
            KeyboardTestPlatform.Start(480, 320, 960, 640, 326);
            ForgetInputState();
            PlayerPrefs.DeleteKey(kSaveKey);
            m_Submitted.Clear();
            m_Changed.Clear();
        }

        [TearDown]
        public void ForgetInputState()
        {
            UITextInput.selectedInput = null;
            UITextInput.activeInput = null;
            UITextInput.screenKeyboard = null;
            UITextInput.keyboardPending = false;
            UITextInput.scrollOffset = 0;
            UICamera.focusTarget = null;
            UICamera.pendingFocusTarget = null;
            UICamera.inputScheme = UIInputScheme.Mouse;
            TouchScreenKeyboard.hideInput = false;
        }

        void MakeEventCamera()
        {
            GameObject go = Make("EventCamera");
            go.transform.position = new Vector3(0, 0, -100);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320;
            go.AddComponent<UICamera>();
        }

        UITextInput MakeInput(string placeholder, int lines)
        {
            GameObject field = MakeInPanel("Field");
            UITextLabel label = MakeFontLabel("Label", field, UIPivot.Left, 200, 20);
            label.SetText(placeholder);
            label.SetAllowedLines(lines);
            UITextInput input = field.AddComponent<UITextInput>();
            input.targetLabel = label;
            UIEventCallback.Add(input.onSubmitted, () => m_Submitted.Add(UITextInput.activeInput.value));
            UIEventCallback.Add(input.onChanged, () => m_Changed.Add(UITextInput.activeInput.value));
            return input;
        }

        static UITextInput Unlabelled(UIInputFilter filter)
        {
            var input = new GameObject("Filtered").AddComponent<UITextInput>();
            input.inputFilter = filter;
            return input;
        }

        static string Type(UITextInput input, string typed)
        {
            foreach (char c in typed)
                input.InsertText(c.ToString());
            return input.value;
        }

        [Test]
        public void FiltersAcceptConvertOrRejectEachTypedCharacter()
        {
            var cases = new[]
            {
                new { filter = UIInputFilter.Integer, typed = "-12", expected = "-12" },
                new { filter = UIInputFilter.Integer, typed = "--1-2", expected = "-12" },
                new { filter = UIInputFilter.Integer, typed = "1-2.5x", expected = "125" },
                new { filter = UIInputFilter.Decimal, typed = "3.14", expected = "3.14" },
                new { filter = UIInputFilter.Decimal, typed = "-3.1.4", expected = "-3.14" },
                new { filter = UIInputFilter.Alphanumeric, typed = "aB-9_ z", expected = "aB9z" },
                new { filter = UIInputFilter.LowerAlphanumeric, typed = "Bob9", expected = "bob9" },
                new { filter = UIInputFilter.LowerAlphanumeric, typed = "A.Z!", expected = "az" },
                new { filter = UIInputFilter.PersonName, typed = "john  smith", expected = "John Smith" },
                new { filter = UIInputFilter.PersonName, typed = "JOHN", expected = "John" },
                new { filter = UIInputFilter.PersonName, typed = "o'neil", expected = "O'neil" },
                new { filter = UIInputFilter.PersonName, typed = "ab 'c", expected = "Ab C" },
                new { filter = UIInputFilter.PersonName, typed = "d''a'b", expected = "D'ab" },
                new { filter = UIInputFilter.PersonName, typed = " x1", expected = "X" },
                new { filter = UIInputFilter.AnyCharacter, typed = "\uFFFD é\n", expected = "\uFFFD é\n" },
                // A backspace takes back what the filters read: a point or apostrophe taken back
                // lets the next one in, one kept refuses it.
                new { filter = UIInputFilter.Decimal, typed = "1.2\b.5", expected = "1.5" },
                new { filter = UIInputFilter.Decimal, typed = "1.\b2.5", expected = "12.5" },
                new { filter = UIInputFilter.Integer, typed = "7\b-3", expected = "-3" },
                new { filter = UIInputFilter.PersonName, typed = "a'\b'b", expected = "A'b" },
                new { filter = UIInputFilter.PersonName, typed = "a'b\b'c", expected = "A'c" },
                new { filter = UIInputFilter.PersonName, typed = "ab \bc", expected = "Abc" },
            };
            foreach (var c in cases)
            {
                UITextInput input = Keep(Unlabelled(c.filter).gameObject).GetComponent<UITextInput>();
                Assert.AreEqual(c.expected, Type(input, c.typed), c.filter + " typing '" + c.typed + "'");
                // Filtering a text judges a backspace as a character; typing and pasting take one back.
                if (c.typed.IndexOf('\b') < 0)
                    Assert.AreEqual(c.expected, input.FilterText(c.typed), c.filter + " filtering '" + c.typed + "'");
                UITextInput pasted = Keep(Unlabelled(c.filter).gameObject).GetComponent<UITextInput>();
                pasted.InsertText(c.typed);
                Assert.AreEqual(c.expected, pasted.value, c.filter + " pasting '" + c.typed + "'");
            }

            // A disabled field filters nothing; a filter function of its own replaces the built-in one.
            UITextInput off = Keep(Unlabelled(UIInputFilter.Integer).gameObject).GetComponent<UITextInput>();
            off.enabled = false;
            Assert.AreEqual("x1", off.FilterText("x1"));
            UITextInput own = Keep(Unlabelled(UIInputFilter.Integer).gameObject).GetComponent<UITextInput>();
            own.characterFilter = (text, index, ch) => index < 2 ? char.ToUpperInvariant(ch) : (char)0;
            Assert.AreEqual("AB", Type(own, "abc"));
        }

        [Test]
        public void TheLengthLimitStopsInsertionButKeepsTheTextRightOfTheCaret()
        {
            UITextInput input = Keep(Unlabelled(UIInputFilter.AnyCharacter).gameObject).GetComponent<UITextInput>();
            input.maxLength = 5;
            input.InsertText("abcdef");
            Assert.AreEqual("abcde", input.value);
            input.SetValue("");
            input.SetValue("123456789");
            Assert.AreEqual("12345", input.value, "a set value is cut too");

            // Editing in the middle of a value longer than a limit set later: the right part stays.
            input.maxLength = 0;
            input.SetValue("abcdef");
            input.maxLength = 3;
            UITextInput.selectedInput = input;
            input.SetSelectionAnchor(1);
            input.SetCaretIndex(1);
            input.InsertText("z");
            Assert.AreEqual("abcdef", input.value);
            input.maxLength = 8;
            input.InsertText("xyz");
            Assert.AreEqual("axybcdef", input.value);
            Assert.AreEqual(3, input.GetCaretIndex());

            // A selection is replaced; backspace at index 0 without a selection changes nothing.
            input.SetSelectionAnchor(0);
            input.SetCaretIndex(3);
            Assert.AreEqual("axy", input.SelectedText());
            input.InsertText("Q");
            Assert.AreEqual("Qbcdef", input.value);
            input.SetSelectionAnchor(0);
            input.SetCaretIndex(0);
            input.DeleteBackward();
            Assert.AreEqual("Qbcdef", input.value);
            input.SetSelectionAnchor(2);
            input.SetCaretIndex(2);
            input.InsertText("x\b\bz");
            Assert.AreEqual("Qzcdef", input.value, "backspaces in inserted text delete what is before them");
            Assert.AreEqual(2, input.GetCaretIndex());
        }

        // What the field hands its filter is what it judges again: the text it holds, set again
        // (as a binding or a script may each frame) or left alone over frames, is not judged again;
        // a character typed at the end is judged once, against the text before it.
        [Test]
        public void UnchangedTextIsNotJudgedAgainAndTypingJudgesOnlyWhatIsTyped()
        {
            UITextInput input = Keep(Unlabelled(UIInputFilter.AnyCharacter).gameObject).GetComponent<UITextInput>();
            int judged = 0;
            int lastTextLength = -1;
            input.characterFilter = (text, index, c) =>
            {
                ++judged;
                lastTextLength = text.Length;
                return c;
            };
            string longText = new string('a', 5000);
            input.SetValue(longText);
            Assert.AreEqual(5000, judged);
            judged = 0;
            for (int frame = 0; frame < 10; ++frame)
            {
                input.SetValue(longText);
                input.Update();
            }
            Assert.AreEqual(0, judged, "the same text, set again, was judged again");
            UITextInput.selectedInput = input;
            input.SetSelectionAnchor(5000);
            input.SetCaretIndex(5000);
            input.InsertText("b");
            Assert.AreEqual(1, judged);
            Assert.AreEqual(5000, lastTextLength);
            Assert.AreEqual(longText + "b", input.value);
            // A filter of another kind judges the held text afresh.
            judged = 0;
            input.characterFilter = (text, index, c) =>
            {
                ++judged;
                return c == 'b' ? (char)0 : c;
            };
            input.SetValue(input.value);
            Assert.AreEqual(longText, input.value);
            Assert.AreEqual(5001, judged);
        }

        // A field without a limit of its own holds the default most characters, however many a
        // paste, a keyboard or a set value hands it.
        [Test]
        public void AFieldWithoutALimitHoldsTheDefaultMost()
        {
            UITextInput input = Keep(Unlabelled(UIInputFilter.AnyCharacter).gameObject).GetComponent<UITextInput>();
            int most = UITextInput.kDefaultMostCharacters;
            input.InsertText(new string('x', most + 100));
            Assert.AreEqual(most, input.value.Length);
            input.SetValue(new string('y', 3 * most));
            Assert.AreEqual(new string('y', most), input.value);
            input.maxLength = most + 10;
            input.SetValue(new string('z', 3 * most));
            Assert.AreEqual(most + 10, input.value.Length, "a field's own limit holds over the default");
        }

        // The length limit and backspaces in an insertion take a surrogate pair (U+1F600 here)
        // whole; a pair half of which a script's filter drops is dropped whole.
        [Test]
        public void TheLimitBackspacesAndFiltersKeepSurrogatePairsWhole()
        {
            const string E = "\uD83D\uDE00";
            UITextInput input = Keep(Unlabelled(UIInputFilter.AnyCharacter).gameObject).GetComponent<UITextInput>();
            input.maxLength = 4;
            input.InsertText("a" + E + E);
            Assert.AreEqual("a" + E, input.value, "inserted");
            input.SetValue("");
            input.SetValue("ab" + E + "c");
            Assert.AreEqual("ab" + E, input.value, "set");
            input.SetValue("abc" + E);
            Assert.AreEqual("abc", input.value, "set, the pair past the limit");
            input.SetValue("");
            input.InsertText("x" + E + "\b");
            Assert.AreEqual("x", input.value, "a backspace after the pair");

            input.maxLength = 0;
            input.characterFilter = (text, index, c) => c == '\uDE00' ? (char)0 : c;
            input.SetValue("a" + E + "b");
            Assert.AreEqual("ab", input.value, "the filter dropped the second half");
        }

        // The name field of a game, typed to on the keyboard: "a" and 10,000 characters of two
        // units reach the default most units (16,384) as "a" and 8,191 of them, which the keyboard
        // shows, done submits and the preferences keep.
        [Test]
        public void KeyboardTextCutAtTheDefaultMostKeepsItsLastPairWhole()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("Name", 1);
            input.saveKey = kSaveKey;
            Frame();
            BeginTyping(input);
            var typed = new System.Text.StringBuilder("a");
            var kept = new System.Text.StringBuilder("a");
            for (int i = 0; i < 10000; ++i)
            {
                typed.Append("\uD83D\uDE00");
                if (i < 8191)
                    kept.Append("\uD83D\uDE00");
            }
            Keyboard("frame 0 keyboard text " + typed);
            Assert.AreEqual(kept.ToString(), input.value);
            Assert.AreEqual(kept.ToString(), UITextInput.screenKeyboard.text);
            Keyboard("frame 0 keyboard done");
            CollectionAssert.AreEqual(new[] { kept.ToString() }, m_Submitted);
            Assert.AreEqual(kept.ToString(), PlayerPrefs.GetString(kSaveKey));
        }

        // A caret set outside the text stays at its nearer end; the field goes on refreshing.
        [Test]
        public void ACaretSetOutsideTheTextIsKeptAtItsEnds()
        {
            UITextInput input = MakeInput("", 1);
            Frame();
            UITextInput.selectedInput = input;
            input.SetValue("abcd");
            input.SetSelectionAnchor(2);
            input.SetCaretIndex(-5);
            Assert.AreEqual(0, input.GetCaretIndex());
            Assert.AreEqual("ab", input.SelectedText());
            input.RefreshLabel();
            Frame();
            Assert.AreEqual("abcd", input.targetLabel.GetText());
            input.SetSelectionAnchor(4);
            input.SetCaretIndex(99);
            Assert.AreEqual(4, input.GetCaretIndex());
            input.InsertText("x");
            Assert.AreEqual("abcdx", input.value);
            Frame();
            Assert.AreEqual("abcdx", input.targetLabel.GetText());
            UITextInput.selectedInput = null;
        }

        [Test]
        public void ReturnBreaksTheLineOrSubmitsByItsActionAndTheLabel()
        {
            var cases = new[]
            {
                new { action = UIReturnKeyAction.Auto, lines = 1, overflow = UITextOverflow.Shrink, filter = UIInputFilter.AnyCharacter, control = false, breaks = false },
                new { action = UIReturnKeyAction.Auto, lines = 0, overflow = UITextOverflow.Shrink, filter = UIInputFilter.AnyCharacter, control = false, breaks = true },
                new { action = UIReturnKeyAction.Auto, lines = 3, overflow = UITextOverflow.Grow, filter = UIInputFilter.AnyCharacter, control = false, breaks = true },
                new { action = UIReturnKeyAction.Auto, lines = 0, overflow = UITextOverflow.Shrink, filter = UIInputFilter.AnyCharacter, control = true, breaks = false },
                new { action = UIReturnKeyAction.Auto, lines = 0, overflow = UITextOverflow.Shrink, filter = UIInputFilter.Integer, control = false, breaks = false },
                new { action = UIReturnKeyAction.Auto, lines = 0, overflow = UITextOverflow.Truncate, filter = UIInputFilter.AnyCharacter, control = false, breaks = false },
                new { action = UIReturnKeyAction.InsertNewLine, lines = 1, overflow = UITextOverflow.Truncate, filter = UIInputFilter.AnyCharacter, control = true, breaks = true },
                new { action = UIReturnKeyAction.Submit, lines = 0, overflow = UITextOverflow.Shrink, filter = UIInputFilter.AnyCharacter, control = false, breaks = false },
            };
            foreach (var c in cases)
            {
                UITextInput input = MakeInput("", c.lines);
                input.targetLabel.SetOverflow(c.overflow);
                input.returnKeyAction = c.action;
                input.inputFilter = c.filter;
                input.SetValue("12");
                m_Submitted.Clear();
                int keyDuringSubmit = -1;
                UIEventCallback.Add(input.onSubmitted, () => keyDuringSubmit = UICamera.activeKey);
                input.PressReturn(KeyCode.Return, c.control);
                string what = c.action + " lines " + c.lines + " " + c.overflow + " " + c.filter + " control " + c.control;
                if (c.breaks)
                {
                    Assert.AreEqual("12\n", input.value, what);
                    Assert.AreEqual(0, m_Submitted.Count, what);
                }
                else
                {
                    Assert.AreEqual("12", input.value, what);
                    CollectionAssert.AreEqual(new[] { "12" }, m_Submitted, what);
                    Assert.AreEqual((int)KeyCode.Return, keyDuringSubmit, what);
                    Assert.AreEqual(0, UICamera.activeKey, what);
                    Assert.AreEqual(UIInputScheme.Controller, UICamera.inputScheme, what);
                }
            }
        }

        [Test]
        public void AnEmptyFieldShowsItsPlaceholderAndAPasswordItsMask()
        {
            UITextInput input = MakeInput("Your name", 1);
            input.targetLabel.SetColor(Color.red);
            input.editingTextColor = Color.green;
            Frame();
            Assert.AreEqual("Your name", input.GetPlaceholder());
            Assert.AreEqual("Your name", input.targetLabel.GetText());
            Assert.AreEqual(Color.red, input.targetLabel.GetColor());

            // Selected, the label is empty in the editing colour and a caret is drawn.
            UITextInput.selectedInput = input;
            input.RefreshLabel();
            Assert.AreEqual("", input.targetLabel.GetText());
            Assert.AreEqual(Color.green, input.targetLabel.GetColor());
            Assert.IsNotNull(input.caretQuad);
            Assert.IsTrue(input.caretQuad.geometry.HasGeometry());
            Assert.IsNull(input.selectionQuad, "nothing selected, no selection quad");

            input.SetValue("abcd");
            input.SetSelectionAnchor(1);
            input.SetCaretIndex(3);
            Assert.IsTrue(input.selectionQuad.enabled);
            Assert.IsTrue(input.selectionQuad.geometry.HasGeometry());
            input.SetSelectionAnchor(3);
            Assert.IsFalse(input.selectionQuad.enabled);
            UITextInput.selectedInput = null;
            input.HideOverlay();
            Assert.IsNull(input.whiteTexture);

            input.inputContent = UIInputContent.Password;
            input.SetValue("abc");
            input.RefreshLabel();
            Assert.AreEqual("\u2022\u2022\u2022", input.targetLabel.GetText(), "the font has no '*'");
            AddGlyph(font, '*', 40, 40, 6, 6, 0, 2, 7);
            input.RefreshLabel();
            Assert.AreEqual("***", input.targetLabel.GetText());
        }

        [Test]
        public void APressPlacesTheCaretAtTheNearestCharacterEdgeAndADragMovesOnlyTheCaret()
        {
            GameObject eye = Make("Eye");
            eye.transform.position = new Vector3(0, 0, -100);
            Camera cam = eye.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320;
            NativeCameras.SetWindowSize(960, 640);
            UITextInput input = MakeInput("", 1);
            input.SetValue("aaaaa");
            UITextInput.selectedInput = input;
            UICamera.activeRayCamera = cam;
            UICamera.inputScheme = UIInputScheme.Touch;
            try
            {
                // The label's left edge is at the screen's centre; the glyphs are 10 apart.
                var cases = new[] { new { x = 21f, caret = 2 }, new { x = -30f, caret = 0 }, new { x = 36f, caret = 4 }, new { x = 90f, caret = 5 } };
                foreach (var c in cases)
                {
                    UICamera.activePointer = new UICamera.MouseOrTouch { position = new Vector2(480 + c.x, 320) };
                    input.OnPressChanged(true);
                    Assert.AreEqual(c.caret, input.GetCaretIndex(), "press at " + c.x);
                    Assert.AreEqual(c.caret, input.GetSelectionAnchor(), "press at " + c.x);
                }
                UICamera.activePointer = new UICamera.MouseOrTouch { position = new Vector2(480 + 11, 320) };
                input.OnDragMoved(new Vector2(-79, 0));
                Assert.AreEqual(1, input.GetCaretIndex());
                Assert.AreEqual(5, input.GetSelectionAnchor());
                Assert.AreEqual("aaaa", input.SelectedText());

                // A controller's press places nothing.
                UICamera.inputScheme = UIInputScheme.Controller;
                input.OnPressChanged(true);
                Assert.AreEqual(1, input.GetCaretIndex());
            }
            finally
            {
                UICamera.activeRayCamera = null;
                UICamera.activePointer = null;
                NativeCameras.SetWindowSize(-1, -1);
            }
        }

        [Test]
        public void AJustifiedLabelIsAlignedLeftWithAWarning()
        {
            UITextInput input = MakeInput("", 1);
            input.targetLabel.SetAlignment(UITextLayout.AlignMode.Justified);
            input.targetLabel.SetMarkupEnabled(true);
            var logged = Log(() => input.GetValue());
            CollectionAssert.AreEqual(new[] { ToolkitTexts.JustifiedInputLabel }, logged.warnings);
            Assert.AreEqual(UITextLayout.AlignMode.Left, input.targetLabel.alignment);
            Assert.IsFalse(input.targetLabel.markupEnabled);
        }

        // --- The on-screen keyboard ---------------------------------------------------------------

        // Selects the field through the event system and lets it open its keyboard.
        void BeginTyping(UITextInput input)
        {
            input.SetSelected(true);
            Frame();
            Assert.IsTrue(input.IsSelected(), "focused at the end of the frame");
            Frame();
            Assert.IsNotNull(UITextInput.screenKeyboard, "the first update opens the keyboard");
            KeyboardTestPlatform.Settle();
            Frame();
            Assert.IsFalse(UITextInput.keyboardPending);
        }

        void Keyboard(string lines)
        {
            Assert.IsTrue(KeyboardTestPlatform.Feed(lines));
            Frame();
        }

        [Test]
        public void TheKeyboardIsMirroredAndDoneSubmitsAndStores()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("Name", 1);
            input.saveKey = kSaveKey;
            input.inputContent = UIInputContent.AutoCorrectedText;
            input.keyboardType = (int)TouchScreenKeyboardType.EmailAddress;
            Frame();
            BeginTyping(input);
            StringAssert.Contains("type 7 autocorrection 0", KeyboardTestPlatform.Describe());
            StringAssert.Contains("placeholder 'Name'", KeyboardTestPlatform.Describe());

            Keyboard("frame 0 keyboard text Rider");
            Assert.AreEqual("Rider", input.value);
            Assert.AreEqual("Rider", input.targetLabel.GetText());
            Assert.IsNull(input.caretQuad, "the keyboard shows its own caret");
            Keyboard("frame 0 keyboard text  one");
            CollectionAssert.AreEqual(new[] { "Rider", "Rider one" }, m_Changed);
            Assert.IsFalse(PlayerPrefs.HasKey(kSaveKey), "nothing stored while editing");

            Keyboard("frame 0 keyboard done");
            CollectionAssert.AreEqual(new[] { "Rider one" }, m_Submitted);
            Assert.IsNull(UITextInput.screenKeyboard);
            Assert.AreEqual("Rider one", PlayerPrefs.GetString(kSaveKey));
            Frame();
            Assert.IsFalse(input.IsSelected(), "the closed keyboard ends the edit");

            // The next field under that key starts with the stored value, change callbacks run.
            UITextInput again = MakeInput("Name", 1);
            again.saveKey = kSaveKey;
            m_Changed.Clear();
            Frame();
            Assert.AreEqual("Rider one", again.value);
            Assert.AreEqual("Rider one", again.targetLabel.GetText());
            CollectionAssert.AreEqual(new[] { "Rider one" }, m_Changed);
        }

        [Test]
        public void KeyboardTextOfAnyLengthIsFilteredAndCutAndTheKeyboardShowsWhatWasKept()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("", 1);
            input.maxLength = 5;
            input.inputFilter = UIInputFilter.Alphanumeric;
            Frame();
            BeginTyping(input);
            Keyboard("frame 0 keyboard text a\uFFFDb c-d" + new string('e', 5000));
            Assert.AreEqual("abcde", input.value);
            Assert.AreEqual("abcde", UITextInput.screenKeyboard.text);
            Keyboard("frame 0 keyboard done");
            CollectionAssert.AreEqual(new[] { "abcde" }, m_Submitted);
        }

        [Test]
        public void AMirroredKeyboardLaysTheTextOutOnlyWhenItChanges()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("", 1);
            Frame();
            BeginTyping(input);
            Keyboard("frame 0 keyboard text " + new string('a', 2000));
            Assert.AreEqual(2000, input.value.Length);
            // A label refreshed on an unchanged frame would be given the field's text again.
            input.targetLabel.SetText("untouched");
            Frame();
            Frame();
            Assert.AreEqual("untouched", input.targetLabel.GetText());
            Keyboard("frame 0 keyboard text " + new string('a', 2001));
            StringAssert.EndsWith("aaaa", input.targetLabel.GetText());
        }

        [Test]
        public void ACancelledKeyboardKeepsTheMirroredTextAndSubmitsNothing()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("", 1);
            input.saveKey = kSaveKey;
            Frame();
            BeginTyping(input);
            Keyboard("frame 0 keyboard text abc");
            Keyboard("frame 0 keyboard cancel");
            Assert.AreEqual("abc", input.value);
            Assert.AreEqual(0, m_Submitted.Count);
            Assert.IsFalse(PlayerPrefs.HasKey(kSaveKey));
            Frame();
            Assert.IsFalse(input.IsSelected());
            Assert.IsNull(UITextInput.screenKeyboard);
        }

        [Test]
        public void APasswordUsesTheSecureKeyboardAndNeverReachesThePreferences()
        {
            MakeEventCamera();
            PlayerPrefs.SetString(kSaveKey, "old");
            UITextInput input = MakeInput("", 0);
            input.saveKey = kSaveKey;
            input.inputContent = UIInputContent.Password;
            input.keyboardType = (int)TouchScreenKeyboardType.NumberPad;
            var logged = Log(Frame);
            CollectionAssert.AreEqual(new[] { ToolkitTexts.PasswordNotStored + kSaveKey }, logged.warnings);
            Assert.AreEqual("", input.value, "a stored value is not restored into a password");

            BeginTyping(input);
            StringAssert.Contains("type 0 ", KeyboardTestPlatform.Describe());
            StringAssert.Contains("secure True multiline False", KeyboardTestPlatform.Describe());
            Keyboard("frame 0 keyboard text s3cret");
            Keyboard("frame 0 keyboard done");
            CollectionAssert.AreEqual(new[] { "s3cret" }, m_Submitted);
            Assert.AreEqual("old", PlayerPrefs.GetString(kSaveKey), "neither stored nor deleted");
            input.PersistValue();
            input.SetValue("");
            Assert.AreEqual("old", PlayerPrefs.GetString(kSaveKey));
            PlayerPrefs.DeleteKey(kSaveKey);
        }

        [Test]
        public void AHiddenKeyboardTextRoutesKeysThroughTheSentinel()
        {
            MakeEventCamera();
            UITextInput input = MakeInput("", 1);
            input.hideKeyboardText = true;
            input.inputFilter = UIInputFilter.LowerAlphanumeric;
            input.SetValue("ab");
            Frame();
            BeginTyping(input);
            Assert.IsTrue(TouchScreenKeyboard.hideInput);
            Assert.AreEqual(ToolkitTexts.HiddenKeyboardSentinel, UITextInput.screenKeyboard.text);
            Assert.AreEqual(2, input.GetCaretIndex());

            input.SetCaretIndex(1);
            input.SetSelectionAnchor(1);
            Keyboard("frame 0 keyboard text X-y");
            Assert.AreEqual("axyb", input.value);
            Assert.AreEqual(3, input.GetCaretIndex());
            Assert.AreEqual(ToolkitTexts.HiddenKeyboardSentinel, UITextInput.screenKeyboard.text);
            Assert.IsTrue(input.caretQuad.geometry.HasGeometry(), "the field draws its caret itself");

            // Deleting the sentinel is a backspace.
            UITextInput.screenKeyboard.text = "";
            Frame();
            Assert.AreEqual("axb", input.value);
        }

        [Test]
        public void AOneLineTruncatedFieldScrollsToKeepTheCaretShown()
        {
            UITextInput input = MakeInput("", 1);
            input.targetLabel.SetOverflow(UITextOverflow.Truncate);
            input.targetLabel.width = 50;
            UITextInput.selectedInput = input;
            input.SetValue("aaaaaaaaaa");
            // Ten glyphs of 10 in 50: the last five show, aligned right.
            Assert.AreEqual(5, UITextInput.scrollOffset);
            Assert.AreEqual("aaaaa", input.targetLabel.GetText());
            Assert.AreEqual(UIPivot.Right, input.targetLabel.GetPivot());
            input.SetSelectionAnchor(2);
            input.SetCaretIndex(2);
            Assert.AreEqual(2, UITextInput.scrollOffset);
            Assert.AreEqual(UIPivot.Left, input.targetLabel.GetPivot());
            input.SetValue("a");
            input.RefreshLabel();
            Assert.AreEqual(0, UITextInput.scrollOffset);
            Assert.AreEqual(UIPivot.Left, input.targetLabel.GetPivot(), "back to its own pivot");
        }
    }
}
