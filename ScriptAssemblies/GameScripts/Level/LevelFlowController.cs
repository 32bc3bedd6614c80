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

    // What the rider physics calls of the message line and the end panel; the messages reach the
    // run's trace.
    public void ShowMessage(string text, float delay) { RunTrace.Message(text); }
    public void ShowTrickMessage(string text) { RunTrace.Message(text); }
    public void ClearQueuedMessages() {}
    public void OnRiderCrashed() {}
    public void ShowEndPanelFailed() { panelOpen = true; }

    public System.Collections.IEnumerator RecordPanelAfterRun(string title, string body)
    {
        panelOpen = true;
        yield break;
    }

    // Game time stops; the pause flag of the save data is the caller's.
    public void FreezeTime()
    {
        Time.timeScale = 0f;
    }
}
