using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // An on-screen button the test presses and lets go of, frame by frame.
    public class TestButton : VCButtonBase
    {
        // The test sets the flags itself: the button's own steps never run.
        void Awake() { enabled = false; }
        public override bool HitTest(TouchRecord record) { return false; }
        public override void UpdateVisual(bool down) { }
        public void Press() { pressed = true; justPressed = true; justReleased = false; }
        public void Release() { pressed = false; justPressed = false; justReleased = true; }
        public void Settle() { justPressed = false; justReleased = false; }
    }

    // The ride controls on a rider in the real player loop on the stepped clock (0.02 s a frame),
    // fed by scripted input files.
    [TestFixture]
    public class RideControlsTests : FreshGame
    {
        RideControls MakeRider(string input)
        {
            Assert.AreEqual("", NativeInput.Play(input));
            MakeStore();
            GameObject rider = Make("Rider");
            rider.AddComponent<RiderState>();
            return rider.AddComponent<RideControls>();
        }

        // The pedal button presses once at frame 0 and again `gap` frames later, each press held
        // for one frame.
        bool DoubleTapAfter(int gapFrames)
        {
            TestButton pedal = Make(RideControls.PedalButtonName).AddComponent<TestButton>();
            RideControls controls = MakeRider("");
            NativePlayer.Step(1);
            for (int f = 0; f <= gapFrames; ++f)
            {
                if (f == 0 || f == gapFrames)
                    pedal.Press();
                else if (f == 1 || f == gapFrames + 1)
                    pedal.Release();
                else
                    pedal.Settle();
                NativePlayer.Step(1);
                if (controls.pedalDoubleTap)
                    return true;
            }
            return false;
        }

        [Test]
        public void PedalPressesCloseTogetherMakeADoubleTap()
        {
            // Each row: frames between the presses (0.02 s each), whether they double-tap.
            object[][] cases = { new object[] { 5, true }, new object[] { 7, true }, new object[] { 10, false }, new object[] { 15, false } };
            foreach (object[] c in cases)
            {
                Clean();
                StartFresh();
                Assert.AreEqual(c[1], DoubleTapAfter((int)c[0]), "presses " + c[0] + " frames apart");
            }
        }

        [Test]
        public void AReleasedPedalStopsDrivingInTheSameFrame()
        {
            TestButton pedal = Make(RideControls.PedalButtonName).AddComponent<TestButton>();
            RideControls controls = MakeRider("");
            NativePlayer.Step(1);
            pedal.Press();
            NativePlayer.Step(1);
            Assert.IsTrue(controls.pedal);
            pedal.Release();
            NativePlayer.Step(1);
            Assert.IsFalse(controls.pedal, "cleared at once");
            pedal.Settle();
            NativePlayer.Step(1);
            pedal.Press();
            NativePlayer.Step(1);
            Assert.IsTrue(controls.pedal, "pressed again within the release time");
            NativePlayer.Step(15);
            Assert.IsTrue(controls.pedal, "the release routine was stopped");
        }

        [Test]
        public void AThrottleThatNeverMovedReadsZero()
        {
            RideControls controls = MakeRider("frame 3 key down f\nframe 5 key up f\n");
            NativePlayer.Step(3);
            Assert.AreEqual(0f, controls.throttle, "the resting half value reads as rest");
            NativePlayer.Step(1);
            Assert.AreEqual(1f, controls.throttle, "the full-throttle key");
            NativePlayer.Step(3);
            Assert.AreEqual(0f, controls.throttle);
        }

        // Frames of the accelerometer's x at 60 frames a second; answers, frame by frame, which
        // flick pulse is raised: 'F' forward, 'B' back, '-' none.
        string FlickPulses(params float[] tilts)
        {
            return FlickPulses(null, tilts);
        }

        // The same, calling `beforeFrame` with each frame's number first.
        string FlickPulses(System.Action<int> beforeFrame, float[] tilts)
        {
            PlayerPrefs.SetInt(GameKeys.TiltFlickKey, 1);
            string input = "";
            for (int f = 0; f < tilts.Length; ++f)
                input += "frame " + (f + 1) + " accel " + tilts[f].ToString(System.Globalization.CultureInfo.InvariantCulture) + " 0 -1\n";
            RideControls controls = MakeRider(input);
            NativePlayer.StepFrameOf(1.0 / 60);
            string pulses = "";
            for (int f = 0; f < tilts.Length; ++f)
            {
                if (beforeFrame != null)
                    beforeFrame(f);
                NativePlayer.StepFrameOf(1.0 / 60);
                pulses += controls.tiltBoostForward ? (controls.tiltBoostUp ? "?" : "F") : controls.tiltBoostUp ? "B" : "-";
            }
            return pulses;
        }

        [Test]
        public void AFlickBackDuringAForwardPulseEndsItAndRaisesAFullBackPulse()
        {
            // Forward at frame 1 (0.5), through neutral at frame 4, back at frame 5 (-0.5): the back
            // pulse lasts its full 0.25 s (15 frames) from there, not cut short when the forward
            // pulse's time runs out.
            string pulses = FlickPulses(Join(new[] { 0f }, Repeat(0.5f, 3), new[] { 0f }, Repeat(-0.5f, 25)));
            Assert.AreEqual("-FFFF" + new string('B', 15), pulses.Substring(0, 20), pulses);
            Assert.AreEqual(new string('-', 10), pulses.Substring(20), pulses);
        }

        [Test]
        public void WhileTimeIsStoppedAFlickPulseStaysRaisedUntilTimeRunsAgain()
        {
            // The forward pulse starts at frame 1; time stops from frame 3 to frame 62, then the
            // pulse's remaining time runs out.
            string pulses = FlickPulses(f => Time.timeScale = f >= 3 && f < 63 ? 0f : 1f, Join(new[] { 0f }, Repeat(0.5f, 99)));
            Assert.AreEqual(new string('F', 62), pulses.Substring(1, 62), pulses);
            Assert.AreEqual(new string('-', 20), pulses.Substring(80), pulses);
            Time.timeScale = 1f;
        }

        // The pedal button's input windows at 60 frames a second on a rider on the ground (its
        // state left alone). Each row: the window, the frames of the press script (P press, R
        // release, anything else settles; the last step holds), the frame its window opens, its
        // length in seconds, whether time stops from the frame after it opens for 90 frames. The
        // window is open one frame before its length is over and closed one frame after.
        [Test]
        public void ThePedalsInputWindowsLastTheirTimeAndStayOpenWhileTimeIsStopped()
        {
            object[][] cases = {
                new object[] { "tap", "PR.", 0, 0.15f, false },
                new object[] { "tap", "PR.", 0, 0.15f, true },
                new object[] { "double tap", "PR.PR.", 3, 0.4f, false },
                new object[] { "double tap", "PR.PR.", 3, 0.4f, true },
                new object[] { "release grace", "P....R.", 5, 0.19f, false },
                new object[] { "release grace", "P....R.", 5, 0.19f, true },
                new object[] { "hold", "P.", 0, 0.6f, false },
                new object[] { "hold", "P.", 0, 0.6f, true },
            };
            const int kStop = 90;
            foreach (object[] row in cases)
            {
                Clean();
                StartFresh();
                string window = (string)row[0], script = (string)row[1];
                int opens = (int)row[2];
                float seconds = (float)row[3];
                bool stopped = (bool)row[4];
                string what = window + (stopped ? " with time stopped" : "");
                TestButton pedal = Make(RideControls.PedalButtonName).AddComponent<TestButton>();
                RideControls controls = MakeRider("");
                controls.GetComponent<RiderState>().enabled = false;
                System.Func<bool> open = () => window == "tap" ? controls.tapWindowOpen
                                             : window == "double tap" ? controls.pedalDoubleTap
                                             : window == "release grace" ? controls.releaseGrace : controls.holdActive;
                NativePlayer.StepFrameOf(1.0 / 60);
                int lastOpen = (int)System.Math.Floor(seconds * 60) - 1, firstClosed = (int)System.Math.Ceiling(seconds * 60) + 1;
                int stopFrames = stopped ? kStop : 0;
                for (int f = 0; f <= opens + firstClosed + stopFrames; ++f)
                {
                    char step = f < script.Length ? script[f] : script[script.Length - 1];
                    if (step == 'P')
                        pedal.Press();
                    else if (step == 'R')
                        pedal.Release();
                    else
                        pedal.Settle();
                    Time.timeScale = stopped && f > opens && f <= opens + kStop ? 0f : 1f;
                    NativePlayer.StepFrameOf(1.0 / 60);
                    int since = f - opens - (f > opens + stopFrames ? stopFrames : 0);
                    if (f == opens || (stopped && f > opens && f <= opens + kStop) || (f > opens && since == lastOpen))
                        Assert.IsTrue(open(), what + ": open at frame " + f);
                    if (f > opens + stopFrames && since == firstClosed)
                        Assert.IsFalse(open(), what + ": closed at frame " + f);
                }
                if (window == "hold")
                    Assert.IsTrue(controls.pedalHeldLong, what + ": the hold latched at its end");
                Time.timeScale = 1f;
            }
        }

        // Frames of the accelerometer's x; answers the frames in which a forward flick began.
        List<int> ForwardFlicks(bool unlocked, params float[] tilts)
        {
            if (unlocked)
                PlayerPrefs.SetInt(GameKeys.TiltFlickKey, 1);
            string input = "";
            for (int f = 0; f < tilts.Length; ++f)
                input += "frame " + (f + 1) + " accel " + tilts[f].ToString(System.Globalization.CultureInfo.InvariantCulture) + " 0 -1\n";
            RideControls controls = MakeRider(input);
            NativePlayer.Step(1);
            List<int> flicks = new List<int>();
            bool boosting = false;
            for (int f = 0; f < tilts.Length; ++f)
            {
                NativePlayer.Step(1);
                Assert.AreEqual(tilts[f], controls.lean, 1e-6f, "the lean is the accelerometer's x at frame " + f);
                if (controls.tiltBoostForward && !boosting)
                    flicks.Add(f);
                boosting = controls.tiltBoostForward;
            }
            return flicks;
        }

        static float[] Repeat(float value, int frames)
        {
            float[] all = new float[frames];
            for (int i = 0; i < frames; ++i)
                all[i] = value;
            return all;
        }

        static float[] Join(params float[][] parts)
        {
            List<float> all = new List<float>();
            foreach (float[] part in parts)
                all.AddRange(part);
            return all.ToArray();
        }

        [Test]
        public void ATiltToHalfFlicksForwardOnceUntilItComesBack()
        {
            // 0, then 0.5 for 30 frames (0.6 s, longer than a flick's 0.25 s), 0.3, 0.5 again, then
            // back inside the neutral band and out once more.
            float[] tilts = Join(new[] { 0.05f }, Repeat(0.5f, 30), new[] { 0.3f }, Repeat(0.5f, 5), new[] { 0.2f }, Repeat(0.5f, 5));
            Assert.AreEqual(new List<int> { 1, 38 }, ForwardFlicks(true, tilts));
        }

        [Test]
        public void NoFlickWithoutTheFeatureKey()
        {
            Assert.AreEqual(new List<int>(), ForwardFlicks(false, Join(new[] { 0f }, Repeat(0.5f, 5), new[] { 0f }, Repeat(0.6f, 5))));
        }

        [Test]
        public void ATiltOfThreeTenthsNeverFlicks()
        {
            Assert.AreEqual(new List<int>(), ForwardFlicks(true, Join(new[] { 0f }, Repeat(0.3f, 20))));
        }
    }
}
