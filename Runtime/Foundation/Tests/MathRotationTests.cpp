/*
 * Checks rotations across their Euler, matrix and quaternion forms, along with the look, from-to,
 * interpolation and orthonormalising helpers. Most expected values come from an independent
 * axis-angle quaternion or from a vector whose image is known. The degenerate inputs get the
 * closest attention: gimbal lock, opposite or parallel vectors, and zero or huge lengths, where
 * the fallback result is pinned down. Angles are in radians.
 */
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
// The tolerance is absolute and applies to each component, so it suits values around 1 and not
// very large ones.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Sensitive to sign: q and -q are the same rotation but fail here, so callers whose result may
// come out negated must flip it first.
void ExpectNear(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-5F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// The axis must have unit length, or the quaternion won't be a unit one. It serves as a reference
// that doesn't depend on the conversions under test.
Quaternionf AxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle * 0.5F);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5F)};
}
}

TEST(MathRotation, EulerOrderIsZThenXThenY)
{
    // Ry(y) Rx(x) Rz(z): z acts first. Rotating +x by z = 90deg gives +y, then
    // x = 90deg takes +y to +z, then y = 90deg takes +z to +x.
    Quaternionf q = EulerToQuaternion({kPI / 2, kPI / 2, kPI / 2});
    ExpectNear({1, 0, 0}, RotateVectorByQuat(q, {1, 0, 0}));
    // The rightmost factor acts first, which matches the z, x, y order.
    Quaternionf expected = AxisAngle({0, 1, 0}, kPI / 2) * AxisAngle({1, 0, 0}, kPI / 2) * AxisAngle({0, 0, 1}, kPI / 2);
    ExpectNear(expected, q);
    // The matrix and the quaternion rotate the same way.
    Matrix3x3f m;
    QuaternionToMatrix3x3(AxisAngle({0, 0, 1}, 0.3F), m);
    // A positive angle about z turns +x towards +y.
    ExpectNear({std::cos(0.3F), std::sin(0.3F), 0}, m.MultiplyVector3({1, 0, 0}));
}

TEST(MathRotation, QuaternionToEulerCases)
{
    struct Case
    {
        Vector3f euler;
        Vector3f expected;
    };
    // In both gimbal rows z is 0: there y and z turn about the same line, so only their
    // combination can be recovered, and it comes back as y. In the last row -pi/2 is folded to
    // 3pi/2 = 4.712389.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{kPI / 2, 0, 0}, {kPI / 2, 0, 0}},         // gimbal branch, m(1,2) = -1
        {{0, 0, -0.5F}, {0, 0, kTwoPI - 0.5F}},     // folded into [0, 2pi)
        {{0.4F, 1.0F, 2.0F}, {0.4F, 1.0F, 2.0F}},
        {{-kPI / 2, 0.7F, 0}, {4.712389F, 0.7F, 0}}, // other gimbal branch
    };
    for (const Case& c : cases)
        ExpectNear(c.expected, QuaternionToEuler(EulerToQuaternion(c.euler)), 1e-4F);

    Matrix3x3f m;
    QuaternionToMatrix3x3(EulerToQuaternion({kPI / 2, 0, 0}), m);
    Vector3f euler;
    // The return value tells the caller that the angles are not unique; at pi/2 about x it is
    // false, away from it true.
    EXPECT_FALSE(Matrix3x3ToEuler(m, euler));
    QuaternionToMatrix3x3(EulerToQuaternion({0.1F, 0.2F, 0.3F}), m);
    EXPECT_TRUE(Matrix3x3ToEuler(m, euler));
}

TEST(MathRotation, MatrixToQuaternionRoundTripsEveryBranch)
{
    // Trace > 0 and the three largest-diagonal branches.
    const Quaternionf rotations[] = {AxisAngle({0, 0, 1}, 0.5F), AxisAngle({1, 0, 0}, 3.0F),
                                     AxisAngle({0, 1, 0}, 3.0F), AxisAngle({0, 0, 1}, 3.0F),
                                     Normalize(Quaternionf{0.3F, -0.5F, 0.7F, 0.1F})};
    // The trace is 1 + 2 * cos(angle): about 2.76 for the 0.5 turn but -0.98 for the 3.0 turns,
    // where the largest diagonal entry is the one on the rotation axis.
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        Quaternionf back = MatrixToQuaternion(m);
        // The matrix can't tell q from -q, so the result is brought to the same sign before
        // comparing components.
        if (Dot(back, q) < 0)
            back = -back;
        ExpectNear(q, back);
    }
}

TEST(MathRotation, LookRotation)
{
    Matrix3x3f m;
    // Starts from a scale of 5 so that the check can tell an identity written on failure from a
    // matrix left alone.
    m.SetScale({5, 5, 5});
    EXPECT_FALSE(LookRotationToMatrix({0, 1, 0}, {0, 2, 0}, m));  // up parallel to view
    EXPECT_TRUE(m.MultiplyVector3({1, 2, 3}) == (Vector3f{1, 2, 3}));
    m.SetScale({5, 5, 5});
    EXPECT_FALSE(LookRotationToMatrix({0, 0, 0}, {0, 1, 0}, m));
    EXPECT_TRUE(m.MultiplyVector3({1, 2, 3}) == (Vector3f{1, 2, 3}));

    ASSERT_TRUE(LookRotationToMatrix({1, 0, 0}, {0, 1, 0}, m));
    ExpectNear({1, 0, 0}, m.MultiplyVector3({0, 0, 1}));   // +z onto the view
    ExpectNear({0, 0, -1}, m.MultiplyVector3({1, 0, 0}));  // +x along up x forward

    // Unlike the matrix version, a failure here leaves the output as it was.
    Quaternionf q = {9, 9, 9, 9};
    EXPECT_FALSE(LookRotationToQuaternion({0, 0, 0}, {0, 1, 0}, q));
    EXPECT_EQ((Quaternionf{9, 9, 9, 9}), q);
    // A view of length 2 shows that the input needn't be normalised.
    ASSERT_TRUE(LookRotationToQuaternion({0, 0, 2}, {0, 1, 0}, q));
    ExpectNear(Quaternionf::identity(), q);
}

TEST(MathRotation, FromToRotation)
{
    // Opposite vectors have no unique axis; this pair gives a half turn about +y, the quaternion
    // (0, 1, 0, 0), and so the matrix diagonal (-1, 1, -1).
    ExpectNear({0, 1, 0, 0}, FromToRotationQuaternion({1, 0, 0}, {-1, 0, 0}));
    Matrix3x3f m;
    FromToRotationMatrix({1, 0, 0}, {-1, 0, 0}, m);
    const float diag[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(diag[i], m.m_Data[i], 1e-6F) << i;

    // A vector this short counts as zero, and no direction means no rotation.
    EXPECT_EQ(Quaternionf::identity(), FromToRotationQuaternion({1e-6F, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(Quaternionf::identity(), FromToRotationQuaternion({0, 1, 0}, {0, 0, 0}));
    // Only the directions matter: lengths 3 and 0.5 don't scale the result.
    ExpectNear({0, 0, 1}, RotateVectorByQuat(FromToRotationQuaternion({3, 0, 0}, {0, 0, 0.5F}), {1, 0, 0}));
    ExpectNear({0, 0, -1}, RotateVectorByQuat(FromToRotationQuaternion({0, 0, 1}, {0, 0, -1}), {0, 0, 1}));
}

TEST(MathRotation, Slerp)
{
    Quaternionf q = AxisAngle({0, 1, 0}, 0.8F);
    // Both ends are the same rotation. Going the short way round negates one end, so every t gives
    // q back and none passes through zero.
    for (float t : {0.0F, 0.3F, 1.0F})
        ExpectNear(q, QuaternionSlerp(q, -q, t));
    Quaternionf a = Quaternionf::identity();
    Quaternionf b = AxisAngle({0, 0, 1}, 1.0F);
    ExpectNear(AxisAngle({0, 0, 1}, 0.25F), QuaternionSlerp(a, b, 0.25F));
    ExpectNear(AxisAngle({0, 0, 1}, 1.5F), QuaternionSlerp(a, b, 1.5F));  // t not clamped
    // The full angle between the rotations, not the half angle held in the quaternions.
    EXPECT_NEAR(1.0F, QuaternionAngle(a, b), 1e-5F);

    // A dot of exactly 0.95 takes the normalised-lerp branch.
    Quaternionf p = {0, 0, 0, 1};
    Quaternionf r = {0.5F, 0, 0, 0.95F};  // not unit: dot(p, r) = 0.95 exactly
    Quaternionf lerp = Normalize(p + (r - p) * 0.5F);
    // Exact equality holds only if the routine does the same operations in the same order as the
    // line above.
    EXPECT_EQ(lerp, QuaternionSlerp(p, r, 0.5F));
}

TEST(MathRotation, VectorInterpolation)
{
    // Opposite directions have no unique path between them; a half turn about +y takes +x through
    // -z.
    ExpectNear({0, 0, -1}, SlerpVector3({1, 0, 0}, {-1, 0, 0}, 0.5F));
    Vector3f half = SlerpVector3({2, 0, 0}, {0, 4, 0}, 0.5F);
    // Lengths are blended on their own: (2 + 4) / 2 = 3.
    EXPECT_NEAR(3.0F, Magnitude(half), 1e-5F);
    EXPECT_NEAR(half.x, half.y, 1e-5F);  // direction half-way, length interpolated
    // A zero vector has no direction to turn from, so the blend is linear.
    ExpectNear({0.5F, 0, 0}, SlerpVector3({0, 0, 0}, {1, 0, 0}, 0.5F));

    ExpectNear({1, 0, 0}, RotateTowardsVector3({0, 0, 0}, {3, 0, 0}, 1.0F, 1.0F));  // linear like MoveTowards
    ExpectNear(MoveTowardsVector3({0, 0, 0}, {3, 0, 0}, 1.0F), {1, 0, 0});
    // The third argument limits the turn and the fourth the change in length: 0.5 radians round,
    // and from 1 to 1.25 on the way to 2.
    Vector3f turned = RotateTowardsVector3({1, 0, 0}, {0, 2, 0}, 0.5F, 0.25F);
    EXPECT_NEAR(1.25F, Magnitude(turned), 1e-5F);
    EXPECT_NEAR(0.5F, std::atan2(turned.y, turned.x), 1e-5F);
    // Limits larger than what remains end on the target without overshooting.
    ExpectNear({0, 2, 0}, RotateTowardsVector3({1, 0, 0}, {0, 2, 0}, 10.0F, 10.0F));
    ExpectNear({3, 0, 0}, MoveTowardsVector3({1, 0, 0}, {3, 0, 0}, 5.0F));
}

TEST(MathRotation, OrthoNormalisation)
{
    // The choice of perpendicular, sign included, is pinned because the parallel case further down
    // falls back to it.
    ExpectNear({0, 1, 0}, OrthoNormalVector({1, 0, 0}));
    ExpectNear({0, -1, 0}, OrthoNormalVector({0, 0, 1}));

    // A zero first vector is replaced by +x; the second is then only normalised, as it is already
    // perpendicular.
    Vector3f a = {0, 0, 0}, b = {0, 5, 0};
    OrthoNormalizeVectors(a, b);
    EXPECT_EQ((Vector3f{1, 0, 0}), a);
    ExpectNear({0, 1, 0}, b);

    a = {2, 0, 0};
    b = {4, 0, 0};  // parallel: falls back to a perpendicular
    OrthoNormalizeVectors(a, b);
    ExpectNear({0, 1, 0}, b);

    // Removing the y part of (1, 1, 0) leaves +x, and a zero third vector is filled in by the
    // cross product, which is -z here.
    Vector3f c = {0, 0, 0};
    a = {0, 3, 0};
    b = {1, 1, 0};
    OrthoNormalizeVectors3(a, b, c);
    ExpectNear({0, 1, 0}, a);
    ExpectNear({1, 0, 0}, b);
    ExpectNear(Cross(a, b), c);
    // A usable third vector keeps its own side: this one gives +z, although the cross product
    // points to -z.
    c = {1, 1, 7};
    OrthoNormalizeVectors3(a, b, c);
    ExpectNear({0, 0, 1}, c);
}

TEST(MathRotation, NormalizeRobust)
{
    struct Case
    {
        Vector3f v;
        Vector3f unit;
        float factor, magnitude, inverseLength;
    };
    // The magnitude is the largest absolute component, and the factor is 1 over the length after
    // dividing by it. For (3, 4, 0): 4, then (0.75, 1, 0) of length 1.25, so the factor is 0.8 and
    // the inverse length 0.8 / 4 = 0.2. Scaling first is what makes the 1e30 row work, since its
    // squares would overflow a float.
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0.0F, 1.0F, 0.0F},
        {{1e-6F, 0, 0}, {0, 1, 0}, 0.0F, 1.0F, 0.0F},  // every component counts as 0
        {{3, 4, 0}, {0.6F, 0.8F, 0}, 0.8F, 4.0F, 0.2F},
        {{0, 0, -2}, {0, 0, -1}, 1.0F, 2.0F, 0.5F},
        {{1e30F, 1e30F, 0}, {0.70710677F, 0.70710677F, 0}, 0.70710677F, 1e30F, 0.70710677e-30F},
    };
    for (const Case& c : cases)
    {
        float factor = -1, magnitude = -1;
        ExpectNear(c.unit, NormalizeRobust(c.v, factor, magnitude));
        EXPECT_NEAR(c.factor, factor, 1e-6F);
        EXPECT_FLOAT_EQ(c.magnitude, magnitude);
        EXPECT_FLOAT_EQ(c.inverseLength, InverseLengthRobust(c.v));
    }
}
