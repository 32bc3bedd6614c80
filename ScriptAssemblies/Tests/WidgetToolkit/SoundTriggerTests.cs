using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Sound triggers and volume tweens on the audio kit's no-sound output, mixed in lock-step:
    // what plays is read back from the listener's output data. Notifications are sent by name
    // to the trigger's object, as the event system sends them.
    [TestFixture]
    public class SoundTriggerTests : ToolkitScene
    {
        const float kVolume = 0.5f;
        GameObject m_Ears;

        [SetUp]
        public void StartAudio()
        {
            AudioTestSupport.StartListening();
            Camera cam = Make("Ears").AddComponent<Camera>();
            cam.enabled = false;
            m_Ears = cam.gameObject;
            m_Ears.AddComponent<AudioListener>();
        }

        [TearDown]
        public void Silence()
        {
            UICamera.inputScheme = UIInputScheme.Mouse;
            AudioTestSupport.Heard();
        }

        // The level heard in the next block, the sound stopped after it.
        float HeardOnce()
        {
            float level = AudioTestSupport.Heard();
            AudioSource source = m_Ears.GetComponent<AudioSource>();
            if (source != null)
                source.Stop();
            AudioTestSupport.Heard();
            return level;
        }

        UISoundTrigger MakeTrigger(string name, UISoundTrigger.Trigger trigger)
        {
            UISoundTrigger sound = Make(name).AddComponent<UISoundTrigger>();
            sound.audioClip = Keep(AudioTestSupport.FullScaleClip("full"));
            sound.trigger = trigger;
            sound.volume = kVolume;
            return sound;
        }

        static void Send(GameObject go, string step)
        {
            switch (step)
            {
                case "over": go.SendMessage("OnHoverChanged", true); break;
                case "out": go.SendMessage("OnHoverChanged", false); break;
                case "press": go.SendMessage("OnPressChanged", true); break;
                case "release": go.SendMessage("OnPressChanged", false); break;
                case "click": go.SendMessage("OnClicked"); break;
                case "select": go.SendMessage("OnFocusChanged", true); break;
                case "deselect": go.SendMessage("OnFocusChanged", false); break;
                default: Assert.Fail("no step " + step); break;
            }
        }

        [Test]
        public void EachTriggerSoundsOnItsSideOfItsNotification()
        {
            // Each row: the trigger, the input scheme, the notifications in order, and for each
            // whether it sounded ("+") or not ("-").
            var cases = new[]
            {
                new { trigger = UISoundTrigger.Trigger.OnMouseOver, scheme = UIInputScheme.Mouse, steps = "over over out over", heard = "+ - - +" },
                new { trigger = UISoundTrigger.Trigger.OnMouseOut, scheme = UIInputScheme.Mouse, steps = "over out", heard = "- +" },
                new { trigger = UISoundTrigger.Trigger.OnPress, scheme = UIInputScheme.Touch, steps = "press press release press", heard = "+ - - +" },
                new { trigger = UISoundTrigger.Trigger.OnRelease, scheme = UIInputScheme.Touch, steps = "press release", heard = "- +" },
                new { trigger = UISoundTrigger.Trigger.OnClick, scheme = UIInputScheme.Touch, steps = "press release click over", heard = "- - + -" },
                // A selection sounds as a hover only under the controller scheme; losing it always.
                new { trigger = UISoundTrigger.Trigger.OnMouseOver, scheme = UIInputScheme.Touch, steps = "select", heard = "-" },
                new { trigger = UISoundTrigger.Trigger.OnMouseOver, scheme = UIInputScheme.Controller, steps = "select deselect select", heard = "+ - +" },
                new { trigger = UISoundTrigger.Trigger.OnMouseOut, scheme = UIInputScheme.Touch, steps = "select deselect", heard = "- +" },
                new { trigger = (UISoundTrigger.Trigger)9, scheme = UIInputScheme.Mouse, steps = "over out press release click", heard = "- - - - -" },
            };
            foreach (var c in cases)
            {
                UISoundTrigger sound = MakeTrigger(c.trigger.ToString(), c.trigger);
                UICamera.inputScheme = c.scheme;
                var heard = new List<string>();
                foreach (string step in c.steps.Split(' '))
                {
                    Send(sound.gameObject, step);
                    heard.Add(HeardOnce() > 0.0f ? "+" : "-");
                }
                Assert.AreEqual(c.heard, string.Join(" ", heard.ToArray()), c.trigger + " under " + c.scheme + ": " + c.steps);
                OrbelEngine.Object.DestroyImmediate(sound.gameObject);
            }
        }

        [Test]
        public void ASoundPlaysAtItsVolumeAndPitchAndPlayIgnoresTheEnabledState()
        {
            UISoundTrigger sound = MakeTrigger("Click", UISoundTrigger.Trigger.OnClick);
            sound.pitch = 1.5f;
            Send(sound.gameObject, "click");
            Assert.AreEqual(1.5f, m_Ears.GetComponent<AudioSource>().pitch);
            Assert.AreEqual(kVolume, HeardOnce(), 1e-4f);

            sound.enabled = false;
            Send(sound.gameObject, "click");
            Assert.AreEqual(0.0f, HeardOnce(), "a disabled trigger does not answer notifications");
            sound.Play();
            Assert.AreEqual(kVolume, HeardOnce(), 1e-4f, "but plays when asked to");

            // A button on the object switched off (through its collider) silences the notifications.
            sound.enabled = true;
            UIToolbox.EnsureWidgetCollider(sound.gameObject);
            sound.gameObject.AddComponent<UIClickButton>();
            sound.GetComponent<Collider>().enabled = false;
            Send(sound.gameObject, "click");
            Assert.AreEqual(0.0f, HeardOnce(), "a disabled button");
            sound.GetComponent<Collider>().enabled = true;
            Send(sound.gameObject, "click");
            Assert.AreEqual(kVolume, HeardOnce(), 1e-4f, "an enabled button");
        }

        [Test]
        public void StoredVolumesPitchesAndClipsThatCannotSoundPlayNothing()
        {
            var cases = new[]
            {
                new { volume = float.NaN, pitch = 1.0f, clip = true },
                new { volume = -1.0f, pitch = 1.0f, clip = true },
                new { volume = 0.01f, pitch = 1.0f, clip = true },
                new { volume = 1.0f, pitch = float.NaN, clip = true },
                new { volume = 1.0f, pitch = -1.0f, clip = true },
                new { volume = 1.0f, pitch = 1.0f, clip = false },
            };
            foreach (var c in cases)
            {
                UISoundTrigger sound = MakeTrigger("Bad", UISoundTrigger.Trigger.OnClick);
                sound.volume = c.volume;
                sound.pitch = c.pitch;
                if (!c.clip)
                    sound.audioClip = null;
                var logged = Log(() =>
                {
                    Send(sound.gameObject, "click");
                    sound.Play();
                });
                string what = "volume " + c.volume + " pitch " + c.pitch + " clip " + c.clip;
                Assert.AreEqual(0.0f, HeardOnce(), what);
                Assert.AreEqual(0, logged.errors.Length, what);
                OrbelEngine.Object.DestroyImmediate(sound.gameObject);
            }
        }

        // --- Volume tweens -------------------------------------------------------------------

        AudioSource MakeSource(string name, float volume)
        {
            AudioSource source = Make(name).AddComponent<AudioSource>();
            source.volume = volume;
            return source;
        }

        [Test]
        public void AVolumeTweenSwitchesItsSourceOnOnlyAboveTheThreshold()
        {
            // Each row: the volume reached at the end of a tween from 0.5, and the source's state.
            var cases = new[]
            {
                new { to = 0.0f, on = false },
                new { to = 0.01f, on = false },
                new { to = 0.02f, on = true },
                new { to = 1.0f, on = true },
            };
            foreach (var c in cases)
            {
                AudioSource source = MakeSource("Music " + c.to, 0.5f);
                VolumeTween tween = VolumeTween.Begin(source.gameObject, 0.1f, c.to);
                Assert.AreEqual(0.5f, tween.from);
                Assert.AreEqual(0.5f, source.volume, "nothing written before the first frame");
                for (int i = 0; i < 10; ++i)
                    NativePlayer.StepFrameOf(0.02);
                Assert.IsFalse(tween.enabled, "finished");
                Assert.AreEqual(c.to, source.volume, 1e-6f, "to " + c.to);
                Assert.AreEqual(c.on, source.enabled, "to " + c.to);
            }

            // Half way from 0.02 to 0: 0.01 is not above the threshold.
            AudioSource fading = MakeSource("Fading", 0.02f);
            VolumeTween half = VolumeTween.Begin(fading.gameObject, 1.0f, 0.0f);
            half.animationCurve = null;
            half.Sample(0.5f, false);
            Assert.AreEqual(0.01f, fading.volume, 1e-6f);
            Assert.IsFalse(fading.enabled);
        }

        [Test]
        public void AZeroLengthVolumeTweenAppliesTheVolumeAtOnceAndStaysOff()
        {
            AudioSource source = MakeSource("Music", 0.25f);
            VolumeTween first = VolumeTween.Begin(source.gameObject, 0.0f, 0.75f);
            Assert.AreEqual(0.75f, source.volume, 1e-6f);
            Assert.AreEqual(0.25f, first.from, 1e-6f, "the volume before the begin");
            Assert.IsFalse(first.enabled);

            // Again on the same component, whose older values the begin samples first.
            VolumeTween again = VolumeTween.Begin(source.gameObject, 0.0f, 0.0f);
            Assert.AreSame(first, again);
            Assert.AreEqual(0.0f, source.volume);
            Assert.AreEqual(0.75f, again.from, 1e-6f);
            Assert.IsFalse(source.enabled);
            Assert.IsFalse(again.enabled);
        }

        [Test]
        public void AVolumeTweenWithoutASourceReportsOnceAndSwitchesOff()
        {
            GameObject silent = Make("Silent");
            Assert.AreEqual(0.0f, Keep(silent.AddComponent<VolumeTween>()).GetValue(), "no source reads 0");
            OrbelEngine.Object.DestroyImmediate(silent.GetComponent<VolumeTween>());
            foreach (float duration in new[] { 0.1f, 0.0f })
            {
                VolumeTween tween = null;
                var logged = Log(() =>
                {
                    tween = VolumeTween.Begin(silent, duration, 0.5f);
                    for (int i = 0; i < 3; ++i)
                        NativePlayer.StepFrameOf(0.02);
                });
                Assert.AreEqual(1, logged.errors.Length, "duration " + duration);
                StringAssert.Contains(ToolkitTexts.VolumeTweenWithoutSource, logged.errors[0], "duration " + duration);
                Assert.IsFalse(tween.enabled, "duration " + duration);
            }
        }
    }
}
