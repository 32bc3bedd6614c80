#pragma once

#include "Foundation/Math/FieldTransfer.h"

#include "Foundation/Math/Vector3.h"

struct Matrix3x3f;
struct Matrix4x4f;

// Quaternion x, y, z (vector part), w (scalar part); identity (0, 0, 0, 1).
// A unit quaternion q rotates v as q v q^-1; in q1 * q2, q2 acts first.
struct Quaternionf
{
    float x, y, z, w;

    static Quaternionf identity() { return {0.0F, 0.0F, 0.0F, 1.0F}; }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Stored form: any transfer kind with Transfer(value, name, metaFlags).
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferFloatFields(transfer, &x, kVectorFieldNames, 4);
    }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Quaternionf operator-(const Quaternionf& a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Quaternionf operator*(const Quaternionf& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline Quaternionf operator/(const Quaternionf& a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
inline bool operator==(const Quaternionf& a, const Quaternionf& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Hamilton product.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
inline Quaternionf Conjugate(const Quaternionf& q) { return {-q.x, -q.y, -q.z, q.w}; }

// Rotates v by the unit quaternion q (q v q^-1).
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

// Conversions between rotation forms (column-major matrices, column vectors,
// Euler angles (x, y, z) meaning Ry(y) * Rx(x) * Rz(z), radians).
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Each angle in [-1e-4, 2pi - 1e-4].
Vector3f QuaternionToEuler(const Quaternionf& q);
// False in the gimbal case (angles are still written).
bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& euler);
// Makes view the local +z axis. False for a zero view or an up parallel to it
// (identity written), or when the basis is not orthonormal (output untouched).
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// False leaves out untouched.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);
// Both vectors unit length.
void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);
// Vectors of any length; identity when either is shorter than 1e-5.
Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to);

// t is not clamped; takes the shorter arc, normalised lerp at a dot of 0.95 or more.
Quaternionf QuaternionSlerp(const Quaternionf& q1, const Quaternionf& q2, float t);
float QuaternionAngle(const Quaternionf& q1, const Quaternionf& q2);

static_assert(sizeof(Quaternionf) == 16, "Quaternionf is shared with scripts as raw bytes");
