using System;
using System.Collections.Generic;
using OrbelEngine;

// One material whose main texture packs many small images, and the records saying where each lies.
// An atlas with a replacement answers every query from the replacement, so a whole set of widgets
// switches atlas by changing one reference.
public class UISpriteAtlas : MonoBehaviour
{
    // The older storage form of a sprite: rectangles in pixels or texture coordinates, paddings as
    // fractions of the outer rectangle. Converted on first use.
    [Serializable]
    public class UILegacySpriteEntry
    {
        public string name = ToolkitTexts.DefaultLegacySpriteName;
        public Rect outerRect = new Rect(0f, 0f, 1f, 1f);
        public Rect innerRect = new Rect(0f, 0f, 1f, 1f);
        public float leftPadding;
        public float rightPadding;
        public float topPadding;
        public float bottomPadding;

        public bool HasPadding
        {
            get { return leftPadding != 0f || rightPadding != 0f || topPadding != 0f || bottomPadding != 0f; }
        }
    }

    public const int kLegacyPixels = 0;
    public const int kLegacyTexCoords = 1;

    public Material atlasMaterial;
    public List<UISpriteData> sprites = new List<UISpriteData>();
    public UISpriteAtlas replacement;
    public List<UILegacySpriteEntry> legacySprites = new List<UILegacySpriteEntry>();
    public Dictionary<string, int> nameIndex = new Dictionary<string, int>();
    public float pixelScale = 1f;
    public int legacyCoordinates = kLegacyPixels;
    public int premultipliedState = -1;

    static Comparison<UISpriteData> s_CompareByName;

    public Material GetMaterial()
    {
        UISpriteAtlas a = Answering();
        return a != this ? a.GetMaterial() : atlasMaterial;
    }

    // Every material, the first one too, is inspected for the premultiplied marker when next asked:
    // marking the first one as plain whatever its shader would draw premultiplied atlases wrongly.
    public void SetMaterial(Material material)
    {
        UISpriteAtlas a = Answering();
        if (a != this)
        {
            a.SetMaterial(material);
            return;
        }
        if (atlasMaterial == null)
        {
            premultipliedState = -1;
            atlasMaterial = material;
            return;
        }
        RefreshDependants();
        premultipliedState = -1;
        atlasMaterial = material;
        RefreshDependants();
    }

    public Texture GetTexture()
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.GetTexture();
        return atlasMaterial != null ? atlasMaterial.mainTexture : null;
    }

    public List<UISpriteData> GetSpriteEntries()
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.GetSpriteEntries();
        if (sprites.Count == 0)
            UpgradeLegacySprites();
        return sprites;
    }

    public void SetSpriteEntries(List<UISpriteData> list)
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            a.SetSpriteEntries(list);
        else
            sprites = list;
    }

    public float GetPixelScale()
    {
        UISpriteAtlas a = Answering();
        return a != this ? a.GetPixelScale() : pixelScale;
    }

    public void SetPixelScale(float value)
    {
        UISpriteAtlas a = Answering();
        if (a != this)
        {
            a.SetPixelScale(value);
            return;
        }
        float clamped = Mathf.Clamp(value, 0.25f, 4f);
        if (clamped == pixelScale)
            return;
        pixelScale = clamped;
        RefreshDependants();
    }

    public bool IsPremultipliedAlpha()
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.IsPremultipliedAlpha();
        if (premultipliedState == -1)
            premultipliedState = HasPremultipliedShader(atlasMaterial) ? 1 : 0;
        return premultipliedState == 1;
    }

    // The one test by which the toolkit's widgets recognise a premultiplied-alpha shader.
    public static bool HasPremultipliedShader(Material material)
    {
        return material != null && material.shader != null && material.shader.name.Contains(ToolkitTexts.PremultipliedMarker);
    }

    public UISpriteAtlas GetReplacement()
    {
        return replacement;
    }

    // A replacement chain that closes on itself would make every query recurse without end: a pair
    // pointing at each other is broken up, a longer loop is refused.
    public void SetReplacement(UISpriteAtlas atlas)
    {
        UISpriteAtlas r = atlas == this ? null : atlas;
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
            atlasMaterial = null;
        RefreshDependants();
    }

    public UISpriteData FindSprite(string spriteName)
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.FindSprite(spriteName);
        if (string.IsNullOrEmpty(spriteName))
            return null;
        if (sprites.Count == 0)
            UpgradeLegacySprites();
        if (sprites.Count == 0)
            return null;
        if (nameIndex.Count != sprites.Count)
            RebuildIndex();
        int index;
        if (nameIndex.TryGetValue(spriteName, out index))
        {
            if (index >= 0 && index < sprites.Count)
                return sprites[index];
            RebuildIndex();
            return nameIndex.TryGetValue(spriteName, out index) && index >= 0 && index < sprites.Count ? sprites[index] : null;
        }
        for (int i = 0; i < sprites.Count; ++i)
        {
            UISpriteData s = sprites[i];
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(s.name, spriteName, StringComparison.Ordinal))
            {
                RebuildIndex();
                return s;
            }
        }
        return null;
    }

    public void RebuildIndex()
    {
        nameIndex.Clear();
        for (int i = 0; i < sprites.Count; ++i)
            if (sprites[i] != null && sprites[i].name != null)
                nameIndex[sprites[i].name] = i;
    }

    public void SortByName()
    {
        if (s_CompareByName == null)
            s_CompareByName = CompareByName;
        sprites.Sort(s_CompareByName);
    }

    public static int CompareByName(UISpriteData a, UISpriteData b)
    {
        if (b == null || b.name == null)
            return (a == null || a.name == null) ? 0 : 1;
        if (a == null || a.name == null)
            return -1;
        return string.Compare(a.name, b.name, StringComparison.CurrentCulture);
    }

    public List<string> GetSpriteNames()
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.GetSpriteNames();
        List<UISpriteData> entries = GetSpriteEntries();
        var names = new List<string>();
        foreach (UISpriteData s in entries)
            if (s != null && !string.IsNullOrEmpty(s.name))
                names.Add(s.name);
        return names;
    }

    // One name matching the filter whole (in any case) is the answer; otherwise every name holding
    // all of the filter's space-separated words, in any case.
    public List<string> GetSpriteNames(string filter)
    {
        UISpriteAtlas a = Answering();
        if (a != this)
            return a.GetSpriteNames(filter);
        if (string.IsNullOrEmpty(filter))
            return GetSpriteNames();
        List<UISpriteData> entries = GetSpriteEntries();
        var names = new List<string>();
        foreach (UISpriteData s in entries)
        {
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(s.name, filter, StringComparison.OrdinalIgnoreCase))
            {
                names.Add(s.name);
                return names;
            }
        }
        string[] keywords = filter.Split(' ');
        for (int k = 0; k < keywords.Length; ++k)
            keywords[k] = keywords[k].ToLower();
        foreach (UISpriteData s in entries)
        {
            if (s == null || string.IsNullOrEmpty(s.name))
                continue;
            string lower = s.name.ToLower();
            bool all = true;
            foreach (string word in keywords)
                if (!lower.Contains(word)) { all = false; break; }
            if (all)
                names.Add(s.name);
        }
        return names;
    }

    public bool ChainContains(UISpriteAtlas atlas)
    {
        return ReplacementChain.Contains(this, atlas, s_Next);
    }

    // The atlas answering this one's queries: the end of its replacement chain. A chain that comes
    // back on itself (replacements set in the fields directly, as a loaded scene, a bundle or a
    // script may) is reported once and left out: the atlas answers from its own fields.
    internal UISpriteAtlas Answering()
    {
        return replacement == null ? this : ReplacementChain.Answering(this, s_Next, ref m_LoopReported);
    }

    static readonly System.Func<UISpriteAtlas, UISpriteAtlas> s_Next = link => link.replacement;

    [NonSerialized] bool m_LoopReported;

    public static bool AreRelated(UISpriteAtlas a, UISpriteAtlas b)
    {
        if (a == null || b == null)
            return false;
        return a == b || a.ChainContains(b) || b.ChainContains(a);
    }

    // Pushes a change widgets must see to the ones drawing from this atlas: the replacement's
    // dependants first, then this atlas's own.
    public void RefreshDependants()
    {
        // The chain's atlases each once, the last first.
        List<UISpriteAtlas> chain = ReplacementChain.Links(this, s_Next);
        for (int i = chain.Count - 1; i >= 0; --i)
            chain[i].RefreshOwnDependants();
    }

    void RefreshOwnDependants()
    {
        UIAtlasSprite.RefreshFromAtlas(this);
        // Fonts whose glyph sheet lies in this atlas look their sheet sprite up again.
        foreach (UIBitmapFont font in Resources.FindObjectsOfTypeAll<UIBitmapFont>())
        {
            UISpriteAtlas own = font.GetAtlas();
            if (font.GetReplacement() == null && AreRelated(own, this))
            {
                font.SetAtlas(null);
                font.SetAtlas(own);
            }
        }
        if (s_RefreshHooks != null)
            s_RefreshHooks(this);
    }

    // The widget kinds drawing from atlases through fonts (labels) add their refresh step here.
    static Action<UISpriteAtlas> s_RefreshHooks;

    public static void AddRefreshHook(Action<UISpriteAtlas> hook)
    {
        s_RefreshHooks -= hook;
        s_RefreshHooks += hook;
    }

    public void UpgradeLegacySprites()
    {
        if (sprites.Count != 0 || legacySprites.Count == 0 || atlasMaterial == null)
            return;
        Texture tex = atlasMaterial.mainTexture;
        int w = tex != null ? tex.width : 128;
        int h = tex != null ? tex.height : 128;
        foreach (UILegacySpriteEntry entry in legacySprites)
        {
            Rect outer = entry.outerRect;
            Rect inner = entry.innerRect;
            if (legacyCoordinates == kLegacyTexCoords)
            {
                outer = UIMath.UVToPixels(outer, w, h, true);
                inner = UIMath.UVToPixels(inner, w, h, true);
            }
            var d = new UISpriteData();
            d.name = entry.name;
            d.AssignRect(Mathf.RoundToInt(outer.x), Mathf.RoundToInt(outer.y), Mathf.RoundToInt(outer.width),
                         Mathf.RoundToInt(outer.height));
            d.leftPadding = Mathf.RoundToInt(entry.leftPadding * outer.width);
            d.rightPadding = Mathf.RoundToInt(entry.rightPadding * outer.width);
            d.bottomPadding = Mathf.RoundToInt(entry.bottomPadding * outer.height);
            d.topPadding = Mathf.RoundToInt(entry.topPadding * outer.height);
            d.leftBorder = Mathf.RoundToInt(inner.x - outer.x);
            d.rightBorder = Mathf.RoundToInt(outer.xMax - inner.xMax);
            d.bottomBorder = Mathf.RoundToInt(outer.yMax - inner.yMax);
            d.topBorder = Mathf.RoundToInt(inner.y - outer.y);
            sprites.Add(d);
        }
        legacySprites.Clear();
    }
}
