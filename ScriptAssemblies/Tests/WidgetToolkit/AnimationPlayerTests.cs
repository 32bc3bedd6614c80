using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Counts the legacy finish message.
    public class FinishMessageReceiver : MonoBehaviour
    {
        public int calls;

        public void OnSlideDone()
        {
            ++calls;
        }
    }

    // The animation player on a legacy animation whose one state "Slide" moves the object's x
    // from 0 to 1 over half a second; frames of a tenth of a second on the real-time clock.
    [TestFixture]
    public class AnimationPlayerTests : ToolkitScene
    {
        const float kLength = 0.5f;

        [SetUp]
        public void StartTheClock()
        {
            // The clock's first two frames have no length; from the third on a step is its length.
            Frame();
            Frame();
            Frame();
        }

        [TearDown]
        public void RestoreTime()
        {
            Time.timeScale = 1.0f;
        }

        Animation MakeSlide(string name)
        {
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, kLength, 1));
            Animation animation = Make(name).AddComponent<Animation>();
            animation.AddClip(clip, "Slide");
            return animation;
        }

        static void Step()
        {
            NativePlayer.StepFrameOf(0.1);
        }

        [Test]
        public void ToggleReversesAForwardPlayAndOtherwisePlaysForward()
        {
            var cases = new[]
            {
                new { before = UIPlayDirection.Forward, after = UIPlayDirection.Reverse },
                new { before = UIPlayDirection.Reverse, after = UIPlayDirection.Forward },
                new { before = UIPlayDirection.Toggle, after = UIPlayDirection.Forward },
            };
            foreach (var c in cases)
            {
                Animation animation = MakeSlide("Toggled after " + c.before);
                UIAnimationPlayer player = animation.gameObject.AddComponent<UIAnimationPlayer>();
                player.legacyAnimation = animation;
                player.lastDirection = c.before;
                player.Play("Slide", UIPlayDirection.Toggle);
                Assert.AreEqual(c.after, player.lastDirection, c.before.ToString());
                Assert.AreEqual((float)(int)c.after, animation["Slide"].speed, c.before.ToString());
            }
        }

        [Test]
        public void AReverseFromTheStartBeginsAtTheEndAndAForwardFromTheEndRestarts()
        {
            Animation animation = MakeSlide("Reversed");
            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Reverse);
            Assert.IsNotNull(player);
            AnimationState state = animation["Slide"];
            Assert.AreEqual(kLength, state.time);
            Assert.AreEqual(-1.0f, state.speed);
            Assert.AreEqual(1.0f, animation.transform.localPosition.x, 1e-5f, "the end pose at once");
            Assert.IsFalse(animation.enabled, "the player steps the animation, not the engine");
            Assert.IsTrue(player.IsPlaying());

            Step();
            Assert.AreEqual(0.4f, state.time, 1e-5f);
            Assert.AreEqual(0.8f, animation.transform.localPosition.x, 1e-4f);
            for (int i = 0; i < 5; ++i)
                Step();
            Assert.AreEqual(0.0f, state.time);
            Assert.IsFalse(player.enabled);
            Assert.IsFalse(player.IsPlaying());

            state.time = kLength;
            player.Play("Slide", UIPlayDirection.Forward);
            Assert.AreEqual(0.0f, state.time, "a forward play of a state at its end starts it again");
            Assert.AreEqual(1.0f, state.speed);
        }

        [Test]
        public void TheAnimationAdvancesWhileTheGameIsPausedAndAZeroDeltaChangesNothing()
        {
            Animation animation = MakeSlide("Paused");
            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward);
            int finishes = 0;
            UIEventCallback.Add(player.finishedCallbacks, () => ++finishes);
            Time.timeScale = 0.0f;
            Step();
            Step();
            Assert.AreEqual(0.2f, animation["Slide"].time, 1e-5f);
            Assert.AreEqual(0.4f, animation.transform.localPosition.x, 1e-4f);

            // At its end, a frame of no length neither steps, samples nor reports.
            animation["Slide"].time = kLength;
            NativePlayer.StepFrameOf(0.0);
            Assert.AreEqual(0.0f, Time.unscaledDeltaTime, "the frame has no length");
            Assert.IsTrue(player.enabled);
            Assert.IsTrue(player.finishPending);
            Assert.AreEqual(0, finishes);
            Assert.AreEqual(0.4f, animation.transform.localPosition.x, 1e-4f, "not even sampled");

            Step();
            Assert.AreEqual(1, finishes);
            Assert.IsFalse(player.enabled);
            Step();
            Assert.AreEqual(1, finishes, "one report for one play");
        }

        [Test]
        public void DeactivationFollowsTheCallbacksOnlyAfterItsDirection()
        {
            var cases = new[]
            {
                new { direction = UIPlayDirection.Reverse, active = false },
                new { direction = UIPlayDirection.Forward, active = true },
            };
            foreach (var c in cases)
            {
                Animation animation = MakeSlide("Closed " + c.direction);
                GameObject go = animation.gameObject;
                UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", c.direction,
                                                                  UIEnableCondition.DoNothing, UIDisableCondition.DisableAfterReverse);
                var seen = new List<bool>();
                UIAnimationPlayer seenFinishing = null;
                UIEventCallback.Add(player.finishedCallbacks, () =>
                {
                    seen.Add(go.activeSelf);
                    seenFinishing = UIAnimationPlayer.finishingPlayer;
                });
                for (int i = 0; i < 6; ++i)
                    Step();
                CollectionAssert.AreEqual(new[] { true }, seen, c.direction.ToString());
                Assert.AreSame(player, seenFinishing);
                Assert.IsNull(UIAnimationPlayer.finishingPlayer);
                Assert.AreEqual(c.active, go.activeSelf, c.direction.ToString());
            }
        }

        [Test]
        public void TheClassWidePlayEmptiesTheCallbacksAndTheMessageIsSentOnce()
        {
            Animation animation = MakeSlide("Messaging");
            FinishMessageReceiver receiver = Make("Receiver").AddComponent<FinishMessageReceiver>();
            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward);
            int lost = 0;
            UIEventCallback.Add(player.finishedCallbacks, () => ++lost);
            Assert.AreSame(player, UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward));
            Assert.AreEqual(0, player.finishedCallbacks.Count, "callbacks added before the call are lost");
            player.notifyObject = receiver.gameObject;
            player.notifyMethod = "OnSlideDone";
            for (int i = 0; i < 8; ++i)
                Step();
            Assert.AreEqual(0, lost);
            Assert.AreEqual(1, receiver.calls);
        }

        [Test]
        public void AnInactiveObjectPlaysOnlyWhenToBeActivated()
        {
            Animation animation = MakeSlide("Hidden");
            animation.gameObject.SetActive(false);
            Assert.IsNull(UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward));
            Assert.IsNull(animation.GetComponent<UIAnimationPlayer>(), "nothing changed");
            Assert.IsFalse(animation.gameObject.activeSelf);

            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward,
                                                              UIEnableCondition.EnableThenPlay, UIDisableCondition.DoNotDisable);
            Assert.IsNotNull(player);
            Assert.IsTrue(animation.gameObject.activeSelf);
            Assert.IsTrue(player.IsPlaying());
        }

        [Test]
        public void APlayerWithNothingToPlaySwitchesItselfOff()
        {
            UIAnimationPlayer player = Make("Empty").AddComponent<UIAnimationPlayer>();
            Assert.IsFalse(player.IsPlaying());
            Step();
            Assert.IsFalse(player.enabled);
        }

        [Test]
        public void AStateOfNoLengthEndsAndReportsOnce()
        {
            AnimationClip empty = Keep(new AnimationClip()); // one key: a length of 0
            empty.SetCurve("", typeof(Transform), "localPosition.x", new AnimationCurve(new Keyframe(0, 0)));
            Animation animation = Make("Empty clip").AddComponent<Animation>();
            animation.AddClip(empty, "Nothing");
            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Nothing", UIPlayDirection.Reverse);
            int finishes = 0;
            UIEventCallback.Add(player.finishedCallbacks, () => ++finishes);
            Step();
            Step();
            Assert.AreEqual(1, finishes);
            Assert.IsFalse(player.enabled);
        }

        [Test]
        public void ANonFiniteSpeedIsRefusedAndThePlayEndsAndReportsOnce()
        {
            foreach (float speed in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity })
            {
                Animation animation = MakeSlide("Speed " + speed);
                animation["Slide"].speed = speed;
                Assert.AreEqual(1.0f, animation["Slide"].speed, "the state keeps its speed");
                UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward);
                int finishes = 0;
                UIEventCallback.Add(player.finishedCallbacks, () => ++finishes);
                for (int i = 0; i < 7; ++i)
                    Step();
                Assert.AreEqual(1, finishes, "speed " + speed);
                Assert.IsFalse(player.enabled, "speed " + speed);
                Assert.AreEqual(kLength, animation["Slide"].time, "speed " + speed);
            }
        }

        [Test]
        public void FinishAndRewindJumpWithoutReporting()
        {
            Animation animation = MakeSlide("Jumped");
            UIAnimationPlayer player = UIAnimationPlayer.Play(animation, "Slide", UIPlayDirection.Forward);
            player.Finish();
            Assert.AreEqual(kLength, animation["Slide"].time);
            player.Rewind();
            Assert.AreEqual(0.0f, animation["Slide"].time);
            Assert.IsTrue(player.finishPending);
        }

        // The animator of the test controller "Layered", whose base layer's "Walk" lasts 1 s.
        Animator MakeAnimator(string name)
        {
            Animator animator = Make(name).AddComponent<Animator>();
            animator.runtimeAnimatorController = NativeAnimator.LayeredController();
            Assert.IsNotNull(animator.runtimeAnimatorController, "the data builder's controller reads back");
            return animator;
        }

        [Test]
        public void AnAnimatorStatePlaysOnTheRealTimeClockBothWaysAndReportsOnce()
        {
            var cases = new[]
            {
                new { direction = UIPlayDirection.Forward, start = 0.0f, afterThree = 0.3f, end = 1.0f, active = true },
                new { direction = UIPlayDirection.Reverse, start = 1.0f, afterThree = 0.7f, end = 0.0f, active = false },
            };
            Time.timeScale = 0.0f;
            foreach (var c in cases)
            {
                Animator animator = MakeAnimator("Walker " + c.direction);
                UIAnimationPlayer player = UIAnimationPlayer.Play(animator, "Walk", c.direction, UIEnableCondition.DoNothing,
                                                                  UIDisableCondition.DisableAfterReverse);
                Assert.IsNotNull(player, c.direction.ToString());
                Assert.AreSame(animator, player.animator);
                Assert.AreEqual("Walk", player.animatorState);
                Assert.IsTrue(animator.GetCurrentAnimatorStateInfo(0).MatchesName("Walk"), "the pose applies at once");
                Assert.AreEqual(c.start, player.GetAnimatorProgress(), 1e-5f, c.direction.ToString());
                Assert.IsTrue(player.IsPlaying());
                int finishes = 0;
                UIEventCallback.Add(player.finishedCallbacks, () => ++finishes);
                for (int i = 0; i < 3; ++i)
                    Step();
                Assert.AreEqual(c.afterThree, player.GetAnimatorProgress(), 1e-4f, "paused game, " + c.direction);
                for (int i = 0; i < 10; ++i)
                    Step();
                Assert.AreEqual(1, finishes, c.direction.ToString());
                Assert.AreEqual(c.end, player.GetAnimatorProgress(), 1e-5f, c.direction.ToString());
                Assert.IsFalse(player.IsPlaying());
                Assert.IsFalse(player.enabled, "the player switches itself off");
                Assert.IsFalse(animator.enabled, "and its animator");
                Assert.AreEqual(c.active, animator.gameObject.activeSelf, "deactivated only after a reverse play");
            }
        }

        [Test]
        public void APlayOnTheRunningStateTurnsItRoundAndOtherwiseStartsAgain()
        {
            Animator animator = MakeAnimator("Turned");
            animator.enabled = false; // as a trigger leaves it: only the player steps it
            UIAnimationPlayer player = UIAnimationPlayer.Play(animator, "Walk", UIPlayDirection.Forward, UIEnableCondition.DoNothing,
                                                              UIDisableCondition.DoNotDisable);
            for (int i = 0; i < 4; ++i)
                Step();
            // Toggle after a forward play is a reverse play; the running play keeps its place.
            player.Play("Walk", UIPlayDirection.Toggle);
            Assert.AreEqual(UIPlayDirection.Reverse, player.lastDirection);
            Assert.AreEqual(0.4f, player.GetAnimatorProgress(), 1e-4f);
            Step();
            Assert.AreEqual(0.3f, player.GetAnimatorProgress(), 1e-4f, "now going back");
            // Another state starts from the end its direction begins at.
            player.Play("Idle", UIPlayDirection.Reverse);
            animator.Update(0.0f);
            Assert.AreEqual("Idle", player.animatorState);
            Assert.IsTrue(animator.GetCurrentAnimatorStateInfo(0).MatchesName("Idle"));
            Assert.AreEqual(1.0f, player.GetAnimatorProgress(), 1e-5f);
        }

        [Test]
        public void FinishAndRewindJumpTheAnimatorStateWithoutReporting()
        {
            var cases = new[]
            {
                new { direction = UIPlayDirection.Forward, finished = 1.0f, rewound = 0.0f },
                new { direction = UIPlayDirection.Reverse, finished = 0.0f, rewound = 1.0f },
            };
            foreach (var c in cases)
            {
                Animator animator = MakeAnimator("Jumped " + c.direction);
                animator.enabled = false;
                UIAnimationPlayer player = UIAnimationPlayer.Play(animator, "Walk", c.direction, UIEnableCondition.DoNothing,
                                                                  UIDisableCondition.DoNotDisable);
                Step();
                player.Finish();
                animator.Update(0.0f);
                Assert.AreEqual(c.finished, player.GetAnimatorProgress(), 1e-5f, c.direction.ToString());
                player.Rewind();
                animator.Update(0.0f);
                Assert.AreEqual(c.rewound, player.GetAnimatorProgress(), 1e-5f, c.direction.ToString());
                Assert.IsTrue(player.finishPending, c.direction.ToString());
            }
        }

        [Test]
        public void AnInactiveAnimatorPlaysOnlyWhenToBeActivated()
        {
            Animator animator = MakeAnimator("Hidden animator");
            animator.gameObject.SetActive(false);
            Assert.IsNull(UIAnimationPlayer.Play(animator, "Walk", UIPlayDirection.Forward, UIEnableCondition.DoNothing,
                                                 UIDisableCondition.DoNotDisable));
            Assert.IsNull(animator.GetComponent<UIAnimationPlayer>(), "nothing changed");
            UIAnimationPlayer player = UIAnimationPlayer.Play(animator, "Walk", UIPlayDirection.Forward, UIEnableCondition.EnableThenPlay,
                                                              UIDisableCondition.DoNotDisable);
            Assert.IsNotNull(player);
            Assert.IsTrue(animator.gameObject.activeSelf);
            Assert.IsTrue(player.IsPlaying());
        }
    }
}
