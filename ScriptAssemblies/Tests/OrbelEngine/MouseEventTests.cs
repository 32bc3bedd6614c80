using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Writes each pointer message it gets, with its game object's name, into the journal.
    class PointerJournal : MonoBehaviour
    {
        public static readonly List<string> Seen = new List<string>();

        void OnMouseEnter() { Seen.Add(name + " enter"); }
        void OnMouseOver() { Seen.Add(name + " over"); }
        void OnMouseExit() { Seen.Add(name + " exit"); }
        void OnMouseDown() { Seen.Add(name + " down"); }
        void OnMouseDrag() { Seen.Add(name + " drag"); }
        void OnMouseUp() { Seen.Add(name + " up"); }
        void OnMouseClick() { Seen.Add(name + " click"); }
    }

    // Counts the frames the pointer stays over or drags it, without allocating.
    class PointerCounter : MonoBehaviour
    {
        public int overs, drags;

        void OnMouseOver() { ++overs; }
        void OnMouseDrag() { ++drags; }
    }

    // The pointer's messages over scenes built here: a 200 x 100 window, cameras at z = -10
    // looking down +z, unit boxes on the axis.
    [TestFixture]
    public class MouseEventTests
    {
        const int IgnoreRaycastLayer = 2;
        readonly List<Object> m_Made = new List<Object>();

        [SetUp]
        public void SmallWindow()
        {
            NativeCameras.SetWindowSize(200, 100);
            Away();
        }

        [TearDown]
        public void DestroyWhatWasMade()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            // The dispatcher's state lasts for the domain: a frame with nothing under the pointer
            // leaves every channel clear for the next test.
            Away();
            NativeCameras.SetWindowSize(-1, -1);
        }

        static void Away()
        {
            NativeGUIManager.SetPointer(-50, -50, false);
            SendMouseEvents.DoSendMouseEvents(0, 1);
            PointerJournal.Seen.Clear();
        }

        Camera MakeCamera(string name, CameraClearFlags clear)
        {
            var holder = new GameObject(name);
            m_Made.Add(holder);
            holder.transform.position = new Vector3(0, 0, -10);
            Camera camera = holder.AddComponent<Camera>();
            camera.clearFlags = clear;
            return camera;
        }

        GameObject Box(string name, Vector3 position, int layer = 0)
        {
            var box = new GameObject(name);
            m_Made.Add(box);
            box.layer = layer;
            box.transform.position = position;
            box.AddComponent<BoxCollider>();
            box.AddComponent<PointerJournal>();
            return box;
        }

        // One frame: the pointer at the pixel with button 0 held or not, then the dispatch.
        static string[] Frame(float x, float y, bool held, int mouseUsed = 0)
        {
            PointerJournal.Seen.Clear();
            NativeGUIManager.SetPointer(x, y, held);
            SendMouseEvents.DoSendMouseEvents(mouseUsed, 1);
            return PointerJournal.Seen.ToArray();
        }

        [Test]
        public void EnteringGivesEnterThenOverAndPressReleaseOverTheObjectClicks()
        {
            MakeCamera("eye", CameraClearFlags.SolidColor);
            Box("A", Vector3.zero);
            CollectionAssert.AreEqual(new[] { "A enter", "A over" }, Frame(100, 50, false));
            CollectionAssert.AreEqual(new[] { "A over" }, Frame(100, 50, false));
            CollectionAssert.AreEqual(new[] { "A down", "A over" }, Frame(100, 50, true));
            CollectionAssert.AreEqual(new[] { "A drag", "A over" }, Frame(100, 50, true));
            CollectionAssert.AreEqual(new[] { "A click", "A up", "A over" }, Frame(100, 50, false));
            CollectionAssert.AreEqual(new[] { "A exit" }, Frame(5, 5, false));
        }

        [Test]
        public void PressDragAndReleaseOnAnotherObjectGivesNoClick()
        {
            MakeCamera("eye", CameraClearFlags.SolidColor);
            Box("A", Vector3.zero);
            // Orthographic keeps the sums simple: 5 units of half-height over 50 pixels.
            Box("B", new Vector3(3, 0, 0));
            Camera.allCameras[0].orthographic = true;
            Camera.allCameras[0].orthographicSize = 5;
            CollectionAssert.AreEqual(new[] { "A enter", "A over" }, Frame(100, 50, false));
            CollectionAssert.AreEqual(new[] { "A down", "A over" }, Frame(100, 50, true));
            CollectionAssert.AreEqual(new[] { "A drag", "A exit", "B enter", "B over" }, Frame(130, 50, true));
            CollectionAssert.AreEqual(new[] { "A up", "B over" }, Frame(130, 50, false));
            // Pressed over empty space and released over B: nothing of the press reaches B.
            CollectionAssert.AreEqual(new[] { "B exit" }, Frame(180, 50, true));
            CollectionAssert.AreEqual(new[] { "B enter", "B over" }, Frame(130, 50, false));
        }

        [Test]
        public void LayerTwoIsNeverHitAndAUsedGUIEventKeepsTheTargets()
        {
            Camera eye = MakeCamera("eye", CameraClearFlags.SolidColor);
            eye.cullingMask = eye.eventMask = ~0;
            Box("Hidden", Vector3.zero, IgnoreRaycastLayer);
            CollectionAssert.IsEmpty(Frame(100, 50, false));

            Box("A", new Vector3(0, 0, 2));
            CollectionAssert.AreEqual(new[] { "A enter", "A over" }, Frame(100, 50, false));
            // The GUI took the event: no camera looks, and A stays the target wherever the pointer is.
            CollectionAssert.AreEqual(new[] { "A over" }, Frame(5, 5, false, 1));
            // Outside every camera's rectangle the target stays too.
            CollectionAssert.AreEqual(new[] { "A over" }, Frame(-20, 50, false));
        }

        [TestCase(CameraClearFlags.SolidColor, new[] { "A exit" })]
        [TestCase(CameraClearFlags.Skybox, new[] { "A exit" })]
        [TestCase(CameraClearFlags.Depth, new[] { "A over" })]
        [TestCase(CameraClearFlags.Nothing, new[] { "A over" })]
        public void ALaterCameraThatSeesNothingHidesAHitOnlyWhenItClears(CameraClearFlags clear, string[] expected)
        {
            Camera first = MakeCamera("first", CameraClearFlags.SolidColor);
            first.depth = 0;
            Box("A", Vector3.zero);
            CollectionAssert.AreEqual(new[] { "A enter", "A over" }, Frame(100, 50, false));
            Camera overlay = MakeCamera("overlay", clear);
            overlay.depth = 1;
            overlay.eventMask = overlay.cullingMask = 1 << 5;
            CollectionAssert.AreEqual(expected, Frame(100, 50, false));
        }

        [Test]
        public void TheSameObjectThroughAnotherCameraIsAnotherTarget()
        {
            Camera first = MakeCamera("first", CameraClearFlags.SolidColor);
            first.depth = 0;
            Box("A", Vector3.zero);
            CollectionAssert.AreEqual(new[] { "A down", "A enter", "A over" }, Frame(100, 50, true));
            Camera second = MakeCamera("second", CameraClearFlags.Depth);
            second.depth = 1;
            // Released through the later camera: exit and enter, and no click.
            CollectionAssert.AreEqual(new[] { "A up", "A exit", "A enter", "A over" }, Frame(100, 50, false));
        }

        [Test]
        public void GUIElementsAndSceneObjectsHaveChannelsOfTheirOwn()
        {
            Camera eye = MakeCamera("eye", CameraClearFlags.SolidColor);
            eye.gameObject.AddComponent<GUILayer>();
            var badge = new GameObject("Badge");
            m_Made.Add(badge);
            // No scale: the inset alone is the element's rectangle.
            badge.transform.position = Vector3.zero;
            badge.transform.localScale = Vector3.zero;
            badge.AddComponent<GUITexture>().pixelInset = new Rect(99, 49, 2, 2);
            badge.AddComponent<PointerJournal>();
            Box("A", Vector3.zero);
            // Enabled elements join the layers' registry when the layers next draw.
            NativeGUIManager.FlushGUIElements();
            // The GUI channel's messages come first.
            CollectionAssert.AreEqual(new[] { "Badge enter", "Badge over", "A enter", "A over" }, Frame(100, 50, false));
            CollectionAssert.AreEqual(new[] { "Badge exit", "A over" }, Frame(103, 50, false));
            // A camera without a GUI layer leaves the GUI channel as it was.
            CollectionAssert.AreEqual(new[] { "Badge enter", "Badge over", "A over" }, Frame(100, 50, false));
            Object.DestroyImmediate(eye.GetComponent<GUILayer>());
            CollectionAssert.AreEqual(new[] { "Badge over", "A over" }, Frame(103, 50, false));
        }

        [Test]
        public void WithoutA3DHitThe2DCollidersAreAsked()
        {
            MakeCamera("eye", CameraClearFlags.SolidColor);
            var flat = new GameObject("Flat");
            m_Made.Add(flat);
            flat.AddComponent<BoxCollider2D>();
            flat.AddComponent<PointerJournal>();
            CollectionAssert.AreEqual(new[] { "Flat enter", "Flat over" }, Frame(100, 50, false));
            // A 3D collider in front of it takes the hit.
            Box("A", new Vector3(0, 0, -1));
            CollectionAssert.AreEqual(new[] { "Flat exit", "A enter", "A over" }, Frame(100, 50, false));
        }

        [Test]
        public void TheSteadyDispatchAllocatesNothing()
        {
            MakeCamera("eye", CameraClearFlags.SolidColor);
            Camera overlay = MakeCamera("overlay", CameraClearFlags.Depth);
            overlay.gameObject.AddComponent<GUILayer>();
            var box = new GameObject("Quiet");
            m_Made.Add(box);
            box.AddComponent<BoxCollider>();
            PointerCounter counter = box.AddComponent<PointerCounter>();
            Frame(100, 50, false);
            Frame(100, 50, true);
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < 50; ++i)
            {
                NativeGUIManager.SetPointer(100, 50, true);
                SendMouseEvents.DoSendMouseEvents(0, 1);
            }
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.AreEqual(52, counter.overs);
            Assert.AreEqual(50, counter.drags);
            Assert.AreEqual(0, allocated, "bytes allocated by 50 dispatches");
        }

        [Test]
        public void MessagesGoToTheAttachedRigidbodysObject()
        {
            MakeCamera("eye", CameraClearFlags.SolidColor);
            var body = new GameObject("Body");
            m_Made.Add(body);
            body.AddComponent<Rigidbody>().useGravity = false;
            body.AddComponent<PointerJournal>();
            GameObject part = Box("Part", Vector3.zero);
            part.transform.parent = body.transform;
            CollectionAssert.AreEqual(new[] { "Body enter", "Body over" }, Frame(100, 50, false));
        }
    }
}
