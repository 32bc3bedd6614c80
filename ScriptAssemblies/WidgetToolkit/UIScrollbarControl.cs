using OrbelEngine;

// A slider whose foreground is a movable segment covering barSize of the bar: the value places
// the segment between the bar's ends, and a press is measured along the range its centre can
// travel. Scroll areas keep one in step with their content.
public class UIScrollbarControl : UISliderControl
{
    public float barSize = 1.0f;
    public float legacyScroll;
    public int legacyScrollDirection = 2;

    public float GetScrollValue()
    {
        return GetValue();
    }

    public void SetScrollValue(float value)
    {
        SetValue(value);
    }

    public float GetBarSize()
    {
        return barSize;
    }

    // A new size is reported like a new value.
    public void SetBarSize(float value)
    {
        if (float.IsNaN(value))
            return;
        value = Mathf.Clamp01(value);
        if (barSize == value)
            return;
        barSize = value;
        dirty = true;
        if (UIToolbox.IsBehaviourActive(this) && current == null && changeCallbacks != null)
            ReportChange();
        ForceUpdate();
    }

    // An older vertical scroll bar runs top to bottom unless it was inverted.
    public override void Upgrade()
    {
        if (legacyScrollDirection == 2)
            return;
        rawValue = legacyScroll;
        fillDirection = LegacyFill(legacyScrollDirection, legacyInverted, FillDirection.TopToBottom, FillDirection.BottomToTop);
        legacyScrollDirection = 2;
    }

    public override void OnStart()
    {
        base.OnStart();
        if (foreground != null && foreground.gameObject != gameObject && UIToolbox.HasCollider(foreground.gameObject))
        {
            UIEventHooks hooks = UIEventHooks.Get(foreground.gameObject);
            hooks.onPressChanged += HandleThumbPress;
            hooks.onDragMoved += HandleThumbDrag;
            foreground.fitColliderOnResize = true;
        }
    }

    public override float LocalToValue(Vector2 localPoint)
    {
        if (foreground == null)
            return base.LocalToValue(localPoint);
        float half = Mathf.Clamp01(barSize) * 0.5f;
        Vector3[] c = foreground.GetLocalRectCorners();
        float lo, hi, p;
        if (IsHorizontal())
        {
            lo = Mathf.Lerp(c[0].x, c[2].x, half);
            hi = Mathf.Lerp(c[0].x, c[2].x, 1.0f - half);
            p = localPoint.x;
        }
        else
        {
            lo = Mathf.Lerp(c[0].y, c[1].y, half);
            hi = Mathf.Lerp(c[3].y, c[2].y, 1.0f - half);
            p = localPoint.y;
        }
        float d = hi - lo;
        if (d == 0.0f)
            return GetValue();
        return IsInverted() ? (hi - p) / d : (p - lo) / d;
    }

    public override void ForceUpdate()
    {
        if (foreground == null)
        {
            base.ForceUpdate();
            return;
        }
        dirty = false;
        float half = Mathf.Clamp01(barSize) * 0.5f;
        float centre = Mathf.Lerp(half, 1.0f - half, GetValue());
        float lo = centre - half;
        float hi = centre + half;
        if (IsHorizontal())
            foreground.SetDrawnPortion(IsInverted() ? new Vector4(1.0f - hi, 0.0f, 1.0f - lo, 1.0f)
                                                    : new Vector4(lo, 0.0f, hi, 1.0f));
        else
            foreground.SetDrawnPortion(IsInverted() ? new Vector4(0.0f, 1.0f - hi, 1.0f, 1.0f - lo)
                                                    : new Vector4(0.0f, lo, 1.0f, hi));
        if (thumb != null)
        {
            Vector4 d = foreground.GetContentEdges();
            Vector3 mid = new Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f);
            SetThumbPosition(foreground.transform.TransformPoint(mid));
        }
    }
}
