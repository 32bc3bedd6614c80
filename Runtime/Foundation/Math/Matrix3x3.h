#pragma once

#include "Foundation/Math/Vector3.h"

struct Matrix4x4f;

// 3x3 float matrix, column-major: row r, column c at index r + 3c.
struct Matrix3x3f
{
    float m_Data[9];

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }
    float& operator[](int i) { return m_Data[i]; }
    float operator[](int i) const { return m_Data[i]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // Rows 0, 1, 2 become the given vectors.
    Matrix3x3f& SetRows(const Vector3f& r0, const Vector3f& r1, const Vector3f& r2);
    Matrix3x3f& SetScale(const Vector3f& s);
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    Matrix3x3f& Transpose();
    // Inverts in place; a singular matrix becomes all zeros and false is returned.
    bool Invert();
    // Inverse transposed (the normal matrix); same result as Invert.
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return {m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z};
    }
};

// c I + (1 - c) a a^T + s [a]x; the axis is used as given.
void AxisAngleToMatrix3x3(const Vector3f& axis, float angle, Matrix3x3f& out);
// self = self * other.
void Multiply3x3InPlace(Matrix3x3f& self, const Matrix3x3f& other);
// Upper-left 3x3 block of a 4x4 matrix.
void Matrix3x3FromMatrix4x4(const Matrix4x4f& m, Matrix3x3f& out);

static_assert(sizeof(Matrix3x3f) == 36, "Matrix3x3f is 9 packed floats");
