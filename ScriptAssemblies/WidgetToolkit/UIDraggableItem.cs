using OrbelEngine;

// Lets an item be dragged out of its layout (optionally only sideways, only up and down, or after
// holding it) under the drag layer, and dropped into the container under the finger or back where
// it came from. Clones can be dragged instead of the item itself; the base destroys a dropped
// clone, and derived items act on the surface instead.
public class UIDraggableItem : MonoBehaviour
{
    public enum Restriction
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        PressAndHold = 3,
    }

    public const int kNotDragged = int.MinValue;

    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public Transform previousParent;
    [System.NonSerialized] public Collider cachedCollider;
    [System.NonSerialized] public UIClickButton button;
    [System.NonSerialized] public UIScreenRoot root;
    [System.NonSerialized] public UIGridLayout grid;
    [System.NonSerialized] public UITableLayout table;
    [System.NonSerialized] public UIDragToScroll scrollForwarder;
    public Restriction restriction = Restriction.None;
    public bool cloneOnDrag;
    public float pressAndHoldDelay = 1.0f;
    [System.NonSerialized] public int touchId = kNotDragged;
    [System.NonSerialized] public float pressTime;
    [System.NonSerialized] bool warnedNoRoot;

    public virtual void Start()
    {
        cachedTransform = transform;
        cachedCollider = GetComponent<Collider>();
        button = GetComponent<UIClickButton>();
        scrollForwarder = GetComponent<UIDragToScroll>();
    }

    public void OnPressChanged(bool pressed)
    {
        HandlePress(pressed);
    }

    public void OnDragBegan()
    {
        HandleDragStart();
    }

    public void OnDragMoved(Vector2 delta)
    {
        HandleDrag(delta);
    }

    public void OnDragEnded()
    {
        HandleDragEnd();
    }

    public void HandlePress(bool pressed)
    {
        if (pressed)
            pressTime = UIRealTime.GetTime();
    }

    public void HandleDragStart()
    {
        if (!enabled || touchId != kNotDragged)
            return;
        if (!StartAllowed())
            return;
        if (cloneOnDrag)
        {
            Transform t = transform;
            GameObject clone = UIToolbox.InstantiateChild(t.parent != null ? t.parent.gameObject : null, gameObject);
            if (clone == null)
                return;
            Transform ct = clone.transform;
            ct.localPosition = t.localPosition;
            ct.localRotation = t.localRotation;
            ct.localScale = t.localScale;
            UIButtonTint cloneTint = clone.GetComponent<UIButtonTint>();
            UIButtonTint ownTint = GetComponent<UIButtonTint>();
            if (cloneTint != null && ownTint != null)
                cloneTint.SetDefaultColor(ownTint.GetDefaultColor());
            if (UICamera.activePointer != null)
                UICamera.activePointer.dragTarget = clone;
            UIDraggableItem item = clone.GetComponent<UIDraggableItem>();
            if (item != null)
            {
                item.Start();
                item.OnDragDropStart();
            }
        }
        else
            OnDragDropStart();
    }

    // Whether the restriction lets the current touch start a drag. A stored restriction this
    // class does not know restricts nothing; a hold delay that is not a number never passes.
    bool StartAllowed()
    {
        Vector2 d = UICamera.activePointer != null ? UICamera.activePointer.accumulatedDelta : Vector2.zero;
        switch (restriction)
        {
            case Restriction.Horizontal:
                return !(Mathf.Abs(d.x) < Mathf.Abs(d.y));
            case Restriction.Vertical:
                return !(Mathf.Abs(d.x) > Mathf.Abs(d.y));
            case Restriction.PressAndHold:
                return !float.IsNaN(pressAndHoldDelay) && !(pressTime + pressAndHoldDelay > UIRealTime.GetTime());
            default:
                return true;
        }
    }

    public void HandleDrag(Vector2 delta)
    {
        if (!enabled || touchId != UICamera.activePointerId)
            return;
        OnDragDropMove(new Vector3(delta.x, delta.y, 0.0f) * PixelSizeAdjustment());
    }

    public void HandleDragEnd()
    {
        if (!enabled || touchId != UICamera.activePointerId)
            return;
        GameObject surface = UICamera.activePointer != null ? UICamera.activePointer.currentTarget : UICamera.hoverTarget;
        OnDragDropRelease(surface);
    }

    // Units per screen pixel of the root above the item. Without a root a drag moves the item by
    // screen pixels, and the item says once that it has none.
    float PixelSizeAdjustment()
    {
        if (root != null)
            return root.GetUnitsPerPixel();
        if (!warnedNoRoot)
        {
            warnedNoRoot = true;
            Debug.LogWarning(UIToolbox.HierarchyPath(gameObject) + " is dragged without a screen root above it; it moves by screen pixels", this);
        }
        return 1.0f;
    }

    protected virtual void OnDragDropRelease(GameObject surface)
    {
        if (cloneOnDrag)
        {
            UIToolbox.DestroyObject(gameObject);
            return;
        }
        touchId = kNotDragged;
        if (button != null)
            button.SetEnabled(true);
        else if (cachedCollider != null)
            cachedCollider.enabled = true;
        UIDropContainer container = surface != null ? UIToolbox.FindInAncestors<UIDropContainer>(surface) : null;
        Transform t = cachedTransform != null ? cachedTransform : transform;
        if (container != null)
        {
            t.parent = container.reparentTarget != null ? container.reparentTarget : container.transform;
            Vector3 p = t.localPosition;
            p.z = 0.0f;
            t.localPosition = p;
        }
        else
            t.parent = previousParent;
        previousParent = t.parent;
        FindLayouts();
        if (scrollForwarder != null)
            scrollForwarder.enabled = true;
        UIToolbox.NotifyParentChanged(gameObject);
        RequestLayouts();
    }

    protected virtual void OnDragDropMove(Vector3 delta)
    {
        Transform t = cachedTransform != null ? cachedTransform : transform;
        t.localPosition += delta;
    }

    protected virtual void OnDragDropStart()
    {
        if (scrollForwarder != null)
            scrollForwarder.enabled = false;
        if (button != null)
            button.SetEnabled(false);
        else if (cachedCollider != null)
            cachedCollider.enabled = false;
        Transform t = cachedTransform != null ? cachedTransform : transform;
        touchId = UICamera.activePointerId;
        previousParent = t.parent;
        FindLayouts();
        if (UIDragDropLayer.root != null)
            t.parent = UIDragDropLayer.root;
        Vector3 p = t.localPosition;
        p.z = 0.0f;
        t.localPosition = p;
        PositionTween tween = GetComponent<PositionTween>();
        if (tween != null)
            tween.enabled = false;
        PositionSpring spring = GetComponent<PositionSpring>();
        if (spring != null)
            spring.enabled = false;
        UIToolbox.NotifyParentChanged(gameObject);
        RequestLayouts();
    }

    // The root, grid and table at or above the previous parent.
    void FindLayouts()
    {
        root = UIToolbox.FindInAncestors<UIScreenRoot>(previousParent);
        grid = UIToolbox.FindInAncestors<UIGridLayout>(previousParent);
        table = UIToolbox.FindInAncestors<UITableLayout>(previousParent);
    }

    void RequestLayouts()
    {
        if (table != null)
            table.SetRepositionNow(true);
        if (grid != null)
            grid.SetRepositionNow(true);
    }
}
