using OrbelEngine;

// One sprite of an atlas, chosen by name, in any of the image draw modes: buttons, frames, icons
// and bars. The atlas gives the material, texture and pixel scale, the sprite's record the
// rectangles, borders and the padding the packer trimmed, which the widget still reserves.
public class UIAtlasSprite : UIQuadSpriteBase
{
    public UISpriteAtlas atlas;
    public string spriteName;
    [System.NonSerialized] public UISpriteData cachedSprite;
    public bool legacyFillCenter = true;
    [System.NonSerialized] public bool spriteResolved;

    // --- Atlas and sprite ------------------------------------------------------------------------

    public UISpriteAtlas GetAtlas()
    {
        return atlas;
    }

    public void SetAtlas(UISpriteAtlas value)
    {
        if (atlas == value)
            return;
        LeavePanel();
        atlas = value;
        spriteResolved = false;
        cachedSprite = null;
        if (string.IsNullOrEmpty(spriteName) && atlas != null)
        {
            var entries = atlas.GetSpriteEntries();
            if (entries.Count > 0)
                SetSpriteRecord(entries[0]);
        }
        if (!string.IsNullOrEmpty(spriteName))
        {
            string kept = spriteName;
            spriteName = "";
            SetSpriteName(kept);
            MarkForRefill();
        }
    }

    public string GetImageName()
    {
        return spriteName;
    }

    public void SetSpriteName(string value)
    {
        if (string.IsNullOrEmpty(value))
        {
            if (string.IsNullOrEmpty(spriteName))
                return;
            spriteName = "";
        }
        else
        {
            if (string.Equals(spriteName, value, System.StringComparison.Ordinal))
                return;
            spriteName = value;
        }
        cachedSprite = null;
        spriteResolved = false;
        changed = true;
    }

    // The record to draw: the named one, or with an empty name the atlas's first. A name the
    // atlas lacks gives none, without falling back.
    public UISpriteData GetSpriteRecord()
    {
        if (!spriteResolved)
            cachedSprite = null;
        if (cachedSprite == null && atlas != null)
        {
            if (!string.IsNullOrEmpty(spriteName))
            {
                UISpriteData found = atlas.FindSprite(spriteName);
                if (found == null)
                    return null;
                SetSpriteRecord(found);
            }
            if (cachedSprite == null)
            {
                var entries = atlas.GetSpriteEntries();
                if (entries.Count > 0)
                {
                    UISpriteData first = entries[0];
                    if (first == null)
                        return null;
                    SetSpriteRecord(first);
                    spriteName = first.name;
                }
            }
        }
        return cachedSprite;
    }

    public void SetSpriteRecord(UISpriteData record)
    {
        changed = true;
        spriteResolved = true;
        if (record != null)
        {
            cachedSprite = record;
            spriteName = record.name;
        }
        else
        {
            spriteName = cachedSprite != null ? cachedSprite.name : "";
            cachedSprite = null;
        }
    }

    public bool IsValid()
    {
        return GetSpriteRecord() != null;
    }

    public bool GetDrawCenter()
    {
        return centerMode != UIQuadRegionMode.Hidden;
    }

    public void SetDrawCenter(bool value)
    {
        if (GetDrawCenter() != value)
        {
            centerMode = value ? UIQuadRegionMode.Stretched : UIQuadRegionMode.Hidden;
            MarkForRefill();
        }
    }

    // --- What the atlas supplies -------------------------------------------------------------------

    public override Material GetMaterial()
    {
        return atlas != null ? atlas.GetMaterial() : null;
    }

    public override Vector4 GetBorder()
    {
        UISpriteData d = GetSpriteRecord();
        if (d == null)
            return Vector4.zero;
        return new Vector4(d.leftBorder, d.bottomBorder, d.rightBorder, d.topBorder);
    }

    public override float GetPixelScale()
    {
        return atlas != null ? atlas.GetPixelScale() : 1.0f;
    }

    public override bool IsPremultipliedAlpha()
    {
        return atlas != null && atlas.IsPremultipliedAlpha();
    }

    // Sliced sizes keep the borders and the trimmed padding whole, in even units.
    int MinimumWithPadding(bool horizontal, int baseMinimum)
    {
        UIQuadDrawMode m = GetDrawMode();
        if (m != UIQuadDrawMode.Sliced && m != UIQuadDrawMode.PerRegion)
            return baseMinimum;
        Vector4 b = GetBorder() * GetPixelScale();
        int w = Mathf.RoundToInt(horizontal ? b.x + b.z : b.y + b.w);
        UISpriteData d = GetSpriteRecord();
        if (d != null)
            w += horizontal ? d.leftPadding + d.rightPadding : d.topPadding + d.bottomPadding;
        return Mathf.Max(baseMinimum, EvenUp(w));
    }

    public override int GetMinWidth()
    {
        return MinimumWithPadding(true, base.GetMinWidth());
    }

    public override int GetMinHeight()
    {
        return MinimumWithPadding(false, base.GetMinHeight());
    }

    // The rectangle less the trimmed padding, narrowed by the drawn portion.
    public override Vector4 GetContentEdges()
    {
        UISpriteData d = GetSpriteRecord();
        Vector4 b = atlas != null ? GetBorder() * GetPixelScale() : Vector4.zero;
        if (d == null)
            return PaddedContentEdges(false, 0, 0, 0, 0, 0, 0, true, b);
        return PaddedContentEdges(true, d.width + d.leftPadding + d.rightPadding, d.height + d.bottomPadding + d.topPadding,
                                  d.leftPadding, d.bottomPadding, d.rightPadding, d.topPadding, true, b);
    }

    // --- Geometry --------------------------------------------------------------------------------

    public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
    {
        Texture tex = GetMainTexture();
        if (tex == null)
            return;
        if (cachedSprite == null)
            cachedSprite = atlas != null ? atlas.FindSprite(spriteName) : null;
        UISpriteData d = cachedSprite;
        if (d == null)
            return;
        Rect outer = new Rect(d.x, d.y, d.width, d.height);
        Rect inner = new Rect(d.x + d.leftBorder, d.y + d.topBorder, d.width - d.leftBorder - d.rightBorder,
                              d.height - d.bottomBorder - d.topBorder);
        outer = UIMath.PixelsToUV(outer, tex.width, tex.height);
        inner = UIMath.PixelsToUV(inner, tex.width, tex.height);
        int k = vertices.count;
        FillQuads(vertices, uvs, colors, outer, inner);
        if (onFilled != null)
            onFilled(this, k, vertices, uvs, colors);
    }

    // The sprite's full size at the atlas's pixel scale, in even units; sliced sprites with
    // borders keep their size.
    public override void SnapToPixels()
    {
        if (!IsValid())
            return;
        base.SnapToPixels();
        UIQuadDrawMode mode = GetDrawMode();
        if (mode == UIQuadDrawMode.Tiled)
            return;
        UISpriteData d = GetSpriteRecord();
        if (d == null || GetMainTexture() == null)
            return;
        if (mode != UIQuadDrawMode.Plain && mode != UIQuadDrawMode.Filled && d.HasBorder)
            return;
        float scale = GetPixelScale();
        SetWidth(EvenUp(Mathf.RoundToInt(scale * (d.width + d.leftPadding + d.rightPadding))));
        SetHeight(EvenUp(Mathf.RoundToInt(scale * (d.height + d.topPadding + d.bottomPadding))));
    }

    // --- Life cycle ------------------------------------------------------------------------------

    // An older stored setting that switched the centre off becomes the hidden centre, once.
    protected override void SetUp()
    {
        if (!legacyFillCenter)
        {
            legacyFillCenter = true;
            centerMode = UIQuadRegionMode.Hidden;
        }
        base.SetUp();
    }

    // Every change, and every frame until resolved, looks the sprite up again by name, which picks
    // up atlas edits and replacement switches.
    protected override void FrameTick()
    {
        base.FrameTick();
        if (changed || !spriteResolved)
        {
            spriteResolved = true;
            cachedSprite = null;
            changed = true;
        }
    }

    // The atlas's refresh step for its sprite widgets: each one related to the changed atlas sets
    // its atlas to none and back, so it looks its sprite up again and redraws.
    public static void RefreshFromAtlas(UISpriteAtlas changedAtlas)
    {
        foreach (UIAtlasSprite sprite in UIToolbox.FindAllOfType<UIAtlasSprite>())
        {
            UISpriteAtlas own = sprite.atlas;
            if (UISpriteAtlas.AreRelated(own, changedAtlas))
            {
                sprite.SetAtlas(null);
                sprite.SetAtlas(own);
            }
        }
    }
}
