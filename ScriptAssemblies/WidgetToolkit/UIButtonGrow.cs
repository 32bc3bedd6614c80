using OrbelEngine;

// Scales a target while the pointer hovers over or presses its object: its resting scale scaled
// by the hover or pressed amount, axis by axis.
public class UIButtonGrow : UIButtonTransformBase
{
    [System.NonSerialized] public Vector3 restValue;

    public UIButtonGrow() : base(new Vector3(1.1f, 1.1f, 1.1f), new Vector3(1.05f, 1.05f, 1.05f)) {}

    protected override void CaptureRest() { restValue = animatedTarget.localScale; }
    protected override void TweenToAmount(Vector3 amount) { TweenTo(Vector3.Scale(restValue, amount)); }
    protected override void TweenToRest() { TweenTo(restValue); }

    protected override void SnapToRest()
    {
        ScaleTween tween = animatedTarget.GetComponent<ScaleTween>();
        if (tween == null)
            return;
        tween.SetValue(restValue);
        tween.enabled = false;
    }

    void TweenTo(Vector3 value) { Eased(ScaleTween.Begin(animatedTarget.gameObject, duration, value)); }
}
