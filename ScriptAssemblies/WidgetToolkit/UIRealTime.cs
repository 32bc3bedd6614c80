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
}
