using OrbelEngine;

// Makes the content of the clipped panel on its object scrollable. The content is scrolled by
// moving this transform and shifting the panel's clip offset the opposite way, so the window stays
// put on screen while the content slides under it. A drag moves the content along the allowed
// axes and leaves momentum that decays after the release; content pulled past the edge springs
// back (or is stopped at once); the wheel adds a scroll that springs out; and optional scroll bars
// follow the content, as the content follows them. Presses, drags and the wheel arrive from the
// drag forwarders on the items.
public class UIScrollArea : MonoBehaviour
{
    public enum Axes
    {
        Horizontal = 0,
        Vertical = 1,
        Both = 2,
        Custom = 3,
    }

    public enum DragMode
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    }

    public enum BarVisibility
    {
        Always = 0,
        WhenScrollable = 1,
        WhileMoving = 2,
    }

    const int kNoTouch = -10;

    // The enabled scroll areas.
    public static BetterList<UIScrollArea> all = new BetterList<UIScrollArea>();

    public UIValueBar horizontalBar;
    public UIValueBar verticalBar;
    public Axes movement = Axes.Horizontal;
    public DragMode dragMode = DragMode.MomentumAndSpring;
    public bool keepInsideClip = true;
    public bool noDragWhenFits;
    public bool deferDragStart = true;
    public bool halveOverscrollDrag = true;
    public float wheelFactor = 0.25f;
    public float momentumAmount = 35.0f;
    public BarVisibility barVisibility = BarVisibility.WhenScrollable;
    public Vector2 customMovement = new Vector2(1.0f, 0.0f);
    public UIPivot contentPivot = UIPivot.TopLeft;
    public Vector3 legacyScale = new Vector3(1.0f, 0.0f, 0.0f);
    public Vector2 legacyResetPosition = Vector2.zero;
    public UICallbackFn onDragStarted;
    public UICallbackFn onDragFinished;
    public UICallbackFn onMomentumMove;
    public UICallbackFn onStoppedMoving;

    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIPanel panel;
    [System.NonSerialized] public Plane dragPlane;
    [System.NonSerialized] public Vector3 lastDragPoint;
    [System.NonSerialized] public bool pressed;
    [System.NonSerialized] public Vector3 momentum = Vector3.zero;
    [System.NonSerialized] public float wheelScroll;
    [System.NonSerialized] public Bounds contentBounds;
    [System.NonSerialized] public bool boundsValid;
    [System.NonSerialized] public bool moveAllowed;
    [System.NonSerialized] public bool ignoreBarCallbacks;
    [System.NonSerialized] public int dragTouchId = kNoTouch;
    [System.NonSerialized] public Vector2 dragStartOffset = Vector2.zero;
    [System.NonSerialized] public bool dragStarted;

    // --- Queries ---------------------------------------------------------------------------------

    public UIPanel GetPanel()
    {
        return panel;
    }

    public bool IsDragging()
    {
        return pressed && dragStarted;
    }

    // The bounds of the widgets under this transform, relative to it; kept until invalidated.
    public virtual Bounds GetBounds()
    {
        if (!boundsValid)
        {
            boundsValid = true;
            cachedTransform = transform;
            contentBounds = UIMath.RelativeWidgetBounds(cachedTransform, cachedTransform);
        }
        return contentBounds;
    }

    public bool CanMoveHorizontally()
    {
        return movement == Axes.Horizontal || movement == Axes.Both ||
               (movement == Axes.Custom && customMovement.x != 0.0f);
    }

    public bool CanMoveVertically()
    {
        return movement == Axes.Vertical || movement == Axes.Both ||
               (movement == Axes.Custom && customMovement.y != 0.0f);
    }

    public virtual bool NeedsHorizontalScroll()
    {
        if (panel == null)
            return false;
        float width = GetBounds().size.x;
        if (panel.GetClipMode() == UIClipMode.SoftEdges)
            width += panel.GetEdgeSoftness().x * 2.0f;
        return Mathf.RoundToInt(width - panel.GetViewWidth()) > 0;
    }

    public virtual bool NeedsVerticalScroll()
    {
        if (panel == null)
            return false;
        float height = GetBounds().size.y;
        if (panel.GetClipMode() == UIClipMode.SoftEdges)
            height += panel.GetEdgeSoftness().y * 2.0f;
        return Mathf.RoundToInt(height - panel.GetViewHeight()) > 0;
    }

    // Whether the content reaches out of the window along an axis it may move on (always true
    // unless drags are refused while the content fits).
    public virtual bool ContentOutsideView()
    {
        if (!noDragWhenFits)
            return true;
        if (panel == null)
            panel = GetComponent<UIPanel>();
        if (panel == null)
            return false;
        Vector4 clip = panel.GetFinalClipArea();
        Bounds b = GetBounds();
        float hx = clip.z == 0.0f ? Screen.width : clip.z * 0.5f;
        float hy = clip.w == 0.0f ? Screen.height : clip.w * 0.5f;
        if (CanMoveHorizontally() && (b.min.x < clip.x - hx || b.max.x > clip.x + hx))
            return true;
        if (CanMoveVertically() && (b.min.y < clip.y - hy || b.max.y > clip.y + hy))
            return true;
        return false;
    }

    public Vector3 GetMomentum()
    {
        return momentum;
    }

    public void SetMomentum(Vector3 value)
    {
        if (!IsFinite(value))
            return;
        momentum = value;
        moveAllowed = true;
    }

    static bool IsFinite(float v)
    {
        return !float.IsNaN(v) && !float.IsInfinity(v);
    }

    static bool IsFinite(Vector3 v)
    {
        return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
    }

    // --- Engine callbacks ------------------------------------------------------------------------

    public void Awake()
    {
        cachedTransform = transform;
        panel = GetComponent<UIPanel>();
        if (panel != null && panel.GetClipMode() == UIClipMode.Off)
            panel.SetClipMode(UIClipMode.BoundsOnly);
        if (movement != Axes.Custom && legacyScale.sqrMagnitude > 0.001f)
        {
            if (legacyScale.x == 1.0f && legacyScale.y == 0.0f)
                movement = Axes.Horizontal;
            else if (legacyScale.x == 0.0f && legacyScale.y == 1.0f)
                movement = Axes.Vertical;
            else if (legacyScale.x == 1.0f && legacyScale.y == 1.0f)
                movement = Axes.Both;
            else
            {
                movement = Axes.Custom;
                customMovement = new Vector2(legacyScale.x, legacyScale.y);
            }
            legacyScale = Vector3.zero;
        }
        if (contentPivot == UIPivot.TopLeft && legacyResetPosition != Vector2.zero)
        {
            contentPivot = NearestPivot(new Vector2(legacyResetPosition.x, 1.0f - legacyResetPosition.y));
            legacyResetPosition = Vector2.zero;
        }
        // Stored factors that are not numbers move nothing.
        if (!IsFinite(customMovement.x))
            customMovement.x = 0.0f;
        if (!IsFinite(customMovement.y))
            customMovement.y = 0.0f;
        if (!IsFinite(momentumAmount))
            momentumAmount = 0.0f;
        if (!IsFinite(wheelFactor))
            wheelFactor = 0.0f;
    }

    static UIPivot NearestPivot(Vector2 offset)
    {
        return UIMath.OffsetToPivot(new Vector2(NearestThird(offset.x), NearestThird(offset.y)));
    }

    static float NearestThird(float v)
    {
        if (v < 0.25f)
            return 0.0f;
        return v > 0.75f ? 1.0f : 0.5f;
    }

    public void OnEnable()
    {
        all.Add(this);
    }

    public void OnDisable()
    {
        all.Remove(this);
    }

    public virtual void Start()
    {
        if (!Application.isPlaying)
            return;
        if (horizontalBar != null)
        {
            UIEventCallback.Add(horizontalBar.changeCallbacks, HandleBarChange);
            horizontalBar.SetAlpha(barVisibility == BarVisibility.Always || NeedsHorizontalScroll() ? 1.0f : 0.0f);
        }
        if (verticalBar != null)
        {
            UIEventCallback.Add(verticalBar.changeCallbacks, HandleBarChange);
            verticalBar.SetAlpha(barVisibility == BarVisibility.Always || NeedsVerticalScroll() ? 1.0f : 0.0f);
        }
    }

    public void LateUpdate()
    {
        if (!Application.isPlaying)
            return;
        float dt = UIRealTime.GetDeltaTime();
        if (barVisibility != BarVisibility.Always && (horizontalBar != null || verticalBar != null))
        {
            bool showVertical = false;
            bool showHorizontal = false;
            if (barVisibility != BarVisibility.WhileMoving || dragTouchId != kNoTouch || momentum.magnitude > 0.01f)
            {
                showVertical = NeedsVerticalScroll();
                showHorizontal = NeedsHorizontalScroll();
            }
            FadeBar(verticalBar, showVertical, dt);
            FadeBar(horizontalBar, showHorizontal, dt);
        }
        if (!moveAllowed)
            return;
        if (pressed)
        {
            wheelScroll = 0.0f;
            UIMath.DampVelocity(ref momentum, 9.0f, dt);
        }
        else if (momentum.magnitude > 0.0001f || wheelScroll != 0.0f)
        {
            float s = wheelScroll * 0.05f;
            momentum -= cachedTransform.TransformDirection(AlongAxes(s));
            wheelScroll = UIMath.SpringApproach(wheelScroll, 0.0f, 20.0f, dt);
            MoveByWorld(UIMath.DampVelocity(ref momentum, 9.0f, dt));
            if (keepInsideClip && panel != null && panel.GetClipMode() != UIClipMode.Off)
                KeepInsideClip(false, CanMoveHorizontally(), CanMoveVertically());
            if (onMomentumMove != null)
                onMomentumMove();
        }
        else
        {
            wheelScroll = 0.0f;
            momentum = Vector3.zero;
            UIPanelSpring spring = GetComponent<UIPanelSpring>();
            if (spring != null && spring.enabled)
                return;
            moveAllowed = false;
            if (onStoppedMoving != null)
                onStoppedMoving();
        }
    }

    // Fades in over a sixth of a second, out over a third.
    static void FadeBar(UIValueBar bar, bool show, float dt)
    {
        if (bar == null)
            return;
        float alpha = bar.GetAlpha();
        float next = Mathf.Clamp01(alpha + (show ? dt * 6.0f : -dt * 3.0f));
        if (next != alpha)
            bar.SetAlpha(next);
    }

    // A scroll of s along the axes the content may move on, in local space.
    Vector3 AlongAxes(float s)
    {
        switch (movement)
        {
            case Axes.Horizontal: return new Vector3(s, 0.0f, 0.0f);
            case Axes.Vertical: return new Vector3(0.0f, s, 0.0f);
            case Axes.Both: return new Vector3(s, s, 0.0f);
            default: return new Vector3(s * customMovement.x, s * customMovement.y, 0.0f);
        }
    }

    // --- Commands --------------------------------------------------------------------------------

    public bool KeepInsideClip(bool instant)
    {
        return KeepInsideClip(instant, true, true);
    }

    // Brings the content back inside the clip region: by the panel spring after a momentum drag
    // that may spring, at once otherwise (dropping the momentum along the corrected axes).
    public bool KeepInsideClip(bool instant, bool horizontal, bool vertical)
    {
        if (panel == null)
            return false;
        Bounds b = GetBounds();
        Vector3 constraint = panel.OffsetToFitInside(b.min, b.max);
        if (!horizontal)
            constraint.x = 0.0f;
        if (!vertical)
            constraint.y = 0.0f;
        if (constraint.sqrMagnitude <= 0.1f)
            return false;
        if (!instant && dragMode == DragMode.MomentumAndSpring)
        {
            Vector3 target = cachedTransform.localPosition + constraint;
            target.x = Mathf.Round(target.x);
            target.y = Mathf.Round(target.y);
            UIPanelSpring spring = UIPanelSpring.Begin(panel.gameObject, target, 8.0f);
            spring.springStrength = 8.0f;
            return true;
        }
        MoveBy(constraint);
        if (Mathf.Abs(constraint.x) > 0.01f)
            momentum.x = 0.0f;
        if (Mathf.Abs(constraint.y) > 0.01f)
            momentum.y = 0.0f;
        if (Mathf.Abs(constraint.z) > 0.01f)
            momentum.z = 0.0f;
        wheelScroll = 0.0f;
        return true;
    }

    public void StopSpring()
    {
        UIPanelSpring spring = GetComponent<UIPanelSpring>();
        if (spring != null)
            spring.enabled = false;
    }

    public void InvalidateBounds()
    {
        boundsValid = false;
    }

    public void UpdateBars()
    {
        UpdateBars(true);
    }

    // Sets each bar's value and size from where the content sits in the window.
    public virtual void UpdateBars(bool recalculateBounds)
    {
        if (panel == null)
            return;
        if (horizontalBar == null && verticalBar == null)
        {
            if (recalculateBounds)
                boundsValid = false;
            return;
        }
        if (recalculateBounds)
        {
            boundsValid = false;
            moveAllowed = ContentOutsideView();
        }
        Bounds b = GetBounds();
        Vector2 bmin = b.min;
        Vector2 bmax = b.max;
        Vector4 clip = panel.GetFinalClipArea();
        bool soft = panel.GetClipMode() == UIClipMode.SoftEdges;
        Vector2 softness = panel.GetEdgeSoftness();
        if (horizontalBar != null && bmax.x > bmin.x)
        {
            float half = HalfView(clip.z) - (soft ? softness.x : 0.0f);
            UpdateBar(horizontalBar, clip.x - half - bmin.x, bmax.x - (clip.x + half), bmax.x - bmin.x, half * 2.0f, false);
        }
        if (verticalBar != null && bmax.y > bmin.y)
        {
            float half = HalfView(clip.w) - (soft ? softness.y : 0.0f);
            UpdateBar(verticalBar, clip.y - half - bmin.y, bmax.y - (clip.y + half), bmax.y - bmin.y, half * 2.0f, true);
        }
    }

    // Half the view on whole units: an odd view size loses its last unit.
    static float HalfView(float size)
    {
        int n = Mathf.RoundToInt(size);
        if ((n & 1) == 1)
            n -= 1;
        return Mathf.Round(n * 0.5f);
    }

    public void UpdateBar(UIValueBar bar, float contentMin, float contentMax, float contentSize, float viewSize, bool inverted)
    {
        if (bar == null)
            return;
        ignoreBarCallbacks = true;
        try
        {
            float pad;
            if (viewSize < contentSize)
            {
                contentMin = Mathf.Clamp01(contentMin / contentSize);
                contentMax = Mathf.Clamp01(contentMax / contentSize);
                pad = contentMin + contentMax;
                bar.SetValue(BarValue(contentMin, pad, inverted));
            }
            else
            {
                contentMin = Mathf.Clamp01(-contentMin / contentSize);
                contentMax = Mathf.Clamp01(-contentMax / contentSize);
                pad = contentMin + contentMax;
                bar.SetValue(BarValue(contentMin, pad, inverted));
                if (contentSize > 0.0f)
                {
                    contentMin = Mathf.Clamp01(contentMin / contentSize);
                    contentMax = Mathf.Clamp01(contentMax / contentSize);
                    pad = contentMin + contentMax;
                }
            }
            UIScrollbarControl scrollbar = bar as UIScrollbarControl;
            if (scrollbar != null)
                scrollbar.SetBarSize(1.0f - pad);
        }
        finally
        {
            ignoreBarCallbacks = false;
        }
    }

    static float BarValue(float contentMin, float pad, bool inverted)
    {
        if (inverted)
            return pad > 0.001f ? 1.0f - contentMin / pad : 0.0f;
        return pad > 0.001f ? contentMin / pad : 1.0f;
    }

    // Places the content so that fractions x and y (0..1) of its scrollable range are shown.
    public virtual void SetScrollFraction(float x, float y, bool updateBars)
    {
        if (panel == null)
            panel = GetComponent<UIPanel>();
        if (panel == null)
            return;
        StopSpring();
        Bounds b = GetBounds();
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 clip = panel.GetFinalClipArea();
        float hx = clip.z * 0.5f;
        float hy = clip.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (panel.GetClipMode() == UIClipMode.SoftEdges)
        {
            Vector2 softness = panel.GetEdgeSoftness();
            left -= softness.x;
            right += softness.x;
            bottom -= softness.y;
            top += softness.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        if (!updateBars)
        {
            Vector3 p = cachedTransform.localPosition;
            if (CanMoveHorizontally())
                p.x += clip.x - ox;
            if (CanMoveVertically())
                p.y += clip.y - oy;
            cachedTransform.localPosition = p;
        }
        Vector4 region = panel.GetBaseClipRegion();
        float cx = CanMoveHorizontally() ? ox : clip.x;
        float cy = CanMoveVertically() ? oy : clip.y;
        panel.SetClipOffset(new Vector2(cx - region.x, cy - region.y));
        if (updateBars)
            UpdateBars(dragTouchId == kNoTouch);
    }

    // Shows the content's pivot corner or edge in the window.
    public void ResetToPivot()
    {
        if (!UIToolbox.IsBehaviourActive(this))
            return;
        boundsValid = false;
        Vector2 p = UIMath.PivotToOffset(contentPivot);
        SetScrollFraction(p.x, 1.0f - p.y, false);
        SetScrollFraction(p.x, 1.0f - p.y, true);
    }

    // The panel's clip region changed: the content is placed where the bars say.
    public void SyncFromBars()
    {
        if (ignoreBarCallbacks || (horizontalBar == null && verticalBar == null))
            return;
        ignoreBarCallbacks = true;
        try
        {
            boundsValid = false;
            Vector2 p = UIMath.PivotToOffset(contentPivot);
            float x = horizontalBar != null ? horizontalBar.GetValue() : p.x;
            float y = verticalBar != null ? verticalBar.GetValue() : 1.0f - p.y;
            SetScrollFraction(x, y, false);
            UpdateBars(true);
        }
        finally
        {
            ignoreBarCallbacks = false;
        }
    }

    // A bar moved by the user moves the content; a bar set by this area calls back into nothing.
    public void HandleBarChange()
    {
        if (ignoreBarCallbacks)
            return;
        ignoreBarCallbacks = true;
        try
        {
            SetScrollFraction(horizontalBar != null ? horizontalBar.GetValue() : 0.0f,
                              verticalBar != null ? verticalBar.GetValue() : 0.0f, false);
        }
        finally
        {
            ignoreBarCallbacks = false;
        }
    }

    // Moves the content by a local offset; a movement that is not a number moves nothing.
    public virtual void MoveBy(Vector3 localOffset)
    {
        if (!IsFinite(localOffset))
            return;
        if (cachedTransform == null)
            cachedTransform = transform;
        cachedTransform.localPosition += localOffset;
        if (panel != null)
        {
            Vector2 offset = panel.GetClipShift();
            panel.SetClipOffset(new Vector2(offset.x - localOffset.x, offset.y - localOffset.y));
        }
        UpdateBars(false);
    }

    public void MoveByWorld(Vector3 worldOffset)
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        MoveBy(cachedTransform.InverseTransformPoint(worldOffset) - cachedTransform.InverseTransformPoint(Vector3.zero));
    }

    // --- Input -----------------------------------------------------------------------------------

    public void HandlePress(bool isPressed)
    {
        if (deferDragStart && isPressed)
        {
            dragStarted = false;
            dragStartOffset = Vector2.zero;
        }
        if (!UIToolbox.IsBehaviourActive(this))
            return;
        if (!isPressed && dragTouchId == UICamera.activePointerId)
            dragTouchId = kNoTouch;
        boundsValid = false;
        moveAllowed = ContentOutsideView();
        if (!moveAllowed)
            return;
        pressed = isPressed;
        if (isPressed)
        {
            momentum = Vector3.zero;
            wheelScroll = 0.0f;
            StopSpring();
            lastDragPoint = UICamera.lastHitPoint;
            dragPlane = new Plane(cachedTransform.rotation * Vector3.back, lastDragPoint);
            if (panel != null)
            {
                Vector2 co = panel.GetClipShift();
                panel.SetClipOffset(new Vector2(Mathf.Round(co.x), Mathf.Round(co.y)));
            }
            Vector3 p = cachedTransform.localPosition;
            p.x = Mathf.Round(p.x);
            p.y = Mathf.Round(p.y);
            cachedTransform.localPosition = p;
        }
        else
        {
            if (keepInsideClip && panel != null && panel.GetClipMode() != UIClipMode.Off)
                KeepInsideClip(dragMode == DragMode.None, CanMoveHorizontally(), CanMoveVertically());
            if (onDragFinished != null)
                onDragFinished();
            if (!moveAllowed && onStoppedMoving != null)
                onStoppedMoving();
        }
    }

    // Follows the current touch on the plane of the press; what was moved before a deferred drag
    // started is left out.
    public void HandleDrag()
    {
        if (!UIToolbox.IsBehaviourActive(this) || !moveAllowed)
            return;
        UICamera.MouseOrTouch touch = UICamera.activePointer;
        if (touch == null || UICamera.activeRayCamera == null)
            return;
        if (dragTouchId == kNoTouch)
            dragTouchId = UICamera.activePointerId;
        touch.clickMode = UIClickMode.IfStill;
        if (deferDragStart && !dragStarted)
        {
            dragStarted = true;
            dragStartOffset = touch.accumulatedDelta;
            if (onDragStarted != null)
                onDragStarted();
        }
        Vector2 screen = deferDragStart ? touch.position - dragStartOffset : touch.position;
        Vector3 offset;
        if (!UIPlaneDrag.Step(dragPlane, screen, ref lastDragPoint, out offset))
            return;
        if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
        {
            offset = cachedTransform.InverseTransformDirection(offset);
            switch (movement)
            {
                case Axes.Horizontal: offset.y = 0.0f; offset.z = 0.0f; break;
                case Axes.Vertical: offset.x = 0.0f; offset.z = 0.0f; break;
                case Axes.Both: offset.z = 0.0f; break;
                default: offset = new Vector3(offset.x * customMovement.x, offset.y * customMovement.y, 0.0f); break;
            }
            offset = cachedTransform.TransformDirection(offset);
        }
        momentum = dragMode == DragMode.None ? Vector3.zero
                 : Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumAmount), 0.67f);
        if (halveOverscrollDrag && dragMode == DragMode.MomentumAndSpring && panel != null)
        {
            Bounds b = GetBounds();
            Vector3 constraint = panel.OffsetToFitInside(b.min, b.max);
            if (constraint.magnitude > 1.0f)
            {
                MoveByWorld(offset * 0.5f);
                momentum *= 0.5f;
            }
            else
            {
                MoveByWorld(offset);
            }
        }
        else
        {
            MoveByWorld(offset);
        }
        if (keepInsideClip && panel != null && panel.GetClipMode() != UIClipMode.Off &&
            dragMode != DragMode.MomentumAndSpring)
            KeepInsideClip(true, CanMoveHorizontally(), CanMoveVertically());
    }

    // A wheel turned against the pending scroll first cancels it.
    public void HandleWheel(float delta)
    {
        if (!UIToolbox.IsBehaviourActive(this) || wheelFactor == 0.0f || !IsFinite(delta))
            return;
        StopSpring();
        moveAllowed = ContentOutsideView();
        if (Mathf.Sign(wheelScroll) != Mathf.Sign(delta))
            wheelScroll = 0.0f;
        wheelScroll += delta * wheelFactor;
    }
}
