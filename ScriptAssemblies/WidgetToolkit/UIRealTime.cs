using OrbelEngine;

// The toolkit's clock: unscaled time, which keeps running while the game's time scale is 0, so a
// paused game does not stop the interface.
public class UIRealTime : MonoBehaviour
{
    public static float GetTime()
    {
        return Time.unscaledTime;
    }

    public static float GetDeltaTime()
    {
        return Time.unscaledDeltaTime;
    }

    // Both in one engine call: the time as x, the frame's step as y.
    public static Vector2 GetTimeAndDeltaTime()
    {
        Vector2 clocks;
        Time.GetUnscaledClocksInternal(out clocks);
        return clocks;
    }
}
