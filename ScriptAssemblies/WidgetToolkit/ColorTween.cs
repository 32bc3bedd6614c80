using OrbelEngine;

// Tints a widget, the renderer's own material and a light together; the light is on only while
// the colour is bright enough to see.
public class ColorTween : TweenBase
{
    [System.NonSerialized] public UIWidget cachedWidget;
    [System.NonSerialized] public Material cachedMaterial;
    [System.NonSerialized] public Light cachedLight;
    public Color from = Color.white;
    public Color to = Color.white;
    [System.NonSerialized] public bool targetsCached;

    void Cache()
    {
        targetsCached = true;
        cachedWidget = GetComponent<UIWidget>();
        Renderer r = GetComponent<Renderer>();
        if (r != null)
            cachedMaterial = r.material;
        cachedLight = GetComponent<Light>();
        if (cachedWidget == null && cachedMaterial == null && cachedLight == null)
            cachedWidget = GetComponentInChildren<UIWidget>();
    }

    public Color GetValue()
    {
        if (!targetsCached)
            Cache();
        if (cachedWidget != null)
            return cachedWidget.color;
        if (cachedLight != null)
            return cachedLight.color;
        if (cachedMaterial != null)
            return cachedMaterial.color;
        return Color.black;
    }

    public void SetValue(Color value)
    {
        if (!targetsCached)
            Cache();
        if (cachedWidget != null)
            cachedWidget.SetColor(value);
        if (cachedMaterial != null)
            cachedMaterial.color = value;
        if (cachedLight != null)
        {
            cachedLight.color = value;
            cachedLight.enabled = value.r + value.g + value.b > 0.01f;
        }
    }

    public Color color { get { return GetValue(); } set { SetValue(value); } }

    protected override void OnUpdate(float f, bool isFinished)
    {
        SetValue(Color.Lerp(from, to, f));
    }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }
    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static ColorTween Begin(GameObject go, float duration, Color color)
    {
        ColorTween tween = TweenBase.Begin<ColorTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = color;
        if (!(duration > 0.0f))
        {
            tween.Sample(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
