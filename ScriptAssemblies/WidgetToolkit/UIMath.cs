using System.Text;
using OrbelEngine;

// The toolkit's shared arithmetic: frame-rate independent springs, index and angle wrapping, hex
// and colour packing, sprite rectangles, widget bounds, hit-test distances, pivots, and moving and
// resizing widgets. "Round" is the engine's rounding, halves to the even neighbour.
public static class UIMath
{
    public static float LerpUnclamped(float from, float to, float t)
    {
        return from * (1.0f - t) + to * t;
    }

    public static int ClampIndexToCount(int value, int count)
    {
        if (value < 0)
            return 0;
        if (value < count)
            return value;
        return count - 1;
    }

    public static int WrapIndex(int value, int count)
    {
        if (count < 1)
            return 0;
        while (value < 0)
            value += count;
        while (value >= count)
            value -= count;
        return value;
    }

    public static float NormalizeAngle(float degrees)
    {
        while (degrees > 180.0f)
            degrees -= 360.0f;
        while (degrees < -180.0f)
            degrees += 360.0f;
        return degrees;
    }

    public static float Fraction(float value)
    {
        return value - Mathf.FloorToInt(value);
    }

    // One millisecond per step, so the same elapsed time gives the same result however it is
    // split into frames; at most one second per call.
    static int SpringSteps(float deltaTime)
    {
        if (deltaTime > 1.0f)
            deltaTime = 1.0f;
        return Mathf.RoundToInt(deltaTime * 1000.0f);
    }

    public static float SpringFactor(float strength, float deltaTime)
    {
        int steps = SpringSteps(deltaTime);
        float f = 0.001f * strength;
        float value = 0.0f;
        for (int i = 0; i < steps; ++i)
            value = Mathf.Lerp(value, 1.0f, f);
        return value;
    }

    public static float SpringApproach(float from, float to, float strength, float deltaTime)
    {
        int steps = SpringSteps(deltaTime);
        float f = 0.001f * strength;
        for (int i = 0; i < steps; ++i)
            from = Mathf.Lerp(from, to, f);
        return from;
    }

    public static Vector2 SpringApproach(Vector2 from, Vector2 to, float strength, float deltaTime)
    {
        return Vector2.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Vector3 SpringApproach(Vector3 from, Vector3 to, float strength, float deltaTime)
    {
        return Vector3.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Quaternion SpringApproach(Quaternion from, Quaternion to, float strength, float deltaTime)
    {
        return Quaternion.Slerp(from, to, SpringFactor(strength, deltaTime));
    }

    // The damped distance a velocity travels in deltaTime, with the velocity damped in place.
    // Damping d per millisecond integrates to (d^ms - 1) / ln d; without damping (strength 0) that
    // is its limit ms, and from strength 1000 on (d <= 0) the motion stops at once.
    static float DampedTravel(float strength, float deltaTime, out float total)
    {
        if (deltaTime > 1.0f)
            deltaTime = 1.0f;
        float d = 1.0f - strength * 0.001f;
        int ms = Mathf.RoundToInt(deltaTime * 1000.0f);
        if (d <= 0.0f)
        {
            total = 0.0f;
            return 0.0f;
        }
        if (d >= 1.0f)
        {
            total = 1.0f;
            return ms;
        }
        total = Mathf.Pow(d, ms);
        return (total - 1.0f) / Mathf.Log(d);
    }

    public static Vector3 DampVelocity(ref Vector3 velocity, float strength, float deltaTime)
    {
        float total;
        float factor = DampedTravel(strength, deltaTime, out total);
        Vector3 travelled = velocity * factor;
        velocity = velocity * total;
        return travelled * 0.06f;
    }

    public static Vector2 DampVelocity(ref Vector2 velocity, float strength, float deltaTime)
    {
        Vector3 wide = velocity;
        Vector3 travelled = DampVelocity(ref wide, strength, deltaTime);
        velocity = wide;
        return travelled;
    }

    public static float StepAngleTowards(float from, float to, float maxStep)
    {
        float d = NormalizeAngle(to - from);
        if (Mathf.Abs(d) > maxStep)
            d = maxStep * Mathf.Sign(d);
        return from + d;
    }

    public static int HexDigitValue(char ch)
    {
        if (ch >= '0' && ch <= '9')
            return ch - '0';
        if (ch >= 'A' && ch <= 'F')
            return ch - 'A' + 10;
        if (ch >= 'a' && ch <= 'f')
            return ch - 'a' + 10;
        return 15;
    }

    public static char HexDigitChar(int value)
    {
        if (value > 15)
            return 'F';
        if (value >= 10)
            return (char)(value + 55);
        return (char)(value + 48);
    }

    public static string ToHex2(int value)
    {
        return (value & 0xFF).ToString("X2");
    }

    public static string ToHex6(int value)
    {
        return (value & 0xFFFFFF).ToString("X6");
    }

    public static string ToHex8(int value)
    {
        return value.ToString("X8");
    }

    public static int PackColor(Color c)
    {
        int r = Mathf.RoundToInt(c.r * 255.0f), g = Mathf.RoundToInt(c.g * 255.0f);
        int b = Mathf.RoundToInt(c.b * 255.0f), a = Mathf.RoundToInt(c.a * 255.0f);
        return (r << 24) | (g << 16) | (b << 8) | a;
    }

    public static Color UnpackColor(int value)
    {
        const float k = 1.0f / 255.0f;
        Color c = Color.black;
        c.r = ((value >> 24) & 255) * k;
        c.g = ((value >> 16) & 255) * k;
        c.b = ((value >> 8) & 255) * k;
        c.a = (value & 255) * k;
        return c;
    }

    public static Color UnpackColorUnsigned(uint value)
    {
        return UnpackColor((int)value);
    }

    public static string ToBinaryString(int value, int bits)
    {
        var text = new StringBuilder();
        for (int i = bits; i > 0;)
        {
            if (i == 8 || i == 16 || i == 24)
                text.Append(ToolkitTexts.BitGroupSeparator);
            --i;
            text.Append((value & (1 << (i & 31))) != 0 ? '1' : '0');
        }
        return text.ToString();
    }

    public static Rect PixelsToUV(Rect rect, int width, int height)
    {
        if (width == 0 || height == 0)
            return rect;
        Rect uv = rect;
        uv.xMin = rect.x / width;
        uv.xMax = (rect.x + rect.width) / width;
        uv.yMin = 1.0f - (rect.y + rect.height) / height;
        uv.yMax = 1.0f - rect.y / height;
        return uv;
    }

    public static Rect UVToPixels(Rect rect, int width, int height, bool round)
    {
        float xMin = rect.x * width, xMax = (rect.x + rect.width) * width;
        float yMin = (1.0f - (rect.y + rect.height)) * height, yMax = (1.0f - rect.y) * height;
        if (round)
        {
            xMin = Mathf.Round(xMin);
            xMax = Mathf.Round(xMax);
            yMin = Mathf.Round(yMin);
            yMax = Mathf.Round(yMax);
        }
        return Rect.MinMaxRect(xMin, yMin, xMax, yMax);
    }

    public static Rect RoundRectEdges(Rect rect)
    {
        float xMax = rect.xMax, yMax = rect.yMax;
        return Rect.MinMaxRect(Mathf.Round(rect.xMin), Mathf.Round(rect.yMin), Mathf.Round(xMax), Mathf.Round(yMax));
    }

    public static Rect SnapUVToPixels(Rect rect, int width, int height)
    {
        return PixelsToUV(RoundRectEdges(UVToPixels(rect, width, height, true)), width, height);
    }

    // The offset that moves the content rectangle back inside the area; an area smaller than the
    // content is first widened by the difference on both sides.
    public static Vector2 ConstrainOffset(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
    {
        Vector2 offset = Vector2.zero;
        float contentX = maxRect.x - minRect.x, contentY = maxRect.y - minRect.y;
        float areaX = maxArea.x - minArea.x, areaY = maxArea.y - minArea.y;
        if (areaX < contentX)
        {
            float diff = contentX - areaX;
            minArea.x -= diff;
            maxArea.x += diff;
        }
        if (areaY < contentY)
        {
            float diff = contentY - areaY;
            minArea.y -= diff;
            maxArea.y += diff;
        }
        if (minRect.x < minArea.x)
            offset.x += minArea.x - minRect.x;
        if (maxRect.x > maxArea.x)
            offset.x -= maxRect.x - maxArea.x;
        if (minRect.y < minArea.y)
            offset.y += minArea.y - minRect.y;
        if (maxRect.y > maxArea.y)
            offset.y -= maxRect.y - maxArea.y;
        return offset;
    }

    // The world box of the enabled widgets under t. With widgets found but none of them enabled
    // the box has zero size at t, as when there are none, instead of spanning the float range.
    public static Bounds WorldWidgetBounds(Transform t)
    {
        if (t == null)
            return new Bounds(Vector3.zero, Vector3.zero);
        UIWidget[] widgets = t.GetComponentsInChildren<UIWidget>();
        Vector3 min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 max = -min;
        bool found = false;
        for (int i = 0; i < widgets.Length; ++i)
        {
            if (!widgets[i].enabled)
                continue;
            Vector3[] corners = widgets[i].GetWorldRectCorners();
            for (int c = 0; c < 4; ++c)
            {
                min = Vector3.Min(min, corners[c]);
                max = Vector3.Max(max, corners[c]);
            }
            found = true;
        }
        if (!found)
            return new Bounds(t.position, Vector3.zero);
        Bounds bounds = new Bounds(min, Vector3.zero);
        bounds.Encapsulate(max);
        return bounds;
    }

    public static Bounds RelativeWidgetBounds(Transform t)
    {
        return RelativeWidgetBounds(t, t, false);
    }

    public static Bounds RelativeWidgetBounds(Transform t, bool considerInactive)
    {
        return RelativeWidgetBounds(t, t, considerInactive);
    }

    public static Bounds RelativeWidgetBounds(Transform relativeTo, Transform content)
    {
        return RelativeWidgetBounds(relativeTo, content, false);
    }

    public static Bounds RelativeWidgetBounds(Transform relativeTo, Transform content, bool considerInactive)
    {
        return RelativeWidgetBounds(relativeTo, content, considerInactive, false, false, null);
    }

    // The bounds of a transform's widgets in its own space on x and y, as the centre and
    // half-size the bounds hold, for a layout over the live children it has just gathered: it
    // holds the object's widget (its GetComponent<UIWidget>, null when it has none) and may have
    // seen the object active in the hierarchy. An object without children is measured from its
    // widget's rectangle alone, by the operations the bounds take in the same order: its corners
    // widened into the lowest and highest point, the empty box at the lowest grown to hold the
    // highest.
    public static void OwnSpaceWidgetBox(Transform t, UIWidget ownWidget, bool considerInactive, bool knownActive,
                                         out float centreX, out float halfX, out float centreY, out float halfY)
    {
        if ((considerInactive || knownActive) && t.childCount == 0)
        {
            centreX = halfX = centreY = halfY = 0.0f;
            if (ownWidget == null || !ownWidget.enabled)
                return;
            float x0, y0, x1, y1;
            ownWidget.GetLocalRect(out x0, out y0, out x1, out y1);
            // The corners in GetLocalRectCorners' order: (x0, y0), (x0, y1), (x1, y1), (x1, y0); a
            // value met again straight after itself changes nothing, so each axis is widened by
            // x0, x1 and by y0, y1, y0.
            float minX = Lower(Lower(float.MaxValue, x0), x1);
            float maxX = Higher(Higher(-float.MaxValue, x0), x1);
            float minY = Lower(Lower(Lower(float.MaxValue, y0), y1), y0);
            float maxY = Higher(Higher(Higher(-float.MaxValue, y0), y1), y0);
            PointGrownToHold(minX, maxX, out centreX, out halfX);
            PointGrownToHold(minY, maxY, out centreY, out halfY);
            return;
        }
        Bounds b = RelativeWidgetBounds(t, t, considerInactive, knownActive, true, ownWidget);
        Vector3 centre = b.center, half = b.extents;
        centreX = centre.x;
        halfX = half.x;
        centreY = centre.y;
        halfY = half.y;
    }

    // One axis of Vector3.Min and Max, the same choice when a value is not a number.
    static float Lower(float a, float b)
    {
        return a < b ? a : b;
    }

    static float Higher(float a, float b)
    {
        return a > b ? a : b;
    }

    static Bounds RelativeWidgetBounds(Transform relativeTo, Transform content, bool considerInactive, bool knownActive,
                                       bool widgetGiven, UIWidget givenWidget)
    {
        if (relativeTo == null || content == null)
            return new Bounds(Vector3.zero, Vector3.zero);
        if (!considerInactive && !knownActive && !UIToolbox.IsObjectActive(content.gameObject))
            return new Bounds(Vector3.zero, Vector3.zero);
        // Measured in the content's own space, its own widget's corners are its local ones as
        // they stand; only its descendants need carrying through the world (read below).
        bool ownSpace = ReferenceEquals(relativeTo, content);
        Matrix4x4 m = ownSpace ? new Matrix4x4() : relativeTo.worldToLocalMatrix;
        Vector3 min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        Vector3 max = -min;
        bool found = false;
        UIWidget widget = widgetGiven ? givenWidget : content.GetComponent<UIWidget>();
        if (widget != null && widget.enabled)
        {
            if (ownSpace)
                Widen(widget.GetLocalRectCorners(), ref min, ref max);
            else
            {
                Matrix4x4 toMeasured = m * content.localToWorldMatrix;
                Widen(widget.GetLocalRectCorners(), ref toMeasured, ref min, ref max);
            }
            found = true;
        }
        int count = content.childCount;
        if (count > 0 && ownSpace)
            m = relativeTo.worldToLocalMatrix;
        for (int i = 0; i < count; ++i)
            AccumulateRelativeBounds(content.GetChild(i), considerInactive, ref m, ref min, ref max, ref found);
        if (!found)
            return new Bounds(Vector3.zero, Vector3.zero);
        Bounds bounds = new Bounds();
        float cx, ex, cy, ey, cz, ez;
        PointGrownToHold(min.x, max.x, out cx, out ex);
        PointGrownToHold(min.y, max.y, out cy, out ey);
        PointGrownToHold(min.z, max.z, out cz, out ez);
        bounds.center = new Vector3(cx, cy, cz);
        bounds.extents = new Vector3(ex, ey, ez);
        return bounds;
    }

    // One axis of the empty box at a point grown to hold another (the bounds made at min and
    // encapsulating max), with the same operations in the same order.
    static void PointGrownToHold(float at, float p, out float centre, out float half)
    {
        float lo = at - 0.0f, hi = at + 0.0f;
        float newMin = lo < p ? lo : p, newMax = hi > p ? hi : p;
        half = (newMax - newMin) * 0.5f;
        centre = newMin + half;
    }

    static void Widen(Vector3[] corners, ref Matrix4x4 m, ref Vector3 min, ref Vector3 max)
    {
        for (int c = 0; c < 4; ++c)
            Widen(m.MultiplyPoint3x4(corners[c]), ref min, ref max);
    }

    static void Widen(Vector3[] corners, ref Vector3 min, ref Vector3 max)
    {
        for (int c = 0; c < 4; ++c)
            Widen(corners[c], ref min, ref max);
    }

    // Vector3.Min and Max written out (the same choice when a value is not a number).
    static void Widen(Vector3 p, ref Vector3 min, ref Vector3 max)
    {
        min.x = min.x < p.x ? min.x : p.x;
        min.y = min.y < p.y ? min.y : p.y;
        min.z = min.z < p.z ? min.z : p.z;
        max.x = max.x > p.x ? max.x : p.x;
        max.y = max.y > p.y ? max.y : p.y;
        max.z = max.z > p.z ? max.z : p.z;
    }

    static void AccumulateRelativeBounds(Transform c, bool considerInactive, ref Matrix4x4 m, ref Vector3 min,
                                         ref Vector3 max, ref bool found)
    {
        if (c == null)
            return;
        if (!considerInactive && !UIToolbox.IsObjectActive(c.gameObject))
            return;
        UIPanel panel = c.GetComponent<UIPanel>();
        if (panel != null && !panel.enabled)
            return;
        if (panel != null && panel.clipMode != UIClipMode.Off)
        {
            Widen(panel.GetWorldRectCorners(), ref m, ref min, ref max);
            found = true;
            return;
        }
        UIWidget widget = c.GetComponent<UIWidget>();
        if (widget != null && widget.enabled)
        {
            // The widget's own corners carried into the measured space by one matrix: one read of
            // its transform's matrix in place of a conversion of each corner into the world.
            Matrix4x4 toMeasured = m * c.localToWorldMatrix;
            Widen(widget.GetLocalRectCorners(), ref toMeasured, ref min, ref max);
            found = true;
        }
        for (int i = 0; i < c.childCount; ++i)
            AccumulateRelativeBounds(c.GetChild(i), considerInactive, ref m, ref min, ref max, ref found);
    }

    public static float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b)
    {
        Vector2 ab = b - a;
        float l2 = ab.sqrMagnitude;
        if (l2 == 0.0f)
            return (p - a).magnitude;
        float t = Vector2.Dot(p - a, ab) / l2;
        if (t < 0.0f)
            return (p - a).magnitude;
        if (t > 1.0f)
            return (p - b).magnitude;
        return (p - (a + ab * t)).magnitude;
    }

    public static float DistanceToQuad(Vector2[] points, Vector2 pos)
    {
        bool odd = false;
        for (int i = 0, j = 4; i < 5; j = i++)
        {
            Vector2 p = points[WrapIndex(i, 4)], q = points[WrapIndex(j, 4)];
            if ((p.y > pos.y) != (q.y > pos.y) && pos.x < (q.x - p.x) * (pos.y - p.y) / (q.y - p.y) + p.x)
                odd = !odd;
        }
        if (odd)
            return 0.0f;
        float closest = -1.0f;
        for (int i = 0; i < 4; ++i)
        {
            float dist = DistanceToSegment(pos, points[i], points[WrapIndex(i + 1, 4)]);
            if (dist < closest || closest < 0.0f)
                closest = dist;
        }
        return closest;
    }

    public static float DistanceToQuad(Vector3[] worldPoints, Vector2 pos, Camera cam)
    {
        var screen = new Vector2[4];
        for (int i = 0; i < 4; ++i)
            screen[i] = cam.WorldToScreenPoint(worldPoints[i]);
        return DistanceToQuad(screen, pos);
    }

    public static Vector2 PivotToOffset(UIPivot pivot)
    {
        Vector2 v = Vector2.zero;
        if (pivot == UIPivot.Top || pivot == UIPivot.Center || pivot == UIPivot.Bottom)
            v.x = 0.5f;
        else if (pivot == UIPivot.TopRight || pivot == UIPivot.Right || pivot == UIPivot.BottomRight)
            v.x = 1.0f;
        if (pivot == UIPivot.Left || pivot == UIPivot.Center || pivot == UIPivot.Right)
            v.y = 0.5f;
        else if (pivot == UIPivot.TopLeft || pivot == UIPivot.Top || pivot == UIPivot.TopRight)
            v.y = 1.0f;
        return v;
    }

    public static UIPivot OffsetToPivot(Vector2 offset)
    {
        if (offset.x == 0.0f)
            return offset.y == 0.0f ? UIPivot.BottomLeft : (offset.y == 1.0f ? UIPivot.TopLeft : UIPivot.Left);
        if (offset.x == 1.0f)
            return offset.y == 0.0f ? UIPivot.BottomRight : (offset.y == 1.0f ? UIPivot.TopRight : UIPivot.Right);
        return offset.y == 0.0f ? UIPivot.Bottom : (offset.y == 1.0f ? UIPivot.Top : UIPivot.Center);
    }

    public static void MoveWidgetBy(UIWidget w, float x, float y)
    {
        MoveRectBy(w, x, y);
    }

    public static void MoveRectBy(UIAnchoredRect rect, float x, float y)
    {
        int ix = Mathf.FloorToInt(x + 0.5f), iy = Mathf.FloorToInt(y + 0.5f);
        Transform t = rect.GetOwnTransform();
        t.localPosition += new Vector3(ix, iy, 0.0f);
        int anchored = 0;
        if (rect.anchorLeft.target) { ++anchored; rect.anchorLeft.absolute += ix; }
        if (rect.anchorRight.target) { ++anchored; rect.anchorRight.absolute += ix; }
        if (rect.anchorBottom.target) { ++anchored; rect.anchorBottom.absolute += iy; }
        if (rect.anchorTop.target) { ++anchored; rect.anchorTop.absolute += iy; }
        if (anchored != 0)
            rect.ResolveAndApplyAnchors();
    }

    public static void DragResizeWidget(UIWidget w, UIPivot pivot, float x, float y, int minWidth, int minHeight)
    {
        DragResizeWidget(w, pivot, x, y, minWidth, minHeight, 100000, 100000);
    }

    public static void DragResizeWidget(UIWidget w, UIPivot pivot, float x, float y, int minWidth, int minHeight,
                                        int maxWidth, int maxHeight)
    {
        if (pivot == UIPivot.Center)
        {
            int dx = Mathf.RoundToInt(x - w.width) & ~1, dy = Mathf.RoundToInt(y - w.height) & ~1;
            if (dx != 0 || dy != 0)
            {
                dx >>= 1;
                dy >>= 1;
                AdjustWidgetEdges(w, -dx, -dy, dx, dy, minWidth, minHeight);
            }
            return;
        }
        Vector3 v = Quaternion.Inverse(w.GetOwnTransform().localRotation) * new Vector3(x, y, 0.0f);
        float l = 0, b = 0, r = 0, t = 0;
        switch (pivot)
        {
            case UIPivot.TopLeft: l = v.x; t = v.y; break;
            case UIPivot.Top: t = v.y; break;
            case UIPivot.TopRight: r = v.x; t = v.y; break;
            case UIPivot.Left: l = v.x; break;
            case UIPivot.Right: r = v.x; break;
            case UIPivot.BottomLeft: l = v.x; b = v.y; break;
            case UIPivot.Bottom: b = v.y; break;
            case UIPivot.BottomRight: r = v.x; b = v.y; break;
        }
        AdjustWidgetEdges(w, l, b, r, t, minWidth, minHeight, maxWidth, maxHeight);
    }

    public static void AdjustWidgetEdges(UIWidget w, float left, float bottom, float right, float top)
    {
        AdjustWidgetEdges(w, left, bottom, right, top, 2, 2, 100000, 100000);
    }

    public static void AdjustWidgetEdges(UIWidget w, float left, float bottom, float right, float top, int minWidth, int minHeight)
    {
        AdjustWidgetEdges(w, left, bottom, right, top, minWidth, minHeight, 100000, 100000);
    }

    public static void AdjustWidgetEdges(UIWidget w, float left, float bottom, float right, float top, int minWidth,
                                         int minHeight, int maxWidth, int maxHeight)
    {
        Vector2 piv = w.GetPivotFraction();
        Transform t = w.GetOwnTransform();
        Quaternion rot = t.localRotation;
        int L = Mathf.FloorToInt(left + 0.5f), B = Mathf.FloorToInt(bottom + 0.5f);
        int R = Mathf.FloorToInt(right + 0.5f), T = Mathf.FloorToInt(top + 0.5f);
        if (piv.x == 0.5f && (L == 0 || R == 0))
        {
            L = (L >> 1) << 1;
            R = (R >> 1) << 1;
        }
        if (piv.y == 0.5f && (B == 0 || T == 0))
        {
            B = (B >> 1) << 1;
            T = (T >> 1) << 1;
        }
        Vector3 tl = rot * new Vector3(L, T, 0), tr = rot * new Vector3(R, T, 0);
        Vector3 bl = rot * new Vector3(L, B, 0), br = rot * new Vector3(R, B, 0);
        Vector3 lv = rot * new Vector3(L, 0, 0), rv = rot * new Vector3(R, 0, 0);
        Vector3 tv = rot * new Vector3(0, T, 0), bv = rot * new Vector3(0, B, 0);
        Vector3 offset;
        if (piv.x == 0.0f && piv.y == 1.0f) offset = tl;
        else if (piv.x == 1.0f && piv.y == 0.0f) offset = br;
        else if (piv.x == 0.0f && piv.y == 0.0f) offset = bl;
        else if (piv.x == 1.0f && piv.y == 1.0f) offset = tr;
        else if (piv.x == 0.0f && piv.y == 0.5f) offset = lv + (tv + bv) * 0.5f;
        else if (piv.x == 1.0f && piv.y == 0.5f) offset = rv + (tv + bv) * 0.5f;
        else if (piv.x == 0.5f && piv.y == 1.0f) offset = tv + (lv + rv) * 0.5f;
        else if (piv.x == 0.5f && piv.y == 0.0f) offset = bv + (lv + rv) * 0.5f;
        else offset = (lv + rv + tv + bv) * 0.5f;
        offset.z = 0.0f;
        minWidth = Mathf.Max(minWidth, w.GetMinWidth());
        minHeight = Mathf.Max(minHeight, w.GetMinHeight());
        int fw = w.width + R - L, fh = w.height + T - B;
        Vector3 po = Vector3.zero;
        int finalWidth = fw < minWidth ? minWidth : (fw > maxWidth ? maxWidth : fw);
        if (finalWidth != fw)
        {
            po.x = L != 0 ? -Mathf.Lerp(finalWidth - fw, 0, piv.x) : Mathf.Lerp(0, finalWidth - fw, piv.x);
            fw = finalWidth;
        }
        int finalHeight = fh < minHeight ? minHeight : (fh > maxHeight ? maxHeight : fh);
        if (finalHeight != fh)
        {
            po.y = B != 0 ? -Mathf.Lerp(finalHeight - fh, 0, piv.y) : Mathf.Lerp(0, finalHeight - fh, piv.y);
            fh = finalHeight;
        }
        if (piv.x == 0.5f)
            fw = (fw >> 1) << 1;
        if (piv.y == 0.5f)
            fh = (fh >> 1) << 1;
        Vector3 pos = t.localPosition + offset + rot * po;
        t.localPosition = pos;
        w.ResizeTo(fw, fh);
        if (w.UsesAnchors())
        {
            Transform parent = t.parent;
            float x = pos.x - piv.x * fw, y = pos.y - piv.y * fh;
            if (w.anchorLeft.target) w.anchorLeft.MatchLocalX(parent, x);
            if (w.anchorRight.target) w.anchorRight.MatchLocalX(parent, x + fw);
            if (w.anchorBottom.target) w.anchorBottom.MatchLocalY(parent, y);
            if (w.anchorTop.target) w.anchorTop.MatchLocalY(parent, y + fh);
        }
    }

    public static int ScaleHeightForDpi(float height)
    {
        float dpi = Screen.dpi;
        if (dpi == 0.0f)
        {
            int platform = (int)Application.platform;
            dpi = (platform == 8 || platform == 11) ? 160.0f : 96.0f;
        }
        int h = Mathf.RoundToInt(height * (96.0f / dpi));
        if ((h & 1) == 1)
            ++h;
        return h;
    }

    public static Vector2 ScreenToLocalPixels(Vector2 pos, Transform t)
    {
        return ScreenToPixelsIn(pos, t.gameObject.layer, t);
    }

    public static Vector2 ScreenToParentLocalPixels(Vector2 pos, Transform t)
    {
        return ScreenToPixelsIn(pos, t.gameObject.layer, t.parent != null ? t.parent : t);
    }

    // Through the camera that draws the layer into space's local space; without one, pos itself.
    static Vector2 ScreenToPixelsIn(Vector2 pos, int layer, Transform space)
    {
        Camera cam = UIToolbox.CameraForLayer(layer);
        if (cam == null)
        {
            Debug.LogWarning(ToolkitTexts.NoCameraForLayer + layer);
            return pos;
        }
        Vector3 world = cam.ScreenToWorldPoint(new Vector3(pos.x, pos.y, 0.0f));
        return space.InverseTransformPoint(world);
    }
}
