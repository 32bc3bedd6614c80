using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Behaviours whose calls come from the engine's GUI manager and cameras; each writes what it
    // saw into the shared journal.
    class GUIJournal : MonoBehaviour
    {
        public static readonly List<string> Seen = new List<string>();
        public string failure;

        void OnGUI()
        {
            Seen.Add(name + ":" + Event.current.type + ":" + GUI.color.r);
            // Colours a script sets last only for its own call.
            GUI.color = Color.red;
            if (failure == "exit")
                GUIUtility.ExitGUI();
            if (failure == "throw")
                throw new InvalidOperationException("the GUI code failed");
            if (failure == "use" && Event.current.type == EventType.MouseDown)
                Event.current.Use();
            if (fromWindow)
                GUI.Window(7, new Rect(0, 0, 100, 100), InWindow, GUIContent.none, GUIStyle.none);
            else
                DestroyIfDue();
            // Controls after the destruction still find their state.
            GUIUtility.GetControlID(FocusType.Keyboard);
        }

        // Destroyed at once during the first call of that event type.
        public Object destroyNow;
        public EventType destroyDuring;
        public bool fromWindow;

        void InWindow(int id)
        {
            Seen.Add(name + ":window:" + Event.current.type);
            DestroyIfDue();
            GUIUtility.GetControlID(FocusType.Keyboard);
        }

        void DestroyIfDue()
        {
            if (destroyNow == null || Event.current.type != destroyDuring)
                return;
            Object target = destroyNow;
            destroyNow = null;
            Object.DestroyImmediate(target);
        }
    }

    class RenderObjectCounter : MonoBehaviour
    {
        public int calls;
        public List<string> cameras = new List<string>();

        void OnRenderObject()
        {
            ++calls;
            cameras.Add(Camera.current != null ? Camera.current.name : "none");
        }
    }

    [TestFixture]
    public class ScriptHookTests
    {
        const int Repaint = 7, MouseDown = 0;
        readonly List<Object> m_Made = new List<Object>();
        bool m_MadeManager;

        [SetUp]
        public void StartTheGUIManager()
        {
            m_MadeManager = NativeGUIManager.Start();
            GUIJournal.Seen.Clear();
        }

        [TearDown]
        public void StopIt()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            if (m_MadeManager)
                NativeGUIManager.Stop();
            NativeGUI.Reset();
        }

        T Made<T>(string name) where T : Component
        {
            var holder = new GameObject(name);
            m_Made.Add(holder);
            return holder.AddComponent<T>();
        }

        static string Captured(Action action, out string[] errors)
        {
            MeshTestSupport.Logged logged = MeshTestSupport.Log(action);
            errors = logged.errors;
            return logged.console;
        }

        [Test]
        public void OnGUIRunsInTheLayoutAndRepaintPassesWhileEnabled()
        {
            GUIJournal laid = Made<GUIJournal>("laid");
            GUIJournal direct = Made<GUIJournal>("direct");
            direct.useGUILayout = false;
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            // The layout pass first (only for the behaviour using layout), then the repaint; each
            // call starts with the colours reset.
            CollectionAssert.AreEquivalent(new[] { "direct:Repaint:1", "laid:Layout:1", "laid:Repaint:1" }, GUIJournal.Seen);
            Assert.AreEqual("laid:Layout:1", GUIJournal.Seen.Find(s => s.StartsWith("laid")));

            GUIJournal.Seen.Clear();
            laid.enabled = false;
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            CollectionAssert.AreEqual(new[] { "direct:Repaint:1" }, GUIJournal.Seen);

            GUIJournal.Seen.Clear();
            laid.enabled = true;
            direct.gameObject.SetActive(false);
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            CollectionAssert.AreEqual(new[] { "laid:Layout:1", "laid:Repaint:1" }, GUIJournal.Seen);

            Object.DestroyImmediate(laid);
            GUIJournal.Seen.Clear();
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            CollectionAssert.IsEmpty(GUIJournal.Seen);
        }

        [Test]
        public void AnExitTheGUILayerTakesLogsNothingAndOtherExceptionsAreLogged()
        {
            GUIJournal exits = Made<GUIJournal>("exits");
            exits.failure = "exit";
            string[] errors;
            string text = Captured(() => NativeGUIManager.Dispatch(Repaint, 5, 5, 0), out errors);
            CollectionAssert.AreEqual(new[] { "exits:Layout:1", "exits:Repaint:1" }, GUIJournal.Seen);
            Assert.AreEqual("", text);
            CollectionAssert.IsEmpty(errors);

            exits.failure = "throw";
            GUIJournal.Seen.Clear();
            text = Captured(() => NativeGUIManager.Dispatch(Repaint, 5, 5, 0), out errors);
            StringAssert.Contains("the GUI code failed", text);
            // The clip stack was reset: the next pass runs cleanly.
            exits.failure = null;
            GUIJournal.Seen.Clear();
            text = Captured(() => NativeGUIManager.Dispatch(Repaint, 5, 5, 0), out errors);
            CollectionAssert.AreEqual(new[] { "exits:Layout:1", "exits:Repaint:1" }, GUIJournal.Seen);
            Assert.AreEqual("", text);
            CollectionAssert.IsEmpty(errors);
        }

        // GUI code that destroys a GUI behaviour at once, another one or its own, from its GUI
        // function or a window function, in any pass: the passes go on without it.
        [Test]
        public void GUICodeMayDestroyGUIBehavioursAtOnce()
        {
            GUIJournal first = Made<GUIJournal>("first");
            GUIJournal second = Made<GUIJournal>("second");
            GUIJournal third = Made<GUIJournal>("third");
            GUIJournal fourth = Made<GUIJournal>("fourth");
            Made<GUIJournal>("last");
            first.destroyNow = second.gameObject;
            first.destroyDuring = EventType.Layout;
            third.destroyNow = third.gameObject;
            third.destroyDuring = EventType.MouseDown;
            fourth.destroyNow = fourth;
            fourth.destroyDuring = EventType.Repaint;
            fourth.fromWindow = true;
            string[] errors;
            Captured(() => NativeGUIManager.Dispatch(MouseDown, 5, 5, 1), out errors);
            CollectionAssert.IsEmpty(errors);
            Assert.IsTrue(second == null);
            Assert.IsTrue(third == null);
            CollectionAssert.DoesNotContain(GUIJournal.Seen, "second:Layout:1", "destroyed before its turn");
            CollectionAssert.Contains(GUIJournal.Seen, "third:MouseDown:1");

            GUIJournal.Seen.Clear();
            Captured(() => NativeGUIManager.Dispatch(Repaint, 5, 5, 0), out errors);
            CollectionAssert.IsEmpty(errors);
            Assert.IsTrue(fourth == null);
            CollectionAssert.Contains(GUIJournal.Seen, "fourth:window:Repaint");
            CollectionAssert.Contains(GUIJournal.Seen, "last:Repaint:1");

            GUIJournal.Seen.Clear();
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            CollectionAssert.AreEquivalent(new[] { "first:Layout:1", "last:Layout:1", "first:Repaint:1", "last:Repaint:1" },
                                           GUIJournal.Seen);
        }

        [Test]
        public void AnEventTheScriptUsesStopsTheInputPass()
        {
            GUIJournal user = Made<GUIJournal>("user");
            user.failure = "use";
            user.useGUILayout = false;
            Assert.IsTrue(NativeGUIManager.Dispatch(MouseDown, 5, 5, 1));
            // A repaint clears the manager's mouse record; an event nobody uses leaves it clear.
            user.failure = null;
            NativeGUIManager.Dispatch(Repaint, 5, 5, 0);
            Assert.IsFalse(NativeGUIManager.Dispatch(MouseDown, 5, 5, 1));
        }

        [Test]
        public void OnRenderObjectRunsOnceForEachCameraWhileEnabled()
        {
            if (!TextureTestSupport.HasDevice)
                Assert.Ignore("cameras render only on a device");
            Camera first = Made<Camera>("first");
            Camera second = Made<Camera>("second");
            first.enabled = second.enabled = false;
            RenderObjectCounter counter = Made<RenderObjectCounter>("counter");
            first.Render();
            second.Render();
            Assert.AreEqual(2, counter.calls);
            CollectionAssert.AreEqual(new[] { "first", "second" }, counter.cameras);
            counter.enabled = false;
            first.Render();
            Assert.AreEqual(2, counter.calls);
            counter.enabled = true;
            second.Render();
            Assert.AreEqual(3, counter.calls);
        }
    }
}
