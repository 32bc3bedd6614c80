using System;
using System.Reflection;
using System.Runtime.InteropServices;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class KeyboardTests
    {
        // A landscape view of 480 x 320 points drawn into 960 x 640 pixels on a 326 dpi screen:
        // the keyboard is 162 points high at y 158, its toolbar 48 points above it.
        [SetUp]
        public void StartPlatform()
        {
            KeyboardTestPlatform.Start(480, 320, 960, 640, 326);
        }

        static TouchScreenKeyboard OpenShown(string text, TouchScreenKeyboardType type, bool multiline)
        {
            TouchScreenKeyboard k = TouchScreenKeyboard.Open(text, type, true, multiline);
            KeyboardTestPlatform.Settle();
            return k;
        }

        [Test]
        public void CancelGivesTheInitialTextAndDoneTheTypedText()
        {
            TouchScreenKeyboard k = OpenShown("Rider", TouchScreenKeyboardType.Default, false);
            Assert.IsTrue(k.active);
            Assert.IsTrue(KeyboardTestPlatform.Feed("frame 0 keyboard text  one\nframe 0 keyboard done"));
            Assert.IsTrue(k.done);
            Assert.IsFalse(k.wasCanceled);
            Assert.IsFalse(k.active);
            Assert.AreEqual("Rider one", k.text);

            k = OpenShown("Rider", TouchScreenKeyboardType.Default, true);
            Assert.IsTrue(KeyboardTestPlatform.Feed("frame 0 keyboard text  two\nframe 0 keyboard return\nframe 0 keyboard cancel"));
            Assert.IsTrue(k.done);
            Assert.IsTrue(k.wasCanceled);
            Assert.AreEqual("Rider", k.text);

            // Text set by the script is what Done reads back.
            k = OpenShown("", TouchScreenKeyboardType.Default, false);
            k.text = "set";
            Assert.IsTrue(KeyboardTestPlatform.Feed("frame 0 keyboard return"));
            Assert.AreEqual("set", k.text);
        }

        [Test]
        public void HideInputOnlyForSingleLineEntriesWithAReturnKey()
        {
            TouchScreenKeyboard.hideInput = true;
            Assert.IsTrue(TouchScreenKeyboard.hideInput);
            // The hidden toolbar leaves only the keyboard in the area: 162 points, 324 pixels.
            object[][] cases = {
                new object[] { TouchScreenKeyboardType.Default, false, true },
                new object[] { TouchScreenKeyboardType.URL, false, true },
                new object[] { TouchScreenKeyboardType.EmailAddress, false, true },
                new object[] { TouchScreenKeyboardType.NumberPad, false, false },
                new object[] { TouchScreenKeyboardType.NamePhonePad, false, false },
                new object[] { TouchScreenKeyboardType.Default, true, false },
            };
            foreach (object[] c in cases)
            {
                OpenShown("", (TouchScreenKeyboardType)c[0], (bool)c[1]);
                float expected = (bool)c[2] ? 162 * 2 : (162 + 48) * 2;
                Assert.AreEqual(expected, TouchScreenKeyboard.area.height, c[0] + " multiline " + c[1]);
            }
            TouchScreenKeyboard.hideInput = false;
        }

        [Test]
        public void AreaIsInRenderTargetPixelsAndZeroWhileHidden()
        {
            Rect hidden = TouchScreenKeyboard.area;
            Assert.AreEqual(0, hidden.width);
            Assert.AreEqual(0, hidden.height);
            TouchScreenKeyboard k = OpenShown("", TouchScreenKeyboardType.Default, false);
            Rect a = TouchScreenKeyboard.area;
            Assert.AreEqual(0, a.x);
            Assert.AreEqual((158 - 48) * 2, a.y);
            Assert.AreEqual(960, a.width);
            Assert.AreEqual((162 + 48) * 2, a.height);
            Assert.IsTrue(TouchScreenKeyboard.visible);
            k.active = false;
            KeyboardTestPlatform.Settle();
            Assert.AreEqual(0, TouchScreenKeyboard.area.height);
            Assert.IsFalse(TouchScreenKeyboard.visible);
        }

        [Test]
        public void MultiLineBoxIsLowerOnDenseScreens()
        {
            OpenShown("", TouchScreenKeyboardType.Default, true);
            Assert.AreEqual(75, KeyboardTestPlatform.BoxHeight());
            KeyboardTestPlatform.Start(480, 320, 480, 320, 163);
            OpenShown("", TouchScreenKeyboardType.Default, true);
            Assert.AreEqual(100, KeyboardTestPlatform.BoxHeight());
        }

        [Test]
        public void ANewOpenEndsThePreviousEntryAndActiveReopensEmpty()
        {
            TouchScreenKeyboard first = OpenShown("first", TouchScreenKeyboardType.Default, false);
            TouchScreenKeyboard second = TouchScreenKeyboard.Open("second", TouchScreenKeyboardType.NumberPad, false, false, true, true, "pin");
            KeyboardTestPlatform.Settle();
            Assert.IsTrue(second.active);
            Assert.IsFalse(second.done);
            Assert.AreEqual("second", second.text);
            Assert.AreEqual("second", first.text, "every object reports the one keyboard");

            second.active = false;
            KeyboardTestPlatform.Settle();
            Assert.IsTrue(second.done);
            second.active = true;
            KeyboardTestPlatform.Settle();
            Assert.IsTrue(second.active);
            Assert.AreEqual("", second.text);
            Assert.AreEqual("type 4 autocorrection 1 appearance 1 secure True multiline False placeholder 'pin'", KeyboardTestPlatform.Describe());
        }

        [Test]
        public void DestroyedKeyboardAnswersFalse()
        {
            TouchScreenKeyboard k = OpenShown("abc", TouchScreenKeyboardType.Default, false);
            typeof(TouchScreenKeyboard).GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(k, null);
            Assert.IsFalse(k.active);
            Assert.IsFalse(k.done);
            Assert.IsFalse(k.wasCanceled);
            Assert.AreEqual("", k.text);
            k.text = "ignored";
            k.active = true;
            Assert.IsTrue(TouchScreenKeyboard.visible, "the shared keyboard is still up");
        }

        [Test]
        public void OpenAndCreateDefaults()
        {
            TouchScreenKeyboard.Open("abc");
            KeyboardTestPlatform.Settle();
            Assert.AreEqual("type 0 autocorrection 0 appearance 0 secure False multiline False placeholder ''", KeyboardTestPlatform.Describe());
            iPhoneKeyboard legacy = iPhoneKeyboard.Create("abc");
            KeyboardTestPlatform.Settle();
            Assert.AreEqual("type 0 autocorrection 0 appearance 0 secure False multiline False placeholder ''", KeyboardTestPlatform.Describe());
            Assert.AreEqual("abc", legacy.text);
            Assert.IsTrue(legacy.active);
            iPhoneKeyboard.Create("", iPhoneKeyboardType.EmailAddress, false, true, false, true, "to");
            KeyboardTestPlatform.Settle();
            Assert.AreEqual("type 7 autocorrection 1 appearance 1 secure False multiline True placeholder ''", KeyboardTestPlatform.Describe(),
                            "the box has no placeholder");
        }

        [Test]
        public void LegacyRecordsHaveTheNativeLayout()
        {
            Assert.AreEqual(32, Marshal.SizeOf(typeof(iPhoneTouch)));
            Assert.AreEqual(16, Marshal.SizeOf(typeof(iPhoneAccelerationEvent)));
            Assert.AreEqual(0, iPhoneInput.touches.Length);
        }

        [Test]
        public void GizmosDrawNothingAndReadFixedValues()
        {
            Gizmos.color = new Color(0.2f, 0.3f, 0.4f, 0.5f);
            Assert.AreEqual(new Color(1, 1, 1, 1), Gizmos.color);
            Matrix4x4 m = Matrix4x4.identity;
            m[0, 3] = 5;
            Gizmos.matrix = m;
            Assert.AreEqual(Matrix4x4.identity, Gizmos.matrix);
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawRay(new Ray(Vector3.zero, Vector3.up));
            Gizmos.DrawIcon(Vector3.zero, null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 1, 1), null);
            Gizmos.DrawFrustum(Vector3.zero, 60, 10, 0.1f, 1.5f);
        }

        [Test]
        public void DeviceQueries()
        {
            int before = KeyboardTestPlatform.VibrationCount();
            Handheld.Vibrate();
            iPhoneUtils.Vibrate();
            Assert.AreEqual(before + 2, KeyboardTestPlatform.VibrationCount());
            Assert.AreEqual("", iPhone.advertisingIdentifier);
            Assert.IsFalse(iPhone.advertisingTrackingEnabled);
            Assert.AreEqual(36, iPhone.vendorIdentifier.Length);
            Assert.AreEqual(iPhone.vendorIdentifier, iPhoneSettings.uniqueIdentifier);
            // Without arguments the updates start at 10 metres accuracy and a 10-metre filter.
            iPhoneSettings.StartLocationServiceUpdates();
            Assert.AreEqual("10 10", NativeInput.LocationSettings());
            iPhoneSettings.StopLocationServiceUpdates();
        }
    }
}
