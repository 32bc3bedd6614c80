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
