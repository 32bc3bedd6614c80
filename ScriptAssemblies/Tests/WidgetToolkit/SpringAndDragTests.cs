using System;
using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class SpringFinishRecorder : MonoBehaviour
    {
        public readonly List<PositionSpring> heard = new List<PositionSpring>();
        void Arrived(PositionSpring spring) { heard.Add(spring); }
    }

    // Position springs and animated values, snapping to children, drag movers and resizers, frame
    // by frame at chosen time steps.
    [TestFixture]
    public class SpringAndDragTests : PointerScene
    {
        // The remaining share of the way after ms whole milliseconds at a strength.
        static double Remaining(double strength, int ms)
        {
            return Math.Pow(1 - 0.001 * strength, ms);
        }

        [Test]
        public void ASpringStopsAtItsThresholdAndSnapsToTheTarget()
        {
            GameObject go = Make("Sprung");
            SpringFinishRecorder recorder = go.AddComponent<SpringFinishRecorder>();
            PositionSpring spring = PositionSpring.Begin(go, new Vector3(100, 0, 0), 10);
            spring.messageTarget = go;
            spring.messageName = "Arrived";
            int finished = 0;
            PositionSpring seen = null;
            Frames(1, 0.1);
            spring.onFinished = () => { ++finished; seen = PositionSpring.current; };
            Assert.AreEqual(0.1f, spring.threshold, 1e-6f, "a hundred-thousandth of 100 squared");
            // 0.1 s frames leave 0.99^100 of the way each: 0.66 left after five (more than
            // sqrt(0.1) = 0.316), 0.24 after six.
            Frames(4, 0.1);
            Assert.AreEqual(100 - 100 * Remaining(10, 500), go.transform.localPosition.x, 1e-3);
            Assert.IsTrue(spring.enabled);
            Frames(1, 0.1);
            Assert.AreEqual(new Vector3(100, 0, 0), go.transform.localPosition, "exactly the target");
            Assert.IsFalse(spring.enabled);
            Assert.AreEqual(1, finished);
            Assert.AreSame(spring, seen);
            CollectionAssert.AreEqual(new[] { spring }, recorder.heard);
            Assert.IsNull(PositionSpring.current);

            // A spring already at its target stops at its first step, with its notifications.
            PositionSpring.Begin(go, new Vector3(100, 0, 0), 10).onFinished = () => ++finished;
            Frames(1, 0.1);
            Assert.AreEqual(2, finished);
            Assert.IsFalse(spring.enabled);
        }

        [Test]
        public void FrameLengthsAreCutToWholeMillisecondsAndCappedAtOneSecond()
        {
            // Each row: frame length, strength and clock, the share of the way moved (long frames
            // on the unscaled clock, which the engine does not cap).
            var cases = new[]
            {
                new { seconds = 1.0 / 60, strength = 10.0f, unscaled = false, moved = 1 - Remaining(10, 17) },
                new { seconds = 2.0, strength = 1.0f, unscaled = true, moved = 1 - Remaining(1, 1000) },
                new { seconds = 1.0, strength = 1.0f, unscaled = true, moved = 1 - Remaining(1, 1000) },
            };
            foreach (var c in cases)
            {
                GameObject go = Make("Sprung");
                PositionSpring.Begin(go, new Vector3(0, 100, 0), c.strength).useUnscaledTime = c.unscaled;
                Frames(1, c.seconds);
                Assert.AreEqual(100 * c.moved, go.transform.localPosition.y, 1e-2, c.seconds + " s");
            }
        }

        [Test]
        public void BeginRetargetsARunningSpringAndTheScaledClockDrivesItByDefault()
        {
            GameObject go = Make("Sprung");
            PositionSpring spring = PositionSpring.Begin(go, new Vector3(100, 0, 0), 10);
            Assert.AreSame(spring, go.GetComponent<PositionSpring>());
            Frames(1, 0.1);
            float threshold = spring.threshold;
            Assert.AreSame(spring, PositionSpring.Begin(go, new Vector3(0, 300, 0), 20));
            Assert.AreEqual(new Vector3(0, 300, 0), spring.target);
            Assert.AreEqual(20.0f, spring.strength);
            Assert.AreEqual(threshold, spring.threshold, "a running spring keeps its threshold");

            Time.timeScale = 0.0f;
            Vector3 paused = go.transform.localPosition;
            Frames(2, 0.1);
            Assert.AreEqual(paused, go.transform.localPosition, "the scaled clock stands still");
            spring.useUnscaledTime = true;
            Frames(1, 0.1);
            Assert.AreNotEqual(paused, go.transform.localPosition);

            spring.strength = float.NaN;
            Vector3 before = go.transform.localPosition;
            Frames(1, 0.1);
            Assert.AreEqual(before, go.transform.localPosition, "a strength that is not a number moves nothing");
        }

        [Test]
        public void AnimatedValuesReachTheirWidgetAndPanelEachFrame()
        {
            GameObject go = MakeInPanel("Animated");
            TestQuad quad = MakeQuad("Quad", go, 0, s_White);
            UIPanel panel = go.AddComponent<UIPanel>();
            UIAnimatedAlpha alpha = quad.gameObject.AddComponent<UIAnimatedAlpha>();
            UIAnimatedAlpha panelAlpha = go.AddComponent<UIAnimatedAlpha>();
            TestQuad tinted = MakeQuad("Tinted", go, 1, s_White);
            UIAnimatedColor color = tinted.gameObject.AddComponent<UIAnimatedColor>();
            color.color = new Color(1, 0, 0, 1);
            Frames(1, 0.1);
            alpha.alpha = 0.3f;
            panelAlpha.alpha = 0.6f;
            color.color = new Color(0, 1, 0, 1);
            Frames(1, 0.1);
            Assert.AreEqual(0.3f, quad.GetAlpha());
            Assert.AreEqual(0.6f, panel.GetAlpha());
            Assert.AreEqual(new Color(0, 1, 0, 1), tinted.GetColor());
        }

        // A 200 x 100 window at the origin over pages (200 x 80 each) at the given x.
        UISnapToChild MakeCarousel(out UIScrollArea area, params float[] xs)
        {
            GameObject go = Make("Carousel");
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipArea = new Vector4(0, 0, 200, 100);
            area = go.AddComponent<UIScrollArea>();
            GameObject pages = Make("Pages", go);
            for (int i = 0; i < xs.Length; ++i)
            {
                TestQuad page = MakeQuad("Page " + i, pages, i, s_White);
                page.width = 200;
                page.height = 80;
                page.transform.localPosition = new Vector3(xs[i], 0, 0);
            }
            UISnapToChild snap = pages.AddComponent<UISnapToChild>();
            go.SetActive(true);
            return snap;
        }

        [Test]
        public void TheChildNearestTheCentreIsSprungThereWithTiesToTheLowerIndex()
        {
            UIScrollArea area;
            UISnapToChild snap = MakeCarousel(out area, -300, 0, 300);
            Assert.AreEqual("Page 1", snap.GetCenteredObject().name, "centred at enable");
            Assert.AreEqual((UICallbackFn)snap.HandleDragFinished, area.onDragFinished);
            GameObject centred = null;
            snap.onCenter = c => centred = c;

            // Content moved so that the pages sit at -140 and 160: 140^2 < 160^2.
            snap.transform.localPosition = new Vector3(160, 0, 0);
            area.onDragFinished();
            Assert.AreEqual("Page 0", centred.name);
            UIPanelSpring spring = area.GetComponent<UIPanelSpring>();
            Assert.AreEqual(new Vector3(140, 0, 0), spring.targetPosition);
            Assert.AreEqual(8.0f, spring.springStrength);

            // At -100 and +100 both are as near: the lower index wins.
            snap.transform.localPosition = new Vector3(200, 0, 0);
            snap.Recenter();
            Assert.AreEqual("Page 0", centred.name);
        }

        [Test]
        public void ALongDragPagesOnePageFurtherEvenOntoAnInactivePage()
        {
            // Each row: pages (the middle one active or not), the drag's total movement, the
            // page centred after the release.
            var cases = new[]
            {
                new { middleActive = true, drag = 80.0f, expected = "Page 0" },
                new { middleActive = true, drag = -80.0f, expected = "Page 2" },
                new { middleActive = true, drag = 30.0f, expected = "Page 1" },
            };
            foreach (var c in cases)
            {
                UIScrollArea area;
                UISnapToChild snap = MakeCarousel(out area, -300, 0, 300);
                snap.pagingDistance = 50;
                PointerDown(0, 0);
                PointerTo(c.drag, 0);
                snap.Recenter();
                Assert.AreEqual(c.expected, snap.GetCenteredObject().name, "drag " + c.drag);
                OrbelEngine.Object.DestroyImmediate(area.gameObject);
            }

            // The first page centred, the second inactive: by distance it is never chosen, but a
            // page step lands on it.
            UIScrollArea carousel;
            UISnapToChild pages = MakeCarousel(out carousel, 0, 300, 600);
            pages.transform.GetChild(1).gameObject.SetActive(false);
            pages.pagingDistance = 50;
            UICamera.activePointer = null;
            pages.transform.localPosition = new Vector3(-300, 0, 0);
            pages.Recenter();
            Assert.AreEqual("Page 0", pages.GetCenteredObject().name, "the inactive page at the centre is passed over");
            PointerDown(0, 0);
            PointerTo(-80, 0);
            pages.Recenter();
            Assert.AreEqual("Page 1", pages.GetCenteredObject().name);
        }

        [Test]
        public void SnappingWithoutAScrollAreaWarnsAndSwitchesOff()
        {
            GameObject go = Make("Loose");
            MakeQuad("Child", go, 0, s_White);
            go.SetActive(false);
            UISnapToChild snap = go.AddComponent<UISnapToChild>();
            var logged = Log(() => go.SetActive(true));
            Assert.AreEqual(1, logged.warnings.Length);
            StringAssert.Contains("UISnapToChild", logged.warnings[0]);
            StringAssert.Contains("UIScrollArea", logged.warnings[0]);
            Assert.IsFalse(snap.enabled);
        }

        [Test]
        public void AClickedItemIsCentredByItsPanelsSpring()
        {
            // Each row: whether the panel has a vertical-less scroll area, the spring's target.
            var cases = new[]
            {
                new { area = true, target = new Vector3(-150, 0, 0) },
                new { area = false, target = new Vector3(-150, -20, 0) },
            };
            foreach (var c in cases)
            {
                GameObject go = Make("List");
                UIPanel panel = go.AddComponent<UIPanel>();
                panel.SetClipMode(UIClipMode.BoundsOnly);
                if (c.area)
                    go.AddComponent<UIScrollArea>();
                TestQuad item = MakeQuad("Item", go, 0, s_White);
                item.transform.localPosition = new Vector3(150, 20, 0);
                item.gameObject.AddComponent<UISnapOnClick>();
                item.SendMessage("OnClicked");
                UIPanelSpring spring = go.GetComponent<UIPanelSpring>();
                Assert.AreEqual(c.target, spring.targetPosition, c.area ? "with a scroll area" : "without");
                Assert.AreEqual(6.0f, spring.springStrength);
                OrbelEngine.Object.DestroyImmediate(go);
            }
        }

        // A 100 x 100 window at the origin of a 200 x 200 clipped panel, moved by a mover on it.
        UIDragMover MakeWindow(out TestQuad window, UIDragMover.DragEffect effect, bool restrict)
        {
            GameObject go = Make("Desk");
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipArea = new Vector4(0, 0, 200, 200);
            panel.SetClipMode(UIClipMode.BoundsOnly);
            window = MakeQuad("Window", go, 0, s_White);
            UIDragMover mover = window.gameObject.AddComponent<UIDragMover>();
            mover.target = window.transform;
            mover.dragEffect = effect;
            mover.restrictWithinPanel = restrict;
            Frames(1, 0.02);
            return mover;
        }

        static void DragMover(UIDragMover mover, params Vector2[] points)
        {
            PointerDown(0, 0);
            mover.HandlePress(true);
            PointerTo(0, 0);
            mover.HandleDrag(Vector2.zero);
            foreach (Vector2 p in points)
            {
                PointerTo(p.x, p.y);
                mover.HandleDrag(Vector2.zero);
            }
        }

        [Test]
        public void AMoverFollowsItsAxesAndSlidesOnWithMomentumDampedTwiceAFrame()
        {
            TestQuad window;
            UIDragMover mover = MakeWindow(out window, UIDragMover.DragEffect.MomentumAndSpring, false);
            mover.SetDragMovement(new Vector3(1, 0, 0));
            DragMover(mover, new Vector2(30, 40));
            Assert.AreEqual(30.0f, window.transform.localPosition.x, 1e-4f);
            Assert.AreEqual(0.0f, window.transform.localPosition.y, "only horizontally");
            mover.HandlePress(false);
            Vector3 m = mover.GetMomentum();
            Assert.AreEqual(30 * 0.35 * 0.67, m.x, 1e-4);
            Frames(1, 0.1);
            Assert.AreEqual(m.x * Remaining(9, 100) * Remaining(9, 100), mover.GetMomentum().x, 1e-4);
            // One 0.1 s frame moves m (0.991^100 - 1) / ln 0.991 x 0.06, on whole units.
            double moved = m.x * (Remaining(9, 100) - 1) / Math.Log(0.991) * 0.06;
            Assert.AreEqual(Math.Round(30 + moved), window.transform.localPosition.x, 1e-4);
            Frames(200, 0.1);
            Assert.Less(mover.GetMomentum().magnitude, 0.0001f);
            float stopped = window.transform.localPosition.x;
            Frames(1, 0.1);
            Assert.AreEqual(stopped, window.transform.localPosition.x, "stopped");
        }

        [Test]
        public void AWheelTurnOnAMoverFeedsMomentumOppositeItsScroll()
        {
            TestQuad window;
            UIDragMover mover = MakeWindow(out window, UIDragMover.DragEffect.MomentumAndSpring, false);
            mover.scrollMomentum = new Vector3(0, 100, 0);
            mover.HandleScroll(1.0f);
            Assert.AreEqual(new Vector3(0, -5, 0), mover.wheelScroll);
            Frames(1, 0.1);
            Assert.AreEqual(5 * Remaining(9, 100) * Remaining(9, 100), mover.GetMomentum().y, 1e-4);
            Assert.Greater(window.transform.localPosition.y, 0.0f);
        }

        [Test]
        public void ARestrictedMoverSpringsBackOrStopsAtTheEdge()
        {
            foreach (var effect in new[] { UIDragMover.DragEffect.MomentumAndSpring, UIDragMover.DragEffect.Momentum })
            {
                TestQuad window;
                UIDragMover mover = MakeWindow(out window, effect, true);
                DragMover(mover, new Vector2(80, 0));
                bool springs = effect == UIDragMover.DragEffect.MomentumAndSpring;
                Assert.AreEqual(springs ? 80.0f : 50.0f, window.transform.localPosition.x, 1e-4f, effect + " while dragging");
                mover.HandlePress(false);
                PositionSpring spring = window.GetComponent<PositionSpring>();
                if (springs)
                {
                    Assert.IsTrue(spring.enabled, "sprung back after the release");
                    Assert.AreEqual(new Vector3(50, 0, 0), spring.target);
                    Assert.AreEqual(13.0f, spring.strength);
                    Frames(60, 0.05);
                    Assert.AreEqual(50.0f, window.transform.localPosition.x, 0.5f);
                }
                else
                {
                    Assert.IsTrue(spring == null || !spring.enabled, effect.ToString());
                }
                OrbelEngine.Object.DestroyImmediate(window.transform.parent.gameObject);
            }
        }

        [Test]
        public void AResizerKeepsTheWidgetWithinItsLimits()
        {
            // A 200 x 150 widget centred on the origin, dragged by its bottom-right corner.
            var cases = new[]
            {
                new { to = new Vector2(-100, 75), width = 100, height = 100, what = "shrunk past the minimum" },
                new { to = new Vector2(150, -87), width = 250, height = 162, what = "grown" },
                new { to = new Vector2(400, -300), width = 300, height = 200, what = "grown past the maximum" },
            };
            foreach (var c in cases)
            {
                TestQuad w = MakeQuad("Resized", MakeInPanel("Holder"), 0, s_White);
                w.width = 200;
                w.height = 150;
                UIDragResizer resizer = w.gameObject.AddComponent<UIDragResizer>();
                resizer.target = w;
                resizer.maxWidth = 300;
                resizer.maxHeight = 200;
                PointerDown(100, -75);
                w.SendMessage("OnDragBegan");
                PointerTo(c.to.x, c.to.y);
                w.SendMessage("OnDragMoved", Vector2.zero);
                w.SendMessage("OnDragEnded");
                Assert.AreEqual(c.width, w.width, c.what);
                Assert.AreEqual(c.height, w.height, c.what);
                PointerTo(0, 0);
                w.SendMessage("OnDragMoved", Vector2.zero);
                Assert.AreEqual(c.width, w.width, "after the drag's end nothing changes");
            }
        }
    }
}
