using System.Collections.Generic;
using OrbelEngine;

// The common base of the joystick and the button: the collider whose projected bounds are the
// control's touch area, and the camera that sees it.
public partial class ColliderTouchBase : MonoBehaviour
{
    public new Camera camera;
    public new Collider collider;
    public Vector3 lastScreenPoint;

    public void InitArea(GameObject o)
    {
        collider = o != null ? o.GetComponent<Collider>() : null;
        camera = o != null ? TouchControlUtil.FindCameraForLayer(o) : null;
    }

    // Whether the screen point lies within the collider's bounds as the camera projects them
    // (both edges inclusive).
    public bool HitTestScreen(float x, float y)
    {
        if (collider == null || camera == null)
            return false;
        Bounds bounds = collider.bounds;
        lastScreenPoint = camera.WorldToScreenPoint(bounds.min);
        if (x < lastScreenPoint.x || y < lastScreenPoint.y)
            return false;
        lastScreenPoint = camera.WorldToScreenPoint(bounds.max);
        return !(lastScreenPoint.x < x || lastScreenPoint.y < y);
    }
}

// The on-screen analog joystick: captures a finger's record, follows it with its knob within the
// drag radius, and gives two axes in -1..+1 shaped by a dead zone and a full scale. How it is
// drawn, where its origin lies and how touches are tested belong to its display variants.
public abstract class VCAnalogJoystickBase : ColliderTouchBase
{
    public delegate void DoubleTapHandler(VCAnalogJoystickBase joystick);

    const float kDegreesPerRadian = 57.29578f;

    public string controlName;
    public GameObject movingPart;
    public GameObject baseObject;
    public GameObject colliderObject;
    public List<Behaviour> visuals = new List<Behaviour>();
    public TouchRecord touch;
    public DoubleTapHandler doubleTapHandler;
    public bool alwaysVisible = true;
    public bool useTouchZone;
    public Vector2 touchZoneMin = new Vector2(0.0f, 0.0f);
    public Vector2 touchZoneMax = new Vector2(1.0f, 1.0f);
    public bool releaseWhenOutside;
    public bool captureAnywhere;
    public bool originAtMovingPart;
    public bool hideMovingPart;
    public bool updateLate;
    public bool exclusiveTouch;
    public float dragRadius = 50.0f;
    public float doubleTapWindow = 0.2f;
    public Vector2 axisScale = new Vector2(1.0f, 1.0f);
    public Vector2 deadZone = new Vector2(0.0f, 0.0f);
    public Vector2 fullScale = new Vector2(1.0f, 1.0f);
    public float dragRadiusSqr;
    public Vector3 restPosition;
    public Vector3 touchWorldPosition;
    public Vector2 origin;
    public bool touchActive;
    public Vector2 offset;
    public Vector2 knobOffset;
    public bool lastVisible = true;
    public bool movingPartShown = true;
    public float lastTapTime;
    public int tapCount;

    static Dictionary<string, VCAnalogJoystickBase> s_Registry;
    static readonly List<TouchRecord> s_HeldRecords = new List<TouchRecord>();

    public float AxisX { get { return ShapeAxis(offset.x / dragRadius, deadZone.x, fullScale.x); } }
    public float AxisY { get { return ShapeAxis(offset.y / dragRadius, deadZone.y, fullScale.y); } }
    public float RawAxisX { get { return offset.x / dragRadius; } }
    public float RawAxisY { get { return offset.y / dragRadius; } }
    public float AxisMagnitudeSqr() { float x = AxisX, y = AxisY; return x * x + y * y; }
    public float AxisAngleRadians() { return Mathf.Atan2(AxisY, AxisX); }
    public float AxisAngleDegrees() { return kDegreesPerRadian * Mathf.Atan2(AxisY, AxisX); }
    public bool IsTouching { get { return touch != null && touch.IsActive; } }
    public int TapCount { get { return tapCount; } set { tapCount = value; } }
    public TouchRecord Touch { get { return touch; } }

    public static VCAnalogJoystickBase GetInstance(string name)
    {
        return TouchControlUtil.Find(s_Registry, name);
    }

    public static float ShapeAxis(float value, float dead, float full)
    {
        float a = Mathf.Abs(value);
        if (a < dead)
            return 0.0f;
        if (a > full)
            return TouchControlUtil.Sign(value);
        return TouchControlUtil.Sign(value) * (a - dead) / (full - dead);
    }

    void Start()
    {
        Init();
    }

    void Update()
    {
        UpdateStep();
    }

    void LateUpdate()
    {
        LateStep();
    }

    void OnDestroy()
    {
        if (touch != null)
            s_HeldRecords.Remove(touch);
    }

    public virtual void UpdateStep()
    {
        if (!updateLate)
            Step();
    }

    public virtual void LateStep()
    {
        if (updateLate)
            Step();
    }

    public virtual bool Init()
    {
        useGUILayout = false;
        TouchControlUtil.RequireManager(gameObject);
        if (movingPart == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, TouchControlTexts.NoMovingPart);
            return false;
        }
        if (!(fullScale.x - deadZone.x > 0.0f) || !(fullScale.y - deadZone.y > 0.0f))
        {
            TouchControlUtil.FailAndDestroy(gameObject, TouchControlTexts.BadDeadZone);
            return false;
        }
        if (baseObject == null)
            baseObject = gameObject;
        if (colliderObject == null)
            colliderObject = movingPart;
        offset = Vector2.zero;
        dragRadiusSqr = dragRadius * dragRadius;
        InitArea(colliderObject);
        InitOrigin();
        tapCount = 0;
        controlName = TouchControlUtil.Register(ref s_Registry, controlName, this);
        return true;
    }

    public void Step()
    {
        if (Time.time - lastTapTime >= doubleTapWindow)
            tapCount = 0;
        if (IsTouching)
        {
            UpdateOffset();
            Vector3 knob = movingPart.transform.position;
            SetPosition(movingPart, new Vector3(restPosition.x + knobOffset.x, restPosition.y + knobOffset.y, knob.z));
            if (releaseWhenOutside && !HitTest(touch))
            {
                ReleaseTouch();
                return;
            }
        }
        else
        {
            if (touchActive)
                ReleaseTouch();
            TouchController manager = TouchController.Instance;
            if (manager != null && manager.records != null)
                ScanForTouch(manager.records);
            if (touch != null)
                OnTouchCaptured(touch);
        }
        UpdateVisibility(alwaysVisible || IsTouching, movingPartShown == hideMovingPart);
    }

    void ScanForTouch(List<TouchRecord> records)
    {
        foreach (TouchRecord record in records)
        {
            if (record.phase != TouchRecord.Began)
                continue;
            if (captureAnywhere && CaptureTouch(record))
                return;
            if (useTouchZone)
            {
                float u = record.position.x / Screen.width, v = record.position.y / Screen.height;
                if (u < touchZoneMin.x || u > touchZoneMax.x || v < touchZoneMin.y || v > touchZoneMax.y)
                    continue;
                if (CaptureTouch(record))
                    return;
            }
            if (HitTest(record) && CaptureTouch(record))
                return;
        }
    }

    bool CaptureTouch(TouchRecord record)
    {
        if (exclusiveTouch)
            foreach (TouchRecord held in s_HeldRecords)
                if (held.fingerId == record.fingerId)
                    return false;
        touch = record;
        tapCount += 1;
        if (tapCount == 1)
            lastTapTime = Time.time;
        else if (tapCount > 0 && tapCount % 2 == 0 && doubleTapHandler != null)
            doubleTapHandler(this);
        s_HeldRecords.Add(record);
        touchActive = true;
        return true;
    }

    public void ReleaseTouch()
    {
        SetPosition(movingPart, restPosition);
        offset = Vector2.zero;
        touchActive = false;
        s_HeldRecords.Remove(touch);
        touch = null;
    }

    public virtual void UpdateOffset()
    {
        offset = new Vector2((touch.position.x - origin.x) * axisScale.x, (touch.position.y - origin.y) * axisScale.y);
        if (offset.sqrMagnitude > dragRadiusSqr)
            offset = offset.normalized * dragRadius;
        knobOffset = offset;
    }

    public virtual void SetPosition(GameObject o, Vector3 position)
    {
        if (o != null)
            o.transform.position = position;
    }

    public abstract void UpdateVisibility(bool visible, bool force);
    public abstract void OnTouchCaptured(TouchRecord record);
    public abstract bool HitTest(TouchRecord record);
    public abstract void InitOrigin();
}
