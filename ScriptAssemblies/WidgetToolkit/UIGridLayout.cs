using System;
using System.Collections.Generic;
using OrbelEngine;

// Arranges the children of its object in a grid of fixed-size cells, row by row or column by
// column, optionally sorted, shifted by a pivot and moved there by springs. It arranges once at
// start and afterwards only on request, switching itself off after each arrangement.
public class UIGridLayout : UIWidgetContainerBase
{
    public delegate void RepositionedCallback();

    public enum Arrangement
    {
        Horizontal = 0,
        Vertical = 1,
    }

    public enum Sorting
    {
        None = 0,
        Alphabetic = 1,
        Horizontal = 2,
        Vertical = 3,
        Custom = 4,
    }

    public RepositionedCallback onRepositioned;
    [System.NonSerialized] public Comparison<Transform> customComparison;
    [System.NonSerialized] public UIPanel panel;
    public Arrangement arrangement = Arrangement.Horizontal;
    public Sorting sorting = Sorting.None;
    public UIPivot pivot = UIPivot.TopLeft;
    public int cellsPerLine;
    public float cellWidth = 200.0f;
    public float cellHeight = 200.0f;
    public bool animateSmoothly;
    public bool hideInactive = true;
    public bool keepWithinPanel;
    public bool legacySorted;
    [System.NonSerialized] public bool repositionPending;
    [System.NonSerialized] public bool initialised;

    public void SetRepositionNow(bool value)
    {
        if (!value)
            return;
        repositionPending = true;
        enabled = true;
    }

    // The arrangement's own list and the array its children are gathered through, kept between
    // arrangements: a new list or array each time cost more than the arranging once the scene held
    // other objects.
    [System.NonSerialized] List<Transform> arranged;
    [System.NonSerialized] Transform[] gathered = new Transform[0];

    // The children in the order of the sorting mode, without the inactive ones when they hide.
    public List<Transform> GetChildList()
    {
        var list = new List<Transform>();
        GatherChildren(list);
        return list;
    }

    void GatherChildren(List<Transform> list)
    {
        UIToolbox.AppendChildren(transform, hideInactive, ref gathered, list);
        if (sorting == Sorting.Custom)
        {
            if (customComparison != null)
                list.Sort(customComparison);
            else
                Sort(list);
        }
        else
        {
            // None, and a stored mode this class does not know, sort nothing.
            Comparison<Transform> compare = ComparisonFor((int)sorting);
            if (compare != null)
                list.Sort(compare);
        }
    }

    public Transform GetChild(int index)
    {
        List<Transform> list = GetChildList();
        return index >= 0 && index < list.Count ? list[index] : null;
    }

    public int GetIndex(Transform t)
    {
        return GetChildList().IndexOf(t);
    }

    public void AddChild(Transform t)
    {
        AddChild(t, true);
    }

    // The child list is always sorted by the sorting mode; the flag is kept for older callers.
    public void AddChild(Transform t, bool sort)
    {
        if (t == null)
            return;
        t.parent = transform;
        ResetPosition(GetChildList());
    }

    public bool RemoveChild(Transform t)
    {
        List<Transform> list = GetChildList();
        if (!list.Remove(t))
            return false;
        ResetPosition(list);
        return true;
    }

    // The comparison of the Alphabetic (1), Horizontal (2) and Vertical (3) sorting modes that
    // grids, tables and wrap lists share; null for any other mode.
    public static Comparison<Transform> ComparisonFor(int mode)
    {
        switch (mode)
        {
            case 1: return SortByName;
            case 2: return SortHorizontal;
            case 3: return SortVertical;
            default: return null;
        }
    }

    // Names in the order of the current culture's collation.
    public static int SortByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name, StringComparison.CurrentCulture);
    }

    public static int SortHorizontal(Transform a, Transform b)
    {
        return a.localPosition.x.CompareTo(b.localPosition.x);
    }

    public static int SortVertical(Transform a, Transform b)
    {
        return b.localPosition.y.CompareTo(a.localPosition.y);
    }

    // The Custom mode's order when no comparison is set: derived layouts override it.
    protected virtual void Sort(List<Transform> list)
    {
    }

    protected virtual void Init()
    {
        initialised = true;
        panel = UIPanel.Find(transform);
    }

    public virtual void Start()
    {
        if (!initialised)
            Init();
        bool smooth = animateSmoothly;
        animateSmoothly = false;
        Reposition();
        animateSmoothly = smooth;
        enabled = false;
    }

    public virtual void Update()
    {
        if (repositionPending)
            Reposition();
        enabled = false;
    }

    public virtual void Reposition()
    {
        if (Application.isPlaying && !initialised && UIToolbox.IsBehaviourActive(this))
        {
            // Before its start the grid only remembers the request: Start arranges.
            repositionPending = true;
            return;
        }
        if (legacySorted)
        {
            legacySorted = false;
            if (sorting == Sorting.None)
                sorting = Sorting.Alphabetic;
        }
        if (!initialised)
            Init();
        // An arrangement started from inside this one (by a callback) gathers into a list of its own.
        List<Transform> list = arranged ?? new List<Transform>();
        arranged = null;
        GatherChildren(list);
        ResetPosition(list, list.Count == transform.childCount);
        list.Clear();
        arranged = list;
        if (keepWithinPanel)
            ConstrainWithinPanel();
        if (onRepositioned != null)
            onRepositioned();
    }

    public void ConstrainWithinPanel()
    {
        if (panel != null)
            panel.PullTargetInside(transform, true);
    }

    protected void ResetPosition(List<Transform> list)
    {
        ResetPosition(list, false);
    }

    // Places the children of the list; holdsEveryChild says the list holds every child of the
    // grid, so the pivot's shift reaches them through it rather than through the children again.
    void ResetPosition(List<Transform> list, bool holdsEveryChild)
    {
        repositionPending = false;
        // Cells that are not a number would put every child there; the children stay instead.
        if (float.IsNaN(cellWidth) || float.IsNaN(cellHeight))
            return;
        bool vertical = arrangement == Arrangement.Vertical;
        bool smoothly = animateSmoothly && Application.isPlaying;
        int x = 0, y = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < list.Count; ++i)
        {
            Transform t = list[i];
            float z = t.localPosition.z;
            Vector3 target = vertical ? new Vector3(cellWidth * y, -cellHeight * x, z)
                                      : new Vector3(cellWidth * x, -cellHeight * y, z);
            if (smoothly)
            {
                PositionSpring spring = PositionSpring.Begin(t.gameObject, target, 15.0f);
                spring.updateScrollArea = true;
                spring.useUnscaledTime = true;
            }
            else
                t.localPosition = target;
            maxX = Mathf.Max(maxX, x);
            maxY = Mathf.Max(maxY, y);
            if (++x >= cellsPerLine && cellsPerLine > 0)
            {
                x = 0;
                ++y;
            }
        }
        if (pivot == UIPivot.TopLeft || pivot < UIPivot.TopLeft || pivot > UIPivot.BottomRight)
            return;
        Vector2 po = UIMath.PivotToOffset(pivot);
        float fx, fy;
        if (vertical)
        {
            fx = Mathf.Lerp(0.0f, maxY * cellWidth, po.x);
            fy = Mathf.Lerp(-maxX * cellHeight, 0.0f, po.y);
        }
        else
        {
            fx = Mathf.Lerp(0.0f, maxX * cellWidth, po.x);
            fy = Mathf.Lerp(-maxY * cellHeight, 0.0f, po.y);
        }
        // Every child takes the shift, those left out of the arrangement too; a child with a spring
        // has its spring's target shifted instead. Without a spring under the grid no child is
        // asked for one.
        Transform own = transform;
        if (smoothly || own.GetComponentsInChildren<PositionSpring>(true).Length > 0)
        {
            int children = own.childCount;
            for (int i = 0; i < children; ++i)
            {
                Transform t = own.GetChild(i);
                PositionSpring spring = t.GetComponent<PositionSpring>();
                if (spring != null)
                {
                    spring.target.x -= fx;
                    spring.target.y -= fy;
                }
                else
                    Shift(t, fx, fy);
            }
            return;
        }
        if (!holdsEveryChild)
        {
            list = new List<Transform>(list.Count);
            UIToolbox.AppendChildren(own, false, ref gathered, list);
        }
        for (int i = 0; i < list.Count; ++i)
            Shift(list[i], fx, fy);
    }

    static void Shift(Transform t, float fx, float fy)
    {
        Vector3 p = t.localPosition;
        p.x -= fx;
        p.y -= fy;
        t.localPosition = p;
    }
}
