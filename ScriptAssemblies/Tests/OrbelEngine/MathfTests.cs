using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class MathfTests
    {
        [Test]
        public void MinMaxKeepTheSecondArgumentForNaN()
        {
            Assert.AreEqual(1f, Mathf.Min(float.NaN, 1f));
            Assert.IsNaN(Mathf.Min(1f, float.NaN));
            Assert.IsNaN(Mathf.Max(1f, float.NaN));
            Assert.AreEqual(1f, Mathf.Max(float.NaN, 1f));
            Assert.AreEqual(0f, Mathf.Min(new float[0]));
            Assert.AreEqual(0, Mathf.Max(new int[0]));
            Assert.AreEqual(7f, Mathf.Max(7f));
            Assert.AreEqual(-2, Mathf.Min(3, -2, 5));
            Assert.AreEqual(5f, Mathf.Max(3f, -2f, 5f, 1f));
            Assert.Throws<NullReferenceException>(() => Mathf.Min((float[])null));
        }

        [Test]
        public void ClampTestsMinFirstAndSignCountsZeroPositive()
        {
            Assert.AreEqual(10f, Mathf.Clamp(5f, 10f, 0f));
            Assert.AreEqual(10, Mathf.Clamp(5, 10, 0));
            Assert.AreEqual(3, Mathf.Clamp(7, 0, 3));
            Assert.IsNaN(Mathf.Clamp01(float.NaN));
            Assert.AreEqual(1f, Mathf.Clamp01(2f));
            Assert.AreEqual(1f, Mathf.Sign(0f));
            Assert.AreEqual(1f, Mathf.Sign(-0f));
            Assert.AreEqual(-1f, Mathf.Sign(float.NaN));
            Assert.Throws<OverflowException>(() => Mathf.Abs(int.MinValue));
        }

        [Test]
        public void RoundingGoesToEven()
        {
            float[] values = { 2.5f, 3.5f, -2.5f, 0.5f, 1.4f };
            float[] rounded = { 2f, 4f, -2f, 0f, 1f };
            for (int i = 0; i < values.Length; i++)
            {
                Assert.AreEqual(rounded[i], Mathf.Round(values[i]), "Round " + values[i]);
                Assert.AreEqual((int)rounded[i], Mathf.RoundToInt(values[i]), "RoundToInt " + values[i]);
            }
            Assert.AreEqual(2f, Mathf.Round(2.5f));
            Assert.AreEqual(-2, Mathf.RoundToInt(-2.5f));
            Assert.AreEqual(-3, Mathf.FloorToInt(-2.5f));
            Assert.AreEqual(-2, Mathf.CeilToInt(-2.5f));
        }

        [Test]
        public void AnglesWrapIntoTheHalfOpenRange()
        {
            Assert.AreEqual(-170f, Mathf.DeltaAngle(0f, 190f));
            Assert.AreEqual(180f, Mathf.DeltaAngle(0f, 180f));
            Assert.AreEqual(0f, Mathf.DeltaAngle(10f, -350f));
            Assert.AreEqual(360f, Mathf.LerpAngle(350f, 10f, 0.5f));
            Assert.AreEqual(365f, Mathf.MoveTowardsAngle(350f, 10f, 15f));
        }

        [Test]
        public void InterpolationClampsAndMovesByTheStep()
        {
            Assert.AreEqual(3f, Mathf.MoveTowards(0f, 10f, 3f));
            Assert.AreEqual(2f, Mathf.MoveTowards(0f, 2f, 3f));
            Assert.AreEqual(-3f, Mathf.MoveTowards(0f, 10f, -3f));
            Assert.AreEqual(10f, Mathf.Lerp(0f, 10f, 2f));
            Assert.AreEqual(0f, Mathf.Lerp(0f, 10f, -1f));
            Assert.AreEqual(0.5f, Mathf.SmoothStep(0f, 1f, 0.5f));
            Assert.AreEqual(0.15625f, Mathf.SmoothStep(0f, 1f, 0.25f));
            Assert.AreEqual(0f, Mathf.InverseLerp(5f, 5f, 7f));
            Assert.AreEqual(0.75f, Mathf.InverseLerp(10f, 0f, 2.5f));
            Assert.AreEqual(0.25f, Mathf.InverseLerp(0f, 10f, 2.5f));
            Assert.AreEqual(1f, Mathf.InverseLerp(0f, 10f, 12f));
            Assert.AreEqual(1f, Mathf.PingPong(3f, 2f));
            Assert.AreEqual(1f, Mathf.PingPong(-1f, 2f));
            Assert.AreEqual(1f, Mathf.Repeat(-1f, 2f));
            Assert.IsNaN(Mathf.Repeat(1f, 0f));
        }

        [Test]
        public void GammaCurvesBelowTheLimitAndKeepsTheSign()
        {
            Assert.AreEqual(-0.25f, Mathf.Gamma(-0.5f, 1f, 2f), 1e-6f);
            Assert.AreEqual(3f, Mathf.Gamma(3f, 1f, 2f));
            Assert.AreEqual(-3f, Mathf.Gamma(-3f, 1f, 2f));
            Assert.IsNaN(Mathf.Gamma(0f, 0f, 2f));
        }

        [Test]
        public void ApproximatelyHasARelativeToleranceAndATinyFloor()
        {
            Assert.IsFalse(Mathf.Approximately(0f, 1e-37f));
            Assert.IsTrue(Mathf.Approximately(0f, 9.0e-38f));
            Assert.IsTrue(Mathf.Approximately(1000000f, 1000000.9f));
            Assert.IsFalse(Mathf.Approximately(1f, 1.00001f));
        }

        [Test]
        public void SmoothDampApproachesWithoutOvershoot()
        {
            float velocity = 0f;
            Assert.AreEqual(5f, Mathf.SmoothDamp(5f, 5f, ref velocity, 0.3f, float.PositiveInfinity, 0.02f));
            Assert.AreEqual(0f, velocity);

            // smoothTime 0 behaves as the smallest smoothing time.
            float v1 = 0f, v2 = 0f;
            Assert.AreEqual(Mathf.SmoothDamp(0f, 10f, ref v1, 0.0001f, 100f, 0.02f),
                            Mathf.SmoothDamp(0f, 10f, ref v2, 0f, 100f, 0.02f));
            Assert.AreEqual(v1, v2);

            float position = 0f;
            velocity = 0f;
            for (int i = 0; i < 200; i++)
            {
                position = Mathf.SmoothDamp(position, 10f, ref velocity, 0.2f, float.PositiveInfinity, 0.02f);
                Assert.LessOrEqual(position, 10f);
            }
            Assert.AreEqual(10f, position, 1e-3f);

            // The speed limit caps each step.
            velocity = 0f;
            float limited = Mathf.SmoothDamp(0f, 100f, ref velocity, 1f, 1f, 0.1f);
            Assert.Less(limited, 0.2f);

            // Angles take the short way round.
            velocity = 0f;
            float angle = Mathf.SmoothDampAngle(350f, 10f, ref velocity, 0.1f, float.PositiveInfinity, 0.05f);
            Assert.Greater(angle, 350f);
        }

        [Test]
        public void SegmentsTouchingAtAnEndIntersect()
        {
            Vector2 result = new Vector2(-1f, -1f);
            Assert.IsTrue(Mathf.LineSegmentIntersection(new Vector2(0f, 0f), new Vector2(1f, 1f),
                                                        new Vector2(1f, 1f), new Vector2(2f, 0f), ref result));
            Assert.AreEqual(1f, result.x, 1e-6f);
            Assert.AreEqual(1f, result.y, 1e-6f);

            result = new Vector2(-1f, -1f);
            Assert.IsFalse(Mathf.LineSegmentIntersection(new Vector2(0f, 0f), new Vector2(1f, 0f),
                                                         new Vector2(2f, -1f), new Vector2(2f, 1f), ref result));
            Assert.IsTrue(Mathf.LineIntersection(new Vector2(0f, 0f), new Vector2(1f, 0f),
                                                 new Vector2(2f, -1f), new Vector2(2f, 1f), ref result));
            Assert.AreEqual(2f, result.x, 1e-6f);
            Assert.AreEqual(0f, result.y, 1e-6f);

            // Parallel lines leave the result alone; so does a segment missed by u.
            result = new Vector2(-1f, -1f);
            Assert.IsFalse(Mathf.LineIntersection(new Vector2(0f, 0f), new Vector2(1f, 0f),
                                                  new Vector2(0f, 1f), new Vector2(1f, 1f), ref result));
            Assert.IsFalse(Mathf.LineSegmentIntersection(new Vector2(0f, 0f), new Vector2(2f, 0f),
                                                         new Vector2(1f, 1f), new Vector2(1f, 3f), ref result));
            Assert.AreEqual(-1f, result.x);
            Assert.AreEqual(-1f, result.y);
        }

        [Test]
        public void NativePowersOfTwo()
        {
            int[] values = { 0, 1, 2, 3, 5, 6, 1024, 1025 };
            int[] next = { 0, 1, 2, 4, 8, 8, 1024, 2048 };
            int[] closest = { 0, 1, 2, 4, 4, 8, 1024, 1024 };
            for (int i = 0; i < values.Length; i++)
            {
                Assert.AreEqual(next[i], Mathf.NextPowerOfTwo(values[i]), "next " + values[i]);
                Assert.AreEqual(closest[i], Mathf.ClosestPowerOfTwo(values[i]), "closest " + values[i]);
            }
            Assert.IsTrue(Mathf.IsPowerOfTwo(0));
            Assert.IsTrue(Mathf.IsPowerOfTwo(64));
            Assert.IsFalse(Mathf.IsPowerOfTwo(6));
        }

        [Test]
        public void NativeColourSpaceCurves()
        {
            Assert.AreEqual(1f, Mathf.GammaToLinearSpace(1f));
            Assert.AreEqual(0.02f / 12.92f, Mathf.GammaToLinearSpace(0.02f), 1e-9f);
            Assert.AreEqual(0.214041f, Mathf.GammaToLinearSpace(0.5f), 1e-5f);
            Assert.AreEqual(1f, Mathf.LinearToGammaSpace(1f), 1e-4f);
            Assert.AreEqual(0f, Mathf.LinearToGammaSpace(-1f));
            Assert.AreEqual(0.002f * 12.92f, Mathf.LinearToGammaSpace(0.002f), 1e-7f);
            Assert.AreEqual(0.5f, Mathf.LinearToGammaSpace(Mathf.GammaToLinearSpace(0.5f)), 1e-3f);
        }

        [Test]
        public void NativePerlinNoiseIsMirroredAndCentredOnTheLattice()
        {
            Assert.AreEqual(0.69f / 1.483f, Mathf.PerlinNoise(3f, 7f), 1e-6f);
            Assert.AreEqual(0.69f / 1.483f, Mathf.PerlinNoise(0f, 0f), 1e-6f);
            float[] xs = { 0.3f, 1.7f, 12.25f, 200.9f };
            foreach (float x in xs)
            {
                Assert.AreEqual(Mathf.PerlinNoise(x, 2.6f), Mathf.PerlinNoise(-x, 2.6f), "x " + x);
                Assert.AreEqual(Mathf.PerlinNoise(x, 2.6f), Mathf.PerlinNoise(x, -2.6f), "y " + x);
            }
            Assert.AreNotEqual(Mathf.PerlinNoise(0.3f, 0.6f), Mathf.PerlinNoise(0.6f, 0.3f));
        }
    }
}
