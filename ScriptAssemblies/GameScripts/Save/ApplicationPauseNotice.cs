using OrbelEngine;

// The receiver of the app shell's notice that the game is about to go inactive (the window
// minimised or closed, the device's home button), which the shell sends by name to "2. Player"
// and delivers in a frame it runs at once: the object of that name lives with the store through
// every scene. A ride under way pauses then, so the last frame the shell shows has its pause menu;
// the engine's own pause call that follows finds it paused already.
public class ApplicationPauseNotice : MonoBehaviour
{
    public const string ObjectName = "2. Player";

    void OnApplicationWillPause()
    {
        RideControls controls = (RideControls)Object.FindObjectOfType(typeof(RideControls));
        if (controls != null)
            controls.PauseForApplication();
    }
}
