using System.Runtime.InteropServices;
using OrbelEngine;

// Makes the platform ask the player for the photo library ahead of a recording, so that the movie
// can be saved to the camera roll later. The answer comes when the application resumes.
public class requestCameraRollPermission : MonoBehaviour
{
    const string kAskingLine = "requestCameraRollPermission: asking for the photo library";

    [DllImport("__Internal")] static extern void displayCameraRollPermissionMessage();

    public void Show()
    {
        Debug.Log(kAskingLine);
        displayCameraRollPermissionMessage();
    }

    // The platform's answer, as a script message: "1" when access was granted.
    public void OnPermissionAnswer(string answer)
    {
        LevelFlowController flow = FindObjectOfType(typeof(LevelFlowController)) as LevelFlowController;
        if (flow != null)
            flow.OnPermissionAnswered(answer == "1");
    }
}
