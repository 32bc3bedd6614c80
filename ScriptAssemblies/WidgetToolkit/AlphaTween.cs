using OrbelEngine;

// Fades a widget or panel: the first anchored rectangle on the object, else in its children.
public class AlphaTween : TweenBase
{
    public float from = 1.0f;
    public float to = 1.0f;
    [System.NonSerialized] public UIAnchoredRect cachedRect;
    [System.NonSerialized] public bool targetCached;

    void Cache()
    {
        targetCached = true;
        cachedRect = GetComponent<UIAnchoredRect>();
        if (cachedRect == null)
            cachedRect = GetComponentInChildren<UIAnchoredRect>();
    }

    public float GetValue()
    {
        if (!targetCached)
            Cache();
        return cachedRect != null ? cachedRect.GetAlpha() : 0.0f;
    }

    public void SetValue(float value)
    {
        if (!targetCached)
            Cache();
        if (cachedRect != null)
            cachedRect.SetAlpha(value);
    }

    public float alpha { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Mathf.Lerp(from, to, f));
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public static AlphaTween Begin(GameObject go, float duration, float alpha)
    {
        AlphaTween tween = TweenBase.Begin<AlphaTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = alpha;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
