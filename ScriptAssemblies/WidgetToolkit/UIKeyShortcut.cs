using OrbelEngine;

// Binds a key, with an optional modifier, to its object: the key either presses and clicks the
// object as a touch would, or selects it (to focus a text field, say). The click is sent only
// for a release that follows a press this component saw.
public class UIKeyShortcut : MonoBehaviour
{
    public enum Modifier { None = 0, Shift = 1, Control = 2, Alt = 3 }
    public enum Action { PressAndClick = 0, Select = 1 }

    const int kRightShift = 303, kLeftShift = 304, kRightControl = 305, kLeftControl = 306;
    const int kRightAlt = 307, kLeftAlt = 308;

    public KeyCode keyCode = KeyCode.None;
    public Modifier modifier = Modifier.None;
    public Action action = Action.PressAndClick;
    [System.NonSerialized] public bool ignoreNextRelease;
    [System.NonSerialized] public bool isInput;
    [System.NonSerialized] public bool keyPressed;

    void Start()
    {
        UITextInput input = GetComponent<UITextInput>();
        isInput = input != null;
        if (input != null)
            UIEventCallback.Add(input.onSubmitted, HandleSubmit);
    }

    // The key that submitted the text must not select the field again on its release.
    public void HandleSubmit()
    {
        if (UICamera.activeKey == (int)keyCode && IsModifierActive())
            ignoreNextRelease = true;
    }

    static bool Held(int a, int b) { return Input.GetKey((KeyCode)a) || Input.GetKey((KeyCode)b); }

    // A modifier off its enumeration is never held.
    public bool IsModifierActive()
    {
        switch (modifier)
        {
            case Modifier.None: return true;
            case Modifier.Shift: return Held(kLeftShift, kRightShift);
            case Modifier.Control: return Held(kLeftControl, kRightControl);
            case Modifier.Alt: return Held(kLeftAlt, kRightAlt);
        }
        return false;
    }

    // A stored key code off the engine's key enumeration is ignored.
    bool IsKnownKey()
    {
        if (keyCode != m_CheckedKey)
        {
            m_CheckedKey = keyCode;
            m_KeyKnown = System.Enum.IsDefined(typeof(KeyCode), keyCode);
        }
        return m_KeyKnown;
    }

    KeyCode m_CheckedKey = KeyCode.None;
    bool m_KeyKnown;

    void Update()
    {
        if (keyCode == KeyCode.None || !IsKnownKey() || !IsModifierActive())
            return;
        if (action == Action.PressAndClick)
        {
            if (UICamera.textInputFocused)
                return;
            UICamera.activePointer = UICamera.controllerPointer;
            UICamera.inputScheme = UIInputScheme.Mouse;
            UICamera.activePointer.currentTarget = gameObject;
            if (Input.GetKeyDown(keyCode))
            {
                keyPressed = true;
                UICamera.SendNotification(gameObject, "OnPressChanged", true);
            }
            if (Input.GetKeyUp(keyCode))
            {
                UICamera.SendNotification(gameObject, "OnPressChanged", false);
                if (keyPressed)
                    UICamera.SendNotification(gameObject, "OnClicked", null);
                keyPressed = false;
            }
            UICamera.activePointer.currentTarget = null;
        }
        else if (action == Action.Select && Input.GetKeyUp(keyCode))
        {
            if (isInput)
            {
                if (!ignoreNextRelease && !UICamera.textInputFocused)
                    UICamera.SetFocusTarget(gameObject);
                ignoreNextRelease = false;
            }
            else
            {
                UICamera.SetFocusTarget(gameObject);
            }
        }
    }
}
