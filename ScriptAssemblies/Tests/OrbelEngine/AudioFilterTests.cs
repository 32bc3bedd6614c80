using System.Collections.Generic;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // The script rows of the built-in filters, reverb zones and the reverb filter.
    [TestFixture]
    public class AudioFilterTests
    {
        readonly List<Object> m_Made = new List<Object>();

        [SetUp]
        public void StartAudio()
        {
            AudioTestSupport.StartListening();
        }

        [TearDown]
        public void Clear()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            NativeAudio.Mix(AudioTestSupport.kBlock);
        }

        // A game object with a source (which the filters need) and the component.
        T Add<T>(string name) where T : Component
        {
            GameObject gameObject = new GameObject(name);
            m_Made.Add(gameObject);
            gameObject.AddComponent(typeof(AudioSource));
            T component = (T)gameObject.AddComponent(typeof(T));
            Assert.IsNotNull(component, name);
            return component;
        }

        [Test]
        public void FilterSettersKeepWhatTheyAreGivenUnderTheirScriptNames()
        {
            AudioLowPassFilter lowPass = Add<AudioLowPassFilter>("low");
            Assert.AreEqual(5000.0f, lowPass.cutoffFrequency);
            lowPass.lowpassResonaceQ = 50.0f;
            lowPass.cutoffFrequency = 0.0f;
            Assert.AreEqual(50.0f, lowPass.lowpassResonaceQ);
            Assert.AreEqual(0.0f, lowPass.cutoffFrequency);
            AudioHighPassFilter highPass = Add<AudioHighPassFilter>("high");
            highPass.highpassResonaceQ = 0.5f;
            Assert.AreEqual(0.5f, highPass.highpassResonaceQ);

            AudioEchoFilter echo = Add<AudioEchoFilter>("echo");
            Assert.AreEqual(500.0f, echo.delay);
            echo.delay = 12.7f;
            Assert.AreEqual(12.0f, echo.delay);
            echo.wetMix = 0.25f;
            echo.dryMix = 2.0f;
            Assert.AreEqual(0.25f, echo.wetMix);
            Assert.AreEqual(2.0f, echo.dryMix);

            AudioChorusFilter chorus = Add<AudioChorusFilter>("chorus");
            Assert.AreEqual(40.0f, chorus.delay);
            Assert.AreEqual(0.8f, chorus.rate);
            chorus.feedback = 0.5f;
            Assert.AreEqual(0.0f, chorus.feedback);
            chorus.depth = 0.5f;
            Assert.AreEqual(0.5f, chorus.depth);

            AudioDistortionFilter distortion = Add<AudioDistortionFilter>("distortion");
            Assert.AreEqual(0.5f, distortion.distortionLevel);
        }

        [Test]
        public void AReverbFiltersPresetIsReappliedOverItsFields()
        {
            AudioReverbFilter filter = Add<AudioReverbFilter>("cave");
            Assert.AreEqual(ReverbPreset.User, filter.reverbPreset);
            Assert.AreEqual(10.0f, filter.roomRolloff);
            filter.reverbPreset = ReverbPreset.Cave;
            filter.dryLevel = -300.0f;
            filter.reflectionsDelay = 0.05f;
            filter.room = -300.0f;
            Assert.AreEqual(-1000.0f, filter.room);
            Assert.AreEqual(2.91f, filter.decayTime, 1e-6f);
            Assert.AreEqual(-302.0f, filter.reverbLevel);
            Assert.AreEqual(-300.0f, filter.dryLevel);
            Assert.AreEqual(0.05f, filter.reflectionsDelay, 1e-6f);
            filter.reverbPreset = ReverbPreset.User;
            filter.room = -200.0f;
            Assert.AreEqual(-200.0f, filter.room);
        }

        [Test]
        public void AZonesSettersCheckAndItsPresetFillsTheFields()
        {
            GameObject gameObject = new GameObject("zone");
            m_Made.Add(gameObject);
            AudioReverbZone zone = (AudioReverbZone)gameObject.AddComponent(typeof(AudioReverbZone));
            Assert.AreEqual(ReverbPreset.Generic, zone.reverbPreset);
            Assert.AreEqual(10.0f, zone.minDistance);
            Assert.AreEqual(15.0f, zone.maxDistance);
            zone.reflectionsDelay = 0.15f;
            Assert.AreEqual(0.15f, zone.reflectionsDelay, 1e-6f);
            zone.reflectionsDelay = 0.5f;
            Assert.AreEqual(0.3f, zone.reflectionsDelay, 1e-6f);
            zone.minDistance = -5.0f;
            Assert.AreEqual(0.0f, zone.minDistance);
            zone.reverbPreset = ReverbPreset.Hangar;
            zone.room = -500;
            Assert.AreEqual(-500, zone.room);
            zone.reverbPreset = ReverbPreset.Underwater;
            Assert.AreEqual(1.49f, zone.decayTime, 1e-6f);
            Assert.AreEqual(1700, zone.reverb);
            zone.roomRolloffFactor = 25.0f;
            Assert.AreEqual(10.0f, zone.roomRolloffFactor);
        }
    }
}
