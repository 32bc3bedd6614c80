using System.Text;
using OrbelEngine;

// The toolkit's text layout: one global set of settings a label fills in before it measures,
// wraps or prints, the values derived from them, and the inline markup and alignment passes.
// Everything runs on the main thread, one caller at a time.
public static class UITextLayout
{
    public enum AlignMode { Auto = 0, Left = 1, Center = 2, Right = 3, Justified = 4 }
    public enum SymbolMode { Off = 0, Plain = 1, Tinted = 2 }

    // One glyph's quad relative to the pen on the line's top, its texture corners and advance.
    public class GlyphQuad
    {
        public Vector2 pos0;
        public Vector2 pos1;
        public Vector2 uv0;
        public Vector2 uv1;
        public float stepX;
        public int channelMask;
        public bool uvRotated;
    }

    public static UIBitmapFont atlasFont;
    public static Font engineFont;
    public static GlyphQuad scratchGlyph = new GlyphQuad();
    public static int nominalSize = 16;
    public static float glyphScale = 1f;
    public static float renderDensity = 1f;
    public static int engineFontStyle;
    public static AlignMode alignMode = AlignMode.Left;
    public static Color tintColor = Color.white;
    public static int boxWidth = 1000000;
    public static int boxHeight = 1000000;
    public static int lineLimit;
    public static bool useGradient;
    public static Color gradientLow = Color.white;
    public static Color gradientHigh = Color.white;
    public static bool markupOn;
    public static float extraAdvance;
    public static float extraLineGap;
    public static bool premultiplyMarkup;
    public static SymbolMode symbolMode = SymbolMode.Off;
    public static int requestSize = 16;
    public static float scaledAdvance;
    public static float lineStep = 16f;
    public static float baselineShift;
    public static bool symbolsActive;
    public static Color clearColor = new Color(0f, 0f, 0f, 0f);
    public static BetterList<Color> colorStack = new BetterList<Color>();
    public static float markupAlpha = 1f;
    static CharacterInfo s_CharInfo;

    public static void Refresh()
    {
        Refresh(true);
    }

    // Recomputes the values derived from the settings; with an engine font and requestGlyphs,
    // also the shift that puts the engine's glyphs on the line's baseline.
    public static void Refresh(bool requestGlyphs)
    {
        requestSize = Mathf.RoundToInt(nominalSize / renderDensity);
        scaledAdvance = extraAdvance * glyphScale;
        lineStep = (nominalSize + extraLineGap) * glyphScale;
        symbolsActive = atlasFont != null && atlasFont.HasSymbols() && markupOn && symbolMode != SymbolMode.Off;
        if (engineFont == null || !requestGlyphs)
            return;
        engineFont.RequestCharactersInTexture(ToolkitTexts.BaselineProbe, requestSize, engineFontStyle);
        if (!engineFont.GetCharacterInfo(')', out s_CharInfo, requestSize, engineFontStyle))
        {
            engineFont.RequestCharactersInTexture(ToolkitTexts.BaselineProbeFallback, requestSize, engineFontStyle);
            if (!engineFont.GetCharacterInfo('A', out s_CharInfo, requestSize, engineFontStyle))
            {
                baselineShift = 0f;
                return;
            }
        }
        float y = s_CharInfo.vert.y, e = y + s_CharInfo.vert.height;
        baselineShift = Mathf.Round(e + (requestSize - e + y) * 0.5f);
    }

    public static void RequestText(string text)
    {
        if (engineFont != null && text != null)
            engineFont.RequestCharactersInTexture(text, requestSize, engineFontStyle);
    }

    public static BitmapFontSymbol FindSymbol(string text, int index, int length)
    {
        return atlasFont != null ? atlasFont.SymbolAt(text, index, length) : null;
    }

    public static float GlyphAdvance(int ch, int previous)
    {
        if (atlasFont != null)
        {
            BitmapFontData data = atlasFont.GetGlyphData();
            BMGlyph g = data != null ? data.FindGlyph(ch) : null;
            if (g == null)
                return 0f;
            int advance = g.xAdvance;
            if (previous != 0)
                advance += g.KerningAfter(previous);
            return glyphScale * advance;
        }
        if (engineFont != null && engineFont.GetCharacterInfo((char)ch, out s_CharInfo, requestSize, engineFontStyle))
            return s_CharInfo.width * glyphScale * renderDensity;
        return 0f;
    }

    // Fills the one shared glyph record; callers copy what they need before the next call.
    public static GlyphQuad FetchGlyph(int ch, int previous)
    {
        GlyphQuad q = scratchGlyph;
        if (atlasFont != null)
        {
            BitmapFontData data = atlasFont.GetGlyphData();
            BMGlyph g = data != null ? data.FindGlyph(ch) : null;
            if (g == null)
                return null;
            int kern = previous != 0 ? g.KerningAfter(previous) : 0;
            q.pos0.x = g.drawOffsetX + kern;
            q.pos1.y = -g.drawOffsetY;
            q.pos1.x = q.pos0.x + g.width;
            q.pos0.y = q.pos1.y - g.height;
            q.uv0 = new Vector2(g.x, g.y + g.height);
            q.uv1 = new Vector2(g.x + g.width, g.y);
            q.stepX = g.xAdvance + kern;
            q.channelMask = g.channelMask;
            q.uvRotated = false;
            if (glyphScale != 1f)
            {
                q.pos0 *= glyphScale;
                q.pos1 *= glyphScale;
                q.stepX *= glyphScale;
            }
            return q;
        }
        if (engineFont != null)
        {
            if (!engineFont.GetCharacterInfo((char)ch, out s_CharInfo, requestSize, engineFontStyle))
                return null;
            Rect v = s_CharInfo.vert, t = s_CharInfo.uv;
            q.pos0.x = Mathf.Round(v.x);
            q.pos1.x = Mathf.Round(v.x + v.width);
            float y0 = v.y + v.height - baselineShift;
            q.pos0.y = Mathf.Round(y0);
            q.pos1.y = Mathf.Round(y0 - v.height);
            q.uv0 = new Vector2(t.x, t.y);
            q.uv1 = new Vector2(t.x + t.width, t.y + t.height);
            q.stepX = s_CharInfo.width;
            q.channelMask = 0;
            q.uvRotated = s_CharInfo.flipped;
            float s = glyphScale * renderDensity;
            if (s != 1f)
            {
                q.pos0 *= s;
                q.pos1 *= s;
                q.stepX *= s;
            }
            return q;
        }
        return null;
    }

    public static bool ReadTag(string text, ref int index)
    {
        int scriptMode = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        return ReadTag(text, ref index, null, false, ref scriptMode, ref bold, ref italic, ref underline, ref strike);
    }

    static bool FormFits(string text, int index, int length)
    {
        return index + length <= text.Length && text[index + length - 1] == ']';
    }

    static bool TagAt(string text, int index, string tag)
    {
        return string.CompareOrdinal(text, index, tag, 0, tag.Length) == 0;
    }

    // Parses the tag starting at text[index] ('['); on success moves index past it. A form whose
    // closing bracket matches but whose text is none of the fixed tags is tried as the next form.
    public static bool ReadTag(string text, ref int index, BetterList<Color> colors, bool premultiply, ref int scriptMode,
                               ref bool bold, ref bool italic, ref bool underline, ref bool strike)
    {
        if (text == null || index < 0 || index >= text.Length || text[index] != '[')
            return false;
        if (index + 3 > text.Length)
            return false;
        if (text[index + 2] == ']')
        {
            if (text[index + 1] == '-')
            {
                if (colors != null && colors.count > 1)
                    colors.RemoveAt(colors.count - 1);
                index += 3;
                return true;
            }
            string[] open = ToolkitTexts.StyleTags;
            for (int s = 0; s < open.Length; ++s)
            {
                if (TagAt(text, index, open[s]))
                {
                    SetStyle(s, true, ref bold, ref italic, ref underline, ref strike);
                    index += 3;
                    return true;
                }
            }
        }
        if (index + 4 > text.Length)
            return false;
        if (text[index + 3] == ']')
        {
            string[] close = ToolkitTexts.StyleEndTags;
            for (int s = 0; s < close.Length; ++s)
            {
                if (TagAt(text, index, close[s]))
                {
                    SetStyle(s, false, ref bold, ref italic, ref underline, ref strike);
                    index += 4;
                    return true;
                }
            }
            markupAlpha = (UIMath.HexDigitValue(text[index + 1]) * 16 + UIMath.HexDigitValue(text[index + 2])) / 255f;
            index += 4;
            return true;
        }
        if (index + 5 > text.Length)
            return false;
        if (text[index + 4] == ']')
        {
            if (TagAt(text, index, ToolkitTexts.SubscriptTag)) { scriptMode = 1; index += 5; return true; }
            if (TagAt(text, index, ToolkitTexts.SuperscriptTag)) { scriptMode = 2; index += 5; return true; }
        }
        if (index + 6 > text.Length)
            return false;
        if (text[index + 5] == ']')
        {
            if (TagAt(text, index, ToolkitTexts.SubscriptEndTag) || TagAt(text, index, ToolkitTexts.SuperscriptEndTag))
            {
                scriptMode = 0;
                index += 6;
                return true;
            }
            if (TagAt(text, index, ToolkitTexts.LinkEndTag))
            {
                index += 6;
                return true;
            }
        }
        if (TagAt(text, index, ToolkitTexts.LinkStartTag))
        {
            int close = text.IndexOf(']', index + 4);
            index = close >= 0 ? close + 1 : text.Length;
            return true;
        }
        if (index + 8 > text.Length)
            return false;
        if (text[index + 7] == ']')
        {
            Color c = ReadHexColor24(text, index + 1);
            if (WriteHexColor24(c) != text.Substring(index + 1, 6).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                c.a = colors.count > 0 ? colors.items[colors.count - 1].a : 1f;
                if (premultiply && c.a != 1f)
                    c = Color.Lerp(clearColor, c, c.a);
                colors.Add(c);
            }
            index += 8;
            return true;
        }
        if (index + 10 > text.Length)
            return false;
        if (text[index + 9] == ']')
        {
            Color c = ReadHexColor32(text, index + 1);
            if (WriteHexColor32(c) != text.Substring(index + 1, 8).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                if (premultiply && c.a != 1f)
                    c = Color.Lerp(clearColor, c, c.a);
                colors.Add(c);
            }
            index += 10;
            return true;
        }
        return false;
    }

    static void SetStyle(int which, bool on, ref bool bold, ref bool italic, ref bool underline, ref bool strike)
    {
        switch (which)
        {
            case 0: bold = on; break;
            case 1: italic = on; break;
            case 2: underline = on; break;
            default: strike = on; break;
        }
    }

    public static string RemoveTags(string text)
    {
        if (text == null)
            return null;
        var sb = new StringBuilder(text);
        for (int i = 0; i < sb.Length;)
        {
            if (sb[i] == '[')
            {
                string current = sb.ToString();
                int index = i;
                if (ReadTag(current, ref index))
                {
                    sb.Remove(i, index - i);
                    continue;
                }
            }
            ++i;
        }
        return sb.ToString();
    }

    static int HexPair(string text, int at)
    {
        return UIMath.HexDigitValue(text[at]) * 16 + UIMath.HexDigitValue(text[at + 1]);
    }

    public static float ReadHexAlpha(string text, int index)
    {
        return Mathf.Clamp01(HexPair(text, index + 1) / 255f);
    }

    public static Color ReadHexColor(string text, int offset)
    {
        return ReadHexColor24(text, offset);
    }

    public static Color ReadHexColor24(string text, int offset)
    {
        const float k = 0.003921569f;
        return new Color(HexPair(text, offset) * k, HexPair(text, offset + 2) * k, HexPair(text, offset + 4) * k, 1f);
    }

    public static Color ReadHexColor32(string text, int offset)
    {
        const float k = 0.003921569f;
        return new Color(HexPair(text, offset) * k, HexPair(text, offset + 2) * k, HexPair(text, offset + 4) * k,
                         HexPair(text, offset + 6) * k);
    }

    public static string WriteHexColor(Color c)
    {
        return WriteHexColor24(c);
    }

    public static string WriteHexAlpha(float a)
    {
        return UIMath.ToHex2(Mathf.Clamp(Mathf.RoundToInt(a * 255f), 0, 255));
    }

    public static string WriteHexColor24(Color c)
    {
        return UIMath.ToHex6((UIMath.PackColor(c) >> 8) & 0xFFFFFF);
    }

    public static string WriteHexColor32(Color c)
    {
        return UIMath.ToHex8(UIMath.PackColor(c));
    }

    // Moves the x of one line's vertices for the alignment mode; lineWidth is the printed width.
    public static void AlignLine(BetterList<Vector3> vertices, int firstIndex, float lineWidth)
    {
        float w = boxWidth;
        switch (alignMode)
        {
            case AlignMode.Right:
            {
                float pad = w - lineWidth;
                if (pad < 0f)
                    return;
                ShiftLine(vertices, firstIndex, pad);
                return;
            }
            case AlignMode.Center:
            {
                float pad = (w - lineWidth) * 0.5f;
                if (pad < 0f)
                    return;
                bool oddGap = (Mathf.RoundToInt(w - lineWidth) & 1) == 1;
                bool oddBox = (Mathf.RoundToInt(w) & 1) == 1;
                if (oddGap != oddBox)
                    pad += 0.5f * glyphScale;
                ShiftLine(vertices, firstIndex, pad);
                return;
            }
            case AlignMode.Justified:
            {
                if (lineWidth < w * 0.65f || (w - lineWidth) * 0.5f < 1f || vertices.count - firstIndex < 4)
                    return;
                int n = (vertices.count - firstIndex) / 4;
                if (n < 2)
                    return;
                float step = 1f / (n - 1);
                float scale = w / lineWidth;
                for (int k = 1; k < n; ++k)
                {
                    int i = firstIndex + 4 * k;
                    float a = vertices.items[i].x, b = vertices.items[i + 2].x, gw = b - a;
                    float t = k * step;
                    float left = Mathf.Round(Mathf.Lerp(a * scale, b * scale - gw, t));
                    float right = Mathf.Round(Mathf.Lerp(a * scale + gw, b * scale, t));
                    vertices.items[i].x = left;
                    vertices.items[i + 1].x = left;
                    vertices.items[i + 2].x = right;
                    vertices.items[i + 3].x = right;
                }
                return;
            }
        }
    }

    static void ShiftLine(BetterList<Vector3> vertices, int firstIndex, float pad)
    {
        for (int i = firstIndex; i < vertices.count; ++i)
            vertices.items[i].x += pad;
    }

    // The vertically nearest row wins, then the horizontally nearest vertex on it.
    public static int NearestVertex(BetterList<Vector3> vertices, Vector2 p)
    {
        float bestY = float.MaxValue, bestX = float.MaxValue;
        int result = 0;
        for (int i = 0; i < vertices.count; ++i)
        {
            Vector3 v = vertices.items[i];
            float dy = Mathf.Abs(p.y - v.y);
            if (dy > bestY)
                continue;
            float dx = Mathf.Abs(p.x - v.x);
            if (dy < bestY)
            {
                bestY = dy;
                bestX = dx;
                result = i;
            }
            else if (dx < bestX)
            {
                bestX = dx;
                result = i;
            }
        }
        return result;
    }

    public static bool IsBreakSpace(int ch)
    {
        return ch == 32 || ch == 8202 || ch == 8203;
    }

    public static void CloseLine(ref StringBuilder builder)
    {
        if (builder.Length > 1 && IsBreakSpace(builder[builder.Length - 1]))
            builder[builder.Length - 1] = '\n';
        else
            builder.Append('\n');
    }

    public static void CloseLineInPlace(ref StringBuilder builder)
    {
        if (builder.Length > 1 && IsBreakSpace(builder[builder.Length - 1]))
            builder[builder.Length - 1] = '\n';
    }
}
