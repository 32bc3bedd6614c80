using OrbelEngine;

// The one on-screen tooltip: a label with an optional background framed around it, placed at the
// pointer and kept inside the screen, faded in (growing from one and a half times its size while
// it slides into place) when a text is shown and faded out when it is cleared. The tooltip woken
// last is the active one, which DisplayTooltip talks to.
public class UITooltipBox : MonoBehaviour
{
    public Camera tooltipCamera;
    public UITextLabel outputLabel;
    public UIWidget background;
    public Transform ownTransform;
    public UIWidget[] childWidgets;
    public float fadeSpeed = 10f;
    public bool scaleTransition = true;
    public float targetAlpha;
    public float currentAlpha;
    public Vector3 anchorPosition = Vector3.zero;
    public Vector3 boxSize = Vector3.zero;

    public static UITooltipBox activeTooltip;

    const float kSnap = 0.001f;

    public static void DisplayTooltip(string text)
    {
        if (activeTooltip != null)
            activeTooltip.SetTooltipText(text);
    }

    public static bool IsTooltipVisible()
    {
        return activeTooltip != null && activeTooltip.targetAlpha == 1f;
    }

    public void Awake()
    {
        activeTooltip = this;
    }

    public void OnDestroy()
    {
        activeTooltip = null;
    }

    public virtual void Start()
    {
        ownTransform = transform;
        childWidgets = GetComponentsInChildren<UIWidget>();
        anchorPosition = ownTransform.localPosition;
        if (tooltipCamera == null)
            tooltipCamera = UIToolbox.CameraForLayer(gameObject.layer);
        ApplyAlpha(0f);
    }

    public virtual void ApplyAlpha(float a)
    {
        if (childWidgets == null)
            return;
        for (int i = 0; i < childWidgets.Length; ++i)
        {
            UIWidget w = childWidgets[i];
            if (w == null)
                continue;
            Color c = w.GetColor();
            c.a = a;
            w.SetColor(c);
        }
    }

    public virtual void SetTooltipText(string text)
    {
        if (outputLabel == null || string.IsNullOrEmpty(text))
        {
            targetAlpha = 0f;
            return;
        }
        if (ownTransform == null)
            ownTransform = transform;
        targetAlpha = 1f;
        outputLabel.SetText(text);
        Vector3 p = Input.mousePosition;
        Transform labelTransform = outputLabel.transform;
        Vector3 o = labelTransform.localPosition;
        Vector3 s = labelTransform.localScale;
        Vector2 extent = outputLabel.GetTextExtent();
        boxSize = new Vector3(extent.x * s.x, extent.y * s.y, 0f);
        if (background != null)
        {
            Vector4 border = background.GetBorder();
            boxSize.x += border.x + border.z + (o.x - border.x) * 2f;
            boxSize.y += border.y + border.w + (-o.y - border.y) * 2f;
            background.SetWidth(Mathf.RoundToInt(boxSize.x));
            background.SetHeight(Mathf.RoundToInt(boxSize.y));
        }
        float width = Screen.width, height = Screen.height;
        if (tooltipCamera != null)
        {
            p.x = Mathf.Clamp01(p.x / width);
            p.y = Mathf.Clamp01(p.y / height);
            Transform parent = ownTransform.parent;
            float parentScale = parent != null ? parent.lossyScale.y : 1f;
            float k = height * 0.5f / (tooltipCamera.orthographicSize / parentScale);
            float mx = k * boxSize.x / width;
            float my = k * boxSize.y / height;
            p.x = Mathf.Min(p.x, 1f - mx);
            p.y = Mathf.Max(p.y, my);
            ownTransform.position = tooltipCamera.ViewportToWorldPoint(p);
            Vector3 local = ownTransform.localPosition;
            local.x = Mathf.Round(local.x);
            local.y = Mathf.Round(local.y);
            anchorPosition = local;
            ownTransform.localPosition = local;
        }
        else
        {
            if (p.x + boxSize.x > width)
                p.x = width - boxSize.x;
            if (p.y - boxSize.y < 0f)
                p.y = boxSize.y;
            p.x -= width * 0.5f;
            p.y -= height * 0.5f;
            anchorPosition = p;
        }
    }

    public virtual void Update()
    {
        if (currentAlpha == targetAlpha)
            return;
        currentAlpha = Mathf.Lerp(currentAlpha, targetAlpha, UIRealTime.GetDeltaTime() * fadeSpeed);
        if (Mathf.Abs(currentAlpha - targetAlpha) < kSnap)
            currentAlpha = targetAlpha;
        ApplyAlpha(currentAlpha);
        if (scaleTransition && ownTransform != null)
        {
            Vector3 offset = boxSize * 0.25f;
            offset.y = -offset.y;
            ownTransform.localPosition = Vector3.Lerp(anchorPosition - offset, anchorPosition, currentAlpha);
            float scale = 1.5f - currentAlpha * 0.5f;
            ownTransform.localScale = new Vector3(scale, scale, scale);
        }
    }
}
