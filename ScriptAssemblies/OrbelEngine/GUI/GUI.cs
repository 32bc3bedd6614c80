using System;

namespace OrbelEngine
{
    // The immediate-mode GUI's script entry points. The engine runs window functions through
    // CallWindowDelegate.
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        // Runs a window's function with the window's own layout cache and skin; a window that
        // forces its rectangle lays its contents out to that size.
        internal static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width,
                                                float height, GUIStyle style)
        {
            GUILayoutUtility.SelectCache(id, true);
            GUISkin oldSkin = s_Skin;
            Event evt = Event.current;
            bool layout = evt != null && evt.type == EventType.Layout;
            if (layout)
                GUILayoutUtility.BeginWindow(id, style, forceRect != 0 ? new[] { GUILayout.Width(width), GUILayout.Height(height) } : null);
            DoSetSkin(_skin);
            try
            {
                if (func != null)
                    func(id);
                if (layout)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                DoSetSkin(oldSkin);
            }
        }
    }

    public partial class GUIUtility
    {
    }

    public partial class GUILayoutUtility
    {
    }

    public partial class GUIClip
    {
    }

    // The text-editing settings a skin carries.
    [Serializable]
    public sealed partial class GUISettings
    {
        [SerializeField] internal bool m_DoubleClickSelectsWord = true;
        [SerializeField] internal bool m_TripleClickSelectsLine = true;
        [SerializeField] internal Color m_CursorColor = Color.white;
        [SerializeField] internal float m_CursorFlashSpeed = -1f;
        [SerializeField] internal Color m_SelectionColor = new Color(0.5f, 0.5f, 1f, 1f);
    }

    // A set of styles for the GUI's controls, stored as a script asset in this field order.
    [Serializable]
    public sealed partial class GUISkin : ScriptableObject
    {
        [SerializeField] internal Font m_Font;
        [SerializeField] internal GUIStyle m_box;
        [SerializeField] internal GUIStyle m_button;
        [SerializeField] internal GUIStyle m_toggle;
        [SerializeField] internal GUIStyle m_label;
        [SerializeField] internal GUIStyle m_textField;
        [SerializeField] internal GUIStyle m_textArea;
        [SerializeField] internal GUIStyle m_window;
        [SerializeField] internal GUIStyle m_horizontalSlider;
        [SerializeField] internal GUIStyle m_horizontalSliderThumb;
        [SerializeField] internal GUIStyle m_verticalSlider;
        [SerializeField] internal GUIStyle m_verticalSliderThumb;
        [SerializeField] internal GUIStyle m_horizontalScrollbar;
        [SerializeField] internal GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] internal GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] internal GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] internal GUIStyle m_verticalScrollbar;
        [SerializeField] internal GUIStyle m_verticalScrollbarThumb;
        [SerializeField] internal GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] internal GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] internal GUIStyle m_ScrollView;
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] internal GUISettings m_Settings = new GUISettings();
    }
}
