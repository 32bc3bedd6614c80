using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Items dragged out of a grid under a screen root of 1,280 design units on the 640-pixel high
    // window (two units a pixel), over a drag layer, onto drop containers or back.
    [TestFixture]
    public class DragDropTests : PointerScene
    {
        UIScreenRoot m_Root;
        UIDragDropLayer m_Layer;
        UIGridLayout m_Grid;

        [SetUp]
        public void MakeLayout()
        {
            GameObject rootObject = Make("Root");
            m_Root = rootObject.AddComponent<UIScreenRoot>();
            m_Root.scaling = UIRootScaling.DesignHeight;
            m_Root.designHeight = 1280;
            Make("Panel", rootObject).AddComponent<UIPanel>();
            m_Layer = Make("DragLayer", rootObject).AddComponent<UIDragDropLayer>();
            m_Grid = Make("Grid", rootObject.transform.GetChild(0).gameObject).AddComponent<UIGridLayout>();
            m_Grid.cellWidth = 100;
            for (int i = 0; i < 3; ++i)
                Item("Item" + i, m_Grid.gameObject);
            Frames(1, 0.02);
        }

        [TearDown]
        public void ForgetLayer()
        {
            UIDragDropLayer.root = null;
        }

        // A draggable item with a collider, and an 80 x 80 widget when asked (a widget without a
        // panel above would make a screen root of its own).
        UIDraggableItem Item(string name, GameObject parent, bool widget = true)
        {
            GameObject go = Make(name, parent);
            go.AddComponent<BoxCollider>();
            if (widget)
            {
                TestQuad quad = go.AddComponent<TestQuad>();
                quad.material = s_White;
                quad.width = 80;
                quad.height = 80;
            }
            return go.AddComponent<UIDraggableItem>();
        }

        UIDraggableItem GridItem(int index)
        {
            return m_Grid.transform.GetChild(index).GetComponent<UIDraggableItem>();
        }

        // The current touch pressed on the item and moved by (dx, dy) screen pixels, the event
        // system's drag start following.
        static void StartDrag(UIDraggableItem item, float dx, float dy)
        {
            PointerDown(0, 0);
            item.OnPressChanged(true);
            PointerTo(dx, dy);
            item.OnDragBegan();
        }

        [Test]
        public void DragsStartByRestrictionAndHoldTime()
        {
            // Each row: restriction, the total movement when the drag starts, whether it starts.
            var cases = new[]
            {
                new { r = UIDraggableItem.Restriction.None, dx = 0f, dy = 9f, starts = true },
                new { r = UIDraggableItem.Restriction.Horizontal, dx = 3f, dy = 5f, starts = false },
                new { r = UIDraggableItem.Restriction.Horizontal, dx = 5f, dy = 5f, starts = true },
                new { r = UIDraggableItem.Restriction.Vertical, dx = 5f, dy = 3f, starts = false },
                new { r = UIDraggableItem.Restriction.Vertical, dx = -5f, dy = 5f, starts = true },
                new { r = (UIDraggableItem.Restriction)9, dx = 9f, dy = 0f, starts = true },
            };
            foreach (var c in cases)
            {
                UIDraggableItem item = Item("Loose", m_Grid.gameObject);
                Frames(1, 0.02);
                item.restriction = c.r;
                StartDrag(item, c.dx, c.dy);
                string what = c.r + " (" + c.dx + ", " + c.dy + ")";
                Assert.AreEqual(c.starts ? 0 : UIDraggableItem.kNotDragged, item.touchId, what);
                Assert.AreSame(c.starts ? m_Layer.transform : m_Grid.transform, item.transform.parent, what);
                if (c.starts)
                    item.OnDragEnded();
            }

            // Held: each row, the hold delay, the time between press and drag (a frame past the
            // delay, the clock's seconds being floats), whether it starts.
            var holds = new[]
            {
                new { delay = 1.0f, after = 0.5, starts = false },
                new { delay = 1.0f, after = 1.04, starts = true },
                new { delay = float.NaN, after = 5.0, starts = false },
            };
            foreach (var h in holds)
            {
                UIDraggableItem item = GridItem(0);
                item.restriction = UIDraggableItem.Restriction.PressAndHold;
                item.pressAndHoldDelay = h.delay;
                PointerDown(0, 0);
                item.OnPressChanged(true);
                Frames(h.after > 0.5 ? 2 : 1, h.after > 0.5 ? h.after / 2 : h.after);
                PointerTo(20, 0);
                item.OnDragBegan();
                Assert.AreEqual(h.starts, item.touchId == 0, h.delay + " after " + h.after);
                if (h.starts)
                    item.OnDragEnded();
            }
        }

        [Test]
        public void ADraggedItemLeavesItsGridFollowsTheFingerAndDropsIntoTheContainerAboveTheSurface()
        {
            GameObject shelf = Make("Shelf", m_Grid.transform.parent.gameObject);
            shelf.transform.localPosition = new Vector3(0, -300, 0);
            shelf.AddComponent<UIDropContainer>();
            GameObject slot = Make("Slot", shelf);
            UIDraggableItem item = GridItem(0);
            item.transform.localPosition = new Vector3(0, 0, 5);
            UIDragToScroll forwarder = item.gameObject.AddComponent<UIDragToScroll>();
            item.Start();

            StartDrag(item, 10, 0);
            Assert.AreSame(m_Layer.transform, item.transform.parent, "lifted onto the drag layer");
            Assert.AreEqual(0.0f, item.transform.localPosition.z);
            Assert.IsFalse(item.GetComponent<Collider>().enabled);
            Assert.IsFalse(forwarder.enabled);
            Assert.AreSame(m_Grid.transform, item.previousParent);
            Assert.AreSame(m_Root, item.root);
            Assert.AreSame(m_Grid, item.grid);
            Frames(1, 0.02);
            Assert.AreEqual(new Vector3(0, 0, 0), GridItem(0).transform.localPosition, "the rest close the gap");
            Assert.AreEqual(new Vector3(100, 0, 0), GridItem(1).transform.localPosition);

            Vector3 before = item.transform.localPosition;
            item.OnDragMoved(new Vector2(3, -4));
            Assert.AreEqual(before + new Vector3(6, -8, 0), item.transform.localPosition, "two units a pixel");

            // The surface is a child of the container: the nearest container above it takes it.
            UICamera.activePointer.currentTarget = slot;
            item.OnDragEnded();
            Assert.AreSame(shelf.transform, item.transform.parent);
            Assert.AreEqual(0.0f, item.transform.localPosition.z);
            Assert.AreEqual(UIDraggableItem.kNotDragged, item.touchId);
            Assert.IsTrue(item.GetComponent<Collider>().enabled);
            Assert.IsTrue(forwarder.enabled);
            Assert.AreSame(shelf.transform, item.previousParent);
            Assert.IsNull(item.grid, "no grid above the shelf");

            // A container with a target parents its drops there.
            GameObject bin = Make("Bin", m_Grid.transform.parent.gameObject);
            GameObject inside = Make("Inside", bin);
            bin.AddComponent<UIDropContainer>().reparentTarget = inside.transform;
            StartDrag(item, 10, 0);
            item.transform.localPosition = new Vector3(1, 2, 3);
            UICamera.activePointer.currentTarget = bin;
            item.OnDragEnded();
            Assert.AreSame(inside.transform, item.transform.parent);
            Assert.AreEqual(0.0f, item.transform.localPosition.z);
        }

        [Test]
        public void AFailedDropReturnsTheItemToItsGridAndAButtonIsSwitchedOffMeanwhile()
        {
            UIDraggableItem item = GridItem(0);
            UIClickButton button = item.gameObject.AddComponent<UIClickButton>();
            item.Start();
            StartDrag(item, 10, 0);
            Assert.IsFalse(button.IsEnabled(), "the button switches its collider off");
            item.OnDragMoved(new Vector2(50, 50));
            UICamera.activePointer.currentTarget = Make("Floor");
            item.OnDragEnded();
            Assert.AreSame(m_Grid.transform, item.transform.parent);
            Assert.IsTrue(button.IsEnabled());
            Frames(1, 0.02);
            // Back as the grid's last child, in its last cell.
            Assert.AreEqual(new Vector3(200, 0, 0), item.transform.localPosition);
            Assert.AreEqual(new Vector3(0, 0, 0), GridItem(0).transform.localPosition);

            // Released over nothing at all, the same.
            StartDrag(item, 10, 0);
            UICamera.activePointer.currentTarget = null;
            UICamera.hoverTarget = null;
            item.OnDragEnded();
            Assert.AreSame(m_Grid.transform, item.transform.parent);
        }

        [Test]
        public void ACloneIsDraggedInsteadOfTheItemAndDestroyedOnRelease()
        {
            UIDraggableItem item = GridItem(1);
            item.cloneOnDrag = true;
            UIButtonTint tint = item.gameObject.AddComponent<UIButtonTint>();
            Frames(1, 0.02);
            tint.SetDefaultColor(new Color(1, 0, 0, 1));
            item.transform.localScale = new Vector3(2, 2, 1);
            StartDrag(item, 10, 0);
            GameObject clone = UICamera.activePointer.dragTarget;
            Assert.IsNotNull(clone);
            Assert.AreNotSame(item.gameObject, clone);
            Keep(clone);
            Assert.AreSame(m_Grid.transform, item.transform.parent, "the item stays in its grid");
            Assert.AreEqual(UIDraggableItem.kNotDragged, item.touchId);
            UIDraggableItem dragged = clone.GetComponent<UIDraggableItem>();
            Assert.AreEqual(0, dragged.touchId);
            Assert.AreSame(m_Layer.transform, clone.transform.parent);
            Assert.AreEqual(new Vector3(2, 2, 1), clone.transform.localScale);
            Assert.AreEqual(new Color(1, 0, 0, 1), clone.GetComponent<UIButtonTint>().GetDefaultColor());

            // The drag's next notifications reach the clone, the dragged object.
            dragged.OnDragMoved(new Vector2(5, 0));
            UICamera.activePointer.currentTarget = m_Grid.gameObject;
            dragged.OnDragEnded();
            Frames(1, 0.02);
            Assert.IsTrue(clone == null, "the clone is gone");
            Assert.AreEqual(3, m_Grid.transform.childCount);
            Assert.AreEqual(new Vector3(100, 0, 0), item.transform.localPosition);
        }

        [Test]
        public void ASecondTouchCannotStealADraggedItem()
        {
            UIDraggableItem item = GridItem(0);
            StartDrag(item, 10, 0);
            Vector3 at = item.transform.localPosition;
            UICamera.activePointerId = 1;
            item.OnDragBegan();
            item.OnDragMoved(new Vector2(40, 40));
            item.OnDragEnded();
            Assert.AreEqual(0, item.touchId);
            Assert.AreEqual(at, item.transform.localPosition);
            Assert.AreSame(m_Layer.transform, item.transform.parent);
            UICamera.activePointerId = 0;
            item.OnDragMoved(new Vector2(1, 0));
            Assert.AreEqual(at + new Vector3(2, 0, 0), item.transform.localPosition);
            item.enabled = false;
            item.OnDragMoved(new Vector2(1, 0));
            Assert.AreEqual(at + new Vector3(2, 0, 0), item.transform.localPosition, "a disabled item ignores drags");
        }

        [Test]
        public void AnItemWithoutAScreenRootMovesByScreenPixelsAndWarnsOnce()
        {
            m_Layer.enabled = false;
            Assert.IsNull(UIDragDropLayer.root, "a switched-off layer is no layer");
            GameObject loose = Make("Loose");
            UIDraggableItem a = Item("A", loose, false);
            UIDraggableItem b = Item("B", loose, false);
            Frames(1, 0.02);
            var logged = Log(() =>
            {
                foreach (UIDraggableItem item in new[] { a, b })
                {
                    StartDrag(item, 10, 0);
                    Assert.AreSame(loose.transform, item.transform.parent, "no layer: it stays under its parent");
                    item.OnDragMoved(new Vector2(3, 4));
                    item.OnDragMoved(new Vector2(3, 4));
                    Assert.AreEqual(new Vector3(6, 8, 0), item.transform.localPosition);
                    Assert.IsNull(item.root);
                    item.OnDragEnded();
                }
            });
            Assert.AreEqual(0, logged.errors.Length);
            Assert.AreEqual(2, logged.warnings.Length, "one warning per item");
            StringAssert.Contains("Loose/A", logged.warnings[0]);
        }
    }
}
