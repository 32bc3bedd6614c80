using System;
using OrbelEngine;

// A character sequence in text (an emoticon code, say) drawn as one atlas sprite, as if it were a
// glyph. Resolving it against an atlas caches the sprite's size, offsets, advance and texture
// rectangle until the owning font invalidates it.
[Serializable]
public class BitmapFontSymbol
{
    public string charSequence;
    public string atlasSpriteName;

    [NonSerialized] UISpriteData m_CachedSprite;
    [NonSerialized] bool m_Resolved;
    [NonSerialized] int m_CachedLength;
    [NonSerialized] int m_DrawOffsetX;
    [NonSerialized] int m_DrawOffsetY;
    [NonSerialized] int m_DrawWidth;
    [NonSerialized] int m_DrawHeight;
    [NonSerialized] int m_XAdvance;
    [NonSerialized] Rect m_TextureRect;

    public int drawOffsetX { get { return m_DrawOffsetX; } }
    public int drawOffsetY { get { return m_DrawOffsetY; } }
    public int drawWidth { get { return m_DrawWidth; } }
    public int drawHeight { get { return m_DrawHeight; } }
    public int xAdvance { get { return m_XAdvance; } }
    public Rect textureRect { get { return m_TextureRect; } }
    public UISpriteData cachedSprite { get { return m_CachedSprite; } }
    public bool resolved { get { return m_Resolved; } }

    public int SequenceLength()
    {
        if (m_CachedLength == 0)
            m_CachedLength = charSequence != null ? charSequence.Length : 0;
        return m_CachedLength;
    }

    // A new sequence is measured again on next use.
    public void ChangeSequence(string sequence)
    {
        charSequence = sequence;
        m_CachedLength = 0;
    }

    public void Invalidate()
    {
        m_Resolved = false;
    }

    // A symbol whose sprite is missing stays unresolved and is looked up again on every call.
    public bool Resolve(UISpriteAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!m_Resolved)
        {
            if (string.IsNullOrEmpty(atlasSpriteName))
                return false;
            m_CachedSprite = atlas.FindSprite(atlasSpriteName);
            if (m_CachedSprite != null)
            {
                Texture tex = atlas.GetTexture();
                if (tex == null)
                {
                    m_CachedSprite = null;
                }
                else
                {
                    UISpriteData s = m_CachedSprite;
                    m_TextureRect = UIMath.PixelsToUV(new Rect(s.x, s.y, s.width, s.height), tex.width, tex.height);
                    m_DrawOffsetX = s.leftPadding;
                    m_DrawOffsetY = s.topPadding;
                    m_DrawWidth = s.width;
                    m_DrawHeight = s.height;
                    m_XAdvance = s.width + s.leftPadding + s.rightPadding;
                    m_Resolved = true;
                }
            }
        }
        return m_CachedSprite != null;
    }
}
