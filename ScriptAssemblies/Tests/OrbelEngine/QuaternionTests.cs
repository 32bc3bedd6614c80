using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    [TestFixture]
    public class QuaternionTests
    {
        static readonly Vector3[] Eulers = {
            new Vector3(0f, 90f, 0f), new Vector3(90f, 0f, 0f), new Vector3(30f, 45f, 60f),
            new Vector3(-10f, 200f, 5f), new Vector3(80f, -35f, 170f), new Vector3(12f, 0f, -77f) };

        [Test]
        public void ManagedRotationMatchesTheEngine()
        {
            Vector3[] points = { new Vector3(0f, 0f, 1f), new Vector3(1f, -2f, 0.5f), new Vector3(-3f, 4f, 7f) };
            foreach (Vector3 euler in Eulers)
            {
                Quaternion q = Quaternion.Euler(euler);
                for (int i = 0; i < points.Length; i++)
                {
                    Vector3 managed = q * points[i];
                    Vector3 engine;
                    NativeMath.RotateVector(ref q, ref points[i], out engine);
                    MathAssert.AreClose(engine, managed, 1e-4f, "engine quaternion " + euler);
                    Vector3 radians = euler * 0.0174532924f;
                    NativeMath.EulerMatrixRotate(ref radians, ref points[i], out engine);
                    MathAssert.AreClose(engine, managed, 5e-4f, "Ry Rx Rz " + euler);
                }
            }
        }

        [Test]
        public void EulerAxesFollowTheConventions()
        {
            MathAssert.AreClose(new Vector3(1f, 0f, 0f), Quaternion.Euler(0f, 90f, 0f) * Vector3.forward, 1e-6f, "yaw");
            MathAssert.AreClose(new Vector3(0f, -1f, 0f), Quaternion.Euler(90f, 0f, 0f) * Vector3.forward, 1e-6f, "pitch");
            MathAssert.AreClose(new Vector3(0f, 1f, 0f), Quaternion.Euler(0f, 0f, 90f) * Vector3.right, 1e-6f, "roll");
            // z applies first, then x, then y.
            Quaternion composed = Quaternion.Euler(0f, 40f, 0f) * Quaternion.Euler(25f, 0f, 0f) * Quaternion.Euler(0f, 0f, 70f);
            MathAssert.AreClose(composed, Quaternion.Euler(25f, 40f, 70f), 1e-6f, "order");
        }

        [Test]
        public void EulerAnglesRoundTripModulo360()
        {
            foreach (Vector3 euler in Eulers)
            {
                if (Mathf.Abs(Mathf.DeltaAngle(0f, euler.x)) > 85f)
                    continue;
                Vector3 back = Quaternion.Euler(euler).eulerAngles;
                for (int i = 0; i < 3; i++)
                {
                    Assert.GreaterOrEqual(back[i], -0.01f, euler + " in range");
                    Assert.Less(back[i], 360f, euler + " in range");
                    Assert.AreEqual(0f, Mathf.DeltaAngle(euler[i], back[i]), 1e-2f, euler + " component " + i);
                }
            }
            MathAssert.AreClose(new Vector3(350f, 0f, 0f), Quaternion.Euler(-10f, 0f, 0f).eulerAngles, 1e-3f, "negative pitch");
            MathAssert.AreClose(new Vector3(6.10865f, 0f, 0f), Quaternion.Euler(-10f, 0f, 0f).ToEulerRad(), 1e-5f, "radians");

            Vector3 gimbal = Quaternion.Euler(90f, 0f, 30f).eulerAngles;
            Assert.AreEqual(90f, gimbal.x, 1e-3f);
            Assert.AreEqual(0f, gimbal.z);
            Assert.AreEqual(0f, Mathf.DeltaAngle(330f, gimbal.y), 1e-2f);
            MathAssert.AreClose(Vector3.zero, Quaternion.identity.eulerAngles, 0f, "identity");

            Quaternion set = Quaternion.identity;
            set.eulerAngles = new Vector3(30f, 45f, 60f);
            MathAssert.AreClose(Quaternion.Euler(30f, 45f, 60f), set, 0f, "setter");
            MathAssert.AreClose(Quaternion.FromEulerRad(0.5f, 1f, 1.5f), Quaternion.Euler(new Vector3(0.5f, 1f, 1.5f) * 57.29578f), 1e-6f, "radian form");
        }

        [Test]
        public void AxisAngleConstructionAndExtraction()
        {
            Assert.IsTrue(Quaternion.identity.Equals(Quaternion.AngleAxis(90f, Vector3.zero)));
            MathAssert.AreClose(Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f)), Quaternion.AngleAxis(90f, new Vector3(0f, 2f, 0f)), 1e-7f, "length");
            MathAssert.AreClose(Quaternion.AngleAxis(90f, Vector3.up), Quaternion.AxisAngle(Vector3.up, Mathf.Acos(0f) * 1f), 1e-6f, "radians");
            Quaternion q = Quaternion.AngleAxis(120f, new Vector3(1f, 1f, 0f));
            float angle;
            Vector3 axis;
            q.ToAngleAxis(out angle, out axis);
            Assert.AreEqual(120f, angle, 1e-3f);
            MathAssert.AreClose(new Vector3(0.70710677f, 0.70710677f, 0f), axis, 1e-5f, "axis");
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            Assert.AreEqual(0f, angle);
            Assert.IsTrue(Vector3.right.Equals(axis));
        }

        [Test]
        public void FromToAndLookRotations()
        {
            Quaternion half = Quaternion.FromToRotation(new Vector3(1f, 0f, 0f), new Vector3(-1f, 0f, 0f));
            MathAssert.AreClose(new Vector3(0f, 1f, 0f), new Vector3(Mathf.Abs(half.x), Mathf.Abs(half.y), Mathf.Abs(half.z)), 1e-6f, "half turn axis");
            Assert.AreEqual(0f, half.w, 1e-6f);
            Assert.IsTrue(Quaternion.identity.Equals(Quaternion.FromToRotation(Vector3.zero, Vector3.up)));
            MathAssert.AreClose(new Vector3(0f, 0f, 5f), Quaternion.FromToRotation(new Vector3(3f, 4f, 0f), Vector3.forward) * new Vector3(3f, 4f, 0f),
                     1e-5f, "from to");

            Quaternion look = Quaternion.LookRotation(new Vector3(1f, 0f, 1f));
            MathAssert.AreClose(new Vector3(0.70710677f, 0f, 0.70710677f), look * Vector3.forward, 1e-6f, "forward");
            MathAssert.AreClose(Vector3.up, look * Vector3.up, 1e-6f, "up");
            Quaternion fallback = Quaternion.LookRotation(Vector3.up, Vector3.up);
            MathAssert.AreClose(Quaternion.FromToRotation(Vector3.forward, Vector3.up), fallback, 1e-6f, "parallel up");
            Assert.IsTrue(Quaternion.identity.Equals(Quaternion.LookRotation(Vector3.zero)));
        }

        [Test]
        public void InterpolationTakesTheShortArcAndClamps()
        {
            Quaternion a = Quaternion.identity, b = Quaternion.Euler(0f, 90f, 0f);
            MathAssert.AreClose(Quaternion.Euler(0f, 45f, 0f), Quaternion.Slerp(a, b, 0.5f), 1e-6f, "slerp");
            MathAssert.AreClose(Quaternion.Slerp(a, b, 1f), Quaternion.Slerp(a, b, 2f), 0f, "clamped");
            MathAssert.AreClose(Quaternion.Slerp(a, b, 0f), Quaternion.Slerp(a, b, -1f), 0f, "clamped below");
            MathAssert.AreClose(Quaternion.Euler(0f, 135f, 0f), Quaternion.UnclampedSlerp(a, b, 1.5f), 1e-5f, "unclamped");
            Quaternion lerp = Quaternion.Lerp(a, new Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f);
            MathAssert.AreClose(Quaternion.Euler(0f, 45f, 0f), lerp, 1e-6f, "short arc");

            MathAssert.AreClose(b, Quaternion.RotateTowards(a, b, 1000f), 1e-6f, "all the way");
            Assert.IsTrue(Quaternion.identity.Equals(Quaternion.RotateTowards(Quaternion.identity, Quaternion.identity, 10f)));
            Assert.AreEqual(30f, Quaternion.Angle(a, Quaternion.RotateTowards(a, b, 30f)), 1e-2f);
        }

        [Test]
        public void ComparisonsUseTheDotProduct()
        {
            Quaternion a = Quaternion.Euler(10f, 20f, 30f);
            Quaternion negated = new Quaternion(-a.x, -a.y, -a.z, -a.w);
            Assert.IsFalse(a == negated);
            Assert.IsTrue(a != negated);
            Assert.AreEqual(0f, Quaternion.Angle(a, negated), 0.1f);
            Quaternion nan = new Quaternion(float.NaN, 0f, 0f, 1f);
            Quaternion same = nan;
            Assert.IsFalse(nan == same);
            Assert.IsFalse(nan != same);
            Assert.IsTrue(nan.Equals(nan));
            Assert.IsTrue(Quaternion.identity * a == a);
            MathAssert.AreClose(new Vector3(1f, 2f, 3f), Quaternion.identity * new Vector3(1f, 2f, 3f), 0f, "identity");
            Assert.IsTrue(new Quaternion(-1f, -2f, -3f, 4f).Equals(Quaternion.Inverse(new Quaternion(1f, 2f, 3f, 4f))));
            MathAssert.AreClose(Quaternion.identity, a * Quaternion.Inverse(a), 1e-6f, "inverse");
            int expected = BitConverter.ToInt32(BitConverter.GetBytes(1f), 0) ^ (BitConverter.ToInt32(BitConverter.GetBytes(2f), 0) << 2)
                           ^ (BitConverter.ToInt32(BitConverter.GetBytes(-3f), 0) >> 2) ^ (BitConverter.ToInt32(BitConverter.GetBytes(4f), 0) >> 1);
            Assert.AreEqual(expected, new Quaternion(1f, 2f, -3f, 4f).GetHashCode());
            float ignored;
            Assert.Throws<IndexOutOfRangeException>(() => ignored = a[4]);
            Assert.Throws<IndexOutOfRangeException>(() => a[-1] = 0f);
        }

        [Test]
        public void NativeMatrixAndBoxCalls()
        {
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.Euler(0f, 90f, 0f), new Vector3(2f, 2f, 2f));
            Assert.AreEqual(1f, trs.m03);
            Assert.AreEqual(2f, trs.m13);
            Assert.AreEqual(1f, trs.m33);
            Assert.AreEqual(-2f, trs.m20, 1e-6f);
            Matrix4x4 inverse = Matrix4x4.Inverse(trs);
            Assert.AreEqual(-0.5f, inverse.m02, 1e-6f);
            Assert.AreEqual(1.5f, inverse.m03, 1e-6f);
            Assert.IsFalse(trs.isIdentity);
            Matrix4x4 singular = new Matrix4x4();
            singular.m00 = 1f;
            Matrix4x4 zero;
            Assert.IsFalse(Matrix4x4.Invert(singular, out zero));
            Assert.AreEqual(0f, zero.m00);
            Matrix4x4 identity = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, Vector3.one);
            Assert.IsTrue(identity.isIdentity);
            Matrix4x4 transposed = Matrix4x4.Transpose(trs);
            Assert.AreEqual(trs.m03, transposed.m30);
            Matrix4x4 ortho = Matrix4x4.Ortho(-2f, 2f, -1f, 1f, 0f, 10f);
            Assert.AreEqual(0.5f, ortho.m00);
            Assert.AreEqual(-1f, ortho.m23);
            Matrix4x4 perspective = Matrix4x4.Perspective(90f, 2f, 1f, 3f);
            Assert.AreEqual(0.5f, perspective.m00, 1e-6f);
            Assert.AreEqual(-1f, perspective.m32);
            Assert.AreEqual(-3f, perspective.m23, 1e-6f);

            Bounds box = new Bounds(new Vector3(0f, 0f, 0f), new Vector3(2f, 2f, 2f));
            Assert.IsTrue(box.Contains(new Vector3(1f, 0f, 0f)));
            Assert.IsFalse(box.Contains(new Vector3(1.01f, 0f, 0f)));
            Assert.AreEqual(0f, box.SqrDistance(new Vector3(0.5f, 0.5f, 0f)));
            Assert.AreEqual(8f, box.SqrDistance(new Vector3(3f, -3f, 0f)), 1e-6f);
            float distance;
            Assert.IsTrue(box.IntersectRay(new Ray(new Vector3(-5f, 0f, 0f), Vector3.right), out distance));
            Assert.AreEqual(4f, distance, 1e-6f);
            Assert.IsTrue(box.IntersectRay(new Ray(Vector3.zero, Vector3.up), out distance));
            Assert.AreEqual(-1f, distance, 1e-6f);
            Assert.IsFalse(box.IntersectRay(new Ray(new Vector3(-5f, 0f, 0f), Vector3.left), out distance));
        }
    }
}
