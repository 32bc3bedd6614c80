#pragma once

#include "Foundation/Math/Vector3.h"

struct Matrix3x3f;
struct Quaternionf;

// 4x4 float matrix, column-major: row r, column c at index r + 4c. Columns 0-2
// are the images of the axes, column 3 the translation; points are column
// vectors and in A * B, B acts first. Serialized field "eRC" is row R, column C.
struct Matrix4x4f
{
    float m_Data[16];

    float& Get(int row, int column) { return m_Data[row + 4 * column]; }
    float Get(int row, int column) const { return m_Data[row + 4 * column]; }
    float& operator[](int i) { return m_Data[i]; }
    float operator[](int i) const { return m_Data[i]; }

    // Stored row by row: "e00", "e01", "e02", "e03", "e10" ... "e33".
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(Get(r, c), kNames[r * 4 + c]);
    }

    // Builders: each overwrites all 16 elements and returns *this.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& CopyFrom(const Matrix4x4f& source);
    Matrix4x4f& SetFromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& MakeTranslation(const Vector3f& t);
    Matrix4x4f& MakeScale(const Vector3f& s);
    // Rows 0-2 of the 3x3 block are x, y, z.
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndAxes(const Vector3f& position, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f& zAxis);
    Matrix4x4f& MakePositionRotation(const Vector3f& position, const Quaternionf& rotation);
    // T * R * S.
    Matrix4x4f& MakePositionRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // R^T * T(-p).
    Matrix4x4f& MakeInversePositionRotation(const Vector3f& position, const Quaternionf& rotation);
    // Vertical field of view in degrees; view looks along -z, clip z from -w to +w.
    Matrix4x4f& MakePerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& MakePerspectiveCotangent(float cotangent, float zNear, float zFar);
    // Note the order: top before bottom.
    Matrix4x4f& MakeFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& MakeOrthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    // In-place modifiers.
    Matrix4x4f& Scale(const Vector3f& s);       // this = this * S(s)
    Matrix4x4f& Translate(const Vector3f& t);   // this = this * T(t)
    Matrix4x4f& Transpose();
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& other);  // this = this * other

    double GetDeterminant() const;
    bool IsIdentity(float threshold = Vector3f::epsilon) const;

    Vector3f GetPosition() const { return {m_Data[12], m_Data[13], m_Data[14]}; }
    Vector3f GetAxisX() const { return {m_Data[0], m_Data[1], m_Data[2]}; }
    Vector3f GetAxisY() const { return {m_Data[4], m_Data[5], m_Data[6]}; }
    Vector3f GetAxisZ() const { return {m_Data[8], m_Data[9], m_Data[10]}; }

    // M * (p, 1), rows 0-2, translation added last; no perspective divide.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        const float* m = m_Data;
        return {(m[0] * p.x + m[4] * p.y + m[8] * p.z) + m[12],
                (m[1] * p.x + m[5] * p.y + m[9] * p.z) + m[13],
                (m[2] * p.x + m[6] * p.y + m[10] * p.z) + m[14]};
    }
    // Upper 3x3 block times d.
    Vector3f MultiplyVector3(const Vector3f& d) const
    {
        const float* m = m_Data;
        return {(m[0] * d.x + m[4] * d.y) + m[8] * d.z,
                (m[1] * d.x + m[5] * d.y) + m[9] * d.z,
                (m[2] * d.x + m[6] * d.y) + m[10] * d.z};
    }
};

void Matrix4x4FromMatrix3x3(const Matrix3x3f& m, Matrix4x4f& out);
// Affine product using rows 0-2 only; out's bottom row becomes 0, 0, 0, 1.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// General inverse; out may be in. A singular matrix gives all zeros and false.
bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out);
// Inverse of an affine matrix (row 3 ignored); false (all zeros) when det^2 < 1e-25.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);
bool CompareMatricesApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float threshold);
// 0 no scale, 1 uniform (scale = smallest axis length), 2 non-uniform (scale 1).
int ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance);

// Array transforms; count <= 0 does nothing, in and out may be the same array.
void TransformPoints(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPointsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);

// Four-wide routines. Each reads all of its inputs before writing, so the
// destination may alias a source where noted.
void CopyMatrix4x4NEON(const Matrix4x4f* source, Matrix4x4f* destination);
// destination may be source.
void TransposeMatrix4x4NEON(const Matrix4x4f* source, Matrix4x4f* destination);
// out = a * b; out may be a or b.
void MultiplyMatrices4x4NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = base * (a[i] * b[i]); out may be the a array. count >= 1.
void MultiplyMatrixArrayWithBase4x4NEON(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = a[i] * b[i]. count >= 1.
void MultiplyMatrixArray4x4NEON(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);

static_assert(sizeof(Matrix4x4f) == 64, "Matrix4x4f arrays must be dense");
