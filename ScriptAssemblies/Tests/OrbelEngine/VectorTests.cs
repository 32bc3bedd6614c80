using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class VectorTests
    {
        [Test]
        public void IndexersRefuseOutOfRangeComponents()
        {
            Vector3 v = new Vector3(1f, 2f);
            Assert.AreEqual(0f, v.z);
            v[2] = 5f;
            Assert.AreEqual(5f, v[2]);
            float ignored;
            Assert.Throws<IndexOutOfRangeException>(() => ignored = v[3]);
            Assert.Throws<IndexOutOfRangeException>(() => ignored = v[-1]);
            Assert.Throws<IndexOutOfRangeException>(() => v[3] = 1f);
            Vector2 w = new Vector2(1f, 2f);
            Assert.AreEqual(2f, w[1]);
            Assert.Throws<IndexOutOfRangeException>(() => ignored = w[2]);
            Assert.Throws<IndexOutOfRangeException>(() => w[-1] = 1f);
        }

        [Test]
        public void EqualityUsesTheSquaredDistanceAndEqualsIsExact()
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(a == new Vector3(1.000009f, 2f, 3f));
            Assert.IsFalse(new Vector3(0f, 0f, 0f) == new Vector3(0.00001f, 0f, 0f));
            Assert.IsTrue(new Vector3(0f, 0f, 0f) != new Vector3(0.00001f, 0f, 0f));

            Vector3 nan = new Vector3(float.NaN, 0f, 0f);
            Vector3 same = nan;
            Assert.IsFalse(nan == same);
            Assert.IsFalse(nan != same);
            Assert.IsTrue(nan.Equals(nan));
            Assert.IsFalse(a.Equals(new Vector3(1.000009f, 2f, 3f)));
            Assert.IsFalse(a.Equals(null));
            Assert.IsFalse(a.Equals(new Vector2(1f, 2f)));

            Vector3 zero = new Vector3(0f, 0f, 0f), negativeZero = new Vector3(-0f, 0f, 0f);
            Assert.IsTrue(zero.Equals(negativeZero));
            Assert.AreNotEqual(zero.GetHashCode(), negativeZero.GetHashCode());

            Vector2 nan2 = new Vector2(float.NaN, 1f);
            Vector2 same2 = nan2;
            Assert.IsFalse(nan2 == same2);
            Assert.IsFalse(nan2 != same2);
            Assert.IsTrue(nan2.Equals(nan2));
        }

        [Test]
        public void HashCodesMixTheComponentBits()
        {
            Vector3 v = new Vector3(1f, 2f, -3f);
            int expected = BitConverter.ToInt32(BitConverter.GetBytes(1f), 0)
                           ^ (BitConverter.ToInt32(BitConverter.GetBytes(2f), 0) << 2)
                           ^ (BitConverter.ToInt32(BitConverter.GetBytes(-3f), 0) >> 2);
            Assert.AreEqual(expected, v.GetHashCode());
            Vector2 w = new Vector2(-1f, 2f);
            Assert.AreEqual(BitConverter.ToInt32(BitConverter.GetBytes(-1f), 0)
                            ^ (BitConverter.ToInt32(BitConverter.GetBytes(2f), 0) << 2), w.GetHashCode());
        }

        [Test]
        public void NormalisationThresholdIsStrict()
        {
            Assert.AreEqual(Vector3.zero, new Vector3(0.00001f, 0f, 0f).normalized);
            Assert.IsTrue(new Vector3(1f, 0f, 0f).Equals(new Vector3(0.0000101f, 0f, 0f).normalized));
            Assert.IsTrue(Vector3.zero.Equals(new Vector3(float.NaN, 0f, 0f).normalized));
            Assert.IsTrue(Vector2.zero.Equals(new Vector2(0.00001f, 0f).normalized));
            Vector3 v = new Vector3(0f, 3f, 4f);
            v.Normalize();
            MathAssert.AreClose(new Vector3(0f, 0.6f, 0.8f), v, 1e-6f, "in place");
        }

        [Test]
        public void AnglesAreUnsignedDegrees()
        {
            Assert.AreEqual(90f, Vector2.Angle(new Vector2(1f, 0f), new Vector2(0f, 1f)), 1e-4f);
            Assert.AreEqual(90f, Vector2.Angle(new Vector2(1f, 0f), new Vector2(0f, -1f)), 1e-4f);
            Vector3 a = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(90f, Vector3.Angle(new Vector3(1f, 0f, 0f), Vector3.zero), 1e-4f);
            Assert.AreEqual(0f, Vector3.Angle(a, a), 0.1f);
            Assert.AreEqual(180f, Vector3.Angle(a, -a), 0.1f);
            Assert.AreEqual(Mathf.Acos(0f), Vector3.AngleInRadians(Vector3.up, Vector3.right), 1e-6f);
        }

        [Test]
        public void ConversionsDropAndAddTheThirdComponent()
        {
            Vector2 flat = new Vector2(3f, 4f);
            Vector3 deep = flat;
            Assert.IsTrue(new Vector3(3f, 4f, 0f).Equals(deep));
            Vector2 back = deep;
            Assert.IsTrue(flat.Equals(back));
            Vector2 dropped = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(new Vector2(1f, 2f).Equals(dropped));
        }

        [Test]
        public void MovementAndClampsFollowTheLength()
        {
            Vector2 c = Vector2.ClampMagnitude(new Vector2(3f, 4f), 1f);
            Assert.AreEqual(0.6f, c.x, 1e-6f);
            Assert.AreEqual(0.8f, c.y, 1e-6f);
            Assert.IsTrue(new Vector2(3f, 0f).Equals(Vector2.MoveTowards(Vector2.zero, new Vector2(10f, 0f), 3f)));
            Assert.IsTrue(new Vector2(10f, 0f).Equals(Vector2.MoveTowards(Vector2.zero, new Vector2(10f, 0f), 20f)));

            MathAssert.AreClose(new Vector3(1.2f, 1.6f, 0f), Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 2f), 1e-6f, "clamp");
            Assert.IsTrue(new Vector3(3f, 4f, 0f).Equals(Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 5f)));
            Vector3 start = new Vector3(1f, 1f, 1f), end = new Vector3(1f, 1f, 4f);
            Assert.IsTrue(end.Equals(Vector3.MoveTowards(start, end, 3f)));
            Assert.IsTrue(start.Equals(Vector3.MoveTowards(start, end, 0f)));
            MathAssert.AreClose(new Vector3(1f, 1f, 0f), Vector3.MoveTowards(start, end, -1f), 1e-6f, "away");
            Assert.IsTrue(end.Equals(Vector3.Lerp(start, end, 2f)));
            Assert.IsTrue(start.Equals(Vector3.Lerp(start, end, -1f)));
        }

        [Test]
        public void ProjectionsAndReflections()
        {
            MathAssert.AreClose(new Vector3(1f, 0f, 0f), Vector3.Reject(Vector3.up, new Vector3(1f, 1f, 0f)), 1e-6f, "reject");
            MathAssert.AreClose(new Vector3(0f, 1f, 0f), Vector3.Project(new Vector3(1f, 1f, 0f), new Vector3(0f, 3f, 0f)), 1e-6f, "project");
            Assert.IsTrue(Vector3.zero.Equals(Vector3.Project(new Vector3(1f, 1f, 0f), new Vector3(1e-20f, 0f, 0f))));
            MathAssert.AreClose(new Vector3(1f, 1f, 0f), Vector3.Reflect(new Vector3(1f, -1f, 0f), Vector3.up), 1e-6f, "reflect");
            MathAssert.AreClose(new Vector3(-3f, 6f, -3f), Vector3.Cross(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f)), 0f, "cross");
            Assert.AreEqual(32f, Vector3.Dot(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f)));
            Assert.AreEqual(5f, Vector3.Distance(new Vector3(1f, 0f, 0f), new Vector3(4f, 4f, 0f)));
        }

        [Test]
        public void SmoothDampWithoutTimeKeepsTheState()
        {
            Vector3 velocity = new Vector3(1f, 2f, 3f);
            Vector3 current = new Vector3(0f, 0f, 0f);
            Vector3 result = Vector3.SmoothDamp(current, new Vector3(5f, 0f, 0f), ref velocity, 0.3f, float.PositiveInfinity, 0f);
            Assert.IsTrue(current.Equals(result));
            Assert.IsTrue(new Vector3(1f, 2f, 3f).Equals(velocity));

            velocity = Vector3.zero;
            Vector3 position = Vector3.zero, goal = new Vector3(3f, -4f, 0f);
            for (int i = 0; i < 300; i++)
                position = Vector3.SmoothDamp(position, goal, ref velocity, 0.2f, float.PositiveInfinity, 0.02f);
            MathAssert.AreClose(goal, position, 1e-3f, "settled");
        }

        [Test]
        public void NativeSlerpInterpolatesDirectionAndLength()
        {
            Vector3 s = Vector3.Slerp(new Vector3(1f, 0f, 0f), new Vector3(0f, 2f, 0f), 0.5f);
            Assert.AreEqual(1.5f, s.magnitude, 1e-5f);
            Assert.AreEqual(45f, Vector3.Angle(s, Vector3.right), 1e-3f);
            Vector3 a = new Vector3(0f, 0f, 2f);
            Vector3 half = Vector3.Slerp(a, -a, 0.5f);
            Assert.AreEqual(90f, Vector3.Angle(half, a), 1e-3f);
            Assert.AreEqual(2f, half.magnitude, 1e-5f);
            Vector3 b = new Vector3(0f, 3f, 1f);
            Assert.IsTrue(Vector3.Slerp(a, b, 1f).Equals(Vector3.Slerp(a, b, 2f)));
            Assert.IsTrue(Vector3.Slerp(a, b, 0f).Equals(Vector3.Slerp(a, b, -1f)));
        }

        [Test]
        public void NativeRotateTowardsAndOrthoNormalize()
        {
            Vector3 r = Vector3.RotateTowards(new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f), Mathf.Atan(1f), 0f);
            Assert.AreEqual(1f, r.magnitude, 1e-5f);
            Assert.AreEqual(45f, Vector3.Angle(r, Vector3.right), 1e-3f);
            MathAssert.AreClose(new Vector3(1.5f, 0f, 0f), Vector3.RotateTowards(new Vector3(1f, 0f, 0f), new Vector3(2f, 0f, 0f), 1f, 0.5f),
                     1e-6f, "linear");

            Vector3 a = Vector3.zero, b = new Vector3(0f, 5f, 0f);
            Vector3.OrthoNormalize(ref a, ref b);
            Assert.IsTrue(new Vector3(1f, 0f, 0f).Equals(a));
            MathAssert.AreClose(new Vector3(0f, 1f, 0f), b, 1e-6f, "b");

            a = new Vector3(0f, 0f, 2f);
            b = new Vector3(0f, 0f, 7f);
            Vector3 c = new Vector3(1f, 1f, 1f);
            Vector3.OrthoNormalize(ref a, ref b, ref c);
            MathAssert.AreClose(new Vector3(0f, 0f, 1f), a, 1e-6f, "normal");
            Assert.AreEqual(0f, Vector3.Dot(a, b), 1e-6f);
            Assert.AreEqual(1f, b.magnitude, 1e-6f);
            Assert.AreEqual(0f, Vector3.Dot(a, c), 1e-6f);
            Assert.AreEqual(0f, Vector3.Dot(b, c), 1e-6f);
            Assert.AreEqual(1f, c.magnitude, 1e-6f);
        }

        [Test]
        public void ValueTypesShareTheEngineLayout()
        {
            Type[] types = { typeof(Vector2), typeof(Vector3), typeof(Quaternion), typeof(Matrix4x4), typeof(Bounds), typeof(Ray),
                             typeof(Vector4), typeof(Color), typeof(Color32), typeof(Rect), typeof(Plane) };
            string[][] fields = {
                new[] { "x", "y" }, new[] { "x", "y", "z" }, new[] { "x", "y", "z", "w" }, new[] { "m00" },
                new[] { "m_Center", "m_Extents" }, new[] { "m_Origin", "m_Direction" }, new[] { "x", "y", "z", "w" },
                new[] { "r", "g", "b", "a" }, new[] { "r", "g", "b", "a" }, new[] { "m_XMin", "m_YMin", "m_Width", "m_Height" },
                new[] { "m_Normal", "m_Distance" } };
            for (int t = 0; t < types.Length; t++)
            {
                Assert.AreEqual(NativeMath.SizeOf(t), System.Runtime.InteropServices.Marshal.SizeOf(types[t]), types[t].Name);
                for (int f = 0; f < fields[t].Length; f++)
                    Assert.AreEqual(NativeMath.OffsetOf(t, f),
                                    (int)System.Runtime.InteropServices.Marshal.OffsetOf(types[t], fields[t][f]),
                                    types[t].Name + "." + fields[t][f]);
            }

            Vector2 v2;
            NativeMath.FillVector2(out v2);
            Assert.IsTrue(new Vector2(1f, 2f).Equals(v2));
            Vector3 v3;
            NativeMath.FillVector3(out v3);
            Assert.IsTrue(new Vector3(1f, 2f, 3f).Equals(v3));
            Quaternion q;
            NativeMath.FillQuaternion(out q);
            Assert.IsTrue(new Quaternion(1f, 2f, 3f, 4f).Equals(q));
        }
    }
}
