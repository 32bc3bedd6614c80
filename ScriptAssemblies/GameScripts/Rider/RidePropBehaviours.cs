using OrbelEngine;

// Tells its object and its ancestors when something on the rider's contact layer (14) enters its
// trigger; contacts of any other layer say nothing.
public class LayerTriggerRelay : MonoBehaviour
{
    public const int ContactLayer = 14;
    public const string ContactMessage = "OnLayerContact";

    void OnTriggerEnter(Collider other)
    {
        OnTriggerContact(other);
    }

    public void OnTriggerContact(Collider other)
    {
        if (other != null && other.gameObject.layer == ContactLayer)
            SendMessageUpwards(ContactMessage);
    }
}

// Gives its renderer the material of its mode (1 to 4) at start; other modes keep the renderer's
// own. Something else stored under a mode's path is not a material and fails the cast.
public class ModeMaterialPicker : MonoBehaviour
{
    public static readonly string[] ModeMaterialPaths = { "RiderAccent1", "RiderAccent2", "RiderAccent3", "RiderAccent4" };

    public int materialMode = 1;

    void Start()
    {
        ApplyMaterial();
    }

    public void ApplyMaterial()
    {
        if (materialMode < 1 || materialMode > ModeMaterialPaths.Length)
            return;
        renderer.material = (Material)Resources.Load(ModeMaterialPaths[materialMode - 1]);
    }
}

// Tints its renderer's own material with the game's slate colour, as 8-bit channels.
public class MaterialColorSetter : MonoBehaviour
{
    public const string ColorProperty = "_Color";
    static readonly Color kSlate = new Color(0.207f, 0.24f, 0.3f, 1f);

    void Start()
    {
        ApplyColor();
    }

    public void ApplyColor()
    {
        // Each channel to a whole 0..255 value (cut, not rounded), and back.
        Color c = new Color((int)(kSlate.r * 255f) / 255f, (int)(kSlate.g * 255f) / 255f, (int)(kSlate.b * 255f) / 255f,
                            (int)(kSlate.a * 255f) / 255f);
        renderer.material.SetColor(ColorProperty, c);
    }
}

// Slides its UI element 20 up when shown and back when not, over 0.2 s.
public class WidgetSlider : MonoBehaviour
{
    public void Slide(bool shown)
    {
        PositionTween.Begin(gameObject, 0.2f, shown ? new Vector3(0f, 20f, 0f) : Vector3.zero);
    }
}
