using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Grid and table layouts built in code and arranged by the player loop's frames.
    [TestFixture]
    public class LayoutTests : ToolkitScene
    {
        static void Steps(int count, double seconds)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(seconds);
        }

        UIGridLayout MakeGrid(int children)
        {
            GameObject go = MakeInPanel("Grid");
            UIGridLayout grid = go.AddComponent<UIGridLayout>();
            for (int i = 0; i < children; ++i)
                Make("Cell" + i, go);
            return grid;
        }

        static Vector2 At(UIGridLayout grid, int child)
        {
            Vector3 p = grid.transform.GetChild(child).localPosition;
            return new Vector2(p.x, p.y);
        }

        [Test]
        public void GridsPlaceTheirChildrenByArrangementWrappingAndPivot()
        {
            // Each row: arrangement, cells per line, pivot, the expected cell of five children of
            // 100 x 50 cells (worked out from the grid's extent and the pivot point on it).
            var cases = new[]
            {
                new { arr = UIGridLayout.Arrangement.Horizontal, perLine = 2, pivot = UIPivot.TopLeft,
                      at = new[] { V(0, 0), V(100, 0), V(0, -50), V(100, -50), V(0, -100) } },
                // Extent 0..100 x -100..0 centred on the origin.
                new { arr = UIGridLayout.Arrangement.Horizontal, perLine = 2, pivot = UIPivot.Center,
                      at = new[] { V(-50, 50), V(50, 50), V(-50, 0), V(50, 0), V(-50, -50) } },
                new { arr = UIGridLayout.Arrangement.Vertical, perLine = 0, pivot = UIPivot.TopLeft,
                      at = new[] { V(0, 0), V(0, -50), V(0, -100), V(0, -150), V(0, -200) } },
                // Below zero is one endless line as well.
                new { arr = UIGridLayout.Arrangement.Horizontal, perLine = -3, pivot = UIPivot.TopRight,
                      at = new[] { V(-400, 0), V(-300, 0), V(-200, 0), V(-100, 0), V(0, 0) } },
                // Columns of two: extent 0..200 x -50..0, its lower right corner at the origin.
                new { arr = UIGridLayout.Arrangement.Vertical, perLine = 2, pivot = UIPivot.BottomRight,
                      at = new[] { V(-200, 50), V(-200, 0), V(-100, 50), V(-100, 0), V(0, 50) } },
            };
            foreach (var c in cases)
            {
                UIGridLayout grid = MakeGrid(5);
                grid.arrangement = c.arr;
                grid.cellsPerLine = c.perLine;
                grid.pivot = c.pivot;
                grid.cellWidth = 100;
                grid.cellHeight = 50;
                grid.transform.GetChild(3).localPosition = new Vector3(7, 7, 4);
                Frame();
                string what = c.arr + " " + c.perLine + " " + c.pivot;
                for (int i = 0; i < 5; ++i)
                    Assert.AreEqual(c.at[i], At(grid, i), what + " child " + i);
                Assert.AreEqual(4.0f, grid.transform.GetChild(3).localPosition.z, "the local z stays");
                Assert.IsFalse(grid.enabled, "a grid switches itself off after arranging");
            }
        }

        static Vector2 V(float x, float y) { return new Vector2(x, y); }

        [Test]
        public void HiddenChildrenKeepTheirPlaceButTakeThePivotShiftOrTakeACellWhenCounted()
        {
            foreach (bool hide in new[] { true, false })
            {
                UIGridLayout grid = MakeGrid(3);
                grid.cellWidth = 100;
                grid.pivot = UIPivot.Top;
                grid.hideInactive = hide;
                Transform hidden = grid.transform.GetChild(1);
                hidden.localPosition = new Vector3(500, 20, 0);
                hidden.gameObject.SetActive(false);
                Frame();
                if (hide)
                {
                    // Two cells 0 and 100: the top centre is 50.
                    Assert.AreEqual(V(-50, 0), At(grid, 0));
                    Assert.AreEqual(V(50, 0), At(grid, 2));
                    Assert.AreEqual(V(450, 20), At(grid, 1), "left where it was, shifted with the rest");
                }
                else
                {
                    Assert.AreEqual(V(-100, 0), At(grid, 0));
                    Assert.AreEqual(V(0, 0), At(grid, 1));
                    Assert.AreEqual(V(100, 0), At(grid, 2));
                }
            }
        }

        [Test]
        public void SortsOrderTheCellsAndUnknownModesLeaveChildOrder()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("en-US");
            try
            {
                // Each row: sorting, the legacy flag, and the names in the order they take the
                // cells. The children are made as "9", "banana", "10", "Apple" at x 3, 1, 4, 2
                // and y 0, 2, 1, 3.
                var cases = new[]
                {
                    // Culture order: digits by their characters ("10" before "9"), letters
                    // without regard to case ("Apple" before "banana", unlike ordinal order).
                    new { sort = UIGridLayout.Sorting.Alphabetic, legacy = false, order = new[] { "10", "9", "Apple", "banana" } },
                    new { sort = UIGridLayout.Sorting.None, legacy = true, order = new[] { "10", "9", "Apple", "banana" } },
                    new { sort = UIGridLayout.Sorting.Horizontal, legacy = false, order = new[] { "banana", "Apple", "9", "10" } },
                    new { sort = UIGridLayout.Sorting.Vertical, legacy = false, order = new[] { "Apple", "banana", "10", "9" } },
                    new { sort = UIGridLayout.Sorting.Custom, legacy = false, order = new[] { "9", "banana", "10", "Apple" } },
                    new { sort = (UIGridLayout.Sorting)17, legacy = false, order = new[] { "9", "banana", "10", "Apple" } },
                };
                string[] names = { "9", "banana", "10", "Apple" };
                float[] xs = { 3, 1, 4, 2 };
                float[] ys = { 0, 2, 1, 3 };
                foreach (var c in cases)
                {
                    GameObject go = MakeInPanel("Grid");
                    UIGridLayout grid = go.AddComponent<UIGridLayout>();
                    var made = new Dictionary<string, Transform>();
                    for (int i = 0; i < 4; ++i)
                    {
                        Transform t = Make(names[i], go).transform;
                        t.localPosition = new Vector3(xs[i], ys[i], 0);
                        made[names[i]] = t;
                    }
                    grid.sorting = c.sort;
                    grid.legacySorted = c.legacy;
                    grid.cellWidth = 10;
                    Frame();
                    for (int i = 0; i < 4; ++i)
                        Assert.AreEqual(10.0f * i, made[c.order[i]].localPosition.x, c.sort + ": " + c.order[i]);
                    // The child list is sorted afresh on each call: after one line of cells the
                    // vertical order is all ties, so it is looked at for the other modes.
                    if (c.sort != UIGridLayout.Sorting.Vertical)
                    {
                        Assert.AreSame(made[c.order[2]], grid.GetChild(2));
                        Assert.AreEqual(3, grid.GetIndex(made[c.order[3]]));
                    }
                    Assert.IsNull(grid.GetChild(4));
                    Assert.AreEqual(-1, grid.GetIndex(go.transform));
                    if (c.legacy)
                        Assert.AreEqual(UIGridLayout.Sorting.Alphabetic, grid.sorting, "the older flag is converted");
                }

                // A custom comparison orders the Custom mode.
                UIGridLayout custom = MakeGrid(3);
                custom.sorting = UIGridLayout.Sorting.Custom;
                custom.customComparison = (a, b) => string.CompareOrdinal(b.name, a.name);
                custom.cellWidth = 10;
                Frame();
                Assert.AreEqual(V(20, 0), At(custom, 0));
                Assert.AreEqual(V(0, 0), At(custom, 2));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [Test]
        public void RequestsBeforeStartWaitAndLaterRequestsSpringOnTheUnscaledClock()
        {
            UIGridLayout grid = MakeGrid(2);
            grid.cellWidth = 100;
            grid.animateSmoothly = true;
            int repositioned = 0;
            grid.onRepositioned = () => ++repositioned;
            grid.Reposition();
            Assert.AreEqual(0, repositioned, "before its start a grid only remembers the request");
            Assert.IsTrue(grid.repositionPending);
            Assert.AreEqual(V(0, 0), At(grid, 1));
            Frame();
            Assert.AreEqual(1, repositioned);
            Assert.AreEqual(V(100, 0), At(grid, 1), "the first arrangement is immediate");
            Assert.IsNull(grid.transform.GetChild(1).GetComponent<PositionSpring>());
            Assert.IsTrue(grid.animateSmoothly);

            grid.cellWidth = 200;
            grid.SetRepositionNow(false);
            Assert.IsFalse(grid.enabled, "false asks for nothing");
            grid.SetRepositionNow(true);
            Assert.IsTrue(grid.enabled);
            Time.timeScale = 0.0f;
            try
            {
                Steps(1, 0.1);
                PositionSpring spring = grid.transform.GetChild(1).GetComponent<PositionSpring>();
                Assert.IsNotNull(spring);
                Assert.AreEqual(new Vector3(200, 0, 0), spring.target);
                Assert.IsTrue(spring.useUnscaledTime && spring.updateScrollArea);
                Assert.IsFalse(grid.enabled);
                Steps(60, 0.1);
                Assert.AreEqual(V(200, 0), At(grid, 1), "moved with the game paused");
                Assert.AreEqual(2, repositioned);
            }
            finally
            {
                Time.timeScale = 1.0f;
            }
        }

        [Test]
        public void AddingAndRemovingChildrenPlacesTheRestAndCellsThatAreNotANumberMoveNothing()
        {
            UIGridLayout grid = MakeGrid(2);
            grid.cellWidth = 10;
            Frame();
            Transform extra = Make("Extra").transform;
            grid.AddChild(extra);
            Assert.AreSame(grid.transform, extra.parent);
            Assert.AreEqual(new Vector3(20, 0, 0), extra.localPosition);
            Assert.IsTrue(grid.RemoveChild(grid.transform.GetChild(0)));
            Assert.AreEqual(V(0, 0), At(grid, 1));
            Assert.AreEqual(new Vector3(10, 0, 0), extra.localPosition);
            Assert.AreSame(grid.transform, grid.transform.GetChild(0).parent, "a removed child keeps its parent");
            Assert.IsFalse(grid.RemoveChild(Make("Stranger").transform));

            foreach (string bad in new[] { "width", "height" })
            {
                UIGridLayout broken = MakeGrid(2);
                broken.transform.GetChild(1).localPosition = new Vector3(5, 6, 0);
                if (bad == "width")
                    broken.cellWidth = float.NaN;
                else
                    broken.cellHeight = float.NaN;
                broken.pivot = UIPivot.Center;
                Frame();
                Assert.AreEqual(V(5, 6), At(broken, 1), bad);
            }
        }

        // --- Tables ------------------------------------------------------------------------------

        // A table cell: an object with a widget of the size given, its pivot on its left side, drawn
        // dx units right of the object.
        Transform Cell(GameObject table, string name, int w, int h, float dx = 0)
        {
            GameObject cell = Make(name, table);
            TestQuad quad = dx == 0 ? cell.AddComponent<TestQuad>() : MakeQuad(name + "Quad", cell, 0, s_White);
            quad.material = s_White;
            quad.pivot = UIPivot.Left;
            quad.width = w;
            quad.height = h;
            quad.transform.localPosition = new Vector3(dx, 0, 0);
            return cell.transform;
        }

        // The world rectangle (left, bottom, right, top) of a cell's widgets, in the table's space.
        static Vector4 Edges(Transform cell)
        {
            Bounds b = UIMath.RelativeWidgetBounds(cell.parent, cell);
            return new Vector4(b.min.x, b.min.y, b.max.x, b.max.y);
        }

        // The table keeps each child's widget between arrangements: a widget added, destroyed
        // or standing on another child at the same place still counts at the next.
        [Test]
        public void TableCellsMeasureWidgetsThatJoinOrLeaveBetweenArrangements()
        {
            GameObject go = MakeInPanel("Table");
            UITableLayout table = go.AddComponent<UITableLayout>();
            Transform a = Cell(go, "A", 40, 10);
            GameObject b = Make("B", go);
            Transform c = Cell(go, "C", 20, 10);
            Frame();
            Assert.AreEqual(40, Edges(c).x, 1e-3, "an empty cell is no wide");
            TestQuad quad = b.AddComponent<TestQuad>();
            quad.pivot = UIPivot.Left;
            quad.width = 30;
            table.Reposition();
            Assert.AreEqual(70, Edges(c).x, 1e-3, "a widget joined");
            OrbelEngine.Object.DestroyImmediate(quad);
            table.Reposition();
            Assert.AreEqual(40, Edges(c).x, 1e-3, "and left");
            OrbelEngine.Object.DestroyImmediate(a.gameObject);
            table.Reposition();
            Assert.AreEqual(0, Edges(c).x, 1e-3, "another child at the first place");
        }

        [Test]
        public void TableCellsLineUpInColumnsAndCentreInRowsInEitherDirection()
        {
            // Each row: columns, direction, padding. Five cells of widths 40, 60, 20, 80, 30 and
            // heights 10, 30, 20, 10, 40; the third is drawn 15 units left of its object.
            var cases = new[]
            {
                new { cols = 0, dir = UITableLayout.Direction.Down, pad = new Vector2(0, 0) },
                new { cols = -1, dir = UITableLayout.Direction.Down, pad = new Vector2(5, 3) },
                new { cols = 2, dir = UITableLayout.Direction.Down, pad = new Vector2(5, 3) },
                new { cols = 2, dir = UITableLayout.Direction.Up, pad = new Vector2(0, 2) },
                new { cols = 3, dir = UITableLayout.Direction.Up, pad = new Vector2(1, 0) },
            };
            int[] ws = { 40, 60, 20, 80, 30 };
            int[] hs = { 10, 30, 20, 10, 40 };
            foreach (var c in cases)
            {
                GameObject go = MakeInPanel("Table");
                UITableLayout table = go.AddComponent<UITableLayout>();
                table.columns = c.cols;
                table.direction = c.dir;
                table.cellPadding = c.pad;
                var cells = new Transform[5];
                for (int i = 0; i < 5; ++i)
                    cells[i] = Cell(go, "C" + i, ws[i], hs[i], i == 2 ? -15 : 0);
                Frame();

                // The expected layout, from the cells' extents alone: a column spans its cells'
                // widgets and their objects' origins and its left side lies at the padding past the
                // one before, so the cell drawn left of its object sets its column's left side and
                // the others of that column sit right of it by as much; rows are as tall as their
                // tallest cell and centre theirs, padding on every side of a cell.
                int perRow = c.cols > 0 ? c.cols : 5;
                int rows = (4 / perRow) + 1;
                var colMin = new float[perRow];
                var colMax = new float[perRow];
                var rowHeight = new float[rows];
                for (int i = 0; i < 5; ++i)
                {
                    float min = i == 2 ? -15 : 0;
                    colMin[i % perRow] = Mathf.Min(colMin[i % perRow], min);
                    colMax[i % perRow] = Mathf.Max(colMax[i % perRow], min + ws[i]);
                    rowHeight[i / perRow] = Mathf.Max(rowHeight[i / perRow], hs[i]);
                }
                string what = c.cols + " " + c.dir + " " + c.pad;
                for (int i = 0; i < 5; ++i)
                {
                    int col = i % perRow, row = i / perRow;
                    float left = c.pad.x;
                    for (int k = 0; k < col; ++k)
                        left += colMax[k] - colMin[k] + 2 * c.pad.x;
                    left += (i == 2 ? -15 : 0) - colMin[col];
                    float above = 0;
                    for (int k = 0; k < row; ++k)
                        above += rowHeight[k] + 2 * c.pad.y;
                    float middle = c.dir == UITableLayout.Direction.Down ? -(above + c.pad.y + rowHeight[row] / 2)
                                                                          : above + c.pad.y + rowHeight[row] / 2;
                    Vector4 e = Edges(cells[i]);
                    Assert.AreEqual(left, e.x, 1e-3, what + ": left edge of " + i);
                    Assert.AreEqual(middle, (e.y + e.w) / 2, 1e-3, what + ": middle of " + i);
                }
                Assert.AreEqual(5, table.GetChildList().Count, "the last arrangement's children");
                Assert.IsFalse(table.enabled);
            }
        }

        [Test]
        public void InactiveCellsAreSkippedOnlyWhenHiddenAndBadPaddingMovesNothing()
        {
            foreach (bool hide in new[] { true, false })
            {
                GameObject go = MakeInPanel("Table");
                UITableLayout table = go.AddComponent<UITableLayout>();
                table.hideInactive = hide;
                Transform a = Cell(go, "A", 40, 10);
                Transform b = Cell(go, "B", 50, 10);
                Transform d = Cell(go, "D", 30, 10);
                b.gameObject.SetActive(false);
                Frame();
                Assert.AreEqual(hide ? 40 : 90, Edges(d).x, 1e-3, "hidden " + hide);
                Assert.AreEqual(0, Edges(a).x, 1e-3);
                Assert.AreEqual(hide ? 2 : 3, table.GetChildList().Count);
            }

            GameObject broken = MakeInPanel("Broken");
            UITableLayout bad = broken.AddComponent<UITableLayout>();
            bad.cellPadding = new Vector2(float.NaN, 0);
            Transform cell = Cell(broken, "A", 40, 10);
            cell.localPosition = new Vector3(7, 8, 0);
            Frame();
            Assert.AreEqual(new Vector3(7, 8, 0), cell.localPosition);
        }

        [Test]
        public void ATweenWithRefreshTableRepositionsItsTableAtTheNextLateUpdate()
        {
            GameObject go = MakeInPanel("Table");
            UITableLayout table = go.AddComponent<UITableLayout>();
            Transform a = Cell(go, "A", 40, 10);
            Transform b = Cell(go, "B", 30, 10);
            table.SetRepositionNow(true);
            Assert.IsTrue(table.repositionPending, "a request before the start waits");
            Frame();
            Assert.AreEqual(40, Edges(b).x, 1e-3);

            WidthTween tween = WidthTween.Begin(a.GetComponent<UIWidget>(), 1.0f, 100);
            tween.refreshTable = true;
            tween.Sample(1.0f, false);
            Assert.AreSame(table, tween.cachedTable);
            Assert.IsTrue(table.enabled, "asked to reposition");
            Assert.AreEqual(40, Edges(b).x, 1e-3, "not before its late update");
            table.LateUpdate();
            Assert.AreEqual(100, Edges(b).x, 1e-3);
            Assert.IsFalse(table.enabled);

            // Scale and height tweens ask too; one without a table above stops asking.
            ScaleTween scale = ScaleTween.Begin(a.gameObject, 1.0f, new Vector3(2, 1, 1));
            scale.refreshTable = true;
            scale.Sample(1.0f, false);
            Assert.IsTrue(table.enabled);
            table.LateUpdate();
            Assert.AreEqual(200, Edges(b).x, 1e-3);

            TestQuad alone = MakeQuad("Alone", MakeInPanel("NoTable"), 0, s_White);
            HeightTween height = HeightTween.Begin(alone, 1.0f, 50);
            height.refreshTable = true;
            height.Sample(1.0f, false);
            Assert.IsFalse(height.refreshTable);
            Assert.AreEqual(50, alone.height);
        }
    }
}
