using OrbelEngine;

// Turns a target's local rotation while the pointer hovers over or presses its object, tweened from wherever the target is to
// the value relative to its resting one, captured once at the first start or notification.
public class UIButtonTurn : MonoBehaviour
{
    public Transform animatedTarget;
    public Vector3 hoverAmount = Vector3.zero;
    public Vector3 pressedAmount = Vector3.zero;
    public float duration = 0.2f;
    [System.NonSerialized] public Quaternion restValue;
    [System.NonSerialized] public bool started;

    void Start()
    {
        if (started)
            return;
        started = true;
        if (animatedTarget == null)
            animatedTarget = transform;
        restValue = animatedTarget.localRotation;
    }

    void OnEnable()
    {
        if (started)
            HandleHover(UICamera.IsPointedAt(gameObject));
    }

    void OnDisable()
    {
        if (!started || animatedTarget == null)
            return;
        RotationTween tween = animatedTarget.GetComponent<RotationTween>();
        if (tween != null)
        {
            tween.SetValue(restValue);
            tween.enabled = false;
        }
    }

    void OnHoverChanged(bool over) { HandleHover(over); }
    void OnPressChanged(bool pressed) { HandlePress(pressed); }
    void OnFocusChanged(bool selected) { HandleSelect(selected); }

    void TweenTo(Quaternion value)
    {
        RotationTween.Begin(animatedTarget.gameObject, duration, value).easing = TweenBase.Easing.EaseInOut;
    }

    public void HandlePress(bool pressed)
    {
        if (!enabled)
            return;
        Start();
        if (pressed)
            TweenTo(restValue * Quaternion.Euler(pressedAmount));
        else
            TweenTo(UICamera.IsPointedAt(gameObject) ? restValue * Quaternion.Euler(hoverAmount) : restValue);
    }

    public void HandleHover(bool over)
    {
        if (!enabled)
            return;
        Start();
        TweenTo(over ? restValue * Quaternion.Euler(hoverAmount) : restValue);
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
