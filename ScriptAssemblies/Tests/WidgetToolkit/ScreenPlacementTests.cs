using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Panel springs: the content moves, the clip rectangle stays, in real time.
    [TestFixture]
    public class PanelSpringTests : ToolkitScene
    {
        [TearDown]
        public void RestoreTime()
        {
            Time.timeScale = 1.0f;
        }

        [Test]
        public void TheClipOffsetShiftsAgainstTheMotionEvenWithTimeStopped()
        {
            UIPanel panel = MakePanel("Scrolled");
            // The clock's first two frames have no length and the third measures from the start.
            Frame();
            Frame();
            Frame();
            Time.timeScale = 0.0f;
            UIPanelSpring spring = UIPanelSpring.Begin(panel.gameObject, new Vector3(0, -30, 0), 10.0f);
            NativePlayer.StepFrameOf(0.1);
            // 100 one-millisecond steps, each closing 1% of the gap: 30 * (1 - 0.99^100) = 19.019.
            Assert.AreEqual(-19.019f, panel.transform.localPosition.y, 1e-3f);
            Assert.AreEqual(-panel.transform.localPosition.y, panel.GetClipShift().y, 1e-5f);
            Assert.AreEqual(0.0f, panel.GetClipShift().x);
            Assert.IsTrue(spring.enabled);
            for (int i = 0; i < 20; ++i)
                NativePlayer.StepFrameOf(0.1);
            Assert.AreEqual(new Vector3(0, -30, 0), panel.transform.localPosition);
            Assert.AreEqual(new Vector2(0, 30), panel.GetClipShift());
            Assert.IsFalse(spring.enabled);
        }

        [Test]
        public void ASpringCloseToItsTargetSnapsAndReportsOnceAndBeginDropsTheCallback()
        {
            UIPanel panel = MakePanel("Near");
            UIPanelSpring spring = UIPanelSpring.Begin(panel.gameObject, new Vector3(0.05f, 0, 0), 10.0f);
            int calls = 0;
            UIPanelSpring seen = null;
            spring.finishedCallback = () => { ++calls; seen = UIPanelSpring.activeSpring; };
            Assert.AreSame(spring, UIPanelSpring.Begin(panel.gameObject, new Vector3(0.05f, 0.05f, 0), 10.0f));
            Assert.IsNull(spring.finishedCallback, "retargeting drops the callback");
            spring.finishedCallback = () => { ++calls; seen = UIPanelSpring.activeSpring; };
            NativePlayer.StepFrameOf(0.001);
            Assert.AreEqual(new Vector3(0.05f, 0.05f, 0), panel.transform.localPosition);
            Assert.IsFalse(spring.enabled);
            NativePlayer.StepFrameOf(0.001);
            Assert.AreEqual(1, calls);
            Assert.AreSame(spring, seen);
            Assert.IsNull(UIPanelSpring.activeSpring);
        }
    }

    // The two camera fits, and the screen root switching a fit below it off.
    [TestFixture]
    public class CameraFitTests : ToolkitScene
    {
        [Test]
        public void TheOrthographicSizeIsHalfTheViewportHeightInPixels()
        {
            NativeScreen.SetSize(1024, 768);
            Camera cam = Make("Fit").AddComponent<Camera>();
            cam.enabled = false;
            UIOrthoCameraFit fit = cam.gameObject.AddComponent<UIOrthoCameraFit>();
            fit.Start();
            Assert.IsTrue(cam.orthographic);
            fit.Update();
            Assert.AreEqual(384.0f, cam.orthographicSize, 1e-4f);
            cam.rect = new Rect(0, 0.5f, 1, 0.5f);
            fit.Update();
            Assert.AreEqual(192.0f, cam.orthographicSize, 1e-4f);
            cam.transform.localScale = new Vector3(1, 2, 1);
            fit.Update();
            Assert.AreEqual(384.0f, cam.orthographicSize, 1e-4f);
        }

        [Test]
        public void TheViewportCoversTheMarkersAsTheOtherCameraSeesThem()
        {
            NativeScreen.SetSize(1024, 768);
            Camera viewer = Make("Viewer").AddComponent<Camera>();
            viewer.enabled = false;
            viewer.transform.position = new Vector3(0, 0, -10);
            // Markers the viewer sees at screen points (0, 768) and (512, 384).
            GameObject upperLeft = Make("UpperLeft"), lowerRight = Make("LowerRight");
            upperLeft.transform.position = viewer.ScreenToWorldPoint(new Vector3(0, 768, 10));
            lowerRight.transform.position = viewer.ScreenToWorldPoint(new Vector3(512, 384, 10));
            Camera cam = Make("Fitted").AddComponent<Camera>();
            cam.enabled = false;
            UIViewportFit fit = cam.gameObject.AddComponent<UIViewportFit>();
            fit.viewingCamera = viewer;
            fit.upperLeftMarker = upperLeft.transform;
            fit.Start();
            float sizeBefore = cam.orthographicSize;
            fit.Update();
            Assert.AreEqual(new Rect(0, 0, 1, 1), cam.rect, "one marker missing: nothing changes");
            Assert.AreEqual(sizeBefore, cam.orthographicSize);
            fit.lowerRightMarker = lowerRight.transform;
            fit.Update();
            Rect r = cam.rect;
            Assert.AreEqual(0.0f, r.x, 1e-4f);
            Assert.AreEqual(0.5f, r.y, 1e-4f);
            Assert.AreEqual(0.5f, r.width, 1e-4f);
            Assert.AreEqual(0.5f, r.height, 1e-4f);
            Assert.AreEqual(0.5f, cam.orthographicSize, 1e-4f);
        }

        [Test]
        public void AScreenRootSwitchesACameraFitBelowItOff()
        {
            NativeScreen.SetSize(1024, 768);
            GameObject rootObject = Make("Root");
            UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
            Camera cam = Make("Camera", rootObject).AddComponent<Camera>();
            cam.enabled = false;
            UIOrthoCameraFit fit = cam.gameObject.AddComponent<UIOrthoCameraFit>();
            cam.orthographicSize = 5.0f;
            MeshTestSupport.Logged logged = Log(() => root.Start());
            Assert.AreEqual(1, logged.warnings.Length);
            Assert.IsFalse(fit.enabled);
            Assert.AreEqual(1.0f, cam.orthographicSize);
            Frame();
            Assert.AreEqual(1.0f, cam.orthographicSize, "the fit stays off");
            Assert.AreEqual(2.0f / 768, rootObject.transform.localScale.y, 1e-7f);
        }
    }

    // Screen anchors and stretches over cameras, panels and widgets.
    [TestFixture]
    public class ScreenAnchorTests : ToolkitScene
    {
        static readonly Rect kRect = new Rect(-100, -50, 200, 100);

        [Test]
        public void EachSidePicksItsPointAndOffsetsAddPixelsAndFractions()
        {
            var cases = new[]
            {
                new { side = UIAnchorSide.LowerLeft, x = -100f, y = -50f },
                new { side = UIAnchorSide.MidLeft, x = -100f, y = 0f },
                new { side = UIAnchorSide.UpperLeft, x = -100f, y = 50f },
                new { side = UIAnchorSide.UpperMid, x = 0f, y = 50f },
                new { side = UIAnchorSide.UpperRight, x = 100f, y = 50f },
                new { side = UIAnchorSide.MidRight, x = 100f, y = 0f },
                new { side = UIAnchorSide.LowerRight, x = 100f, y = -50f },
                new { side = UIAnchorSide.LowerMid, x = 0f, y = -50f },
                new { side = UIAnchorSide.Middle, x = 0f, y = 0f },
            };
            foreach (var c in cases)
                Assert.AreEqual(new Vector3(c.x, c.y, 0), UIScreenAnchor.PointOnRect(kRect, c.side, Vector2.zero, Vector2.zero), c.side.ToString());
            Assert.AreEqual(new Vector3(0, 0, 0), UIScreenAnchor.PointOnRect(kRect, UIAnchorSide.MidLeft, Vector2.zero, new Vector2(0.5f, 0)));
            Assert.AreEqual(new Vector3(-95, 22, 0),
                            UIScreenAnchor.PointOnRect(kRect, UIAnchorSide.MidLeft, new Vector2(5, -3), new Vector2(0, 0.25f)));
        }

        Camera ScreenCamera()
        {
            Camera cam = Make("Camera").AddComponent<Camera>();
            cam.enabled = false;
            cam.orthographic = true;
            cam.orthographicSize = 384.0f;
            cam.transform.position = new Vector3(0, 0, -10);
            return cam;
        }

        [Test]
        public void ACameraAnchorGoesToTheScreenPointAtItsOwnDepthAndAgainAfterAResize()
        {
            NativeScreen.SetSize(1024, 768);
            Camera cam = ScreenCamera();
            GameObject marker = Make("Marker");
            marker.transform.position = new Vector3(3, 4, 5);
            UIScreenAnchor anchor = marker.AddComponent<UIScreenAnchor>();
            anchor.fallbackCamera = cam;
            anchor.anchorSide = UIAnchorSide.UpperRight;
            anchor.pixelShift = new Vector2(-10, -10);
            float depth = cam.WorldToScreenPoint(marker.transform.position).z;
            Frame();
            // The upper-right corner of the camera's pixel rectangle shifted 10 pixels down and left,
            // at the marker's depth.
            Rect r = cam.pixelRect;
            Vector3 expected = cam.ScreenToWorldPoint(new Vector3(r.xMax - 10, r.yMax - 10, depth));
            AssertNear(expected, marker.transform.position);
            Assert.AreEqual(r, anchor.targetRect);
            Assert.IsFalse(anchor.enabled, "placed once");
            marker.transform.position = new Vector3(3, 4, 5);
            NativeScreen.SetSize(960, 640);
            UICamera.screenResized();
            AssertNear(expected, marker.transform.position);
        }

        static void AssertNear(Vector3 expected, Vector3 actual)
        {
            Assert.AreEqual(expected.x, actual.x, 1e-3f);
            Assert.AreEqual(expected.y, actual.y, 1e-3f);
            Assert.AreEqual(expected.z, actual.z, 1e-3f);
        }

        [Test]
        public void ANonClippingPanelSpansTheRootsLayoutAndBadOffsetsPlaceNothing()
        {
            NativeScreen.SetSize(1024, 768);
            GameObject rootObject = Make("Root");
            UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
            UIPanel panel = Make("Panel", rootObject).AddComponent<UIPanel>();
            GameObject marker = Make("Marker", rootObject);
            UIScreenAnchor anchor = marker.AddComponent<UIScreenAnchor>();
            anchor.targetObject = panel.gameObject;
            anchor.anchorSide = UIAnchorSide.LowerLeft;
            anchor.runOnce = false;
            anchor.Start();
            Assert.AreEqual(new Rect(-512, -384, 1024, 768), anchor.targetRect);
            Assert.AreSame(root, anchor.cachedRoot);
            Vector3 placed = panel.transform.TransformPoint(new Vector3(-512, -384, 0));
            Assert.AreEqual(placed.x, marker.transform.position.x, 1e-5f);
            Assert.AreEqual(placed.y, marker.transform.position.y, 1e-5f);

            marker.transform.position = new Vector3(1, 2, 3);
            anchor.pixelShift = new Vector2(float.NaN, 0);
            anchor.Update();
            Assert.AreEqual(new Vector3(1, 2, 3), marker.transform.position);
        }

        [Test]
        public void NoPlacementWhileTheOwnAnimationPlays()
        {
            NativeScreen.SetSize(1024, 768);
            GameObject rootObject = Make("Root");
            rootObject.AddComponent<UIScreenRoot>();
            UIPanel panel = Make("Panel", rootObject).AddComponent<UIPanel>();
            GameObject marker = Make("Marker", rootObject);
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.z", AnimationCurve.Linear(0, 0, 10, 0));
            Animation animation = marker.AddComponent<Animation>();
            animation.AddClip(clip, "Hold");
            UIScreenAnchor anchor = marker.AddComponent<UIScreenAnchor>();
            anchor.targetObject = panel.gameObject;
            anchor.anchorSide = UIAnchorSide.LowerLeft;
            anchor.runOnce = false;
            anchor.Start();
            Vector3 placed = marker.transform.position;

            animation.Play("Hold");
            marker.transform.position = new Vector3(1, 2, 3);
            anchor.Update();
            Assert.AreEqual(new Vector3(1, 2, 3), marker.transform.position, "playing: skipped");
            // A disabled component does not play by itself (the animation player steps it).
            animation.enabled = false;
            anchor.Update();
            AssertPlaced(placed, marker, "disabled");
            animation.enabled = true;
            animation.Stop();
            marker.transform.position = new Vector3(1, 2, 3);
            anchor.Update();
            AssertPlaced(placed, marker, "stopped");
        }

        // The anchor places x and y; the object keeps its depth.
        static void AssertPlaced(Vector3 placed, GameObject marker, string when)
        {
            Assert.AreEqual(placed.x, marker.transform.position.x, 1e-5f, when);
            Assert.AreEqual(placed.y, marker.transform.position.y, 1e-5f, when);
        }

        [Test]
        public void StretchModesSizeTheWidgetFromTheRectangle()
        {
            var cases = new[]
            {
                new { mode = UIStretchMode.WidthOnly, fraction = new Vector2(0.5f, 1), aspect = Vector2.one, rw = 1024f, rh = 768f, w = 512f, h = 40f },
                new { mode = UIStretchMode.HeightOnly, fraction = new Vector2(1, 0.25f), aspect = Vector2.one, rw = 1024f, rh = 768f, w = 30f, h = 192f },
                new { mode = UIStretchMode.WidthAndHeight, fraction = new Vector2(1, 1), aspect = Vector2.one, rw = 300f, rh = 200f, w = 300f, h = 200f },
                new { mode = UIStretchMode.FromHeight, fraction = new Vector2(0.5f, 0.25f), aspect = Vector2.one, rw = 300f, rh = 200f, w = 100f, h = 50f },
                // 4:3 = 1.33 < 16:9 = 1.78: cover fills the width, contain the height.
                new { mode = UIStretchMode.CoverKeepAspect, fraction = Vector2.one, aspect = new Vector2(4, 3), rw = 1600f, rh = 900f, w = 1600f, h = 1200f },
                new { mode = UIStretchMode.ContainKeepAspect, fraction = Vector2.one, aspect = new Vector2(4, 3), rw = 1600f, rh = 900f, w = 1200f, h = 900f },
            };
            foreach (var c in cases)
            {
                Vector2 size;
                Assert.IsTrue(UIStretchToFit.FittedSize(c.mode, c.rw, c.rh, c.fraction, c.aspect, new Vector2(30, 40), out size));
                Assert.AreEqual(new Vector2(c.w, c.h), size, c.mode.ToString());
            }
            foreach (var bad in new[] { new Vector2(0, 3), new Vector2(4, 0), new Vector2(float.NaN, 1) })
            {
                Vector2 size;
                Assert.IsFalse(UIStretchToFit.FittedSize(UIStretchMode.CoverKeepAspect, 1600, 900, Vector2.one, bad, Vector2.one, out size));
                Assert.IsFalse(UIStretchToFit.FittedSize(UIStretchMode.ContainKeepAspect, 1600, 900, Vector2.one, bad, Vector2.one, out size));
            }
            Vector2 none;
            Assert.IsFalse(UIStretchToFit.FittedSize(UIStretchMode.CoverKeepAspect, 1600, 0, Vector2.one, Vector2.one, Vector2.one, out none),
                           "a rectangle without height");
        }

        [Test]
        public void AStretchedWidgetTakesTheTargetsWidthAndKeepsScaleOne()
        {
            GameObject parent = MakeInPanel("Parent");
            TestQuad target = MakeQuad("Target", parent, 0, null);
            target.ResizeTo(1024, 300);
            TestQuad stretched = MakeQuad("Stretched", parent, 1, null);
            stretched.ResizeTo(10, 20);
            UIStretchToFit fit = stretched.gameObject.AddComponent<UIStretchToFit>();
            fit.targetObject = target.gameObject;
            fit.stretchMode = UIStretchMode.WidthOnly;
            fit.sizeFraction = new Vector2(0.5f, 1);
            fit.edgePadding = new Vector2(12, 0);
            fit.runOnce = false;
            fit.Start();
            Assert.AreEqual(500, stretched.width);
            Assert.AreEqual(20, stretched.height);
            Assert.AreEqual(Vector3.one, stretched.transform.localScale);

            target.ResizeTo(1024, 0);
            fit.stretchMode = UIStretchMode.CoverKeepAspect;
            fit.Update();
            Assert.AreEqual(500, stretched.width, "a target without height resizes nothing");
        }

        [Test]
        public void AStretchedPanelGetsItsClipAreaAndAPlainObjectItsScale()
        {
            GameObject parent = MakeInPanel("Parent");
            TestQuad target = MakeQuad("Target", parent, 0, null);
            target.ResizeTo(400, 300);
            UIPanel clipped = Make("Clipped", parent).AddComponent<UIPanel>();
            clipped.clipMode = UIClipMode.SoftEdges;
            UIStretchToFit panelFit = clipped.gameObject.AddComponent<UIStretchToFit>();
            panelFit.targetObject = target.gameObject;
            panelFit.stretchMode = UIStretchMode.WidthAndHeight;
            panelFit.edgePadding = new Vector2(20, 10);
            panelFit.runOnce = false;
            panelFit.Start();
            Assert.AreEqual(380.0f, clipped.clipArea.z);
            Assert.AreEqual(290.0f, clipped.clipArea.w);
            Assert.AreEqual(Vector3.one, clipped.transform.localScale);

            GameObject plain = Make("Plain", parent);
            UIStretchToFit scaleFit = plain.AddComponent<UIStretchToFit>();
            scaleFit.targetObject = target.gameObject;
            scaleFit.stretchMode = UIStretchMode.HeightOnly;
            scaleFit.sizeFraction = new Vector2(1, 0.5f);
            scaleFit.edgePadding = new Vector2(7, 50);
            scaleFit.runOnce = false;
            scaleFit.Start();
            Assert.AreEqual(new Vector3(1, 100, 1), plain.transform.localScale, "only the height: 0.5 * 300 - 50");
        }

        [Test]
        public void APreviewPointTagsItsObjectEditorOnly()
        {
            GameObject point = Make("Preview");
            point.AddComponent<UIPreviewPoint>().Start();
            Assert.AreEqual("EditorOnly", point.tag);
        }
    }
}
