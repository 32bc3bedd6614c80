using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // A tween that records what it is asked to write.
    public class RecordingTween : TweenBase
    {
        public readonly List<float> values = new List<float>();
        public readonly List<bool> finished = new List<bool>();

        protected override void OnUpdate(float value, bool isFinished)
        {
            values.Add(value);
            finished.Add(isFinished);
        }
    }

    public class TweenMessageReceiver : MonoBehaviour
    {
        public readonly List<TweenBase> received = new List<TweenBase>();
        void TweenDone(TweenBase tween) { received.Add(tween); }
    }

    [TestFixture]
    public class TweenTests : ToolkitScene
    {
        const float kEps = 1e-5f;

        // The clock's first two frames after a reset have fixed steps; the tests step past them
        // so that each frame lasts what the test asks.
        [SetUp]
        public void StepPastTheFirstFrames()
        {
            Frames(2, 0.02);
        }

        [TearDown]
        public void RestoreTimeScale()
        {
            Time.timeScale = 1.0f;
        }

        RecordingTween MakeTween(string name, float duration, bool unscaled)
        {
            RecordingTween tween = Make(name).AddComponent<RecordingTween>();
            tween.duration = duration;
            tween.useUnscaledTime = unscaled;
            tween.animationCurve = null;
            return tween;
        }

        static void Frames(int count, double seconds)
        {
            for (int i = 0; i < count; ++i)
                NativePlayer.StepFrameOf(seconds);
        }

        // A tween past its first frame (whose start performs an update of its own before the
        // frame's update), with nothing recorded yet.
        RecordingTween MakeRunningTween(string name, float duration)
        {
            RecordingTween tween = MakeTween(name, duration, false);
            Frames(1, 0.0);
            tween.factor = 0.0f;
            tween.values.Clear();
            tween.finished.Clear();
            return tween;
        }

        [Test]
        public void AOnceTweenReachesOneWithoutFinishingAndFinishesOnTheNextUpdate()
        {
            RecordingTween tween = MakeTween("T", 1.0f, false);
            int runs = 0;
            tween.AddFinishCallback(() => ++runs);
            // The first frame updates twice: once from the start, once as the frame's update.
            Frames(1, 0.25);
            CollectionAssert.AreEqual(new[] { 0.25f, 0.5f }, tween.values);
            Frames(2, 0.25);
            CollectionAssert.AreEqual(new[] { 0.25f, 0.5f, 0.75f, 1.0f }, tween.values);
            CollectionAssert.AreEqual(new[] { false, false, false, false }, tween.finished, "exactly 1 does not finish");
            Assert.IsTrue(tween.enabled);
            Assert.AreEqual(0, runs);
            Frames(1, 0.25);
            Assert.AreEqual(1.0f, tween.GetFactor());
            Assert.AreEqual(1.0f, tween.values[4]);
            Assert.IsTrue(tween.finished[4]);
            Assert.IsFalse(tween.enabled);
            Frames(2, 0.25);
            Assert.AreEqual(1, runs);
            Assert.AreEqual(5, tween.values.Count, "a finished tween samples no more");

            // Played back, it runs from 1 to 0 and finishes again there.
            tween.PlayReverse();
            Frames(5, 0.25);
            Assert.AreEqual(0.0f, tween.GetFactor());
            Assert.IsFalse(tween.enabled);
            Assert.AreEqual(2, runs);
        }

        [Test]
        public void DelaysWaitOnTheirOwnClockWhileTheGameIsPaused()
        {
            // Each row: which clock, and whether the tween has moved after 1.25 real seconds at
            // time scale 0.
            var cases = new[] { new { unscaled = true, moves = true }, new { unscaled = false, moves = false } };
            foreach (var c in cases)
            {
                RecordingTween tween = MakeTween("Delayed " + c.unscaled, 4.0f, c.unscaled);
                tween.delay = 1.0f;
                Time.timeScale = 0.0f;
                Frames(4, 0.25);
                Assert.AreEqual(0, tween.values.Count, c.unscaled + ": nothing sampled while the delay runs");
                Frames(1, 0.25);
                Assert.AreEqual(c.moves, tween.values.Count > 0, "unscaled " + c.unscaled);
                if (c.moves)
                    Assert.AreEqual(0.0625f, tween.GetFactor(), kEps, "the whole frame counts when the delay ends");
                Time.timeScale = 1.0f;
                OrbelEngine.Object.DestroyImmediate(tween.gameObject);
            }
        }

        [Test]
        public void LoopAndPingPongWrapAtTheEnds()
        {
            // Each row: style, factor and step before a frame of 0.25 s, factor and step after.
            var cases = new[]
            {
                new { style = TweenBase.Style.Loop, factor = 0.9f, step = 1.0f, after = 0.15f, stepAfter = 1.0f },
                new { style = TweenBase.Style.Loop, factor = 0.1f, step = -1.0f, after = -0.15f, stepAfter = -1.0f },
                new { style = TweenBase.Style.PingPong, factor = 0.9f, step = 1.0f, after = 0.85f, stepAfter = -1.0f },
                new { style = TweenBase.Style.PingPong, factor = 0.1f, step = -1.0f, after = 0.15f, stepAfter = 1.0f },
                new { style = (TweenBase.Style)9, factor = 0.9f, step = 1.0f, after = 1.0f, stepAfter = 1.0f },
            };
            foreach (var c in cases)
            {
                RecordingTween tween = MakeRunningTween("Looping", 1.0f);
                tween.style = c.style;
                tween.GetStepPerSecond();
                tween.factor = c.factor;
                tween.stepPerSecond = c.step;
                Frames(1, 0.25);
                string label = c.style + " from " + c.factor;
                Assert.AreEqual(c.after, tween.factor, kEps, label);
                Assert.AreEqual(c.stepAfter, tween.stepPerSecond, label);
                Assert.AreEqual(Mathf.Clamp01(c.after), tween.values[tween.values.Count - 1], kEps, label + ": sampled clamped");
                Assert.AreEqual(c.style == (TweenBase.Style)9 ? false : true, tween.enabled, label + ": off the list acts as Once");
                OrbelEngine.Object.DestroyImmediate(tween.gameObject);
            }
        }

        [Test]
        public void ToggleAndResetFollowTheDirection()
        {
            RecordingTween tween = MakeRunningTween("T", 1.0f);
            tween.enabled = false;
            tween.Toggle();
            Assert.IsTrue(tween.enabled);
            Assert.AreEqual(1, tween.GetDirection(), "at factor 0 it plays forward");
            Frames(2, 0.2);
            Assert.AreEqual(0.4f, tween.GetFactor(), kEps);
            tween.Toggle();
            Assert.AreEqual(-1, tween.GetDirection(), "mid-play it turns back");
            Frames(1, 0.25);
            Assert.AreEqual(0.15f, tween.GetFactor(), kEps);

            tween.values.Clear();
            tween.ResetToStart();
            Assert.AreEqual(1.0f, tween.GetFactor(), "a reversed tween resets to 1");
            CollectionAssert.AreEqual(new[] { 1.0f }, tween.values);
            Assert.IsTrue(tween.enabled, "reset leaves the enabled flag");
        }

        [Test]
        public void FinishCallbacksRunOnceOrEveryTimeAndNeverThoseAddedWhileRunning()
        {
            RecordingTween tween = MakeTween("T", 0.5f, false);
            var calls = new List<string>();
            UIEventCallback.Add(tween.finishCallbacks, () => calls.Add("once"), true);
            tween.AddFinishCallback(() => calls.Add("always"));
            tween.AddFinishCallback(() =>
            {
                Assert.AreSame(tween, TweenBase.current);
                if (!calls.Contains("added"))
                    tween.AddFinishCallback(() => calls.Add("added"));
            });
            Frames(3, 0.25);
            CollectionAssert.AreEqual(new[] { "once", "always" }, calls);
            Assert.IsNull(TweenBase.current);
            Assert.AreEqual(3, tween.finishCallbacks.Count, "the one-shot entry is gone, the added one kept");

            calls.Clear();
            tween.PlayReverse();
            Frames(3, 0.25);
            // Callbacks added while the list ran come first, then the kept ones.
            CollectionAssert.AreEqual(new[] { "added", "always" }, calls);
        }

        [Test]
        public void ATweenFinishingInsideAnotherFinishSkipsItsCallbacks()
        {
            RecordingTween outer = MakeTween("Outer", 0.25f, false);
            GameObject innerObject = Make("Inner");
            var calls = new List<string>();
            outer.AddFinishCallback(() =>
            {
                RecordingTween inner = innerObject.AddComponent<RecordingTween>();
                inner.AddFinishCallback(() => calls.Add("inner"));
                inner.enabled = true;
                RecordingTween begun = TweenBase.Begin<RecordingTween>(innerObject, 0.0f);
                Assert.AreSame(inner, begun);
                CollectionAssert.AreEqual(new[] { true }, begun.finished, "sampled at its end at once");
                Assert.IsFalse(begun.enabled);
                calls.Add("outer");
            });
            Frames(2, 0.25);
            CollectionAssert.AreEqual(new[] { "outer" }, calls);

            // The same zero-duration tween played outside any finish runs its callback.
            innerObject.GetComponent<RecordingTween>().Play();
            CollectionAssert.AreEqual(new[] { "outer", "inner" }, calls);
        }

        [Test]
        public void BeginReusesOnlyAGroupZeroTweenAndResetsItsRun()
        {
            GameObject go = Make("T");
            RecordingTween grouped = go.AddComponent<RecordingTween>();
            grouped.playGroup = 1;
            RecordingTween begun = TweenBase.Begin<RecordingTween>(go, 2.0f);
            Assert.AreNotSame(grouped, begun);
            Assert.AreEqual(2, go.GetComponents<RecordingTween>().Length);

            begun.style = TweenBase.Style.PingPong;
            begun.easing = TweenBase.Easing.EaseIn;
            begun.messageName = "X";
            begun.factor = 0.7f;
            RecordingTween again = TweenBase.Begin<RecordingTween>(go, 4.0f);
            Assert.AreSame(begun, again);
            Assert.AreEqual(0.0f, again.factor);
            Assert.AreEqual(0.25f, again.GetStepPerSecond());
            Assert.AreEqual(TweenBase.Style.Once, again.style);
            Assert.AreEqual(TweenBase.Easing.EaseIn, again.easing, "easing is kept");
            Assert.IsNull(again.messageName);
            Assert.IsNotNull(again.animationCurve);
            Assert.IsTrue(again.enabled);
        }

        [Test]
        public void DurationsOfZeroBelowZeroOrNaNFinishAtTheNextUpdate()
        {
            foreach (float duration in new[] { 0.0f, -1.0f, float.NaN })
            {
                RecordingTween tween = MakeTween("T " + duration, duration, false);
                var receiver = tween.gameObject.AddComponent<TweenMessageReceiver>();
                tween.messageTarget = tween.gameObject;
                tween.messageName = "TweenDone";
                Frames(1, 0.02);
                CollectionAssert.AreEqual(new[] { 1.0f }, tween.values, "duration " + duration);
                CollectionAssert.AreEqual(new[] { true }, tween.finished, "duration " + duration);
                Assert.IsFalse(tween.enabled, "duration " + duration);
                CollectionAssert.AreEqual(new TweenBase[] { tween }, receiver.received, "duration " + duration);
            }
        }

        [Test]
        public void EasingsShapeTheFactorWithTheirSinglePrecisionConstants()
        {
            // Each row: easing, sharp, factor, value (computed by hand from the formulas).
            var cases = new[]
            {
                new { easing = TweenBase.Easing.Linear, sharp = false, f = 0.3f, v = 0.3f },
                new { easing = TweenBase.Easing.EaseIn, sharp = false, f = 0.5f, v = 0.2928932f },
                new { easing = TweenBase.Easing.EaseIn, sharp = true, f = 0.5f, v = 0.0857864f },
                new { easing = TweenBase.Easing.EaseOut, sharp = false, f = 0.5f, v = 0.7071068f },
                new { easing = TweenBase.Easing.EaseOut, sharp = true, f = 0.5f, v = 0.9142136f },
                new { easing = TweenBase.Easing.EaseInOut, sharp = false, f = 0.25f, v = 0.0908451f },
                new { easing = TweenBase.Easing.EaseInOut, sharp = true, f = 0.25f, v = 0.0165057f },
                new { easing = TweenBase.Easing.BounceIn, sharp = false, f = 0.2f, v = 0.30274f },
                new { easing = TweenBase.Easing.BounceIn, sharp = false, f = 0.5f, v = 0.7656246f },
                new { easing = TweenBase.Easing.BounceOut, sharp = false, f = 0.8f, v = 0.69726f },
                new { easing = (TweenBase.Easing)17, sharp = true, f = 0.3f, v = 0.3f },
                new { easing = TweenBase.Easing.Linear, sharp = false, f = 1.7f, v = 1.0f },
            };
            RecordingTween tween = MakeTween("T", 1.0f, false);
            tween.enabled = false;
            foreach (var c in cases)
            {
                tween.easing = c.easing;
                tween.sharpEasing = c.sharp;
                tween.Sample(c.f, false);
                Assert.AreEqual(c.v, tween.values[tween.values.Count - 1], 2e-6f, c.easing + " sharp " + c.sharp + " at " + c.f);
            }

            // The default curve is the straight line; an overshooting one passes its values on.
            tween.easing = TweenBase.Easing.Linear;
            tween.animationCurve = TweenBase.Begin<RecordingTween>(Make("Other"), 1.0f).animationCurve;
            tween.Sample(0.3f, false);
            Assert.AreEqual(0.3f, tween.values[tween.values.Count - 1], 1e-5f);
            tween.animationCurve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(0.5f, 1.2f), new Keyframe(1, 1));
            tween.Sample(0.5f, false);
            Assert.AreEqual(1.2f, tween.values[tween.values.Count - 1], 1e-5f);
        }

        [Test]
        public void RemovingAFinishCallbackWhileTheyRunStopsItInThatRun()
        {
            RecordingTween tween = MakeTween("T", 0.25f, false);
            var receiver = tween.gameObject.AddComponent<CallbackReceiver>();
            CallbackReceiverBase.calls.Clear();
            var plain = new UIEventCallback(receiver, "Plain");
            tween.AddFinishCallback(() => tween.RemoveFinishCallback(plain));
            tween.AddFinishCallback(plain);
            Frames(2, 0.25);
            Assert.AreEqual(0, CallbackReceiverBase.calls.Count);
            Assert.AreEqual(1, tween.finishCallbacks.Count);
        }
    }
}
