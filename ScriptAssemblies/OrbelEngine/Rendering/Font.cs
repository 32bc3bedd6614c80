using System;

namespace OrbelEngine
{
    // A font asset: a bitmap font with the glyph table it was made with, or a dynamic font that
    // renders the glyphs text asks for into its own texture. Text that draws from a dynamic font
    // requests its characters first, then reads each glyph with GetCharacterInfo.
    public partial class Font : Object
    {
        // Called after the font's texture was rebuilt: glyph rectangles read before are stale.
        public delegate void FontTextureRebuildCallback();

        private FontTextureRebuildCallback m_FontTextureRebuildCallback = null;

        public Font()
        {
            Internal_CreateFont(this, null);
        }

        public Font(string name)
        {
            Internal_CreateFont(this, name);
        }

        // The callback itself: read, replaced or cleared (null).
        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        // One more callback combined into it, or one taken out.
        public event FontTextureRebuildCallback textureRebuilt
        {
            add { m_FontTextureRebuildCallback = (FontTextureRebuildCallback)Delegate.Combine(m_FontTextureRebuildCallback, value); }
            remove { m_FontTextureRebuildCallback = (FontTextureRebuildCallback)Delegate.Remove(m_FontTextureRebuildCallback, value); }
        }

        // The engine calls this by name when it has rebuilt the font's texture.
        private void InvokeFontTextureRebuildCallback_Internal()
        {
            if (m_FontTextureRebuildCallback != null)
                m_FontTextureRebuildCallback();
        }

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, 0);
        }

        public void RequestCharactersInTexture(string characters)
        {
            RequestCharactersInTexture(characters, 0, 0);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, 0);
        }

        public bool GetCharacterInfo(char ch, out CharacterInfo info)
        {
            return GetCharacterInfo(ch, out info, 0, 0);
        }

        // The most vertices a string's quads take: four a character and four more.
        public static int GetMaxVertsForString(string str)
        {
            return str.Length * 4 + 4;
        }
    }

    // One glyph of a font: its character, its texture rectangle, its quad relative to the pen and
    // the line's top, its advance, the size and style it was made for, and whether its pixels lie
    // turned in the texture.
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public int style;
        public bool flipped;
    }
}
