using OrbelEngine;

// A group of widgets drawn through a few batched draw calls. Panels nest: a panel under another
// one draws itself but is clipped by, and culled against, every clipping panel above it. Once a
// frame the first panel's late update runs the shared pass for all of them: widgets update, the
// batches are rebuilt or refilled, and render queues are handed out from 3000 in panel order.
public class UIPanel : UIAnchoredRect
{
    public delegate void GeometryChangedCallback();
    public delegate void ClipMovedCallback(UIPanel panel);

    public GeometryChangedCallback geometryChangedCallback;
    public bool toolListed = true;
    public bool emitNormals;
    public bool staticWidgets;
    public bool cullWhileClipMoves;
    public bool skipBoundsCulling;
    public bool sidesWithoutClip;
    public UIQueueMode queueMode = UIQueueMode.AfterPrevious;
    public int baseQueue = 3000;
    [System.NonSerialized] public BetterList<UIWidget> memberWidgets = new BetterList<UIWidget>();
    [System.NonSerialized] public BetterList<UIDrawBatch> batches = new BetterList<UIDrawBatch>();
    public ClipMovedCallback clipMovedCallback;
    [System.NonSerialized] public Camera renderCamera;
    [System.NonSerialized] public UIPanel enclosingPanel;
    [System.NonSerialized] public Matrix4x4 worldToPanel = Matrix4x4.identity;
    [System.NonSerialized] public Vector4 batchClipRange = new Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    public float opacity = 1.0f;
    public UIClipMode clipMode = UIClipMode.Off;
    public Vector4 clipArea = new Vector4(0.0f, 0.0f, 300.0f, 200.0f);
    public Vector2 edgeSoftness = new Vector2(4.0f, 4.0f);
    public int drawDepth;
    public int rendererSortOrder;
    [System.NonSerialized] public bool rebuildPending;
    [System.NonSerialized] public bool visibilityDirty;
    public Vector2 clipOffset = Vector2.zero;
    [System.NonSerialized] public float cullHoldUntil;
    [System.NonSerialized] public float lastUpdateTime;
    int matrixFrameStamp = -1;
    int opacityFrameStamp;
    int cachedLayer = -1;
    Vector2 visibleMin = Vector2.zero;
    Vector2 visibleMax = Vector2.zero;
    bool halfTexelShift;
    [System.NonSerialized] public bool widgetOrderDirty;
    bool scrollRefreshPending;
    bool holdVisible;

    static BetterList<UIPanel> allPanels = new BetterList<UIPanel>();
    static float[] scratchValues = new float[4];
    static Vector3[] cornerScratch = new Vector3[4];
    static int lastLateUpdateFrame = -1;

    public static BetterList<UIPanel> GetAllPanels()
    {
        return allPanels;
    }

    // --- Registry and life cycle -----------------------------------------------------------------

    public static int NextFreeDepth()
    {
        int highest = int.MinValue;
        for (int i = 0; i < allPanels.count; ++i)
            highest = Mathf.Max(highest, allPanels.items[i].drawDepth);
        return highest == int.MinValue ? 0 : highest + 1;
    }

    public void Awake()
    {
        cachedGameObjectRef = gameObject;
        cachedTransformRef = transform;
        int platform = (int)Application.platform;
        halfTexelShift = platform == 2 || platform == 10 || platform == 5 || platform == 7;
        if (halfTexelShift)
            halfTexelShift = SystemInfo.graphicsShaderLevel < 40;
    }

    void FindRenderCamera()
    {
        UICamera events = UICamera.FindEventCameraForLayer(cachedLayer);
        renderCamera = events != null ? events.GetOwnCamera() : UIToolbox.CameraForLayer(cachedLayer);
    }

    protected override void FirstStart()
    {
        cachedLayer = GetOwnGameObject().layer;
        FindRenderCamera();
    }

    void FindEnclosingPanel()
    {
        Transform parent = GetOwnTransform().parent;
        enclosingPanel = parent != null ? UIToolbox.FindInAncestors<UIPanel>(parent) : null;
    }

    public override void RelinkParent()
    {
        base.RelinkParent();
        FindEnclosingPanel();
    }

    protected override void SetUp()
    {
        base.SetUp();
        if (GetComponent<Rigidbody>() == null && renderCamera != null)
        {
            UICamera events = renderCamera.GetComponent<UICamera>();
            if (events != null && (events.hitMode == UIHitMode.PhysicsNearest || events.hitMode == UIHitMode.WidgetsByDepth))
            {
                Rigidbody body = GetOwnGameObject().AddComponent<Rigidbody>();
                body.isKinematic = true;
                body.useGravity = false;
            }
        }
        FindEnclosingPanel();
        rebuildPending = true;
        opacityFrameStamp = -1;
        matrixFrameStamp = -1;
        allPanels.Add(this);
        allPanels.Sort(CompareByDepth);
    }

    public override void OnDisable()
    {
        for (int i = 0; i < batches.count; ++i)
            if (batches.items[i] != null)
                UIDrawBatch.Destroy(batches.items[i]);
        batches.Clear();
        allPanels.Remove(this);
        opacityFrameStamp = -1;
        matrixFrameStamp = -1;
        if (allPanels.count == 0)
        {
            UIDrawBatch.DestroyAllBatches();
            lastLateUpdateFrame = -1;
        }
        base.OnDisable();
    }

    public override void OnEnable()
    {
        rebuildPending = true;
        opacityFrameStamp = -1;
        matrixFrameStamp = -1;
        base.OnEnable();
        matrixFrameStamp = -1;
    }

    public override bool AcceptsAnchors()
    {
        return clipMode != UIClipMode.Off;
    }

    // --- Depth order -----------------------------------------------------------------------------

    public static int CompareByDepth(UIPanel a, UIPanel b)
    {
        if (a == b || a == null || b == null)
            return 0;
        if (a.drawDepth < b.drawDepth)
            return -1;
        if (a.drawDepth > b.drawDepth)
            return 1;
        return a.GetInstanceID() < b.GetInstanceID() ? -1 : 1;
    }

    public int GetDrawDepth()
    {
        return drawDepth;
    }

    public void SetDrawDepth(int value)
    {
        if (drawDepth != value)
        {
            drawDepth = value;
            allPanels.Sort(CompareByDepth);
        }
    }

    public int GetRendererSortOrder()
    {
        return rendererSortOrder;
    }

    public void SetRendererSortOrder(int value)
    {
        if (rendererSortOrder != value)
        {
            rendererSortOrder = value;
            UpdateBatches();
        }
    }

    // --- Opacity ---------------------------------------------------------------------------------

    public override float GetAlpha()
    {
        return opacity;
    }

    public override void SetAlpha(float value)
    {
        float v = Mathf.Clamp01(value);
        if (float.IsNaN(v) || v == opacity)
            return;
        opacityFrameStamp = -1;
        visibilityDirty = true;
        opacity = v;
        MarkBatchesDirty();
    }

    public override void Invalidate(bool includeChildren)
    {
        opacityFrameStamp = -1;
        base.Invalidate(includeChildren);
    }

    public override float ResolveAlpha(int frame)
    {
        if (opacityFrameStamp != frame)
        {
            opacityFrameStamp = frame;
            UIAnchoredRect parent = GetParent();
            effectiveAlpha = parent != null ? opacity * parent.ResolveAlpha(frame) : opacity;
        }
        return effectiveAlpha;
    }

    // --- View size and clipping ------------------------------------------------------------------

    public Vector2 GetViewExtent()
    {
        if (clipMode != UIClipMode.Off)
            return new Vector2(clipArea.z, clipArea.w);
        Vector2 size = UIToolbox.ScreenSize();
        UIScreenRoot root = GetRoot();
        if (root != null)
            size *= root.GetUnitsPerPixel();
        return size;
    }

    public float GetViewWidth()
    {
        return GetViewExtent().x;
    }

    public float GetViewHeight()
    {
        return GetViewExtent().y;
    }

    public Vector2 GetScreenSizeInUnits()
    {
        Vector2 size = UIToolbox.ScreenSize();
        UIScreenRoot root = GetRoot();
        if (root != null)
            size *= root.GetUnitsPerPixelFor(Mathf.RoundToInt(size.y));
        return size;
    }

    public bool GetHalfTexelShift()
    {
        return halfTexelShift;
    }

    public bool RendersWithOrthoCamera()
    {
        return renderCamera != null && renderCamera.orthographic;
    }

    public Vector3 GetBatchOffset()
    {
        if (halfTexelShift && RendersWithOrthoCamera())
        {
            float v = (1.0f / GetScreenSizeInUnits().y) / renderCamera.orthographicSize;
            return new Vector3(-v, v, 0.0f);
        }
        return Vector3.zero;
    }

    public UIClipMode GetClipMode()
    {
        return clipMode;
    }

    public void SetClipMode(UIClipMode value)
    {
        if (clipMode != value)
        {
            visibilityDirty = true;
            clipMode = value;
            matrixFrameStamp = -1;
        }
    }

    public UIPanel GetEnclosingPanel()
    {
        return enclosingPanel;
    }

    public int CountSoftClippers()
    {
        int n = 0;
        for (UIPanel p = this; p != null; p = p.enclosingPanel)
            if (p.clipMode == UIClipMode.SoftEdges)
                ++n;
        return n;
    }

    public bool HasSoftEdges()
    {
        return clipMode == UIClipMode.SoftEdges;
    }

    public bool IsSoftClipped()
    {
        return CountSoftClippers() != 0;
    }

    public bool IsClipped()
    {
        return IsSoftClipped();
    }

    public Vector2 GetClipShift()
    {
        return clipOffset;
    }

    public void SetClipOffset(Vector2 v)
    {
        if (Mathf.Abs(clipOffset.x - v.x) > 0.001f || Mathf.Abs(clipOffset.y - v.y) > 0.001f)
        {
            clipOffset = v;
            NoteClipMove();
            if (clipMovedCallback != null)
                clipMovedCallback(this);
        }
    }

    public Vector4 GetClipArea()
    {
        return clipArea;
    }

    public Vector4 GetBaseClipRegion()
    {
        return clipArea;
    }

    public void SetBaseClipRegion(Vector4 v)
    {
        SetClipArea(v);
    }

    void HoldCulling()
    {
        cullHoldUntil = cullHoldUntil == 0.0f ? 0.001f : UIRealTime.GetTime() + 0.15f;
    }

    public void SetClipArea(Vector4 v)
    {
        if (Mathf.Abs(clipArea.x - v.x) > 0.001f || Mathf.Abs(clipArea.y - v.y) > 0.001f ||
            Mathf.Abs(clipArea.z - v.z) > 0.001f || Mathf.Abs(clipArea.w - v.w) > 0.001f)
        {
            visibilityDirty = true;
            HoldCulling();
            clipArea = v;
            matrixFrameStamp = -1;
            UIScrollArea scroll = GetComponent<UIScrollArea>();
            if (scroll != null)
                scroll.SyncFromBars();
            if (clipMovedCallback != null)
                clipMovedCallback(this);
        }
    }

    public Vector4 GetFinalClipArea()
    {
        Vector2 view = GetViewExtent();
        if (clipMode != UIClipMode.Off)
            return new Vector4(clipArea.x + clipOffset.x, clipArea.y + clipOffset.y, view.x, view.y);
        return new Vector4(0.0f, 0.0f, view.x, view.y);
    }

    public Vector2 GetEdgeSoftness()
    {
        return edgeSoftness;
    }

    public void SetEdgeSoftness(Vector2 value)
    {
        if (edgeSoftness != value)
            edgeSoftness = value;
    }

    // The first move does not suspend culling; every later one suspends it for 0.15 s of real
    // time, here and in every panel inside this one.
    public void NoteClipMove()
    {
        visibilityDirty = true;
        matrixFrameStamp = -1;
        HoldCulling();
        for (int i = 0; i < allPanels.count; ++i)
            if (allPanels.items[i].enclosingPanel == this)
                allPanels.items[i].NoteClipMove();
    }

    public void MarkForRebuild()
    {
        rebuildPending = true;
    }

    public void MarkBatchesDirty()
    {
        for (int i = 0; i < batches.count; ++i)
            batches.items[i].isDirty = true;
        Invalidate(true);
    }

    public void UpdateWorldToPanel()
    {
        int frame = Time.frameCount;
        if (matrixFrameStamp != frame)
        {
            matrixFrameStamp = frame;
            worldToPanel = GetOwnTransform().worldToLocalMatrix;
            Vector2 half = GetViewExtent() * 0.5f;
            Vector2 centre = new Vector2(clipOffset.x + clipArea.x, clipOffset.y + clipArea.y);
            visibleMin = centre - half;
            visibleMax = centre + half;
        }
    }

    // --- Visibility tests ------------------------------------------------------------------------

    // Touching edges count as visible, and so does a comparison with a value that is not a number.
    public bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        UpdateWorldToPanel();
        a = worldToPanel.MultiplyPoint3x4(a);
        b = worldToPanel.MultiplyPoint3x4(b);
        c = worldToPanel.MultiplyPoint3x4(c);
        d = worldToPanel.MultiplyPoint3x4(d);
        scratchValues[0] = a.x; scratchValues[1] = b.x; scratchValues[2] = c.x; scratchValues[3] = d.x;
        float minX = Mathf.Min(scratchValues), maxX = Mathf.Max(scratchValues);
        scratchValues[0] = a.y; scratchValues[1] = b.y; scratchValues[2] = c.y; scratchValues[3] = d.y;
        float minY = Mathf.Min(scratchValues), maxY = Mathf.Max(scratchValues);
        if (maxX < visibleMin.x || maxY < visibleMin.y || minX > visibleMax.x || minY > visibleMax.y)
            return false;
        return true;
    }

    public bool IsVisible(Vector3 worldPoint)
    {
        if (opacity < 0.001f)
            return false;
        if (clipMode == UIClipMode.Off || clipMode == UIClipMode.BoundsOnly)
            return true;
        UpdateWorldToPanel();
        Vector3 p = worldToPanel.MultiplyPoint3x4(worldPoint);
        if (p.x < visibleMin.x || p.y < visibleMin.y || p.x > visibleMax.x || p.y > visibleMax.y)
            return false;
        return true;
    }

    public bool IsVisible(UIWidget w)
    {
        UpdateWorldToPanel();
        Vector3[] corners = null;
        for (UIPanel p = this; p != null; p = p.enclosingPanel)
        {
            if ((p.clipMode == UIClipMode.Off || p.clipMode == UIClipMode.BoundsOnly) && !w.hideOutsideView)
                continue;
            if (corners == null)
            {
                Vector3[] shared = w.GetWorldRectCorners();
                corners = new[] { shared[0], shared[1], shared[2], shared[3] };
            }
            if (!p.IsVisible(corners[0], corners[1], corners[2], corners[3]))
                return false;
        }
        return true;
    }

    public bool InfluencesWidget(UIWidget w)
    {
        if (w == null || w.panel == null)
            return false;
        for (UIPanel p = this; p != null; p = p.enclosingPanel)
        {
            if (p == w.panel)
                return true;
            if (!p.IsSoftClipped())
                return false;
        }
        return false;
    }

    // --- Corners and sides -----------------------------------------------------------------------

    public override Vector3[] GetLocalRectCorners()
    {
        if (clipMode != UIClipMode.Off)
        {
            float x0 = clipOffset.x + clipArea.x - 0.5f * clipArea.z, y0 = clipOffset.y + clipArea.y - 0.5f * clipArea.w;
            float x1 = x0 + clipArea.z, y1 = y0 + clipArea.w;
            cornerScratch[0] = new Vector3(x0, y0, 0.0f);
            cornerScratch[1] = new Vector3(x0, y1, 0.0f);
            cornerScratch[2] = new Vector3(x1, y1, 0.0f);
            cornerScratch[3] = new Vector3(x1, y0, 0.0f);
            return cornerScratch;
        }
        Vector2 view = GetViewExtent();
        float vx0 = -0.5f * view.x, vy0 = -0.5f * view.y, vx1 = vx0 + view.x, vy1 = vy0 + view.y;
        cornerScratch[0] = new Vector3(vx0, vy0, 0.0f);
        cornerScratch[1] = new Vector3(vx0, vy1, 0.0f);
        cornerScratch[2] = new Vector3(vx1, vy1, 0.0f);
        cornerScratch[3] = new Vector3(vx1, vy0, 0.0f);
        if (renderCamera != null)
        {
            Transform cam = renderCamera.transform, own = GetOwnTransform();
            for (int i = 0; i < 4; ++i)
                cornerScratch[i] = own.InverseTransformPoint(cam.TransformPoint(cornerScratch[i]));
        }
        return cornerScratch;
    }

    public override Vector3[] GetWorldRectCorners()
    {
        Transform own = GetOwnTransform();
        if (clipMode != UIClipMode.Off)
        {
            GetLocalRectCorners();
            for (int i = 0; i < 4; ++i)
                cornerScratch[i] = own.TransformPoint(cornerScratch[i]);
            return cornerScratch;
        }
        if (renderCamera != null)
        {
            Vector3[] corners = UIToolbox.CameraCorners(renderCamera);
            UIScreenRoot root = GetRoot();
            if (root != null)
            {
                float units = root.GetUnitsPerPixel();
                for (int i = 0; i < 4; ++i)
                    corners[i] *= units;
            }
            return corners;
        }
        Vector2 view = GetViewExtent();
        float x0 = -0.5f * view.x, y0 = -0.5f * view.y, x1 = 0.5f * view.x, y1 = 0.5f * view.y;
        cornerScratch[0] = own.TransformPoint(new Vector3(x0, y0, 0.0f));
        cornerScratch[1] = own.TransformPoint(new Vector3(x0, y1, 0.0f));
        cornerScratch[2] = own.TransformPoint(new Vector3(x1, y1, 0.0f));
        cornerScratch[3] = own.TransformPoint(new Vector3(x1, y0, 0.0f));
        return cornerScratch;
    }

    public override Vector3[] GetSidePoints(Transform relativeTo)
    {
        if (clipMode == UIClipMode.Off && !sidesWithoutClip)
            return base.GetSidePoints(relativeTo);
        Vector2 view = GetViewExtent();
        Vector2 c = clipMode != UIClipMode.Off ? new Vector2(clipArea.x + clipOffset.x, clipArea.y + clipOffset.y) : Vector2.zero;
        float x0 = c.x - 0.5f * view.x, y0 = c.y - 0.5f * view.y, x1 = x0 + view.x, y1 = y0 + view.y;
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        Matrix4x4 toWorld = GetOwnTransform().localToWorldMatrix;
        cornerScratch[0] = toWorld.MultiplyPoint3x4(new Vector3(x0, cy, 0.0f));
        cornerScratch[1] = toWorld.MultiplyPoint3x4(new Vector3(cx, y1, 0.0f));
        cornerScratch[2] = toWorld.MultiplyPoint3x4(new Vector3(x1, cy, 0.0f));
        cornerScratch[3] = toWorld.MultiplyPoint3x4(new Vector3(cx, y0, 0.0f));
        if (relativeTo != null)
            for (int i = 0; i < 4; ++i)
                cornerScratch[i] = relativeTo.InverseTransformPoint(cornerScratch[i]);
        return cornerScratch;
    }

    // --- Rectangle, anchoring and constraining ---------------------------------------------------

    public override void SetRect(float x, float y, float width, float height)
    {
        int w = (Mathf.FloorToInt(width + 0.5f) >> 1) << 1;
        int h = (Mathf.FloorToInt(height + 0.5f) >> 1) << 1;
        float cx = Mathf.Floor(x + 0.5f), cy = Mathf.Floor(y + 0.5f);
        w = Mathf.Max(w, 2);
        h = Mathf.Max(h, 2);
        SetClipArea(new Vector4(cx, cy, w, h));
        if (UsesAnchors())
        {
            Transform parent = GetOwnTransform().parent;
            if (anchorLeft.target) anchorLeft.MatchLocalX(parent, x);
            if (anchorRight.target) anchorRight.MatchLocalX(parent, x + width);
            if (anchorBottom.target) anchorBottom.MatchLocalY(parent, y);
            if (anchorTop.target) anchorTop.MatchLocalY(parent, y + height);
        }
    }

    public override void ApplyAnchors()
    {
        Transform parent = GetOwnTransform().parent;
        Vector2 view = GetViewExtent();
        Vector3 p = GetOwnTransform().localPosition;
        float left, right, bottom, top;
        if (SameTargetOnAllEdges())
        {
            Vector3 place;
            SharedTargetEdges(parent, out left, out right, out bottom, out top, out place);
        }
        else
        {
            left = anchorLeft.target ? AnchoredX(anchorLeft, parent) : clipArea.x - 0.5f * view.x;
            right = anchorRight.target ? AnchoredX(anchorRight, parent) : clipArea.x + 0.5f * view.x;
            bottom = anchorBottom.target ? AnchoredY(anchorBottom, parent) : clipArea.y - 0.5f * view.y;
            top = anchorTop.target ? AnchoredY(anchorTop, parent) : clipArea.y + 0.5f * view.y;
        }
        left -= p.x + clipOffset.x;
        right -= p.x + clipOffset.x;
        bottom -= p.y + clipOffset.y;
        top -= p.y + clipOffset.y;
        float cx = Between(left, right, 0.5f), cy = Between(bottom, top, 0.5f);
        float w = Mathf.Max(right - left, Mathf.Max(2.0f, edgeSoftness.x));
        float h = Mathf.Max(top - bottom, Mathf.Max(2.0f, edgeSoftness.y));
        SetClipArea(new Vector4(cx, cy, w, h));
    }

    public virtual Vector3 OffsetToFitInside(Vector2 min, Vector2 max)
    {
        Vector4 a = GetFinalClipArea();
        Vector2 areaMin = new Vector2(a.x - 0.5f * a.z, a.y - 0.5f * a.w);
        Vector2 areaMax = new Vector2(a.x + 0.5f * a.z, a.y + 0.5f * a.w);
        if (clipMode == UIClipMode.SoftEdges)
        {
            areaMin += edgeSoftness;
            areaMax -= edgeSoftness;
        }
        Vector2 offset = UIMath.ConstrainOffset(min, max, areaMin, areaMax);
        return new Vector3(offset.x, offset.y, 0.0f);
    }

    public bool PullTargetInside(Transform target, ref Bounds bounds, bool immediate)
    {
        Vector3 offset = OffsetToFitInside(bounds.min, bounds.max);
        if (offset.sqrMagnitude <= 0.0f)
            return false;
        if (immediate)
        {
            target.localPosition += offset;
            bounds.center += offset;
            PositionSpring spring = target.GetComponent<PositionSpring>();
            if (spring != null)
                spring.enabled = false;
        }
        else
        {
            PositionSpring spring = PositionSpring.Begin(target.gameObject, target.localPosition + offset, 13.0f);
            spring.useUnscaledTime = true;
            spring.worldSpace = false;
        }
        return true;
    }

    public bool PullTargetInside(Transform target, bool immediate)
    {
        Bounds bounds = UIMath.RelativeWidgetBounds(GetOwnTransform(), target);
        return PullTargetInside(target, ref bounds, immediate);
    }

    // The panel on t or its nearest ancestor; without one, a new UI hierarchy when asked for.
    public static UIPanel Find(Transform t)
    {
        return Find(t, false, -1);
    }

    public static UIPanel Find(Transform t, bool create)
    {
        return Find(t, create, -1);
    }

    public static UIPanel Find(Transform t, bool create, int layer)
    {
        Transform top = t;
        for (Transform walk = t; walk != null; walk = walk.parent)
        {
            UIPanel found = walk.GetComponent<UIPanel>();
            if (found != null)
                return found;
            top = walk;
        }
        return create && top != null ? UIToolbox.CreateUIRoot(top, false, layer) : null;
    }

    // --- The shared late update ------------------------------------------------------------------

    public void LateUpdate()
    {
        int frame = Time.frameCount;
        if (lastLateUpdateFrame == frame)
            return;
        lastLateUpdateFrame = frame;
        for (int i = 0; i < allPanels.count; ++i)
            allPanels.items[i].UpdatePanel();
        int q = 3000;
        for (int i = 0; i < allPanels.count; ++i)
        {
            UIPanel p = allPanels.items[i];
            if (p.queueMode == UIQueueMode.AfterPrevious)
            {
                p.baseQueue = q;
                p.UpdateBatches();
                q += p.batches.count;
            }
            else if (p.queueMode == UIQueueMode.FromBase)
            {
                p.UpdateBatches();
                if (p.batches.count > 0)
                    q = Mathf.Max(q, p.baseQueue + p.batches.count);
            }
            else
            {
                p.UpdateBatches();
                if (p.batches.count > 0)
                    q = Mathf.Max(q, p.baseQueue + 1);
            }
        }
        UIWidgetRectDump.DumpIfAsked(frame);
    }

    public void UpdatePanel()
    {
        lastUpdateTime = UIRealTime.GetTime();
        UpdateWorldToPanel();
        FollowLayerChange();
        UpdateMemberWidgets();
        if (rebuildPending)
        {
            rebuildPending = false;
            RebuildBatches();
        }
        else
        {
            for (int i = 0; i < batches.count;)
            {
                UIDrawBatch b = batches.items[i];
                if (b.isDirty && !RefillBatch(b))
                {
                    UIDrawBatch.Destroy(b);
                    batches.RemoveAt(i);
                    continue;
                }
                ++i;
            }
        }
        if (scrollRefreshPending)
        {
            scrollRefreshPending = false;
            UIScrollArea scroll = GetComponent<UIScrollArea>();
            if (scroll != null)
                scroll.UpdateBars();
        }
    }

    public void FollowLayerChange()
    {
        int layer = GetOwnGameObject().layer;
        if (cachedLayer != layer)
        {
            cachedLayer = layer;
            FindRenderCamera();
            UIToolbox.SetDescendantLayer(GetOwnTransform(), layer);
            for (int i = 0; i < batches.count; ++i)
                batches.items[i].gameObject.layer = layer;
        }
    }

    public void UpdateMemberWidgets()
    {
        bool suspended = cullWhileClipMoves ? false : lastUpdateTime < cullHoldUntil;
        if (suspended != holdVisible)
        {
            holdVisible = suspended;
            visibilityDirty = true;
        }
        bool clipped = IsSoftClipped();
        int n = memberWidgets.count;
        bool geometryChanged = false;
        // One frame throughout the pass; and this panel is alive while it updates, so a member
        // whose panel is this very object is compared by reference, not through the engine.
        int frame = Time.frameCount;
        for (int i = 0; i < n && i < memberWidgets.count; ++i)
        {
            UIWidget w = memberWidgets.items[i];
            if (w == null || !ReferenceEquals(w.panel, this) || !w.enabled)
                continue;
            if (w.CheckMoved(frame) || visibilityDirty)
            {
                bool byAlpha = suspended || w.ParentChainAlpha(frame) > 0.001f;
                bool byPanel = suspended || (!clipped && !w.hideOutsideView) || IsVisible(w);
                w.ApplyVisibility(byAlpha, byPanel);
            }
            if (w.RefreshGeometry(frame))
            {
                geometryChanged = true;
                if (!rebuildPending)
                {
                    if (w.batch != null)
                        w.batch.isDirty = true;
                    else
                        FindBatchFor(w);
                }
            }
        }
        if (geometryChanged && geometryChangedCallback != null)
            geometryChangedCallback();
        visibilityDirty = false;
    }

    void AppendWidget(UIWidget w, UIDrawBatch b)
    {
        w.AppendToBatch(b.vertexList, b.uvList, b.colorList, emitNormals ? b.normalList : null,
                        emitNormals ? b.tangentList : null);
    }

    void CloseBatch(UIDrawBatch current)
    {
        batches.Add(current);
        current.UploadMesh();
    }

    public void RebuildBatches()
    {
        for (int i = 0; i < batches.count; ++i)
            UIDrawBatch.Destroy(batches.items[i]);
        batches.Clear();
        if (widgetOrderDirty)
            SortMemberWidgets();
        Material mat = null;
        Texture tex = null;
        Shader shader = null;
        UIDrawBatch current = null;
        for (int i = 0; i < memberWidgets.count; ++i)
        {
            UIWidget w = memberWidgets.items[i];
            if (w == null)
                continue;
            if (w.IsVisible() && w.HasGeometry())
            {
                Material m = w.GetMaterial();
                Texture t = w.GetMainTexture();
                Shader s = w.GetShader();
                if (m != mat || t != tex || s != shader)
                {
                    if (current != null && current.vertexList.count != 0)
                    {
                        CloseBatch(current);
                        current = null;
                    }
                    mat = m;
                    tex = t;
                    shader = s;
                }
                if (mat != null || shader != null || tex != null)
                {
                    if (current == null)
                    {
                        current = UIDrawBatch.Create(this, mat, tex, shader);
                        current.minDepth = w.depth;
                        current.maxDepth = w.depth;
                        current.panel = this;
                    }
                    else
                    {
                        current.minDepth = Mathf.Min(current.minDepth, w.depth);
                        current.maxDepth = Mathf.Max(current.maxDepth, w.depth);
                    }
                    w.batch = current;
                    AppendWidget(w, current);
                }
            }
            else
                w.batch = null;
        }
        if (current != null && current.vertexList.count != 0)
            CloseBatch(current);
        else if (current != null)
            UIDrawBatch.Destroy(current);
    }

    public bool RefillBatch(UIDrawBatch b)
    {
        if (b == null)
            return false;
        b.isDirty = false;
        for (int i = 0; i < memberWidgets.count;)
        {
            UIWidget w = memberWidgets.items[i];
            if (w == null)
            {
                memberWidgets.RemoveAt(i);
                continue;
            }
            // The batch refilled is alive, so a member of it holds this very object.
            if (ReferenceEquals(w.batch, b))
            {
                if (w.IsVisible() && w.HasGeometry())
                    AppendWidget(w, b);
                else
                    w.batch = null;
            }
            ++i;
        }
        if (b.vertexList.count != 0)
        {
            b.UploadMesh();
            return true;
        }
        return false;
    }

    // The batch whose depth window holds the widget, when it draws with the same material,
    // texture and shader; otherwise a rebuild. The shader is compared as the rebuild compares it,
    // so a widget never draws with another widget's shader until the next rebuild.
    public UIDrawBatch FindBatchFor(UIWidget w)
    {
        Material m = w.GetMaterial();
        Texture t = w.GetMainTexture();
        Shader s = w.GetShader();
        int d = w.depth;
        for (int i = 0; i < batches.count; ++i)
        {
            UIDrawBatch b = batches.items[i];
            int low = i == 0 ? int.MinValue : batches.items[i - 1].maxDepth + 1;
            int high = i + 1 == batches.count ? int.MaxValue : batches.items[i + 1].minDepth - 1;
            if (d < low || d > high)
                continue;
            if (b.GetSourceMaterial() == m && b.GetMainTexture() == t && b.GetWidgetShader() == s)
            {
                if (w.IsVisible())
                {
                    w.batch = b;
                    if (w.HasGeometry())
                        b.isDirty = true;
                    return b;
                }
                return null;
            }
            rebuildPending = true;
            return null;
        }
        rebuildPending = true;
        return null;
    }

    public void RegisterWidget(UIWidget w)
    {
        scrollRefreshPending = true;
        if (memberWidgets.count == 0)
            memberWidgets.Add(w);
        else if (widgetOrderDirty)
        {
            memberWidgets.Add(w);
            SortMemberWidgets();
        }
        else if (UIWidget.CompareByDepth(w, memberWidgets.items[0]) == -1)
            memberWidgets.Insert(0, w);
        else
        {
            for (int i = memberWidgets.count; i > 0;)
            {
                if (UIWidget.CompareByDepth(w, memberWidgets.items[--i]) == -1)
                    continue;
                memberWidgets.Insert(i + 1, w);
                break;
            }
        }
        FindBatchFor(w);
    }

    public void UnregisterWidget(UIWidget w)
    {
        if (memberWidgets.Remove(w) && w.batch != null)
        {
            if (w.depth == w.batch.minDepth || w.depth == w.batch.maxDepth)
                rebuildPending = true;
            w.batch.isDirty = true;
            w.batch = null;
        }
    }

    public void SortMemberWidgets()
    {
        widgetOrderDirty = false;
        memberWidgets.Sort(UIWidget.CompareByDepth);
    }

    public void UpdateBatches()
    {
        bool ortho = RendersWithOrthoCamera();
        if (clipMode != UIClipMode.Off)
        {
            Vector4 area = GetFinalClipArea();
            batchClipRange = new Vector4(area.x, area.y, area.z * 0.5f, area.w * 0.5f);
        }
        else
            batchClipRange = Vector4.zero;
        if (batchClipRange.z == 0.0f)
            batchClipRange.z = Screen.width * 0.5f;
        if (batchClipRange.w == 0.0f)
            batchClipRange.w = Screen.height * 0.5f;
        if (halfTexelShift)
        {
            batchClipRange.x -= 0.5f;
            batchClipRange.y += 0.5f;
        }
        Transform own = GetOwnTransform();
        Vector3 p;
        if (ortho)
        {
            p = own.localPosition;
            Transform parent = own.parent;
            if (parent != null)
            {
                float rx = Mathf.Round(p.x), ry = Mathf.Round(p.y);
                batchClipRange.x += p.x - rx;
                batchClipRange.y += p.y - ry;
                p = parent.TransformPoint(new Vector3(rx, ry, p.z));
            }
            p += GetBatchOffset();
        }
        else
            p = own.position;
        Quaternion rotation = own.rotation;
        Vector3 scale = own.lossyScale;
        for (int i = 0; i < batches.count; ++i)
        {
            UIDrawBatch b = batches.items[i];
            Transform bt = b.GetOwnTransform();
            bt.position = p;
            bt.rotation = rotation;
            bt.localScale = scale;
            b.SetRenderQueue(queueMode == UIQueueMode.SharedBase ? baseQueue : baseQueue + i);
            b.skipBoundsCulling = skipBoundsCulling && (clipMode == UIClipMode.Off || clipMode == UIClipMode.BoundsOnly);
            b.SetSortingOrder(rendererSortOrder);
        }
    }

    public void Refresh()
    {
        rebuildPending = true;
        if (allPanels.count > 0)
            allPanels.items[0].LateUpdate();
    }
}
