using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    public class NotificationRecorder : MonoBehaviour
    {
        public static readonly List<string> heard = new List<string>();
        void Ping(GameObject sender) { heard.Add(name + " from " + sender.name); }
        void OnHoverChanged(bool over) { heard.Add(name + " hover " + over); }
        void OnClicked() { heard.Add(name + " click"); }
        void OnDragMoved(Vector2 delta) { heard.Add(name + " drag " + delta.x); }
        void OnSubmitted() { heard.Add(name + " submit"); }
    }

    // Buttons are driven by the notifications the event system sends, sent here by name to
    // their objects; the pointer the event system would be handling is set by the test.
    [TestFixture]
    public class ButtonTests : ToolkitScene
    {
        [SetUp]
        public void ClearEventState()
        {
            NotificationRecorder.heard.Clear();
            ResetPointer();
        }

        [TearDown]
        public void ResetPointer()
        {
            UICamera.activePointer = null;
            UICamera.hoverTarget = null;
            UICamera.focusTarget = null;
            UICamera.rayHitObject = null;
            UICamera.inputScheme = UIInputScheme.Mouse;
        }

        static void PointAt(GameObject pressed, GameObject current)
        {
            UICamera.activePointer = new UICamera.MouseOrTouch();
            UICamera.activePointer.pressTarget = pressed;
            UICamera.activePointer.currentTarget = current;
        }

        T MakeButton<T>(string name, out TestQuad quad) where T : UIButtonTint
        {
            quad = MakeQuad(name, MakeInPanel(name + " Holder"), 0, s_White);
            quad.color = Color.white;
            return quad.gameObject.AddComponent<T>();
        }

        static Color Shown(UIButtonTint tint)
        {
            return tint.animatedTarget.GetComponent<ColorTween>().to;
        }

        [Test]
        public void TintFollowsHoverPressAndReleasePerScheme()
        {
            // Each row: scheme, where the release happens, whether the mouse still hovers, the
            // state after the release.
            var cases = new[]
            {
                new { scheme = UIInputScheme.Touch, over = false, hovered = false, after = UIButtonTint.State.Normal },
                new { scheme = UIInputScheme.Touch, over = true, hovered = false, after = UIButtonTint.State.Normal },
                new { scheme = UIInputScheme.Mouse, over = true, hovered = true, after = UIButtonTint.State.Hover },
                new { scheme = UIInputScheme.Mouse, over = true, hovered = false, after = UIButtonTint.State.Normal },
                new { scheme = UIInputScheme.Controller, over = true, hovered = false, after = UIButtonTint.State.Hover },
            };
            foreach (var c in cases)
            {
                TestQuad quad;
                UIButtonTint tint = MakeButton<UIButtonTint>("B", out quad);
                GameObject go = quad.gameObject;
                UICamera.inputScheme = c.scheme;
                go.SendMessage("OnHoverChanged", true);
                Assert.AreEqual(UIButtonTint.State.Hover, tint.GetState());
                Assert.AreEqual(tint.hoverColor, Shown(tint));
                PointAt(go, go);
                go.SendMessage("OnPressChanged", true);
                Assert.AreEqual(UIButtonTint.State.Pressed, tint.GetState());
                Assert.AreEqual(tint.pressedColor, Shown(tint));
                PointAt(go, c.over ? go : null);
                UICamera.hoverTarget = c.hovered ? go : null;
                go.SendMessage("OnPressChanged", false);
                Assert.AreEqual(c.after, tint.GetState(), c.scheme + " over " + c.over + " hovered " + c.hovered);
                OrbelEngine.Object.DestroyImmediate(go.transform.parent.gameObject);
                ResetPointer();
            }
        }

        [Test]
        public void FadesRunOnTheUnscaledClockAndEndOnTheStateColour()
        {
            TestQuad quad;
            UIButtonTint tint = MakeButton<UIButtonTint>("B", out quad);
            Frames(2);
            Time.timeScale = 0.0f;
            try
            {
                quad.gameObject.SendMessage("OnHoverChanged", true);
                for (int i = 0; i < 12; ++i)
                    Frame();
                Assert.AreEqual(tint.hoverColor, quad.color, "0.2 s fade done while the game is paused");
            }
            finally
            {
                Time.timeScale = 1.0f;
            }
        }

        static void Frames(int n) { NativePlayer.Step(n); }

        [Test]
        public void SetDefaultColorReappliesTheCurrentState()
        {
            TestQuad quad;
            UIButtonTint tint = MakeButton<UIButtonTint>("B", out quad);
            Color blue = new Color(0, 0, 1, 1);
            quad.gameObject.SendMessage("OnHoverChanged", true);
            tint.SetDefaultColor(blue);
            Assert.AreEqual(UIButtonTint.State.Hover, tint.GetState());
            Assert.AreEqual(tint.hoverColor, Shown(tint), "still hovered");
            quad.gameObject.SendMessage("OnHoverChanged", false);
            Assert.AreEqual(blue, Shown(tint), "back to the new default");

            Color red = new Color(1, 0, 0, 1);
            tint.SetDefaultColor(red);
            Assert.AreEqual(red, Shown(tint), "in Normal the fade starts at once");
            tint.ResetDefaultColor();
            Assert.AreEqual(Color.white, Shown(tint));
        }

        [Test]
        public void TargetsWithoutWidgetRendererOrLightShowNoColours()
        {
            GameObject bare = Make("Bare");
            UIButtonTint tint = bare.AddComponent<UIButtonTint>();
            bare.SendMessage("OnHoverChanged", true);
            tint.SetState(UIButtonTint.State.Pressed, true);
            Assert.IsNull(tint.animatedTarget);
            Assert.IsNull(bare.GetComponent<ColorTween>());
            Assert.AreEqual(UIButtonTint.State.Pressed, tint.GetState(), "the state is still stored");

            // A light target starts from the light's colour.
            GameObject lit = Make("Lit");
            lit.AddComponent<Light>().color = new Color(0.5f, 0.25f, 0, 1);
            UIButtonTint litTint = lit.AddComponent<UIButtonTint>();
            Assert.AreEqual(new Color(0.5f, 0.25f, 0, 1), litTint.GetDefaultColor());
        }

        [Test]
        public void ClickButtonsFollowTheirColliderAndSwapSpritesPerState()
        {
            GameObject holder = MakeInPanel("Holder");
            GameObject go = Make("Button", holder);
            UIAtlasSprite sprite = go.AddComponent<UIAtlasSprite>();
            sprite.spriteName = "normal";
            BoxCollider box = go.AddComponent<BoxCollider>();
            UIClickButton button = go.AddComponent<UIClickButton>();
            button.pressedSprite = "pressed";
            button.disabledSprite = "off";
            button.hoverSprite = "";
            Assert.IsTrue(button.IsEnabled());
            Assert.AreEqual("normal", button.GetNormalSprite());

            go.SendMessage("OnHoverChanged", true);
            Assert.AreEqual("normal", sprite.spriteName, "an empty hover sprite keeps the normal one");
            Assert.AreEqual(button.hoverColor, Shown(button), "but the colour changes");

            // The normal sprite shown while hovered without a hover sprite changes at once.
            button.SetNormalSprite("normal2");
            Assert.AreEqual("normal2", sprite.spriteName);

            PointAt(go, go);
            go.SendMessage("OnPressChanged", true);
            Assert.AreEqual("pressed", sprite.spriteName);
            // While another sprite shows, a new normal sprite waits for the Normal state.
            button.SetNormalSprite("normal3");
            Assert.AreEqual("pressed", sprite.spriteName);

            button.SetEnabled(false);
            Assert.IsFalse(box.enabled);
            Assert.IsFalse(button.IsEnabled());
            Assert.AreEqual(UIButtonTint.State.Disabled, button.GetState());
            Assert.AreEqual("off", sprite.spriteName);
            Assert.AreEqual(button.disabledColor, Shown(button));
            go.SendMessage("OnHoverChanged", true);
            Assert.AreEqual(UIButtonTint.State.Disabled, button.GetState(), "a disabled button ignores notifications");

            button.SetEnabled(true);
            Assert.IsTrue(box.enabled);
            Assert.AreEqual(UIButtonTint.State.Normal, button.GetState());
            Assert.AreEqual("normal3", sprite.spriteName);

            // Without any collider its own enabled flag counts.
            UIClickButton loose = Make("Loose", holder).AddComponent<UIClickButton>();
            loose.SetEnabled(false);
            Assert.IsFalse(loose.enabled);
        }

        [Test]
        public void ClicksRunTheCallbacksOnceAndDoNotNest()
        {
            GameObject holder = MakeInPanel("Holder");
            GameObject first = Make("First", holder);
            first.AddComponent<BoxCollider>();
            GameObject second = Make("Second", holder);
            second.AddComponent<BoxCollider>();
            UIClickButton a = first.AddComponent<UIClickButton>();
            UIClickButton b = second.AddComponent<UIClickButton>();
            var calls = new List<string>();
            UIEventCallback.Add(b.clickCallbacks, () => calls.Add("b"));
            UIEventCallback.Add(a.clickCallbacks, () =>
            {
                Assert.AreSame(a, UIClickButton.current);
                calls.Add("a");
                second.SendMessage("OnClicked");
            });
            first.SendMessage("OnClicked");
            CollectionAssert.AreEqual(new[] { "a" }, calls, "the nested click is dropped");
            Assert.IsNull(UIClickButton.current);
            second.SendMessage("OnClicked");
            CollectionAssert.AreEqual(new[] { "a", "b" }, calls);

            // A click activator shows or hides its target.
            GameObject shown = Make("Shown");
            UIClickActivate activate = first.AddComponent<UIClickActivate>();
            activate.targetObject = shown;
            activate.setActive = false;
            first.SendMessage("OnClicked");
            Assert.IsFalse(shown.activeSelf);
            activate.targetObject = null;
            first.SendMessage("OnClicked");
        }

        [Test]
        public void SendMessageButtonsSendOnTheirTriggerToTheTargetAndItsChildren()
        {
            GameObject button = Make("Button");
            GameObject target = Make("Target");
            target.AddComponent<NotificationRecorder>();
            Make("Child1", target).AddComponent<NotificationRecorder>();
            Make("Child2", target).AddComponent<NotificationRecorder>();
            UIButtonSendMessage send = button.AddComponent<UIButtonSendMessage>();
            send.messageTarget = target;
            send.messageName = "Ping";
            send.trigger = UIButtonSendMessage.Trigger.OnRelease;
            button.SendMessage("OnPressChanged", true);
            Assert.AreEqual(0, NotificationRecorder.heard.Count);
            button.SendMessage("OnPressChanged", false);
            CollectionAssert.AreEqual(new[] { "Target from Button" }, NotificationRecorder.heard);

            NotificationRecorder.heard.Clear();
            send.includeChildren = true;
            send.trigger = UIButtonSendMessage.Trigger.OnClick;
            button.SendMessage("OnClicked");
            CollectionAssert.AreEqual(new[] { "Target from Button", "Child1 from Button", "Child2 from Button" }, NotificationRecorder.heard);

            NotificationRecorder.heard.Clear();
            send.enabled = false;
            button.SendMessage("OnClicked");
            Assert.AreEqual(0, NotificationRecorder.heard.Count, "a disabled sender sends nothing");
        }

        [Test]
        public void HoverTransformsTweenFromTheirRestAndSnapBackWhenDisabled()
        {
            GameObject go = Make("Grow");
            go.transform.localScale = new Vector3(2, 2, 2);
            UIButtonGrow grow = go.AddComponent<UIButtonGrow>();
            // Each row: notification, argument, the scale the tween heads for.
            var cases = new[]
            {
                new { message = "OnHoverChanged", on = true, to = 2.2f },
                new { message = "OnPressChanged", on = true, to = 2.1f },
                new { message = "OnHoverChanged", on = false, to = 2.0f },
            };
            foreach (var c in cases)
            {
                go.SendMessage(c.message, c.on);
                ScaleTween tween = go.GetComponent<ScaleTween>();
                Assert.AreEqual(c.to, tween.to.x, 1e-5f, c.message + " " + c.on);
                Assert.AreEqual(TweenBase.Easing.EaseInOut, tween.easing);
            }

            go.SendMessage("OnHoverChanged", true);
            Frames(3);
            Assert.AreNotEqual(2.0f, go.transform.localScale.x, "mid-tween");
            grow.enabled = false;
            Assert.AreEqual(new Vector3(2, 2, 2), go.transform.localScale, "snapped back to rest");
            Assert.IsFalse(go.GetComponent<ScaleTween>().enabled);
            go.SendMessage("OnPressChanged", true);
            Assert.IsFalse(go.GetComponent<ScaleTween>().enabled, "a disabled component does nothing");

            UIButtonTurn turn = Make("Turn").AddComponent<UIButtonTurn>();
            turn.pressedAmount = new Vector3(0, 0, 15);
            turn.gameObject.SendMessage("OnPressChanged", true);
            Assert.AreEqual(15.0f, turn.GetComponent<RotationTween>().to.z, 1e-3f);

            UIButtonNudge nudge = Make("Nudge").AddComponent<UIButtonNudge>();
            nudge.transform.localPosition = new Vector3(1, 1, 1);
            nudge.gameObject.SendMessage("OnPressChanged", true);
            Assert.AreEqual(new Vector3(3, -1, 1), nudge.GetComponent<PositionTween>().to);
            UICamera.inputScheme = UIInputScheme.Touch;
            nudge.gameObject.SendMessage("OnPressChanged", false);
            Assert.AreEqual(new Vector3(1, 1, 1), nudge.GetComponent<PositionTween>().to, "a touch release returns to rest");
        }

        [Test]
        public void HubsRunTheirListsOneAtATime()
        {
            GameObject go = Make("Hub");
            UIEventHub hub = go.AddComponent<UIEventHub>();
            UIEventHub other = Make("Other").AddComponent<UIEventHub>();
            var calls = new List<string>();
            UIEventCallback.Add(hub.hoverOverCallbacks, () => calls.Add("over"));
            UIEventCallback.Add(hub.releaseCallbacks, () => calls.Add("release"));
            UIEventCallback.Add(other.clickCallbacks, () => calls.Add("other click"));
            UIEventCallback.Add(hub.clickCallbacks, () =>
            {
                Assert.AreSame(hub, UIEventHub.current);
                calls.Add("click");
                other.gameObject.SendMessage("OnClicked");
            });
            go.SendMessage("OnHoverChanged", true);
            go.SendMessage("OnHoverChanged", false);
            go.SendMessage("OnPressChanged", false);
            go.SendMessage("OnClicked");
            go.SendMessage("OnDragEntered", go);
            CollectionAssert.AreEqual(new[] { "over", "release", "click" }, calls, "the other hub's click is dropped");
            Assert.IsNull(UIEventHub.current);
        }

        [Test]
        public void RelaysForwardChosenNotificationsAndNeverLoop()
        {
            GameObject go = Make("Relay");
            GameObject target = Make("Target");
            target.AddComponent<NotificationRecorder>();
            UIEventRelay relay = go.AddComponent<UIEventRelay>();
            relay.hover = true;
            relay.drag = true;
            relay.submit = true;
            go.SendMessage("OnHoverChanged", true);
            Assert.AreEqual(0, NotificationRecorder.heard.Count, "no target, nothing sent");
            relay.relayTarget = target;
            go.SendMessage("OnHoverChanged", true);
            go.SendMessage("OnClicked");
            go.SendMessage("OnDragMoved", new Vector2(3, 4));
            go.SendMessage(ToolkitTexts.SubmitNotification);
            CollectionAssert.AreEqual(new[] { "Target hover True", "Target drag 3", "Target submit" }, NotificationRecorder.heard);

            // Aimed at itself, and two relays aimed at each other: one forward, one warning.
            foreach (bool pair in new[] { false, true })
            {
                GameObject a = Make("A"), b = Make("B");
                a.AddComponent<NotificationRecorder>();
                UIEventRelay ra = a.AddComponent<UIEventRelay>();
                ra.click = true;
                ra.relayTarget = pair ? b : a;
                if (pair)
                {
                    UIEventRelay rb = b.AddComponent<UIEventRelay>();
                    rb.click = true;
                    rb.relayTarget = a;
                }
                NotificationRecorder.heard.Clear();
                var logged = Log(() => { a.SendMessage("OnClicked"); a.SendMessage("OnClicked"); });
                Assert.AreEqual(1, logged.warnings.Length, "pair " + pair);
                Assert.AreEqual(pair ? 4 : 4, NotificationRecorder.heard.Count, "pair " + pair);
            }
        }
    }
}
