using System;
using System.Reflection;
using OrbelEngine;

namespace GUIStyleBenchmarks
{
    // A thousand CalcSize measurements of one style and content through the style's internal call,
    // as the script GUI's layout makes them. The call, the style's record and the content's text
    // are reached once through reflection (they are the engine assembly's own), then called
    // directly.
    public static class StyleMeasures
    {
        public const int kCalls = 1000;
        delegate void CalcSizeCall(IntPtr style, GUIContent content, out Vector2 size);
        static CalcSizeCall s_CalcSize;
        static GUIStyle s_Style;
        static IntPtr s_Ptr;
        static GUIContent s_Content;

        const BindingFlags kInternal = BindingFlags.NonPublic | BindingFlags.Instance;

        public static int Build(Font font)
        {
            s_Style = new GUIStyle();
            typeof(GUIStyle).GetMethod("SetFontInternal", kInternal).Invoke(s_Style, new object[] { font });
            s_Ptr = (IntPtr)typeof(GUIStyle).GetField("m_Ptr", kInternal).GetValue(s_Style);
            s_Content = new GUIContent();
            typeof(GUIContent).GetField("m_Text", kInternal).SetValue(s_Content, "Ride the ramp");
            MethodInfo call = typeof(GUIStyle).GetMethod("Internal_CalcSize", BindingFlags.NonPublic | BindingFlags.Static);
            s_CalcSize = (CalcSizeCall)Delegate.CreateDelegate(typeof(CalcSizeCall), call);
            return (int)Measure();
        }

        // The width of the last measurement.
        public static float Measure()
        {
            Vector2 size = Vector2.zero;
            for (int i = 0; i < kCalls; i++)
                s_CalcSize(s_Ptr, s_Content, out size);
            return size.x;
        }
    }

    // A repaint of 500 labels through GUI.Label, each with its own rectangle, one style and one
    // content, as a script's GUI callback draws them.
    public static class LabelRepaint
    {
        public const int kLabels = 500;
        static GUIStyle s_Style;
        static GUIContent s_Content;

        public static int Build(Font font)
        {
            s_Style = new GUIStyle();
            s_Style.font = font;
            s_Content = new GUIContent("Ride the ramp");
            return kLabels;
        }

        // The labels lie below the visible area at `top` and down, as in a long scrolled list.
        public static void Repaint(float top)
        {
            for (int i = 0; i < kLabels; i++)
                GUI.Label(new Rect(10f, top + i * 20f, 200f, 20f), s_Content, s_Style);
        }
    }

    // 500 buttons through GUILayout (a Layout pass, then a Repaint pass fetching the laid-out
    // rectangles), beside 500 GUI.Button calls at fixed rectangles through the same two passes,
    // each pass opened and closed as the script host opens a script's GUI callback.
    public static class LayoutButtons
    {
        public const int kButtons = 500;
        const int kOwner = 4242;
        delegate void BeginGUICall(int skinMode, int instanceID, int useLayout);
        delegate void EndGUICall(int layoutType);
        static BeginGUICall s_BeginGUI;
        static EndGUICall s_EndGUI;
        static GUIStyle s_Style;
        static GUIContent s_Content;

        public static int Build(Font font)
        {
            s_Style = new GUIStyle();
            s_Style.font = font;
            s_Content = new GUIContent("Ride the ramp");
            const BindingFlags kStatic = BindingFlags.NonPublic | BindingFlags.Static;
            typeof(Event).GetMethod("Internal_MakeMasterEventCurrent", kStatic).Invoke(null, null);
            s_BeginGUI = (BeginGUICall)Delegate.CreateDelegate(typeof(BeginGUICall), typeof(GUIUtility).GetMethod("BeginGUI", kStatic));
            s_EndGUI = (EndGUICall)Delegate.CreateDelegate(typeof(EndGUICall), typeof(GUIUtility).GetMethod("EndGUI", kStatic));
            return kButtons;
        }

        static void Pass(EventType type, bool layout, float top)
        {
            Event.current.type = type;
            s_BeginGUI(0, kOwner, 1);
            if (layout)
            {
                for (int i = 0; i < kButtons; i++)
                    GUILayout.Button(s_Content, s_Style);
            }
            else
            {
                for (int i = 0; i < kButtons; i++)
                    GUI.Button(new Rect(10f, top + i * 20f, 200f, 20f), s_Content, s_Style);
            }
            s_EndGUI(1);
        }

        public static void LayoutThenRepaint(float top)
        {
            Pass(EventType.Layout, true, top);
            Pass(EventType.Repaint, true, top);
        }

        public static void FixedThenRepaint(float top)
        {
            Pass(EventType.Layout, false, top);
            Pass(EventType.Repaint, false, top);
        }
    }
}
