using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A panning orthographic camera over a 2,000 x 1,000 map of widgets centred on the origin; its
    // view is the 960 x 640 window, one unit a pixel.
    [TestFixture]
    public class CameraPannerTests : PointerScene
    {
        Transform m_Map;

        [SetUp]
        public void ForgetMap()
        {
            m_Map = null;
        }

        UICameraPanner MakePanner(GameObject parent = null)
        {
            GameObject go = parent != null ? Make("Panner", parent) : Make("Panner");
            go.transform.position = new Vector3(0, 0, -100);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320;
            cam.enabled = false;
            if (m_Map == null)
            {
                m_Map = MakeInPanel("Map").transform;
                TestQuad quad = MakeQuad("Ground", m_Map.gameObject, 0, s_White);
                quad.width = 2000;
                quad.height = 1000;
            }
            UICameraPanner panner = go.AddComponent<UICameraPanner>();
            panner.rootForBounds = m_Map;
            Frames(1, 0.02);
            return panner;
        }

        [Test]
        public void DragsMoveTheCameraAgainstTheFingerAfterTheSmoothStart()
        {
            // Each row: smooth start, scale, under a screen root of two units a pixel, the camera's
            // local movement after two drags of (10, 4) pixels.
            var cases = new[]
            {
                new { smooth = true, scale = new Vector2(1, 1), rooted = false, x = -10f, y = -4f },
                new { smooth = false, scale = new Vector2(1, 1), rooted = false, x = -20f, y = -8f },
                new { smooth = true, scale = new Vector2(3, 0), rooted = false, x = -30f, y = 0f },
                new { smooth = true, scale = new Vector2(1, 1), rooted = true, x = -20f, y = -8f },
            };
            foreach (var c in cases)
            {
                GameObject parent = null;
                if (c.rooted)
                {
                    parent = Make("Root");
                    UIScreenRoot root = parent.AddComponent<UIScreenRoot>();
                    root.scaling = UIRootScaling.DesignHeight;
                    root.designHeight = 1280;
                }
                UICameraPanner panner = MakePanner(parent);
                panner.smoothDragStart = c.smooth;
                panner.scale = c.scale;
                Vector3 start = panner.transform.localPosition;
                panner.Press(true);
                panner.Drag(new Vector2(10, 4));
                panner.Drag(new Vector2(10, 4));
                Vector3 moved = panner.transform.localPosition - start;
                string what = c.smooth + " " + c.scale + " " + c.rooted;
                Assert.AreEqual(c.x, moved.x, 1e-4, what);
                Assert.AreEqual(c.y, moved.y, 1e-4, what);
                Assert.AreEqual(UIClickMode.IfStill, UICamera.activePointer.clickMode);
                panner.Press(false);
            }
        }

        [Test]
        public void AReleaseOutsideTheMapSpringsBackAndWithoutTheSpringTheEdgeStopsTheDrag()
        {
            UICameraPanner panner = MakePanner();
            panner.smoothDragStart = false;
            panner.Press(true);
            // The view (-1,480..-520) has left the map on the left; the left edges meet again at
            // a camera x of -520.
            panner.Drag(new Vector2(1000, 0));
            Assert.AreEqual(-1000, panner.transform.position.x, 1e-3, "dragging is free");
            panner.Press(false);
            PositionSpring spring = panner.GetComponent<PositionSpring>();
            Assert.IsNotNull(spring);
            Assert.IsTrue(spring.enabled && spring.worldSpace && spring.useUnscaledTime);
            Assert.AreEqual(13.0f, spring.strength);
            Assert.AreEqual(new Vector3(-520, 0, -100), spring.target);
            Frames(200, 0.05);
            Assert.AreEqual(-520, panner.transform.position.x, 0.5, "back at the edge after the slide");

            foreach (UIDragMover.DragEffect effect in new[] { UIDragMover.DragEffect.Momentum, UIDragMover.DragEffect.None })
            {
                panner.transform.position = new Vector3(0, 0, -100);
                panner.dragEffect = effect;
                panner.Press(true);
                panner.Drag(new Vector2(1000, 0));
                Assert.AreEqual(-520, panner.transform.position.x, 1e-3, effect + ": stopped at the edge");
                Assert.AreEqual(Vector2.zero, panner.GetCurrentMomentum());
                panner.Press(false);
            }
        }

        // The camera's momentum after one frame of the wheel turned by the amounts given.
        Vector2 MomentumAfterWheel(params float[] turns)
        {
            UICameraPanner panner = MakePanner();
            panner.wheelFactor = 1;
            foreach (float t in turns)
                panner.Scroll(t);
            Frames(1, 0.02);
            return panner.GetCurrentMomentum();
        }

        [Test]
        public void TurningTheWheelBackDropsWhatWasPending()
        {
            Vector2 one = MomentumAfterWheel(1);
            Assert.Greater(one.x, 0.0f);
            Assert.AreEqual(one.x, one.y, 1e-5);
            Assert.AreEqual(5 * one.x, MomentumAfterWheel(2, 3).x, 1e-4, "one way, the turns add up");
            Assert.AreEqual(-one.x, MomentumAfterWheel(2, -1).x, 1e-5, "turned back, only the last counts");
            Assert.AreEqual(0.0f, MomentumAfterWheel(-1, 0).x, 1e-6, "no turn counts as forwards");
        }

        [Test]
        public void AMapWithoutChildrenNeverHoldsTheCameraAndAPannerWithoutOneIsSwitchedOff()
        {
            UICameraPanner panner = MakePanner();
            panner.rootForBounds = Make("Empty").transform;
            panner.smoothDragStart = false;
            panner.dragEffect = UIDragMover.DragEffect.None;
            panner.Press(true);
            panner.Drag(new Vector2(5000, 0));
            Assert.AreEqual(-5000, panner.transform.position.x, 1e-3);
            Assert.IsFalse(panner.ConstrainToBounds(true));

            GameObject go = Make("Unbound");
            go.AddComponent<Camera>().enabled = false;
            UICameraPanner unbound = go.AddComponent<UICameraPanner>();
            var logged = Log(() => Frames(1, 0.02));
            Assert.AreEqual(1, logged.errors.Length);
            StringAssert.Contains("Unbound", logged.errors[0]);
            Assert.IsFalse(unbound.enabled);

            // Forwarders on objects below still reach it: its drags move the camera.
            GameObject touched = Make("Touched", go);
            UIDragMovesCamera forward = touched.AddComponent<UIDragMovesCamera>();
            Assert.AreSame(unbound, forward.panner);
            touched.SendMessage("OnPressChanged", true);
            touched.SendMessage("OnDragMoved", new Vector2(4, 0));
            touched.SendMessage("OnDragMoved", new Vector2(4, 0));
            Assert.AreEqual(-4, go.transform.position.x, 1e-4);
            forward.enabled = false;
            touched.SendMessage("OnDragMoved", new Vector2(4, 0));
            Assert.AreEqual(-4, go.transform.position.x, 1e-4, "a switched-off forwarder passes nothing on");
        }
    }
}
