using System.Collections.Generic;
using OrbelEngine;

// The toolkit's font asset: a bitmap font whose glyph sheet is an atlas sprite, a bitmap font with
// its own material, or a wrapper of an engine dynamic font. It owns the inline symbols. A font with
// a replacement forwards nearly everything to it, so one prefab can be redirected to another font.
public class UIBitmapFont : MonoBehaviour
{
    public Rect textureRect = new Rect(0f, 0f, 1f, 1f);
    public BitmapFontData glyphData = new BitmapFontData();
    public List<BitmapFontSymbol> symbolList = new List<BitmapFontSymbol>();
    public int dynamicSize = 16;
    public int premultipliedState = -1;
    public int packedState = -1;
    public Material ownMaterial;
    public UISpriteAtlas atlas;
    public UIBitmapFont replacement;
    public Font engineFont;
    public int dynamicStyle;
    [System.NonSerialized] UISpriteData m_CachedSprite;

    static readonly Rect kWholeTexture = new Rect(0f, 0f, 1f, 1f);

    public BitmapFontData GetGlyphData()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.GetGlyphData() : glyphData;
    }

    public void SetGlyphData(BitmapFontData data)
    {
        UIBitmapFont f = Answering();
        if (f != this)
            f.SetGlyphData(data);
        else
            glyphData = data;
    }

    public int GetTextureWidth()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetTextureWidth();
        return glyphData != null ? glyphData.textureWidth : 1;
    }

    public void SetTextureWidth(int value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
            f.SetTextureWidth(value);
        else if (glyphData != null)
            glyphData.textureWidth = value;
    }

    public int GetTextureHeight()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetTextureHeight();
        return glyphData != null ? glyphData.textureHeight : 1;
    }

    public void SetTextureHeight(int value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
            f.SetTextureHeight(value);
        else if (glyphData != null)
            glyphData.textureHeight = value;
    }

    public bool HasSymbols()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.HasSymbols();
        return symbolList != null && symbolList.Count != 0;
    }

    public List<BitmapFontSymbol> GetSymbols()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.GetSymbols() : symbolList;
    }

    public UISpriteAtlas GetAtlas()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.GetAtlas() : atlas;
    }

    // A font taken out of its atlas keeps drawing with the atlas material and sheet rectangle.
    public void SetAtlas(UISpriteAtlas value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetAtlas(value);
            return;
        }
        if (value == atlas)
            return;
        if (value == null)
        {
            if (atlas != null)
                ownMaterial = atlas.GetMaterial();
            if (GetSprite() != null)
                textureRect = GetTextureRect();
        }
        premultipliedState = -1;
        packedState = -1;
        atlas = value;
        RefreshDependants();
    }

    public Material GetMaterial()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetMaterial();
        if (atlas != null)
            return atlas.GetMaterial();
        if (ownMaterial != null)
        {
            if (engineFont != null && engineFont.material != ownMaterial)
                ownMaterial.mainTexture = engineFont.material != null ? engineFont.material.mainTexture : null;
            return ownMaterial;
        }
        return engineFont != null ? engineFont.material : null;
    }

    public void SetMaterial(Material m)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetMaterial(m);
            return;
        }
        if (m == ownMaterial)
            return;
        premultipliedState = -1;
        packedState = -1;
        ownMaterial = m;
        RefreshDependants();
    }

    public Rect GetTextureRect()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetTextureRect();
        return atlas != null && GetSprite() != null ? textureRect : kWholeTexture;
    }

    public void SetTextureRect(Rect r)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetTextureRect(r);
            return;
        }
        if (GetSprite() != null || r == textureRect)
            return;
        textureRect = r;
        RefreshDependants();
    }

    public bool IsPremultiplied()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.IsPremultiplied();
        if (atlas != null)
            return atlas.IsPremultipliedAlpha();
        if (premultipliedState == -1)
            premultipliedState = UISpriteAtlas.HasPremultipliedShader(GetMaterial()) ? 1 : 0;
        return premultipliedState == 1;
    }

    public bool IsPackedChannels()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.IsPackedChannels();
        if (atlas != null)
            return false;
        if (packedState == -1)
        {
            Material m = GetMaterial();
            packedState = m != null && m.shader != null && m.shader.name.Contains(ToolkitTexts.PackedFontMarker) ? 1 : 0;
        }
        return packedState == 1;
    }

    public Texture2D GetTexture()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetTexture();
        Material m = GetMaterial();
        return m != null ? m.mainTexture as Texture2D : null;
    }

    public string GetImageName()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetImageName();
        return glyphData != null ? glyphData.atlasSpriteName : null;
    }

    public void SetSpriteName(string spriteName)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetSpriteName(spriteName);
            return;
        }
        if (glyphData == null || glyphData.atlasSpriteName == spriteName)
            return;
        glyphData.atlasSpriteName = spriteName;
        RefreshDependants();
    }

    public bool IsUsable()
    {
        return engineFont != null || (glyphData != null && glyphData.IsValid());
    }

    public int GetNativeSize()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetNativeSize();
        if (IsDynamic())
            return dynamicSize;
        return glyphData != null ? glyphData.glyphSize : dynamicSize;
    }

    public void SetNativeSize(int value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
            f.SetNativeSize(value);
        else
            dynamicSize = value;
    }

    public int GetSize() { return GetNativeSize(); }
    public void SetSize(int value) { SetNativeSize(value); }

    public UIBitmapFont GetReplacement()
    {
        return replacement;
    }

    public bool IsDynamic()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.IsDynamic() : engineFont != null;
    }

    public Font GetEngineFont()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.GetEngineFont() : engineFont;
    }

    public void SetEngineFont(Font font)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetEngineFont(font);
            return;
        }
        if (font == engineFont)
            return;
        if (engineFont != null)
            SetMaterial(null);
        engineFont = font;
        RefreshDependants();
    }

    public int GetEngineFontStyle()
    {
        UIBitmapFont f = Answering();
        return f != this ? f.GetEngineFontStyle() : dynamicStyle;
    }

    public void SetEngineFontStyle(int style)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetEngineFontStyle(style);
            return;
        }
        if (style == dynamicStyle)
            return;
        dynamicStyle = style;
        RefreshDependants();
    }

    public Texture GetEngineFontTexture()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetEngineFontTexture();
        return engineFont != null && engineFont.material != null ? engineFont.material.mainTexture : null;
    }

    // The glyph sheet's atlas sprite, looked up under the stored name or else the object's name;
    // a name the atlas no longer knows is dropped so the lookup is not repeated.
    public UISpriteData GetSprite()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetSprite();
        if (m_CachedSprite != null)
            return m_CachedSprite;
        if (atlas == null || glyphData == null || string.IsNullOrEmpty(glyphData.atlasSpriteName))
            return null;
        m_CachedSprite = atlas.FindSprite(glyphData.atlasSpriteName);
        if (m_CachedSprite == null)
            m_CachedSprite = atlas.FindSprite(name);
        if (m_CachedSprite != null)
            RefreshTextureRect();
        else
            glyphData.atlasSpriteName = null;
        foreach (BitmapFontSymbol s in GetSymbols())
            if (s != null)
                s.Invalidate();
        return m_CachedSprite;
    }

    public void RefreshTextureRect()
    {
        if (atlas == null || m_CachedSprite == null)
            return;
        Texture tex = atlas.GetTexture();
        if (tex == null)
            return;
        UISpriteData s = m_CachedSprite;
        textureRect = UIMath.PixelsToUV(new Rect(s.x - s.leftPadding, s.y - s.topPadding, s.width + s.leftPadding + s.rightPadding,
                                                 s.height + s.topPadding + s.bottomPadding), tex.width, tex.height);
        if (s.HasPadding)
            TrimGlyphsToSprite();
    }

    // Clips the glyph rectangles to the part of the sheet the atlas packer kept.
    public void TrimGlyphsToSprite()
    {
        if (atlas == null || atlas.GetTexture() == null || m_CachedSprite == null || glyphData == null)
            return;
        Texture tex = GetTexture();
        if (tex == null)
            return;
        Rect full = UIMath.UVToPixels(textureRect, tex.width, tex.height, true);
        UISpriteData s = m_CachedSprite;
        glyphData.ClipGlyphs(Mathf.RoundToInt(s.x - full.xMin), Mathf.RoundToInt(s.y - full.yMin),
                             Mathf.RoundToInt(s.x + s.width - full.xMin), Mathf.RoundToInt(s.y + s.height - full.yMin));
    }

    // A loop of replacements would make every query recurse without end: a pair pointing at each
    // other is broken up, a longer loop is refused.
    public void SetReplacement(UIBitmapFont value)
    {
        UIBitmapFont r = value == this ? null : value;
        if (r == replacement)
            return;
        if (r != null && r.replacement == this)
            r.SetReplacement(null);
        if (r != null && r.ChainContains(this))
        {
            Debug.LogError(ToolkitTexts.ReplacementLoop + name, this);
            return;
        }
        if (replacement != null)
            RefreshDependants();
        replacement = r;
        if (r != null)
        {
            premultipliedState = -1;
            packedState = -1;
            ownMaterial = null;
            glyphData = null;
            engineFont = null;
        }
        RefreshDependants();
    }

    public bool ChainContains(UIBitmapFont font)
    {
        return ReplacementChain.Contains(this, font, s_Next);
    }

    // The font answering this one's queries: the end of its replacement chain. A chain that comes
    // back on itself (replacements set in the fields directly, as a loaded scene, a bundle or a
    // script may) is reported once and left out: the font answers from its own fields.
    internal UIBitmapFont Answering()
    {
        return replacement == null ? this : ReplacementChain.Answering(this, s_Next, ref m_LoopReported);
    }

    static readonly System.Func<UIBitmapFont, UIBitmapFont> s_Next = link => link.replacement;

    [System.NonSerialized] bool m_LoopReported;

    // Dynamic fonts wrapping engine fonts of one first name are related; an engine font without
    // names relates only to fonts that are, or chain to, the same toolkit font.
    public static bool AreRelated(UIBitmapFont a, UIBitmapFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.IsDynamic() && b.IsDynamic())
        {
            string[] an = a.GetEngineFont().fontNames, bn = b.GetEngineFont().fontNames;
            if (an != null && bn != null && an.Length > 0 && bn.Length > 0 && an[0] == bn[0])
                return true;
        }
        return a == b || a.ChainContains(b) || b.ChainContains(a);
    }

    public void RefreshDependants()
    {
        // The chain's fonts each once, the last first.
        List<UIBitmapFont> chain = ReplacementChain.Links(this, s_Next);
        for (int i = chain.Count - 1; i >= 0; --i)
            chain[i].RefreshOwnDependants();
    }

    void RefreshOwnDependants()
    {
        m_CachedSprite = null;
        if (s_RefreshHooks != null)
            s_RefreshHooks(this);
        foreach (BitmapFontSymbol s in GetSymbols())
            if (s != null)
                s.Invalidate();
    }

    // The text labels add their rebuild step here.
    static System.Action<UIBitmapFont> s_RefreshHooks;

    public static void AddRefreshHook(System.Action<UIBitmapFont> hook)
    {
        s_RefreshHooks -= hook;
        s_RefreshHooks += hook;
    }

    public BitmapFontSymbol LookupSymbol(string sequence, bool create)
    {
        foreach (BitmapFontSymbol s in symbolList)
            if (s != null && s.charSequence == sequence)
                return s;
        if (!create)
            return null;
        var made = new BitmapFontSymbol { charSequence = sequence };
        symbolList.Add(made);
        return made;
    }

    // The first symbol in list order whose sequence starts at offset and whose sprite resolves.
    public BitmapFontSymbol SymbolAt(string text, int offset, int textLength)
    {
        if (symbolList == null || symbolList.Count == 0)
            return null;
        int remaining = textLength - offset;
        foreach (BitmapFontSymbol s in symbolList)
        {
            if (s == null)
                continue;
            int n = s.SequenceLength();
            if (n == 0 || n > remaining)
                continue;
            bool match = true;
            for (int i = 0; i < n; ++i)
                if (s.charSequence[i] != text[offset + i]) { match = false; break; }
            if (match && s.Resolve(GetAtlas()))
                return s;
        }
        return null;
    }

    public void DefineSymbol(string sequence, string spriteName)
    {
        LookupSymbol(sequence, true).atlasSpriteName = spriteName;
        RefreshDependants();
    }

    public void DeleteSymbol(string sequence)
    {
        BitmapFontSymbol s = LookupSymbol(sequence, false);
        if (s != null)
            GetSymbols().Remove(s);
        RefreshDependants();
    }

    public void ChangeSymbolSequence(string sequence, string newSequence)
    {
        BitmapFontSymbol s = LookupSymbol(sequence, false);
        if (s != null)
            s.ChangeSequence(newSequence);
        RefreshDependants();
    }

    public bool ReferencesSprite(string spriteName)
    {
        if (string.IsNullOrEmpty(spriteName))
            return false;
        if (spriteName == GetImageName())
            return true;
        foreach (BitmapFontSymbol s in GetSymbols())
            if (s != null && s.atlasSpriteName == spriteName)
                return true;
        return false;
    }
}
