using System;
using NUnit.Framework;
using OrbelEngine;

namespace OrbelEngine.Tests
{
    // The float's bit pattern, taken independently of the engine's own helper.
    static class Bits
    {
        public static int Of(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0); }
    }

    [TestFixture]
    public class Vector4Tests
    {
        [Test]
        public void IndexerMapsFourComponentsAndRefusesOthers()
        {
            Vector4 v = new Vector4(1f, 2f, 3f);
            Assert.AreEqual(0f, v.w);
            v[3] = 7f;
            Assert.AreEqual(7f, v.w);
            float ignored;
            Assert.Throws<IndexOutOfRangeException>(() => ignored = v[4]);
            Assert.Throws<IndexOutOfRangeException>(() => ignored = v[-1]);
            Assert.Throws<IndexOutOfRangeException>(() => v[4] = 1f);
            Assert.IsTrue(new Vector4(1f, 2f, 0f, 0f).Equals(new Vector4(1f, 2f)));
        }

        // Squared distances about 2.3e-11 and 1.003e-10 around the threshold 9.99999944e-11.
        [TestCase(4.000005f, true)]
        [TestCase(4.00001f, false)]
        public void EqualityComparesTheSquaredDistance(float w, bool equal)
        {
            Vector4 a = new Vector4(1f, 2f, 3f, 4f), b = new Vector4(1f, 2f, 3f, w);
            Assert.AreEqual(equal, a == b);
            Assert.AreEqual(!equal, a != b);
            Assert.IsFalse(a.Equals(b), "Equals is exact");
        }

        [Test]
        public void NaNIsNeitherEqualNorUnequalButEqualsItsCopy()
        {
            Vector4 nan = new Vector4(0f, float.NaN, 0f, 0f), copy = nan;
            Assert.IsFalse(nan == copy);
            Assert.IsFalse(nan != copy);
            Assert.IsTrue(nan.Equals((object)copy));
            Assert.IsTrue(new Vector4(0f, 0f, 0f, 0f).Equals(new Vector4(-0f, 0f, 0f, 0f)));
            Assert.IsFalse(nan.Equals(null));
            Assert.IsFalse(nan.Equals(new Vector3(0f, 0f, 0f)));
        }

        [Test]
        public void HashMixesTheFourComponentsWithArithmeticShifts()
        {
            Vector4 v = new Vector4(-1f, 2f, -3f, -4f);
            int expected = Bits.Of(-1f) ^ (Bits.Of(2f) << 2) ^ (Bits.Of(-3f) >> 2) ^ (Bits.Of(-4f) >> 1);
            Assert.AreEqual(expected, v.GetHashCode());
        }

        [Test]
        public void NormalisationMovementAndProjection()
        {
            Assert.IsTrue(Vector4.zero.Equals(Vector4.Normalize(new Vector4(0.000005f, 0f, 0f, 0f))));
            Assert.IsTrue(new Vector4(0f, 0f, 0f, 1f).Equals(new Vector4(0f, 0f, 0f, 2f).normalized));
            Assert.IsTrue(Vector4.zero.Equals(new Vector4(float.NaN, 0f, 0f, 0f).normalized));
            Vector4 target = new Vector4(10f, 0f, 0f, 0f);
            Assert.IsTrue(new Vector4(3f, 0f, 0f, 0f).Equals(Vector4.MoveTowards(Vector4.zero, target, 3f)));
            Assert.IsTrue(target.Equals(Vector4.MoveTowards(Vector4.zero, target, 20f)));
            Vector4 projected = Vector4.Project(new Vector4(1f, 2f, 3f, 4f), Vector4.zero);
            for (int i = 0; i < 4; i++)
                Assert.IsNaN(projected[i]);
            Assert.IsTrue(new Vector4(0f, 2f, 0f, 0f).Equals(Vector4.Project(new Vector4(1f, 2f, 3f, 4f), new Vector4(0f, 5f, 0f, 0f))));
            Assert.IsTrue(new Vector4(5f, 5f, 5f, 5f).Equals(Vector4.Lerp(Vector4.zero, new Vector4(5f, 5f, 5f, 5f), 3f)));
            Assert.AreEqual(30f, Vector4.Dot(new Vector4(1f, 2f, 3f, 4f), new Vector4(1f, 2f, 3f, 4f)));
        }

        [Test]
        public void ConversionsDropOrAddComponentsAsZero()
        {
            Vector4 fromThree = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(new Vector4(1f, 2f, 3f, 0f).Equals(fromThree));
            Vector4 fromTwo = new Vector2(1f, 2f);
            Assert.IsTrue(new Vector4(1f, 2f, 0f, 0f).Equals(fromTwo));
            Vector3 three = new Vector4(1f, 2f, 3f, 4f);
            Assert.IsTrue(new Vector3(1f, 2f, 3f).Equals(three));
            Vector2 two = new Vector4(1f, 2f, 3f, 4f);
            Assert.IsTrue(new Vector2(1f, 2f).Equals(two));
        }

        [Test]
        public void TextListsTheComponentsInOrder()
        {
            Vector4 v = new Vector4(1f, 2.5f, -3f, 4f);
            Assert.AreEqual("(1.0, 2.5, -3.0, 4.0)", v.ToString());
            Assert.AreEqual("(1.00, 2.50, -3.00, 4.00)", v.ToString("F2"));
        }
    }

    // Vectors too long to square in float: the squared length is taken in double.
    [TestFixture]
    public class LongVectorTests
    {
        const float kAngle = 53.1301f; // acos(0.6) in degrees

        [Test]
        public void Vector3KeepsItsLengthAndDirection()
        {
            Vector3 v = new Vector3(3e19f, 4e19f, 0f);
            Assert.AreEqual(5e19f, v.magnitude, 5e19f * 1e-6f);
            Assert.AreEqual(5e19f, Vector3.Magnitude(v), 5e19f * 1e-6f);
            Assert.AreEqual(5e19f, Vector3.Distance(v, Vector3.zero), 5e19f * 1e-6f);
            MathAssert.AreClose(new Vector3(0.6f, 0.8f, 0f), v.normalized, 1e-6f, "normalized");
            Vector3 inPlace = v;
            inPlace.Normalize();
            MathAssert.AreClose(new Vector3(0.6f, 0.8f, 0f), inPlace, 1e-6f, "Normalize");
            MathAssert.AreClose(new Vector3(0.6f, 0.8f, 0f), Vector3.ClampMagnitude(v, 1f), 1e-6f, "ClampMagnitude");
            MathAssert.AreClose(new Vector3(3f, 4f, 0f), Vector3.MoveTowards(Vector3.zero, v, 5f), 1e-5f, "MoveTowards");
            Assert.AreEqual(kAngle, Vector3.Angle(v, Vector3.right), 1e-3f);
        }

        [Test]
        public void Vector2AndVector4KeepTheirLengthAndDirection()
        {
            Vector2 v = new Vector2(3e19f, 4e19f);
            Assert.AreEqual(5e19f, v.magnitude, 5e19f * 1e-6f);
            Assert.AreEqual(5e19f, Vector2.Distance(v, Vector2.zero), 5e19f * 1e-6f);
            Assert.AreEqual(0.6f, v.normalized.x, 1e-6f);
            Assert.AreEqual(0.8f, Vector2.ClampMagnitude(v, 1f).y, 1e-6f);
            Assert.AreEqual(4f, Vector2.MoveTowards(Vector2.zero, v, 5f).y, 1e-5f);
            Assert.AreEqual(kAngle, Vector2.Angle(v, Vector2.right), 1e-3f);

            Vector4 w = new Vector4(3e19f, 0f, 4e19f, 0f);
            Assert.AreEqual(5e19f, w.magnitude, 5e19f * 1e-6f);
            Assert.AreEqual(0.8f, w.normalized.z, 1e-6f);
            Assert.AreEqual(4f, Vector4.MoveTowards(Vector4.zero, w, 5f).z, 1e-5f);
        }
    }

    [TestFixture]
    public class ColorTests
    {
        // Clamped, then truncated toward zero: 0.5 gives 127, 0.999 gives 254.
        [TestCase(1.5f, -0.5f, 0.5f, 1f, (byte)255, (byte)0, (byte)127, (byte)255)]
        [TestCase(0.999f, 1f, 0f, 0.2f, (byte)254, (byte)255, (byte)0, (byte)51)]
        public void Color32OfAColor(float r, float g, float b, float a, byte er, byte eg, byte eb, byte ea)
        {
            Color32 c = new Color(r, g, b, a);
            Assert.AreEqual(new Color32(er, eg, eb, ea), c);
        }

        [Test]
        public void Color32LerpTruncatesAndClampsT()
        {
            Color32 black = new Color32(0, 0, 0, 0), white = new Color32(255, 255, 255, 255);
            Assert.AreEqual(new Color32(127, 127, 127, 127), Color32.Lerp(black, white, 0.5f));
            Assert.AreEqual(new Color32(127, 127, 127, 127), Color32.Lerp(white, black, 0.5f), "the difference is signed");
            Assert.AreEqual(Color32.Lerp(black, white, 1f), Color32.Lerp(black, white, 2f));
            Assert.AreEqual(black, Color32.Lerp(black, white, -1f));
            Color back = new Color32(255, 127, 0, 51);
            Assert.IsTrue(new Color(1f, 127f / 255f, 0f, 0.2f).Equals(back));
        }

        [Test]
        public void ArithmeticKeepsChannelsOutsideTheUnitRange()
        {
            Assert.IsTrue(new Color(1.25f, 0.5f, 0.5f, 1.25f).Equals(new Color(0.5f, 0.5f, 0.5f, 0.5f) + new Color(0.75f, 0f, 0f, 0.75f)));
            Assert.IsTrue(new Color(-0.5f, 0f, 0f, 0f).Equals(Color.clear - new Color(0.5f, 0f, 0f, 0f)));
            Assert.IsTrue(new Color(2f, 4f, 6f, 8f).Equals(new Color(1f, 2f, 3f, 4f) * 2f));
            Assert.IsTrue(new Color(0.5f, 1f, 1.5f, 4f).Equals(new Color(1f, 2f, 3f, 4f).RGBMultiplied(0.5f)));
            Assert.IsTrue(new Color(1f, 2f, 3f, 2f).Equals(new Color(1f, 2f, 3f, 4f).AlphaMultiplied(0.5f)));
            Assert.IsTrue(new Color(2f, 2f, 0f, 4f).Equals(new Color(1f, 2f, 3f, 4f).RGBMultiplied(new Color(2f, 1f, 0f, 9f))));
            Assert.IsTrue(new Color(1f, 0f, 0f, 1f).Equals(Color.Lerp(Color.black, Color.red, 5f)));
            Assert.AreEqual(1f, new Color(1f, 0f, 0f).a);
            Assert.AreEqual(0f, Color.clear.a);
            Assert.IsTrue(new Color(1f, 235f / 255f, 4f / 255f, 1f).Equals(Color.yellow));
        }

        [Test]
        public void GrayscaleAndColourSpaces()
        {
            Assert.AreEqual(1f, Color.white.grayscale, 1e-6f);
            Assert.AreEqual(0.299f, Color.red.grayscale, 1e-7f);
            Color linear = new Color(0.5f, 0.5f, 0.5f, 0.5f).linear;
            Assert.AreEqual(0.214f, linear.r, 1e-3f);
            Assert.AreEqual(linear.r, linear.b);
            Assert.AreEqual(0.5f, linear.a);
            Assert.AreEqual(0.5f, linear.gamma.g, 1e-4f);
        }

        [Test]
        public void EqualityAndHashAreVector4s()
        {
            Color a = new Color(1f, 2f, 3f, 4f);
            Assert.IsTrue(a == new Color(1f, 2f, 3f, 4.000005f));
            Assert.IsFalse(a.Equals(new Color(1f, 2f, 3f, 4.000005f)));
            Color nan = new Color(float.NaN, 0f, 0f, 0f), copy = nan;
            Assert.IsFalse(nan == copy);
            Assert.IsFalse(nan != copy);
            Assert.IsTrue(nan.Equals((object)copy));
            Assert.IsFalse(a.Equals(new Vector4(1f, 2f, 3f, 4f)));
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 4f).GetHashCode(), a.GetHashCode());
            Assert.IsTrue(new Color32(1, 2, 3, 4).Equals(new Color32(1, 2, 3, 4)), "the runtime's value equality");
            float ignored;
            Assert.Throws<IndexOutOfRangeException>(() => ignored = a[4]);
            Assert.Throws<IndexOutOfRangeException>(() => a[-1] = 0f);
            a[2] = 9f;
            Assert.AreEqual(9f, a.b);
        }

        [Test]
        public void TextListsTheChannelsInOrder()
        {
            Assert.AreEqual("RGBA(1, 2, 3, 4)", new Color32(1, 2, 3, 4).ToString());
            Assert.AreEqual("RGBA(01, 02, 03, 04)", new Color32(1, 2, 3, 4).ToString("D2"));
            Assert.AreEqual("RGBA(1.0, 0.5, 0.0, 1.0)", new Color(1f, 0.5f, 0f, 1f).ToString("F1"));
            Assert.AreEqual("RGBA(1.000, 0.500, 0.000, 1.000)", new Color(1f, 0.5f, 0f, 1f).ToString());
        }
    }

    [TestFixture]
    public class RectTests
    {
        // Half-open: the left and top edges are inside, the right and bottom edges and NaN are not.
        [TestCase(0f, 0f, true)]
        [TestCase(9.99f, 5f, true)]
        [TestCase(10f, 5f, false)]
        [TestCase(5f, 10f, false)]
        [TestCase(float.NaN, 5f, false)]
        public void ContainsIsHalfOpen(float x, float y, bool inside)
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Assert.AreEqual(inside, r.Contains(new Vector2(x, y)));
            Assert.AreEqual(inside, r.Contains(new Vector3(x, y, 99f)));
            Assert.AreEqual(inside, r.Contains(new Vector3(x, y, 0f), true));
        }

        // A negative width turns the x axis round with allowInverse; without it nothing is inside.
        [TestCase(10f, 5f, false, true)]
        [TestCase(0f, 5f, false, false)]
        [TestCase(5f, 5f, false, true)]
        public void ContainsAllowsInverseRectangles(float x, float y, bool plain, bool inverse)
        {
            Rect r = new Rect(10f, 0f, -10f, 10f);
            Assert.AreEqual(plain, r.Contains(new Vector3(x, y, 0f)));
            Assert.AreEqual(inverse, r.Contains(new Vector3(x, y, 0f), true));
        }

        [Test]
        public void OverlapsIsStrictAndOrdersInverseRectangles()
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Assert.IsFalse(r.Overlaps(new Rect(10f, 0f, 10f, 10f)));
            Assert.IsTrue(r.Overlaps(new Rect(9.9f, 0f, 10f, 10f)));
            Rect inverse = new Rect(15f, 5f, -10f, 2f);
            Assert.IsFalse(r.Overlaps(inverse));
            Assert.IsTrue(r.Overlaps(inverse, true));
            Assert.IsTrue(inverse.Overlaps(r, true));
            Assert.AreEqual(new Rect(6f, 2f, 4f, 6f), Rect.OrderMinMax(new Rect(10f, 8f, -4f, -6f)));
        }

        [Test]
        public void EdgeSettersKeepTheOppositeEdge()
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            r.xMin = 2f;
            Assert.AreEqual(new Rect(2f, 0f, 8f, 10f), r);
            r.xMax = 4f;
            Assert.AreEqual(new Rect(2f, 0f, 2f, 10f), r);
            r.yMin = 4f;
            Assert.AreEqual(new Rect(2f, 4f, 2f, 6f), r);
            r.max = new Vector2(5f, 5f);
            Assert.AreEqual(new Rect(2f, 4f, 3f, 1f), r);
            r.min = new Vector2(0f, 0f);
            Assert.AreEqual(new Rect(0f, 0f, 5f, 5f), r);
            Rect moved = new Rect(5f, 5f, 4f, 2f);
            moved.center = new Vector2(0f, 0f);
            Assert.AreEqual(new Rect(-2f, -1f, 4f, 2f), moved);
            Assert.AreEqual(new Rect(1f, 2f, 3f, 6f), Rect.MinMaxRect(1f, 2f, 4f, 8f));
            Assert.AreEqual(new Vector2(9f, 12f), new Rect(1f, 2f, 8f, 10f).max);
            Assert.AreEqual(12f, new Rect(1f, 2f, 8f, 10f).bottom);
        }

        [Test]
        public void NormalizedPointsClampAndZeroWidthGivesZero()
        {
            Rect r = new Rect(1f, 2f, 4f, 8f);
            Assert.AreEqual(new Vector2(5f, 2f), Rect.NormalizedToPoint(r, new Vector2(2f, -1f)));
            Assert.AreEqual(new Vector2(0.25f, 0.5f), Rect.PointToNormalized(r, new Vector2(2f, 6f)));
            Assert.AreEqual(0f, Rect.PointToNormalized(new Rect(1f, 2f, 0f, 8f), new Vector2(3f, 6f)).x);
        }

        [Test]
        public void NaNFieldsAndTheHashOrder()
        {
            Rect nan = new Rect(0f, float.NaN, 1f, 1f), copy = nan;
            Assert.IsTrue(nan != copy);
            Assert.IsFalse(nan == copy);
            Assert.IsTrue(nan.Equals((object)copy));
            Assert.IsFalse(nan.Equals(null));
            Rect r = new Rect(-1f, 2f, -3f, 4f);
            Assert.AreEqual(Bits.Of(-1f) ^ (Bits.Of(-3f) << 2) ^ (Bits.Of(2f) >> 2) ^ (Bits.Of(4f) >> 1), r.GetHashCode());
            Assert.AreEqual("(x:-1.00, y:2.00, width:-3.00, height:4.00)", r.ToString());
            Assert.AreEqual("(x:-1, y:2, width:-3, height:4)", r.ToString("F0"));
        }
    }

    [TestFixture]
    public class RayAndPlaneTests
    {
        [Test]
        public void RaysNormaliseTheirDirection()
        {
            Ray ray = new Ray(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, 5f));
            Assert.IsTrue(new Vector3(0f, 0f, 1f).Equals(ray.direction));
            Assert.IsTrue(new Vector3(1f, 2f, 5f).Equals(ray.GetPoint(2f)));
            ray.direction = new Vector3(0f, 0f, 0.000001f);
            Assert.IsTrue(Vector3.zero.Equals(ray.direction));
            Assert.AreEqual("Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 0.0)", ray.ToString());
            Ray2D flat = new Ray2D(new Vector2(1f, 1f), new Vector2(3f, 0f));
            Assert.IsTrue(new Vector2(1f, 0f).Equals(flat.direction));
            Assert.IsTrue(new Vector2(3f, 1f).Equals(flat.GetPoint(2f)));
            Assert.AreEqual("Origin: (1.00, 1.00), Dir: (1.00, 0.00)", flat.ToString("F2"));
        }

        [Test]
        public void PlaneDistancesComeFromTheGivenNormal()
        {
            Plane unnormalised = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 2f, 0f));
            Assert.IsTrue(new Vector3(0f, 1f, 0f).Equals(unnormalised.normal));
            Assert.AreEqual(-4f, unnormalised.distance);
            Assert.AreEqual(-2f, new Plane(new Vector3(0f, 1f, 0f), new Vector3(0f, 2f, 0f)).distance);
            Plane threePoints = new Plane(Vector3.zero, new Vector3(1f, 0f, 0f), new Vector3(0f, 0f, 1f));
            Assert.IsTrue(new Vector3(0f, -1f, 0f).Equals(threePoints.normal));
            Assert.AreEqual(0f, threePoints.distance);
            Plane set = new Plane();
            set.SetNormalAndPosition(new Vector3(0f, 2f, 0f), new Vector3(0f, 2f, 0f));
            Assert.AreEqual(-4f, set.distance);
            set.Set3Points(new Vector3(0f, 1f, 0f), new Vector3(1f, 1f, 0f), new Vector3(0f, 1f, 1f));
            Assert.IsTrue(new Vector3(0f, -1f, 0f).Equals(set.normal));
            Assert.AreEqual(1f, set.distance);

            Plane scaled = new Plane(Vector3.up, 0f);
            scaled.normal = new Vector3(0f, 3f, 0f);
            Assert.IsTrue(new Vector3(0f, 3f, 0f).Equals(scaled.normal), "the property does not normalise");
            Assert.AreEqual(6f, scaled.GetDistanceToPoint(new Vector3(5f, 2f, 0f)));
            Assert.AreEqual("OrbelEngine.Plane", scaled.ToString());
        }

        [Test]
        public void SidesCountThePlaneAsTheBack()
        {
            Plane ground = new Plane(Vector3.up, 0f);
            Assert.IsFalse(ground.GetSide(new Vector3(3f, 0f, 0f)));
            Assert.IsTrue(ground.GetSide(new Vector3(3f, 0.5f, 0f)));
            Assert.IsTrue(ground.SameSide(Vector3.zero, new Vector3(1f, 0f, 1f)));
            Assert.IsTrue(ground.SameSide(new Vector3(0f, -1f, 0f), Vector3.zero));
            Assert.IsFalse(ground.SameSide(new Vector3(0f, 1f, 0f), Vector3.zero));
            Assert.IsFalse(ground.SameSide(new Vector3(0f, float.NaN, 0f), Vector3.zero));
        }

        // The plane y = 0: a hit below the origin, a plane behind it, a parallel ray.
        [TestCase(0f, -1f, 0f, true, 5f)]
        [TestCase(0f, 1f, 0f, false, -5f)]
        [TestCase(1f, 0f, 0f, false, 0f)]
        public void RaycastWritesEnterInEveryCase(float dx, float dy, float dz, bool hit, float enter)
        {
            Plane ground = new Plane(Vector3.up, 0f);
            float distance;
            Assert.AreEqual(hit, ground.Raycast(new Ray(new Vector3(0f, 5f, 0f), new Vector3(dx, dy, dz)), out distance));
            Assert.AreEqual(enter, distance);
        }
    }

    [TestFixture]
    public class Matrix4x4Tests
    {
        static Matrix4x4 Counting()
        {
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; i++)
                m[i] = i + 1;
            return m;
        }

        // Only the position row + 4 column is formed.
        [TestCase(1, 2, 9)]
        [TestCase(4, 0, 4)]
        [TestCase(3, 3, 15)]
        [TestCase(-1, 1, 3)]
        public void RowAndColumnAddressThePosition(int row, int column, int position)
        {
            Matrix4x4 m = Counting();
            Assert.AreEqual(m[position], m[row, column]);
            m[row, column] = -7f;
            Assert.AreEqual(-7f, m[position]);
        }

        [Test]
        public void PositionsOutsideTheMatrixRaiseAfterTheWritesThatFit()
        {
            Matrix4x4 m = new Matrix4x4();
            float ignored;
            Assert.Throws<IndexOutOfRangeException>(() => ignored = m[16]);
            Assert.Throws<IndexOutOfRangeException>(() => ignored = m[-1]);
            Assert.Throws<IndexOutOfRangeException>(() => m[0, 4] = 1f);
            Assert.Throws<IndexOutOfRangeException>(() => m.SetRow(4, new Vector4(1f, 2f, 3f, 4f)));
            Assert.AreEqual(1f, m[4]);
            Assert.AreEqual(2f, m[8]);
            Assert.AreEqual(3f, m[12]);
            Assert.Throws<IndexOutOfRangeException>(() => m.GetRow(4));
            Assert.IsTrue(new Vector4(0f, 0f, 0f, 0f).Equals(m.GetRow(1)));
        }

        [Test]
        public void RowsColumnsAndScale()
        {
            Matrix4x4 m = Counting();
            Assert.IsTrue(new Vector4(5f, 6f, 7f, 8f).Equals(m.GetColumn(1)));
            Assert.IsTrue(new Vector4(2f, 6f, 10f, 14f).Equals(m.GetRow(1)));
            m.SetColumn(0, new Vector4(-1f, -2f, -3f, -4f));
            Assert.AreEqual(-3f, m.m20);
            m.SetRow(3, new Vector4(9f, 8f, 7f, 6f));
            Assert.AreEqual(8f, m.m31);
            Assert.IsTrue(new Vector3(2f, 3f, 4f).Equals(Matrix4x4.Scale(new Vector3(2f, 3f, 4f)).MultiplyPoint(new Vector3(1f, 1f, 1f))));
            Assert.IsTrue(Matrix4x4.identity.isIdentity);
            Assert.IsFalse(Matrix4x4.zero.isIdentity);
        }

        [Test]
        public void ProductsMatchTheEngine()
        {
            Matrix4x4 a = Counting(), b = Counting().transpose;
            b.m12 = -3f;
            Matrix4x4 engine;
            NativeMath.Multiply(ref a, ref b, out engine);
            Assert.IsTrue(engine.Equals(a * b), "small integers multiply exactly");
            Assert.IsTrue(a.Equals(Matrix4x4.identity * a));
            Assert.IsTrue(a.Equals(a * Matrix4x4.identity));

            Matrix4x4 r = Matrix4x4.TRS(new Vector3(1f, -2f, 3f), Quaternion.Euler(10f, 20f, 30f), new Vector3(0.5f, 2f, 1.5f));
            Matrix4x4 s = Matrix4x4.Perspective(60f, 1.5f, 0.3f, 100f);
            Matrix4x4 product = r * s, native;
            NativeMath.Multiply(ref r, ref s, out native);
            for (int i = 0; i < 16; i++)
                Assert.AreEqual(native[i], product[i], Math.Abs(native[i]) * 1e-6f + 1e-6f, "element " + i);

            Vector4 v = new Vector4(1f, -1f, 2f, 0.5f);
            Vector4 byHand = new Vector4(1f - 5f + 18f + 6.5f, 2f - 6f + 20f + 7f, 3f - 7f + 22f + 7.5f, 4f - 8f + 24f + 8f);
            Assert.IsTrue(byHand.Equals(Counting() * v));
        }

        [Test]
        public void PointsVectorsAndAZeroBottomRow()
        {
            Vector3 p = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(p.Equals(Matrix4x4.identity.MultiplyPoint3x4(p)));
            Matrix4x4 m = Counting();
            Assert.IsTrue(new Vector3(1f + 10f + 27f + 13f, 2f + 12f + 30f + 14f, 3f + 14f + 33f + 15f).Equals(m.MultiplyPoint3x4(p)));
            Assert.IsTrue(new Vector3(1f + 10f + 27f, 2f + 12f + 30f, 3f + 14f + 33f).Equals(m.MultiplyVector(p)));
            // w = 4 + 16 + 36 + 16 = 72
            MathAssert.AreClose(new Vector3(51f / 72f, 58f / 72f, 65f / 72f), m.MultiplyPoint(p), 1e-6f, "projective");
            m.m30 = m.m31 = m.m32 = m.m33 = 0f;
            Vector3 projected = m.MultiplyPoint(p);
            Assert.IsTrue(float.IsInfinity(projected.x) && float.IsInfinity(projected.y) && float.IsInfinity(projected.z));
            Assert.IsFalse(float.IsInfinity(m.MultiplyPoint3x4(p).x));
        }

        [Test]
        public void EqualityIsApproximateAndEqualsExact()
        {
            Matrix4x4 a = Counting(), b = a;
            b.m21 += 1e-6f;
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            Matrix4x4 nan = a;
            nan.m33 = float.NaN;
            Matrix4x4 copy = nan;
            Assert.IsFalse(nan == copy);
            Assert.IsTrue(nan != copy, "the negation of ==");
            Assert.IsTrue(nan.Equals((object)copy));
            Assert.IsFalse(a.Equals(null));
            int expected = a.GetColumn(0).GetHashCode() ^ (a.GetColumn(1).GetHashCode() << 2) ^
                           (a.GetColumn(2).GetHashCode() >> 2) ^ (a.GetColumn(3).GetHashCode() >> 1);
            Assert.AreEqual(expected, a.GetHashCode());
        }

        [Test]
        public void TextRunsByRows()
        {
            string[] values = Matrix4x4.identity.ToString("F0").Split(new[] { '\t', '\n' }, StringSplitOptions.RemoveEmptyEntries);
            Assert.AreEqual(16, values.Length);
            Assert.AreEqual("0", values[3], "the fourth value is m03");
            Assert.AreEqual("1", values[5], "the sixth is m11");
            string[] counting = Counting().ToString().Split(new[] { '\t', '\n' }, StringSplitOptions.RemoveEmptyEntries);
            Assert.AreEqual("5.00000", counting[1], "m01");
            Assert.AreEqual("2.00000", counting[4], "m10");
        }
    }

    [TestFixture]
    public class BoundsTests
    {
        [Test]
        public void CornersAreDerivedAndNotReordered()
        {
            Bounds b = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 4f, 6f));
            Assert.IsTrue(new Vector3(1f, 2f, 3f).Equals(b.extents));
            Assert.IsTrue(Vector3.zero.Equals(b.min));
            Assert.IsTrue(new Vector3(2f, 4f, 6f).Equals(b.max));
            b.min = new Vector3(5f, 0f, 0f);
            Assert.IsTrue(new Vector3(3.5f, 2f, 3f).Equals(b.center));
            Assert.IsTrue(new Vector3(-1.5f, 2f, 3f).Equals(b.extents));
            Assert.IsTrue(new Vector3(2f, 4f, 6f).Equals(b.max));
            b.size = new Vector3(2f, 2f, 2f);
            Assert.IsTrue(new Vector3(1f, 1f, 1f).Equals(b.extents));
        }

        // Unit boxes touching at x = 0.5 intersect; apart, or with NaN, they do not.
        [TestCase(1f, true)]
        [TestCase(1.01f, false)]
        [TestCase(-1f, true)]
        [TestCase(float.NaN, false)]
        public void IntersectsIsInclusive(float x, bool intersects)
        {
            Bounds a = new Bounds(Vector3.zero, Vector3.one), b = new Bounds(new Vector3(x, 0f, 0f), Vector3.one);
            Assert.AreEqual(intersects, a.Intersects(b));
            Assert.AreEqual(intersects, b.Intersects(a));
        }

        [Test]
        public void GrowingKeepsTheCentre()
        {
            Bounds b = new Bounds(Vector3.zero, new Vector3(1f, 1f, 1f));
            b.Expand(2f);
            Assert.IsTrue(new Vector3(3f, 3f, 3f).Equals(b.size));
            Assert.IsTrue(Vector3.zero.Equals(b.center));
            b.Expand(new Vector3(-4f, 0f, 2f));
            Assert.IsTrue(new Vector3(-1f, 3f, 5f).Equals(b.size));

            Bounds box = new Bounds(Vector3.zero, new Vector3(2f, 2f, 2f));
            box.Encapsulate(new Vector3(10f, 0f, 0f));
            Assert.IsTrue(new Vector3(-1f, -1f, -1f).Equals(box.min));
            Assert.IsTrue(new Vector3(10f, 1f, 1f).Equals(box.max));
            box.Encapsulate(new Bounds(new Vector3(0f, -5f, 0f), new Vector3(2f, 2f, 2f)));
            Assert.IsTrue(new Vector3(-1f, -6f, -1f).Equals(box.min));
            Assert.IsTrue(new Vector3(10f, 1f, 1f).Equals(box.max));
        }

        [Test]
        public void EqualityHashTextAndNativeQueries()
        {
            Bounds a = new Bounds(Vector3.zero, Vector3.one), b = new Bounds(new Vector3(1e-6f, 0f, 0f), Vector3.one);
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsFalse(a.Equals(b));
            Assert.IsTrue(a.Equals((object)new Bounds(Vector3.zero, Vector3.one)));
            Assert.IsFalse(a.Equals(Vector3.zero));
            Assert.AreEqual(a.center.GetHashCode() ^ (a.extents.GetHashCode() << 2), a.GetHashCode());
            Assert.AreEqual("Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)", a.ToString());
            Assert.AreEqual("Center: (0, 0, 0), Extents: (1, 1, 1)", new Bounds(Vector3.zero, new Vector3(2f, 2f, 2f)).ToString("F0"));

            Assert.IsTrue(a.Contains(new Vector3(0.5f, 0f, 0f)));
            Assert.IsFalse(a.Contains(new Vector3(0.6f, 0f, 0f)));
            Assert.AreEqual(1f, a.SqrDistance(new Vector3(1.5f, 0f, 0f)), 1e-6f);
            foreach (Vector3 origin in new[] { new Vector3(-5f, 0f, 0f), new Vector3(-5f, 3f, 0f) })
            {
                Ray ray = new Ray(origin, Vector3.right);
                float distance;
                Assert.AreEqual(a.IntersectRay(ray, out distance), a.IntersectRay(ray), origin.ToString());
            }
        }
    }
}
