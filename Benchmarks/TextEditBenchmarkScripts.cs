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
    // Typing into a 10,000-character text of 60-character lines in a wrapping text area: a letter
    // typed in the middle and taken back with a backspace, each measured for the cursor and the
    // scroll as the editor measures them; beside the same string edits with only the edited
    // line measured by the style (the cursor's pixel in it and its width): a floor, as the editor
    // also keeps every index's pixel of the line and the text's height.
    public static class TypingLoop
    {
        const int Length = 10000, LineLength = 60;
        static TextEditor s_Editor;
        static string s_Text;
        static GUIStyle s_Style;
        static Rect s_Size = new Rect(0, 0, 400, 300);

        public static void Setup(Font font)
        {
            var text = new StringBuilder(Length);
            string[] words = { "ride ", "the ", "long ", "hill ", "down ", "to ", "lake " };
            for (int i = 0; text.Length < Length; ++i)
                text.Append(text.Length % (LineLength + 1) == LineLength ? "\n" : words[i % words.Length]);
            text.Length = Length;
            s_Style = new GUIStyle();
            s_Style.font = font;
            s_Style.wordWrap = true;
            s_Editor = new TextEditor();
            s_Editor.content.text = text.ToString();
            s_Editor.multiline = true;
            s_Editor.style = s_Style;
            s_Editor.position = s_Size;
            s_Editor.UpdateScroll();
            s_Text = text.ToString();
        }

        public static int EditorTyping(int count)
        {
            TextEditor editor = s_Editor;
            int sum = 0;
            for (int i = 0; i < count; ++i)
            {
                editor.cursorIndex = editor.selectIndex = Length / 2;
                editor.Insert('w');
                editor.Backspace();
                editor.UpdateScroll();
                sum += (int)editor.scrollOffset.y;
            }
            return sum;
        }

        static float MeasureLine(string text, int at)
        {
            int start = text.LastIndexOf('\n', at - 1) + 1;
            int end = text.IndexOf('\n', at);
            if (end < 0)
                end = text.Length;
            var line = new GUIContent(text.Substring(start, end - start));
            return s_Style.GetCursorPixelPosition(s_Size, line, at - start).y + s_Style.CalcSize(line).x;
        }

        public static int StringTyping(int count)
        {
            int sum = 0;
            int at = Length / 2;
            for (int i = 0; i < count; ++i)
            {
                string typed = s_Text.Insert(at, "w");
                sum += (int)MeasureLine(typed, at + 1);
                string back = typed.Remove(at, 1);
                sum += (int)MeasureLine(back, at);
            }
            return sum;
        }
    }
}
