using OrbelEngine;

// Moves a target transform (typically a window) with the finger on the plane of the press, keeps
// it sliding with momentum after the release, turns the wheel into movement, and can keep the
// target's bounds inside the clipped area of the panel above it (springing back after the release,
// or stopping at the edge while dragging).
public class UIDragMover : MonoBehaviour
{
    public enum DragEffect
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    }

    public Transform target;
    public UIAnchoredRect contentRect;
    [System.NonSerialized] public UIPanel panel;
    public Vector3 scrollMomentum = Vector3.zero;
    public bool restrictWithinPanel;
    public DragEffect dragEffect = DragEffect.MomentumAndSpring;
    public float momentumAmount = 35.0f;
    public Vector3 dragMovement = new Vector3(1.0f, 1.0f, 0.0f);
    public float legacyWheelFactor;

    [System.NonSerialized] Plane dragPlane;
    [System.NonSerialized] Vector3 targetPosition;
    [System.NonSerialized] Vector3 lastPoint;
    [System.NonSerialized] Vector3 momentum = Vector3.zero;
    [System.NonSerialized] public Vector3 wheelScroll = Vector3.zero;
    [System.NonSerialized] Bounds bounds;
    [System.NonSerialized] int touchId;
    [System.NonSerialized] bool dragStarted;
    [System.NonSerialized] bool pressed;

    static readonly Vector3[] s_Corners = new Vector3[4];

    public Vector3 GetDragMovement()
    {
        return dragMovement;
    }

    public void SetDragMovement(Vector3 value)
    {
        dragMovement = value;
    }

    public Vector3 GetMomentum()
    {
        return momentum;
    }

    public void OnEnable()
    {
        if (legacyWheelFactor != 0.0f)
        {
            scrollMomentum = dragMovement * legacyWheelFactor;
            legacyWheelFactor = 0.0f;
        }
        if (Application.isPlaying && contentRect == null && target != null)
            contentRect = target.GetComponent<UIWidget>();
    }

    public void OnDisable()
    {
        dragStarted = false;
    }

    public void CancelMovement()
    {
        targetPosition = target != null ? target.position : Vector3.zero;
        momentum = Vector3.zero;
        wheelScroll = Vector3.zero;
    }

    public void CancelSpring()
    {
        if (target == null)
            return;
        PositionSpring spring = target.GetComponent<PositionSpring>();
        if (spring != null)
            spring.enabled = false;
    }

    void FindPanel()
    {
        panel = target != null ? UIPanel.Find(target.parent) : null;
        if (panel == null)
            restrictWithinPanel = false;
    }

    void UpdateBounds()
    {
        if (contentRect != null)
        {
            Transform pt = panel.transform;
            Vector3[] corners = contentRect.GetWorldRectCorners();
            for (int i = 0; i < 4; ++i)
                s_Corners[i] = pt.InverseTransformPoint(corners[i]);
            bounds = new Bounds(s_Corners[0], Vector3.zero);
            for (int i = 1; i < 4; ++i)
                bounds.Encapsulate(s_Corners[i]);
        }
        else
        {
            bounds = UIMath.RelativeWidgetBounds(panel.transform, target);
        }
    }

    bool Usable()
    {
        return enabled && gameObject.activeInHierarchy && target != null;
    }

    public void OnPressChanged(bool isPressed)
    {
        HandlePress(isPressed);
    }

    public void OnDragMoved(Vector2 delta)
    {
        HandleDrag(delta);
    }

    public void OnWheelScrolled(float delta)
    {
        HandleScroll(delta);
    }

    public void HandlePress(bool isPressed)
    {
        if (!Usable())
            return;
        if (isPressed)
        {
            if (pressed)
                return;
            touchId = UICamera.activePointerId;
            pressed = true;
            dragStarted = false;
            CancelMovement();
            if (restrictWithinPanel && panel == null)
                FindPanel();
            if (restrictWithinPanel)
                UpdateBounds();
            CancelSpring();
            Quaternion facing = panel != null ? panel.transform.rotation
                              : (UICamera.activeRayCamera != null ? UICamera.activeRayCamera.transform.rotation : Quaternion.identity);
            dragPlane = new Plane(facing * Vector3.back, UICamera.lastHitPoint);
        }
        else if (pressed && touchId == UICamera.activePointerId)
        {
            pressed = false;
            if (restrictWithinPanel && panel != null && dragEffect == DragEffect.MomentumAndSpring &&
                panel.PullTargetInside(target, ref bounds, false))
                CancelMovement();
        }
    }

    public void HandleDrag(Vector2 delta)
    {
        if (!pressed || touchId != UICamera.activePointerId || !Usable())
            return;
        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (touch == null)
            return;
        touch.clickMode = UIClickMode.IfStill;
        Vector3 offset;
        if (!UIPlaneDrag.Step(dragPlane, touch.position, ref lastPoint, out offset))
            return;
        if (!dragStarted)
        {
            dragStarted = true;
            offset = Vector3.zero;
        }
        if (offset.x != 0.0f || offset.y != 0.0f)
        {
            offset = target.InverseTransformDirection(offset);
            offset.Scale(dragMovement);
            offset = target.TransformDirection(offset);
        }
        if (dragEffect != DragEffect.None)
            momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
        Vector3 before = target.localPosition;
        Move(offset);
        if (restrictWithinPanel && panel != null)
        {
            bounds.center = bounds.center + (target.localPosition - before);
            if (dragEffect != DragEffect.MomentumAndSpring && panel.PullTargetInside(target, ref bounds, true))
                CancelMovement();
        }
    }

    // Moves the target by a world offset; under a panel it sits on whole local units and the
    // panel's scroll bars follow.
    void Move(Vector3 worldDelta)
    {
        if (float.IsNaN(worldDelta.x) || float.IsNaN(worldDelta.y) || float.IsNaN(worldDelta.z))
            return;
        if (panel != null)
        {
            targetPosition += worldDelta;
            target.position = targetPosition;
            Vector3 p = target.localPosition;
            p.x = Mathf.Round(p.x);
            p.y = Mathf.Round(p.y);
            target.localPosition = p;
            UIScrollArea area = panel.GetComponent<UIScrollArea>();
            if (area != null)
                area.UpdateBars(true);
        }
        else
        {
            // The remembered position follows, or a panel found later would move the target
            // back to where this drag began.
            target.position += worldDelta;
            targetPosition = target.position;
        }
    }

    public void HandleScroll(float delta)
    {
        if (enabled && gameObject.activeInHierarchy && !float.IsNaN(delta))
            wheelScroll -= scrollMomentum * (delta * 0.05f);
    }

    public void LateUpdate()
    {
        if (target == null)
            return;
        float dt = UIRealTime.GetDeltaTime();
        momentum -= wheelScroll;
        wheelScroll = UIMath.SpringApproach(wheelScroll, Vector3.zero, 20.0f, dt);
        if (!pressed)
        {
            if (momentum.magnitude < 0.0001f)
                return;
            if (panel == null)
                FindPanel();
            Move(UIMath.DampVelocity(ref momentum, 9.0f, dt));
            if (restrictWithinPanel && panel != null)
            {
                UpdateBounds();
                if (panel.PullTargetInside(target, ref bounds, dragEffect == DragEffect.None))
                    CancelMovement();
                else
                    CancelSpring();
            }
        }
        else
        {
            targetPosition = target.position;
        }
        UIMath.DampVelocity(ref momentum, 9.0f, dt);
    }
}
