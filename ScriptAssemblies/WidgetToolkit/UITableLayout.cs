using System.Collections.Generic;
using OrbelEngine;

// Arranges the children of its object in a table whose cells take the size of their widgets:
// columns as wide as their widest cell, rows as tall as their tallest, each child at the left of
// its column and centred in its row, with padding around every cell. It repositions at start and
// then on request (tweens and dragged items ask when they change a child), switching itself off in
// between.
public class UITableLayout : UIWidgetContainerBase
{
    public delegate void RepositionCallback();

    public enum Direction
    {
        Down = 0,
        Up = 1,
    }

    public enum Sorting
    {
        None = 0,
        Alphabetic = 1,
        Horizontal = 2,
        Vertical = 3,
        Custom = 4,
    }

    public RepositionCallback onReposition;
    [System.NonSerialized] public UIPanel panel;
    [System.NonSerialized] public List<Transform> children = new List<Transform>();
    public int columns;
    public Direction direction = Direction.Down;
    public Sorting sorting = Sorting.None;
    public bool hideInactive = true;
    public bool keepWithinPanel;
    public Vector2 cellPadding = Vector2.zero;
    public bool legacySorted;
    [System.NonSerialized] public bool initDone;
    [System.NonSerialized] public bool repositionPending;

    public void SetRepositionNow(bool value)
    {
        if (!value)
            return;
        repositionPending = true;
        enabled = true;
    }

    // The table step of the size and scale tweeners: the table on the object or its nearest
    // ancestor (found once and cached) repositions at its next update. False when there is none,
    // so that the tweener stops asking.
    public static bool RequestFrom(GameObject go, ref UITableLayout cached)
    {
        if (cached == null)
            cached = UIToolbox.FindInAncestors<UITableLayout>(go);
        if (cached == null)
            return false;
        cached.SetRepositionNow(true);
        return true;
    }

    // The children of the last arrangement; gathered and sorted afresh when there are none.
    public List<Transform> GetChildList()
    {
        if (children.Count > 0)
            return children;
        Transform t = transform;
        int count = t.childCount;
        for (int i = 0; i < count; ++i)
        {
            Transform child = t.GetChild(i);
            if (child == null || child.gameObject == null)
                continue;
            if (hideInactive && !UIToolbox.IsObjectActive(child.gameObject))
                continue;
            children.Add(child);
        }
        bool known = sorting >= Sorting.None && sorting <= Sorting.Custom;
        if ((known && sorting != Sorting.None) || legacySorted)
        {
            System.Comparison<Transform> compare = UIGridLayout.ComparisonFor((int)sorting);
            if (compare != null)
                children.Sort(compare);
            else
                Sort(children);
        }
        return children;
    }

    protected virtual void Sort(List<Transform> list)
    {
        list.Sort(UIGridLayout.SortByName);
    }

    public virtual void LateUpdate()
    {
        if (repositionPending)
            Reposition();
        enabled = false;
    }

    protected virtual void Init()
    {
        initDone = true;
        panel = UIPanel.Find(transform);
    }

    public virtual void Start()
    {
        Init();
        Reposition();
        enabled = false;
    }

    public virtual void Reposition()
    {
        if (Application.isPlaying && !initDone && UIToolbox.IsObjectActive(gameObject))
        {
            repositionPending = true;
            return;
        }
        if (!initDone)
            Init();
        repositionPending = false;
        children.Clear();
        List<Transform> list = GetChildList();
        if (list.Count > 0)
            Layout(list);
        if (keepWithinPanel && panel != null)
        {
            panel.PullTargetInside(transform, true);
            UIScrollArea area = panel.GetComponent<UIScrollArea>();
            if (area != null)
                area.UpdateBars(true);
        }
        if (onReposition != null)
            onReposition();
    }

    void Layout(List<Transform> list)
    {
        // Padding that is not a number would carry every child away; they stay where they are.
        if (float.IsNaN(cellPadding.x) || float.IsNaN(cellPadding.y))
            return;
        int n = list.Count;
        int c = columns;
        int rowCount = c > 0 ? n / c + 1 : 1;
        int cellsPerRow = c > 0 ? c : n;
        var cells = new Bounds[rowCount, cellsPerRow];
        var cols = new Bounds[cellsPerRow];
        var rows = new Bounds[rowCount];
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = UIMath.RelativeWidgetBounds(t, !hideInactive);
            Vector3 scale = t.localScale;
            b.min = Vector3.Scale(b.min, scale);
            b.max = Vector3.Scale(b.max, scale);
            cells[y, x] = b;
            cols[x].Encapsulate(b);
            rows[y].Encapsulate(b);
            if (++x >= c && c > 0)
            {
                x = 0;
                ++y;
            }
        }
        x = 0;
        y = 0;
        float xOffset = 0.0f, yOffset = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            Bounds b = cells[y, x];
            Bounds col = cols[x];
            Bounds row = rows[y];
            Vector3 pos = t.localPosition;
            pos.x = xOffset + b.extents.x - b.center.x + (b.min.x - col.min.x) + cellPadding.x;
            float centring = (b.max.y - b.min.y - row.max.y + row.min.y) * 0.5f - cellPadding.y;
            if (direction == Direction.Up)
                pos.y = yOffset + (b.extents.y - b.center.y) - centring;
            else
                pos.y = -yOffset - b.extents.y - b.center.y + centring;
            t.localPosition = pos;
            xOffset += col.max.x - col.min.x + cellPadding.x * 2.0f;
            if (++x >= c && c > 0)
            {
                x = 0;
                ++y;
                xOffset = 0.0f;
                yOffset += row.size.y + cellPadding.y * 2.0f;
            }
        }
    }
}
