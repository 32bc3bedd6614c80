using System.Collections.Generic;
using OrbelEngine;

// A bar showing a value from 0 to 1, optionally in steps: the foreground widget is partly drawn
// (or, for a filled sprite, filled) over the background, and an optional thumb sits at the value's
// point along the bar. Every change shown runs the change callbacks with the bar published as the
// current one; a bar changed while another reports shows its change but does not report it. The
// slider and the scroll bar build on it.
public class UIValueBar : UIWidgetContainerBase
{
    public enum FillDirection
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    }

    public const int kMaxSteps = 20;

    // The bar whose change callbacks are running.
    public static UIValueBar current;

    public UICallbackFn onDragFinished;
    public Transform thumb;
    public UIWidget background;
    public UIWidget foreground;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public Camera cachedCamera;
    public List<UIEventCallback> changeCallbacks = new List<UIEventCallback>();
    public float rawValue = 1.0f;
    public FillDirection fillDirection = FillDirection.LeftToRight;
    [System.NonSerialized] public bool dirty;
    [System.NonSerialized] public float dragOffset;
    public int numberOfSteps;

    static readonly Vector3[] s_Corners = new Vector3[4];

    public Transform GetCachedTransform()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        return cachedTransform;
    }

    public Camera GetCachedCamera()
    {
        if (cachedCamera == null)
            cachedCamera = UIToolbox.CameraForLayer(gameObject.layer);
        return cachedCamera;
    }

    public UIWidget GetForeground()
    {
        return foreground;
    }

    public void SetForeground(UIWidget value)
    {
        if (foreground != value)
        {
            foreground = value;
            dirty = true;
        }
    }

    public UIWidget GetBackground()
    {
        return background;
    }

    public void SetBackground(UIWidget value)
    {
        if (background != value)
        {
            background = value;
            dirty = true;
        }
    }

    public FillDirection GetFillDirection()
    {
        return fillDirection;
    }

    public void SetFillDirection(FillDirection value)
    {
        if (fillDirection != value)
        {
            fillDirection = value;
            ForceUpdate();
        }
    }

    public float GetRawValue()
    {
        return rawValue;
    }

    // With two or more steps, the value snapped to the nearest step (halves to the even one).
    public float GetValue()
    {
        if (numberOfSteps > 1)
            return Mathf.Round(rawValue * (numberOfSteps - 1)) / (numberOfSteps - 1);
        return rawValue;
    }

    // A value that is not a number (a press measured on a foreground of no size) is ignored;
    // infinities clamp to the ends. A change within one step is stored but neither shown nor
    // reported.
    public void SetValue(float value)
    {
        if (float.IsNaN(value))
            return;
        value = Mathf.Clamp01(value);
        if (rawValue == value)
            return;
        float before = GetValue();
        rawValue = value;
        if (GetValue() == before)
            return;
        ForceUpdate();
        if (current == null && UIToolbox.IsBehaviourActive(this) && UIEventCallback.AnyValid(changeCallbacks))
            ReportChange();
    }

    protected void ReportChange()
    {
        current = this;
        try
        {
            UIEventCallback.RunAll(changeCallbacks);
        }
        finally
        {
            current = null;
        }
    }

    public float GetAlpha()
    {
        if (foreground != null)
            return foreground.GetAlpha();
        if (background != null)
            return background.GetAlpha();
        return 1.0f;
    }

    // Widgets faded out (to 0.001 or less) stop taking touches: their colliders switch off.
    public void SetAlpha(float value)
    {
        ShowWidget(foreground, value);
        ShowWidget(background, value);
        if (thumb != null)
            ShowWidget(thumb.GetComponent<UIWidget>(), value);
    }

    static void ShowWidget(UIWidget w, float alpha)
    {
        if (w == null)
            return;
        w.SetAlpha(alpha);
        UIToolbox.SetColliderEnabled(w.gameObject, alpha > 0.001f);
    }

    public bool IsHorizontal()
    {
        return fillDirection == FillDirection.LeftToRight || fillDirection == FillDirection.RightToLeft;
    }

    public bool IsInverted()
    {
        return fillDirection == FillDirection.RightToLeft || fillDirection == FillDirection.TopToBottom;
    }

    // The bar value under a screen point: the point's ray meets the bar's plane, and the hit is
    // measured along the foreground. A ray parallel to the plane keeps the value.
    public float ScreenToValue(Vector2 screenPoint)
    {
        Transform t = GetCachedTransform();
        Plane plane = new Plane(t.rotation * Vector3.back, t.position);
        Camera cam = GetCachedCamera();
        if (cam == null)
            return GetValue();
        Ray ray = cam.ScreenPointToRay(screenPoint);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return GetValue();
        Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
        return LocalToValue(new Vector2(local.x, local.y));
    }

    // A thumb under a parent sits on whole local units (halves to even) in the parent's plane.
    public void SetThumbPosition(Vector3 worldPoint)
    {
        Transform parent = thumb.parent;
        if (parent != null)
        {
            Vector3 q = parent.InverseTransformPoint(worldPoint);
            q = new Vector3(Mathf.Round(q.x), Mathf.Round(q.y), 0.0f);
            if ((thumb.localPosition - q).magnitude > 0.001f)
                thumb.localPosition = q;
        }
        else if ((thumb.position - worldPoint).magnitude > 0.00001f)
        {
            thumb.position = worldPoint;
        }
    }

    // --- Engine callbacks ------------------------------------------------------------------------

    public void Start()
    {
        ClampStoredSettings();
        Upgrade();
        if (Application.isPlaying)
        {
            if (background != null)
                background.fitColliderOnResize = true;
            OnStart();
            if (current == null && changeCallbacks != null)
                ReportChange();
        }
        ForceUpdate();
    }

    public void Update()
    {
        if (dirty)
            ForceUpdate();
    }

    public void OnValidate()
    {
        bool active = UIToolbox.IsBehaviourActive(this);
        if (active)
        {
            Upgrade();
            dirty = true;
        }
        ClampStoredSettings();
        if (active)
            ForceUpdate();
    }

    // Stored values get the checks of those set by scripts: a value out of 0..1 is clamped (one
    // that is not a number reads as 0) and a step count out of 0..20 is brought into it.
    void ClampStoredSettings()
    {
        float v = float.IsNaN(rawValue) ? 0.0f : Mathf.Clamp01(rawValue);
        if (v != rawValue)
            rawValue = v;
        numberOfSteps = Mathf.Clamp(numberOfSteps, 0, kMaxSteps);
    }

    // --- Virtual operations ----------------------------------------------------------------------

    // Redraws the fill and moves the thumb.
    public virtual void ForceUpdate()
    {
        dirty = false;
        float value = GetValue();
        if (foreground != null)
        {
            UIQuadSpriteBase sprite = foreground as UIQuadSpriteBase;
            if (sprite != null && sprite.GetDrawMode() == UIQuadDrawMode.Filled)
            {
                UIQuadFillPattern pattern = sprite.GetFillPattern();
                if (pattern == UIQuadFillPattern.Horizontal || pattern == UIQuadFillPattern.Vertical)
                {
                    sprite.SetFillPattern(IsHorizontal() ? UIQuadFillPattern.Horizontal : UIQuadFillPattern.Vertical);
                    sprite.SetFillInverted(IsInverted());
                }
                sprite.SetFillFraction(value);
            }
            else if (IsHorizontal())
            {
                foreground.SetDrawnPortion(IsInverted() ? new Vector4(1.0f - value, 0.0f, 1.0f, 1.0f)
                                                        : new Vector4(0.0f, 0.0f, value, 1.0f));
            }
            else
            {
                foreground.SetDrawnPortion(IsInverted() ? new Vector4(0.0f, 1.0f - value, 1.0f, 1.0f)
                                                        : new Vector4(0.0f, 0.0f, 1.0f, value));
            }
        }
        UIWidget along = foreground != null ? foreground : background;
        if (thumb != null && along != null)
        {
            Vector3[] c = InsetWorldCorners(along);
            Vector3 start, end;
            if (IsHorizontal())
            {
                start = Vector3.Lerp(c[0], c[1], 0.5f);
                end = Vector3.Lerp(c[2], c[3], 0.5f);
            }
            else
            {
                start = Vector3.Lerp(c[0], c[3], 0.5f);
                end = Vector3.Lerp(c[1], c[2], 0.5f);
            }
            SetThumbPosition(Vector3.Lerp(start, end, IsInverted() ? 1.0f - value : value));
        }
    }

    // The widget's corners moved in by its sprite border, in world space.
    static Vector3[] InsetWorldCorners(UIWidget w)
    {
        Vector3[] local = w.GetLocalRectCorners();
        for (int i = 0; i < 4; ++i)
            s_Corners[i] = local[i];
        Vector4 border = w.GetBorder();
        s_Corners[0].x += border.x;
        s_Corners[1].x += border.x;
        s_Corners[2].x -= border.z;
        s_Corners[3].x -= border.z;
        s_Corners[0].y += border.y;
        s_Corners[3].y += border.y;
        s_Corners[1].y -= border.w;
        s_Corners[2].y -= border.w;
        Transform t = w.transform;
        for (int i = 0; i < 4; ++i)
            s_Corners[i] = t.TransformPoint(s_Corners[i]);
        return s_Corners;
    }

    // The fraction of the foreground's length at a point in the bar's local plane, unclamped.
    public virtual float LocalToValue(Vector2 localPoint)
    {
        if (foreground == null)
            return GetValue();
        Vector3[] c = foreground.GetLocalRectCorners();
        Vector3 size = c[2] - c[0];
        float f = IsHorizontal() ? (localPoint.x - c[0].x) / size.x : (localPoint.y - c[0].y) / size.y;
        return IsInverted() ? 1.0f - f : f;
    }

    public virtual void OnStart()
    {
    }

    // Converts settings stored in an older layout.
    public virtual void Upgrade()
    {
    }
}
