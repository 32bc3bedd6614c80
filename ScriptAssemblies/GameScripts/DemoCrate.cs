using OrbelEngine;

// The demo's white crate reports the pointer's messages it receives, one line each.
public class DemoCrate : MonoBehaviour
{
    void OnMouseEnter() { Report("enter"); }
    void OnMouseExit() { Report("exit"); }
    void OnMouseDown() { Report("down"); }
    void OnMouseUp() { Report("up"); }
    void OnMouseClick() { Report("click"); }

    void Report(string what)
    {
        Debug.Log("DemoCrate " + what + " at frame " + Time.frameCount);
    }
}
