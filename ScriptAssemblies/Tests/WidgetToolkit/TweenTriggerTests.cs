using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Tween triggers on the event system's notifications, sent by name to the trigger's object,
    // playing recording tweens that wait, switched off, until a trigger plays them.
    [TestFixture]
    public class TweenTriggerTests : ToolkitScene
    {
        [SetUp]
        public void StepPastTheFirstFrames()
        {
            NativePlayer.StepFrameOf(0.02);
            NativePlayer.StepFrameOf(0.02);
        }

        [TearDown]
        public void ClearPointer() { UICamera.activePointer = null; }

        static RecordingTween AddTween(GameObject go, int group, float duration)
        {
            RecordingTween t = go.AddComponent<RecordingTween>();
            t.enabled = false;
            t.duration = duration;
            t.playGroup = group;
            t.animationCurve = null;
            return t;
        }

        UITweenTrigger MakeTrigger(string name, out RecordingTween tween)
        {
            GameObject go = Make(name);
            tween = AddTween(go, 0, 0.1f);
            UITweenTrigger trigger = go.AddComponent<UITweenTrigger>();
            NativePlayer.StepFrameOf(0.02);
            return trigger;
        }

        // How a tween was left: "none" when not playing, else its direction.
        static string Playing(TweenBase t) { return !t.enabled ? "none" : t.GetDirection() > 0 ? "forward" : "reverse"; }

        [Test]
        public void ConditionsPickTheirNotificationAndSide()
        {
            var cases = new[]
            {
                new { condition = UITriggerCondition.OnClick, message = "OnClicked", arg = (object)null, played = "forward" },
                new { condition = UITriggerCondition.OnClick, message = "OnHoverChanged", arg = (object)true, played = "none" },
                new { condition = UITriggerCondition.OnDoubleClick, message = "OnDoubleClicked", arg = (object)null, played = "forward" },
                new { condition = UITriggerCondition.OnDoubleClick, message = "OnClicked", arg = (object)null, played = "none" },
                new { condition = UITriggerCondition.OnHover, message = "OnHoverChanged", arg = (object)true, played = "forward" },
                new { condition = UITriggerCondition.OnHover, message = "OnHoverChanged", arg = (object)false, played = "reverse" },
                new { condition = UITriggerCondition.OnHoverTrue, message = "OnHoverChanged", arg = (object)false, played = "none" },
                new { condition = UITriggerCondition.OnHoverFalse, message = "OnHoverChanged", arg = (object)false, played = "reverse" },
                new { condition = UITriggerCondition.OnPress, message = "OnPressChanged", arg = (object)true, played = "forward" },
                new { condition = UITriggerCondition.OnPressTrue, message = "OnPressChanged", arg = (object)true, played = "forward" },
                new { condition = UITriggerCondition.OnPressFalse, message = "OnPressChanged", arg = (object)true, played = "none" },
                new { condition = UITriggerCondition.OnSelect, message = "OnFocusChanged", arg = (object)false, played = "reverse" },
                new { condition = UITriggerCondition.OnSelectTrue, message = "OnFocusChanged", arg = (object)true, played = "forward" },
                new { condition = (UITriggerCondition)42, message = "OnClicked", arg = (object)null, played = "none" },
            };
            foreach (var c in cases)
            {
                RecordingTween tween;
                UITweenTrigger trigger = MakeTrigger("T", out tween);
                trigger.triggerCondition = c.condition;
                tween.duration = 1.0f;
                tween.SetFactor(0.5f); // half way, so that either direction has a way to go
                if (c.arg == null)
                    trigger.gameObject.SendMessage(c.message);
                else
                    trigger.gameObject.SendMessage(c.message, c.arg);
                Assert.AreEqual(c.played, Playing(tween), c.condition + " " + c.message + " " + c.arg);
                OrbelEngine.Object.DestroyImmediate(trigger.gameObject);
            }
        }

        [Test]
        public void DirectionsRestartAndRepeatedClicks()
        {
            // Each row: play direction, restart on play; the direction after a first click on a
            // 0.3 s tween at its start, after a second click 0.05 s later, and whether the second
            // click sent the tween back to its start.
            var cases = new[]
            {
                new { direction = UIPlayDirection.Forward, restart = false, first = "forward", second = "forward", restarted = false },
                new { direction = UIPlayDirection.Forward, restart = true, first = "forward", second = "forward", restarted = true },
                new { direction = UIPlayDirection.Reverse, restart = false, first = "reverse", second = "reverse", restarted = false },
                new { direction = UIPlayDirection.Toggle, restart = false, first = "forward", second = "reverse", restarted = false },
                new { direction = (UIPlayDirection)5, restart = false, first = "none", second = "none", restarted = false },
            };
            foreach (var c in cases)
            {
                RecordingTween tween;
                UITweenTrigger trigger = MakeTrigger("T", out tween);
                tween.duration = 0.3f;
                trigger.playDirection = c.direction;
                trigger.restartOnPlay = c.restart;
                if (c.direction == UIPlayDirection.Reverse)
                    tween.SetFactor(1.0f);
                string what = c.direction + " restart " + c.restart;
                trigger.gameObject.SendMessage("OnClicked");
                NativePlayer.StepFrameOf(0.05);
                Assert.AreEqual(c.first, Playing(tween), what);
                int before = tween.values.Count;
                float reached = before > 0 ? tween.values[before - 1] : 0.0f;
                trigger.gameObject.SendMessage("OnClicked");
                NativePlayer.StepFrameOf(0.05);
                Assert.AreEqual(c.second, Playing(tween), what);
                bool restarted = false;
                for (int i = before; i < tween.values.Count; ++i)
                    restarted |= c.direction == UIPlayDirection.Forward && tween.values[i] < reached;
                Assert.AreEqual(c.restarted, restarted, what);
                OrbelEngine.Object.DestroyImmediate(trigger.gameObject);
            }
        }

        [Test]
        public void FinishCallbacksRunOnceAfterTheGroupsLastTween()
        {
            RecordingTween fast;
            UITweenTrigger trigger = MakeTrigger("T", out fast);
            RecordingTween slow = AddTween(trigger.gameObject, 0, 0.2f);
            RecordingTween otherGroup = AddTween(trigger.gameObject, 1, 0.05f);
            var heard = new List<string>();
            UIEventCallback.Add(trigger.finishCallbacks, () => heard.Add(UITweenTrigger.current.name + " " + trigger.activeTweenCount));
            trigger.gameObject.SendMessage("OnClicked");
            Assert.AreEqual(2, trigger.activeTweenCount);
            Assert.AreEqual("none", Playing(otherGroup));
            for (int i = 0; i < 6; ++i)
                NativePlayer.StepFrameOf(0.05);
            Assert.IsFalse(slow.enabled);
            CollectionAssert.AreEqual(new[] { "T 0" }, heard);
            Assert.IsNull(UITweenTrigger.current);

            // A group with no tween counts none and never finishes.
            heard.Clear();
            trigger.tweenGroup = 7;
            trigger.gameObject.SendMessage("OnClicked");
            Assert.AreEqual(0, trigger.activeTweenCount);
            for (int i = 0; i < 6; ++i)
                NativePlayer.StepFrameOf(0.05);
            CollectionAssert.IsEmpty(heard);
        }

        [Test]
        public void EnableAndDisableRules()
        {
            // Each row: the disable rule, the direction played to its end from the other end, and
            // whether the target is still active afterwards.
            var cases = new[]
            {
                new { rule = UIDisableCondition.DisableAfterForward, forward = true, active = false },
                new { rule = UIDisableCondition.DisableAfterForward, forward = false, active = true },
                new { rule = UIDisableCondition.DisableAfterReverse, forward = false, active = false },
                new { rule = UIDisableCondition.DoNotDisable, forward = true, active = true },
            };
            foreach (var c in cases)
            {
                GameObject host = Make("Host");
                GameObject target = Make("Target");
                RecordingTween tween = AddTween(target, 0, 0.1f);
                if (!c.forward)
                    tween.SetFactor(1.0f);
                UITweenTrigger trigger = host.AddComponent<UITweenTrigger>();
                trigger.tweenTarget = target;
                trigger.disableRule = c.rule;
                NativePlayer.StepFrameOf(0.02);
                trigger.Play(c.forward);
                for (int i = 0; i < 5; ++i)
                    NativePlayer.StepFrameOf(0.05);
                Assert.AreEqual(c.active, target.activeSelf, c.rule + " forward " + c.forward);
                OrbelEngine.Object.DestroyImmediate(host);
                OrbelEngine.Object.DestroyImmediate(target);
            }

            // An inactive target plays only under EnableThenPlay, which activates it.
            foreach (UIEnableCondition rule in new[] { UIEnableCondition.DoNothing, UIEnableCondition.EnableThenPlay })
            {
                GameObject target = Make("Sleeping");
                RecordingTween tween = AddTween(target, 0, 0.1f);
                target.SetActive(false);
                UITweenTrigger trigger = Make("Host").AddComponent<UITweenTrigger>();
                trigger.tweenTarget = target;
                trigger.enableRule = rule;
                trigger.Play(true);
                bool enables = rule == UIEnableCondition.EnableThenPlay;
                Assert.AreEqual(enables, target.activeSelf, rule.ToString());
                Assert.AreEqual(enables ? "forward" : "none", Playing(tween), rule.ToString());
            }
        }

        [Test]
        public void FollowsTheToggleOnItsObject()
        {
            RecordingTween tween;
            UITweenTrigger trigger = MakeTrigger("T", out tween);
            UIToggleControl toggle = trigger.gameObject.AddComponent<UIToggleControl>();
            trigger.triggerCondition = UITriggerCondition.OnActivateTrue;
            trigger.enabled = false;
            trigger.enabled = true; // the toggle is followed from the next enable
            NativePlayer.StepFrameOf(0.02);
            Assert.AreEqual("none", Playing(tween), "the start report is off");
            toggle.SetValue(true);
            Assert.AreEqual("forward", Playing(tween));
            trigger.enabled = false;
            tween.enabled = false;
            toggle.SetValue(false);
            toggle.SetValue(true);
            Assert.AreEqual("none", Playing(tween), "no longer followed once disabled");
        }
    }
}
