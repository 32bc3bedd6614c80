namespace OrbelEngine
{
    // Styles of the activity indicator (the platform's values); DontShow shows none.
    public enum ActivityIndicatorStyle
    {
        DontShow = -1,
        WhiteLarge = 0,
        White = 1,
        Gray = 2
    }

    // Device generations by hardware model (0 for any model not known).
    public enum iPhoneGeneration
    {
        Unknown = 0,
        Phone1 = 1,
        Phone2 = 2,
        Phone3 = 3,
        Pod1 = 4,
        Pod2 = 5,
        Pod3 = 6,
        Pad1 = 7,
        Phone4 = 8,
        Pod4 = 9,
        Pad2 = 10,
        Phone5 = 11,
        Pad3 = 12,
        Phone6 = 13,
        Pod5 = 14,
        PadMini1 = 15,
        Pad4 = 16,
        Phone6C = 17,
        Phone6S = 18,
        PadAir1 = 19,
        PadMini2 = 20
    }

    // Services of the handheld device: full-screen movies, vibration, the activity indicator, the
    // display buffer and the cache of compiled shader programs.
    public sealed partial class Handheld
    {
        // A movie of the application's bundle (under "Data/Raw/", or from the bundle's root for a
        // path starting with "/") or of an address (a path containing "://") over the whole
        // screen, on the background colour. Control modes: 0 full controls, 1 minimal controls,
        // 2 none and a touch ends the movie, 3 none. Scaling modes: 0 none, 1 aspect fit,
        // 2 aspect fill, 3 fill. The game is paused until the movie ends; answers true.
        public static bool PlayFullScreenMovie(string path, Color bgColor, int controlMode, int scalingMode)
        {
            return INTERNAL_CALL_PlayFullScreenMovie(path, ref bgColor, controlMode, scalingMode);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor, int controlMode)
        {
            return PlayFullScreenMovie(path, bgColor, controlMode, 1);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor)
        {
            return PlayFullScreenMovie(path, bgColor, 0, 1);
        }

        public static bool PlayFullScreenMovie(string path)
        {
            return PlayFullScreenMovie(path, new Color(0f, 0f, 0f, 1f), 0, 1);
        }

        public static void SetActivityIndicatorStyle(ActivityIndicatorStyle style)
        {
            SetActivityIndicatorStyleImpl((int)style);
        }
    }

    // The device's generation and identifiers.
    public sealed partial class iPhone
    {
    }
}
