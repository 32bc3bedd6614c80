namespace OrbelEngine
{
    // Composite formatting of the value types' text forms.
    internal static class StringFormatHelper
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(format, args);
        }
    }
}
