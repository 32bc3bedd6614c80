using OrbelEngine;

// The on-screen button as the ride controls read it: pressed now, pressed or released this frame.
// The touch handling comes with the touch controls.
public abstract class VCButtonBase : MonoBehaviour
{
    public bool pressed;
    public bool justPressed;
    public bool justReleased;

    public bool IsPressed() { return pressed; }

    // Puts the button into the released state, announcing it when it was pressed.
    public void ForceRelease()
    {
        if (!pressed)
            return;
        pressed = false;
        justReleased = true;
    }
}

// The two-state on-screen button with an up and a down look.
public class TouchControlVariantE : VCButtonBase
{
}
