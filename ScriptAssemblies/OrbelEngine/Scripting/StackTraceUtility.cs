using System;
using System.Diagnostics;
using System.Text;
using System.Text.RegularExpressions;

namespace OrbelEngine
{
    // Formats stack traces for the engine's log: one frame per line as
    // "Namespace.Class:Method (arguments) (at File.cs:Line)", paths relative to the project folder.
    public static class StackTraceUtility
    {
        private static string projectFolder = "";

        // "  at Ns.Class.Method (args) [0x0000a] in /path/File.cs:12 "
        private static readonly Regex RuntimeFrame = new Regex(
            @"^\s*at\s+(?<method>.+?)\s*(\[0x[0-9a-fA-F]+\]\s*)?(in\s+(?<file>.+):(?<line>\d+))?\s*$");

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            return PostprocessStacktrace(new StackTrace(1, true).ToString(), true);
        }

        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");
            StringBuilder trace = new StringBuilder();
            message = Describe(exception);
            trace.Append(exception.StackTrace);
            for (Exception inner = exception.InnerException; inner != null; inner = inner.InnerException)
            {
                trace.Append("\nRethrow as ").Append(Describe(inner)).Append('\n');
                trace.Append(inner.StackTrace);
            }
            stackTrace = trace.ToString();
        }

        private static string Describe(Exception exception)
        {
            string text = exception.Message;
            return string.IsNullOrEmpty(text) ? exception.GetType().Name : exception.GetType().Name + ": " + text;
        }

        internal static string PostprocessStacktrace(string text, bool stripEngineInternalInformation)
        {
            if (text == null)
                return string.Empty;
            StringBuilder result = new StringBuilder();
            foreach (string raw in text.Split('\n'))
            {
                string line = raw.TrimEnd('\r');
                if (line.Trim().Length == 0)
                    continue;
                Match frame = RuntimeFrame.Match(line);
                if (!frame.Success)
                {
                    result.Append(line.Trim()).Append('\n');
                    continue;
                }
                string method = frame.Groups["method"].Value;
                int paren = method.IndexOf(" (", StringComparison.Ordinal);
                string name = paren >= 0 ? method.Substring(0, paren) : method;
                int dot = name.LastIndexOf('.');
                if (dot > 0)
                    method = name.Substring(0, dot) + ":" + method.Substring(dot + 1);
                result.Append(method);
                if (frame.Groups["file"].Success && frame.Groups["file"].Value != "<filename unknown>")
                {
                    string file = frame.Groups["file"].Value.Replace('\\', '/');
                    if (projectFolder.Length > 0 && file.StartsWith(projectFolder, StringComparison.Ordinal))
                        file = file.Substring(projectFolder.Length);
                    result.Append(" (at ").Append(file).Append(':').Append(frame.Groups["line"].Value).Append(')');
                }
                result.Append('\n');
            }
            return result.ToString();
        }
    }
}
