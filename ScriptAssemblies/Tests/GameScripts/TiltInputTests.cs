using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace GameScripts.Tests
{
    // The tilt input turns its object by ten degrees per unit of the smoothed reading.
    [TestFixture]
    public class TiltInputTests : FreshGame
    {
        static float Signed(float degrees) { return degrees > 180f ? degrees - 360f : degrees; }

        [Test]
        public void TheFilterAdvancesTwiceAFrame()
        {
            Assert.AreEqual("", NativeInput.Play("frame 0 accel 0.5 0.25 -1\nframe 1 accel 0 0 -1\n"));
            GameObject tilted = Make("Tilted");
            tilted.AddComponent<TiltInput>();
            NativePlayer.Step(1);
            // The filter starts at the first reading, so the first frame shows it whole.
            Vector3 first = tilted.transform.eulerAngles;
            Assert.AreEqual(2.5f, Signed(first.x), 1e-3f);
            Assert.AreEqual(-5f, Signed(first.z), 1e-3f);

            // Then each step keeps 59/60 of the last value on the way to (0, 0, -1): the y step
            // comes first, the x step second.
            NativePlayer.Step(1);
            Vector3 second = tilted.transform.eulerAngles;
            float keep = 59f / 60f;
            Assert.AreEqual(10f * 0.25f * keep, Signed(second.x), 1e-3f);
            Assert.AreEqual(-10f * 0.5f * keep * keep, Signed(second.z), 1e-3f);
        }
    }
}
