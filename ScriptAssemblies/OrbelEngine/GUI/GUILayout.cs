using System;

namespace OrbelEngine
{
    // Controls that place themselves: each asks the automatic layout for its rectangle and runs
    // the GUI control of the same name in it.
    public partial class GUILayout
    {
        // The texts measured for the sliders and scroll bars, which have no content of their own.
        const string kHorizontalSample = "mmmm";
        const string kVerticalSliderSample = "\n\n\n\n\n";
        const string kVerticalScrollbarSample = "\n\n\n\n";

        static GUISkin Skin { get { return GUI.skin; } }

        static Rect Request(GUIContent content, GUIStyle style, GUILayoutHint[] options)
        {
            return GUILayoutUtility.GetRect(content, style, options);
        }

        public static void Label(string text, params GUILayoutHint[] options) { Label(GUIContent.Temp(text), Skin.label, options); }
        public static void Label(Texture image, params GUILayoutHint[] options) { Label(GUIContent.Temp(image), Skin.label, options); }
        public static void Label(GUIContent content, params GUILayoutHint[] options) { Label(content, Skin.label, options); }
        public static void Label(string text, GUIStyle style, params GUILayoutHint[] options) { Label(GUIContent.Temp(text), style, options); }
        public static void Label(Texture image, GUIStyle style, params GUILayoutHint[] options) { Label(GUIContent.Temp(image), style, options); }

        public static void Label(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            GUI.Label(Request(content, style, options), content, style);
        }

        public static void Box(string text, params GUILayoutHint[] options) { Box(GUIContent.Temp(text), Skin.box, options); }
        public static void Box(Texture image, params GUILayoutHint[] options) { Box(GUIContent.Temp(image), Skin.box, options); }
        public static void Box(GUIContent content, params GUILayoutHint[] options) { Box(content, Skin.box, options); }
        public static void Box(string text, GUIStyle style, params GUILayoutHint[] options) { Box(GUIContent.Temp(text), style, options); }
        public static void Box(Texture image, GUIStyle style, params GUILayoutHint[] options) { Box(GUIContent.Temp(image), style, options); }

        public static void Box(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            GUI.Box(Request(content, style, options), content, style);
        }

        public static bool Button(string text, params GUILayoutHint[] options) { return Button(GUIContent.Temp(text), Skin.button, options); }
        public static bool Button(Texture image, params GUILayoutHint[] options) { return Button(GUIContent.Temp(image), Skin.button, options); }
        public static bool Button(GUIContent content, params GUILayoutHint[] options) { return Button(content, Skin.button, options); }
        public static bool Button(string text, GUIStyle style, params GUILayoutHint[] options) { return Button(GUIContent.Temp(text), style, options); }
        public static bool Button(Texture image, GUIStyle style, params GUILayoutHint[] options) { return Button(GUIContent.Temp(image), style, options); }

        public static bool Button(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            return GUI.Button(Request(content, style, options), content, style);
        }

        public static bool RepeatButton(string text, params GUILayoutHint[] options) { return RepeatButton(GUIContent.Temp(text), Skin.button, options); }
        public static bool RepeatButton(Texture image, params GUILayoutHint[] options) { return RepeatButton(GUIContent.Temp(image), Skin.button, options); }
        public static bool RepeatButton(GUIContent content, params GUILayoutHint[] options) { return RepeatButton(content, Skin.button, options); }
        public static bool RepeatButton(string text, GUIStyle style, params GUILayoutHint[] options) { return RepeatButton(GUIContent.Temp(text), style, options); }
        public static bool RepeatButton(Texture image, GUIStyle style, params GUILayoutHint[] options) { return RepeatButton(GUIContent.Temp(image), style, options); }

        public static bool RepeatButton(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            return GUI.RepeatButton(Request(content, style, options), content, style);
        }

        public static string TextField(string text, params GUILayoutHint[] options) { return DoTextField(text, -1, false, Skin.textField, options); }
        public static string TextField(string text, int maxLength, params GUILayoutHint[] options) { return DoTextField(text, maxLength, false, Skin.textField, options); }
        public static string TextField(string text, GUIStyle style, params GUILayoutHint[] options) { return DoTextField(text, -1, false, style, options); }
        // This overload is multi-line, as every text area is.
        public static string TextField(string text, int maxLength, GUIStyle style, params GUILayoutHint[] options) { return DoTextField(text, maxLength, true, style, options); }

        public static string TextArea(string text, params GUILayoutHint[] options) { return DoTextField(text, -1, true, Skin.textArea, options); }
        public static string TextArea(string text, int maxLength, params GUILayoutHint[] options) { return DoTextField(text, maxLength, true, Skin.textArea, options); }
        public static string TextArea(string text, GUIStyle style, params GUILayoutHint[] options) { return DoTextField(text, -1, true, style, options); }
        public static string TextArea(string text, int maxLength, GUIStyle style, params GUILayoutHint[] options) { return DoTextField(text, maxLength, true, style, options); }

        // The field is measured with the text being composed while it has the keyboard focus.
        static string DoTextField(string text, int maxLength, bool multiline, GUIStyle style, GUILayoutHint[] options)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            GUIContent content = GUIContent.Temp(text);
            if (GUIUtility.keyboardControl == id)
                content = GUIContent.Temp(text + (Input.compositionString ?? string.Empty));
            Rect rect = Request(content, style, options);
            content.text = text;
            GUI.DoTextField(rect, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static string PasswordField(string password, char maskChar, params GUILayoutHint[] options) { return PasswordField(password, maskChar, -1, Skin.textField, options); }
        public static string PasswordField(string password, char maskChar, int maxLength, params GUILayoutHint[] options) { return PasswordField(password, maskChar, maxLength, Skin.textField, options); }
        public static string PasswordField(string password, char maskChar, GUIStyle style, params GUILayoutHint[] options) { return PasswordField(password, maskChar, -1, style, options); }

        // Measured with the skin's field style whatever style draws it.
        public static string PasswordField(string password, char maskChar, int maxLength, GUIStyle style, params GUILayoutHint[] options)
        {
            GUIContent shown = GUIContent.Temp(GUI.PasswordFieldGetStrToShow(password, maskChar));
            Rect rect = Request(shown, Skin.textField, options);
            return GUI.PasswordField(rect, password, maskChar, maxLength, style);
        }

        public static bool Toggle(bool value, string text, params GUILayoutHint[] options) { return Toggle(value, GUIContent.Temp(text), Skin.toggle, options); }
        public static bool Toggle(bool value, Texture image, params GUILayoutHint[] options) { return Toggle(value, GUIContent.Temp(image), Skin.toggle, options); }
        public static bool Toggle(bool value, GUIContent content, params GUILayoutHint[] options) { return Toggle(value, content, Skin.toggle, options); }
        public static bool Toggle(bool value, string text, GUIStyle style, params GUILayoutHint[] options) { return Toggle(value, GUIContent.Temp(text), style, options); }
        public static bool Toggle(bool value, Texture image, GUIStyle style, params GUILayoutHint[] options) { return Toggle(value, GUIContent.Temp(image), style, options); }

        public static bool Toggle(bool value, GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            return GUI.Toggle(Request(content, style, options), value, content, style);
        }

        public static int Toolbar(int selected, string[] texts, params GUILayoutHint[] options) { return Toolbar(selected, GUIContent.Temp(texts), Skin.button, options); }
        public static int Toolbar(int selected, Texture[] images, params GUILayoutHint[] options) { return Toolbar(selected, GUIContent.Temp(images), Skin.button, options); }
        public static int Toolbar(int selected, GUIContent[] contents, params GUILayoutHint[] options) { return Toolbar(selected, contents, Skin.button, options); }
        public static int Toolbar(int selected, string[] texts, GUIStyle style, params GUILayoutHint[] options) { return Toolbar(selected, GUIContent.Temp(texts), style, options); }
        public static int Toolbar(int selected, Texture[] images, GUIStyle style, params GUILayoutHint[] options) { return Toolbar(selected, GUIContent.Temp(images), style, options); }

        // As wide as its widest button times the count plus the margins between the buttons,
        // each measured with the style it is drawn with.
        public static int Toolbar(int selected, GUIContent[] contents, GUIStyle style, params GUILayoutHint[] options)
        {
            GUIStyle firstStyle, midStyle, lastStyle;
            GUI.FindStyles(ref style, out firstStyle, out midStyle, out lastStyle, GUIConstants.ToolbarFirstSuffix,
                           GUIConstants.ToolbarMiddleSuffix, GUIConstants.ToolbarLastSuffix);
            int n = contents.Length;
            GUIStyle current = style, next = style, end = style;
            if (n >= 2)
            {
                current = firstStyle;
                next = midStyle;
                end = lastStyle;
            }
            int margins = current.margin.left;
            Vector2 size = Vector2.zero;
            for (int i = 0; i < n; ++i)
            {
                if (i == n - 2)
                {
                    current = next;
                    next = end;
                }
                if (i == n - 1)
                    current = end;
                Vector2 measured = current.CalcSize(contents[i]);
                size.x = Math.Max(size.x, measured.x);
                size.y = Math.Max(size.y, measured.y);
                margins += i == n - 1 ? current.margin.right : Math.Max(current.margin.right, next.margin.left);
            }
            Rect rect = GUILayoutUtility.GetRect(size.x * n + margins, size.y, style, options);
            return GUI.Toolbar(rect, selected, contents, style);
        }

        public static int SelectionGrid(int selected, string[] texts, int xCount, params GUILayoutHint[] options) { return SelectionGrid(selected, GUIContent.Temp(texts), xCount, Skin.button, options); }
        public static int SelectionGrid(int selected, Texture[] images, int xCount, params GUILayoutHint[] options) { return SelectionGrid(selected, GUIContent.Temp(images), xCount, Skin.button, options); }
        public static int SelectionGrid(int selected, GUIContent[] contents, int xCount, params GUILayoutHint[] options) { return SelectionGrid(selected, contents, xCount, Skin.button, options); }
        public static int SelectionGrid(int selected, string[] texts, int xCount, GUIStyle style, params GUILayoutHint[] options) { return SelectionGrid(selected, GUIContent.Temp(texts), xCount, style, options); }
        public static int SelectionGrid(int selected, Texture[] images, int xCount, GUIStyle style, params GUILayoutHint[] options) { return SelectionGrid(selected, GUIContent.Temp(images), xCount, style, options); }

        public static int SelectionGrid(int selected, GUIContent[] contents, int xCount, GUIStyle style, params GUILayoutHint[] options)
        {
            return GUI.SelectionGrid(GUIGridCell.GetRect(contents, xCount, style, options), selected, contents, xCount, style);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, params GUILayoutHint[] options)
        {
            return HorizontalSlider(value, leftValue, rightValue, Skin.horizontalSlider, Skin.horizontalSliderThumb, options);
        }

        public static float HorizontalSlider(float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb,
                                             params GUILayoutHint[] options)
        {
            Rect rect = Request(GUIContent.Temp(kHorizontalSample), slider, options);
            return GUI.HorizontalSlider(rect, value, leftValue, rightValue, slider, thumb);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue, params GUILayoutHint[] options)
        {
            return VerticalSlider(value, topValue, bottomValue, Skin.verticalSlider, Skin.verticalSliderThumb, options);
        }

        public static float VerticalSlider(float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb,
                                           params GUILayoutHint[] options)
        {
            Rect rect = Request(GUIContent.Temp(kVerticalSliderSample), slider, options);
            return GUI.VerticalSlider(rect, value, topValue, bottomValue, slider, thumb);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue, params GUILayoutHint[] options)
        {
            return HorizontalScrollbar(value, size, leftValue, rightValue, Skin.horizontalScrollbar, options);
        }

        public static float HorizontalScrollbar(float value, float size, float leftValue, float rightValue, GUIStyle style,
                                                params GUILayoutHint[] options)
        {
            Rect rect = Request(GUIContent.Temp(kHorizontalSample), style, options);
            return GUI.HorizontalScrollbar(rect, value, size, leftValue, rightValue, style);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue, params GUILayoutHint[] options)
        {
            return VerticalScrollbar(value, size, topValue, bottomValue, Skin.verticalScrollbar, options);
        }

        public static float VerticalScrollbar(float value, float size, float topValue, float bottomValue, GUIStyle style,
                                              params GUILayoutHint[] options)
        {
            Rect rect = Request(GUIContent.Temp(kVerticalScrollbarSample), style, options);
            return GUI.VerticalScrollbar(rect, value, size, topValue, bottomValue, style);
        }

        // A fixed gap along the current stack.
        public static void Space(float pixels)
        {
            GUIUtility.CheckGUIDepth();
            if (GUILayoutUtility.current.rootStack.isVertical)
                GUILayoutUtility.GetRect(0f, pixels, GUILayoutUtility.spaceStyle, Height(pixels));
            else
                GUILayoutUtility.GetRect(pixels, 0f, GUILayoutUtility.spaceStyle, Width(pixels));
        }

        // A gap taking 10000 stretch shares, so nearly all the spare room of the stack.
        public static void FlexibleSpace()
        {
            GUIUtility.CheckGUIDepth();
            GUILayoutHint hint = GUILayoutUtility.current.rootStack.isVertical ? ExpandHeight(true) : ExpandWidth(true);
            hint.value = 10000;
            GUILayoutUtility.GetRect(0f, 0f, GUILayoutUtility.spaceStyle, hint);
        }

        public static void BeginHorizontal(params GUILayoutHint[] options) { BeginHorizontal(GUIContent.none, GUIStyle.none, options); }
        public static void BeginHorizontal(GUIStyle style, params GUILayoutHint[] options) { BeginHorizontal(GUIContent.none, style, options); }
        public static void BeginHorizontal(string text, GUIStyle style, params GUILayoutHint[] options) { BeginHorizontal(GUIContent.Temp(text), style, options); }
        public static void BeginHorizontal(Texture image, GUIStyle style, params GUILayoutHint[] options) { BeginHorizontal(GUIContent.Temp(image), style, options); }

        public static void BeginHorizontal(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            BeginStack(false, content, style, options);
        }

        public static void EndHorizontal()
        {
            GUILayoutUtility.EndLayoutGroup();
        }

        public static void BeginVertical(params GUILayoutHint[] options) { BeginVertical(GUIContent.none, GUIStyle.none, options); }
        public static void BeginVertical(GUIStyle style, params GUILayoutHint[] options) { BeginVertical(GUIContent.none, style, options); }
        public static void BeginVertical(string text, GUIStyle style, params GUILayoutHint[] options) { BeginVertical(GUIContent.Temp(text), style, options); }
        public static void BeginVertical(Texture image, GUIStyle style, params GUILayoutHint[] options) { BeginVertical(GUIContent.Temp(image), style, options); }

        public static void BeginVertical(GUIContent content, GUIStyle style, params GUILayoutHint[] options)
        {
            BeginStack(true, content, style, options);
        }

        public static void EndVertical()
        {
            GUILayoutUtility.EndLayoutGroup();
        }

        // A group draws its box only when it has a style or a content of its own.
        static void BeginStack(bool vertical, GUIContent content, GUIStyle style, GUILayoutHint[] options)
        {
            GUILayoutStack stack = GUILayoutUtility.BeginLayoutGroup(style, options, typeof(GUILayoutStack));
            stack.isVertical = vertical;
            if (!ReferenceEquals(style, GUIStyle.none) || !ReferenceEquals(content, GUIContent.none))
                GUI.Box(stack.rect, content, style);
        }

        public static void BeginArea(Rect screenRect) { BeginArea(screenRect, GUIContent.none, GUIStyle.none); }
        public static void BeginArea(Rect screenRect, string text) { BeginArea(screenRect, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginArea(Rect screenRect, Texture image) { BeginArea(screenRect, GUIContent.Temp(image), GUIStyle.none); }
        public static void BeginArea(Rect screenRect, GUIContent content) { BeginArea(screenRect, content, GUIStyle.none); }
        public static void BeginArea(Rect screenRect, GUIStyle style) { BeginArea(screenRect, GUIContent.none, style); }
        public static void BeginArea(Rect screenRect, string text, GUIStyle style) { BeginArea(screenRect, GUIContent.Temp(text), style); }
        public static void BeginArea(Rect screenRect, Texture image, GUIStyle style) { BeginArea(screenRect, GUIContent.Temp(image), style); }

        // An area takes no room in the surrounding layout: it is laid out on its own at its
        // rectangle, its contents inside a group there.
        public static void BeginArea(Rect screenRect, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckGUIDepth();
            GUILayoutStack stack = GUILayoutUtility.BeginLayoutArea(style, typeof(GUILayoutStack));
            if (Event.current.type == EventType.Layout)
            {
                stack.relativeToOrigin = true;
                stack.minWidth = stack.maxWidth = screenRect.width;
                stack.minHeight = stack.maxHeight = screenRect.height;
                stack.rect = Rect.MinMaxRect(screenRect.x, screenRect.y, stack.rect.xMax, stack.rect.yMax);
            }
            GUI.BeginGroup(stack.rect, content, style);
        }

        public static void EndArea()
        {
            GUIUtility.CheckGUIDepth();
            if (Event.current.type == EventType.Used)
                return;
            GUILayoutUtility.EndLayoutGroup();
            GUI.EndGroup();
        }

        // The names added to a scroll view style's own for its bars' styles.
        const string kVerticalBarSuffix = "VerticalScrollbar";
        const string kHorizontalBarSuffix = "HorizontalScrollbar";

        public static Vector2 BeginScrollView(Vector2 scrollPosition, params GUILayoutHint[] options)
        {
            return BeginScrollView(scrollPosition, false, false, Skin.horizontalScrollbar, Skin.verticalScrollbar, Skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              params GUILayoutHint[] options)
        {
            return BeginScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, Skin.horizontalScrollbar,
                                   Skin.verticalScrollbar, Skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                              params GUILayoutHint[] options)
        {
            return BeginScrollView(scrollPosition, false, false, horizontalScrollbar, verticalScrollbar, Skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, params GUILayoutHint[] options)
        {
            return BeginScrollView(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar,
                                   Skin.scrollView, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle style)
        {
            return BeginScrollView(scrollPosition, style, null);
        }

        // A named background finds its bars' styles under its own name, else the skin's.
        public static Vector2 BeginScrollView(Vector2 scrollPosition, GUIStyle style, params GUILayoutHint[] options)
        {
            GUISkin current = Skin;
            string name = style.name;
            GUIStyle vertical = current.FindStyle(name + kVerticalBarSuffix) ?? current.verticalScrollbar;
            GUIStyle horizontal = current.FindStyle(name + kHorizontalBarSuffix) ?? current.horizontalScrollbar;
            return BeginScrollView(scrollPosition, false, false, horizontal, vertical, style, options);
        }

        public static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar, GUIStyle background,
                                              params GUILayoutHint[] options)
        {
            GUIUtility.CheckGUIDepth();
            var stack = (GUIScrollStack)GUILayoutUtility.BeginLayoutGroup(background, null, typeof(GUIScrollStack));
            if (Event.current.type == EventType.Layout)
            {
                stack.relativeToOrigin = true;
                stack.isVertical = true;
                stack.stretchWidth = 1;
                stack.stretchHeight = 1;
                stack.horizontalScrollbar = horizontalScrollbar;
                stack.verticalScrollbar = verticalScrollbar;
                stack.needsVerticalScrollbar = alwaysShowVertical;
                stack.needsHorizontalScrollbar = alwaysShowHorizontal;
                stack.ApplyHints(options);
            }
            return GUI.DoBeginScrollView(stack.rect, scrollPosition, new Rect(0f, 0f, stack.clientWidth, stack.clientHeight),
                                         alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar, verticalScrollbar, background);
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        public static void EndScrollView(bool handleScrollWheel)
        {
            GUILayoutUtility.EndLayoutGroup();
            GUI.EndScrollView(handleScrollWheel);
        }

        // One call of Window: what the window function needs to lay the window out.
        sealed class GUILayoutWindow
        {
            readonly GUI.WindowFunction m_Func;
            readonly Rect m_ScreenRect;
            readonly GUILayoutHint[] m_Options;
            readonly GUIStyle m_Style;

            internal GUILayoutWindow(GUI.WindowFunction func, Rect screenRect, GUILayoutHint[] options, GUIStyle style)
            {
                m_Func = func;
                m_ScreenRect = screenRect;
                m_Options = options;
                m_Style = style;
            }

            // The window's top level takes the native window's rectangle and sizes it.
            internal void DoWindow(int windowID)
            {
                GUILayoutStack top = GUILayoutUtility.current.rootStack;
                if (Event.current.type == EventType.Layout)
                {
                    top.relativeToOrigin = true;
                    top.rect = m_ScreenRect;
                    if (m_Options != null)
                        top.ApplyHints(m_Options);
                    top.isWindow = true;
                    top.windowID = windowID;
                    top.style = m_Style;
                }
                else
                {
                    top.ResetCursor();
                }
                m_Func(windowID);
            }
        }

        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, GUIContent.Temp(text), Skin.window, options); }
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, Texture image, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, GUIContent.Temp(image), Skin.window, options); }
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, content, Skin.window, options); }
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, string text, GUIStyle style, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, GUIContent.Temp(text), style, options); }
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, Texture image, GUIStyle style, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, GUIContent.Temp(image), style, options); }
        public static Rect Window(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, GUIStyle style, params GUILayoutHint[] options) { return DoWindow(id, screenRect, func, content, style, options); }

        static Rect DoWindow(int id, Rect screenRect, GUI.WindowFunction func, GUIContent content, GUIStyle style,
                             GUILayoutHint[] options)
        {
            GUIUtility.CheckGUIDepth();
            var record = new GUILayoutWindow(func, screenRect, options, style);
            return GUI.Window(id, screenRect, record.DoWindow, content, style);
        }

        public static GUILayoutHint Width(float width) { return new GUILayoutHint(GUILayoutHintKind.FixedWidth, width); }
        public static GUILayoutHint MinWidth(float minWidth) { return new GUILayoutHint(GUILayoutHintKind.MinWidth, minWidth); }
        public static GUILayoutHint MaxWidth(float maxWidth) { return new GUILayoutHint(GUILayoutHintKind.MaxWidth, maxWidth); }
        public static GUILayoutHint Height(float height) { return new GUILayoutHint(GUILayoutHintKind.FixedHeight, height); }
        public static GUILayoutHint MinHeight(float minHeight) { return new GUILayoutHint(GUILayoutHintKind.MinHeight, minHeight); }
        public static GUILayoutHint MaxHeight(float maxHeight) { return new GUILayoutHint(GUILayoutHintKind.MaxHeight, maxHeight); }
        public static GUILayoutHint ExpandWidth(bool expand) { return new GUILayoutHint(GUILayoutHintKind.StretchWidth, expand ? 1 : 0); }
        public static GUILayoutHint ExpandHeight(bool expand) { return new GUILayoutHint(GUILayoutHintKind.StretchHeight, expand ? 1 : 0); }
    }
}
