using System;
using System.Collections;
using System.Globalization;
using System.Text;

namespace OrbelEngine
{
    // The kind of a log entry handed to the log callback.
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4
    }

    // The player's platform code.
    public enum RuntimePlatform
    {
        IPhonePlayer = 8
    }

    // The first of the user's preferred languages.
    public enum SystemLanguage
    {
        Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
        Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
        Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
        Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
        Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
        Turkish = 37, Ukrainian = 38, Vietnamese = 39, Unknown = 40
    }

    // How the internet can be reached.
    public enum NetworkReachability
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2
    }

    // The loading thread's priority.
    public enum ThreadPriority
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4
    }

    // The running player: levels, quitting, paths, versions, URLs and the log callback.
    public sealed partial class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static LogCallback s_LogCallback;

        public static void LoadLevel(int index) { LoadLevelAsync(null, index, false, true); }
        public static void LoadLevel(string name) { LoadLevelAsync(name, -1, false, true); }
        public static AsyncOperation LoadLevelAsync(int index) { return LoadLevelAsync(null, index, false, false); }
        public static AsyncOperation LoadLevelAsync(string levelName) { return LoadLevelAsync(levelName, -1, false, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(int index) { return LoadLevelAsync(null, index, true, false); }
        public static AsyncOperation LoadLevelAdditiveAsync(string levelName) { return LoadLevelAsync(levelName, -1, true, false); }
        public static void LoadLevelAdditive(int index) { LoadLevelAsync(null, index, true, true); }
        public static void LoadLevelAdditive(string name) { LoadLevelAsync(name, -1, true, true); }

        public static float GetStreamProgressForLevel(string levelName) { return GetStreamProgressForLevelByName(levelName); }
        public static bool CanStreamedLevelBeLoaded(string levelName) { return CanStreamedLevelBeLoadedByName(levelName); }
        public static void CaptureScreenshot(string filename) { CaptureScreenshot(filename, 0); }
        public static void ReplyToUserAuthorizationRequest(bool reply) { ReplyToUserAuthorizationRequest(reply, false); }
        public static int GetUserAuthorizationRequestMode() { return GetUserAuthorizationRequestMode_Internal(); }
        public static bool isPlayer { get { return !isEditor; } }
        public static string absoluteUrl { get { return absoluteURL; } }

        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildInvocationForArguments(functionName, args));
        }

        public static void ExternalEval(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ';';
            Internal_ExternalCall(script);
        }

        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        // The handler may be called from any thread.
        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // Called by the engine for each log entry while a callback is registered.
        private static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogCallback callback = s_LogCallback;
            if (callback != null)
                callback(logString, stackTrace, type);
        }

        static string BuildInvocationForArguments(string functionName, params object[] args)
        {
            StringBuilder text = new StringBuilder();
            text.Append(functionName);
            text.Append('(');
            int count = args != null ? args.Length : 0;
            for (int i = 0; i < count; i++)
            {
                if (i > 0)
                    text.Append(", ");
                text.Append(ObjectToJSString(args[i]));
            }
            text.Append(')');
            text.Append(';');
            return text.ToString();
        }

        // A script value as source text of the page's script language.
        static string ObjectToJSString(object o)
        {
            if (o == null)
                return "null";
            if (o is string)
            {
                string text = ((string)o).Replace("\\", "\\\\").Replace("\"", "\\\"").Replace("\n", "\\n").Replace("\r", "\\r")
                                         .Replace("\0", "").Replace("\u2028", "").Replace("\u2029", "");
                return "\"" + text + "\"";
            }
            if (o is char)
            {
                char c = (char)o;
                return c == '"' ? "\"\\\"\"" : "\"" + c + "\"";
            }
            if (o is float)
                return ((float)o).ToString(CultureInfo.InvariantCulture);
            if (o is double)
                return ((double)o).ToString(CultureInfo.InvariantCulture);
            if (o is int || o is uint || o is short || o is ushort || o is long || o is ulong || o is byte || o is sbyte ||
                o is decimal || o is bool)
                return o.ToString();
            if (o is IList)
            {
                IList list = (IList)o;
                StringBuilder text = new StringBuilder("[");
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        text.Append(", ");
                    text.Append(ObjectToJSString(list[i]));
                }
                text.Append("]");
                return text.ToString();
            }
            return ObjectToJSString(o.ToString());
        }
    }

    // Calls lists of script methods on behalf of the engine's events.
    public sealed partial class WeakListenerBindings
    {
    }
}
