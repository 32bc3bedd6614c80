using OrbelEngine;

// An event camera: a camera whose layers the toolkit's input reaches. Every enabled one is in the
// class-wide list, highest camera depth first; panels ask it which camera draws their layer.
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

    Camera ownCamera;

    public static BetterList<UICamera> eventCameras = new BetterList<UICamera>();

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

    public void OnEnable()
    {
        eventCameras.Add(this);
        eventCameras.Sort(CompareByCameraDepth);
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
    }
}
