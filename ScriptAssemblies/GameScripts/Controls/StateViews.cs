using OrbelEngine;

// The texts of the state views and the example.
public static class StateViewTexts
{
    public const string NoJoystick = "The joystick state view finds no joystick on its object; destroying it.";
    public const string NoButton = "The button state view finds no button on its object; destroying it.";
    public const string NoPad = "The direction pad state view finds no pad on its object; destroying it.";
    public const string DemoPressed = "TouchControlDemo: button pressed at frame ";
    public const string DemoReleased = "TouchControlDemo: button released at frame ";
    public const string DemoJoystick = "Joystick ";
    public const string DemoButtonPressed = "Button pressed";
    public const string DemoButtonUp = "Button up";
    public const string DemoPad = "Pad ";
    public const string DemoPadNone = "nothing held";
}

// A joystick's outputs copied every frame, for other behaviours to read.
public class JoystickStateView : MonoBehaviour
{
    public VCAnalogJoystickBase joystick;
    public float axisX;
    public float axisY;
    public float rawAxisX;
    public float rawAxisY;
    public int tapCount;

    void Start()
    {
        if (joystick == null)
            joystick = GetComponent<VCAnalogJoystickBase>();
        if (joystick == null)
            TouchControlUtil.FailAndDestroy(gameObject, StateViewTexts.NoJoystick);
    }

    void Update()
    {
        if (joystick == null)
            return;
        axisX = joystick.AxisX;
        axisY = joystick.AxisY;
        rawAxisX = joystick.RawAxisX;
        rawAxisY = joystick.RawAxisY;
        tapCount = joystick.TapCount;
    }
}

// A button's outputs copied every frame.
public class ButtonStateView : MonoBehaviour
{
    public VCButtonBase button;
    public bool pressed;
    public bool forced;
    public float holdTime;

    void Start()
    {
        if (button == null)
            button = GetComponent<VCButtonBase>();
        if (button == null)
            TouchControlUtil.FailAndDestroy(gameObject, StateViewTexts.NoButton);
    }

    void Update()
    {
        if (button == null)
            return;
        pressed = button.IsPressed();
        forced = button.IsForced();
        holdTime = button.HoldTime;
    }
}

// A direction pad's four directions copied every frame.
public class DirectionPadStateView : MonoBehaviour
{
    public DirectionPadBase pad;
    public bool up;
    public bool down;
    public bool left;
    public bool right;

    void Start()
    {
        if (pad == null)
            pad = GetComponent<DirectionPadBase>();
        if (pad == null)
            TouchControlUtil.FailAndDestroy(gameObject, StateViewTexts.NoPad);
    }

    void Update()
    {
        if (pad == null)
            return;
        up = pad.UpPressed;
        down = pad.DownPressed;
        left = pad.LeftPressed;
        right = pad.RightPressed;
    }
}

// An example of the controls at work: a pad and a joystick move the target, a button held feeds
// the target's particles (50 a second for each second held, 150 after a double tap on the
// joystick), the button's presses and releases are logged with their frame, and the GUI shows a
// line for each control it finds: the joystick's two axes, the button's state, the pad's four
// directions or that none is held.
public class TouchControlDemo : MonoBehaviour
{
    public const string PadName = "DemoPad";
    public const string JoystickName = "DemoStick";
    public const string ButtonName = "DemoButton";

    public GameObject target;
    public float speed = 5.0f;

    void Update()
    {
        float step = speed * Time.deltaTime;
        DirectionPadBase pad = DirectionPadBase.GetInstance(PadName);
        VCAnalogJoystickBase joystick = VCAnalogJoystickBase.GetInstance(JoystickName);
        VCButtonBase button = VCButtonBase.GetInstance(ButtonName);
        if (target != null && pad != null)
        {
            Transform t = target.transform;
            if (pad.LeftPressed)
                t.Translate(-step, 0.0f, 0.0f);
            if (pad.RightPressed)
                t.Translate(step, 0.0f, 0.0f);
            if (pad.UpPressed)
                t.Translate(0.0f, step, 0.0f);
            if (pad.DownPressed)
                t.Translate(0.0f, -step, 0.0f);
        }
        if (target != null && joystick != null)
            target.transform.Translate(joystick.AxisX * step, joystick.AxisY * step, 0.0f);
        if (button != null && target != null)
        {
            ParticleSystem particles = target.GetComponent<ParticleSystem>();
            if (particles != null)
            {
                particles.emissionRate = button.HoldTime * 50.0f;
                if (joystick != null && joystick.TapCount > 1)
                    particles.emissionRate = 150.0f;
            }
        }
        if (button != null)
        {
            if (button.JustPressed)
                Debug.Log(StateViewTexts.DemoPressed + Time.frameCount);
            if (button.JustReleased)
                Debug.Log(StateViewTexts.DemoReleased + Time.frameCount);
        }
    }

    // The lines the GUI shows, one for each control found by its name.
    public System.Collections.Generic.List<string> LabelTexts()
    {
        var lines = new System.Collections.Generic.List<string>();
        VCAnalogJoystickBase joystick = VCAnalogJoystickBase.GetInstance(JoystickName);
        VCButtonBase button = VCButtonBase.GetInstance(ButtonName);
        DirectionPadBase pad = DirectionPadBase.GetInstance(PadName);
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        if (joystick != null)
            lines.Add(StateViewTexts.DemoJoystick + joystick.AxisX.ToString("0.00", invariant) + ", " + joystick.AxisY.ToString("0.00", invariant));
        if (button != null)
            lines.Add(button.IsPressed() ? StateViewTexts.DemoButtonPressed : StateViewTexts.DemoButtonUp);
        if (pad != null)
        {
            string held = pad.IsPressed(0) ? StateViewTexts.DemoPadNone
                                           : (pad.UpPressed ? "up " : "") + (pad.DownPressed ? "down " : "") + (pad.LeftPressed ? "left " : "") +
                                                 (pad.RightPressed ? "right" : "");
            lines.Add(StateViewTexts.DemoPad + held.TrimEnd());
        }
        return lines;
    }

    void OnGUI()
    {
        System.Collections.Generic.List<string> lines = LabelTexts();
        for (int i = 0; i < lines.Count; ++i)
            GUI.Label(new Rect(10.0f, 10.0f + 24.0f * i, 400.0f, 24.0f), lines[i]);
    }
}
