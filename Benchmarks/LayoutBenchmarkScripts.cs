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

        public static void Write(Transform[] children, Vector3[] positions)
        {
            for (int i = 0; i < children.Length; ++i)
                children[i].localPosition = positions[i];
        }
    }

    // A grid of empty children in lines of 20, arranged again (child list, the cell walk, the
    // centre pivot's shift), beside writing the same local positions out of an array.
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
            return Application.isPlaying && s_Positions[count - 1] != Vector3.zero ? count : -1;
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
    // cell's widgets, column and row bounds, the placing pass), beside writing the same local
    // positions out of an array.
    public static class TableLoops
    {
        static UITableLayout s_Table;
        static Transform[] s_Children;
        static Vector3[] s_Positions;

        public static int Build(Material material, int count)
        {
            GameObject holder = new GameObject("Table");
            s_Table = holder.AddComponent<UITableLayout>();
            s_Table.columns = 10;
            s_Table.cellPadding = new Vector2(2, 2);
            s_Children = new Transform[count];
            for (int i = 0; i < count; ++i)
            {
                GameObject child = new GameObject("Cell");
                child.transform.parent = holder.transform;
                BenchQuad quad = child.AddComponent<BenchQuad>();
                quad.material = material;
                quad.width = 20 + i % 7 * 5;
                quad.height = 10 + i % 3 * 4;
                s_Children[i] = child.transform;
            }
            s_Table.Start();
            s_Positions = Positions.Capture(s_Children);
            return Application.isPlaying && s_Positions[count - 1] != Vector3.zero ? count : -1;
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
