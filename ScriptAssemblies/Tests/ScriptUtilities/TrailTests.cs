using NUnit.Framework;
using OrbelEngine;
using OrbelEngine.Tests;

namespace ScriptUtilities.Tests
{
    [TestFixture]
    public class TrailTests : UtilitiesScene
    {
        // A strip facing +z, half a unit wide all along, of capacity 4.
        ProbeTrail FlatTrail()
        {
            ProbeTrail trail = MakeTrail<ProbeTrail>("Trail", Flat("Trail", Color.white));
            trail.appearance.fixedFacing = true;
            trail.appearance.facingDirection = new Vector3(0, 0, 2);
            trail.appearance.widthOverAge = new AnimationCurve(new Keyframe(0, 0.5f), new Keyframe(1, 0.5f));
            trail.pointCapacity = 4;
            trail.ResetTrails(true);
            return trail;
        }

        [Test]
        public void FewerThanTwoLivePointsLeaveTheMeshEmpty()
        {
            ProbeTrail trail = FlatTrail();
            trail.Add(new Vector3(0, 0, 0));
            trail.Build(trail.Current);
            Assert.AreEqual(0, trail.Current.mesh.vertexCount);
            Assert.AreEqual(1, trail.Current.livePointCount);
            trail.Add(new Vector3(1, 0, 0));
            trail.Build(trail.Current);
            Assert.AreEqual(8, trail.Current.mesh.vertexCount, "two vertices a point of the capacity");
            trail.Current.points[0].age = 1.5f;
            trail.Build(trail.Current);
            Assert.AreEqual(0, trail.Current.mesh.vertexCount, "an expired point does not count");
        }

        [Test]
        public void AStripRunsItsEdgesAcrossThePathAndItsTextureAlongIt()
        {
            ProbeTrail trail = FlatTrail();
            foreach (float x in new[] { 0.0f, 3.0f, 6.0f })
                trail.Add(new Vector3(x, 0, 0));
            Assert.AreEqual(new[] { 0.0f, 3.0f, 6.0f }, new[] { trail.Current.points[0].PathLength, trail.Current.points[1].PathLength,
                                                               trail.Current.points[2].PathLength });
            Assert.AreEqual(new[] { 0, 1, 2 }, new[] { trail.Current.points[0].sequence, trail.Current.points[1].sequence,
                                                       trail.Current.points[2].sequence });
            trail.Build(trail.Current);
            Mesh mesh = trail.Current.mesh;
            Vector3[] vertices = mesh.vertices;
            // The side is the path (+x) crossed with the facing (+z): -y, half a unit each way.
            for (int i = 0; i < 3; ++i)
            {
                Close(new Vector3(3 * i, -0.5f, 0), vertices[2 * i], 1e-5f, "first edge of point " + i);
                Close(new Vector3(3 * i, 0.5f, 0), vertices[2 * i + 1], 1e-5f, "second edge of point " + i);
            }
            Close(vertices[5], vertices[6], 1e-6f, "the spare tail collapses onto the last vertex");
            Close(vertices[5], vertices[7], 1e-6f, "the spare tail collapses onto the last vertex");
            Vector2[] uv = mesh.uv;
            Assert.AreEqual(new[] { 0.0f, 1.0f / 6, 4.0f / 6, 5.0f / 6 }, new[] { uv[0].x, uv[1].x, uv[4].x, uv[5].x }, "u by vertex slot");
            Assert.AreEqual(new[] { 0.0f, 1.0f }, new[] { uv[0].y, uv[1].y });
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3 }, Slice(mesh.triangles, 0, 12), "the strip's triangles");
            CollectionAssert.AreEqual(new[] { 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3 }, Slice(mesh.triangles, 12, 12), "the degenerate tail");

            trail.appearance.textureRepeatLength = 2;
            trail.Build(trail.Current);
            uv = trail.Current.mesh.uv;
            Assert.AreEqual(new[] { 1.5f, 1.5f, 3.0f }, new[] { uv[2].x, uv[3].x, uv[4].x }, "u = path length / repeat length");
        }

        static int[] Slice(int[] items, int start, int count)
        {
            var part = new int[count];
            System.Array.Copy(items, start, part, 0, count);
            return part;
        }

        [Test]
        public void APointAtTheEndOfItsLifeIsNotCountedButStillWritten()
        {
            ProbeTrail trail = FlatTrail();
            foreach (float x in new[] { 0.0f, 1.0f, 2.0f })
                trail.Add(new Vector3(x, 0, 0));
            trail.Current.points[0].age = 1.0f;
            trail.Build(trail.Current);
            Assert.AreEqual(2, trail.Current.livePointCount);
            Vector3[] vertices = trail.Current.mesh.vertices;
            Close(new Vector3(0, -0.5f, 0), vertices[0], 1e-5f, "the point at its lifetime");
            Close(new Vector3(2, 0.5f, 0), vertices[5], 1e-5f, "the newest point");
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 2, 1, 1, 1, 1 }, Slice(trail.Current.mesh.triangles, 0, 9),
                                      "two live points make one quad");
        }

        [Test]
        public void SwitchingEmissionOffKeepsTheRibbonUntilItExpiresAndOnAgainStartsANewStrip()
        {
            DistanceTrail trail = MakeTrail<DistanceTrail>("Distance", Flat("Distance", Color.white));
            Assert.AreEqual(0.1f, trail.minSpacing);
            Transform moved = trail.transform;
            for (int i = 0; i < 5; ++i)
            {
                moved.position += new Vector3(0.2f, 0, 0);
                Frames(1);
            }
            Assert.AreEqual(1, trail.StripCount());
            trail.emitEnabled = false;
            Frames(10);
            Assert.AreEqual(1, trail.StripCount(), "the released ribbon is still drawn");
            trail.emitEnabled = true;
            for (int i = 0; i < 3; ++i)
            {
                moved.position += new Vector3(0.2f, 0, 0);
                Frames(1);
            }
            Assert.AreEqual(2, trail.StripCount(), "the new strip does not join the old one");
            Frames(60);
            Assert.AreEqual(0, trail.StripCount(), "every point expired");

            trail.ResetTrails(false);
            moved.position += new Vector3(1, 0, 0);
            Frames(2);
            Assert.AreEqual(0, trail.StripCount(), "a reset with emission off leaves nothing");
        }

        [Test]
        public void ADistanceTrailAppendsOnceTheTravelReachesItsSpacingWhereTheObjectWas()
        {
            var cases = new[]
            {
                // step per frame, frames, points expected
                new { step = 0.0f, frames = 10, points = 0, what = "a stationary trail" },
                new { step = 0.04f, frames = 2, points = 0, what = "0.08 travelled" },
                new { step = 0.04f, frames = 3, points = 1, what = "0.12 travelled" },
                new { step = 10.0f, frames = 1, points = 1, what = "a jump of 10" },
            };
            foreach (var c in cases)
            {
                DistanceTrail trail = MakeTrail<DistanceTrail>("Distance " + c.what, Flat("Distance", Color.white));
                Transform moved = trail.transform;
                Vector3 before = moved.position;
                for (int i = 0; i < c.frames; ++i)
                {
                    before = moved.position;
                    moved.position += new Vector3(c.step, 0, 0);
                    Frames(1);
                }
                TrailStrip strip = StripOf(trail);
                Assert.AreEqual(c.points, strip.points.Count, c.what);
                if (c.points == 1)
                    Close(before, strip.points[0].position, 1e-5f, c.what + ": the point is where the object was");
            }
        }

        static TrailStrip StripOf(TrailEffectBase trail)
        {
            return (TrailStrip)typeof(TrailEffectBase).GetField("currentStrip", System.Reflection.BindingFlags.NonPublic |
                                                                System.Reflection.BindingFlags.Instance).GetValue(trail);
        }

        [Test]
        public void AStraightStripHasPointsAtItsSpacingAndBothEnds()
        {
            ProbeTrail trail = FlatTrail();
            trail.pointCapacity = 10;
            var cases = new[]
            {
                new { spacing = 5.0f, points = 2 },
                new { spacing = 0.0f, points = 2 },
                new { spacing = -1.0f, points = 2 },
                new { spacing = 1.0f, points = 4 },
            };
            foreach (var c in cases)
            {
                trail.ResetTrails(false);
                trail.SpawnStraightStrip(new Vector3(0, 0, 0), new Vector3(0, 3, 0), c.spacing);
                // The reset released the absent current strip as an empty entry.
                CollectionAssert.AreEqual(new TrailStrip[] { null }, trail.Released.GetRange(0, trail.Released.Count - 1));
                RingBuffer<TrailPoint> points = trail.Released[trail.Released.Count - 1].points;
                Assert.AreEqual(c.points, points.Count, "spacing " + c.spacing);
                Close(Vector3.zero, points[0].position, 1e-6f, "from");
                Close(new Vector3(0, 3, 0), points[c.points - 1].position, 1e-6f, "to");
                Assert.AreEqual(c.points - 1, points[c.points - 1].sequence);
            }
            Frames(1);
            Assert.AreEqual(1, trail.StripCount());
            Frames(55);
            Assert.AreEqual(0, trail.StripCount(), "the strip vanishes as a whole after its lifetime");
        }

        [Test]
        public void ATimedDriftingPointRisesAndDriftsAtItsSpeedsAndTheDefaultsShapeIt()
        {
            DriftingTimedTrail trail = MakeTrail<DriftingTimedTrail>("Timed", Flat("Timed", Color.white));
            Assert.AreEqual(6.0f, trail.appearance.lifetime);
            float[] expected = { 0.0f, 0.1f, 0.2f, 0.2f }, at = { 0.0f, 0.25f, 0.5f, 1.0f };
            for (int i = 0; i < at.Length; ++i)
                Assert.AreEqual(expected[i], trail.appearance.widthOverAge.Evaluate(at[i]), 1e-6f, "half-width at " + at[i]);
            trail.emitInterval = 0.001f;
            Frames(3);
            TrailStrip strip = StripOf(trail);
            Assert.AreEqual(3, strip.points.Count, "an interval below the frame time still appends one point a frame");
            trail.emitEnabled = false;
            var first = (DriftingTrailPoint)strip.points[0];
            Vector3 start = first.position;
            Frames(50);
            Vector3 moved = first.position - start - new Vector3(0, 0.5f, 0) * (50 * kFrame);
            Assert.AreEqual(0.05f * 50 * kFrame, moved.magnitude, 1e-4f);
            Assert.AreEqual(0.05f, first.velocity.magnitude, 1e-5f);
            Assert.Throws<System.InvalidCastException>(() => trail.SpawnStraightStrip(Vector3.zero, Vector3.one, 0.5f));
        }
    }
}
