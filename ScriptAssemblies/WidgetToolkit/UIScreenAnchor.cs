using OrbelEngine;

// Keeps its transform on a side, corner or the centre of a reference rectangle (a target's
// widget, panel or widget bounds, else its camera's pixel rectangle), shifted by pixels and by
// fractions of the rectangle's size. Placed every frame, or once and again at every screen-size
// change.
public class UIScreenAnchor : MonoBehaviour
{
    public Camera fallbackCamera;
    public GameObject targetObject;
    public UIWidget legacyWidgetTarget;
    [System.NonSerialized] public Transform ownTransform;
    [System.NonSerialized] public Animation cachedAnimation;
    [System.NonSerialized] public UIScreenRoot cachedRoot;
    public UIAnchorSide anchorSide = UIAnchorSide.Middle;
    public bool runOnce = true;
    public Vector2 fractionOffset = Vector2.zero;
    public Vector2 pixelShift = Vector2.zero;
    [System.NonSerialized] public Rect targetRect;
    [System.NonSerialized] public bool hasStarted;

    public virtual void Awake()
    {
        ownTransform = transform;
        cachedAnimation = GetComponent<Animation>();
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
        cachedRoot = UIToolbox.FindInAncestors<UIScreenRoot>(gameObject);
        if (fallbackCamera == null)
            fallbackCamera = UIToolbox.CameraForLayer(gameObject.layer);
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
        Transform space = targetObject != null ? targetObject.transform.parent : null;
        UIPanel p;
        bool useCamera;
        if (!UIReferenceRect.Find(cachedAnimation, targetObject, space, cachedRoot, fallbackCamera, out targetRect, out p, out useCamera))
            return;
        Vector3 v = PointOnRect(targetRect, anchorSide, pixelShift, fractionOffset);
        // NaN offsets from stored data place nothing.
        if (float.IsNaN(v.x) || float.IsNaN(v.y) || float.IsInfinity(v.x) || float.IsInfinity(v.y))
            return;
        if (useCamera)
        {
            if (fallbackCamera.orthographic)
            {
                v.x = Mathf.Round(v.x);
                v.y = Mathf.Round(v.y);
            }
            v.z = fallbackCamera.WorldToScreenPoint(ownTransform.position).z;
            v = fallbackCamera.ScreenToWorldPoint(v);
        }
        else
        {
            v.x = Mathf.Round(v.x);
            v.y = Mathf.Round(v.y);
            if (p != null)
                v = p.GetOwnTransform().TransformPoint(v);
            else if (space != null)
                v = space.TransformPoint(v);
            v.z = ownTransform.position.z;
        }
        if (ownTransform.position != v)
            ownTransform.position = v;
        if (runOnce && Application.isPlaying)
            enabled = false;
    }

    // The anchored point of the rectangle, offsets added, before any rounding or conversion.
    public static Vector3 PointOnRect(Rect r, UIAnchorSide side, Vector2 pixelShift, Vector2 fractionOffset)
    {
        Vector3 v = new Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f);
        if (side != UIAnchorSide.Middle)
        {
            if (side == UIAnchorSide.UpperRight || side == UIAnchorSide.MidRight || side == UIAnchorSide.LowerRight)
                v.x = r.xMax;
            else if (side != UIAnchorSide.UpperMid && side != UIAnchorSide.LowerMid)
                v.x = r.x;
            if (side == UIAnchorSide.UpperLeft || side == UIAnchorSide.UpperMid || side == UIAnchorSide.UpperRight)
                v.y = r.yMax;
            else if (side != UIAnchorSide.MidLeft && side != UIAnchorSide.MidRight)
                v.y = r.y;
        }
        v.x += pixelShift.x + fractionOffset.x * r.width;
        v.y += pixelShift.y + fractionOffset.y * r.height;
        return v;
    }
}
