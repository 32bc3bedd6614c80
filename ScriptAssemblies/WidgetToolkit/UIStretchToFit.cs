using OrbelEngine;

// Sizes its widget, atlas sprite, panel clip area or transform scale to a reference rectangle (a
// target's widget, panel or widget bounds, else its camera's pixel rectangle) by a stretch mode,
// with a relative size and a border padding.
public class UIStretchToFit : MonoBehaviour
{
    public Camera fallbackCamera;
    public GameObject targetObject;
    public UIWidget legacyWidgetTarget;
    [System.NonSerialized] public Transform ownTransform;
    [System.NonSerialized] public Animation cachedAnimation;
    [System.NonSerialized] public UIScreenRoot cachedRoot;
    [System.NonSerialized] public UIWidget ownWidget;
    [System.NonSerialized] public UIAtlasSprite ownSprite;
    [System.NonSerialized] public UIPanel ownPanel;
    public UIStretchMode stretchMode = UIStretchMode.NoStretch;
    public bool runOnce = true;
    public Vector2 sizeFraction = Vector2.one;
    public Vector2 aspectSource = Vector2.one;
    public Vector2 edgePadding = Vector2.zero;
    [System.NonSerialized] public Rect targetRect;
    [System.NonSerialized] public bool hasStarted;

    public virtual void Awake()
    {
        ownTransform = transform;
        cachedAnimation = GetComponent<Animation>();
        ownWidget = GetComponent<UIWidget>();
        ownSprite = GetComponent<UIAtlasSprite>();
        ownPanel = GetComponent<UIPanel>();
        targetRect = new Rect();
        UICamera.screenResized += HandleScreenResize;
    }

    public virtual void OnDestroy()
    {
        UICamera.screenResized -= HandleScreenResize;
    }

    public virtual void Start()
    {
        if (targetObject == null && legacyWidgetTarget != null)
        {
            targetObject = legacyWidgetTarget.gameObject;
            legacyWidgetTarget = null;
        }
        if (fallbackCamera == null)
            fallbackCamera = UIToolbox.CameraForLayer(gameObject.layer);
        cachedRoot = UIToolbox.FindInAncestors<UIScreenRoot>(gameObject);
        Update();
        hasStarted = true;
    }

    public void HandleScreenResize()
    {
        if (hasStarted && runOnce)
            Update();
    }

    public virtual void Update()
    {
        if (stretchMode == UIStretchMode.NoStretch)
            return;
        UIPanel p;
        bool useCamera;
        if (!UIReferenceRect.Find(cachedAnimation, targetObject, ownTransform.parent, cachedRoot, fallbackCamera, out targetRect, out p, out useCamera))
            return;
        float adjustment = useCamera && cachedRoot != null ? cachedRoot.GetUnitsPerPixel() : 1.0f;
        float rw = targetRect.width, rh = targetRect.height;
        if (adjustment != 1.0f && rh > 1.0f)
        {
            float k = cachedRoot.GetLayoutHeight() / rh;
            rw *= k;
            rh *= k;
        }
        Vector3 size = ownWidget != null ? new Vector3(ownWidget.width, ownWidget.height, 0.0f) : ownTransform.localScale;
        Vector2 fitted;
        if (!FittedSize(stretchMode, rw, rh, sizeFraction, aspectSource, new Vector2(size.x, size.y), out fitted))
            return;
        size.x = fitted.x;
        size.y = fitted.y;
        bool setWidth = stretchMode != UIStretchMode.HeightOnly, setHeight = stretchMode != UIStretchMode.WidthOnly;
        if (ownSprite != null)
        {
            float m = ownSprite.atlas != null ? ownSprite.atlas.GetPixelScale() : 1.0f;
            size.x -= edgePadding.x * m;
            size.y -= edgePadding.y * m;
            if (setWidth)
                ownSprite.SetWidth(Mathf.RoundToInt(size.x));
            if (setHeight)
                ownSprite.SetHeight(Mathf.RoundToInt(size.y));
            size = Vector3.one;
        }
        else if (ownWidget != null)
        {
            if (setWidth)
                ownWidget.SetWidth(Mathf.RoundToInt(size.x - edgePadding.x));
            if (setHeight)
                ownWidget.SetHeight(Mathf.RoundToInt(size.y - edgePadding.y));
            size = Vector3.one;
        }
        else if (ownPanel != null)
        {
            Vector4 a = ownPanel.clipArea;
            if (setWidth)
                a.z = size.x - edgePadding.x;
            if (setHeight)
                a.w = size.y - edgePadding.y;
            ownPanel.SetClipArea(a);
            size = Vector3.one;
        }
        else
        {
            if (setWidth)
                size.x -= edgePadding.x;
            if (setHeight)
                size.y -= edgePadding.y;
        }
        if (ownTransform.localScale != size)
            ownTransform.localScale = size;
        if (runOnce && Application.isPlaying)
            enabled = false;
    }

    // The size the mode gives in a rw x rh rectangle, starting from the current size. False (nothing
    // to resize) when the rectangle or the aspect source has no height or the result is not a
    // finite number, as stored data may give.
    public static bool FittedSize(UIStretchMode mode, float rw, float rh, Vector2 fraction, Vector2 aspect, Vector2 current,
                                  out Vector2 size)
    {
        size = current;
        switch (mode)
        {
            case UIStretchMode.FromHeight:
                size = new Vector2(fraction.x * rh, fraction.y * rh);
                break;
            case UIStretchMode.CoverKeepAspect:
            case UIStretchMode.ContainKeepAspect:
            {
                if (!(rh != 0.0f) || !(aspect.x != 0.0f) || !(aspect.y != 0.0f))
                    return false;
                float screenRatio = rw / rh, sourceRatio = aspect.x / aspect.y;
                bool byWidth = mode == UIStretchMode.CoverKeepAspect ? sourceRatio < screenRatio : screenRatio < sourceRatio;
                size = byWidth ? new Vector2(rw, aspect.y * rw / aspect.x) : new Vector2(aspect.x * rh / aspect.y, rh);
                break;
            }
            default:
                if (mode != UIStretchMode.HeightOnly)
                    size.x = fraction.x * rw;
                if (mode != UIStretchMode.WidthOnly)
                    size.y = fraction.y * rh;
                break;
        }
        return !float.IsNaN(size.x) && !float.IsNaN(size.y) && !float.IsInfinity(size.x) && !float.IsInfinity(size.y);
    }
}
