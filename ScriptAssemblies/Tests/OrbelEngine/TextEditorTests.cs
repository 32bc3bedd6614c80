using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // The text editor's operations, word boundaries, key map, copy buffer, mouse snapping and
    // scrolling, run in real GUI passes over the built-in skin's text styles.
    [TestFixture]
    public class TextEditorTests : GUIPassFixture
    {
        // i t ' s _ _ x , y \n \t z \n e n d   (16 characters: an apostrophe, a space run, a
        // symbol, line breaks and a tab).
        const string Mixed = "it's  x,y\n\tz\nend";

        string m_SavedBuffer;

        [SetUp]
        public void KeepTheCopyBuffer()
        {
            m_SavedBuffer = GUIUtility.systemCopyBuffer;
        }

        [TearDown]
        public void RestoreTheCopyBuffer()
        {
            GUIUtility.systemCopyBuffer = m_SavedBuffer;
        }

        static TextEditor Editor(string text, int cursor, int select)
        {
            var editor = new TextEditor();
            editor.content.text = text;
            editor.style = GUI.skin.textArea;
            editor.position = new Rect(0, 0, 400, 200);
            editor.multiline = true;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            // Not the keyboard control: the editor keeps the indices it is given.
            editor.controlID = 12345;
            return editor;
        }

        static void InPass(Action code)
        {
            GUIPass.Run(EventType.Repaint, new Vector2(-100, -100), code);
        }

        [Test]
        public void EveryOperationOverAMixedText()
        {
            // op, text, cursor, select, buffer before -> text, cursor, select, result, buffer after.
            object[][] cases = {
                new object[] { TextEditOp.MoveLeft, Mixed, 5, 5, "", Mixed, 4, 4, false, "" },
                new object[] { TextEditOp.MoveLeft, Mixed, 8, 3, "", Mixed, 3, 3, false, "" },
                new object[] { TextEditOp.MoveLeft, Mixed, 0, 0, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveRight, Mixed, 5, 5, "", Mixed, 6, 6, false, "" },
                new object[] { TextEditOp.MoveRight, Mixed, 3, 8, "", Mixed, 8, 8, false, "" },
                new object[] { TextEditOp.MoveRight, Mixed, 16, 16, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.MoveLineStart, Mixed, 11, 11, "", Mixed, 10, 10, false, "" },
                new object[] { TextEditOp.MoveLineStart, Mixed, 9, 6, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveLineEnd, Mixed, 6, 6, "", Mixed, 9, 9, false, "" },
                new object[] { TextEditOp.MoveLineEnd, Mixed, 14, 14, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.MoveTextStart, Mixed, 7, 9, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveTextEnd, Mixed, 7, 9, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.MoveWordLeft, Mixed, 8, 8, "", Mixed, 6, 6, false, "" },
                new object[] { TextEditOp.MoveWordLeft, Mixed, 3, 3, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveWordRight, Mixed, 0, 0, "", Mixed, 4, 4, false, "" },
                new object[] { TextEditOp.MoveWordRight, Mixed, 4, 4, "", Mixed, 7, 7, false, "" },
                new object[] { TextEditOp.MoveParagraphForward, Mixed, 0, 0, "", Mixed, 9, 9, false, "" },
                new object[] { TextEditOp.MoveParagraphForward, Mixed, 9, 9, "", Mixed, 12, 12, false, "" },
                new object[] { TextEditOp.MoveParagraphForward, Mixed, 13, 13, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.MoveParagraphBackward, Mixed, 13, 13, "", Mixed, 10, 10, false, "" },
                new object[] { TextEditOp.MoveParagraphBackward, Mixed, 1, 1, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveToStartOfNextWord, Mixed, 0, 0, "", Mixed, 6, 6, false, "" },
                new object[] { TextEditOp.MoveToStartOfNextWord, Mixed, 6, 6, "", Mixed, 7, 7, false, "" },
                new object[] { TextEditOp.MoveToStartOfNextWord, Mixed, 10, 10, "", Mixed, 11, 11, false, "" },
                new object[] { TextEditOp.MoveToStartOfNextWord, Mixed, 9, 9, "", Mixed, 10, 10, false, "" },
                new object[] { TextEditOp.MoveToEndOfPreviousWord, Mixed, 6, 6, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.MoveToEndOfPreviousWord, Mixed, 10, 10, "", Mixed, 9, 9, false, "" },
                new object[] { TextEditOp.MoveToEndOfPreviousWord, Mixed, 9, 9, "", Mixed, 8, 8, false, "" },
                new object[] { TextEditOp.SelectLeft, Mixed, 5, 5, "", Mixed, 4, 5, false, "" },
                new object[] { TextEditOp.SelectLeft, Mixed, 0, 3, "", Mixed, 0, 3, false, "" },
                new object[] { TextEditOp.SelectRight, Mixed, 5, 5, "", Mixed, 6, 5, false, "" },
                new object[] { TextEditOp.SelectRight, Mixed, 16, 2, "", Mixed, 16, 2, false, "" },
                new object[] { TextEditOp.SelectTextStart, Mixed, 5, 5, "", Mixed, 0, 5, false, "" },
                new object[] { TextEditOp.SelectTextEnd, Mixed, 5, 5, "", Mixed, 16, 5, false, "" },
                new object[] { TextEditOp.SelectToStartOfNextWord, Mixed, 0, 0, "", Mixed, 6, 0, false, "" },
                new object[] { TextEditOp.SelectToEndOfPreviousWord, Mixed, 6, 6, "", Mixed, 0, 6, false, "" },
                new object[] { TextEditOp.SelectWordRight, Mixed, 0, 0, "", Mixed, 4, 0, false, "" },
                new object[] { TextEditOp.SelectWordRight, Mixed, 2, 8, "", Mixed, 4, 8, false, "" },
                new object[] { TextEditOp.SelectWordLeft, Mixed, 8, 8, "", Mixed, 6, 8, false, "" },
                new object[] { TextEditOp.SelectWordLeft, Mixed, 8, 2, "", Mixed, 6, 2, false, "" },
                new object[] { TextEditOp.SelectParagraphForward, Mixed, 0, 0, "", Mixed, 9, 0, false, "" },
                new object[] { TextEditOp.SelectParagraphForward, Mixed, 0, 5, "", Mixed, 5, 5, false, "" },
                new object[] { TextEditOp.SelectParagraphBackward, Mixed, 13, 13, "", Mixed, 10, 13, false, "" },
                new object[] { TextEditOp.SelectParagraphBackward, Mixed, 15, 14, "", Mixed, 14, 14, false, "" },
                new object[] { TextEditOp.SelectParagraphBackward, Mixed, 1, 5, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.Delete, Mixed, 5, 5, "", "it's x,y\n\tz\nend", 5, 5, true, "" },
                new object[] { TextEditOp.Delete, Mixed, 16, 16, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.Delete, Mixed, 9, 6, "", "it's  \n\tz\nend", 6, 6, true, "" },
                new object[] { TextEditOp.Backspace, Mixed, 5, 5, "", "it's x,y\n\tz\nend", 4, 4, true, "" },
                new object[] { TextEditOp.Backspace, Mixed, 0, 0, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.DeleteWordBack, Mixed, 6, 6, "", "x,y\n\tz\nend", 0, 0, true, "" },
                new object[] { TextEditOp.DeleteWordBack, Mixed, 0, 0, "", Mixed, 0, 0, false, "" },
                new object[] { TextEditOp.DeleteWordForward, Mixed, 0, 0, "", "x,y\n\tz\nend", 0, 0, true, "" },
                new object[] { TextEditOp.DeleteWordForward, Mixed, 16, 16, "", Mixed, 16, 16, false, "" },
                new object[] { TextEditOp.DeleteLineBack, Mixed, 11, 11, "", "it's  x,y\nz\nend", 10, 10, true, "" },
                new object[] { TextEditOp.DeleteLineBack, Mixed, 10, 10, "", Mixed, 10, 10, false, "" },
                new object[] { TextEditOp.DeleteLineBack, Mixed, 8, 8, "", "y\n\tz\nend", 0, 0, true, "" },
                new object[] { TextEditOp.Cut, Mixed, 0, 4, "", "  x,y\n\tz\nend", 0, 0, true, "it's" },
                new object[] { TextEditOp.Cut, Mixed, 3, 3, "kept", Mixed, 3, 3, false, "kept" },
                new object[] { TextEditOp.Copy, Mixed, 4, 0, "", Mixed, 4, 0, false, "it's" },
                new object[] { TextEditOp.Copy, Mixed, 2, 2, "kept", Mixed, 2, 2, false, "kept" },
                new object[] { TextEditOp.Paste, Mixed, 1, 3, "Q\tR", "iQ\tRs  x,y\n\tz\nend", 4, 4, true, "Q\tR" },
                new object[] { TextEditOp.Paste, Mixed, 1, 3, "", Mixed, 1, 3, false, "" },
                new object[] { TextEditOp.SelectAll, Mixed, 5, 5, "", Mixed, 0, 16, false, "" },
                new object[] { TextEditOp.SelectNone, Mixed, 2, 8, "", Mixed, 2, 2, false, "" },
                new object[] { TextEditOp.Reserved8, Mixed, 2, 8, "", Mixed, 2, 8, false, "" },
                new object[] { TextEditOp.Reserved9, Mixed, 2, 8, "", Mixed, 2, 8, false, "" },
                new object[] { TextEditOp.Reserved24, Mixed, 2, 8, "", Mixed, 2, 8, false, "" },
                new object[] { TextEditOp.Reserved25, Mixed, 2, 8, "", Mixed, 2, 8, false, "" },
            };
            InPass(() => {
                foreach (object[] c in cases)
                {
                    var op = (TextEditOp)c[0];
                    string label = op + " from " + c[2] + ".." + c[3];
                    TextEditor editor = Editor((string)c[1], (int)c[2], (int)c[3]);
                    GUIUtility.systemCopyBuffer = (string)c[4];
                    NativeLog.BeginCapture();
                    bool result = editor.PerformOp(op);
                    string logged = NativeLog.EndCapture();
                    Assert.AreEqual((string)c[5], editor.content.text, label);
                    Assert.AreEqual((int)c[6], editor.cursorIndex, label + ": cursor");
                    Assert.AreEqual((int)c[7], editor.selectIndex, label + ": select");
                    Assert.AreEqual((bool)c[8], result, label + ": result");
                    Assert.AreEqual((string)c[9], GUIUtility.systemCopyBuffer, label + ": copy buffer");
                    bool reserved = op.ToString().StartsWith("Reserved");
                    Assert.AreEqual(reserved, logged.Contains("not implemented"), label + ": logged");
                }
            });
        }

        [Test]
        public void WordBoundariesOfContractionsSymbolsTabsAndSpaceRuns()
        {
            InPass(() => {
                // A contraction, one space and a word: the apostrophe is a word character.
                TextEditor e = Editor("can't go", 0, 0);
                e.MoveToStartOfNextWord();
                Assert.AreEqual(6, e.cursorIndex, "the space is skipped");
                e = Editor("can't go", 0, 0);
                e.MoveWordRight();
                Assert.AreEqual(5, e.cursorIndex, "separator rule");

                e = Editor("a,b", 0, 0);
                Assert.AreEqual(2, e.FindStartOfNextWord(1), "one symbol run");
                Assert.AreEqual(2, e.FindEndOfPreviousWord(3));
                e = Editor("a\t\tb", 0, 0);
                Assert.AreEqual(2, e.FindStartOfNextWord(1), "a tab alone");
                e = Editor("ab   cd", 0, 0);
                Assert.AreEqual(5, e.FindStartOfNextWord(0), "the space run skipped");
                Assert.AreEqual(5, e.FindEndOfPreviousWord(7));
                Assert.AreEqual(0, e.FindEndOfPreviousWord(5), "back over the run to the word's start");
                e = Editor("x!?y", 0, 0);
                Assert.AreEqual(3, e.FindStartOfNextWord(1));
                Assert.AreEqual(1, e.FindEndOfPreviousWord(3));
                e = Editor("", 0, 0);
                Assert.AreEqual(0, e.FindStartOfNextWord(0));
                Assert.AreEqual(0, e.FindEndOfPreviousWord(0));
            });
        }

        [Test]
        public void DoubleClickSelectsAWordAndSelectLeftOrdersItsEnds()
        {
            InPass(() => {
                TextEditor e = Editor("abcde", 2, 2);
                e.SelectCurrentWord();
                Assert.AreEqual(new[] { 5, 0 }, new[] { e.cursorIndex, e.selectIndex });
                e.SelectLeft();
                Assert.AreEqual(new[] { 0, 5 }, new[] { e.cursorIndex, e.selectIndex }, "swapped, not below 0");
                e = Editor("ab, cd", 6, 6);
                e.SelectCurrentWord();
                Assert.AreEqual(new[] { 6, 4 }, new[] { e.cursorIndex, e.selectIndex }, "from the end: the last word");
                e = Editor("one\ntwo\nthree", 5, 5);
                e.SelectCurrentParagraph();
                Assert.AreEqual(new[] { 8, 4 }, new[] { e.cursorIndex, e.selectIndex });
            });
        }

        [Test]
        public void FocusSelectsAllOnOneLineAndClampsIndices()
        {
            InPass(() => {
                int id = GUIUtility.GetControlID(FocusType.Keyboard);
                GUIUtility.keyboardControl = id;
                TextEditor single = Editor("name", 9, 9);
                single.multiline = false;
                single.controlID = id;
                single.ClampIndices();
                Assert.IsTrue(single.hasFocus);
                Assert.AreEqual(new[] { 0, 4 }, new[] { single.cursorIndex, single.selectIndex });
                TextEditor area = Editor("name", 3, 1);
                area.controlID = id;
                area.ClampIndices();
                Assert.AreEqual(new[] { 0, 0 }, new[] { area.cursorIndex, area.selectIndex });
                GUIUtility.keyboardControl = 0;
                area.scrollOffset = new Vector2(3, 4);
                area.cursorIndex = 40;
                area.ClampIndices();
                Assert.IsFalse(area.hasFocus);
                Assert.AreEqual(Vector2.zero, area.scrollOffset);
                Assert.AreEqual(4, area.cursorIndex);
            });
        }

        [Test]
        public void TheKeyMapIsGroupBWithLowerCaseDescriptions()
        {
            InPass(() => {
                var seen = new HashSet<string>();
                for (int k = 1; k <= 60; ++k)
                {
                    string d = TextEditor.KeyDescription(k);
                    Assert.AreEqual(d.ToLowerInvariant(), d);
                    Assert.IsTrue(seen.Add(d), "K" + k + " is its own description");
                }
                Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
                // The same numbers bind other operations in the two groups: group B holds.
                Assert.AreEqual(TextEditOp.MoveToEndOfPreviousWord, TextEditor.BoundOperation(Event.KeyboardEvent(TextEditor.KeyDescription(12))));
                Assert.AreEqual(TextEditOp.MoveWordLeft, TextEditor.BoundOperation(Event.KeyboardEvent(TextEditor.KeyDescription(18))));
                Assert.AreEqual(TextEditOp.SelectAll, TextEditor.BoundOperation(Event.KeyboardEvent(TextEditor.KeyDescription(44))));
                Assert.AreEqual(TextEditOp.Backspace, TextEditor.BoundOperation(Event.KeyboardEvent(TextEditor.KeyDescription(11))));
                Assert.IsNull(TextEditor.BoundOperation(Event.KeyboardEvent(TextEditor.KeyDescription(14))), "group A only");
                Assert.AreEqual(37, TextEditor.keyMap.Count, "11 common and 26 group-B keys");
            });
        }

        [Test]
        public void KeysWithExtra2FindTheSameBindingAndKeepTheirModifiers()
        {
            InPass(() => {
                TextEditor e = Editor("one two", 0, 0);
                Event key = Event.KeyboardEvent(TextEditor.KeyDescription(13));
                key.modifiers |= EventModifiers.Extra2;
                EventModifiers before = key.modifiers;
                Assert.IsTrue(e.HandleKey(key));
                Assert.AreEqual(4, e.cursorIndex, "to the start of the next word");
                Assert.AreEqual(before, key.modifiers);
                Event unbound = Event.KeyboardEvent("f7");
                Assert.IsFalse(e.HandleKey(unbound));
                Assert.AreEqual(4, e.cursorIndex);
            });
        }

        [Test]
        public void CopyCutAndPasteGoThroughTheProcessCopyBufferExceptForPasswords()
        {
            InPass(() => {
                GUIUtility.systemCopyBuffer = "";
                TextEditor from = Editor("Ace rider", 0, 3);
                TextEditor to = Editor("name: ", 6, 6);
                Assert.IsFalse(to.CanPaste());
                from.Copy();
                Assert.IsTrue(to.CanPaste());
                Assert.IsTrue(to.Paste());
                Assert.AreEqual("name: Ace", to.content.text);

                TextEditor secret = Editor("hunter2", 0, 7);
                secret.isPasswordField = true;
                GUIUtility.systemCopyBuffer = "other";
                secret.Copy();
                Assert.IsFalse(secret.Cut());
                Assert.AreEqual("other", GUIUtility.systemCopyBuffer, "a password never reaches the buffer");
                Assert.AreEqual("hunter2", secret.content.text);
            });
        }

        [Test]
        public void BackupRestoresTextAndIndicesAndDropMovesTheSelection()
        {
            InPass(() => {
                TextEditor e = Editor("abc", 1, 2);
                e.SaveBackup();
                e.ReplaceSelection("XYZ");
                Assert.AreEqual("aXYZc", e.content.text);
                Assert.AreEqual(new[] { 4, 4 }, new[] { e.cursorIndex, e.selectIndex });
                e.RestoreBackup();
                Assert.AreEqual("abc", e.content.text);
                Assert.AreEqual(new[] { 1, 2 }, new[] { e.cursorIndex, e.selectIndex });

                e = Editor("ab cd ef", 3, 5);
                e.altCursorIndex = 8;
                e.MoveSelectionToAltCursor();
                Assert.AreEqual("ab  efcd", e.content.text, "dropped after the selection");
                e = Editor("ab cd ef", 3, 5);
                e.altCursorIndex = 0;
                e.MoveSelectionToAltCursor();
                Assert.AreEqual("cdab  ef", e.content.text, "dropped before it");
                Assert.AreEqual(-1, e.altCursorIndex);
            });
        }

        [Test]
        public void LinesAndGraphicalLinesMoveByTheStyle()
        {
            InPass(() => {
                // Two equal lines: a column keeps its index on the other line.
                const string lines = "aaa\naaa";
                TextEditor e = Editor(lines, 6, 6);
                e.MoveUp();
                Assert.AreEqual(2, e.cursorIndex);
                e = Editor(lines, 2, 9);
                e.cursorIndex = 2;
                e.selectIndex = 6;
                e.MoveUp();
                Assert.AreEqual(2, e.cursorIndex, "starts from the larger end");
                e = Editor(lines, 6, 1);
                e.MoveDown();
                Assert.AreEqual(5, e.cursorIndex, "starts from the smaller end");
                e = Editor(lines, 5, 5);
                e.MoveGraphicalLineStart();
                Assert.AreEqual(4, e.cursorIndex);
                e.MoveGraphicalLineEnd();
                Assert.AreEqual(7, e.cursorIndex);
                e = Editor(lines, 1, 1);
                e.SelectDown();
                Assert.AreEqual(new[] { 5, 1 }, new[] { e.cursorIndex, e.selectIndex });
                e.SelectGraphicalLineEnd();
                Assert.AreEqual(new[] { 7, 1 }, new[] { e.cursorIndex, e.selectIndex });
                e = Editor(lines, 5, 2);
                e.ExpandSelectGraphicalLineStart();
                Assert.AreEqual(new[] { 0, 5 }, new[] { e.cursorIndex, e.selectIndex }, "from the select end's line");
                e = Editor(lines, 1, 2);
                e.ExpandSelectGraphicalLineEnd();
                Assert.AreEqual(new[] { 3, 1 }, new[] { e.cursorIndex, e.selectIndex });
            });
        }

        [Test]
        public void MouseSnappingByWordsAndParagraphs()
        {
            InPass(() => {
                const string words = "one two three";
                TextEditor e = Editor(words, 5, 5);
                Vector2 at9 = e.style.GetCursorPixelPosition(e.position, e.content, 9);
                Vector2 at1 = e.style.GetCursorPixelPosition(e.position, e.content, 1);
                e.SetDblClickSnap(TextEditor.ClickSnapMode.Words);
                e.SetDragSelectsWholeWords(true);
                e.SelectToPosition(at9);
                Assert.AreEqual(new[] { 13, 4 }, new[] { e.cursorIndex, e.selectIndex }, "forward: whole words");
                e.SelectToPosition(at1);
                Assert.AreEqual(new[] { 0, 7 }, new[] { e.cursorIndex, e.selectIndex }, "backward");
                e.SetDragSelectsWholeWords(false);
                e.SelectToPosition(at9);
                Assert.AreEqual(9, e.cursorIndex, "plain drag");

                const string paragraphs = "ab\ncd\nef";
                e = Editor(paragraphs, 4, 4);
                Vector2 at7 = e.style.GetCursorPixelPosition(e.position, e.content, 7);
                Vector2 at0 = e.style.GetCursorPixelPosition(e.position, e.content, 0);
                Vector2 atEnd = e.style.GetCursorPixelPosition(e.position, e.content, 8);
                e.SetDblClickSnap(TextEditor.ClickSnapMode.Paragraphs);
                e.SetDragSelectsWholeWords(true);
                e.SelectToPosition(at7);
                Assert.AreEqual(new[] { 8, 3 }, new[] { e.cursorIndex, e.selectIndex });
                e.SelectToPosition(at0);
                Assert.AreEqual(new[] { 0, 2 }, new[] { e.cursorIndex, e.selectIndex });

                // Dragging toward the start from a drag that began at the text's end.
                e = Editor(paragraphs, 8, 8);
                e.SetDblClickSnap(TextEditor.ClickSnapMode.Paragraphs);
                e.SetDragSelectsWholeWords(true);
                e.SelectToPosition(at0);
                Assert.AreEqual(new[] { 0, 5 }, new[] { e.cursorIndex, e.selectIndex }, "from the last character");
                Assert.AreEqual(8, e.style.GetCursorStringIndex(e.position, e.content, atEnd));

                e = Editor(words, 0, 0);
                e.MoveCursorToPosition(at9);
                Assert.AreEqual(new[] { 9, 9 }, new[] { e.cursorIndex, e.selectIndex });
                e.selectIndex = 2;
                Assert.IsTrue(e.IsOverSelection(e.style.GetCursorPixelPosition(e.position, e.content, 5)));
                Assert.IsFalse(e.IsOverSelection(at9), "an end is not inside");
            });
        }

        [Test]
        public void ScrollingFollowsTheCursorOnlyInAWideText()
        {
            InPass(() => {
                TextEditor e = Editor("short", 5, 5);
                e.multiline = false;
                e.style = GUI.skin.textField;
                e.position = new Rect(0, 0, 200, 30);
                e.scrollOffset = new Vector2(40, 0);
                e.UpdateScroll();
                Assert.AreEqual(0, e.scrollOffset.x, "narrower than the field");

                string wide = new string('w', 200);
                e.content.text = wide;
                e.cursorIndex = e.selectIndex = 200;
                e.UpdateScroll();
                Vector2 end = e.style.GetCursorPixelPosition(new Rect(0, 0, 200, 30), e.content, 200);
                Rect inner = e.style.padding.Remove(e.position);
                Assert.AreEqual(end.x - inner.width, e.scrollOffset.x, 0.01f, "the cursor at the right edge");
                e.cursorIndex = e.selectIndex = 0;
                e.UpdateScroll();
                Vector2 start = e.style.GetCursorPixelPosition(new Rect(0, 0, 200, 30), e.content, 0);
                Assert.AreEqual(start.x - e.style.padding.left, e.scrollOffset.x, 0.01f, "back to the start");
            });
        }

        [Test]
        public void ScrollingMeasuresAgainWhenWhatTheLayoutReadsChanges()
        {
            InPass(() => {
                string words = "ride the long hill down to the lake and back up again before dark";
                TextEditor e = Editor(words, 40, 40);
                e.style = new GUIStyle(GUI.skin.textArea);
                e.style.wordWrap = true;
                e.position = new Rect(0, 0, 150, 60);
                // Each change moves the cursor's pixel; the editor's must follow the style's own.
                var changes = new KeyValuePair<string, Action>[] {
                    new KeyValuePair<string, Action>("the padding", () => e.style.padding.left += 7),
                    new KeyValuePair<string, Action>("the content offset", () => e.style.contentOffset += new Vector2(3, 2)),
                    new KeyValuePair<string, Action>("the width", () => e.position = new Rect(0, 0, 90, 60)),
                    new KeyValuePair<string, Action>("the wrapping", () => e.style.wordWrap = false),
                    new KeyValuePair<string, Action>("a text of the same length", () => e.content.text = words.ToUpperInvariant()),
                    new KeyValuePair<string, Action>("the cursor past the end", () => e.cursorIndex = e.selectIndex = 500),
                };
                e.UpdateScroll();
                foreach (var change in changes)
                {
                    Vector2 before = e.cursorPixel;
                    change.Value();
                    e.UpdateScroll();
                    var size = new Rect(0, 0, e.position.width, e.position.height);
                    Vector2 expected = e.style.GetCursorPixelPosition(size, e.content, e.cursorIndex);
                    Assert.AreNotEqual(before, expected, change.Key + " moves the cursor");
                    Assert.AreEqual(expected, e.cursorPixel, change.Key);
                }
            });
        }

        // After each edit, wrapped and not, left and centred, the editor's cursor pixel at every
        // index, and its scrolling (which reads the text's width and height), agree with a measure
        // of the whole edited text; the style lays out rich text, as the skin's text area does.
        static void CheckEditsMeasureAsTheWholeText(string text, KeyValuePair<string, Action<TextEditor>>[] edits, Font font = null,
                                                    int[] anchors = null)
        {
            foreach (bool wrap in new[] { false, true })
                foreach (int anchor in anchors ?? new[] { 0, 1 })   // upper left, upper centre
                {
                    TextEditor e = Editor(text, 0, 0);
                    e.style = new GUIStyle(GUI.skin.textArea);
                    if (font != null)
                        e.style.font = font;
                    e.style.wordWrap = wrap;
                    e.style.alignment = anchor;
                    // Smaller than the text both ways, so scrolling follows its width and height.
                    e.position = new Rect(0, 0, 120, 40);
                    e.UpdateScroll();
                    foreach (var edit in edits)
                    {
                        string what = edit.Key + (wrap ? ", wrapped" : "") + (anchor != 0 ? ", anchor " + anchor : "");
                        edit.Value(e);
                        var size = new Rect(0, 0, e.position.width, e.position.height);
                        var pixels = new Vector2[e.content.text.Length + 1];
                        e.style.GetCursorPixelPositions(size, e.content, pixels);
                        // Measured whole once: the same text keeps its measure for every index.
                        TextEditor whole = Editor(e.content.text, 0, 0);
                        whole.style = e.style;
                        whole.position = e.position;
                        for (int i = 0; i <= e.content.text.Length; ++i)
                        {
                            e.cursorIndex = e.selectIndex = i;
                            e.scrollOffset = new Vector2(1000, 1000);
                            e.UpdateScroll();
                            if (!pixels[i].Equals(e.cursorPixel))
                                Assert.AreEqual(pixels[i], e.cursorPixel, what + " at " + i);
                            whole.cursorIndex = whole.selectIndex = i;
                            whole.scrollOffset = new Vector2(1000, 1000);
                            whole.UpdateScroll();
                            if (!whole.scrollOffset.Equals(e.scrollOffset))
                                Assert.AreEqual(whole.scrollOffset, e.scrollOffset, what + " scrolled at " + i);
                        }
                    }
                }
        }

        static KeyValuePair<string, Action<TextEditor>> Edit(string what, Action<TextEditor> edit)
        {
            return new KeyValuePair<string, Action<TextEditor>>(what, edit);
        }

        static void Type(TextEditor e, int at, string typed)
        {
            e.cursorIndex = e.selectIndex = at;
            e.ReplaceSelection(typed);
        }

        const string Paragraphs = "ride the long hill\n\tdown to the lake and back up again before dark\nx\n\nlast one here";

        static KeyValuePair<string, Action<TextEditor>>[] ParagraphEdits()
        {
            return new[] {
                Edit("a letter mid-line", e => Type(e, 30, "w")),
                Edit("a break", e => Type(e, 12, "\n")),
                Edit("a wide line pasted", e => Type(e, 2, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\nab")),
                Edit("the wide line cut down", e => { e.cursorIndex = 2; e.selectIndex = 40; e.Backspace(); }),
                Edit("two paragraphs joined", e => { int b = e.content.text.IndexOf('\n'); e.cursorIndex = e.selectIndex = b + 1; e.Backspace(); }),
                Edit("a selection across breaks replaced", e => { e.cursorIndex = 5; e.selectIndex = e.content.text.Length - 3; e.ReplaceSelection("z\n"); }),
                Edit("a word deleted at the end", e => { e.cursorIndex = e.selectIndex = e.content.text.Length; e.DeleteWordBack(); }),
                Edit("a letter at the start", e => Type(e, 0, "Q")),
                Edit("a rich-text tag typed", e => Type(e, 3, "<size=30>big</size>\nx")),
                Edit("a letter after the tag", e => Type(e, e.content.text.Length - 2, "k")),
                Edit("everything removed", e => { e.cursorIndex = 0; e.selectIndex = e.content.text.Length; e.Delete(); }),
            };
        }

        [Test]
        public void EditsMeasureAsTheWholeTextWould()
        {
            InPass(() => CheckEditsMeasureAsTheWholeText(Paragraphs, ParagraphEdits()));
        }

        // The layout kerns a paragraph's first letter against the last letter before its break
        // (across the tab and the empty paragraph too).
        [Test]
        public void EditsMeasureAsTheWholeTextWouldWithKerningAcrossBreaks()
        {
            Font font = NativeFonts.MakeDynamicFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
            try
            {
                NativeFonts.AddKerningPair(font, 'l', 'd', -3);   // "hill" then "\tdown"
                NativeFonts.AddKerningPair(font, 'k', 'x', -2);   // "dark" then "x"
                NativeFonts.AddKerningPair(font, 'x', 'l', -4);   // "x", an empty paragraph, then "last"
                InPass(() => CheckEditsMeasureAsTheWholeText(Paragraphs, ParagraphEdits(), font));
            }
            finally
            {
                Object.DestroyImmediate(font);
            }
        }

        // The layout places a text's first 16,382 characters; every index past them takes the
        // place after the last. Edits inside that part move characters into or out of its end;
        // edits past it change nothing laid out, at the bottom too (lower centre).
        [Test]
        public void EditsOfTextsPastTheLayoutsLimitMeasureAsTheWholeTextWould()
        {
            const int laid = 16382;
            var text = new System.Text.StringBuilder();
            while (text.Length < laid + 1200)
                text.Append(Paragraphs).Append('\n');
            InPass(() => CheckEditsMeasureAsTheWholeText(text.ToString(), new[] {
                Edit("a letter inside the laid-out part", e => Type(e, 30, "w")),
                Edit("a break inside the laid-out part", e => Type(e, 12, "\n")),
                Edit("a letter past the laid-out part", e => Type(e, laid + 300, "w")),
                Edit("a letter at the laid-out part's end", e => Type(e, laid, "w")),
                Edit("a letter just before its end", e => Type(e, laid - 1, "w")),
                Edit("a break pushed to its last place", e => Type(e, 100, new string('w', laid - 1 - e.content.text.LastIndexOf('\n', laid - 1)))),
                Edit("a letter typed before that break", e => Type(e, 200, "w")),
                Edit("a selection across the limit deleted", e => { e.cursorIndex = laid - 50; e.selectIndex = laid + 50; e.Delete(); }),
                Edit("a long word and a break typed across the limit", e => Type(e, laid - 60, new string('v', 120) + "\nab")),
                Edit("a cut from inside the word to before the break", e => { e.cursorIndex = laid - 30; e.selectIndex = laid + 50; e.Delete(); }),
                Edit("paragraphs deleted inside", e => { e.cursorIndex = 40; e.selectIndex = 440; e.Backspace(); }),
                Edit("a line pasted across the limit", e => Type(e, laid - 20, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\nab")),
                Edit("the text cut under the limit", e => { e.cursorIndex = 0; e.selectIndex = 2000; e.Delete(); }),
                Edit("the text grown past it again", e => Type(e, 500, e.content.text.Substring(1000, 2500))),
                Edit("a rich-text tag past the laid-out part", e => Type(e, laid + 100, "<b>x</b>")),
                Edit("a letter inside after that", e => Type(e, 50, "k")),
                Edit("a rich-text tag typed inside", e => Type(e, 60, "<size=30>big</size>\nx")),
                Edit("a letter after the tag", e => Type(e, 90, "k")),
            }, null, new[] { 0, 1, 7 }));
        }

        [Test]
        public void DrawingWithACompositionLeavesTheEditorAsItWas()
        {
            InPass(() => {
                TextEditor e = Editor("abcd", 2, 3);
                e.scrollOffset = new Vector2(5, 0);
                Vector2 offset = e.style.contentOffset;
                NativeInput.SetCompositionString("xy");
                try
                {
                    e.DrawWithCursor("ABCD");
                    Vector2 expected = e.style.GetCursorPixelPosition(new Rect(0, 0, 400, 200), new GUIContent("ABxyD"), 4);
                    Assert.AreEqual(expected + new Vector2(0, e.style.lineHeight) - new Vector2(5, 0), Input.compositionCursorPos);
                }
                finally
                {
                    NativeInput.SetCompositionString("");
                }
                Assert.AreEqual("abcd", e.content.text);
                Assert.AreEqual(offset, e.style.contentOffset);
                Assert.AreEqual(Vector2.zero, e.style.clipOffset);
                e.DrawWithCursor("ABCD");
                Assert.AreEqual(e.style.GetCursorPixelPosition(new Rect(0, 0, 400, 200), new GUIContent("ABCD"), 2), e.cursorPixel);
            });
        }
    }
}
