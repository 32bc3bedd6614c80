using OrbelEngine;

// Animates the object's camera's fieldOfView; the blend is not clamped, so a curve's overshoot shows.
public class FieldOfViewTween : TweenBase
{
    public float from = 45.0f;
    public float to = 45.0f;
    [System.NonSerialized] public Camera cachedCamera;

    Camera GetCamera()
    {
        if (cachedCamera == null)
            cachedCamera = GetComponent<Camera>();
        return cachedCamera;
    }

    public float GetValue()
    {
        Camera c = GetCamera();
        return c != null ? c.fieldOfView : 0.0f;
    }

    public void SetValue(float value)
    {
        Camera c = GetCamera();
        if (c != null)
            c.fieldOfView = value;
    }

    public float fov { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(from * (1.0f - f) + to * f);
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }
    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static FieldOfViewTween Begin(GameObject go, float duration, float value)
    {
        FieldOfViewTween tween = TweenBase.Begin<FieldOfViewTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = value;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
