using OrbelEngine;

// Plays an interface sound when the pointer enters or leaves its object, presses or releases it,
// or clicks it, while the component is enabled and a click button on the object, if any, is
// enabled too. Menu scripts also call Play to sound it on demand.
public class UISoundTrigger : MonoBehaviour
{
    public enum Trigger
    {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
    }

    public AudioClip audioClip;
    public Trigger trigger = Trigger.OnClick;
    // The last hover state (the last press state for OnPress), so a repeated report plays once.
    [System.NonSerialized] public bool isOver;
    public float volume = 1.0f;
    public float pitch = 1.0f;

    public bool CanPlay()
    {
        if (!enabled)
            return false;
        UIClickButton button = GetComponent<UIClickButton>();
        return button == null || button.IsEnabled();
    }

    // Unconditional: neither the enabled flag nor a button is asked. A pitch that is not a
    // number or below 0 plays nothing; the toolbox refuses volumes at or below its floor.
    public void Play()
    {
        if (pitch >= 0.0f)
            UIToolbox.PlayUISound(audioClip, volume, pitch);
    }

    void OnHoverChanged(bool over)
    {
        if (trigger == Trigger.OnMouseOver)
        {
            if (isOver == over)
                return;
            isOver = over;
        }
        if (CanPlay() && ((over && trigger == Trigger.OnMouseOver) || (!over && trigger == Trigger.OnMouseOut)))
            Play();
    }

    void OnPressChanged(bool pressed)
    {
        if (trigger == Trigger.OnPress)
        {
            if (isOver == pressed)
                return;
            isOver = pressed;
        }
        if (CanPlay() && ((pressed && trigger == Trigger.OnPress) || (!pressed && trigger == Trigger.OnRelease)))
            Play();
    }

    void OnClicked()
    {
        if (CanPlay() && trigger == Trigger.OnClick)
            Play();
    }

    // A selection sounds like a hover only under the controller scheme; losing it always does.
    void OnFocusChanged(bool selected)
    {
        if (CanPlay() && (!selected || UICamera.inputScheme == UIInputScheme.Controller))
            OnHoverChanged(selected);
    }
}
