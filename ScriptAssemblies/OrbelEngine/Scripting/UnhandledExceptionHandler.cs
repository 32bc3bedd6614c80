using System;

namespace OrbelEngine
{
    // Reports exceptions that no script caught (for example on a script's own thread).
    internal static class UnhandledExceptionHandler
    {
        private static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += CatchUnhandledException;
        }

        private static void CatchUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            string message, trace;
            if (exception != null)
            {
                StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out trace);
                Console.WriteLine("Unhandled Exception: " + message + "\n" + StackTraceUtility.PostprocessStacktrace(trace, true));
            }
            else
            {
                Console.WriteLine("Unhandled Exception: " + args.ExceptionObject);
            }
        }
    }
}
