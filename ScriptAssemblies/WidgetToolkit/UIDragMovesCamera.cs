using OrbelEngine;

// Passes presses, drags and the wheel on the object to the camera panner that pans over it.
public class UIDragMovesCamera : MonoBehaviour
{
    public UICameraPanner panner;

    public void Awake()
    {
        if (panner == null)
            panner = UIToolbox.FindInAncestors<UICameraPanner>(gameObject);
    }

    bool Usable()
    {
        return enabled && gameObject.activeInHierarchy && panner != null;
    }

    public void OnPressChanged(bool pressed)
    {
        if (Usable())
            panner.Press(pressed);
    }

    public void OnDragMoved(Vector2 delta)
    {
        if (Usable())
            panner.Drag(delta);
    }

    public void OnWheelScrolled(float delta)
    {
        if (Usable())
            panner.Scroll(delta);
    }
}
