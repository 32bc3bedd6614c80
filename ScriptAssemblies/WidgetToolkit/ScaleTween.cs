using OrbelEngine;

// Grows or shrinks the object's local scale; the blend is not clamped, so a curve's overshoot
// shows.
public class ScaleTween : TweenBase
{
    public Vector3 from = Vector3.one;
    public Vector3 to = Vector3.one;
    public bool refreshTable;
    [System.NonSerialized] public UITableLayout cachedTable;
    [System.NonSerialized] public Transform cachedTransform;

    Transform GetOwnTransform()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        return cachedTransform;
    }

    public Vector3 GetValue() { return GetOwnTransform().localScale; }
    public void SetValue(Vector3 value) { GetOwnTransform().localScale = value; }

    public Vector3 scale { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Blend(from, to, f));
        if (refreshTable)
            refreshTable = UITableLayout.RequestFrom(gameObject, ref cachedTable);
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }
    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static ScaleTween Begin(GameObject go, float duration, Vector3 scale)
    {
        ScaleTween tween = TweenBase.Begin<ScaleTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = scale;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
