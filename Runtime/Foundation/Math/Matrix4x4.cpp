/*
 * Builds, combines, inverts and applies 4x4 transforms stored column by column. The builders fill
 * a whole matrix, the modifiers multiply on the right, so a newly added step acts on points before
 * the existing ones, and the free functions invert, compare, classify or apply the result.
 * Projections need all four rows, whereas the affine product, the affine inverse and the point
 * transforms disregard row 3. Failed inversions leave zeros in the output and return false, so
 * callers have to check the result before using it.
 */
#include "Foundation/Math/Matrix4x4.h"

#include "Foundation/Math/AABB.h"
#include "Foundation/Math/MathConstants.h"
#include "Foundation/Math/Matrix3x3.h"
#include "Foundation/Math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

static void SetZero(Matrix4x4f& m)
{
    for (float& e : m.m_Data)
        e = 0.0F;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero(*this);
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::CopyFrom(const Matrix4x4f& source)
{
    std::memcpy(m_Data, source.m_Data, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m)
{
    Matrix4x4FromMatrix3x3(m, *this);
    return *this;
}

void Matrix4x4FromMatrix3x3(const Matrix3x3f& m, Matrix4x4f& out)
{
    // Identity first, because the loop below fills only the 3x3 block and row and column 3 must
    // still be valid.
    out.SetIdentity();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = m.Get(r, c);
}

Matrix4x4f& Matrix4x4f::MakeTranslation(const Vector3f& t)
{
    SetIdentity();
    m_Data[12] = t.x;
    m_Data[13] = t.y;
    m_Data[14] = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakeScale(const Vector3f& s)
{
    SetZero(*this);
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0F;
    return *this;
}

// With orthonormal axes this is the inverse of the rotation that has them as columns: multiplying
// a direction by it yields its dot products with x, y and z.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = x[c];
        Get(1, c) = y[c];
        Get(2, c) = z[c];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& position, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f& zAxis)
{
    const Vector3f* columns[4] = {&xAxis, &yAxis, &zAxis, &position};
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*columns[c])[r];
        Get(3, c) = c == 3 ? 1.0F : 0.0F;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::MakePositionRotation(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakePositionRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    // Scaling whole columns applies the scale along the local axes, before the rotation. The
    // position is written afterwards and stays unscaled.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= scale[c];
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakeInversePositionRotation(const Vector3f& position, const Quaternionf& rotation)
{
    // The conjugate is the inverse rotation only for a unit quaternion. Translate multiplies on
    // the right, so a point is first moved by -position and then rotated back.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::MakePerspective(float fovY, float aspect, float zNear, float zFar)
{
    // Half the angle, converted to radians: 90 degrees gives pi/4 and a cotangent of 1. An angle
    // of 0 would divide by a zero sine.
    float theta = fovY * 0.5F / 360.0F * 2.0F * kPI;
    float cotangent = std::cos(theta) / std::sin(theta);
    MakePerspectiveCotangent(cotangent, zNear, zFar);
    // Must follow the cotangent builder, which writes the same scale to x and y. With cotangent 1
    // and aspect 2, x is scaled by 0.5.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakePerspectiveCotangent(float cotangent, float zNear, float zFar)
{
    SetZero(*this);
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    // Maps z = -zNear to -1 and z = -zFar to 1 after the divide by w. For near 1 and far 3 the two
    // terms are -2 and -3: z = -1 gives -1 with w = 1, and z = -3 gives 3 with w = 3. Equal planes
    // would divide by zero.
    m_Data[10] = (zNear + zFar) / (zNear - zFar);
    m_Data[14] = zFar * (2.0F * zNear) / (zNear - zFar);
    // Makes w equal to -z, which is what shrinks distant points in the perspective divide.
    m_Data[11] = -1.0F;
    m_Data[15] = 0.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakeFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero(*this);
    m_Data[0] = 2.0F * zNear / (right - left);
    // The off-centre terms sit in column 2, so they grow with depth and cancel against w: a point
    // at x = left on the near plane lands on -1 even when left and right are not symmetric.
    m_Data[8] = (left + right) / (right - left);
    m_Data[5] = 2.0F * zNear / (top - bottom);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zFar + zNear) / (zFar - zNear);
    m_Data[14] = -(2.0F * zFar * zNear) / (zFar - zNear);
    m_Data[11] = -1.0F;
    m_Data[15] = 0.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::MakeOrthographic(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero(*this);
    // Scale and offset take left to -1 and right to 1: for 0 and 4 they are 0.5 and -1. Here w
    // stays 1, so the offsets go in column 3 rather than column 2.
    m_Data[0] = 2.0F / (right - left);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[5] = 2.0F / (top - bottom);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[10] = -2.0F / (zFar - zNear);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    m_Data[15] = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    // Row 3 is scaled as well, which keeps the product right for projection matrices.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only column 3 changes and only columns 0-2 are multiplied, so no temporary is needed. Row 3
    // takes part, so this also holds for projections.
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += (Get(r, 0) * t.x + Get(r, 1) * t.y) + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& other)
{
    Matrix4x4f product;
    MultiplyMatrices4x4NEON(this, &other, &product);
    return CopyFrom(product);
}

double Matrix4x4f::GetDeterminant() const
{
    // Widened to double before multiplying, which limits the rounding error when the 24 products
    // cancel.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);
    // Leibniz expansion over the 24 permutations of the column indices.
    static const int perms[24][4] = {
        {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
        {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
        {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
        {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};
    // A sign is +1 when its permutation takes an even number of swaps: {0, 1, 3, 2} takes one, so
    // it counts as -1.
    static const int signs[24] = {1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1,
                                  1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1};
    double det = 0.0;
    for (int p = 0; p < 24; ++p)
        det += signs[p] * m[0][perms[p][0]] * m[1][perms[p][1]] * m[2][perms[p][2]] * m[3][perms[p][3]];
    return det;
}

bool Matrix4x4f::IsIdentity(float threshold) const
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return CompareMatricesApproximately(*this, identity, threshold);
}

bool CompareMatricesApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float threshold)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < threshold))
            return false;
    return true;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // The product is built in a local, so out may be a or b.
    Matrix4x4f result;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            float v = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
            // Row 3 of b is taken as 0, 0, 0, 1, so the translation of a enters only the last
            // column.
            if (c == 3)
                v += a.Get(r, 3);
            result.Get(r, c) = v;
        }
        result.Get(3, c) = c == 3 ? 1.0F : 0.0F;
    }
    out = result;
}

bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out)
{
    // Gauss-Jordan elimination with partial pivoting on [in | I]; rows are
    // swapped by exchanging pointers. Only exact zero pivots fail.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = in.Get(r, c);
            rows[r][c + 4] = r == c ? 1.0F : 0.0F;
        }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    // Clears column k of each row with a multiple of the pivot row; right-half
    // entries where the pivot row holds exactly 0 are skipped when asked.
    auto eliminate = [](const float* pivot, int k, float* const* below, int count, bool skipZeroRight) {
        float m[3];
        for (int i = 0; i < count; ++i)
            m[i] = below[i][k] / pivot[k];
        // Column k itself is left uncleared, since no later step reads it below the pivot.
        for (int c = k + 1; c < 8; ++c)
        {
            float s = pivot[c];
            if (skipZeroRight && c >= 4 && s == 0.0F)
                continue;
            for (int i = 0; i < count; ++i)
                below[i][c] -= m[i] * s;
        }
    };
    auto fail = [&out]() {
        SetZero(out);
        return false;
    };

    // Three neighbour comparisons from the bottom up carry the largest entry of column 0 to r0. If
    // it is zero there, the whole column is zero and no inverse exists.
    if (std::fabs(r3[0]) > std::fabs(r2[0])) std::swap(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0])) std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0])) std::swap(r1, r0);
    if (r0[0] == 0.0F)
        return fail();

    // Collected after the swaps, because the array holds the row pointers as they are at this
    // moment.
    float* below0[3] = {r1, r2, r3};
    eliminate(r0, 0, below0, 3, true);

    if (std::fabs(r3[1]) > std::fabs(r2[1])) std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1])) std::swap(r2, r1);
    if (r1[1] == 0.0F)
        return fail();
    float* below1[2] = {r2, r3};
    eliminate(r1, 1, below1, 2, true);

    if (std::fabs(r3[2]) > std::fabs(r2[2])) std::swap(r3, r2);
    if (r2[2] == 0.0F)
        return fail();
    eliminate(r2, 2, &r3, 1, false);

    if (r3[3] == 0.0F)
        return fail();

    // Back substitution on the right half: row -= other * m, and
    // row = s * (row - other * m) where the row's pivot is divided out.
    auto subtract = [](float* row, const float* other, float m) {
        for (int c = 4; c < 8; ++c)
            row[c] -= other[c] * m;
    };
    auto subtractAndScale = [](float* row, const float* other, float m, float s) {
        for (int c = 4; c < 8; ++c)
            row[c] = s * (row[c] - other[c] * m);
    };
    // Works from the last row up: a row is subtracted from those above only once its own pivot is
    // divided out. Only the right half changes, so factors such as r1[2] still hold their
    // elimination values.
    float s = 1.0F / r3[3];
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;

    subtractAndScale(r2, r3, r2[3], 1.0F / r2[2]);
    subtract(r1, r3, r1[3]);
    subtract(r0, r3, r0[3]);

    subtractAndScale(r1, r2, r1[2], 1.0F / r1[1]);
    subtract(r0, r2, r0[2]);

    subtractAndScale(r0, r1, r0[1], 1.0F / r0[0]);

    // The swaps moved both halves of a row together, so the rows in pointer order already form the
    // inverse and need no reordering.
    const float* finalRows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = finalRows[r][c + 4];
    return true;
}

bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    auto m = [&in](int r, int c) { return in.Get(r, c); };
    float positive = m(0, 0) * m(1, 1) * m(2, 2);
    positive += m(1, 0) * m(2, 1) * m(0, 2);
    positive += m(2, 0) * m(0, 1) * m(1, 2);
    float negative = -m(2, 0) * m(1, 1) * m(0, 2);
    negative += -m(1, 0) * m(0, 1) * m(2, 2);
    negative += -m(0, 0) * m(2, 1) * m(1, 2);
    float det = positive + negative;
    // Squaring drops the sign, so mirrored matrices pass; the limit is about 3.2e-13 on the
    // determinant. A uniform scale of 1e-5 has determinant 1e-15 and is rejected, though the
    // general inverse fails only on an exact zero pivot.
    if (double(det * det) < 1e-25)
    {
        SetZero(out);
        return false;
    }
    float inverseDet = 1.0F / det;
    float block[3][3];
    // The block is the transposed cofactor matrix over the determinant.
    block[0][0] = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * inverseDet;
    block[0][1] = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * inverseDet;
    block[0][2] = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * inverseDet;
    block[1][0] = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * inverseDet;
    block[1][1] = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * inverseDet;
    block[1][2] = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * inverseDet;
    block[2][0] = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * inverseDet;
    block[2][1] = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * inverseDet;
    block[2][2] = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * inverseDet;
    // Last read of the input; with the block also held locally, out may be the same matrix.
    float t[3] = {m(0, 3), m(1, 3), m(2, 3)};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            out.Get(r, c) = block[r][c];
        // Undoes the translation in the inverted frame: scale 2 with translation 4 on x gives 0.5
        // and -2.
        out.Get(r, 3) = -(block[r][0] * t[0] + block[r][1] * t[1] + block[r][2] * t[2]);
        out.Get(3, r) = 0.0F;
    }
    out.Get(3, 3) = 1.0F;
    return true;
}

int ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance)
{
    outScale = 1.0F;
    float lengths[3];
    // Column lengths carry no sign, so a mirroring matrix with unit axes still counts as unscaled.
    for (int c = 0; c < 3; ++c)
        lengths[c] = Magnitude(Vector3f{m.Get(0, c), m.Get(1, c), m.Get(2, c)});
    float mn = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    float mx = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    double tol = tolerance;
    if (!(double(mn) < 1.0 - tol) && !(double(mx) > 1.0 + tol))
        return 0;
    // The zero check avoids a division by zero, so a matrix with a collapsed axis is reported as
    // non-uniform. With tolerance 0.01, lengths 2, 2 and 2.01 have ratio 1.005 and count as
    // uniform with scale 2.
    if (mn != 0.0F && double(mx / mn) < 1.0 + tol)
    {
        outScale = mn;
        return 1;
    }
    return 2;
}

void TransformPoints(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformPointsStrided(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformDirectionsStrided(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

// Strides are in bytes, so the vectors can sit inside larger vertex records; the bytes between
// them are not touched. Row 3 is ignored, with no divide by w.
void TransformPointsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const char* src = static_cast<const char*>(in);
    char* dst = static_cast<char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        std::memcpy(&p, src, sizeof(p));
        // Computed in full before the write, so a vector may be transformed in place.
        Vector3f result = m.MultiplyPoint3(p);
        std::memcpy(dst, &result, sizeof(result));
    }
}

void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    // Taking only the 3x3 block leaves out the translation. Lengths follow the scale of the matrix
    // and are not renormalised.
    Matrix3x3f block;
    Matrix3x3FromMatrix4x4(m, block);
    const char* src = static_cast<const char*>(in);
    char* dst = static_cast<char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f d;
        std::memcpy(&d, src, sizeof(d));
        Vector3f result = {(block.Get(0, 0) * d.x + block.Get(0, 1) * d.y) + block.Get(0, 2) * d.z,
                           (block.Get(1, 0) * d.x + block.Get(1, 1) * d.y) + block.Get(1, 2) * d.z,
                           (block.Get(2, 0) * d.x + block.Get(2, 1) * d.y) + block.Get(2, 2) * d.z};
        std::memcpy(dst, &result, sizeof(result));
    }
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    AABB result;
    result.m_Center = m.MultiplyPoint3(box.m_Center);
    // Absolute values add up the farthest reach of the three box axes, so the result encloses the
    // transformed box and mirroring cannot make an extent negative. A unit cube extent turned 45
    // degrees about z grows to about 1.414 on x and y and stays 1 on z.
    for (int r = 0; r < 3; ++r)
        result.m_Extent[r] = std::fabs(m.Get(r, 0)) * box.m_Extent.x + std::fabs(m.Get(r, 1)) * box.m_Extent.y +
                             std::fabs(m.Get(r, 2)) * box.m_Extent.z;
    return result;
}
