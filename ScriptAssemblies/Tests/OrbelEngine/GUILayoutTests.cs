using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // The layout tree's cells and stacks sized by hand-worked tables, and the layout utility in
    // real Layout-then-event GUI passes.
    [TestFixture]
    public class GUILayoutTests : GUIPassFixture
    {
        // A style with the given margins that does not stretch.
        static GUIStyle Margins(int left, int right, int top, int bottom)
        {
            var style = new GUIStyle();
            style.margin = new RectOffset(left, right, top, bottom);
            style.stretchWidth = false;
            style.stretchHeight = false;
            return style;
        }

        static GUILayoutCell Fixed(float width, float height, GUIStyle style)
        {
            return new GUILayoutCell(width, width, height, height, style);
        }

        static GUILayoutStack Stack(bool vertical, GUIStyle style, params GUILayoutCell[] entries)
        {
            var stack = new GUILayoutStack();
            if (style != null)
                stack.style = style;
            stack.isVertical = vertical;
            foreach (GUILayoutCell entry in entries)
                stack.Add(entry);
            return stack;
        }

        static void LayOut(GUILayoutStack stack, float x, float y, float width, float height)
        {
            stack.CalcWidth();
            stack.SetHorizontal(x, width);
            stack.CalcHeight();
            stack.SetVertical(y, height);
        }

        static GUILayoutHint Hint(GUILayoutHintKind kind, object value)
        {
            return new GUILayoutHint(kind, value);
        }

        [Test]
        public void AnEmptyStackIsItsPadding()
        {
            var padded = new GUIStyle();
            padded.padding = new RectOffset(3, 5, 2, 4);
            GUILayoutStack stack = Stack(true, padded);
            stack.CalcWidth();
            stack.CalcHeight();
            Assert.AreEqual(new[] { 8f, 8f, 6f, 6f }, new[] { stack.minWidth, stack.maxWidth, stack.minHeight, stack.maxHeight });
        }

        [Test]
        public void NeighboursAreSeparatedByTheLargerMargin()
        {
            // Right margin 4 of the first, left margin 6 of the second: 6 between them; a space of
            // 5 between them takes no margin and leaves the first one's trailing 4 in place.
            var cases = new[] {
                new { space = false, secondX = 16f, width = 26f },
                new { space = true, secondX = 21f, width = 31f },
            };
            foreach (var c in cases)
            {
                GUILayoutCell first = Fixed(10, 10, Margins(0, 4, 0, 0));
                GUILayoutCell second = Fixed(10, 10, Margins(6, 0, 0, 0));
                GUILayoutStack stack = c.space
                    ? Stack(false, null, first, Fixed(5, 0, GUILayoutUtility.spaceStyle), second)
                    : Stack(false, null, first, second);
                stack.CalcWidth();
                Assert.AreEqual(c.width, stack.minWidth, "space " + c.space);
                stack.SetHorizontal(0, stack.minWidth);
                Assert.AreEqual(0f, first.rect.x);
                Assert.AreEqual(c.secondX, second.rect.x, "space " + c.space);
                if (c.space)
                    Assert.AreEqual(10f, stack.entries[1].rect.x, "the space starts where the first cell ends");
            }
        }

        [Test]
        public void AStacksMarginsGoOutwardWithoutAStyleAndInwardWithOne()
        {
            // Children 20 and 30 wide with margins (4, 6) and (2, 8): the widest with its margins is
            // 40, less the smallest left 2 and right 6, so 32 of content.
            var padded = Margins(0, 0, 0, 0);
            padded.padding = new RectOffset(5, 1, 0, 0);
            var cases = new[] {
                new { style = (GUIStyle)null, hint = false, minWidth = 32f, ownLeft = 2, ownRight = 6 },
                new { style = padded, hint = false, minWidth = 43f, ownLeft = 0, ownRight = 0 },
                // A height hint turns the width pass's margins into padding (max with the empty
                // style's padding 0).
                new { style = (GUIStyle)null, hint = true, minWidth = 40f, ownLeft = 0, ownRight = 0 },
            };
            foreach (var c in cases)
            {
                GUILayoutCell a = Fixed(20, 5, Margins(4, 6, 0, 0));
                GUILayoutCell b = Fixed(30, 5, Margins(2, 8, 0, 0));
                GUILayoutStack stack = Stack(true, c.style, a, b);
                if (c.hint)
                    stack.ApplyHints(new[] { Hint(GUILayoutHintKind.MinHeight, 1f) });
                stack.CalcWidth();
                string what = "style " + (c.style != null) + ", hint " + c.hint;
                Assert.AreEqual(c.minWidth, stack.minWidth, what);
                Assert.AreEqual(c.ownLeft, stack.margin.left, what);
                Assert.AreEqual(c.ownRight, stack.margin.right, what);
            }

            // Placed at x 10, width 32 without a style: the children are placed against the
            // margins handed outward (x0 = 8, w0 = 40), at 8 + their own left margin.
            GUILayoutCell first = Fixed(20, 5, Margins(4, 6, 0, 0));
            GUILayoutCell wide = Fixed(30, 5, Margins(2, 8, 0, 0));
            GUILayoutStack outward = Stack(true, null, first, wide);
            outward.CalcWidth();
            outward.SetHorizontal(10, 32);
            Assert.AreEqual(new Rect(12, 0, 20, 0), first.rect);
            Assert.AreEqual(new Rect(10, 0, 30, 0), wide.rect);
        }

        [Test]
        public void SpareRoomIsSharedAndRoundedHalvesToEven()
        {
            var stretching = new GUIStyle();
            stretching.stretchWidth = true;
            var cases = new[] {
                // 100 spare pixels among three: 33.33 each, positions 0, 43.33, 86.67 rounded.
                new { count = 3, width = 130f, xs = new[] { 0f, 43f, 87f }, widths = new[] { 43f, 43f, 43f } },
                // 5 spare among two: 12.5 wide, both round to 12 (halves to even), the second
                // starting at 12.5 rounded to 12.
                new { count = 2, width = 25f, xs = new[] { 0f, 12f }, widths = new[] { 12f, 12f } },
                // No spare room: equal minimum and maximum sums give every entry its minimum.
                new { count = 2, width = 20f, xs = new[] { 0f, 10f }, widths = new[] { 10f, 10f } },
            };
            foreach (var c in cases)
            {
                var cells = new GUILayoutCell[c.count];
                for (int i = 0; i < c.count; ++i)
                    cells[i] = Fixed(10, 10, stretching);
                GUILayoutStack stack = Stack(false, null, cells);
                stack.CalcWidth();
                stack.SetHorizontal(0, c.width);
                for (int i = 0; i < c.count; ++i)
                {
                    Assert.AreEqual(c.xs[i], cells[i].rect.x, "x of " + i + " at width " + c.width);
                    Assert.AreEqual(c.widths[i], cells[i].rect.width, "width of " + i + " at width " + c.width);
                }
            }

            // Ranged entries between their sums: t = (35 - 20) / (40 - 20) = 0.75 of each range.
            GUILayoutCell a = new GUILayoutCell(10, 20, 0, 0, Margins(0, 0, 0, 0));
            GUILayoutCell b = new GUILayoutCell(10, 20, 0, 0, Margins(0, 0, 0, 0));
            GUILayoutStack ranged = Stack(false, null, a, b);
            ranged.CalcWidth();
            ranged.SetHorizontal(0, 35);
            Assert.AreEqual(new Rect(0, 0, 18, 0), a.rect, "17.5 rounds to 18");
            Assert.AreEqual(new Rect(18, 0, 18, 0), b.rect, "17.5 rounds to 18 at 17.5");
        }

        [Test]
        public void HintsCombineInOrder()
        {
            GUIStyle plain = new GUIStyle();
            var cases = new[] {
                new { hints = new[] { Hint(GUILayoutHintKind.FixedWidth, 40f) }, min = 40f, max = 40f, stretch = 0 },
                new { hints = new[] { Hint(GUILayoutHintKind.MinWidth, 50f) }, min = 50f, max = 50f, stretch = 1 },
                // A maximum below an earlier minimum lowers the minimum and ends stretching.
                new { hints = new[] { Hint(GUILayoutHintKind.MinWidth, 50f), Hint(GUILayoutHintKind.MaxWidth, 30f) }, min = 30f, max = 30f, stretch = 0 },
                new { hints = new[] { Hint(GUILayoutHintKind.MaxWidth, 30f), Hint(GUILayoutHintKind.StretchWidth, 1) }, min = 10f, max = 30f, stretch = 1 },
                new { hints = new[] { Hint(GUILayoutHintKind.StretchWidth, 0) }, min = 10f, max = 20f, stretch = 0 },
                // Not a number counts as 0: a cell of width 0.
                new { hints = new[] { Hint(GUILayoutHintKind.FixedWidth, float.NaN) }, min = 0f, max = 0f, stretch = 0 },
            };
            foreach (var c in cases)
            {
                var cell = new GUILayoutCell(10, 20, 0, 0, plain, c.hints);
                string what = c.hints.Length + " hints, first " + c.hints[0].kind;
                Assert.AreEqual(c.min, cell.minWidth, what);
                Assert.AreEqual(c.max, cell.maxWidth, what);
                Assert.AreEqual(c.stretch, cell.stretchWidth, what);
            }

            // A value of another type than its kind's is refused.
            Assert.Throws<InvalidCastException>(() => new GUILayoutCell(0, 0, 0, 0, plain, new[] { Hint(GUILayoutHintKind.FixedWidth, 3) }));
            Assert.Throws<InvalidCastException>(() => new GUILayoutCell(0, 0, 0, 0, plain, new[] { Hint(GUILayoutHintKind.StretchHeight, 1f) }));

            // On a stack, a width hint marks the height pass and a height hint the width pass.
            GUILayoutStack stack = Stack(true, null);
            stack.ApplyHints(new[] { Hint(GUILayoutHintKind.MaxWidth, 30f) });
            Assert.IsTrue(stack.heightHinted);
            Assert.IsFalse(stack.widthHinted);
        }

        [Test]
        public void AspectAndGridCells()
        {
            var cases = new[] {
                new { aspect = 2f, height = 50f },
                new { aspect = 0.5f, height = 200f },
                // No usable ratio: a cell of height 0, never an infinite layout.
                new { aspect = 0f, height = 0f },
                new { aspect = -1f, height = 0f },
                new { aspect = float.NaN, height = 0f },
                new { aspect = float.PositiveInfinity, height = 0f },
            };
            foreach (var c in cases)
            {
                var cell = new GUIAspectCell(c.aspect, null);
                cell.SetHorizontal(0, 100);
                cell.CalcHeight();
                Assert.AreEqual(c.height, cell.minHeight, "aspect " + c.aspect);
                Assert.AreEqual(c.height, cell.maxHeight, "aspect " + c.aspect);
            }

            // Five buttons of 20 x 10 in two columns: three rows, spacing max(4, 4) across and
            // max(2, 2) * 2 down.
            var button = Margins(4, 4, 2, 2);
            button.fixedWidth = 20;
            button.fixedHeight = 10;
            var contents = new GUIContent[5];
            for (int i = 0; i < 5; ++i)
                contents[i] = new GUIContent("b" + i);
            var grid = new GUIGridCell(contents, 2, button, null);
            Assert.AreEqual(new[] { 44f, 44f, 34f, 34f }, new[] { grid.minWidth, grid.maxWidth, grid.minHeight, grid.maxHeight });
            // A hinted width sets the button width: (64 - 4) / 2 = 30 each with no fixed width.
            button.fixedWidth = 0;
            var hinted = new GUIGridCell(contents, 2, button, new[] { Hint(GUILayoutHintKind.FixedWidth, 64f) });
            Assert.AreEqual(30f, hinted.minButtonWidth);
            Assert.AreEqual(64f, hinted.minWidth);
        }

        [Test]
        public void ScrollStacksGainBars()
        {
            var bar = Margins(0, 0, 0, 0);
            bar.fixedWidth = 15;
            bar.fixedHeight = 12;
            var cases = new[] {
                // Content 100 wide in 60: a horizontal bar; laid out at 100, the stack's own rect 60.
                new { content = 100f, room = 60f, vertical = false, needs = true, client = 100f, min = 32f },
                new { content = 50f, room = 60f, vertical = false, needs = false, client = 60f, min = 32f },
                // A vertical bar of 15 leaves 45 for content 50: it forces a horizontal bar.
                new { content = 50f, room = 60f, vertical = true, needs = true, client = 50f, min = 32f },
                new { content = 20f, room = 60f, vertical = false, needs = false, client = 60f, min = 20f },
            };
            foreach (var c in cases)
            {
                var content = Fixed(c.content, 10, Margins(0, 0, 0, 0));
                var scroll = new GUIScrollStack();
                scroll.horizontalScrollbar = bar;
                scroll.verticalScrollbar = bar;
                scroll.needsVerticalScrollbar = c.vertical;
                scroll.Add(content);
                scroll.CalcWidth();
                string what = "content " + c.content + ", vertical bar " + c.vertical;
                Assert.AreEqual(c.min, scroll.minWidth, what + ": minimum capped at 32");
                scroll.SetHorizontal(0, c.room);
                Assert.AreEqual(c.needs, scroll.needsHorizontalScrollbar, what);
                Assert.AreEqual(c.client, scroll.clientWidth, what);
                Assert.AreEqual(c.room, scroll.rect.width, what);
                // A horizontal bar adds its height to the stack's own height range.
                scroll.CalcHeight();
                Assert.AreEqual(c.needs ? 22f : 10f, scroll.maxHeight, what);
            }

            // Content 100 high in 40: laid out to its own height, the client height 100.
            var tall = Fixed(10, 100, Margins(0, 0, 0, 0));
            var vertical = new GUIScrollStack();
            vertical.horizontalScrollbar = bar;
            vertical.verticalScrollbar = bar;
            vertical.Add(tall);
            LayOut(vertical, 0, 0, 60, 40);
            Assert.AreEqual(100f, vertical.clientHeight);
            Assert.AreEqual(40f, vertical.rect.height);
            Assert.AreEqual(45f, vertical.clientWidth, "room left beside the vertical bar");
        }

        [Test]
        public void RequestsAreRecordedInLayoutAndAnsweredAfter()
        {
            var narrow = Margins(0, 0, 0, 0);
            Rect[] layout = new Rect[2], repaint = new Rect[2], used = new Rect[1];
            Rect last = new Rect();
            Action onGUI = () => {
                Rect a = GUILayoutUtility.GetRect(50, 20);
                Rect b = GUILayoutUtility.GetRect(30, 10, narrow);
                if (Event.current.type == EventType.Layout) { layout[0] = a; layout[1] = b; }
                else if (Event.current.type == EventType.Used) used[0] = a;
                else { repaint[0] = a; repaint[1] = b; last = GUILayoutUtility.GetLastRect(); }
            };
            GUIPass.Run(EventType.Layout, Away, onGUI);
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            GUIPass.Run(EventType.Used, Away, onGUI);
            Assert.AreEqual(new[] { new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1) }, layout);
            Assert.AreEqual(new Rect(0, 0, 1, 1), used[0]);
            // The top level is as wide as its widest stretching entry; the second does not stretch.
            Assert.AreEqual(new Rect(0, 0, 50, 20), repaint[0]);
            Assert.AreEqual(new Rect(0, 20, 30, 10), repaint[1]);
            Assert.AreEqual(repaint[1], last);

            // Groups: a horizontal group of two, then a cell below it.
            Rect left = new Rect(), right = new Rect(), below = new Rect();
            Action grouped = () => {
                GUILayoutStack row = GUILayoutUtility.BeginLayoutGroup(GUIStyle.none, null, typeof(GUILayoutStack));
                row.isVertical = false;
                Rect l = GUILayoutUtility.GetRect(40, 10, narrow);
                Rect r = GUILayoutUtility.GetRect(25, 15, narrow);
                GUILayoutUtility.EndLayoutGroup();
                Rect b = GUILayoutUtility.GetRect(20, 5, narrow);
                if (Event.current.type == EventType.Repaint) { left = l; right = r; below = b; }
            };
            GUIPass.Run(EventType.Layout, Away, grouped);
            GUIPass.Run(EventType.Repaint, Away, grouped);
            Assert.AreEqual(new Rect(0, 0, 40, 10), left);
            Assert.AreEqual(new Rect(40, 0, 25, 15), right);
            Assert.AreEqual(new Rect(0, 15, 20, 5), below);
        }

        [Test]
        public void MismatchedPassesFailAndTheNextLayoutStartsClean()
        {
            int calls = 0;
            Rect third = new Rect();
            GUIPass.Run(EventType.Layout, Away, () => {
                for (int i = 0; i < 3; ++i)
                    GUILayoutUtility.GetRect(10, 10);
            });
            var error = Assert.Throws<ArgumentException>(() => GUIPass.Run(EventType.Repaint, Away, () => {
                for (int i = 0; i < 4; ++i)
                {
                    Rect r = GUILayoutUtility.GetRect(10, 10);
                    if (i == 2)
                        third = r;
                    ++calls;
                }
            }));
            Assert.AreEqual(3, calls, "the first three get their rectangles");
            Assert.AreEqual(new Rect(0, 20, 10, 10), third);
            StringAssert.Contains("3", error.Message, "names the cursor and the count");

            // A group where the Layout event had a plain cell.
            GUIPass.Run(EventType.Layout, Away, () => GUILayoutUtility.GetRect(10, 10));
            var group = Assert.Throws<ArgumentException>(() => GUIPass.Run(EventType.Repaint, Away, () =>
                GUILayoutUtility.BeginLayoutGroup(GUIStyle.none, null, typeof(GUILayoutStack))));
            StringAssert.Contains("mismatched", group.Message);

            // An end without a begin pops the top level; the empty stack then refuses.
            Assert.Throws<InvalidOperationException>(() => GUIPass.Run(EventType.Layout, Away, GUILayoutUtility.EndLayoutGroup));

            // Not a stack type.
            Assert.Throws<ArgumentException>(() => GUILayoutUtility.CreateLayoutGroup(typeof(GUILayoutCell)));

            // The next Layout starts clean.
            Rect again = new Rect();
            Action clean = () => { Rect r = GUILayoutUtility.GetRect(10, 10); if (Event.current.type == EventType.Repaint) again = r; };
            GUIPass.Run(EventType.Layout, Away, clean);
            GUIPass.Run(EventType.Repaint, Away, clean);
            Assert.AreEqual(new Rect(0, 0, 10, 10), again);
        }

        [Test]
        public void ScriptAndWindowCachesAreKeptApart()
        {
            var script = GUILayoutUtility.SelectCache(777001, false);
            var window = GUILayoutUtility.SelectCache(777001, true);
            Assert.AreNotSame(script, window, "the same number as script and window");
            Assert.AreSame(script, GUILayoutUtility.SelectCache(777001, false), "caches are kept");
            Assert.AreSame(script.rootStack, GUILayoutUtility.current.rootStack);
        }

        // Runs the code in a Layout pass and then a Repaint pass, returning what it recorded in
        // the Repaint.
        static Rect[] InRepaint(int count, Action<Rect[]> onGUI)
        {
            var recorded = new Rect[count];
            GUIPass.Run(EventType.Layout, Away, () => onGUI(new Rect[count]));
            GUIPass.Run(EventType.Repaint, Away, () => onGUI(recorded));
            return recorded;
        }

        [Test]
        public void SpacesTakeTheirRoomAlongTheirStack()
        {
            var narrow = Margins(0, 0, 0, 0);
            Rect[] vertical = InRepaint(2, r => {
                GUILayout.Space(20);
                r[0] = GUILayoutUtility.GetLastRect();
                GUILayoutUtility.GetRect(10, 10, narrow);
                r[1] = GUILayoutUtility.GetLastRect();
            });
            Assert.AreEqual(20f, vertical[0].height, "a vertical space is as high as its pixels");
            Assert.AreEqual(20f, vertical[1].y);

            Rect[] horizontal = InRepaint(2, r => {
                GUILayout.BeginHorizontal();
                GUILayout.Space(20);
                r[0] = GUILayoutUtility.GetLastRect();
                GUILayoutUtility.GetRect(10, 10, narrow);
                r[1] = GUILayoutUtility.GetLastRect();
                GUILayout.EndHorizontal();
            });
            Assert.AreEqual(new Rect(0, 0, 20, 0), horizontal[0], "20 wide; not stretched to the row's height");
            Assert.AreEqual(20f, horizontal[1].x);

            // A flexible space between two fixed cells in a 200 wide row takes all 100 spare pixels.
            Rect[] flexible = InRepaint(2, r => {
                GUILayout.BeginHorizontal(GUILayout.Width(200));
                r[0] = GUILayoutUtility.GetRect(50, 10, narrow);
                GUILayout.FlexibleSpace();
                r[1] = GUILayoutUtility.GetRect(50, 10, narrow);
                GUILayout.EndHorizontal();
            });
            Assert.AreEqual(new Rect(0, 0, 50, 10), flexible[0]);
            Assert.AreEqual(new Rect(150, 0, 50, 10), flexible[1]);

            GUILayoutHint noExpand = GUILayout.ExpandWidth(false);
            Assert.AreEqual(GUILayoutHintKind.StretchWidth, noExpand.kind);
            Assert.AreEqual(0, noExpand.value);
        }

        [Test]
        public void ControlsAreMeasuredWithTheRightStyles()
        {
            // A password field with a large style of its own is measured with the skin's field, in
            // the Layout event, where the string shown is not masked yet.
            var large = new GUIStyle();
            large.padding = new RectOffset(100, 100, 100, 100);
            Vector2 field = Vector2.zero;
            Rect[] password = InRepaint(1, r => {
                GUILayout.PasswordField("abc", '*', large);
                r[0] = GUILayoutUtility.GetLastRect();
                field = GUI.skin.textField.CalcSize(new GUIContent("abc"));
            });
            Assert.AreEqual(field.x, password[0].width);
            Assert.AreEqual(field.y, password[0].height);

            // Toolbars by content count: with no styles for the ends in the skin, every button is
            // measured with the button style, the margins between them the larger of the two.
            foreach (string[] texts in new[] { new[] { "one" }, new[] { "one", "seven" } })
            {
                float expected = 0;
                Rect[] toolbar = InRepaint(1, r => {
                    GUILayout.Toolbar(0, texts, GUILayout.ExpandWidth(false));
                    r[0] = GUILayoutUtility.GetLastRect();
                    GUIStyle button = GUI.skin.button;
                    RectOffset m = button.margin;
                    float a = button.CalcSize(new GUIContent("one")).x, b = button.CalcSize(new GUIContent("seven")).x;
                    expected = texts.Length == 1 ? a + m.left + m.right
                                                 : Math.Max(a, b) * 2 + m.left + Math.Max(m.right, m.left) + m.right;
                });
                Assert.AreEqual(expected, toolbar[0].width, texts.Length + " contents");
            }
        }

        // One scroll view begun in an event of the given type; returns the new scroll position and
        // the record as it was inside the view.
        static Vector2 ScrollViewIn(EventType type, Rect position, Vector2 scroll, Rect view, bool always, bool useNone,
                                    out GUIScrollViewRecord record, out Vector2 origin)
        {
            Vector2 result = Vector2.zero, unclipped = Vector2.zero;
            GUIScrollViewRecord top = null;
            GUIPass.Run(type, new Vector2(50, 25), () => {
                GUIStyle h = useNone ? GUIStyle.none : GUI.skin.horizontalScrollbar;
                GUIStyle v = useNone ? GUIStyle.none : GUI.skin.verticalScrollbar;
                result = GUI.BeginScrollView(position, scroll, view, always, false, h, v);
                top = GUI.GetTopScrollView();
                unclipped = GUIClip.Unclip(Vector2.zero);
                GUI.EndScrollView();
            });
            record = top;
            origin = unclipped;
            return result;
        }

        [Test]
        public void ScrollViewsShowTheirBarsByContentSize()
        {
            float barHeight = 0, barWidth = 0;
            GUIPass.Run(EventType.MouseMove, Away, () => {
                barHeight = GUI.skin.horizontalScrollbar.fixedHeight + GUI.skin.horizontalScrollbar.margin.top;
                barWidth = GUI.skin.verticalScrollbar.fixedWidth + GUI.skin.verticalScrollbar.margin.left;
            });
            Assume.That(barHeight > 0 && barWidth > 5, "the built-in skin's bars have sizes");
            var position = new Rect(0, 0, 100, 50);
            GUIScrollViewRecord record;
            Vector2 origin;
            var cases = new[] {
                new { view = new Rect(0, 0, 100, 40), always = false, bar = false },
                new { view = new Rect(0, 0, 101, 40), always = false, bar = true },
                new { view = new Rect(0, 0, 100, 40), always = true, bar = true },
            };
            GUIStyle hBar = null;
            GUIPass.Run(EventType.MouseMove, Away, () => hBar = GUI.skin.horizontalScrollbar);
            foreach (var c in cases)
            {
                ScrollViewIn(EventType.MouseMove, position, Vector2.zero, c.view, c.always, false, out record, out origin);
                // The bar's top margin is added back to the visible height, as the view records it.
                float expected = c.bar ? 50 - hBar.fixedHeight + hBar.margin.top : 50;
                Assert.AreEqual(expected, record.visibleRect.height, "content " + c.view.width + ", always " + c.always);
            }

            // Content just too high: the vertical bar narrows the view below the content's 95 and
            // brings the horizontal bar in the same call.
            ScrollViewIn(EventType.MouseMove, position, Vector2.zero, new Rect(0, 0, 95, 200), false, false, out record, out origin);
            Assert.AreEqual(50 - hBar.fixedHeight + hBar.margin.top, record.visibleRect.height, "forced horizontal bar");

            // Without bar styles the position is clamped to the content; with one not shown it is 0.
            var clamped = ScrollViewIn(EventType.MouseMove, position, new Vector2(500, 0), new Rect(0, 0, 150, 40), false, true,
                                       out record, out origin);
            Assert.AreEqual(new Vector2(50, 0), clamped);
            var reset = ScrollViewIn(EventType.MouseMove, position, new Vector2(30, 0), new Rect(0, 0, 80, 40), false, false,
                                     out record, out origin);
            Assert.AreEqual(Vector2.zero, reset);

            // The clip's offset is rounded, the returned position is not.
            var fractional = ScrollViewIn(EventType.MouseMove, position, new Vector2(10.6f, 0), new Rect(0, 0, 150, 40), false, true,
                                          out record, out origin);
            Assert.AreEqual(10.6f, fractional.x, 1e-5f);
            Assert.AreEqual(-11f, origin.x, "content origin at the rounded offset");
        }

        [Test]
        public void TheWheelMovesTheViewAtTheNextBegin()
        {
            var position = new Rect(0, 0, 100, 50);
            var view = new Rect(0, 0, 100, 300);
            Vector2 scroll = Vector2.zero, seenInWheel = Vector2.zero;
            bool used = false;
            Action<float> onGUI = deltaY => {
                if (Event.current.rawType == EventType.ScrollWheel)
                    Event.current.delta = new Vector2(0, deltaY);
                scroll = GUI.BeginScrollView(position, scroll, view, false, false, GUIStyle.none, GUIStyle.none);
                if (Event.current.rawType == EventType.ScrollWheel)
                    seenInWheel = scroll;
                GUI.EndScrollView();
                used = Event.current.type == EventType.Used;
            };
            GUIPass.Run(EventType.ScrollWheel, new Vector2(50, 25), () => onGUI(2));
            Assert.AreEqual(Vector2.zero, seenInWheel, "not seen in the wheel event itself");
            Assert.IsTrue(used, "the wheel event is used");
            GUIPass.Run(EventType.MouseMove, new Vector2(50, 25), () => onGUI(0));
            Assert.AreEqual(new Vector2(0, 40), scroll, "2 units of 20 at the next begin");

            // A wheel past small content leaves a negative offset until the next begin, which clamps it.
            var small = new Rect(0, 0, 50, 20);
            GUIScrollViewRecord record = null;
            GUIPass.Run(EventType.ScrollWheel, new Vector2(50, 25), () => {
                Event.current.delta = new Vector2(0, 1);
                GUI.BeginScrollView(position, Vector2.zero, small, false, false, GUIStyle.none, GUIStyle.none);
                record = GUI.GetTopScrollView();
                GUI.EndScrollView();
            });
            Assert.AreEqual(-30f, record.scrollPosition.y, "clamped to content 20 - visible 50");
        }

        [Test]
        public void ScrollToCentresAndScrollTowardsSteps()
        {
            var record = new GUIScrollViewRecord();
            record.visibleRect = new Rect(0, 0, 100, 50);
            record.viewRect = new Rect(0, 0, 400, 400);
            // A 200 x 50 rectangle at x 100: wider than the view, centred: its middle 100 wide part
            // (150 to 250) must be visible, so the offset moves 150.
            record.ScrollTo(new Rect(100, 0, 200, 50));
            Assert.AreEqual(new Vector2(150, 0), record.scrollPosition);
            Assert.IsTrue(record.apply);

            var stepping = new GUIScrollViewRecord();
            stepping.visibleRect = new Rect(0, 0, 100, 50);
            stepping.viewRect = new Rect(0, 0, 400, 400);
            var target = new Rect(0, 60, 10, 10);   // 20 below the visible part
            var positions = new System.Collections.Generic.List<float>();
            while (stepping.ScrollTowards(target, 5))
                positions.Add(stepping.scrollPosition.y);
            CollectionAssert.AreEqual(new[] { 5f, 10f, 15f, 20f }, positions);
            Assert.IsFalse(stepping.ScrollTowards(target, 5), "visible: nothing to scroll");
        }

        [Test]
        public void ALayoutWindowSizesItsNativeWindow()
        {
            var narrow = Margins(0, 0, 0, 0);
            GUI.WindowFunction contents = id => GUILayoutUtility.GetRect(150, 30, narrow);
            Rect back = new Rect();
            GUIPass.Run(EventType.Layout, Away, () => {
                back = GUILayout.Window(41, new Rect(10, 20, 0, 0), contents, "Ride", GUIStyle.none);
                GUI.Internal_EndWindows();
            });
            Assert.AreEqual(new Rect(10, 20, 0, 0), back, "the rectangle given");
            Rect moved;
            GUILayoutUtility.Internal_GetWindowRect(41, out moved);
            Assert.AreEqual(new Rect(10, 20, 150, 30), moved, "the window took its contents' size");
        }

        [Test]
        public void AreasAndLayoutScrollViewsPlaceTheirContentsInside()
        {
            var narrow = Margins(0, 0, 0, 0);
            Vector2 areaOrigin = Vector2.zero, scroll = new Vector2(0, 500);
            Rect[] r = InRepaint(3, got => {
                // An area takes no room in the top level: the cell after it starts at the top.
                GUILayout.BeginArea(new Rect(20, 30, 200, 100));
                got[0] = GUILayoutUtility.GetRect(50, 10, narrow);
                areaOrigin = GUIClip.Unclip(Vector2.zero);
                GUILayout.EndArea();
                // A 100 x 50 view over 80 x 200 of content: clamped to 150 without bar styles.
                Vector2 shown = GUILayout.BeginScrollView(scroll, false, false, GUIStyle.none, GUIStyle.none, GUIStyle.none,
                                                          GUILayout.Width(100), GUILayout.Height(50));
                got[1] = GUILayoutUtility.GetRect(80, 200, narrow);
                GUILayout.EndScrollView();
                got[2] = GUILayoutUtility.GetLastRect();
                if (Event.current.type == EventType.Repaint)
                    scroll = shown;
            });
            Assert.AreEqual(new Rect(0, 0, 50, 10), r[0], "relative to the area");
            Assert.AreEqual(new Vector2(20, 30), areaOrigin);
            Assert.AreEqual(new Rect(0, 0, 80, 200), r[1], "laid out at the content's own height");
            Assert.AreEqual(new Rect(0, 0, 100, 50), r[2], "the view itself in the top level");
            Assert.AreEqual(new Vector2(0, 150), scroll);

            // An end without a begin fails with the stack's error.
            Assert.Throws<InvalidOperationException>(() => GUIPass.Run(EventType.Repaint, Away, GUI.EndScrollView));
        }

        [Test]
        public void WrappedTextKeepsAForcedMinimumAndMeasuresItsHeightAtItsWidth()
        {
            float measured = 0, min = 0, max = 0;
            GUIPass.Run(EventType.Repaint, Away, () => {
                var style = new GUIStyle(GUI.skin.label);
                style.wordWrap = true;
                var content = new GUIContent("a long line of words that wraps at a hundred pixels");
                var cell = new GUIWrappedTextCell(style, content, new[] { Hint(GUILayoutHintKind.MinHeight, 5f) });
                cell.CalcWidth();
                cell.SetHorizontal(0, 100);
                cell.CalcHeight();
                measured = style.CalcHeight(content, 100);
                min = cell.minHeight;
                max = cell.maxHeight;
            });
            Assert.AreEqual(5f, min);
            Assert.AreEqual(measured, max);
            Assert.Greater(measured, 5f);

            // Requests with sizes that are not numbers give cells of size 0.
            Rect nan = new Rect(1, 1, 1, 1);
            Action onGUI = () => {
                Rect r = GUILayoutUtility.GetRect(float.NaN, float.NaN, Margins(0, 0, 0, 0));
                if (Event.current.type == EventType.Repaint)
                    nan = r;
            };
            GUIPass.Run(EventType.Layout, Away, onGUI);
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            Assert.AreEqual(new Rect(0, 0, 0, 0), nan);
        }

        [Test]
        public void AWindowFunctionRunsWithTheColoursOfItsCallAndItsOwnCache()
        {
            var tint = new Color(0.25f, 0.5f, 0.75f, 1);
            Color seen = Color.clear;
            bool enabledSeen = true;
            GUILayoutStack windowTop = null;
            GUI.WindowFunction contents = id => {
                seen = GUI.color;
                enabledSeen = GUI.enabled;
                windowTop = GUILayoutUtility.current.rootStack;
            };
            GUILayoutStack scriptTop = null;
            GUIPass.Run(EventType.Layout, Away, () => {
                scriptTop = GUILayoutUtility.current.rootStack;
                GUI.color = tint;
                GUI.enabled = false;
                GUI.Window(43, new Rect(0, 0, 50, 50), contents, "Ride", GUIStyle.none);
                GUI.color = Color.white;
                GUI.enabled = true;
                GUI.Internal_EndWindows();
            });
            Assert.AreEqual(tint, seen, "the colour at the call");
            Assert.IsFalse(enabledSeen, "the enabled flag at the call");
            Assert.AreEqual(43, windowTop.windowID, "the window's own top level");
            Assert.AreNotSame(scriptTop, windowTop);
        }

        [Test]
        public void GetLastRectRefusesWithoutAFetchedEntry()
        {
            var narrow = Margins(0, 0, 0, 0);
            Rect first = new Rect(), last = new Rect();
            Action onGUI = () => {
                GUILayoutUtility.BeginLayoutGroup(GUIStyle.none, null, typeof(GUILayoutStack));
                Rect r = GUILayoutUtility.GetLastRect();
                GUILayoutUtility.GetRect(10, 10, narrow);
                Rect l = GUILayoutUtility.GetLastRect();
                GUILayoutUtility.EndLayoutGroup();
                if (Event.current.type == EventType.Repaint) { first = r; last = l; }
            };
            GUIPass.Run(EventType.Layout, Away, onGUI);
            NativeLog.BeginCapture();
            GUIPass.Run(EventType.Repaint, Away, onGUI);
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.ErrorCount());
            StringAssert.Contains("You cannot call GetLastRect immediately after beginning a group.", NativeLog.Error(0));
            Assert.AreEqual(new Rect(0, 0, 1, 1), first, "the dummy rectangle");
            Assert.AreEqual(new Rect(0, 0, 10, 10), last, "answered once an entry was fetched");

            // A cursor past the entries (the group lost its entries after a fetch) names both counts
            // and the event.
            Rect past = new Rect();
            GUIPass.Run(EventType.Repaint, Away, () => {
                var stack = Stack(true, null, Fixed(10, 10, narrow));
                stack.GetNext();
                stack.entries.Clear();
                NativeLog.BeginCapture();
                past = stack.GetLast();
                NativeLog.EndCapture();
            });
            Assert.AreEqual(1, NativeLog.ErrorCount());
            StringAssert.Contains("Getting the last rectangle at cursor 1 in a group with only 0 controls when doing Repaint.",
                                  NativeLog.Error(0));
            Assert.AreEqual(new Rect(0, 0, 1, 1), past);
        }

        [Test]
        public void DragWindowMovesTheWindowByTheMouseWhileHeld()
        {
            Rect declared = new Rect(10, 10, 100, 50), returned = new Rect();
            GUI.WindowFunction contents = id => GUI.DragWindow(new Rect(0, 0, 100, 20));
            Action declare = () => {
                GUI.Internal_BeginWindows();
                returned = GUI.Window(44, declared, contents, "Ride", GUIStyle.none);
                GUI.Internal_EndWindows();
            };
            // A press below the handle is not a drag.
            GUIPass.Run(EventType.Layout, Away, declare);
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 45), declare);
            Assert.AreEqual(0, GUIUtility.hotControl, "outside the handle");
            GUIPass.Run(EventType.MouseUp, new Vector2(20, 45), declare);

            // A press on the handle 10 right of and 5 below the origin, then a drag to (50, 40).
            GUIPass.Run(EventType.Layout, Away, declare);
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 15), declare);
            Assert.AreNotEqual(0, GUIUtility.hotControl, "the press on the handle takes the mouse");
            GUIPass.Run(EventType.Layout, Away, declare);
            // The windows take the event before the script's declaration, which answers the
            // dragged place once; a script that keeps its old rectangle puts the window back.
            GUIPass.Run(EventType.MouseDrag, new Vector2(50, 40), declare);
            Assert.AreEqual(new Rect(40, 35, 100, 50), returned, "held at the same offset");
            GUIPass.Run(EventType.Layout, Away, declare);
            Assert.AreEqual(declared, returned, "the script's rectangle again");
            GUIPass.Run(EventType.MouseUp, new Vector2(50, 40), declare);
            Assert.AreEqual(0, GUIUtility.hotControl, "the release lets go");

            // Outside a window function it only reports.
            NativeLog.BeginCapture();
            GUIPass.Run(EventType.MouseDown, new Vector2(20, 15), () => GUI.DragWindow());
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.ErrorCount());
            StringAssert.Contains("Dragwindow can only be called within a window callback", NativeLog.Error(0));
        }
    }
}
