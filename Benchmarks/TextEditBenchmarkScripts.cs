using System.Text;
using OrbelEngine;

namespace TextEditBenchmarks
{
    // A text area's word moves: the editor's MoveWordRight over a 10,000-character text of words,
    // contractions, symbols, tabs, line breaks and space runs, wrapping to the start at the end;
    // beside the same word scans over a char array.
    public static class WordMoveLoop
    {
        const int Length = 10000;
        static TextEditor s_Editor;
        static char[] s_Chars;

        public static void Setup(Font font)
        {
            string[] pieces = { "ride", " ", "can't", "  ", "hill,", "\t", "a", "\n", "jump!", "   ", "x9", " " };
            var text = new StringBuilder(Length + 16);
            for (int i = 0; text.Length < Length; ++i)
                text.Append(pieces[i % pieces.Length]);
            text.Length = Length;
            s_Editor = new TextEditor();
            s_Editor.content.text = text.ToString();
            s_Editor.multiline = true;
            s_Editor.style = new GUIStyle();
            s_Editor.style.font = font;
            s_Editor.style.wordWrap = true;
            s_Editor.position = new Rect(0, 0, 400, 300);
            s_Chars = text.ToString().ToCharArray();
        }

        public static int EditorMoves(int count)
        {
            TextEditor editor = s_Editor;
            editor.cursorIndex = editor.selectIndex = 0;
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                if (editor.cursorIndex >= Length)
                    editor.cursorIndex = editor.selectIndex = 0;
                editor.MoveWordRight();
                sum += editor.cursorIndex;
            }
            return sum;
        }

        static bool IsWordChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        public static int ArrayScans(int count)
        {
            char[] chars = s_Chars;
            int n = chars.Length;
            int p = 0;
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                if (p >= n)
                    p = 0;
                while (p < n && !IsWordChar(chars[p]))
                    p++;
                while (p < n && IsWordChar(chars[p]))
                    p++;
                sum += p;
            }
            return sum;
        }
    }
    // Typing into texts of 60-character lines in a wrapping text area: a letter typed and taken
    // back with a backspace, each measured for the cursor and the scroll as the editor measures
    // them. Into the middle of a 10,000-character text; into a 100,000-character text (past the
    // 16,382 characters the layout places) inside the laid-out part, at 8,000, and past it, at
    // 50,000. Beside the same string edits with only what changed measured by the style: the
    // edited line (the cursor's pixel in it and its width) and, when the edit is inside the
    // laid-out part of a text past the limit, the laid-out part's last line (characters move in
    // or out of it); past the laid-out part nothing the layout places changes, so the string
    // edits alone. A floor, as the editor also keeps every index's pixel and the text's height.
    public static class TypingLoop
    {
        const int LineLength = 60, LayoutLimit = 16382;
        static GUIStyle s_Style;
        static Rect s_Size = new Rect(0, 0, 400, 300);

        // A text, its editor and where the letters go.
        sealed class Typing
        {
            public TextEditor editor;
            public string text;
            public int at;
        }

        static Typing s_Short, s_LongLaidOut, s_LongPast;

        static Typing Make(int length, int at)
        {
            var text = new StringBuilder(length);
            string[] words = { "ride ", "the ", "long ", "hill ", "down ", "to ", "lake " };
            for (int i = 0; text.Length < length; ++i)
                text.Append(text.Length % (LineLength + 1) == LineLength ? "\n" : words[i % words.Length]);
            text.Length = length;
            var typing = new Typing { editor = new TextEditor(), text = text.ToString(), at = at };
            typing.editor.content.text = typing.text;
            typing.editor.multiline = true;
            typing.editor.style = s_Style;
            typing.editor.position = s_Size;
            typing.editor.UpdateScroll();
            return typing;
        }

        public static void Setup(Font font)
        {
            s_Style = new GUIStyle();
            s_Style.font = font;
            s_Style.wordWrap = true;
            s_Short = Make(10000, 5000);
            s_LongLaidOut = Make(100000, 8000);
            s_LongPast = Make(100000, 50000);
        }

        static int EditorTyping(Typing typing, int count)
        {
            TextEditor editor = typing.editor;
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                editor.cursorIndex = editor.selectIndex = typing.at;
                editor.Insert('w');
                editor.Backspace();
                editor.UpdateScroll();
                sum += (int)editor.scrollOffset.y;
            }
            return sum;
        }

        public static int EditorTyping(int count)
        {
            return EditorTyping(s_Short, count);
        }

        public static int EditorTypingLongLaidOut(int count)
        {
            return EditorTyping(s_LongLaidOut, count);
        }

        public static int EditorTypingLongPast(int count)
        {
            return EditorTyping(s_LongPast, count);
        }

        // The pixel of index at in the line from start to end, and the line's width.
        static float MeasureLine(string text, int start, int end, int at)
        {
            var line = new GUIContent(text.Substring(start, end - start));
            return s_Style.GetCursorPixelPosition(s_Size, line, at - start).y + s_Style.CalcSize(line).x;
        }

        // What an edit changed that the layout places: the edited line, and the laid-out part's
        // last line in a text past the limit.
        static float MeasureChanged(string text, int at)
        {
            if (at > LayoutLimit)
                return 0;
            int start = text.LastIndexOf('\n', at - 1) + 1;
            int end = text.IndexOf('\n', at);
            if (end < 0)
                end = text.Length;
            float sum = MeasureLine(text, start, end, at);
            if (text.Length > LayoutLimit)
                sum += MeasureLine(text, text.LastIndexOf('\n', LayoutLimit - 1) + 1, LayoutLimit, LayoutLimit);
            return sum;
        }

        static int StringTyping(Typing typing, int count)
        {
            int sum = 0;
            int at = typing.at;
            for (int i = 0; i < count; ++i)
            {
                string typed = typing.text.Insert(at, "w");
                sum += (int)MeasureChanged(typed, at + 1);
                string back = typed.Remove(at, 1);
                sum += (int)MeasureChanged(back, at) + back.Length;
            }
            return sum;
        }

        public static int StringTyping(int count)
        {
            return StringTyping(s_Short, count);
        }

        public static int StringTypingLongLaidOut(int count)
        {
            return StringTyping(s_LongLaidOut, count);
        }

        public static int StringTypingLongPast(int count)
        {
            return StringTyping(s_LongPast, count);
        }
    }
}
