using System;

namespace OrbelEngine
{
    // Reports exceptions that reach the script domain unhandled, with their inner exceptions,
    // then hands over to the engine, which ends the process when it happened on the main thread.
    public partial class UnhandledExceptionHandler
    {
        const string UnhandledTitle = "Unhandled exception: ";
        const string InnerTitle = "Inner exception: ";

        UnhandledExceptionHandler() { }

        static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += CatchUnhandledException;
        }

        static void CatchUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            if (exception != null)
                LogExceptionChain(UnhandledTitle, exception);
            NativeUnhandledExceptionHandler();
        }

        // One error line for the exception, then one for each inner exception, outermost first.
        static void LogExceptionChain(string title, Exception exception)
        {
            Debug.LogError(title + exception.ToString());
            if (exception.InnerException != null)
                LogExceptionChain(InnerTitle, exception.InnerException);
        }
    }
}
