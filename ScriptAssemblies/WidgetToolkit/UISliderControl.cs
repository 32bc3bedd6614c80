using OrbelEngine;

// A value bar that follows the finger: a press or drag on the background jumps the value to the
// touched point, a drag on the thumb moves it keeping the offset at which the thumb was grabbed,
// and the arrow keys along the bar step it. Presses and drags reach it through the event hooks of
// the background and thumb objects, so parts without a collider take no touches.
public class UISliderControl : UIValueBar
{
    // Settings of the older layout, converted once.
    public Transform legacyForeground;
    public float legacyRawValue = 1.0f;
    public int legacyDirection = 2;
    public bool legacyInverted;

    public float GetSliderValue()
    {
        return GetValue();
    }

    public void SetSliderValue(float value)
    {
        SetValue(value);
    }

    public bool GetInverted()
    {
        return IsInverted();
    }

    // The inversion follows the fill direction; there is nothing to set apart from it.
    public void SetInverted(bool value)
    {
    }

    public override void Upgrade()
    {
        if (legacyDirection == 2)
            return;
        rawValue = legacyRawValue;
        if (legacyForeground != null)
            foreground = legacyForeground.GetComponent<UIWidget>();
        fillDirection = LegacyFill(legacyDirection, legacyInverted, FillDirection.BottomToTop, FillDirection.TopToBottom);
        legacyDirection = 2;
    }

    // An older direction as a fill direction: horizontal (0) runs left to right unless inverted;
    // any other runs the given vertical way, or the other when inverted.
    protected static FillDirection LegacyFill(int direction, bool inverted, FillDirection vertical, FillDirection verticalInverted)
    {
        if (direction == 0)
            return inverted ? FillDirection.RightToLeft : FillDirection.LeftToRight;
        return inverted ? verticalInverted : vertical;
    }

    public override void OnStart()
    {
        if (background != null && UIToolbox.HasCollider(background.gameObject))
        {
            UIEventHooks hooks = UIEventHooks.Get(background.gameObject);
            hooks.onPressChanged += HandleBackgroundPress;
            hooks.onDragMoved += HandleBackgroundDrag;
        }
        if (thumb != null && UIToolbox.HasCollider(thumb.gameObject) &&
            (foreground == null || thumb != foreground.transform))
        {
            UIEventHooks hooks = UIEventHooks.Get(thumb.gameObject);
            hooks.onPressChanged += HandleThumbPress;
            hooks.onDragMoved += HandleThumbDrag;
        }
    }

    static bool ControllerInput()
    {
        return UICamera.inputScheme == UIInputScheme.Controller;
    }

    public void HandleBackgroundPress(GameObject go, bool pressed)
    {
        if (ControllerInput())
            return;
        cachedCamera = UICamera.activeRayCamera;
        SetValue(ScreenToValue(UICamera.lastPointerPosition));
        if (!pressed && onDragFinished != null)
            onDragFinished();
    }

    public void HandleBackgroundDrag(GameObject go, Vector2 delta)
    {
        if (ControllerInput())
            return;
        cachedCamera = UICamera.activeRayCamera;
        SetValue(ScreenToValue(UICamera.lastPointerPosition));
    }

    public void HandleThumbPress(GameObject go, bool pressed)
    {
        if (ControllerInput())
            return;
        if (pressed)
            dragOffset = foreground == null ? 0.0f : GetValue() - ScreenToValue(UICamera.lastPointerPosition);
        else if (onDragFinished != null)
            onDragFinished();
    }

    public void HandleThumbDrag(GameObject go, Vector2 delta)
    {
        if (ControllerInput())
            return;
        cachedCamera = UICamera.activeRayCamera;
        SetValue(dragOffset + ScreenToValue(UICamera.lastPointerPosition));
    }

    // The event system's key notification: the arrows along the bar step the value, one step or
    // an eighth of the bar without steps.
    public void OnNavigationKey(KeyCode key)
    {
        HandleKey(key);
    }

    public void HandleKey(KeyCode key)
    {
        if (!enabled)
            return;
        float step = numberOfSteps > 1 ? 1.0f / (numberOfSteps - 1) : 0.125f;
        if (IsHorizontal())
        {
            if (key == KeyCode.LeftArrow)
                SetValue(rawValue - step);
            else if (key == KeyCode.RightArrow)
                SetValue(rawValue + step);
        }
        else
        {
            if (key == KeyCode.DownArrow)
                SetValue(rawValue - step);
            else if (key == KeyCode.UpArrow)
                SetValue(rawValue + step);
        }
    }
}
