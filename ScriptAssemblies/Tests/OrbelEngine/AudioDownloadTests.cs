using System;
using System.IO;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Clips made from downloads served by the test's own HTTP server on 127.0.0.1.
    [TestFixture]
    public class AudioDownloadTests : LocalServerFixture
    {
        [SetUp]
        public void StartAudio()
        {
            NativeAudio.Start();
        }

        // A mono 16-bit PCM WAV file of the samples.
        static byte[] Wav(short[] samples, int rate)
        {
            MemoryStream stream = new MemoryStream();
            BinaryWriter writer = new BinaryWriter(stream);
            writer.Write(new[] { (byte)'R', (byte)'I', (byte)'F', (byte)'F' });
            writer.Write(36 + samples.Length * 2);
            writer.Write(new[] { (byte)'W', (byte)'A', (byte)'V', (byte)'E', (byte)'f', (byte)'m', (byte)'t', (byte)' ' });
            writer.Write(16);
            writer.Write((short)1);
            writer.Write((short)1);
            writer.Write(rate);
            writer.Write(rate * 2);
            writer.Write((short)2);
            writer.Write((short)16);
            writer.Write(new[] { (byte)'d', (byte)'a', (byte)'t', (byte)'a' });
            writer.Write(samples.Length * 2);
            foreach (short sample in samples)
                writer.Write(sample);
            writer.Flush();
            return stream.ToArray();
        }

        [Test]
        public void AWavDownloadBecomesAClipOfItsSamples()
        {
            short[] samples = new short[2205];
            for (int i = 0; i < samples.Length; ++i)
                samples[i] = (short)(i % 2 == 0 ? 16384 : -8192);
            m_Server.Answer("/tone.wav", "Content-Type: audio/wav\r\n", Wav(samples, 22050));
            WWW www = Finish(new WWW(m_Server.Url("/tone.wav")));
            AudioClip clip = www.GetAudioClip(false, false);
            Assert.IsNotNull(clip);
            for (int i = 0; i < 100 && !clip.isReadyToPlay; ++i)
                NativeAudio.Mix(64);
            Assert.IsTrue(clip.isReadyToPlay);
            Assert.AreEqual(22050, clip.frequency);
            Assert.AreEqual(1, clip.channels);
            Assert.AreEqual(2205, clip.samples);
            Assert.AreEqual(0.1f, clip.length, 1e-4f);
            float[] data = new float[2];
            clip.GetData(data, 10);
            Assert.AreEqual(0.5f, data[0], 1e-4f);
            Assert.AreEqual(-0.25f, data[1], 1e-4f);
            Object.DestroyImmediate(clip);
        }

        [Test]
        public void BytesThatAreNoSoundGiveNoOggVorbisClip()
        {
            byte[] noise = new byte[256];
            for (int i = 0; i < noise.Length; ++i)
                noise[i] = (byte)(i * 37);
            m_Server.Answer("/noise.ogg", "Content-Type: audio/ogg\r\n", noise);
            WWW www = Finish(new WWW(m_Server.Url("/noise.ogg")));
            Assert.IsTrue(www.oggVorbis == null);
        }
    }
}
