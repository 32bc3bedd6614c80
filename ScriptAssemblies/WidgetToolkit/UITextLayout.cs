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
    public static BetterList<float> advanceList = new BetterList<float>();
    public static Color32 gradientScratchLow;
    public static Color32 gradientScratchHigh;
    // Offsets of the four passes that thicken a bold glyph: half a pixel to each side.
    public static float[] boldOffsets = { -0.5f, 0f, 0.5f, 0f, 0f, -0.5f, 0f, 0.5f };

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

    // The text measured when a position query gets no text.
    const string kPlaceholderText = " ";

    // With markup on, a tag at i is passed over: i moves to its last character.
    static bool SkippedTag(string text, ref int i)
    {
        if (!markupOn || text[i] != '[')
            return false;
        int tagEnd = i;
        if (!ReadTag(text, ref tagEnd))
            return false;
        i = tagEnd - 1;
        return true;
    }

    // Control characters and tags take no room in position and caret walks; a control character
    // also ends kerning.
    static bool PassedOver(string text, ref int i, ref int previous)
    {
        if (text[i] < 32)
        {
            previous = 0;
            return true;
        }
        return SkippedTag(text, ref i);
    }

    // The width a symbol or character takes on a line, 0 for a character the font lacks; the
    // symbol at i (when symbols are on) stands for its whole sequence.
    static float ItemWidth(string text, int i, int previous, out BitmapFontSymbol symbol)
    {
        symbol = symbolsActive ? FindSymbol(text, i, text.Length) : null;
        if (symbol != null)
            return scaledAdvance + symbol.xAdvance * glyphScale;
        float advance = GlyphAdvance(text[i], previous);
        return advance != 0f ? advance + scaledAdvance : 0f;
    }

    // Printed width and height of the text; tags are removed but not interpreted.
    public static Vector2 MeasureText(string text)
    {
        if (string.IsNullOrEmpty(text))
            return Vector2.zero;
        RequestText(text);
        if (markupOn)
            text = RemoveTags(text);
        float x = 0f, y = 0f, widest = 0f;
        int previous = 0;
        for (int i = 0; i < text.Length; ++i)
        {
            int ch = text[i];
            if (ch == '\n')
            {
                if (x > widest)
                    widest = x;
                x = 0f;
                y += lineStep;
                continue;
            }
            if (ch < 32)
                continue;
            BitmapFontSymbol symbol;
            float w = ItemWidth(text, i, previous, out symbol);
            if (w == 0f)
                continue;
            if (Mathf.RoundToInt(x + w) > boxWidth)
            {
                if (x > widest)
                    widest = x - scaledAdvance;
                x = w;
                y += lineStep;
            }
            else
                x += w;
            if (symbol != null)
            {
                i += symbol.SequenceLength() - 1;
                previous = 0;
            }
            else
                previous = ch;
        }
        return new Vector2(x > widest ? x - scaledAdvance : widest, y + lineStep);
    }

    // The first index from which the rest of the text fits one line of boxWidth.
    public static int FitStartIndex(string text)
    {
        if (string.IsNullOrEmpty(text) || boxWidth < 1)
            return 0;
        RequestText(text);
        int previous = 0;
        for (int i = 0; i < text.Length; ++i)
        {
            BitmapFontSymbol symbol = symbolsActive ? FindSymbol(text, i, text.Length) : null;
            if (symbol != null)
            {
                advanceList.Add(scaledAdvance + symbol.xAdvance * glyphScale);
                int n = symbol.SequenceLength();
                for (int k = 1; k < n; ++k)
                    advanceList.Add(0f);
                i += n - 1;
                previous = 0;
                continue;
            }
            int ch = text[i];
            float advance = GlyphAdvance(ch, previous);
            if (advance != 0f)
                advanceList.Add(advance + scaledAdvance);
            previous = ch;
        }
        float remaining = boxWidth;
        int index = advanceList.count;
        while (index > 0 && remaining > 0f)
            remaining -= advanceList.items[--index];
        advanceList.Clear();
        if (remaining < 0f)
            ++index;
        return index;
    }

    public static string TailThatFits(string text)
    {
        return text == null ? null : text.Substring(FitStartIndex(text));
    }

    public static bool Wrap(string text, out string wrapped)
    {
        return Wrap(text, out wrapped, false);
    }

    static void EndWrappedLine(ref StringBuilder builder, bool keepLength)
    {
        if (keepLength)
            CloseLineInPlace(ref builder);
        else
            CloseLine(ref builder);
    }

    // Breaks the text into lines of boxWidth, as many as boxHeight and lineLimit allow. True when
    // the whole text fits without a word broken or cut. keepLength breaks lines by replacing
    // spaces only, so the wrapped text maps position for position onto the raw one.
    public static bool Wrap(string text, out string wrapped, bool keepLength)
    {
        wrapped = string.Empty;
        if (boxWidth < 1 || boxHeight < 1 || lineStep < 1f)
            return false;
        float height = lineLimit > 0 ? Mathf.Min(boxHeight, lineStep * lineLimit) : boxHeight;
        int maxLines = lineLimit > 0 ? lineLimit : 1000000;
        int lineCountLimit = Mathf.FloorToInt(Mathf.Min(maxLines, height / lineStep) + 0.01f);
        if (lineCountLimit == 0)
            return false;
        if (string.IsNullOrEmpty(text))
            text = " ";
        RequestText(text);

        var builder = new StringBuilder(text.Length + 8);
        int length = text.Length;
        float remaining = boxWidth;
        int start = 0, lineCount = 1, previous = 0, offset = 0;
        bool lineEmpty = true, fits = true, eastern = false;
        for (; offset < length; ++offset)
        {
            char ch = text[offset];
            if (ch > 12287)
                eastern = true;
            if (ch == '\n')
            {
                if (lineCount == lineCountLimit)
                    break;
                remaining = boxWidth;
                if (start < offset)
                    builder.Append(text, start, offset - start + 1);
                else
                    builder.Append(ch);
                lineEmpty = true;
                ++lineCount;
                start = offset + 1;
                previous = 0;
                continue;
            }
            if (SkippedTag(text, ref offset))
                continue;
            BitmapFontSymbol symbol;
            float w = ItemWidth(text, offset, previous, out symbol);
            if (w == 0f)
                continue;
            remaining -= w;
            bool space = IsBreakSpace(ch);
            if (space && !eastern && start < offset)
            {
                int n = offset - start + 1;
                if (lineCount == lineCountLimit && remaining <= 0f && offset < length && (text[offset] < 32 || IsBreakSpace(text[offset])))
                    --n;
                builder.Append(text, start, n);
                lineEmpty = false;
                start = offset + 1;
                previous = ch;
            }
            if (Mathf.RoundToInt(remaining) < 0)
            {
                if (lineEmpty || lineCount == lineCountLimit)
                {
                    if (offset > start)
                        builder.Append(text, start, offset - start);
                    if (!space && !eastern)
                        fits = false;
                    if (lineCount == lineCountLimit)
                    {
                        start = offset;
                        break;
                    }
                    ++lineCount;
                    EndWrappedLine(ref builder, keepLength);
                    lineEmpty = true;
                    if (space)
                    {
                        start = offset + 1;
                        remaining = boxWidth;
                    }
                    else
                    {
                        start = offset;
                        remaining = boxWidth - w;
                    }
                    previous = 0;
                }
                else
                {
                    // The word moves down whole and is measured again on the new line.
                    lineEmpty = true;
                    remaining = boxWidth;
                    previous = 0;
                    ++lineCount;
                    EndWrappedLine(ref builder, keepLength);
                    offset = start - 1;
                    continue;
                }
            }
            else
                previous = ch;
            if (symbol != null)
            {
                offset += symbol.SequenceLength() - 1;
                previous = 0;
            }
        }
        if (start < offset)
            builder.Append(text, start, offset - start);
        wrapped = builder.ToString();
        return fits && (offset == length || lineCount <= Mathf.Min(lineLimit, lineCountLimit));
    }

    static void AddQuad(BetterList<Vector3> v, float x0, float y0, float x1, float y1)
    {
        v.Add(new Vector3(x0, y0, 0f));
        v.Add(new Vector3(x0, y1, 0f));
        v.Add(new Vector3(x1, y1, 0f));
        v.Add(new Vector3(x1, y0, 0f));
    }

    static void AddColor(BetterList<Color32> colors, Color32 c, int times)
    {
        for (int k = 0; k < times; ++k)
            colors.Add(c);
    }

    static void AlignPrintedLine(BetterList<Vector3> vertices, ref int lineFirst, float x)
    {
        if (alignMode != AlignMode.Left && vertices.count > lineFirst)
        {
            AlignLine(vertices, lineFirst, x - scaledAdvance);
            lineFirst = vertices.count;
        }
    }

    // Moves an item of width w that overflows the line to the next one, its corners (x0, y0, x1, y1)
    // with it; false when the line was empty, as the item is wider than any line.
    static bool FitOrBreakLine(BetterList<Vector3> verts, ref int lineFirst, ref float x, ref float y, ref float charStart,
                               float w, ref Vector4 corners)
    {
        if (Mathf.RoundToInt(x + w) <= boxWidth)
            return true;
        if (x == 0f)
            return false;
        AlignPrintedLine(verts, ref lineFirst, x);
        corners.x -= x;
        corners.z -= x;
        corners.y -= lineStep;
        corners.w -= lineStep;
        x = 0f;
        y += lineStep;
        charStart = 0f;
        return true;
    }

    // The two gradient colours of a quad spanning y0 .. y1 on the em box.
    static void GradientAt(float y0, float y1, float em, Color low, Color high)
    {
        gradientScratchLow = Color.Lerp(low, high, Mathf.Clamp01((em + y0 / glyphScale) / em));
        gradientScratchHigh = Color.Lerp(low, high, Mathf.Clamp01((em + y1 / glyphScale) / em));
    }

    // A symbol's quad takes its sheet rectangle, tinted by the text's colour or white at its alpha.
    static void AddSymbolTexture(BitmapFontSymbol symbol, BetterList<Vector2> uvs, BetterList<Color32> cols, Color32 current)
    {
        if (uvs != null)
        {
            Rect r = symbol.textureRect;
            uvs.Add(new Vector2(r.x, r.y));
            uvs.Add(new Vector2(r.x, r.y + r.height));
            uvs.Add(new Vector2(r.x + r.width, r.y + r.height));
            uvs.Add(new Vector2(r.x + r.width, r.y));
        }
        if (cols != null)
            AddColor(cols, symbolMode == SymbolMode.Tinted ? current : new Color32(255, 255, 255, current.a), 4);
    }

    // A glyph's sheet coordinate, inside the atlas sprite's region when the font lives in an atlas
    // (the sheet's rows count from the top).
    static Vector2 AtlasUV(Vector2 u, bool atlas, Rect region, float invX, float invY)
    {
        if (!atlas)
            return u;
        return new Vector2(region.x + invX * u.x, region.y + region.height - invY * u.y);
    }

    // One glyph's texture corners per pass (four passes for bold), turned for glyphs stored rotated.
    static void AddGlyphUVs(BetterList<Vector2> uvs, Vector2 u0, Vector2 u1, bool rotated, int passes)
    {
        for (int k = 0; k < passes; ++k)
        {
            uvs.Add(u0);
            uvs.Add(rotated ? new Vector2(u1.x, u0.y) : new Vector2(u0.x, u1.y));
            uvs.Add(u1);
            uvs.Add(rotated ? new Vector2(u0.x, u1.y) : new Vector2(u1.x, u0.y));
        }
    }

    // A glyph's colours: the gradient or the plain colour for a full glyph; a glyph packed in one
    // channel of the sheet carries that channel's marker in its colour.
    static void AddGlyphColors(BetterList<Color32> cols, int mask, int passes, float yLow, float yHigh, float em, Color low, Color high,
                               Color32 current)
    {
        if (mask == 0 || mask == 15)
        {
            if (useGradient)
            {
                GradientAt(yLow, yHigh, em, low, high);
                for (int k = 0; k < passes; ++k)
                {
                    cols.Add(gradientScratchLow);
                    cols.Add(gradientScratchHigh);
                    cols.Add(gradientScratchHigh);
                    cols.Add(gradientScratchLow);
                }
            }
            else
                AddColor(cols, current, 4 * passes);
            return;
        }
        Color col = (Color)current * 0.49f;
        switch (mask)
        {
            case 1: col.b += 0.51f; break;
            case 2: col.g += 0.51f; break;
            case 4: col.r += 0.51f; break;
            case 8: col.a += 0.51f; break;
        }
        AddColor(cols, col, 4 * passes);
    }

    // A glyph's quad, slanted for italics; bold draws it four times at small offsets.
    static void AddGlyphVerts(BetterList<Vector3> verts, float x0, float y0, float x1, float y1, bool bold, float slant)
    {
        if (bold)
        {
            for (int k = 0; k < 4; ++k)
            {
                float sl = boldOffsets[2 * k] + slant, b = boldOffsets[2 * k + 1];
                verts.Add(new Vector3(x0 - sl, y0 + b, 0f));
                verts.Add(new Vector3(x0 + sl, y1 + b, 0f));
                verts.Add(new Vector3(x1 + sl, y1 + b, 0f));
                verts.Add(new Vector3(x1 - sl, y0 + b, 0f));
            }
            return;
        }
        verts.Add(new Vector3(x0 - slant, y0, 0f));
        verts.Add(new Vector3(x0 + slant, y1, 0f));
        verts.Add(new Vector3(x1 + slant, y1, 0f));
        verts.Add(new Vector3(x1 - slant, y0, 0f));
    }

    // An underline or strike-through under a character: the dash or underscore glyph's middle
    // column stretched from the character's start to the pen.
    static void AddLineDecoration(bool strike, int previous, float charStart, float x, float y, BetterList<Vector3> verts,
                                  BetterList<Vector2> uvs, BetterList<Color32> cols, bool atlas, Rect region, float invX, float invY,
                                  float em, Color low, Color high, Color32 current)
    {
        GlyphQuad d = FetchGlyph(strike ? '-' : '_', previous);
        if (d == null)
            return;
        if (uvs != null)
        {
            Vector2 d0 = AtlasUV(d.uv0, atlas, region, invX, invY), d1 = AtlasUV(d.uv1, atlas, region, invX, invY);
            float cx = (d0.x + d1.x) * 0.5f;
            uvs.Add(new Vector2(cx, d0.y));
            uvs.Add(new Vector2(cx, d1.y));
            uvs.Add(new Vector2(cx, d1.y));
            uvs.Add(new Vector2(cx, d0.y));
        }
        AddQuad(verts, charStart, d.pos0.y - y, x, d.pos1.y - y);
        if (cols != null)
            AddGlyphColors(cols, 0, 1, d.pos0.y, d.pos1.y, em, low, high, current);
    }

    // The colour a markup tag leaves: the top of the colour stack, tinted and faded; the gradient's
    // ends take the alpha of the whole stack.
    static void MarkupColors(ref Color32 current, ref Color low, ref Color high)
    {
        Color fc = tintColor * colorStack.items[colorStack.count - 1];
        fc.a *= markupAlpha;
        current = fc;
        for (int k = 0; k < colorStack.count - 2; ++k)
            fc.a *= colorStack.items[k].a;
        if (useGradient)
        {
            low = gradientLow * fc;
            high = gradientHigh * fc;
        }
    }

    // The atlas sprite's region of the sheet and the sheet's texel size within it (a font outside
    // an atlas: the whole sheet, no scaling).
    static void AtlasRegion(out Rect region, out float invX, out float invY)
    {
        region = new Rect(0f, 0f, 1f, 1f);
        invX = 0f;
        invY = 0f;
        if (atlasFont == null)
            return;
        region = atlasFont.GetTextureRect();
        // A sheet of no recorded size would give infinite coordinates; it counts as one pixel.
        invX = region.width / Mathf.Max(1, atlasFont.GetTextureWidth());
        invY = region.height / Mathf.Max(1, atlasFont.GetTextureHeight());
    }

    // Sub- and superscript glyphs are three quarters the size, moved down or up.
    static void ShrinkForScript(int scriptMode, ref Vector2 p0, ref Vector2 p1)
    {
        p0 *= 0.75f;
        p1 *= 0.75f;
        float shift = scriptMode == 1 ? -glyphScale * nominalSize * 0.4f : glyphScale * nominalSize * 0.05f;
        p0.y += shift;
        p1.y += shift;
    }

    // Appends one textured quad per visible glyph or symbol; tags pick colours and styles.
    public static void PrintText(string text, BetterList<Vector3> verts, BetterList<Vector2> uvs, BetterList<Color32> cols)
    {
        if (string.IsNullOrEmpty(text))
            return;
        int lineFirst = verts.count;
        RequestText(text);
        colorStack.Add(Color.white);
        markupAlpha = 1f;
        float x = 0f, y = 0f, charStart = 0f;
        int previous = 0;
        Color low = tintColor * gradientLow, high = tintColor * gradientHigh;
        Color32 current = tintColor;
        float em = requestSize * renderDensity;
        int scriptMode = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        bool atlas = atlasFont != null;
        Rect region;
        float invX, invY;
        AtlasRegion(out region, out invX, out invY);

        int length = text.Length;
        for (int i = 0; i < length; ++i)
        {
            int ch = text[i];
            charStart = x;
            if (ch == '\n')
            {
                AlignPrintedLine(verts, ref lineFirst, x);
                x = 0f;
                y += lineStep;
                previous = 0;
                continue;
            }
            if (ch < 32)
            {
                previous = ch;
                continue;
            }
            if (markupOn && ch == '[')
            {
                int tagEnd = i;
                if (ReadTag(text, ref tagEnd, colorStack, premultiplyMarkup, ref scriptMode, ref bold, ref italic, ref underline, ref strike))
                {
                    MarkupColors(ref current, ref low, ref high);
                    i = tagEnd - 1;
                    continue;
                }
            }

            BitmapFontSymbol symbol = symbolsActive ? FindSymbol(text, i, length) : null;
            if (symbol != null)
            {
                float s = glyphScale;
                float sx0 = x + symbol.drawOffsetX * s, sy1 = -(y + symbol.drawOffsetY * s);
                var corners = new Vector4(sx0, sy1 - symbol.drawHeight * s, sx0 + symbol.drawWidth * s, sy1);
                if (!FitOrBreakLine(verts, ref lineFirst, ref x, ref y, ref charStart, symbol.xAdvance * s, ref corners))
                {
                    colorStack.Clear();
                    return;
                }
                AddQuad(verts, corners.x, corners.y, corners.z, corners.w);
                x += scaledAdvance + symbol.xAdvance * s;
                i += symbol.SequenceLength() - 1;
                previous = 0;
                AddSymbolTexture(symbol, uvs, cols, current);
                continue;
            }

            GlyphQuad g = FetchGlyph(ch, previous);
            if (g == null)
                continue;
            previous = ch;
            Vector2 p0 = g.pos0, p1 = g.pos1, u0 = g.uv0, u1 = g.uv1;
            float step = g.stepX;
            int mask = g.channelMask;
            bool rotated = g.uvRotated;
            // Stored glyphs of negative size advance the pen but draw nothing.
            bool drawable = !atlas || (p1.x >= p0.x && p1.y >= p0.y);
            if (scriptMode != 0)
                ShrinkForScript(scriptMode, ref p0, ref p1);
            var box = new Vector4(p0.x + x, p0.y - y, p1.x + x, p1.y - y);
            if (!FitOrBreakLine(verts, ref lineFirst, ref x, ref y, ref charStart, step + (scaledAdvance < 0f ? scaledAdvance : 0f), ref box))
            {
                colorStack.Clear();
                return;
            }
            float x0 = box.x, y0 = box.y, x1 = box.z, y1 = box.w;
            bool blank = IsBreakSpace(ch) && !underline && !strike;
            x += (scaledAdvance + step) * (scriptMode != 0 ? 0.75f : 1f);
            if (blank)
                continue;

            if (drawable)
            {
                int passes = bold ? 4 : 1;
                if (uvs != null)
                    AddGlyphUVs(uvs, AtlasUV(u0, atlas, region, invX, invY), AtlasUV(u1, atlas, region, invX, invY), rotated, passes);
                if (cols != null)
                    AddGlyphColors(cols, mask, passes, p0.y, p1.y, em, low, high, current);
                float slant = italic ? nominalSize * 0.1f * ((y1 - y0) / nominalSize) : 0f;
                AddGlyphVerts(verts, x0, y0, x1, y1, bold, slant);
            }

            if (underline || strike)
                AddLineDecoration(strike, previous, charStart, x, y, verts, uvs, cols, atlas, region, invX, invY, em, low, high, current);
        }
        AlignPrintedLine(verts, ref lineFirst, x);
        colorStack.Clear();
    }

    // Appends, for each character, the pen points before and after it (at the middle of its line)
    // with the character indices they stand for.
    public static void PrintPositions(string text, BetterList<Vector3> verts, BetterList<int> indices)
    {
        if (string.IsNullOrEmpty(text))
            text = kPlaceholderText;
        RequestText(text);
        float x = 0f, y = 0f, half = nominalSize * glyphScale * 0.5f;
        int previous = 0, lineFirst = verts.count;
        for (int i = 0; i < text.Length; ++i)
        {
            verts.Add(new Vector3(x, -y - half, 0f));
            indices.Add(i);
            int ch = text[i];
            if (ch == '\n')
            {
                // Aligned also when empty: the line holds at least this newline's point.
                AlignPrintedLine(verts, ref lineFirst, x);
                x = 0f;
                y += lineStep;
                previous = 0;
                continue;
            }
            if (PassedOver(text, ref i, ref previous))
                continue;
            BitmapFontSymbol symbol;
            float w = ItemWidth(text, i, previous, out symbol);
            if (w == 0f)
                continue;
            if (Mathf.RoundToInt(x + w) > boxWidth)
            {
                if (x == 0f)
                    return;
                AlignPrintedLine(verts, ref lineFirst, x);
                x = w;
                y += lineStep;
            }
            else
                x += w;
            verts.Add(new Vector3(x, -y - half, 0f));
            indices.Add(i + 1);
            if (symbol != null)
            {
                i += symbol.SequenceLength() - 1;
                previous = 0;
            }
            else
                previous = ch;
        }
        AlignPrintedLine(verts, ref lineFirst, x);
    }

    static void AddCaretQuad(BetterList<Vector3> v, float x, float y, float fs)
    {
        AddQuad(v, x - 1f, -y - fs, x + 1f, -y);
    }

    // What a line end does to the caret and the selection: the caret's line is aligned and the
    // caret is done with; an open selection quad is closed, or a crossed line end is marked.
    static void CaretLineEnd(ref BetterList<Vector3> caret, bool caretDone, int caretFirst, BetterList<Vector3> highlight,
                             ref int highlightFirst, ref bool selecting, Vector3 lastLow, Vector3 lastHigh,
                             int index, int start, int end, float x, float y, float fs)
    {
        if (caret != null && caretDone)
        {
            if (alignMode != AlignMode.Left)
                AlignLine(caret, caretFirst, x - scaledAdvance);
            caret = null;
        }
        if (highlight == null)
            return;
        if (selecting)
        {
            selecting = false;
            highlight.Add(lastHigh);
            highlight.Add(lastLow);
        }
        else if (start <= index && index < end)
            AddQuad(highlight, x, -y - fs, x + 2f, -y);
        AlignPrintedLine(highlight, ref highlightFirst, x);
    }

    // Appends the caret quad at end and one selection quad per line over start .. end.
    public static void PrintCaret(string text, int start, int end, BetterList<Vector3> caret, BetterList<Vector3> highlight)
    {
        if (string.IsNullOrEmpty(text))
            text = kPlaceholderText;
        RequestText(text);
        int caretPos = end;
        if (end < start)
        {
            int t = start;
            start = end;
            end = t;
        }
        float x = 0f, y = 0f, fs = nominalSize * glyphScale;
        int previous = 0;
        int caretFirst = caret != null ? caret.count : 0, highlightFirst = highlight != null ? highlight.count : 0;
        bool caretDone = false, selecting = false;
        Vector3 lastLow = Vector3.zero, lastHigh = Vector3.zero;
        int length = text.Length, index = 0;
        for (; index < length; ++index)
        {
            if (caret != null && !caretDone && caretPos <= index)
            {
                caretDone = true;
                AddCaretQuad(caret, x, y, fs);
            }
            int ch = text[index];
            if (ch == '\n')
            {
                CaretLineEnd(ref caret, caretDone, caretFirst, highlight, ref highlightFirst, ref selecting, lastLow, lastHigh,
                             index, start, end, x, y, fs);
                x = 0f;
                y += lineStep;
                previous = 0;
                continue;
            }
            if (PassedOver(text, ref index, ref previous))
                continue;
            BitmapFontSymbol symbol = symbolsActive ? FindSymbol(text, index, length) : null;
            float w = symbol != null ? symbol.xAdvance * glyphScale : GlyphAdvance(ch, previous);
            if (w == 0f)
                continue;
            float left = x, right = x + w, low = -y - fs, high = -y;
            if (Mathf.RoundToInt(right + scaledAdvance) > boxWidth)
            {
                if (x == 0f)
                    return;
                CaretLineEnd(ref caret, caretDone, caretFirst, highlight, ref highlightFirst, ref selecting, lastLow, lastHigh,
                             index, start, end, x, y, fs);
                left -= x;
                right -= x;
                low -= lineStep;
                high -= lineStep;
                x = 0f;
                y += lineStep;
            }
            x += w + scaledAdvance;
            if (highlight != null)
            {
                if (index < start || index >= end)
                {
                    if (selecting)
                    {
                        selecting = false;
                        highlight.Add(lastHigh);
                        highlight.Add(lastLow);
                    }
                }
                else if (!selecting)
                {
                    selecting = true;
                    highlight.Add(new Vector3(left, low, 0f));
                    highlight.Add(new Vector3(left, high, 0f));
                }
            }
            lastLow = new Vector3(right, low, 0f);
            lastHigh = new Vector3(right, high, 0f);
            previous = ch;
            if (symbol != null)
            {
                index += symbol.SequenceLength() - 1;
                previous = 0;
            }
        }
        if (caret != null)
        {
            if (!caretDone)
                AddCaretQuad(caret, x, y, fs);
            if (alignMode != AlignMode.Left)
                AlignLine(caret, caretFirst, x - scaledAdvance);
        }
        if (highlight != null)
        {
            if (selecting)
            {
                highlight.Add(lastHigh);
                highlight.Add(lastLow);
            }
            else if (start < index && end == index)
                AddQuad(highlight, x, -y - fs, x + 2f, -y);
            AlignPrintedLine(highlight, ref highlightFirst, x);
        }
    }
}
