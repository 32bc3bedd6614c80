using System;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class GUIEventTypeTests
    {
        const EventType MouseDown = EventType.MouseDown, MouseDrag = EventType.MouseDrag, KeyDown = EventType.KeyDown,
                        Repaint = EventType.Repaint, Ignore = EventType.Ignore;

        [TearDown]
        public void ResetGUI()
        {
            NativeGUI.Reset();
        }

        static Event Made(EventType type)
        {
            Event e = new Event();
            e.type = type;
            return e;
        }

        [Test]
        public void TypeForControlObeysTheHotControl()
        {
            // The mouse at (50, 50), the current clip away from it.
            NativeGUI.ClipTo(0, 0, 10, 10, 50, 50);
            NativeGUI.SetHotControl(7);
            Event drag = Made(MouseDrag);
            Assert.AreEqual(MouseDrag, drag.GetTypeForControl(7), "the hot control sees its drag");
            Assert.AreEqual(Ignore, drag.GetTypeForControl(8), "other controls do not");
            Assert.AreEqual(Ignore, Made(KeyDown).GetTypeForControl(8));
            Assert.AreEqual(Repaint, Made(Repaint).GetTypeForControl(8));

            // Inside the clip every control sees it.
            NativeGUI.ClipTo(0, 0, 100, 100, 50, 50);
            Assert.AreEqual(MouseDrag, drag.GetTypeForControl(8));

            // Without a hot control a press outside the clip is ignored by all, a drag is not.
            NativeGUI.SetHotControl(0);
            NativeGUI.ClipTo(0, 0, 10, 10, 50, 50);
            Assert.AreEqual(MouseDrag, drag.GetTypeForControl(8));
            Assert.AreEqual(Ignore, Made(MouseDown).GetTypeForControl(8));
            Assert.AreEqual(Ignore, Made(MouseDown).type);
            Assert.AreEqual(MouseDown, Made(MouseDown).rawType);
        }

        [Test]
        public void DisabledGUISeesOnlyRepaintLayoutAndUsed()
        {
            NativeGUI.ClipTo(0, 0, 100, 100, 50, 50);
            NativeGUI.SetEnabled(false);
            Assert.AreEqual(Ignore, Made(MouseDown).type);
            Assert.AreEqual(Repaint, Made(Repaint).type);
            Assert.AreEqual(EventType.Layout, Made(EventType.Layout).type);
            Assert.AreEqual(EventType.Used, Made(EventType.Used).type);
            NativeGUI.SetHotControl(7);
            Assert.AreEqual(Ignore, Made(MouseDrag).GetTypeForControl(7), "not even the hot control");
        }
    }
}
