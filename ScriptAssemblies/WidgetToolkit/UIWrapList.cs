using System.Collections.Generic;
using OrbelEngine;

// Turns a fixed set of items inside a scroll area into an endless list: the items sit in a line at
// a fixed spacing, and whenever the panel's clip region moves, an item that drifted more than half
// the line's length from the centre of the window jumps by the whole length to the other end and
// is reported with its new place, so the game can fill it. Items well outside the window can be
// switched off, except the one a finger holds.
public class UIWrapList : MonoBehaviour
{
    public delegate void ItemPlacedCallback(GameObject item, int wrapIndex, int realIndex);

    public ItemPlacedCallback onItemPlaced;
    [System.NonSerialized] public Transform cachedTransform;
    [System.NonSerialized] public UIPanel panel;
    [System.NonSerialized] public UIScrollArea scrollArea;
    [System.NonSerialized] public List<Transform> items = new List<Transform>();
    public int itemSize = 100;
    public bool hideOutsideView = true;
    [System.NonSerialized] public bool horizontal;
    [System.NonSerialized] public bool firstTime = true;

    public virtual void Start()
    {
        SortByPosition();
        WrapItems();
        if (scrollArea != null)
        {
            panel.clipMovedCallback = HandleClipMove;
            scrollArea.keepInsideClip = false;
            if (scrollArea.dragMode == UIScrollArea.DragMode.MomentumAndSpring)
                scrollArea.dragMode = UIScrollArea.DragMode.Momentum;
        }
        firstTime = false;
    }

    public virtual void HandleClipMove(UIPanel movedPanel)
    {
        WrapItems();
    }

    public void SortByPosition()
    {
        if (CacheScrollArea())
            Rebuild(horizontal ? UIGridLayout.ComparisonFor(2) : UIGridLayout.ComparisonFor(3));
    }

    public void SortAlphabetically()
    {
        if (CacheScrollArea())
            Rebuild(UIGridLayout.SortByName);
    }

    void Rebuild(System.Comparison<Transform> compare)
    {
        items.Clear();
        for (int i = 0; i < cachedTransform.childCount; ++i)
            items.Add(cachedTransform.GetChild(i));
        items.Sort(compare);
        ResetItemPositions();
    }

    // The transform, the panel above and its scroll area; false without a scroll area or with one
    // that moves on both axes or a custom one, in which case the list keeps none and does nothing.
    public bool CacheScrollArea()
    {
        cachedTransform = transform;
        panel = UIPanel.Find(cachedTransform);
        scrollArea = panel != null ? panel.GetComponent<UIScrollArea>() : null;
        if (scrollArea == null)
            return false;
        if (scrollArea.movement == UIScrollArea.Axes.Horizontal)
            horizontal = true;
        else if (scrollArea.movement == UIScrollArea.Axes.Vertical)
            horizontal = false;
        else
        {
            // The list takes no part in an area that moves on both axes or its own way.
            scrollArea = null;
            return false;
        }
        return true;
    }

    public void ResetItemPositions()
    {
        for (int i = 0; i < items.Count; ++i)
            items[i].localPosition = horizontal ? new Vector3(i * itemSize, 0.0f, 0.0f) : new Vector3(0.0f, -i * itemSize, 0.0f);
    }

    public void WrapItems()
    {
        if (panel == null || scrollArea == null || items.Count == 0)
            return;
        if (scrollArea.movement != UIScrollArea.Axes.Horizontal && scrollArea.movement != UIScrollArea.Axes.Vertical)
            return;
        // Items of no size never wrap: the line has no length to jump by.
        bool wraps = itemSize != 0;
        float extents = itemSize * items.Count * 0.5f;
        Vector3[] corners = panel.GetWorldRectCorners();
        Vector3 c0 = cachedTransform.InverseTransformPoint(corners[0]);
        Vector3 c2 = cachedTransform.InverseTransformPoint(corners[2]);
        Vector3 centre = Vector3.Lerp(c0, c2, 0.5f);
        int axis = horizontal ? 0 : 1;
        float lo = c0[axis] - itemSize;
        float hi = c2[axis] + itemSize;
        Vector3 localPos = cachedTransform.localPosition;
        float shift = panel.clipOffset[axis] - localPos[axis];
        for (int i = 0; i < items.Count; ++i)
        {
            Transform t = items[i];
            Vector3 p = t.localPosition;
            float d = p[axis] - centre[axis];
            if (wraps && d < -extents)
            {
                p[axis] += extents * 2.0f;
                t.localPosition = p;
                d = p[axis] - centre[axis];
                UpdateItem(t, i);
            }
            else if (wraps && d > extents)
            {
                p[axis] -= extents * 2.0f;
                t.localPosition = p;
                d = p[axis] - centre[axis];
                UpdateItem(t, i);
            }
            else if (firstTime)
                UpdateItem(t, i);
            if (hideOutsideView)
            {
                d += shift;
                if (!UICamera.IsPressedByAnyPointer(t.gameObject))
                    UIToolbox.SetActiveWithPanels(t.gameObject, d > lo && d < hi, false);
            }
        }
    }

    public virtual void UpdateItem(Transform item, int index)
    {
        if (onItemPlaced == null)
            return;
        int realIndex = 0;
        if (itemSize != 0)
        {
            float along = scrollArea != null && scrollArea.movement == UIScrollArea.Axes.Vertical ? item.localPosition.y
                                                                                                  : item.localPosition.x;
            realIndex = Mathf.RoundToInt(along / itemSize);
        }
        onItemPlaced(item.gameObject, index, realIndex);
    }
}
