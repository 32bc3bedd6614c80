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

    [System.NonSerialized] Transform[] gathered = new Transform[0];

    // The children of the last arrangement; gathered and sorted afresh when there are none.
    public List<Transform> GetChildList()
    {
        if (children.Count > 0)
            return children;
        // The children with an object, and only the active ones when inactive ones hide.
        UIToolbox.AppendChildren(transform, hideInactive, ref gathered, children);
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

    // Each cell's, column's and row's box on x and y as centre and half-size, the layout of
    // the engine's bounds, kept between arrangements.
    [System.NonSerialized] float[] cellCentreX = new float[0], cellHalfX = new float[0], cellCentreY = new float[0], cellHalfY = new float[0];
    [System.NonSerialized] float[] colCentre = new float[0], colHalf = new float[0], rowCentre = new float[0], rowHalf = new float[0];

    // Each child's widget, kept with the child it was found on (looked up again when another
    // child stands at that place, the kept widget has gone, or a widget has been made).
    [System.NonSerialized] Transform[] keptFor = new Transform[0];
    [System.NonSerialized] UIKeptComponent<UIWidget>[] keptWidgets = new UIKeptComponent<UIWidget>[0];

    static void Ensure(ref float[] a, int n)
    {
        if (a.Length < n)
            a = new float[n];
    }

    UIWidget WidgetOf(Transform t, int i)
    {
        if (keptFor.Length <= i)
        {
            System.Array.Resize(ref keptFor, i * 2 + 8);
            System.Array.Resize(ref keptWidgets, keptFor.Length);
        }
        if (!ReferenceEquals(keptFor[i], t))
        {
            keptFor[i] = t;
            keptWidgets[i] = new UIKeptComponent<UIWidget>();
        }
        return keptWidgets[i].Get(t, UIWidget.madeCount);
    }

    // The box on one axis grown to hold a point and then another (the bounds' Encapsulate of
    // each in turn), in one pass over locals. Each step sets the corners as the engine's bounds
    // do: the half-size from the corners, then the centre from the lower corner.
    static void Encapsulate(ref float centre, ref float half, float p, float q)
    {
        float c = centre, h = half;
        float lo = c - h, hi = c + h;
        lo = lo < p ? lo : p;
        hi = hi > p ? hi : p;
        h = (hi - lo) * 0.5f;
        c = lo + h;
        lo = c - h;
        hi = c + h;
        lo = lo < q ? lo : q;
        hi = hi > q ? hi : q;
        h = (hi - lo) * 0.5f;
        half = h;
        centre = lo + h;
    }

    // One axis of a cell: the widgets' bounds, then their lower and upper corners scaled in turn,
    // as setting the bounds' min and then max does.
    static void ScaledCell(float centre, float half, float scale, out float outCentre, out float outHalf)
    {
        float lo = (centre - half) * scale, hi = centre + half;
        half = (hi - lo) * 0.5f;
        centre = lo + half;
        lo = centre - half;
        hi = (centre + half) * scale;
        half = (hi - lo) * 0.5f;
        outHalf = half;
        outCentre = lo + half;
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
        Ensure(ref cellCentreX, n);
        Ensure(ref cellHalfX, n);
        Ensure(ref cellCentreY, n);
        Ensure(ref cellHalfY, n);
        Ensure(ref colCentre, cellsPerRow);
        Ensure(ref colHalf, cellsPerRow);
        Ensure(ref rowCentre, rowCount);
        Ensure(ref rowHalf, rowCount);
        // Every column and row starts as the empty box at the cell origin.
        System.Array.Clear(colCentre, 0, cellsPerRow);
        System.Array.Clear(colHalf, 0, cellsPerRow);
        System.Array.Clear(rowCentre, 0, rowCount);
        System.Array.Clear(rowHalf, 0, rowCount);
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            float bx, bhx, by, bhy;
            UIMath.OwnSpaceWidgetBox(t, WidgetOf(t, i), !hideInactive, hideInactive, out bx, out bhx, out by, out bhy);
            Vector3 scale = t.localScale;
            float cx, hx, cy, hy;
            ScaledCell(bx, bhx, scale.x, out cx, out hx);
            ScaledCell(by, bhy, scale.y, out cy, out hy);
            cellCentreX[i] = cx;
            cellHalfX[i] = hx;
            cellCentreY[i] = cy;
            cellHalfY[i] = hy;
            Encapsulate(ref colCentre[x], ref colHalf[x], cx - hx, cx + hx);
            Encapsulate(ref rowCentre[y], ref rowHalf[y], cy - hy, cy + hy);
            if (++x >= c && c > 0)
            {
                x = 0;
                ++y;
            }
        }
        x = 0;
        y = 0;
        float xOffset = 0.0f, yOffset = 0.0f;
        float padX = cellPadding.x, padY = cellPadding.y;
        for (int i = 0; i < n; ++i)
        {
            Transform t = list[i];
            float bCentreX = cellCentreX[i], bHalfX = cellHalfX[i], bCentreY = cellCentreY[i], bHalfY = cellHalfY[i];
            float bMinX = bCentreX - bHalfX, bMinY = bCentreY - bHalfY, bMaxY = bCentreY + bHalfY;
            float colMinX = colCentre[x] - colHalf[x], colMaxX = colCentre[x] + colHalf[x];
            float rowMinY = rowCentre[y] - rowHalf[y], rowMaxY = rowCentre[y] + rowHalf[y];
            Vector3 pos = t.localPosition;
            pos.x = xOffset + bHalfX - bCentreX + (bMinX - colMinX) + padX;
            float centring = (bMaxY - bMinY - rowMaxY + rowMinY) * 0.5f - padY;
            if (direction == Direction.Up)
                pos.y = yOffset + (bHalfY - bCentreY) - centring;
            else
                pos.y = -yOffset - bHalfY - bCentreY + centring;
            t.localPosition = pos;
            xOffset += colMaxX - colMinX + padX * 2.0f;
            if (++x >= c && c > 0)
            {
                x = 0;
                ++y;
                xOffset = 0.0f;
                float rowSize = rowHalf[y - 1] * 2f;
                yOffset += rowSize + padY * 2.0f;
            }
        }
    }
}
