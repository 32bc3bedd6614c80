using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // How a texture fills the rectangle it is drawn into.
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2,
    }

    // The GUI's shared state and its basic controls: labels, textures, boxes, buttons, toggles,
    // toolbars and selection grids.
    public partial class GUI
    {
        static float s_ScrollStepSize = 10f;
        static int s_ScrollControlID;
        static GUISkin s_Skin;
        static int s_KeyboardTextField = -1;
        static readonly int s_BoxHash = GUIConstants.BoxHintName.GetHashCode();
        static readonly int s_RepeatButtonHash = GUIConstants.RepeatButtonHintName.GetHashCode();
        static readonly int s_ToggleHash = GUIConstants.ToggleHintName.GetHashCode();
        static readonly int s_ButtonGridHash = GUIConstants.ButtonGridHintName.GetHashCode();
        static readonly int s_SliderHash = GUIConstants.SliderHintName.GetHashCode();
        static readonly int s_BeginGroupHash = GUIConstants.BeginGroupHintName.GetHashCode();
        static readonly int s_ScrollviewHash = GUIConstants.ScrollViewHintName.GetHashCode();
        static DateTime s_NextScrollStepTime = DateTime.Now;
        static int s_ScrollTroughSide;
        static Rect s_ToolTipRect;

        internal static float scrollStepSize { get { return s_ScrollStepSize; } set { s_ScrollStepSize = value; } }
        internal static int scrollControlID { get { return s_ScrollControlID; } set { s_ScrollControlID = value; } }
        internal static int keyboardTextField { get { return s_KeyboardTextField; } set { s_KeyboardTextField = value; } }
        internal static int boxHint { get { return s_BoxHash; } }
        internal static int repeatButtonHint { get { return s_RepeatButtonHash; } }
        internal static int toggleHint { get { return s_ToggleHash; } }
        internal static int buttonGridHint { get { return s_ButtonGridHash; } }
        internal static int sliderHint { get { return s_SliderHash; } }
        internal static int groupHint { get { return s_BeginGroupHash; } }
        internal static int scrollViewHint { get { return s_ScrollviewHash; } }
        internal static DateTime nextScrollStepTime { get { return s_NextScrollStepTime; } set { s_NextScrollStepTime = value; } }
        internal static int scrollTroughSide { get { return s_ScrollTroughSide; } set { s_ScrollTroughSide = value; } }
        internal static Rect tooltipRect { get { return s_ToolTipRect; } set { s_ToolTipRect = value; } }

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckGUIDepth();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckGUIDepth();
                DoSetSkin(value);
            }
        }

        // A null or destroyed skin gives the default skin.
        static void DoSetSkin(GUISkin value)
        {
            if (!value)
                value = GUIUtility.GetDefaultSkin();
            s_Skin = value;
            if (value)
                value.MakeCurrent();
        }

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        public static string tooltip
        {
            get { return Internal_GetTooltip() ?? string.Empty; }
            set { Internal_SetTooltip(value); }
        }

        internal static string mouseTooltip
        {
            get { return Internal_GetMouseTooltip(); }
        }

        // ---- labels
        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            DoLabel(position, content, style.m_Ptr);
        }

        internal static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        // ---- textures
        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (!image)
            {
                Debug.LogWarning("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0f)
                imageAspect = (float)image.width / (float)image.height;
            Material material = alphaBlend ? blendMaterial : blitMaterial;
            Rect screenRect, sourceRect;
            if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, out screenRect, out sourceRect))
                return;
            Graphics.DrawTexture(screenRect, image, sourceRect, 0, 0, 0, 0, color, material);
        }

        // The screen and texture rectangles of a texture of that aspect fitted into the position.
        internal static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, out Rect outScreenRect,
                                                         out Rect outSourceRect)
        {
            outScreenRect = default(Rect);
            outSourceRect = default(Rect);
            float destAspect = position.width / position.height;
            float s;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    outScreenRect = position;
                    outSourceRect = new Rect(0, 0, 1, 1);
                    return true;
                case ScaleMode.ScaleAndCrop:
                    outScreenRect = position;
                    if (imageAspect < destAspect)
                    {
                        s = imageAspect / destAspect;
                        outSourceRect = new Rect(0f, (1f - s) * 0.5f, 1f, s);
                    }
                    else
                    {
                        s = destAspect / imageAspect;
                        outSourceRect = new Rect(0.5f - s * 0.5f, 0f, s, 1f);
                    }
                    return true;
                case ScaleMode.ScaleToFit:
                    if (imageAspect < destAspect)
                    {
                        s = imageAspect / destAspect;
                        outScreenRect = new Rect(position.xMin + position.width * (1f - s) * 0.5f, position.yMin, s * position.width, position.height);
                    }
                    else
                    {
                        s = destAspect / imageAspect;
                        outScreenRect = new Rect(position.xMin, position.yMin + position.height * (1f - s) * 0.5f, position.width, s * position.height);
                    }
                    outSourceRect = new Rect(0, 0, 1, 1);
                    return true;
            }
            return false;
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Material material = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(position, image, texCoords, 0, 0, 0, 0, color, material);
        }

        // ---- box
        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckGUIDepth();
            int id = GUIUtility.GetControlID(s_BoxHash, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        // ---- buttons
        public static bool Button(Rect position, string text) { return DoButton(position, GUIContent.Temp(text), s_Skin.button.m_Ptr); }
        public static bool Button(Rect position, Texture image) { return DoButton(position, GUIContent.Temp(image), s_Skin.button.m_Ptr); }
        public static bool Button(Rect position, GUIContent content) { return DoButton(position, content, s_Skin.button.m_Ptr); }
        public static bool Button(Rect position, string text, GUIStyle style) { return DoButton(position, GUIContent.Temp(text), style.m_Ptr); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return DoButton(position, GUIContent.Temp(image), style.m_Ptr); }
        public static bool Button(Rect position, GUIContent content, GUIStyle style) { return DoButton(position, content, style.m_Ptr); }

        static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

        // True while held with the pointer over it, once per repaint, and when released over it.
        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckGUIDepth();
            int id = GUIUtility.GetControlID(s_RepeatButtonHash, focusType, position);
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        e.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    e.Use();
                    return position.Contains(e.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(e.mousePosition);
            }
            return false;
        }

        // ---- toggle
        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(image), style); }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, GUIUtility.GetControlID(s_ToggleHash, FocusType.Native, position), value, content, style.m_Ptr);
        }

        public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        // ---- toolbar and selection grid
        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] content) { return Toolbar(position, selected, content, s_Skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }

        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            GUIStyle firstStyle, midStyle, lastStyle;
            FindStyles(ref style, out firstStyle, out midStyle, out lastStyle,
                       GUIConstants.ToolbarFirstSuffix, GUIConstants.ToolbarMiddleSuffix, GUIConstants.ToolbarLastSuffix);
            return DoButtonGrid(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }

        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        // The first, middle and last styles: the style's name with each suffix in the current skin,
        // the middle falling back to the style and the ends to the middle.
        internal static void FindStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle, out GUIStyle lastStyle,
                                        string first, string mid, string last)
        {
            if (style == null)
                style = s_Skin.button;
            string baseName = style.name;
            midStyle = s_Skin.FindStyle(baseName + mid) ?? style;
            firstStyle = s_Skin.FindStyle(baseName + first) ?? midStyle;
            lastStyle = s_Skin.FindStyle(baseName + last) ?? midStyle;
        }

        internal static int CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(firstStyle.margin.right, lastStyle.margin.left);
            int internalSpace = Mathf.Max(midStyle.margin.left, midStyle.margin.right);
            return Mathf.Max(firstStyle.margin.right, midStyle.margin.left) + Mathf.Max(midStyle.margin.right, lastStyle.margin.left) +
                   internalSpace * (xCount - 3);
        }

        static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style, GUIStyle firstStyle,
                                GUIStyle midStyle, GUIStyle lastStyle)
        {
            GUIUtility.CheckGUIDepth();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarning("You are trying to create a SelectionGrid with zero or less elements to be displayed in the horizontal direction. Set xCount to a positive value.");
                return selected;
            }
            int id = GUIUtility.GetControlID(s_ButtonGridHash, FocusType.Native, position);
            int rows = count / xCount;
            if (count % xCount != 0)
                ++rows;
            float horizontalSpacing = CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
            float verticalSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - horizontalSpacing) / xCount;
            float elemHeight = (position.height - verticalSpacing) / rows;
            if (style.fixedWidth != 0f)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0f)
                elemHeight = style.fixedHeight;

            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
                        if (GetButtonGridMouseSelection(rects, e.mousePosition, true) != -1)
                        {
                            GUIUtility.hotControl = id;
                            e.Use();
                        }
                    }
                    break;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        e.Use();
                    break;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl == id)
                    {
                        GUIUtility.hotControl = 0;
                        e.Use();
                        Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
                        int released = GetButtonGridMouseSelection(rects, e.mousePosition, true);
                        changed = true;
                        return released;
                    }
                    break;
                case EventType.Repaint:
                    DrawButtonGrid(position, selected, contents, count, xCount, elemWidth, elemHeight, id, style, firstStyle, midStyle, lastStyle);
                    break;
            }
            return selected;
        }

        static void DrawButtonGrid(Rect position, int selected, GUIContent[] contents, int count, int xCount, float elemWidth, float elemHeight,
                                   int id, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            Event e = Event.current;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle, false);
            int hot = GUIUtility.hotControl;
            int hovered = GetButtonGridMouseSelection(rects, e.mousePosition, id == hot);
            bool pointerInside = position.Contains(e.mousePosition);
            GUIUtility.mouseUsed = GUIUtility.mouseUsed || pointerInside;
            bool isEnabled = enabled;
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; ++i)
            {
                GUIStyle elementStyle = midStyle;
                if (i == 0)
                    elementStyle = firstStyle;
                if (i == count - 1)
                    elementStyle = lastStyle;
                if (count == 1)
                    elementStyle = style;
                if (i == selected)
                {
                    selectedStyle = elementStyle;
                    continue;
                }
                bool isHover = i == hovered && (isEnabled || id == hot) && (id == hot || hot == 0);
                elementStyle.Draw(rects[i], contents[i], isHover, id == hot && isEnabled, false, false);
            }
            if (selected >= 0 && selected < count)
            {
                bool isHover = selected == hovered && (isEnabled || id == hot) && (id == hot || hot == 0);
                selectedStyle.Draw(rects[selected], contents[selected], isHover, id == hot, true, false);
            }
            if (hovered >= 0)
                tooltip = contents[hovered].tooltip;
            GUIClip.Pop();
        }

        // The element rectangles, left to right and top to bottom, on whole-pixel columns.
        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight, GUIStyle style,
                                              GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle, bool addBorders)
        {
            int column = 0;
            float x = position.xMin, y = position.yMin;
            GUIStyle marginStyle = count > 1 ? firstStyle : style;
            Rect[] rects = new Rect[count];
            for (int i = 0; i < count; ++i)
            {
                Rect element = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    element = marginStyle.margin.Add(element);
                element.width = Mathf.Round(element.x + element.width) - Mathf.Round(element.x);
                element.x = Mathf.Round(element.x);
                rects[i] = element;
                GUIStyle nextStyle = i == count - 2 ? lastStyle : midStyle;
                x += elemWidth + Mathf.Max(marginStyle.margin.right, nextStyle.margin.left);
                if (++column >= xCount)
                {
                    column = 0;
                    y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                    x = position.xMin;
                }
            }
            return rects;
        }

        // The element under the point; with find-nearest, else the closest one (the earliest of
        // equal distances).
        internal static int GetButtonGridMouseSelection(Rect[] buttonRects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < buttonRects.Length; ++i)
            {
                if (buttonRects[i].Contains(mousePos))
                    return i;
            }
            if (!findNearest)
                return -1;
            float best = 10000000f;
            int nearest = -1;
            for (int i = 0; i < buttonRects.Length; ++i)
            {
                Rect r = buttonRects[i];
                Vector2 clamped = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - clamped).sqrMagnitude;
                if (distance < best)
                {
                    nearest = i;
                    best = distance;
                }
            }
            return nearest;
        }
    }
}
