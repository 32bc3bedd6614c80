/*
 * Checks matrix inversion, projection, scale classification, builders and array transforms against
 * values worked out by hand or against a second routine that must agree. The helpers build inputs
 * from rows, from one fill value or from a seeded generator, and each test then reads the raw
 * column-major storage or compares whole matrices. Bitwise comparison is used where two paths must
 * do identical arithmetic, and a tolerance where rounding may differ. Outputs are often pre-filled
 * with a marker, so that a routine that writes nothing, or writes too much, is caught.
 */
#include "Foundation/Math/AABB.h"
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Matrix4x4.h"
#include "Foundation/Math/Quaternion.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>

namespace
{
// Takes the rows as written on paper; going through Get(r, c) keeps callers independent of the
// column-major storage, where rows[r][c] lands at index r + 4 * c.
Matrix4x4f FromRows(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

// Gives outputs a non-zero start, so zeros found after a failed inverse must have been written by
// the inverse itself.
Matrix4x4f Filled(float value)
{
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value;
    return m;
}

// Exact comparison, with the failing index printed; a negative zero passes too.
void ExpectAllZero(const float* data, int count)
{
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(0.0F, data[i]) << i;
}

// Fills all sixteen entries, bottom row included, so the result is a general matrix and not an
// affine one. The generator is taken by reference, so successive calls give different matrices.
Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-2.0F, 2.0F);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = d(rng);
    return m;
}
}

TEST(MathMatrix, InverseFailuresLeaveZeros)
{
    // Column 1 is all zero, which makes the determinant exactly 0.
    const float zeroColumn[4][4] = {{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 0, 8, 9}, {0, 0, 0, 1}};
    Matrix4x4f out = Filled(7.0F);
    EXPECT_FALSE(InvertMatrix4x4Full(FromRows(zeroColumn), out));
    ExpectAllZero(out.m_Data, 16);

    Matrix4x4f tiny, tinyOut = Filled(7.0F);
    // The determinant is the product of the scales, 1e-15 here. Its square falls below the limit
    // for an invertible matrix, while the 1e-24 of the next case is still accepted, so the cut-off
    // lies between the two.
    tiny.MakeScale({1e-5F, 1e-5F, 1e-5F});  // det^2 = 1e-30
    EXPECT_FALSE(InvertAffineMatrix4x4(tiny, tinyOut));
    ExpectAllZero(tinyOut.m_Data, 16);
    tiny.MakeScale({1e-4F, 1e-4F, 1e-4F});  // det^2 = 1e-24
    ASSERT_TRUE(InvertAffineMatrix4x4(tiny, tinyOut));
    // 1 / 1e-4 = 1e4. tinyOut held zeros from the failed call, so the value comes from this one.
    EXPECT_FLOAT_EQ(1e4F, tinyOut.m_Data[0]);

    Matrix3x3f singular;
    // The second row is twice the first, so the determinant is 0. Invert works in place, and a
    // failure therefore replaces the input with zeros.
    singular.SetRows({1, 2, 3}, {2, 4, 6}, {0, 1, 0});
    EXPECT_FALSE(singular.Invert());
    ExpectAllZero(singular.m_Data, 9);
}

TEST(MathMatrix, FullInverseOfPermutationIsItsTransposeExactly)
{
    // Every diagonal entry is 0, so an elimination that takes its pivots from the diagonal without
    // exchanging rows would divide by zero here.
    const float perm[4][4] = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}};
    Matrix4x4f p = FromRows(perm);
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(p, inverse));
    Matrix4x4f transposed = p;
    transposed.Transpose();
    // A bitwise comparison is stricter than ==: a -0.0 in place of 0.0 would fail.
    EXPECT_EQ(0, std::memcmp(transposed.m_Data, inverse.m_Data, sizeof(inverse.m_Data)));

    // In place, and against the affine inverse on a TRS matrix.
    Matrix4x4f trs;
    // The quaternion is normalised so that the upper 3x3 part is a pure rotation times the scale;
    // the determinant checked below depends on that.
    trs.MakePositionRotationScale({1, -2, 3}, Normalize(Quaternionf{0.2F, 0.4F, -0.1F, 0.9F}), {2, 0.5F, 3});
    Matrix4x4f affine;
    ASSERT_TRUE(InvertAffineMatrix4x4(trs, affine));
    Matrix4x4f full = trs;
    // Source and destination are the same object, so the routine must not read entries it has
    // already overwritten.
    ASSERT_TRUE(InvertMatrix4x4Full(full, full));
    EXPECT_TRUE(CompareMatricesApproximately(affine, full, 1e-5F));
    Matrix4x4f product = trs;
    product.MultiplyInPlace(full);
    EXPECT_TRUE(product.IsIdentity(1e-5F));
    // A rotation has determinant 1, which leaves the product of the scales: 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(3.0, trs.GetDeterminant(), 1e-5);

    Matrix3x3f m3;
    // The plain inverse has rows (0.5, 0, 0), (0, 0.25, 0), (-0.5, 0, 1). Its (0, 2) entry is 0,
    // so finding -0.5 there shows that the transpose was applied.
    m3.SetRows({2, 0, 0}, {0, 4, 0}, {1, 0, 1});
    ASSERT_TRUE(m3.InvertTranspose());
    EXPECT_FLOAT_EQ(0.5F, m3.Get(0, 0));
    EXPECT_FLOAT_EQ(-0.5F, m3.Get(0, 2));  // the inverse's (2, 0) transposed
}

TEST(MathMatrix, ProjectionValues)
{
    Matrix4x4f p;
    p.MakePerspective(60.0F, 1.0F, 0.3F, 1000.0F);
    // The cotangent of half the field of view, cot(30 degrees) = 1.7320508. An aspect of 1 gives x
    // the same factor.
    EXPECT_NEAR(1.7320508F, p.m_Data[5], 1e-6F);
    EXPECT_NEAR(1.7320508F, p.m_Data[0], 1e-6F);
    // With near 0.3 and far 1000, -(1000 + 0.3) / (1000 - 0.3) = -1.0006, and the entry below is
    // -2 * 1000 * 0.3 / 999.7 = -0.60018.
    EXPECT_NEAR(-1.0006F, p.m_Data[10], 1e-4F);
    EXPECT_NEAR(-0.60018F, p.m_Data[14], 1e-5F);
    // Row 3 is (0, 0, -1, 0), so clip w is -z: the view looks down the negative z axis.
    EXPECT_EQ(-1.0F, p.m_Data[11]);
    EXPECT_EQ(0.0F, p.m_Data[15]);

    Matrix4x4f c;
    // Passing the cotangent already computed skips the trigonometry. The call takes no aspect, so
    // the bits can match only because p was built with aspect 1.
    c.MakePerspectiveCotangent(p.m_Data[5], 0.3F, 1000.0F);
    EXPECT_EQ(0, std::memcmp(c.m_Data, p.m_Data, sizeof(p.m_Data)));

    Matrix4x4f o;
    o.MakeOrthographic(-1, 1, -1, 1, -1, 1);
    // The depth range of 2 gives -2 / 2 = -1, and a range centred on 0 leaves no z offset.
    EXPECT_EQ(-1.0F, o.m_Data[10]);
    EXPECT_EQ(0.0F, o.m_Data[14]);
    EXPECT_EQ(1.0F, o.m_Data[15]);

    // Top is the fourth argument: an asymmetric frustum keeps its sign.
    Matrix4x4f f;
    f.MakeFrustum(-1, 1, 2, 0, 1, 10);
    // With 2 as the third argument, 0 as the fourth and near 1, entry 5 is 2 * 1 / (2 - 0) = 1 and
    // entry 9 is (2 + 0) / (2 - 0) = 1. Exchanging the two arguments would turn both to -1.
    EXPECT_EQ(1.0F, f.m_Data[5]);
    EXPECT_EQ(1.0F, f.m_Data[9]);
    EXPECT_EQ(-1.0F, f.m_Data[11]);

    // Points are not divided by w: clip x, y, z come out as they are.
    Vector3f point = {0.5F, 0.25F, -2.0F}, clip;
    // Clip w would be 2 for this point, so a divide by w would halve both values checked.
    TransformPoints(p, &point, &clip, 1);
    EXPECT_FLOAT_EQ(0.5F * p.m_Data[0], clip.x);
    EXPECT_FLOAT_EQ(-2.0F * p.m_Data[10] + p.m_Data[14], clip.z);
}

TEST(MathMatrix, ScaleClassification)
{
    struct Case
    {
        Vector3f lengths;
        int kind;
        float scale;
    };
    // Kind 0 is unit scale within the tolerance, 1 is uniform and 2 is anything else. Only kind 1
    // reports a scale other than 1; zero lengths are equal to each other yet still count as kind
    // 2.
    const Case cases[] = {
        {{1, 1, 1.00001F}, 0, 1.0F},
        {{2, 2, 2}, 1, 2.0F},
        {{1, 2, 1}, 2, 1.0F},
        {{0, 0, 0}, 2, 1.0F},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        // The rotation spreads the scale over the off-diagonal entries, so the kind has to come
        // from axis lengths and not from the diagonal.
        m.MakePositionRotationScale({4, 5, 6}, Normalize(Quaternionf{0.1F, 0.2F, 0.3F, 0.9F}), c.lengths);
        // No case expects -1, so the call has to write the scale for every kind.
        float scale = -1;
        EXPECT_EQ(c.kind, ClassifyMatrixScale(m, scale, 1e-4F));
        EXPECT_NEAR(c.scale, scale, 1e-5F);
    }
}

TEST(MathMatrix, BuildersAndModifiers)
{
    Matrix4x4f m;
    // A zero scale flattens the y axis but must leave the translation as given.
    m.MakePositionRotationScale({1, 2, 3}, Quaternionf::identity(), {2, 0, 1});
    EXPECT_EQ(0.0F, m.Get(1, 1));
    EXPECT_EQ((Vector3f{1, 2, 3}), m.GetPosition());

    Quaternionf q = Normalize(Quaternionf{0.3F, -0.2F, 0.5F, 0.8F});
    Vector3f pos = {3, -1, 2};
    Matrix4x4f forward, inverse;
    forward.MakePositionRotation(pos, q);
    // Takes the same position and rotation as the forward matrix, not their inverses, so a point
    // sent through both comes back.
    inverse.MakeInversePositionRotation(pos, q);
    Vector3f p = {0.5F, 1.5F, -2.0F};
    Vector3f back = inverse.MultiplyPoint3(forward.MultiplyPoint3(p));
    EXPECT_NEAR(p.x, back.x, 1e-5F);
    EXPECT_NEAR(p.y, back.y, 1e-5F);
    EXPECT_NEAR(p.z, back.z, 1e-5F);

    Matrix4x4f t;
    t.SetIdentity();
    // Each call multiplies on the right, so the translation happens in scaled space: (1, 1, 1)
    // becomes (2, 3, 4). The opposite order would leave (1, 1, 1).
    t.Scale({2, 3, 4}).Translate({1, 1, 1});
    EXPECT_EQ((Vector3f{2, 3, 4}), t.GetPosition());

    Matrix4x4f axes;
    axes.SetPositionAndAxes({7, 8, 9}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    Matrix4x4f basis;
    basis.SetBasisTransposed({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    Matrix4x4f rotationOnly = axes;
    // The axes are stored as columns here and as rows in basis. The translation is cleared first,
    // because the transpose would move it into the bottom row.
    rotationOnly.m_Data[12] = rotationOnly.m_Data[13] = rotationOnly.m_Data[14] = 0.0F;
    rotationOnly.Transpose();
    EXPECT_EQ(0, std::memcmp(rotationOnly.m_Data, basis.m_Data, sizeof(basis.m_Data)));

    Matrix4x4f a, b, affineProduct, fullProduct;
    a.MakePositionRotationScale({1, 2, 3}, q, {1, 2, 3});
    b.MakePositionRotation({-3, 0, 1}, Conjugate(q));
    // Both inputs have the bottom row (0, 0, 0, 1), which is what lets the 3x4 product stand in
    // for the full one.
    MultiplyMatrices3x4(a, b, affineProduct);
    MultiplyMatrices4x4NEON(&a, &b, &fullProduct);
    EXPECT_TRUE(CompareMatricesApproximately(affineProduct, fullProduct, 1e-5F));
}

TEST(MathMatrix, ArrayTransformsInPlaceAndStrided)
{
    Matrix4x4f m;
    m.MakePositionRotationScale({1, 2, 3}, Normalize(Quaternionf{0.1F, 0.7F, 0.2F, 0.5F}), {2, 2, 2});
    Vector3f points[3] = {{1, 0, 0}, {0, 1, 0}, {3, -2, 5}};
    Vector3f expected[3];
    // Computed before the array call, which overwrites points. The exact comparison afterwards
    // requires the array path to round just as the single-point path does.
    for (int i = 0; i < 3; ++i)
        expected[i] = m.MultiplyPoint3(points[i]);
    TransformPoints(m, points, points, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(expected[i], points[i]);

    // Directions ignore the translation; strided output leaves the gaps alone.
    float in[8] = {1, 0, 0, 99, 0, 0, 1, 99};
    float out[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
    // Strides are in bytes: 16 is three floats and one float of padding. The 99s in the input
    // padding must not be read into the results, nor the -7s in the output overwritten.
    TransformDirectionsStrided(m, in, 16, out, 16, 2);
    EXPECT_EQ(-7.0F, out[3]);
    EXPECT_EQ(-7.0F, out[7]);
    Vector3f d0 = m.MultiplyVector3({1, 0, 0});
    EXPECT_EQ(d0.x, out[0]);
    EXPECT_EQ(d0.z, out[2]);
    TransformPointsStrided(m, in, 16, out, 16, 0);  // count 0 writes nothing
    EXPECT_EQ(-7.0F, out[3]);

    AABB box = {{1, 0, 0}, {1, 2, 3}};
    Matrix4x4f rz;
    // A quarter turn about z, written with the half angle. The centre (1, 0, 0) goes to (0, 1, 0)
    // and then up by 10; the extents take absolute values, so x and y swap from (1, 2, 3) to (2,
    // 1, 3).
    rz.MakePositionRotation({0, 0, 10}, Quaternionf{0, 0, std::sin(kPI / 4), std::cos(kPI / 4)});
    AABB moved = TransformAABB(box, rz);
    EXPECT_NEAR(0.0F, moved.m_Center.x, 1e-6F);
    EXPECT_NEAR(1.0F, moved.m_Center.y, 1e-6F);
    EXPECT_NEAR(10.0F, moved.m_Center.z, 1e-6F);
    EXPECT_NEAR(2.0F, moved.m_Extent.x, 1e-6F);
    EXPECT_NEAR(1.0F, moved.m_Extent.y, 1e-6F);
    EXPECT_NEAR(3.0F, moved.m_Extent.z, 1e-6F);
}

TEST(MathMatrix, FourWideRoutinesAllowAliasing)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), expected;
    MultiplyMatrices4x4NEON(&a, &b, &expected);
    // Working on copies keeps a and b intact for the second aliasing case and the checks that
    // follow.
    Matrix4x4f aliasA = a;
    MultiplyMatrices4x4NEON(&aliasA, &b, &aliasA);
    Matrix4x4f aliasB = b;
    MultiplyMatrices4x4NEON(&a, &aliasB, &aliasB);
    EXPECT_EQ(0, std::memcmp(expected.m_Data, aliasA.m_Data, 64));
    EXPECT_EQ(0, std::memcmp(expected.m_Data, aliasB.m_Data, 64));

    Matrix4x4f t = a;
    TransposeMatrix4x4NEON(&t, &t);
    Matrix4x4f t2 = a;
    t2.Transpose();
    EXPECT_EQ(0, std::memcmp(t.m_Data, t2.m_Data, 64));
    Matrix4x4f copy;
    CopyMatrix4x4NEON(&a, &copy);
    EXPECT_EQ(0, std::memcmp(a.m_Data, copy.m_Data, 64));

    // Batched: out[i] = base * (a[i] * b[i]), written over the a array.
    Matrix4x4f base = RandomMatrix(rng);
    Matrix4x4f as[3] = {RandomMatrix(rng), RandomMatrix(rng), RandomMatrix(rng)};
    Matrix4x4f bs[3] = {RandomMatrix(rng), RandomMatrix(rng), RandomMatrix(rng)};
    Matrix4x4f want[3], plain[3];
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f ab;
        MultiplyMatrices4x4NEON(&as[i], &bs[i], &ab);
        // The grouping is part of the contract: float products are not associative, so (base * a)
        // * b could differ in the last bits and fail the bitwise check.
        MultiplyMatrices4x4NEON(&base, &ab, &want[i]);
        plain[i] = ab;
    }
    Matrix4x4f products[3];
    // Must run before the call with the base, which writes its results over as.
    MultiplyMatrixArray4x4NEON(as, bs, products, 3);
    MultiplyMatrixArrayWithBase4x4NEON(&base, as, bs, as, 3);
    EXPECT_EQ(0, std::memcmp(want, as, sizeof(want)));
    EXPECT_EQ(0, std::memcmp(plain, products, sizeof(plain)));
}
