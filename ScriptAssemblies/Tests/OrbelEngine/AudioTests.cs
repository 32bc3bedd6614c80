using System;
using System.Collections.Generic;
using System.Threading;
using NUnit.Framework;
using OrbelEngine;
using Object = OrbelEngine.Object;

namespace OrbelEngine.Tests
{
    // Halves what passes it, counting its calls.
    class AudioHalvingFilter : MonoBehaviour
    {
        public int calls;
        void OnAudioFilterRead(float[] data, int channels)
        {
            Interlocked.Increment(ref calls);
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }

    // Zeroes what it is given, then throws: the engine must pass the signal on as it came.
    class AudioThrowingFilter : MonoBehaviour
    {
        public int calls;
        void OnAudioFilterRead(float[] data, int channels)
        {
            Interlocked.Increment(ref calls);
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.0f;
            throw new InvalidOperationException("the filter fails");
        }
    }

    // A generator: a constant level wherever it is played.
    class AudioConstantFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f;
        }
    }

    // Audio on the kit's no-sound output, mixed in lock-step by the tests; what plays is read back
    // from the listener's output data.
    public static class AudioTestSupport
    {
        public const int kBlock = 1024;

        // Starts audio (once), opens the master tap and mixes a block.
        public static void StartListening()
        {
            NativeAudio.Start();
            AudioListener.GetOutputData(16, 0); // the master tap records from now on
            NativeAudio.Mix(kBlock);
        }

        // A second of full-scale signal, so what is heard is the volume it plays at.
        public static AudioClip FullScaleClip(string name)
        {
            AudioClip clip = AudioClip.Create(name, 44100, 1, 44100, false, false);
            float[] data = new float[44100];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 1.0f;
            clip.SetData(data, 0);
            return clip;
        }

        // The left channel of the middle of the next block mixed.
        public static float Heard()
        {
            NativeAudio.Mix(kBlock);
            return AudioListener.GetOutputData(kBlock, 0)[kBlock / 2];
        }
    }

    // Sources, the listener, script filters, clips and the audio settings on the kit's no-sound
    // output, mixed in lock-step; what plays is read back from the listener's output data.
    [TestFixture]
    public class AudioTests
    {
        const int kBlock = AudioTestSupport.kBlock;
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
            AudioListener.pause = false;
            NativeAudio.Mix(kBlock);
        }

        AudioClip Constant(float level, int samples)
        {
            AudioClip clip = AudioClip.Create("constant", samples, 1, 44100, false, false);
            float[] data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = level;
            clip.SetData(data, 0);
            m_Made.Add(clip);
            return clip;
        }

        AudioSource Source(string name, AudioClip clip)
        {
            GameObject gameObject = new GameObject(name);
            m_Made.Add(gameObject);
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.clip = clip;
            source.loop = true;
            return source;
        }

        static float Heard()
        {
            return AudioTestSupport.Heard();
        }

        [Test]
        public void AScriptFilterShapesItsSourceAndIsSkippedWhileDisabled()
        {
            AudioSource source = Source("filtered", Constant(0.5f, 44100));
            AudioHalvingFilter filter = (AudioHalvingFilter)source.gameObject.AddComponent(typeof(AudioHalvingFilter));
            source.Play();
            Heard();
            Assert.AreEqual(0.25f, Heard(), 1e-4f);
            Assert.Greater(filter.calls, 0);

            filter.enabled = false;
            Heard();
            int calls = filter.calls;
            Assert.AreEqual(0.5f, Heard(), 1e-4f);
            Assert.AreEqual(calls, filter.calls);
        }

        [Test]
        public void AThrowingFilterLeavesTheSignalAsItCameAndMixingGoesOn()
        {
            AudioSource source = Source("throwing", Constant(0.5f, 44100));
            AudioThrowingFilter filter = (AudioThrowingFilter)source.gameObject.AddComponent(typeof(AudioThrowingFilter));
            source.Play();
            Heard();
            Assert.AreEqual(0.5f, Heard(), 1e-4f);
            int calls = filter.calls;
            Heard();
            Assert.Greater(filter.calls, calls); // called again for every block
        }

        [Test]
        public void ASourceWithoutAClipPlaysItsFirstScriptFilter()
        {
            AudioSource source = Source("generator", null);
            source.gameObject.AddComponent(typeof(AudioConstantFilter));
            source.Play();
            Assert.IsTrue(source.isPlaying);
            Heard();
            Assert.AreEqual(0.25f, Heard(), 1e-4f);
            source.Stop();
            Heard();
            Assert.AreEqual(0.0f, Heard(), 1e-6f);
        }

        [Test]
        public void AListenersFilterShapesWhatIsNotRoutedAroundIt()
        {
            GameObject ears = new GameObject("ears");
            m_Made.Add(ears);
            ears.AddComponent(typeof(AudioListener));
            ears.AddComponent(typeof(AudioHalvingFilter));
            AudioSource heard = Source("through the listener", Constant(0.5f, 44100));
            heard.Play();
            Heard();
            Assert.AreEqual(0.25f, Heard(), 1e-4f);
            heard.bypassListenerEffects = true;
            Heard();
            Assert.AreEqual(0.5f, Heard(), 1e-4f);
        }

        [Test]
        public void PlayPauseAndOneShots()
        {
            AudioClip clip = Constant(0.5f, 44100);
            AudioSource source = Source("player", clip);
            source.Play();
            Heard();
            Assert.AreEqual(0.5f, Heard(), 1e-4f);
            source.Pause();
            Assert.IsFalse(source.isPlaying);
            source.PlayOneShot(clip, 0.5f);
            Heard();
            Assert.AreEqual(0.25f, Heard(), 1e-4f);
            source.Play();
            Heard();
            Assert.AreEqual(0.75f, Heard(), 1e-4f);
            source.Stop();
            Heard();
            Assert.AreEqual(0.0f, Heard(), 1e-6f);

            source.PlayScheduled(AudioSettings.dspTime + 10.0);
            Assert.IsTrue(source.isPlaying);
        }

        [Test]
        public void ScriptSettersClampAndRefuseWhatIsNotANumber()
        {
            AudioSource source = Source("settings", null);
            source.volume = 2.0f;
            source.priority = 300;
            source.pitch = 0.5f;
            NativeLog.BeginCapture();
            source.pitch = float.PositiveInfinity;
            source.pitch = float.NaN;
            float removed = source.minVolume;
            source.rolloffFactor = 3.0f;
            NativeLog.EndCapture();
            Assert.AreEqual(1.0f, source.volume);
            Assert.AreEqual(255, source.priority);
            Assert.AreEqual(0.5f, source.pitch);
            Assert.AreEqual(0.0f, removed);
            Assert.AreEqual(2, NativeLog.WarningCount());
            StringAssert.Contains("Attempt to set pitch to infinite value from script ignored!", NativeLog.Warning(0));
            StringAssert.Contains("Attempt to set pitch to NaN value from script ignored!", NativeLog.Warning(1));
            Assert.AreEqual(2, NativeLog.ErrorCount());
            StringAssert.Contains("minVolume is not supported anymore.", NativeLog.Error(0));
            StringAssert.Contains("rolloffFactor is not supported anymore.", NativeLog.Error(1));
            Assert.AreSame(source, source.gameObject.audio);
            Assert.AreSame(source, source.audio);
        }

        [Test]
        public void DspTimeStandsStillWhileTheListenerIsPaused()
        {
            double before = AudioSettings.dspTime;
            NativeAudio.Mix(4410);
            Assert.AreEqual(before + 0.1, AudioSettings.dspTime, 1e-6);
            AudioListener.pause = true;
            double paused = AudioSettings.dspTime;
            NativeAudio.Mix(4410);
            Assert.AreEqual(paused, AudioSettings.dspTime);
            AudioListener.pause = false;
            Assert.AreEqual(paused, AudioSettings.dspTime, 1e-6);
            NativeAudio.Mix(4410);
            Assert.AreEqual(paused + 0.1, AudioSettings.dspTime, 1e-6);
        }

        [Test]
        public void MixerBufferSizesFromScript()
        {
            int length, count;
            AudioSettings.SetDSPBufferSize(16, 4); // below the smallest: 64
            AudioSettings.GetDSPBufferSize(out length, out count);
            Assert.AreEqual(64, length);
            Assert.AreEqual(4, count);
            AudioSettings.SetDSPBufferSize(1024, 4);
            AudioSettings.GetDSPBufferSize(out length, out count);
            Assert.AreEqual(1024, length);
            AudioListener.GetOutputData(16, 0); // a new mixer: its tap starts again
        }

        [Test]
        public void ClipArgumentsAreChecked()
        {
            Assert.Throws<ArgumentException>(() => AudioClip.Create("none", 0, 1, 44100, false, false));
            Assert.Throws<ArgumentException>(() => AudioClip.Create("none", 10, 0, 44100, false, false));
            Assert.Throws<ArgumentException>(() => AudioClip.Create("none", 10, 1, 0, false, false));
            AudioClip clip = Constant(0.5f, 100);
            Assert.Throws<ArgumentException>(() => clip.SetData(new float[10], 100));
            Assert.Throws<ArgumentException>(() => clip.SetData(new float[10], -1));
            Assert.Throws<ArgumentException>(() => clip.SetData(new float[0], 0));
            float[] back = new float[4];
            clip.GetData(back, 2);
            Assert.AreEqual(0.5f, back[3], 1.0f / 32768.0f);
        }

        // What the kit cannot hold is refused with a message (the clip stays empty); a frequency
        // at the top of the int range reads back as given.
        [Test]
        public void ClipsBeyondTheKitsLimitsAreRefusedWithAMessage()
        {
            var refused = new[] {
                new { samples = 536870913, channels = 1, stream = false, error = "bytes of samples are more than a whole clip holds" },
                new { samples = 100, channels = 9999, stream = false, error = "a clip has at most 32 channels, not 9999" },
                new { samples = int.MaxValue, channels = 2, stream = true, error = "bytes of samples are more than a streamed clip holds" },
            };
            foreach (var c in refused)
            {
                NativeLog.BeginCapture();
                AudioClip clip = AudioClip.Create("big", c.samples, c.channels, 44100, false, c.stream);
                NativeLog.EndCapture();
                Assert.AreEqual(1, NativeLog.ErrorCount(), c.error);
                StringAssert.Contains(c.error, NativeLog.Error(0));
                Assert.AreEqual(0, clip.samples);
                Assert.AreEqual(0, clip.channels);
                Object.DestroyImmediate(clip);
            }
            AudioClip fast = AudioClip.Create("f", 100, 1, int.MaxValue, false, false);
            Assert.AreEqual(int.MaxValue, fast.frequency);
            Assert.AreEqual(100, fast.samples);
            Object.DestroyImmediate(fast);
        }

        [Test]
        public void AStreamedScriptClipIsReadOnTheStreamThreadAndAThrowingReaderStopsIt()
        {
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            int readerThread = mainThread;
            int reads = 0;
            AudioClip clip = AudioClip.Create("read", 44100, 1, 44100, false, true, data =>
            {
                readerThread = Thread.CurrentThread.ManagedThreadId;
                Interlocked.Increment(ref reads);
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.125f;
            });
            m_Made.Add(clip);
            AudioSource source = Source("reader", clip);
            source.Play();
            Heard();
            Assert.AreEqual(0.125f, Heard(), 1e-4f);
            Assert.Greater(reads, 0);
            Assert.AreNotEqual(mainThread, readerThread);
            source.Stop();

            int throws = 0;
            AudioClip failing = AudioClip.Create("fails", 44100, 1, 44100, false, true, data =>
            {
                Interlocked.Increment(ref throws);
                throw new InvalidOperationException("the reader fails");
            });
            m_Made.Add(failing);
            AudioSource second = Source("failing reader", failing);
            second.Play();
            for (int i = 0; i < 30; ++i) // far more than the stream holds ahead
                Heard();
            Assert.AreEqual(1, throws); // asked once, never again
            Assert.AreEqual(0.0f, Heard(), 1e-6f);
        }

        [Test]
        public void AClipPlayedAtAPositionWhileTimeStandsStillGoesOnceItHasPlayed()
        {
            NativePlayer.Begin();
            try
            {
                Time.timeScale = 0.0f;
                AudioSource.PlayClipAtPosition(Constant(0.5f, 4410), new Vector3(1.0f, 2.0f, 3.0f));
                NativePlayer.Step(2);
                GameObject played = GameObject.Find("One shot audio");
                Assert.IsNotNull(played);
                m_Made.Add(played);
                NativeAudio.Mix(8820);
                NativePlayer.Step(2);
                Assert.IsTrue(played == null);
            }
            finally
            {
                NativePlayer.End();
            }
        }
    }
}
