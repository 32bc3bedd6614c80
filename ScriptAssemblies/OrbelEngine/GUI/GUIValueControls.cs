using System;

namespace OrbelEngine
{
    // The GUI's value controls: text fields on the on-screen keyboard, the password field,
    // sliders and scroll bars with repeating step buttons.
    public partial class GUI
    {
        // ---- text fields
        public static string TextField(Rect position, string text) { return TextField(position, text, -1, skin.textField); }
        public static string TextField(Rect position, string text, int maxLength) { return TextField(position, text, maxLength, skin.textField); }
        public static string TextField(Rect position, string text, GUIStyle style) { return TextField(position, text, -1, style); }

        public static string TextField(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextControl(position, GUIContent.Temp(text), false, maxLength, style);
        }

        // A null content is an empty one.
        public static string TextField(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = content != null ? GUIContent.Temp(content.text, content.image) : GUIContent.Temp(string.Empty, null);
            return DoTextControl(position, temp, false, maxLength, style);
        }

        public static string TextArea(Rect position, string text) { return TextArea(position, text, -1, skin.textArea); }
        public static string TextArea(Rect position, string text, int maxLength) { return TextArea(position, text, maxLength, skin.textArea); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return TextArea(position, text, -1, style); }

        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style)
        {
            return DoTextControl(position, GUIContent.Temp(text), true, maxLength, style);
        }

        static string DoTextControl(Rect position, GUIContent content, bool multiline, int maxLength, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(FocusType.Keyboard, position);
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
            return content.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, skin.textField);
        }

        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }

        // The field shows and opens nothing but mask characters; the typed password is returned
        // only when the keyboard reports done.
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            password = password ?? string.Empty;
            GUIContent shown = GUIContent.Temp(PasswordFieldGetStrToShow(password, maskChar));
            bool oldChanged = changed;
            changed = false;
            int id = GUIUtility.GetControlID(FocusType.Keyboard);
            DoTextField(position, id, shown, false, maxLength, style, password, maskChar);
            string result = changed ? shown.text : password;
            // The shared content held the typed password: it keeps no copy.
            shown.text = null;
            changed = changed || oldChanged;
            return result;
        }

        internal static string PasswordFieldGetStrToShow(string password, char maskChar)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(maskChar, password.Length);
            return password;
        }

        // The first maxLength characters (all of them for a negative maxLength), never ending
        // on the first half of a surrogate pair.
        static string CutToMaxLength(string text, int maxLength)
        {
            text = text ?? string.Empty;
            if (maxLength < 0 || text.Length <= maxLength)
                return text;
            int length = maxLength;
            if (length > 0 && char.IsHighSurrogate(text[length - 1]))
                --length;
            return text.Substring(0, length);
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength, GUIStyle style,
                                         string secureText, char maskChar)
        {
            content.text = CutToMaxLength(content.text, maxLength);
            GUIUtility.CheckGUIDepth();
            var editor = (TextEditor)GUIUtility.GetControlState(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.isPasswordField = secureText != null;
            editor.ClampIndices();

            Event e = Event.current;
            switch (e.type)
            {
                case EventType.MouseDown:
                    if (position.Contains(e.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        if (keyboardTextField != -1 && keyboardTextField != id)
                        {
                            var previous = (TextEditor)GUIUtility.GetControlState(typeof(TextEditor), keyboardTextField);
                            previous.screenKeyboard = null;
                        }
                        keyboardTextField = id;
                        if (GUIUtility.keyboardControl != id)
                            GUIUtility.keyboardControl = id;
                        // A secure field's keyboard never learns what is typed: no autocorrection.
                        bool secure = secureText != null;
                        editor.screenKeyboard = TouchScreenKeyboard.Open(secure ? secureText : content.text, TouchScreenKeyboardType.Default,
                                                                          !secure, multiline, secure);
                        e.Use();
                    }
                    break;
                case EventType.Repaint:
                    if (editor.screenKeyboard != null)
                    {
                        content.text = CutToMaxLength(editor.screenKeyboard.text, maxLength);
                        if (editor.screenKeyboard.done)
                        {
                            editor.screenKeyboard = null;
                            changed = true;
                        }
                    }
                    string realText = content.text;
                    if (secureText != null)
                        content.text = PasswordFieldGetStrToShow(realText, maskChar);
                    style.Draw(position, content, id, false);
                    content.text = realText;
                    break;
            }
            // A password field's editor keeps no copy of the password between calls.
            if (secureText != null)
                editor.ClearTexts();
        }

        // ---- sliders
        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, skin.horizontalSlider, skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, skin.verticalSlider, skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue, GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(sliderHint, FocusType.Native, position));
        }

        // A NaN value stands at the range's start.
        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider, GUIStyle thumb,
                                   bool horizontal, int id)
        {
            GUIUtility.CheckGUIDepth();
            if (float.IsNaN(value))
                value = start;
            return new SliderHandler(position, value, size, start, end, slider, thumb, horizontal, id).Handle();
        }

        // ---- scroll bars
        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            return Scroller(position, value, size, leftValue, rightValue, skin.horizontalScrollbar, skin.horizontalScrollbarThumb,
                            skin.horizontalScrollbarLeftButton, skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
        {
            return ScrollbarOfStyle(position, value, size, leftValue, rightValue, style, GUIConstants.ScrollbarLeftButtonSuffix,
                                    GUIConstants.ScrollbarRightButtonSuffix, true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return Scroller(position, value, size, topValue, bottomValue, skin.verticalScrollbar, skin.verticalScrollbarThumb,
                            skin.verticalScrollbarUpButton, skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
        {
            return ScrollbarOfStyle(position, value, size, topValue, bottomValue, style, GUIConstants.ScrollbarUpButtonSuffix,
                                    GUIConstants.ScrollbarDownButtonSuffix, false);
        }

        // The thumb and button styles are the current skin's styles of the bar's name and a suffix.
        static float ScrollbarOfStyle(Rect position, float value, float size, float first, float last, GUIStyle style,
                                      string firstButtonSuffix, string lastButtonSuffix, bool horizontal)
        {
            GUISkin s = skin;
            return Scroller(position, value, size, first, last, style, s.GetStyle(style.name + GUIConstants.ScrollbarThumbSuffix),
                            s.GetStyle(style.name + firstButtonSuffix), s.GetStyle(style.name + lastButtonSuffix), horizontal);
        }

        internal static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle slider,
                                       GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton, bool horizontal)
        {
            GUIUtility.CheckGUIDepth();
            int id = GUIUtility.GetControlID(sliderHint, FocusType.Passive, position);
            Rect track, left, right;
            if (horizontal)
            {
                track = new Rect(position.x + leftButton.fixedWidth, position.y,
                                 position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                left = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                right = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth, position.height);
            }
            else
            {
                track = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                 position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                left = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                right = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width, rightButton.fixedHeight);
            }
            value = Slider(track, value, size, leftValue, rightValue, slider, thumb, horizontal, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float sign = leftValue < rightValue ? 1 : -1;
            if (ScrollerRepeatButton(id, left, leftButton))
                value -= scrollStepSize * sign;
            if (ScrollerRepeatButton(id, right, rightButton))
                value += scrollStepSize * sign;
            if (wasMouseUp && Event.current.type == EventType.Used)
                scrollControlID = 0;
            if (leftValue < rightValue)
                value = Mathf.Clamp(value, leftValue, rightValue - size);
            else
                value = Mathf.Clamp(value, rightValue, leftValue - size);
            return value;
        }

        // A held step button steps once at once, again 250 ms later, then every 30 ms.
        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            bool result = false;
            if (DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
            {
                bool firstClick = scrollControlID != scrollerID;
                scrollControlID = scrollerID;
                DateTime now = SystemClock.now;
                if (firstClick)
                {
                    result = true;
                    nextScrollStepTime = now.AddMilliseconds(250);
                }
                else if (now >= nextScrollStepTime)
                {
                    result = true;
                    nextScrollStepTime = now.AddMilliseconds(30);
                }
                if (Event.current.type == EventType.Repaint)
                    InternalRepaintEditorWindow();
            }
            return result;
        }
    }
}
