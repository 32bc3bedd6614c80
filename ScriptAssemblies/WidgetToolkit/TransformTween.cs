using OrbelEngine;

// Moves the object between two reference transforms: world position, world rotation (spherical)
// and local scale. Without a from transform it starts from where the object was at its very
// first update, recorded once per component.
public class TransformTween : TweenBase
{
    public Transform from;
    public Transform to;
    public bool reparentOnFinish;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public Vector3 startPosition;
    [System.NonSerialized] public Quaternion startRotation;
    [System.NonSerialized] public Vector3 startScale;

    protected override void OnUpdate(float f, bool isFinished)
    {
        if (to == null)
            return;
        if (cachedTransform == null)
        {
            cachedTransform = transform;
            startPosition = cachedTransform.position;
            startRotation = cachedTransform.rotation;
            startScale = cachedTransform.localScale;
        }
        if (from != null)
        {
            cachedTransform.position = from.position * (1.0f - f) + to.position * f;
            cachedTransform.localScale = from.localScale * (1.0f - f) + to.localScale * f;
            cachedTransform.rotation = Quaternion.Slerp(from.rotation, to.rotation, f);
        }
        else
        {
            cachedTransform.position = startPosition * (1.0f - f) + to.position * f;
            cachedTransform.localScale = startScale * (1.0f - f) + to.localScale * f;
            cachedTransform.rotation = Quaternion.Slerp(startRotation, to.rotation, f);
        }
        if (reparentOnFinish && isFinished)
            cachedTransform.parent = to;
    }

    public static TransformTween Begin(GameObject go, float duration, Transform to)
    {
        return Begin(go, duration, null, to);
    }

    public static TransformTween Begin(GameObject go, float duration, Transform from, Transform to)
    {
        TransformTween tween = TweenBase.Begin<TransformTween>(go, duration);
        tween.from = from;
        tween.to = to;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
