using NUnit.Framework;
using OrbelEngine;
using ScreenRecorderSpace;

namespace GameScripts.Tests
{
    [TestFixture]
    public class ScreenRecorderTests
    {
        // preset, screen width, screen height, capture width, capture height
        static readonly int[][] kCaptureSizes =
        {
            new[] { 4, 1024, 768, 672, 504 },
            new[] { 4, 768, 1024, 504, 672 },
            new[] { 4, 960, 640, 672, 448 },
            new[] { 4, 1136, 640, 672, 384 },
            new[] { 4, 480, 320, 480, 320 },
            new[] { 2, 960, 640, 672, 448 },
            new[] { 1, 2048, 1536, 1280, 960 },
            new[] { 1, 1334, 750, 1280, 720 },
            new[] { 3, 1024, 768, 360, 272 },
            new[] { 0, 1334, 750, 1336, 752 },
            new[] { 7, 1024, 768, 0, 0 },
            new[] { -1, 1024, 768, 0, 0 },
        };

        [Test]
        public void CaptureSizesFollowThePresets()
        {
            foreach (int[] c in kCaptureSizes)
            {
                int width, height;
                CaptureSize.Get(c[0], c[1], c[2], out width, out height);
                string what = "preset " + c[0] + " on " + c[1] + "x" + c[2];
                Assert.AreEqual(c[3], width, what);
                Assert.AreEqual(c[4], height, what);
            }
        }

        [Test]
        public void TheSizeCheckPassesEveryPresetOnTheUsualScreensAndCatchesBrokenSizes()
        {
            int[][] screens = { new[] { 480, 320 }, new[] { 960, 640 }, new[] { 1024, 768 }, new[] { 2048, 1536 } };
            for (int preset = 0; preset <= 4; ++preset)
                foreach (int[] s in screens)
                    for (int turn = 0; turn < 2; ++turn)
                    {
                        int sw = s[turn], sh = s[1 - turn], width, height;
                        CaptureSize.Get(preset, sw, sh, out width, out height);
                        Assert.IsTrue(CaptureSizeCheck.Passes(sw, sh, width, height), preset + ": " + sw + "x" + sh);
                    }
            Assert.IsFalse(CaptureSizeCheck.Passes(1024, 768, 670, 504), "a side not a multiple of 8");
            Assert.IsFalse(CaptureSizeCheck.Passes(1024, 768, 672, 448), "another aspect");
            Assert.IsFalse(CaptureSizeCheck.Passes(1024, 768, 1040, 784), "more than 7 pixels above the screen");
        }

        [Test]
        public void TheRecordButtonIsASquareInTheTopRightCorner()
        {
            Assert.AreEqual(new Rect(874, 5, 145, 145), RecordButton.ButtonRectFor(1024, 768));
            Assert.AreEqual(new Rect(1753, 5, 290, 290), RecordButton.ButtonRectFor(2048, 1536));
        }

        [Test]
        public void At30FramesASecondEverySecondFrameOfA60FrameGameIsPushedTheFirstAtOnce()
        {
            float next = 0, interval = 1.0f / 30;
            var pushed = new System.Text.StringBuilder();
            for (int frame = 0; frame < 8; ++frame)
                pushed.Append(ScreenRecorder.TakeFrame(ref next, interval, 5.0f + frame / 60.0f) ? '+' : '.');
            Assert.AreEqual("+.+.+.+.", pushed.ToString());
            // At 15 frames a second, every fourth.
            next = 0;
            pushed.Length = 0;
            for (int frame = 0; frame < 8; ++frame)
                pushed.Append(ScreenRecorder.TakeFrame(ref next, 1.0f / 15, frame / 60.0f) ? '+' : '.');
            Assert.AreEqual("+...+...", pushed.ToString());
        }

        [Test]
        public void TheVersionQueriesAnswerTheNativeVersion()
        {
            Assert.AreEqual(68, ScreenRecorderVersionControl.GetBuildNumber());
            Assert.AreEqual(1, ScreenRecorderVersionControl.GetMajorVersion());
            Assert.AreEqual(1, ScreenRecorderVersionControl.GetMinorVersion());
            Assert.AreEqual(68, ScreenRecorderVersionControl.GetBuildNumber());
            Assert.AreEqual("ScreenRecorder Orbel pluging 1.1.68 [1a8daff]", ScreenRecorderVersionControl.GetVersionString());
        }

        [Test]
        public void TheBaseFolderEndsInASlashAndTheMoviePathIsInIt()
        {
            string folder = ScreenRecorder.GetBaseFolder();
            StringAssert.EndsWith("/", folder);
            Assert.AreEqual(folder + ScreenRecorderNames.MovieFileName,
                            folder + ScreenRecorderNames.MoviePathSeparator + ScreenRecorderNames.MovieFileName);
        }
    }
}
