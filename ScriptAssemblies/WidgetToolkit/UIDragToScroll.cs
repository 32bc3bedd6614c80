using OrbelEngine;

// Sits on the items of a scroll area and passes their presses, drags and wheel turns on to it, so
// that a drag on a button scrolls its list. An area found in the parents is looked up again after
// each release, so an item moved into another list forwards to that one.
public class UIDragToScroll : MonoBehaviour
{
    public UIScrollArea scrollArea;
    public UIScrollArea legacyScrollArea;
    [System.NonSerialized] Transform cachedTransform;
    [System.NonSerialized] UIScrollArea rememberedArea;
    [System.NonSerialized] bool foundAutomatically;
    [System.NonSerialized] bool started;

    public void OnEnable()
    {
        cachedTransform = transform;
        if (scrollArea == null && legacyScrollArea != null)
        {
            scrollArea = legacyScrollArea;
            legacyScrollArea = null;
        }
        if (started && (foundAutomatically || rememberedArea == null))
            FindScrollArea();
    }

    public void Start()
    {
        started = true;
        FindScrollArea();
    }

    void FindScrollArea()
    {
        UIScrollArea found = UIToolbox.FindInAncestors<UIScrollArea>(cachedTransform);
        if (scrollArea == null)
        {
            scrollArea = found;
            foundAutomatically = true;
        }
        else if (scrollArea == found)
        {
            foundAutomatically = true;
        }
        rememberedArea = scrollArea;
    }

    public void OnPressChanged(bool pressed)
    {
        if (foundAutomatically && scrollArea != rememberedArea)
        {
            rememberedArea = scrollArea;
            foundAutomatically = false;
        }
        if (scrollArea != null && enabled && gameObject.activeInHierarchy)
        {
            scrollArea.HandlePress(pressed);
            if (!pressed && foundAutomatically)
            {
                scrollArea = UIToolbox.FindInAncestors<UIScrollArea>(cachedTransform);
                rememberedArea = scrollArea;
            }
        }
    }

    public void OnDragMoved(Vector2 delta)
    {
        if (scrollArea != null && UIToolbox.IsBehaviourActive(this))
            scrollArea.HandleDrag();
    }

    public void OnWheelScrolled(float delta)
    {
        if (scrollArea != null && UIToolbox.IsBehaviourActive(this))
            scrollArea.HandleWheel(delta);
    }
}
