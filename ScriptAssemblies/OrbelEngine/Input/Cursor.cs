namespace OrbelEngine
{
    // How a cursor image is drawn; the player keeps the request only.
    public enum CursorMode
    {
        Auto = 0,
        ForceSoftware = 1,
    }

    // The mouse cursor's image: a 2D texture with its hotspot, or null for the default cursor.
    public sealed partial class Cursor
    {
        public static void SetCursor(Texture2D texture, CursorMode mode)
        {
            SetCursor(texture, Vector2.zero, mode);
        }

        public static void SetCursor(Texture2D texture, Vector2 hotspot, CursorMode mode)
        {
            INTERNAL_CALL_SetCursor(texture, ref hotspot, (int)mode);
        }
    }
}
