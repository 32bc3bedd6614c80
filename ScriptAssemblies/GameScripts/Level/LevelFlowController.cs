using OrbelEngine;

// Runs one level scene from the rider's point of view: time, the pause, menu and end panels, the
// restart in place and the message line. What the ride controls call of it is here.
public class LevelFlowController : MonoBehaviour
{
    public bool panelOpen;

    public void RestartLevel() {}
    public void ShowPauseMenu() {}
    public void ShowPauseMenuWithLevels() {}
    public void StopRecorderAfterDelay() {}

    // Game time stops; the pause flag of the save data is the caller's.
    public void FreezeTime()
    {
        Time.timeScale = 0f;
    }
}
