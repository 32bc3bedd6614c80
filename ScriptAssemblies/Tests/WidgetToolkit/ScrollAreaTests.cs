using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Counts the placements a scroll area makes from fractions.
    public class CountingScrollArea : UIScrollArea
    {
        public int placements;

        public override void SetScrollFraction(float x, float y, bool updateBars)
        {
            ++placements;
            base.SetScrollFraction(x, y, updateBars);
        }
    }

    // A 200 x 100 window (clip centred on the panel's origin) over a row of items 100 x 80 each,
    // the first flush with the window's left edge: content x -100..(items x 100 - 100), y -40..40.
    [TestFixture]
    public class ScrollAreaTests : PointerScene
    {
        UIPanel MakeWindow(out CountingScrollArea area, int items, Action<CountingScrollArea> setUp = null)
        {
            GameObject go = Make("List");
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipArea = new Vector4(0, 0, 200, 100);
            area = go.AddComponent<CountingScrollArea>();
            if (setUp != null)
                setUp(area);
            for (int i = 0; i < items; ++i)
            {
                TestQuad item = MakeQuad("Item " + i, go, i, s_White);
                item.width = 100;
                item.height = 80;
                item.transform.localPosition = new Vector3(-50 + 100 * i, 0, 0);
            }
            go.SetActive(true);
            return panel;
        }

        static UIScrollbarControl MakeBar(GameObject parent, string name)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent.transform;
            UIScrollbarControl bar = go.AddComponent<UIScrollbarControl>();
            TestQuad fg = new GameObject(name + " Segment").AddComponent<TestQuad>();
            fg.transform.parent = go.transform;
            fg.width = 200;
            fg.height = 10;
            bar.SetForeground(fg);
            bar.SetValue(0.0f);
            return bar;
        }

        // A press at world (0, 0) and drags through the given world x positions.
        static void Drag(UIScrollArea area, params float[] xs)
        {
            PointerDown(0, 0);
            area.HandlePress(true);
            foreach (float x in xs)
            {
                PointerTo(x, 0);
                area.HandleDrag();
            }
        }

        [Test]
        public void ContentThatFitsIsNotMovedWhenDragsAreRefusedThen()
        {
            CountingScrollArea area;
            UIPanel panel = MakeWindow(out area, 1, a => { a.noDragWhenFits = true; a.deferDragStart = false; });
            Assert.AreEqual(UIClipMode.BoundsOnly, panel.GetClipMode(), "a panel without clipping keeps its region");
            Frames(1, 0.02);
            Drag(area, -30, -60);
            Assert.IsFalse(area.moveAllowed);
            Assert.IsFalse(area.pressed);
            Assert.AreEqual(Vector3.zero, area.transform.localPosition);
            area.HandlePress(false);
            Frames(3, 0.05);
            Assert.AreEqual(Vector3.zero, area.transform.localPosition);
            Assert.AreEqual(Vector2.zero, panel.GetClipShift());
        }

        [Test]
        public void ReleasesPastTheEdgeSpringBackOrStopPerDragMode()
        {
            var modes = new[] { UIScrollArea.DragMode.MomentumAndSpring, UIScrollArea.DragMode.Momentum, UIScrollArea.DragMode.None };
            foreach (var mode in modes)
            {
                CountingScrollArea area;
                UIPanel panel = MakeWindow(out area, 5, a => { a.dragMode = mode; a.deferDragStart = false; });
                Frames(1, 0.02);
                // Pulled 20 and then 20 more past the left edge: with a spring the second half
                // goes at half speed; otherwise the content stops at the edge.
                Drag(area, 20, 40);
                float expected = mode == UIScrollArea.DragMode.MomentumAndSpring ? 30 : 0;
                Assert.AreEqual(expected, area.transform.localPosition.x, 1e-4f, mode + " while dragging");
                Assert.AreEqual(-expected, panel.GetClipShift().x, 1e-4f, mode + ": the clip moves against the content");
                if (mode != UIScrollArea.DragMode.MomentumAndSpring)
                    Assert.AreEqual(0.0f, area.GetMomentum().x, mode + ": momentum along the edge is dropped");
                area.HandlePress(false);
                UIPanelSpring spring = area.GetComponent<UIPanelSpring>();
                if (mode == UIScrollArea.DragMode.MomentumAndSpring)
                {
                    Assert.IsTrue(spring != null && spring.enabled, "the release starts the panel spring");
                    Assert.AreEqual(Vector3.zero, spring.targetPosition);
                    Assert.AreEqual(8.0f, spring.springStrength);
                    Frames(60, 0.05);
                    Assert.AreEqual(0.0f, area.transform.localPosition.x, 0.05f, "sprung back");
                    Assert.AreEqual(0.0f, panel.GetClipShift().x, 0.05f);
                }
                else
                {
                    Assert.IsTrue(spring == null || !spring.enabled, mode.ToString());
                    Assert.AreEqual(0.0f, area.transform.localPosition.x, 1e-4f, mode.ToString());
                }
                OrbelEngine.Object.DestroyImmediate(area.gameObject);
            }
        }

        [Test]
        public void ADeferredDragStartsAtTheFirstDragWithoutWhatCameBefore()
        {
            CountingScrollArea area;
            MakeWindow(out area, 5);
            int started = 0;
            area.onDragStarted = () => ++started;
            Frames(1, 0.02);
            Drag(area, -50);
            Assert.AreEqual(1, started);
            Assert.IsTrue(area.IsDragging());
            Assert.AreEqual(0.0f, area.transform.localPosition.x, "the 50 before the start are left out");
            PointerTo(-80, 0);
            area.HandleDrag();
            Assert.AreEqual(1, started, "once");
            Assert.AreEqual(-30.0f, area.transform.localPosition.x, 1e-4f);
            Assert.AreEqual(UIClickMode.IfStill, UICamera.activePointer.clickMode, "a moved finger decides whether it clicks");
            Assert.AreEqual(0, area.dragTouchId);
            area.HandlePress(false);
            Assert.AreEqual(-10, area.dragTouchId, "the release frees the area");
            Assert.IsFalse(area.IsDragging());
        }

        [Test]
        public void AMomentumFrameMovesByTheDampedDistanceAndWheelTurnsCancelEachOther()
        {
            CountingScrollArea area;
            MakeWindow(out area, 5, a => a.deferDragStart = false);
            Frames(1, 0.02);
            Drag(area, -30);
            area.HandlePress(false);
            // One drag of -30 leaves Lerp(0, -30 x 0.35, 0.67) of momentum; a 0.1 s frame moves
            // it m (0.991^100 - 1) / ln 0.991 x 0.06 and keeps m 0.991^100 of it.
            double m = -30 * 0.35 * 0.67;
            double kept = Math.Pow(0.991, 100);
            double moved = m * (kept - 1) / Math.Log(0.991) * 0.06;
            Assert.AreEqual(-30.0f, area.transform.localPosition.x, 1e-4f);
            Frames(1, 0.1);
            Assert.AreEqual(-30 + moved, area.transform.localPosition.x, 1e-3);
            Assert.AreEqual(m * kept, area.GetMomentum().x, 1e-4);

            area.HandleWheel(2.0f);
            area.HandleWheel(1.0f);
            Assert.AreEqual(0.75f, area.wheelScroll, 1e-6f);
            area.HandleWheel(-1.0f);
            Assert.AreEqual(-0.25f, area.wheelScroll, 1e-6f, "a turn the other way first cancels the pending scroll");
            area.HandleWheel(float.NaN);
            Assert.AreEqual(-0.25f, area.wheelScroll, 1e-6f, "a delta that is not a number is ignored");
            area.SetMomentum(new Vector3(float.NaN, 0, 0));
            Assert.IsFalse(float.IsNaN(area.GetMomentum().x));
        }

        [Test]
        public void BarsFadePerVisibilityMode()
        {
            // Each row: mode, the bar's alpha before, after one 0.1 s frame, after two.
            var cases = new[]
            {
                new { mode = UIScrollArea.BarVisibility.WhileMoving, before = 1.0f, one = 0.7f, two = 0.4f },
                new { mode = UIScrollArea.BarVisibility.WhenScrollable, before = 1.0f, one = 1.0f, two = 1.0f },
                new { mode = UIScrollArea.BarVisibility.WhenScrollable, before = 0.0f, one = 0.6f, two = 1.0f },
                new { mode = UIScrollArea.BarVisibility.Always, before = 0.5f, one = 0.5f, two = 0.5f },
            };
            foreach (var c in cases)
            {
                CountingScrollArea area;
                UIScrollbarControl bar = null;
                MakeWindow(out area, 5, a =>
                {
                    a.barVisibility = c.mode;
                    bar = MakeBar(a.gameObject, "Bar");
                    a.horizontalBar = bar;
                });
                Keep(bar.gameObject);
                Frames(1, 0.02);
                if (c.mode == UIScrollArea.BarVisibility.WhenScrollable)
                    Assert.AreEqual(1.0f, bar.GetAlpha(), c.mode + ": the content is wider than the window");
                bar.SetAlpha(c.before);
                Frames(1, 0.1);
                Assert.AreEqual(c.one, bar.GetAlpha(), 1e-4f, c.mode + " one frame");
                Frames(1, 0.1);
                Assert.AreEqual(c.two, bar.GetAlpha(), 1e-4f, c.mode + " two frames");
                OrbelEngine.Object.DestroyImmediate(area.gameObject);
            }
        }

        [Test]
        public void BarsAndContentMoveEachOtherOnce()
        {
            CountingScrollArea area;
            UIScrollbarControl bar = null;
            UIPanel panel = MakeWindow(out area, 5, a => { bar = MakeBar(a.gameObject, "Bar"); a.horizontalBar = bar; });
            Keep(bar.gameObject);
            Frames(1, 0.02);
            Assert.AreEqual(0.0f, bar.GetValue(), "the content's left end is shown");
            Assert.AreEqual(0.4f, bar.GetBarSize(), 1e-5f, "200 of 500 shown");
            area.placements = 0;

            bar.SetValue(1.0f);
            Assert.AreEqual(1, area.placements);
            Assert.AreEqual(-300.0f, area.transform.localPosition.x, 1e-3f, "the right end in the window");
            Assert.AreEqual(300.0f, panel.GetClipShift().x, 1e-3f);

            area.MoveBy(new Vector3(100, 0, 0));
            Assert.AreEqual(1, area.placements, "the content's own movement does not call back");
            Assert.AreEqual(2.0f / 3.0f, bar.GetValue(), 1e-5f, "100 of 300 units from the right end");
            Assert.AreEqual(0.4f, bar.GetBarSize(), 1e-5f);

            // The panel's clip region moved: the content is placed where the bar says.
            panel.SetBaseClipRegion(new Vector4(0, 0, 200, 90));
            Assert.AreEqual(2, area.placements);
            Assert.AreEqual(-200.0f, area.transform.localPosition.x, 1e-3f);
            Assert.AreEqual(2.0f / 3.0f, bar.GetValue(), 1e-5f);
        }

        [Test]
        public void EmptyContentNeitherScrollsNorMovesItsBars()
        {
            CountingScrollArea area;
            UIScrollbarControl bar = null;
            // The bar under a panel of its own, so that its segment is no content.
            GameObject bars = MakePanel("Bars").gameObject;
            UIPanel panel = MakeWindow(out area, 0, a => { bar = MakeBar(bars, "Bar"); a.horizontalBar = bar; });
            bar.SetValue(0.3f);
            area.UpdateBars(true);
            Assert.AreEqual(0.3f, bar.GetValue(), 1e-6f);
            area.SetScrollFraction(1, 1, true);
            Assert.AreEqual(Vector3.zero, area.transform.localPosition);
            Assert.AreEqual(Vector2.zero, panel.GetClipShift());
            Assert.IsFalse(area.NeedsHorizontalScroll());
            Frames(2, 0.05);
            Assert.AreEqual(Vector3.zero, area.transform.localPosition);
        }

        [Test]
        public void OlderSettingsAndUnusableStoredFactorsAreConvertedOnAwake()
        {
            var cases = new[]
            {
                new { scale = new Vector3(1, 0, 0), reset = Vector2.zero, movement = UIScrollArea.Axes.Horizontal,
                      custom = new Vector2(1, 0), pivot = UIPivot.TopLeft },
                new { scale = new Vector3(0, 1, 0), reset = new Vector2(1, 0), movement = UIScrollArea.Axes.Vertical,
                      custom = new Vector2(1, 0), pivot = UIPivot.TopRight },
                new { scale = new Vector3(1, 1, 0), reset = new Vector2(0.5f, 0.5f), movement = UIScrollArea.Axes.Both,
                      custom = new Vector2(1, 0), pivot = UIPivot.Center },
                new { scale = new Vector3(0.5f, 0, 0), reset = new Vector2(0, 1), movement = UIScrollArea.Axes.Custom,
                      custom = new Vector2(0.5f, 0), pivot = UIPivot.BottomLeft },
            };
            foreach (var c in cases)
            {
                CountingScrollArea area;
                MakeWindow(out area, 0, a => { a.legacyScale = c.scale; a.legacyResetPosition = c.reset; });
                string what = c.scale + " " + c.reset;
                Assert.AreEqual(c.movement, area.movement, what);
                Assert.AreEqual(c.custom, area.customMovement, what);
                Assert.AreEqual(c.pivot, area.contentPivot, what);
                Assert.AreEqual(Vector3.zero, area.legacyScale, what);
                OrbelEngine.Object.DestroyImmediate(area.gameObject);
            }

            // Stored factors that are not numbers move nothing along their axis.
            CountingScrollArea custom;
            MakeWindow(out custom, 0, a =>
            {
                a.movement = UIScrollArea.Axes.Custom;
                a.customMovement = new Vector2(float.NaN, 2);
                a.momentumAmount = float.PositiveInfinity;
                a.wheelFactor = float.NaN;
            });
            Assert.AreEqual(new Vector2(0, 2), custom.customMovement);
            Assert.AreEqual(0.0f, custom.momentumAmount);
            Assert.AreEqual(0.0f, custom.wheelFactor, "the wheel is off");
            Assert.IsFalse(custom.CanMoveHorizontally());
        }

        [Test]
        public void DragForwardersPassOnToTheScrollAreaAboveThemAfterReparenting()
        {
            CountingScrollArea first, second;
            MakeWindow(out first, 5, a => a.deferDragStart = false);
            UIPanel other = MakeWindow(out second, 5, a => a.deferDragStart = false);
            other.gameObject.name = "Other List";
            GameObject item = first.transform.GetChild(1).gameObject;
            UIDragToScroll forward = item.AddComponent<UIDragToScroll>();
            Frames(1, 0.02);
            Assert.AreSame(first, forward.scrollArea);

            PointerDown(0, 0);
            item.SendMessage("OnPressChanged", true);
            PointerTo(-20, 0);
            item.SendMessage("OnDragMoved", new Vector2(-20, 0));
            Assert.AreEqual(-20.0f, first.transform.localPosition.x, 1e-4f);
            item.transform.parent = second.transform;
            item.SendMessage("OnPressChanged", false);
            Assert.AreSame(second, forward.scrollArea, "looked up again after the release");

            PointerDown(0, 0);
            item.SendMessage("OnPressChanged", true);
            PointerTo(-10, 0);
            item.SendMessage("OnDragMoved", new Vector2(-10, 0));
            Assert.AreEqual(-10.0f, second.transform.localPosition.x, 1e-4f);
            item.SendMessage("OnWheelScrolled", 1.0f);
            Assert.AreEqual(0.25f, second.wheelScroll);
            Assert.AreEqual(0.0f, first.wheelScroll);
        }

        [Test]
        public void AnAreaWithoutAPanelOrBarsTakesInputWithoutFailing()
        {
            // Its widget joins the panel above; the area's own object has none.
            GameObject go = MakeInPanel("Bare");
            UIScrollArea area = go.AddComponent<UIScrollArea>();
            area.deferDragStart = false;
            TestQuad item = MakeQuad("Item", go, 0, s_White);
            item.width = 500;
            Frames(1, 0.02);
            Assert.IsNull(area.GetPanel());
            area.UpdateBars(true);
            Drag(area, -30);
            Assert.AreEqual(-30.0f, go.transform.localPosition.x, 1e-4f, "the content moves, there is no clip to shift");
            area.HandlePress(false);
            area.HandleWheel(1.0f);
            Frames(3, 0.1);
            Assert.IsFalse(float.IsNaN(go.transform.localPosition.x));
            Assert.IsFalse(area.KeepInsideClip(true));
        }
    }
}
