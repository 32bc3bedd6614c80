using System.Collections.Generic;
using OrbelEngine;

// The on-screen pad of four directions held as bits: it follows a joystick's axes, or takes its
// directions from its own inputs.
public abstract class DirectionPadBase : MonoBehaviour
{
    public const int Up = 1;
    public const int Down = 2;
    public const int Left = 4;
    public const int Right = 8;

    public string controlName;
    public VCAnalogJoystickBase joystick;
    public bool useHorizontal = true;
    public bool useVertical = true;
    public int directions;

    static Dictionary<string, DirectionPadBase> s_Registry;

    public static DirectionPadBase GetInstance(string name)
    {
        return TouchControlUtil.Find(s_Registry, name);
    }

    // Up and down, left and right; 0 for anything else.
    public static int Opposite(int direction)
    {
        switch (direction)
        {
            case Up: return Down;
            case Down: return Up;
            case Left: return Right;
            case Right: return Left;
            default: return 0;
        }
    }

    // For a direction, whether any of its bits is held; for 0, whether none is.
    public bool IsPressed(int direction)
    {
        return direction == 0 ? directions == 0 : (directions & direction) != 0;
    }

    public bool UpPressed { get { return IsPressed(Up); } }
    public bool DownPressed { get { return IsPressed(Down); } }
    public bool LeftPressed { get { return IsPressed(Left); } }
    public bool RightPressed { get { return IsPressed(Right); } }

    void Start()
    {
        Init();
    }

    void Update()
    {
        Step();
    }

    public virtual void SetPressed(int direction, bool value)
    {
        if (IsPressed(direction) == value)
            return;
        if (value)
            directions |= direction;
        else
            directions &= ~direction;
        OnDirectionChanged(direction, value);
    }

    public virtual void UpdateFromControls()
    {
    }

    public virtual void UpdateFromJoystick()
    {
        float x = joystick.AxisX, y = joystick.AxisY;
        SetPressed(Right, useHorizontal && x > 0.0f);
        SetPressed(Left, useHorizontal && x < 0.0f);
        SetPressed(Up, useVertical && y > 0.0f);
        SetPressed(Down, useVertical && y < 0.0f);
    }

    public virtual void Step()
    {
        if (joystick != null)
            UpdateFromJoystick();
        else
            UpdateFromControls();
    }

    public virtual bool Init()
    {
        useGUILayout = false;
        TouchControlUtil.RequireManager(gameObject);
        if (joystick != null && !joystick.originAtMovingPart)
            Debug.LogWarning(TouchControlTexts.PadNeedsFixedOrigin);
        controlName = TouchControlUtil.Register(ref s_Registry, controlName, this);
        return true;
    }

    public abstract void OnDirectionChanged(int direction, bool value);
}

// The pad over four buttons: pressed by touch without a joystick; with one, the pad holds its
// buttons down in the joystick's directions.
public class TouchControlVariantF : DirectionPadBase
{
    public GameObject leftObject;
    public GameObject rightObject;
    public GameObject upObject;
    public GameObject downObject;
    VCButtonBase m_Left;
    VCButtonBase m_Right;
    VCButtonBase m_Up;
    VCButtonBase m_Down;

    public VCButtonBase LeftButton { get { return m_Left; } set { m_Left = value; } }
    public VCButtonBase RightButton { get { return m_Right; } set { m_Right = value; } }
    public VCButtonBase UpButton { get { return m_Up; } set { m_Up = value; } }
    public VCButtonBase DownButton { get { return m_Down; } set { m_Down = value; } }

    static VCButtonBase ButtonOn(GameObject o)
    {
        return o != null ? o.GetComponent<VCButtonBase>() : null;
    }

    VCButtonBase ButtonFor(int direction)
    {
        switch (direction)
        {
            case Left: return m_Left;
            case Right: return m_Right;
            case Up: return m_Up;
            case Down: return m_Down;
            default: return null;
        }
    }

    public override bool Init()
    {
        if (!base.Init())
            return false;
        m_Left = ButtonOn(leftObject);
        m_Right = ButtonOn(rightObject);
        m_Up = ButtonOn(upObject);
        m_Down = ButtonOn(downObject);
        foreach (int direction in new[] { Left, Right, Up, Down })
            OnDirectionChanged(direction, false);
        if (joystick != null)
        {
            VCButtonBase[] buttons = { m_Left, m_Right, m_Up, m_Down };
            for (int i = 0; i < buttons.Length; i++)
            {
                if (buttons[i] == null || buttons[i].externallyDriven)
                    continue;
                Debug.LogWarning(TouchControlTexts.ButtonNowDriven + TouchControlTexts.PadButtonNames[i]);
                buttons[i].externallyDriven = true;
            }
        }
        return true;
    }

    static bool Held(VCButtonBase button)
    {
        return button != null && button.pressed;
    }

    public override void UpdateFromControls()
    {
        if (useHorizontal)
        {
            SetPressed(Left, Held(m_Left));
            SetPressed(Right, Held(m_Right));
        }
        if (useVertical)
        {
            SetPressed(Up, Held(m_Up));
            SetPressed(Down, Held(m_Down));
        }
    }

    public override void OnDirectionChanged(int direction, bool value)
    {
        if (joystick == null)
            return;
        VCButtonBase button = ButtonFor(direction);
        if (button != null)
            button.SetForced(value);
    }
}
