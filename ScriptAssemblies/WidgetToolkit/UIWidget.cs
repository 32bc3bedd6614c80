using OrbelEngine;

// The base of every visible element: an integer-sized rectangle with pivot, colour and depth, in
// exactly one panel. The panel asks it each frame whether it moved (re-transform only), whether
// its visibility changed and whether its geometry must be refilled.
public class UIWidget : UIAnchoredRect
{
    public delegate void MovedCallback();
    public delegate void FilledCallback(UIWidget widget, int vertexOffset, BetterList<Vector3> vertices,
                                        BetterList<Vector2> uvs, BetterList<Color32> colors);
    public delegate bool HitTestCallback(Vector3 worldPoint);

    public MovedCallback onMoved;
    public FilledCallback onFilled;
    public HitTestCallback hitTest;
    [System.NonSerialized] public UIPanel panel;
    [System.NonSerialized] public UIGeometryBuffer geometry = new UIGeometryBuffer();
    [System.NonSerialized] public UIDrawBatch batch;
    protected Vector3[] cornersScratch = new Vector3[4];
    public Color color = Color.white;
    public UIPivot pivot = UIPivot.Center;
    public int width = 100;
    public int height = 100;
    public int depth;
    public bool fitColliderOnResize;
    public bool hideOutsideView;
    public UIAspectMode aspectMode = UIAspectMode.Free;
    public float aspectRatio = 1.0f;
    public bool autoRefill = true;
    [System.NonSerialized] public bool inPlayMode = true;

    static int s_Made;

    // How many widgets have been made so far (for lookups that keep a finding of none).
    public static int madeCount { get { return s_Made; } }

    public UIWidget()
    {
        System.Threading.Interlocked.Increment(ref s_Made);
    }
    public Vector4 drawnPortion = new Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    protected Matrix4x4 panelMatrix;
    [System.NonSerialized] public bool passesAlpha = true;
    [System.NonSerialized] public bool passesClip = true;
    [System.NonSerialized] public bool passesAnchor = true;
    protected float lastAlpha;
    [System.NonSerialized] public bool moved;
    protected int alphaFrame = -1;
    protected int panelMatrixFrame = -1;
    protected Vector3 oldCorner0;
    protected Vector3 oldCorner1;

    // --- Properties ------------------------------------------------------------------------------

    public Color GetColor()
    {
        return color;
    }

    public void SetColor(Color value)
    {
        if (color != value)
        {
            bool alphaChanged = color.a != value.a;
            color = value;
            Invalidate(alphaChanged);
        }
    }

    public override float GetAlpha()
    {
        return color.a;
    }

    public override void SetAlpha(float value)
    {
        if (color.a != value)
        {
            color.a = value;
            Invalidate(true);
        }
    }

    public int GetWidth()
    {
        return width;
    }

    public int GetHeight()
    {
        return height;
    }

    public int GetDepth()
    {
        return depth;
    }

    public UIPivot GetPivot()
    {
        return pivot;
    }

    public Vector2 GetPivotFraction()
    {
        return UIMath.PivotToOffset(pivot);
    }

    public Vector4 GetDrawnPortion()
    {
        return drawnPortion;
    }

    public void SetDrawnPortion(Vector4 value)
    {
        if (drawnPortion != value)
        {
            drawnPortion = value;
            FitColliderIfWanted();
            MarkForRefill();
        }
    }

    public void StorePivot(UIPivot value)
    {
        if (pivot != value)
        {
            pivot = value;
            FitColliderIfWanted();
            MarkForRefill();
        }
    }

    void FitColliderIfWanted()
    {
        if (fitColliderOnResize && UIToolbox.IsBehaviourActive(this))
            UIToolbox.FitWidgetCollider(GetOwnGameObject());
    }

    public int GetHitDepth()
    {
        if (panel == null)
            JoinPanel();
        return panel != null ? depth + panel.drawDepth * 1000 : depth;
    }

    public bool IsVisible()
    {
        return passesClip && passesAlpha && passesAnchor && effectiveAlpha > 0.001f && UIToolbox.IsBehaviourActive(this);
    }

    public bool HasGeometry()
    {
        return geometry != null && geometry.HasGeometry();
    }

    public bool HasBoxShapedCollider()
    {
        Collider own = GetComponent<Collider>();
        return own is BoxCollider || GetComponent<BoxCollider2D>() != null;
    }

    // --- Rectangle geometry ----------------------------------------------------------------------

    // The fraction of the last pivot the rectangle was placed by, kept while the pivot stays (the
    // unset pivot's fraction is zero, as the offset of a pivot no value names).
    [System.NonSerialized] UIPivot fractionOf = (UIPivot)(-1);
    [System.NonSerialized] Vector2 pivotFraction;

    void RectExtents(out float x0, out float y0, out float x1, out float y1)
    {
        if (fractionOf != pivot)
        {
            fractionOf = pivot;
            pivotFraction = UIMath.PivotToOffset(pivot);
        }
        Vector2 p = pivotFraction;
        x0 = -p.x * width;
        y0 = -p.y * height;
        x1 = x0 + width;
        y1 = y0 + height;
    }

    // The rectangle of GetLocalRectCorners as its first and third corners, without filling the
    // corners; a widget that brings its rectangle up to date before it is read (a label after its
    // text changed) does so in both.
    public virtual void GetLocalRect(out float x0, out float y0, out float x1, out float y1)
    {
        RectExtents(out x0, out y0, out x1, out y1);
    }

    public override Vector3[] GetLocalRectCorners()
    {
        float x0, y0, x1, y1;
        RectExtents(out x0, out y0, out x1, out y1);
        cornersScratch[0] = new Vector3(x0, y0, 0.0f);
        cornersScratch[1] = new Vector3(x0, y1, 0.0f);
        cornersScratch[2] = new Vector3(x1, y1, 0.0f);
        cornersScratch[3] = new Vector3(x1, y0, 0.0f);
        return cornersScratch;
    }

    public override Vector3[] GetWorldRectCorners()
    {
        GetLocalRectCorners();
        Transform t = GetOwnTransform();
        for (int i = 0; i < 4; ++i)
            cornersScratch[i] = t.TransformPoint(cornersScratch[i]);
        return cornersScratch;
    }

    public Vector2 GetUnitSize()
    {
        return Vector2.one;
    }

    public Vector3 GetLocalMidpoint()
    {
        Vector3[] c = GetLocalRectCorners();
        return Vector3.Lerp(c[0], c[2], 0.5f);
    }

    public Vector3 GetWorldMidpoint()
    {
        return GetOwnTransform().TransformPoint(GetLocalMidpoint());
    }

    public virtual Vector4 GetContentEdges()
    {
        float x0, y0, x1, y1;
        RectExtents(out x0, out y0, out x1, out y1);
        return new Vector4(drawnPortion.x == 0.0f ? x0 : Mathf.Lerp(x0, x1, drawnPortion.x),
                           drawnPortion.y == 0.0f ? y0 : Mathf.Lerp(y0, y1, drawnPortion.y),
                           drawnPortion.z == 1.0f ? x1 : Mathf.Lerp(x0, x1, drawnPortion.z),
                           drawnPortion.w == 1.0f ? y1 : Mathf.Lerp(y0, y1, drawnPortion.w));
    }

    public virtual Vector2 GetLocalExtent()
    {
        Vector3[] c = GetLocalRectCorners();
        return c[2] - c[0];
    }

    public Bounds MeasureBounds()
    {
        return MeasureBounds(null);
    }

    public Bounds MeasureBounds(Transform relativeTo)
    {
        Vector3[] c;
        if (relativeTo == null)
            c = GetLocalRectCorners();
        else
        {
            c = GetWorldRectCorners();
            Matrix4x4 toLocal = relativeTo.worldToLocalMatrix;
            for (int i = 0; i < 4; ++i)
                c[i] = toLocal.MultiplyPoint3x4(c[i]);
        }
        Bounds b = new Bounds(c[0], Vector3.zero);
        for (int i = 1; i < 4; ++i)
            b.Encapsulate(c[i]);
        return b;
    }

    public override Vector3[] GetSidePoints(Transform relativeTo)
    {
        float x0, y0, x1, y1;
        RectExtents(out x0, out y0, out x1, out y1);
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        Transform t = GetOwnTransform();
        cornersScratch[0] = t.TransformPoint(new Vector3(x0, cy, 0.0f));
        cornersScratch[1] = t.TransformPoint(new Vector3(cx, y1, 0.0f));
        cornersScratch[2] = t.TransformPoint(new Vector3(x1, cy, 0.0f));
        cornersScratch[3] = t.TransformPoint(new Vector3(cx, y0, 0.0f));
        if (relativeTo != null)
            for (int i = 0; i < 4; ++i)
                cornersScratch[i] = relativeTo.InverseTransformPoint(cornersScratch[i]);
        return cornersScratch;
    }

    // --- Virtual operations of widgets -----------------------------------------------------------

    public virtual void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
    {
    }

    public virtual void SetBorder(Vector4 border)
    {
    }

    public virtual Vector4 GetBorder()
    {
        return Vector4.zero;
    }

    public virtual int GetMinHeight()
    {
        return 2;
    }

    public virtual int GetMinWidth()
    {
        return 2;
    }

    public virtual void SnapToPixels()
    {
        Transform t = GetOwnTransform();
        Vector3 p = t.localPosition;
        t.localPosition = new Vector3(Mathf.Round(p.x), Mathf.Round(p.y), Mathf.Round(p.z));
        Vector3 s = t.localScale;
        t.localScale = new Vector3(Mathf.Sign(s.x), Mathf.Sign(s.y), 1.0f);
    }

    // Content whose scale was its size becomes width and height.
    public virtual void UpgradeLegacyLayout()
    {
        Vector3 s = GetOwnTransform().localScale;
        width = Mathf.Abs(Mathf.RoundToInt(s.x));
        height = Mathf.Abs(Mathf.RoundToInt(s.y));
        UIToolbox.FitWidgetCollider(GetOwnGameObject(), true);
    }

    public virtual void Awake()
    {
        cachedGameObjectRef = gameObject;
        inPlayMode = Application.isPlaying;
    }

    public virtual void SetShader(Shader shader)
    {
        Debug.LogError(GetType().Name + ToolkitTexts.SetterNotSupported, this);
    }

    public virtual Shader GetShader()
    {
        Material material = GetMaterial();
        return material != null ? material.shader : null;
    }

    public virtual void SetMainTexture(Texture texture)
    {
        Debug.LogError(GetType().Name + ToolkitTexts.SetterNotSupported, this);
    }

    public virtual Texture GetMainTexture()
    {
        Material material = GetMaterial();
        return material != null ? material.mainTexture : null;
    }

    public virtual void SetMaterial(Material material)
    {
        Debug.LogError(GetType().Name + ToolkitTexts.SetterNotSupported, this);
    }

    public virtual Material GetMaterial()
    {
        return null;
    }

    public virtual void MarkForRefill()
    {
        if (!UIToolbox.IsBehaviourActive(this))
            return;
        changed = true;
        if (!inPlayMode && panel != null && enabled && UIToolbox.IsObjectActive(GetOwnGameObject()))
        {
            if (batch != null)
                batch.isDirty = true;
            else if (IsVisible() && HasGeometry())
                JoinPanel();
            MatchPanelLayer();
        }
    }

    // --- Size, pivot and depth -------------------------------------------------------------------

    static int Nearest(float value)
    {
        return Mathf.RoundToInt(value);
    }

    public void ResizeTo(int w, int h)
    {
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        if (aspectMode == UIAspectMode.HeightFollowsWidth)
            height = Nearest(width / aspectRatio);
        else if (aspectMode == UIAspectMode.WidthFollowsHeight)
            width = Nearest(height * aspectRatio);
        else
            aspectRatio = (float)width / height;
        moved = true;
        FitColliderIfWanted();
        MarkForRefill();
    }

    public void SetWidth(int value)
    {
        SetDimension(true, value);
    }

    public void SetHeight(int value)
    {
        SetDimension(false, value);
    }

    // An anchored widget changes size by moving its anchored edges: with both anchored, the edge
    // away from the pivot moves (a centred pivot splits an even difference between both); with
    // one anchored, the other edge moves.
    void SetDimension(bool horizontal, int value)
    {
        value = Mathf.Max(value, horizontal ? GetMinWidth() : GetMinHeight());
        int current = horizontal ? width : height;
        UIAspectMode blocking = horizontal ? UIAspectMode.WidthFollowsHeight : UIAspectMode.HeightFollowsWidth;
        if (value == current || aspectMode == blocking)
            return;
        if (!(horizontal ? HasHorizontalAnchor() : HasVerticalAnchor()))
        {
            if (horizontal)
                ResizeTo(value, height);
            else
                ResizeTo(width, value);
            return;
        }
        int d = value - current;
        EdgeAnchor near = horizontal ? anchorLeft : anchorBottom, far = horizontal ? anchorRight : anchorTop;
        Vector2 p = GetPivotFraction();
        float side = horizontal ? p.x : p.y;
        float moveNear = -d, moveFar = 0.0f;
        if (near.target && far.target)
        {
            if (side == 0.0f)
            {
                moveNear = 0.0f;
                moveFar = d;
            }
            else if (side == 0.5f)
            {
                int even = d & ~1;
                if (even == 0)
                    return;
                moveNear = -even * 0.5f;
                moveFar = even * 0.5f;
            }
        }
        else if (near.target)
        {
            moveNear = 0.0f;
            moveFar = d;
        }
        if (horizontal)
            UIMath.AdjustWidgetEdges(this, moveNear, 0.0f, moveFar, 0.0f);
        else
            UIMath.AdjustWidgetEdges(this, 0.0f, moveNear, 0.0f, moveFar);
    }

    // Keeps the rectangle in place on screen while the pivot moves.
    public void SetPivot(UIPivot value)
    {
        if (pivot == value)
            return;
        Vector3 before = GetWorldRectCorners()[0];
        pivot = value;
        changed = true;
        Vector3 after = GetWorldRectCorners()[0];
        Transform t = GetOwnTransform();
        Vector3 position = t.position;
        position.x += before.x - after.x;
        position.y += before.y - after.y;
        float z = t.localPosition.z;
        t.position = position;
        Vector3 local = t.localPosition;
        t.localPosition = new Vector3(Nearest(local.x), Nearest(local.y), z);
    }

    public void SetDepth(int value)
    {
        if (depth == value)
            return;
        if (panel != null)
            panel.UnregisterWidget(this);
        depth = value;
        if (panel != null)
        {
            panel.RegisterWidget(this);
            if (!Application.isPlaying)
            {
                panel.SortMemberWidgets();
                panel.rebuildPending = true;
            }
        }
    }

    // --- Anchoring -------------------------------------------------------------------------------

    public override void SetRect(float x, float y, float w, float h)
    {
        Vector2 p = GetPivotFraction();
        float fx = Mathf.Lerp(x, x + w, p.x), fy = Mathf.Lerp(y, y + h, p.y);
        int iw = Mathf.FloorToInt(w + 0.5f), ih = Mathf.FloorToInt(h + 0.5f);
        if (p.x == 0.5f)
            iw = (iw >> 1) << 1;
        if (p.y == 0.5f)
            ih = (ih >> 1) << 1;
        Transform t = GetOwnTransform();
        Vector3 pos = t.localPosition;
        pos.x = Mathf.Floor(fx + 0.5f);
        pos.y = Mathf.Floor(fy + 0.5f);
        t.localPosition = pos;
        iw = Mathf.Max(iw, GetMinWidth());
        ih = Mathf.Max(ih, GetMinHeight());
        SetWidth(iw);
        SetHeight(ih);
        if (UsesAnchors())
        {
            Transform parent = t.parent;
            if (anchorLeft.target) anchorLeft.MatchLocalX(parent, x);
            if (anchorRight.target) anchorRight.MatchLocalX(parent, x + w);
            if (anchorBottom.target) anchorBottom.MatchLocalY(parent, y);
            if (anchorTop.target) anchorTop.MatchLocalY(parent, y + h);
        }
    }

    public override void ApplyAnchors()
    {
        Transform t = GetOwnTransform();
        Transform parent = t.parent;
        Vector3 pos = t.localPosition;
        Vector2 p = GetPivotFraction();
        float left, right, bottom, top;
        if (SameTargetOnAllEdges())
        {
            Vector3 q;
            passesAnchor = SharedTargetEdges(parent, out left, out right, out bottom, out top, out q) ||
                           !hideOutsideView || q.z >= 0.0f;
        }
        else
        {
            passesAnchor = true;
            float keptLeft = pos.x - p.x * width, keptBottom = pos.y - p.y * height;
            left = anchorLeft.target ? AnchoredX(anchorLeft, parent) : keptLeft;
            right = anchorRight.target ? AnchoredX(anchorRight, parent) : keptLeft + width;
            bottom = anchorBottom.target ? AnchoredY(anchorBottom, parent) : keptBottom;
            top = anchorTop.target ? AnchoredY(anchorTop, parent) : keptBottom + height;
        }
        Vector3 newPos = new Vector3(Mathf.Lerp(left, right, p.x), Mathf.Lerp(bottom, top, p.y), pos.z);
        int w = Mathf.FloorToInt(right - left + 0.5f), h = Mathf.FloorToInt(top - bottom + 0.5f);
        if (aspectMode != UIAspectMode.Free && aspectRatio != 0.0f)
        {
            if (aspectMode == UIAspectMode.WidthFollowsHeight)
                w = Nearest(h * aspectRatio);
            else
                h = Nearest(w / aspectRatio);
        }
        w = Mathf.Max(w, GetMinWidth());
        h = Mathf.Max(h, GetMinHeight());
        if ((pos - newPos).sqrMagnitude > 0.001f)
        {
            t.localPosition = newPos;
            if (passesAnchor)
                changed = true;
        }
        if (w != width || h != height)
        {
            width = w;
            height = h;
            if (passesAnchor)
                changed = true;
            if (fitColliderOnResize)
                UIToolbox.FitWidgetCollider(GetOwnGameObject());
        }
    }

    // --- Panel membership ------------------------------------------------------------------------

    public UIPanel JoinPanel()
    {
        if (started && panel == null && enabled && UIToolbox.IsObjectActive(GetOwnGameObject()))
        {
            panel = UIPanel.Find(GetOwnTransform(), true, GetOwnGameObject().layer);
            if (panel != null)
            {
                parentKnown = false;
                panel.RegisterWidget(this);
                MatchPanelLayer();
                Invalidate(true);
            }
        }
        return panel;
    }

    public void MatchPanelLayer()
    {
        if (panel != null && panel.gameObject.layer != GetOwnGameObject().layer)
        {
            Debug.LogWarning(ToolkitTexts.WidgetLayerMoved, this);
            GetOwnGameObject().layer = panel.gameObject.layer;
        }
    }

    public void LeavePanel()
    {
        if (panel != null)
        {
            panel.UnregisterWidget(this);
            panel = null;
        }
    }

    public override void RelinkParent()
    {
        base.RelinkParent();
        if (panel != null)
        {
            UIPanel found = UIPanel.Find(GetOwnTransform(), true, GetOwnGameObject().layer);
            if (found != panel)
            {
                LeavePanel();
                JoinPanel();
            }
        }
    }

    protected override void FrameTick()
    {
        if (panel == null)
            JoinPanel();
    }

    protected override void FirstStart()
    {
        JoinPanel();
    }

    protected override void SetUp()
    {
        base.SetUp();
        LeavePanel();
        moved = true;
        Transform t = GetOwnTransform();
        if (width == 100 && height == 100 && t.localScale.magnitude > 8.0f)
        {
            UpgradeLegacyLayout();
            t.localScale = Vector3.one;
        }
        Update();
    }

    public override void OnDisable()
    {
        LeavePanel();
        base.OnDisable();
    }

    public void OnDestroy()
    {
        LeavePanel();
    }

    public void OnApplicationPause(bool paused)
    {
        if (!paused)
            MarkForRefill();
    }

    // --- What the panel calls every frame --------------------------------------------------------

    public override void Invalidate(bool includeChildren)
    {
        changed = true;
        alphaFrame = -1;
        if (panel != null)
        {
            bool test = hideOutsideView || panel.IsSoftClipped();
            bool byPanel = test ? panel.IsVisible(this) : true;
            int frame = Time.frameCount;
            ApplyVisibility(ParentChainAlpha(frame) > 0.001f, byPanel);
            RecomputeAlpha(frame);
            if (includeChildren)
                base.Invalidate(true);
        }
    }

    public float ParentChainAlpha(int frame)
    {
        UIAnchoredRect parent = GetParent();
        return parent != null ? parent.ResolveAlpha(frame) * color.a : color.a;
    }

    void RecomputeAlpha(int frame)
    {
        effectiveAlpha = (!passesAlpha || !passesAnchor) ? 0.0f : ParentChainAlpha(frame);
    }

    public override float ResolveAlpha(int frame)
    {
        if (alphaFrame != frame)
        {
            alphaFrame = frame;
            RecomputeAlpha(frame);
        }
        return effectiveAlpha;
    }

    public bool ApplyVisibility(bool byAlpha, bool byPanel)
    {
        if (passesAlpha != byAlpha || passesClip != byPanel)
        {
            changed = true;
            passesAlpha = byAlpha;
            passesClip = byPanel;
            return true;
        }
        return false;
    }

    void UpdatePanelMatrix(int frame)
    {
        Matrix4x4 toWorld;
        GetOwnTransform().GetLocalToWorldMatrix(out toWorld);
        Matrix4x4.Multiply(ref panel.worldToPanel, ref toWorld, out panelMatrix);
        panelMatrixFrame = frame;
    }

    // (a - b).sqrMagnitude by the same float operations, without the difference made or the
    // vectors copied.
    static float SquaredDistance(ref Vector3 a, ref Vector3 b)
    {
        float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return x * x + y * y + z * z;
    }

    public bool CheckMoved(int frame)
    {
        Transform t = GetOwnTransform();
        if (!moved && !panel.staticWidgets && t.TakeHasChanged())
        {
            UpdatePanelMatrix(frame);
            float x0, y0, x1, y1;
            RectExtents(out x0, out y0, out x1, out y1);
            // The corners in the panel's space through the panel matrix just made (the panel's
            // world-to-panel after the widget's local-to-world), not one engine call a corner.
            Vector3 c0 = panelMatrix.MultiplyPoint3x4(new Vector3(x0, y0, 0.0f));
            Vector3 c1 = panelMatrix.MultiplyPoint3x4(new Vector3(x1, y1, 0.0f));
            if (SquaredDistance(ref c0, ref oldCorner0) > 0.000001f || SquaredDistance(ref c1, ref oldCorner1) > 0.000001f)
            {
                moved = true;
                oldCorner0 = c0;
                oldCorner1 = c1;
            }
        }
        if (moved && onMoved != null)
            onMoved();
        return moved || changed;
    }

    void TransformGeometry(int frame)
    {
        if (panelMatrixFrame != frame)
            UpdatePanelMatrix(frame);
        // Positions that are not numbers would reach the mesh; a widget whose geometry holds one
        // draws nothing until it is valid again.
        if (geometry.TransformToPanel(ref panelMatrix))
            geometry.Clear();
    }

    public bool RefreshGeometry(int frame)
    {
        float a = ResolveAlpha(frame);
        if (float.IsNaN(a))
            a = 0.0f;
        if (passesAlpha && a != lastAlpha)
            changed = true;
        lastAlpha = a;
        if (changed)
        {
            changed = false;
            if (passesAlpha && a > 0.001f && GetShader() != null)
            {
                bool hadVertices = geometry.HasGeometry();
                if (autoRefill)
                {
                    geometry.Clear();
                    EmitGeometry(geometry.vertexList, geometry.uvList, geometry.colorList);
                }
                if (geometry.HasGeometry())
                {
                    TransformGeometry(frame);
                    moved = false;
                    return true;
                }
                return hadVertices;
            }
            if (geometry.HasGeometry())
            {
                if (autoRefill)
                    geometry.Clear();
                moved = false;
                return true;
            }
        }
        else if (moved && geometry.HasGeometry())
        {
            TransformGeometry(frame);
            moved = false;
            return true;
        }
        moved = false;
        return false;
    }

    public void AppendToBatch(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors,
                              BetterList<Vector3> normals, BetterList<Vector4> tangents)
    {
        geometry.AppendToBatch(vertices, uvs, colors, normals, tangents);
    }

    // --- Order -----------------------------------------------------------------------------------

    public static int CompareByDepth(UIWidget a, UIWidget b)
    {
        if (a.depth < b.depth)
            return -1;
        if (a.depth > b.depth)
            return 1;
        Material ma = a.GetMaterial(), mb = b.GetMaterial();
        if (ma == mb)
            return 0;
        if (ma == null)
            return -1;
        if (mb == null)
            return 1;
        return ma.GetInstanceID() < mb.GetInstanceID() ? -1 : 1;
    }

    public static int CompareByPanelThenDepth(UIWidget a, UIWidget b)
    {
        int byPanel = UIPanel.CompareByDepth(a.panel, b.panel);
        return byPanel == 0 ? CompareByDepth(a, b) : byPanel;
    }
}
