using System;

namespace OrbelEngine
{
    // The script API's log and debug drawing.
    public partial class Debug
    {
        const string NullMessage = "Null";

        public Debug() { }

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
        {
            INTERNAL_CALL_DrawLine(ref start, ref end, ref color, duration, depthTest);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration)
        {
            DrawLine(start, end, color, duration, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            DrawLine(start, end, color, 0f, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end)
        {
            DrawLine(start, end, Color.white, 0f, true);
        }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest)
        {
            DrawLine(start, start + dir, color, duration, depthTest);
        }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration)
        {
            DrawRay(start, dir, color, duration, true);
        }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color)
        {
            DrawRay(start, dir, color, 0f, true);
        }

        public static void DrawRay(Vector3 start, Vector3 dir)
        {
            DrawRay(start, dir, Color.white, 0f, true);
        }

        public static void Log(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : NullMessage, null);
        }

        public static void Log(object message, Object context)
        {
            Internal_Log(0, message != null ? message.ToString() : NullMessage, context);
        }

        public static void LogError(object message)
        {
            Internal_Log(2, message != null ? message.ToString() : NullMessage, null);
        }

        public static void LogError(object message, Object context)
        {
            Internal_Log(2, message.ToString(), context);
        }

        public static void LogWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        public static void LogWarning(object message, Object context)
        {
            Internal_Log(1, message.ToString(), context);
        }

        public static void LogException(Exception exception)
        {
            Internal_LogException(exception, null);
        }

        public static void LogException(Exception exception, Object context)
        {
            Internal_LogException(exception, context);
        }
    }
}
