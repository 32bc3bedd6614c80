using System.Collections;
using System.Collections.Generic;
using OrbelEngine;

// An event camera: a camera whose layers the toolkit's input reaches. Every enabled one is in the
// class-wide list, highest camera depth first; panels ask it which camera draws their layer. Each
// frame the first of them (the primary one) reads touches, the mouse, keys and axes, keeps one
// state record per pointer and sends the objects under the pointers their notifications by name.
public class UICamera : MonoBehaviour
{
    public UIHitMode hitMode = UIHitMode.WidgetsByDepth;
    public int hitLayerMask = -1;
    public bool showDebugOverlay;
    public bool mouseEnabled = true;
    public bool touchEnabled = true;
    public bool multiTouchEnabled = true;
    public bool keyboardEnabled = true;
    public bool controllerEnabled = true;
    public bool tooltipPersists = true;
    public float tooltipWaitTime = 1.0f;
    public float mouseDragDistance = 4.0f;
    public float mouseClickDistance = 10.0f;
    public float touchDragDistance = 40.0f;
    public float touchClickDistance = 40.0f;
    public float maxRayDistance = -1.0f;
    public string wheelAxisName = "Mouse ScrollWheel";
    public string upDownAxisName = "Vertical";
    public string leftRightAxisName = "Horizontal";
    public int confirmKeyA = 13;
    public int confirmKeyB = 330;
    public int backKeyA = 27;
    public int backKeyB = 331;

    // One hit candidate of a raycast.
    public struct DepthEntry
    {
        public int hitDepth;
        public RaycastHit physicsHit;
        public Vector3 hitPoint;
        public GameObject hitObject;
    }

    // The state of one pointer: a mouse button, a finger or the confirm keys.
    public class MouseOrTouch
    {
        public Camera pressCamera;
        public GameObject previousTarget;
        public GameObject currentTarget;
        public GameObject pressTarget;
        public GameObject dragTarget;
        public Vector2 position;
        public Vector2 lastPosition;
        public Vector2 delta;
        public Vector2 accumulatedDelta;
        public float lastClickTime;
        public UIClickMode clickMode = UIClickMode.Always;
        public bool isNew = true;
        public bool pressActive;
        public bool dragActive;
    }

    public delegate void ScreenResizedCallback();
    public delegate void InputHook();

    const float kDoubleClickSeconds = 0.35f;
    const float kHoverRaycastSeconds = 0.02f;
    const float kAxisRepeatSeconds = 0.25f;
    const float kAxisThreshold = 0.75f;
    const int kControllerPointerId = -100;
    const int kMouseKey0 = 323;
    const int kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276;
    const int kKeyTab = 9, kKeyEscape = 27, kKeyRightShift = 303, kKeyLeftShift = 304;
    const int kKeyW = 119, kKeyA = 97, kKeyS = 115, kKeyD = 100;

    Camera ownCamera;
    GameObject tooltipTarget;
    float tooltipDueTime;
    float nextHoverRaycastTime;
    bool reportedMissingCamera;

    public static BetterList<UICamera> eventCameras = new BetterList<UICamera>();
    public static ScreenResizedCallback screenResized;
    public static InputHook extraInputHook;
    public static bool tooltipsEnabled = true;
    public static Vector2 lastPointerPosition = Vector2.zero;
    public static Vector3 lastHitPoint = Vector3.zero;
    public static RaycastHit lastRaycastHit;
    public static UICamera activeEventCamera;
    public static Camera activeRayCamera;
    public static UIInputScheme inputScheme = UIInputScheme.Mouse;
    public static int activePointerId = -1;
    public static int activeKey;
    public static MouseOrTouch activePointer;
    public static bool textInputFocused;
    public static GameObject catchAllReceiver;
    public static GameObject fallbackTarget;
    public static GameObject focusTarget;
    public static GameObject pendingFocusTarget;
    public static UIInputScheme pendingFocusScheme = UIInputScheme.Controller;
    public static MouseOrTouch[] mousePointers = { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    public static GameObject hoverTarget;
    public static MouseOrTouch controllerPointer = new MouseOrTouch();
    public static float nextAxisRepeatTime;
    public static Dictionary<int, MouseOrTouch> touchPointers = new Dictionary<int, MouseOrTouch>();
    public static int lastScreenWidth;
    public static int lastScreenHeight;
    public static bool dragNotifying;
    public static GameObject rayHitObject;
    public static DepthEntry scratchHit;
    public static BetterList<DepthEntry> hitCandidates = new BetterList<DepthEntry>();
    public static Plane rayPlane2D = new Plane(new Vector3(0.0f, 0.0f, -1.0f), 0.0f);
    public static bool notifyInProgress;
    // Bumped when a release sets the focus itself: an end-of-frame change requested before it is
    // then out of date and must not undo the release's focus.
    static int focusChangesOverridden;
    static readonly List<int> releasedTouchIds = new List<int>();
    static readonly BetterList<DepthEntry>.BetterListCompare compareHits = CompareHitsByDepth;
    static readonly BetterList<UICamera>.BetterListCompare compareCameras = CompareByCameraDepth;

    public Camera GetOwnCamera()
    {
        if (ownCamera == null)
            ownCamera = GetComponent<Camera>();
        return ownCamera;
    }

    public static int CompareByCameraDepth(UICamera a, UICamera b)
    {
        float da = a.GetOwnCamera().depth, db = b.GetOwnCamera().depth;
        if (da < db)
            return 1;
        if (da > db)
            return -1;
        return 0;
    }

    public static UICamera GetPrimaryEventCamera()
    {
        for (int i = 0; i < eventCameras.count; ++i)
        {
            UICamera cam = eventCameras.items[i];
            if (cam != null && cam.enabled && UIToolbox.IsObjectActive(cam.gameObject))
                return cam;
        }
        return null;
    }

    public static Camera GetPrimaryRayCamera()
    {
        UICamera primary = GetPrimaryEventCamera();
        return primary != null ? primary.GetOwnCamera() : null;
    }

    public bool IsPrimary()
    {
        return GetPrimaryEventCamera() == this;
    }

    public static UICamera FindEventCameraForLayer(int layer)
    {
        int mask = 1 << (layer & 31);
        for (int i = 0; i < eventCameras.count; ++i)
        {
            Camera cam = eventCameras.items[i].GetOwnCamera();
            if (cam != null && (cam.cullingMask & mask) != 0)
                return eventCameras.items[i];
        }
        return null;
    }

    // --- Life cycle ------------------------------------------------------------------------------

    public void Awake()
    {
        lastScreenWidth = Screen.width;
        lastScreenHeight = Screen.height;
        int platform = (int)Application.platform;
        if (platform == 11 || platform == 8 || platform == 21 || platform == 22)
        {
            mouseEnabled = false;
            touchEnabled = true;
            if (platform == 8)
            {
                keyboardEnabled = false;
                controllerEnabled = false;
            }
        }
        else if (platform == 9 || platform == 10)
        {
            mouseEnabled = false;
            touchEnabled = false;
            keyboardEnabled = false;
            controllerEnabled = true;
        }
        Vector3 mouse = Input.mousePosition;
        mousePointers[0].position = new Vector2(mouse.x, mouse.y);
        for (int i = 1; i < 3; ++i)
        {
            mousePointers[i].position = mousePointers[0].position;
            mousePointers[i].lastPosition = mousePointers[0].position;
        }
        lastPointerPosition = mousePointers[0].position;
        confirmKeyA = CheckedKey(confirmKeyA, "confirmKeyA");
        confirmKeyB = CheckedKey(confirmKeyB, "confirmKeyB");
        backKeyA = CheckedKey(backKeyA, "backKeyA");
        backKeyB = CheckedKey(backKeyB, "backKeyB");
        wheelAxisName = CheckedAxis(wheelAxisName, "wheelAxisName");
        upDownAxisName = CheckedAxis(upDownAxisName, "upDownAxisName");
        leftRightAxisName = CheckedAxis(leftRightAxisName, "leftRightAxisName");
    }

    // A stored axis name the input manager lacks would read 0 for ever: such an axis is switched
    // off (an empty name) once, with one error.
    string CheckedAxis(string axis, string field)
    {
        if (string.IsNullOrEmpty(axis))
            return "";
        if (Input.HasAxis(axis))
            return axis;
        Debug.LogError(ToolkitTexts.AxisSwitchedOff + field + " (" + axis + ")", this);
        return "";
    }

    // A stored key code the input cannot read would raise at every read, every frame: such a key is
    // switched off once, with one error.
    int CheckedKey(int code, string field)
    {
        if (code == 0)
            return 0;
        try
        {
            Input.GetKey((KeyCode)code);
            return code;
        }
        catch (System.Exception e)
        {
            Debug.LogError(ToolkitTexts.KeySwitchedOff + field + " (" + code + "): " + e.Message, this);
            return 0;
        }
    }

    public void OnEnable()
    {
        // Every camera of the list must carry an engine camera (the depth order, the raycast and the
        // layer search use it); one without is left out, with one error.
        if (GetOwnCamera() == null)
        {
            if (!reportedMissingCamera)
                Debug.LogError(ToolkitTexts.EventCameraWithoutCamera + name, this);
            reportedMissingCamera = true;
            return;
        }
        eventCameras.Add(this);
        eventCameras.Sort(compareCameras);
    }

    public void OnDisable()
    {
        eventCameras.Remove(this);
    }

    public void Start()
    {
        Camera cam = GetOwnCamera();
        if (cam == null)
            return;
        if (hitMode != UIHitMode.PhysicsNearest && cam.transparencySortMode != TransparencySortMode.Orthographic)
            cam.transparencySortMode = TransparencySortMode.Orthographic;
        if (Application.isPlaying)
            cam.eventMask = 0;
        if (IsPrimary())
            UIDebugOverlay.SetShowRayHitPath(showDebugOverlay);
    }

    // An interruption of input (the application paused or resumed) ends every press without a click.
    public void OnApplicationPause(bool paused)
    {
        if (IsPrimary())
            ReleaseAllPointers();
    }

    public void LateUpdate()
    {
        if (!IsPrimary())
            return;
        int w = Screen.width, h = Screen.height;
        if (w == lastScreenWidth && h == lastScreenHeight)
            return;
        lastScreenWidth = w;
        lastScreenHeight = h;
        UIScreenRoot.BroadcastToAll("OnScreenDimensionsChanged");
        if (screenResized != null)
            screenResized();
    }

    // --- Raycast ---------------------------------------------------------------------------------

    public static bool IsVisibleThroughPanels(Vector3 worldPoint, GameObject go)
    {
        for (UIPanel panel = UIToolbox.FindInAncestors<UIPanel>(go); panel != null; panel = panel.enclosingPanel)
            if (!panel.IsVisible(worldPoint))
                return false;
        return true;
    }

    public static bool IsVisibleThroughPanels(ref DepthEntry entry)
    {
        return IsVisibleThroughPanels(entry.hitPoint, entry.hitObject);
    }

    public static int CompareHitsByDepth(DepthEntry a, DepthEntry b)
    {
        return b.hitDepth.CompareTo(a.hitDepth);
    }

    // A hidden widget, one whose own hit test refuses the point, or a widgetless object under a rect
    // that is (nearly) transparent is not hit.
    static bool PassesWidgetFilter(GameObject go, Vector3 point)
    {
        UIWidget w = go.GetComponent<UIWidget>();
        if (w != null)
            return w.IsVisible() && (w.hitTest == null || w.hitTest(point));
        UIAnchoredRect rect = UIToolbox.FindInAncestors<UIAnchoredRect>(go);
        return rect == null || rect.effectiveAlpha >= 0.001f;
    }

    // The winner of a raycast; only a 3D hit has a physics record to keep.
    static void TakeHit(ref DepthEntry entry, bool in3D)
    {
        if (in3D)
            lastRaycastHit = entry.physicsHit;
        rayHitObject = entry.hitObject;
        lastHitPoint = entry.hitPoint;
    }

    public static bool CastPointer(Vector3 screenPosition)
    {
        for (int c = 0; c < eventCameras.count; ++c)
        {
            UICamera cam = eventCameras.items[c];
            if (cam == null || !cam.enabled || !UIToolbox.IsObjectActive(cam.gameObject))
                continue;
            Camera engineCamera = cam.GetOwnCamera();
            activeRayCamera = engineCamera;
            Vector3 viewport = engineCamera.ScreenToViewportPoint(screenPosition);
            if (float.IsNaN(viewport.x) || float.IsNaN(viewport.y) || viewport.x < 0.0f || viewport.x > 1.0f ||
                viewport.y < 0.0f || viewport.y > 1.0f)
                continue;
            Ray ray = engineCamera.ScreenPointToRay(screenPosition);
            int mask = engineCamera.cullingMask & cam.hitLayerMask;
            float distance = cam.maxRayDistance > 0.0f ? cam.maxRayDistance : engineCamera.farClipPlane - engineCamera.nearClipPlane;
            switch (cam.hitMode)
            {
                case UIHitMode.PhysicsNearest:
                    if (Physics.Raycast(ray, out lastRaycastHit, distance, mask))
                    {
                        lastHitPoint = lastRaycastHit.point;
                        rayHitObject = lastRaycastHit.collider.gameObject;
                        return true;
                    }
                    break;
                case UIHitMode.WidgetsByDepth:
                    if (CastByDepth(ray, distance, mask))
                        return true;
                    break;
                case UIHitMode.Physics2DNearest:
                    if (CastNearest2D(ray, mask))
                        return true;
                    break;
                case UIHitMode.Widgets2DByDepth:
                    if (Cast2DByDepth(ray, mask))
                        return true;
                    break;
            }
        }
        return false;
    }

    static bool CastByDepth(Ray ray, float distance, int mask)
    {
        RaycastHit[] hits = Physics.RaycastAll(ray, distance, mask);
        if (hits.Length > 1)
        {
            for (int i = 0; i < hits.Length; ++i)
                AddCandidate(hits[i].collider.gameObject, hits[i].point, hits[i]);
            return TakeFrontCandidate(true);
        }
        if (hits.Length == 1)
            return TakeSingleHit(hits[0].collider.gameObject, hits[0].point, hits[0], true);
        return false;
    }

    // Where the ray meets the plane z = 0, which the 2D modes test their colliders at.
    static bool MeetPlane2D(Ray ray, out Vector3 point)
    {
        float enter;
        if (!rayPlane2D.Raycast(ray, out enter))
        {
            point = Vector3.zero;
            return false;
        }
        point = ray.GetPoint(enter);
        return true;
    }

    static bool CastNearest2D(Ray ray, int mask)
    {
        Vector3 point;
        if (!MeetPlane2D(ray, out point))
            return false;
        Collider2D hit = Physics2D.OverlapPoint(new Vector2(point.x, point.y), mask);
        if (hit == null)
            return false;
        lastHitPoint = point;
        rayHitObject = hit.gameObject;
        return true;
    }

    // As the 3D by-depth mode over the colliders overlapping the plane point; the point is kept as
    // the last hit point whether anything is found or not.
    static bool Cast2DByDepth(Ray ray, int mask)
    {
        Vector3 point;
        if (!MeetPlane2D(ray, out point))
            return false;
        lastHitPoint = point;
        Collider2D[] hits = Physics2D.OverlapPointAll(new Vector2(point.x, point.y), mask);
        if (hits.Length > 1)
        {
            for (int i = 0; i < hits.Length; ++i)
                AddCandidate(hits[i].gameObject, point, new RaycastHit());
            return TakeFrontCandidate(false);
        }
        if (hits.Length == 1)
            return TakeSingleHit(hits[0].gameObject, point, new RaycastHit(), false);
        return false;
    }

    // One of several hits: through the widget filter, then kept with its depth unless it has child
    // widgets that are all disabled.
    static void AddCandidate(GameObject go, Vector3 point, RaycastHit physicsHit)
    {
        if (!PassesWidgetFilter(go, point))
            return;
        int depth = UIToolbox.RaycastDepthOf(go);
        if (depth == int.MaxValue)
            return;
        scratchHit.hitDepth = depth;
        scratchHit.physicsHit = physicsHit;
        scratchHit.hitPoint = point;
        scratchHit.hitObject = go;
        hitCandidates.Add(scratchHit);
    }

    // The highest depth that its panels show wins (equal depths in query order); the list is
    // emptied either way.
    static bool TakeFrontCandidate(bool in3D)
    {
        hitCandidates.Sort(compareHits);
        for (int i = 0; i < hitCandidates.count; ++i)
        {
            if (IsVisibleThroughPanels(ref hitCandidates.items[i]))
            {
                TakeHit(ref hitCandidates.items[i], in3D);
                hitCandidates.Clear();
                return true;
            }
        }
        hitCandidates.Clear();
        return false;
    }

    // The only hit computes no depth: the widget filter and the panels decide.
    static bool TakeSingleHit(GameObject go, Vector3 point, RaycastHit physicsHit, bool in3D)
    {
        if (!PassesWidgetFilter(go, point) || !IsVisibleThroughPanels(point, go))
            return false;
        scratchHit.hitDepth = 0;
        scratchHit.physicsHit = physicsHit;
        scratchHit.hitPoint = point;
        scratchHit.hitObject = go;
        TakeHit(ref scratchHit, in3D);
        return true;
    }

    // --- Queries ---------------------------------------------------------------------------------

    public static GameObject GetFocusTarget()
    {
        return focusTarget;
    }

    public static void SetFocusTarget(GameObject go)
    {
        RequestFocusChange(go, inputScheme);
    }

    public static bool IsPointedAt(GameObject go)
    {
        if (inputScheme == UIInputScheme.Mouse)
            return go == rayHitObject;
        if (inputScheme == UIInputScheme.Controller)
            return go == focusTarget;
        return false;
    }

    public static bool IsPressedByAnyPointer(GameObject go)
    {
        for (int i = 0; i < mousePointers.Length; ++i)
            if (mousePointers[i].pressTarget == go)
                return true;
        foreach (KeyValuePair<int, MouseOrTouch> t in touchPointers)
            if (t.Value.pressTarget == go)
                return true;
        return controllerPointer.pressTarget == go;
    }

    public static int CountPressingPointers()
    {
        return CountPointers(false);
    }

    public static int CountDraggingPointers()
    {
        return CountPointers(true);
    }

    // Pointers (touches, mouse buttons, the controller) with a press target, or with a drag target.
    static int CountPointers(bool dragging)
    {
        int n = 0;
        foreach (MouseOrTouch p in mousePointers)
            if ((dragging ? p.dragTarget : p.pressTarget) != null)
                ++n;
        foreach (KeyValuePair<int, MouseOrTouch> t in touchPointers)
            if ((dragging ? t.Value.dragTarget : t.Value.pressTarget) != null)
                ++n;
        if ((dragging ? controllerPointer.dragTarget : controllerPointer.pressTarget) != null)
            ++n;
        return n;
    }

    public static Ray GetActivePointerRay()
    {
        if (activeRayCamera == null || activePointer == null)
            return new Ray();
        return activeRayCamera.ScreenPointToRay(activePointer.position);
    }

    public static MouseOrTouch GetMousePointer(int button)
    {
        return mousePointers[button];
    }

    public static MouseOrTouch GetTouchPointer(int id)
    {
        if (id < 0)
            return mousePointers[-1 - id];
        MouseOrTouch pointer;
        if (!touchPointers.TryGetValue(id, out pointer))
        {
            pointer = new MouseOrTouch();
            pointer.isNew = true;
            touchPointers[id] = pointer;
        }
        return pointer;
    }

    public static void ForgetTouchPointer(int id)
    {
        touchPointers.Remove(id);
    }

    // --- Delivery --------------------------------------------------------------------------------

    // Sends one notification to the target (and a copy to the catch-all receiver). One sent from
    // inside a receiver is dropped, not queued.
    public static void SendNotification(GameObject target, string name, object argument)
    {
        if (notifyInProgress)
            return;
        notifyInProgress = true;
        try
        {
            if (target != null && UIToolbox.IsObjectActive(target))
            {
                target.SendMessage(name, argument, SendMessageOptions.DontRequireReceiver);
                if (catchAllReceiver != null && catchAllReceiver != target)
                    catchAllReceiver.SendMessage(name, argument, SendMessageOptions.DontRequireReceiver);
            }
        }
        finally
        {
            notifyInProgress = false;
        }
    }

    public void SetTooltipVisible(bool visible)
    {
        tooltipDueTime = 0.0f;
        SendNotification(tooltipTarget, "OnTooltipToggled", visible);
        if (!visible)
            tooltipTarget = null;
    }

    void HideShownTooltip()
    {
        if (tooltipTarget != null)
            SetTooltipVisible(false);
    }

    // --- Focus -----------------------------------------------------------------------------------

    public static void RequestFocusChange(GameObject go, UIInputScheme scheme)
    {
        if (pendingFocusTarget != null)
        {
            pendingFocusTarget = go;
            return;
        }
        if (go == focusTarget)
            return;
        pendingFocusTarget = go;
        pendingFocusScheme = scheme;
        if (eventCameras.count == 0)
            return;
        UICamera runner = go != null ? FindEventCameraForLayer(go.layer) : eventCameras.items[0];
        if (runner != null)
            runner.StartCoroutine(runner.ChangeFocusAtFrameEnd(focusChangesOverridden));
    }

    IEnumerator ChangeFocusAtFrameEnd(int overriddenAtRequest)
    {
        yield return new WaitForEndOfFrame();
        // A release in the same frame already set the focus; its assignment stands.
        if (overriddenAtRequest != focusChangesOverridden)
            yield break;
        SendNotification(focusTarget, "OnFocusChanged", false);
        focusTarget = pendingFocusTarget;
        pendingFocusTarget = null;
        if (focusTarget != null)
        {
            activeEventCamera = this;
            activeRayCamera = GetOwnCamera();
            inputScheme = pendingFocusScheme;
            textInputFocused = HasTextInput(focusTarget);
            SendNotification(focusTarget, "OnFocusChanged", true);
            activeEventCamera = null;
        }
        else
            textInputFocused = false;
    }

    // A focused text input takes the arrow keys for its caret, not for navigation.
    static bool HasTextInput(GameObject go)
    {
        return go.GetComponent<UITextInput>() != null;
    }

    // --- Frame -----------------------------------------------------------------------------------

    public void Update()
    {
        if (!IsPrimary())
            return;
        activeEventCamera = this;
        if (touchEnabled)
            ProcessTouches();
        else if (mouseEnabled)
            ProcessMouse();
        if (extraInputHook != null)
            extraInputHook();
        if (mouseEnabled && focusTarget != null)
        {
            if (backKeyA != 0 && Input.GetKeyDown((KeyCode)backKeyA))
            {
                inputScheme = UIInputScheme.Controller;
                activeKey = backKeyA;
                SetFocusTarget(null);
            }
            else if (backKeyB != 0 && Input.GetKeyDown((KeyCode)backKeyB))
            {
                inputScheme = UIInputScheme.Controller;
                activeKey = backKeyB;
                SetFocusTarget(null);
            }
        }
        if (focusTarget == null)
            textInputFocused = false;
        else
            ProcessKeys();
        if (mouseEnabled && hoverTarget != null)
        {
            float wheel = wheelAxisName.Length != 0 ? Input.GetAxis(wheelAxisName) : 0.0f;
            if (wheel != 0.0f)
                SendNotification(hoverTarget, "OnWheelScrolled", wheel);
            if (tooltipsEnabled && tooltipDueTime != 0.0f &&
                (tooltipDueTime < UIRealTime.GetTime() || Input.GetKey((KeyCode)kKeyRightShift) || Input.GetKey((KeyCode)kKeyLeftShift)))
            {
                tooltipTarget = hoverTarget;
                SetTooltipVisible(true);
            }
        }
        activeEventCamera = null;
    }

    // The object under a screen position, else the fallback target, else the catch-all receiver.
    static GameObject TargetAt(Vector2 position)
    {
        if (!CastPointer(position))
            rayHitObject = fallbackTarget;
        if (rayHitObject == null)
            rayHitObject = catchAllReceiver;
        return rayHitObject;
    }

    void ProcessMouse()
    {
        Vector3 mouse = Input.mousePosition;
        lastPointerPosition = new Vector2(mouse.x, mouse.y);
        MouseOrTouch first = mousePointers[0];
        first.delta = lastPointerPosition - first.position;
        first.position = lastPointerPosition;
        bool moved = first.delta.sqrMagnitude > 0.001f;
        for (int i = 1; i < 3; ++i)
        {
            mousePointers[i].position = first.position;
            mousePointers[i].delta = first.delta;
        }
        bool justPressed = false, held = false;
        for (int b = 0; b < 3; ++b)
        {
            if (Input.GetMouseButtonDown(b))
            {
                inputScheme = UIInputScheme.Mouse;
                justPressed = true;
                held = true;
            }
            else if (Input.GetMouseButton(b))
            {
                inputScheme = UIInputScheme.Mouse;
                held = true;
            }
        }
        float now = UIRealTime.GetTime();
        if (held || moved || nextHoverRaycastTime < now)
        {
            nextHoverRaycastTime = now + kHoverRaycastSeconds;
            GameObject target = TargetAt(lastPointerPosition);
            for (int i = 0; i < 3; ++i)
                mousePointers[i].currentTarget = target;
        }
        bool changed = first.previousTarget != first.currentTarget;
        if (changed)
            inputScheme = UIInputScheme.Mouse;
        if (held)
            tooltipDueTime = 0.0f;
        else if (moved && (!tooltipPersists || changed))
        {
            if (tooltipDueTime != 0.0f)
                tooltipDueTime = now + tooltipWaitTime;
            else if (tooltipTarget != null)
                SetTooltipVisible(false);
        }
        if ((justPressed || !held) && hoverTarget != null && changed)
        {
            inputScheme = UIInputScheme.Mouse;
            HideShownTooltip();
            SendNotification(hoverTarget, "OnHoverChanged", false);
            hoverTarget = null;
        }
        for (int b = 0; b < 3; ++b)
        {
            bool pressed = Input.GetMouseButtonDown(b);
            bool released = Input.GetMouseButtonUp(b);
            if (pressed || released)
                inputScheme = UIInputScheme.Mouse;
            MouseOrTouch p = mousePointers[b];
            activePointer = p;
            activePointerId = -1 - b;
            activeKey = kMouseKey0 + b;
            if (pressed)
                p.pressCamera = activeRayCamera;
            else if (p.pressTarget != null)
                activeRayCamera = p.pressCamera;
            PointerStep(pressed, released);
            activeKey = 0;
        }
        activePointer = null;
        if (!held && changed)
        {
            inputScheme = UIInputScheme.Mouse;
            tooltipDueTime = now + tooltipWaitTime;
            hoverTarget = first.currentTarget;
            SendNotification(hoverTarget, "OnHoverChanged", true);
        }
        first.previousTarget = first.currentTarget;
        mousePointers[1].previousTarget = first.currentTarget;
        mousePointers[2].previousTarget = first.currentTarget;
    }

    void ProcessTouches()
    {
        inputScheme = UIInputScheme.Touch;
        Touch[] touches = Input.touches;
        for (int i = 0; i < touches.Length; ++i)
        {
            Touch touch = touches[i];
            activePointerId = multiTouchEnabled ? touch.fingerId : 1;
            MouseOrTouch p = GetTouchPointer(activePointerId);
            activePointer = p;
            bool pressed = touch.phase == TouchPhase.Began || p.isNew;
            bool released = touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled;
            p.isNew = false;
            p.delta = pressed ? Vector2.zero : touch.position - p.position;
            p.position = touch.position;
            GameObject target = TargetAt(p.position);
            p.previousTarget = p.currentTarget;
            p.currentTarget = target;
            lastPointerPosition = p.position;
            if (pressed)
                p.pressCamera = activeRayCamera;
            else if (p.pressTarget != null)
                activeRayCamera = p.pressCamera;
            if (touch.tapCount > 1)
                p.lastClickTime = UIRealTime.GetTime();
            PointerStep(pressed, released);
            if (released)
                ForgetTouchPointer(activePointerId);
            p.previousTarget = null;
            activePointer = null;
            if (!multiTouchEnabled)
                break;
        }
        if (touches.Length == 0 && mouseEnabled)
            ProcessMouse();
    }

    void ProcessKeys()
    {
        activePointerId = kControllerPointerId;
        activePointer = controllerPointer;
        bool down = false, up = false;
        if (confirmKeyA != 0 && Input.GetKeyDown((KeyCode)confirmKeyA))
        {
            down = true;
            activeKey = confirmKeyA;
        }
        if (confirmKeyB != 0 && Input.GetKeyDown((KeyCode)confirmKeyB))
        {
            down = true;
            activeKey = confirmKeyB;
        }
        if (confirmKeyA != 0 && Input.GetKeyUp((KeyCode)confirmKeyA))
        {
            up = true;
            activeKey = confirmKeyA;
        }
        if (confirmKeyB != 0 && Input.GetKeyUp((KeyCode)confirmKeyB))
        {
            up = true;
            activeKey = confirmKeyB;
        }
        if (down || up)
        {
            inputScheme = UIInputScheme.Controller;
            controllerPointer.previousTarget = controllerPointer.currentTarget;
            controllerPointer.currentTarget = focusTarget;
            PointerStep(down, up);
            controllerPointer.previousTarget = null;
        }
        int vertical = 0, horizontal = 0;
        if (keyboardEnabled)
        {
            if (textInputFocused)
            {
                vertical += ReadKeyDirection(kKeyUp, kKeyDown);
                horizontal += ReadKeyDirection(kKeyRight, kKeyLeft);
            }
            else
            {
                vertical += ReadKeyDirection(kKeyW, kKeyUp, kKeyS, kKeyDown);
                horizontal += ReadKeyDirection(kKeyD, kKeyRight, kKeyA, kKeyLeft);
            }
        }
        if (controllerEnabled)
        {
            if (upDownAxisName.Length != 0)
                vertical += ReadKeyDirection(upDownAxisName);
            if (leftRightAxisName.Length != 0)
                horizontal += ReadKeyDirection(leftRightAxisName);
        }
        if (vertical != 0)
        {
            inputScheme = UIInputScheme.Controller;
            SendNotification(focusTarget, "OnNavigationKey", (KeyCode)(vertical > 0 ? kKeyUp : kKeyDown));
        }
        if (horizontal != 0)
        {
            inputScheme = UIInputScheme.Controller;
            SendNotification(focusTarget, "OnNavigationKey", (KeyCode)(horizontal > 0 ? kKeyRight : kKeyLeft));
        }
        if (keyboardEnabled && Input.GetKeyDown((KeyCode)kKeyTab))
        {
            activeKey = kKeyTab;
            inputScheme = UIInputScheme.Controller;
            SendNotification(focusTarget, "OnNavigationKey", (KeyCode)kKeyTab);
        }
        if (backKeyA != 0 && Input.GetKeyDown((KeyCode)backKeyA))
        {
            activeKey = backKeyA;
            inputScheme = UIInputScheme.Controller;
            SendNotification(focusTarget, "OnNavigationKey", (KeyCode)kKeyEscape);
        }
        if (backKeyB != 0 && Input.GetKeyDown((KeyCode)backKeyB))
        {
            activeKey = backKeyB;
            inputScheme = UIInputScheme.Controller;
            SendNotification(focusTarget, "OnNavigationKey", (KeyCode)kKeyEscape);
        }
        activePointer = null;
        activeKey = 0;
    }

    public static int ReadKeyDirection(int upKey, int downKey)
    {
        if (Input.GetKeyDown((KeyCode)upKey))
            return 1;
        if (Input.GetKeyDown((KeyCode)downKey))
            return -1;
        return 0;
    }

    public static int ReadKeyDirection(int upKey1, int upKey2, int downKey1, int downKey2)
    {
        if (Input.GetKeyDown((KeyCode)upKey1) || Input.GetKeyDown((KeyCode)upKey2))
            return 1;
        if (Input.GetKeyDown((KeyCode)downKey1) || Input.GetKeyDown((KeyCode)downKey2))
            return -1;
        return 0;
    }

    // Axes repeat a step every 0.25 s while held beyond three quarters; both axes share the time.
    public static int ReadKeyDirection(string axis)
    {
        float now = UIRealTime.GetTime();
        if (!(nextAxisRepeatTime < now) || string.IsNullOrEmpty(axis))
            return 0;
        float value = Input.GetAxis(axis);
        if (value > kAxisThreshold)
        {
            nextAxisRepeatTime = now + kAxisRepeatSeconds;
            return 1;
        }
        if (value < -kAxisThreshold)
        {
            nextAxisRepeatTime = now + kAxisRepeatSeconds;
            return -1;
        }
        return 0;
    }

    // --- Pointer step ----------------------------------------------------------------------------

    void PointerStep(bool pressed, bool released)
    {
        MouseOrTouch p = activePointer;
        bool mouse = inputScheme == UIInputScheme.Mouse;
        float drag = mouse ? mouseDragDistance : touchDragDistance;
        float click = mouse ? mouseClickDistance : touchClickDistance;
        float dragSq = drag * drag, clickSq = click * click;
        if (pressed)
        {
            HideShownTooltip();
            p.pressActive = true;
            SendNotification(p.pressTarget, "OnPressChanged", false);
            p.pressTarget = p.currentTarget;
            p.dragTarget = p.currentTarget;
            p.clickMode = UIClickMode.IfStill;
            p.accumulatedDelta = Vector2.zero;
            p.dragActive = false;
            SendNotification(p.pressTarget, "OnPressChanged", true);
            if (p.pressTarget != focusTarget)
            {
                HideShownTooltip();
                inputScheme = UIInputScheme.Touch;
                SetFocusTarget(p.pressTarget);
            }
        }
        else if (p.pressTarget != null && (p.delta.sqrMagnitude != 0.0f || p.currentTarget != p.previousTarget))
        {
            p.accumulatedDelta += p.delta;
            float travel = p.accumulatedDelta.sqrMagnitude;
            bool justStarted = false;
            if (!p.dragActive && p.previousTarget != p.currentTarget)
            {
                p.dragActive = true;
                p.delta = p.accumulatedDelta;
                dragNotifying = true;
                SendNotification(p.dragTarget, "OnDragBegan", null);
                SendNotification(p.previousTarget, "OnDragEntered", p.dragTarget);
                dragNotifying = false;
            }
            else if (!p.dragActive && travel > dragSq)
            {
                justStarted = true;
                p.dragActive = true;
                p.delta = p.accumulatedDelta;
            }
            if (p.dragActive)
            {
                HideShownTooltip();
                dragNotifying = true;
                bool wasNever = p.clickMode == UIClickMode.Never;
                if (justStarted)
                {
                    SendNotification(p.dragTarget, "OnDragBegan", null);
                    SendNotification(p.currentTarget, "OnDragEntered", p.dragTarget);
                }
                else if (p.previousTarget != p.currentTarget)
                {
                    SendNotification(p.previousTarget, "OnDragExited", p.dragTarget);
                    SendNotification(p.currentTarget, "OnDragEntered", p.dragTarget);
                }
                SendNotification(p.dragTarget, "OnDragMoved", p.delta);
                p.previousTarget = p.currentTarget;
                dragNotifying = false;
                if (wasNever)
                    p.clickMode = UIClickMode.Never;
                else if (p.clickMode == UIClickMode.IfStill && travel > clickSq)
                    p.clickMode = UIClickMode.Never;
            }
        }
        if (released)
        {
            p.pressActive = false;
            HideShownTooltip();
            if (p.pressTarget != null)
            {
                if (p.dragActive)
                {
                    SendNotification(p.previousTarget, "OnDragExited", p.dragTarget);
                    SendNotification(p.dragTarget, "OnDragEnded", null);
                }
                SendNotification(p.pressTarget, "OnPressChanged", false);
                if (mouse)
                    SendNotification(p.currentTarget, "OnHoverChanged", true);
                hoverTarget = p.currentTarget;
                bool qualifies = p.dragTarget == p.currentTarget ||
                                 (inputScheme != UIInputScheme.Controller && p.clickMode != UIClickMode.Never &&
                                  p.accumulatedDelta.sqrMagnitude < dragSq);
                if (qualifies)
                {
                    pendingFocusTarget = null;
                    ++focusChangesOverridden;
                    if (focusTarget != p.pressTarget)
                    {
                        focusTarget = p.pressTarget;
                        SendNotification(focusTarget, "OnFocusChanged", true);
                    }
                    if (p.clickMode != UIClickMode.Never && p.pressTarget == p.currentTarget)
                    {
                        float now = UIRealTime.GetTime();
                        SendNotification(p.pressTarget, "OnClicked", null);
                        if (p.lastClickTime + kDoubleClickSeconds > now)
                            SendNotification(p.pressTarget, "OnDoubleClicked", null);
                        p.lastClickTime = now;
                    }
                }
                else if (p.dragActive)
                    SendNotification(p.currentTarget, "OnDropReceived", p.dragTarget);
            }
            p.dragActive = false;
            p.pressTarget = null;
            p.dragTarget = null;
        }
    }

    // Ends every press without a click: what an interruption of input (the application paused)
    // leaves of the pointers.
    public void ReleaseAllPointers()
    {
        MouseOrTouch remembered = activePointer;
        if (touchEnabled)
        {
            releasedTouchIds.Clear();
            foreach (KeyValuePair<int, MouseOrTouch> t in touchPointers)
                if (t.Value.pressTarget != null)
                    releasedTouchIds.Add(t.Key);
            for (int i = 0; i < releasedTouchIds.Count; ++i)
            {
                MouseOrTouch p = touchPointers[releasedTouchIds[i]];
                activePointer = p;
                activePointerId = releasedTouchIds[i];
                inputScheme = UIInputScheme.Touch;
                p.clickMode = UIClickMode.Never;
                // A touch's previous object is cleared after each of its steps; without it set
                // again the release would read as a move onto the object, a drag and a drop.
                p.previousTarget = p.currentTarget;
                PointerStep(false, true);
                p.previousTarget = null;
            }
            for (int i = 0; i < releasedTouchIds.Count; ++i)
                ForgetTouchPointer(releasedTouchIds[i]);
        }
        if (mouseEnabled)
        {
            for (int b = 0; b < 3; ++b)
            {
                MouseOrTouch p = mousePointers[b];
                if (p.pressTarget == null)
                    continue;
                activePointer = p;
                activePointerId = -1 - b;
                activeKey = kMouseKey0 + b;
                inputScheme = UIInputScheme.Mouse;
                p.clickMode = UIClickMode.Never;
                PointerStep(false, true);
            }
        }
        if (controllerEnabled && controllerPointer.pressTarget != null)
        {
            activePointer = controllerPointer;
            activePointerId = kControllerPointerId;
            inputScheme = UIInputScheme.Controller;
            controllerPointer.previousTarget = controllerPointer.currentTarget;
            controllerPointer.currentTarget = focusTarget;
            controllerPointer.clickMode = UIClickMode.Never;
            PointerStep(false, true);
            controllerPointer.previousTarget = null;
        }
        activePointer = remembered;
    }
}
