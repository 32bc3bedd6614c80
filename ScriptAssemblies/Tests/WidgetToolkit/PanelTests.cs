using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Panels on the player loop: batching runs of widgets, render queues across panels, the
    // incremental path and its rebuilds, clipping, opacity and the registry.
    [TestFixture]
    public class PanelTests : ToolkitScene
    {
        // A panel with widgets whose materials are given in drawing order (depth 0, 1, ...).
        UIPanel PanelOf(string name, params Material[] materials)
        {
            UIPanel panel = MakePanel(name);
            for (int i = 0; i < materials.Length; ++i)
                MakeQuad(name + i, panel.gameObject, i, materials[i]);
            return panel;
        }

        [Test]
        public void RunsOfWidgetsThatShareATripleShareABatch()
        {
            Material x = MakeMaterial("X"), y = MakeMaterial("Y");
            var cases = new[]
            {
                new { order = new[] { x, y, x }, batches = 3, quads = new[] { 1, 1, 1 } },
                new { order = new[] { x, x, y }, batches = 2, quads = new[] { 2, 1 } },
                new { order = new[] { x, x, x }, batches = 1, quads = new[] { 3 } },
            };
            foreach (var c in cases)
            {
                UIPanel panel = PanelOf("Panel", c.order);
                Frame();
                Assert.AreEqual(c.batches, panel.batches.count, "batches of " + c.order.Length);
                for (int i = 0; i < c.batches; ++i)
                    Assert.AreEqual(c.quads[i] * 2, panel.batches[i].GetTriangleCount());
                Object.DestroyImmediate(panel.gameObject);
            }
        }

        [Test]
        public void AWidgetWithNothingToDrawWithIsNeverBatched()
        {
            UIPanel panel = PanelOf("Panel", s_White);
            TestQuad bare = MakeQuad("Bare", panel.gameObject, 5, null);
            Frame();
            Assert.AreEqual(1, panel.batches.count);
            Assert.IsNull(bare.batch);
            Assert.AreEqual(2, panel.batches[0].GetTriangleCount());
        }

        static int[] Queues(UIPanel panel)
        {
            var queues = new int[panel.batches.count];
            for (int i = 0; i < queues.Length; ++i)
                queues[i] = panel.batches[i].GetRenderQueue();
            return queues;
        }

        [Test]
        public void RenderQueuesRunFrom3000InPanelOrder()
        {
            Material x = MakeMaterial("X"), y = MakeMaterial("Y");
            UIPanel first = PanelOf("First", x, y);
            UIPanel second = PanelOf("Second", x, y, x);
            second.SetDrawDepth(1);
            Frame();
            Assert.AreEqual(3000, first.baseQueue);
            Assert.AreEqual(3002, second.baseQueue);
            Assert.AreEqual(new[] { 3000, 3001 }, Queues(first));
            Assert.AreEqual(new[] { 3002, 3003, 3004 }, Queues(second));
            Assert.AreEqual(3002, second.batches[0].GetInstanceMaterial().renderQueue);

            first.queueMode = UIQueueMode.FromBase;
            first.baseQueue = 4000;
            Frame();
            Assert.AreEqual(4002, second.baseQueue, "after a fixed base, the counter moves past it");
            first.queueMode = UIQueueMode.SharedBase;
            first.baseQueue = 3500;
            Frame();
            Assert.AreEqual(new[] { 3500, 3500 }, Queues(first));
            Assert.AreEqual(3501, second.baseQueue);

            UIPanel empty = MakePanel("Empty");
            empty.queueMode = UIQueueMode.FromBase;
            empty.baseQueue = 5000;
            empty.SetDrawDepth(-1);
            Frame();
            Assert.AreEqual(3501, second.baseQueue, "a panel without batches leaves the counter");
        }

        [Test]
        public void RemovingAnEdgeDepthRebuildsAndRemovingAMiddleDepthRefills()
        {
            Material x = MakeMaterial("X");
            UIPanel panel = PanelOf("Panel", x, x, x);
            Frame();
            UIDrawBatch batch = panel.batches[0];
            TestQuad middle = (TestQuad)panel.memberWidgets[1];
            middle.enabled = false;
            Assert.IsFalse(panel.rebuildPending);
            Assert.IsTrue(batch.isDirty);
            Frame();
            Assert.AreSame(batch, panel.batches[0], "refilled in place");
            Assert.AreEqual(4, batch.GetTriangleCount());
            TestQuad last = (TestQuad)panel.memberWidgets[panel.memberWidgets.count - 1];
            last.enabled = false;
            Assert.IsTrue(panel.rebuildPending, "the batch's depth window shrinks");
        }

        [Test]
        public void AnAddedWidgetJoinsTheBatchWhoseWindowHoldsItWhenMaterialTextureAndShaderMatch()
        {
            Material x = MakeMaterial("X"), y = MakeMaterial("Y");
            UIPanel panel = MakePanel("Panel");
            MakeQuad("Low", panel.gameObject, 0, x);
            MakeQuad("High", panel.gameObject, 10, y);
            Frame();
            Assert.AreEqual(2, panel.batches.count);
            TestQuad joins = MakeQuad("Joins", panel.gameObject, 3, x);
            Frame();
            Assert.AreEqual(2, panel.batches.count);
            Assert.AreSame(panel.batches[0], joins.batch);
            Assert.AreEqual(4, panel.batches[0].GetTriangleCount());

            // Same material and texture but another shader: the batch would draw it with the
            // wrong one, so the panel rebuilds instead.
            TestQuad other = MakeQuad("Other", panel.gameObject, 2, x);
            other.shader = ToolkitShader(ToolkitTexts.DefaultShader + ToolkitTexts.LegacyClipSuffix);
            Frame();
            Assert.AreEqual(4, panel.batches.count, "X, X with the other shader, X, Y");
            Assert.AreSame(other.shader, other.batch.GetWidgetShader());

            TestQuad foreign = MakeQuad("Foreign", panel.gameObject, 4, MakeMaterial("Z"));
            Assert.IsNull(foreign.batch);
            Frame();
            Assert.AreEqual(5, panel.batches.count, "another material in the window: a rebuild");
        }

        [Test]
        public void RefreshAfterTheFramesLateUpdateRebuildsOnlyInTheNextFrame()
        {
            UIPanel panel = PanelOf("Panel", s_White);
            Frame();
            UIDrawBatch before = panel.batches[0];
            panel.LateUpdate();
            panel.Refresh();
            Assert.IsTrue(panel.rebuildPending, "the late update already ran this frame");
            Assert.AreSame(before, panel.batches[0]);
            Frame();
            Assert.IsFalse(panel.rebuildPending);
        }

        [Test]
        public void ANonClippingPanelsBatchesGetHalfTheScreenAsClipRange()
        {
            NativeScreen.SetSize(1024, 768);
            UIPanel panel = PanelOf("Panel", s_White);
            Frame();
            Assert.AreEqual(new Vector4(0, 0, 512, 384), panel.batchClipRange);
            panel.SetClipMode(UIClipMode.SoftEdges);
            panel.SetClipArea(new Vector4(10, 20, 0, 8));
            Frame();
            Assert.AreEqual(new Vector4(10, 20, 512, 4), panel.batchClipRange, "a zero clip width takes half the screen");
        }

        [Test]
        public void DepthOrderAndTheNextFreeDepth()
        {
            UIPanel a = MakePanel("A"), b = MakePanel("B");
            Frame();
            Assert.AreEqual(0, UIPanel.CompareByDepth(a, a));
            Assert.AreEqual(0, UIPanel.CompareByDepth(a, null));
            int byId = a.GetInstanceID() < b.GetInstanceID() ? -1 : 1;
            Assert.AreEqual(byId, UIPanel.CompareByDepth(a, b), "equal depths: the lower id first");
            a.SetDrawDepth(-5);
            b.SetDrawDepth(3);
            Assert.AreEqual(4, UIPanel.NextFreeDepth());
            Assert.AreSame(a, UIPanel.GetAllPanels()[0]);
            Object.DestroyImmediate(a.gameObject);
            Object.DestroyImmediate(b.gameObject);
            Assert.AreEqual(0, UIPanel.NextFreeDepth(), "none registered");
        }

        [Test]
        public void SmallClipMovesAreIgnoredAndLaterMovesHoldCullingForAWhile()
        {
            UIPanel outer = MakePanel("Outer");
            outer.clipMode = UIClipMode.SoftEdges;
            UIPanel inner = Make("Inner", outer.gameObject).AddComponent<UIPanel>();
            Frame();
            int calls = 0;
            outer.clipMovedCallback = p => ++calls;
            outer.SetClipOffset(new Vector2(0.001f, -0.001f));
            Assert.AreEqual(0, calls);
            Assert.AreEqual(0.0f, outer.cullHoldUntil);
            outer.SetClipOffset(new Vector2(5, 0));
            Assert.AreEqual(1, calls);
            Assert.AreEqual(0.001f, outer.cullHoldUntil, "the first move holds nothing");
            Assert.AreEqual(0.001f, inner.cullHoldUntil, "the inner panel moves with it");
            outer.SetClipOffset(new Vector2(9, 0));
            Assert.AreEqual(UIRealTime.GetTime() + 0.15f, outer.cullHoldUntil, 1e-4f);
        }

        [Test]
        public void OpacityRectanglesAndVisibilityFollowTheirRules()
        {
            UIPanel panel = MakePanel("Panel");
            Frame();
            panel.SetAlpha(0.5f);
            panel.SetAlpha(1.5f);
            Assert.AreEqual(1.0f, panel.opacity);
            panel.visibilityDirty = false;
            panel.SetAlpha(1.0f);
            Assert.IsFalse(panel.visibilityDirty, "the current value marks nothing");
            panel.SetClipMode(UIClipMode.SoftEdges);
            panel.SetRect(0, 0, 1, 1);
            Assert.AreEqual(new Vector4(0, 0, 2, 2), panel.clipArea);
            panel.SetRect(10.4f, 0, 5, 7);
            Assert.AreEqual(new Vector4(10, 0, 4, 6), panel.clipArea);
            panel.SetClipArea(new Vector4(0, 0, 20, 20));
            Assert.IsTrue(panel.IsVisible(new Vector3(10, 10, 0)), "a point on the edge is inside");
            Assert.IsFalse(panel.IsVisible(new Vector3(10.5f, 0, 0)));
            Assert.IsTrue(panel.IsVisible(new Vector3(10, -10, 0), new Vector3(20, -10, 0), new Vector3(20, -20, 0),
                                          new Vector3(10, -20, 0)), "touching corners are visible");
            panel.SetClipArea(new Vector4(0, 0, 0, 0));
            Assert.IsFalse(panel.IsVisible(new Vector3(1, 0, 0)), "an empty area shows nothing");
            panel.SetClipMode(UIClipMode.BoundsOnly);
            Assert.IsTrue(panel.IsVisible(new Vector3(1000, 0, 0)));
            panel.SetAlpha(0.0f);
            Assert.IsFalse(panel.IsVisible(new Vector3(0, 0, 0)), "nothing shows through a transparent panel");
        }

        [Test]
        public void APanelThatDoesNotClipIsNeverAnchored()
        {
            GameObject target = Make("Target");
            UIPanel panel = MakePanel("Panel");
            panel.AnchorTo(target);
            Assert.IsFalse(panel.UsesAnchors());
            panel.clipMode = UIClipMode.BoundsOnly;
            Assert.IsTrue(panel.UsesAnchors());
        }

        [Test]
        public void DisablingTheLastPanelLetsAPanelEnabledInTheSameFrameUpdate()
        {
            UIPanel first = PanelOf("First", s_White);
            Frame();
            first.LateUpdate();
            first.enabled = false;
            UIPanel second = MakePanel("Second");
            TestQuad quad = MakeQuad("Second0", second.gameObject, 0, s_White);
            second.Start();
            quad.Start();
            second.LateUpdate();
            Assert.AreEqual(1, second.batches.count, "updated in the frame the first one left");
        }

        [Test]
        public void FindingAPanelCreatesOneOnlyWhenAsked()
        {
            GameObject loose = Make("Loose");
            Assert.IsNull(UIPanel.Find(loose.transform));
            Assert.IsNull(UIPanel.Find(loose.transform, false));
            UIPanel panel = MakePanel("Panel");
            GameObject child = Make("Child", panel.gameObject);
            Assert.AreSame(panel, UIPanel.Find(child.transform));
        }
    }
}
