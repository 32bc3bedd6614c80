// The recorder's fixed names, shared by its scripts and the data builder (which names the scene
// object the same way).
public static class ScreenRecorderNames
{
    // The scene object that holds the recorder and its camera.
    public const string ObjectName = "Screen Recorder";
    // The messages sent to listener objects; RecorderCameraTarget handles them.
    public const string StartMessage = "SetRecorderTarget";
    public const string StopMessage = "ClearRecorderTarget";
    // The movie in the recorder's base folder (which ends in "/": the separator is empty).
    public const string MovieFileName = "Ride.mp4";
    public const string MoviePathSeparator = "";
}

// Capture size presets.
public enum CaptureSizePreset
{
    ScreenSize = 0,
    LongSide1280 = 1,
    LongSide672 = 2,
    LongSide360 = 3,
    Default = 4,
}

// The capture-size rule: presets fit the screen into a long side, rounded up to multiples of 8.
public static class CaptureSize
{
    public static int RoundUpTo8(int x)
    {
        return x + (8 - x % 8) % 8;
    }

    public static void Fit(int longSide, int screenWidth, int screenHeight, out int width, out int height)
    {
        float sw = screenWidth, sh = screenHeight;
        if (screenWidth > screenHeight)
        {
            width = RoundUpTo8(System.Math.Min(longSide, screenWidth));
            height = RoundUpTo8((int)(sh * (float)width / sw));
        }
        else
        {
            height = RoundUpTo8(System.Math.Min(longSide, screenHeight));
            width = RoundUpTo8((int)(sw * (float)height / sh));
        }
    }

    // Width and height for a preset and a screen size; other presets give 0 × 0.
    public static void Get(int preset, int screenWidth, int screenHeight, out int width, out int height)
    {
        switch (preset)
        {
        case 0:
            width = RoundUpTo8(screenWidth);
            height = RoundUpTo8(screenHeight);
            return;
        case 1: Fit(1280, screenWidth, screenHeight, out width, out height); return;
        case 2: Fit(672, screenWidth, screenHeight, out width, out height); return;
        case 3: Fit(360, screenWidth, screenHeight, out width, out height); return;
        case 4: Fit(672, screenWidth, screenHeight, out width, out height); return;
        default:
            width = 0;
            height = 0;
            return;
        }
    }
}
