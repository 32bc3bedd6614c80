using OrbelEngine;

// Arrow keys, a controller's directions and the tab key move the event system's selection between
// objects that carry a navigator: to an explicitly set neighbour, or else to the nearest other
// navigator in the pressed direction (within 45 degrees, distance across the direction counting
// double). The enabled navigators are kept in one list in enabling order, which decides ties.
public class UIKeyNavigator : MonoBehaviour
{
    public enum Constraint { None = 0, Vertical = 1, Horizontal = 2, Explicit = 3 }

    const int kKeyTab = 9, kKeyUp = 273, kKeyDown = 274, kKeyRight = 275, kKeyLeft = 276;
    const int kKeyRightShift = 303, kKeyLeftShift = 304;
    // cos 45 degrees, a little under, so that a candidate exactly 45 degrees off still counts.
    const float kMinAlignment = 0.707f;

    public static BetterList<UIKeyNavigator> list = new BetterList<UIKeyNavigator>();

    public GameObject onUp;
    public GameObject onDown;
    public GameObject onLeft;
    public GameObject onRight;
    public GameObject onClick;
    public Constraint constraint = Constraint.None;
    public bool selectOnEnable;
    // The button and widget on this navigator's object, as the searches of the others ask for
    // them every query, and its object and transform (fixed for a component's life).
    [System.NonSerialized] UIKeptComponent<UIClickButton> m_Button;
    [System.NonSerialized] UIKeptComponent<UIWidget> m_Widget;
    [System.NonSerialized] GameObject m_GameObject;
    [System.NonSerialized] Transform m_Transform;

    protected virtual void HandleClick()
    {
        if (UIToolbox.IsBehaviourActive(this) && UIToolbox.IsObjectActive(onClick))
            UICamera.SetFocusTarget(onClick);
    }

    protected virtual void HandleKey(KeyCode key)
    {
        if (!UIToolbox.IsBehaviourActive(this))
            return;
        GameObject next = null;
        switch ((int)key)
        {
            case kKeyUp: next = GetUp(); break;
            case kKeyDown: next = GetDown(); break;
            case kKeyRight: next = GetRight(); break;
            case kKeyLeft: next = GetLeft(); break;
            case kKeyTab:
                if (Input.GetKey((KeyCode)kKeyLeftShift) || Input.GetKey((KeyCode)kKeyRightShift))
                    next = FirstOf(GetLeft(), GetUp(), GetDown(), GetRight());
                else
                    next = FirstOf(GetRight(), GetDown(), GetUp(), GetLeft());
                break;
        }
        if (next != null)
            UICamera.SetFocusTarget(next);
    }

    protected virtual void OnDisable()
    {
        list.Remove(this);
    }

    protected virtual void OnEnable()
    {
        list.Add(this);
        if (selectOnEnable && !UIToolbox.IsObjectActive(UICamera.focusTarget))
        {
            UICamera.inputScheme = UIInputScheme.Controller;
            UICamera.SetFocusTarget(gameObject);
        }
    }

    void OnClicked() { HandleClick(); }
    void OnNavigationKey(KeyCode key) { HandleKey(key); }

    static GameObject FirstOf(GameObject a, GameObject b, GameObject c, GameObject d)
    {
        if (a != null) return a;
        if (b != null) return b;
        return c != null ? c : d;
    }

    public GameObject GetLeft() { return Neighbour(onLeft, Constraint.Vertical, new Vector3(-1, 0, 0), true); }
    public GameObject GetRight() { return Neighbour(onRight, Constraint.Vertical, new Vector3(1, 0, 0), true); }
    public GameObject GetUp() { return Neighbour(onUp, Constraint.Horizontal, new Vector3(0, 1, 0), false); }
    public GameObject GetDown() { return Neighbour(onDown, Constraint.Horizontal, new Vector3(0, -1, 0), false); }

    // An active explicit neighbour, else nothing when the constraint rules the direction out,
    // else the nearest navigator that way.
    GameObject Neighbour(GameObject link, Constraint blocking, Vector3 direction, bool horizontal)
    {
        if (UIToolbox.IsObjectActive(link))
            return link;
        if (constraint == blocking || constraint == Constraint.Explicit)
            return null;
        return Get(direction, horizontal);
    }

    // The nearest other navigator in a direction given in this object's local space; the distance
    // across the direction counts double, and of two at the same distance the later one wins.
    public GameObject Get(Vector3 direction, bool horizontal)
    {
        Transform t = OwnTransform();
        Vector3 d = t.TransformDirection(direction);
        Vector3 c = Center();
        GameObject best = null;
        float min = float.MaxValue;
        for (int i = 0; i < list.count; ++i)
        {
            UIKeyNavigator n = list.items[i];
            if (n == this || n == null)
                continue;
            UIClickButton button = n.m_Button.Get(n, UIClickButton.madeCount);
            if (button != null && !button.IsEnabled())
                continue;
            Vector3 v = n.Center() - c;
            if (Vector3.Dot(d, v.normalized) < kMinAlignment)
                continue;
            v = t.InverseTransformDirection(v);
            if (horizontal)
                v.y *= 2.0f;
            else
                v.x *= 2.0f;
            float m = v.sqrMagnitude;
            if (m > min)
                continue;
            best = n.OwnGameObject();
            min = m;
        }
        return best;
    }

    // The centre of the object's widget rectangle, or its position when it has no widget.
    public static Vector3 GetCenter(GameObject go)
    {
        return CenterOf(go.GetComponent<UIWidget>(), go.transform);
    }

    static Vector3 CenterOf(UIWidget w, Transform t)
    {
        if (w != null)
        {
            Vector3[] corners = w.GetWorldRectCorners();
            return (corners[0] + corners[2]) * 0.5f;
        }
        return t.position;
    }

    // GetCenter of this navigator's object.
    Vector3 Center()
    {
        return CenterOf(m_Widget.Get(this, UIWidget.madeCount), OwnTransform());
    }

    GameObject OwnGameObject()
    {
        if (ReferenceEquals(m_GameObject, null))
            m_GameObject = gameObject;
        return m_GameObject;
    }

    Transform OwnTransform()
    {
        if (ReferenceEquals(m_Transform, null))
            m_Transform = transform;
        return m_Transform;
    }
}
