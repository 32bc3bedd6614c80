using OrbelEngine;

// The base of the buttons that tween one of a target's transform properties while the pointer
// hovers over or presses their object: from wherever the target is to its resting value moved by
// the hover or pressed amount, the resting value captured once at the first start or notification.
// Each subclass names the property, how an amount moves the resting value and the tween it runs.
public abstract class UIButtonTransformBase : MonoBehaviour
{
    public Transform animatedTarget;
    public Vector3 hoverAmount;
    public Vector3 pressedAmount;
    public float duration = 0.2f;
    [System.NonSerialized] public bool started;

    protected UIButtonTransformBase(Vector3 hover, Vector3 pressed)
    {
        hoverAmount = hover;
        pressedAmount = pressed;
    }

    // Keeps the target's property as its resting value.
    protected abstract void CaptureRest();
    // Tweens the target to its resting value moved by the amount, or to the resting value itself.
    protected abstract void TweenToAmount(Vector3 amount);
    protected abstract void TweenToRest();
    // Stops the target's tween with the target at its resting value.
    protected abstract void SnapToRest();

    void Start()
    {
        if (started)
            return;
        started = true;
        if (animatedTarget == null)
            animatedTarget = transform;
        CaptureRest();
    }

    void OnEnable()
    {
        if (started)
            HandleHover(UICamera.IsPointedAt(gameObject));
    }

    void OnDisable()
    {
        if (started && animatedTarget != null)
            SnapToRest();
    }

    void OnHoverChanged(bool over) { HandleHover(over); }
    void OnPressChanged(bool pressed) { HandlePress(pressed); }
    void OnFocusChanged(bool selected) { HandleSelect(selected); }

    // The tween of the property on the target, its easing the buttons' own.
    protected static void Eased(TweenBase tween)
    {
        tween.easing = TweenBase.Easing.EaseInOut;
    }

    public void HandlePress(bool pressed)
    {
        if (!enabled)
            return;
        Start();
        if (pressed)
            TweenToAmount(pressedAmount);
        else
            HandleHover(UICamera.IsPointedAt(gameObject));
    }

    public void HandleHover(bool over)
    {
        if (!enabled)
            return;
        Start();
        if (over)
            TweenToAmount(hoverAmount);
        else
            TweenToRest();
    }

    public void HandleSelect(bool selected)
    {
        if (!enabled)
            return;
        if (selected && UICamera.inputScheme != UIInputScheme.Controller)
            return;
        HandleHover(selected);
    }
}
