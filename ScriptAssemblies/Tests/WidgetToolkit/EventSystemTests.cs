using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Writes every notification its object receives into one shared log, as "object.name(argument)".
    public class NotificationLog : MonoBehaviour
    {
        public static readonly List<string> entries = new List<string>();
        public bool notifyFromPress;

        void Note(string what) { entries.Add(name + "." + what); }
        void OnHoverChanged(bool state) { Note("OnHoverChanged(" + state + ")"); }
        void OnPressChanged(bool state)
        {
            Note("OnPressChanged(" + state + ")");
            if (notifyFromPress)
                UICamera.SendNotification(gameObject, "OnClicked", null);
        }
        void OnFocusChanged(bool state) { Note("OnFocusChanged(" + state + ")"); }
        void OnClicked() { Note("OnClicked"); }
        void OnDoubleClicked() { Note("OnDoubleClicked"); }
        void OnDragBegan() { Note("OnDragBegan"); }
        void OnDragEntered(GameObject dragged) { Note("OnDragEntered(" + dragged.name + ")"); }
        void OnDragExited(GameObject dragged) { Note("OnDragExited(" + dragged.name + ")"); }
        void OnDragMoved(Vector2 delta) { Note("OnDragMoved(" + delta.x + "," + delta.y + ")"); }
        void OnDragEnded() { Note("OnDragEnded"); }
        void OnDropReceived(GameObject dragged) { Note("OnDropReceived(" + dragged.name + ")"); }
        void OnNavigationKey(KeyCode key) { Note("OnNavigationKey(" + (int)key + ")"); }
    }

    // An orthographic camera over the 960 x 640 test screen, one world unit a pixel, the world
    // origin at the screen's centre; widgets with fitted trigger boxes under panels; input fed
    // frame by frame from scripted input files (view points, two pixels a point, y down).
    public class EventScene : ToolkitScene
    {
        [SetUp]
        public void ClearEventState()
        {
            Play("");
            NativeCameras.SetWindowSize(960, 640);
            NotificationLog.entries.Clear();
            UICamera.focusTarget = null;
            UICamera.pendingFocusTarget = null;
            UICamera.hoverTarget = null;
            UICamera.rayHitObject = null;
            UICamera.catchAllReceiver = null;
            UICamera.fallbackTarget = null;
            UICamera.touchPointers.Clear();
            for (int i = 0; i < 3; ++i)
                UICamera.mousePointers[i] = new UICamera.MouseOrTouch();
        }

        [TearDown]
        public void RestoreWindow()
        {
            NativeCameras.SetWindowSize(-1, -1);
        }

        protected UICamera MakeEventCamera(string name, float depth, int cullingMask)
        {
            GameObject go = Make(name);
            go.transform.position = new Vector3(0, 0, -100);
            Camera cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320;
            cam.nearClipPlane = 1;
            cam.farClipPlane = 200;
            cam.depth = depth;
            cam.cullingMask = cullingMask;
            return go.AddComponent<UICamera>();
        }

        // A widget of the given size centred on a screen pixel, its trigger box fitted, logging
        // what it receives.
        protected TestQuad MakeTarget(string name, UIPanel panel, int depth, float px, float py, int width, int height)
        {
            TestQuad quad = MakeQuad(name, panel.gameObject, depth, s_White);
            quad.width = width;
            quad.height = height;
            quad.transform.position = new Vector3(px - 480, py - 320, 0);
            UIToolbox.EnsureWidgetCollider(quad.gameObject);
            quad.gameObject.AddComponent<NotificationLog>();
            return quad;
        }

        protected static void Play(string input)
        {
            Assert.AreEqual("", NativeInput.Play(input));
        }

        protected static void Frames(int n)
        {
            NativePlayer.Step(n);
        }

        protected static void AssertLogged(string[] expected, string what = "")
        {
            string seen = string.Join(" ", NotificationLog.entries.ToArray());
            NotificationLog.entries.Clear();
            Assert.AreEqual(string.Join(" ", expected), seen, what);
        }
    }

    [TestFixture]
    public class EventSystemTests : EventScene
    {
        UICamera m_Camera;
        UIPanel m_Panel;

        [SetUp]
        public void MakeCameraAndPanel()
        {
            m_Camera = MakeEventCamera("EventCamera", 0, -1);
            m_Panel = MakePanel("Panel");
            // Past the double-click time since the clock's start, so a first click is no double one.
            Frames(20);
        }

        [Test]
        public void TheBuildsPlatformTakesTouchesOnlyAndCamerasWithoutACameraAreLeftOutOnce()
        {
            Assert.IsTrue(m_Camera.touchEnabled);
            Assert.IsFalse(m_Camera.mouseEnabled);
            Assert.IsFalse(m_Camera.keyboardEnabled);
            Assert.IsFalse(m_Camera.controllerEnabled);
            Assert.IsTrue(UICamera.eventCameras.Contains(m_Camera));

            UICamera lone = null;
            var logged = Log(() =>
            {
                lone = Make("NoCamera").AddComponent<UICamera>();
                lone.enabled = false;
                lone.enabled = true;
                Frames(3);
            });
            Assert.AreEqual(1, logged.errors.Length, "one error, not one a frame");
            Assert.IsFalse(UICamera.eventCameras.Contains(lone));
        }

        [Test]
        public void KeysOutsideTheKeySetAndAxesTheInputLacksAreSwitchedOffWithOneError()
        {
            GameObject go = Make("BadKeys");
            go.AddComponent<Camera>();
            go.SetActive(false);
            UICamera cam = go.AddComponent<UICamera>();
            cam.confirmKeyA = 9999;
            cam.backKeyB = -3;
            cam.upDownAxisName = "No Such Axis";
            cam.wheelAxisName = "";
            var logged = Log(() => { go.SetActive(true); Frames(3); });
            Assert.AreEqual(3, logged.errors.Length, string.Join("\n", logged.errors));
            Assert.AreEqual(0, cam.confirmKeyA);
            Assert.AreEqual(0, cam.backKeyB);
            Assert.AreEqual("", cam.upDownAxisName);
            Assert.AreEqual(330, cam.confirmKeyB, "a valid key stays");
            Assert.AreEqual("Horizontal", cam.leftRightAxisName, "an axis the input manager has stays");
            Assert.AreEqual("", cam.wheelAxisName, "an empty name is off already, without an error");
        }

        [Test]
        public void ATapNotifiesPressFocusReleaseAndClickInOrder()
        {
            MakeTarget("X", m_Panel, 0, 480, 320, 100, 100);
            Frames(1);
            Play("frame 0 touch 0 began 240 160\n" +
                 "frame 2 touch 0 ended 240 160\n");
            Frames(1);
            AssertLogged(new[] { "X.OnPressChanged(True)", "X.OnFocusChanged(True)" },
                                      "the press, then the focus at the end of its frame");
            Frames(2);
            AssertLogged(new[] { "X.OnPressChanged(False)", "X.OnClicked" });
            Assert.AreEqual("X", UICamera.focusTarget.name);
            Assert.AreEqual(0, UICamera.touchPointers.Count, "the ended touch's pointer is dropped");
        }

        [Test]
        public void APressAndReleaseInOneFrameKeepTheFocus()
        {
            // A mouse button down and up within one frame: the press asks for the focus at the frame's
            // end, the release sets it at once.
            m_Camera.mouseEnabled = true;
            m_Camera.touchEnabled = false;
            Vector3 mouse = Input.mousePosition;
            MakeTarget("M", m_Panel, 0, mouse.x, mouse.y, 100, 100);
            Frames(2);
            NotificationLog.entries.Clear();
            Play("frame 0 key down mouse 0\nframe 0 key up mouse 0\n");
            Frames(3);
            AssertLogged(new[] { "M.OnPressChanged(True)", "M.OnPressChanged(False)", "M.OnHoverChanged(True)",
                                 "M.OnFocusChanged(True)", "M.OnClicked" },
                         "the end-of-frame change does not take the focus away again");
            Assert.AreEqual("M", UICamera.focusTarget.name);
        }

        [Test]
        public void DragsBelowAndBeyondTheTouchThresholds()
        {
            // Each row: the input after the press at view point (200, 160) (screen pixel (400, 320)),
            // and the notifications after the focus moved to A. A spans pixels 300..500, B 600..800.
            var cases = new[]
            {
                new { what = "30 pixels, released over A: a click",
                      input = "frame 1 touch 0 moved 215 160\nframe 2 touch 0 ended 215 160\n",
                      expected = new[] { "A.OnPressChanged(False)", "A.OnClicked" } },
                new { what = "50 pixels within A, then onto B and released: a drop",
                      input = "frame 1 touch 0 moved 225 160\nframe 2 touch 0 moved 350 160\nframe 3 touch 0 ended 350 160\n",
                      expected = new[] { "A.OnDragBegan", "A.OnDragEntered(A)", "A.OnDragMoved(50,0)",
                                         "A.OnDragExited(A)", "B.OnDragEntered(A)", "A.OnDragMoved(250,0)",
                                         "B.OnDragExited(A)", "A.OnDragEnded", "A.OnPressChanged(False)", "B.OnDropReceived(A)" } },
                new { what = "onto B before 40 pixels: the drag starts at once",
                      input = "frame 1 touch 0 moved 350 160\nframe 2 touch 0 ended 350 160\n",
                      expected = new[] { "A.OnDragBegan", "A.OnDragEntered(A)", "A.OnDragExited(A)", "B.OnDragEntered(A)",
                                         "A.OnDragMoved(300,0)", "B.OnDragExited(A)", "A.OnDragEnded", "A.OnPressChanged(False)",
                                         "B.OnDropReceived(A)" } },
                new { what = "50 pixels, released over A: the drag ends, beyond the click distance no click",
                      input = "frame 1 touch 0 moved 225 160\nframe 2 touch 0 ended 225 160\n",
                      expected = new[] { "A.OnDragBegan", "A.OnDragEntered(A)", "A.OnDragMoved(50,0)",
                                         "A.OnDragExited(A)", "A.OnDragEnded", "A.OnPressChanged(False)" } },
            };
            MakeTarget("A", m_Panel, 0, 400, 320, 200, 100);
            MakeTarget("B", m_Panel, 0, 700, 320, 200, 100);
            Frames(1);
            foreach (var c in cases)
            {
                UICamera.focusTarget = null;
                Play("frame 0 touch 0 began 200 160\n" + c.input);
                Frames(1);
                AssertLogged(new[] { "A.OnPressChanged(True)", "A.OnFocusChanged(True)" }, c.what);
                Frames(4);
                AssertLogged(c.expected, c.what);
            }
        }

        [Test]
        public void MouseClicksCloserThanADoubleClickTimeDoubleClick()
        {
            m_Camera.mouseEnabled = true;
            m_Camera.touchEnabled = false;
            Vector3 mouse = Input.mousePosition;
            MakeTarget("M", m_Panel, 0, mouse.x, mouse.y, 100, 100);
            Frames(1);
            // 0.02 s a frame: the second click is 0.3 s after the first, the third 0.4 s after it.
            Play("frame 0 key down mouse 0\nframe 1 key up mouse 0\n" +
                 "frame 15 key down mouse 0\nframe 16 key up mouse 0\n" +
                 "frame 35 key down mouse 0\nframe 36 key up mouse 0\n");
            Frames(2);
            AssertLogged(new[] { "M.OnHoverChanged(True)", "M.OnPressChanged(True)", "M.OnFocusChanged(True)",
                                              "M.OnPressChanged(False)", "M.OnHoverChanged(True)", "M.OnClicked" });
            Frames(15);
            AssertLogged(new[] { "M.OnPressChanged(True)", "M.OnPressChanged(False)", "M.OnHoverChanged(True)",
                                              "M.OnClicked", "M.OnDoubleClicked" });
            Frames(20);
            AssertLogged(new[] { "M.OnPressChanged(True)", "M.OnPressChanged(False)", "M.OnHoverChanged(True)",
                                              "M.OnClicked" });
        }

        [Test]
        public void ANotificationSentFromInsideAReceiverIsDropped()
        {
            TestQuad x = MakeTarget("X", m_Panel, 0, 480, 320, 100, 100);
            x.GetComponent<NotificationLog>().notifyFromPress = true;
            Frames(1);
            Play("frame 0 touch 0 began 240 160\n");
            Frames(1);
            AssertLogged(new[] { "X.OnPressChanged(True)", "X.OnFocusChanged(True)" });
        }

        [Test]
        public void ThePausedApplicationEndsEveryPressWithoutAClick()
        {
            MakeTarget("X", m_Panel, 0, 480, 320, 100, 100);
            Frames(1);
            Play("frame 0 touch 0 began 240 160\n");
            Frames(1);
            NotificationLog.entries.Clear();
            m_Camera.gameObject.SendMessage("OnApplicationPause", true);
            AssertLogged(new[] { "X.OnPressChanged(False)" });
            Assert.AreEqual(0, UICamera.touchPointers.Count);
        }

        [Test]
        public void HooksAnswerTheNotificationsOfTheirObject()
        {
            TestQuad x = MakeTarget("X", m_Panel, 0, 480, 320, 100, 100);
            UIEventHooks hooks = UIEventHooks.Get(x.gameObject);
            Assert.AreSame(hooks, UIEventHooks.Get(x.gameObject));
            var heard = new List<string>();
            hooks.onPressChanged = (go, state) => heard.Add(go.name + " press " + state);
            hooks.onPlainA = go => heard.Add(go.name + " click");
            Frames(1);
            Play("frame 0 touch 0 began 240 160\nframe 1 touch 0 ended 240 160\n");
            Frames(3);
            CollectionAssert.AreEqual(new[] { "X press True", "X press False", "X click" }, heard);
            hooks.onPressChanged = null;
            Assert.DoesNotThrow(() => x.gameObject.SendMessage("OnPressChanged", true), "an empty hook does nothing");
        }
    }
}
