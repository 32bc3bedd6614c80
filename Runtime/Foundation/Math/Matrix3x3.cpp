/*
 * Builds, transposes, inverts and multiplies 3x3 matrices in place. Most setters return the matrix
 * itself so that calls can be chained, while the inverting methods return whether an inverse
 * exists. Inversion has no 3x3 code of its own: it widens to 4x4, uses the general inverse there
 * and copies the block back.
 */
#include "Foundation/Math/Matrix3x3.h"

#include "Foundation/Math/Matrix4x4.h"

#include <cmath>
#include <utility>

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0F;
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0F;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0F;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetRows(const Vector3f& r0, const Vector3f& r1, const Vector3f& r2)
{
    for (int c = 0; c < 3; ++c)
    {
        Get(0, c) = r0[c];
        Get(1, c) = r1[c];
        Get(2, c) = r2[c];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    AxisAngleToMatrix3x3(axis, angle, *this);
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The widened matrix has 0, 0, 0, 1 in its last row and column, so the upper block of its
    // inverse is the 3x3 inverse. On failure the zeros are copied back too.
    Matrix4x4f wide;
    Matrix4x4FromMatrix3x3(*this, wide);
    bool result = InvertMatrix4x4Full(wide, wide);
    Matrix3x3FromMatrix4x4(wide, *this);
    return result;
}

bool Matrix3x3f::InvertTranspose()
{
    bool result = Invert();
    Transpose();
    return result;
}

void AxisAngleToMatrix3x3(const Vector3f& a, float angle, Matrix3x3f& out)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0F - c;
    // Cross-product matrix of a, row-major.
    const float cross[3][3] = {{0.0F, -a.z, a.y}, {a.z, 0.0F, -a.x}, {-a.y, a.x, 0.0F}};
    // Only a unit axis gives a pure rotation. For axis z and a quarter turn, element (1, 0)
    // becomes 1, so x turns into y.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            out.Get(r, k) = (r == k ? c : 0.0F) + t * a[r] * a[k] + s * cross[r][k];
}

void Multiply3x3InPlace(Matrix3x3f& self, const Matrix3x3f& other)
{
    // The copy keeps the old rows readable while self is overwritten.
    Matrix3x3f a = self;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            self.Get(r, c) = a.Get(r, 0) * other.Get(0, c) + a.Get(r, 1) * other.Get(1, c) + a.Get(r, 2) * other.Get(2, c);
}

void Matrix3x3FromMatrix4x4(const Matrix4x4f& m, Matrix3x3f& out)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = m.Get(r, c);
}
