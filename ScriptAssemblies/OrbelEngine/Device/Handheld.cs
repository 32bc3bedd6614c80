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

    // Services of the handheld device: vibration, the activity indicator, the display buffer and
    // the cache of compiled shader programs.
    public sealed partial class Handheld
    {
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
