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
}
