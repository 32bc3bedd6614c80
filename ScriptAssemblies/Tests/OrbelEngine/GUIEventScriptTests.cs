using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // The script Event: key descriptions, equality as dictionary keys, the current event.
    [TestFixture]
    public class GUIEventScriptTests
    {
        const int Shift = 0x01, Control = 0x02, Alt = 0x04, Command = 0x08, FunctionKey = 0x40;
        CultureInfo m_Culture;

        [SetUp]
        public void PinCulture()
        {
            m_Culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
        }

        [TearDown]
        public void Restore()
        {
            Thread.CurrentThread.CurrentCulture = m_Culture;
            NativeGUI.Reset();
        }

        // description, key code, character, modifiers, errors logged
        static readonly object[][] s_Descriptions = {
            new object[] { "", 0, 0, 0, 0 },
            new object[] { null, 0, 0, 0, 0 },
            new object[] { "^", 0, 0, Control, 1 },
            new object[] { "#a", 97, 0, Shift, 0 },
            new object[] { "a", 97, 'a', 0, 0 },
            new object[] { "A", 97, 'a', 0, 0 },
            new object[] { "&^%#b", 98, 0, Alt | Control | Command | Shift, 0 },
            new object[] { "$x", 0, 0, 0, 1 },
            new object[] { "page up", 280, 0, FunctionKey, 0 },
            new object[] { "PGUP", 280, 0, FunctionKey, 0 },
            new object[] { "page down", 281, 0, FunctionKey, 0 },
            new object[] { "pgdown", 281, 0, FunctionKey, 0 },
            new object[] { "return", 13, '\n', 0, 0 },
            new object[] { "#return", 13, '\n', Shift, 0 },
            new object[] { "space", 32, ' ', 0, 0 },
            new object[] { "[5]", 261, '5', 0, 0 },
            new object[] { "[+]", 270, '+', 0, 0 },
            new object[] { "[equals]", 272, '=', 0, 0 },
            new object[] { "[=]", 272, '=', 0, 0 },
            new object[] { "[enter]", 271, '\n', 0, 0 },
            new object[] { "left", 276, 0, FunctionKey, 0 },
            new object[] { "right", 275, 0, FunctionKey, 0 },
            new object[] { "f15", 296, 0, FunctionKey, 0 },
            new object[] { "%f1", 282, 0, Command | FunctionKey, 0 },
            new object[] { "backspace", 8, 0, FunctionKey, 0 },
            new object[] { "tab", 9, 0, 0, 0 },
            new object[] { "escape", 27, 0, 0, 0 },
            new object[] { "LeftShift", 304, 0, 0, 0 },
            new object[] { "no such key", 0, 0, 0, 1 },
        };

        [Test]
        public void KeyDescriptionsGiveTheirKeyCharacterAndModifiers()
        {
            foreach (object[] row in s_Descriptions)
            {
                string description = (string)row[0];
                NativeLog.BeginCapture();
                Event e = Event.KeyboardEvent(description);
                NativeLog.EndCapture();
                string at = "\"" + description + "\"";
                Assert.AreEqual(EventType.KeyDown, e.rawType, at);
                Assert.AreEqual((int)row[1], (int)e.keyCode, at + " key code");
                Assert.AreEqual(Convert.ToInt32(row[2]), (int)e.character, at + " character");
                Assert.AreEqual((int)row[3], (int)e.modifiers, at + " modifiers");
                Assert.AreEqual((int)row[4], NativeLog.ErrorCount(), at + " errors");
                if ((int)row[4] > 0)
                    StringAssert.Contains(description.TrimStart('^'), NativeLog.Error(0), at);
            }
        }

        [Test]
        public void KeyEventsServeAsDictionaryKeysWhileTheGUIIsOn()
        {
            NativeGUI.ClipTo(0, 0, 100, 100, 50, 50);
            var bindings = new Dictionary<Event, string>();
            bindings[Event.KeyboardEvent("^left")] = "word left";
            bindings[Event.KeyboardEvent("#home")] = "select to start";
            string action;
            Assert.IsTrue(bindings.TryGetValue(Event.KeyboardEvent("^LEFT"), out action));
            Assert.AreEqual("word left", action);
            Assert.IsFalse(bindings.ContainsKey(Event.KeyboardEvent("left")), "modifiers count");
            Assert.AreEqual(Event.KeyboardEvent("#home").GetHashCode(), Event.KeyboardEvent("#home").GetHashCode());

            // With the GUI off both kinds read as Ignore: neither key nor mouse, so not equal.
            NativeGUI.SetEnabled(false);
            Assert.AreNotEqual(Event.KeyboardEvent("^left"), Event.KeyboardEvent("^left"));
            Assert.IsFalse(bindings.ContainsKey(Event.KeyboardEvent("^left")));
        }

        [Test]
        public void MouseEventsCompareByPositionAndOthersOnlyByIdentity()
        {
            NativeGUI.ClipTo(0, 0, 100, 100, 50, 50);
            Event a = new Event(), b = new Event();
            a.type = b.type = EventType.MouseUp;
            a.mousePosition = new Vector2(3, 4);
            b.mousePosition = new Vector2(3, 4.000001f);
            Assert.AreEqual(a, b);
            b.mousePosition = new Vector2(3, 4.1f);
            Assert.AreNotEqual(a, b);
            b.mousePosition = a.mousePosition;
            b.shift = true;
            Assert.AreNotEqual(a, b, "modifiers differ");

            Event repaint = new Event(), other = new Event();
            repaint.type = other.type = EventType.Repaint;
            Assert.AreNotEqual(repaint, other);
            Assert.AreEqual(repaint, repaint);
            Assert.AreNotEqual(repaint, null);
            Assert.AreEqual(37, repaint.GetHashCode(), "1 times 37, no modifiers");
        }

        [Test]
        public void ModifierPropertiesSetAndClearOneBit()
        {
            Event e = new Event();
            e.modifiers = (EventModifiers)(Command | FunctionKey);
            e.shift = true;
            e.extra2 = true;
            e.command = false;
            Assert.AreEqual(Shift | FunctionKey | 0x20, (int)e.modifiers);
            Assert.IsTrue(e.functionKey);
            Assert.IsFalse(e.control);
            Assert.AreEqual(Vector3.up, e.mouseRay.origin);
        }

        [Test]
        public void TextsNameTheKindAndValues()
        {
            NativeGUI.ClipTo(0, 0, 100, 100, 50, 50);
            StringAssert.Contains("KeyDown", Event.KeyboardEvent("#a").ToString());
            StringAssert.Contains("Shift", Event.KeyboardEvent("#a").ToString());
            StringAssert.Contains("97", Event.KeyboardEvent("a").ToString());
            Event command = new Event();
            command.type = EventType.CommandA;
            command.commandName = "Copy";
            StringAssert.Contains("Copy", command.ToString());
            command.type = EventType.Repaint;
            Assert.AreEqual("Repaint", command.ToString());
        }

        [Test]
        public void TheMasterEventIsCurrentAndReplacesNull()
        {
            // The GUI manager makes the master event current before each of its events.
            NativeGUI.DeliverEvent(1, 20, 30);
            Event master = Event.current;
            Assert.IsNotNull(master);
            Assert.AreEqual(EventType.MouseUp, master.rawType);
            Assert.AreEqual(new Vector2(20, 30), master.mousePosition);

            Event mine = new Event();
            mine.type = EventType.ScrollWheel;
            Event.current = mine;
            Assert.AreSame(mine, Event.current);
            Assert.AreEqual(6, NativeGUI.EventType(), "the native state reads the current record");
            Event.current = null;
            Assert.AreSame(master, Event.current);
            Assert.AreEqual(1, NativeGUI.EventType());
        }
    }
}
