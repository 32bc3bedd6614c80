namespace OrbelEngine
{
    // Run by the engine once its script assembly has loaded.
    internal static class ScriptConsoleSetup
    {
        static void Install()
        {
            OrbelLogWriter.Init();
        }
    }
}
