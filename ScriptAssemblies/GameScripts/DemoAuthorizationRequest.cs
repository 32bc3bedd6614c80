using System.Collections;
using OrbelEngine;

// Asks for a user authorization as it starts (the data builder's --authorization-request puts it
// on the demo's main camera with the mode) and logs the answer once the user has given it.
public class DemoAuthorizationRequest : MonoBehaviour
{
    public int mode;

    IEnumerator Start()
    {
        Debug.Log("DemoAuthorizationRequest asks for mode " + mode);
        AsyncOperation request = Application.RequestUserAuthorization(mode);
        yield return request;
        Debug.Log("DemoAuthorizationRequest " + (Application.HasUserAuthorization(mode) ? "granted" : "refused") + " at frame "
                  + Time.frameCount);
    }
}
