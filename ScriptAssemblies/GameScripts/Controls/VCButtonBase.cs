using System.Collections.Generic;
using OrbelEngine;

// The on-screen button: pressed while a finger that landed on it stays (or, as a toggle, flipped
// by each new finger), timed while held, with pressed, held and released events, and held down
// from code while forced. How it looks and how touches are tested belong to its variants.
public abstract class VCButtonBase : ColliderTouchBase
{
    public delegate void ButtonHandler(VCButtonBase button);

    public string controlName;
    public TouchRecord touch;
    public ButtonHandler heldHandler;
    public ButtonHandler pressedHandler;
    public ButtonHandler releasedHandler;
    public bool onlyNewTouches = true;
    public bool releaseWhenOutside = true;
    public bool pressAnywhere;
    public bool toggle;
    public bool externallyDriven;
    public bool pressed;
    public bool forced;
    public bool shownPressed;
    public float holdTime;
    public bool justPressed;
    public bool justReleased;

    static Dictionary<string, VCButtonBase> s_Registry;

    public bool IsPressed() { return pressed; }
    public bool IsForced() { return forced; }
    public float HoldTime { get { return holdTime; } set { holdTime = value; } }
    public TouchRecord Touch { get { return touch; } }
    public bool JustPressed { get { return justPressed; } set { justPressed = value; } }
    public bool JustReleased { get { return justReleased; } set { justReleased = value; } }

    public static VCButtonBase GetInstance(string name)
    {
        return TouchControlUtil.Find(s_Registry, name);
    }

    void Start()
    {
        Init();
    }

    void Update()
    {
        Step();
    }

    public void ForceRelease()
    {
        SetPressed(false);
    }

    public void SetForced(bool value)
    {
        forced = value;
        if (value)
            SetPressed(true);
        else
            SetPressed(!ShouldRelease());
    }

    void SetPressed(bool value)
    {
        if (value == pressed)
            return;
        pressed = value;
        if (pressed)
        {
            if (pressedHandler != null)
                pressedHandler(this);
            justPressed = true;
        }
        else
        {
            if (releasedHandler != null)
                releasedHandler(this);
            justReleased = true;
            holdTime = 0.0f;
            touch = null;
        }
    }

    bool ShouldRelease()
    {
        if (forced)
            return false;
        if (touch == null)
            return true;
        return !(touch.IsActive && (pressAnywhere || !releaseWhenOutside || HitTest(touch)));
    }

    public void Step()
    {
        justPressed = false;
        justReleased = false;
        if (!externallyDriven)
        {
            if (pressed && ShouldRelease() && !toggle)
                SetPressed(false);
            TouchController manager = TouchController.Instance;
            if ((!pressed || toggle) && manager != null && manager.records != null)
            {
                foreach (TouchRecord record in manager.records)
                {
                    if (!record.IsActive || (onlyNewTouches && record.phase != TouchRecord.Began))
                        continue;
                    if (!pressAnywhere && !HitTest(record))
                        continue;
                    touch = record;
                    SetPressed(toggle ? !pressed : true);
                }
            }
        }
        if (pressed && !justPressed)
        {
            holdTime += Time.deltaTime;
            if (heldHandler != null)
                heldHandler(this);
        }
        ApplyVisual();
    }

    public virtual void ApplyVisual()
    {
        if (pressed == shownPressed)
            return;
        shownPressed = pressed;
        UpdateVisual(pressed);
    }

    public virtual bool Init()
    {
        useGUILayout = false;
        TouchControlUtil.RequireManager(gameObject);
        shownPressed = true;
        SetPressed(false);
        holdTime = 0.0f;
        controlName = TouchControlUtil.Register(ref s_Registry, controlName, this);
        return true;
    }

    public abstract bool HitTest(TouchRecord record);
    public abstract void UpdateVisual(bool pressed);
}

// The two-state button: an up look and a down look, touched on a collider's projected bounds.
public class TouchControlVariantE : VCButtonBase
{
    public GameObject upObject;
    public GameObject downObject;
    public GameObject colliderObject;
    public Behaviour upVisual;
    public Behaviour downVisual;
    public bool requireCollider = true;

    public override bool Init()
    {
        base.Init();
        if (upObject == null && downObject == null)
        {
            Debug.LogWarning(TouchControlTexts.NoUpOrDownObject);
            upObject = gameObject;
        }
        if (colliderObject == null)
            colliderObject = upObject != null ? upObject : downObject != null ? downObject : gameObject;
        InitArea(colliderObject);
        if (requireCollider && collider == null)
        {
            TouchControlUtil.FailAndDestroy(gameObject, TouchControlTexts.NoCollider);
            return true;
        }
        FindVisuals();
        return true;
    }

    public virtual void FindVisuals()
    {
    }

    public override bool HitTest(TouchRecord record)
    {
        return HitTestScreen(record.position.x, record.position.y);
    }

    public override void UpdateVisual(bool pressed)
    {
        if (upVisual != null)
            upVisual.enabled = !pressed;
        if (downVisual != null)
            downVisual.enabled = pressed;
    }
}
