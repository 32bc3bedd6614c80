using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // The editing operations a key event can be bound to. The reserved values have no operation.
    public enum TextEditOp
    {
        MoveLeft = 0,
        MoveRight = 1,
        MoveUp = 2,
        MoveDown = 3,
        MoveLineStart = 4,
        MoveLineEnd = 5,
        MoveTextStart = 6,
        MoveTextEnd = 7,
        Reserved8 = 8,
        Reserved9 = 9,
        MoveGraphicalLineStart = 10,
        MoveGraphicalLineEnd = 11,
        MoveWordLeft = 12,
        MoveWordRight = 13,
        MoveParagraphForward = 14,
        MoveParagraphBackward = 15,
        MoveToStartOfNextWord = 16,
        MoveToEndOfPreviousWord = 17,
        SelectLeft = 18,
        SelectRight = 19,
        SelectUp = 20,
        SelectDown = 21,
        SelectTextStart = 22,
        SelectTextEnd = 23,
        Reserved24 = 24,
        Reserved25 = 25,
        ExpandSelectGraphicalLineStart = 26,
        ExpandSelectGraphicalLineEnd = 27,
        SelectGraphicalLineStart = 28,
        SelectGraphicalLineEnd = 29,
        SelectWordLeft = 30,
        SelectWordRight = 31,
        SelectToEndOfPreviousWord = 32,
        SelectToStartOfNextWord = 33,
        SelectParagraphBackward = 34,
        SelectParagraphForward = 35,
        Delete = 36,
        Backspace = 37,
        DeleteWordBack = 38,
        DeleteWordForward = 39,
        DeleteLineBack = 40,
        Cut = 41,
        Copy = 42,
        Paste = 43,
        SelectAll = 44,
        SelectNone = 45,
    }

    // The editing state behind a text field or text area: the text, the cursor and selection as
    // character indices, the scroll offset that keeps the cursor visible, click snapping and a
    // one-step backup. It measures and draws only through its style.
    public class TextEditor
    {
        public enum ClickSnapMode : byte
        {
            Words = 0,
            Paragraphs = 1,
        }

        enum CharClass
        {
            WordChar = 0,
            Symbol = 1,
            WhiteSpace = 3,
        }

        public TouchScreenKeyboard screenKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        internal string backupText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        internal bool keepColumn;
        public bool isPasswordField;
        internal bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        internal Vector2 cursorPixel;
        internal Vector2 selectPixel;
        public bool dragSelectsWholeWords;
        public int wordDragOrigin;
        public ClickSnapMode clickSnap;
        internal bool justSelected;
        public int altCursorIndex = -1;
        internal int backupCursorIndex;
        internal int backupSelectIndex;

        internal static Dictionary<Event, TextEditOp> keyMap;

        // The measure of the text UpdateScroll took last: every index's cursor pixel in the
        // position's size, the text's width and its height at the position's width. It holds while
        // the text and image (the same objects), the position's size, the style and what the
        // style's layout reads are the same, so a move costs its own search, not a new layout of
        // the whole text.
        string m_MeasuredText;
        Texture m_MeasuredImage;
        int m_MeasuredImageWidth, m_MeasuredImageHeight;
        GUIStyle m_MeasuredStyle;
        GUIStyleLayout m_MeasuredLayout;
        float m_MeasuredWidth, m_MeasuredHeight;
        // The first m_CursorCount entries hold the pixels of the indices up to the laid-out part's
        // end (an index past it takes the end's place; the array has room for edits to grow).
        Vector2[] m_CursorPixels;
        int m_CursorCount;
        float m_TextWidth, m_TextHeight;
        // The edits made since that measure, as one changed range: the text from m_EditStart up to
        // m_EditOldEnd in the measured text is now the text up to m_EditNewEnd in m_EditedText.
        // The next measure lays out only the paragraphs the range touches when the text is still
        // the edited one.
        string m_EditedText;
        int m_EditStart, m_EditOldEnd, m_EditNewEnd;
        // Whether the laid-out part of the measured text has no '<': no rich-text tag then, so rich
        // text lays it out as plain text.
        bool m_MeasuredTagless;
        // The most characters the native layout places; past them every index takes the last's place.
        const int kLayoutCharacterLimit = 16382;


        string text
        {
            get { return content.text ?? string.Empty; }
            set { content.text = value; }
        }

        // Replaces removed characters from start with inserted, noting the changed range for the
        // next measure.
        void Splice(int start, int removed, string inserted)
        {
            string before = text;
            string after = removed == 0 ? before.Insert(start, inserted) : inserted.Length == 0 ? before.Remove(start, removed)
                                                                                                 : before.Remove(start, removed).Insert(start, inserted);
            text = after;
            int end = start + removed;
            if (!ReferenceEquals(before, m_MeasuredText ?? string.Empty) && !ReferenceEquals(before, m_EditedText))
            {
                m_EditedText = null;
                return;
            }
            if (ReferenceEquals(before, m_EditedText))
            {
                // Combined with the edits before: the range grows to cover both, each end taken
                // back to the measured text by the length the edits before it changed.
                int editedEnd = Math.Max(m_EditNewEnd, end);
                m_EditOldEnd = editedEnd - (m_EditNewEnd - m_EditOldEnd);
                m_EditStart = Math.Min(m_EditStart, start);
                m_EditNewEnd = editedEnd + inserted.Length - removed;
            }
            else
            {
                m_EditStart = start;
                m_EditOldEnd = end;
                m_EditNewEnd = start + inserted.Length;
            }
            m_EditedText = after;
        }

        // ---- focus, clamping, backup

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        internal void ClampIndices()
        {
            if (hasFocus && controlID != GUIUtility.keyboardControl)
                OnLostFocus();
            if (!hasFocus && controlID == GUIUtility.keyboardControl)
                OnFocus();
            int n = text.Length;
            cursorIndex = Mathf.Clamp(cursorIndex, 0, n);
            selectIndex = Mathf.Clamp(selectIndex, 0, n);
            if (altCursorIndex > n)
                altCursorIndex = n;
        }

        public void SaveBackup()
        {
            backupText = content.text;
            backupCursorIndex = cursorIndex;
            backupSelectIndex = selectIndex;
        }

        public void RestoreBackup()
        {
            content.text = backupText;
            cursorIndex = backupCursorIndex;
            selectIndex = backupSelectIndex;
            UpdateScroll();
        }

        // Forgets the saved text and the edited one (a password field's editor keeps neither).
        internal void ClearTexts()
        {
            backupText = null;
            content.text = null;
        }

        void ClearColumn()
        {
            keepColumn = false;
            altCursorIndex = -1;
        }

        int Min { get { return Math.Min(cursorIndex, selectIndex); } }
        int Max { get { return Math.Max(cursorIndex, selectIndex); } }

        // ---- selection and text changes

        public bool hasSelection { get { return cursorIndex != selectIndex; } }

        public string SelectedText
        {
            get
            {
                int n = text.Length;
                if (cursorIndex > n)
                    cursorIndex = n;
                if (selectIndex > n)
                    selectIndex = n;
                if (cursorIndex == selectIndex)
                    return string.Empty;
                return text.Substring(Min, Max - Min);
            }
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = text.Length;
            ClearColumn();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearColumn();
        }

        public bool DeleteSelection()
        {
            int n = text.Length;
            if (cursorIndex > n)
                cursorIndex = n;
            if (selectIndex > n)
                selectIndex = n;
            if (cursorIndex == selectIndex)
                return false;
            int min = Min, max = Max;
            Splice(min, max - min, string.Empty);
            cursorIndex = selectIndex = min;
            ClearColumn();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            replace = replace ?? string.Empty;
            Splice(cursorIndex, 0, replace);
            selectIndex = cursorIndex += replace.Length;
            ClearColumn();
            UpdateScroll();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public bool Delete()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex >= text.Length)
                return false;
            Splice(cursorIndex, 1, string.Empty);
            return true;
        }

        public bool Backspace()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex <= 0)
                return false;
            Splice(cursorIndex - 1, 1, string.Empty);
            selectIndex = cursorIndex = cursorIndex - 1;
            ClearColumn();
            return true;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p == cursorIndex)
                return false;
            Splice(p, cursorIndex - p, string.Empty);
            selectIndex = cursorIndex = p;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex >= text.Length)
                return false;
            Splice(cursorIndex, p - cursorIndex, string.Empty);
            return true;
        }

        public bool DeleteLineBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = cursorIndex > 0 ? text.LastIndexOf('\n', cursorIndex - 1) + 1 : 0;
            if (p == cursorIndex)
                return false;
            Splice(p, cursorIndex - p, string.Empty);
            selectIndex = cursorIndex = p;
            return true;
        }

        public bool CanPaste()
        {
            return !string.IsNullOrEmpty(GUIUtility.systemCopyBuffer);
        }

        public void Copy()
        {
            if (selectIndex == cursorIndex || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelection(pasted);
            return true;
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int target = altCursorIndex;
            string moved = SelectedText;
            Splice(target, 0, moved);
            if (target < cursorIndex)
            {
                cursorIndex += moved.Length;
                selectIndex += moved.Length;
            }
            DeleteSelection();
            // The deletion before the drop point moved it back by the removed length.
            selectIndex = cursorIndex = target;
            ClearColumn();
            UpdateScroll();
        }

        // ---- mouse

        int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = IndexAt(cursorPosition);
            if (!Event.current.shift)
                cursorIndex = selectIndex;
            ClampIndices();
            UpdateScroll();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            altCursorIndex = IndexAt(cursorPosition);
            ClampIndices();
            UpdateScroll();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition);
            return p < Max && p > Min;
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition);
            int n = text.Length;
            int i = wordDragOrigin;
            if (!dragSelectsWholeWords)
            {
                cursorIndex = p;
            }
            else if (clickSnap == ClickSnapMode.Words)
            {
                if (p < i)
                {
                    cursorIndex = FindEndOfClassification(p, -1);
                    selectIndex = FindEndOfClassification(i, 1);
                }
                else
                {
                    if (p >= n)
                        p = n - 1;
                    cursorIndex = FindEndOfClassification(p, 1);
                    selectIndex = FindEndOfClassification(i - 1, -1);
                }
            }
            else
            {
                if (p < i)
                {
                    cursorIndex = p >= 2 ? LastLineBreakAtOrBefore(p - 2) + 1 : 0;
                    // Toward the start from the text's end: the search starts at the last character.
                    int found = LastLineBreakAtOrBefore(i);
                    selectIndex = found >= 0 ? found : n;
                }
                else
                {
                    int next = p < n ? NextLineBreakAtOrAfter(p + 1) : -1;
                    cursorIndex = next >= 0 ? next + 1 : n;
                    selectIndex = i >= 2 ? LastLineBreakAtOrBefore(i - 2) + 1 : 0;
                }
            }
            UpdateScroll();
        }

        public void SetDragSelectsWholeWords(bool on)
        {
            dragSelectsWholeWords = on;
            wordDragOrigin = cursorIndex;
        }

        public void SetDblClickSnap(ClickSnapMode mode)
        {
            clickSnap = mode;
        }

        public void SelectCurrentWord()
        {
            ClearColumn();
            selectIndex = cursorIndex;
            int n = text.Length;
            if (n == 0)
                return;
            if (cursorIndex >= n)
                cursorIndex = n - 1;
            if (selectIndex >= n)
                selectIndex = n - 1;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = FindEndOfClassification(cursorIndex, -1);
                selectIndex = FindEndOfClassification(selectIndex, 1);
            }
            else
            {
                cursorIndex = FindEndOfClassification(cursorIndex, 1);
                selectIndex = FindEndOfClassification(selectIndex, -1);
            }
            justSelected = true;
            UpdateScroll();
        }

        public void SelectCurrentParagraph()
        {
            ClearColumn();
            int n = text.Length;
            if (cursorIndex < n)
            {
                int next = NextLineBreakAtOrAfter(cursorIndex);
                cursorIndex = next >= 0 ? next + 1 : n;
            }
            if (selectIndex != 0)
                selectIndex = LastLineBreakAtOrBefore(selectIndex - 1) + 1;
            UpdateScroll();
        }

        // ---- line-break searches (-1 when there is none)

        int NextLineBreakAtOrAfter(int i)
        {
            string t = text;
            if (i < 0)
                i = 0;
            return i >= t.Length ? -1 : t.IndexOf('\n', i);
        }

        int LastLineBreakAtOrBefore(int i)
        {
            string t = text;
            if (i < 0 || t.Length == 0)
                return -1;
            return t.LastIndexOf('\n', Math.Min(i, t.Length - 1));
        }

        // ---- word boundaries

        static bool IsWordChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        static CharClass ClassOf(char c)
        {
            if (IsWordChar(c))
                return CharClass.WordChar;
            if (char.IsWhiteSpace(c))
                return CharClass.WhiteSpace;
            return CharClass.Symbol;
        }

        internal int FindNextSeparator(int i)
        {
            string t = text;
            int n = t.Length;
            while (i < n && !IsWordChar(t[i]))
                i++;
            while (i < n && IsWordChar(t[i]))
                i++;
            return i;
        }

        internal int FindPrevSeparator(int p)
        {
            string t = text;
            int i = p - 1;
            while (i > 0 && !IsWordChar(t[i]))
                i--;
            while (i >= 0 && IsWordChar(t[i]))
                i--;
            return i + 1;
        }

        public int FindStartOfNextWord(int p)
        {
            string t = text;
            int n = t.Length;
            if (p >= n)
                return n;
            char c = t[p];
            CharClass k = ClassOf(c);
            int i;
            if (k == CharClass.WhiteSpace)
            {
                if (c == '\t' || c == '\n')
                    return p + 1;
                i = p;
            }
            else
            {
                i = p + 1;
                while (i < n && ClassOf(t[i]) == k)
                    i++;
            }
            if (i == n)
                return n;
            if (t[i] == ' ')
            {
                while (i < n && char.IsWhiteSpace(t[i]))
                    i++;
                return i;
            }
            return i;
        }

        public int FindEndOfPreviousWord(int p)
        {
            if (p <= 0)
                return 0;
            string t = text;
            int i = Math.Min(p, t.Length) - 1;
            while (i > 0 && t[i] == ' ')
                i--;
            CharClass k = ClassOf(t[i]);
            if (k == CharClass.WhiteSpace)
                return i;
            while (i > 0 && ClassOf(t[i - 1]) == k)
                i--;
            return i;
        }

        int FindEndOfClassification(int p, int dir)
        {
            string t = text;
            int n = t.Length;
            if (p < 0 || p >= n)
                return p;
            CharClass k = ClassOf(t[p]);
            do
            {
                p += dir;
                if (p < 0)
                    return 0;
                if (p >= n)
                    return n;
            } while (ClassOf(t[p]) == k);
            return dir == 1 ? p : p + 1;
        }

        int GraphicalLineStart(int p)
        {
            Vector2 q = style.GetCursorPixelPosition(position, content, p);
            q.x = 0;
            return style.GetCursorStringIndex(position, content, q);
        }

        int GraphicalLineEnd(int p)
        {
            Vector2 q = style.GetCursorPixelPosition(position, content, p);
            q.x += 5000;
            return style.GetCursorStringIndex(position, content, q);
        }

        // ---- moves

        public void MoveLeft()
        {
            if (!hasSelection)
                selectIndex = cursorIndex = Math.Max(cursorIndex - 1, 0);
            else
                selectIndex = cursorIndex = Min;
            ClearColumn();
            UpdateScroll();
        }

        public void MoveRight()
        {
            ClearColumn();
            if (!hasSelection)
            {
                cursorIndex++;
                ClampIndices();
                selectIndex = cursorIndex;
            }
            else
            {
                selectIndex = cursorIndex = Max;
            }
            UpdateScroll();
        }

        public void MoveUp()
        {
            selectIndex = cursorIndex = Max;
            UpdateCursorPixels();
            cursorPixel.y -= 1;
            selectIndex = cursorIndex = style.GetCursorStringIndex(position, content, cursorPixel);
            if (cursorIndex <= 0)
                ClearColumn();
            UpdateScroll();
        }

        public void MoveDown()
        {
            selectIndex = cursorIndex = Min;
            UpdateCursorPixels();
            cursorPixel.y += style.lineHeight + 5;
            selectIndex = cursorIndex = style.GetCursorStringIndex(position, content, cursorPixel);
            if (cursorIndex == text.Length)
                ClearColumn();
            UpdateScroll();
        }

        public void MoveLineStart()
        {
            string t = text;
            for (int i = Min - 1; i >= 0; i--)
            {
                if (t[i] == '\n')
                {
                    selectIndex = cursorIndex = i + 1;
                    return;
                }
            }
            selectIndex = cursorIndex = 0;
            UpdateScroll();
        }

        public void MoveLineEnd()
        {
            string t = text;
            for (int i = Max; i < t.Length; i++)
            {
                if (t[i] == '\n')
                {
                    selectIndex = cursorIndex = i;
                    return;
                }
            }
            selectIndex = cursorIndex = t.Length;
            UpdateScroll();
        }

        public void MoveGraphicalLineStart()
        {
            selectIndex = cursorIndex = GraphicalLineStart(Min);
            UpdateScroll();
        }

        public void MoveGraphicalLineEnd()
        {
            selectIndex = cursorIndex = GraphicalLineEnd(Max);
            UpdateScroll();
        }

        public void MoveTextStart()
        {
            selectIndex = cursorIndex = 0;
            UpdateScroll();
        }

        public void MoveTextEnd()
        {
            selectIndex = cursorIndex = text.Length;
            UpdateScroll();
        }

        public void MoveParagraphForward()
        {
            cursorIndex = Max;
            if (cursorIndex < text.Length)
            {
                int next = NextLineBreakAtOrAfter(cursorIndex + 1);
                selectIndex = cursorIndex = next >= 0 ? next : text.Length;
            }
            UpdateScroll();
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = Min;
            selectIndex = cursorIndex = cursorIndex >= 2 ? LastLineBreakAtOrBefore(cursorIndex - 2) + 1 : 0;
            UpdateScroll();
        }

        public void MoveWordRight()
        {
            cursorIndex = Max;
            selectIndex = cursorIndex = FindNextSeparator(cursorIndex);
            ClearColumn();
            UpdateScroll();
        }

        public void MoveWordLeft()
        {
            cursorIndex = Min;
            selectIndex = cursorIndex = FindPrevSeparator(cursorIndex);
            UpdateScroll();
        }

        public void MoveToStartOfNextWord()
        {
            ClearColumn();
            if (hasSelection)
            {
                MoveRight();
                return;
            }
            selectIndex = cursorIndex = FindStartOfNextWord(cursorIndex);
            UpdateScroll();
        }

        public void MoveToEndOfPreviousWord()
        {
            ClearColumn();
            if (hasSelection)
            {
                MoveLeft();
                return;
            }
            selectIndex = cursorIndex = FindEndOfPreviousWord(cursorIndex);
            UpdateScroll();
        }

        // ---- selection moves

        public void SelectLeft()
        {
            if (justSelected && cursorIndex > selectIndex)
            {
                int swap = cursorIndex;
                cursorIndex = selectIndex;
                selectIndex = swap;
            }
            justSelected = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
            UpdateScroll();
        }

        public void SelectRight()
        {
            if (justSelected && cursorIndex < selectIndex)
            {
                int swap = cursorIndex;
                cursorIndex = selectIndex;
                selectIndex = swap;
            }
            justSelected = false;
            cursorIndex = Math.Min(cursorIndex + 1, text.Length);
            UpdateScroll();
        }

        public void SelectUp()
        {
            UpdateCursorPixels();
            cursorPixel.y -= 1;
            cursorIndex = style.GetCursorStringIndex(position, content, cursorPixel);
            UpdateScroll();
        }

        public void SelectDown()
        {
            UpdateCursorPixels();
            cursorPixel.y += style.lineHeight + 5;
            cursorIndex = style.GetCursorStringIndex(position, content, cursorPixel);
            UpdateScroll();
        }

        public void SelectTextStart()
        {
            cursorIndex = 0;
            UpdateScroll();
        }

        public void SelectTextEnd()
        {
            cursorIndex = text.Length;
            UpdateScroll();
        }

        public void SelectToStartOfNextWord()
        {
            ClearColumn();
            cursorIndex = FindStartOfNextWord(cursorIndex);
            UpdateScroll();
        }

        public void SelectToEndOfPreviousWord()
        {
            ClearColumn();
            cursorIndex = FindEndOfPreviousWord(cursorIndex);
            UpdateScroll();
        }

        public void SelectWordRight()
        {
            ClearColumn();
            int s = selectIndex;
            bool behind = cursorIndex < s;
            selectIndex = cursorIndex;
            MoveWordRight();
            selectIndex = s;
            if (behind)
                cursorIndex = Min;
            UpdateScroll();
        }

        public void SelectWordLeft()
        {
            ClearColumn();
            int s = selectIndex;
            bool ahead = cursorIndex > s;
            selectIndex = cursorIndex;
            MoveWordLeft();
            selectIndex = s;
            if (ahead)
                cursorIndex = Max;
            UpdateScroll();
        }

        public void SelectGraphicalLineStart()
        {
            ClearColumn();
            cursorIndex = GraphicalLineStart(cursorIndex);
            UpdateScroll();
        }

        public void SelectGraphicalLineEnd()
        {
            ClearColumn();
            cursorIndex = GraphicalLineEnd(cursorIndex);
            UpdateScroll();
        }

        public void ExpandSelectGraphicalLineStart()
        {
            ClearColumn();
            if (cursorIndex < selectIndex)
            {
                cursorIndex = GraphicalLineStart(cursorIndex);
            }
            else
            {
                int old = cursorIndex;
                cursorIndex = GraphicalLineStart(selectIndex);
                selectIndex = old;
            }
            UpdateScroll();
        }

        public void ExpandSelectGraphicalLineEnd()
        {
            ClearColumn();
            if (cursorIndex > selectIndex)
            {
                cursorIndex = GraphicalLineEnd(cursorIndex);
            }
            else
            {
                int old = cursorIndex;
                cursorIndex = GraphicalLineEnd(selectIndex);
                selectIndex = old;
            }
            UpdateScroll();
        }

        public void SelectParagraphForward()
        {
            ClearColumn();
            int n = text.Length;
            if (cursorIndex < n)
            {
                bool behind = cursorIndex < selectIndex;
                int next = NextLineBreakAtOrAfter(cursorIndex + 1);
                cursorIndex = next >= 0 ? next : n;
                if (behind && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
            UpdateScroll();
        }

        public void SelectParagraphBackward()
        {
            ClearColumn();
            if (cursorIndex > 1)
            {
                bool ahead = cursorIndex > selectIndex;
                cursorIndex = LastLineBreakAtOrBefore(cursorIndex - 2) + 1;
                if (ahead && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
            {
                selectIndex = cursorIndex = 0;
            }
            UpdateScroll();
        }

        // ---- keyboard

        public bool HandleKey(Event e)
        {
            BuildKeyMap();
            EventModifiers kept = e.modifiers;
            e.modifiers &= ~EventModifiers.Extra2;
            TextEditOp op;
            if (keyMap.TryGetValue(e, out op))
            {
                PerformOp(op);
                e.modifiers = kept;
                UpdateScroll();
                return true;
            }
            e.modifiers = kept;
            return false;
        }

        internal bool PerformOp(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.MoveLeft: MoveLeft(); break;
                case TextEditOp.MoveRight: MoveRight(); break;
                case TextEditOp.MoveUp: MoveUp(); break;
                case TextEditOp.MoveDown: MoveDown(); break;
                case TextEditOp.MoveLineStart: MoveLineStart(); break;
                case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOp.MoveTextStart: MoveTextStart(); break;
                case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
                case TextEditOp.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
                case TextEditOp.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
                case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOp.MoveWordRight: MoveWordRight(); break;
                case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
                case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
                case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case TextEditOp.SelectLeft: SelectLeft(); break;
                case TextEditOp.SelectRight: SelectRight(); break;
                case TextEditOp.SelectUp: SelectUp(); break;
                case TextEditOp.SelectDown: SelectDown(); break;
                case TextEditOp.SelectTextStart: SelectTextStart(); break;
                case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
                case TextEditOp.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
                case TextEditOp.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
                case TextEditOp.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
                case TextEditOp.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
                case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOp.SelectWordRight: SelectWordRight(); break;
                case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
                case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
                case TextEditOp.Delete: return Delete();
                case TextEditOp.Backspace: return Backspace();
                case TextEditOp.DeleteWordBack: return DeleteWordBack();
                case TextEditOp.DeleteWordForward: return DeleteWordForward();
                case TextEditOp.DeleteLineBack: return DeleteLineBack();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone: SelectNone(); break;
                default:
                    Debug.Log("Text editing operation " + (int)operation + " (" + operation + ") is not implemented");
                    break;
            }
            return false;
        }

        static void BindKey(string key, TextEditOp action)
        {
            keyMap[Event.KeyboardEvent(key)] = action;
        }

        // The key descriptions, K1 to K60 in order.
        static readonly string[] s_KeyDescriptions = {
            "left", "right", "up", "down", "#left", "#right", "#up", "#down", "delete", "backspace", "#backspace",
            "^left", "^right", "%left", "%right", "%up", "%down", "&left", "&right", "&up", "&down",
            "#home", "#end", "#^left", "#^right", "#^up", "#^down", "#&left", "#&right", "#&up", "#&down",
            "#%left", "#%right", "#%up", "#%down", "%a", "%x", "%c", "%v", "^d", "^h", "^b", "^f", "^a", "^e",
            "&delete", "&backspace", "%backspace", "home", "end", "^up", "^down", "^delete", "^backspace",
            "^x", "^c", "^v", "#delete", "^insert", "#insert",
        };

        static void Bind(int number, TextEditOp op)
        {
            BindKey(s_KeyDescriptions[number - 1], op);
        }

        internal static string KeyDescription(int number)
        {
            return s_KeyDescriptions[number - 1];
        }

        internal static TextEditOp? BoundOperation(Event e)
        {
            BuildKeyMap();
            TextEditOp op;
            return keyMap.TryGetValue(e, out op) ? op : (TextEditOp?)null;
        }

        static void BuildKeyMap()
        {
            if (keyMap != null)
                return;
            keyMap = new Dictionary<Event, TextEditOp>();
            Bind(1, TextEditOp.MoveLeft);
            Bind(2, TextEditOp.MoveRight);
            Bind(3, TextEditOp.MoveUp);
            Bind(4, TextEditOp.MoveDown);
            Bind(5, TextEditOp.SelectLeft);
            Bind(6, TextEditOp.SelectRight);
            Bind(7, TextEditOp.SelectUp);
            Bind(8, TextEditOp.SelectDown);
            Bind(9, TextEditOp.Delete);
            Bind(10, TextEditOp.Backspace);
            Bind(11, TextEditOp.Backspace);
            int platform = (int)Application.platform;
            if (platform == 1 || platform == 3 || platform == 4 || platform == 0)
            {
                Bind(12, TextEditOp.MoveGraphicalLineStart);
                Bind(13, TextEditOp.MoveGraphicalLineEnd);
                Bind(14, TextEditOp.MoveWordLeft);
                Bind(15, TextEditOp.MoveWordRight);
                Bind(16, TextEditOp.MoveParagraphBackward);
                Bind(17, TextEditOp.MoveParagraphForward);
                Bind(18, TextEditOp.MoveGraphicalLineStart);
                Bind(19, TextEditOp.MoveGraphicalLineEnd);
                Bind(20, TextEditOp.MoveTextStart);
                Bind(21, TextEditOp.MoveTextEnd);
                Bind(22, TextEditOp.SelectTextStart);
                Bind(23, TextEditOp.SelectTextEnd);
                Bind(24, TextEditOp.ExpandSelectGraphicalLineStart);
                Bind(25, TextEditOp.ExpandSelectGraphicalLineEnd);
                Bind(26, TextEditOp.SelectParagraphBackward);
                Bind(27, TextEditOp.SelectParagraphForward);
                Bind(28, TextEditOp.SelectWordLeft);
                Bind(29, TextEditOp.SelectWordRight);
                Bind(30, TextEditOp.SelectParagraphBackward);
                Bind(31, TextEditOp.SelectParagraphForward);
                Bind(32, TextEditOp.ExpandSelectGraphicalLineStart);
                Bind(33, TextEditOp.ExpandSelectGraphicalLineEnd);
                Bind(34, TextEditOp.SelectTextStart);
                Bind(35, TextEditOp.SelectTextEnd);
                Bind(36, TextEditOp.SelectAll);
                Bind(37, TextEditOp.Cut);
                Bind(38, TextEditOp.Copy);
                Bind(39, TextEditOp.Paste);
                Bind(40, TextEditOp.Delete);
                Bind(41, TextEditOp.Backspace);
                Bind(42, TextEditOp.MoveLeft);
                Bind(43, TextEditOp.MoveRight);
                Bind(44, TextEditOp.MoveLineStart);
                Bind(45, TextEditOp.MoveLineEnd);
                Bind(46, TextEditOp.DeleteWordForward);
                Bind(47, TextEditOp.DeleteWordBack);
                Bind(48, TextEditOp.DeleteLineBack);
            }
            else
            {
                Bind(49, TextEditOp.MoveGraphicalLineStart);
                Bind(50, TextEditOp.MoveGraphicalLineEnd);
                Bind(18, TextEditOp.MoveWordLeft);
                Bind(19, TextEditOp.MoveWordRight);
                Bind(20, TextEditOp.MoveParagraphBackward);
                Bind(21, TextEditOp.MoveParagraphForward);
                Bind(12, TextEditOp.MoveToEndOfPreviousWord);
                Bind(13, TextEditOp.MoveToStartOfNextWord);
                Bind(51, TextEditOp.MoveParagraphBackward);
                Bind(52, TextEditOp.MoveParagraphForward);
                Bind(24, TextEditOp.SelectToEndOfPreviousWord);
                Bind(25, TextEditOp.SelectToStartOfNextWord);
                Bind(26, TextEditOp.SelectParagraphBackward);
                Bind(27, TextEditOp.SelectParagraphForward);
                Bind(22, TextEditOp.SelectGraphicalLineStart);
                Bind(23, TextEditOp.SelectGraphicalLineEnd);
                Bind(53, TextEditOp.DeleteWordForward);
                Bind(54, TextEditOp.DeleteWordBack);
                Bind(48, TextEditOp.DeleteLineBack);
                Bind(44, TextEditOp.SelectAll);
                Bind(55, TextEditOp.Cut);
                Bind(56, TextEditOp.Copy);
                Bind(57, TextEditOp.Paste);
                Bind(58, TextEditOp.Cut);
                Bind(59, TextEditOp.Copy);
                Bind(60, TextEditOp.Paste);
            }
        }

        // ---- drawing and scrolling

        public void UpdateCursorPixels()
        {
            if (keepColumn)
                return;
            cursorPixel = style.GetCursorPixelPosition(position, content, cursorIndex);
            selectPixel = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        void MeasureText()
        {
            string t = content.text;
            Texture image = content.image;
            int imageWidth = image != null ? image.width : 0;
            int imageHeight = image != null ? image.height : 0;
            GUIStyleLayout layout;
            style.GetLayout(out layout);
            if (m_CursorPixels != null && ReferenceEquals(t, m_MeasuredText) && ReferenceEquals(style, m_MeasuredStyle) &&
                ReferenceEquals(image, m_MeasuredImage) && imageWidth == m_MeasuredImageWidth &&
                imageHeight == m_MeasuredImageHeight && position.width == m_MeasuredWidth &&
                position.height == m_MeasuredHeight && layout.Same(ref m_MeasuredLayout))
                return;
            bool sameLayout = m_CursorPixels != null && ReferenceEquals(style, m_MeasuredStyle) && image == null && m_MeasuredImage == null &&
                              position.width == m_MeasuredWidth && position.height == m_MeasuredHeight && layout.Same(ref m_MeasuredLayout);
            if (!(sameLayout && t != null && ReferenceEquals(t, m_EditedText) && MeasureEditedParagraphs(t, layout)))
            {
                int laid = Math.Min(t != null ? t.Length : 0, kLayoutCharacterLimit);
                int count = laid + 1;
                if (m_CursorPixels == null || m_CursorPixels.Length != count)
                    m_CursorPixels = new Vector2[count];
                m_CursorCount = count;
                style.GetCursorPixelPositions(new Rect(0, 0, position.width, position.height), content, m_CursorPixels);
                m_TextWidth = style.CalcSize(content).x;
                m_TextHeight = style.CalcHeight(content, position.width);
                m_MeasuredTagless = t == null || t.IndexOf('<', 0, laid) < 0;
            }
            m_EditedText = null;
            m_MeasuredText = t;
            m_MeasuredImage = image;
            m_MeasuredImageWidth = imageWidth;
            m_MeasuredImageHeight = imageHeight;
            m_MeasuredStyle = style;
            m_MeasuredLayout = layout;
            m_MeasuredWidth = position.width;
            m_MeasuredHeight = position.height;
        }

        // The measure of an edited text from the last one: the paragraphs the edits touched laid
        // out again alone, the ones before kept, the ones after moved down by what the touched
        // ones grew. A paragraph lays out the same alone as in the text (lines break and align on
        // their own, tab stops count from the line's start) when the text sits at the top, is
        // plain (no rich-text tags across paragraphs), has no image and no fixed size, and its font
        // has no kerning pairs (the layout kerns a paragraph's first letter against the last one
        // before its break). The layout
        // places only a text's first kLayoutCharacterLimit characters: an edit past them changes
        // nothing it places (in any style), and one inside them moves characters into or out of
        // the laid-out part's end, whose last paragraphs are laid out again too. False when any of
        // that does not hold.
        bool MeasureEditedParagraphs(string t, GUIStyleLayout layout)
        {
            if (m_MeasuredText == null)
                return false;
            // Whatever the style: nothing laid out depends on the characters past the limit.
            if (m_EditStart >= kLayoutCharacterLimit)
                return true;
            const int upperRowEnd = 2;   // upper left, centre and right
            if (layout.alignment > upperRowEnd || layout.richText != 0 && !m_MeasuredTagless || layout.fixedWidth != 0 || layout.fixedHeight != 0 ||
                layout.kerning != 0)
                return false;
            string old = m_MeasuredText;
            int oldLaid = Math.Min(old.Length, kLayoutCharacterLimit), laid = Math.Min(t.Length, kLayoutCharacterLimit);
            // Past the edit, index i of the edited text holds the measured text's i - grownBy.
            int grownBy = t.Length - old.Length;
            int start = m_EditStart > 0 ? t.LastIndexOf('\n', m_EditStart - 1) + 1 : 0;
            // The edited paragraphs end at the first break after the edit in the laid-out part;
            // without one they run to its end.
            int end = m_EditNewEnd < laid ? t.IndexOf('\n', m_EditNewEnd, laid - m_EditNewEnd) : -1;
            // The laid-out part's last paragraphs, from the earlier of its last paragraph's starts
            // in the two texts (an empty one taken with the paragraph before: an empty text has no
            // layout); the edited paragraphs reach them when they meet, as they do when the break
            // ending them was past the measured text's laid-out part (it had none after the edit).
            int tail = laid + 1;
            if (end >= 0 && Math.Max(old.Length, t.Length) > kLayoutCharacterLimit)
            {
                tail = Math.Min(t.LastIndexOf('\n', laid - 1), old.LastIndexOf('\n', oldLaid - 1) + grownBy) + 1;
                if (tail == laid)
                    tail = laid - 1 > end ? t.LastIndexOf('\n', laid - 2) + 1 : 0;
                if (tail <= end)
                {
                    end = -1;
                    tail = laid + 1;
                }
            }
            // The edited paragraphs with the break that ends them, so the index after it gives where
            // the next paragraph starts.
            int firstEnd = end >= 0 ? end + 1 : laid, firstEndOld = end >= 0 ? firstEnd - grownBy : oldLaid;
            var first = new GUIContent(t.Substring(start, firstEnd - start));
            var last = tail <= laid ? new GUIContent(t.Substring(tail, laid - tail)) : null;
            // The edits brought the only characters the measured part did not have (with those
            // moved into the laid-out part, in its last paragraphs). An empty text has no layout
            // (its cursor is not placed in the padding), unlike an empty last line.
            if (layout.richText != 0 && (first.text.IndexOf('<') >= 0 || last != null && last.text.IndexOf('<') >= 0) || first.text.Length == 0)
                return false;
            var size = new Rect(0, 0, position.width, position.height);
            var firstPixels = new Vector2[first.text.Length + 1];
            style.GetCursorPixelPositions(size, first, firstPixels);
            Vector2[] lastPixels = null;
            if (last != null)
            {
                lastPixels = new Vector2[last.text.Length + 1];
                style.GetCursorPixelPositions(size, last, lastPixels);
            }
            Vector2[] before = m_CursorPixels;
            // Read before anything moves (the arrays may be one): how far the place after the
            // edited paragraphs moved down (the next paragraph's start, or the laid-out part's end
            // when they reach it), where the last paragraphs start now and where the end was.
            float down = before[start].y - firstPixels[0].y;
            float grown = firstPixels[first.text.Length].y + down - before[firstEndOld].y;
            float lastDown = last != null ? before[tail - grownBy].y + grown - lastPixels[0].y : 0;
            float oldEndY = before[oldLaid].y;
            int count = laid + 1;
            Vector2[] after = before.Length >= count ? before : new Vector2[Math.Min(count + count / 4, kLayoutCharacterLimit + 1)];
            // The paragraphs between, from the break on, moved down (copied first: the arrays may
            // be one).
            int moved = end >= 0 ? Math.Min(tail, count) - firstEnd : 0;
            if (moved > 0)
                Array.Copy(before, firstEnd - grownBy, after, firstEnd, moved);
            if (!ReferenceEquals(after, before))
                Array.Copy(before, 0, after, 0, start);
            if (grown != 0)
                for (int i = firstEnd; i < firstEnd + moved; ++i)
                    after[i].y += grown;
            for (int i = start, firstLast = end >= 0 ? end : laid; i <= firstLast; ++i)
                after[i] = new Vector2(firstPixels[i - start].x, firstPixels[i - start].y + down);
            for (int i = tail; i <= laid; ++i)
                after[i] = new Vector2(lastPixels[i - tail].x, lastPixels[i - tail].y + lastDown);
            m_CursorPixels = after;
            m_CursorCount = count;
            m_TextHeight += after[laid].y - oldEndY;
            // The widest paragraph gives the text's width: it changes when the laid-out-again ones
            // are now wider, or when they were the widest and may be narrower now.
            int breakAt = end >= 0 ? 1 : 0;
            float oldWidth = style.CalcSize(new GUIContent(old.Substring(start, firstEndOld - breakAt - start))).x;
            float newWidth = style.CalcSize(new GUIContent(t.Substring(start, firstEnd - breakAt - start))).x;
            if (last != null)
            {
                oldWidth = Math.Max(oldWidth, style.CalcSize(new GUIContent(old.Substring(tail - grownBy, oldLaid - tail + grownBy))).x);
                newWidth = Math.Max(newWidth, style.CalcSize(last).x);
            }
            if (newWidth >= m_TextWidth)
                m_TextWidth = newWidth;
            else if (oldWidth >= m_TextWidth)
                m_TextWidth = style.CalcSize(content).x;
            return true;
        }

        public void UpdateScroll()
        {
            RectOffset padding = style.padding;
            Rect r = padding.Remove(position);
            MeasureText();
            // Indices outside the text take the nearest end's position, as the style gives them.
            int last = m_CursorCount - 1;
            cursorPixel = m_CursorPixels[cursorIndex < 0 ? 0 : cursorIndex > last ? last : cursorIndex];
            float w = m_TextWidth;
            float h = m_TextHeight;
            if (w < position.width)
            {
                scrollOffset.x = 0;
            }
            else
            {
                if (scrollOffset.x + r.width < cursorPixel.x + 1)
                    scrollOffset.x = cursorPixel.x - r.width;
                if (cursorPixel.x < scrollOffset.x + padding.left)
                    scrollOffset.x = cursorPixel.x - padding.left;
            }
            float lineHeight = style.lineHeight;
            if (h < r.height)
            {
                scrollOffset.y = 0;
            }
            else
            {
                if (scrollOffset.y + r.height + padding.top < cursorPixel.y + lineHeight)
                    scrollOffset.y = cursorPixel.y - r.height - padding.top + lineHeight;
                if (cursorPixel.y < scrollOffset.y + padding.top)
                    scrollOffset.y = cursorPixel.y - padding.top;
            }
            if (scrollOffset.y > 0 && h - scrollOffset.y < r.height)
                scrollOffset.y = h - r.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;
        }

        public void DrawWithCursor(string newText)
        {
            string kept = content.text;
            int c = cursorIndex;
            string composition = Input.compositionString ?? string.Empty;
            newText = newText ?? string.Empty;
            if (composition.Length > 0)
            {
                int a = Math.Min(cursorIndex, newText.Length);
                int b = Math.Min(Math.Max(selectIndex, a), newText.Length);
                content.text = newText.Substring(0, a) + composition + newText.Substring(b);
                c += composition.Length;
            }
            else
            {
                content.text = newText;
            }
            cursorPixel = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, c);
            Vector2 offset = style.contentOffset;
            style.contentOffset = offset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            Input.compositionCursorPos = cursorPixel + new Vector2(position.x, position.y + style.lineHeight) - scrollOffset;
            if (composition.Length == 0)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length, true);
            if (altCursorIndex != -1)
                style.DrawCursor(position, content, controlID, altCursorIndex);
            style.contentOffset = offset;
            style.Internal_clipOffset = Vector2.zero;
            content.text = kept;
        }
    }
}
