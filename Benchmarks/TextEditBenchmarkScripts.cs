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
}
