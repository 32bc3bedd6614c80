using System;
using System.Collections.Generic;
using OrbelEngineInternal;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // One vertex of UI geometry, 24 bytes: position, colour, first texture coordinate.
    [StructLayout(LayoutKind.Sequential)]
    public struct UIVertex
    {
        public Vector3 position;
        public Color32 color;
        public Vector2 uv;
    }

    // Where a generated character's cursor stands and how wide the character is.
    [StructLayout(LayoutKind.Sequential)]
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }

    // A generated line: its first character and its height.
    [StructLayout(LayoutKind.Sequential)]
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }

    // What a text is laid out with. Two settings are equal when they would give the same layout:
    // colours equal as 8-bit colours, vectors approximately equal, the same font object.
    public struct TextGenerationSettings
    {
        public Color color;
        public int fontSize;
        public int fontStyle;
        public bool richText;
        public int textAnchor;
        public int sizingMode;
        public Vector2 extents;
        public Vector2 pivot;
        public Font font;

        public bool Equals(TextGenerationSettings other)
        {
            return SameAs8Bit(color, other.color) && fontSize == other.fontSize && fontStyle == other.fontStyle
                   && richText == other.richText && textAnchor == other.textAnchor && sizingMode == other.sizingMode
                   && Approximately(extents, other.extents) && Approximately(pivot, other.pivot) && font == other.font;
        }

        public override bool Equals(object other)
        {
            return other is TextGenerationSettings && Equals((TextGenerationSettings)other);
        }

        // Equal settings may differ in their floats, so only the exact fields are hashed.
        public override int GetHashCode()
        {
            return fontSize ^ (fontStyle << 8) ^ (textAnchor << 16) ^ (sizingMode << 24) ^ (richText ? 1 << 30 : 0);
        }

        static bool SameAs8Bit(Color a, Color b)
        {
            return Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b) && Byte(a.a) == Byte(b.a);
        }

        // Limited to 0..1 (not-a-number counts as 0), times 255, truncated.
        static int Byte(float channel)
        {
            float limited = channel > 0f ? (channel < 1f ? channel : 1f) : 0f;
            return (int)(limited * 255f);
        }

        static bool Approximately(Vector2 a, Vector2 b)
        {
            return Mathf.Approximately(a.x, b.x) && Mathf.Approximately(a.y, b.y);
        }
    }

    // A text laid out into UI geometry: the script object owns the native generator (its first
    // field). A population equal to the last one is skipped; each result list is copied from the
    // native side at most once per population, when first read.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class TextGenerator : IDisposable
    {
        internal IntPtr m_Ptr;
        string m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        readonly BufferList<UIVertex> m_Verts;
        readonly BufferList<UICharInfo> m_Characters;
        readonly BufferList<UILineInfo> m_Lines;
        bool m_VertsFilled;
        bool m_CharactersFilled;
        bool m_LinesFilled;

        internal const string kFontOverridesWarning = "Font size and style overrides are only supported for dynamic fonts.";
        internal const string kSizingModeWarning = "Sizing modes that search the font size are only supported for dynamic fonts; the text is laid out once.";

        internal const string kUnknownSizingModeWarning = "Sizing mode {0} is not one of 0 to 4; the text is laid out with mode 0.";

        public TextGenerator() : this(50)
        {
        }

        // Room for initialCapacity characters: four vertices each, plus one character's worth.
        public TextGenerator(int initialCapacity)
        {
            m_Verts = new BufferList<UIVertex>((initialCapacity + 1) * 4);
            m_Characters = new BufferList<UICharInfo>(initialCapacity + 1);
            m_Lines = new BufferList<UILineInfo>(20);
            Init();
        }

        // The native generator is a main-thread object: the finaliser queues its release.
        ~TextGenerator()
        {
            MainThreadReleaseQueue.Enqueue(() => Dispose());
        }

        void IDisposable.Dispose()
        {
            Dispose();
        }

        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (m_HasGenerated && str == m_LastString && settings.Equals(m_LastSettings))
                return false;
            return PopulateAlways(str, settings);
        }

        public bool PopulateAlways(string str, TextGenerationSettings settings)
        {
            m_LastString = str;
            m_HasGenerated = true;
            m_VertsFilled = m_CharactersFilled = m_LinesFilled = false;
            m_LastSettings = settings;
            TextGenerationSettings s = ValidatedSettings(settings);
            return INTERNAL_CALL_Populate_Internal(this, str, s.font, ref s.color, s.fontSize, s.fontStyle, s.richText,
                                                   s.sizingMode, s.textAnchor, ref s.extents, ref s.pivot);
        }

        // A font that is not dynamic has one size and style, and the sizing modes that search for
        // a size (2 to 4) need one that is: those requests are dropped with a warning.
        // A mode outside 0 to 4 means nothing to the native generator: it becomes 0, with a warning.
        TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
        {
            if (settings.sizingMode < 0 || settings.sizingMode > 4)
            {
                Debug.LogWarning(string.Format(kUnknownSizingModeWarning, settings.sizingMode));
                settings.sizingMode = 0;
            }
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != 0)
            {
                Debug.LogWarning(kFontOverridesWarning);
                settings.fontSize = 0;
                settings.fontStyle = 0;
            }
            if (settings.sizingMode >= 2 && settings.sizingMode <= 4)
            {
                Debug.LogWarning(kSizingModeWarning);
                settings.sizingMode = 0;
            }
            return settings;
        }

        public void Invalidate()
        {
            m_HasGenerated = false;
        }

        public IList<UIVertex> verts
        {
            get
            {
                if (!m_VertsFilled)
                {
                    m_Verts.ResizeDiscarding(vertexCount);
                    GetVerts(m_Verts.Storage);
                    m_VertsFilled = true;
                }
                return m_Verts;
            }
        }

        public IList<UICharInfo> characters
        {
            get
            {
                if (!m_CharactersFilled)
                {
                    m_Characters.ResizeDiscarding(characterCount);
                    GetCharacters(m_Characters.Storage);
                    m_CharactersFilled = true;
                }
                return m_Characters;
            }
        }

        public IList<UILineInfo> lines
        {
            get
            {
                if (!m_LinesFilled)
                {
                    m_Lines.ResizeDiscarding(lineCount);
                    GetLines(m_Lines.Storage);
                    m_LinesFilled = true;
                }
                return m_Lines;
            }
        }

        public Vector2 generatedSize
        {
            get
            {
                Rect extents = rectExtents;
                return new Vector2(extents.width, extents.height);
            }
        }
    }
}
