using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The script movie calls of Handheld and iPhoneUtils: what reaches the full-screen movie.
    [TestFixture]
    public class MovieTests
    {
        [SetUp]
        public void SetUp()
        {
            NativeMovies.Begin();
        }

        [TearDown]
        public void TearDown()
        {
            NativeMovies.End();
        }

        [Test]
        public void TheColourReachesTheMovieAsClampedRoundedBytes()
        {
            Assert.IsTrue(Handheld.PlayFullScreenMovie("intro.mp4", new Color(1.2f, -0.5f, 0.5f, 1f), 2, 3));
            Assert.AreEqual("255 0 128 255 0 3 cancel", NativeMovies.Request());
            StringAssert.StartsWith("file://", NativeMovies.RequestURL());
            StringAssert.EndsWith("/Data/Raw/intro.mp4", NativeMovies.RequestURL());
            Assert.AreEqual("1 0", NativeMovies.StopAndPauses(), "paused for the movie, resumed when it went");
        }

        [Test]
        public void TheShorterCallsFillInTheirDefaults()
        {
            Color grey = new Color(0.2f, 0.4f, 0.6f, 0.8f);
            var cases = new[]
            {
                new { play = (Action)(() => Handheld.PlayFullScreenMovie("a.mp4")), request = "0 0 0 255 2 1 nocancel", url = "/Data/Raw/a.mp4" },
                new { play = (Action)(() => Handheld.PlayFullScreenMovie("a.mp4", grey)), request = "51 102 153 204 2 1 nocancel", url = "/Data/Raw/a.mp4" },
                new { play = (Action)(() => Handheld.PlayFullScreenMovie("/b.mp4", grey, 3)), request = "51 102 153 204 0 1 nocancel", url = "/b.mp4" },
                new { play = (Action)(() => iPhoneUtils.PlayMovie("a.mp4", grey)), request = "51 102 153 204 2 1 nocancel", url = "/Data/Raw/a.mp4" },
                new { play = (Action)(() => iPhoneUtils.PlayMovie("a.mp4", grey, 1)), request = "51 102 153 204 1 1 nocancel", url = "/Data/Raw/a.mp4" },
                new { play = (Action)(() => iPhoneUtils.PlayMovieURL("http://example.invalid/m.mp4", grey, 2)), request = "51 102 153 204 0 1 cancel", url = "http://example.invalid/m.mp4" },
                // The file call takes addresses too.
                new { play = (Action)(() => iPhoneUtils.PlayMovie("http://example.invalid/m.mp4", grey, 1, 0)), request = "51 102 153 204 1 0 nocancel", url = "http://example.invalid/m.mp4" },
            };
            foreach (var c in cases)
            {
                c.play();
                Assert.AreEqual(c.request, NativeMovies.Request(), c.url);
                StringAssert.EndsWith(c.url, NativeMovies.RequestURL());
                Assert.AreEqual("1 0", NativeMovies.StopAndPauses(), c.url);
            }
        }

        // The movie's sound on the engine's audio, second by second with its frames: a tone of
        // peak 0.6, silence, a tone of 0.3 (a sine's loudness is its peak over the square root of
        // two); silent again once the movie is stopped, with the game resumed.
        [Test]
        public void AMoviesSoundIsHeardWithItsSecondsUntilItIsStopped()
        {
            NativeMovies.End();
            string url = NativeMovies.BeginWithSound();
            Assert.IsNotEmpty(url, "the test movie was written");
            iPhoneUtils.PlayMovieURL(url, Color.black, 3);
            Assert.AreEqual(url, NativeMovies.RequestURL());
            float[] halves = Array.ConvertAll(NativeMovies.PlayFor(2.5f).Split(' '),
                                              v => float.Parse(v, System.Globalization.CultureInfo.InvariantCulture));
            Assert.AreEqual(5, halves.Length);
            float loud = 0.6f / Mathf.Sqrt(2f);
            Assert.That(halves[0], Is.EqualTo(loud).Within(0.25f * loud), "the first second's tone, from the start");
            Assert.That(halves[1], Is.EqualTo(halves[0]).Within(0.03f * loud));
            Assert.That(halves[2], Is.LessThan(0.02f * loud), "the silent second");
            Assert.That(halves[3], Is.LessThan(0.02f * loud));
            Assert.That(halves[4] / halves[0], Is.EqualTo(0.5f).Within(0.05f), "the third second at half the level");
            Assert.AreEqual("1 0", NativeMovies.StopAndPauses());
            Assert.AreEqual("0.000", NativeMovies.PlayFor(0.5f), "nothing plays once the movie stopped");
        }

        [Test]
        public void PathsThatLeaveTheBundleAndNullPathsPlayNothing()
        {
            Assert.IsTrue(Handheld.PlayFullScreenMovie("../../outside.mp4", Color.black));
            Assert.AreEqual("", NativeMovies.Request());
            Assert.Throws<NullReferenceException>(() => Handheld.PlayFullScreenMovie(null, Color.black));
            Assert.AreEqual("", NativeMovies.StopAndPauses(), "nothing was paused");
        }
    }
}
