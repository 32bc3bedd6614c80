using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Which object a screen position finds: cameras by depth, widgets by depth, panels that clip.
    [TestFixture]
    public class RaycastTests : EventScene
    {
        static readonly Vector3 kCentre = new Vector3(480, 320, 0);

        static string HitAt(Vector3 screen)
        {
            UICamera.rayHitObject = null;
            return UICamera.CastPointer(screen) ? UICamera.rayHitObject.name : "nothing";
        }

        [Test]
        public void TheDeepestCameraThatHitsSomethingAnswers()
        {
            UICamera back = MakeEventCamera("Back", 0, 1 << 8);
            UICamera front = MakeEventCamera("Front", 5, 1 << 9);
            UIPanel low = MakePanel("Low");
            low.gameObject.layer = 8;
            UIPanel high = MakePanel("High");
            high.gameObject.layer = 9;
            MakeTarget("OnBack", low, 0, 480, 320, 100, 100);
            TestQuad onFront = MakeTarget("OnFront", high, 0, 480, 320, 100, 100);
            Frame();
            Assert.AreSame(front, UICamera.eventCameras[0], "highest depth first");
            Assert.AreEqual("OnFront", HitAt(kCentre));
            Assert.AreSame(front.GetOwnCamera(), UICamera.activeRayCamera);
            onFront.gameObject.SetActive(false);
            Assert.AreEqual("OnBack", HitAt(kCentre), "a camera with nothing under the position does not block");
            Assert.AreSame(back.GetOwnCamera(), UICamera.activeRayCamera);
            front.GetOwnCamera().rect = new Rect(0.5f, 0.0f, 0.5f, 1.0f);
            onFront.gameObject.SetActive(true);
            Assert.AreEqual("OnBack", HitAt(new Vector3(440, 320, 0)), "outside the front camera's viewport");
            Assert.AreEqual("OnFront", HitAt(new Vector3(720, 320, 0)), "the centre of its viewport sees the world origin");
        }

        // The by-depth modes, 3D and 2D, and the nearest ones over the same scene: the depth-3
        // widget nearer the camera, the depth-7 one behind it, and a clipping panel above both.
        UIPanel MakeDepthScene(UIHitMode mode, out TestQuad seven)
        {
            MakeEventCamera("Camera", 0, -1).hitMode = mode;
            UIPanel open = MakePanel("Open");
            TestQuad three = MakeTarget("Three", open, 3, 480, 320, 200, 100);
            three.transform.position += new Vector3(0, 0, -50);
            seven = MakeTarget("Seven", open, 7, 480, 320, 200, 100);
            bool in2D = mode == UIHitMode.Physics2DNearest || mode == UIHitMode.Widgets2DByDepth;
            Assert.AreEqual(in2D, three.GetComponent<BoxCollider2D>() != null, "the camera's mode picks the collider");
            Assert.AreEqual(!in2D, three.GetComponent<BoxCollider>() != null);
            UIPanel clipped = MakePanel("Clipped");
            clipped.drawDepth = 1;
            clipped.clipMode = UIClipMode.SoftEdges;
            // The clip area covers pixels 380..480 across, so the centre's right of it is outside.
            clipped.SetClipArea(new Vector4(-50, 0, 100, 640));
            return clipped;
        }

        [TestCase(UIHitMode.WidgetsByDepth)]
        [TestCase(UIHitMode.Widgets2DByDepth)]
        public void HigherWidgetDepthWinsAndHitsClippedAwayPassToTheNext(UIHitMode mode)
        {
            TestQuad seven;
            UIPanel clipped = MakeDepthScene(mode, out seven);
            Frame();
            Assert.AreEqual("Seven", HitAt(kCentre), "depth, not distance");
            MakeTarget("Clipped", clipped, 0, 480, 320, 200, 100);
            Frame();
            Assert.AreEqual("Clipped", HitAt(new Vector3(420, 320, 0)), "the panel's depth puts it first where it shows");
            Assert.AreEqual("Seven", HitAt(new Vector3(500, 320, 0)), "clipped away there: the next candidate");
            MathAssert.AreClose(new Vector3(20, 0, 0), UICamera.lastHitPoint, 1e-3f, "hit point");
            seven.enabled = false;
            Frame();
            Assert.AreEqual("Three", HitAt(new Vector3(500, 320, 0)), "a disabled widget is not hit");
            // A miss keeps the last hit point, except that the 2D mode keeps where the ray met z = 0.
            Vector3 before = UICamera.lastHitPoint;
            Assert.AreEqual("nothing", HitAt(new Vector3(900, 600, 0)));
            Vector3 expected = mode == UIHitMode.Widgets2DByDepth ? new Vector3(420, 280, 0) : before;
            MathAssert.AreClose(expected, UICamera.lastHitPoint, 1e-3f, "point of the miss");
        }

        [TestCase(UIHitMode.PhysicsNearest)]
        [TestCase(UIHitMode.Physics2DNearest)]
        public void TheNearestModesTakeTheNearestColliderWhateverDepthAndClipping(UIHitMode mode)
        {
            TestQuad seven;
            UIPanel clipped = MakeDepthScene(mode, out seven);
            Frame();
            Assert.AreEqual("Three", HitAt(kCentre), "nearest (2D: lowest z), not deepest");
            TestQuad hidden = MakeTarget("Clipped", clipped, 0, 480, 320, 200, 100);
            hidden.transform.position += new Vector3(0, 0, -80);
            Frame();
            Assert.AreEqual("Clipped", HitAt(new Vector3(500, 320, 0)), "no panel test");
            hidden.enabled = false;
            Frame();
            Assert.AreEqual("Clipped", HitAt(new Vector3(500, 320, 0)), "no widget test");
            // The 2D mode's hit point lies on the plane z = 0; the 3D one on the collider.
            float z = mode == UIHitMode.Physics2DNearest ? 0 : -80;
            MathAssert.AreClose(new Vector3(20, 0, z), UICamera.lastHitPoint, 1e-3f, "hit point");
        }

        [Test]
        public void ObjectsWithoutWidgetsFollowTheirRectsAlphaAndChildWidgets()
        {
            MakeEventCamera("Camera", 0, -1);
            UIPanel panel = MakePanel("Panel");
            // A plain box under the panel (a rect): hit unless the rect is nearly transparent.
            GameObject plain = Make("Plain", panel.gameObject);
            BoxCollider box = plain.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100, 100, 0);
            Frame();
            foreach (var c in new[] { new { alpha = 0.0005f, hit = "nothing" }, new { alpha = 0.001f, hit = "Plain" } })
            {
                panel.effectiveAlpha = c.alpha;
                Assert.AreEqual(c.hit, HitAt(kCentre), "alpha " + c.alpha);
            }
            panel.effectiveAlpha = 1;
            TestQuad child = MakeQuad("Child", plain, 4, s_White);
            Assert.AreEqual(4, UIToolbox.RaycastDepthOf(plain));
            child.enabled = false;
            Assert.AreEqual(int.MaxValue, UIToolbox.RaycastDepthOf(plain));
            Assert.AreEqual("Plain", HitAt(kCentre), "the only hit computes no depth");
            MakeTarget("Other", panel, 0, 480, 320, 100, 100);
            Frame();
            Assert.AreEqual("Other", HitAt(kCentre), "beside another hit it is dropped");
        }

        [Test]
        public void EnsuringAColliderFitsABoxAndLeavesOtherColliders()
        {
            UIPanel panel = MakePanel("Panel");
            TestQuad quad = MakeQuad("Quad", panel.gameObject, 0, s_White);
            quad.width = 60;
            quad.height = 20;
            UIToolbox.EnsureWidgetCollider(quad.gameObject);
            BoxCollider box = quad.GetComponent<BoxCollider>();
            Assert.IsTrue(box.isTrigger);
            Assert.IsTrue(quad.fitColliderOnResize);
            Assert.AreEqual(new Vector3(60, 20, 0), box.size);
            GameObject round = Make("Round", panel.gameObject);
            round.AddComponent<SphereCollider>();
            UIToolbox.EnsureWidgetCollider(round);
            Assert.IsNull(round.GetComponent<BoxCollider>());

            // A 2D box is fitted to the whole widget and gets no 3D box beside it, even where
            // only a part of the widget is drawn.
            TestQuad flat = MakeQuad("Flat", panel.gameObject, 0, s_White);
            flat.width = 40;
            flat.height = 30;
            flat.pivot = UIPivot.BottomLeft;
            flat.drawnPortion = new Vector4(0, 0, 0.5f, 1);
            BoxCollider2D flatBox = flat.gameObject.AddComponent<BoxCollider2D>();
            UIToolbox.EnsureWidgetCollider(flat.gameObject);
            Assert.IsNull(flat.GetComponent<BoxCollider>());
            Assert.AreEqual(new Vector2(40, 30), flatBox.size);
            Assert.AreEqual(new Vector2(20, 15), flatBox.center);
        }

        [Test]
        public void UnderA2DCameraNewCollidersAre2DBoxesAndAWidgetlessOneFitsTheWidgetsBelow()
        {
            MakeEventCamera("Camera", 0, -1).hitMode = UIHitMode.Physics2DNearest;
            UIPanel panel = MakePanel("Panel");
            GameObject group = Make("Group", panel.gameObject);
            TestQuad left = MakeQuad("Left", group, 0, s_White);
            left.width = 40;
            left.height = 20;
            TestQuad right = MakeQuad("Right", group, 0, s_White);
            right.width = 20;
            right.height = 20;
            right.transform.localPosition = new Vector3(50, 0, 0);
            // The children span x -20..60 and y -10..10.
            UIToolbox.EnsureWidgetCollider(group);
            BoxCollider2D box = group.GetComponent<BoxCollider2D>();
            Assert.IsNotNull(box);
            Assert.IsNull(group.GetComponent<BoxCollider>());
            Assert.IsTrue(box.isTrigger);
            Assert.AreEqual(new Vector2(20, 0), box.center);
            Assert.AreEqual(new Vector2(80, 20), box.size);

            // The box-shaped collider test: a 2D or a 3D box, not a sphere.
            UIToolbox.EnsureWidgetCollider(left.gameObject);
            Assert.IsTrue(left.HasBoxShapedCollider(), "2D box");
            right.gameObject.AddComponent<SphereCollider>();
            Assert.IsFalse(right.HasBoxShapedCollider(), "sphere");
            TestQuad solid = MakeQuad("Solid", panel.gameObject, 0, s_White);
            solid.gameObject.AddComponent<BoxCollider>();
            Assert.IsTrue(solid.HasBoxShapedCollider(), "3D box");
        }

        [Test]
        public void TheDebugOverlayKeepsTheLast21Lines()
        {
            UIDebugOverlay.GetLines().Clear();
            for (int i = 0; i < 25; ++i)
                UIDebugOverlay.AddLine("line " + i);
            Assert.AreEqual(21, UIDebugOverlay.GetLines().Count);
            Assert.AreEqual("line 4", UIDebugOverlay.GetLines()[0]);
            UIDebugOverlay overlay = UIDebugOverlay.GetInstance();
            Assert.IsNotNull(overlay);
            UIDebugOverlay.SetShowRayHitPath(true);
            Assert.AreSame(overlay, UIDebugOverlay.GetInstance(), "made once");
            UIDebugOverlay.AddValues(1, "b", 2.5f);
            Assert.AreEqual("1, b, 2.5", UIDebugOverlay.GetLines()[20]);
            UIDebugOverlay.AddValues();
            Assert.AreEqual("", UIDebugOverlay.GetLines()[20]);
            UIDebugOverlay.SetShowRayHitPath(false);
            OrbelEngine.Object.DestroyImmediate(overlay.gameObject);
            UIDebugOverlay.GetLines().Clear();
        }

        [Test]
        public void TheOverlayLabelsTheHitObjectsPathUnlessLinesAreHeld()
        {
            UIDebugOverlay.GetLines().Clear();
            MakeEventCamera("Camera", 0, -1);
            UIPanel panel = MakePanel("HUD");
            MakeTarget("Pause \"button\"", panel, 0, 480, 320, 100, 100);
            Frame();
            Assert.AreEqual("Pause \"button\"", HitAt(kCentre));
            CollectionAssert.IsEmpty(UIDebugOverlay.ShownLabels(), "the switch is off");
            UIDebugOverlay.SetShowRayHitPath(true);
            try
            {
                // The path loses its quotes, and keeps its separators.
                CollectionAssert.AreEqual(new[] { "Last hit: HUD/Pause button" }, UIDebugOverlay.ShownLabels());
                UIDebugOverlay.AddLine("first");
                UIDebugOverlay.AddLine("second");
                CollectionAssert.AreEqual(new[] { "first", "second" }, UIDebugOverlay.ShownLabels(), "lines hide the path");
                UIDebugOverlay.GetLines().Clear();
                UICamera.rayHitObject = null;
                CollectionAssert.IsEmpty(UIDebugOverlay.ShownLabels(), "nothing hit");
            }
            finally
            {
                UIDebugOverlay.SetShowRayHitPath(false);
                OrbelEngine.Object.DestroyImmediate(UIDebugOverlay.GetInstance().gameObject);
            }
        }
    }
}
