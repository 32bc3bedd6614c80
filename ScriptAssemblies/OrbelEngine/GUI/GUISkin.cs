using System;
using System.Collections;
using System.Collections.Generic;

namespace OrbelEngine
{
    public sealed partial class GUISettings
    {
        public bool doubleClickSelectsWord { get { return m_DoubleClickSelectsWord; } set { m_DoubleClickSelectsWord = value; } }
        public bool tripleClickSelectsLine { get { return m_TripleClickSelectsLine; } set { m_TripleClickSelectsLine = value; } }
        public Color cursorColor { get { return m_CursorColor; } set { m_CursorColor = value; } }
        public Color selectionColor { get { return m_SelectionColor; } set { m_SelectionColor = value; } }

        // The stored speed, or the platform's while it is negative (or not a number).
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
            set { m_CursorFlashSpeed = value; }
        }
    }

    // The skin's behaviour: built-in and named styles found by name (any letter case), the
    // default font while it is current, and the style handed out when a lookup fails.
    public sealed partial class GUISkin
    {
        [NonSerialized] Dictionary<string, GUIStyle> m_Styles;
        static GUISkin s_Current;
        static GUIStyle s_Error;

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        internal static GUISkin current { get { return s_Current; } }

        internal void OnEnable()
        {
            Apply();
        }

        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (s_Current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; Apply(); } }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; Apply(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_horizontalScrollbarLeftButton; } set { m_horizontalScrollbarLeftButton = value; Apply(); } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_horizontalScrollbarRightButton; } set { m_horizontalScrollbarRightButton = value; Apply(); } }
        public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; Apply(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; Apply(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; Apply(); } }
        public GUIStyle verticalScrollbarDownButton { get { return m_verticalScrollbarDownButton; } set { m_verticalScrollbarDownButton = value; Apply(); } }
        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }
        public GUISettings settings { get { return m_Settings; } }

        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("custom styles is null");
            BuildStyleCache();
        }

        // The built-in styles (made where missing) under their fixed names, then the named custom
        // styles; a later style of the same name replaces an earlier one.
        void BuildStyleCache()
        {
            if (m_box == null) m_box = new GUIStyle();
            if (m_button == null) m_button = new GUIStyle();
            if (m_toggle == null) m_toggle = new GUIStyle();
            if (m_label == null) m_label = new GUIStyle();
            if (m_window == null) m_window = new GUIStyle();
            if (m_textField == null) m_textField = new GUIStyle();
            if (m_textArea == null) m_textArea = new GUIStyle();
            if (m_horizontalSlider == null) m_horizontalSlider = new GUIStyle();
            if (m_horizontalSliderThumb == null) m_horizontalSliderThumb = new GUIStyle();
            if (m_verticalSlider == null) m_verticalSlider = new GUIStyle();
            if (m_verticalSliderThumb == null) m_verticalSliderThumb = new GUIStyle();
            if (m_horizontalScrollbar == null) m_horizontalScrollbar = new GUIStyle();
            if (m_horizontalScrollbarThumb == null) m_horizontalScrollbarThumb = new GUIStyle();
            if (m_horizontalScrollbarLeftButton == null) m_horizontalScrollbarLeftButton = new GUIStyle();
            if (m_horizontalScrollbarRightButton == null) m_horizontalScrollbarRightButton = new GUIStyle();
            if (m_verticalScrollbar == null) m_verticalScrollbar = new GUIStyle();
            if (m_verticalScrollbarThumb == null) m_verticalScrollbarThumb = new GUIStyle();
            if (m_verticalScrollbarUpButton == null) m_verticalScrollbarUpButton = new GUIStyle();
            if (m_verticalScrollbarDownButton == null) m_verticalScrollbarDownButton = new GUIStyle();
            if (m_ScrollView == null) m_ScrollView = new GUIStyle();

            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            GUIStyle[] builtins = {
                m_box, m_button, m_toggle, m_label, m_window, m_textField, m_textArea,
                m_horizontalSlider, m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb,
                m_horizontalScrollbar, m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton,
                m_horizontalScrollbarRightButton, m_verticalScrollbar, m_verticalScrollbarThumb,
                m_verticalScrollbarUpButton, m_verticalScrollbarDownButton, m_ScrollView,
            };
            m_StyleOrder = new List<GUIStyle>(builtins.Length);
            for (int i = 0; i < builtins.Length; ++i)
            {
                string name = GUIConstants.BuiltinStyleNames[i];
                builtins[i].name = name;
                Enter(name, builtins[i]);
            }
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        Enter(style.name, style);
                }
            }
            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        [NonSerialized] List<GUIStyle> m_StyleOrder;

        // The enumeration keeps the order styles were entered; a replaced style leaves it.
        void Enter(string name, GUIStyle style)
        {
            GUIStyle previous;
            if (m_Styles.TryGetValue(name, out previous))
                m_StyleOrder.Remove(previous);
            m_Styles[name] = style;
            m_StyleOrder.Add(style);
        }

        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event e = Event.current;
            if (e == null)
                Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' (outside a GUI event)");
            else
                Debug.LogWarning("Unable to find style '" + styleName + "' in skin '" + name + "' " + e.type);
            return error;
        }

        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("GUISkin is NULL");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            if (styleName != null && m_Styles.TryGetValue(styleName, out style))
                return style;
            return null;
        }

        internal void MakeCurrent()
        {
            s_Current = this;
            GUIStyle.SetDefaultFont(font);
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_StyleOrder.GetEnumerator();
        }
    }
}
