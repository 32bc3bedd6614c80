using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The microphones over the kit's scripted sound inputs, recorded in lock-step with the clock
    // the audio tests step.
    [TestFixture]
    public class MicrophoneTests
    {
        [SetUp]
        public void StartAudio()
        {
            NativeAudio.Start();
            NativeApplication.ResetUserAuthorization(3);
        }

        // New inputs, listed once as a script would: names are looked up in the last listing.
        static void Inputs(string inputs)
        {
            NativeAudio.SetInputs(inputs);
            string[] listed = Microphone.devices;
            Assert.IsNotNull(listed);
        }

        [TearDown]
        public void NoInputs()
        {
            foreach (string device in Microphone.devices)
                Microphone.End(device);
            NativeAudio.SetInputs("");
            NativeApplication.ResetUserAuthorization(3);
        }

        // Inputs as the kit lists them -> the names scripts see.
        public static readonly object[] kDeviceNames =
        {
            new object[] { "", new string[0] },
            new object[] { "Mic", new[] { "Mic" } },
            new object[] { "Mic;Mic;Mic", new[] { "Mic", "Mic 1", "Mic 2" } },
            // A name made unique must not meet a later driver's own name.
            new object[] { "Mic;Mic 1;Mic", new[] { "Mic", "Mic 1", "Mic 2" } },
            new object[] { "Mic 1;Mic;Mic", new[] { "Mic 1", "Mic", "Mic 2" } },
            new object[] { "A;B;A", new[] { "A", "B", "A 1" } },
        };

        [TestCaseSource("kDeviceNames")]
        public void DeviceNamesAreMadeUnique(string inputs, string[] expected)
        {
            NativeAudio.SetInputs(inputs);
            CollectionAssert.AreEqual(expected, Microphone.devices);
        }

        [Test]
        public void LongDeviceNamesAreCutTo255Bytes()
        {
            NativeAudio.SetInputs(new string('m', 400));
            Assert.AreEqual(new string('m', 255), Microphone.devices[0]);
        }

        // Argument errors: (length, frequency) -> the error logged; no clip either way.
        public static readonly object[] kStartErrors =
        {
            new object[] { 0, 44100, "Length of the recording must be greater than zero (0)" },
            new object[] { -3, 44100, "Length of the recording must be greater than zero (0)" },
            new object[] { 1, 0, "Frequency must be greater than zero (0)" },
            new object[] { 1, -8000, "Frequency must be greater than zero (0)" },
            new object[] { 0, 0, "Length of the recording must be greater than zero (0)" },
            // More bytes than a sound can hold: refused by the kit's length, nothing allocated.
            new object[] { 100000, 100000, "Failed to create sound clip for recording" },
            // 2 GiB or more, though within the kit's 32-bit length: more than one block holds.
            new object[] { 1, int.MaxValue, "Failed to create sound clip for recording" },
            new object[] { 44739, 48000, "Failed to create sound clip for recording" },
        };

        [TestCaseSource("kStartErrors")]
        public void StartRefusesBadArguments(int lengthSec, int frequency, string error)
        {
            Inputs("Mic");
            NativeLog.BeginCapture();
            AudioClip clip = Microphone.Start("Mic", true, lengthSec, frequency);
            NativeLog.EndCapture();
            Assert.IsNull(clip);
            Assert.AreEqual(1, NativeLog.ErrorCount());
            StringAssert.Contains(error, NativeLog.Error(0));
            Assert.IsFalse(Microphone.IsRecording("Mic"));
        }

        // Which device a name records from: the second input is the one that records a tone, so
        // a name that reaches it hears sound, one that reaches the first (silent) input does not.
        public static readonly object[] kDeviceChoice =
        {
            new object[] { "Tone", true },
            new object[] { "Quiet", false },
            new object[] { "", false },
            new object[] { null, false },
            new object[] { "No such device", false },
        };

        [TestCaseSource("kDeviceChoice")]
        public void StartRecordsFromTheNamedDeviceElseTheFirst(string name, bool hearsTone)
        {
            Inputs("Quiet:silence;Tone:tone");
            AudioClip clip = Microphone.Start(name, true, 1, 8000);
            Assert.IsNotNull(clip);
            Assert.AreEqual("Microphone", clip.name);
            Assert.AreEqual(8000, clip.samples);
            Assert.AreEqual(8000, clip.frequency);
            Assert.AreEqual(1, clip.channels);
            Assert.IsTrue(Microphone.IsRecording(hearsTone ? "Tone" : "Quiet"));
            Assert.IsFalse(Microphone.IsRecording(hearsTone ? "Quiet" : "Tone"));
            NativeAudio.Mix(4410); // a tenth of a second: 800 samples at 8000 Hz
            Assert.AreEqual(800, Microphone.GetPosition(name));
            float[] data = new float[800];
            clip.GetData(data, 0);
            float peak = 0.0f;
            foreach (float sample in data)
                peak = Mathf.Max(peak, Mathf.Abs(sample));
            if (hearsTone)
                Assert.AreEqual(0.5f, peak, 0.01f);
            else
                Assert.AreEqual(0.0f, peak);
            Microphone.End(name);
            Assert.IsFalse(Microphone.IsRecording(name));
            Object.DestroyImmediate(clip);
        }

        [Test]
        public void ALoopingRecordingWrapsAndAOneShotEnds()
        {
            Inputs("Mic:tone");
            AudioClip clip = Microphone.Start("Mic", true, 1, 8000);
            NativeAudio.Mix(44100 + 4410);
            Assert.AreEqual(800, Microphone.GetPosition("Mic"));
            Assert.IsTrue(Microphone.IsRecording("Mic"));
            Object.DestroyImmediate(clip);
            clip = Microphone.Start("Mic", false, 1, 8000);
            NativeAudio.Mix(44100 + 4410);
            Assert.IsFalse(Microphone.IsRecording("Mic"));
            Object.DestroyImmediate(clip);
        }

        [Test]
        public void CapsComeFromTheDevice()
        {
            Inputs("Mic:tone:22050");
            int minimum, maximum;
            Microphone.GetDeviceCaps("Mic", out minimum, out maximum);
            Assert.AreEqual(8000, minimum);
            Assert.AreEqual(22050, maximum);
        }

        [Test]
        public void WithoutAuthorisationNothingIsListedOrRecorded()
        {
            Inputs("Mic:tone");
            NativeApplication.ResetUserAuthorization(1);
            Assert.AreEqual(0, Microphone.devices.Length);
            Assert.IsNull(Microphone.Start("Mic", true, 1, 8000));
            Assert.IsFalse(Microphone.IsRecording("Mic"));
            Assert.AreEqual(0, Microphone.GetPosition("Mic"));
        }

        [Test]
        public void ADeviceVanishingEndsTheRecordingAndKeepsTheClip()
        {
            Inputs("Mic:tone");
            AudioClip clip = Microphone.Start("Mic", true, 1, 8000);
            NativeAudio.Mix(4410);
            NativeAudio.SetInputs("");
            NativeAudio.Mix(4410);
            Assert.IsFalse(Microphone.IsRecording("Mic"));
            float[] data = new float[100];
            clip.GetData(data, 0);
            Assert.AreNotEqual(0.0f, data[5]);
            Object.DestroyImmediate(clip);
        }

        // In a window the microphones are the sound card's capture devices (SDL's disk driver reads
        // this capture from a file): a known pattern is recorded and read back from the clip.
        [Test]
        public void TheSoundCardsCaptureIsReadBackFromTheClip()
        {
            const int kRate = 8000;
            float[] pattern = new float[2 * kRate];
            string file = System.IO.Path.Combine(System.IO.Path.GetTempPath(),
                                                 "orbel-capture-" + System.Diagnostics.Process.GetCurrentProcess().Id + ".raw");
            using (var writer = new System.IO.BinaryWriter(System.IO.File.Create(file)))
                for (int i = 0; i < pattern.Length; ++i)
                {
                    pattern[i] = (i * 37 % 256 - 128) / 128.0f;
                    writer.Write(pattern[i]);
                }
            try
            {
                NativeAudio.SetSoundCardInputs(file);
                string[] devices = Microphone.devices;
                Assert.AreEqual(1, devices.Length, "the disk driver's one capture device");
                AudioClip clip = Microphone.Start(devices[0], false, 1, kRate);
                Assert.IsNotNull(clip);
                // The driver reads at the rate's pace: a second of samples, then the one-shot ends.
                for (int i = 0; i < 6000 && Microphone.IsRecording(devices[0]); ++i)
                    System.Threading.Thread.Sleep(10);
                Assert.IsFalse(Microphone.IsRecording(devices[0]));
                float[] data = new float[kRate];
                clip.GetData(data, 0);
                int mismatches = 0;
                for (int i = 0; i < kRate; ++i)
                    if (Mathf.Abs(data[i] - pattern[i]) > 1.0f / 32768.0f)
                        ++mismatches;
                Assert.AreEqual(0, mismatches, "the file's samples, in order, from its first");
                Object.DestroyImmediate(clip);
            }
            finally
            {
                System.IO.File.Delete(file);
            }
        }
    }
}
