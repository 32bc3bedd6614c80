using System;
using System.Reflection;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The screen and displays as scripts see them, over the test host's 960 x 640 landscape
    // screen; every test starts from that screen with nothing requested.
    [TestFixture]
    public class ScreenTests
    {
        [SetUp]
        public void StartFromTheHostScreen()
        {
            NativeScreen.Reset();
        }

        [Test]
        public void SizeDensityAndResolutionsOfTheScreen()
        {
            Assert.AreEqual(960, Screen.width);
            Assert.AreEqual(640, Screen.height);
            Assert.AreEqual(96f, Screen.dpi, "the platform's fixed density");
            Assert.AreEqual(0, Screen.resolutions.Length);
            Assert.AreEqual(0, Screen.GetResolution.Length);
            Resolution current = Screen.currentResolution;
            Assert.AreEqual(new[] { 960, 640, 60 }, new[] { current.width, current.height, current.refreshRate });
            Assert.AreEqual(ScreenOrientation.LandscapeLeft, Screen.orientation);
        }

        [Test]
        public void CursorFlagsIgnoreWhatIsWritten()
        {
            Screen.showCursor = false;
            Screen.lockCursor = true;
            Assert.IsTrue(Screen.showCursor);
            Assert.IsFalse(Screen.lockCursor);
        }

        [Test]
        public void EachAutorotationFlagIsItsOwnBit()
        {
            Screen.autorotateToPortrait = false;
            Screen.autorotateToPortraitUpsideDown = true;
            Screen.autorotateToLandscapeLeft = false;
            Screen.autorotateToLandscapeRight = false;
            Screen.autorotateToLandscapeLeft = true;
            Assert.IsFalse(Screen.autorotateToLandscapeRight);
            Assert.IsTrue(Screen.autorotateToPortraitUpsideDown);
            Assert.IsFalse(Screen.autorotateToPortrait);
            Screen.autorotateToPortraitUpsideDown = false;
            Assert.IsTrue(Screen.autorotateToLandscapeLeft);
            Assert.IsFalse(Screen.autorotateToPortraitUpsideDown);
        }

        [Test]
        public void SleepTimeoutReadsNeverOrTheSystemTimer()
        {
            int[,] cases = { { -1, -1 }, { 30, 15 }, { 0, 15 }, { -2, 15 }, { -1, -1 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Screen.sleepTimeout = cases[i, 0];
                Assert.AreEqual(cases[i, 1], Screen.sleepTimeout, "set to " + cases[i, 0]);
            }
        }

        [Test]
        public void ResolutionRequestsFollowTheRequestedOrientation()
        {
            // { orientation, width, height, requested width, requested height }
            int[,] cases = {
                { 1, 1024, 768, 768, 1024 },
                { 2, 600, 900, 600, 900 },
                { 3, 768, 1024, 1024, 768 },
                { 5, 640, 960, 960, 640 },   // follows the current landscape screen
                { 1, 0, 768, 960, 640 },     // sizes of 0 or below are kept, never applied
                { 1, -5, -5, 960, 640 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                NativeScreen.Reset();
                Screen.orientation = (ScreenOrientation)cases[i, 0];
                Screen.SetResolution(cases[i, 1], cases[i, 2], true);
                string what = "case " + i;
                Assert.AreEqual(cases[i, 3], NativeScreen.RequestedWidth(), what);
                Assert.AreEqual(cases[i, 4], NativeScreen.RequestedHeight(), what);
                Assert.AreEqual(960, Screen.width, what + ": the surface keeps its size until the shell applies it");
            }
            NativeScreen.Reset();
            Screen.SetResolution(1024, 768, true);
            Screen.orientation = ScreenOrientation.Portrait;
            Assert.AreEqual(768, NativeScreen.RequestedWidth(), "a later orientation swaps the stored request");
        }

        [Test]
        public void FullScreenRequestsOnlyAChange()
        {
            bool current = Screen.fullScreen;
            Screen.fullScreen = current;
            Assert.AreEqual(-1, NativeScreen.FullscreenRequest());
            Screen.fullScreen = !current;
            Assert.AreEqual(current ? 0 : 1, NativeScreen.FullscreenRequest());
            Assert.AreEqual(current, Screen.fullScreen, "applied by the shell, not at once");
        }

        static Display DisplayOf(IntPtr handle)
        {
            ConstructorInfo make = typeof(Display).GetConstructor(BindingFlags.NonPublic | BindingFlags.Instance, null,
                                                                  new[] { typeof(IntPtr) }, null);
            return (Display)make.Invoke(new object[] { handle });
        }

        static IntPtr BufferPointer(RenderBuffer buffer)
        {
            FieldInfo field = typeof(RenderBuffer).GetField("m_BufferPtr", BindingFlags.NonPublic | BindingFlags.Instance);
            return (IntPtr)field.GetValue(buffer);
        }

        [Test]
        public void TheMainDisplayIsTheScreen()
        {
            Assert.AreEqual(1, Display.displays.Length);
            Display main = Display.main;
            Assert.AreSame(Display.displays[0], main);
            Assert.AreEqual(new[] { 960, 640 }, new[] { main.systemWidth, main.systemHeight });
            Assert.AreEqual(new[] { 960, 640 }, new[] { main.renderingWidth, main.renderingHeight },
                            "the rendering size is the system size");
            bool device = NativeScreen.DeviceLevel() != 0;
            Assert.AreEqual(device, BufferPointer(main.colorBuffer) != IntPtr.Zero, "colour surface with a device");
            Assert.AreEqual(device, BufferPointer(main.depthBuffer) != IntPtr.Zero, "depth surface with a device");
            main.Activate(1, 2, 3);
            Assert.AreEqual(960, main.systemWidth);

            NativeLog.BeginCapture();
            main.SetRenderingResolution(800, 600);
            Assert.AreEqual("Requesting Resolution: 800x600\n", NativeLog.EndCapture());
            Assert.AreEqual(new[] { 800, 600 }, new[] { NativeScreen.RequestedWidth(), NativeScreen.RequestedHeight() });
        }

        [Test]
        public void AnUnknownDisplayAnswersZerosAndChangesNothing()
        {
            foreach (IntPtr handle in new[] { IntPtr.Zero, new IntPtr(NativeScreen.DisplayHandle().ToInt64() + 8) })
            {
                Display unknown = DisplayOf(handle);
                Assert.AreEqual(new[] { 0, 0, 0, 0 },
                                new[] { unknown.systemWidth, unknown.systemHeight, unknown.renderingWidth, unknown.renderingHeight });
                Assert.AreEqual(IntPtr.Zero, BufferPointer(unknown.colorBuffer));
                NativeLog.BeginCapture();
                unknown.SetRenderingResolution(320, 200);
                Assert.AreEqual("", NativeLog.EndCapture());
                Assert.AreEqual(960, NativeScreen.RequestedWidth());
            }
        }
    }
}
