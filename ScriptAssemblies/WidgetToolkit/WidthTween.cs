using OrbelEngine;

// Animates the widget's width in whole pixels, rounding halves to even.
public class WidthTween : TweenBase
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
        return w != null ? w.width : 0;
    }

    public void SetValue(int value)
    {
        UIWidget w = GetWidget();
        if (w != null)
            w.SetWidth(value);
    }

    public int width { get { return GetValue(); } set { SetValue(value); } }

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

    public static WidthTween Begin(UIWidget widget, float duration, int value)
    {
        WidthTween tween = TweenBase.Begin<WidthTween>(widget.gameObject, duration);
        tween.from = widget.width;
        tween.to = value;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
