using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace WidgetToolkit.Tests
{
    // Interface sounds on the audio kit's no-sound output, mixed in lock-step: the volume floor,
    // the listener the toolbox finds or makes, and the listener of a new UI root. What plays is
    // read back from the listener's output data.
    [TestFixture]
    public class UISoundTests : ToolkitScene
    {
        [SetUp]
        public void StartAudio()
        {
            AudioTestSupport.StartListening();
        }

        [TearDown]
        public void RestoreVolume()
        {
            UIToolbox.SetSoundVolume(1.0f);
            PlayerPrefs.DeleteKey(ToolkitTexts.SoundVolumeKey);
            AudioTestSupport.Heard();
        }

        AudioClip FullScale()
        {
            return Keep(AudioTestSupport.FullScaleClip("full"));
        }

        static float Heard()
        {
            return AudioTestSupport.Heard();
        }

        Camera MakeCamera(string name)
        {
            Camera cam = Make(name).AddComponent<Camera>();
            cam.enabled = false;
            return cam;
        }

        [Test]
        public void AtHalfVolumeOnlySoundsAboveTheFloorPlay()
        {
            AudioClip clip = FullScale();
            MakeCamera("Ears").gameObject.AddComponent<AudioListener>();
            UIToolbox.SetSoundVolume(0.5f);
            var cases = new[]
            {
                new { volume = 0.015f, plays = false, level = 0.0f }, // 0.0075 is not above 0.01
                new { volume = 0.03f, plays = true, level = 0.015f },
                new { volume = 2.0f, plays = true, level = 1.0f },
            };
            foreach (var c in cases)
            {
                AudioSource source = UIToolbox.PlayUISound(clip, c.volume);
                Assert.AreEqual(c.plays, source != null, "volume " + c.volume);
                Assert.AreEqual(c.level, Heard(), 1e-4f, "volume " + c.volume);
                if (source != null)
                    source.Stop();
                Heard();
            }
            Assert.IsNull(UIToolbox.PlayUISound(null), "no clip");
        }

        [Test]
        public void TheSoundPlaysOnAnActiveListenerOrOneAddedToTheMainCamera()
        {
            AudioClip clip = FullScale();
            Camera other = MakeCamera("Other");
            Camera main = MakeCamera("Main");
            main.gameObject.tag = "MainCamera";
            AudioListener sleeping = other.gameObject.AddComponent<AudioListener>();
            sleeping.enabled = false;

            AudioSource source = UIToolbox.PlayUISound(clip, 0.5f, 1.5f);
            Assert.IsNotNull(source);
            Assert.AreSame(main.gameObject, source.gameObject, "a disabled listener is passed over");
            Assert.IsNotNull(main.GetComponent<AudioListener>());
            Assert.AreEqual(1.5f, source.pitch);
            source.Stop();

            // Once the first listener is switched off, another active one takes the sounds.
            main.GetComponent<AudioListener>().enabled = false;
            sleeping.enabled = true;
            Assert.AreSame(other.gameObject, UIToolbox.PlayUISound(clip).gameObject);
            other.GetComponent<AudioSource>().Stop();
        }

        [Test]
        public void WithoutAnyCameraNothingPlays()
        {
            Assert.IsNull(UIToolbox.PlayUISound(FullScale()));
            Assert.AreEqual(0.0f, Heard(), 1e-6f);
        }

        [Test]
        public void ANewUIRootHearsOnlyWhenNoListenerIsLoaded()
        {
            UIPanel first = UIToolbox.CreateUIRoot(false);
            Keep(first.gameObject);
            Camera cam = first.GetComponentInChildren<Camera>();
            Assert.IsNotNull(cam.GetComponent<AudioListener>());

            UIPanel second = UIToolbox.CreateUIRoot(true);
            Keep(second.gameObject);
            Assert.AreNotSame(first, second);
            Assert.IsNull(second.GetComponentInChildren<Camera>().GetComponent<AudioListener>());
        }
    }
}
