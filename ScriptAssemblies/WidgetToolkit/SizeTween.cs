using OrbelEngine;

// Animates one side of the widget's size in whole pixels, rounding halves to even; the width and
// height tweens are this one with their axis.
public abstract class SizeTween : TweenBase
{
    public int from = 100;
    public int to = 100;
    public bool refreshTable;
    [System.NonSerialized] public UITableLayout cachedTable;
    [System.NonSerialized] public UIWidget cachedWidget;

    readonly bool m_Vertical;

    protected SizeTween(bool vertical) { m_Vertical = vertical; }

    UIWidget GetWidget()
    {
        if (cachedWidget == null)
            cachedWidget = GetComponent<UIWidget>();
        return cachedWidget;
    }

    static int SideOf(UIWidget w, bool vertical) { return vertical ? w.height : w.width; }

    public int GetValue()
    {
        UIWidget w = GetWidget();
        return w != null ? SideOf(w, m_Vertical) : 0;
    }

    public void SetValue(int value)
    {
        UIWidget w = GetWidget();
        if (w == null)
            return;
        if (m_Vertical)
            w.SetHeight(value);
        else
            w.SetWidth(value);
    }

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

    protected static T Begin<T>(UIWidget widget, float duration, int value) where T : SizeTween
    {
        T tween = TweenBase.Begin<T>(widget.gameObject, duration);
        tween.from = SideOf(widget, tween.m_Vertical);
        tween.to = value;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}

public class WidthTween : SizeTween
{
    public WidthTween() : base(false) {}
    public int width { get { return GetValue(); } set { SetValue(value); } }
    public static WidthTween Begin(UIWidget widget, float duration, int value) { return Begin<WidthTween>(widget, duration, value); }
}

public class HeightTween : SizeTween
{
    public HeightTween() : base(true) {}
    public int height { get { return GetValue(); } set { SetValue(value); } }
    public static HeightTween Begin(UIWidget widget, float duration, int value) { return Begin<HeightTween>(widget, duration, value); }
}
