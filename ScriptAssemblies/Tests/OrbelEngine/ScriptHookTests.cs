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
