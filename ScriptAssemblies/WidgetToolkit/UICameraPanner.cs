using OrbelEngine;

// Pans its camera with the finger (the view moves against the finger, so the content follows it),
// keeps it sliding with momentum after the release, turns the wheel into movement, and keeps the
// view over the widgets under a bounds root: springing back after a release, or stopping at the
// edge while dragging. Drags reach it through UIDragMovesCamera on the touched objects.
public class UICameraPanner : MonoBehaviour
{
    public Transform rootForBounds;
    [System.NonSerialized] public Camera cachedCamera;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIScreenRoot root;
    public Vector2 scale = Vector2.one;
    public float wheelFactor;
    public UIDragMover.DragEffect dragEffect = UIDragMover.DragEffect.MomentumAndSpring;
    public bool smoothDragStart = true;
    public float momentumAmount = 35.0f;
    [System.NonSerialized] bool pressed;
    [System.NonSerialized] Vector2 momentum = Vector2.zero;
    [System.NonSerialized] Bounds bounds;
    [System.NonSerialized] float wheelScroll;
    [System.NonSerialized] bool dragStarted;

    public Vector2 GetCurrentMomentum()
    {
        return momentum;
    }

    public void SetCurrentMomentum(Vector2 value)
    {
        momentum = value;
    }

    public void Start()
    {
        cachedCamera = GetComponent<Camera>();
        cachedTransform = transform;
        root = UIToolbox.FindInAncestors<UIScreenRoot>(gameObject);
        if (rootForBounds == null)
        {
            Debug.LogError(UIToolbox.HierarchyPath(gameObject) + " has no root for bounds to pan within; the panner is switched off", this);
            enabled = false;
        }
    }

    // The offset that moves the bounds of the root's widgets over the camera's view.
    Vector3 CalculateConstrainOffset()
    {
        if (rootForBounds == null || rootForBounds.childCount == 0 || cachedCamera == null)
            return Vector3.zero;
        Rect r = cachedCamera.rect;
        float w = Screen.width, h = Screen.height;
        Vector3 min = cachedCamera.ScreenToWorldPoint(new Vector3(r.xMin * w, r.yMin * h, 0.0f));
        Vector3 max = cachedCamera.ScreenToWorldPoint(new Vector3(r.xMax * w, r.yMax * h, 0.0f));
        Vector2 offset = UIMath.ConstrainOffset(new Vector2(bounds.min.x, bounds.min.y), new Vector2(bounds.max.x, bounds.max.y),
                                                new Vector2(min.x, min.y), new Vector2(max.x, max.y));
        return new Vector3(offset.x, offset.y, 0.0f);
    }

    public bool ConstrainToBounds(bool immediate)
    {
        if (cachedTransform == null || rootForBounds == null)
            return false;
        Vector3 offset = CalculateConstrainOffset();
        if (!(offset.sqrMagnitude > 0.0f))
            return false;
        if (immediate)
            cachedTransform.position -= offset;
        else
        {
            PositionSpring spring = PositionSpring.Begin(gameObject, cachedTransform.position - offset, 13.0f);
            spring.worldSpace = true;
            spring.useUnscaledTime = true;
        }
        return true;
    }

    void StopSpring()
    {
        PositionSpring spring = GetComponent<PositionSpring>();
        if (spring != null)
            spring.enabled = false;
    }

    public void Press(bool isPressed)
    {
        if (isPressed)
            dragStarted = false;
        if (rootForBounds == null)
            return;
        pressed = isPressed;
        if (isPressed)
        {
            bounds = UIMath.WorldWidgetBounds(rootForBounds);
            momentum = Vector2.zero;
            wheelScroll = 0.0f;
            StopSpring();
        }
        else if (dragEffect == UIDragMover.DragEffect.MomentumAndSpring)
            ConstrainToBounds(false);
    }

    public void Drag(Vector2 delta)
    {
        if (smoothDragStart && !dragStarted)
        {
            dragStarted = true;
            return;
        }
        // A drag that is not a number would carry the camera away with it.
        if (float.IsNaN(delta.x) || float.IsNaN(delta.y) || cachedTransform == null)
            return;
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickMode = UIClickMode.IfStill;
        if (root != null)
            delta *= root.GetUnitsPerPixel();
        Vector2 offset = Vector2.Scale(delta, -scale);
        cachedTransform.localPosition += new Vector3(offset.x, offset.y, 0.0f);
        momentum = Vector2.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
        if (dragEffect != UIDragMover.DragEffect.MomentumAndSpring && ConstrainToBounds(true))
        {
            momentum = Vector2.zero;
            wheelScroll = 0.0f;
        }
    }

    public void Scroll(float delta)
    {
        if (!enabled || !gameObject.activeInHierarchy || float.IsNaN(delta))
            return;
        // A turn of the wheel the other way drops what the last turn left.
        if ((wheelScroll >= 0.0f) != (delta >= 0.0f))
            wheelScroll = 0.0f;
        wheelScroll += delta * wheelFactor;
    }

    public void Update()
    {
        if (cachedTransform == null)
            return;
        float dt = UIRealTime.GetDeltaTime();
        if (pressed)
        {
            StopSpring();
            wheelScroll = 0.0f;
        }
        else
        {
            momentum += scale * (wheelScroll * 20.0f);
            wheelScroll = UIMath.SpringApproach(wheelScroll, 0.0f, 20.0f, dt);
            if (momentum.magnitude > 0.01f)
            {
                Vector2 step = UIMath.DampVelocity(ref momentum, 9.0f, dt);
                cachedTransform.localPosition += new Vector3(step.x, step.y, 0.0f);
                bounds = UIMath.WorldWidgetBounds(rootForBounds);
                if (!ConstrainToBounds(dragEffect == UIDragMover.DragEffect.None))
                    StopSpring();
                return;
            }
            wheelScroll = 0.0f;
        }
        UIMath.DampVelocity(ref momentum, 9.0f, dt);
    }
}
