using OrbelEngine;

// The HUD's tappable area: the toolkit's event camera sends it OnClicked when a tap on it is
// released over it.
public class DemoHud : MonoBehaviour
{
    void OnClicked()
    {
        Debug.Log("DemoHud clicked at frame " + Time.frameCount);
    }
}
