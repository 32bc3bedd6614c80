using OrbelEngine;

// The level's title over the track: a text mesh in the built-in font that the level stores
// without its text, given it as the level starts.
public class DemoTitle : MonoBehaviour
{
    const string kTitle = "Orbel Ride";

    void Start()
    {
        TextMesh title = GetComponent<TextMesh>();
        if (title != null)
            title.text = kTitle;
    }
}
