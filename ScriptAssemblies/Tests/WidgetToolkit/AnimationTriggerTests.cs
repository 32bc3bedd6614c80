using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Animation triggers on a button whose child "Icon" has a legacy animation "Slide" moving its x
    // from 0 to 1 over half a second. Notifications are sent by name to the button, as the event
    // system sends them; frames of a tenth of a second on the real-time clock.
    [TestFixture]
    public class AnimationTriggerTests : ToolkitScene
    {
        const float kLength = 0.5f;

        [SetUp]
        public void StartTheClock()
        {
            Frame();
            Frame();
            Frame();
        }

        [TearDown]
        public void ClearEventState()
        {
            UICamera.activePointer = null;
            UICamera.hoverTarget = null;
            UIAnimationTrigger.current = null;
            Time.timeScale = 1.0f;
        }

        static void Step()
        {
            NativePlayer.StepFrameOf(0.1);
        }

        Animation MakeSlide(string name, GameObject parent)
        {
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, kLength, 1));
            Animation animation = Make(name, parent).AddComponent<Animation>();
            animation.AddClip(clip, "Slide");
            return animation;
        }

        // A started trigger on a new button, its animation found in the button's child.
        UIAnimationTrigger MakeTrigger(string name, UITriggerCondition condition, bool toggle = false)
        {
            GameObject button = Make(name);
            MakeSlide("Icon", button);
            if (toggle)
                button.AddComponent<UIToggleControl>();
            UIAnimationTrigger trigger = button.AddComponent<UIAnimationTrigger>();
            trigger.triggerCondition = condition;
            trigger.clipName = "Slide";
            Step();
            return trigger;
        }

        // What the last notification started: "none", else the play's direction. The player is
        // switched off after each look, so a notification that starts nothing leaves "none".
        static string Played(UIAnimationTrigger trigger)
        {
            UIAnimationPlayer player = trigger.targetAnimation.GetComponent<UIAnimationPlayer>();
            if (player == null || !player.enabled)
                return "none";
            player.enabled = false;
            return player.lastDirection == UIPlayDirection.Forward ? "forward" : player.lastDirection == UIPlayDirection.Reverse ? "reverse" : "toggle";
        }

        void Send(UIAnimationTrigger trigger, string step, GameObject other)
        {
            GameObject go = trigger.gameObject;
            UICamera.MouseOrTouch touch = UICamera.activePointer = new UICamera.MouseOrTouch();
            switch (step)
            {
                case "press": go.SendMessage("OnPressChanged", true); break;
                case "release": go.SendMessage("OnPressChanged", false); break;
                case "over": go.SendMessage("OnHoverChanged", true); break;
                case "out": go.SendMessage("OnHoverChanged", false); break;
                case "click": go.SendMessage("OnClicked"); break;
                case "double": go.SendMessage("OnDoubleClicked"); break;
                case "select": go.SendMessage("OnFocusChanged", true); break;
                case "deselect": go.SendMessage("OnFocusChanged", false); break;
                case "on": go.GetComponent<UIToggleControl>().Set(true); break;
                case "off": go.GetComponent<UIToggleControl>().Set(false); break;
                // The button itself dragged over itself, or another object dragged over it.
                case "dragover-self": touch.dragTarget = go; go.SendMessage("OnDragEntered", go); break;
                case "dragover-other": touch.dragTarget = other; go.SendMessage("OnDragEntered", other); break;
                // A drag leaving while the button is still hovered is no leave.
                case "dragout": UICamera.hoverTarget = other; go.SendMessage("OnDragExited", other); break;
                case "dragout-hovered": UICamera.hoverTarget = go; go.SendMessage("OnDragExited", other); break;
                case "drop-other": touch.dragTarget = other; go.SendMessage("OnDropReceived", other); break;
                case "drop-self": touch.dragTarget = go; go.SendMessage("OnDropReceived", go); break;
                default: Assert.Fail("no step " + step); break;
            }
        }

        [Test]
        public void ConditionsPlayOnTheirNotificationAndDualStatesIgnoreARepeat()
        {
            const UIPlayDirection F = UIPlayDirection.Forward;
            var cases = new[]
            {
                new { condition = UITriggerCondition.OnPress, direction = F, steps = "press press release release press", played = "forward none reverse none forward" },
                new { condition = UITriggerCondition.OnPressTrue, direction = F, steps = "press release press", played = "forward none forward" },
                new { condition = UITriggerCondition.OnPressFalse, direction = F, steps = "press release", played = "none reverse" },
                new { condition = UITriggerCondition.OnHover, direction = F, steps = "over over out", played = "forward none reverse" },
                new { condition = UITriggerCondition.OnHoverFalse, direction = F, steps = "over out", played = "none reverse" },
                new { condition = UITriggerCondition.OnClick, direction = F, steps = "press click click over", played = "none forward forward none" },
                new { condition = UITriggerCondition.OnDoubleClick, direction = F, steps = "click double", played = "none forward" },
                new { condition = UITriggerCondition.OnSelect, direction = F, steps = "select deselect", played = "forward reverse" },
                new { condition = UITriggerCondition.OnSelectTrue, direction = F, steps = "deselect select", played = "none forward" },
                new { condition = UITriggerCondition.OnPress, direction = UIPlayDirection.Reverse, steps = "press release", played = "reverse forward" },
                new { condition = UITriggerCondition.OnClick, direction = UIPlayDirection.Toggle, steps = "click", played = "forward" },
                // Drags: over and out for dual states, a drop from elsewhere ends a press.
                new { condition = UITriggerCondition.OnPress, direction = F, steps = "dragover-self dragout-hovered dragout", played = "forward none reverse" },
                new { condition = UITriggerCondition.OnPress, direction = F, steps = "dragover-other", played = "none" },
                new { condition = UITriggerCondition.OnHover, direction = F, steps = "dragover-self dragout", played = "forward reverse" },
                new { condition = UITriggerCondition.OnClick, direction = F, steps = "dragover-self dragout", played = "none none" },
                new { condition = UITriggerCondition.OnPress, direction = F, steps = "press drop-self drop-other", played = "forward none reverse" },
                new { condition = UITriggerCondition.OnHover, direction = F, steps = "over drop-other", played = "forward none" },
                // Stored values off the enumerations play nothing.
                new { condition = (UITriggerCondition)42, direction = F, steps = "press click over select", played = "none none none none" },
                new { condition = UITriggerCondition.OnClick, direction = (UIPlayDirection)5, steps = "click", played = "none" },
            };
            GameObject other = Make("Dragged");
            foreach (var c in cases)
            {
                UIAnimationTrigger trigger = MakeTrigger(c.condition.ToString(), c.condition);
                trigger.playDirection = c.direction;
                var played = new List<string>();
                foreach (string step in c.steps.Split(' '))
                {
                    Send(trigger, step, other);
                    played.Add(Played(trigger));
                }
                Assert.AreEqual(c.played, string.Join(" ", played.ToArray()), c.condition + " " + c.direction + ": " + c.steps);
                OrbelEngine.Object.DestroyImmediate(trigger.gameObject);
            }
        }

        [Test]
        public void TogglesAndDragHighlightsPlayTheirSide()
        {
            var cases = new[]
            {
                new { condition = UITriggerCondition.OnActivate, steps = "on off", played = "forward reverse" },
                new { condition = UITriggerCondition.OnActivateTrue, steps = "on off", played = "forward none" },
                new { condition = UITriggerCondition.OnActivateFalse, steps = "on off", played = "none reverse" },
                new { condition = UITriggerCondition.OnClick, steps = "on off", played = "none none" },
            };
            foreach (var c in cases)
            {
                UIAnimationTrigger trigger = MakeTrigger(c.condition.ToString(), c.condition, true);
                Played(trigger); // the toggle's report of its start state
                var played = new List<string>();
                foreach (string step in c.steps.Split(' '))
                {
                    Send(trigger, step, null);
                    played.Add(Played(trigger));
                }
                Assert.AreEqual(c.played, string.Join(" ", played.ToArray()), c.condition.ToString());

                // Switched off, the trigger no longer follows its toggle.
                trigger.enabled = false;
                Send(trigger, "on", null);
                Assert.AreEqual("none", Played(trigger), c.condition + " disabled");
                OrbelEngine.Object.DestroyImmediate(trigger.gameObject);
            }

            // A button that highlights under drags passes that on: any object dragged over it plays.
            GameObject button = Make("Highlighting");
            MakeSlide("Icon", button);
            button.AddComponent<UIClickButton>().highlightOnDragOver = true;
            UIAnimationTrigger highlighting = button.AddComponent<UIAnimationTrigger>();
            highlighting.triggerCondition = UITriggerCondition.OnPress;
            Step();
            Assert.IsTrue(highlighting.dragHighlight);
            Send(highlighting, "dragover-other", Make("Dragged"));
            Assert.AreEqual("forward", Played(highlighting));
        }

        [Test]
        public void TheAnimationIsFoundInTheChildrenAndItsEngineTakesNoPart()
        {
            UIAnimationTrigger trigger = MakeTrigger("Button", UITriggerCondition.OnClick);
            Animation icon = trigger.transform.Find("Icon").GetComponent<Animation>();
            Assert.AreSame(icon, trigger.targetAnimation);
            Assert.IsFalse(icon.enabled, "the player steps it");

            // A stored target elsewhere is kept; so is an animation of the trigger's own object
            // before the children's.
            Animation own = trigger.gameObject.AddComponent<Animation>();
            UIAnimationTrigger second = trigger.gameObject.AddComponent<UIAnimationTrigger>();
            Step();
            Assert.AreSame(own, second.targetAnimation);
        }

        // An animator in the children is the target before any animation; the player steps it, so
        // it is switched off, and a press plays its state forward and the release back.
        [Test]
        public void AnAnimatorInTheChildrenIsPlayedThroughThePlayer()
        {
            GameObject button = Make("Animated button");
            MakeSlide("Icon", button);
            Animator animator = Make("Figure", button).AddComponent<Animator>();
            animator.runtimeAnimatorController = NativeAnimator.LayeredController();
            UIAnimationTrigger trigger = button.AddComponent<UIAnimationTrigger>();
            trigger.triggerCondition = UITriggerCondition.OnPress;
            trigger.clipName = "Walk";
            int finishes = 0;
            UIEventCallback.Add(trigger.finishCallbacks, () =>
            {
                Assert.AreSame(trigger, UIAnimationTrigger.current);
                ++finishes;
            });
            Step();
            Assert.AreSame(animator, trigger.targetAnimator);
            Assert.IsNull(trigger.targetAnimation, "the animation is not searched for then");
            Assert.IsFalse(animator.enabled);

            trigger.SendMessage("OnPressChanged", true);
            UIAnimationPlayer player = animator.GetComponent<UIAnimationPlayer>();
            Assert.IsNotNull(player);
            Assert.AreSame(animator, player.animator);
            Assert.AreEqual("Walk", player.animatorState);
            Assert.AreEqual(UIPlayDirection.Forward, player.lastDirection);
            Step();
            Step();
            Assert.AreEqual(0.2f, player.GetAnimatorProgress(), 1e-4f);
            trigger.SendMessage("OnPressChanged", true);
            Assert.AreEqual(0.2f, player.GetAnimatorProgress(), 1e-4f, "a second press changes nothing");
            trigger.SendMessage("OnPressChanged", false);
            Assert.AreEqual(UIPlayDirection.Reverse, player.lastDirection);
            for (int i = 0; i < 4; ++i)
                Step();
            Assert.AreEqual(0.0f, player.GetAnimatorProgress());
            Assert.AreEqual(1, finishes, "one report for the release's play");
            Assert.IsNull(UIAnimationTrigger.current);
        }

        [Test]
        public void StaleNamesAndMissingAnimationsPlayNothingAndReportNothing()
        {
            UIAnimationTrigger stale = MakeTrigger("Stale", UITriggerCondition.OnClick);
            stale.clipName = "Gone";
            UIAnimationTrigger bare = Make("Bare").AddComponent<UIAnimationTrigger>();
            Step();
            Assert.IsNull(bare.targetAnimation);
            int finishes = 0;
            foreach (UIAnimationTrigger t in new[] { stale, bare })
                UIEventCallback.Add(t.finishCallbacks, () => ++finishes);
            var logged = Log(() =>
            {
                stale.SendMessage("OnClicked");
                bare.SendMessage("OnClicked");
                for (int i = 0; i < 3; ++i)
                    Step();
            });
            Assert.AreEqual(0, logged.errors.Length);
            Assert.IsNull(stale.targetAnimation.GetComponent<UIAnimationPlayer>());
            Assert.AreEqual(0, finishes);
        }

        [Test]
        public void AClipOfNoLengthReportsItsEndOnce()
        {
            GameObject button = Make("Instant");
            AnimationClip empty = Keep(new AnimationClip()); // one key: a length of 0
            empty.SetCurve("", typeof(Transform), "localPosition.x", new AnimationCurve(new Keyframe(0, 0)));
            Make("Icon", button).AddComponent<Animation>().AddClip(empty, "Nothing");
            UIAnimationTrigger trigger = button.AddComponent<UIAnimationTrigger>();
            trigger.clipName = "Nothing";
            Step();
            int finishes = 0;
            UIEventCallback.Add(trigger.finishCallbacks, () => ++finishes);
            trigger.SendMessage("OnClicked");
            for (int i = 0; i < 3; ++i)
                Step();
            Assert.AreEqual(1, finishes);
        }

        [Test]
        public void TheEndIsReportedOnceWithTheTriggerCurrentAtTimeScalesZeroAndOne()
        {
            foreach (float timeScale in new[] { 0.0f, 1.0f })
            {
                Time.timeScale = timeScale;
                UIAnimationTrigger trigger = MakeTrigger("Scale " + timeScale, UITriggerCondition.OnClick);
                var seen = new List<UIAnimationTrigger>();
                UIEventCallback.Add(trigger.finishCallbacks, () => seen.Add(UIAnimationTrigger.current));
                trigger.SendMessage("OnClicked");
                trigger.SendMessage("OnClicked"); // the same player: its callback is not added twice
                for (int i = 0; i < 4; ++i)
                    Step();
                Assert.AreEqual(0, seen.Count, "still playing at 0.4 s, time scale " + timeScale);
                Assert.AreEqual(0.8f, trigger.targetAnimation.transform.localPosition.x, 1e-4f);
                for (int i = 0; i < 4; ++i)
                    Step();
                CollectionAssert.AreEqual(new[] { trigger }, seen, "time scale " + timeScale);
                Assert.IsNull(UIAnimationTrigger.current);
                Assert.AreEqual(1.0f, trigger.targetAnimation.transform.localPosition.x, 1e-5f);
            }
        }

        [Test]
        public void ARestartPlaysFromTheStartAndAReverseRuleDeactivatesTheIcon()
        {
            UIAnimationTrigger trigger = MakeTrigger("Restarting", UITriggerCondition.OnPress);
            trigger.restartOnPlay = true;
            trigger.disableRule = UIDisableCondition.DisableAfterReverse;
            AnimationState state = trigger.targetAnimation["Slide"];
            trigger.SendMessage("OnPressChanged", true);
            Step();
            Step();
            Assert.AreEqual(0.2f, state.time, 1e-5f);
            trigger.SendMessage("OnPressChanged", false);
            Assert.AreEqual(kLength, state.time, "a restarted reverse starts from its end");
            for (int i = 0; i < 6; ++i)
                Step();
            Assert.IsFalse(trigger.targetAnimation.gameObject.activeSelf, "deactivated after the reverse");
        }

        [Test]
        public void ToggleAnimationsPlayWithTheStateAndAnInstantFadeFinishesThemAtOnce()
        {
            var cases = new[] { new { instant = true }, new { instant = false } };
            foreach (var c in cases)
            {
                GameObject go = Make("Toggle " + c.instant);
                UIToggleControl toggle = go.AddComponent<UIToggleControl>();
                toggle.checkAnimation = MakeSlide("Check", go);
                toggle.checkAnimation.clip = toggle.checkAnimation.GetClip("Slide"); // played without a name
                toggle.instantFade = c.instant;
                Step();
                Transform check = toggle.checkAnimation.transform;
                Assert.AreEqual(0.0f, check.localPosition.x, 1e-5f, "the start state is shown at once");

                toggle.Set(true);
                Assert.AreEqual(c.instant ? 1.0f : 0.0f, check.localPosition.x, 1e-5f, "on, instant " + c.instant);
                Step();
                Assert.AreEqual(c.instant ? 1.0f : 0.2f, check.localPosition.x, 1e-4f, "a frame later, instant " + c.instant);
                for (int i = 0; i < 5; ++i)
                    Step();
                toggle.Set(false);
                Assert.AreEqual(c.instant ? 0.0f : 1.0f, check.localPosition.x, 1e-5f, "off, instant " + c.instant);
                Step();
                Assert.AreEqual(c.instant ? 0.0f : 0.8f, check.localPosition.x, 1e-4f, "backwards, instant " + c.instant);
            }
        }
    }

    // An animation trigger on a 100 x 100 widget at the screen's centre, whose animation "Tilt"
    // raises its object's y by 10 over half a second, pressed by touches from the input natives.
    [TestFixture]
    public class TouchedTriggerTests : EventScene
    {
        UIAnimationTrigger MakeButton(bool ownAnimation, out Animation animation)
        {
            MakeEventCamera("EventCamera", 0, -1);
            UIPanel panel = MakePanel("Panel");
            NativePlayer.Step(20);
            TestQuad button = MakeTarget("Button", panel, 0, 480, 320, 100, 100);
            AnimationClip clip = Keep(new AnimationClip());
            clip.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0, 0, 0.5f, 10));
            animation = (ownAnimation ? button.gameObject : Make("Icon", button.gameObject)).AddComponent<Animation>();
            animation.AddClip(clip, "Tilt");
            return button.gameObject.AddComponent<UIAnimationTrigger>();
        }

        static void Tap(int releaseFrame)
        {
            Play("frame 0 touch 0 began 240 160\nframe " + releaseFrame + " touch 0 ended 240 160\n");
        }

        // With a sound trigger beside it: the press plays both, the release plays the animation
        // back and sounds nothing.
        [Test]
        public void APressPlaysTheAnimationAndTheSoundOnceAndTheReleasePlaysItBack()
        {
            AudioTestSupport.StartListening();
            Camera ears = Make("Ears").AddComponent<Camera>();
            ears.enabled = false;
            ears.gameObject.AddComponent<AudioListener>();
            Animation icon;
            UIAnimationTrigger trigger = MakeButton(false, out icon);
            trigger.triggerCondition = UITriggerCondition.OnPress;
            UISoundTrigger sound = trigger.gameObject.AddComponent<UISoundTrigger>();
            sound.trigger = UISoundTrigger.Trigger.OnPress;
            sound.audioClip = Keep(AudioTestSupport.FullScaleClip("click"));
            NativePlayer.Step(1);
            AudioTestSupport.Heard();

            Tap(3);
            NativePlayer.Step(1);
            UIAnimationPlayer player = icon.GetComponent<UIAnimationPlayer>();
            Assert.IsNotNull(player, "the press plays the animation");
            Assert.AreEqual(UIPlayDirection.Forward, player.lastDirection);
            Assert.AreEqual(1.0f, AudioTestSupport.Heard(), 1e-4f, "and the sound");
            ears.GetComponent<AudioSource>().Stop();
            AudioTestSupport.Heard();

            NativePlayer.Step(3);
            Assert.AreEqual(UIPlayDirection.Reverse, player.lastDirection, "the release plays it back");
            Assert.AreEqual(0.0f, AudioTestSupport.Heard(), "one sound a tap");
        }

        [Test]
        public void AClickThatSelectsTheButtonClearsTheSelection()
        {
            Animation own;
            UIAnimationTrigger trigger = MakeButton(true, out own);
            trigger.clearSelection = true;
            NativePlayer.Step(1);

            Tap(2);
            NativePlayer.Step(4);
            Assert.IsNotNull(own.GetComponent<UIAnimationPlayer>(), "the click played");
            Assert.IsNull(UICamera.focusTarget, "and gave the selection up");

            // Without the flag the click keeps it.
            trigger.clearSelection = false;
            Tap(2);
            NativePlayer.Step(4);
            Assert.AreSame(trigger.gameObject, UICamera.focusTarget);
        }
    }
}
