using OrbelEngine;

// A key navigator of older saved data, whose neighbours were stored as links to components:
// each empty neighbour takes the linked component's object once, and the link is cleared.
public class UIButtonKeyLinks : UIKeyNavigator
{
    public Component legacyOnClick;
    public Component legacyOnUp;
    public Component legacyOnDown;
    public Component legacyOnLeft;
    public Component legacyOnRight;

    protected override void OnEnable()
    {
        Adopt(ref onClick, ref legacyOnClick);
        Adopt(ref onUp, ref legacyOnUp);
        Adopt(ref onDown, ref legacyOnDown);
        Adopt(ref onLeft, ref legacyOnLeft);
        Adopt(ref onRight, ref legacyOnRight);
        base.OnEnable();
    }

    static void Adopt(ref GameObject link, ref Component legacy)
    {
        if (link == null && legacy != null)
        {
            link = legacy.gameObject;
            legacy = null;
        }
    }
}
