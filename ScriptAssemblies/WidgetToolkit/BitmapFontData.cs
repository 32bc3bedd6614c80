using System;
using System.Collections.Generic;

// One bitmap font's metrics and glyphs. The glyph list is the stored copy; the index by code is
// built from it whenever it is empty.
[Serializable]
public class BitmapFontData
{
    public int glyphSize = 16;
    public int baselineFromTop;
    public int textureWidth;
    public int textureHeight;
    public string atlasSpriteName;
    public List<BMGlyph> glyphList = new List<BMGlyph>();
    [NonSerialized] Dictionary<int, BMGlyph> m_GlyphIndex = new Dictionary<int, BMGlyph>();

    public int GlyphSize { get { return glyphSize; } set { glyphSize = value; } }
    public int BaselineFromTop { get { return baselineFromTop; } set { baselineFromTop = value; } }
    public int TextureWidth { get { return textureWidth; } set { textureWidth = value; } }
    public int TextureHeight { get { return textureHeight; } set { textureHeight = value; } }
    public string AtlasSpriteName { get { return atlasSpriteName; } set { atlasSpriteName = value; } }
    public List<BMGlyph> GlyphList { get { return glyphList; } }

    public bool IsValid()
    {
        return glyphList.Count != 0;
    }

    public int CountGlyphs()
    {
        return IsValid() ? glyphList.Count : 0;
    }

    public BMGlyph FindGlyph(int code)
    {
        return FindGlyph(code, false);
    }

    // Stored data may repeat a code: the first glyph with it is the one found.
    public BMGlyph FindGlyph(int code, bool create)
    {
        if (m_GlyphIndex == null)
            m_GlyphIndex = new Dictionary<int, BMGlyph>();
        if (m_GlyphIndex.Count == 0)
        {
            foreach (BMGlyph g in glyphList)
                if (g != null && !m_GlyphIndex.ContainsKey(g.code))
                    m_GlyphIndex.Add(g.code, g);
        }
        BMGlyph found;
        if (m_GlyphIndex.TryGetValue(code, out found))
            return found;
        if (!create)
            return null;
        found = new BMGlyph();
        found.code = code;
        glyphList.Add(found);
        m_GlyphIndex.Add(code, found);
        return found;
    }

    public void ClearGlyphs()
    {
        if (m_GlyphIndex != null)
            m_GlyphIndex.Clear();
        glyphList.Clear();
    }

    public void ClipGlyphs(int xMin, int yMin, int xMax, int yMax)
    {
        if (!IsValid())
            return;
        foreach (BMGlyph g in glyphList)
            if (g != null)
                g.ClipTo(xMin, yMin, xMax, yMax);
    }
}
