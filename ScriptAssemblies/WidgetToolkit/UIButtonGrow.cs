using OrbelEngine;

// Scales a target while the pointer hovers over or presses its object, tweened from wherever the target is to
// the value relative to its resting one, captured once at the first start or notification.
public class UIButtonGrow : MonoBehaviour
{
    public Transform animatedTarget;
    public Vector3 hoverAmount = new Vector3(1.1f, 1.1f, 1.1f);
    public Vector3 pressedAmount = new Vector3(1.05f, 1.05f, 1.05f);
    public float duration = 0.2f;
    [System.NonSerialized] public Vector3 restValue;
    [System.NonSerialized] public bool started;

    void Start()
    {
        if (started)
            return;
        started = true;
        if (animatedTarget == null)
            animatedTarget = transform;
        restValue = animatedTarget.localScale;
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
        ScaleTween tween = animatedTarget.GetComponent<ScaleTween>();
        if (tween != null)
        {
            tween.SetValue(restValue);
            tween.enabled = false;
        }
    }

    void OnHoverChanged(bool over) { HandleHover(over); }
    void OnPressChanged(bool pressed) { HandlePress(pressed); }
    void OnFocusChanged(bool selected) { HandleSelect(selected); }

    void TweenTo(Vector3 value)
    {
        ScaleTween.Begin(animatedTarget.gameObject, duration, value).easing = TweenBase.Easing.EaseInOut;
    }

    public void HandlePress(bool pressed)
    {
        if (!enabled)
            return;
        Start();
        if (pressed)
            TweenTo(Vector3.Scale(restValue, pressedAmount));
        else
            TweenTo(UICamera.IsPointedAt(gameObject) ? Vector3.Scale(restValue, hoverAmount) : restValue);
    }

    public void HandleHover(bool over)
    {
        if (!enabled)
            return;
        Start();
        TweenTo(over ? Vector3.Scale(restValue, hoverAmount) : restValue);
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
