using NUnit.Framework;
using OrbelEngine;

namespace WidgetToolkit.Tests
{
    // A widget whose refill makes nothing once told so.
    public class EmptyQuad : TestQuad
    {
        public bool emit = true;
        public override void EmitGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colors)
        {
            if (emit)
                base.EmitGeometry(vertices, uvs, colors);
        }
    }

    // Widgets in a panel on the player loop: sizes, pivots, anchoring, order, the change model
    // and what reaches the geometry.
    [TestFixture]
    public class WidgetTests : ToolkitScene
    {
        [Test]
        public void ContentSizedByItsScaleBecomesWidthAndHeight()
        {
            UIPanel panel = MakePanel("Panel");
            TestQuad old = MakeQuad("Old", panel.gameObject, 0, s_White);
            old.transform.localScale = new Vector3(200, 50, 1);
            TestQuad small = MakeQuad("Small", panel.gameObject, 0, s_White);
            small.transform.localScale = new Vector3(4, 4, 1);
            Frame();
            Assert.AreEqual(200, old.width);
            Assert.AreEqual(50, old.height);
            Assert.AreEqual(Vector3.one, old.transform.localScale);
            Assert.AreEqual(100, small.width, "a scale of magnitude 8 or less is a scale");
            Assert.AreEqual(new Vector3(4, 4, 1), small.transform.localScale);
        }

        [Test]
        public void SizesAreClampedToTheMinimumAndFollowTheAspectMode()
        {
            GameObject holder = Make("Holder");
            TestQuad w = MakeQuad("W", holder, 0, null);
            w.SetWidth(0);
            w.SetHeight(-5);
            Assert.AreEqual(2, w.width);
            Assert.AreEqual(2, w.height);
            w.aspectMode = UIAspectMode.WidthFollowsHeight;
            w.SetWidth(40);
            Assert.AreEqual(2, w.width, "width follows height: the setter is ignored");
            w.aspectMode = UIAspectMode.HeightFollowsWidth;
            w.aspectRatio = 2.0f;
            w.ResizeTo(5, 7);
            Assert.AreEqual(2, w.height, "5 / 2 = 2.5 rounds to the even 2");
            w.ResizeTo(7, 7);
            Assert.AreEqual(4, w.height, "3.5 rounds to 4");
        }

        [Test]
        public void ACentredWidgetAnchoredOnBothSidesGrowsByAnEvenAmount()
        {
            GameObject holder = Make("Holder");
            GameObject target = Make("Target", holder);
            TestQuad w = MakeQuad("W", holder, 0, null);
            w.width = 10;
            w.anchorLeft.target = target.transform;
            w.anchorRight.target = target.transform;
            w.SetWidth(13);
            Assert.AreEqual(12, w.width, "13 - 10 = 3: one pixel on each side");
        }

        [Test]
        public void MovingThePivotKeepsTheRectangleInPlace()
        {
            GameObject holder = Make("Holder");
            TestQuad w = MakeQuad("W", holder, 0, null);
            w.width = 40;
            w.height = 20;
            w.transform.localPosition = new Vector3(7, 9, 3);
            Vector3[] before = (Vector3[])w.GetWorldRectCorners().Clone();
            w.SetPivot(UIPivot.BottomLeft);
            Assert.AreEqual(before, w.GetWorldRectCorners());
            Assert.AreEqual(new Vector3(-13, -1, 3), w.transform.localPosition);
        }

        // The rectangle follows the pivot from read to read, set directly or through SetPivot; a
        // pivot no value names places it as bottom-left.
        [Test]
        public void TheRectangleFollowsEachPivotItIsReadWith()
        {
            TestQuad w = MakeQuad("W", Make("Holder"), 0, null);
            w.width = 40;
            w.height = 20;
            var cases = new[]
            {
                new { pivot = UIPivot.Center, rect = new Vector4(-20, -10, 20, 10) },
                new { pivot = UIPivot.TopRight, rect = new Vector4(-40, -20, 0, 0) },
                new { pivot = UIPivot.Center, rect = new Vector4(-20, -10, 20, 10) },
                new { pivot = UIPivot.Left, rect = new Vector4(0, -10, 40, 10) },
                new { pivot = (UIPivot)(-1), rect = new Vector4(0, 0, 40, 20) },
                new { pivot = UIPivot.Bottom, rect = new Vector4(-20, 0, 20, 20) },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                var c = cases[i];
                if (i % 2 == 0)
                    w.pivot = c.pivot;
                else
                    w.SetPivot(c.pivot);
                for (int read = 0; read < 2; ++read)
                {
                    float x0, y0, x1, y1;
                    w.GetLocalRect(out x0, out y0, out x1, out y1);
                    Assert.AreEqual(c.rect, new Vector4(x0, y0, x1, y1), c.pivot + " read " + read);
                }
                Vector3[] corners = w.GetLocalRectCorners();
                Assert.AreEqual(new Vector4(c.rect.x, c.rect.y, c.rect.z, c.rect.w),
                                new Vector4(corners[0].x, corners[0].y, corners[2].x, corners[2].y), c.pivot + " corners");
            }
        }

        [Test]
        public void EqualDepthsOrderByMaterialIdInBothDirections()
        {
            GameObject holder = Make("Holder");
            Material first = MakeMaterial("First"), second = MakeMaterial("Second");
            if (first.GetInstanceID() > second.GetInstanceID())
            {
                Material swap = first;
                first = second;
                second = swap;
            }
            TestQuad a = MakeQuad("A", holder, 3, first), b = MakeQuad("B", holder, 3, second);
            Assert.AreEqual(-1, UIWidget.CompareByDepth(a, b));
            Assert.AreEqual(1, UIWidget.CompareByDepth(b, a));
            TestQuad none = MakeQuad("None", holder, 3, null);
            Assert.AreEqual(-1, UIWidget.CompareByDepth(none, a), "no material first");
            b.material = first;
            Assert.AreEqual(0, UIWidget.CompareByDepth(a, b));
            b.depth = 2;
            Assert.AreEqual(1, UIWidget.CompareByDepth(a, b), "depth first");
        }

        [Test]
        public void AColourChangeInvalidatesOnceAndOnlyAnAlphaChangeReachesTheChildren()
        {
            UIPanel panel = MakePanel("Panel");
            TestQuad parent = MakeQuad("Parent", panel.gameObject, 0, s_White);
            TestQuad child = MakeQuad("Child", parent.gameObject, 1, s_White);
            Frame();
            Frame();
            int parentFills = parent.fills, childFills = child.fills;
            parent.SetColor(new Color(1, 0, 0, 1));
            parent.SetColor(new Color(1, 0, 0, 1));
            Frame();
            Assert.AreEqual(parentFills + 1, parent.fills, "the same colour twice refills once");
            Assert.AreEqual(childFills, child.fills, "the alpha stayed: the child is left alone");
            parent.SetColor(new Color(1, 0, 0, 0.5f));
            Frame();
            Assert.AreEqual(childFills + 1, child.fills, "the alpha changed: the child's colours carry it");
        }

        [Test]
        public void AWidgetFadingOutClearsItsGeometryOnceAndReportsNothingAfterwards()
        {
            UIPanel panel = MakePanel("Panel");
            TestQuad w = MakeQuad("W", panel.gameObject, 0, s_White);
            Frame();
            Assert.IsTrue(w.HasGeometry());
            int frame = Time.frameCount + 100;
            w.color.a = 0.001f;
            w.Invalidate(false);
            Assert.IsTrue(w.RefreshGeometry(frame), "the change that hides it");
            Assert.IsFalse(w.HasGeometry());
            Assert.IsFalse(w.RefreshGeometry(frame + 1));
            Assert.IsFalse(w.RefreshGeometry(frame + 2));
            w.SetAlpha(1.0f);
            Assert.IsTrue(w.RefreshGeometry(frame + 3), "visible again");
            Assert.IsTrue(w.HasGeometry());
        }

        [Test]
        public void ARefillWithoutVerticesReportsAChangeExactlyWhenThereWereVertices()
        {
            UIPanel panel = MakePanel("Panel");
            EmptyQuad w = Make("W", panel.gameObject).AddComponent<EmptyQuad>();
            w.material = s_White;
            Frame();
            int frame = Time.frameCount + 100;
            w.emit = false;
            w.MarkForRefill();
            Assert.IsTrue(w.RefreshGeometry(frame), "it had vertices");
            w.MarkForRefill();
            Assert.IsFalse(w.RefreshGeometry(frame + 1), "it had none");
        }

        [Test]
        public void AWidgetAtAPositionThatIsNoNumberDrawsNothing()
        {
            UIPanel panel = MakePanel("Panel");
            TestQuad good = MakeQuad("Good", panel.gameObject, 0, s_White);
            TestQuad lost = MakeQuad("Lost", panel.gameObject, 0, s_White);
            lost.transform.localPosition = new Vector3(float.NaN, 0, 0);
            TestQuad faded = MakeQuad("Faded", panel.gameObject, 0, s_White);
            faded.color = new Color(1, 1, 1, float.NaN);
            Frame();
            Assert.AreEqual(1, panel.batches.count);
            Mesh mesh = panel.batches[0].GetMesh();
            Assert.AreEqual(4, mesh.vertexCount, "only the good widget's quad");
            foreach (Vector3 v in mesh.vertices)
                Assert.IsFalse(float.IsNaN(v.x) || float.IsNaN(v.y) || float.IsNaN(v.z));
            Assert.IsTrue(good.HasGeometry());
            Assert.IsFalse(lost.HasGeometry());
            Assert.IsFalse(faded.HasGeometry());
        }

        [Test]
        public void AWidgetWithoutAPanelAboveItCreatesAUIRootAndMovesUnderItsPanel()
        {
            GameObject loose = Make("Loose");
            TestQuad w = MakeQuad("W", loose, 0, s_White);
            Frame();
            Assert.IsNotNull(w.panel);
            UIScreenRoot root = w.panel.GetComponent<UIScreenRoot>();
            Assert.IsNotNull(root, "the panel is on the new root");
            Keep(root.gameObject);
            Assert.AreSame(w.panel.transform, loose.transform.parent);
            UICamera events = root.GetComponentInChildren<UICamera>();
            Assert.IsNotNull(events);
            Camera cam = events.GetOwnCamera();
            Assert.IsTrue(cam.orthographic);
            Assert.AreEqual(1.0f, cam.orthographicSize);
            Assert.AreEqual(1 << root.gameObject.layer, cam.cullingMask, "the root's own layer");
        }
    }
}
