using OrbelEngine;

// Animates the widget's height in whole pixels, rounding halves to even.
public class HeightTween : TweenBase
{
    public int from = 100;
    public int to = 100;
    public bool refreshTable;
    [System.NonSerialized] public UITableLayout cachedTable;
    [System.NonSerialized] public UIWidget cachedWidget;

    UIWidget GetWidget()
    {
        if (cachedWidget == null)
            cachedWidget = GetComponent<UIWidget>();
        return cachedWidget;
    }

    public int GetValue()
    {
        UIWidget w = GetWidget();
        return w != null ? w.height : 0;
    }

    public void SetValue(int value)
    {
        UIWidget w = GetWidget();
        if (w != null)
            w.SetHeight(value);
    }

    public int height { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Mathf.RoundToInt(from * (1.0f - f) + to * f));
        if (refreshTable)
            refreshTable = UITableLayout.RequestFrom(gameObject, ref cachedTable);
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }
    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static HeightTween Begin(UIWidget widget, float duration, int value)
    {
        HeightTween tween = TweenBase.Begin<HeightTween>(widget.gameObject, duration);
        tween.from = widget.height;
        tween.to = value;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
