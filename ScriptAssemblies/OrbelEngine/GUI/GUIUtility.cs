using System;
using System.Collections.Generic;

namespace OrbelEngine
{
    // How a control takes part in keyboard focus when it asks for its ID.
    public enum FocusType
    {
        Native = 0,
        Keyboard = 1,
        Passive = 2,
    }

    // Thrown to abandon the rest of a GUI callback; the pass ends without an error report.
    public sealed class GUIExitSignal : Exception
    {
    }

    // Control IDs, the hot and keyboard controls, per-control state objects, the GUI pass of one
    // script and the conversions between GUI and screen space.
    public partial class GUIUtility
    {
        internal static int s_SkinMode;
        internal static int s_PassOwnerID;

        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, (int)focus);
        }

        public static int GetControlID(int hint, FocusType focus)
        {
            return GetControlID(hint, (int)focus);
        }

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, (int)focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        static int Internal_GetNextControlID2(int hint, FocusType focusType, Rect rect)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, (int)focusType, ref rect);
        }

        public static object GetStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.GetOrCreateState(t, controlID);
        }

        public static object QueryStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.FindState(t, controlID);
        }

        internal static object GetControlState(Type t, int controlID)
        {
            return GUIControlStateCache.GetOrCreateState(t, controlID);
        }

        internal static object FindControlState(Type t, int controlID)
        {
            return GUIControlStateCache.FindState(t, controlID);
        }

        internal static GUISkin GetDefaultSkin()
        {
            return Internal_GetDefaultSkin(s_SkinMode);
        }

        // The built-in object of that index when it is a skin itself, else null.
        internal static GUISkin GetBuiltinSkin(int skin)
        {
            object builtin = Internal_GetBuiltinSkin(skin);
            return builtin != null && builtin.GetType() == typeof(GUISkin) ? (GUISkin)builtin : null;
        }

        public static void ExitGUI()
        {
            throw new GUIExitSignal();
        }

        internal static void CheckGUIDepth()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        // Called by the script host, by name, around each script's GUI callback.
        internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_PassOwnerID = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectCache(instanceID, false);
                GUILayoutUtility.Begin(instanceID);
            }
            GUI.changed = false;
        }

        internal static void EndGUI(int layoutType)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    switch (layoutType)
                    {
                        case 1: GUILayoutUtility.Layout(); break;
                        case 2: GUILayoutUtility.LayoutToScreen(); break;
                    }
                }
                GUILayoutUtility.SelectCache(s_PassOwnerID, false);
                GUIContent.ClearStaticCache();
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // True (and the pass ended) when the exception is the exit signal or wraps it.
        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitSignal) && !(exception.InnerException is GUIExitSignal))
                return false;
            Internal_ExitGUI();
            return true;
        }

        public static Vector2 GUIToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint);
        }

        public static Rect GUIToScreenRect(Rect guiRect)
        {
            Vector2 position = GUIToScreenPoint(new Vector2(guiRect.x, guiRect.y));
            guiRect.x = position.x;
            guiRect.y = position.y;
            return guiRect;
        }

        public static Vector2 ScreenToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint);
        }

        public static Rect ScreenToGUIRect(Rect screenRect)
        {
            Vector2 position = ScreenToGUIPoint(new Vector2(screenRect.x, screenRect.y));
            screenRect.x = position.x;
            screenRect.y = position.y;
            return screenRect;
        }

        // The pivot is taken without the old matrix, which is then rotated about it.
        public static void RotateAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 old = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Vector3 at = new Vector3(p.x, p.y, 0);
            Matrix4x4 rotation = Matrix4x4.TRS(at, Quaternion.Euler(0, 0, angle), Vector3.one) *
                                 Matrix4x4.TRS(-at, Quaternion.identity, Vector3.one);
            GUI.matrix = rotation * old;
        }

        // The pivot is taken under the current matrix.
        public static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 old = GUI.matrix;
            Vector2 p = GUIClip.Unclip(pivotPoint);
            Vector3 at = new Vector3(p.x, p.y, 0);
            Matrix4x4 scaling = Matrix4x4.TRS(at, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                                Matrix4x4.TRS(-at, Quaternion.identity, Vector3.one);
            GUI.matrix = scaling * old;
        }
    }

    // The clip stack and GUI matrix; each wrapper works on a copy of its argument.
    public partial class GUIClip
    {
        internal static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        internal static Rect GetTopRect()
        {
            Rect result;
            GetTopRect(out result);
            return result;
        }

        public static Vector2 Unclip(Vector2 pos)
        {
            Unclip_Vector2(ref pos);
            return pos;
        }

        static void Unclip_Vector2(ref Vector2 pos)
        {
            INTERNAL_CALL_Unclip_Vector2(ref pos);
        }

        public static Rect Unclip(Rect rect)
        {
            Unclip_Rect(ref rect);
            return rect;
        }

        static void Unclip_Rect(ref Rect rect)
        {
            INTERNAL_CALL_Unclip_Rect(ref rect);
        }

        public static Vector2 Clip(Vector2 absolutePos)
        {
            Clip_Vector2(ref absolutePos);
            return absolutePos;
        }

        static void Clip_Vector2(ref Vector2 absolutePos)
        {
            INTERNAL_CALL_Clip_Vector2(ref absolutePos);
        }

        public static Rect Clip(Rect absoluteRect)
        {
            Internal_Clip_Rect(ref absoluteRect);
            return absoluteRect;
        }

        static void Internal_Clip_Rect(ref Rect absoluteRect)
        {
            INTERNAL_CALL_Internal_Clip_Rect(ref absoluteRect);
        }

        internal static Matrix4x4 GetMatrix()
        {
            Matrix4x4 result;
            GetMatrix(out result);
            return result;
        }

        internal static void SetMatrix(Matrix4x4 m)
        {
            INTERNAL_CALL_SetMatrix(ref m);
        }

        public static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 output;
            Internal_GetAbsoluteMousePosition(out output);
            return output;
        }
    }
}
