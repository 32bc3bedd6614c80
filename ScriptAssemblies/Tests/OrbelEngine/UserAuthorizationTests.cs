using System.Collections;
using NUnit.Framework;

namespace OrbelEngine.Tests
{
    // Resumes a coroutine that waits for an operation and notes when it did.
    class AuthorizationWaiter : MonoBehaviour
    {
        internal bool resumed;

        internal IEnumerator Wait(AsyncOperation operation)
        {
            yield return operation;
            resumed = true;
        }
    }

    // Notes each GUI pass it gets.
    class GUIPassCounter : MonoBehaviour
    {
        internal int passes;

        void OnGUI()
        {
            ++passes;
        }
    }

    // Requests for the web camera and the microphone through the script API, and the dialog that
    // asks the user, driven by the GUI manager's passes on the test host's screen.
    [TestFixture]
    public class UserAuthorizationTests : MadeObjectsFixture
    {
        const int MouseDown = 0, MouseUp = 1, Repaint = 7;
        // The button row's middle, measured from the window's top (its contents stretch between the
        // window's padding: the message row and the buttons with flexible space around them).
        const float kButtonRowY = 130;

        bool m_MadeManager;

        [SetUp]
        public void StartWithNothingGranted()
        {
            NativeResources.UseDemoBuiltinResources();
            NativePlayer.Begin();
            m_MadeManager = NativeGUIManager.Start();
            NativeApplication.ResetUserAuthorization(0);
        }

        [TearDown]
        public void GrantBothAgain()
        {
            NativeApplication.ResetUserAuthorization(3);
            NativeGUIManager.Dispatch(Repaint, -100, -100, 0); // the dialog goes
            if (m_MadeManager)
                NativeGUIManager.Stop();
            NativeScreen.Reset();
            NativePlayer.End();
            NativeGUI.Reset();
            NativeResources.ClearResources();
        }

        T Made<T>(string name) where T : Component
        {
            return Make(name, Vector3.zero).AddComponent<T>();
        }

        static UserAuthorizationDialog Dialog()
        {
            return (UserAuthorizationDialog)Object.FindObjectOfType(typeof(UserAuthorizationDialog));
        }

        static void Click(float x, float y)
        {
            NativeGUIManager.Dispatch(MouseDown, x, y, 1);
            NativeGUIManager.Dispatch(MouseUp, x, y, 1);
            NativeGUIManager.Dispatch(Repaint, x, y, 0);
        }

        [Test]
        public void GrantedModesAreDoneAtOnceAndARefusalCompletesTheRequest()
        {
            NativeApplication.ResetUserAuthorization(3);
            foreach (int mode in new[] { 0, 1, 2, 3 })
            {
                AsyncOperation granted = Application.RequestUserAuthorization(mode);
                Assert.IsTrue(granted.isDone, "mode {0}", mode);
                Assert.AreEqual(0, Application.GetUserAuthorizationRequestMode(), "mode {0}", mode);
            }
            NativeApplication.ResetUserAuthorization(1);
            Assert.IsTrue(Application.HasUserAuthorization(0), "nothing asked is granted");
            AsyncOperation asked = Application.RequestUserAuthorization(3);
            Assert.IsFalse(asked.isDone);
            Assert.AreEqual(3, Application.GetUserAuthorizationRequestMode_Internal());
            Application.ReplyToUserAuthorizationRequest(false);
            Assert.IsTrue(asked.isDone);
            Assert.AreEqual(0, Application.GetUserAuthorizationRequestMode());
            Assert.IsTrue(Application.HasUserAuthorization(1), "kept");
            Assert.IsFalse(Application.HasUserAuthorization(2), "refused");
        }

        [Test]
        public void ASecondRequestIsRefusedWithTheMessageAndTheFirstStillWaits()
        {
            AsyncOperation first = Application.RequestUserAuthorization(1);
            NativeLog.BeginCapture();
            AsyncOperation second = Application.RequestUserAuthorization(2);
            NativeLog.EndCapture();
            Assert.AreEqual(1, NativeLog.ErrorCount());
            StringAssert.Contains("A RequestUserAuthorization is already pending.", NativeLog.Error(0));
            Assert.IsTrue(second.isDone);
            Assert.IsFalse(first.isDone);
            Assert.AreEqual(1, Application.GetUserAuthorizationRequestMode());
            Application.ReplyToUserAuthorizationRequest(true, true);
            Assert.IsTrue(first.isDone);
            Assert.IsTrue(Application.HasUserAuthorization(1));
            Assert.IsFalse(Application.HasUserAuthorization(2));
        }

        [Test]
        public void AWaitingCoroutineResumesWithTheAnswer()
        {
            AuthorizationWaiter waiter = Made<AuthorizationWaiter>("waiter");
            waiter.StartCoroutine(waiter.Wait(Application.RequestUserAuthorization(2)));
            NativePlayer.Step(3);
            Assert.IsFalse(waiter.resumed, "waits for the answer, frames or not");
            Application.ReplyToUserAuthorizationRequest(true);
            Assert.IsTrue(waiter.resumed);
            Assert.IsTrue(Application.HasUserAuthorization(2));
        }

        [Test]
        public void TheDialogAloneGetsTheGUIPassesWhileARequestWaits()
        {
            GUIPassCounter other = Made<GUIPassCounter>("other");
            NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
            Assert.AreEqual(2, other.passes, "its layout and repaint passes");
            Assert.IsNull(Dialog());

            AsyncOperation asked = Application.RequestUserAuthorization(1);
            other.passes = 0;
            NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
            NativeGUIManager.Dispatch(MouseDown, -100, -100, 1);
            Assert.AreEqual(0, other.passes, "the dialog takes every pass");
            UserAuthorizationDialog dialog = Dialog();
            Assert.IsNotNull(dialog, "made at the first GUI event");
            Assert.AreEqual(1, dialog.gameObject.hideFlags, "hidden");
            Assert.AreEqual("", dialog.gameObject.name);
            Assert.IsNotNull(dialog.iconTexture, "the built-in icon");

            // Each pass makes a skin of its own; they do not pile up while the dialog shows.
            int skins = Object.FindObjectsOfType(typeof(GUISkin)).Length;
            for (int i = 0; i < 20; ++i)
            {
                NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
                NativePlayer.Step(1);
            }
            Assert.LessOrEqual(Object.FindObjectsOfType(typeof(GUISkin)).Length, skins + 2);

            Application.ReplyToUserAuthorizationRequest(true);
            Assert.IsTrue(asked.isDone);
            NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
            Assert.IsTrue(dialog == null, "destroyed at the next GUI event");
            Assert.AreEqual(2, other.passes, "the other script's passes are back");
        }

        [Test]
        public void TheWindowIsCentredAndASmallScreenRefusesAtOnce()
        {
            var cases = new[] {
                new { width = 1024, height = 768, refused = false, rect = new Rect(320, 307, 385, 155) },
                new { width = 960, height = 640, refused = false, rect = new Rect(288, 243, 385, 155) },
                new { width = 385, height = 155, refused = false, rect = new Rect(0, 0, 385, 155) },
                new { width = 384, height = 155, refused = true, rect = new Rect(0, 0, 385, 155) },
                new { width = 385, height = 154, refused = true, rect = new Rect(0, 0, 385, 155) },
            };
            foreach (var c in cases)
            {
                string size = c.width + " x " + c.height;
                NativeScreen.SetSize(c.width, c.height);
                AsyncOperation asked = Application.RequestUserAuthorization(1);
                NativeLog.BeginCapture();
                NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
                NativeLog.EndCapture();
                UserAuthorizationDialog dialog = Dialog();
                Assert.IsNotNull(dialog, size);
                Assert.AreEqual(c.rect, dialog.dialogRect, size);
                Assert.AreEqual(c.refused, asked.isDone, size);
                Assert.AreEqual(c.refused ? 1 : 0, NativeLog.ErrorCount(), size);
                if (c.refused)
                {
                    StringAssert.Contains(UserAuthorizationDialog.kScreenTooSmallError, NativeLog.Error(0), size);
                    Assert.IsFalse(Application.HasUserAuthorization(1), size);
                    NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
                    Assert.IsTrue(dialog == null, "gone at the next pass: " + size);
                }
                NativeApplication.ResetUserAuthorization(0);
                NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
            }
        }

        [Test]
        public void EachButtonAnswersAndEveryModeHasItsMessage()
        {
            Assert.AreEqual(UserAuthorizationDialog.kWebCamMessage, UserAuthorizationDialog.MessageFor(1));
            Assert.AreEqual(UserAuthorizationDialog.kMicrophoneMessage, UserAuthorizationDialog.MessageFor(2));
            Assert.AreEqual(UserAuthorizationDialog.kBothMessage, UserAuthorizationDialog.MessageFor(3));
            foreach (int other in new[] { 0, 4, 5, -1 })
                Assert.AreEqual(UserAuthorizationDialog.kOtherMessage, UserAuthorizationDialog.MessageFor(other), "mode {0}", other);

            // On the 960 x 640 screen the window is at (288, 243); its buttons sit in one row between
            // the window's padding (8) and their margins (4): "Deny" at the left end, "Allow" at the
            // right end and "Always allow" 5 pixels and the margins left of it.
            var button = new GUIStyle();
            button.padding = new RectOffset(8, 8, 4, 4);
            float allowWidth = button.CalcSize(new GUIContent(UserAuthorizationDialog.kAllowCaption)).x;
            float left = 288 + 8 + 4, right = 288 + 385 - 8 - 4;
            var cases = new[] {
                new { caption = "Deny", x = left + 6, mode = 1, grantedAfter = 0 },
                new { caption = "Allow", x = right - 6, mode = 2, grantedAfter = 2 },
                new { caption = "Always allow", x = right - allowWidth - 5 - 4 - 10, mode = 3, grantedAfter = 3 },
                // A mode without a message of its own still has the buttons.
                new { caption = "Allow", x = right - 6, mode = 4, grantedAfter = 4 },
            };
            foreach (var c in cases)
            {
                string what = c.caption + " for mode " + c.mode;
                NativeApplication.ResetUserAuthorization(0);
                AsyncOperation asked = Application.RequestUserAuthorization(c.mode);
                NativeGUIManager.Dispatch(Repaint, -100, -100, 0);
                Click(c.x, 243 + kButtonRowY);
                Assert.IsTrue(asked.isDone, what);
                foreach (int bit in new[] { 1, 2, 4 })
                    Assert.AreEqual((c.grantedAfter & bit) != 0, Application.HasUserAuthorization(bit), what + ", bit " + bit);
                Assert.IsNull(Dialog(), "gone after the answer: " + what);
            }
        }
    }
}
