using System;
using OrbelEngine;

namespace MonoTests
{
    // Callers of the script log, invoked from the native tests.
    public static class DebugCallers
    {
        public static void LogEachLevel()
        {
            Debug.Log("plain");
            Debug.LogWarning("careful");
            Debug.LogError("bad");
            Debug.Log(42);
            Debug.Log(null);
            Debug.LogError(null);
            MonoBehaviour.Print("printed");
        }

        // The overloads that call ToString directly raise in the caller for a null message.
        public static string LogNullWhereRefused()
        {
            string result = "";
            try { Debug.LogWarning(null); result += "warning logged;"; }
            catch (NullReferenceException) { result += "warning raised;"; }
            try { Debug.LogError(null, null); result += "error logged;"; }
            catch (NullReferenceException) { result += "error raised;"; }
            try { Debug.LogException(null); result += "exception logged"; }
            catch (NullReferenceException) { result += "exception raised"; }
            return result;
        }

        public static void LogCaught()
        {
            try
            {
                throw new InvalidOperationException("caught and logged");
            }
            catch (Exception e)
            {
                Debug.LogException(e);
            }
        }

        public static void DrawEverything()
        {
            Debug.DrawLine(Vector3.zero, Vector3.one);
            Debug.DrawRay(Vector3.zero, Vector3.one, Color.white, 2f, false);
            Debug.Break();
            Debug.DebugBreak();
            Debug.ClearDeveloperConsole();
            Debug.developerConsoleVisible = true;
        }

        public static bool DeveloperConsoleVisible() { return Debug.developerConsoleVisible; }
        public static bool IsDebugBuild() { return Debug.isDebugBuild; }
        public static void OpenConsoleFile() { Debug.OpenConsoleFile(); }

        // Handle of each display, the main display's first, then the number of update events.
        static int updates;
        public static string Displays()
        {
            string text = "";
            foreach (Display display in Display.displays)
                text += NativeHandle(display) + ",";
            return text + "main " + NativeHandle(Display.main) + " updates " + updates;
        }

        public static void ListenToDisplays()
        {
            updates = 0;
            Display.onDisplaysUpdated += delegate { ++updates; };
        }

        static long NativeHandle(Display display)
        {
            var field = typeof(Display).GetField("nativeDisplay",
                System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
            return ((IntPtr)field.GetValue(display)).ToInt64();
        }
    }
}
