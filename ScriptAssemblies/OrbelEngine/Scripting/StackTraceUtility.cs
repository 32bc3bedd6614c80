using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OrbelEngine
{
    // Formats stack traces for the engine's log: one frame per line as
    // "Namespace.Class:Method(Arguments) (at File.cs:Line)", paths relative to the project folder.
    // The native host finds these methods by name and reads the file and line after "(at ".
    public static class StackTraceUtility
    {
        private static string projectFolder = "";

        const string kLineTerminator = "\n";
        const string kLocationPrefix = " (at ";
        const string kMessageSeparator = ": ";
        const string kRethrowPrefix = "Rethrow as ";

        // The runtime's raw frames, once trimmed: "at Ns.Class.Method (Type name) [0x0000c] in /path/File.cs:42".
        const string kFramePrefix = "at ";
        const string kWrapperFramePrefix = "at (wrapper ";
        // Below the engine's coroutine entry there is only the engine's and the runtime's machinery.
        const string kEngineEntryMarker = "at OrbelEngine.SetupCoroutine.";
        const string kArgumentListMarker = " (";
        const string kCodeOffsetOpening = "[0x";
        const string kCodeOffsetClosing = "]";
        // Left by the removed code offset between the arguments and the file: ")  in /path".
        const string kFileMarker = "  in ";
        const string kNoFileFragment = " in <filename unknown>:0";
        // The frames of the log calls themselves say nothing about where the message came from.
        static readonly string[] kLoggingFragments = { "OrbelEngine.Debug.Log", "OrbelEngine.Debug.Internal_Log", "OrbelEngine.StackTraceUtility.ExtractStackTrace" };
        // The runtime's marker between the traces of an asynchronous rethrow.
        const string kBoundaryPrefix = "--- End of stack trace";
        const string kBoundarySuffix = "---";
        static readonly string[] kSystemPrefixes = { "at System.", "at Mono.", "at OrbelEngine.", "at OrbelEngineInternal.", "at Boo.Lang.", "at OrbelScript.Lang." };
        // The engine's logging class, whose frames are written without their location.
        const string kLoggingClassNamespace = "OrbelEngine";
        const string kLoggingClassName = "Debug";

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            return FormatStackTrace(new StackTrace(1, true));
        }

        // True for the raw frames of the runtime's and the engine's own namespaces.
        internal static bool IsSystemStacktraceType(object name)
        {
            string text = (string)name;
            foreach (string prefix in kSystemPrefixes)
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            return false;
        }

        public static string ExtractExceptionText(Exception exception)
        {
            string message, trace;
            ExtractStringFromExceptionInternal(exception, out message, out trace);
            return message + kLineTerminator + trace;
        }

        // The message is the innermost exception's description; the trace starts with the
        // innermost exception's frames, each outer exception's after a rethrow line naming it, and
        // ends with the current call stack.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception");
            string outermostTrace = exception.StackTrace;
            StringBuilder builder = new StringBuilder(outermostTrace == null ? 512 : outermostTrace.Length * 2);
            message = "";
            string trace = "";
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                string own = current.StackTrace ?? "";
                trace = trace.Length == 0 ? own : own + kLineTerminator + trace;
                string description = current.GetType().Name;
                if (current.Message != null && current.Message.Trim().Length > 0)
                    description = description + kMessageSeparator + current.Message;
                message = description;
                if (current.InnerException != null)
                    trace = kRethrowPrefix + description + kLineTerminator + trace;
            }
            builder.Append(trace).Append(kLineTerminator);
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        // Turns the runtime's raw trace into the log's frame lines. With strip set, the frames of
        // the runtime and the engine are left out where they follow one another (the last one
        // before a script frame stays, without its arguments) and nothing below the engine's
        // coroutine entry is kept.
        internal static string PostprocessStacktrace(string text, bool stripEngineInternalInformation)
        {
            if (text == null)
                return string.Empty;
            string[] lines = text.Split('\n');
            StringBuilder builder = new StringBuilder(text.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();
            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(kWrapperFramePrefix, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEngineEntryMarker, StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int arguments = line.IndexOf(kArgumentListMarker, StringComparison.Ordinal);
                    if (arguments != -1)
                        line = line.Substring(0, arguments);
                }
                if (ContainsAny(line, kLoggingFragments))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kBoundaryPrefix, StringComparison.Ordinal) &&
                    line.EndsWith(kBoundarySuffix, StringComparison.Ordinal))
                    continue;
                if (line.StartsWith(kFramePrefix, StringComparison.Ordinal))
                    line = SeparateMember(line.Remove(0, 3));
                int opening = line.IndexOf(kCodeOffsetOpening, StringComparison.Ordinal);
                int closing = opening == -1 ? -1 : line.IndexOf(kCodeOffsetClosing, opening, StringComparison.Ordinal);
                if (closing != -1)
                    line = line.Remove(opening, closing + kCodeOffsetClosing.Length - opening);
                line = RemoveUnknownFiles(line);
                if (projectFolder.Length > 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');
                int file = line.LastIndexOf(kFileMarker, StringComparison.Ordinal);
                if (file != -1)
                    line = line.Remove(file, 5).Insert(file, kLocationPrefix) + ")";
                builder.Append(line.TrimEnd()).Append(kLineTerminator);
            }
            return builder.ToString();
        }

        // One line per frame that has a method and a declaring type, in stack order.
        internal static string FormatStackTrace(StackTrace trace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < trace.FrameCount; i++)
            {
                StackFrame frame = trace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                Type type = method != null ? method.DeclaringType : null;
                if (type == null)
                    continue;
                if (!string.IsNullOrEmpty(type.Namespace))
                    builder.Append(type.Namespace).Append('.');
                builder.Append(type.Name).Append(':').Append(method.Name).Append('(');
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p > 0)
                        builder.Append(", ");
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(')');
                string fileName = frame.GetFileName();
                if (!string.IsNullOrEmpty(fileName) && !(type.Name == kLoggingClassName && type.Namespace == kLoggingClassNamespace))
                {
                    if (projectFolder.Length > 0 && fileName.StartsWith(projectFolder, StringComparison.Ordinal))
                        fileName = fileName.Substring(projectFolder.Length);
                    builder.Append(kLocationPrefix).Append(fileName).Append(':').Append(frame.GetFileLineNumber()).Append(')');
                }
                builder.Append(kLineTerminator);
            }
            return builder.ToString();
        }

        static bool ContainsAny(string line, string[] fragments)
        {
            foreach (string fragment in fragments)
                if (line.IndexOf(fragment, StringComparison.Ordinal) != -1)
                    return true;
            return false;
        }

        // "Ns.Class.Method (args)" reads as the formatted frames do: "Ns.Class:Method (args)"; a
        // constructor's name keeps its dot ("Ns.Class:.ctor ()").
        static string SeparateMember(string frame)
        {
            int arguments = frame.IndexOf(kArgumentListMarker, StringComparison.Ordinal);
            int end = arguments == -1 ? frame.Length : arguments;
            int dot = end > 0 ? frame.LastIndexOf('.', end - 1) : -1;
            if (dot > 0 && frame[dot - 1] == '.')
                --dot;
            return dot > 0 ? frame.Substring(0, dot) + ":" + frame.Substring(dot + 1) : frame;
        }

        // The runtime writes a frame without file information as " in <filename unknown>:0", or,
        // for an assembly without debug symbols, " in <module id>:0".
        static string RemoveUnknownFiles(string line)
        {
            line = line.Replace(kNoFileFragment, "");
            int start = line.IndexOf(" in <", StringComparison.Ordinal);
            if (start != -1 && line.EndsWith(">:0", StringComparison.Ordinal) && line.IndexOf('>', start) == line.Length - 3)
                line = line.Substring(0, start);
            return line;
        }
    }
}
