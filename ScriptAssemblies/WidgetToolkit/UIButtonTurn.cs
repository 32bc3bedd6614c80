using OrbelEngine;

// Turns a target's local rotation while the pointer hovers over or presses its object: its
// resting rotation turned by the hover or pressed amount (Euler angles in degrees).
public class UIButtonTurn : UIButtonTransformBase
{
    [System.NonSerialized] public Quaternion restValue;

    public UIButtonTurn() : base(Vector3.zero, Vector3.zero) {}

    protected override void CaptureRest() { restValue = animatedTarget.localRotation; }
    protected override void TweenToAmount(Vector3 amount) { TweenTo(restValue * Quaternion.Euler(amount)); }
    protected override void TweenToRest() { TweenTo(restValue); }

    protected override void SnapToRest()
    {
        RotationTween tween = animatedTarget.GetComponent<RotationTween>();
        if (tween == null)
            return;
        tween.SetValue(restValue);
        tween.enabled = false;
    }

    void TweenTo(Quaternion value) { Eased(RotationTween.Begin(animatedTarget.gameObject, duration, value)); }
}
