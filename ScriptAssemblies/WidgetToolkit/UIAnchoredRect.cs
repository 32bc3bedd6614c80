using OrbelEngine;

// Everything of the toolkit that occupies a rectangle: the parent/child links between
// rectangles, the screen root above them, four edge anchors to other rectangles, transforms or
// camera views, and the per-frame pass that applies the anchors before the subclass's own tick.
public abstract class UIAnchoredRect : MonoBehaviour
{
    // One edge's anchor: the point of a target (0 its near side, 1 its far side) plus pixels.
    [System.Serializable]
    public class EdgeAnchor
    {
        public Transform target;
        public UIAnchoredRect rect;
        public Camera targetCamera;
        public float relative;
        public int absolute;

        public EdgeAnchor()
        {
        }

        public EdgeAnchor(float relative)
        {
            this.relative = relative;
        }

        public void Set(float relative, float absolute)
        {
            this.relative = relative;
            this.absolute = Mathf.FloorToInt(absolute + 0.5f);
        }

        public void Set(Transform target, float relative, float absolute)
        {
            this.target = target;
            Set(relative, absolute);
        }

        public void SetFromClosest(float abs0, float abs1, float abs2)
        {
            SetFromClosest(0.0f, 0.5f, 1.0f, abs0, abs1, abs2);
        }

        // Strict comparisons: a tie between the two smallest goes to the third pair.
        public void SetFromClosest(float rel0, float rel1, float rel2, float abs0, float abs1, float abs2)
        {
            float a = Mathf.Abs(abs0), b = Mathf.Abs(abs1), c = Mathf.Abs(abs2);
            if (a < b && a < c)
                Set(rel0, abs0);
            else if (b < a && b < c)
                Set(rel1, abs1);
            else
                Set(rel2, abs2);
        }

        Vector3 TargetPositionIn(Transform parent)
        {
            Vector3 p = target.position;
            return parent != null ? parent.InverseTransformPoint(p) : p;
        }

        public void MatchLocalX(Transform parent, float localX)
        {
            float x;
            Vector3[] sides = rect != null ? rect.GetSidePoints(parent) : null;
            x = sides != null ? Mathf.Lerp(sides[0].x, sides[2].x, relative) : TargetPositionIn(parent).x;
            absolute = Mathf.FloorToInt(localX - x + 0.5f);
        }

        public void MatchLocalY(Transform parent, float localY)
        {
            float y;
            Vector3[] sides = rect != null ? rect.GetSidePoints(parent) : null;
            y = sides != null ? Mathf.Lerp(sides[3].y, sides[1].y, relative) : TargetPositionIn(parent).y;
            absolute = Mathf.FloorToInt(localY - y + 0.5f);
        }

        // The target's sides: its rectangle's, or the view of a camera on the target itself.
        public Vector3[] GetSidePoints(Transform relativeTo)
        {
            if (target == null)
                return null;
            if (rect != null)
                return rect.GetSidePoints(relativeTo);
            Camera own = target.GetComponent<Camera>();
            if (own != null)
                return UIToolbox.CameraSides(own, relativeTo);
            return null;
        }
    }

    public EdgeAnchor anchorLeft = new EdgeAnchor(0.0f);
    public EdgeAnchor anchorRight = new EdgeAnchor(1.0f);
    public EdgeAnchor anchorBottom = new EdgeAnchor(0.0f);
    public EdgeAnchor anchorTop = new EdgeAnchor(1.0f);
    protected GameObject cachedGameObjectRef;
    protected Transform cachedTransformRef;
    protected BetterList<UIAnchoredRect> childRects = new BetterList<UIAnchoredRect>();
    protected UIScreenRoot screenRoot;
    protected UIAnchoredRect parentRect;
    protected Camera layerCamera;
    public AnchorUpdatePolicy anchorPolicy = AnchorUpdatePolicy.EachFrame;
    [System.NonSerialized] public bool changed = true;
    protected bool started;
    protected bool parentKnown;
    protected bool anchorsPending;
    [System.NonSerialized] public float effectiveAlpha = 1.0f;
    [System.NonSerialized] public int updatedFrame = -1;
    protected bool anchorsResolved;
    protected bool rootKnown;

    static readonly Vector3[] sidesScratch = new Vector3[4];

    public GameObject GetOwnGameObject()
    {
        if (cachedGameObjectRef == null)
            cachedGameObjectRef = gameObject;
        return cachedGameObjectRef;
    }

    // The transform lives as long as the rect's object, so once found it is only compared by
    // reference (no engine call a look-up).
    public Transform GetOwnTransform()
    {
        if (ReferenceEquals(cachedTransformRef, null))
            cachedTransformRef = transform;
        return cachedTransformRef;
    }

    public Camera GetLayerCamera()
    {
        if (!anchorsResolved)
            ResolveAnchors();
        return layerCamera;
    }

    public UIAnchoredRect GetParent()
    {
        if (!parentKnown)
        {
            parentKnown = true;
            Transform parent = GetOwnTransform().parent;
            parentRect = parent != null ? UIToolbox.FindInAncestors<UIAnchoredRect>(parent) : null;
        }
        return parentRect;
    }

    public UIScreenRoot GetRoot()
    {
        if (GetParent() != null)
            return parentRect.GetRoot();
        if (!rootKnown)
        {
            rootKnown = true;
            screenRoot = UIToolbox.FindInAncestors<UIScreenRoot>(GetOwnTransform());
        }
        return screenRoot;
    }

    public BetterList<UIAnchoredRect> GetChildRects()
    {
        return childRects;
    }

    public bool HasAllAnchors()
    {
        return anchorLeft.target && anchorRight.target && anchorBottom.target && anchorTop.target;
    }

    public bool UsesAnchors()
    {
        return (anchorLeft.target || anchorRight.target || anchorBottom.target || anchorTop.target) && AcceptsAnchors();
    }

    public virtual bool AcceptsAnchors()
    {
        return true;
    }

    public virtual bool HasVerticalAnchor()
    {
        return anchorBottom.target || anchorTop.target;
    }

    public virtual bool HasHorizontalAnchor()
    {
        return anchorLeft.target || anchorRight.target;
    }

    void SetAllTargets(Transform t)
    {
        anchorLeft.target = t;
        anchorRight.target = t;
        anchorBottom.target = t;
        anchorTop.target = t;
    }

    public void AnchorTo(Transform t)
    {
        SetAllTargets(t);
        ResolveAndApplyAnchors();
    }

    public void AnchorTo(GameObject obj)
    {
        AnchorTo(obj != null ? obj.transform : null);
    }

    public void AnchorTo(GameObject obj, int left, int bottom, int right, int top)
    {
        SetAllTargets(obj != null ? obj.transform : null);
        anchorLeft.relative = 0.0f;
        anchorRight.relative = 1.0f;
        anchorBottom.relative = 0.0f;
        anchorTop.relative = 1.0f;
        anchorLeft.absolute = left;
        anchorRight.absolute = right;
        anchorBottom.absolute = bottom;
        anchorTop.absolute = top;
        ResolveAndApplyAnchors();
    }

    public void ResolveAndApplyAnchors()
    {
        ResolveAnchors();
        ApplyAnchorsIfAny();
    }

    public void ApplyAnchorsIfAny()
    {
        if (UsesAnchors())
            ApplyAnchors();
    }

    static void ResolveRect(EdgeAnchor anchor)
    {
        anchor.rect = anchor.target != null ? anchor.target.GetComponent<UIAnchoredRect>() : null;
    }

    static void ResolveCamera(EdgeAnchor anchor)
    {
        anchor.targetCamera = anchor.target != null && anchor.rect == null
                                  ? UIToolbox.CameraForLayer(anchor.target.gameObject.layer)
                                  : null;
    }

    public void ResolveAnchors()
    {
        anchorsResolved = true;
        ResolveRect(anchorLeft);
        ResolveRect(anchorBottom);
        ResolveRect(anchorRight);
        ResolveRect(anchorTop);
        layerCamera = UIToolbox.CameraForLayer(GetOwnGameObject().layer);
        ResolveCamera(anchorLeft);
        ResolveCamera(anchorBottom);
        ResolveCamera(anchorRight);
        ResolveCamera(anchorTop);
        anchorsPending = true;
    }

    // Targets are laid out before the rectangles that follow them.
    bool UpdateTargetFirst(EdgeAnchor anchor, int frame)
    {
        if (!anchor.target)
            return false;
        if (anchor.rect != null && anchor.rect.updatedFrame != frame)
            anchor.rect.Update();
        return true;
    }

    public void Update()
    {
        if (!anchorsResolved)
            ResolveAnchors();
        int frame = Time.frameCount;
        if (updatedFrame == frame)
            return;
        if (anchorPolicy == AnchorUpdatePolicy.EachFrame || anchorsPending)
        {
            updatedFrame = frame;
            anchorsPending = false;
            bool anchored = UpdateTargetFirst(anchorLeft, frame);
            anchored |= UpdateTargetFirst(anchorBottom, frame);
            anchored |= UpdateTargetFirst(anchorRight, frame);
            anchored |= UpdateTargetFirst(anchorTop, frame);
            if (anchored)
                ApplyAnchors();
        }
        FrameTick();
    }

    public void Start()
    {
        started = true;
        SetUp();
        FirstStart();
    }

    public virtual void OnEnable()
    {
        anchorsResolved = false;
        updatedFrame = -1;
        if (anchorPolicy == AnchorUpdatePolicy.OnceAfterEnable)
            anchorsPending = true;
        if (started)
            SetUp();
        updatedFrame = -1;
    }

    public virtual void OnDisable()
    {
        if (parentRect)
            parentRect.childRects.Remove(this);
        parentRect = null;
        screenRoot = null;
        rootKnown = false;
        parentKnown = false;
    }

    protected virtual void FrameTick()
    {
    }

    protected abstract void FirstStart();

    public virtual void RelinkParent()
    {
        parentKnown = false;
        Transform parent = GetOwnTransform().parent;
        UIAnchoredRect p = parent != null ? UIToolbox.FindInAncestors<UIAnchoredRect>(parent) : null;
        if (p != parentRect)
        {
            if (parentRect)
                parentRect.childRects.Remove(this);
            parentRect = p;
            if (p)
                p.childRects.Add(this);
            rootKnown = false;
        }
    }

    public abstract void SetRect(float x, float y, float width, float height);

    public abstract void ApplyAnchors();

    protected virtual void SetUp()
    {
        changed = true;
        rootKnown = false;
        parentKnown = false;
        UIAnchoredRect parent = GetParent();
        if (parent != null)
            parent.childRects.Add(this);
    }

    public virtual Vector3[] GetSidePoints(Transform relativeTo)
    {
        Camera cam = GetLayerCamera();
        if (cam != null)
        {
            Vector3[] sides = UIToolbox.CameraSides(cam, relativeTo);
            UIScreenRoot root = GetRoot();
            if (root != null)
            {
                float units = root.GetUnitsPerPixel();
                for (int i = 0; i < 4; ++i)
                    sides[i] *= units;
            }
            return sides;
        }
        Vector3 p = GetOwnTransform().position;
        for (int i = 0; i < 4; ++i)
            sidesScratch[i] = relativeTo != null ? relativeTo.InverseTransformPoint(p) : p;
        return sidesScratch;
    }

    public virtual void Invalidate(bool includeChildren)
    {
        changed = true;
        if (includeChildren)
            for (int i = 0; i < childRects.count; ++i)
                childRects.items[i].Invalidate(true);
    }

    public abstract Vector3[] GetWorldRectCorners();

    public abstract Vector3[] GetLocalRectCorners();

    public abstract float ResolveAlpha(int frame);

    public abstract void SetAlpha(float value);

    public abstract float GetAlpha();

    // Relative values between a target's sides are not clamped: 2 lies one side-to-side distance
    // beyond the far side.
    protected static float Between(float a, float b, float t)
    {
        return a + (b - a) * t;
    }

    protected bool SameTargetOnAllEdges()
    {
        return anchorLeft.target == anchorRight.target && anchorLeft.target == anchorBottom.target &&
               anchorLeft.target == anchorTop.target;
    }

    // The four edges when all anchors follow one target: between its sides, or, when it has none,
    // offsets from its position (returned in place, z its depth in front of the camera).
    protected bool SharedTargetEdges(Transform parent, out float left, out float right, out float bottom,
                                     out float top, out Vector3 place)
    {
        Vector3[] sides = anchorLeft.GetSidePoints(parent);
        if (sides != null)
        {
            left = Between(sides[0].x, sides[2].x, anchorLeft.relative) + anchorLeft.absolute;
            right = Between(sides[0].x, sides[2].x, anchorRight.relative) + anchorRight.absolute;
            bottom = Between(sides[3].y, sides[1].y, anchorBottom.relative) + anchorBottom.absolute;
            top = Between(sides[3].y, sides[1].y, anchorTop.relative) + anchorTop.absolute;
            place = Vector3.zero;
            return true;
        }
        place = LocalPositionFor(anchorLeft, parent);
        left = place.x + anchorLeft.absolute;
        right = place.x + anchorRight.absolute;
        bottom = place.y + anchorBottom.absolute;
        top = place.y + anchorTop.absolute;
        return false;
    }

    // One edge from its own anchor's target: between its sides, or its position plus the offset.
    protected float AnchoredX(EdgeAnchor anchor, Transform parent)
    {
        Vector3[] sides = anchor.GetSidePoints(parent);
        if (sides != null)
            return Between(sides[0].x, sides[2].x, anchor.relative) + anchor.absolute;
        return LocalPositionFor(anchor, parent).x + anchor.absolute;
    }

    protected float AnchoredY(EdgeAnchor anchor, Transform parent)
    {
        Vector3[] sides = anchor.GetSidePoints(parent);
        if (sides != null)
            return Between(sides[3].y, sides[1].y, anchor.relative) + anchor.absolute;
        return LocalPositionFor(anchor, parent).y + anchor.absolute;
    }

    // An anchor that follows an object another camera draws: its place mapped through the two
    // cameras' views into relativeTo's space, on whole pixels.
    public Vector3 LocalPositionFor(EdgeAnchor anchor, Transform relativeTo)
    {
        if (GetLayerCamera() == null || anchor.targetCamera == null)
            return GetOwnTransform().localPosition;
        Vector3 viewport = anchor.targetCamera.WorldToViewportPoint(anchor.target.position);
        Vector3 world = layerCamera.ViewportToWorldPoint(viewport);
        if (relativeTo != null)
            world = relativeTo.InverseTransformPoint(world);
        return new Vector3(Mathf.Floor(world.x + 0.5f), Mathf.Floor(world.y + 0.5f), world.z);
    }
}
