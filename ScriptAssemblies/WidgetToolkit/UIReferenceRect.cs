using OrbelEngine;

// The rectangle a screen anchor or a stretch-to-fit follows: a target widget's bounds, a target
// panel's view or clip area, the bounds of the widgets under a target object, or else a camera's
// pixel rectangle. Shared by the two components.
public static class UIReferenceRect
{
    // False when the component's animation is playing or there is nothing to follow. space is
    // the transform whose space widget bounds are measured in.
    public static bool Find(Animation animation, GameObject target, Transform space, UIScreenRoot root, Camera fallback,
                            out Rect rect, out UIPanel panel, out bool useCamera)
    {
        rect = new Rect();
        panel = null;
        useCamera = false;
        if (animation != null && animation.enabled && animation.isPlaying)
            return false;
        UIWidget w = target != null ? target.GetComponent<UIWidget>() : null;
        panel = target != null ? target.GetComponent<UIPanel>() : null;
        if (w != null)
            rect = FromBounds(w.MeasureBounds(space));
        else if (panel != null)
        {
            if (panel.clipMode == UIClipMode.Off)
            {
                float ratio = root != null ? root.GetLayoutHeight() / (float)Screen.height * 0.5f : 0.5f;
                float halfW = Screen.width * ratio, halfH = Screen.height * ratio;
                rect = new Rect(-halfW, -halfH, 2.0f * halfW, 2.0f * halfH);
            }
            else
            {
                Vector4 a = panel.GetFinalClipArea();
                rect = new Rect(a.x - a.z * 0.5f, a.y - a.w * 0.5f, a.z, a.w);
            }
        }
        else if (target != null)
        {
            Transform content = target.transform;
            rect = FromBounds(space != null ? UIMath.RelativeWidgetBounds(space, content) : UIMath.RelativeWidgetBounds(content));
        }
        else if (fallback != null)
        {
            useCamera = true;
            rect = fallback.pixelRect;
        }
        else
            return false;
        return true;
    }

    static Rect FromBounds(Bounds b)
    {
        return new Rect(b.min.x, b.min.y, b.size.x, b.size.y);
    }
}
