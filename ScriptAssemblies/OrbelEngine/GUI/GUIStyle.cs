using System;
using System.Runtime.InteropServices;

namespace OrbelEngine
{
    // One interaction state of a style: its background and text colour. A state made with `new`
    // owns its native record; one a style hands out borrows the style's own slot and keeps the
    // style alive while it is used.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GUIStyleState
    {
        [NonSerialized] internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;

        public GUIStyleState()
        {
            Init();
        }

        internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        ~GUIStyleState()
        {
            if (m_SourceStyle == null)
                OrbelEngineInternal.MainThreadReleaseQueue.Enqueue(Cleanup);
        }
    }

    // Four pixel widths around a rectangle (borders, margins, padding, overflow); owned or
    // borrowed from a style as the states are.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class RectOffset
    {
        [NonSerialized] internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;

        public RectOffset()
        {
            Init();
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        ~RectOffset()
        {
            if (m_SourceStyle == null)
                OrbelEngineInternal.MainThreadReleaseQueue.Enqueue(Cleanup);
        }

        public Rect Add(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Add(this, ref rect, out result);
            return result;
        }

        public Rect Remove(Rect rect)
        {
            Rect result;
            INTERNAL_CALL_Remove(this, ref rect, out result);
            return result;
        }
    }

    // How one kind of control looks: a native style record this object owns. Its states and
    // offsets are handed out as wrappers over the style's own slots, made on first use.
    [Serializable]
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GUIStyle
    {
        [NonSerialized] internal IntPtr m_Ptr;
        [NonSerialized] GUIStyleState[] m_States;
        [NonSerialized] RectOffset[] m_Offsets;

        public GUIStyle()
        {
            Init();
        }

        public GUIStyle(GUIStyle other)
        {
            InitCopy(other);
        }

        // Records are freed on the main thread, where the GUI may be drawing with them.
        ~GUIStyle()
        {
            OrbelEngineInternal.MainThreadReleaseQueue.Enqueue(Cleanup);
        }

        // Slot 0 to 7: normal, hover, active, focused, then their "on" forms.
        internal GUIStyleState GetState(int index)
        {
            if (m_States == null)
                m_States = new GUIStyleState[8];
            if (m_States[index] == null)
                m_States[index] = new GUIStyleState(this, GetStyleStatePtr(index));
            return m_States[index];
        }

        // Slot 0 to 3: border, margin, padding, overflow.
        internal RectOffset GetOffset(int index)
        {
            if (m_Offsets == null)
                m_Offsets = new RectOffset[4];
            if (m_Offsets[index] == null)
                m_Offsets[index] = new RectOffset(this, GetRectOffsetPtr(index));
            return m_Offsets[index];
        }
    }
}

namespace OrbelEngine
{
    // The arguments of a style's draw calls, passed by reference as one record.
    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawArguments
    {
        public IntPtr target;
        public Rect position;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
    }

    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawWithTextSelectionArguments
    {
        public IntPtr target;
        public Rect position;
        public int firstPos;
        public int lastPos;
        public Color cursorColor;
        public Color selectionColor;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
        public int drawSelectionAsComposition;
    }

    // What a style's text layout reads from the style: the font (its instance ID), size and
    // style, the alignment, image position, wrapping, rich text, padding, fixed sizes, the
    // content and clip offsets, and whether the font has kerning pairs. Two equal records lay a
    // text out the same.
    [StructLayout(LayoutKind.Sequential)]
    internal struct GUIStyleLayout
    {
        public int font;
        public int fontSize;
        public int fontStyle;
        public int alignment;
        public int imagePosition;
        public int wordWrap;
        public int richText;
        public int paddingLeft;
        public int paddingRight;
        public int paddingTop;
        public int paddingBottom;
        public float fixedWidth;
        public float fixedHeight;
        public Vector2 contentOffset;
        public Vector2 clipOffset;
        public int kerning;

        public bool Same(ref GUIStyleLayout o)
        {
            return font == o.font && fontSize == o.fontSize && fontStyle == o.fontStyle && alignment == o.alignment &&
                   imagePosition == o.imagePosition && wordWrap == o.wordWrap && richText == o.richText &&
                   paddingLeft == o.paddingLeft && paddingRight == o.paddingRight && paddingTop == o.paddingTop &&
                   paddingBottom == o.paddingBottom && fixedWidth == o.fixedWidth && fixedHeight == o.fixedHeight &&
                   contentOffset.x == o.contentOffset.x && contentOffset.y == o.contentOffset.y &&
                   clipOffset.x == o.clipOffset.x && clipOffset.y == o.clipOffset.y && kerning == o.kerning;
        }
    }
}
