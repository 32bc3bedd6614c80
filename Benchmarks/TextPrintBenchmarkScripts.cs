using OrbelEngine;

namespace WidgetBenchmarks
{
    // 1,000 characters (20 lines of 49 letters and spaces, each ended by a newline) printed
    // through the text layout with a bitmap font of the printable ASCII range; and the baseline,
    // the same quads appended from a glyph table computed once, the least a printer must do.
    public static class TextPrintLoops
    {
        const int kLines = 20;
        const int kLineLength = 50;
        static UIBitmapFont s_Font;
        static string s_Text;
        static readonly BetterList<Vector3> s_Vertices = new BetterList<Vector3>();
        static readonly BetterList<Vector2> s_Uvs = new BetterList<Vector2>();
        static readonly BetterList<Color32> s_Colors = new BetterList<Color32>();
        // Per character code: the quad's corners, its texture corners and the pen's advance.
        static Vector4[] s_QuadOf;
        static Vector4[] s_UvOf;
        static float[] s_AdvanceOf;

        public static int Build()
        {
            if (s_Font != null)
                Object.DestroyImmediate(s_Font.gameObject);
            s_Font = new GameObject("Font").AddComponent<UIBitmapFont>();
            s_Font.glyphData.textureWidth = 256;
            s_Font.glyphData.textureHeight = 256;
            s_Font.glyphData.glyphSize = 16;
            for (int code = 32; code < 127; ++code)
            {
                BMGlyph g = s_Font.glyphData.FindGlyph(code, true);
                int cell = code - 32;
                g.x = (cell % 16) * 16;
                g.y = (cell / 16) * 16;
                g.width = code == ' ' ? 0 : 9;
                g.height = code == ' ' ? 0 : 12;
                g.drawOffsetX = 1;
                g.drawOffsetY = 2;
                g.xAdvance = code == ' ' ? 5 : 10;
            }
            var text = new System.Text.StringBuilder();
            for (int line = 0; line < kLines; ++line)
            {
                for (int i = 0; i < kLineLength - 1; ++i)
                    text.Append(i % 7 == 6 ? ' ' : (char)('a' + (line * 7 + i) % 26));
                text.Append('\n');
            }
            s_Text = text.ToString();

            s_QuadOf = new Vector4[127];
            s_UvOf = new Vector4[127];
            s_AdvanceOf = new float[127];
            for (int code = 32; code < 127; ++code)
            {
                BMGlyph g = s_Font.glyphData.FindGlyph(code);
                s_QuadOf[code] = new Vector4(g.drawOffsetX, -g.drawOffsetY - g.height, g.drawOffsetX + g.width, -g.drawOffsetY);
                s_UvOf[code] = new Vector4(g.x / 256f, 1f - (g.y + g.height) / 256f, (g.x + g.width) / 256f, 1f - g.y / 256f);
                s_AdvanceOf[code] = g.xAdvance;
            }
            return s_Text.Length;
        }

        static void ClearLists()
        {
            s_Vertices.Clear();
            s_Uvs.Clear();
            s_Colors.Clear();
        }

        // The label's way: push the settings, print, let go of the font.
        public static int Print()
        {
            ClearLists();
            UITextLayout.atlasFont = s_Font;
            UITextLayout.Refresh();
            UITextLayout.PrintText(s_Text, s_Vertices, s_Uvs, s_Colors);
            UITextLayout.atlasFont = null;
            return s_Vertices.count;
        }

        public static int AppendPrecomputed()
        {
            ClearLists();
            var white = new Color32(255, 255, 255, 255);
            float x = 0f, y = 0f;
            for (int i = 0; i < s_Text.Length; ++i)
            {
                int ch = s_Text[i];
                if (ch == '\n')
                {
                    x = 0f;
                    y -= 16f;
                    continue;
                }
                float step = s_AdvanceOf[ch];
                if (ch != ' ')
                {
                    Vector4 q = s_QuadOf[ch], t = s_UvOf[ch];
                    s_Vertices.Add(new Vector3(x + q.x, y + q.y, 0f));
                    s_Vertices.Add(new Vector3(x + q.x, y + q.w, 0f));
                    s_Vertices.Add(new Vector3(x + q.z, y + q.w, 0f));
                    s_Vertices.Add(new Vector3(x + q.z, y + q.y, 0f));
                    s_Uvs.Add(new Vector2(t.x, t.y));
                    s_Uvs.Add(new Vector2(t.x, t.w));
                    s_Uvs.Add(new Vector2(t.z, t.w));
                    s_Uvs.Add(new Vector2(t.z, t.y));
                    for (int k = 0; k < 4; ++k)
                        s_Colors.Add(white);
                }
                x += step;
            }
            return s_Vertices.count;
        }
    }
}
