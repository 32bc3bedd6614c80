using OrbelEngine;

// Forwards chosen notifications of its object, with their arguments, to another object, so that
// a collider on one object can drive the handlers on another. A relay aimed at its own object, or
// relays aimed at each other, would resend for ever: while one relay forwards, it forwards
// nothing more, with one warning.
public class UIEventRelay : MonoBehaviour
{
    public GameObject relayTarget;
    public bool hover;
    public bool press;
    public bool click;
    public bool doubleClick;
    public bool select;
    public bool drag;
    public bool drop;
    public bool submit;
    public bool scroll;
    [System.NonSerialized] bool m_Forwarding;
    [System.NonSerialized] bool m_LoopWarned;

    void Forward(bool flag, string notification, object argument)
    {
        if (!flag || relayTarget == null)
            return;
        if (m_Forwarding)
        {
            if (!m_LoopWarned)
            {
                m_LoopWarned = true;
                Debug.LogWarning(ToolkitTexts.RelayLoop + notification, this);
            }
            return;
        }
        m_Forwarding = true;
        try
        {
            relayTarget.SendMessage(notification, argument, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            m_Forwarding = false;
        }
    }

    public void OnHoverChanged(bool over) { Forward(hover, "OnHoverChanged", over); }
    public void OnPressChanged(bool pressed) { Forward(press, "OnPressChanged", pressed); }
    public void OnClicked() { Forward(click, "OnClicked", null); }
    public void OnDoubleClicked() { Forward(doubleClick, "OnDoubleClicked", null); }
    public void OnFocusChanged(bool selected) { Forward(select, "OnFocusChanged", selected); }
    public void OnDragMoved(Vector2 delta) { Forward(drag, "OnDragMoved", delta); }
    public void OnDropReceived(GameObject dropped) { Forward(drop, "OnDropReceived", dropped); }
    public void OnSubmitted() { Forward(submit, ToolkitTexts.SubmitNotification, null); }
    public void OnWheelScrolled(float delta) { Forward(scroll, "OnWheelScrolled", delta); }
}
