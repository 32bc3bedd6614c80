using OrbelEngine;

namespace WidgetBenchmarks
{
    // The arranged positions of a layout's children, kept to be written back by hand.
    static class Positions
    {
        public static Vector3[] Capture(Transform[] children)
        {
            var positions = new Vector3[children.Length];
            for (int i = 0; i < children.Length; ++i)
                positions[i] = children[i].localPosition;
            return positions;
        }

        // Whether every child stands at its kept position.
        public static bool Same(Transform[] children, Vector3[] positions)
        {
            for (int i = 0; i < children.Length; ++i)
                if (children[i].localPosition != positions[i])
                    return false;
            return true;
        }

        public static void Write(Transform[] children, Vector3[] positions)
        {
            for (int i = 0; i < children.Length; ++i)
                children[i].localPosition = positions[i];
        }
    }

    // A grid of empty children in lines of 20, arranged again (child list, the cell walk, the
    // centre pivot's shift); beside the same walk and shift in plain C# over an array of the
    // children, and the floor of writing the same local positions out of an array.
    public static class GridLoops
    {
        static UIGridLayout s_Grid;
        static Transform[] s_Children;
        static Vector3[] s_Positions;

        public static int Build(Material material, int count)
        {
            GameObject holder = new GameObject("Grid");
            s_Grid = holder.AddComponent<UIGridLayout>();
            s_Grid.cellsPerLine = 20;
            s_Grid.cellWidth = 30;
            s_Grid.cellHeight = 20;
            s_Grid.pivot = UIPivot.Center;
            s_Children = new Transform[count];
            for (int i = 0; i < count; ++i)
            {
                s_Children[i] = new GameObject("Cell").transform;
                s_Children[i].parent = holder.transform;
            }
            // Its start arranges at once (a request before it would only be remembered).
            s_Grid.Start();
            s_Positions = Positions.Capture(s_Children);
            // The plain walk puts every child where the grid put it.
            ArrangeOverArray();
            if (!Positions.Same(s_Children, s_Positions))
                return -2;
            return Application.isPlaying && s_Positions[count - 1] != Vector3.zero ? count : -1;
        }

        // The grid's arrangement by hand: cells of 30 x 20 in lines of 20, each child keeping its
        // depth, then every child shifted by half the grid's extent for the centre pivot.
        public static int ArrangeOverArray()
        {
            const float cellWidth = 30, cellHeight = 20;
            int x = 0, y = 0, maxX = 0, maxY = 0;
            for (int i = 0; i < s_Children.Length; ++i)
            {
                Transform t = s_Children[i];
                t.localPosition = new Vector3(cellWidth * x, -cellHeight * y, t.localPosition.z);
                maxX = Mathf.Max(maxX, x);
                maxY = Mathf.Max(maxY, y);
                if (++x >= 20)
                {
                    x = 0;
                    ++y;
                }
            }
            float fx = maxX * cellWidth * 0.5f, fy = -maxY * cellHeight * 0.5f;
            for (int i = 0; i < s_Children.Length; ++i)
            {
                Transform t = s_Children[i];
                Vector3 p = t.localPosition;
                p.x -= fx;
                p.y -= fy;
                t.localPosition = p;
            }
            return 1;
        }

        public static int Reposition()
        {
            s_Grid.Reposition();
            return 1;
        }

        public static int WriteDirectly()
        {
            Positions.Write(s_Children, s_Positions);
            return 1;
        }
    }

    // A table of children with one widget each in rows of 10, arranged again (measuring every
    // cell's widgets, column and row bounds, the placing pass); beside the same measuring and
    // placing in plain C# over arrays of the children and their widgets, and the floor of writing
    // the same local positions out of an array.
    public static class TableLoops
    {
        const int kColumns = 10;
        static UITableLayout s_Table;
        static Transform[] s_Children;
        static BenchQuad[] s_Quads;
        static Vector3[] s_Positions;
        static Vector2[] s_CellMin, s_CellMax;
        static float[] s_ColMin, s_ColMax, s_RowMin, s_RowMax;

        public static int Build(Material material, int count)
        {
            GameObject holder = new GameObject("Table");
            s_Table = holder.AddComponent<UITableLayout>();
            s_Table.columns = 10;
            s_Table.cellPadding = new Vector2(2, 2);
            s_Children = new Transform[count];
            s_Quads = new BenchQuad[count];
            s_CellMin = new Vector2[count];
            s_CellMax = new Vector2[count];
            s_ColMin = new float[kColumns];
            s_ColMax = new float[kColumns];
            s_RowMin = new float[count / kColumns + 1];
            s_RowMax = new float[count / kColumns + 1];
            for (int i = 0; i < count; ++i)
            {
                GameObject child = new GameObject("Cell");
                child.transform.parent = holder.transform;
                BenchQuad quad = child.AddComponent<BenchQuad>();
                quad.material = material;
                quad.width = 20 + i % 7 * 5;
                quad.height = 10 + i % 3 * 4;
                s_Children[i] = child.transform;
                s_Quads[i] = quad;
            }
            s_Table.Start();
            s_Positions = Positions.Capture(s_Children);
            // The plain measuring and placing put every child where the table put it.
            ArrangeOverArrays();
            if (!Positions.Same(s_Children, s_Positions))
                return -2;
            return Application.isPlaying && s_Positions[count - 1] != Vector3.zero ? count : -1;
        }

        // The table's arrangement by hand: each cell's rectangle from its widget's size, pivot
        // and the child's scale; the columns' and rows' extents (each holding the cell origin, as
        // the table's bounds do); then each child at its column's left and centred in its row,
        // rows going down, with the padding of 2 around every cell.
        public static int ArrangeOverArrays()
        {
            const float padX = 2, padY = 2;
            int n = s_Children.Length;
            System.Array.Clear(s_ColMin, 0, s_ColMin.Length);
            System.Array.Clear(s_ColMax, 0, s_ColMax.Length);
            System.Array.Clear(s_RowMin, 0, s_RowMin.Length);
            System.Array.Clear(s_RowMax, 0, s_RowMax.Length);
            for (int i = 0; i < n; ++i)
            {
                BenchQuad q = s_Quads[i];
                Vector2 po = UIMath.PivotToOffset(q.pivot);
                Vector3 scale = s_Children[i].localScale;
                float w = q.width * scale.x, h = q.height * scale.y;
                Vector2 min = new Vector2(-po.x * w, -po.y * h);
                Vector2 max = new Vector2(min.x + w, min.y + h);
                s_CellMin[i] = min;
                s_CellMax[i] = max;
                int x = i % kColumns, y = i / kColumns;
                s_ColMin[x] = Mathf.Min(s_ColMin[x], min.x);
                s_ColMax[x] = Mathf.Max(s_ColMax[x], max.x);
                s_RowMin[y] = Mathf.Min(s_RowMin[y], min.y);
                s_RowMax[y] = Mathf.Max(s_RowMax[y], max.y);
            }
            float xOffset = 0, yOffset = 0;
            for (int i = 0; i < n; ++i)
            {
                int x = i % kColumns, y = i / kColumns;
                Vector2 min = s_CellMin[i], max = s_CellMax[i];
                Transform t = s_Children[i];
                Vector3 pos = t.localPosition;
                pos.x = xOffset - s_ColMin[x] + padX;
                float centring = (max.y - min.y - s_RowMax[y] + s_RowMin[y]) * 0.5f - padY;
                pos.y = -yOffset - max.y + centring;
                t.localPosition = pos;
                xOffset += s_ColMax[x] - s_ColMin[x] + padX * 2;
                if (x == kColumns - 1)
                {
                    xOffset = 0;
                    yOffset += s_RowMax[y] - s_RowMin[y] + padY * 2;
                }
            }
            return 1;
        }

        public static int Reposition()
        {
            s_Table.Reposition();
            return 1;
        }

        public static int WriteDirectly()
        {
            Positions.Write(s_Children, s_Positions);
            return 1;
        }
    }
}
