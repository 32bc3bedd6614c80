using System.Collections.Generic;
using OrbelEngine;

// The texts the touch controls log, and the suffix that tells apart two controls of one name.
public static class TouchControlTexts
{
    public const string SecondManager = "A second TouchController was found; only one may run in a scene. Destroying this one.";
    public const string NoFreeRecord = "TouchController: more fingers than touch records; the extra touches are ignored.";
    public const string NoManager = "No TouchController in the scene; adding one to ";
    public const string NoMovingPart = "The joystick has no moving part; destroying it.";
    public const string BadDeadZone = "The joystick's dead zone must be smaller than its full scale on both axes; destroying it.";
    public const string NameSuffix = "_2";
    public const string Renamed = "A touch control of that name exists already; this one is now called ";
    public const string NoUpOrDownObject = "The button has neither an up nor a down object; using its own game object.";
    public const string NoCollider = "The button has no collider to be touched on; destroying it.";
    public const string PadNeedsFixedOrigin = "A direction pad follows this joystick best when its origin is at the moving part.";
    public const string ButtonNowDriven = "The direction pad drives this button from its joystick now: ";
    // The pad's buttons as ButtonNowDriven names them, in the order left, right, up, down.
    public static readonly string[] PadButtonNames = { "left", "right", "up", "down" };
}

// One tracked finger, as the manager keeps it for the controls.
public class TouchRecord
{
    public const int Began = 0;
    public const int Moved = 1;
    public const int Stationary = 2;
    public const int Ended = 3;
    public const int Canceled = 4;

    public int fingerId = -1;
    public int phase = Canceled;
    public Vector2 position;
    public Vector2 delta;
    public bool updated;

    public bool IsActive { get { return phase == Began || phase == Moved || phase == Stationary; } }

    public void Assign(Touch touch)
    {
        fingerId = touch.fingerId;
        position = touch.position;
        delta = touch.deltaPosition;
        phase = (int)touch.phase;
        updated = true;
    }

    public void Release()
    {
        fingerId = -1;
        phase = Ended;
        position = Vector2.zero;
        delta = Vector2.zero;
        updated = false;
    }
}

// The one manager of a scene: copies the engine's touches into five records each frame; the
// controls read only these records.
public class TouchController : MonoBehaviour
{
    public const int RecordCount = 5;

    public List<TouchRecord> records;
    List<TouchRecord> activeTouches;
    public bool multiTouch = true;
    public bool recordsChanged;

    static TouchController s_Instance;
    public static TouchController Instance { get { return s_Instance; } }

    void Awake()
    {
        Initialise();
    }

    // Sets up the records at once, so a control that adds the manager can read them in its own
    // first step.
    public void Initialise()
    {
        if (records != null)
            return;
        useGUILayout = false;
        if (s_Instance != null && s_Instance != this)
        {
            TouchControlUtil.FailAndDestroy(gameObject, TouchControlTexts.SecondManager);
            return;
        }
        s_Instance = this;
        records = new List<TouchRecord>(RecordCount);
        for (int i = 0; i < RecordCount; i++)
            records.Add(new TouchRecord());
    }

    void Update()
    {
        UpdateTouches();
    }

    void OnDestroy()
    {
        if (s_Instance == this)
            ClearInstance();
    }

    public void UpdateTouches()
    {
        if (records == null)
            return;
        Input.multiTouchEnabled = multiTouch;
        Touch[] touches = Input.touches;
        bool warned = false;
        foreach (Touch touch in touches)
        {
            TouchRecord record = FindTouch(touch.fingerId);
            if (record != null)
            {
                record.updated = true;
                record.delta = touch.position - record.position;
                record.position = touch.position;
                record.phase = (int)touch.phase;
                continue;
            }
            record = FindTouch(-1);
            if (record == null)
            {
                if (!warned)
                    Debug.LogWarning(TouchControlTexts.NoFreeRecord);
                warned = true;
                continue;
            }
            record.Assign(touch);
        }
        foreach (TouchRecord record in records)
        {
            if (!record.updated)
                record.Release();
            else
                record.updated = false;
        }
        recordsChanged = true;
    }

    public List<TouchRecord> GetActiveTouches()
    {
        if (activeTouches == null)
            activeTouches = new List<TouchRecord>(RecordCount);
        if (recordsChanged && records != null)
        {
            activeTouches.Clear();
            foreach (TouchRecord record in records)
                if (record.IsActive)
                    activeTouches.Add(record);
        }
        return activeTouches;
    }

    public TouchRecord FindTouch(int fingerId)
    {
        if (records == null)
            return null;
        foreach (TouchRecord record in records)
            if (record.fingerId == fingerId)
                return record;
        return null;
    }

    public static void ClearInstance()
    {
        s_Instance = null;
    }
}

// What the controls share.
public static class TouchControlUtil
{
    // +1 for zero, -0 and NaN as for positive numbers.
    public static float Sign(float x)
    {
        return x < 0.0f ? -1.0f : 1.0f;
    }

    // The first camera, in the engine's listing order, whose culling mask sees the object's layer.
    public static Camera FindCameraForLayer(GameObject o)
    {
        int bit = 1 << o.layer;
        foreach (Object found in Object.FindObjectsOfType(typeof(Camera)))
        {
            Camera camera = found as Camera;
            if (camera != null && (camera.cullingMask & bit) != 0)
                return camera;
        }
        return null;
    }

    public static void ScaleRectAroundCenter(ref Rect rect, float sx, float sy)
    {
        Vector2 center = rect.center;
        rect.width *= sx;
        rect.height *= sy;
        rect.center = center;
    }

    public static void FailAndDestroy(GameObject o, string message)
    {
        Debug.LogError(message);
        TouchController manager = TouchController.Instance;
        if (manager != null && manager.gameObject == o)
            TouchController.ClearInstance();
        Object.Destroy(o);
    }

    // The new manager sets itself up as it is added.
    public static TouchController EnsureManager(GameObject o)
    {
        TouchController manager = o.AddComponent<TouchController>();
        if (manager != null)
            manager.Initialise();
        return manager;
    }

    // Logs the warning and adds a manager to the object when the scene has none.
    public static void RequireManager(GameObject o)
    {
        if (TouchController.Instance != null)
            return;
        Debug.LogWarning(TouchControlTexts.NoManager + o.name);
        EnsureManager(o);
    }

    public static bool IsObjectActive(GameObject o)
    {
        return o.activeSelf;
    }

    public static void SetObjectActive(GameObject o, bool active)
    {
        o.SetActive(active);
    }

    // Enters the control under its name: an empty name is not entered; entries of destroyed
    // controls are dropped; a name that is taken gets the suffix (again while still taken), with
    // a warning. Answers the name the control is entered under.
    public static string Register<T>(ref Dictionary<string, T> registry, string name, T control) where T : Object
    {
        if (string.IsNullOrEmpty(name))
            return name;
        if (registry == null)
            registry = new Dictionary<string, T>();
        T existing;
        while (registry.TryGetValue(name, out existing))
        {
            if (existing == null)
            {
                registry.Remove(name);
                continue;
            }
            name += TouchControlTexts.NameSuffix;
            Debug.LogWarning(TouchControlTexts.Renamed + name);
        }
        registry[name] = control;
        return name;
    }

    public static T Find<T>(Dictionary<string, T> registry, string name) where T : Object
    {
        T found;
        if (registry == null || name == null || !registry.TryGetValue(name, out found))
            return null;
        return found;
    }
}
