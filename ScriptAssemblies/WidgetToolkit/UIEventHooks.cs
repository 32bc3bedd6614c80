using OrbelEngine;

// Per-object subscriptions to the event system's notifications: each handler, named after the
// notification it answers, calls the callback stored for it with the object the hooks sit on.
// The five argument-less hooks answer OnClicked, OnDoubleClicked, OnDragBegan, OnDragEnded and
// OnScreenDimensionsChanged; the two one-argument hooks answer OnDropReceived and OnNavigationKey.
public class UIEventHooks : MonoBehaviour
{
    public delegate void PlainCallback(GameObject go);
    public delegate void FlagCallback(GameObject go, bool state);
    public delegate void AmountCallback(GameObject go, float amount);
    public delegate void MovementCallback(GameObject go, Vector2 delta);
    public delegate void ObjectCallback(GameObject go, GameObject other);
    public delegate void KeyCallback(GameObject go, KeyCode key);

    public object userData;
    public PlainCallback onPlainA;
    public PlainCallback onPlainB;
    public PlainCallback onPlainC;
    public FlagCallback onHoverChanged;
    public FlagCallback onPressChanged;
    public FlagCallback onFocusChanged;
    public AmountCallback onWheelScrolled;
    public MovementCallback onDragMoved;
    public PlainCallback onPlainD;
    public PlainCallback onPlainE;
    public ObjectCallback onTargetA;
    public KeyCallback onTargetB;

    public static UIEventHooks Get(GameObject go)
    {
        UIEventHooks hooks = go.GetComponent<UIEventHooks>();
        if (hooks == null)
            hooks = go.AddComponent<UIEventHooks>();
        return hooks;
    }

    void OnClicked() { if (onPlainA != null) onPlainA(gameObject); }
    void OnDoubleClicked() { if (onPlainB != null) onPlainB(gameObject); }
    void OnDragBegan() { if (onPlainC != null) onPlainC(gameObject); }
    void OnHoverChanged(bool state) { if (onHoverChanged != null) onHoverChanged(gameObject, state); }
    void OnPressChanged(bool state) { if (onPressChanged != null) onPressChanged(gameObject, state); }
    void OnFocusChanged(bool state) { if (onFocusChanged != null) onFocusChanged(gameObject, state); }
    void OnWheelScrolled(float amount) { if (onWheelScrolled != null) onWheelScrolled(gameObject, amount); }
    void OnDragMoved(Vector2 delta) { if (onDragMoved != null) onDragMoved(gameObject, delta); }
    void OnDragEnded() { if (onPlainD != null) onPlainD(gameObject); }
    void OnScreenDimensionsChanged() { if (onPlainE != null) onPlainE(gameObject); }
    void OnDropReceived(GameObject dragged) { if (onTargetA != null) onTargetA(gameObject, dragged); }
    void OnNavigationKey(KeyCode key) { if (onTargetB != null) onTargetB(gameObject, key); }
}
