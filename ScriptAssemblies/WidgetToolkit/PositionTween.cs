using OrbelEngine;

// Moves the object's local (or world) position; an anchored widget or panel is moved through its
// rectangle, which shifts its anchors with it, in whole pixels and in x and y only.
public class PositionTween : TweenBase
{
    public Vector3 from;
    public Vector3 to;
    public bool worldSpace;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIAnchoredRect cachedRect;

    void Awake()
    {
        cachedRect = GetComponent<UIAnchoredRect>();
    }

    // The transform lives as long as the tween's object: once found it is checked by reference.
    Transform GetOwnTransform()
    {
        if (ReferenceEquals(cachedTransform, null))
            cachedTransform = transform;
        return cachedTransform;
    }

    public Vector3 GetValue()
    {
        return worldSpace ? GetOwnTransform().position : GetOwnTransform().localPosition;
    }

    public void SetValue(Vector3 value)
    {
        if (cachedRect == null || !cachedRect.UsesAnchors() || worldSpace)
        {
            if (worldSpace)
                GetOwnTransform().position = value;
            else
                GetOwnTransform().localPosition = value;
            return;
        }
        Vector3 offset = value - GetOwnTransform().localPosition;
        UIMath.MoveRectBy(cachedRect, offset.x, offset.y);
    }

    public Vector3 position { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Blend(from, to, f));
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }
    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static PositionTween Begin(GameObject go, float duration, Vector3 position)
    {
        PositionTween tween = TweenBase.Begin<PositionTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = position;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
