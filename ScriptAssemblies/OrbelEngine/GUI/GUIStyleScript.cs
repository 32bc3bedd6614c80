using System;

namespace OrbelEngine
{
    // Where a style puts a content's image beside its text.
    public enum ImagePosition
    {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageOnly = 2,
        TextOnly = 3,
    }

    public sealed partial class GUIStyleState
    {
        public Texture2D background
        {
            get { return GetBackgroundInternal(); }
            set { SetBackgroundInternal(value); }
        }
    }

    public sealed partial class RectOffset
    {
        public override string ToString()
        {
            return StringFormatHelper.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
        }
    }

    // The script half of a style: the state and offset views, the drawing overloads, the cursor
    // blink and the lookup of a style by name through the current skin.
    public sealed partial class GUIStyle
    {
        const int kNormal = 0, kHover = 1, kActive = 2, kFocused = 3, kOnNormal = 4, kOnHover = 5, kOnActive = 6, kOnFocused = 7;
        const int kBorder = 0, kMargin = 1, kPadding = 2, kOverflow = 3;

        static GUIStyle s_None;
        public static bool showKeyboardFocus = true;

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        void SetState(int index, GUIStyleState value)
        {
            AssignStyleState(index, value.m_Ptr);
        }

        void SetOffset(int index, RectOffset value)
        {
            AssignRectOffset(index, value.m_Ptr);
        }

        public GUIStyleState normal { get { return GetState(kNormal); } set { SetState(kNormal, value); } }
        public GUIStyleState hover { get { return GetState(kHover); } set { SetState(kHover, value); } }
        public GUIStyleState active { get { return GetState(kActive); } set { SetState(kActive, value); } }
        public GUIStyleState focused { get { return GetState(kFocused); } set { SetState(kFocused, value); } }
        public GUIStyleState onNormal { get { return GetState(kOnNormal); } set { SetState(kOnNormal, value); } }
        public GUIStyleState onHover { get { return GetState(kOnHover); } set { SetState(kOnHover, value); } }
        public GUIStyleState onActive { get { return GetState(kOnActive); } set { SetState(kOnActive, value); } }
        public GUIStyleState onFocused { get { return GetState(kOnFocused); } set { SetState(kOnFocused, value); } }

        public RectOffset border { get { return GetOffset(kBorder); } set { SetOffset(kBorder, value); } }
        public RectOffset margin { get { return GetOffset(kMargin); } set { SetOffset(kMargin, value); } }
        public RectOffset padding { get { return GetOffset(kPadding); } set { SetOffset(kPadding, value); } }
        public RectOffset overflow { get { return GetOffset(kOverflow); } set { SetOffset(kOverflow, value); } }

        public Vector2 clipOffset { get { return Internal_clipOffset; } set { Internal_clipOffset = value; } }

        public Font font
        {
            get { return GetFontInternal(); }
            set { SetFontInternal(value); }
        }

        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); }
        }

        public bool isHeightDependentOnWidth
        {
            get { return fixedHeight == 0f && wordWrap && imagePosition != (int)ImagePosition.ImageOnly; }
        }

        void DrawWith(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.target = m_Ptr;
            arguments.position = position;
            arguments.isHover = isHover ? 1 : 0;
            arguments.isActive = isActive ? 1 : 0;
            arguments.on = on ? 1 : 0;
            arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
            Internal_Draw(content, ref arguments);
        }

        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            DrawWith(position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, string text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            DrawWith(position, GUIContent.Temp(text), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, Texture image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            DrawWith(position, GUIContent.Temp(image), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            DrawWith(position, content, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            if (content == null)
            {
                Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
                return;
            }
            INTERNAL_CALL_Internal_Draw2(m_Ptr, ref position, content, controlID, on);
        }

        internal void DrawPrefixLabel(Rect position, GUIContent content, int controlID)
        {
            if (content == null)
            {
                Debug.LogError("Style.DrawPrefixLabel may not be called with GUIContent that is null.");
                return;
            }
            INTERNAL_CALL_Internal_DrawPrefixLabel(m_Ptr, ref position, content, controlID, false);
        }

        // Visible in the first half of each period of the skin's flash speed, counted from the last
        // press or key; always visible at speed 0.
        static Color CursorColor()
        {
            return CursorColor(GUI.skin.settings, Time.realtimeSinceStartup, Internal_GetCursorFlashOffset());
        }

        internal static Color CursorColor(GUISettings settings, float now, float flashOffset)
        {
            Color color = new Color(0, 0, 0, 0);
            float speed = settings.cursorFlashSpeed;
            float phase = (float)(((double)now - flashOffset) % speed / speed);
            if (speed == 0f || phase < 0.5f)
                color = settings.cursorColor;
            return color;
        }

        public void DrawCursor(Rect position, GUIContent content, int controlID, int Character)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Color cursorColor = CursorColor();
            INTERNAL_CALL_Internal_DrawCursor(m_Ptr, ref position, content, Character, ref cursorColor);
        }

        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                          int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter,
                                            int lastSelectedCharacter, bool drawSelectionAsComposition)
        {
            Color cursorColor = CursorColor();
            Event e = Event.current;
            Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.target = m_Ptr;
            arguments.position = position;
            arguments.firstPos = firstSelectedCharacter;
            arguments.lastPos = lastSelectedCharacter;
            arguments.cursorColor = cursorColor;
            arguments.selectionColor = GUI.skin.settings.selectionColor;
            arguments.isHover = position.Contains(e.mousePosition) ? 1 : 0;
            arguments.isActive = controlID == GUIUtility.hotControl ? 1 : 0;
            arguments.on = 0;
            arguments.hasKeyboardFocus = controlID == GUIUtility.keyboardControl && showKeyboardFocus ? 1 : 0;
            arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
            Internal_DrawWithTextSelection(content, ref arguments);
        }

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 result;
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content, cursorStringIndex, out result);
            return result;
        }

        // GetCursorPixelPosition of every index from 0 to the array's length - 1, from one layout.
        internal void GetCursorPixelPositions(Rect position, GUIContent content, Vector2[] positions)
        {
            INTERNAL_CALL_Internal_GetCursorPixelPositions(m_Ptr, ref position, content, positions);
        }

        internal void GetLayout(out GUIStyleLayout layout)
        {
            Internal_GetLayout(m_Ptr, out layout);
        }

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content, ref cursorPixelPosition);
        }

        internal int GetNumCharactersThatFitWithinWidth(string text, float width)
        {
            return Internal_GetNumCharactersThatFitWithinWidth(m_Ptr, text, width);
        }

        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 result;
            Internal_CalcSize(m_Ptr, content, out result);
            return result;
        }

        // The content's size grown by the padding and rounded up, unless the style fixes it.
        public Vector2 CalcScreenSize(Vector2 contentSize)
        {
            RectOffset pad = padding;
            float width = fixedWidth != 0f ? fixedWidth : Mathf.Ceil((float)((double)contentSize.x + pad.left + pad.right));
            float height = fixedHeight != 0f ? fixedHeight : Mathf.Ceil((float)((double)contentSize.y + pad.top + pad.bottom));
            return new Vector2(width, height);
        }

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(m_Ptr, content, width);
        }

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(m_Ptr, content, out minWidth, out maxWidth);
        }

        // A style by name from the current skin; without one, the error style.
        public static implicit operator GUIStyle(string str)
        {
            if (GUISkin.current == null)
            {
                Debug.LogError("Unable to use a named GUIStyle without a current skin. Most likely you need to move your GUIStyle initialization code to OnGUI");
                return GUISkin.error;
            }
            return GUISkin.current.GetStyle(str);
        }

        public override string ToString()
        {
            return StringFormatHelper.Format("GUIStyle '{0}'", name);
        }
    }
}
