// The toolkit's localised texts. No language table is loaded yet, so a key stands for itself.
public static class UILocalization
{
    public static string Get(string key)
    {
        return key;
    }
}
