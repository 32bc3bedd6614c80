using OrbelEngine;

// Offsets a target's local position while the pointer hovers over or presses its object: its
// resting position plus the hover or pressed amount.
public class UIButtonNudge : UIButtonTransformBase
{
    [System.NonSerialized] public Vector3 restValue;

    public UIButtonNudge() : base(Vector3.zero, new Vector3(2.0f, -2.0f, 0.0f)) {}

    protected override void CaptureRest() { restValue = animatedTarget.localPosition; }
    protected override void TweenToAmount(Vector3 amount) { TweenTo(restValue + amount); }
    protected override void TweenToRest() { TweenTo(restValue); }

    protected override void SnapToRest()
    {
        PositionTween tween = animatedTarget.GetComponent<PositionTween>();
        if (tween == null)
            return;
        tween.SetValue(restValue);
        tween.enabled = false;
    }

    void TweenTo(Vector3 value) { Eased(PositionTween.Begin(animatedTarget.gameObject, duration, value)); }
}
