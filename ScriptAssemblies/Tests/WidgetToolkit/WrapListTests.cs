using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Endless lists of five items under a clipping panel of 300 x 200 with a scroll area.
    [TestFixture]
    public class WrapListTests : ToolkitScene
    {
        struct Placed
        {
            public string name;
            public int wrap, real;
        }

        UIScrollArea m_Area;
        UIWrapList m_List;
        readonly List<Placed> m_Placed = new List<Placed>();

        [TearDown]
        public void ReleaseItems()
        {
            UICamera.mousePointers[0].pressTarget = null;
        }

        // The list's items are made in the order 2, 0, 4, 1, 3 at the positions of their numbers.
        void MakeList(UIScrollArea.Axes movement, int itemSize = 100)
        {
            UIPanel panel = MakePanel("Window");
            panel.clipArea = new Vector4(0, 0, 300, 200);
            m_Area = panel.gameObject.AddComponent<UIScrollArea>();
            m_Area.movement = movement;
            m_Area.dragMode = UIScrollArea.DragMode.MomentumAndSpring;
            GameObject list = Make("List", panel.gameObject);
            m_List = list.AddComponent<UIWrapList>();
            m_List.itemSize = itemSize;
            m_Placed.Clear();
            m_List.onItemPlaced = (go, wrap, real) => m_Placed.Add(new Placed { name = go.name, wrap = wrap, real = real });
            foreach (int n in new[] { 2, 0, 4, 1, 3 })
            {
                Transform t = Make("Item" + n, list).transform;
                t.localPosition = movement == UIScrollArea.Axes.Vertical ? new Vector3(0, -n * 7, 0) : new Vector3(n * 7, 0, 0);
            }
            Frame();
        }

        Transform Item(int n)
        {
            return m_List.transform.Find("Item" + n);
        }

        float Along(int n)
        {
            Vector3 p = Item(n).localPosition;
            return m_List.horizontal ? p.x : p.y;
        }

        [Test]
        public void AtStartEveryItemIsPlacedOnceAndTheOnesPastHalfTheLineJumpAhead()
        {
            // Each row: movement, the places and real indices of items 0 to 4 after the start. The
            // line is 500 long, the window centred on 0: items beyond 250 go round to the other end.
            var cases = new[]
            {
                new { axes = UIScrollArea.Axes.Horizontal, at = new[] { 0f, 100, 200, -200, -100 }, real = new[] { 0, 1, 2, -2, -1 } },
                new { axes = UIScrollArea.Axes.Vertical, at = new[] { 0f, -100, -200, 200, 100 }, real = new[] { 0, -1, -2, 2, 1 } },
            };
            foreach (var c in cases)
            {
                MakeList(c.axes);
                for (int n = 0; n < 5; ++n)
                {
                    Assert.AreEqual(c.at[n], Along(n), c.axes + " item " + n);
                    Placed[] reports = m_Placed.FindAll(p => p.name == "Item" + n).ToArray();
                    Assert.AreEqual(1, reports.Length, "item " + n + " is placed once");
                    Assert.AreEqual(n, reports[0].wrap, "its slot");
                    Assert.AreEqual(c.real[n], reports[0].real);
                }
                Assert.AreEqual(UIScrollArea.DragMode.Momentum, m_Area.dragMode, "no edge to spring back from");
                Assert.IsFalse(m_Area.keepInsideClip);
                Assert.IsFalse(m_List.firstTime);
            }
        }

        [Test]
        public void ScrollingWrapsItemsToTheirNewRealIndexAndSwitchesOffAllButThePressedOutsideTheWindow()
        {
            MakeList(UIScrollArea.Axes.Horizontal);
            m_Placed.Clear();
            UICamera.mousePointers[0].pressTarget = Item(1).gameObject;
            // The content moves 350 to the left: the window now spans 200..500 of the list and its
            // centre is 350, so the items at -200 and -100 go round to 300 and 400, and 0 to 500.
            m_Area.MoveBy(new Vector3(-350, 0, 0));
            Assert.AreEqual(300, Along(3));
            Assert.AreEqual(400, Along(4));
            Assert.AreEqual(500, Along(0));
            Assert.AreEqual(100, Along(1));
            CollectionAssert.AreEquivalent(new[] { "Item0", "Item3", "Item4" }, m_Placed.ConvertAll(p => p.name));
            Assert.AreEqual(5, m_Placed.Find(p => p.name == "Item0").real);
            Assert.AreEqual(0, m_Placed.Find(p => p.name == "Item0").wrap, "the slot stays");
            // Shown while within an item's size of the window (100..600, ends excluded).
            Assert.IsTrue(Item(1).gameObject.activeSelf, "held by a finger, never switched off");
            Assert.IsTrue(Item(2).gameObject.activeSelf);
            foreach (int n in new[] { 0, 3, 4 })
                Assert.IsTrue(Item(n).gameObject.activeSelf, "item " + n);
            UICamera.mousePointers[0].pressTarget = null;
            m_List.HandleClipMove(m_Area.panel);
            Assert.IsFalse(Item(1).gameObject.activeSelf, "released, it goes");
            Assert.IsTrue(Item(2).gameObject.activeSelf);
        }

        [Test]
        public void ListsThatCannotWrapLeaveTheirItems()
        {
            // Both axes: nothing happens at all.
            MakeList(UIScrollArea.Axes.Both);
            Assert.AreEqual(0, m_Placed.Count);
            Assert.AreEqual(7 * 4, Item(4).localPosition.x);
            Assert.AreEqual(UIScrollArea.DragMode.MomentumAndSpring, m_Area.dragMode);

            // Items of no size: all at the start, reported once, no wrap however far it moves.
            MakeList(UIScrollArea.Axes.Horizontal, 0);
            Assert.AreEqual(5, m_Placed.Count);
            Assert.IsTrue(m_Placed.TrueForAll(p => p.real == 0));
            m_Area.MoveBy(new Vector3(-1000, 0, 0));
            for (int n = 0; n < 5; ++n)
                Assert.AreEqual(0, Along(n));
            Assert.AreEqual(5, m_Placed.Count);
        }
    }
}
