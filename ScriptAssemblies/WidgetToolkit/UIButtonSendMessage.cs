using OrbelEngine;

// Sends a named message to a target object (or to it and every object below it) on one chosen
// notification of its own object; the argument is the sender's object.
public class UIButtonSendMessage : MonoBehaviour
{
    public enum Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnDoubleClick = 5 }

    public GameObject messageTarget;
    public string messageName;
    public Trigger trigger = Trigger.OnClick;
    public bool includeChildren;
    [System.NonSerialized] public bool started;

    void Start() { started = true; }

    void OnEnable()
    {
        if (started)
            HandleHover(UICamera.IsPointedAt(gameObject));
    }

    void OnHoverChanged(bool over) { HandleHover(over); }
    void OnPressChanged(bool pressed) { HandlePress(pressed); }
    void OnFocusChanged(bool selected) { HandleSelect(selected); }
    void OnClicked() { HandleClick(); }
    void OnDoubleClicked() { HandleDoubleClick(); }

    public void HandleHover(bool over)
    {
        if (!enabled)
            return;
        if ((over && trigger == Trigger.OnMouseOver) || (!over && trigger == Trigger.OnMouseOut))
            Send();
    }

    public void HandlePress(bool pressed)
    {
        if (!enabled)
            return;
        if ((pressed && trigger == Trigger.OnPress) || (!pressed && trigger == Trigger.OnRelease))
            Send();
    }

    public void HandleSelect(bool selected)
    {
        if (!enabled)
            return;
        if (selected && UICamera.inputScheme != UIInputScheme.Controller)
            return;
        HandleHover(selected);
    }

    public void HandleClick()
    {
        if (enabled && trigger == Trigger.OnClick)
            Send();
    }

    public void HandleDoubleClick()
    {
        if (enabled && trigger == Trigger.OnDoubleClick)
            Send();
    }

    void Send()
    {
        if (string.IsNullOrEmpty(messageName))
            return;
        if (messageTarget == null)
            messageTarget = gameObject;
        if (!includeChildren)
        {
            messageTarget.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
            return;
        }
        Transform[] all = messageTarget.GetComponentsInChildren<Transform>();
        for (int i = 0; i < all.Length; ++i)
            all[i].gameObject.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
    }
}
