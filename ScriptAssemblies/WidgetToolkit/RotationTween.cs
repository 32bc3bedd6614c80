using OrbelEngine;

// Turns the object's local rotation through Euler angles, each angle blended on its own, so a
// turn from 350 to 10 degrees goes the long way back through 340 degrees.
public class RotationTween : TweenBase
{
    public Vector3 from;
    public Vector3 to;
    [System.NonSerialized] public Transform cachedTransform;

    Transform GetOwnTransform()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        return cachedTransform;
    }

    public Quaternion GetValue() { return GetOwnTransform().localRotation; }
    public void SetValue(Quaternion value) { GetOwnTransform().localRotation = value; }

    public Quaternion rotation { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Quaternion.Euler(Mathf.Lerp(from.x, to.x, f), Mathf.Lerp(from.y, to.y, f), Mathf.Lerp(from.z, to.z, f)));
    }

    public override void CaptureStartValue() { from = GetValue().eulerAngles; }
    public override void CaptureEndValue() { to = GetValue().eulerAngles; }
    public void ApplyStartValue() { SetValue(Quaternion.Euler(from)); }
    public void ApplyEndValue() { SetValue(Quaternion.Euler(to)); }

    public static RotationTween Begin(GameObject go, float duration, Quaternion rotation)
    {
        RotationTween tween = TweenBase.Begin<RotationTween>(go, duration);
        tween.from = tween.GetValue().eulerAngles;
        tween.to = rotation.eulerAngles;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
