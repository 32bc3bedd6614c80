using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // Component-wise comparisons of math values within a tolerance.
    public static class MathAssert
    {
        public static void AreClose(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            for (int i = 0; i < 3; i++)
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " [" + i + "]");
        }

        public static void AreClose(Quaternion expected, Quaternion actual, float tolerance, string what)
        {
            for (int i = 0; i < 4; i++)
                Assert.AreEqual(expected[i], actual[i], tolerance, what + " [" + i + "]");
        }
    }
}
